// Window types for the project tests: a mullion and a transom on the
// profile rows of the member tests, and a project of several types.
#pragma once

#include <string>

#include "project/project.h"

namespace nq::test {

inline const SectionProfile kAluProfile = {"7",     "铝合金型材", "6063-T5 矩形管", "80×50×2.0",
                                         "70000", "85.5",       "45.06",          "11.26",
                                         "49.6",  "4",          "6.79"};

// A type with both member checks.
inline project::WindowType SampleType(const std::string& id) {
  project::WindowType t;
  t.id = id;
  t.name = "推拉窗 " + id;
  t.count = 12;
  t.note = "三层东立面";
  t.design.wind.region = "北京";
  t.design.wind.pressure = "450";
  t.design.wind.terrain = "B类";
  t.design.wind.shape = "1.5";
  t.design.wind.height = "20";
  t.design.glass.category = "中空玻璃";
  t.design.glass.width = "1200";
  t.design.glass.height = "1500";
  t.design.glass.outerType = "钢化玻璃";
  t.design.glass.outerThickness = "6";
  t.design.glass.innerType = "浮法玻璃";
  t.design.glass.innerThickness = "5";
  calc::VerticalDesign v;
  v.dims = {"1200", "900", "2400"};
  v.profile = kAluProfile;
  t.design.vertical = v;
  calc::HorizontalDesign h;
  h.dims = {"1500", "2100", "900"};
  h.profile = kAluProfile;
  t.design.horizontal = h;
  return t;
}

}  // namespace nq::test
