/*
 * Condenses the outcome of a type's check into a small kept result and ties it to a hash of the
 * inputs behind it. StampOf writes those inputs in a fixed sequence into a StampText, whose digest
 * is the stamp; ResultOf stores the stamp it is handed beside the verdicts. DropStaleResults later
 * computes the stamps again and clears results whose stamp differs. The stamp therefore has to be
 * taken from the same inputs as the check.
 */
#include "project/type_result.h"

#include <algorithm>
#include <set>
#define XXH_INLINE_ALL
#include <xxhash.h>

#include "calc/elevation.h"
#include "calc/report_text.h"
#include "project/type_fields.h"

namespace nq::project {

namespace {

// Bumped when a calculation changes what the same inputs give, so that the
// results kept by an earlier program are not shown as this one's.
constexpr std::string_view kStampRevision = "norquill type inputs 1";

// The inputs as one text, each value with its length before it (no value
// can run into the next one).
class StampText {
 public:
  // The values "12", "3" become 2:121:3 while "1", "23" become 1:12:23. A string literal passed
  // directly would pick the bool overload, so texts must arrive as string or string_view.
  void Add(std::string_view value) {
    text_ += std::to_string(value.size());
    text_ += ':';
    text_ += value;
  }
  void Add(bool flag) { text_ += flag ? "T" : "F"; }
  void Add(const SectionProfile& profile) {
    for (std::size_t i = 0; i < kProfileColumnCount; ++i) Add(profile[i]);
  }
  // The bar count goes first, so a section's end is fixed by the text itself. A bar without a
  // record number adds an empty value, 0:, which no number can produce.
  void Add(const calc::BarSection& section) {
    Add(std::to_string(section.size()));
    for (const calc::BarProfile& p : section) {
      Add(p.id ? std::to_string(*p.id) : std::string());
      Add(p.cells);
    }
  }
  std::string Hex() const {
    const XXH128_hash_t h = XXH3_128bits(text_.data(), text_.size());
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out(32, '0');
    // Step i takes the i-th hex digit from the low end, so filling backwards puts the most
    // significant digit first: i = 0 writes positions 15 and 31, i = 15 writes 0 and 16.
    for (int i = 0; i < 16; ++i) {
      out[15 - i] = kDigits[(h.high64 >> (4 * i)) & 0xf];
      out[31 - i] = kDigits[(h.low64 >> (4 * i)) & 0xf];
    }
    return out;
  }

