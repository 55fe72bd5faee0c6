// The member checks of the member window's "计 算": report section 三 and
// the eight-line summary, for a vertical (mullion) or horizontal (transom)
// member.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "calc/check_record.h"
#include "calc/refusal.h"

namespace nq {

// The two kinds of member.
enum class MemberKind {
  Vertical,    // mullion: length Hsk, load units of widths Wsk1 and Wsk2
  Horizontal,  // transom: length Wsk, load units of heights Hsk - Hsk1 and Hsk1
};

// The three dimension boxes, in mm, as typed.
struct VerticalMemberTexts {
  std::string Wsk1;  // Text8
  std::string Wsk2;  // Text9
  std::string Hsk;   // Text10
};
struct HorizontalMemberTexts {
  std::string Wsk;   // Text5 (the member length, Wsk1 in the formulas)
  std::string Hsk;   // Text6
  std::string Hsk1;  // Text7 (Hsl in the formulas)
};

// The eleven cell texts of the current profile grid row (table xck columns
// ID, lb, xl, dh, E, fa, Ix, Wx, tau, t, Ss).
using ProfileCells = std::array<std::string, 11>;

struct MemberReport {
  std::vector<std::string> lines;  // section 三, UTF-8, no line ends
  std::string resultBox;           // Text1, lines joined by "\r\n"
  CheckList checks;                // strength, shear and the deflection checks
};

// Validate, compute and render; touch no file. designWk is the design wind
// load Wk of the wind-load calculation, kN/m^2.
Checked<MemberReport> RunVerticalMemberCheck(float designWk, const VerticalMemberTexts& dims,
                                             const ProfileCells& profile);
Checked<MemberReport> RunHorizontalMemberCheck(float designWk, const HorizontalMemberTexts& dims,
                                               const ProfileCells& profile);

}  // namespace nq
