// One design of a window: its wind and glass inputs and up to one vertical
// and one horizontal member check, every input as typed or picked. The
// parameter and member windows, norquill-calc, projects, window schedules
// and the batch all read and write this one model.
#pragma once

#include <optional>
#include <string>

#include "calc/check_record.h"
#include "calc/code_edition.h"
#include "calc/member_check.h"
#include "calc/refusal.h"
#include "core/section_profile.h"

namespace nq::calc {

// The wind inputs: the site, the point on the building and the minimum
// loads.
struct WindInputs {
  std::string region;                // the region picked (the pressure is what counts)
  std::string pressure;              // basic wind pressure w0, N/m^2
  std::string terrain = "C类";       // terrain class
  std::string shape;                 // shape coefficient (2012: μsl with its sign)
  std::string height;                // height Z of the calculated point, m
  bool min075 = true;                // Wk below 0.75 kN/m^2 raised to 0.75
  bool min100 = false;               // Wk below 1.0 kN/m^2 raised to 1.0
  bool internalPressure = true;      // 2012: the internal pressure ±0.2 added
  std::string returnPeriod = "50";   // 2012: years of the basic pressure
  // GB 55001-2021: the safety class (γ0) and the topography with its
  // factor η (typed unless 平坦).
  std::string safetyClass = "二级";
  std::string topography = "平坦";
  std::string eta;
};

// The glass pane (or the two panes of insulating and laminated glass).
struct GlassInputs {
  std::string category = "中空玻璃";  // 单片玻璃, 中空玻璃 or 夹层玻璃
  std::string width;                   // mm
  std::string height;                  // mm
  std::string outerType = "浮法玻璃";  // 浮法玻璃 or 钢化玻璃
  std::string outerThickness = "5";    // mm
  std::string innerType = "浮法玻璃";  // 2012: the inner pane's type
  std::string innerThickness = "5";    // mm
  // GB 55001-2021's safety-glass rules: how the pane opens and the height
  // of its bottom edge above the finished floor (mm).
  std::string opening;
  std::string sill;
};

// A member check of a design: the three dimensions as typed (mm), the
// deflection rule of the 2012 edition ("jgj214" or "jgj102"; "" for
// jgj214) and the chosen profile row, a copy of its cells.
template <class Dimensions>
struct MemberDesign {
  Dimensions dims;
  std::string limit;
  SectionProfile profile;
};
using VerticalDesign = MemberDesign<VerticalMemberTexts>;
using HorizontalDesign = MemberDesign<HorizontalMemberTexts>;

struct Design {
  std::string edition = "2001";  // "2001", "2012" or "55001" (other text is refused)
  std::string storeys;           // the building's storeys (GB 55001-2021)
  WindInputs wind;
  GlassInputs glass;
  std::optional<VerticalDesign> vertical;
  std::optional<HorizontalDesign> horizontal;
};

// The edition of a design; an empty edition is 2001, nullopt for text
// that names none.
std::optional<CodeEdition> EditionOfDesign(const Design& design);

// "jgj214" / "jgj102", as a design names its deflection rule.
std::string_view DeflectionRuleKey(DeflectionRule rule);

// What a member check takes from the wind-load calculation of its design:
// the design wind load Wk (2001) or the whole 2012 wind record.
struct MemberWindRecord {
  float designWk = 0.0f;  // kN/m^2
  std::optional<MemberWind2012> wind2012;
};

// The member check of either kind by the edition of the wind record: the
// member's dimensions, rule and profile come from the design (a design
// without that member is refused as its dimensions are). By 2001 a
// deflection rule is refused; by 2012 an unknown one. parts: which
// renderings of the report to make (by default the lines and the box).
Result<MemberReport> RunMemberCheck(const Design& design, MemberKind kind,
                                     const MemberWindRecord& wind, ReportParts parts = {});

}  // namespace nq::calc
