/*
 * Computes the design wind load from pressure, shape factor, height and terrain class, then prints
 * it as a report section and a result-box line. ComputeWindLoad looks the class up in a fixed
 * table and stores the intermediate values in a WindLoadResult. The two render functions read only
 * that record, so the printed numbers and the load come from one calculation. Both append to the
 * caller's lines and need a result that ComputeWindLoad has filled.
 */
#include "calc/wind_load.h"

#include <array>
#include <cmath>

#include "calc/report_line.h"

namespace nq::calc {
namespace {

// The coefficients stand twice in a row, as numbers for the calculation and as text for the
// report, so a change to one needs the same change to the other.
constexpr std::array<TerrainClass, 4> kTerrainClasses = {{
    {"A类", 0.387, -0.12, 0.92, 1.379, 0.24, 5.0f,
     "0.387×(", "/10)^(-0.12)", "0.92×(1+2×", "1.379×(", "/10)^0.24"},
    {"B类", 0.5, -0.16, 0.89, 1.0, 0.32, 10.0f,
     "0.5×(", "/10)^(-0.16)", "0.89×(1+2×", "(", "/10)^0.32"},
    {"C类", 0.734, -0.22, 0.85, 0.616, 0.44, 15.0f,
     "0.734×(", "/10)^(-0.22)", "0.85×(1+2×", "0.616×(", "/10)^0.44"},
    {"D类", 1.2248, -0.3, 0.8, 0.318, 0.6, 30.0f,
     "1.2248×(", "/10)^(-0.3)", "0.8×(1+2×", "0.318×(", "/10)^0.6"},
}};

}  // namespace

const TerrainClass* FindTerrainClass(std::string_view text) {
  for (const TerrainClass& c : kTerrainClasses) {
    if (c.name == text) return &c;
  }
  return nullptr;
}

// With an unknown class μf, βgz and μz stay 0, so the load is 0 unless a minimum raises it.
WindLoadResult ComputeWindLoad(const WindLoadInput& input) {
  WindLoadResult r;
  r.pressureCaption = input.pressureCaption;
  r.terrainClass = input.terrainClass;
  r.shapeText = input.shapeText;
  r.terrain = FindTerrainClass(input.terrainClass);
  r.woPrinted = input.pressure / 1000.0;
  r.wo = static_cast<float>(input.pressure / 1000.0);
  r.z = input.z;
  r.zmu = input.z;
  r.mus = input.shape;

  if (const TerrainClass* c = r.terrain) {
    // Below z0 the code holds μz at its value at z0; μf and βgz keep Z.
    r.zBelowZ0 = r.z < c->z0;
    // Class C at Z = 10 m: μz is taken at 15 m, 0.616 × 1.5^0.44 ≈ 0.736, while μf still uses 10 m
    // and gives 0.734.
    r.zmu = r.zBelowZ0 ? c->z0 : r.z;
    r.muf = static_cast<float>(c->mufFactor * std::pow(static_cast<double>(r.z) / 10.0, c->mufExponent));
    r.betaGz = static_cast<float>(c->betaFactor * (1.0 + 2.0 * static_cast<double>(r.muf)));
    r.muz = static_cast<float>(c->muzFactor * std::pow(static_cast<double>(r.zmu) / 10.0, c->muzExponent));
  }

  // The product is narrowed to float before it goes on in double; dropping or moving a cast can
  // shift the last printed decimal.
  r.p = static_cast<float>(static_cast<double>(r.muz) * static_cast<double>(r.betaGz));
  r.wk0 = static_cast<double>(r.p) * r.mus * static_cast<double>(r.wo);
  // Rounding comes before the minimums are tested: 0.7496 becomes 0.750 and is not raised.
  r.wkRounded = static_cast<float>(RoundHalfEven(r.wk0, 3));
  r.designWk = r.wkRounded;
  if (input.clamp075 && r.designWk < 0.75f) {
    r.clamped075 = true;
    r.designWk = 0.75f;
  }
  // This test sees the outcome of the one above. With both switches on, 0.6 goes to 0.75 and then
  // to 1.0, and both flags are set.
  if (input.clamp100 && r.designWk < 1.0f) {
    r.clamped100 = true;
    r.designWk = 1.0f;
  }
  return r;
}

void RenderWindLoadSection(const WindLoadResult& r, ReportOut lines) {
  Text(lines, {"基本参数: ", r.pressureCaption});
  Blank(lines);
  Text(lines, "设计依据：");
  Text(lines, "1.GB/T 7106-2002  建筑外窗抗风压性能分级及检测方法；");
  Text(lines, "2.GB/T 7107-2002  建筑外窗空气渗透性能分级及检测方法；");
  Text(lines, "3.GB/T 7108-2002  建筑外窗水密性能分级及检测方法。");
  Blank(lines);
  Heading(lines, 1, "一、门窗承受荷载计算:");
  Heading(lines, 2, "(1)风荷载标准值计算:");
  Text(lines, "   本设计按50年一遇风压计算");
  Text(lines, "   Wk: 作用在门窗上的风荷载的标准值(kN/m^2)");
  Formula(lines, "       Wk=βz×μz×μs×Wo                           (GB50009-2001)");
  Text(lines, {"   Wo: 50年一遇的最大风压:Wo=", FixedDouble(r.woPrinted), "kN/m^2"});
  Text(lines, "       根据现行<<建筑结构荷载规范>>GB50009-2001取定");
  Text(lines, {"   βgz: 高度z处的阵风系数(按", r.terrainClass, "地区计算):"});
  Text(lines, {"   μz: 高度z处的风压高度变化系数(按", r.terrainClass, "地区计算): (GB50009-2001)"});
  Text(lines, {"   μs: 风荷载体型系数:μs=", r.shapeText});
  // Each number text made once where the section writes it twice.
  const std::string betaGz = FixedSingle(r.betaGz), muz = FixedSingle(r.muz);
  if (const TerrainClass* c = r.terrain) {
    const std::string muf = FixedSingle(r.muf), z = GeneralSingle(r.z);
    Formula(lines, {"       μf=", c->mufPrefix, "Z", c->mufSuffix});
    Value(lines, {"          =", c->mufPrefix, z, c->mufSuffix});
    Value(lines, {"          =", muf});
    Formula(lines, {"       βgz=", c->betaPrefix, "μf)"});
    Value(lines, {"           =", c->betaPrefix, muf, ")"});
    Value(lines, {"           =", betaGz});
    Formula(lines, {"       μz=", c->muzPrefix, "Z", c->muzSuffix});
    if (r.zBelowZ0) {
      const std::string z0 = GeneralSingle(c->z0);
      Text(lines, {"       注: Z=", z, "m<", z0, "m,μz按Z=", z0, "m计算"});
    }
    Value(lines, {"          =", c->muzPrefix, GeneralSingle(r.zmu), c->muzSuffix});
    Value(lines, {"          =", muz});
  }
  Formula(lines, "       Wk=βgz×μz×μs×Wo");
  Value(lines, {"         =", betaGz, "×", muz, "×", r.shapeText, "×", GeneralSingle(r.wo)});
  // This is the value before the minimums, so that the lines below can explain the raise; the
  // result box prints the raised one.
  Value(lines, {"         =", FixedSingle(r.wkRounded), "kN/m^2"});
  if (r.clamped075) Text(lines, "   因为Wk<0.75kN/m^2,所以Wk取0.75kN/m^2计算!");
  if (r.clamped100) Text(lines, "   因为Wk<1.0kN/m^2,所以Wk取1.0kN/m^2计算!");
}

void RenderWindLoadBox(const WindLoadResult& r, ReportOut box) {
  Value(box, {"风荷载标准值:Wk=", FixedSingle(r.designWk), "kN/m^2"});
}

}  // namespace nq::calc
