// The results a project keeps of its types' checks (TypeResult of
// project/project.h): what the project table shows of a check, and the
// stamp of the inputs the check read, by which a kept result is shown only
// while it still belongs to the type's inputs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/check_record.h"
#include "calc/wind_glass.h"
#include "project/batch.h"
#include "project/project.h"

namespace nq::project {

// The stamp of everything the check of project.types[index] reads: every
// input of its design (its edition; by GB 55001-2021 also that edition's
// inputs and the building's storeys),
// its members' dimensions, deflection rules and profile values, its
// elevation with the values of every profile it names, and whether its id
// can name it in a batch (a usable id, not that of an earlier type). The
// type's name, count and note are not part of it. 32 hexadecimal digits.
std::string InputStamp(const Project& project, std::size_t index);
// The stamps of every type, in project order (the ids looked at once).
std::vector<std::string> InputStamps(const Project& project);

// The verdict of a list of checks: all of them pass, the largest ratio
// but that of the safety-glass rules, and whether those fail.
PartVerdict VerdictOf(const calc::CheckList& checks, std::string item = {});

// The design Wk as the report writes it (three decimals: of the double wk
// by 2012 and GB 55001-2021, of the single design Wk by 2001).
std::string WkAsReported(const calc::WindGlassReport& report);

// What the project table shows of the check of a type, with the stamp of
// the inputs it was made from. A type checked by its elevation gives its
// governing pane, mullion and transom with their ids.
TypeResult ResultOf(const WindowType& type, const TypeCheck& check, std::string stamp);

// The type's kept result while it belongs to inputs of that stamp, else
// nullptr.
inline const TypeResult* HeldResult(const WindowType& type, std::string_view stamp) {
  return type.result && type.result->stamp == stamp ? &*type.result : nullptr;
}

// Drops every kept result that does not belong to its type's inputs.
void DropStaleResults(Project& project);

}  // namespace nq::project
