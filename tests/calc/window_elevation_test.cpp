// The elevation model: its text and file forms read and written back
// exactly, the ids of the walk, what each bar and pane rests on, and every
// refusal with the node it names.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/elevation.h"

namespace nq::calc {
namespace {

Elevation MustRead(const std::string& text) {
  nq::Result<Elevation> e = ReadElevationText(text);
  if (!e) {
    ADD_FAILURE() << text << ": " << e.error;
    return {};
  }
  return *e.value;
}

Elevation MustReadJson(const std::string& text) {
  nq::Result<Elevation> e = ReadElevationJson(text);
  if (!e) {
    ADD_FAILURE() << text << ": " << e.error;
    return {};
  }
  return *e.value;
}

ElevationLayout MustLayOut(const Elevation& e) {
  nq::Result<ElevationLayout> l = LayOutElevation(e);
  if (!l) {
    ADD_FAILURE() << l.error;
    return {};
  }
  return *l.value;
}

TEST(ElevationText, RoundTripsExactly) {
  for (const char* text : {
           "2400x2100 R600/1500(G;C800/800/800(G;G;G))",
           "1200x1500 G",
           "1800x1800 C900/900(R900/900(G;G);R900/900(G;G))",
           "1600x2000 C800/800(R700/1300(G;G);R1200/800(G;G))",
           "2000.5x1500.25 C1000.25/1000.25(G;G)",
           "3000x2400 C1000/1000/1000(R800/1600(G;C500/500(G;G));G;R1200/1200(G;R600/600(G;G)))",
       }) {
    const Elevation e = MustRead(text);
    EXPECT_EQ(ElevationText(e), text);
    EXPECT_EQ(MustRead(ElevationText(e)), e);
    // The file form holds the same elevation.
    EXPECT_EQ(MustReadJson(ElevationJson(e)), e) << text;
  }
}

TEST(ElevationText, TakesTheTimesSignAndBlanks) {
  const Elevation e = MustRead("2400×2100  R600/1500( G ; C800/800/800(G;G;G) )");
  EXPECT_EQ(ElevationText(e), "2400x2100 R600/1500(G;C800/800/800(G;G;G))");
  EXPECT_EQ(e.root.kind, NodeKind::Rows);
  ASSERT_EQ(e.root.parts.size(), 2u);
  EXPECT_EQ(e.root.parts[1].kind, NodeKind::Columns);
  EXPECT_EQ(e.root.parts[1].sizes, (std::vector<double>{800, 800, 800}));
}

TEST(ElevationJson, RoundTripsExactly) {
  const std::string text = R"({
  "width": 2400,
  "height": 2100.5,
  "root": {
    "rows": [
      600,
      1500.5
    ],
    "parts": [
      {
        "pane": {
          "glass": "单片玻璃",
          "outer-type": "钢化玻璃",
          "outer-thickness": 6
        }
      },
      {
        "columns": [
          800,
          800,
          800
        ],
        "parts": [
          {
            "pane": {
              "opening": "外平开"
            }
          },
          {
            "pane": {}
          },
          {
            "pane": {
              "glass": "中空玻璃",
              "outer-type": "浮法玻璃",
              "outer-thickness": 5,
              "inner-type": "钢化玻璃",
              "inner-thickness": 6.5,
              "opening": "推拉"
            }
          }
        ]
      }
    ]
  },
  "profiles": {
    "mullion": {
      "id": 7
    },
    "transom": {
      "lb": "铝合金型材",
      "xl": "6063-T5",
      "dh": "80×50×2.0",
      "E": 70000,
      "fa": 85.5,
      "Ix": "45.060",
      "Wx": 11.26,
      "tau": 49.6,
      "t": 2,
      "Ss": 6.79,
      "material": "铝合金"
    }
  },
  "barProfiles": {
    "V2": [
      {
        "id": 3
      },
      {
        "id": 4
      }
    ],
    "H1": {
      "id": 9
    }
  },
  "glassInset": 12.5
}
)";
  const Elevation e = MustReadJson(text);
  EXPECT_EQ(ElevationJson(e), text);
  EXPECT_EQ(e.height, 2100.5);
  EXPECT_EQ(e.root.parts[0].pane.outerThickness, 6.0);
  EXPECT_EQ(e.root.parts[1].parts[0].pane.opening, OpeningKind::SideHungOut);
  ASSERT_TRUE(e.transom);
  EXPECT_EQ((*e.transom)[0].cells.E, "70000");
  EXPECT_EQ((*e.transom)[0].cells.Ix, "45.060");  // a text stays as it is
  ASSERT_EQ(e.barProfiles.size(), 2u);
  EXPECT_EQ(e.barProfiles[0].first, "V2");  // in file order
  EXPECT_EQ(e.barProfiles[0].second.size(), 2u);
  EXPECT_EQ(e.glassInset, 12.5);
  EXPECT_TRUE(HasFileOnlyParts(e));
  EXPECT_FALSE(HasFileOnlyParts(MustRead(ElevationText(e))));
  EXPECT_EQ(ElevationText(e), "2400x2100.5 R600/1500.5(G;C800/800/800(G;G;G))");
}

