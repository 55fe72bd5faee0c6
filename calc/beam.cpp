#include "calc/beam.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace nq::calc {

namespace {

// A polynomial c[0] + c[1] t + … of degree < N on one stretch, t measured
// from the stretch's start.
template <int N>
struct Poly {
  std::array<double, N> c{};
  double operator()(double t) const {
    double v = c[N - 1];
    for (int i = N - 2; i >= 0; --i) v = v * t + c[i];
    return v;
  }
};

// One stretch between two breakpoints: the shear V, moment M, S = ∫M and
// D = ∫S, from the values at its start and the line load q0 + q1 t on it.
struct Stretch {
  double x0 = 0, h = 0;
  Poly<3> V;
  Poly<4> M;
  Poly<5> S;
  Poly<6> D;
};

// The root of a monotone f on [lo, hi] whose ends have opposite signs (or
// one is 0): Newton steps kept inside the bracket, bisection where a step
// leaves it, to the last representable digit.
template <class F, class DF>
double MonotoneRoot(F f, DF df, double lo, double hi) {
  double flo = f(lo), fhi = f(hi);
  if (flo == 0.0) return lo;
  if (fhi == 0.0) return hi;
  double x = 0.5 * (lo + hi);
  for (int i = 0; i < 200; ++i) {
    const double fx = f(x);
    if (fx == 0.0) return x;
    if ((fx < 0.0) == (flo < 0.0)) {
      lo = x;
      flo = fx;
    } else {
      hi = x;
    }
    const double d = df(x);
    double next = d != 0.0 ? x - fx / d : lo;
    if (!(next > lo && next < hi)) {
      // Newton left the bracket: bisect, until the bracket holds no more
      // doubles.
      next = 0.5 * (lo + hi);
      if (next <= lo || next >= hi) return x;
    } else if (std::fabs(next - x) <= 4.0 * std::numeric_limits<double>::epsilon() * std::fabs(x)) {
      return next;  // converged to the last digits
    }
    x = next;
  }
  return x;
}

// A short list of points on a stretch: the roots of a polynomial of
// degree ≤ 3 on one stretch and the splits between them (at most four
// each, room for eight).
struct Points {
  std::array<double, 8> v{};
  std::size_t n = 0;
  void clear() { n = 0; }
  void push_back(double x) { v[n++] = x; }
  std::size_t size() const { return n; }
  double operator[](std::size_t i) const { return v[i]; }
  const double* begin() const { return v.data(); }
  const double* end() const { return v.data() + n; }
};

// The roots of a + b t + c t^2 strictly inside (0, h), ascending.
void QuadraticRoots(double a, double b, double c, double h, Points& out) {
  out.clear();
  if (c == 0.0) {
    if (b != 0.0) {
      const double t = -a / b;
      if (t > 0.0 && t < h) out.push_back(t);
    }
    return;
  }
  const double disc = b * b - 4.0 * a * c;
  if (disc < 0.0) return;
  // The stable pair of roots.
  const double q = -0.5 * (b + std::copysign(std::sqrt(disc), b));
  double r1 = q / c;
  double r2 = q != 0.0 ? a / q : r1;
  if (r1 > r2) std::swap(r1, r2);
  if (r1 > 0.0 && r1 < h) out.push_back(r1);
  if (r2 > 0.0 && r2 < h && r2 != r1) out.push_back(r2);
}

// The roots of f on [0, h], given points that split it into stretches on
// which f is monotone (ascending, inside (0, h)).
template <class F, class DF>
void RootsBetween(F f, DF df, double h, const Points& splits, Points& out) {
  out.clear();
  double lo = 0.0;
  double flo = f(lo);
  if (flo == 0.0) out.push_back(0.0);
  for (std::size_t i = 0; i <= splits.size(); ++i) {
    const double hi = i < splits.size() ? splits[i] : h;
    const double fhi = f(hi);
    if (fhi == 0.0) {
      out.push_back(hi);
    } else if (flo != 0.0 && (flo < 0.0) != (fhi < 0.0)) {
      out.push_back(MonotoneRoot(f, df, lo, hi));
    }
    lo = hi;
    flo = fhi;
  }
}

std::vector<double> Breakpoints(double L, const BeamLoads& loads) {
  std::vector<double> xs;
  xs.reserve(2 + 2 * loads.lines.size() + loads.points.size());
  xs.push_back(0.0);
  xs.push_back(L);
  const auto clip = [L](double x) { return std::clamp(x, 0.0, L); };
  for (const LineLoad& l : loads.lines) {
    xs.push_back(clip(l.a));
    xs.push_back(clip(l.b));
  }
  for (const PointLoad& p : loads.points) xs.push_back(clip(p.x));
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  return xs;
}

// The intensity q0 and slope q1 of a line load at x0 on [x0, x1], or
// nothing where it does not cover that stretch.
bool LoadOn(const LineLoad& l, double x0, double x1, double& q0, double& q1) {
  if (!(l.b > l.a) || x0 < l.a || x1 > l.b) return false;
  q1 = (l.qb - l.qa) / (l.b - l.a);
  q0 = l.qa + q1 * (x0 - l.a);
  return true;
}

// The part of a line load on [0, L]: the load re-based on the cut ends.
LineLoad Clipped(const LineLoad& l, double L) {
  LineLoad c = l;
  if (!(l.b > l.a)) return c;
  const double slope = (l.qb - l.qa) / (l.b - l.a);
  if (c.a < 0.0) {
    c.qa = l.qa + slope * (0.0 - l.a);
    c.a = 0.0;
  }
  if (c.b > L) {
    c.qb = l.qa + slope * (L - l.a);
    c.b = L;
  }
  return c;
}

struct Solved {
  std::vector<Stretch> stretches;
  double RA = 0, RB = 0, total = 0;
  double phi0 = 0;  // EI × the slope at the left support (downwards positive)
};

Solved Solve(double L, const BeamLoads& in) {
  Solved s;
  // Loads reaching beyond the supports are cut to them (a copy only then).
  bool inside = true;
  for (const LineLoad& l : in.lines) inside = inside && l.a >= 0.0 && l.b <= L && l.b > l.a;
  for (const PointLoad& p : in.points) inside = inside && p.x >= 0.0 && p.x <= L;
  BeamLoads cut;
  if (!inside) {
    cut.points = in.points;
    for (const LineLoad& l : in.lines) {
      const LineLoad c = Clipped(l, L);
      if (c.b > c.a) cut.lines.push_back(c);
    }
    for (PointLoad& p : cut.points) p.x = std::clamp(p.x, 0.0, L);
  }
  const BeamLoads& loads = inside ? in : cut;
  // The reactions by moments about the left support.
  double moment = 0.0;
  for (const LineLoad& l : loads.lines) {
    const double len = l.b - l.a;
    s.total += 0.5 * (l.qa + l.qb) * len;
    moment += len * (l.qa * (2.0 * l.a + l.b) + l.qb * (l.a + 2.0 * l.b)) / 6.0;
  }
  for (const PointLoad& p : loads.points) {
    s.total += p.P;
    moment += p.P * p.x;
  }
  s.RB = moment / L;
  s.RA = s.total - s.RB;

  const std::vector<double> xs = Breakpoints(L, loads);
  double V = s.RA, M = 0.0, S = 0.0, D = 0.0;
  s.stretches.reserve(xs.size());
  for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
    const double x0 = xs[k], x1 = xs[k + 1];
    for (const PointLoad& p : loads.points) {
      if (p.x == x0) V -= p.P;
    }
    double q0 = 0.0, q1 = 0.0;
    for (const LineLoad& l : loads.lines) {
      double a = 0.0, b = 0.0;
      if (LoadOn(l, x0, x1, a, b)) {
        q0 += a;
        q1 += b;
      }
    }
    Stretch st;
    st.x0 = x0;
    st.h = x1 - x0;
    st.V.c = {V, -q0, -q1 / 2.0};
    st.M.c = {M, V, -q0 / 2.0, -q1 / 6.0};
    st.S.c = {S, M, V / 2.0, -q0 / 6.0, -q1 / 24.0};
    st.D.c = {D, S, M / 2.0, V / 6.0, -q0 / 24.0, -q1 / 120.0};
    V = st.V(st.h);
    M = st.M(st.h);
    S = st.S(st.h);
    D = st.D(st.h);
    s.stretches.push_back(st);
  }
  // EI w = φ0 x − D(x) with w(L) = 0.
  s.phi0 = D / L;
  return s;
}

}  // namespace

