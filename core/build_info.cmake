# Writes the build's version and date into OUT (a C++ source) when they are
# not there yet: run at every build, the file changes once a day at most, so
# only then is the program relinked.
#   cmake -DVERSION=1.0 -DOUT=.../build_info.cpp -P build_info.cmake
string(TIMESTAMP NORQUILL_BUILD_DATE "%Y-%m-%d" UTC)
set(text "// Written by core/build_info.cmake at build time.
#include \"core/build_info.h\"

namespace nq {

const char* ProgramVersion() { return \"${VERSION}\"; }
const char* BuildDate() { return \"${NORQUILL_BUILD_DATE}\"; }

}  // namespace nq
")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
