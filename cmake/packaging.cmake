# The release: launcher-<version>-win32.zip with the two programs, a read-me and the licence.
#   cmake --build --preset windows && cpack --config build/windows/CPackConfig.cmake -B build/windows

install(TARGETS launcher hostkeys RUNTIME DESTINATION .)

# The text files go out with Windows line ends, and the read-me with a byte order mark: without
# one, Notepad before Windows 10 takes UTF-8 for the ANSI code page and garbles the Japanese.
string(ASCII 239 187 191 _launcher_bom)
foreach(_launcher_text IN ITEMS "cmake/readme-windows.txt" "LICENSE.txt")
  get_filename_component(_launcher_name "${_launcher_text}" NAME)
  file(READ "${PROJECT_SOURCE_DIR}/${_launcher_text}" _launcher_content)
  string(REPLACE "\r\n" "\n" _launcher_content "${_launcher_content}")
  string(REPLACE "\n" "\r\n" _launcher_content "${_launcher_content}")
  if(_launcher_name STREQUAL "readme-windows.txt")
    set(_launcher_content "${_launcher_bom}${_launcher_content}")
  endif()
  file(WRITE "${PROJECT_BINARY_DIR}/package/${_launcher_name}" "${_launcher_content}")
  set_property(DIRECTORY "${PROJECT_SOURCE_DIR}" APPEND PROPERTY
               CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${_launcher_text}")
  install(FILES "${PROJECT_BINARY_DIR}/package/${_launcher_name}" DESTINATION .)
endforeach()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME launcher)
set(CPACK_PACKAGE_VENDOR "The launcher authors")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_FILE_NAME "launcher-${PROJECT_VERSION}-win32")
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)

# The same commit must give the same zip; see the script for why CPack alone does not.
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/reproducible-zip.cmake")

include(CPack)
