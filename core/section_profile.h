// One profile section, a row of table xck, and the one table of its
// columns: the database column, the member grid's caption, the profile
// editor's caption, the norquill-calc option and the unit. The database,
// the member checks, the windows and norquill-calc all take the row and
// its columns from here. The values travel as the texts the database and
// the controls hold; the member checks read their numbers.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nq {

struct SectionProfile {
  std::string id;        // ID: record number
  std::string category;  // lb: material category
  std::string series;    // xl: material series
  std::string code;      // dh: material code
  std::string E;         // modulus of elasticity, N/mm^2
  std::string fa;        // strength design value, N/mm^2
  std::string Ix;        // moment of inertia about the X axis, cm^4
  std::string Wx;        // section modulus about the X axis, cm^3
  std::string tau;       // shear strength design value [τ], N/mm^2
  std::string t;         // wall thickness at the checked point, mm
  std::string Ss;        // area moment of the section, cm^3
  std::string material;  // cz: 铝合金, 钢 or 其他; empty when not chosen

  // The cell of table column `column` (0 ID .. 10 Ss, 11 material).
  std::string& operator[](std::size_t column);
  const std::string& operator[](std::size_t column) const;

  bool operator==(const SectionProfile&) const = default;
};

// The columns of table xck, in table order.
enum class ProfileColumn : std::size_t { Id, Category, Series, Code, E, Fa, Ix, Wx, Tau, T, Ss, Material };

struct ProfileColumnSpec {
  std::string_view dbColumn;       // column of table xck
  std::string_view gridCaption;    // header of the member window's grid (the editor's
                                   // term, the unit under it), named by refusals
  std::string_view editorCaption;  // label of the profile editor's box or list
  std::string_view cliOption;      // norquill-calc member option, without "--"
  std::string_view unit;           // empty for a text column
  std::string SectionProfile::*cell;
};

inline constexpr std::size_t kProfileColumnCount = 12;

inline constexpr std::array<ProfileColumnSpec, kProfileColumnCount> kProfileColumns = {{
    {"ID", "序号", "", "", "", &SectionProfile::id},
    {"lb", "材料类别", "材料类别", "lb", "", &SectionProfile::category},
    {"xl", "材料系列", "材料系列", "xl", "", &SectionProfile::series},
    {"dh", "材料代号", "材料代号", "dh", "", &SectionProfile::code},
    {"E", "弹性模量", "弹性模量(N/mm^2)", "E", "N/mm^2", &SectionProfile::E},
    {"fa", "强度设计值", "强度设计值(N/mm^2)", "fa", "N/mm^2", &SectionProfile::fa},
    {"Ix", "X轴惯性矩", "X轴惯性矩(cm^4)", "Ix", "cm^4", &SectionProfile::Ix},
    {"Wx", "X轴抵抗矩", "X轴抵抗矩(cm^3)", "Wx", "cm^3", &SectionProfile::Wx},
    {"tau", "剪力设计值", "剪力设计值(N/mm^2)", "tau", "N/mm^2", &SectionProfile::tau},
    {"t", "校核处壁厚", "校核处壁厚(mm)", "t", "mm", &SectionProfile::t},
    {"Ss", "型材面积矩", "型材面积矩(cm^3)", "Ss", "cm^3", &SectionProfile::Ss},
    {"cz", "材质", "材质", "material", "", &SectionProfile::material},
}};

// The columns a user edits and norquill-calc takes as options: 1 (lb) to
// 11 (material); the section properties, numbers, are 4 (E) to 10 (Ss).
inline constexpr std::size_t kFirstEditedColumn = 1;
inline constexpr std::size_t kFirstPropertyColumn = 4;
inline constexpr std::size_t kEndPropertyColumn = 11;  // one past Ss
inline constexpr std::size_t kPropertyColumnCount = kEndPropertyColumn - kFirstPropertyColumn;

// The materials a profile may name (the editor's list 材质). The
// curtain-wall deflection rule takes its limit by them.
inline constexpr std::string_view kMaterialAluminium = "铝合金";
inline constexpr std::string_view kMaterialSteel = "钢";
inline constexpr std::string_view kMaterialOther = "其他";
inline constexpr std::array<std::string_view, 3> kMaterials = {kMaterialAluminium, kMaterialSteel,
                                                              kMaterialOther};

// Whether a material text is one of the list or empty (not chosen).
constexpr bool IsMaterialChoice(std::string_view text) {
  return text.empty() || text == kMaterialAluminium || text == kMaterialSteel || text == kMaterialOther;
}

// The material a category names beyond doubt, or "" when it names none or
// more than one: 铝 alone is aluminium, 钢 alone steel, 塑 (塑钢 is PVC
// with a steel core) or 木 alone other. "钢铝复合", "铝包木" or "铝塑" are
// left to the user, as is a category that names no material.
constexpr std::string_view MaterialOfCategory(std::string_view category) {
  const auto has = [&](std::string_view part) { return category.find(part) != std::string_view::npos; };
  const bool aluminium = has("铝");
  const bool plastic = has("塑");
  const bool wood = has("木");
  // The 钢 of 塑钢 is its reinforcement, not a steel profile.
  bool steel = false;
  for (std::size_t at = category.find("钢"); at != std::string_view::npos; at = category.find("钢", at + 1)) {
    const std::string_view plasticSteel = "塑钢";
    const bool partOfPlasticSteel = at >= 3 && category.substr(at - 3, plasticSteel.size()) == plasticSteel;
    if (!partOfPlasticSteel) steel = true;
  }
  const bool other = plastic || wood;
  if (aluminium && !steel && !other) return kMaterialAluminium;
  if (steel && !aluminium && !other) return kMaterialSteel;
  if (other && !aluminium && !steel) return kMaterialOther;
  return {};
}

constexpr const ProfileColumnSpec& Column(ProfileColumn column) {
  return kProfileColumns[static_cast<std::size_t>(column)];
}

inline std::string& SectionProfile::operator[](std::size_t column) {
  return this->*kProfileColumns.at(column).cell;
}
inline const std::string& SectionProfile::operator[](std::size_t column) const {
  return this->*kProfileColumns.at(column).cell;
}

// A profile from the cells of a table row in column order; missing cells
// stay empty, cells beyond the twelfth are left out.
inline SectionProfile ProfileFromCells(const std::vector<std::string>& cells) {
  SectionProfile p;
  for (std::size_t c = 0; c < kProfileColumnCount && c < cells.size(); ++c) p[c] = cells[c];
  return p;
}

}  // namespace nq
