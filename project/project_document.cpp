#include "project/project_document.h"

#include <algorithm>
#include <set>

#include "export/report_records.h"

namespace nq::project {

namespace {

// "C1 推拉窗(数量 12)".
std::string TypeHeading(const WindowType& type) {
  std::string heading = type.id;
  if (!type.name.empty()) heading += " " + type.name;
  return heading + "(数量 " + std::to_string(type.count) + ")";
}

}  // namespace

exportdoc::ReportDocument ProjectDocument(const Project& project, const std::vector<TypeCheck>& checks,
                               const std::vector<bool>& chosen) {
  exportdoc::DocumentInput input;
  input.project = project.info;
  std::vector<std::string> editions;
  for (std::size_t i = 0; i < project.types.size() && i < checks.size(); ++i) {
    if (!chosen.empty() && (i >= chosen.size() || !chosen[i])) continue;
    const WindowType& type = project.types[i];
    const TypeCheck& check = checks[i];
    if (check.refusal) {
      input.notes.push_back(type.id + " 拒绝计算," + *check.refusal);
      continue;
    }
    const std::string edition(calc::EditionYear(check.windGlass.edition));
    if (std::find(editions.begin(), editions.end(), edition) == editions.end()) {
      editions.push_back(edition);
    }
    const std::string prefix = type.id + " ";
    exportdoc::ReportSectionInput wind;
    wind.name = type.id + "/fy";
    wind.heading = TypeHeading(type);
    wind.lines = check.windGlass.lines;
    wind.checks = exportdoc::SummaryRows(check.windGlass.checks, prefix);
    input.sections.push_back(std::move(wind));
    const struct {
      const std::optional<calc::MemberReport>& report;
      calc::MemberKind kind;
      exportdoc::Diagram diagram;
    } members[] = {{check.vertical, calc::MemberKind::Vertical, exportdoc::Diagram::kVertical},
                   {check.horizontal, calc::MemberKind::Horizontal, exportdoc::Diagram::kHorizontal}};
    for (const auto& m : members) {
      if (!m.report) continue;
      exportdoc::ReportSectionInput section;
      const std::string file = exportdoc::MemberKindReportName(m.kind);  // "gj-vertical.qvr"
      section.name = type.id + "/" + file.substr(0, file.rfind('.'));
      section.lines = m.report->lines;
      section.checks = exportdoc::SummaryRows(m.report->checks, prefix + exportdoc::MemberKindCaption(m.kind));
      section.hasDiagram = true;
      section.diagram = m.diagram;
      input.sections.push_back(std::move(section));
    }
  }
  // The codes of every edition the document's types follow, each once.
  std::set<std::string> seen;
  for (const std::string& edition : editions) {
    for (std::string& code : exportdoc::CodesOfEdition(edition)) {
      if (seen.insert(code).second) input.codes.push_back(std::move(code));
    }
  }
  return exportdoc::BuildReportDocument(input);
}

}  // namespace nq::project
