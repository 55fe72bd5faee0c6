// The check of a whole window by its elevation: every pane's wind load
// goes to its edges by the 45° lines, the bars carry what rests on them
// (the bars that frame into them included), each bar is checked for
// bending, shear and deflection and each pane by the glass check of the
// edition, and the governing bar of each kind and the governing pane are
// found. By GB50009-2012 and GB 55001-2021.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/beam.h"
#include "calc/check_record.h"
#include "calc/design.h"
#include "calc/elevation.h"
#include "calc/glass_2012.h"
#include "calc/member_check.h"
#include "calc/wind_load_2012.h"

namespace nq::calc {

// A glass build-up: the category, the outer (or only) pane and the inner
// one; an empty category where the window names none.
struct PaneGlass {
  std::string category;
  std::string outerType = "浮法玻璃";
  double outerThickness = 0;  // mm
  std::string innerType = "浮法玻璃";
  double innerThickness = 0;  // mm
};

struct WindowCheckInput {
  // The window's wind record (its height Z): by GB50009-2012, or by
  // GB 55001-2021 when it holds that edition's factors.
  Wind2012Result wind;
  PaneGlass glass;  // every pane's default
  DeflectionRule rule = DeflectionRule::Jgj214Windows;
  // The safety-glass rules (GB 55001-2021): the storeys, the height of the
  // outline's bottom (frame centre line) above the finished floor, mm, and
  // the opening of a pane that names none.
  int storeys = 0;
  double sill = 0;
  std::optional<OpeningKind> opening;
};

// One profile of a bar with its share of the bar's load.
struct BarProfileCheck {
  int profile = 0;   // its index in the bar's section
  double share = 1;  // E·I over the pair's sum
  double M = 0, V = 0;  // its share, kN·m, kN
  double sigma = 0;     // γw γ0 M / Wx, N/mm^2
  double Q = 0;         // γw γ0 V, kN
  double tau = 0;       // Q Ss / (Ix t), N/mm^2
  int divisor = 100;    // of the deflection limit L / n
  std::string basis;    // what the divisor went by: the glass category or the material
  double limit = 0;     // [U], mm
  CheckList checks;     // strength, shear, deflection
};

struct WindowBarResult {
  ElevationBar bar;
  double span = 0;  // m
  // The subordinate area (m^2): the load figures the bar carries in the
  // end, those of the bars it supports by the share resting on it.
  double area = 0;
  AreaWindLoad load;  // its own wk: load.clamped.wk
  BeamLoads unitLoads;  // at wk = 1 kN/m^2
  BeamSolution unit;    // of the unit loads
  double M = 0;  // the largest moment, standard value, kN·m
  double V = 0;  // the largest end reaction, standard value, kN
  double u = 0;  // the largest deflection under the standard value, mm
  std::vector<BarProfileCheck> profiles;
  CheckList checks;  // of every profile
  double sigma = 0, tau = 0, limit = 0;  // the governing profile's
  double ratio = 0;
  bool ok = true;
  double wk() const { return load.clamped.wk; }
};

struct WindowPaneResult {
  ElevationPane pane;
  PaneGlass glass;
  OpeningKind opening = OpeningKind::Fixed;
  Glass2012Result check;
  std::optional<SafetyGlassResult> safetyGlass;
  CheckList checks;
  double ratio = 0;
  bool ok = true;
};

struct WindowResult {
  CodeEdition edition = CodeEdition::Gb2012;
  Wind2012Result wind;
  DeflectionRule rule = DeflectionRule::Jgj214Windows;
  ElevationLayout layout;
  std::vector<WindowBarResult> bars;    // in walk order
  std::vector<WindowPaneResult> panes;  // in walk order
  // Index into bars / panes of the governing one, -1 where there is none.
  int governingMullion = -1, governingTransom = -1, governingPane = -1;
  bool ok = true;
};

// The window's inputs from a design's wind and glass boxes (its edition
// 2012 or 55001, else refused naming 规范版本): the wind record as a
// member check takes it, the glass as every pane's default (refused as the
// parameter window refuses its boxes), and by GB 55001-2021 the storeys,
// the sill (here the height of the outline's bottom above the floor) and
// the opening, which may be left empty for the panes to name their own.
Result<WindowCheckInput> WindowInputOf(const Design& design, DeflectionRule rule);

// The section a bar is checked with: its own (barProfiles), else the
// window's for its kind; nullptr where there is none.
const BarSection* BarSectionOf(const Elevation& elevation, const ElevationBar& bar);

// The section of each bar: its own (barProfiles), else the window's for
// its kind; a profile named by its database number must have its cells
// filled in. Refused, naming the bar or pane: a bar without a profile, a
// profile cell that is not usable, a pane without glass or with an
// unusable build-up, a pane without an opening (GB 55001-2021).
Result<WindowResult> CheckWindow(const Elevation& elevation, const WindowCheckInput& input);

// The load of a pane's edge: q(x) = wk × min(x, L − x, s/2) along the edge
// of length L (m) of a pane whose short side is s (m): a trapezoid on a
// long edge, a triangle on a short one. The figures at wk = 1, placed at
// `start` along the bar, appended to loads; returns the figure's area (m^2).
double AddEdgeLoad(BeamLoads& loads, double start, double length, double shortSide);

}  // namespace nq::calc
