/*
 * Reads the text of an input box as a number in the box's own unit and shows how to name that
 * unit. UnitsOf maps a BoxUnit to a name and two tables: the spellings accepted after the number,
 * and other units with their conversion factors. A read tries the accepted spellings first and
 * returns the value unscaled. When that fails, it tries the other units, just to word a refusal
 * that states the converted value.
 */
#include "calc/box_number.h"

#include <array>
#include <span>

namespace nq::calc {
namespace {

// Another unit of a box's quantity and what one of it is in the box's unit.
struct OtherUnit {
  std::string_view spelling;
  double inBoxUnit;
};

// The spans point into the constexpr tables below, which live as long as the program, so a
// BoxUnits can be returned by value and kept.
struct BoxUnits {
  std::string_view name;
  std::span<const std::string_view> spellings;  // taken after the number
  std::span<const OtherUnit> others;            // refused, naming the value meant
};

constexpr std::array<std::string_view, 2> kMillimetre = {"mm", "毫米"};
// The factor multiplies the typed number: 1.4 with "m" in a millimetre box gives 1.4 × 1000 = 1400
// for the message.
constexpr std::array<OtherUnit, 4> kNotMillimetre = {
    {{"cm", 10.0}, {"厘米", 10.0}, {"m", 1000.0}, {"米", 1000.0}}};
constexpr std::array<std::string_view, 2> kMetre = {"m", "米"};
constexpr std::array<OtherUnit, 4> kNotMetre = {
    {{"mm", 0.001}, {"毫米", 0.001}, {"cm", 0.01}, {"厘米", 0.01}}};
constexpr std::array<std::string_view, 4> kPressure = {"N/m^2", "N/m²", "N/㎡", "Pa"};
constexpr std::array<OtherUnit, 4> kNotPressure = {
    {{"kN/m^2", 1000.0}, {"kN/m²", 1000.0}, {"kN/㎡", 1000.0}, {"kPa", 1000.0}}};
constexpr std::array<std::string_view, 3> kStress = {"N/mm^2", "N/mm²", "MPa"};
constexpr std::array<OtherUnit, 3> kNotStress = {{{"kN/mm^2", 1000.0}, {"kN/mm²", 1000.0}, {"GPa", 1000.0}}};
constexpr std::array<std::string_view, 2> kCm4 = {"cm^4", "cm⁴"};
constexpr std::array<OtherUnit, 2> kNotCm4 = {{{"mm^4", 1e-4}, {"mm⁴", 1e-4}}};
constexpr std::array<std::string_view, 2> kCm3 = {"cm^3", "cm³"};
constexpr std::array<OtherUnit, 2> kNotCm3 = {{{"mm^3", 1e-3}, {"mm³", 1e-3}}};
constexpr std::array<std::string_view, 1> kStoreys = {"层"};
constexpr std::array<std::string_view, 1> kYears = {"年"};

// None yields an empty name and no spellings, so a coefficient box accepts no unit from these
// tables.
BoxUnits UnitsOf(BoxUnit unit) {
  switch (unit) {
    case BoxUnit::Millimetre: return {"mm", kMillimetre, kNotMillimetre};
    case BoxUnit::Metre: return {"m", kMetre, kNotMetre};
    case BoxUnit::Pressure: return {"N/m^2", kPressure, kNotPressure};
    case BoxUnit::Stress: return {"N/mm^2", kStress, kNotStress};
    case BoxUnit::Cm4: return {"cm^4", kCm4, kNotCm4};
    case BoxUnit::Cm3: return {"cm^3", kCm3, kNotCm3};
    case BoxUnit::Storeys: return {"层", kStoreys, {}};
    case BoxUnit::Years: return {"年", kYears, {}};
    case BoxUnit::None: break;
  }
  return {};
}

}  // namespace

std::string_view BoxUnitName(BoxUnit unit) { return UnitsOf(unit).name; }

Result<double> ReadBoxNumber(std::string_view text, Precision precision,
                                            const std::string& field, BoxUnit unit) {
  const BoxUnits units = UnitsOf(unit);
  if (const std::optional<NumberWithUnit> v = ParseNumberAndUnit(text, precision, units.spellings)) {
    return v->value;
  }
  // Four is the length of the longest table of other units. A longer table needs a larger array,
  // because the span below takes its length from the table.
  std::array<std::string_view, 4> others{};
  for (std::size_t i = 0; i < units.others.size() && i < others.size(); ++i) others[i] = units.others[i].spelling;
  const std::span<const std::string_view> otherSpellings(others.data(), units.others.size());
  // Read as a double whatever precision the box asks for, since this value goes into the message
  // and is not returned.
  if (const std::optional<NumberWithUnit> v = ParseNumberAndUnit(text, Precision::Double, otherSpellings)) {
    for (const OtherUnit& other : units.others) {
      if (other.spelling != v->unit) continue;
      return UnitSlip(field, std::string(units.name), FormatGeneral(v->value, Precision::Double),
                      std::string(other.spelling), FormatGeneral(v->value * other.inBoxUnit, Precision::Double));
    }
  }
  return NotANumber(field);
}

std::string BoxNumberText(std::string_view text, BoxUnit unit) {
  std::string narrow = NarrowNumberText(text);
  const std::optional<NumberWithUnit> v = ParseNumberAndUnit(narrow, Precision::Double, UnitsOf(unit).spellings);
  if (!v || v->unit.empty()) return narrow;
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!narrow.empty() && blank(narrow.back())) narrow.pop_back();
  // The cut is made from the end, so trailing blanks have to go first. "1400 mm " becomes "1400
  // mm", then "1400 ", and the second trim leaves "1400".
  narrow.resize(narrow.size() - v->unit.size());
  while (!narrow.empty() && blank(narrow.back())) narrow.pop_back();
  return narrow;
}

}  // namespace nq::calc