BeamSolution SolveSimpleBeam(double L, const BeamLoads& loads) {
  const Solved s = Solve(L, loads);
  BeamSolution r;
  r.span = L;
  r.total = s.total;
  r.RA = s.RA;
  r.RB = s.RB;
  Points vRoots, mRoots, wRoots, splits;
  bool first = true;
  const auto moment = [&](double x, double m) {
    if (first || std::fabs(m) > std::fabs(r.maxMoment)) {
      r.maxMoment = m;
      r.xMaxMoment = x;
    }
    first = false;
  };
  const auto deflection = [&](double x, double w) {
    if (std::fabs(w) > std::fabs(r.maxDeflectionEI)) {
      r.maxDeflectionEI = w;
      r.xMaxDeflection = x;
    }
  };
  for (const Stretch& st : s.stretches) {
    const double h = st.h;
    // Shear: V' = −q, linear on the stretch: its extreme at q = 0.
    r.maxShear = std::max({r.maxShear, std::fabs(st.V(0.0)), std::fabs(st.V(h))});
    if (st.V.c[2] != 0.0) {
      const double t = -st.V.c[1] / (2.0 * st.V.c[2]);
      if (t > 0.0 && t < h) r.maxShear = std::max(r.maxShear, std::fabs(st.V(t)));
    }
    // Moment: M' = V, a quadratic.
    QuadraticRoots(st.V.c[0], st.V.c[1], st.V.c[2], h, vRoots);
    moment(st.x0, st.M(0.0));
    for (double t : vRoots) moment(st.x0 + t, st.M(t));
    moment(st.x0 + h, st.M(h));
    // Deflection: EI w' = φ0 − S, zero where S = φ0. S' = M is monotone
    // between the roots of V; S between the roots of M.
    RootsBetween([&](double t) { return st.M(t); }, [&](double t) { return st.V(t); }, h, vRoots,
                 mRoots);
    splits.clear();
    for (double t : mRoots) {
      if (t > 0.0 && t < h) splits.push_back(t);
    }
    const auto slope = [&](double t) { return st.S(t) - s.phi0; };
    const auto slopeDerivative = [&](double t) { return st.M(t); };
    RootsBetween(slope, slopeDerivative, h, splits, wRoots);
    const auto w = [&](double t) { return s.phi0 * (st.x0 + t) - st.D(t); };
    deflection(st.x0, w(0.0));
    for (double t : wRoots) deflection(st.x0 + t, w(t));
    deflection(st.x0 + h, w(h));
  }
  return r;
}

double BeamMomentAt(double L, const BeamLoads& loads, double x) {
  const Solved s = Solve(L, loads);
  for (const Stretch& st : s.stretches) {
    if (x <= st.x0 + st.h) return st.M(std::max(0.0, x - st.x0));
  }
  return 0.0;
}

}  // namespace nq::calc
