// A Temp folder as a design run leaves it: the wind-glass calculation,
// then a vertical and a horizontal member check, each saved with its
// record, as the windows and norquill-calc save them.
#pragma once

#include <stdexcept>
#include <string>

#include "calc/member_check.h"
#include "calc/wind_glass.h"
#include "export/report_records.h"

namespace nq::test {

inline const SectionProfile kSampleProfile = {.id = "1", .category = "铝合金", .series = "50系列",
                                              .code = "LC-5002", .E = "70000", .fa = "85.5",
                                              .Ix = "12.3", .Wx = "3.45", .tau = "49.6", .t = "1.2",
                                              .Ss = "2.9"};

// The wind-glass run of the samples (Wk = 1.084 kN/m^2, the glass passes;
// at 1500 N/m^2 it fails).
inline calc::WindGlassReport SampleWindGlass(const char* pressure = "450") {
  calc::WindGlassInput in;
  in.wind.pressure = pressure;
  in.wind.shape = "1.5";
  in.wind.height = "20";
  in.glass.width = "1200";
  in.glass.height = "1500";
  return calc::RunWindGlass(in).value.value();
}

inline calc::MemberReport SampleMember(calc::MemberKind kind, float wk) {
  return kind == calc::MemberKind::Vertical
             ? calc::RunVerticalMemberCheck(wk, {"1800", "1200", "1500"}, kSampleProfile).value.value()
             : calc::RunHorizontalMemberCheck(wk, {"1500", "2400", "1500"}, kSampleProfile).value.value();
}

struct SampleDesign {
  calc::WindGlassReport wind;
  calc::MemberReport vertical;
  calc::MemberReport horizontal;
};

// Saves the wind-glass run, then the vertical and the horizontal check
// made with its Wk, into temp_dir.
inline SampleDesign SaveSampleDesign(const std::string& temp_dir) {
  SampleDesign d{SampleWindGlass(), {}, {}};
  d.vertical = SampleMember(calc::MemberKind::Vertical, d.wind.designWk);
  d.horizontal = SampleMember(calc::MemberKind::Horizontal, d.wind.designWk);
  // A folder that could not be filled would let a test pass on what it
  // lacks: stop the test instead.
  for (const Status& saved :
       {exportdoc::SaveWindGlassRun(temp_dir, d.wind),
        exportdoc::SaveMemberRun(temp_dir, calc::MemberKind::Vertical, d.vertical),
        exportdoc::SaveMemberRun(temp_dir, calc::MemberKind::Horizontal, d.horizontal)}) {
    if (!saved) throw std::runtime_error("sample design not saved: " + saved.error);
  }
  return d;
}

}  // namespace nq::test
