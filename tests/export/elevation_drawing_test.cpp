// The elevation drawing of the 计算书, read back as XML: every pane and bar
// drawn with its id, the failing ones in red, the opening symbols, the
// dimension chains with the sizes between the bars and the whole, and a
// size that fits the page in the window's proportions.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "calc/elevation.h"
#include "export/elevation_drawing.h"

namespace nq::exportdoc {
namespace {

struct Drawn {
  ElevationDrawing drawing;
  pugi::xml_document xml;
};

// A 田字 window: V1 down the middle, H1 across the left half, H2 across
// the right; panes G1, G2 on the left and G3, G4 on the right.
constexpr const char* kTian = "1200x1500 C600/600(R750/750(G;G);R700/800(G;G))";

void Draw(Drawn& d, const char* text, const std::set<std::string>& failing,
          std::optional<calc::OpeningKind> opening = std::nullopt) {
  nq::Result<calc::Elevation> e = calc::ReadElevationText(text);
  ASSERT_TRUE(e);
  calc::Elevation& elevation = *e.value;
  if (opening) elevation.root.parts[0].parts[0].pane.opening = opening;
  const nq::Result<calc::ElevationLayout> layout = calc::LayOutElevation(elevation);
  ASSERT_TRUE(layout);
  d.drawing = DrawElevation(elevation, *layout.value, failing);
  ASSERT_TRUE(d.xml.load_string(d.drawing.svg.c_str())) << d.drawing.svg;
}

// The texts of the drawing with their colours.
std::multimap<std::string, std::string> Texts(const pugi::xml_document& xml) {
  std::multimap<std::string, std::string> out;
  for (const pugi::xpath_node& n : xml.select_nodes("//text")) {
    out.emplace(n.node().text().get(), n.node().attribute("fill").value());
  }
  return out;
}

TEST(ElevationDrawing, EveryItemWithItsIdAndTheFailingOnesInRed) {
  Drawn d;
  Draw(d, kTian, {"H2", "G3"});
  const auto texts = Texts(d.xml);
  for (const char* id : {"V1", "H1", "H2", "G1", "G2", "G3", "G4"}) {
    ASSERT_EQ(texts.count(id), 1u) << id;
    const bool red = std::string(id) == "H2" || std::string(id) == "G3";
    EXPECT_EQ(texts.find(id)->second, red ? "#d00000" : "#000000") << id;
  }
  // Four panes and the frame, and a white tag under each of the three
  // bars' ids.
  EXPECT_EQ(d.xml.select_nodes("//rect").size(), 8u);
  EXPECT_EQ(d.xml.select_nodes("//rect[@fill='#ffffff']").size(), 3u);
  // The failing pane is filled, the others are not.
  EXPECT_EQ(d.xml.select_nodes("//rect[@fill='#fde0e0']").size(), 1u);
}

TEST(ElevationDrawing, DimensionChainsGiveThePartsAndTheWhole) {
  Drawn d;
  Draw(d, kTian, {});
  const auto texts = Texts(d.xml);
  // Widths below: 600 and 600 on each side of V1, 1200 in all. Heights:
  // H1 reaches the left edge, 750 and 750 on the left; H2 only the right
  // edge, 700 and 800 on the right; 1500 in all.
  EXPECT_EQ(texts.count("600"), 2u);
  EXPECT_EQ(texts.count("1200"), 1u);
  EXPECT_EQ(texts.count("750"), 2u);
  EXPECT_EQ(texts.count("700"), 1u);
  EXPECT_EQ(texts.count("800"), 1u);
  EXPECT_EQ(texts.count("1500"), 1u);
}

TEST(ElevationDrawing, OpeningSymbolsByKind) {
  // Lines of a fixed pane: the frame's bars and the dimension chains only.
  Drawn fixed;
  Draw(fixed, kTian, {});
  const std::size_t base = fixed.xml.select_nodes("//line").size();
  struct Case {
    calc::OpeningKind kind;
    std::size_t lines;
    bool dashed;
  };
  for (const Case& c : {Case{calc::OpeningKind::SideHungOut, 2, false}, Case{calc::OpeningKind::SideHungIn, 2, true},
                        Case{calc::OpeningKind::TopHung, 2, false}, Case{calc::OpeningKind::TiltIn, 2, true},
                        Case{calc::OpeningKind::Sliding, 3, false}}) {
    Drawn d;
    Draw(d, kTian, {}, c.kind);
    EXPECT_EQ(d.xml.select_nodes("//line").size(), base + c.lines) << static_cast<int>(c.kind);
    EXPECT_EQ(d.xml.select_nodes("//line[@stroke-dasharray]").size(), c.dashed ? c.lines : 0u)
        << static_cast<int>(c.kind);
  }
}

TEST(ElevationDrawing, ItFitsThePageInTheWindowsProportions) {
  for (const char* text : {kTian, "6000x1500 C3000/3000(G;G)", "900x4000 R2000/2000(G;G)"}) {
    Drawn d;
    Draw(d, text, {});
    EXPECT_LE(d.drawing.widthCm, 15.0 + 1e-9) << text;
    EXPECT_LE(d.drawing.heightCm, 18.0 + 1e-9) << text;
    const pugi::xml_node svg = d.xml.child("svg");
    double x, y, w, h;
    ASSERT_EQ(std::sscanf(svg.attribute("viewBox").value(), "%lf %lf %lf %lf", &x, &y, &w, &h), 4);
    EXPECT_NEAR(w / h, d.drawing.widthCm / d.drawing.heightCm, 1e-6) << text;
    // The outline lies inside the view.
    EXPECT_LT(x, 0.0);
    EXPECT_LT(y, 0.0);
  }
}

}  // namespace
}  // namespace nq::exportdoc
