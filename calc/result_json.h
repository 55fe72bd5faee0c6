// The results of a calculation as one JSON object (UTF-8; numbers written
// so that they read back to the same double; a value that is not a number
// or does not apply is null): the values the report was rendered from and
// the list of checks.
#pragma once

#include <string>

#include "calc/member_check.h"
#include "calc/wind_glass.h"
#include "calc/window_check.h"

namespace nq::calc {

std::string WindGlassJson(const WindGlassReport& report);
std::string MemberJson(const MemberReport& report);
// The check of a whole window: the edition, the wind record, every bar and
// pane with its checks, the governing ones and the verdict.
std::string WindowJson(const WindowResult& result);

}  // namespace nq::calc
