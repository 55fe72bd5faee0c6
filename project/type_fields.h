// The inputs of a window type by name: the key of the project file and of
// a schedule's header (the long option names of norquill-calc wind-glass
// and member) and the labels the windows show, which a schedule may use as
// its header instead.
#pragma once

#include <array>
#include <iterator>
#include <string>
#include <string_view>

#include "calc/window_labels.h"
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
    {"edition", {"规范版本", "版本"}, &WindowType::edition},
    {"region", {"地区选择", "地区"}, &WindowType::region},
    {"pressure", {calc::labels::kPressure, ""}, &WindowType::pressure},
    {"terrain", {calc::labels::kTerrain, ""}, &WindowType::terrain},
    {"shape", {calc::labels::kShape, ""}, &WindowType::shape},
    {"height", {calc::labels::kHeight, "标高"}, &WindowType::height},
    {"glass", {calc::labels::kCategory, ""}, &WindowType::glass},
    {"width", {calc::labels::kWidth, ""}, &WindowType::width},
    {"glass-height", {calc::labels::kGlassHeight, ""}, &WindowType::glassHeight},
    {"outer-type", {calc::labels::kOuterType, ""}, &WindowType::outerType},
    {"outer-thickness", {calc::labels::kOuterThickness, ""}, &WindowType::outerThickness},
    {"inner-type", {calc::labels::kInnerType, ""}, &WindowType::innerType},
    {"inner-thickness", {calc::labels::kInnerThickness, ""}, &WindowType::innerThickness},
    {"return-period", {calc::labels::kReturnPeriod, ""}, &WindowType::returnPeriod},
};

// The two minimum check boxes: 0 or 1 in a schedule, true or false in the
// project file.
struct TypeFlagField {
  std::string_view key;
  std::array<std::string_view, 2> labels;
  bool WindowType::*member;
};

inline constexpr TypeFlagField kTypeFlagFields[] = {
    {"min075", {"小于750N/m^2时,按750N/m^2取", "最小750"}, &WindowType::min075},
    {"min100", {"小于1000N/m^2时,按1000N/m^2取", "最小1000"}, &WindowType::min100},
    {"internal", {"考虑内压", "内压"}, &WindowType::internalPressure},
};

// 数量: a whole number of at least 0.
inline constexpr std::string_view kCountKey = "count";
inline constexpr std::array<std::string_view, 2> kCountLabels = {"数量", "樘数"};

// A member dimension box: the option of norquill-calc member and the label
// of the member window above the box.
template <class Dimensions>
struct DimensionField {
  std::string_view key;
  std::string_view label;
  std::string Dimensions::*member;
};

inline constexpr DimensionField<calc::VerticalMemberTexts> kVerticalDimensions[] = {
    {"wsk1", "Wsk1", &calc::VerticalMemberTexts::Wsk1},
    {"wsk2", "Wsk2", &calc::VerticalMemberTexts::Wsk2},
    {"hsk", "Hsk", &calc::VerticalMemberTexts::Hsk},
};
inline constexpr DimensionField<calc::HorizontalMemberTexts> kHorizontalDimensions[] = {
    {"wsk", "Wsk", &calc::HorizontalMemberTexts::Wsk},
    {"hsk", "Hsk", &calc::HorizontalMemberTexts::Hsk},
    {"hsk1", "Hsk1", &calc::HorizontalMemberTexts::Hsk1},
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
