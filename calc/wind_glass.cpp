#include "calc/wind_glass.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>

#include "calc/box_number.h"
#include "calc/glass_check.h"
#include "calc/report_text.h"
#include "calc/wind_load.h"
#include "calc/field_names.h"
#include "core/number_text.h"

namespace nq::calc {

namespace {

// Window labels of the boxes, used to name a refused input.
using fields::kCategory, fields::kEta, fields::kGlassHeight, fields::kHeight,
    fields::kInnerThickness, fields::kInnerType, fields::kOpening, fields::kOuterThickness,
    fields::kOuterType, fields::kPressure, fields::kReturnPeriod, fields::kSafetyClass,
    fields::kShape, fields::kSill, fields::kStoreys, fields::kTerrain, fields::kTopography,
    fields::kWidth;
constexpr const char* kPaneTypes = "浮法玻璃或钢化玻璃";
constexpr const char* kPaneTypes2012 = "浮法玻璃、半钢化玻璃或钢化玻璃";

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

// The 2012 edition computes in double, but its values go on to the member
// checks and the summaries in single precision: a value beyond the single
// range is refused as the 2001 edition's single arithmetic refuses it.
bool AllInSingleRange(std::initializer_list<double> values) {
  for (double v : values) {
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return false;
  }
  return true;
}

// Below half a unit of its third decimal the wind load prints as 0.000 and
// loads nothing: such a load is refused, the shape box named first (the
// usual slip is a coefficient typed in the wrong unit or place).
Status CheckWindLoadAboveZero(double wk) {
  constexpr double kSmallestPrintedLoad = 0.0005;  // kN/m^2
  if (wk >= kSmallestPrintedLoad) return Status::Ok();
  return NoWindLoad(kShape, kPressure);
}

// The first value of the wind-load record that is not finite, named by the
// inputs it comes from.
Status CheckFinite(const WindLoadResult& w) {
  if (!AllFinite({w.woPrinted, w.wo})) return NotFinite(kPressure);
  if (!AllFinite({w.mus})) return NotFinite(kShape);
  if (!AllFinite({w.z, w.zmu, w.muf, w.betaGz, w.muz, w.p})) return NotFinite(kHeight);
  if (!AllFinite({w.wk0, w.wkRounded, w.designWk})) {
    return NotFinite(JoinLabels({kPressure, kShape, kHeight}));
  }
  return CheckWindLoadAboveZero(w.designWk);
}

Status CheckFinite(const GlassCheckResult& g) {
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
  return Status::Ok();
}

// The numbers of the boxes after reading them.
struct Boxes {
  double pressure = 0.0;
  double shape = 0.0;
  double z = 0.0;  // the height box's number, m
  double width = 0.0, height = 0.0;
  double outer = 0.0, inner = 0.0;
  int returnPeriod = 50;
  std::optional<Design55001> design;  // GB 55001-2021
  int storeys = 0;
  OpeningKind opening = OpeningKind::Fixed;
  double sill = 0.0;
};

// The safety class, the topography and η of a design by GB 55001-2021.
Status ReadDesign55001(const WindGlassInput& in, Boxes& b) {
  Design55001 d;
  const std::optional<SafetyClass> safetyClass = SafetyClassOf(in.wind.safetyClass);
  if (!safetyClass) return NotAChoice(kSafetyClass, "一级或二级");
  d.safetyClass = *safetyClass;
  const std::optional<Topography> topography = TopographyOf(in.wind.topography);
  if (!topography) return NotAChoice(kTopography, "平坦、山峰山坡、山间盆地谷地或谷口山口");
  d.topography = *topography;
  if (d.topography == Topography::Flat) {
    d.eta = 1.0;
    d.etaText = "1.0";
  } else {
    const std::optional<double> eta = ParseNumber(in.wind.eta, Precision::Double);
    if (!eta) return NotANumber(kEta);
    if (!std::isfinite(*eta)) return NotFinite(kEta);
    const double floor = TerrainFactorFloor(d.topography);
    if (!(*eta >= floor)) {
      return Refused(kEta, Cat({"“", kEta, "”不能小于", TerrainFactorFloorText(d.topography), "(",
                                TopographyName(d.topography),
                                ", GB 55001-2021 第4.6.6条),请重新输入!"}));
    }
    d.eta = *eta;
    d.etaText = GeneralDouble(*eta);
  }
  b.design = d;
  return Status::Ok();
}

// What the safety-glass rules go by: the storeys, the opening, the sill.
Status ReadSafetyGlassBoxes(const WindGlassInput& in, Boxes& b) {
  const std::optional<double> storeys = ParseNumberWithUnit(in.storeys, Precision::Double, {"层"});
  if (!storeys || !(*storeys >= 1.0) || *storeys > 1000.0 || *storeys != std::floor(*storeys)) {
    return Refused(kStoreys, std::string("“") + kStoreys + "”须为正整数(层),请重新输入!");
  }
  b.storeys = static_cast<int>(*storeys);
  const std::optional<OpeningKind> opening = OpeningKindOf(in.glass.opening);
  if (!opening) return NotAChoice(kOpening, "固定、内平开、外平开、推拉、上悬或内倒");
  b.opening = *opening;
  const Result<double> sill =
      ReadBoxNumber(in.glass.sill, Precision::Double, kSill, BoxUnit::Millimetre);
  if (!sill) return sill.Failure();
  if (!std::isfinite(*sill.value)) return NotFinite(kSill);
  if (*sill.value < 0.0) return NotNegative(kSill);
  b.sill = *sill.value;
  return Status::Ok();
}

// A box of mm whose number must be above 0.
Status ReadPositiveMillimetres(const std::string& text, Precision precision,
                                               const char* field, double& out) {
  const Result<double> v = ReadBoxNumber(text, precision, field, BoxUnit::Millimetre);
  if (!v) return v.Failure();
  if (!(*v.value > 0.0)) return NotPositive(field);
  out = *v.value;
  return Status::Ok();
}

// The boxes in window order; the first unusable one stops the run. The
// 2012 edition also refuses a shape coefficient of 0, a return period that
// is not a whole number of years, and a terrain class, glass category or
// pane type outside its list; its thicknesses are read in double.
Status ReadWindBoxes(const WindGlassInput& in, Boxes& b) {
  const bool is2012 = LoadsBy2012(in.edition);
  const Result<double> typedPressure =
      ReadBoxNumber(in.wind.pressure, Precision::Double, kPressure, BoxUnit::Pressure);
  if (!typedPressure) return typedPressure.Failure();
  const std::optional<double> pressure = *typedPressure.value;
  // No wind blows with a basic pressure of 0 or below: it would give a
  // wind load of 0 or below and glass that always passes.
  if (!(*pressure > 0.0)) return NotPositive(kPressure);
  // The smallest basic pressure of the stations is 150 N/m^2 (R10): below
  // 100 N/m^2 the pressure was typed in kN/m^2, and the minimum rules would
  // quietly raise it to a load far below the site's.
  constexpr double kSmallestBasicPressure = 100.0;  // N/m^2
  if (*pressure < kSmallestBasicPressure) {
    return PressureInKilonewtons(kPressure, FormatGeneral(*pressure, Precision::Double),
                                 FormatGeneral(*pressure * 1000.0, Precision::Double));
  }
  b.pressure = *pressure;
  if (is2012) {
    const std::optional<double> years = ParseNumberWithUnit(in.wind.returnPeriod, Precision::Double, {"年"});
    if (!years || !(*years >= 1.0) || *years > 10000.0 || *years != std::floor(*years)) {
      return Refused(kReturnPeriod, std::string("“") + kReturnPeriod + "”须为正整数(年),请重新输入!");
    }
    b.returnPeriod = static_cast<int>(*years);
  }
  const std::optional<double> shape = ParseNumber(in.wind.shape, Precision::Double);
  if (!shape) return NotANumber(kShape);
  if (is2012 && *shape == 0.0) return ZeroDivisor(kShape);
  // The 2001 edition takes μs as a magnitude: a suction coefficient is
  // typed without its sign.
  if (!is2012 && !(*shape > 0.0)) {
    return Refused(kShape, "“体型系数”必须大于0,请输入体型系数的绝对值!");
  }
  b.shape = *shape;
  // The height box may carry its own unit ("20m", "20 m", "20米"); another
  // unit ("20mm") is refused naming the value meant, any other text after
  // the number is a typo ("1OO", "3.O") and refused. A box without a
  // leading number has always read as 0 m, and is refused as such.
  const Result<double> typedHeight =
      ReadBoxNumber(in.wind.height, Precision::Double, kHeight, BoxUnit::Metre);
  if (!typedHeight) {
    if (typedHeight.error != NotANumber(kHeight).message) return typedHeight.Failure();
    if (NarrowNumberText(in.wind.height).find(',') == std::string::npos &&
        !(ParseLeadingNumber(in.wind.height) > 0.0)) {
      return NotPositive(kHeight);
    }
    return typedHeight.Failure();
  }
  const double height = *typedHeight.value;
  if (is2012) {
    b.z = height;
    if (!(b.z > 0.0)) return NotPositive(kHeight);
    if (!std::isfinite(b.z)) return NotFinite(kHeight);
    if (!FindTerrainCategory2012(in.wind.terrain)) {
      return NotAChoice(kTerrain, "A类、B类、C类或D类");
    }
    if (in.edition == CodeEdition::Gb55001) {
      if (Status status = ReadDesign55001(in, b); !status) return status.Failure();
    }
  } else {
    const float z = static_cast<float>(height);
    if (!(z > 0.0f)) return NotPositive(kHeight);
    if (!std::isfinite(z)) return NotFinite(kHeight);  // too large for single precision
    b.z = z;
    // Any other class text would give no wind load at all.
    if (!FindTerrainClass(in.wind.terrain)) return NotAChoice(kTerrain, "A类、B类、C类或D类");
  }
  return Status::Ok();
}

Status ReadBoxes(const WindGlassInput& in, Boxes& b) {
  if (Status status = ReadWindBoxes(in, b); !status) return status.Failure();
  const bool is2012 = LoadsBy2012(in.edition);
  if (Status read = ReadPositiveMillimetres(in.glass.width, Precision::Double, kWidth, b.width); !read) {
    return read.Failure();
  }
  if (b.width < 1.0) return BelowOneMillimetre(kWidth);
  if (Status read = ReadPositiveMillimetres(in.glass.height, Precision::Double, kGlassHeight, b.height); !read) {
    return read.Failure();
  }
  if (b.height < 1.0) return BelowOneMillimetre(kGlassHeight);
  const bool single = in.glass.category == "单片玻璃";
  // A category outside the list would get no strength check, a pane type
  // outside it the strength of tempered glass.
  if (is2012 ? !GlassKind2012Of(in.glass.category)
             : StrengthKindOf(in.glass.category) == GlassStrengthKind::None) {
    return NotAChoice(kCategory, "单片玻璃、中空玻璃或夹层玻璃");
  }
  if (is2012 ? !GlassStrength2012(in.glass.outerType, 1.0)
             : in.glass.outerType != "浮法玻璃" && in.glass.outerType != "钢化玻璃") {
    return NotAChoice(kOuterType, is2012 ? kPaneTypes2012 : kPaneTypes);
  }
  const Precision thickness = is2012 ? Precision::Double : Precision::Single;
  if (Status read = ReadPositiveMillimetres(in.glass.outerThickness, thickness, kOuterThickness, b.outer); !read) {
    return read.Failure();
  }
  if (!single) {
    if (is2012 && !GlassStrength2012(in.glass.innerType, 1.0)) {
      return NotAChoice(kInnerType, kPaneTypes2012);
    }
    if (Status read = ReadPositiveMillimetres(in.glass.innerThickness, thickness, kInnerThickness, b.inner); !read) {
      return read.Failure();
    }
  }
  if (in.edition == CodeEdition::Gb55001) return ReadSafetyGlassBoxes(in, b);
  return Status::Ok();
}

Wind2012Result ComputeWindOfBoxes2012(const WindGlassInput& in, const Boxes& b) {
  Wind2012Input wi;
  wi.pressureCaption = in.pressureField;
  wi.pressure = b.pressure;
  wi.terrain = FindTerrainCategory2012(in.wind.terrain);
  wi.terrainName = in.wind.terrain;
  wi.shapeText = BoxNumberText(in.wind.shape, BoxUnit::None);
  wi.musl = b.shape;
  wi.z = b.z;
  wi.internalPressure = in.wind.internalPressure;
  wi.clamp075 = in.wind.min075;
  wi.clamp100 = in.wind.min100;
  wi.returnPeriod = b.returnPeriod;
  wi.gb55001 = b.design;
  return ComputeWind2012(wi);
}

Status CheckFinite(const Wind2012Result& wind) {
  if (!AllInSingleRange({wind.w0Typed, wind.w0})) return NotFinite(kPressure);
  if (!AllInSingleRange({wind.in.musl, wind.mus})) return NotFinite(kShape);
  if (!AllInSingleRange({wind.in.z, wind.zBar, wind.muz, wind.betaGz})) return NotFinite(kHeight);
  if (!AllInSingleRange({wind.wk0, wind.wk})) return NotFinite(JoinLabels({kPressure, kShape, kHeight}));
  return CheckWindLoadAboveZero(wind.wk);
}

// Room for the report file's bytes (about 3 KB by 2001, 5 KB by 2012).
constexpr std::size_t kReportBytes = 8192;

// Where the renderers write what parts asks for.
struct WindGlassOut {
  ReportOut lines, box;
};
WindGlassOut OutputsOf(WindGlassReport& report, ReportParts parts, std::size_t lines) {
  if (parts.lines) report.lines.reserve(lines);
  if (parts.fileBytes) report.fileBytes.reserve(kReportBytes);
  return {ReportOut(parts.lines ? &report.lines : nullptr, parts.fileBytes ? &report.fileBytes : nullptr),
          ReportOut(parts.box ? &report.resultBox : nullptr, nullptr)};
}

Result<WindGlassReport> RunWindGlass2012(const WindGlassInput& in, const Boxes& b, ReportParts parts) {
  const Wind2012Result wind = ComputeWindOfBoxes2012(in, b);
  if (Status status = CheckFinite(wind); !status) return status.Failure();

  Glass2012Input gi;
  gi.category = in.glass.category;
  gi.kind = *GlassKind2012Of(in.glass.category);
  gi.width = b.width;
  gi.height = b.height;
  gi.outerType = in.glass.outerType;
  gi.innerType = in.glass.innerType;
  gi.t1 = b.outer;
  gi.t2 = gi.kind == GlassKind2012::Single ? 0.0 : b.inner;
  gi.wk = wind.wk;
  if (b.design) {
    GlassFactors55001 f;
    f.gammaW = kWindLoadFactor55001;
    f.gamma0 = ImportanceFactor(b.design->safetyClass);
    f.gamma0Text = std::string(ImportanceFactorText(b.design->safetyClass));
    gi.factors = f;
  }
  const Glass2012Result glass = ComputeGlass2012(gi);
  bool finite = AllInSingleRange({gi.width, gi.height, gi.t1, gi.t2, glass.area, glass.gak,
                                  glass.te, glass.theta, glass.D, glass.df});
  for (const GlassPane2012& p : glass.panes) finite = finite && AllInSingleRange({p.wk, p.theta, p.sigma});
  if (!finite) {
    return NotFinite(JoinLabels({kWidth, kGlassHeight, kOuterThickness, kInnerThickness}));
  }

  WindGlassReport report;
  const auto [lines, box] = OutputsOf(report, parts, kReportLines + 60);
  if (b.design) {
    SafetyGlassInput si;
    si.category = gi.category;
    si.outerType = gi.outerType;
    si.innerType = gi.innerType;
    si.area = glass.area;
    si.storeys = b.storeys;
    si.opening = b.opening;
    si.sill = b.sill;
    report.safetyGlass = CheckSafetyGlass(si);
    RenderWind55001Section(wind, lines);
    RenderGlass2012Steps(glass, lines);
    RenderSafetyGlassStep(*report.safetyGlass, lines);
    Blank(lines);
  } else {
    RenderWind2012Section(wind, lines);
    RenderGlass2012Section(glass, lines);
  }
  RenderWind2012Box(wind, box);
  RenderGlass2012Box(glass, box);
  if (report.safetyGlass) RenderSafetyGlassBox(*report.safetyGlass, box);
  report.designWk = static_cast<float>(wind.wk);
  for (const GlassPane2012& p : glass.panes) {
    report.checks.push_back(Stated(MakeCheck(kCheckGlassStrength, p.sigma, p.fg, p.ok, p.index),
                                   FixedDouble(p.sigma), FixedDouble(p.fg)));
  }
  report.checks.push_back(Stated(MakeCheck(kCheckGlassDeflection, glass.df, glass.dfLimit, glass.dfOk),
                                 FixedDouble(glass.df), FixedDouble(glass.dfLimit)));
  if (const auto& s = report.safetyGlass) report.checks.push_back(SafetyGlassCheck(*s));
  report.edition = in.edition;
  report.wind2012 = wind;
  report.glass2012 = glass;
  return report;
}

}  // namespace

Result<MemberWind2012> RunMemberWind2012(const WindGlassInput& in) {
  WindGlassInput wind = in;
  if (wind.edition != CodeEdition::Gb55001) wind.edition = CodeEdition::Gb2012;
  Boxes b;
  if (Status status = ReadWindBoxes(wind, b); !status) return status.Failure();
  if (!GlassKind2012Of(in.glass.category)) {
    return NotAChoice(kCategory, "单片玻璃、中空玻璃或夹层玻璃");
  }
  MemberWind2012 out{ComputeWindOfBoxes2012(wind, b), in.glass.category};
  if (Status status = CheckFinite(out.wind); !status) return status.Failure();
  return out;
}

std::optional<MemberWind2012> MemberWindOf(const WindGlassReport& report) {
  if (!report.wind2012) return std::nullopt;
  return MemberWind2012{*report.wind2012, report.glass2012 ? report.glass2012->in.category : ""};
}

Result<WindGlassReport> RunWindGlass(const WindGlassInput& in, ReportParts parts) {
  Boxes b;
  if (Status status = ReadBoxes(in, b); !status) return status.Failure();
  if (LoadsBy2012(in.edition)) return RunWindGlass2012(in, b, parts);
  WindLoadInput wi;
  wi.pressureCaption = in.pressureField;
  wi.pressure = b.pressure;
  wi.terrainClass = in.wind.terrain;
  wi.shapeText = BoxNumberText(in.wind.shape, BoxUnit::None);
  wi.shape = b.shape;
  wi.z = static_cast<float>(b.z);
  wi.clamp075 = in.wind.min075;
  wi.clamp100 = in.wind.min100;
  const WindLoadResult wind = ComputeWindLoad(wi);
  if (Status status = CheckFinite(wind); !status) return status.Failure();

  GlassInput gi;
  gi.category = in.glass.category;
  gi.width = b.width;
  gi.height = b.height;
  gi.outerType = in.glass.outerType;
  gi.outerThickness = BoxNumberText(in.glass.outerThickness, BoxUnit::Millimetre);
  gi.t = static_cast<float>(b.outer);
  gi.t2 = static_cast<float>(b.inner);
  gi.designWk = wind.designWk;
  const GlassCheckResult glass = ComputeGlassCheck(gi);
  if (Status status = CheckFinite(glass); !status) return status.Failure();

  WindGlassReport report;
  const auto [lines, box] = OutputsOf(report, parts, kReportLines);
  RenderWindLoadSection(wind, lines);
  RenderGlassSection(glass, lines);
  RenderWindLoadBox(wind, box);
  RenderGlassBox(glass, box);
  report.designWk = wind.designWk;
  report.wind = wind;
  report.glass2001 = glass;
  if (glass.kind != GlassStrengthKind::None) {
    report.checks.push_back(Stated(MakeCheck(kCheckGlassStrength, glass.sigma, glass.fg, glass.pass, 1),
                                   FixedSingle(glass.sigma), FixedSingle(glass.fg)));
  }
  return report;
}

}  // namespace nq::calc
