// What a JSON text read from a file must satisfy besides its grammar: no
// value nested deeper than a limit (a file of 100,000 opening brackets
// would otherwise exhaust the stack of whatever walks it), and no object
// that names a key twice (the JSON library keeps the last one silently, so
// the next save would drop the first one's contents).
#pragma once

#include <string_view>

#include "core/result.h"

namespace nq {

// Far deeper than any file this program writes (a project nests 5 levels).
inline constexpr int kMaxJsonDepth = 64;

// Fails with a Chinese reason (without the file name) for a value nested
// deeper than maxDepth arrays and objects, or a key given twice in one
// object (naming the key and where it is). Text that is not JSON passes:
// the parser that reads it afterwards names the place of the error.
Status CheckJsonStructure(std::string_view text, int maxDepth = kMaxJsonDepth);

}  // namespace nq
