// The standard wind load on a window by GB50009-2012 (wk = βgz × μz × μsl
// × w0, 8.1.1-2), the wind-pressure grade the window must reach (GB/T
// 7106-2008, Table 1), and the wind load of a frame member with the local
// shape coefficient reduced by its subordinate area (8.3.4). Everything in
// double precision, rounded only where it is printed.
#pragma once

#include <string>
#include <string_view>
#include <optional>
#include <vector>

#include "calc/gb55001.h"
#include "calc/report_line.h"

namespace nq::calc {

// One terrain roughness category (8.2.1, 8.6.1): exponent α, gradient
// height zG, cut-off height zmin and turbulence intensity I10 at 10 m.
struct TerrainCategory2012 {
  std::string_view name;  // "A类" .. "D类"
  std::string_view letter;  // "A" .. "D"
  double alpha;
  double zG;    // m
  double zMin;  // m
  double I10;
  std::string_view alphaText, zGText, zMinText, I10Text;  // as the report prints them
};

// The category of that exact text, or nullptr.
const TerrainCategory2012* FindTerrainCategory2012(std::string_view text);

// Constants of the 2012 wind load.
inline constexpr double kMinimumBasicPressure2012 = 0.30;  // kN/m^2, 8.1.2
inline constexpr double kPeakFactor2012 = 2.5;             // g, 8.6.1
inline constexpr double kInternalPressure2012 = 0.2;       // ±0.2, closed building, 8.3.5

// The height the coefficients are taken at: Z held between zmin and zG.
double CalculationHeight2012(const TerrainCategory2012& c, double z);
// μz = 35^0.30 × (z/zG)^(2α) at that height (8.2.1).
double HeightFactor2012(const TerrainCategory2012& c, double z);
// βgz = 1 + 2 g I10 (z/10)^(−α) at that height (8.6.1).
double GustFactor2012(const TerrainCategory2012& c, double z);

// The wind-pressure grade for a load: 1 for 1.0 ≤ P3 < 1.5 kPa, one more
// for each 0.5 kPa, 9 from 5.0; the load is taken as at least 1.0.
int WindPressureGrade(double wkPa);
// The range of a grade as the report prints it: "1.0kPa≤P3<1.5kPa",
// "P3≥5.0kPa" for grade 9.
std::string WindPressureGradeRange(int grade);

// The reduction factor of the local shape coefficient of a wall element by
// its subordinate area A (8.3.4): 1 up to 1 m^2, 0.8 from 25 m^2, between
// them 1 − 0.2 × lg A / 1.4.
double SubordinateAreaFactor(double areaM2);

// What a design by GB 55001-2021 adds to the 2012 inputs: the safety class
// (γ0 of the strength checks) and the topography with its factor η.
struct Design55001 {
  SafetyClass safetyClass = SafetyClass::Second;
  Topography topography = Topography::Flat;
  double eta = 1.0;     // as typed, at least the topography's floor
  std::string etaText;  // as printed: "1.0" on flat land, else as typed
};

struct Wind2012Input {
  std::string pressureCaption;  // caption of the label before the pressure box
  double pressure = 0.0;        // basic wind pressure as read from its box, N/m^2
  const TerrainCategory2012* terrain = nullptr;
  std::string terrainName;      // as picked
  std::string shapeText;        // μsl as typed (printed as it stands)
  double musl = 0.0;            // μsl with its sign, not 0
  double z = 0.0;               // height Z of the calculated point, m
  bool internalPressure = true;
  bool clamp075 = false;
  bool clamp100 = false;
  int returnPeriod = 50;        // years
  // The factors GB 55001-2021 sets over these loads; none by GB50009-2012.
  std::optional<Design55001> gb55001;
};

// Every value of the 2012 wind load of the glass; also the wind record a
// member check of the same design takes its load from.
struct Wind2012Result {
  Wind2012Input in;
  double w0Typed = 0.0;   // kN/m^2, as typed
  double w0 = 0.0;        // kN/m^2, as used: at least 0.30
  bool w0Raised = false;
  double zBar = 0.0;      // m
  double muz = 0.0;
  double betaGz = 0.0;       // the gust factor used
  double betaGzTable = 0.0;  // βgz of 8.6.1
  double betaGzFloor = 0.0;  // 1 + 0.7/√μz (GB 55001-2021 only, else 0)
  double eta = 1.0;          // terrain factor (GB 55001-2021 only)
  double mus = 0.0;       // |μsl| + 0.2 with the internal pressure, else |μsl|
  double wk0 = 0.0;       // before the minimum boxes
  bool clamped075 = false;
  bool clamped100 = false;
  double wk = 0.0;        // kN/m^2, after the minimum boxes
  bool suction = false;   // μsl < 0: 负压
  int grade = 0;
};

Wind2012Result ComputeWind2012(const Wind2012Input& input);

// The minimum boxes applied to a wind load: 0.75 first, then 1.0.
struct ClampedLoad {
  double wk = 0.0;
  bool clamped075 = false;
  bool clamped100 = false;
};
ClampedLoad ApplyMinimums(double wk, bool clamp075, bool clamp100);

// The basis of each minimum as the reports of GB 55001-2021 and of a
// window name it: 1.0 kN/m^2 is the least wind load of a curtain wall by
// JGJ 102-2003; 0.75 kN/m^2 is a rule of this program's first version,
// no code's.
inline constexpr std::string_view kMinimum075Basis = "本程序第一版的规定, 非规范条文";
inline constexpr std::string_view kMinimum100Basis = "JGJ 102-2003 第5.3.2条对幕墙的规定";
// The lines "因为Wk<…,所以Wk取…计算!" of the minimums that were applied,
// each with its basis.
void RenderMinimumsWithBasis(const ClampedLoad& clamped, ReportOut lines);

// The wind load of a frame member of subordinate area `area` (m^2) from
// the wind record: μsl reduced by the area (8.3.4), the internal pressure,
// wk and the minimum boxes, as the member check takes them.
struct AreaWindLoad {
  double factor = 1;
  double mus = 0;
  double wk0 = 0;
  ClampedLoad clamped;
};
AreaWindLoad WindLoadAtArea(const Wind2012Result& wind, double area);

// Appends the lines of report section 一 (2012).
void RenderWind2012Section(const Wind2012Result& r, ReportOut lines);
// Appends the wind lines of the result box: wk and the grade.
void RenderWind2012Box(const Wind2012Result& r, ReportOut box);
// Appends the head and report section 一 of a record by GB 55001-2021:
// the codes it uses, the design factors, the load with the gust factor
// floor and the terrain factor, the grade by GB/T 31433-2015. The safety
// glass rule is listed when the glass section checks it.
void RenderWind55001Section(const Wind2012Result& r, ReportOut lines);
// "正压" or "负压".
std::string_view PressureSense(const Wind2012Result& r);

}  // namespace nq::calc
