// The one table of a window type's inputs by name. Each field has the key
// that names it in the project file, as a column of a window schedule and
// as the long option of norquill-calc wind-glass and member; the labels
// the windows show (a schedule may use them as its header instead); and
// the line of norquill-calc --help that explains the option.
#pragma once

#include <array>
#include <iterator>
#include <string>
#include <string_view>

#include "calc/design.h"
#include "project/project.h"

namespace nq::project {

// A text input of the type itself. Every label names the same input.
struct TypeTextField {
  std::string_view key;
  std::array<std::string_view, 2> labels;
  std::string WindowType::*member;
};

inline constexpr TypeTextField kTypeTextFields[] = {
    {"id", {"编号", "窗型编号"}, &WindowType::id},
    {"name", {"名称", "窗型名称"}, &WindowType::name},
    {"note", {"位置/备注", "备注"}, &WindowType::note},
};

// 分格: the elevation in its one-cell text form (calc/elevation.h).
inline constexpr std::string_view kElevationColumn = "elevation";
inline constexpr std::array<std::string_view, 2> kElevationLabels = {"分格", "窗型分格"};

// 数量: a whole number of at least 0.
inline constexpr std::string_view kCountKey = "count";
inline constexpr std::array<std::string_view, 2> kCountLabels = {"数量", "樘数"};

// Where a design field is an option of norquill-calc: of wind-glass, of a
// member check by 2012 (the wind it is checked on), required there, or
// taken by wind-glass only with --edition 2012 (and 55001) or only with
// --edition 55001.
enum FieldUse : unsigned {
  kNoOption = 0,
  kWindGlassOption = 1,
  kMemberWindOption = 2,
  kRequired = 4,
  kOnly2012 = 8,     // also taken by GB 55001-2021, which loads by 2012
  kOnly55001 = 16,
  kNotPerType = 32,  // the project's, not a type's (a schedule may give it per row)
};

// A text (a box or a list) or a check box (0 or 1 in a schedule and on the
// command line, true or false in the project file).
enum class FieldKind { kText, kFlag };

// An input of the design's wind and glass. labels[0] is the window's label,
// the name a refusal of the calculation gives the input.
struct DesignField {
  std::string_view key;
  std::array<std::string_view, 2> labels;
  FieldKind kind;
  std::string* (*text)(calc::Design&);
  bool* (*flag)(calc::Design&);
  unsigned use;
  std::string_view help;  // the option's value and meaning, for --help

