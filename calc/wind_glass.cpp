#include "calc/wind_glass.h"

#include <cmath>
#include <initializer_list>
#include <optional>

#include "calc/glass_check.h"
#include "calc/wind_load.h"
#include "core/number_text.h"

namespace nq {

namespace {

// Window labels of the boxes, used to name a refused input.
constexpr const char* kPressure = "基本风压";
constexpr const char* kShape = "体型系数";
constexpr const char* kHeight = "计算处标高";
constexpr const char* kWidth = "玻璃宽";
constexpr const char* kGlassHeight = "玻璃高";
constexpr const char* kOuterThickness = "外片玻璃厚度";
constexpr const char* kInnerThickness = "内片玻璃厚度";

// Lines of sections 一 and 二 at the most: the class block with the note
// line below z0, both minimum lines and a pane with two thicknesses.
constexpr std::size_t kReportLines = 80;

std::string JoinLabels(std::initializer_list<const char*> labels) {
  std::string out;
  for (const char* l : labels) {
    if (!out.empty()) out += "、";
    out += l;
  }
  return out;
}

bool AllFinite(std::initializer_list<double> values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

// The first value of the wind-load record that is not finite, named by the
// inputs it comes from.
std::optional<Refusal> CheckFinite(const WindLoadResult& w) {
  if (!AllFinite({w.woPrinted, w.wo})) return NotFinite(kPressure);
  if (!AllFinite({w.mus})) return NotFinite(kShape);
  if (!AllFinite({w.z, w.zmu, w.muf, w.betaGz, w.muz, w.p})) return NotFinite(kHeight);
  if (!AllFinite({w.wk0, w.wkRounded, w.designWk})) {
    return NotFinite(JoinLabels({kPressure, kShape, kHeight}));
  }
  return std::nullopt;
}

std::optional<Refusal> CheckFinite(const GlassCheckResult& g) {
  if (!AllFinite({g.b, g.h, g.area, g.a, g.bLong, g.r, g.psi})) {
    return NotFinite(JoinLabels({kWidth, kGlassHeight}));
  }
  if (!AllFinite({g.c, g.trialT})) {
    return NotFinite(JoinLabels({kPressure, kShape, kHeight, kWidth, kGlassHeight}));
  }
  if (!AllFinite({g.t, g.t2, g.gak})) return NotFinite(JoinLabels({kOuterThickness, kInnerThickness}));
  if (!AllFinite({g.sigma})) {
    return NotFinite(JoinLabels({kPressure, kShape, kHeight, kWidth, kGlassHeight, kOuterThickness}));
  }
  return std::nullopt;
}

}  // namespace

Checked<WindGlassReport> RunWindGlass(const WindGlassInput& in) {
  // The boxes in window order; the first unusable one stops the run.
  const std::optional<double> pressure = ParseNumber(in.BasicPressure, Precision::Double);
  if (!pressure) return NotANumber(kPressure);
  const std::optional<double> shape = ParseNumber(in.ShapeCoefficient, Precision::Double);
  if (!shape) return NotANumber(kShape);
  const float z = static_cast<float>(ParseLeadingNumber(in.Height));
  if (!(z > 0.0f)) return NotPositive(kHeight);
  if (!std::isfinite(z)) return NotFinite(kHeight);  // too large for single precision

  const std::optional<double> width = ParseNumber(in.GlassWidth, Precision::Double);
  if (!width) return NotANumber(kWidth);
  if (!(*width > 0.0)) return NotPositive(kWidth);
  const std::optional<double> height = ParseNumber(in.GlassHeight, Precision::Double);
  if (!height) return NotANumber(kGlassHeight);
  if (!(*height > 0.0)) return NotPositive(kGlassHeight);

  const std::optional<double> outer = ParseNumber(in.OuterThickness, Precision::Single);
  if (!outer) return NotANumber(kOuterThickness);
  if (!(*outer > 0.0)) return NotPositive(kOuterThickness);
  double inner = 0.0;
  if (in.GlassCategory != "单片玻璃") {
    const std::optional<double> t2 = ParseNumber(in.InnerThickness, Precision::Single);
    if (!t2) return NotANumber(kInnerThickness);
    if (!(*t2 > 0.0)) return NotPositive(kInnerThickness);
    inner = *t2;
  }

  WindLoadInput wi;
  wi.pressureCaption = in.PressureCaption;
  wi.pressure = *pressure;
  wi.terrainClass = in.TerrainClass;
  wi.shapeText = in.ShapeCoefficient;
  wi.shape = *shape;
  wi.z = z;
  wi.clamp075 = in.Clamp075;
  wi.clamp100 = in.Clamp100;
  const WindLoadResult wind = ComputeWindLoad(wi);
  if (auto refusal = CheckFinite(wind)) return *refusal;

  GlassInput gi;
  gi.category = in.GlassCategory;
  gi.width = *width;
  gi.height = *height;
  gi.outerType = in.OuterGlassType;
  gi.outerThickness = in.OuterThickness;
  gi.t = static_cast<float>(*outer);
  gi.t2 = static_cast<float>(inner);
  gi.designWk = wind.designWk;
  const GlassCheckResult glass = ComputeGlassCheck(gi);
  if (auto refusal = CheckFinite(glass)) return *refusal;

  WindGlassReport report;
  report.lines.reserve(kReportLines);
  RenderWindLoadSection(wind, report.lines);
  RenderGlassSection(glass, report.lines);
  report.resultBox = RenderWindLoadBox(wind);
  report.resultBox += RenderGlassBox(glass);
  report.designWk = wind.designWk;
  report.wind = wind;
  if (glass.kind != GlassStrengthKind::None) {
    report.checks.push_back(MakeCheck(kCheckGlassStrength, glass.sigma, glass.fg, glass.pass, 1));
  }
  return report;
}

}  // namespace nq
