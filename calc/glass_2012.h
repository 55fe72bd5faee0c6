// The glass checks of the 2012 edition by JGJ102-2003: the load share of
// each pane (6.1.4, 6.1.5), the stress of each pane with the reduction
// factor η (6.1.2) against its strength design value fg (5.2.1), and the
// deflection of the unit with its equivalent thickness (6.1.3) against
// a/60. Report section 二 and the glass lines of the result box. Double
// precision throughout; a, b and t in mm, wk in kN/m^2 (N/mm^2 / 1000 in
// the formulas).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calc/report_line.h"

namespace nq::calc {

inline constexpr double kGlassModulus2012 = 72000.0;  // E, N/mm^2
inline constexpr double kGlassPoisson2012 = 0.2;      // ν
inline constexpr double kWindLoadFactor2012 = 1.4;    // γw
inline constexpr double kGlassDeflectionSpan = 60.0;  // df ≤ a/60

// The reduction factor η by θ (table 6.1.2-2), linear between the rows,
// 1.00 below 5 and 0.50 above 400.
double ReductionFactor(double theta);
// The bending moment coefficient m by a/b (table 6.1.2-1), linear.
double MomentCoefficient(double ratio);
// The deflection coefficient μ by a/b (table 6.1.3), linear.
double DeflectionCoefficient(double ratio);
// fg of a pane (table 5.2.1, large face, N/mm^2) by type and thickness
// (up to 12 mm, 4 mm included; below 20 mm; from 20 mm); nullopt for a type
// other than "浮法玻璃", "半钢化玻璃" and "钢化玻璃".
std::optional<double> GlassStrength2012(std::string_view type, double t);

enum class GlassKind2012 { Single, Laminated, Insulating };
// The kind of a category text, or nullopt for any other text.
std::optional<GlassKind2012> GlassKind2012Of(std::string_view category);

// The factors of the stress check by GB 55001-2021: σ of the design load
// γw × wk, times γ0 (θ and η stay those of the standard value).
struct GlassFactors55001 {
  double gammaW = 1.5;
  double gamma0 = 1.0;
  std::string gamma0Text;  // "1.0" / "1.1"
};

struct Glass2012Input {
  std::string category;
  GlassKind2012 kind = GlassKind2012::Single;
  double width = 0.0;   // mm
  double height = 0.0;  // mm
  std::string outerType, innerType;
  double t1 = 0.0;  // outer (or only) pane, mm
  double t2 = 0.0;  // inner pane, mm; 0 for a single pane
  double wk = 0.0;  // kN/m^2
  std::optional<GlassFactors55001> factors;  // by GB 55001-2021
};

struct GlassPane2012 {
  int index = 1;      // 1 outer (or only), 2 inner
  std::string type;
  double t = 0.0;     // mm
  double wk = 0.0;    // the pane's share, kN/m^2
  double theta = 0.0;
  double eta = 0.0;
  double sigma = 0.0;  // N/mm^2
  double fg = 0.0;     // N/mm^2
  bool ok = false;
};

struct Glass2012Result {
  Glass2012Input in;
  double B = 0.0, H = 0.0;  // width and height, m
  double area = 0.0;        // m^2
  double a = 0.0, b = 0.0;  // short and long side, mm
  double ratio = 0.0;       // a / b
  double m = 0.0;
  double mu = 0.0;
  double gak = 0.0;  // self weight, kN/m^2
  std::vector<GlassPane2012> panes;
  double te = 0.0;  // equivalent thickness, mm
  double theta = 0.0, eta = 0.0;
  double D = 0.0;   // flexural rigidity, N·mm
  double df = 0.0;  // mm
  double dfLimit = 0.0;  // a/60, mm
  bool dfOk = false;
};

// Panes must have their fg: the caller refuses an unknown type first.
Glass2012Result ComputeGlass2012(const Glass2012Input& input);

// Appends the lines of report section 二 (2012, and by GB 55001-2021 with
// its factors), up to and without the empty line that ends it. The
// verdicts are the plain 满足/不满足 by GB 55001-2021 or where `plainVerdicts`
// asks for them (a window's report), else those of the 2012 report.
void RenderGlass2012Steps(const Glass2012Result& r, ReportOut lines, bool plainVerdicts = false);
// The steps and the empty line.
void RenderGlass2012Section(const Glass2012Result& r, ReportOut lines);
// What the glass check appends to the result box: an empty line, one line
// per pane and the deflection line.
void RenderGlass2012Box(const Glass2012Result& r, ReportOut box);

}  // namespace nq::calc
