// The JSON results of every edition: the keys, the values read back to the
// very values of the records in the precision the calculation holds them
// (a single value as the shortest text of its float, "0.35" for the float
// 0.35, a double as the shortest text of the double), null where a value
// does not apply, and the checks list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "calc/result_json.h"
#include "tests/calc/calc_test_support.h"

namespace nq::calc {
namespace {

using Json = nlohmann::json;

// A single value read back: the text's double rounded to a float is the
// float (0.35 reads back as the double 0.35, whose float is 0.35f).
float AsFloat(const Json& v) { return static_cast<float>(v.get<double>()); }

TEST(ResultJson, WindGlass2001) {
  const WindGlassReport r = calc_test::MustRun(calc_test::WorkedExample());
  const std::string text = WindGlassJson(r);
  const Json j = Json::parse(text);
  EXPECT_EQ(j["edition"], "2001");
  EXPECT_EQ(j["wind"]["terrain"], "B");
  EXPECT_EQ(AsFloat(j["wind"]["wk"]), r.wind.designWk);
  EXPECT_EQ(AsFloat(j["wind"]["muz"]), r.wind.muz);
  EXPECT_EQ(AsFloat(j["wind"]["betaGz"]), r.wind.betaGz);
  EXPECT_EQ(AsFloat(j["glass"]["panes"][0]["sigma"]), r.glass2001->sigma);
  // The single values of the worked example as typed or rounded by hand:
  // 350 N/m^2, 20 m, Wk 1.105, ψ 0.0628, fg 28, 5 mm, 1200 × 1500 mm.
  for (const char* part : {"\"w0\":0.35,", "\"z\":20.0,", "\"wkBeforeMinimums\":1.105,", "\"wk\":1.105}",
                           "\"a\":1200.0,", "\"b\":1500.0,", "\"t\":5.0,", "\"m\":0.0628,", "\"fg\":28.0}",
                           "\"limit\":28.0,"}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << " in " << text;
  }
  EXPECT_EQ(j["wind"]["mus"].get<double>(), 1.5);
  EXPECT_EQ(j["glass"]["category"], "单片玻璃");
  EXPECT_DOUBLE_EQ(j["glass"]["a"].get<double>(), 1200.0);
  ASSERT_EQ(j["glass"]["panes"].size(), 1u);
  const Json& pane = j["glass"]["panes"][0];
  EXPECT_TRUE(pane["theta"].is_null());
  EXPECT_TRUE(pane["eta"].is_null());
  EXPECT_EQ(AsFloat(pane["m"]), 0.0628f);  // ψ
  EXPECT_EQ(pane["fg"].get<double>(), 28.0);
  EXPECT_TRUE(j["glass"]["te"].is_null());
  EXPECT_TRUE(j["glass"]["deflection"].is_null());
  EXPECT_TRUE(j["glass"]["deflectionLimit"].is_null());
  EXPECT_TRUE(j["grade"].is_null());
  ASSERT_EQ(j["checks"].size(), 1u);
  EXPECT_EQ(j["checks"][0]["name"], "glass-strength");
  EXPECT_EQ(j["checks"][0]["pane"], 1);
  EXPECT_EQ(j["checks"][0]["ok"], false);
  EXPECT_EQ(AsFloat(j["checks"][0]["value"]), static_cast<float>(r.checks[0].value));
  EXPECT_EQ(j["checks"][0]["ratio"].get<double>(), r.checks[0].ratio);
}

TEST(ResultJson, WindGlass2012) {
  const WindGlassReport r = calc_test::MustRun(calc_test::Make2012(
      {.shape = "-1.4", .glass = "中空玻璃", .t1 = "5", .t2 = "6"}));
  const Json j = Json::parse(WindGlassJson(r));
  const Wind2012Result& w = *r.wind2012;
  const Glass2012Result& g = *r.glass2012;
  EXPECT_EQ(j["edition"], "2012");
  EXPECT_EQ(j["wind"]["w0"].get<double>(), w.w0);
  EXPECT_EQ(j["wind"]["muz"].get<double>(), w.muz);
  EXPECT_EQ(j["wind"]["betaGz"].get<double>(), w.betaGz);
  EXPECT_EQ(j["wind"]["mus"].get<double>(), w.mus);
  EXPECT_EQ(j["wind"]["wk"].get<double>(), w.wk);
  EXPECT_EQ(j["glass"]["b"].get<double>(), 1500.0);
  ASSERT_EQ(j["glass"]["panes"].size(), 2u);
  for (int i = 0; i < 2; ++i) {
    const Json& p = j["glass"]["panes"][i];
    EXPECT_EQ(p["t"].get<double>(), g.panes[i].t);
    EXPECT_EQ(p["wk"].get<double>(), g.panes[i].wk);
    EXPECT_EQ(p["theta"].get<double>(), g.panes[i].theta);
    EXPECT_EQ(p["eta"].get<double>(), g.panes[i].eta);
    EXPECT_EQ(p["sigma"].get<double>(), g.panes[i].sigma);
    EXPECT_EQ(p["fg"].get<double>(), 28.0);
  }
  EXPECT_EQ(j["glass"]["te"].get<double>(), g.te);
  EXPECT_EQ(j["glass"]["deflection"].get<double>(), g.df);
  EXPECT_EQ(j["glass"]["deflectionLimit"].get<double>(), 20.0);
  EXPECT_EQ(j["grade"], w.grade);
  ASSERT_EQ(j["checks"].size(), 3u);
  EXPECT_EQ(j["checks"][1]["pane"], 2);
  EXPECT_EQ(j["checks"][2]["name"], "glass-deflection");
  EXPECT_FALSE(j["checks"][2].contains("pane"));
}

MemberReport MustCheck(const nq::Result<MemberReport>& r) {
  if (!r) {
    ADD_FAILURE() << r.error;
    return {};
  }
  return *r.value;
}

TEST(ResultJson, Member2001) {
  const MemberReport r =
      MustCheck(RunVerticalMemberCheck(1.105f, {"1200", "900", "2400"}, calc_test::kAlu));
  const std::string text = MemberJson(r);
  const Json j = Json::parse(text);
  EXPECT_EQ(j["edition"], "2001");
  EXPECT_EQ(j["kind"], "vertical");
  EXPECT_NE(text.find("\"wk\":1.105,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"fa\":85.5,"), std::string::npos) << text;
  EXPECT_TRUE(j["area"].is_null());
  EXPECT_TRUE(j["factor"].is_null());
  EXPECT_EQ(AsFloat(j["sigma"]), r.summary.sigma);
  EXPECT_EQ(AsFloat(j["tau"]), r.summary.tau);
  EXPECT_EQ(AsFloat(j["deflection"]), r.summary.deflection);
  EXPECT_EQ(j["deflectionLimit"].get<double>(), 20.0);
  EXPECT_EQ(j["tauLimit"].get<double>(), 49.6);
  ASSERT_EQ(j["checks"].size(), 4u);
  EXPECT_EQ(j["checks"][3]["name"], "member-deflection-ratio");
  // σ ≤ fa in single precision, τ single against [τ] in double, Du against
  // 1/130 as a float (0.0076923077).
  EXPECT_EQ(AsFloat(j["checks"][0]["value"]), r.summary.sigma);
  EXPECT_EQ(AsFloat(j["checks"][0]["limit"]), 85.5f);
  EXPECT_EQ(j["checks"][1]["limit"].get<double>(), 49.6);
  EXPECT_NE(text.find("\"limit\":0.0076923077,"), std::string::npos) << text;
}

// A ratio that is not a number (a limit of 0) goes out as null.
TEST(ResultJson, RatioOfAZeroLimitIsNull) {
  MemberReport r;
  r.checks = {MakeCheck(kCheckMemberStrength, 1.0, 0.0, false)};
  const Json j = Json::parse(MemberJson(r));
  EXPECT_TRUE(j["checks"][0]["ratio"].is_null());
  EXPECT_EQ(j["checks"][0]["limit"].get<double>(), 0.0);
}

TEST(ResultJson, Member2012) {
  const nq::Result<MemberWind2012> wind =
      RunMemberWind2012(calc_test::Make2012({.shape = "-1.4", .glass = "中空玻璃"}));
  ASSERT_TRUE(wind);
  const MemberReport r = MustCheck(RunHorizontalMemberCheck2012(
      *wind.value, DeflectionRule::Jgj214Windows, {"1500", "2100", "900"},
      calc_test::kAlu));
  const Json j = Json::parse(MemberJson(r));
  EXPECT_EQ(j["edition"], "2012");
  EXPECT_EQ(j["kind"], "horizontal");
  EXPECT_EQ(j["area"].get<double>(), *r.summary.area);
  EXPECT_EQ(j["factor"].get<double>(), *r.summary.factor);
  EXPECT_EQ(j["deflectionLimit"].get<double>(), r.summary.deflectionLimit);
  EXPECT_EQ(AsFloat(j["deflection"]), r.summary.deflection);
  EXPECT_EQ(AsFloat(j["sigma"]), r.summary.sigma);
  ASSERT_EQ(j["checks"].size(), 3u);
}

}  // namespace
}  // namespace nq::calc
