#include "export/elevation_drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

namespace nq::exportdoc {

namespace {

constexpr double kMaxWidthCm = 15.0;
constexpr double kMaxHeightCm = 18.0;
constexpr const char* kInk = "#000000";
constexpr const char* kFailing = "#d00000";

// A length in the drawing's units (mm of the window), shortest exact text.
std::string Num(double v) {
  if (std::fabs(v) < 1e-9) v = 0.0;
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::round(v * 100.0) / 100.0);
  return std::string(buf, r.ptr);
}

struct Svg {
  std::string out;
  void Line(double x0, double y0, double x1, double y1, const char* colour, double width,
            bool dashed = false) {
    out += "<line x1=\"" + Num(x0) + "\" y1=\"" + Num(y0) + "\" x2=\"" + Num(x1) + "\" y2=\"" + Num(y1) +
           "\" stroke=\"" + colour + "\" stroke-width=\"" + Num(width) + "\"" +
           (dashed ? " stroke-dasharray=\"" + Num(width * 6) + "," + Num(width * 4) + "\"" : std::string()) +
           "/>\n";
  }
  void Rect(double x0, double y0, double x1, double y1, const char* stroke, double width, const char* fill) {
    out += "<rect x=\"" + Num(x0) + "\" y=\"" + Num(y0) + "\" width=\"" + Num(x1 - x0) + "\" height=\"" +
           Num(y1 - y0) + "\" stroke=\"" + stroke + "\" stroke-width=\"" + Num(width) + "\" fill=\"" + fill +
           "\"/>\n";
  }
  // text is ASCII: ids and numbers.
  void Text(double x, double y, const std::string& text, double size, const char* colour,
            bool vertical = false) {
    out += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-size=\"" + Num(size) +
           "\" font-family=\"sans-serif\" text-anchor=\"middle\" fill=\"" + colour + "\"";
    if (vertical) out += " transform=\"rotate(-90 " + Num(x) + " " + Num(y) + ")\"";
    out += ">" + text + "</text>\n";
  }
};

// The opening symbol of a pane: the two lines of a hinged sash meet on its
// hinge side (solid opening outwards, dashed inwards; side-hung sashes
// drawn hinged on the left), a sliding sash gets an arrow.
void OpeningSymbol(Svg& svg, const calc::ElevationPane& p, double inset, const char* colour, double width) {
  const calc::OpeningKind kind = p.options.opening.value_or(calc::OpeningKind::Fixed);
  const double x0 = p.x0 + inset, y0 = p.y0 + inset, x1 = p.x1 - inset, y1 = p.y1 - inset;
  const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  switch (kind) {
    case calc::OpeningKind::Fixed:
      return;
    case calc::OpeningKind::SideHungOut:
    case calc::OpeningKind::SideHungIn: {
      const bool in = kind == calc::OpeningKind::SideHungIn;
      svg.Line(x1, y0, x0, my, colour, width, in);
      svg.Line(x1, y1, x0, my, colour, width, in);
      return;
    }
    case calc::OpeningKind::TopHung:
      svg.Line(x0, y1, mx, y0, colour, width);
      svg.Line(x1, y1, mx, y0, colour, width);
      return;
    case calc::OpeningKind::TiltIn:
      svg.Line(x0, y0, mx, y1, colour, width, true);
      svg.Line(x1, y0, mx, y1, colour, width, true);
      return;
    case calc::OpeningKind::Sliding: {
      const double len = (x1 - x0) * 0.3, head = std::min(len, y1 - y0) * 0.25;
      svg.Line(mx - len, my, mx + len, my, colour, width);
      svg.Line(mx + len, my, mx + len - head, my - head, colour, width);
      svg.Line(mx + len, my, mx + len - head, my + head, colour, width);
      return;
    }
  }
}

// The sorted distinct positions, the outline's ends included.
std::vector<double> Chain(std::vector<double> at, double end) {
  at.push_back(0.0);
  at.push_back(end);
  std::sort(at.begin(), at.end());
  std::vector<double> out;
  for (double v : at) {
    if (out.empty() || v - out.back() > 0.25) out.push_back(v);
  }
  return out;
}

}  // namespace

