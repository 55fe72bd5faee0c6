// The project file reader with any text (up to 1 MB). Properties: a
// refusal says why in valid UTF-8; an accepted project, saved, opens again
// and saves to the same text (nothing is lost or changed by a round trip,
// unknown keys included).
#include <cstdint>
#include <string>
#include <string_view>

#include "project/project_file.h"
#include "tests/fuzz/fuzz_support.h"

using nq::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const nq::Result<nq::project::Project> parsed = nq::project::ParseProject(text);
  if (!parsed) {
    Require(!parsed.error.empty(), "a refused project file says why");
    Require(nq::fuzz::IsUtf8(parsed.error), "the reason is valid UTF-8", parsed.error);
    return 0;
  }
  const std::string saved = nq::project::ProjectText(*parsed.value);
  Require(nq::fuzz::IsUtf8(saved), "a saved project is valid UTF-8", saved);
  const nq::Result<nq::project::Project> reopened = nq::project::ParseProject(saved);
  Require(reopened.value.has_value(), "a saved project opens again", reopened.error);
  Require(nq::project::ProjectText(*reopened.value) == saved, "a saved project saves to the same text",
          saved);
  return 0;
}
