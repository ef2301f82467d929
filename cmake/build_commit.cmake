# Writes OUT, a source file that tells which commit of SOURCE_DIR the build
# is made from ("" when git or the history is not at hand). Run at every
# build; the file is rewritten only when the commit changes, so an unchanged
# tree rebuilds nothing.
find_package(Git QUIET)
set(commit "")
if(GIT_FOUND)
  execute_process(COMMAND "${GIT_EXECUTABLE}" -C "${SOURCE_DIR}" describe --always --dirty
                  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    set(commit "")
  endif()
endif()
set(text "// Made by cmake/build_commit.cmake at build time.\n#include \"support/build_info.h\"\n\nnamespace quorvet {\n\nconst char* buildCommit() { return \"${commit}\"; }\n\n}  // namespace quorvet\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
