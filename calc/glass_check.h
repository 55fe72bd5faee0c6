// The glass pane checks (JGJ102): area, trial thickness, self weight and the
// bending stress σw under the design wind load against the strength design
// value fg. Report section 二 and the glass verdict of the result box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/report_line.h"

namespace nq::calc {

// The glass inputs after reading the boxes.
struct GlassInput {
  std::string category;        // "单片玻璃", "中空玻璃", "夹层玻璃" (or any other text)
  double width = 0.0;          // as read from its box, mm
  double height = 0.0;         // as read from its box, mm
  std::string outerType;       // "浮法玻璃" or "钢化玻璃"
  std::string outerThickness;  // as picked (printed as it stands)
  float t = 0.0f;              // outer thickness, mm
  float t2 = 0.0f;             // inner thickness, mm; 0 for a single pane
  float designWk = 0.0f;       // kN/m^2
};

// The stress formula of the category; None for an unknown category text,
// which has no strength block.
enum class GlassStrengthKind { None, Single, Laminated, Insulating };

GlassStrengthKind StrengthKindOf(const std::string& category);

// ψ by the side ratio r (linear between the nodes of the JGJ102 table,
// segment bounds compared in single precision); 0 when r <= 0.
float BendingCoefficient(float r);

struct GlassCheckResult {
  std::string category;
  std::string outerThickness;
  GlassStrengthKind kind = GlassStrengthKind::None;
  bool singlePane = false;  // "单片玻璃"
  float designWk = 0.0f;
  double b = 0.0;     // width, m
  double h = 0.0;     // height, m
  float area = 0.0f;  // m^2
  float k3 = 0.0f;
  float c = 0.0f;
  double trialT = 0.0;  // trial thickness, mm
  float t = 0.0f;       // outer thickness, mm
  float t2 = 0.0f;      // inner thickness, mm
  double gak = 0.0;     // self weight, kN/m^2
  float a = 0.0f;       // shorter side, m
  float bLong = 0.0f;   // longer side, m
  float r = 0.0f;       // a / b
  float psi = 0.0f;
  float fg = 0.0f;      // N/mm^2
  float sigma = 0.0f;   // N/mm^2; only with a strength block
  bool pass = false;
};

GlassCheckResult ComputeGlassCheck(const GlassInput& input);

// What section 二 writes alike in both editions: the title and the pane's
// area (B and H in m, the area's number text), and the self-weight lines
// after their heading (name: the category the pane labels name).
void RenderGlassArea(ReportOut lines, std::string_view category, double B, double H,
                     std::string_view area);
void RenderSelfWeight(ReportOut lines, bool singlePane, std::string_view name,
                      std::string_view t, std::string_view t2, std::string_view gak);

// Appends the lines of report section 二.
void RenderGlassSection(const GlassCheckResult& result, ReportOut lines);

// What the glass check appends to the result box: an empty line and the
// verdict line; nothing for a category without a strength block.
void RenderGlassBox(const GlassCheckResult& result, ReportOut box);

}  // namespace nq::calc
