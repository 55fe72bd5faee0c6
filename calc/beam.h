// A simply supported bar under any number of linearly varying line loads
// and point loads, solved exactly: the bending moment, shear and
// deflection are polynomials between the load breakpoints (the shear of
// degree 2, the moment 3, the slope 4, the deflection 5), integrated in
// closed form; their maxima are taken where the derivative vanishes or
// changes sign and at the breakpoints, never by sampling.
#pragma once

#include <vector>

namespace nq::calc {

// A load from a to b (m from the left support, a < b) whose intensity goes
// linearly from qa at a to qb at b (kN/m, downwards positive).
struct LineLoad {
  double a = 0, b = 0;
  double qa = 0, qb = 0;
};
// A force P (kN, downwards positive) at x (m from the left support).
struct PointLoad {
  double x = 0;
  double P = 0;
};
struct BeamLoads {
  std::vector<LineLoad> lines;
  std::vector<PointLoad> points;
};

struct BeamSolution {
  double span = 0;        // m
  double total = 0;       // the sum of the loads, kN
  double RA = 0, RB = 0;  // the reactions at the left and right support, kN (upwards)
  double maxShear = 0;    // the largest |V|, kN
  double maxMoment = 0;   // the moment of largest magnitude, kN·m (sagging positive)
  double xMaxMoment = 0;  // m
  // EI × the deflection of largest magnitude, kN·m^3 (downwards positive):
  // the deflection in mm is 1e8 × this / (E [N/mm^2] × Ix [cm^4]).
  double maxDeflectionEI = 0;
  double xMaxDeflection = 0;  // m
};

// Loads outside [0, span] are cut to it; span > 0.
BeamSolution SolveSimpleBeam(double span, const BeamLoads& loads);

// The moment at x of the same bar (for the tests and the drawings).
double BeamMomentAt(double span, const BeamLoads& loads, double x);

}  // namespace nq::calc
