#include "cli/db_option.h"

#include <iostream>

#include "data/database.h"

namespace nq::cli {

bool OpenDatabaseFromArgs(const ParsedArgs& args, std::string* error) {
  bool ok;
  if (auto db = args.Get("db")) {
    if (db->empty()) {
      *error = "选项 --db 缺少取值";
      return false;
    }
    ok = db::EnsureConnectionOpen(*db, error);
  } else {
    ok = db::EnsureConnectionOpen(error);
  }
  // The upgrade of an older file, or a newer file opened read-only.
  if (ok) {
    if (auto notice = db::TakeConnectionNotice(); !notice.text.empty()) {
      std::cerr << "norquill-calc: " << notice.text << '\n';
    }
  }
  return ok;
}

}  // namespace nq::cli