  const std::string& Text(const calc::Design& d) const { return *text(const_cast<calc::Design&>(d)); }
  bool Flag(const calc::Design& d) const { return *flag(const_cast<calc::Design&>(d)); }
};

// In the order of the project file.
inline constexpr DesignField kDesignFields[] = {
    {"edition", {"规范版本", "版本"}, FieldKind::kText, [](calc::Design& d) { return &d.edition; }, nullptr,
     kWindGlassOption,
     "2001|2012|55001  \n"
     "GB50009-2001 (the default without --edition, kept\n"
     "for the scripts written against it), GB50009-2012\n"
     "with JGJ102-2003 glass stress and deflection and\n"
     "the wind-pressure grade of GB/T 7106-2008, or\n"
     "GB 55001-2021 (mandatory since 2022-01-01; use it\n"
     "for new work): the 2012 loads with γw=1.5, γ0,\n"
     "the gust factor floor, η, the grade of GB/T\n"
     "31433-2015 and the safety-glass rules"},
    {"region", {"地区选择", "地区"}, FieldKind::kText, [](calc::Design& d) { return &d.wind.region; },
     nullptr, kNoOption, ""},
    {"pressure", {"基本风压", ""}, FieldKind::kText, [](calc::Design& d) { return &d.wind.pressure; },
     nullptr, kWindGlassOption | kMemberWindOption | kRequired, "T  basic wind pressure Wo, N/m^2"},
    {"terrain", {"地面类型", ""}, FieldKind::kText, [](calc::Design& d) { return &d.wind.terrain; },
     nullptr, kWindGlassOption | kMemberWindOption, "T  terrain class: A类, B类, C类, D类"},
    {"shape", {"体型系数", ""}, FieldKind::kText, [](calc::Design& d) { return &d.wind.shape; }, nullptr,
     kWindGlassOption | kMemberWindOption | kRequired,
     "T  shape coefficient μs"},
    {"height", {"计算处标高", "标高"}, FieldKind::kText, [](calc::Design& d) { return &d.wind.height; },
     nullptr, kWindGlassOption | kMemberWindOption | kRequired,
     "T  height Z of the calculated point, m"},
    {"glass", {"玻璃类别", ""}, FieldKind::kText, [](calc::Design& d) { return &d.glass.category; },
     nullptr, kWindGlassOption | kMemberWindOption, "T  单片玻璃, 中空玻璃, 夹层玻璃"},
    {"width", {"玻璃宽", ""}, FieldKind::kText, [](calc::Design& d) { return &d.glass.width; }, nullptr,
     kWindGlassOption | kRequired, "T  glass width, mm"},
    {"glass-height", {"玻璃高", ""}, FieldKind::kText, [](calc::Design& d) { return &d.glass.height; },
     nullptr, kWindGlassOption | kRequired, "T  glass height, mm"},
    {"outer-type", {"外片玻璃种类", ""}, FieldKind::kText,
     [](calc::Design& d) { return &d.glass.outerType; }, nullptr, kWindGlassOption,
     "T  浮法玻璃 or 钢化玻璃"},
    {"outer-thickness", {"外片玻璃厚度", ""}, FieldKind::kText,
     [](calc::Design& d) { return &d.glass.outerThickness; }, nullptr, kWindGlassOption,
     "T  outer pane thickness, mm"},
    {"inner-type", {"内片玻璃种类", ""}, FieldKind::kText,
     [](calc::Design& d) { return &d.glass.innerType; }, nullptr, kWindGlassOption | kOnly2012,
     "T  inner pane type, 浮法玻璃 or 钢化玻璃"},
    {"inner-thickness", {"内片玻璃厚度", ""}, FieldKind::kText,
     [](calc::Design& d) { return &d.glass.innerThickness; }, nullptr, kWindGlassOption,
     "T  inner pane thickness, mm"},
    {"return-period", {"重现期", ""}, FieldKind::kText,
     [](calc::Design& d) { return &d.wind.returnPeriod; }, nullptr, kWindGlassOption | kOnly2012,
     "N  years of the basic wind pressure"},
    {"min075", {"小于750N/m^2时,按750N/m^2取", "最小750"}, FieldKind::kFlag, nullptr,
     [](calc::Design& d) { return &d.wind.min075; }, kWindGlassOption | kMemberWindOption,
     "0|1  raise Wk below 0.75 kN/m^2 to 0.75 (a rule of\nthis program's first version, no code's)"},
    {"min100", {"小于1000N/m^2时,按1000N/m^2取", "最小1000"}, FieldKind::kFlag, nullptr,
     [](calc::Design& d) { return &d.wind.min100; }, kWindGlassOption | kMemberWindOption,
     "0|1  raise Wk below 1.0 kN/m^2 to 1.0 (the least wind\nload of a curtain wall, JGJ 102-2003 5.3.2)"},
    {"internal", {"考虑内压", "内压"}, FieldKind::kFlag, nullptr,
     [](calc::Design& d) { return &d.wind.internalPressure; },
     kWindGlassOption | kMemberWindOption | kOnly2012, "0|1  add the internal pressure ±0.2"},
    {"safety-class", {"安全等级", ""}, FieldKind::kText,
     [](calc::Design& d) { return &d.wind.safetyClass; }, nullptr,
     kWindGlassOption | kMemberWindOption | kOnly55001, "T  一级 (γ0=1.1) or 二级 (γ0=1.0)"},
    {"topography", {"地形", ""}, FieldKind::kText, [](calc::Design& d) { return &d.wind.topography; },
     nullptr, kWindGlassOption | kMemberWindOption | kOnly55001,
     "T  平坦, 山峰山坡, 山间盆地谷地, 谷口山口"},
    {"eta", {"地形修正系数η", "η"}, FieldKind::kText, [](calc::Design& d) { return &d.wind.eta; },
     nullptr, kWindGlassOption | kMemberWindOption | kOnly55001,
     "X  terrain factor η (required unless 平坦; at least\n1.0, 0.75, 1.20 by topography)"},
    {"storeys", {"建筑层数", "层数"}, FieldKind::kText, [](calc::Design& d) { return &d.storeys; },
     nullptr, kWindGlassOption | kOnly55001 | kRequired | kNotPerType,
     "N  storeys of the building"},
    {"opening", {"开启方式", ""}, FieldKind::kText, [](calc::Design& d) { return &d.glass.opening; },
     nullptr, kWindGlassOption | kOnly55001 | kRequired,
     "KIND  固定, 内平开, 外平开, 推拉, 上悬, 内倒"},
    {"sill", {"玻璃底边离地", "底边离地"}, FieldKind::kText, [](calc::Design& d) { return &d.glass.sill; },
     nullptr, kWindGlassOption | kOnly55001 | kRequired,
     "MM  height of the glass's bottom edge above the\nfinished floor, mm"},
};

// The field of a key; nullptr for none.
inline const DesignField* FindDesignField(std::string_view key) {
  for (const DesignField& f : kDesignFields) {
    if (f.key == key) return &f;
  }
  return nullptr;
}

// A member dimension box: the key (the option of norquill-calc member) and
// the label of the member window above the box.
template <class Dimensions>
struct DimensionField {
  std::string_view key;
  std::string_view label;
  std::string Dimensions::*member;
};

inline constexpr DimensionField<calc::VerticalMemberTexts> kVerticalDimensions[] = {
    {"wsk1", "Wsk1", &calc::VerticalMemberTexts::wsk1},
    {"wsk2", "Wsk2", &calc::VerticalMemberTexts::wsk2},
    {"hsk", "Hsk", &calc::VerticalMemberTexts::hsk},
};
inline constexpr DimensionField<calc::HorizontalMemberTexts> kHorizontalDimensions[] = {
    {"wsk", "Wsk", &calc::HorizontalMemberTexts::wsk},
    {"hsk", "Hsk", &calc::HorizontalMemberTexts::hsk},
    {"hsk1", "Hsk1", &calc::HorizontalMemberTexts::hsk1},
};

inline constexpr std::string_view kDeflectionKey = "limit";
inline constexpr std::string_view kDeflectionLabel = "挠度限值";

// The profile cells by the columns of table xck: the key in the project
// file's profile object is the column's name, the schedule's column the
// option of norquill-calc member ("profile-id" for the record number).
inline std::string_view ProfileOption(std::size_t column) {
  return column == static_cast<std::size_t>(ProfileColumn::Id) ? "profile-id"
                                                                : kProfileColumns[column].cliOption;
}

// The two member kinds: the key of the member object in the project file,
// the prefix of its columns in a schedule and of its labels ("竖向Wsk1";
// the window's own caption of the choice, "坚向杆件", is taken as well).
struct MemberKindNames {
  std::string_view key;
  std::string_view prefix;
  std::array<std::string_view, 3> labelPrefixes;
  std::string_view caption;  // in messages
};

inline constexpr MemberKindNames kVerticalNames = {
    "vertical", "v-", {"竖向", "坚向", "坚向杆件"}, "竖向杆件"};
inline constexpr MemberKindNames kHorizontalNames = {
    "horizontal", "h-", {"横向", "横向杆件", ""}, "横向杆件"};

}  // namespace nq::project
