// What the window tests share: the wind record and the profile the windows
// are worked by hand with.
#pragma once

#include "core/section_profile.h"
#include "calc/wind_load_2012.h"

namespace nq::calc_test {

// A wind record made by hand: βgz 1.5, μz 1.0, w0 0.8 kN/m^2, μsl 1.0 with
// the internal pressure, no minimum boxes. The window's (and every pane's)
// wk = 1.5 × 1.0 × 1.2 × 0.8 = 1.44 kN/m^2; a bar of area A takes
// wk = 1.2 × (f(A) + 0.2) with f = 1 up to 1 m^2, else 1 − 0.2 lg A / 1.4.
inline calc::Wind2012Result HandWind() {
  calc::Wind2012Result w;
  w.in.terrain = calc::FindTerrainCategory2012("B类");
  w.in.terrainName = "B类";
  w.in.musl = 1.0;
  w.in.internalPressure = true;
  w.in.z = 20.0;
  w.w0 = 0.8;
  w.betaGz = 1.5;
  w.betaGzTable = 1.5;
  w.muz = 1.0;
  w.mus = 1.2;
  w.wk0 = 1.44;
  w.wk = 1.44;
  return w;
}

// 6063-T5 80×50×2.0: E 70000, fa 85.5, Ix 45.06 cm^4, Wx 11.26 cm^3,
// [τ] 49.6, t 2 mm, Ss 6.79 cm^3.
inline const SectionProfile kAluminium = {
    "", "铝合金型材", "6063-T5", "80×50×2.0", "70000", "85.5", "45.06", "11.26", "49.6", "2", "6.79",
    "铝合金"};

}  // namespace nq::calc_test
