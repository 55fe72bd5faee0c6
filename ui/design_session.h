// The state of one design in the desktop program: the wind-load record of
// the last wind-load and glass calculation (whose design wind load Wk the
// member checks take) and the last member result of each kind. The main
// window owns it and hands it to the windows that read or write it; the
// calculations themselves keep no state.
#pragma once

#include <optional>

#include "calc/member_check.h"
#include "calc/wind_glass.h"
#include "calc/wind_load.h"

namespace nq::ui {

struct DesignSession {
  // The last accepted wind-load record; its designWk is 0 until the first
  // calculation and keeps its last value after a refused one.
  calc::WindLoadResult wind;
  bool hasWind = false;
  // The whole wind record of a GB50009-2012 calculation, which a member
  // check then follows; empty after a 2001 one.
  std::optional<calc::MemberWind2012> wind2012;
  // The last wind-load calculation was refused (or its report could not be
  // written): the Wk above is not the one of the inputs on screen, and the
  // member checks wait for a calculation that succeeds.
  bool windRefused = false;
  // The last member result of each kind, and which kind was checked last.
  std::optional<calc::MemberReport> vertical;
  std::optional<calc::MemberReport> horizontal;
  std::optional<calc::MemberKind> lastMember;

  // The design wind load Wk, kN/m^2, that the member checks take.
  float DesignWk() const { return wind.designWk; }

  void RecordWindGlass(const calc::WindGlassReport& report) {
    wind = report.wind;
    wind2012 = calc::MemberWindOf(report);
    hasWind = true;
    windRefused = false;
  }
  void RecordMember(calc::MemberKind kind, const calc::MemberReport& report) {
    (kind == calc::MemberKind::Vertical ? vertical : horizontal) = report;
    lastMember = kind;
  }
  const std::optional<calc::MemberReport>& LastMember(calc::MemberKind kind) const {
    return kind == calc::MemberKind::Vertical ? vertical : horizontal;
  }
};

}  // namespace nq::ui
