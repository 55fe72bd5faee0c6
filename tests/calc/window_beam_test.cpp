// The beam solver against the closed formulas of the member checks (a
// mullion between two load units, a transom between two), against the
// member checks' own single-precision records, against a plain numerical
// integration of the beam equation for random load sets, and its
// properties: the reactions carry the loads, a symmetric load gives equal
// reactions and its largest moment at mid-span, loads superpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "calc/beam.h"
#include "calc/internal/member_records.h"
#include "calc/window_check.h"

namespace nq::calc {
namespace {

void ExpectRelative(double actual, double expected, double tolerance, const char* what) {
  EXPECT_LE(std::fabs(actual - expected), tolerance * std::fabs(expected))
      << what << ": " << actual << " against " << expected;
}

// The closed formulas of one load unit on a member of length L (m) whose
// other side is w (m), at wk = 1 kN/m^2: a trapezoid with q = w/2 and
// Ba = w/2 where w ≤ L, else a triangle with q = L/2. EI × deflection.
struct UnitFormula {
  double M, Q, U;
};
UnitFormula Trapezoid(double L, double w) {
  const double q = w / 2.0, a = w / 2.0;
  const double C = 25.0 / 8.0 - 5.0 * std::pow(a / L, 2) + 2.0 * std::pow(a / L, 4);
  return {q * L * L * (3.0 - 4.0 * std::pow(a / L, 2)) / 24.0, q * (2.0 * L - 2.0 * a) / 4.0,
          q * std::pow(L, 4) * C / 240.0};
}
UnitFormula Triangle(double L) {
  const double q = L / 2.0;
  return {q * L * L / 12.0, q * L / 4.0, q * std::pow(L, 4) / 120.0};
}
UnitFormula UnitOf(double L, double w, bool triangular) { return triangular ? Triangle(L) : Trapezoid(L, w); }

// The same units as the window puts them on a bar: the edge of a pane of
// sides L (along the bar) and w, by the 45° lines.
BeamSolution Solve(double L, double w1, double w2) {
  BeamLoads loads;
  AddEdgeLoad(loads, 0.0, L, std::min(L, w1));
  AddEdgeLoad(loads, 0.0, L, std::min(L, w2));
  return SolveSimpleBeam(L, loads);
}

struct TwoUnitCase {
  double L, w1, w2;  // m
};

// Mullions (length Hsk, units Wsk1, Wsk2): trapezoids, triangles, one of
// each, and the equality boundary Wsk = Hsk (the trapezoid of Ba = Hsk/2 is
// the triangle).
const TwoUnitCase kMullions[] = {
    {2.4, 1.2, 0.9}, {1.5, 0.8, 0.8}, {1.2, 1.5, 1.8}, {2.0, 0.6, 2.5},
    {1.8, 1.8, 1.8}, {1.8, 1.8, 0.3}, {3.6, 0.001, 0.5}, {0.9, 0.9, 0.0},
};

TEST(BeamTruth, MullionMatchesClosedFormulas) {
  for (const TwoUnitCase& c : kMullions) {
    SCOPED_TRACE(testing::Message() << c.L << " " << c.w1 << " " << c.w2);
    const UnitFormula u1 = UnitOf(c.L, c.w1, c.w1 > c.L), u2 = UnitOf(c.L, c.w2, c.w2 > c.L);
    const BeamSolution s = Solve(c.L, c.w1, c.w2);
    ExpectRelative(s.maxMoment, u1.M + u2.M, 1e-9, "M");
    ExpectRelative(std::max(s.RA, s.RB), u1.Q + u2.Q, 1e-9, "Q");
    ExpectRelative(s.maxShear, u1.Q + u2.Q, 1e-9, "|V|max");
    ExpectRelative(s.maxDeflectionEI, u1.U + u2.U, 1e-9, "U");
    ExpectRelative(s.xMaxMoment, c.L / 2.0, 1e-9, "x of M");
    ExpectRelative(s.xMaxDeflection, c.L / 2.0, 1e-6, "x of U");
  }
}

TEST(BeamTruth, EqualityBoundaryTrapezoidIsTriangle) {
  for (double L : {0.5, 1.0, 1.37, 2.4}) {
    const UnitFormula trapezoid = Trapezoid(L, L), triangle = Triangle(L);
    ExpectRelative(trapezoid.M, triangle.M, 1e-12, "M");
    ExpectRelative(trapezoid.Q, triangle.Q, 1e-12, "Q");
    ExpectRelative(trapezoid.U, triangle.U, 1e-12, "U");
    const BeamSolution s = Solve(L, L, L);
    ExpectRelative(s.maxMoment, 2.0 * triangle.M, 1e-9, "M");
    ExpectRelative(s.maxDeflectionEI, 2.0 * triangle.U, 1e-9, "U");
  }
}

struct TransomCase {
  double W, Hsk, Hsk1;  // m: span, both units' height, the upper unit's
};
// Transom units: below Hsk − Hsk1, above Hsk1; each a trapezoid while its
// height is below the span, a triangle from equality on.
const TransomCase kTransoms[] = {
    {1.5, 2.1, 0.9}, {1.2, 1.8, 0.6}, {0.8, 2.4, 1.2}, {2.4, 1.0, 0.4},
    {1.2, 2.4, 1.2}, {1.0, 1.5, 0.5}, {1.6, 3.0, 1.6}, {2.0, 0.5, 0.0},
};

TEST(BeamTruth, TransomMatchesClosedFormulas) {
  for (const TransomCase& c : kTransoms) {
    SCOPED_TRACE(testing::Message() << c.W << " " << c.Hsk << " " << c.Hsk1);
    const double h1 = c.Hsk - c.Hsk1, h2 = c.Hsk1;
    const UnitFormula u1 = UnitOf(c.W, h1, !(h1 < c.W)), u2 = UnitOf(c.W, h2, !(c.W > h2));
    const BeamSolution s = Solve(c.W, h1, h2);
    ExpectRelative(s.maxMoment, u1.M + u2.M, 1e-9, "M");
    ExpectRelative(std::max(s.RA, s.RB), u1.Q + u2.Q, 1e-9, "Q");
    ExpectRelative(s.maxDeflectionEI, u1.U + u2.U, 1e-9, "U");
  }
}

ProfileValues Profile() {
  ProfileValues p;
  p.E = 70000.0f;
  p.fa = 85.5f;
  p.Ix = 45.06f;
  p.Wx = 11.26f;
  p.t = 2.0f;
  p.Ss = 6.79f;
  p.tau = 49.6;
  return p;
}

Dimension Dim(double metres) { return {metres, static_cast<float>(metres)}; }

// The records of the member checks hold single values: the solver at the
// same single dimensions and load agrees within their precision.
TEST(BeamTruth, AgreesWithSinglePrecisionMemberRecords) {
  const float wk = 1.337f;
  const ProfileValues p = Profile();
  const double EI = static_cast<double>(p.E) * static_cast<double>(p.Ix);
  for (const TwoUnitCase& c : kMullions) {
    SCOPED_TRACE(testing::Message() << "mullion " << c.L << " " << c.w1 << " " << c.w2);
    VerticalInputs in;
    in.Wk = wk;
    in.Wsk1 = Dim(c.w1);
    in.Wsk2 = Dim(c.w2);
    in.Hsk = Dim(c.L);
    in.profile = p;
    const VerticalRecord r = ComputeVertical(in);
    const BeamSolution s = Solve(in.Hsk.value, in.Wsk1.value, in.Wsk2.value);
    ExpectRelative(wk * s.maxMoment, r.Mw, 1e-6, "Mw");
    ExpectRelative(wk * std::max(s.RA, s.RB), r.Qwk, 1e-6, "Qwk");
    ExpectRelative(1e8 * wk * s.maxDeflectionEI / EI, r.stiffness.U, 1e-6, "U");
  }
  for (const TransomCase& c : kTransoms) {
    SCOPED_TRACE(testing::Message() << "transom " << c.W << " " << c.Hsk << " " << c.Hsk1);
    HorizontalInputs in;
    in.Wk = wk;
    in.Wsk = Dim(c.W);
    in.Hsk = Dim(c.Hsk);
    in.Hsk1 = Dim(c.Hsk1);
    in.profile = p;
    const HorizontalRecord r = ComputeHorizontal(in);
    const double h1 = static_cast<double>(in.Hsk.value) - in.Hsk1.value;
    const BeamSolution s = Solve(in.Wsk.value, h1, in.Hsk1.value);
    ExpectRelative(wk * s.maxMoment, r.Mw, 1e-6, "Mw");
    ExpectRelative(wk * std::max(s.RA, s.RB), r.Qwk, 1e-6, "Qwk");
    ExpectRelative(1e8 * wk * s.maxDeflectionEI / EI, r.stiffness.U, 1e-6, "U");
  }
}

// The beam equation integrated step by step on a fine grid holding every
// breakpoint: q to V (exact for a linear q), V to M, M to EI w' and to EI w
// by the trapezoid rule, the reaction found by shooting M(L) = 0 and the
// slope at the support by w(L) = 0.
struct Numerical {
  double RA, maxM, maxW;
};
Numerical Integrate(double L, const BeamLoads& loads, int steps) {
  std::vector<double> xs;
  for (int i = 0; i <= steps; ++i) xs.push_back(L * i / steps);
  for (const LineLoad& l : loads.lines) {
    xs.push_back(l.a);
    xs.push_back(l.b);
  }
  for (const PointLoad& p : loads.points) xs.push_back(p.x);
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  const auto q = [&](double x) {
    double sum = 0.0;
    for (const LineLoad& l : loads.lines) {
      if (x >= l.a && x <= l.b) sum += l.qa + (l.qb - l.qa) * (x - l.a) / (l.b - l.a);
    }
    return sum;
  };
  const auto run = [&](double RA, std::vector<double>& M) {
    M.assign(xs.size(), 0.0);
    double V = RA;
    for (const PointLoad& p : loads.points) {
      if (p.x == xs[0]) V -= p.P;
    }
    for (std::size_t i = 1; i < xs.size(); ++i) {
      const double h = xs[i] - xs[i - 1];
      const double Vleft = V;
      V -= h * q(0.5 * (xs[i] + xs[i - 1]));
      // V is quadratic over the step: Simpson's rule for its integral.
      const double Vmid = Vleft - 0.5 * h * q(xs[i - 1] + 0.25 * h);
      M[i] = M[i - 1] + h * (Vleft + 4.0 * Vmid + V) / 6.0;
      for (const PointLoad& p : loads.points) {
        if (p.x == xs[i]) V -= p.P;
      }
    }
  };
  std::vector<double> M0;
  run(0.0, M0);
  const double RA = -M0.back() / L;
  std::vector<double> M;
  run(RA, M);
  double maxM = 0.0;
  for (double m : M) maxM = std::max(maxM, m);
  std::vector<double> S(xs.size(), 0.0), D(xs.size(), 0.0);
  for (std::size_t i = 1; i < xs.size(); ++i) {
    const double h = xs[i] - xs[i - 1];
    S[i] = S[i - 1] + h * (M[i] + M[i - 1]) / 2.0;
    D[i] = D[i - 1] + h * (S[i] + S[i - 1]) / 2.0;
  }
  const double phi0 = D.back() / L;
  double maxW = 0.0;
  for (std::size_t i = 0; i < xs.size(); ++i) maxW = std::max(maxW, phi0 * xs[i] - D[i]);
  return {RA, maxM, maxW};
}

BeamLoads RandomLoads(std::mt19937& rng, double L) {
  std::uniform_real_distribution<double> pos(0.0, L), value(0.0, 2.0);
  std::uniform_int_distribution<int> count(0, 4);
  BeamLoads loads;
  const int lines = 1 + count(rng);
  for (int i = 0; i < lines; ++i) {
    double a = pos(rng), b = pos(rng);
    if (a > b) std::swap(a, b);
    if (b - a < 1e-3) b = std::min(L, a + 0.1);
    loads.lines.push_back({a, b, value(rng), value(rng)});
  }
  const int points = count(rng);
  for (int i = 0; i < points; ++i) loads.points.push_back({pos(rng), value(rng)});
  return loads;
}

TEST(BeamTruth, AgreesWithNumericalIntegration) {
  std::mt19937 rng(20261221);
  std::uniform_real_distribution<double> span(0.5, 4.0);
  for (int n = 0; n < 40; ++n) {
    const double L = span(rng);
    const BeamLoads loads = RandomLoads(rng, L);
    SCOPED_TRACE(n);
    const BeamSolution s = SolveSimpleBeam(L, loads);
    const Numerical num = Integrate(L, loads, 20000);
    ExpectRelative(s.RA, num.RA, 1e-6, "RA");
    ExpectRelative(s.maxMoment, num.maxM, 1e-6, "M");
    ExpectRelative(s.maxDeflectionEI, num.maxW, 1e-6, "w");
  }
}

TEST(BeamProperties, ReactionsCarryTheLoads) {
  std::mt19937 rng(7);
  for (int n = 0; n < 50; ++n) {
    const double L = 0.5 + n * 0.07;
    const BeamLoads loads = RandomLoads(rng, L);
    const BeamSolution s = SolveSimpleBeam(L, loads);
    double total = 0.0;
    for (const LineLoad& l : loads.lines) total += (l.qa + l.qb) / 2.0 * (l.b - l.a);
    for (const PointLoad& p : loads.points) total += p.P;
    ExpectRelative(s.RA + s.RB, total, 1e-12, "RA + RB");
    ExpectRelative(s.total, total, 1e-12, "total");
  }
}

TEST(BeamProperties, SymmetricLoadSymmetricResult) {
  std::mt19937 rng(11);
  for (int n = 0; n < 30; ++n) {
    const double L = 1.0 + 0.1 * n;
    BeamLoads one = RandomLoads(rng, L);
    BeamLoads both = one;
    for (const LineLoad& l : one.lines) both.lines.push_back({L - l.b, L - l.a, l.qb, l.qa});
    for (const PointLoad& p : one.points) both.points.push_back({L - p.x, p.P});
    const BeamSolution s = SolveSimpleBeam(L, both);
    ExpectRelative(s.RA, s.RB, 1e-12, "RA = RB");
    // The largest moment is the one at mid-span (maybe reached elsewhere too).
    ExpectRelative(s.maxMoment, BeamMomentAt(L, both, L / 2.0), 1e-12, "M at mid-span");
  }
  // A single symmetric load has its maximum at mid-span itself.
  BeamLoads uniform;
  uniform.lines.push_back({0.0, 2.0, 1.0, 1.0});
  const BeamSolution s = SolveSimpleBeam(2.0, uniform);
  EXPECT_DOUBLE_EQ(s.xMaxMoment, 1.0);
  ExpectRelative(s.maxMoment, 1.0 * 4.0 / 8.0, 1e-14, "qL²/8");
  ExpectRelative(s.maxDeflectionEI, 5.0 * 16.0 / 384.0, 1e-14, "5qL⁴/384");
}

TEST(BeamProperties, LoadsSuperpose) {
  std::mt19937 rng(13);
  for (int n = 0; n < 30; ++n) {
    const double L = 0.8 + 0.1 * n;
    const BeamLoads a = RandomLoads(rng, L), b = RandomLoads(rng, L);
    BeamLoads sum = a;
    sum.lines.insert(sum.lines.end(), b.lines.begin(), b.lines.end());
    sum.points.insert(sum.points.end(), b.points.begin(), b.points.end());
    const BeamSolution sa = SolveSimpleBeam(L, a), sb = SolveSimpleBeam(L, b), ss = SolveSimpleBeam(L, sum);
    ExpectRelative(ss.RA, sa.RA + sb.RA, 1e-12, "RA");
    ExpectRelative(ss.RB, sa.RB + sb.RB, 1e-12, "RB");
    for (double f : {0.1, 0.33, 0.5, 0.9}) {
      const double x = f * L;
      ExpectRelative(BeamMomentAt(L, sum, x), BeamMomentAt(L, a, x) + BeamMomentAt(L, b, x), 1e-10, "M(x)");
    }
    EXPECT_LE(ss.maxMoment, sa.maxMoment + sb.maxMoment + 1e-12);
  }
}

}  // namespace
}  // namespace nq::calc
