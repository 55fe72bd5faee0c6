// The report lines of a window checked by its elevation: the table of
// every bar and pane, the derivation of one bar (where it stands, what it
// carries, its subordinate area and wind load, the largest moment, shear
// and deflection, each profile's checks) and of one pane (its size and
// glass, the glass check of the edition, the safety-glass rules), and what
// the check leaves out. The 计算书, the batch's report files and the
// window editor show these.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "calc/elevation.h"
#include "calc/report_line.h"
#include "calc/window_check.h"

namespace nq::calc {

// One line a bar, then one a pane: id, span or size, area, M, σ/fa, τ/[τ],
// u/[u] and the verdict; the governing ones named after them
// (RenderWindowVerdict).
void RenderWindowTable(const WindowResult& r, ReportLines& lines);
// The governing bar of each kind and pane, and the window's verdict.
void RenderWindowVerdict(const WindowResult& r, ReportLines& lines);

// The same table as cells, for a document's table: a header row, then a
// row a bar and a row a pane, each with its verdict (a pane's σ/fg in the
// strength column, its deflection ratio in the deflection column, "—" where
// a pane has no value).
struct WindowTableRow {
  std::vector<std::string> cells;
  bool ok = true;
};
std::vector<WindowTableRow> WindowTableRows(const WindowResult& r);

// The derivation of bar `bar` (an index into r.bars); the profiles are the
// elevation's.
void RenderWindowBar(const Elevation& elevation, const WindowResult& r, std::size_t bar, ReportLines& lines);

// The derivation of pane `pane` (an index into r.panes).
void RenderWindowPane(const WindowResult& r, std::size_t pane, ReportLines& lines);

// What the check of a window does not cover.
void RenderWindowScope(ReportLines& lines);

}  // namespace nq::calc
