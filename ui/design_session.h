// The state of one design in the desktop program: the last wind-load and
// glass calculation (whose design wind load Wk the member checks take) and
// the last member result of each kind, with their report lines and checks:
// the result boxes and the 计算书 of the session are built from them. The
// main window owns it and hands it to the windows that read or write it;
// the calculations themselves keep no state.
#pragma once

#include <optional>

#include "calc/member_check.h"
#include "calc/wind_glass.h"
#include "calc/wind_load.h"
#include "export/report_records.h"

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
  // The last wind-load and glass report saved in this session, whole, and
  // how many were saved so far.
  std::optional<calc::WindGlassReport> windGlass;
  int windGlassRuns = 0;
  // The last member result of each kind, and which kind was checked last.
  std::optional<calc::MemberReport> vertical;
  std::optional<calc::MemberReport> horizontal;
  std::optional<calc::MemberKind> lastMember;
  // The count of wind-glass reports when each kind was checked last.
  int verticalAfter = -1, horizontalAfter = -1;

  // The design wind load Wk, kN/m^2, that the member checks take.
  float DesignWk() const { return wind.designWk; }

  void RecordWindGlass(const calc::WindGlassReport& report) {
    wind = report.wind;
    wind2012 = calc::MemberWindOf(report);
    windGlass = report;
    ++windGlassRuns;
    hasWind = true;
    windRefused = false;
  }
  void RecordMember(calc::MemberKind kind, const calc::MemberReport& report) {
    (kind == calc::MemberKind::Vertical ? vertical : horizontal) = report;
    (kind == calc::MemberKind::Vertical ? verticalAfter : horizontalAfter) = windGlassRuns;
    lastMember = kind;
  }
  const std::optional<calc::MemberReport>& LastMember(calc::MemberKind kind) const {
    return kind == calc::MemberKind::Vertical ? vertical : horizontal;
  }

  // Whether the last check of a kind follows the session's wind-glass
  // report: made by its edition (and by 2001 with its Wk) after it, as the
  // saved records tell it.
  bool FollowsWindGlass(calc::MemberKind kind) const {
    const std::optional<calc::MemberReport>& member = LastMember(kind);
    const int after = kind == calc::MemberKind::Vertical ? verticalAfter : horizontalAfter;
    if (!windGlass || !member || after != windGlassRuns) return false;
    return member->summary.edition == windGlass->edition &&
           (member->summary.edition != calc::CodeEdition::Gb2001 ||
            member->summary.wk == windGlass->designWk);
  }
  // Which member checks the session's 计算书 holds; nothing is said
  // before the first wind-glass report (the folder's records stand).
  exportdoc::MemberInclusion Inclusion() const {
    exportdoc::MemberInclusion inclusion;
    if (!windGlass) {
      inclusion.legacy = true;
      return inclusion;
    }
    for (calc::MemberKind kind : {calc::MemberKind::Vertical, calc::MemberKind::Horizontal}) {
      if (!LastMember(kind)) continue;
      (FollowsWindGlass(kind) ? inclusion.current : inclusion.stale).push_back(kind);
    }
    return inclusion;
  }
};

}  // namespace nq::ui
