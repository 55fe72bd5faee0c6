// Section properties of the common profile shapes from their drawing
// dimensions, for a profile the supplier gives only as a drawing. Sharp
// corners, walls of even thickness; bending about the axis parallel to the
// width B (the depth H, or the diameter D, lies in the load direction).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "calc/refusal.h"

namespace nq::calc {

enum class SectionShape {
  kRectangularTube,  // H × B × wall
  kISection,         // I or H section: H, B, web tw, flanges tf
  kChannel,          // channel: H, B, web tw, flanges tf
  kRoundTube,        // D × wall
};

// One dimension of a shape: its symbol, the caption the dialog shows and
// the command-line option that gives it.
struct SectionDimension {
  const char* symbol;   // "H"
  const char* caption;  // "截面高 H"
  const char* option;   // "h"
};

// The dimensions of a shape in the order SectionInput takes them.
const std::vector<SectionDimension>& SectionDimensions(SectionShape shape);
// The shape's name as the dialog lists it ("矩形管") and its command word
// ("rhs", "ish", "channel", "chs").
const char* SectionShapeName(SectionShape shape);
const char* SectionShapeWord(SectionShape shape);
inline constexpr std::array<SectionShape, 4> kSectionShapes = {
    SectionShape::kRectangularTube, SectionShape::kISection, SectionShape::kChannel,
    SectionShape::kRoundTube};

// The dimensions as typed, in mm, in the order of SectionDimensions.
struct SectionInput {
  SectionShape shape = SectionShape::kRectangularTube;
  std::vector<std::string> dimensions;
};

// The properties in the units of the profile table (double precision).
struct SectionProperties {
  double Ix = 0;  // moment of inertia about the bending axis, cm^4
  double Wx = 0;  // section modulus, Ix / (H / 2), cm^3
  double Ss = 0;  // first moment of the half section about the axis, cm^3
  double t = 0;   // total thickness of the walls that carry the shear at the axis, mm
  double A = 0;   // area, cm^2
};

// Refuses a dimension that is no number or not above zero, and walls that
// leave no hollow or web (naming the dimensions), before computing.
Result<SectionProperties> ComputeSection(const SectionInput& input);

// The texts the profile table stores: Ix, Wx, Ss and A with two decimals,
// t in its shortest form ("2.8").
struct SectionTexts {
  std::string Ix, Wx, Ss, t, A;
};
SectionTexts SectionPropertyTexts(const SectionProperties& p);

// {"Ix":…,"Wx":…,"Ss":…,"t":…,"A":…} in the units above, each number
// written so that it reads back to the same double.
std::string SectionJson(const SectionProperties& p);

}  // namespace nq::calc
