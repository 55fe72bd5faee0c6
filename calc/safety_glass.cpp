// Step (5) of section 二 by GB 55001-2021: where the window must have safety
// glass and whether its glass is.
#include <string>

#include "calc/gb55001.h"
#include "calc/check_record.h"
#include "calc/report_line.h"
#include "calc/report_text.h"

namespace nq::calc {
namespace {

// Single glass names its one pane; any other category is taken as two panes and names the outer
// and the inner type.
std::string PaneText(const SafetyGlassInput& in) {
  if (in.category == "单片玻璃") return Cat({in.category, ", ", in.outerType});
  return Cat({in.category, ", 外片", in.outerType, ", 内片", in.innerType});
}

std::string_view Needs(bool needed) { return needed ? ", 须使用安全玻璃" : ", 不要求"; }

}  // namespace

void RenderSafetyGlassStep(const SafetyGlassResult& r, ReportOut L) {
  const SafetyGlassInput& in = r.in;
  const std::string storeys = std::to_string(in.storeys), area = GeneralDouble(in.area),
                    sill = GeneralDouble(in.sill);
  const std::string_view opening = OpeningKindName(in.opening);
  const bool outwards = OpensOutwards(in.opening);
  Heading(L, 2, "(5) 安全玻璃的构造要求:");
  Text(L, "   校核依据: 《建筑安全玻璃管理规定》(发改运行〔2003〕2116号) 第六条");
  Text(L, {"   建筑层数: ", storeys, "层"});
  Text(L, {"   开启方式: ", opening, outwards ? "(向外开启)" : "(不向外开启)"});
  Text(L, {"   玻璃底边离地: ", sill, "mm"});
  Text(L, {"   A: 玻璃板块面积: ", area, "m^2"});
  Text(L, {"   玻璃: ", PaneText(in)});
  Text(L, "   安全玻璃: 钢化玻璃、夹层玻璃; 中空玻璃的各片均为安全玻璃时为安全玻璃; 单片半钢化玻璃不是安全玻璃");
  Text(L, r.isSafetyGlass ? "   本玻璃是安全玻璃" : "   本玻璃不是安全玻璃");
  // Rule (一) needs both the height and an outward opening; too few storeys settle it before the
  // opening is looked at. The texts print 7 literally while the test uses kSafetyGlassStoreys, so
  // the two must change together.
  if (in.storeys < kSafetyGlassStoreys) {
    Text(L, {"   (一)7层及7层以上建筑物外开窗: ", storeys, "层<7层", Needs(false)});
  } else if (!outwards) {
    Text(L, {"   (一)7层及7层以上建筑物外开窗: ", storeys, "层≥7层, ", opening, "不向外开启",
                Needs(false)});
  } else {
    Text(L, {"   (一)7层及7层以上建筑物外开窗: ", storeys, "层≥7层, ", opening, "向外开启",
                Needs(true)});
  }
  // The comparison sign comes from the stored flag, not from a new comparison, so it cannot
  // disagree with the requirement printed after it.
  Text(L, {"   (二)面积大于1.5m^2的窗玻璃: A=", area, r.byArea ? Piece("m^2＞1.5m^2") : Piece("m^2≤1.5m^2"),
              Needs(r.byArea)});
  Text(L, {"   (二)玻璃底边离最终装修面小于500mm的落地窗: ", sill, r.bySill ? Piece("mm<500mm") : Piece("mm≥500mm"),
              Needs(r.bySill)});
  const CheckRef rule[] = {{kCheckSafetyGlass, std::nullopt}};
  // Where no safety glass is required the step passes whatever the glass is, and the text says so
  // to set this apart from a window that needs it and has it.
  if (!r.required()) {
    Verdict(L, rule, true, "   安全玻璃的构造要求满足!(不要求使用安全玻璃)");
  } else if (r.ok()) {
    Verdict(L, rule, true, "   安全玻璃的构造要求满足!");
  } else {
    Verdict(L, rule, false, "   安全玻璃的构造要求不满足!(须使用安全玻璃)");
  }
}

CheckRecord SafetyGlassCheck(const SafetyGlassResult& r) {
  // Breaches are counted against a limit of 0. Nothing can be divided by that limit, so the count
  // serves as the ratio too: two breaches give value 2, limit 0 and ratio 2. The pass flag comes
  // from ok().
  const int breaches = r.breaches();
  CheckRecord c{std::string(kCheckSafetyGlass), static_cast<double>(breaches), 0.0,
                static_cast<double>(breaches), r.ok(), std::nullopt};
  return Stated(std::move(c), std::to_string(breaches), "0");
}

void RenderSafetyGlassBox(const SafetyGlassResult& r, ReportOut box) {
  Verdict(box, {{kCheckSafetyGlass, std::nullopt}}, r.ok(),
          r.ok() ? "安全玻璃的构造要求:满足!" : "安全玻璃的构造要求:不满足!(须使用安全玻璃)");
}

}  // namespace nq::calc
