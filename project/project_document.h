// The 计算书 of a project: the cover with the project's information, the
// codes of the editions its types follow, one summary table with a row per
// type and check, then the full report sections of every type (or of the
// types chosen), each type headed by its 编号, 名称 and 数量.
#pragma once

#include <vector>

#include "export/report_document.h"
#include "project/batch.h"
#include "project/project.h"

namespace nq::project {

// What the document holds besides what it always does.
struct ProjectDocumentOptions {
  // Of a type checked by its elevation, the derivation of every bar and
  // every pane instead of the governing mullion's and transom's alone.
  bool allDerivations = false;
};

// checks: the checks of project.types, in the same order, with their report
// lines. chosen: which types the document holds (empty: all of them). A
// refused type has no section; a note under the summary names it.
exportdoc::ReportDocument ProjectDocument(const Project& project, const std::vector<TypeCheck>& checks,
                                          const std::vector<bool>& chosen = {},
                                          const ProjectDocumentOptions& options = {});

}  // namespace nq::project
