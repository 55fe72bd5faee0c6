// Compiled, not run: with DISCARD defined, a call whose Result or Status
// is dropped must not compile under -Werror=unused-result (the build test
// expects that compile to fail); without it the same file compiles, so the
// failure is the dropped result and nothing else.
#include <string>

#include "core/result.h"

namespace {

nq::Status Save() { return nq::Status::Fail(nq::ErrorKind::kFile, "无法写入"); }
nq::Result<int> Count() { return nq::Result<int>::Ok(1); }

}  // namespace

int main() {
#ifdef DISCARD_STATUS
  Save();
#endif
#ifdef DISCARD_RESULT
  Count();
#endif
  const nq::Status saved = Save();
  const nq::Result<int> counted = Count();
  return saved || !counted ? 1 : 0;
}
