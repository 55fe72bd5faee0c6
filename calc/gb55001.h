// The figures GB 55001-2021 sets over the loads of GB50009-2012: the
// partial factor of the wind load (3.1.13), the structural importance
// factor by safety class (3.1.12), the floor of the gust factor of
// cladding (4.6.5) and the terrain factor of hilly sites (4.6.6); and the
// safety-glass rules of 建筑安全玻璃管理规定 (发改运行〔2003〕2116号, 第六条)
// that a window's glass is checked against with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/check_record.h"
#include "calc/report_line.h"

namespace nq::calc {

// γw, the partial factor of a variable action such as the wind (3.1.13).
inline constexpr double kWindLoadFactor55001 = 1.5;
// βgz of cladding is not below 1 + 0.7/√μz (4.6.5, 2).
inline constexpr double kGustFloorTerm = 0.7;

// The safety classes a window may take (3.1.12): 三级 is not offered, an
// envelope member takes γ0 ≥ 1.0.
enum class SafetyClass { First, Second };
// "一级" / "二级".
std::string_view SafetyClassName(SafetyClass c);
std::optional<SafetyClass> SafetyClassOf(std::string_view text);
// γ0: 1.1 for 一级, 1.0 for 二级.
double ImportanceFactor(SafetyClass c);
// The factor's text as the report prints it: "1.1" / "1.0".
std::string_view ImportanceFactorText(SafetyClass c);

// The site's topography (4.6.6): flat, or a hill, basin or gorge whose
// factor η the designer works out and types, not below its floor.
enum class Topography { Flat, HillTop, Basin, Gorge };
// "平坦" / "山峰山坡" / "山间盆地谷地" / "谷口山口".
std::string_view TopographyName(Topography t);
std::optional<Topography> TopographyOf(std::string_view text);
// The lowest η of a topography: 1.0, 1.0, 0.75, 1.20; flat land takes 1.0.
double TerrainFactorFloor(Topography t);
// That floor as the refusal and the report print it: "1.0", "0.75", "1.20".
std::string_view TerrainFactorFloorText(Topography t);

// 1 + 0.7/√μz, the lowest gust factor of cladding at μz.
double GustFactorFloor55001(double muz);
// The gust factor taken: the table value unless the floor is larger.
double GustFactor55001(double tableValue, double floor);

// How a pane opens: 固定, 内平开, 外平开, 推拉, 上悬, 内倒. 外平开 and 上悬
// (top-hung, its bottom edge swinging out) open outwards.
enum class OpeningKind { Fixed, SideHungIn, SideHungOut, Sliding, TopHung, TiltIn };
std::string_view OpeningKindName(OpeningKind k);
std::optional<OpeningKind> OpeningKindOf(std::string_view text);
bool OpensOutwards(OpeningKind k);

// The inputs of the safety-glass rules of one window type.
struct SafetyGlassInput {
  std::string category;  // 单片玻璃, 夹层玻璃, 中空玻璃
  std::string outerType, innerType;
  double area = 0.0;     // m^2, of the pane
  int storeys = 0;       // 建筑层数
  OpeningKind opening = OpeningKind::Fixed;
  double sill = 0.0;     // 玻璃底边离地, mm
};

// The storeys from which an outward-opening window takes safety glass, the
// area above which and the sill height below which any window does.
inline constexpr int kSafetyGlassStoreys = 7;
inline constexpr double kSafetyGlassArea = 1.5;   // m^2
inline constexpr double kSafetyGlassSill = 500.0;  // mm

struct SafetyGlassResult {
  SafetyGlassInput in;
  // Safety glass: tempered, laminated of any plies, an insulating unit
  // whose panes are each tempered; single-ply heat-strengthened glass is
  // not.
  bool isSafetyGlass = false;
  bool byArea = false;     // area > 1.5 m^2
  bool bySill = false;     // sill < 500 mm (落地窗)
  bool byOpening = false;  // 7 storeys or more and opening outwards
  bool required() const { return byArea || bySill || byOpening; }
  // The number of rules that call for safety glass where the pane is not.
  int breaches() const {
    if (isSafetyGlass) return 0;
    return int(byArea) + int(bySill) + int(byOpening);
  }
  bool ok() const { return breaches() == 0; }
};

// True for a pane type that is safety glass on its own (钢化玻璃).
bool IsSafetyPane(std::string_view type);
SafetyGlassResult CheckSafetyGlass(const SafetyGlassInput& in);
// The rules as a check: the number of rules the pane breaks against none.
CheckRecord SafetyGlassCheck(const SafetyGlassResult& r);

// Appends step (5) of report section 二: the rules, what the pane is and
// the verdict.
void RenderSafetyGlassStep(const SafetyGlassResult& r, ReportOut lines);
// Appends the line of the result box.
void RenderSafetyGlassBox(const SafetyGlassResult& r, ReportOut box);

}  // namespace nq::calc
