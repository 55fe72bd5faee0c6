// The window schedule (a spreadsheet's CSV file, up to 1 MB) read into
// window types, with a database of one region and one profile. Properties:
// types come only without problems; each problem names a row of the file
// and says why in valid UTF-8; every type taken has an id that can name its
// folder and passes its own checks (nothing refused is imported).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/csv_file.h"
#include "project/batch.h"
#include "project/schedule_import.h"
#include "tests/fuzz/fuzz_support.h"

using nq::fuzz::Require;

namespace {

const nq::SectionProfile kProfile = {"7",     "铝合金型材", "6063-T5 矩形管", "80×50×2.0", "70000", "85.5",
                                     "45.06", "11.26",      "49.6",           "4",         "6.79"};

nq::project::ScheduleLookups Lookups() {
  using Found = nq::Result<std::optional<nq::SectionProfile>>;
  nq::project::ScheduleLookups l;
  l.profileById = [](std::string_view id) {
    return id == "7" ? Found::Ok(kProfile) : Found::Ok(std::nullopt);
  };
  l.profileByCode = [](std::string_view lb, std::string_view xl, std::string_view dh) {
    return lb == kProfile[1] && xl == kProfile[2] && dh == kProfile[3] ? Found::Ok(kProfile)
                                                                       : Found::Ok(std::nullopt);
  };
  l.regionPressure = [](std::string_view region) {
    using Pressure = nq::Result<std::optional<std::string>>;
    return region == "北京" ? Pressure::Ok("450") : Pressure::Ok(std::nullopt);
  };
  return l;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const nq::Result<nq::csv::CsvDocument> doc = nq::csv::ParseCsv(bytes);
  if (!doc) {
    Require(nq::fuzz::IsUtf8(doc.error), "a refused file's reason is valid UTF-8", doc.error);
    return 0;
  }
  static const nq::project::ScheduleLookups lookups = Lookups();
  const nq::project::ScheduleResult read = nq::project::ReadSchedule(*doc.value, lookups);
  Require(read.databaseError.empty(), "the lookups never fail here", read.databaseError);
  Require(read.types.empty() || read.problems.empty(), "types are taken only without problems");
  const int rows = static_cast<int>(doc.value->rows.size());
  for (const nq::project::ScheduleProblem& p : read.problems) {
    Require(p.row >= 1 && p.row <= std::max(rows, 1), "a problem names a row of the file", p.Text());
    Require(!p.reason.empty(), "a problem says why", p.Text());
    Require(nq::fuzz::IsUtf8(p.Text()), "a problem is valid UTF-8", p.Text());
  }
  for (const nq::project::WindowType& type : read.types) {
    Require(nq::project::IdProblem(type.id).empty(), "an imported id can name a folder", type.id);
    const nq::project::TypeCheck check = nq::project::CheckWindowType(type);
    Require(!check.refusal, "an imported type passes its checks", check.refusal.value_or(""));
  }
  return 0;
}
