// The edition of the codes a design is calculated by: GB50009-2001 (with
// the glass check of its time), GB50009-2012 (with JGJ102-2003 for the
// glass and a member deflection rule of JGJ 214-2010 or JGJ 102-2003), or
// GB 55001-2021, the general code that takes the loads of GB50009-2012 and
// sets its own partial factor, importance factor, gust factor floor and
// terrain factor over them.
#pragma once

#include <optional>
#include <string_view>

namespace nq::calc {

enum class CodeEdition { Gb2001, Gb2012, Gb55001 };

// "2001" / "2012" / "55001", as the command line and the JSON results name it.
inline std::string_view EditionYear(CodeEdition e) {
  switch (e) {
    case CodeEdition::Gb2012: return "2012";
    case CodeEdition::Gb55001: return "55001";
    case CodeEdition::Gb2001: break;
  }
  return "2001";
}
// "GB50009-2001" / "GB50009-2012" / "GB 55001-2021", as the parameter
// window lists it.
inline std::string_view EditionName(CodeEdition e) {
  switch (e) {
    case CodeEdition::Gb2012: return "GB50009-2012";
    case CodeEdition::Gb55001: return "GB 55001-2021";
    case CodeEdition::Gb2001: break;
  }
  return "GB50009-2001";
}
// The edition of a year or a name; nullopt for any other text.
inline std::optional<CodeEdition> EditionOf(std::string_view text) {
  if (text == "2001" || text == "GB50009-2001") return CodeEdition::Gb2001;
  if (text == "2012" || text == "GB50009-2012") return CodeEdition::Gb2012;
  if (text == "55001" || text == "GB 55001-2021") return CodeEdition::Gb55001;
  return std::nullopt;
}
// True for the editions whose loads are those of GB50009-2012.
inline bool LoadsBy2012(CodeEdition e) { return e != CodeEdition::Gb2001; }

}  // namespace nq::calc
