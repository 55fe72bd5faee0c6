/*
 * Turns a finished window check into lines of text or table cells without checking anything again.
 * Verdicts come from the stored ok flags; what is worked out here is pane areas, rounded sizes and
 * the worst ratio of a check. The renderers append to the caller's line list, so their call order
 * is the order of the report, and the table ends by calling the verdict renderer itself. Bars and
 * panes are reached by index into the result, which must belong to the elevation passed for the
 * profiles.
 */
#include "calc/window_report.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <string>

#include "calc/gb55001.h"
#include "calc/glass_2012.h"

namespace nq::calc {

namespace {

// A number's text as a piece of a line (no copy into a string).
NumberText F3(double x) { return FixedDouble(x, "0.000"); }
NumberText F2(double x) { return FixedDouble(x, "0.00"); }
// Rounds a length to two decimals before it becomes text, so 1234.5678 goes in as 1234.57.
std::string Mm(double x) { return GeneralDouble(std::round(x * 100.0) / 100.0); }

// The texts of the last few values F3 was asked for, by their bits; the
// text of a value is that of the same bits, so the one made before is it.
// The texts stay where they are until the cache goes (a fixed ring).
class RecentTexts {
 public:
  // The reference names a slot of the ring and keeps its text only until the eighth later miss
  // writes over it. A load line holds four such references at once, too few misses to reach the
  // first of them.
  const NumberText& F3(double x) {
    // Comparing bits also finds a NaN again, where == on the doubles would miss; 0.0 and -0.0
    // count as two values and get a slot each.
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    for (std::size_t i = 0; i < used_; ++i) {
      if (bits_[i] == bits) return texts_[i];
    }
    const std::size_t at = next_;
    // After eight misses the ring starts over: the ninth distinct value goes to slot 0 and
    // replaces the oldest text, while used_ stays at 8 so that the search covers every slot.
    next_ = (next_ + 1) % kSize;
    used_ = std::min(used_ + 1, kSize);
    bits_[at] = bits;
    texts_[at] = FixedDouble(x, "0.000");
    return texts_[at];
  }

