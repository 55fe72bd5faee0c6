/*
 * Computes the bending, shear and area values of four profile shapes from typed dimensions in mm.
 * A table ties each shape to its name, command word and ordered dimensions; ComputeSection reads
 * the texts in that order, refuses unusable ones, checks that the walls leave room and only then
 * applies the shape's formulas. These work in mm and convert to cm units at the end, except for
 * the thickness. The result can be given as texts for the profile table or as unrounded JSON.
 */
#include "calc/section_properties.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>

#include "calc/box_number.h"
#include "calc/internal/json_text.h"
#include "core/number_text.h"

namespace nq::calc {
namespace {

// mm^4 -> cm^4, mm^3 -> cm^3, mm^2 -> cm^2.
constexpr double kMm4PerCm4 = 1e4;
constexpr double kMm3PerCm3 = 1e3;
constexpr double kMm2PerCm2 = 1e2;

// The order of the entries matters: ComputeSection unpacks v[0], v[1] and so on by it, so a
// reordered list would swap dimensions without any error.
const std::vector<SectionDimension> kTubeDimensions = {
    {"H", "截面高 H", "h"}, {"B", "截面宽 B", "b"}, {"w", "壁厚 w", "wall"}};
const std::vector<SectionDimension> kFlangedDimensions = {
    {"H", "截面高 H", "h"}, {"B", "翼缘宽 B", "b"}, {"tw", "腹板厚 tw", "tw"},
    {"tf", "翼缘厚 tf", "tf"}};
const std::vector<SectionDimension> kRoundDimensions = {{"D", "外径 D", "d"},
                                                        {"t", "壁厚 t", "t"}};

// Each shape's name in the dialog, its command word and its dimensions.
struct ShapeSpec {
  SectionShape shape;
  const char* name;
  const char* word;
  const std::vector<SectionDimension>& dimensions;
};
const ShapeSpec kShapeSpecs[] = {
    {SectionShape::kRectangularTube, "矩形管", "rhs", kTubeDimensions},
    {SectionShape::kISection, "工字形/H形", "ish", kFlangedDimensions},
    {SectionShape::kChannel, "槽形", "channel", kFlangedDimensions},
    {SectionShape::kRoundTube, "圆管", "chs", kRoundDimensions},
};

const ShapeSpec& ShapeSpecOf(SectionShape shape) {
  for (const ShapeSpec& entry : kShapeSpecs) {
    if (entry.shape == shape) return entry;
  }
  // A shape without a row in the table is treated as a rectangular tube, so a new shape needs its
  // row first.
  return kShapeSpecs[0];
}

// half is set where the wall occurs twice across the size, so that the message states the limit
// that was tested.
Error TooThick(const SectionDimension& wall, const SectionDimension& size, bool half) {
  std::string m = "“" + std::string(wall.caption) + "”必须小于“" + size.caption + "”" +
                  (half ? "的一半" : "") + ",请重新输入!";
  return Refused(wall.caption, std::move(m));
}

// An I section or a channel: both flanges B × tf, the web tw between them.
// The channel's web sits at one end of the flanges, which moves neither
// the bending axis (parallel to B, halfway up H) nor any of these values.
SectionProperties Flanged(double H, double B, double tw, double tf) {
  const double inner = H - 2 * tf;
  SectionProperties p;
  p.Ix = (B * H * H * H - (B - tw) * inner * inner * inner) / 12 / kMm4PerCm4;
  // Ix is already in cm^4 and goes back to mm^4 before the division by H / 2. With H = 100, B =
  // 50, tw = 5 and tf = 10, Ix is 224.67 cm^4 and Wx 44.93 cm^3.
  p.Wx = p.Ix * kMm4PerCm4 / (H / 2) / kMm3PerCm3;
  const double webHalf = H / 2 - tf;
  // Areas above the axis times their lever arms: the flange at (H - tf) / 2, the half web at
  // webHalf / 2. The same example gives 22500 + 4000 = 26500 mm^3, or 26.5 cm^3.
  p.Ss = (B * tf * (H - tf) / 2 + tw * webHalf * webHalf / 2) / kMm3PerCm3;
  p.t = tw;
  p.A = (2 * B * tf + inner * tw) / kMm2PerCm2;
  return p;
}

}  // namespace

const std::vector<SectionDimension>& SectionDimensions(SectionShape shape) {
  return ShapeSpecOf(shape).dimensions;
}

const char* SectionShapeName(SectionShape shape) { return ShapeSpecOf(shape).name; }

const char* SectionShapeWord(SectionShape shape) { return ShapeSpecOf(shape).word; }

Result<SectionProperties> ComputeSection(const SectionInput& input) {
  const std::vector<SectionDimension>& dims = SectionDimensions(input.shape);
  std::vector<double> v;
  for (size_t k = 0; k < dims.size(); ++k) {
    // A missing text is read as empty instead of indexing past the end; surplus texts are ignored.
    const std::string text = k < input.dimensions.size() ? input.dimensions[k] : std::string();
    const Result<double> typed =
        ReadBoxNumber(text, Precision::Double, dims[k].caption, BoxUnit::Millimetre);
    if (!typed) return typed.Failure();
    const std::optional<double> x = *typed.value;
    // NaN compares false with 0 and would pass the next test.
    if (!std::isfinite(*x)) return NotANumber(dims[k].caption);
    if (*x <= 0) return NotPositive(dims[k].caption);
    v.push_back(*x);
  }
  SectionProperties p;
  switch (input.shape) {
    case SectionShape::kRectangularTube: {
      const double H = v[0], B = v[1], w = v[2];
      // Equality is refused as well: H = 100 with w = 50 would leave a hollow of height 0.
      if (2 * w >= H) return TooThick(dims[2], dims[0], true);
      if (2 * w >= B) return TooThick(dims[2], dims[1], true);
      const double h = H - 2 * w, b = B - 2 * w;
      p.Ix = (B * H * H * H - b * h * h * h) / 12 / kMm4PerCm4;
      p.Wx = p.Ix * kMm4PerCm4 / (H / 2) / kMm3PerCm3;
      // Half a rectangle has the area B·H/2 and its centroid H/4 from the axis, hence B·H²/8; the
      // hollow is taken off in the same way.
      p.Ss = (B * H * H / 8 - b * h * h / 8) / kMm3PerCm3;
      p.t = 2 * w;
      p.A = (B * H - b * h) / kMm2PerCm2;
      break;
    }
    case SectionShape::kISection:
    case SectionShape::kChannel: {
      const double H = v[0], B = v[1], tw = v[2], tf = v[3];
      if (2 * tf >= H) return TooThick(dims[3], dims[0], true);
      // Only one web stands across the width, so tw is held against the whole of B.
      if (tw >= B) return TooThick(dims[2], dims[1], false);
      p = Flanged(H, B, tw, tf);
      break;
    }
    case SectionShape::kRoundTube: {
      const double D = v[0], t = v[1];
      if (2 * t >= D) return TooThick(dims[1], dims[0], true);
      const double d = D - 2 * t;
      p.Ix = std::numbers::pi * (D * D * D * D - d * d * d * d) / 64 / kMm4PerCm4;
      p.Wx = p.Ix * kMm4PerCm4 / (D / 2) / kMm3PerCm3;
      // A half disc has the first moment D³/12 about its diameter, from which the bore's d³/12 is
      // taken. The axis cuts the wall twice, hence 2t below.
      p.Ss = (D * D * D - d * d * d) / 12 / kMm3PerCm3;
      p.t = 2 * t;
      p.A = std::numbers::pi * (D * D - d * d) / 4 / kMm2PerCm2;
      break;
    }
  }
  // Finite dimensions can still overflow: H = 1e110 makes H³ infinite. Such a result is refused
  // under the name of the shape's first dimension.
  for (double x : {p.Ix, p.Wx, p.Ss, p.t, p.A}) {
    if (!std::isfinite(x)) return NotFinite(dims[0].caption);
  }
  return p;
}

SectionTexts SectionPropertyTexts(const SectionProperties& p) {
  auto two = [](double x) { return FormatFixed(x, Precision::Double, "0.00"); };
  // The values are matched to the members of SectionTexts by position, so both orders must stay
  // the same.
  return {two(p.Ix), two(p.Wx), two(p.Ss), FormatGeneral(p.t, Precision::Double), two(p.A)};
}

std::string SectionJson(const SectionProperties& p) {
  const nlohmann::ordered_json out = {
      {"Ix", p.Ix}, {"Wx", p.Wx}, {"Ss", p.Ss}, {"t", p.t}, {"A", p.A}};
  return json_text::Dump(out);
}

}  // namespace nq::calc
