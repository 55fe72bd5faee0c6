// The elevation of a window as the 计算书 draws it: a vector drawing (SVG)
// of the outline, its bars and panes with their ids, each pane's opening
// symbol, the dimension chains below and to the left, and the items whose
// check fails drawn in red.
#pragma once

#include <set>
#include <string>

#include "calc/elevation.h"

namespace nq::exportdoc {

struct ElevationDrawing {
  std::string svg;          // the SVG document (UTF-8)
  double widthCm = 0.0;     // the size it is drawn at in the document
  double heightCm = 0.0;
};

// The drawing of a laid-out elevation; `failing` holds the ids (V1, H2,
// G3 …) drawn as failing. It fits a page: at most 15 cm wide and 18 cm
// high, the proportions kept.
ElevationDrawing DrawElevation(const calc::Elevation& elevation, const calc::ElevationLayout& layout,
                               const std::set<std::string>& failing);

}  // namespace nq::exportdoc
