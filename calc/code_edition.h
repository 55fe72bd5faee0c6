// The edition of the load code a design is calculated by: GB50009-2001
// (with the glass check of its time) or GB50009-2012 (with JGJ102-2003 for
// the glass and a member deflection rule of JGJ 214-2010 or JGJ 102-2003).
#pragma once

#include <optional>
#include <string_view>

namespace nq::calc {

enum class CodeEdition { Gb2001, Gb2012 };

// "2001" / "2012", as the command line and the JSON results name it.
inline std::string_view EditionYear(CodeEdition e) {
  return e == CodeEdition::Gb2012 ? "2012" : "2001";
}
// "GB50009-2001" / "GB50009-2012", as the parameter window lists it.
inline std::string_view EditionName(CodeEdition e) {
  return e == CodeEdition::Gb2012 ? "GB50009-2012" : "GB50009-2001";
}
// The edition of a year or a name; nullopt for any other text.
inline std::optional<CodeEdition> EditionOf(std::string_view text) {
  if (text == "2001" || text == "GB50009-2001") return CodeEdition::Gb2001;
  if (text == "2012" || text == "GB50009-2012") return CodeEdition::Gb2012;
  return std::nullopt;
}

}  // namespace nq::calc