ElevationDrawing DrawElevation(const calc::Elevation& e, const calc::ElevationLayout& layout,
                               const std::set<std::string>& failing) {
  const double W = e.width, H = e.height, big = std::max(W, H);
  const double text = big * 0.028, bar = big * 0.014, thin = big * 0.003;
  constexpr double kEps = 0.25;

  // The dimension chains: below, the mullions that reach the bottom edge
  // (or neither edge); above, those that reach only the top; to the left
  // the transoms that reach the left edge (or neither), to the right those
  // that reach only the right one; and the whole outline below and to the
  // left.
  std::vector<double> below, above, leftOf, rightOf;
  for (const calc::ElevationBar& b : layout.bars) {
    const double end = b.kind == calc::MemberKind::Vertical ? H : W;
    const bool atStart = b.from < kEps, atEnd = b.to > end - kEps;
    std::vector<double>& near = b.kind == calc::MemberKind::Vertical ? below : leftOf;
    std::vector<double>& far = b.kind == calc::MemberKind::Vertical ? above : rightOf;
    const bool onlyFar = b.kind == calc::MemberKind::Vertical ? atStart && !atEnd : !atStart && atEnd;
    (onlyFar ? far : near).push_back(b.at);
  }
  const std::vector<double> belowChain = Chain(below, W), aboveChain = Chain(above, W);
  const std::vector<double> leftChain = Chain(leftOf, H), rightChain = Chain(rightOf, H);
  const bool hasAbove = aboveChain.size() > 2, hasRight = rightChain.size() > 2;
  const double left = -text * 5.5, bottom = H + text * 5.5;
  const double top = hasAbove ? -text * 3.3 : -text * 1.5, right = W + (hasRight ? text * 3.3 : text * 1.5);

  Svg svg;
  // Panes first, the bars over their edges.
  for (const calc::ElevationPane& p : layout.panes) {
    const bool fails = failing.count(p.id) > 0;
    const char* colour = fails ? kFailing : kInk;
    svg.Rect(p.x0 + bar, p.y0 + bar, p.x1 - bar, p.y1 - bar, colour, thin, fails ? "#fde0e0" : "none");
    OpeningSymbol(svg, p, bar * 1.5, colour, thin);
    svg.Text((p.x0 + p.x1) / 2, (p.y0 + p.y1) / 2 + text * 0.35, p.id, text, colour);
  }
  svg.Rect(0, 0, W, H, kInk, bar * 1.4, "none");
  for (const calc::ElevationBar& b : layout.bars) {
    const char* colour = failing.count(b.id) > 0 ? kFailing : kInk;
    if (b.kind == calc::MemberKind::Vertical) {
      svg.Line(b.at, b.from, b.at, b.to, colour, bar);
    } else {
      svg.Line(b.from, b.at, b.to, b.at, colour, bar);
    }
  }
  // Each bar's id on a tag at its middle, over the bars it crosses.
  for (const calc::ElevationBar& b : layout.bars) {
    const char* colour = failing.count(b.id) > 0 ? kFailing : kInk;
    const double mid = (b.from + b.to) / 2;
    const double x = b.kind == calc::MemberKind::Vertical ? b.at : mid;
    const double y = b.kind == calc::MemberKind::Vertical ? mid : b.at;
    const double w = text * (0.6 * static_cast<double>(b.id.size()) + 0.5), h = text * 1.2;
    svg.Rect(x - w / 2, y - h / 2, x + w / 2, y + h / 2, colour, thin, "#ffffff");
    svg.Text(x, y + text * 0.3, b.id, text * 0.8, colour);
  }

  const auto horizontal = [&](const std::vector<double>& at, double y) {
    for (double v : at) svg.Line(v, y - text * 0.6, v, y + text * 0.6, kInk, thin);
    svg.Line(at.front(), y, at.back(), y, kInk, thin);
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
      svg.Text((at[i] + at[i + 1]) / 2, y - text * 0.3, Num(at[i + 1] - at[i]), text * 0.85, kInk);
    }
  };
  const auto vertical = [&](const std::vector<double>& at, double x, bool textLeft) {
    for (double v : at) svg.Line(x - text * 0.6, v, x + text * 0.6, v, kInk, thin);
    svg.Line(x, at.front(), x, at.back(), kInk, thin);
    const double tx = textLeft ? x - text * 0.3 : x + text * 0.9;
    for (std::size_t i = 0; i + 1 < at.size(); ++i) {
      svg.Text(tx, (at[i] + at[i + 1]) / 2, Num(at[i + 1] - at[i]), text * 0.85, kInk, true);
    }
  };
  if (belowChain.size() > 2) horizontal(belowChain, H + text * 2.2);
  horizontal({0.0, W}, H + text * 4.4);
  if (hasAbove) horizontal(aboveChain, -text * 2.2);
  if (leftChain.size() > 2) vertical(leftChain, -text * 2.2, true);
  vertical({0.0, H}, -text * 4.4, true);
  if (hasRight) vertical(rightChain, W + text * 2.2, false);

  const double vw = right - left, vh = bottom - top;
  const double scale = std::min(kMaxWidthCm / vw, kMaxHeightCm / vh);
  ElevationDrawing d;
  d.widthCm = vw * scale;
  d.heightCm = vh * scale;
  d.svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
          Num(d.widthCm * 10) + "mm\" height=\"" + Num(d.heightCm * 10) + "mm\" viewBox=\"" + Num(left) + " " +
          Num(top) + " " + Num(vw) + " " + Num(vh) + "\">\n" + svg.out + "</svg>\n";
  return d;
}

}  // namespace nq::exportdoc
