// A project: every window type of a building in one file (*.nqp), with the
// inputs of the parameter window and of up to one vertical and one
// horizontal member check for each type, so that all of them can be checked
// again at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/member_check.h"
#include "calc/wind_glass.h"
#include "core/section_profile.h"
#include "export/project_info.h"

namespace nq::project {

// Keys of an object that this program does not know, each with its value
// as JSON text, in file order. They are written back unchanged on save.
using UnknownKeys = std::vector<std::pair<std::string, std::string>>;

// A member check of a type: the three dimension boxes as typed (mm), the
// deflection rule of the 2012 edition ("jgj214" or "jgj102", "" for
// jgj214; as norquill-calc member --limit takes it) and the chosen profile
// row. The row is a copy: the file stays valid when the database changes.
template <class Dimensions>
struct MemberCheck {
  Dimensions dims;
  std::string limit;
  SectionProfile profile;
  UnknownKeys unknown;         // of the member object
  UnknownKeys profileUnknown;  // of its profile object
};
using VerticalCheck = MemberCheck<calc::VerticalMemberTexts>;
using HorizontalCheck = MemberCheck<calc::HorizontalMemberTexts>;

// One window type (C1, C2, … M1): what it is, how many there are, and the
// inputs of its checks, every box as the user typed or picked it.
struct WindowType {
  std::string id;    // 编号: also the name of its folder in a batch
  std::string name;  // 名称
  int count = 1;     // 数量
  std::string note;  // 位置/备注
  std::string edition = "2001";  // "2001" or "2012"

  // The parameter window.
  std::string region;  // 地区选择 (the pressure box is what counts)
  std::string pressure;
  std::string terrain = "C类";
  std::string shape;
  std::string height;
  bool min075 = true;
  bool min100 = false;
  std::string glass = "中空玻璃";
  std::string width;
  std::string glassHeight;
  std::string outerType = "浮法玻璃";
  std::string outerThickness = "5";
  std::string innerType = "浮法玻璃";
  std::string innerThickness = "5";
  // The 2012 edition's boxes.
  bool internalPressure = true;
  std::string returnPeriod = "50";

  std::optional<VerticalCheck> vertical;
  std::optional<HorizontalCheck> horizontal;

  UnknownKeys unknown;
};

// The wind-load and glass inputs of a type, as the parameter window would
// hand them to the calculation; nullopt when the edition is not "2001",
// "2012" (or empty: 2001).
std::optional<calc::WindGlassInput> WindGlassInputOf(const WindowType& type);

struct Project {
  exportdoc::ProjectInfo info;  // the cover of the 计算书
  UnknownKeys infoUnknown;
  std::vector<WindowType> types;
  UnknownKeys unknown;  // of the top-level object
};

// Why an id cannot name a type (it becomes a folder name), or "" when it
// can: empty, "." or "..", a slash or backslash, a control character,
// longer than 64 bytes, or the name of a file the batch keeps beside the
// types' folders (summary.csv, its lock file) in any case.
std::string IdProblem(std::string_view id);

// The index of the type with that id, or -1.
int FindType(const Project& project, std::string_view id);

// An id not yet used in the project for a copy of the type `base`: base
// itself when free, else base (without a "-N" it ends in) followed by
// "-2", "-3", …
std::string UnusedId(const Project& project, std::string_view base);

}  // namespace nq::project
