# version.cmake - writes version.cpp for --version: the project's version and, in a build from
# git, the commit checked out ("" otherwise, as in a build from a source package). Run at every
# build (cmake -P), it rewrites the file only when its text changes, so a new commit is named
# without a fresh configure and an unchanged one rebuilds nothing.
# In: VERSION, SOURCE_DIR, OUT.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=7 HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed)
  set(commit "")
endif()
set(text "// version.cpp - made by cli/version.cmake at build time.\nextern const char* const teaparty_version = \"${VERSION}\";\nextern const char* const teaparty_commit = \"${commit}\";\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
