# The two halves of the read-me for Windows users name the same options, values, settings and
# files: every ASCII word that is not plain prose (one with a second capital, a digit beside a
# letter, a '.', '_', '%' or '=', or an option's leading '-' or '/') in one half must stand in
# the other too.
#   cmake -DREADME=cmake/readme-windows.txt -P tests/cmake/readme_halves.cmake
file(READ "${README}" text)
string(FIND "${text}" "【日本語】" japanese)
string(FIND "${text}" "[English]" english)
if(japanese EQUAL -1 OR english EQUAL -1 OR english LESS japanese)
  message(FATAL_ERROR "${README}: the Japanese half, then the English one, each under its mark")
endif()
math(EXPR japanese_length "${english} - ${japanese}")
string(SUBSTRING "${text}" ${japanese} ${japanese_length} japanese_half)
string(SUBSTRING "${text}" ${english} -1 english_half)

function(names_in half out)
  # Bytes of other characters, blanks, quotes, brackets and '\' end a word; a '-' or '/' inside
  # a word splits it, so that "4.106-4.108" and "4.106～4.108", or "PuTTY/terminal" and
  # "PuTTY/ターミナル", count alike.
  string(REGEX MATCHALL "[-A-Za-z0-9_.%:=/+]+" words "${half}")
  set(names)
  foreach(word IN LISTS words)
    string(REGEX REPLACE "([^-/])[-/]" "\\1;" parts "${word}")
    foreach(part IN LISTS parts)
      string(REGEX REPLACE "^[.:]+|[.:]+$" "" part "${part}")
      if(part MATCHES "^[-/][A-Za-z]|[A-Z].*[A-Z]|[a-z][A-Z]|[._%=]|[0-9][A-Za-z]|[A-Za-z][0-9]")
        list(APPEND names "${part}")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES names)
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

names_in("${japanese_half}" japanese_names)
names_in("${english_half}" english_names)
set(missing_in_english "${japanese_names}")
list(REMOVE_ITEM missing_in_english ${english_names})
set(missing_in_japanese "${english_names}")
list(REMOVE_ITEM missing_in_japanese ${japanese_names})
if(missing_in_english OR missing_in_japanese)
  message(FATAL_ERROR "${README}: the halves differ.\n"
          "Only in the Japanese half: ${missing_in_english}\n"
          "Only in the English half: ${missing_in_japanese}")
endif()
list(LENGTH english_names count)
message(STATUS "${count} names in both halves")
