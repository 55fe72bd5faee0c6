#include "cli/db_option.h"

#include "data/database.h"

namespace nq::cli {

bool OpenDatabaseFromArgs(const ParsedArgs& args, std::string* error) {
  if (auto db = args.Get("db")) {
    if (db->empty()) {
      *error = "选项 --db 缺少取值";
      return false;
    }
    return db::EnsureConnectionOpen(*db, error);
  }
  return db::EnsureConnectionOpen(error);
}

}  // namespace nq::cli
