/*
 * Turns finished check results into JSON text: a glass check, a member check and a whole-window
 * check each become one ordered object that Dump writes at the end. Values are copied from the
 * result records, with conversions of unit, precision or text where needed. Keys come out in the
 * order they are first assigned, so the order of statements is part of the output. The wind
 * record, the design factors and the check lists have helpers of their own that the entry points
 * share, and values to be written in single precision go through Single.
 */
#include "calc/result_json.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "calc/internal/json_text.h"
#include "calc/report_text.h"
#include "calc/window_check.h"

namespace nq::calc {
namespace {

using Json = nlohmann::ordered_json;
using json_text::Dump;
using json_text::Single;

// The number arrives as a double with a precision tag. Narrowing it to float first hands Single
// the stored single value and not its widened form.
Json Number(double x, Precision precision) {
  return precision == Precision::Single ? Single(static_cast<float>(x)) : Json(x);
}

Json Checks(const CheckList& checks) {
  // Starting from array() keeps an empty list as [] in the output; a default Json would be null.
  Json list = Json::array();
  for (const CheckRecord& c : checks) {
    Json j;
    j["name"] = c.name;
    j["value"] = Number(c.value, c.valuePrecision);
    j["limit"] = Number(c.limit, c.limitPrecision);
    j["ratio"] = c.ratio;
    j["ok"] = c.ok;
    // The key is left out, not set to null, for a check that carries no pane.
    if (c.pane) j["pane"] = *c.pane;
    list.push_back(std::move(j));
  }
  return list;
}

// "A" .. "D" of "A类" .. "D类"; any other text as it stands.
std::string TerrainLetter(const std::string& name) {
  // In UTF-8 the suffix takes three bytes, so "A类" has size 4 and passes the test of 1 + 3; the
  // letter is then the single first byte.
  const std::string suffix = "类";
  if (name.size() == 1 + suffix.size() && name.compare(1, suffix.size(), suffix) == 0) {
    return name.substr(0, 1);
  }
  return name;
}

// What the 2001 record does not give (te, the deflection and its limit, the grade, a pane's theta
// and eta) is written as null, so these keys exist in both editions.
void Fill2001(Json& out, const WindLoadResult& w, const GlassCheckResult& g) {
  Json& wind = out["wind"];
  wind["w0"] = Single(w.wo);
  wind["z"] = Single(w.z);
  wind["terrain"] = TerrainLetter(w.terrainClass);
  wind["muz"] = Single(w.muz);
  wind["betaGz"] = Single(w.betaGz);
  wind["mus"] = w.mus;
  wind["wkBeforeMinimums"] = Single(w.wkRounded);
  wind["wk"] = Single(w.designWk);
  // ordered_json keeps its members in a vector, so adding "glass" can move the earlier ones: the
  // wind reference must not be used from here on, nor the glass reference once "grade" is added.
  Json& glass = out["glass"];
  glass["category"] = g.category;
  // The sides are held in m in single precision; in mm they are the single
  // values of the thousandfold.
  glass["a"] = Single(static_cast<float>(Widen(g.a) * 1000.0));
  // For example 1.2 m in single precision widens to about 1.20000005, and the thousandfold
  // 1200.00005 narrows back to exactly 1200.
  glass["b"] = Single(static_cast<float>(Widen(g.bLong) * 1000.0));
  Json panes = Json::array();
  // Glass without a strength kind gets an empty array; otherwise the 2001 check yields one record,
  // numbered pane 1.
  if (g.kind != GlassStrengthKind::None) {
    panes.push_back({{"pane", 1},       {"t", Single(g.t)},         {"wk", Single(g.designWk)},
                     {"theta", nullptr}, {"eta", nullptr},      {"m", Single(g.psi)},
                     {"sigma", Single(g.sigma)}, {"fg", Single(g.fg)}});
  }
  glass["panes"] = std::move(panes);
  glass["selfWeight"] = g.gak;
  glass["te"] = nullptr;
  glass["deflection"] = nullptr;
  glass["deflectionLimit"] = nullptr;
  out["grade"] = nullptr;
}

// The wind record of the 2012 editions.
void FillWind2012(Json& wind, const Wind2012Result& w) {
  wind["w0"] = w.w0;
  wind["z"] = w.in.z;
  wind["zBar"] = w.zBar;
  wind["terrain"] = std::string(w.in.terrain->letter);
  wind["muz"] = w.muz;
  // The eta key appears only with a GB 55001 design; otherwise it is omitted, not null.
  if (w.in.gb55001) wind["eta"] = w.eta;
  wind["betaGz"] = w.betaGz;
  wind["musl"] = w.in.musl;
  wind["internalPressure"] = w.in.internalPressure;
  wind["mus"] = w.mus;
  wind["sense"] = w.suction ? "negative" : "positive";
  wind["wkBeforeMinimums"] = w.wk0;
  wind["wk"] = w.wk;
}

void Fill2012(Json& out, const Wind2012Result& w, const Glass2012Result& g) {
  out["returnPeriod"] = w.in.returnPeriod;
  FillWind2012(out["wind"], w);
  Json& glass = out["glass"];
  glass["category"] = g.in.category;
  glass["a"] = g.a;
  glass["b"] = g.b;
  Json panes = Json::array();
  // m is one value of the whole glass repeated in each record; the other entries are the pane's
  // own.
  for (const GlassPane2012& p : g.panes) {
    panes.push_back({{"pane", p.index}, {"type", p.type},   {"t", p.t},
                     {"wk", p.wk},      {"theta", p.theta}, {"eta", p.eta},
                     {"m", g.m},        {"sigma", p.sigma}, {"fg", p.fg}});
  }
  glass["panes"] = std::move(panes);
  glass["selfWeight"] = g.gak;
  glass["te"] = g.te;
  glass["theta"] = g.theta;
  glass["eta"] = g.eta;
  glass["D"] = g.D;
  glass["mu"] = g.mu;
  glass["deflection"] = g.df;
  glass["deflectionLimit"] = g.dfLimit;
  out["grade"] = w.grade;
}

// The factors GB 55001-2021 sets: γw, γ0, both gust factors and η.
Json DesignFactors(const Wind2012Result& w) {
  // The optional is read without a test, so w must carry a GB 55001 design.
  const Design55001& d = *w.in.gb55001;
  Json f;
  f["gammaW"] = kWindLoadFactor55001;
  f["gamma0"] = ImportanceFactor(d.safetyClass);
  f["safetyClass"] = std::string(SafetyClassName(d.safetyClass));
  f["topography"] = std::string(TopographyName(d.topography));
  f["betaGzTable"] = w.betaGzTable;
  f["betaGzFloor"] = w.betaGzFloor;
  f["eta"] = w.eta;
  return f;
}

Json SafetyGlass(const SafetyGlassResult& s) {
  Json j;
  j["storeys"] = s.in.storeys;
  j["opening"] = std::string(OpeningKindName(s.in.opening));
  j["sill"] = s.in.sill;
  j["area"] = s.in.area;
  j["isSafetyGlass"] = s.isSafetyGlass;
  j["byArea"] = s.byArea;
  j["bySill"] = s.bySill;
  j["byOpening"] = s.byOpening;
  return j;
}

}  // namespace

std::string WindGlassJson(const WindGlassReport& r) {
  Json out;
  out["edition"] = std::string(EditionYear(r.edition));
  if (r.wind2012 && r.wind2012->in.gb55001) out["designFactors"] = DesignFactors(*r.wind2012);
  // The 2012 layout needs both the wind and the glass record; failing that, a 2001 glass result
  // selects the 2001 layout. With neither, the object has no wind or glass key but still lists its
  // checks.
  if (r.wind2012 && r.glass2012) {
    Fill2012(out, *r.wind2012, *r.glass2012);
  } else if (r.glass2001) {
    Fill2001(out, r.wind, *r.glass2001);
  }
  if (r.safetyGlass) out["safetyGlass"] = SafetyGlass(*r.safetyGlass);
  out["checks"] = Checks(r.checks);
  return Dump(out);
}

std::string MemberJson(const MemberReport& r) {
  const MemberSummary& m = r.summary;
  Json out;
  out["edition"] = std::string(EditionYear(m.edition));
  if (m.wind55001) out["designFactors"] = DesignFactors(*m.wind55001);
  out["kind"] = m.vertical ? "vertical" : "horizontal";
  out["wk"] = Single(m.wk);
  // area and factor are optional in the summary: the keys stay in place and an absent value
  // becomes null.
  out["area"] = m.area ? Json(*m.area) : Json(nullptr);
  out["factor"] = m.factor ? Json(*m.factor) : Json(nullptr);
  out["sigma"] = Single(m.sigma);
  out["fa"] = Single(m.fa);
  out["tau"] = Single(m.tau);
  out["tauLimit"] = m.tauLimit;
  out["deflection"] = Single(m.deflection);
  out["deflectionLimit"] = m.deflectionLimit;
  out["checks"] = Checks(r.checks);
  return Dump(out);
}

namespace {

// Takes the whole list of bars besides the one written, because a bar refers to its supports by
// index into that list.
Json BarJson(const WindowBarResult& r, const std::vector<WindowBarResult>& bars) {
  Json j;
  j["id"] = r.bar.id;
  j["kind"] = r.bar.kind == MemberKind::Vertical ? "mullion" : "transom";
  j["span"] = r.bar.span();
  Json supports = Json::array();
  // A negative index stands for the window frame: supports of -1 and 2 give "frame" and the id of
  // bars[2].
  for (int s : r.bar.support) supports.push_back(s < 0 ? std::string("frame") : bars[s].bar.id);
  j["supports"] = std::move(supports);
  j["area"] = r.area;
  j["factor"] = r.load.factor;
  j["wk"] = r.wk();
  j["M"] = r.M;
  j["V"] = r.V;
  j["u"] = r.u;
  j["sigma"] = r.sigma;
  j["tau"] = r.tau;
  j["limit"] = r.limit;
  Json checks = Json::array();
  for (std::size_t k = 0; k < r.profiles.size(); ++k) {
    Json list = Checks(r.profiles[k].checks);
    for (Json& c : list) {
      // The checks of a bar's profiles run together in one flat list. With several profiles each
      // check is marked with its profile, counted from 1; with one profile the key is omitted.
      if (r.profiles.size() > 1) c["profile"] = k + 1;
      checks.push_back(std::move(c));
    }
  }
  j["checks"] = std::move(checks);
  return j;
}

}  // namespace

std::string WindowJson(const WindowResult& r) {
  Json out;
  out["edition"] = std::string(EditionYear(r.edition));
  if (r.wind.in.gb55001) out["designFactors"] = DesignFactors(r.wind);
  FillWind2012(out["wind"], r.wind);
  Json bars = Json::array();
  for (const WindowBarResult& b : r.bars) bars.push_back(BarJson(b, r.bars));
  out["bars"] = std::move(bars);
  Json panes = Json::array();
  for (const WindowPaneResult& p : r.panes) {
    Json j;
    j["id"] = p.pane.id;
    j["a"] = p.check.a;
    j["b"] = p.check.b;
    j["checks"] = Checks(p.checks);
    panes.push_back(std::move(j));
  }
  out["panes"] = std::move(panes);
  Json g;
  // A negative index means that none governs and becomes null, so it must be tested before it
  // serves as a subscript. Mullion and transom both index r.bars, the pane indexes r.panes.
  g["mullion"] = r.governingMullion < 0 ? Json(nullptr) : Json(r.bars[r.governingMullion].bar.id);
  g["transom"] = r.governingTransom < 0 ? Json(nullptr) : Json(r.bars[r.governingTransom].bar.id);
  g["pane"] = r.governingPane < 0 ? Json(nullptr) : Json(r.panes[r.governingPane].pane.id);
  out["governing"] = std::move(g);
  out["ok"] = r.ok;
  return Dump(out);
}

}  // namespace nq::calc
