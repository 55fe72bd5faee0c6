// What the calculation tests share: the expected files, the worked wind-glass
// example, the profile rows and one run of either member check.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "calc/member_check.h"
#include "calc/wind_glass.h"
#include "tests/support/files.h"

namespace nq::calc_test {

// A file of tests/calc/data as its bytes.
inline std::string ReadDataFile(const std::string& name) {
  const std::string path = std::string(NQ_TEST_DATA) + "/" + name;
  EXPECT_TRUE(std::ifstream(path).good()) << "missing test file " << name;
  return test::ReadBytes(path);
}

// The report lines and the result box state every check of the list, each
// with its own verdict: a line's stated checks are in the list and it
// passes exactly when they all pass; each check has a verdict sentence in
// the report and in the box. The comparison and verdict lines alone state
// checks, and those are the lines with a 满足 or a relation sign.
inline void ExpectLinesStateTheChecks(const calc::ReportLines& lines, const calc::ReportLines& box,
                                      const calc::CheckList& checks) {
  const auto find = [&](const calc::StatedCheck& s) -> const calc::CheckRecord* {
    for (const calc::CheckRecord& c : checks) {
      if (c.name == s.name && c.pane == s.pane) return &c;
    }
    return nullptr;
  };
  for (const calc::ReportLines* part : {&lines, &box}) {
    for (const calc::ReportLine& line : *part) {
      if (!line.StatesChecks()) {
        EXPECT_EQ(line.text.find("满足!"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("满足要求!"), std::string::npos) << line.text;
        continue;
      }
      EXPECT_TRUE(line.kind == calc::LineKind::kVerdict || line.kind == calc::LineKind::kValue) << line.text;
      bool all = true;
      for (const calc::StatedCheck& s : line.checks) {
        const calc::CheckRecord* c = find(s);
        ASSERT_NE(c, nullptr) << s.name << " in " << line.text;
        all = all && c->ok;
      }
      EXPECT_EQ(line.ok, all) << line.text;
      // The sentence says what the record says.
      if (line.kind == calc::LineKind::kVerdict) {
        // 不能满足 in the 2001 and 2012 texts, 不满足 in the newer ones.
        const bool saysFails = line.text.find("不能满足") != std::string::npos ||
                               line.text.find("不满足") != std::string::npos;
        EXPECT_EQ(saysFails, !line.ok) << line.text;
      }
    }
    for (const calc::CheckRecord& c : checks) {
      bool stated = false;
      for (const calc::ReportLine& line : *part) {
        for (const calc::StatedCheck& s : line.checks) {
          stated = stated || (line.kind == calc::LineKind::kVerdict && s.name == c.name && s.pane == c.pane);
        }
      }
      EXPECT_TRUE(stated) << c.name << " has no verdict line";
    }
  }
}

// B类, Z 20 m, Wo 350 N/m^2, μs 1.5, the 0.75 minimum ticked; a single
// float pane of 5 mm, 1200 × 1500 mm (the inner thickness is not read for a
// single pane).
inline calc::WindGlassInput WorkedExample() {
  calc::WindGlassInput in;
  in.wind.pressure = "350";
  in.wind.terrain = "B类";
  in.wind.shape = "1.5";
  in.wind.height = "20";
  in.wind.min075 = true;
  in.wind.min100 = false;
  in.glass.category = "单片玻璃";
  in.glass.width = "1200";
  in.glass.height = "1500";
  in.glass.outerType = "浮法玻璃";
  in.glass.outerThickness = "5";
  in.glass.innerThickness = "5";
  return in;
}

// A 2012-edition input with the defaults of the hand calculation's cases
// (tests/calc/data/gb2012_generate.py, wind_case): B类 at 20 m, 350 N/m^2,
// μsl 1.0 with the internal pressure, the 0.75 minimum; a single float pane
// of 5 mm, 1200 × 1500 mm.
struct Input2012 {
  const char* pressure = "350";
  const char* terrain = "B类";
  const char* shape = "1.0";
  const char* height = "20";
  bool internal = true;
  bool min075 = true;
  bool min100 = false;
  const char* period = "50";
  const char* glass = "单片玻璃";
  const char* width = "1200";
  const char* glassHeight = "1500";
  const char* outerType = "浮法玻璃";
  const char* innerType = "浮法玻璃";
  const char* t1 = "5";
  const char* t2 = "5";
};
inline calc::WindGlassInput Make2012(const Input2012& c) {
  calc::WindGlassInput in;
  in.edition = calc::CodeEdition::Gb2012;
  in.wind.pressure = c.pressure;
  in.wind.terrain = c.terrain;
  in.wind.shape = c.shape;
  in.wind.height = c.height;
  in.wind.internalPressure = c.internal;
  in.wind.min075 = c.min075;
  in.wind.min100 = c.min100;
  in.wind.returnPeriod = c.period;
  in.glass.category = c.glass;
  in.glass.width = c.width;
  in.glass.height = c.glassHeight;
  in.glass.outerType = c.outerType;
  in.glass.innerType = c.innerType;
  in.glass.outerThickness = c.t1;
  in.glass.innerThickness = c.t2;
  return in;
}

// The report file's bytes rendered straight (the batch's and the
// commands' way) are the bytes of the report's lines, with or without the
// lines made beside them.
template <class Report, class Run>
void ExpectFileBytesOfTheLines(const Report& report, Run run) {
  const std::string bytes = calc::ReportBytes(report.lines);
  for (const calc::ReportParts parts : {calc::ReportParts{false, false, true}, calc::ReportParts{true, true, true}}) {
    auto again = run(parts);
    const Report* r = again ? &*again.value : nullptr;
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->fileBytes, bytes);
    EXPECT_EQ(r->lines.empty(), !parts.lines);
    if (parts.lines) {
      EXPECT_EQ(r->lines, report.lines);
    }
    if (parts.box) {
      EXPECT_EQ(r->resultBox, report.resultBox);
    }
  }
}

// The report of a run that must not be refused.
inline calc::WindGlassReport MustRun(const calc::WindGlassInput& in) {
  nq::Result<calc::WindGlassReport> result = calc::RunWindGlass(in);
  if (!result) {
    ADD_FAILURE() << "refused: " << result.error;
    return {};
  }
  ExpectFileBytesOfTheLines(*result.value,
                            [&](calc::ReportParts parts) { return calc::RunWindGlass(in, parts); });
  return *result.value;
}

// A profile grid row; the ID cell is empty.
inline SectionProfile Cells(const char* lb, const char* xl, const char* dh, const char* E,
                          const char* fa, const char* Ix, const char* Wx, const char* tau,
                          const char* t, const char* Ss) {
  return {"", lb, xl, dh, E, fa, Ix, Wx, tau, t, Ss};
}

// The profiles of the generator's CASES table (tests/calc/data/gj_generate.py).
inline const SectionProfile kAlu =
    Cells("铝合金", "60系列", "LC-6001", "70000", "85.5", "45.6", "11.2", "49.6", "1.4", "7.85");
inline const SectionProfile kAluSlim =
    Cells("铝合金", "50系列", "LC-5002", "70000", "85.5", "12.3", "3.45", "49.6", "1.2", "2.9");
inline const SectionProfile kWeak =
    Cells("塑钢", "38系列", "SG-38", "70000", "85.5", "1.5", "2.2", "12.5", "1.0", "2.4");
inline const SectionProfile kAluDeep = Cells("铝合金", "100系列", "LC-10001", "70000", "85.5", "110.4",
                                           "26.5", "49.6454999", "2.0", "12.5");

// The member kind, the design wind load and the three dimension boxes in
// window order.
inline constexpr calc::MemberKind kVertical = calc::MemberKind::Vertical;
inline constexpr calc::MemberKind kHorizontal = calc::MemberKind::Horizontal;
struct MemberInputs {
  calc::MemberKind kind;
  float wk;
  const char* a;  // Wsk1 | Wsk
  const char* b;  // Wsk2 | Hsk
  const char* c;  // Hsk  | Hsk1
};

// The check the window's "计 算" starts for that member kind.
inline nq::Result<calc::MemberReport> RunMember(calc::MemberKind kind, float wk, const std::string& a,
                                       const std::string& b, const std::string& c,
                                       const SectionProfile& profile) {
  const auto run = [&](calc::ReportParts parts) {
    return kind == kVertical ? calc::RunVerticalMemberCheck(wk, {a, b, c}, profile, parts)
                             : calc::RunHorizontalMemberCheck(wk, {a, b, c}, profile, parts);
  };
  nq::Result<calc::MemberReport> result = run({});
  if (const auto* report = result ? &*result.value : nullptr) ExpectFileBytesOfTheLines(*report, run);
  return result;
}
inline nq::Result<calc::MemberReport> RunMember(const MemberInputs& in, const SectionProfile& profile) {
  return RunMember(in.kind, in.wk, in.a, in.b, in.c, profile);
}

}  // namespace nq::calc_test