// The walk: at a split its own bars first, then its parts; each kind
// counted on its own.
TEST(ElevationLayout, IdsByThePreOrderWalk) {
  const ElevationLayout l =
      MustLayOut(MustRead("3000x2400 C1000/1000/1000(R800/1600(G;C500/500(G;G));G;R1200/1200(G;R600/600(G;G)))"));
  ASSERT_EQ(l.bars.size(), 6u);
  const char* ids[] = {"V1", "V2", "H1", "V3", "H2", "H3"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(l.bars[i].id, ids[i]);
  // V1, V2 at x 1000 and 2000 over the whole height, on the frame.
  EXPECT_EQ(l.bars[0].at, 1000);
  EXPECT_EQ(l.bars[1].at, 2000);
  EXPECT_EQ(l.bars[0].support[0], -1);
  EXPECT_EQ(l.bars[0].support[1], -1);
  // H1 at y 800 from the frame to V1.
  EXPECT_EQ(l.bars[2].at, 800);
  EXPECT_EQ(l.bars[2].from, 0);
  EXPECT_EQ(l.bars[2].to, 1000);
  EXPECT_EQ(l.bars[2].support[0], -1);
  EXPECT_EQ(l.bars[2].support[1], 0);
  // V3 at x 500 from H1 (y 800) down to the frame.
  EXPECT_EQ(l.bars[3].at, 500);
  EXPECT_EQ(l.bars[3].from, 800);
  EXPECT_EQ(l.bars[3].to, 2400);
  EXPECT_EQ(l.bars[3].support[0], 2);
  EXPECT_EQ(l.bars[3].support[1], -1);
  // H2 at y 1200 between V2 and the frame; H3 at y 1800 from V2 to the frame.
  EXPECT_EQ(l.bars[4].support[0], 1);
  EXPECT_EQ(l.bars[4].support[1], -1);
  EXPECT_EQ(l.bars[5].at, 1800);
  EXPECT_EQ(l.bars[5].from, 2000);
  EXPECT_EQ(l.bars[5].support[0], 1);
  ASSERT_EQ(l.panes.size(), 7u);
  EXPECT_EQ(l.panes[0].id, "G1");
  // G1: the top left, 1000 × 800, on the frame, H1 below and V1 right.
  EXPECT_EQ(l.panes[0].edge[kLeftEdge], -1);
  EXPECT_EQ(l.panes[0].edge[kTopEdge], -1);
  EXPECT_EQ(l.panes[0].edge[kRightEdge], 0);
  EXPECT_EQ(l.panes[0].edge[kBottomEdge], 2);
  // G3: right of V3, below H1, left of V1.
  EXPECT_EQ(l.panes[2].x0, 500);
  EXPECT_EQ(l.panes[2].y0, 800);
  EXPECT_EQ(l.panes[2].edge[kLeftEdge], 3);
  EXPECT_EQ(l.panes[2].edge[kTopEdge], 2);
  EXPECT_EQ(l.panes[2].edge[kRightEdge], 0);
  // G6 between H2 and H3, G7 the bottom right below H3.
  EXPECT_EQ(l.panes[5].edge[kTopEdge], 4);
  EXPECT_EQ(l.panes[5].edge[kBottomEdge], 5);
  EXPECT_EQ(l.panes[6].id, "G7");
  EXPECT_EQ(l.panes[6].edge[kTopEdge], 5);
  EXPECT_EQ(l.panes[6].edge[kLeftEdge], 1);
  EXPECT_EQ(l.panes[6].edge[kBottomEdge], -1);
  EXPECT_EQ(l.panes[6].path, "根→第3列→第2行→第2行");
}

TEST(ElevationLayout, SizesWithinHalfAMillimetre) {
  const ElevationLayout l = MustLayOut(MustRead("2400x2100 C800/800/800.5(G;G;G)"));
  EXPECT_EQ(l.panes[2].x1, 2400);  // the last part reaches the node's edge
  EXPECT_TRUE(LayOutElevation(MustRead("2400x2100 C800/800/799.5(G;G;G)")));
}

struct RefusalCase {
  const char* text;  // the text form, or a file form starting with {
  const char* part;  // in the message
};

const RefusalCase kRefusals[] = {
    // The grammar.
    {"2400 G", "应为“x”或“×”"},
    {"2400x2100 C800/800/800(G;G", "应为“;”或“)”"},
    {"2400x2100 Q", "应为“G”、“C”或“R”"},
    {"2400x2100 C800,800(G;G)", "应为“(”"},
    {"2400x2100 C-800/3200(G;G)", "尺寸"},
    {"2400x2100 G G", "应为结尾"},
    // Sizes.
    {"2400x2100 C800/800/790(G;G;G)", "“根”的各列宽之和2390mm与其宽2400mm不符"},
    {"2400x2100 R600/1500(G;C800/800/800.6(G;G;G))", "“根→第2行”的各列宽之和2400.6mm"},
    {"2400x2100 C2400/0(G;G)", "“根”的第2列宽须大于0"},
    {"2400x2100 C2400(G)", "“根”至少须分为两列"},
    {"2400x2100 R2100(G)", "“根”至少须分为两行"},
    {"2400x2100 C1200/1200(G;G;G)", "“根”有2个尺寸但有3个部分"},
    {"2400x2100 C2320/80(G;G)", "“根→第2列”(玻璃G2)的尺寸80×2100mm小于100mm"},
    {"20001x2100 G", "超过20m"},
    {"0x2100 G", "须大于0"},
    // Depth and count: 8 levels pass, 9 do not.
    // The file form.
    {R"({"width": 1000, "height": 1000, "root": {"pane": {}}, "width": 900})", "键“width”"},
    {R"({"width": 1000, "height": 1000, "root": {"pane": {"glas": "单片玻璃"}}})", "“root.pane.glas”不是玻璃的选项"},
    {R"({"width": 1000, "height": 1000, "root": {"pane": {"opening": "外开"}}})", "“root.pane.opening”须为固定"},
    {R"({"width": "1000", "height": 1000, "root": {"pane": {}}})", "“width”须为数字"},
    {R"({"height": 1000, "root": {"pane": {}}})", "“width”缺少"},
    {R"({"width": 1000, "height": 1000, "root": {"columns": [500, 500], "parts": [{"pane": {}}, {"rows": [1000]}]}})",
     "“root.parts[2]”须为"},
    {R"({"width": 1000, "height": 1000, "root": {"pane": {}}, "profiles": {"mullion": {"id": 2, "E": 70000}}})",
     "“profiles.mullion”给出数据库序号"},
    {R"({"width": 1000, "height": 1000, "root": {"pane": {}}, "profiles": {"mullion": [{"id": 2}]}})",
     "“profiles.mullion”作为组合杆件须为两个型材"},
    {R"({"width": 1000, "height": 1000, "root": {"pane": {}}, "profiles": {"mullion": {"Iy": 3}}})",
     "“profiles.mullion.Iy”不是型材参数"},
    {R"({"width": 1000, "height": 1000, "root": {"columns": [500, 500], "parts": [{"pane": {}}, {"pane": {}}]},
        "barProfiles": {"H1": {"id": 2}}})",
     "“barProfiles”中“H1”不是本分格的杆件"},
    {R"({"width": 1000, "height": 1000, "root": {"pane": {}}, "glassInset": -1})", "“glassInset”不能小于0"},
    {R"({"width": 1000, "height": 1000, "root": {"pane": {}})", "不是有效的 JSON"},
    {R"({"width": 2e400, "height": 1000, "root": {"pane": {}}})", "超出数值范围"},
};

