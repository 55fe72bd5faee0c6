// The names a refusal gives the wind and glass inputs of a design ("“基本风压”
// 必须大于0"): each input's own name, the one its message speaks of.
#pragma once

namespace nq::calc::fields {

inline constexpr const char* kPressure = "基本风压";
inline constexpr const char* kShape = "体型系数";
inline constexpr const char* kHeight = "计算处标高";
inline constexpr const char* kWidth = "玻璃宽";
inline constexpr const char* kGlassHeight = "玻璃高";
inline constexpr const char* kOuterThickness = "外片玻璃厚度";
inline constexpr const char* kInnerThickness = "内片玻璃厚度";
inline constexpr const char* kReturnPeriod = "重现期";
inline constexpr const char* kTerrain = "地面类型";
inline constexpr const char* kCategory = "玻璃类别";
inline constexpr const char* kOuterType = "外片玻璃种类";
inline constexpr const char* kInnerType = "内片玻璃种类";
inline constexpr const char* kSafetyClass = "安全等级";
inline constexpr const char* kTopography = "地形";
inline constexpr const char* kEta = "地形修正系数η";
inline constexpr const char* kStoreys = "建筑层数";
inline constexpr const char* kOpening = "开启方式";
inline constexpr const char* kSill = "玻璃底边离地";

}  // namespace nq::calc::fields
