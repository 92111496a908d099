# version.cmake - writes version.cpp for --version: the project's version and, in a build from
# git, the commit checked out ("" otherwise, as in a build from a source package). Run at every
# build (cmake -P), it rewrites the file only when its text changes, so a new commit is named
# without a fresh configure and an unchanged one rebuilds nothing.
# In: VERSION, SOURCE_DIR, OUT.
# Only the project's own checkout counts: sources unpacked inside another repository (a
# packaging one) are not that repository's commit.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --show-toplevel --short=7 HEAD
                OUTPUT_VARIABLE lines OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
set(commit "")
if(NOT failed)
  string(REPLACE "\n" ";" lines "${lines}")
  list(GET lines 0 top)
  list(GET lines 1 commit)
  get_filename_component(top "${top}" REALPATH)
  get_filename_component(source "${SOURCE_DIR}" REALPATH)
  if(NOT top STREQUAL source)
    set(commit "")
  endif()
endif()
set(text "// version.cpp - made by cli/version.cmake at build time.\nextern const char* const teaparty_version = \"${VERSION}\";\nextern const char* const teaparty_commit = \"${commit}\";\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