TEST(ElevationRefusals, NameTheNode) {
  for (const RefusalCase& c : kRefusals) {
    const std::string text = c.text;
    nq::Result<Elevation> read = text[0] == '{' ? ReadElevationJson(text) : ReadElevationText(text);
    const nq::Error r = read ? LayOutElevation(*read.value).Failure() : read.Failure();
    ASSERT_EQ(r.kind, nq::ErrorKind::kRefused) << text;
    EXPECT_EQ(r.field, kElevationField);
    EXPECT_NE(r.message.find(c.part), std::string::npos) << text << "\n" << r.message;
  }
}

// A tree of `levels` levels on a 20 m outline: columns and rows in turn,
// each split in halves, the first half split again.
std::string Nested(int levels) {
  std::string inner = "G";
  double size = 20000.0 / std::pow(2.0, (levels - 1) / 2);
  for (int level = levels - 1; level >= 1; --level) {
    const bool columns = level % 2 == 1;
    const double whole = 20000.0 / std::pow(2.0, (level - 1) / 2);
    const std::string half = std::to_string(static_cast<int>(whole / 2));
    inner = std::string(columns ? "C" : "R") + half + "/" + half + "(" + inner + ";G)";
  }
  (void)size;
  return "20000x20000 " + inner;
}

TEST(ElevationRefusals, EightLevelsAndTwoHundredPanesPass) {
  EXPECT_EQ(MustLayOut(MustRead(Nested(8))).panes.size(), 8u);
  nq::Result<Elevation> nine = ReadElevationText(Nested(9));
  ASSERT_FALSE(nine);
  EXPECT_NE(nine.error.find("超过8层"), std::string::npos);
  // 200 panes of 100 mm in a row, and one more.
  const auto row = [](int n) {
    std::string sizes, parts;
    for (int i = 0; i < n; ++i) {
      sizes += (i ? "/" : "") + std::string("100");
      parts += (i ? ";" : "") + std::string("G");
    }
    return std::to_string(n * 100) + "x1000 C" + sizes + "(" + parts + ")";
  };
  EXPECT_EQ(MustLayOut(MustRead(row(200))).panes.size(), 200u);
  Elevation e = MustRead(row(200));
  e.root.sizes.push_back(100);
  e.root.parts.push_back({});
  e.width = 20100;
  nq::Result<ElevationLayout> l = LayOutElevation(e);
  ASSERT_FALSE(l);
  EXPECT_NE(l.error.find("超过20m"), std::string::npos);
  // Two rows of 101.
  const std::string half = row(101).substr(row(101).find(' ') + 1);
  nq::Result<Elevation> many = ReadElevationText("10100x1000 R500/500(" + half + ";" + half + ")");
  ASSERT_FALSE(many);
  EXPECT_NE(many.error.find("超过200格"), std::string::npos);
  Elevation built = MustRead("10100x1000 R500/500(" + half + ";G)");
  built.root.parts[1] = built.root.parts[0];
  l = LayOutElevation(built);
  ASSERT_FALSE(l);
  EXPECT_NE(l.error.find("超过200格"), std::string::npos);
}

}  // namespace
}  // namespace nq::calc
