// The program's version and build date, one source for the title bar, the
// About box and `norquill-calc --version`.
#pragma once

namespace nq {

// The version of the CMake project, e.g. "1.0".
const char* ProgramVersion();
// The day of the build as "YYYY-MM-DD" (UTC; from SOURCE_DATE_EPOCH when the
// build sets it, so that a reproducible build gives the same text).
const char* BuildDate();

}  // namespace nq
