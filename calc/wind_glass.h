// The wind-load and glass calculation of the parameter window's "计 算":
// report sections 一 and 二, the result box text and the wind-load record
// with the design wind load Wk that the member checks take.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/check_record.h"
#include "calc/code_edition.h"
#include "calc/design.h"
#include "calc/glass_2012.h"
#include "calc/gb55001.h"
#include "calc/glass_check.h"
#include "calc/member_check.h"
#include "calc/refusal.h"
#include "calc/report_line.h"
#include "calc/wind_load.h"
#include "calc/wind_load_2012.h"

namespace nq::calc {

// The inputs of a wind-load and glass calculation: a design's wind and
// glass with its edition, and the name the pressure's refusals give the
// pressure (the parameter window names its return period in it).
struct WindGlassInput {
  CodeEdition edition = CodeEdition::Gb2001;
  std::string pressureField = "基本风压";
  WindInputs wind;
  GlassInputs glass;
  std::string storeys;  // GB 55001-2021: the building's storeys, for the safety-glass rules
};

struct WindGlassReport {
  ReportLines lines;      // sections 一 and 二 (ReportBytes: the report file)
  ReportLines resultBox;  // the result box (BoxText: its text)
  std::string fileBytes;  // the report file (GBK, CR LF), when asked for
  float designWk = 0.0f;           // the design wind load Wk, kN/m^2 (wind.designWk)
  WindLoadResult wind;             // the whole wind-load record (2001)
  CheckList checks;                // the glass checks (none for an unknown category)
  // The edition and the other records the lines were rendered from: the
  // 2001 glass record, or the 2012 wind and glass records.
  CodeEdition edition = CodeEdition::Gb2001;
  std::optional<GlassCheckResult> glass2001;
  std::optional<Wind2012Result> wind2012;
  std::optional<Glass2012Result> glass2012;
  std::optional<SafetyGlassResult> safetyGlass;  // GB 55001-2021
};

// Validates, computes and renders; touches no file and no global. parts:
// which renderings of the report to make (by default the lines and the
// result box).
Result<WindGlassReport> RunWindGlass(const WindGlassInput& input, ReportParts parts = {});

// The 2012 (or GB 55001-2021, by the input's edition) wind record of the
// wind boxes and the glass category alone, as a member check takes it (the
// glass boxes are not read).
Result<MemberWind2012> RunMemberWind2012(const WindGlassInput& input);
// The wind record a 2012 or GB 55001-2021 member check of this design
// takes; nullopt for a 2001 calculation.
std::optional<MemberWind2012> MemberWindOf(const WindGlassReport& report);
// The wind record any member check of this design takes.
MemberWindRecord MemberWindRecordOf(const WindGlassReport& report);

// The wind-load and glass inputs of a design; nullopt when its edition
// names none.
std::optional<WindGlassInput> WindGlassInputOf(const Design& design);

}  // namespace nq::calc
