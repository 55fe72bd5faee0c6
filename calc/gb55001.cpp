/*
 * Maps the texts a user picks to enum values and their factors, and finds which safety-glass rules
 * a pane falls under. Each enum has one constant table holding names and figures together. A text
 * is looked up by scanning for an exact match, with nullopt when there is none; an enum value
 * reaches its row through the Row overloads. CheckSafetyGlass draws on the opening table for its
 * third rule.
 */
#include "calc/gb55001.h"

#include <array>
#include <cmath>

namespace nq::calc {
namespace {

// The number is computed with and the text is printed, so a change to one needs the same change to
// the other.
struct SafetyClassRow {
  SafetyClass c;
  std::string_view name;
  double gamma0;
  std::string_view gamma0Text;
};
constexpr std::array<SafetyClassRow, 2> kSafetyClasses = {{
    {SafetyClass::First, "一级", 1.1, "1.1"},
    {SafetyClass::Second, "二级", 1.0, "1.0"},
}};

struct TopographyRow {
  Topography t;
  std::string_view name;
  double floor;
  std::string_view floorText;
};
constexpr std::array<TopographyRow, 4> kTopographies = {{
    {Topography::Flat, "平坦", 1.0, "1.0"},
    {Topography::HillTop, "山峰山坡", 1.0, "1.0"},
    {Topography::Basin, "山间盆地谷地", 0.75, "0.75"},
    {Topography::Gorge, "谷口山口", 1.20, "1.20"},
}};

struct OpeningRow {
  OpeningKind k;
  std::string_view name;
  bool outwards;
};
constexpr std::array<OpeningRow, 6> kOpenings = {{
    {OpeningKind::Fixed, "固定", false},
    {OpeningKind::SideHungIn, "内平开", false},
    {OpeningKind::SideHungOut, "外平开", true},
    {OpeningKind::Sliding, "推拉", false},
    {OpeningKind::TopHung, "上悬", true},
    {OpeningKind::TiltIn, "内倒", false},
}};

const SafetyClassRow& Row(SafetyClass c) {
  return c == SafetyClass::First ? kSafetyClasses[0] : kSafetyClasses[1];
}
// The enumerator's value is the index, so the table's rows must stay in the order of the enum; the
// same holds for kOpenings below.
const TopographyRow& Row(Topography t) { return kTopographies[static_cast<size_t>(t)]; }
const OpeningRow& Row(OpeningKind k) { return kOpenings[static_cast<size_t>(k)]; }

}  // namespace

std::string_view SafetyClassName(SafetyClass c) { return Row(c).name; }
std::optional<SafetyClass> SafetyClassOf(std::string_view text) {
  for (const SafetyClassRow& r : kSafetyClasses) {
    if (r.name == text) return r.c;
  }
  return std::nullopt;
}
double ImportanceFactor(SafetyClass c) { return Row(c).gamma0; }
std::string_view ImportanceFactorText(SafetyClass c) { return Row(c).gamma0Text; }

std::string_view TopographyName(Topography t) { return Row(t).name; }
std::optional<Topography> TopographyOf(std::string_view text) {
  for (const TopographyRow& r : kTopographies) {
    if (r.name == text) return r.t;
  }
  return std::nullopt;
}
double TerrainFactorFloor(Topography t) { return Row(t).floor; }
std::string_view TerrainFactorFloorText(Topography t) { return Row(t).floorText; }

// Needs μz above 0. At μz = 0.49 it gives 1 + 0.7/0.7 = 2.0: the lower μz, the higher the floor.
double GustFactorFloor55001(double muz) { return 1.0 + kGustFloorTerm / std::sqrt(muz); }
double GustFactor55001(double tableValue, double floor) {
  return floor > tableValue ? floor : tableValue;
}

std::string_view OpeningKindName(OpeningKind k) { return Row(k).name; }
std::optional<OpeningKind> OpeningKindOf(std::string_view text) {
  for (const OpeningRow& r : kOpenings) {
    if (r.name == text) return r.k;
  }
  return std::nullopt;
}
bool OpensOutwards(OpeningKind k) { return Row(k).outwards; }

bool IsSafetyPane(std::string_view type) { return type == "钢化玻璃"; }

SafetyGlassResult CheckSafetyGlass(const SafetyGlassInput& in) {
  SafetyGlassResult r;
  r.in = in;
  if (in.category == "夹层玻璃") {
    r.isSafetyGlass = true;
  } else if (in.category == "中空玻璃") {
    r.isSafetyGlass = IsSafetyPane(in.outerType) && IsSafetyPane(in.innerType);
  } else {
    r.isSafetyGlass = IsSafetyPane(in.outerType);
  }
  // The limits themselves differ: exactly 1.5 m^2 or a 500 mm sill calls for nothing, while
  // exactly 7 storeys counts. The three flags are set even for safety glass; breaches() is what
  // disregards them then.
  r.byArea = in.area > kSafetyGlassArea;
  r.bySill = in.sill < kSafetyGlassSill;
  r.byOpening = in.storeys >= kSafetyGlassStoreys && OpensOutwards(in.opening);
  return r;
}

}  // namespace nq::calc
