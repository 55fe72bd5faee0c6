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

  // The cell of table column `column` (0 ID .. 10 Ss).
  std::string& operator[](std::size_t column);
  const std::string& operator[](std::size_t column) const;

  bool operator==(const SectionProfile&) const = default;
};

// The columns of table xck, in table order.
enum class ProfileColumn : std::size_t { Id, Category, Series, Code, E, Fa, Ix, Wx, Tau, T, Ss };

struct ProfileColumnSpec {
  std::string_view dbColumn;       // column of table xck
  std::string_view gridCaption;    // header of the member window's grid (the editor's
                                   // term, the unit under it), named by refusals
  std::string_view editorCaption;  // label of the profile editor's box or list
  std::string_view cliOption;      // norquill-calc member option, without "--"
  std::string_view unit;           // empty for a text column
  std::string SectionProfile::*cell;
};

inline constexpr std::size_t kProfileColumnCount = 11;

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
}};

// The columns a user edits and norquill-calc takes as options: 1 (lb) to
// 10 (Ss); the section properties are 4 (E) to 10.
inline constexpr std::size_t kFirstEditedColumn = 1;
inline constexpr std::size_t kFirstPropertyColumn = 4;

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
// stay empty, cells beyond the eleventh are left out.
inline SectionProfile ProfileFromCells(const std::vector<std::string>& cells) {
  SectionProfile p;
  for (std::size_t c = 0; c < kProfileColumnCount && c < cells.size(); ++c) p[c] = cells[c];
  return p;
}

}  // namespace nq
