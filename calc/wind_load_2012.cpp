/*
 * Computes the wind load with the 2012 formulas, optionally with the GB 55001 gust floor and η,
 * grades the window's pressure resistance and prints both. ComputeWind2012 chains the small factor
 * functions, applies the minimums and keeps inputs and intermediate values in one Wind2012Result,
 * which the render functions read. RenderWind2012Section calls the step renderers in report order.
 * Several steps take wording or formatted numbers as arguments, so the caller decides the text
 * while the layout stays here.
 */
#include "calc/wind_load_2012.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/internal/wind_steps.h"
#include "calc/report_line.h"

namespace nq::calc {
namespace {

// GB50009-2012, 8.2.1 and 8.6.1: α, zG, zmin and I10 of each category.
constexpr std::array<TerrainCategory2012, 4> kCategories = {{
    {"A类", "A", 0.12, 300.0, 5.0, 0.12, "0.12", "300", "5", "0.12"},
    {"B类", "B", 0.15, 350.0, 10.0, 0.14, "0.15", "350", "10", "0.14"},
    {"C类", "C", 0.22, 450.0, 15.0, 0.23, "0.22", "450", "15", "0.23"},
    {"D类", "D", 0.30, 550.0, 30.0, 0.39, "0.30", "550", "30", "0.39"},
}};

// μz of category B at its gradient height, (350/10)^(2 × 0.15): the
// reference every category's height factor is scaled from.
constexpr double kGradientBase = 35.0;
// The report writes this pair as the literal text 35^0.30, so RenderHeightFactor has to change
// with it.
constexpr double kGradientExponent = 0.30;

// GB/T 7106-2008, Table 1: grade 1 starts at 1.0 kPa, each grade spans
// 0.5 kPa, grade 9 is open above 5.0 kPa.
constexpr int kTopGrade = 9;
constexpr double kGradeStart = 1.0;
constexpr double kGradeStep = 0.5;

// Subordinate area bounds of 8.3.4, m^2, and the factor at the upper one.
constexpr double kAreaFull = 1.0;
constexpr double kAreaReduced = 25.0;
constexpr double kReducedFactor = 0.8;
constexpr double kAreaLogSpan = 1.4;  // lg 25 as the code rounds it

}  // namespace

const TerrainCategory2012* FindTerrainCategory2012(std::string_view text) {
  for (const TerrainCategory2012& c : kCategories) {
    if (c.name == text) return &c;
  }
  return nullptr;
}

double CalculationHeight2012(const TerrainCategory2012& c, double z) {
  // In category C a height of 8 m counts as 15 m and one of 600 m as 450 m.
  return std::min(std::max(z, c.zMin), c.zG);
}

// At zG the second power is 1, so the factor tops out at 35^0.30 ≈ 2.906 in each category.
// Category B at 10 m gives 35^0.30 × (10/350)^0.30 = 1.0.
double HeightFactor2012(const TerrainCategory2012& c, double z) {
  const double zBar = CalculationHeight2012(c, z);
  return std::pow(kGradientBase, kGradientExponent) * std::pow(zBar / c.zG, 2.0 * c.alpha);
}

// The factor falls as the height grows. With the 2.5 that the report prints for g, category B at
// 10 m gives 1 + 2 × 2.5 × 0.14 = 1.7.
double GustFactor2012(const TerrainCategory2012& c, double z) {
  const double zBar = CalculationHeight2012(c, z);
  return 1.0 + 2.0 * kPeakFactor2012 * c.I10 * std::pow(zBar / 10.0, -c.alpha);
}

int WindPressureGrade(double wkPa) {
  for (int grade = kTopGrade; grade > 1; --grade) {
    if (wkPa >= kGradeStart + kGradeStep * (grade - 1)) return grade;
  }
  return 1;
}

std::string WindPressureGradeRange(int grade) {
  // The bounds in tenths of a kPa, printed with one decimal.
  const auto text = [](int tenths) {
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "kPa";
  };
  // Whole tenths keep the printed bounds exact, but they repeat kGradeStart and kGradeStep and
  // must change with them. Grade 4 gives 25 and 30, printed as 2.5kPa≤P3<3.0kPa.
  const int low = 10 + 5 * (grade - 1);
  if (grade >= kTopGrade) return "P3≥" + text(low);
  return text(low) + "≤P3<" + text(low + 5);
}

double SubordinateAreaFactor(double area) {
  // Zero and negative areas also end here, so they never reach the logarithm.
  if (area <= kAreaFull) return 1.0;
  // Just below 25 m² the formula gives about 0.8003, because lg 25 is nearer 1.398 than 1.4; this
  // branch sets exactly 0.8 from there on.
  if (area >= kAreaReduced) return kReducedFactor;
  // μsl(A) = μsl(1) + (μsl(25) − μsl(1)) × lg A / 1.4 with μsl(25) = 0.8 μsl(1).
  return 1.0 - (1.0 - kReducedFactor) * std::log10(area) / kAreaLogSpan;
}

// Tests the unrounded load, so 0.7496 is raised to 0.75 and flagged, whereas ComputeWindLoad
// rounds first. The minimums run in rising order: with both on, 0.6 passes through 0.75 to 1.0 and
// sets both flags.
ClampedLoad ApplyMinimums(double wk, bool clamp075, bool clamp100) {
  ClampedLoad c{wk, false, false};
  if (clamp075 && c.wk < 0.75) {
    c.clamped075 = true;
    c.wk = 0.75;
  }
  if (clamp100 && c.wk < 1.0) {
    c.clamped100 = true;
    c.wk = 1.0;
  }
  return c;
}

void RenderMinimumsWithBasis(const ClampedLoad& clamped, ReportOut lines) {
  if (clamped.clamped075) Text(lines, {"   因为Wk<0.75kN/m^2,所以Wk取0.75kN/m^2计算!(", kMinimum075Basis, ")"});
  if (clamped.clamped100) Text(lines, {"   因为Wk<1.0kN/m^2,所以Wk取1.0kN/m^2计算!(", kMinimum100Basis, ")"});
}

// The caller must have resolved the terrain category, since in.terrain is dereferenced here and
// again by the renderers.
Wind2012Result ComputeWind2012(const Wind2012Input& in) {
  Wind2012Result r;
  r.in = in;
  r.w0Typed = in.pressure / 1000.0;
  r.w0Raised = r.w0Typed < kMinimumBasicPressure2012;
  // A basic pressure under the minimum is replaced for the calculation, while w0Typed keeps the
  // entered value for the report.
  r.w0 = r.w0Raised ? kMinimumBasicPressure2012 : r.w0Typed;
  const TerrainCategory2012& c = *in.terrain;
  r.zBar = CalculationHeight2012(c, in.z);
  r.muz = HeightFactor2012(c, in.z);
  r.betaGzTable = GustFactor2012(c, in.z);
  r.betaGz = r.betaGzTable;
  // The sign of μsl is dropped and the internal pressure added in full, so it acts adversely for
  // pressure and suction alike: −1.4 becomes 1.6 with the 0.2 the report prints. The suction flag
  // below keeps the direction for the labels.
  r.mus = std::fabs(in.musl) + (in.internalPressure ? kInternalPressure2012 : 0.0);
  if (in.gb55001) {
    // The floor of cladding goes by μz of the height alone; η multiplies
    // the load after it.
    r.betaGzFloor = GustFactorFloor55001(r.muz);
    r.betaGz = GustFactor55001(r.betaGzTable, r.betaGzFloor);
    r.eta = in.gb55001->eta;
    r.wk0 = r.betaGz * r.muz * r.eta * r.mus * r.w0;
  } else {
    r.wk0 = r.betaGz * r.muz * r.mus * r.w0;
  }
  const ClampedLoad clamped = ApplyMinimums(r.wk0, in.clamp075, in.clamp100);
  r.wk = clamped.wk;
  r.clamped075 = clamped.clamped075;
  r.clamped100 = clamped.clamped100;
  r.suction = in.musl < 0.0;
  r.grade = WindPressureGrade(std::max(r.wk, kGradeStart));
  return r;
}

std::string_view PressureSense(const Wind2012Result& r) { return r.suction ? "负压" : "正压"; }

void RenderWindParameters(const Wind2012Result& r, ReportOut lines) {
  Text(lines, {"基本参数: ", r.in.pressureCaption});
  Blank(lines);
}

void RenderWindLoadHead(const Wind2012Result& r, ReportOut lines, Piece formula) {
  const std::string period = std::to_string(r.in.returnPeriod);
  Heading(lines, 1, "一、门窗承受荷载计算:");
  Heading(lines, 2, "(1)风荷载标准值计算:");
  Text(lines, {"   本设计按", period, "年一遇风压计算"});
  Text(lines, "   Wk: 作用在门窗上的风荷载的标准值(kN/m^2)");
  Formula(lines, formula);
}

void RenderBasicPressure(const Wind2012Result& r, ReportOut lines, Piece source, Piece raised) {
  const std::string period = std::to_string(r.in.returnPeriod);
  // Prints the pressure as entered, even when it was raised; the product in RenderWindLoadValue
  // shows the value computed with.
  Text(lines, {"   Wo: ", period, "年一遇的基本风压:Wo=", FixedDouble(r.w0Typed), "kN/m^2"});
  Text(lines, source);
  if (r.w0Raised) Text(lines, raised);
}

void RenderHeightFactor(const Wind2012Result& r, ReportOut lines, Piece zBar, Piece muz) {
  const TerrainCategory2012& c = *r.in.terrain;
  Text(lines, {"   Z: 计算处标高: ", GeneralDouble(r.in.z), "m"});
  Text(lines, {"   地面粗糙度类别: ", c.name, ", α=", c.alphaText, ", zG=", c.zGText, "m, zmin=",
               c.zMinText, "m, I10=", c.I10Text});
  Text(lines, {"   z: 计算高度, z=min(max(Z,zmin),zG)=", zBar, "m"});
  Text(lines, {"   μz: 高度z处的风压高度变化系数(按", c.name, "地区计算,GB50009-2012 第8.2.1条):"});
  Formula(lines, "       μz=35^0.30×(z/zG)^(2α)");
  Value(lines, {"         =35^0.30×(", zBar, "/", c.zGText, ")^(2×", c.alphaText, ")"});
  Value(lines, {"         =", muz});
}

void RenderShapeFactor(const Wind2012Result& r, ReportOut lines, Piece mus) {
  const Wind2012Input& in = r.in;
  Text(lines, {"   μsl: 风荷载局部体型系数:μsl=", in.shapeText, "(", PressureSense(r), ")"});
  if (in.internalPressure) {
    Text(lines, "   μsi: 内部压力局部体型系数,封闭式建筑取±0.2,按不利方向计入(GB50009-2012 第8.3.5条)");
    Formula(lines, "       μs=|μsl|+0.2");
    // The +0.2 is literal text here and in the lines above, so it must follow
    // kInternalPressure2012.
    Value(lines, {"         =", GeneralDouble(std::fabs(in.musl)), "+0.2"});
  } else {
    Text(lines, "   μsi: 内部压力不计入");
    Formula(lines, "       μs=|μsl|");
  }
  Value(lines, {"         =", mus});
}

void RenderWindLoadValue(const Wind2012Result& r, ReportOut lines, Piece betaGz, Piece muz, Piece mus) {
  const NumberText w0 = GeneralDouble(r.w0);
  if (const std::optional<Design55001>& d = r.in.gb55001) {
    Formula(lines, "       Wk=βgz×μz×η×μs×Wo");
    Value(lines, {"         =", betaGz, "×", muz, "×", d->etaText, "×", mus, "×", w0});
  } else {
    Formula(lines, "       Wk=βgz×μz×μs×Wo");
    Value(lines, {"         =", betaGz, "×", muz, "×", mus, "×", w0});
  }
  // Shows the load before the minimums; the lines below then account for a raise, and the grade
  // step prints the final value.
  Value(lines, {"         =", FixedDouble(r.wk0), "kN/m^2(", PressureSense(r), ")"});
  // GB 55001-2021 names the basis of each minimum; 2012 keeps its lines.
  if (r.in.gb55001) {
    RenderMinimumsWithBasis({r.wk, r.clamped075, r.clamped100}, lines);
    return;
  }
  if (r.clamped075) Text(lines, "   因为Wk<0.75kN/m^2,所以Wk取0.75kN/m^2计算!");
  if (r.clamped100) Text(lines, "   因为Wk<1.0kN/m^2,所以Wk取1.0kN/m^2计算!");
}

void RenderPressureGrade(const Wind2012Result& r, ReportOut lines, Piece basis) {
  Heading(lines, 2, "(2)门窗抗风压性能分级:");
  Text(lines, basis);
  Value(lines, {"   P3≥Wk=", FixedDouble(r.wk), "kPa"});
  Text(lines, {"   门窗抗风压性能分级不低于", std::to_string(r.grade), "级(",
               WindPressureGradeRange(r.grade), ")"});
}

void RenderWind2012Section(const Wind2012Result& r, ReportOut lines) {
  const TerrainCategory2012& c = *r.in.terrain;
  const NumberText zBar = GeneralDouble(r.zBar), muz = FixedDouble(r.muz), betaGz = FixedDouble(r.betaGz),
                   mus = FixedDouble(r.mus);
  RenderWindParameters(r, lines);
  Text(lines, "设计依据：");
  Text(lines, "1.GB 50009-2012  建筑结构荷载规范；");
  Text(lines, "2.JGJ 102-2003  玻璃幕墙工程技术规范；");
  Text(lines, "3.GB/T 7106-2008  建筑外门窗气密、水密、抗风压性能分级及检测方法。");
  Blank(lines);
  RenderWindLoadHead(r, lines, "       Wk=βgz×μz×μsl×Wo                         (GB50009-2012 式8.1.1-2)");
  RenderBasicPressure(r, lines, "       根据现行<<建筑结构荷载规范>>GB50009-2012取定",
                      "   因为Wo<0.30kN/m^2,所以Wo取0.30kN/m^2计算!(GB50009-2012 第8.1.2条)");
  RenderHeightFactor(r, lines, zBar, muz);
  Text(lines, {"   βgz: 高度z处的阵风系数(按", c.name, "地区计算,GB50009-2012 第8.6.1条):"});
  Formula(lines, "       βgz=1+2×g×I10×(z/10)^(-α)");
  // The substituted formula is the table one, while the result line prints r.betaGz. The two are
  // sure to agree only when gb55001 is unset, where betaGz is a copy of betaGzTable.
  Value(lines, {"          =1+2×2.5×", c.I10Text, "×(", zBar, "/10)^(-", c.alphaText, ")"});
  Value(lines, {"          =", betaGz});
  RenderShapeFactor(r, lines, mus);
  RenderWindLoadValue(r, lines, betaGz, muz, mus);
  RenderPressureGrade(r, lines, "   校核依据: P3≥Wk(GB/T 7106-2008 表1)");
}

void RenderWind2012Box(const Wind2012Result& r, ReportOut box) {
  Value(box, {"风荷载标准值:Wk=", FixedDouble(r.wk), "kN/m^2(", PressureSense(r), ")"});
  Text(box, {"抗风压性能分级:不低于", std::to_string(r.grade), "级(", WindPressureGradeRange(r.grade), ")"});
}

}  // namespace nq::calc
