# Run by CPack after it has written the zip (CPACK_POST_BUILD_SCRIPTS), before the zip is
# copied out. CPack's archive library stores each file's access and change times besides its
# modification time, and the change time cannot be set back; so the same commit would give a
# different zip on every run. The zip is written again here from the staged files with Info-ZIP,
# which keeps only the modification time, after every file is given the same one.
# SOURCE_DATE_EPOCH chooses that time where a release process sets it.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(_epoch "$ENV{SOURCE_DATE_EPOCH}")
else()
  set(_epoch 1767225600)  # 2026-01-01 00:00:00 UTC
endif()

find_program(_zip zip REQUIRED)

foreach(_package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT _package MATCHES "\\.zip$")
    continue()
  endif()

  # Entries go in by name, not in the order the file system lists them.
  file(GLOB_RECURSE _files RELATIVE "${CPACK_TOPLEVEL_DIRECTORY}" "${CPACK_TEMPORARY_DIRECTORY}/*")
  list(SORT _files)
  foreach(_file IN LISTS _files)
    execute_process(COMMAND touch -h -d "@${_epoch}" "${CPACK_TOPLEVEL_DIRECTORY}/${_file}"
                    COMMAND_ERROR_IS_FATAL ANY)
  endforeach()

  # Zip's times are local times: the same in UTC on every machine. -X leaves out the owner and
  # the extra time fields, -D the folder entries.
  file(REMOVE "${_package}.new")
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env TZ=UTC "${_zip}" -X -D -9 -q "${_package}.new" ${_files}
    WORKING_DIRECTORY "${CPACK_TOPLEVEL_DIRECTORY}"
    COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME "${_package}.new" "${_package}")
endforeach()