 private:
  std::string text_;
};

template <class Dimensions, std::size_t N>
void AddMember(StampText& s, const std::optional<calc::MemberDesign<Dimensions>>& member,
               const DimensionField<Dimensions> (&fields)[N]) {
  // The flag keeps an absent member (F) apart from one whose boxes are all empty (T0:0:…).
  s.Add(member.has_value());
  if (!member) return;
  for (const auto& f : fields) s.Add(member->dims.*f.member);
  s.Add(member->limit);
  s.Add(member->profile);
}

// The order of the Add calls is part of the stamp: reordering them, or the field tables, makes
// kept results stale.
std::string StampOf(const WindowType& type, bool idUsable) {
  StampText s;
  s.Add(kStampRevision);
  s.Add(idUsable);
  const calc::Design& d = type.design;
  // The inputs of GB 55001-2021 (the building's storeys among them) only
  // for a type of that edition, which alone reads them (and the project
  // file keeps them for it alone).
  const bool gb55001 = d.edition == calc::EditionYear(calc::CodeEdition::Gb55001);
  for (const DesignField& f : kDesignFields) {
    if ((f.use & kOnly55001) && !gb55001) continue;
    s.Add(f.key);
    if (f.kind == FieldKind::kText) {
      s.Add(f.Text(d));
    } else {
      s.Add(f.Flag(d));
    }
  }
  AddMember(s, d.vertical, kVerticalDimensions);
  AddMember(s, d.horizontal, kHorizontalDimensions);
  s.Add(type.elevation.has_value());
  if (const auto& e = type.elevation) {
    // The file form names a database row by its number alone: the values
    // of every profile go in besides.
    s.Add(calc::ElevationJson(*e));
    for (const auto* section : {&e->mullion, &e->transom}) {
      s.Add(section->has_value());
      if (*section) s.Add(**section);
    }
    for (const auto& [id, section] : e->barProfiles) {
      s.Add(id);
      s.Add(section);
    }
  }
  return s.Hex();
}

}  // namespace

std::string InputStamp(const Project& project, std::size_t index) {
  const WindowType& type = project.types[index];
  bool usable = IdProblem(type.id).empty();
  // Must give the same answer as the set in InputStamps, or one type would get two different
  // stamps.
  for (std::size_t j = 0; j < index && usable; ++j) usable = project.types[j].id != type.id;
  return StampOf(type, usable);
}

std::vector<std::string> InputStamps(const Project& project) {
  std::vector<std::string> stamps;
  stamps.reserve(project.types.size());
  std::set<std::string_view> seen;
  for (const WindowType& type : project.types) {
    // With ids C1, C1, C2 the second type alone is a repeat. Renaming the first one thus changes
    // the second one's stamp too.
    const bool first = seen.insert(type.id).second;
    stamps.push_back(StampOf(type, first && IdProblem(type.id).empty()));
  }
  return stamps;
}

PartVerdict VerdictOf(const calc::CheckList& checks, std::string item) {
  PartVerdict v;
  v.item = std::move(item);
  for (const calc::CheckRecord& c : checks) {
    v.ok = v.ok && c.ok;
    if (c.name == calc::kCheckSafetyGlass) {
      v.safetyGlassFails = v.safetyGlassFails || !c.ok;
    } else {
      v.ratio = std::max(v.ratio, c.ratio);
    }
  }
  return v;
}

std::string WkAsReported(const calc::WindGlassReport& report) {
  if (report.wind2012) return calc::FixedDouble(report.wind2012->wk);
  return calc::FixedSingle(report.designWk);
}

TypeResult ResultOf(const WindowType& type, const TypeCheck& check, std::string stamp) {
  TypeResult r;
  r.stamp = std::move(stamp);
  r.edition = type.design.edition;
  // A refusal is kept under its stamp like any other outcome, but without Wk or verdicts.
  if (check.refusal) {
    r.refusal = *check.refusal;
    return r;
  }
  r.wk = WkAsReported(check.windGlass);
  if (const auto& w = check.window) {
    if (w->governingPane >= 0) {
      const calc::WindowPaneResult& p = w->panes[static_cast<std::size_t>(w->governingPane)];
      r.glass = VerdictOf(p.checks, p.pane.id);
    }
    for (const auto& [g, part] : {std::pair{w->governingMullion, &r.vertical}, std::pair{w->governingTransom, &r.horizontal}}) {
      // A negative index means no governing bar of that kind, and its part stays as initialised.
      if (g < 0) continue;
      const calc::WindowBarResult& b = w->bars[static_cast<std::size_t>(g)];
      *part = VerdictOf(b.checks, b.bar.id);
    }
    return r;
  }
  r.glass = VerdictOf(check.windGlass.checks);
  if (check.vertical) r.vertical = VerdictOf(check.vertical->checks);
  if (check.horizontal) r.horizontal = VerdictOf(check.horizontal->checks);
  return r;
}

void DropStaleResults(Project& project) {
  bool any = false;
  for (const WindowType& t : project.types) any = any || t.result.has_value();
  if (!any) return;
  // Resetting a result below cannot disturb these stamps, since results are not among the stamped
  // inputs.
  const std::vector<std::string> stamps = InputStamps(project);
  for (std::size_t i = 0; i < project.types.size(); ++i) {
    if (!HeldResult(project.types[i], stamps[i])) project.types[i].result.reset();
  }
}

}  // namespace nq::project
