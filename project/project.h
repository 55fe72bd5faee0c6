// A project: every window type of a building in one file (*.nqp), with the
// design of each type (calc/design.h), so that all of them can be checked
// again at once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/design.h"
#include "calc/elevation.h"
#include "core/section_profile.h"
#include "export/project_info.h"

namespace nq::project {

// Keys of an object that this program does not know, each with its value
// as JSON text, in file order. They are written back unchanged on save.
using UnknownKeys = std::vector<std::pair<std::string, std::string>>;

// The keys this program does not know of a member object and of its
// profile object.
struct MemberUnknownKeys {
  UnknownKeys member;
  UnknownKeys profile;
};

// The verdict of one part of a type as the project table shows it: the
// glass, the vertical or the horizontal member; for a type checked by its
// elevation the governing pane, mullion or transom, named by its id.
struct PartVerdict {
  std::string item;  // "G2", "V1", "H1" of an elevation; "" otherwise
  bool ok = true;
  // The largest ratio of its checks; the safety-glass rules, which count
  // the rules broken, are not among them.
  double ratio = 0;
  bool safetyGlassFails = false;
  bool operator==(const PartVerdict&) const = default;
};

// What the last check of a type found, as the project table shows it, and
// the stamp of the inputs it was made from (InputStamp of
// project/type_result.h): kept in the project file, and shown only while
// the type's inputs still have that stamp.
struct TypeResult {
  std::string stamp;
  std::string edition;  // of the check
  std::optional<std::string> refusal;
  std::string wk;  // the design Wk (kN/m^2) as the report writes it: "2.066"
  std::optional<PartVerdict> glass, vertical, horizontal;
  bool operator==(const TypeResult&) const = default;
};

// One window type (C1, C2, … M1): what it is, how many there are, and its
// design, every box as the user typed or picked it.
struct WindowType {
  std::string id;    // 编号: also the name of its folder in a batch
  std::string name;  // 名称
  int count = 1;     // 数量
  std::string note;  // 位置/备注
  calc::Design design;
  // The window as drawn (分格): where it has one, the type is checked by it
  // (every bar and pane), its mullions and transoms taking the vertical
  // and horizontal member's profile where the elevation names none.
  std::optional<calc::Elevation> elevation;
  // The last check, where one was made and kept.
  std::optional<TypeResult> result;

  UnknownKeys unknown;
  MemberUnknownKeys verticalUnknown;    // kept while the type has a vertical member
  MemberUnknownKeys horizontalUnknown;  // kept while the type has a horizontal member
};

struct Project {
  exportdoc::ProjectInfo info;  // the cover of the 计算书, and the building's storeys
  // The edition a type takes when it is made or imported without one:
  // GB 55001-2021 for a new project; a file saved before projects had one
  // keeps 2001, as an empty edition meant then.
  std::string edition = "55001";
  UnknownKeys infoUnknown;
  std::vector<WindowType> types;
  UnknownKeys unknown;  // of the top-level object
};

// Why an id cannot name a type (it becomes a folder name), or "" when it
// can: empty, "." or "..", a slash or backslash, a control character,
// longer than 64 bytes, or the name of a file the batch keeps beside the
// types' folders (summary.csv, its lock file) in any case.
std::string IdProblem(std::string_view id);

// The building's storeys (project information) into the design of every
// type, where the safety-glass rules of GB 55001-2021 read them.
void ShareStoreys(Project& project);

// The index of the type with that id, or -1.
int FindType(const Project& project, std::string_view id);

// An id not yet used in the project for a copy of the type `base`: base
// itself when free, else base (without a "-N" it ends in) followed by
// "-2", "-3", …
std::string UnusedId(const Project& project, std::string_view base);

}  // namespace nq::project
