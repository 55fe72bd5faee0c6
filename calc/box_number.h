// The number of a box, read with the box's own unit allowed after it:
// "1400mm" in a box of mm as "80m" in the height box. A number followed by
// another unit of the same quantity ("1.4m" in a box of mm) is refused with
// the box's unit and the value meant.
#pragma once

#include <string>

#include "calc/refusal.h"
#include "core/number_text.h"

namespace nq::calc {

// The units the boxes are typed in.
enum class BoxUnit {
  None,        // a coefficient or factor: no unit
  Millimetre,  // mm (毫米)
  Metre,       // m (米)
  Pressure,    // N/m^2 (Pa)
  Stress,      // N/mm^2 (MPa)
  Cm4,         // cm^4
  Cm3,         // cm^3
  Storeys,     // 层
  Years,       // 年
};

// The unit as messages name it ("mm", "N/m^2"); "" for None.
std::string_view BoxUnitName(BoxUnit unit);

// The value of a box's text with its unit, or the refusal: NotANumber, or a
// unit slip ("玻璃宽的单位是mm: 1.4 m 应输入 1400").
Result<double> ReadBoxNumber(std::string_view text, Precision precision,
                                            const std::string& field, BoxUnit unit);

// The text of a box as a report writes it: full-width digits and signs as
// their ASCII forms, and the box's own unit after a number left out (the
// report writes the unit itself). A text without either stays as it is.
std::string BoxNumberText(std::string_view text, BoxUnit unit);

}  // namespace nq::calc
