// The member checks of the member window's "计 算": report section 三 and
// the eight-line summary, for a vertical (mullion) or horizontal (transom)
// member.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/check_record.h"
#include "calc/code_edition.h"
#include "calc/refusal.h"
#include "calc/report_line.h"
#include "calc/wind_load_2012.h"
#include "core/section_profile.h"

namespace nq::calc {

// The two kinds of member.
enum class MemberKind {
  Vertical,    // mullion: length Hsk, load units of widths Wsk1 and Wsk2
  Horizontal,  // transom: length Wsk, load units of heights Hsk - Hsk1 and Hsk1
};

// The title of a kind's report section: "三、门窗竖向受力构件计算:" /
// "三、门窗横向受力构件计算:".
std::string_view MemberSectionTitle(MemberKind kind);

// The three dimension boxes, in mm, as typed.
struct VerticalMemberTexts {
  std::string wsk1;  // width of load unit 1
  std::string wsk2;  // width of load unit 2
  std::string hsk;   // the member length, the height of both units
};
struct HorizontalMemberTexts {
  std::string wsk;   // the member length (written Wsk1 in the report's formulas)
  std::string hsk;   // the height both load units share
  std::string hsk1;  // the height of unit 2 (written Hsl in the report's formulas)
};

// The figures of a member check that its results name.
struct MemberSummary {
  CodeEdition edition = CodeEdition::Gb2001;
  bool vertical = true;
  float wk = 0.0f;                // kN/m^2, as the check held it
  std::optional<double> area;     // subordinate area, m^2 (2012)
  std::optional<double> factor;   // its reduction factor (2012)
  float sigma = 0.0f, fa = 0.0f;  // N/mm^2
  float tau = 0.0f;               // N/mm^2
  double tauLimit = 0.0;          // [τ], N/mm^2
  float deflection = 0.0f;        // Umax, mm
  double deflectionLimit = 0.0;   // [U], mm
  std::optional<Wind2012Result> wind55001;  // the wind record by GB 55001-2021
};

struct MemberReport {
  ReportLines lines;      // section 三 (ReportBytes: the report file)
  ReportLines resultBox;  // the result box (BoxText: its text)
  std::string fileBytes;  // the report file (GBK, CR LF), when asked for
  CheckList checks;                // strength, shear and the deflection checks
  MemberSummary summary;
};

// The deflection rule of the 2012 edition: L/100 (single and laminated
// glass) or L/150 (insulating glass) for windows, L/180 (aluminium) or
// L/250 (steel) for curtain walls; no absolute limit.
enum class DeflectionRule { Jgj214Windows, Jgj102CurtainWall };
// "JGJ 214-2010 门窗" / "JGJ 102-2003 幕墙", as the window lists it.
std::string_view DeflectionRuleName(DeflectionRule rule);
// The rule of a name or of "jgj214" / "jgj102"; nullopt for other text.
std::optional<DeflectionRule> DeflectionRuleOf(std::string_view text);

// What a 2012 member check takes from the last wind calculation: its wind
// record (βgz, μz, μsl, w0, the internal pressure and minimum boxes) and
// the glass category the window rule goes by.
struct MemberWind2012 {
  Wind2012Result wind;
  std::string glassCategory;
};

// The 2012 checks: the wind load from the record with μsl reduced by the
// member's subordinate area, strength and shear as in 2001, deflection by
// the rule.
Result<MemberReport> RunVerticalMemberCheck2012(const MemberWind2012& wind, DeflectionRule rule,
                                                 const VerticalMemberTexts& dims,
                                                 const SectionProfile& profile,
                                                 ReportParts parts = {});
Result<MemberReport> RunHorizontalMemberCheck2012(const MemberWind2012& wind, DeflectionRule rule,
                                                   const HorizontalMemberTexts& dims,
                                                   const SectionProfile& profile,
                                                   ReportParts parts = {});

// Validate, compute and render; touch no file. designWk is the design wind
// load Wk of the wind-load calculation, kN/m^2.
// parts: which renderings of the report to make (by default the lines and
// the result box).
Result<MemberReport> RunVerticalMemberCheck(float designWk, const VerticalMemberTexts& dims,
                                             const SectionProfile& profile, ReportParts parts = {});
Result<MemberReport> RunHorizontalMemberCheck(float designWk, const HorizontalMemberTexts& dims,
                                               const SectionProfile& profile,
                                               ReportParts parts = {});

}  // namespace nq::calc
