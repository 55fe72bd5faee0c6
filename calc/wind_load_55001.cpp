// Report section 一 of a design by GB 55001-2021: the loads of GB50009-2012
// with the general code's gust factor floor, terrain factor and minimum
// basic pressure, and the grade by GB/T 31433-2015.
#include "calc/internal/wind_steps.h"
#include "calc/report_line.h"
#include "calc/report_text.h"
#include "calc/wind_load_2012.h"

namespace nq::calc {

// Writes the wind calculation of a GB 55001-2021 design as report lines from a record whose values
// are already computed: the arithmetic is spelled out as text, not done again. Everything goes to
// one sink in call order, so moving a call moves its paragraph: parameters, codes, design factors,
// then the load formula, its factors one by one, the load and the grade. The step helpers take the
// same record plus the captions of this edition. The record must hold gb55001 and a terrain, since
// both are dereferenced at the top.
void RenderWind55001Section(const Wind2012Result& r, ReportOut lines) {
  const Wind2012Input& in = r.in;
  const Design55001& d = *in.gb55001;
  const TerrainCategory2012& c = *in.terrain;
  // Each value becomes text once and that text is reused, so a factor reads the same in its own
  // step and where the next step substitutes it.
  const NumberText zBar = GeneralDouble(r.zBar), muz = FixedDouble(r.muz), mus = FixedDouble(r.mus);
  const NumberText table = FixedDouble(r.betaGzTable), floor = FixedDouble(r.betaGzFloor),
                   betaGz = FixedDouble(r.betaGz);
  RenderWindParameters(r, lines);
  Text(lines, "计算依据：");
  Text(lines, "1.GB 55001-2021  《工程结构通用规范》；");
  Text(lines, "2.GB 50009-2012  《建筑结构荷载规范》；");
  Text(lines, "3.JGJ 102-2003  《玻璃幕墙工程技术规范》；");
  Text(lines, "4.GB/T 31433-2015  《建筑幕墙、门窗通用技术条件》；");
  Text(lines, "5.GB/T 7106-2019  《建筑外门窗气密、水密、抗风压性能检测方法》；");
  Text(lines, "6.发改运行〔2003〕2116号  《建筑安全玻璃管理规定》。");
  Blank(lines);
  Text(lines, "设计系数(GB 55001-2021):");
  Text(lines, {"   γ0: 结构重要性系数: 安全等级", SafetyClassName(d.safetyClass), ", γ0=",
                  ImportanceFactorText(d.safetyClass), "(GB 55001-2021 第3.1.12条)"});
  Text(lines, "   γw: 风荷载分项系数: γw=1.5(GB 55001-2021 第3.1.13条)");
  Text(lines, "   强度校核取荷载设计值γ0×γw×Wk, 挠度校核取荷载标准值Wk");
  Blank(lines);
  RenderWindLoadHead(r, lines,
                     "       Wk=βgz×μz×η×μsl×Wo           (GB50009-2012 式8.1.1-2, GB 55001-2021 第4.6.6条)");
  RenderBasicPressure(r, lines, "       根据现行《建筑结构荷载规范》GB50009-2012取定",
                      "   因为Wo<0.30kN/m^2,所以Wo取0.30kN/m^2计算!(GB 55001-2021 第4.6.2条)");
  RenderHeightFactor(r, lines, zBar, muz);
  Text(lines, "   βgz: 高度z处的阵风系数:");
  Text(lines, {"   βgz1: 按", c.name, "地区计算(GB50009-2012 第8.6.1条):"});
  Formula(lines, "       βgz1=1+2×g×I10×(z/10)^(-α)");
  // The 2.5 is fixed text for kPeakFactor2012, so the constant and this line have to change
  // together.
  Value(lines, {"           =1+2×2.5×", c.I10Text, "×(", zBar, "/10)^(-", c.alphaText, ")"});
  Value(lines, {"           =", table});
  Text(lines, "   βgz2: 围护结构阵风系数的下限(GB 55001-2021 第4.6.5条):");
  Formula(lines, "       βgz2=1+0.7/μz^0.5");
  Value(lines, {"           =1+0.7/", muz, "^0.5"});
  Value(lines, {"           =", floor});
  // Equality is judged on the printed texts: 1.7001 and 1.7004 both print as 1.700 and are called
  // equal. Otherwise the unrounded values decide which one governs.
  Formula(lines, "       βgz=max(βgz1,βgz2)");
  Value(lines, {"          =max(", table, ",", floor, ")"});
  // Which of the two governs, when the printed values tell them apart.
  const Piece governs = table == floor.view()              ? Piece("(βgz1与βgz2相等)")
                        : r.betaGzFloor > r.betaGzTable ? Piece("(下限βgz2控制)")
                                                        : Piece("(βgz1控制)");
  Value(lines, {"          =", betaGz, governs});
  Text(lines, {"   η: 地形修正系数(GB 55001-2021 第4.6.6条): ", TopographyName(d.topography),
                  ", η=", d.etaText});
  // Flat land prints no floor line; its η is already stated above.
  if (d.topography != Topography::Flat) {
    Text(lines, {"      η不小于", TerrainFactorFloorText(d.topography), ",η=", d.etaText,
                    "≥", TerrainFactorFloorText(d.topography)});
  }
  RenderShapeFactor(r, lines, mus);
  RenderWindLoadValue(r, lines, betaGz, muz, mus);
  RenderPressureGrade(r, lines, "   校核依据: P3≥Wk(GB/T 31433-2015 抗风压性能分级, 检测方法按GB/T 7106-2019)");
}

}  // namespace nq::calc
