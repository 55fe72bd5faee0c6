// Report section 一 of a design by GB 55001-2021: the loads of GB50009-2012
// with the general code's gust factor floor, terrain factor and minimum
// basic pressure, and the grade by GB/T 31433-2015.
#include <cmath>

#include "calc/report_text.h"
#include "calc/wind_load_2012.h"

namespace nq::calc {

void RenderWind55001Section(const Wind2012Result& r, std::vector<std::string>& lines) {
  const Wind2012Input& in = r.in;
  const Design55001& d = *in.gb55001;
  const TerrainCategory2012& c = *in.terrain;
  const std::string period = std::to_string(in.returnPeriod);
  const std::string zBar = GeneralDouble(r.zBar), muz = FixedDouble(r.muz), mus = FixedDouble(r.mus);
  const std::string table = FixedDouble(r.betaGzTable), floor = FixedDouble(r.betaGzFloor),
                    betaGz = FixedDouble(r.betaGz);
  AddLine(lines, {"基本参数: ", in.pressureCaption});
  lines.emplace_back();
  lines.emplace_back("计算依据：");
  lines.emplace_back("1.GB 55001-2021  《工程结构通用规范》；");
  lines.emplace_back("2.GB 50009-2012  《建筑结构荷载规范》；");
  lines.emplace_back("3.JGJ 102-2003  《玻璃幕墙工程技术规范》；");
  lines.emplace_back("4.GB/T 31433-2015  《建筑幕墙、门窗通用技术条件》；");
  lines.emplace_back("5.GB/T 7106-2019  《建筑外门窗气密、水密、抗风压性能检测方法》；");
  lines.emplace_back("6.发改运行〔2003〕2116号  《建筑安全玻璃管理规定》。");
  lines.emplace_back();
  lines.emplace_back("设计系数(GB 55001-2021):");
  AddLine(lines, {"   γ0: 结构重要性系数: 安全等级", SafetyClassName(d.safetyClass), ", γ0=",
                  ImportanceFactorText(d.safetyClass), "(GB 55001-2021 第3.1.12条)"});
  lines.emplace_back("   γw: 风荷载分项系数: γw=1.5(GB 55001-2021 第3.1.13条)");
  lines.emplace_back("   强度校核取荷载设计值γ0×γw×Wk, 挠度校核取荷载标准值Wk");
  lines.emplace_back();
  lines.emplace_back("一、门窗承受荷载计算:");
  lines.emplace_back("(1)风荷载标准值计算:");
  AddLine(lines, {"   本设计按", period, "年一遇风压计算"});
  lines.emplace_back("   Wk: 作用在门窗上的风荷载的标准值(kN/m^2)");
  lines.emplace_back("       Wk=βgz×μz×η×μsl×Wo           (GB50009-2012 式8.1.1-2, GB 55001-2021 第4.6.6条)");
  AddLine(lines, {"   Wo: ", period, "年一遇的基本风压:Wo=", FixedDouble(r.w0Typed), "kN/m^2"});
  lines.emplace_back("       根据现行《建筑结构荷载规范》GB50009-2012取定");
  if (r.w0Raised) {
    lines.emplace_back("   因为Wo<0.30kN/m^2,所以Wo取0.30kN/m^2计算!(GB 55001-2021 第4.6.2条)");
  }
  AddLine(lines, {"   Z: 计算处标高: ", GeneralDouble(in.z), "m"});
  AddLine(lines, {"   地面粗糙度类别: ", c.name, ", α=", c.alphaText, ", zG=", c.zGText, "m, zmin=",
                  c.zMinText, "m, I10=", c.I10Text});
  AddLine(lines, {"   z: 计算高度, z=min(max(Z,zmin),zG)=", zBar, "m"});
  AddLine(lines, {"   μz: 高度z处的风压高度变化系数(按", c.name, "地区计算,GB50009-2012 第8.2.1条):"});
  lines.emplace_back("       μz=35^0.30×(z/zG)^(2α)");
  AddLine(lines, {"         =35^0.30×(", zBar, "/", c.zGText, ")^(2×", c.alphaText, ")"});
  AddLine(lines, {"         =", muz});
  lines.emplace_back("   βgz: 高度z处的阵风系数:");
  AddLine(lines, {"   βgz1: 按", c.name, "地区计算(GB50009-2012 第8.6.1条):"});
  lines.emplace_back("       βgz1=1+2×g×I10×(z/10)^(-α)");
  AddLine(lines, {"           =1+2×2.5×", c.I10Text, "×(", zBar, "/10)^(-", c.alphaText, ")"});
  AddLine(lines, {"           =", table});
  lines.emplace_back("   βgz2: 围护结构阵风系数的下限(GB 55001-2021 第4.6.5条):");
  lines.emplace_back("       βgz2=1+0.7/μz^0.5");
  AddLine(lines, {"           =1+0.7/", muz, "^0.5"});
  AddLine(lines, {"           =", floor});
  lines.emplace_back("       βgz=max(βgz1,βgz2)");
  AddLine(lines, {"          =max(", table, ",", floor, ")"});
  // Which of the two governs, when the printed values tell them apart.
  const std::string_view governs = table == floor                  ? "(βgz1与βgz2相等)"
                                    : r.betaGzFloor > r.betaGzTable ? "(下限βgz2控制)"
                                                                    : "(βgz1控制)";
  AddLine(lines, {"          =", betaGz, governs});
  AddLine(lines, {"   η: 地形修正系数(GB 55001-2021 第4.6.6条): ", TopographyName(d.topography),
                  ", η=", d.etaText});
  if (d.topography != Topography::Flat) {
    AddLine(lines, {"      η不小于", TerrainFactorFloorText(d.topography), ",η=", d.etaText,
                    "≥", TerrainFactorFloorText(d.topography)});
  }
  AddLine(lines, {"   μsl: 风荷载局部体型系数:μsl=", in.shapeText, "(", PressureSense(r), ")"});
  if (in.internalPressure) {
    lines.emplace_back("   μsi: 内部压力局部体型系数,封闭式建筑取±0.2,按不利方向计入(GB50009-2012 第8.3.5条)");
    lines.emplace_back("       μs=|μsl|+0.2");
    AddLine(lines, {"         =", GeneralDouble(std::fabs(in.musl)), "+0.2"});
  } else {
    lines.emplace_back("   μsi: 内部压力不计入");
    lines.emplace_back("       μs=|μsl|");
  }
  AddLine(lines, {"         =", mus});
  lines.emplace_back("       Wk=βgz×μz×η×μs×Wo");
  AddLine(lines, {"         =", betaGz, "×", muz, "×", d.etaText, "×", mus, "×", GeneralDouble(r.w0)});
  AddLine(lines, {"         =", FixedDouble(r.wk0), "kN/m^2(", PressureSense(r), ")"});
  if (r.clamped075) lines.emplace_back("   因为Wk<0.75kN/m^2,所以Wk取0.75kN/m^2计算!");
  if (r.clamped100) lines.emplace_back("   因为Wk<1.0kN/m^2,所以Wk取1.0kN/m^2计算!");
  lines.emplace_back("(2)门窗抗风压性能分级:");
  lines.emplace_back("   校核依据: P3≥Wk(GB/T 31433-2015 抗风压性能分级, 检测方法按GB/T 7106-2019)");
  AddLine(lines, {"   P3≥Wk=", FixedDouble(r.wk), "kPa"});
  AddLine(lines, {"   门窗抗风压性能分级不低于", std::to_string(r.grade), "级(",
                  WindPressureGradeRange(r.grade), ")"});
}

}  // namespace nq::calc
