// The wind-load and glass calculation of the parameter window's "计 算":
// report sections 一 and 二, the result box text and the wind-load record
// with the design wind load Wk that the member checks take.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/check_record.h"
#include "calc/code_edition.h"
#include "calc/glass_2012.h"
#include "calc/gb55001.h"
#include "calc/glass_check.h"
#include "calc/member_check.h"
#include "calc/refusal.h"
#include "calc/report_line.h"
#include "calc/wind_load.h"
#include "calc/wind_load_2012.h"

namespace nq::calc {

// The values read from the parameter window at the click, as texts.
struct WindGlassInput {
  std::string PressureCaption = "基本风压";  // caption of the label before Text1
  std::string BasicPressure;                 // Text1, N/m^2
  std::string TerrainClass = "C类";          // Combo2
  std::string ShapeCoefficient;              // Text2
  std::string Height;                        // Text3, m
  bool Clamp075 = true;                      // Check1
  bool Clamp100 = false;                     // Check2
  std::string GlassCategory = "中空玻璃";    // Combo3
  std::string GlassWidth;                    // Text4, mm
  std::string GlassHeight;                   // Text5, mm
  std::string OuterGlassType = "浮法玻璃";   // Combo4
  std::string OuterThickness = "5";          // Combo5, mm
  std::string InnerThickness = "5";          // Combo7, mm
  // The 2012 edition's inputs: the inner pane type, the internal pressure
  // box and the return period the basic pressure belongs to (years).
  CodeEdition Edition = CodeEdition::Gb2001;
  std::string InnerGlassType = "浮法玻璃";   // Combo6
  bool InternalPressure = true;
  std::string ReturnPeriod = "50";
  // GB 55001-2021 adds the safety class, the topography with its factor
  // η (typed unless 平坦), and what the safety-glass rules go by: the
  // building's storeys, how the pane opens and its sill height (mm).
  std::string SafetyClass = "二级";
  std::string Topography = "平坦";
  std::string Eta;
  std::string Storeys;
  std::string Opening;
  std::string Sill;
};

struct WindGlassReport {
  ReportLines lines;      // sections 一 and 二 (ReportBytes: the report file)
  ReportLines resultBox;  // Text6 (BoxText: its text)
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

// Validates, computes and renders; touches no file and no global.
Checked<WindGlassReport> RunWindGlass(const WindGlassInput& input);

// The 2012 (or GB 55001-2021, by the input's edition) wind record of the
// wind boxes and the glass category alone, as a member check takes it (the
// glass boxes are not read).
Checked<MemberWind2012> RunMemberWind2012(const WindGlassInput& input);
// The wind record a 2012 or GB 55001-2021 member check of this design
// takes; nullopt for a 2001 calculation.
std::optional<MemberWind2012> MemberWindOf(const WindGlassReport& report);

}  // namespace nq::calc
