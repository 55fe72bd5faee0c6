/*
 * Moves the project's details between the settings file and a ProjectInfo, with one table of
 * fields behind both directions. Reading and writing loop over that table and follow its member
 * pointers, so a row added there is loaded, length-checked and stored without further code. The
 * storey count has no row and is handled by hand beside each loop.
 */
#include "export/project_info.h"

#include "core/ini_file.h"

namespace nq::exportdoc {

const std::vector<ProjectField>& ProjectFields() {
  // The row order matters: the cover and the project overview list the fields by walking this
  // table. Each row is filled by position, so its values must follow the member order of
  // ProjectField.
  static const std::vector<ProjectField> fields = {
      {"name", "工程名称", &ProjectInfo::name, "project-name", "ProjectName", true, false},
      {"number", "工程编号", &ProjectInfo::number, "project-number", "ProjectNumber", true, false},
      {"site", "工程地点", &ProjectInfo::site, "site", "ProjectSite", true, false},
      {"client", "建设单位", &ProjectInfo::client, "client", "ProjectClient", true, false},
      {"design", "设计单位", &ProjectInfo::design, "design-office", "ProjectDesignOffice", true, false},
      {"designer", "计算", &ProjectInfo::designer, "designer", "ProjectDesigner", true, true},
      {"checker", "校对", &ProjectInfo::checker, "checker", "ProjectChecker", true, true},
      {"approver", "审核", &ProjectInfo::approver, "approver", "ProjectApprover", true, true},
      {"authorizer", "审定", &ProjectInfo::authorizer, "authorizer", "ProjectAuthorizer", true, true},
      {"date", "日期", &ProjectInfo::date, "date", "ProjectDate", true, false},
  };
  return fields;
}

std::string CoverDate(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // tm_year counts from 1900 and tm_mon from 0: for 20 December 2026 they hold 126 and 11, which
  // the additions turn into 2026 and 12.
  return std::to_string(local.tm_year + 1900) + "年" + std::to_string(local.tm_mon + 1) + "月" +
         std::to_string(local.tm_mday) + "日";
}

ProjectInfo ReadProjectInfo(const std::string& ini_path) {
  ProjectInfo info;
  for (const ProjectField& field : ProjectFields()) {
    info.*field.member = ReadIniValue(ini_path, kProjectSection, field.key);
  }
  info.storeys = ReadIniValue(ini_path, kProjectSection, kStoreysKey);
  // The filled-in date lives only in the returned copy. Until a date is stored, each read gives
  // the current day.
  if (info.date.empty()) info.date = CoverDate(std::time(nullptr));
  return info;
}

Status WriteProjectInfo(const std::string& ini_path, const ProjectInfo& info) {
  // Every field is checked before the first is written: a field the file
  // cannot hold whole is refused, not cut.
  for (const ProjectField& field : ProjectFields()) {
    if (!IniValueFits(info.*field.member)) {
      return Status::Refused(field.caption, std::string("“") + field.caption +
                                                "”太长(设置文件最多保存" +
                                                std::to_string(kIniValueMaxBytes) + "字节),请改短");
    }
  }
  // This check stands before the write loop as well, so an overlong storey count is refused while
  // the file is still untouched.
  if (!IniValueFits(info.storeys)) {
    return Status::Refused(kStoreysCaption, std::string("“") + kStoreysCaption + "”太长(设置文件最多保存" +
                                                std::to_string(kIniValueMaxBytes) + "字节),请改短");
  }
  for (const ProjectField& field : ProjectFields()) {
    if (!WriteIniValue(ini_path, kProjectSection, field.key, info.*field.member)) {
      return Status::Fail(ErrorKind::kFile, "无法写入设置文件 " + ini_path + " 的工程信息");
    }
  }
  if (!WriteIniValue(ini_path, kProjectSection, kStoreysKey, info.storeys)) {
    return Status::Fail(ErrorKind::kFile, "无法写入设置文件 " + ini_path + " 的工程信息");
  }
  return Status::Ok();
}

}  // namespace nq::exportdoc
