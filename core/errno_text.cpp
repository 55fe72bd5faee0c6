#include "core/errno_text.h"

#include <cerrno>
#include <cstring>
#include <iterator>

namespace nq {

namespace {

// One row an error number: its reason for each action; nullptr where that
// action has no wording of its own (the number, or the system's text, is
// given instead).
struct ErrnoRow {
  int err;
  const char* write;
  const char* access;
  const char* read;
  const char* start;
};

constexpr ErrnoRow kErrnoTable[] = {
    {EACCES, "没有写入权限", "没有访问权限", "没有读取权限", "没有执行权限"},
    {EPERM, "没有写入权限", "没有访问权限", nullptr, nullptr},
    {EROFS, "磁盘为只读", "文件系统是只读的", nullptr, nullptr},
    {ENOSPC, "磁盘空间不足", "磁盘空间不足", nullptr, nullptr},
    {EDQUOT, "磁盘空间不足", "磁盘空间不足", nullptr, nullptr},
    {ENOENT, "文件夹不存在", "文件夹不存在", nullptr, "找不到该程序"},
    {ENOTDIR, "路径中有同名的文件", "路径中有一项不是文件夹", nullptr, nullptr},
    {EISDIR, "已有同名的文件夹", nullptr, "这是一个文件夹", nullptr},
    {ENAMETOOLONG, "文件名太长", "路径太长", nullptr, nullptr},
    {EFBIG, "文件超过了允许的大小", nullptr, nullptr, nullptr},
    {EIO, "磁盘读写错误", "读写磁盘出错", nullptr, nullptr},
    {ENOEXEC, nullptr, nullptr, nullptr, "不是可执行的程序"},
    {ENOMEM, nullptr, nullptr, nullptr, "内存不足"},
    {E2BIG, nullptr, nullptr, nullptr, "参数过长"},
    {ELOOP, "符号链接的层数过多", "符号链接的层数过多", "符号链接的层数过多", nullptr},
    {kErrReadOnlyFile, "文件是只读的,不予覆盖", "文件是只读的", nullptr, nullptr},
    {kErrNotRegularFile, "不是普通文件(是设备、管道或套接字),不予覆盖",
     "不是普通文件(是设备、管道或套接字)", "不是普通文件(是设备、管道或套接字)", nullptr},
    {kErrFileTooLarge, "文件太大", "文件太大", "文件太大", nullptr},
};

const char* Wording(const ErrnoRow& row, FileAction action) {
  switch (action) {
    case FileAction::Write:
      return row.write;
    case FileAction::Access:
      return row.access;
    case FileAction::Read:
      return row.read;
    case FileAction::Start:
      return row.start;
  }
  return nullptr;
}

}  // namespace

std::string ErrnoReason(int err, FileAction action) {
  for (const ErrnoRow& row : kErrnoTable) {
    if (row.err != err) continue;
    if (const char* text = Wording(row, action)) return text;
    break;
  }
  if (action == FileAction::Access) return std::strerror(err);
  return "错误代码 " + std::to_string(err);
}

std::string FileErrorReason(int err) { return ErrnoReason(err, FileAction::Write); }

}  // namespace nq
