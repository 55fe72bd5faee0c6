#include "cli/db_option.h"

#include <iostream>

#include "data/database.h"

namespace nq::cli {

bool OpenDatabaseFromArgs(const ParsedArgs& args, std::string* error) {
  Status opened;
  if (auto db = args.Get("db")) {
    if (db->empty()) {
      *error = "选项 --db 缺少取值";
      return false;
    }
    opened = db::EnsureConnectionOpen(*db);
  } else {
    opened = db::EnsureConnectionOpen();
  }
  if (!opened) {
    *error = opened.error;
    return false;
  }
  // The upgrade of an older file, or a newer file opened read-only.
  if (auto notice = db::TakeConnectionNotice(); !notice.text.empty()) {
    std::cerr << "norquill-calc: " << notice.text << '\n';
  }
  return true;
}

int OpenDatabaseForCommand(const ParsedArgs& args) {
  std::string error;
  if (!RejectEmpty(args, {"db"}, &error)) return UsageError(error);
  if (!OpenDatabaseFromArgs(args, &error)) {
    std::cerr << "norquill-calc: " << error << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace nq::cli
