// The project named on the 计算书's cover and in its 工程概况: section
// [project] of the settings file (keys name, number, site, client, design,
// designer, checker, approver, authorizer, date, storeys).
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "core/result.h"

namespace nq::exportdoc {

struct ProjectInfo {
  std::string name;        // 工程名称
  std::string site;        // 工程地点
  std::string client;      // 建设单位
  std::string designer;    // 计算
  std::string checker;     // 校对
  std::string approver;    // 审核
  std::string date;        // 日期
  std::string number;      // 工程编号
  std::string design;      // 设计单位
  std::string authorizer;  // 审定
  std::string storeys;     // 建筑层数 (工程概况; GB 55001-2021's safety-glass rule)
};

// 建筑层数's key (settings file, project file, `norquill-calc export
// --storeys`) and caption.
inline constexpr const char* kStoreysKey = "storeys";
inline constexpr const char* kStoreysCaption = "建筑层数";

// One field of the project: its settings key, its caption on the cover
// and in the 工程信息 dialog, its member, the option of `norquill-calc
// export`, the object name of its box in the 工程信息 dialog, whether the
// cover shows it and whether it has room for a signature there.
struct ProjectField {
  const char* key;
  const char* caption;
  std::string ProjectInfo::*member;
  const char* option;
  const char* box;
  bool onCover;
  bool signed_;
};

// The cover's fields in cover order (建筑层数, not on the cover, is kept
// beside them under kStoreysKey).
const std::vector<ProjectField>& ProjectFields();

inline constexpr const char* kProjectSection = "project";

// The date as the cover shows it: "2026年12月20日" (local time).
std::string CoverDate(std::time_t when);

// The fields as stored in the settings file; an empty or missing date is
// today's. A field too long for the file is left empty, never cut.
ProjectInfo ReadProjectInfo(const std::string& ini_path);

// Stores every field; fails with a Chinese message when the file cannot be
// written (the fields written before the failure stay written).
Status WriteProjectInfo(const std::string& ini_path, const ProjectInfo& info);

}  // namespace nq::exportdoc
