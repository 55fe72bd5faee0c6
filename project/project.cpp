/*
 * Rules for the ids of a project's window types (validity, lookup, numbering of copies) and the
 * spreading of the building's storeys to them; ids are compared byte for byte, except against the
 * names of the batch's own files.
 */
#include "project/project.h"

#include <algorithm>

#include "project/batch.h"
#include "project/project_lock.h"

namespace nq::project {

namespace {

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  // The size test has to come first, since std::equal reads as many characters of b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::string IdProblem(std::string_view id) {
  if (id.empty()) return "编号不能为空";
  if (id == "." || id == "..") return "编号不能是“.”或“..”";
  if (id.size() > 64) return "编号不能超过64个字节";
  for (const char c : id) {
    if (c == '/' || c == '\\') return "编号不能含有“/”或“\\”";
    // The cast keeps the bytes of Chinese UTF-8 text (0x80 and up) from being negative where char
    // is signed, which would refuse them as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "编号不能含有控制字符";
  }
  // The batch's own files beside the types' folders (also where a file
  // system does not tell capitals from small letters).
  for (std::string_view own : {std::string_view(kSummaryFile), std::string_view(kBatchLockFile)}) {
    if (SameIgnoringAsciiCase(id, own)) {
      return "编号不能是“" + std::string(id) + "”(批量校核的输出文件夹中的文件用这个名字)";
    }
  }
  return "";
}

void ShareStoreys(Project& project) {
  for (WindowType& type : project.types) type.design.storeys = project.info.storeys;
}

int FindType(const Project& project, std::string_view id) {
  for (std::size_t i = 0; i < project.types.size(); ++i) {
    if (project.types[i].id == id) return static_cast<int>(i);
  }
  return -1;
}

std::string UnusedId(const Project& project, std::string_view base) {
  if (FindType(project, base) < 0) return std::string(base);
  // A copy of a copy is numbered after the first: "C1-2" gives "C1-3".
  if (const std::size_t dash = base.rfind('-');
      dash != std::string_view::npos && dash + 1 < base.size() && dash > 0 &&
      base.find_first_not_of("0123456789", dash + 1) == std::string_view::npos) {
    // A leading dash is not taken for a suffix: a "-2" already in use stays whole and gives
    // "-2-2".
    base = base.substr(0, dash);
  }
  for (int n = 2;; ++n) {
    std::string id = std::string(base) + "-" + std::to_string(n);
    if (FindType(project, id) < 0) return id;
  }
}

}  // namespace nq::project