 private:
  static constexpr std::size_t kSize = 8;
  std::array<std::uint64_t, kSize> bits_{};
  std::array<NumberText, kSize> texts_{};
  std::size_t used_ = 0, next_ = 0;
};

std::string_view KindName(MemberKind k) { return k == MemberKind::Vertical ? "竖梃" : "横梃"; }
std::string_view VerdictText(bool ok) { return ok ? "满足" : "不满足"; }

// What an end of a bar rests on.
std::string SupportName(const WindowResult& r, int support) {
  // A negative index stands for the outer frame; any other has to lie within the layout's bars.
  if (support < 0) return "外框";
  const ElevationBar& s = r.layout.bars[static_cast<std::size_t>(support)];
  return std::string(KindName(s.kind)) + s.id;
}

// The factor of the strength checks: its symbols and its value as the
// report writes them.
struct StrengthFactor {
  std::string symbols, value;
};
StrengthFactor StrengthFactorOf(const WindowResult& r) {
  // Symbols and value are chosen together so that the formula line and the line with numbers below
  // it show the same factors. They are text only: the stresses printed after them are stored
  // results, which a change here would not alter.
  if (r.wind.in.gb55001) {
    return {"γ0×γw", std::string(ImportanceFactorText(r.wind.in.gb55001->safetyClass)) + "×1.5"};
  }
  return {"γw", "1.4"};
}

// Gives the first record of that name, or null when the list has none; the pointer is into the
// list and is good only as long as the list is.
const CheckRecord* FindCheck(const CheckList& checks, std::string_view name) {
  for (const CheckRecord& c : checks) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// Where several records share the name the largest ratio counts: 0.62 and 0.81 give 0.81. The
// start at 0 means that a list without such a record gives 0.00 in the table.
double RatioOf(const CheckList& checks, std::string_view name) {
  double worst = 0.0;
  for (const CheckRecord& c : checks) {
    if (c.name == name) worst = std::max(worst, c.ratio);
  }
  return worst;
}

}  // namespace

void RenderWindowTable(const WindowResult& r, ReportLines& lines) {
  Text(lines, "   编号  类别  跨度或尺寸  从属面积  M(标准值)  σ/fa  τ/[τ]  u/[u]  结论");
  for (const WindowBarResult& b : r.bars) {
    Text(lines, {"   ", b.bar.id, "  ", KindName(b.bar.kind), "  L=", F3(b.span), "m  A=", F3(b.area),
                 "m^2  M=", F3(b.M), "kN·m  ", F2(RatioOf(b.checks, kCheckMemberStrength)), "  ",
                 F2(RatioOf(b.checks, kCheckMemberShear)), "  ", F2(RatioOf(b.checks, kCheckMemberDeflection)),
                 "  ", VerdictText(b.ok)});
  }
  // Pane sizes are in mm, so the division by 1e6 gives m^2: 1200 by 1500 shows as 1.800.
  for (const WindowPaneResult& p : r.panes) {
    Text(lines, {"   ", p.pane.id, "  玻璃  ", Mm(p.check.in.width), "×", Mm(p.check.in.height), "mm  A=",
                 F3(p.check.in.width * p.check.in.height / 1e6), "m^2  σ/fg=",
                 F2(RatioOf(p.checks, kCheckGlassStrength)), "  挠度比=", F2(RatioOf(p.checks, kCheckGlassDeflection)),
                 "  ", VerdictText(p.ok)});
  }
  RenderWindowVerdict(r, lines);
}

void RenderWindowVerdict(const WindowResult& r, ReportLines& lines) {
  // A negative governing index means that there is no such member, and 无 takes the place of its
  // id.
  const auto id = [&](int bar) { return bar < 0 ? std::string("无") : r.bars[static_cast<std::size_t>(bar)].bar.id; };
  Text(lines, {"   控制竖梃: ", id(r.governingMullion), "; 控制横梃: ", id(r.governingTransom), "; 控制玻璃: ",
               r.governingPane < 0 ? std::string("无") : r.panes[static_cast<std::size_t>(r.governingPane)].pane.id});
  // The verdict covers the whole window, so the records of every bar and pane go with it; those of
  // bars name no pane, those of panes keep theirs.
  std::vector<StatedCheck> stated;
  for (const WindowBarResult& b : r.bars) {
    for (const CheckRecord& c : b.checks) stated.push_back({c.name, std::nullopt});
  }
  for (const WindowPaneResult& p : r.panes) {
    for (const CheckRecord& c : p.checks) stated.push_back({c.name, c.pane});
  }
  Verdict(lines, std::move(stated), r.ok, {"   窗型校核结论: ", VerdictText(r.ok)});
}

std::vector<WindowTableRow> WindowTableRows(const WindowResult& r) {
  std::vector<WindowTableRow> rows;
  // One header row and a row for each bar and pane: 3 bars and 4 panes make 8 rows.
  rows.reserve(1 + r.bars.size() + r.panes.size());
  rows.push_back({{"编号", "类别", "跨度或尺寸", "从属面积", "M(标准值)", "σ/fa(fg)", "τ/[τ]", "u/[u]", "结论"}, true});
  for (const WindowBarResult& b : r.bars) {
    rows.push_back({{b.bar.id, std::string(KindName(b.bar.kind)), std::string(F3(b.span)) + "m", std::string(F3(b.area)) + "m^2",
                     std::string(F3(b.M)) + "kN·m", std::string(F2(RatioOf(b.checks, kCheckMemberStrength))),
                     std::string(F2(RatioOf(b.checks, kCheckMemberShear))), std::string(F2(RatioOf(b.checks, kCheckMemberDeflection))),
                     std::string(VerdictText(b.ok))},
                    b.ok});
  }
  for (const WindowPaneResult& p : r.panes) {
    // The cells must keep the header's order and number, nine to a row, so a dash holds the moment
    // and shear columns.
    rows.push_back({{p.pane.id, "玻璃", Mm(p.check.in.width) + "×" + Mm(p.check.in.height) + "mm",
                     std::string(F3(p.check.in.width * p.check.in.height / 1e6)) + "m^2", "—",
                     std::string(F2(RatioOf(p.checks, kCheckGlassStrength))), "—", std::string(F2(RatioOf(p.checks, kCheckGlassDeflection))),
                     std::string(VerdictText(p.ok))},
                    p.ok});
  }
  return rows;
}

void RenderWindowBar(const Elevation& elevation, const WindowResult& r, std::size_t index, ReportLines& lines) {
  const WindowBarResult& b = r.bars[index];
  const ElevationBar& bar = b.bar;
  // A vertical bar stands at one x and runs in y, a horizontal one the other way round; this flag
  // swaps the axis letters and the names of the two ends, support[0] being the upper or left one.
  const bool vertical = bar.kind == MemberKind::Vertical;
  Heading(lines, 2, {KindName(bar.kind), bar.id, ":"});
  Text(lines, {"   位置: ", vertical ? Piece("x=") : Piece("y="), Mm(bar.at), "mm, ", vertical ? Piece("y=") : Piece("x="), Mm(bar.from), "~",
               Mm(bar.to), "mm, 跨度L=", F3(b.span), "m"});
  Text(lines, {"   两端支承: ", vertical ? Piece("上端") : Piece("左端"), SupportName(r, bar.support[0]), ", ",
               vertical ? Piece("下端") : Piece("右端"), SupportName(r, bar.support[1]), "(简支)"});
  Text(lines, "   所受荷载(风荷载标准值为1kN/m^2时, 自杆件起点量起):");
  // The figures of a pane's edge share their ends and intensities: each
  // value's text is made once.
  RecentTexts recent;
  // The intensities are printed unscaled: q=0.600 at wk=1.5 means 0.900 kN/m on the bar, and M, V
  // and u further down are for that scaled load.
  for (const LineLoad& q : b.unitLoads.lines) {
    Text(lines, {"     分布荷载: ", recent.F3(q.a), "~", recent.F3(q.b), "m, q=", recent.F3(q.qa), "~",
                 recent.F3(q.qb), "kN/m"});
  }
  for (const PointLoad& p : b.unitLoads.points) {
    Text(lines, {"     集中荷载(所支承杆件的端部反力): x=", F3(p.x), "m, P=", F3(p.P), "kN"});
  }
  Text(lines, {"   从属面积: A=", F3(b.area), "m^2"});
  Text(lines, {"   μsl按从属面积折减(GB50009-2012 第8.3.4条): 折减系数=", F3(b.load.factor), ", μsl=",
               F3(b.load.mus)});
  if (b.load.clamped.clamped075 || b.load.clamped.clamped100) {
    // With both flags set the minimum of 1.0 is the one named, being the higher. wk0 is the value
    // before the minimum, b.wk() the one after it.
    const bool by100 = b.load.clamped.clamped100;
    Value(lines, {"   wk=", F3(b.load.wk0), "kN/m^2, 小于最小值", by100 ? Piece("1.0") : Piece("0.75"), "kN/m^2(",
                  by100 ? kMinimum100Basis : kMinimum075Basis, "), 取wk=", F3(b.wk()), "kN/m^2"});
  } else {
    Value(lines, {"   wk=", F3(b.wk()), "kN/m^2"});
  }
  Formula(lines, "   按简支梁在上述荷载下的精确解(荷载乘以wk):");
  Value(lines, {"   M=", F3(b.M), "kN·m(标准值, 最大弯矩)"});
  Value(lines, {"   V=", F3(b.V), "kN(标准值, 最大支座反力)"});
  Value(lines, {"   u=", F2(b.u), "mm(标准值, 最大挠度)"});
  const BarSection* section = BarSectionOf(elevation, bar);
  for (const BarProfileCheck& c : b.profiles) {
    // Without a section, or with an index past its end, cells is null: the profile, strength and
    // shear lines are left out, while the deflection line, which needs no cell texts, can still
    // appear.
    const SectionProfile* cells =
        section && static_cast<std::size_t>(c.profile) < section->size() ? &(*section)[static_cast<std::size_t>(c.profile)].cells
                                                                        : nullptr;
    if (cells) {
      Text(lines, {"   型材: ", cells->category, " ", cells->series, " ", cells->code,
                   b.profiles.size() > 1 ? "(组合杆件, 按E·I分担 " + std::string(F3(c.share)) + ")" : std::string(), ": E=",
                   cells->E, "N/mm^2, Ix=", cells->Ix, "cm^4, Wx=", cells->Wx, "cm^3, t=", cells->t, "mm, Ss=",
                   cells->Ss, "cm^3"});
    }
    // Each of the three may be null when this profile has no such record, and its block below is
    // then skipped without touching the others.
    const CheckRecord* strength = FindCheck(c.checks, kCheckMemberStrength);
    const CheckRecord* shear = FindCheck(c.checks, kCheckMemberShear);
    const CheckRecord* deflection = FindCheck(c.checks, kCheckMemberDeflection);
    const StrengthFactor factor = StrengthFactorOf(r);
    const std::string M = F3(c.M), V = F3(c.V);
    if (strength && cells) {
      Formula(lines, {"   σ=", factor.symbols, "×M/Wx"});
      // M in kN·m over Wx in cm^3 needs ×1000 to give N/mm^2 (10^6 N·mm over 10^3 mm^3):
      // 1.4×2.000×1000/28 is 100.
      Value(lines, {"    =", factor.value, "×", M, "×1000/", cells->Wx});
      Comparison(lines, {{strength->name, std::nullopt}}, strength->ok,
                 {"    =", F3(c.sigma), "N/mm^2", strength->ok ? " ≤ " : " > ", "fa=", F3(strength->limit),
                  "N/mm^2, ", VerdictText(strength->ok)});
    }
    if (shear && cells) {
      Formula(lines, {"   τ=", factor.symbols, "×V×Ss/(Ix×t)"});
      // The 100 gathers the units: 10^3 from kN and 10^3 from cm^3, over 10^4 from cm^4. So
      // 1.4×5.000×10×100/(50×4) is 35 N/mm^2.
      Value(lines, {"    =", factor.value, "×", V, "×", cells->Ss, "×100/(", cells->Ix, "×", cells->t, ")"});
      Comparison(lines, {{shear->name, std::nullopt}}, shear->ok,
                 {"    =", F3(c.tau), "N/mm^2", shear->ok ? " ≤ " : " > ", "[τ]=", F3(shear->limit), "N/mm^2, ",
                  VerdictText(shear->ok)});
    }
    if (deflection) {
      Comparison(lines, {{deflection->name, std::nullopt}}, deflection->ok,
                 {"   u=", F2(deflection->value), "mm", deflection->ok ? " ≤ " : " > ", "[u]=L/",
                  std::to_string(c.divisor), "=", F2(deflection->limit), "mm(", c.basis, "), ",
                  VerdictText(deflection->ok)});
    }
  }
  std::vector<StatedCheck> stated;
  // The verdict goes with the bar's own list of checks, whereas the lines above read each
  // profile's list.
  for (const CheckRecord& c : b.checks) stated.push_back({c.name, std::nullopt});
  Verdict(lines, std::move(stated), b.ok, {"   ", KindName(bar.kind), bar.id, "校核结论: ", VerdictText(b.ok)});
}

void RenderWindowPane(const WindowResult& r, std::size_t index, ReportLines& lines) {
  const WindowPaneResult& p = r.panes[index];
  Heading(lines, 2, {"玻璃", p.pane.id, ":"});
  Text(lines, {"   位置: x=", Mm(p.pane.x0), "~", Mm(p.pane.x1), "mm, y=", Mm(p.pane.y0), "~", Mm(p.pane.y1),
               "mm, 开启方式: ", OpeningKindName(p.opening)});
  // The glass steps of the edition without the heading of the single
  // design's glass section.
  ReportLines steps;
  // The steps go into a list of their own, because lines may already hold headings of earlier
  // parts that the search below must not meet.
  RenderGlass2012Steps(p.check, steps, true);
  // Starting at begin() keeps every step when there is no heading of level 1; otherwise all up to
  // and including the first one is dropped.
  auto from = steps.begin();
  for (auto it = steps.begin(); it != steps.end(); ++it) {
    if (it->kind == LineKind::kHeading && it->level == 1) {
      from = it + 1;
      break;
    }
  }
  lines.insert(lines.end(), from, steps.end());
  if (p.safetyGlass) RenderSafetyGlassStep(*p.safetyGlass, lines);
  std::vector<StatedCheck> stated;
  for (const CheckRecord& c : p.checks) stated.push_back({c.name, c.pane});
  Verdict(lines, std::move(stated), p.ok, {"   玻璃", p.pane.id, "校核结论: ", VerdictText(p.ok)});
}

void RenderWindowScope(ReportLines& lines) {
  Text(lines, "   本计算不包括: 外框及其与墙体的连接、锚固件和连接节点, 以及横梃在玻璃自重下的弯曲(需要型材的Iy、Wy)。");
}

}  // namespace nq::calc
