// The steps of report section 一 (the wind load) that the GB50009-2012
// and the GB 55001-2021 sections write alike; each section is these steps
// with its own texts and its own gust factor step between them.
#pragma once

#include "calc/report_line.h"
#include "calc/wind_load_2012.h"

namespace nq::calc {

// "基本参数: …" and a blank line.
void RenderWindParameters(const Wind2012Result& r, ReportOut lines);
// The headings of section 一 and step (1), the return period and the
// formula of Wk (the edition's own).
void RenderWindLoadHead(const Wind2012Result& r, ReportOut lines, Piece formula);
// Wo as typed, where it is taken from, and the raise to the minimum.
void RenderBasicPressure(const Wind2012Result& r, ReportOut lines, Piece source, Piece raised);
// Z, the terrain category and z, then μz with its formula and values.
void RenderHeightFactor(const Wind2012Result& r, ReportOut lines, Piece zBar, Piece muz);
// μsl, the internal pressure and μs.
void RenderShapeFactor(const Wind2012Result& r, ReportOut lines, Piece mus);
// Wk from its factors (with η by GB 55001-2021), and the minimums.
void RenderWindLoadValue(const Wind2012Result& r, ReportOut lines, Piece betaGz, Piece muz, Piece mus);
// Step (2): the grade the window must reach, by the edition's basis.
void RenderPressureGrade(const Wind2012Result& r, ReportOut lines, Piece basis);

}  // namespace nq::calc
