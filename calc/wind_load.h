// The standard wind load Wk at the height of the window (GB50009-2001,
// Wk = βgz × μz × μs × Wo with the terrain class A to D), report section 一
// and the first line of the result box.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "calc/report_line.h"

namespace nq::calc {

// One terrain class: the coefficients of μf, βgz and μz, the height z0
// below which μz is held constant, and the literal pieces of its report
// lines (the printed coefficients are the ones computed with). A formula
// line is its prefix and suffix around "Z" (βgz: before "μf)"), a value
// line the same pieces around the number.
struct TerrainClass {
  std::string_view name;  // "A类" .. "D类"
  double mufFactor;       // μf = mufFactor × (Z/10)^mufExponent
  double mufExponent;
  double betaFactor;      // βgz = betaFactor × (1 + 2 × μf)
  double muzFactor;       // μz = muzFactor × (Zμ/10)^muzExponent
  double muzExponent;
  float z0;               // m
  std::string_view mufPrefix;
  std::string_view mufSuffix;
  std::string_view betaPrefix;
  std::string_view muzPrefix;
  std::string_view muzSuffix;
};

// The class of that exact text, or nullptr for any other text.
const TerrainClass* FindTerrainClass(std::string_view text);

// The wind inputs after reading the boxes.
struct WindLoadInput {
  std::string pressureCaption;  // caption of the label before the pressure box
  double pressure = 0.0;        // basic wind pressure as read from its box, N/m^2
  std::string terrainClass;     // as picked
  std::string shapeText;        // μs as typed (printed as it stands)
  double shape = 0.0;           // μs as read from its box
  float z = 0.0f;               // height Z of the calculated point, m
  bool clamp075 = false;
  bool clamp100 = false;
};

// Every value of the wind-load calculation, each at the precision the
// report prints it with.
struct WindLoadResult {
  std::string pressureCaption;
  std::string terrainClass;
  std::string shapeText;
  const TerrainClass* terrain = nullptr;  // nullptr: unknown class, no class block
  double woPrinted = 0.0;   // kN/m^2, printed with three decimals
  float wo = 0.0f;          // kN/m^2, computed with
  float z = 0.0f;           // m
  float zmu = 0.0f;         // height μz is taken at: max(Z, z0)
  bool zBelowZ0 = false;    // Z < z0: the note line is written
  float muf = 0.0f;
  float betaGz = 0.0f;
  float muz = 0.0f;
  double mus = 0.0;
  float p = 0.0f;           // μz × βgz
  double wk0 = 0.0;         // P × μs × Wo
  float wkRounded = 0.0f;   // Wk0 to 3 decimals, ties to even
  bool clamped075 = false;  // the 0.75 line is written
  bool clamped100 = false;  // the 1.0 line is written
  float designWk = 0.0f;    // after the minimum-value raises
};

WindLoadResult ComputeWindLoad(const WindLoadInput& input);

// Appends the lines of report section 一.
void RenderWindLoadSection(const WindLoadResult& result, ReportOut lines);

// Appends the first line of the result box: "风荷载标准值:Wk=1.105kN/m^2".
void RenderWindLoadBox(const WindLoadResult& result, ReportOut box);

}  // namespace nq::calc
