#include "cli/db_option.h"

#include <iostream>

#include "data/database.h"

namespace nq::cli {

Status OpenDatabaseFromArgs(const ParsedArgs& args) {
  Status opened;
  if (auto db = args.Get("db")) {
    if (db->empty()) return UsageProblem("选项 --db 缺少取值");
    opened = db::EnsureConnectionOpen(*db);
  } else {
    opened = db::EnsureConnectionOpen();
  }
  if (!opened) return Status::Fail(ErrorKind::kDatabase, opened.error);
  // The upgrade of an older file, or a newer file opened read-only.
  if (auto notice = db::TakeConnectionNotice(); !notice.text.empty()) {
    std::cerr << "norquill-calc: " << notice.text << '\n';
  }
  return Status::Ok();
}

int OpenDatabaseForCommand(const ParsedArgs& args) {
  if (const Status empty = RejectEmpty(args, {"db"}); !empty) return UsageError(empty);
  if (const Status opened = OpenDatabaseFromArgs(args); !opened) {
    std::cerr << "norquill-calc: " << opened.error << '\n';
    return kExitFailure;
  }
  return kExitOk;
}

}  // namespace nq::cli
