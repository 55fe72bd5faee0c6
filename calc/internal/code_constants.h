// The figures the 2001 edition's calculations take from the codes, each
// named once, by code, with the place it comes from. The report lines
// quote them as the codes write them ("1.4×", "84.2", "[U]=20mm",
// "L/130", "K3"); these are the values computed with.
#pragma once

namespace nq::calc {

// GB50009-2001, load code for the design of building structures.
namespace gb50009_2001 {
// 3.2.5: partial factor of a variable load such as the wind, γQ = 1.4; the
// glass checks of JGJ102 and the member checks apply it to Wk alike.
inline constexpr double kWindLoadFactor = 1.4;
}  // namespace gb50009_2001

// JGJ102, technical code for glass curtain walls.
namespace jgj102 {
// The strength design value fg of the outer pane by its type, N/mm^2, as
// section 二 checks σ ≤ fg (the bending coefficient ψ of its table 5.4.1
// is with the glass check).
inline constexpr float kFloatGlassStrength = 28.0f;     // 浮法玻璃
inline constexpr float kTemperedGlassStrength = 84.0f;  // 钢化玻璃
}  // namespace jgj102

// Section 二's trial thickness t = 2 × (1 + C)^0.5 − 2 with
// C = 1.4 × Wk × A × 10 / 3 / K3: the adjustment factor K3 by glass kind.
namespace glass_trial_thickness {
inline constexpr float kK3SingleFloat = 0.8f;     // 单片 浮法玻璃
inline constexpr float kK3SingleTempered = 3.0f;  // 单片 钢化玻璃
inline constexpr float kK3TwoPanes = 1.5f;        // 中空玻璃, 夹层玻璃
}  // namespace glass_trial_thickness

// The member check's basis as section 三 prints it (校核依据).
namespace member_basis {
// Step (3): W = 1.4 × Mw × 10^3 / 84.2, the section modulus pre-selected
// with this strength, N/mm^2.
inline constexpr double kPreselectionStrength = 84.2;
// Step (8): Umax ≤ [U] = 20 mm and Umax ≤ L/130.
inline constexpr double kDeflectionLimitMm = 20.0;
inline constexpr double kDeflectionSpanDivisor = 130.0;
}  // namespace member_basis

}  // namespace nq::calc
