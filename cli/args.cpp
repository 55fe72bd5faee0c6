/*
 * Turns command-line words into named values and flags, checks options that need more than a
 * lookup, and gives commands common ways to print errors, results and the usage text. A command
 * parses with its own sets of option names first and then reads single values. Problems come back
 * as a Result or Status, and ExitStatusOf maps their kind to the exit status of the process. The
 * option lists in the usage text are built from the project's field table, whose bits tell which
 * command and edition a field belongs to, so a change there changes the help too.
 */
#include "cli/args.h"

#include <algorithm>
#include <iostream>

#include "core/report_writer.h"
#include "project/type_fields.h"

namespace nq::cli {

// An option that was not given yields nullopt, whereas one given as empty (--eta=) yields an empty
// string; code that must tell the two apart uses this and not GetOr.
std::optional<std::string> ParsedArgs::Get(const std::string& name) const {
  auto it = values.find(name);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

// The fallback serves an absent option only: --edition= gives the empty text, which ReadEdition
// then refuses, and not 2001.
std::string ParsedArgs::GetOr(const std::string& name, const std::string& fallback) const {
  auto v = Get(name);
  return v ? *v : fallback;
}

// Accepts --name value and --name=value for value_options, and a bare --name for flag_options. The
// first word that fits neither ends the parse with a usage error, so no half-read arguments come
// back. A value given twice keeps the last one.
Result<ParsedArgs> ParseArgs(const std::vector<std::string>& args,
                             const std::set<std::string>& value_options,
                             const std::set<std::string>& flag_options) {
  ParsedArgs out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // At least one character must follow the two dashes, so a lone --, a single-dash option and a
    // plain word are all refused; a command with positional words has to take them off before
    // calling.
    if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
      return Result<ParsedArgs>::Fail(ErrorKind::kUsage, "无法识别的参数: " + a);
    }
    std::string name = a.substr(2);
    std::optional<std::string> inline_value;
    // Only the first = divides, so --site=a=b gives the name site and the value a=b.
    if (auto eq = name.find('='); eq != std::string::npos) {
      inline_value = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    if (value_options.count(name)) {
      // An inline value counts even when it is empty: --out= does not go on to take the next word.
      if (inline_value) {
        out.values[name] = *inline_value;
      } else if (i + 1 < args.size()) {
        // The next word is taken whatever it looks like, so a value such as -1.4 works, and --out
        // --json makes --json the value of out. Moving i on keeps that word from being read again
        // as an option.
        out.values[name] = args[++i];
      } else {
        return Result<ParsedArgs>::Fail(ErrorKind::kUsage, "选项 --" + name + " 缺少取值");
      }
    } else if (flag_options.count(name) && !inline_value) {
      out.flags.insert(name);
    } else {
      // A flag written with a value, such as --json=1, also ends here, since flags take none.
      return Result<ParsedArgs>::Fail(ErrorKind::kUsage, "未知选项: --" + name);
    }
  }
  return Result<ParsedArgs>::Ok(std::move(out));
}

Status UsageProblem(std::string message) { return Status::Fail(ErrorKind::kUsage, std::move(message)); }

// Without a default label a compiler can point out a kind that is added later and not listed; file
// and database problems share the general failure status.
int ExitStatusOf(ErrorKind kind) {
  switch (kind) {
    case ErrorKind::kUsage:
      return kExitUsage;
    case ErrorKind::kRefused:
      return kExitRefused;
    case ErrorKind::kNone:
      return kExitOk;
    case ErrorKind::kFile:
    case ErrorKind::kDatabase:
      break;
  }
  return kExitFailure;
}

// Only the exact texts 0 and 1 pass, so true or an empty value is refused. An absent option gives
// the fallback.
Result<bool> ReadCheckBox(const ParsedArgs& args, const std::string& name, bool fallback) {
  const std::optional<std::string> text = args.Get(name);
  if (!text) return Result<bool>::Ok(fallback);
  if (*text == "0" || *text == "1") return Result<bool>::Ok(*text == "1");
  return Result<bool>::Fail(ErrorKind::kUsage, "选项 --" + name + " 只能取 0 或 1: " + *text);
}

Result<calc::CodeEdition> ReadEdition(const ParsedArgs& args) {
  const std::string text = args.GetOr("edition", "2001");
  // The text is tested first because the result of EditionOf is dereferenced below without a test;
  // a new edition must be added to this list as well.
  if (text != "2001" && text != "2012" && text != "55001") {
    return Result<calc::CodeEdition>::Fail(ErrorKind::kUsage,
                                           "选项 --edition 只能取 2001、2012 或 55001: " + text);
  }
  return Result<calc::CodeEdition>::Ok(*calc::EditionOf(text));
}

// Checks the options of GB 55001 against the edition and the command, and fills the design from
// them. Fields are written as the checks proceed: a problem with eta is found after storeys,
// opening and sill are stored, so the design is fit for use only when the status is Ok.
Status Read55001Options(const ParsedArgs& args, calc::CodeEdition edition, bool withGlass,
                        calc::Design* design) {
  if (edition != calc::CodeEdition::Gb55001) {
    // With another edition these options are refused rather than ignored, as a result that left
    // them out would look as if it had used them. The design is not touched on this path.
    for (const std::string& name : k55001Options) {
      if (args.Has(name)) return UsageProblem("选项 --" + name + " 只用于 --edition 55001");
    }
    return Status::Ok();
  }
  if (!withGlass) {
    for (const char* name : {"storeys", "opening", "sill"}) {
      if (args.Has(name)) return UsageProblem(std::string("选项 --") + name + " 只用于 wind-glass");
    }
  } else {
    // The same three that are refused without glass are required with it, which is what makes the
    // dereferences below valid.
    for (const char* name : {"storeys", "opening", "sill"}) {
      if (!args.Get(name)) {
        return UsageProblem(std::string("缺少选项 --") + name + " (--edition 55001 的安全玻璃校核)");
      }
    }
    design->storeys = *args.Get("storeys");
    design->glass.opening = *args.Get("opening");
    design->glass.sill = *args.Get("sill");
  }
  // An absent option keeps what the design already holds, so the values the caller starts with act
  // as the defaults.
  design->wind.safetyClass = args.GetOr("safety-class", design->wind.safetyClass);
  design->wind.topography = args.GetOr("topography", design->wind.topography);
  // Flat ground fixes η at 1.0, so --eta is refused there and required with any other topography.
  // The test comes after the line above so that a default topography is judged like a typed one.
  const bool flat = design->wind.topography == "平坦";
  if (flat && args.Has("eta")) return UsageProblem("选项 --eta 不用于 --topography 平坦 (η=1.0)");
  if (!flat && !args.Get("eta")) {
    return UsageProblem("缺少选项 --eta (--topography " + design->wind.topography + " 的地形修正系数η)");
  }
  // On flat ground this clears the field, so that a value the design held before does not stay in
  // it.
  design->wind.eta = args.GetOr("eta", "");
  return Status::Ok();
}

int UsageError(const Status& problem) { return UsageError(problem.error); }

// The message and then the whole usage text go to standard error, which leaves standard output to
// results.
int UsageError(const std::string& error) {
  std::cerr << "norquill-calc: " << error << "\n\n" << UsageText();
  return kExitUsage;
}

// Turns CR LF into LF and ends the text with one more LF: a, CR, LF, b becomes a, LF, b, LF.
std::string BoxForTerminal(const std::string& box) {
  std::string out;
  out.reserve(box.size() + 1);
  for (size_t i = 0; i < box.size(); ++i) {
    // A CR goes only when an LF follows it. The bound is tested first, so a CR at the very end is
    // kept and nothing past the text is read.
    if (box[i] == '\r' && i + 1 < box.size() && box[i + 1] == '\n') continue;
    out += box[i];
  }
  out += '\n';
  return out;
}

// Saves before it prints, so a failed save shows its error and no box. After a good save the
// status can still be a failure, when standard output does not take the box.
int SaveReportAndPrintBox(const std::function<Status()>& save, const std::string& box) {
  if (const Status saved = save(); !saved) {
    std::cerr << "norquill-calc: " << saved.error << "\n";
    return kExitFailure;
  }
  std::cout << BoxForTerminal(box);
  return FinishOutput();
}

Status RejectEmpty(const ParsedArgs& args, std::initializer_list<const char*> names) {
  for (const char* name : names) {
    // An absent option passes here, as this refuses only values that were given and are empty; the
    // first such name in the list is the one reported.
    if (auto value = args.Get(name); value && value->empty()) {
      return UsageProblem(std::string("选项 --") + name + " 的取值为空");
    }
  }
  return Status::Ok();
}

int FinishOutput() {
  // Buffered text can fail as late as the moment it is written out, for instance on a full disk,
  // so the flush must come before the stream's state is tested.
  std::cout.flush();
  if (std::cout) return kExitOk;
  std::cerr << "norquill-calc: 无法写入标准输出,结果没有完整输出\n";
  return kExitFailure;
}

namespace {

// The option lines of the design fields that have every bit of `use` and
// none of `without`, in the field table's order: the option with its
// value, its meaning, and whether it is required or its default (the
// window's initial value).
std::string OptionLines(unsigned use, unsigned without) {
  // A freshly made design supplies the defaults shown, so the help follows the fields' initial
  // values without a second list.
  const calc::Design initial;
  std::string out;
  for (const project::DesignField& f : project::kDesignFields) {
    // All bits of use must be set, not just one: asking for the wind-glass and 2012 bits together
    // leaves out a wind-glass field that lacks the 2012 bit.
    if ((f.use & use) != use || (f.use & without) != 0 || f.use == project::kNoOption) continue;
    // Two spaces in the help divide the value's name from its meaning: "T  wall" gives T and wall.
    // Without them the whole help is the value's name and the meaning is empty.
    const std::size_t gap = f.help.find("  ");
    std::string option = "--" + std::string(f.key) + " " + std::string(f.help.substr(0, gap));
    std::string meaning(gap == std::string_view::npos ? "" : f.help.substr(gap + 2));
    // Without this, a meaning that opens with a line break would print its first line with nothing
    // beside the option.
    if (!meaning.empty() && meaning.front() == '\n') meaning.erase(0, 1);
    // The order of the cases matters: a meaning that mentions a default gets nothing added, and a
    // required field shows no default even where it has an initial value.
    if (meaning.find("default") != std::string::npos) {
      // The meaning speaks of its default itself.
    } else if (f.use & project::kRequired) {
      meaning += " (required)";
    } else if (f.kind == project::FieldKind::kFlag) {
      meaning += f.Flag(initial) ? " (default 1)" : " (default 0)";
    } else if (!f.Text(initial).empty()) {
      meaning += " (default " + f.Text(initial) + ")";
    }
    // A long option or meaning goes on below, under the meaning's column.
    if (option.size() + 1 > 21) {
      // The column is 21 wide and keeps a space before the meaning, so 20 characters still fit,
      // while 21 get a line of their own and the meaning follows after 21 blanks.
      out += "        " + option + "\n";
      option.assign(21, ' ');
    } else {
      option.resize(21, ' ');
    }
    std::string_view rest(meaning);
    // Each line break in the meaning ends a printed line, and after the first the option is
    // replaced by blanks. rest is a view into meaning, so meaning must not be changed while this
    // runs.
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
      out += "        " + option + std::string(rest.substr(0, end)) + "\n";
      option.assign(21, ' ');
      rest.remove_prefix(end + 1);
    }
    out += "        " + option + std::string(rest) + "\n";
  }
  return out;
}

// The options of the fields with every bit of `use` and none of `without`,
// joined by ", " and broken before a line would pass 78 columns (the
// first line starts at column `indent`, the others at 6).
std::string WindOptionNames(unsigned use, unsigned without, std::size_t indent) {
  std::string out;
  // The usage text passes 13 because six blanks and "(WIND: " stand before the first name; the two
  // have to change together.
  std::size_t column = indent;
  for (const project::DesignField& f : project::kDesignFields) {
    if ((f.use & use) != use || (f.use & without) != 0) continue;
    const std::string name = "--" + std::string(f.key);
    if (!out.empty()) {
      out += ",";
      ++column;
      // Counts the space before the name and two columns for what follows it, such as the ); after
      // the last one. At column 60 a name of 16 characters makes 79, so it starts a new line.
      if (column + 1 + name.size() + 2 > 78) {
        out += "\n      ";
        column = 6;
      } else {
        out += " ";
        ++column;
      }
    }
    out += name;
    column += name.size();
  }
  return out;
}

std::string BuildUsageText() {
  // Fixed text with lists from the field table set in between. The first list leaves out fields
  // bound to the 2012 or 55001 edition, and the two after it add those of each. The prose, the
  // member command's cells and the exit statuses are not derived from anything, so they must be
  // kept in step by hand.
  return std::string(R"(Usage:
  norquill-calc wind-glass --out DIR [options]
      Wind load and glass check; writes DIR/fy.qvr (GBK, CR LF) and prints
      the result box. Options (texts as typed or picked in the window):
)") + OptionLines(project::kWindGlassOption, project::kOnly2012 | project::kOnly55001) +
         R"(        --json               print the results as one JSON object (UTF-8)
                             in place of the result box
      With --edition 2012 --shape is the local shape coefficient μsl with
      its sign (windward wall 1.0, side wall -1.0, corner strip -1.4), and:
)" + OptionLines(project::kWindGlassOption | project::kOnly2012, 0) +
         R"(      --edition 55001 takes the options of 2012 (--inner-type also
      半钢化玻璃; --outer-type 浮法玻璃, 半钢化玻璃 or 钢化玻璃), and:
)" + OptionLines(project::kWindGlassOption | project::kOnly55001, 0) +
         R"(
  norquill-calc member --out DIR (--wk T | --edition 2012|55001 WIND [--limit R])
        (--vertical --wsk1 T --wsk2 T --hsk T |
         --horizontal --wsk T --hsk T --hsk1 T)
        (--lb T --xl T --dh T --E T --fa T --Ix T --Wx T --tau T --t T --Ss T
         [--material 铝合金|钢|其他] | [--db FILE] --profile-id N)
      Member check; writes DIR/gj.qvr and prints the result box. --wk is the
      design wind load Wk in kN/m^2. Dimensions in mm. The profile is given
      cell by cell (table xck columns 1 to 11) or as a row of the database.
      --edition 2012 takes in place of --wk the wind options of wind-glass
      (WIND: )" + WindOptionNames(project::kMemberWindOption, project::kOnly55001, 13) + R"();
      μsl is reduced by the member's subordinate area.
      --limit jgj214 (default: L/100, L/150 for 中空玻璃) or jgj102 (L/180
      aluminium, L/250 steel, by --material or what --lb names beyond doubt;
      a profile of neither is refused) is the deflection rule. --json as
      above.
      --edition 55001 takes the same wind options and --safety-class,
      --topography, --eta; the strength and shear with γ0 and γw=1.5.

  norquill-calc window --out DIR --edition 2012|55001 --elevation FILE|TEXT WIND
        [GLASS] [--limit jgj214|jgj102] [--db FILE] [--mullion-profile-id N]
        [--transom-profile-id N] [--json]
      A whole window checked by its elevation (分格): every mullion (V1 …)
      and transom (H1 …) for bending, shear and deflection under the loads
      of the panes beside it and of the bars framing into it, every pane
      (G1 …) by the glass check with its own size and build-up; the
      governing ones and the verdict. --elevation names a file (JSON, or
      the text form) where one of that name exists, else is the text form
      itself, e.g. '2400x2100 R600/1500(G;C800/800/800(G;G;G))'. WIND and
      GLASS are the options of wind-glass but --width and --glass-height
      (the glass options are every pane's default); by 55001 --storeys and
      --sill (the outline's bottom above the floor, mm) are required and
      --opening is the default of the panes that name none. The profile
      ids fill in the mullions' or transoms' profile where the file names
      none. Writes DIR/window.json (the --json output); prints a line per
      bar and pane (id, span or size, ratio, verdict) or with --json the
      results as one JSON object. Exit 0 whatever the verdicts.

  norquill-calc profiles list [--db FILE]
      Prints table xck as tab-separated UTF-8 text with a header line.

  norquill-calc profiles export FILE [--db FILE]
      Writes the profiles to the CSV file FILE (UTF-8 with a byte-order
      mark, the profile editor's captions as the header row).
  norquill-calc profiles import FILE [--db FILE] [--update | --skip-existing]
      Adds the profiles of the CSV file FILE (UTF-8 or GBK, comma or
      semicolon separated, columns named by the editor's captions). Every
      row is checked first; with any bad row, or a profile that exists
      already (same category, series and code) without --update, nothing
      is imported and each problem is printed (exit 2). --update replaces
      the values of a profile that exists; --skip-existing keeps it as it
      is and imports the others.

  norquill-calc regions list [--db FILE] [--province P]
      Prints table wind as tab-separated UTF-8 text: a header line, then
      one region a line in database order: name, province and the basic
      wind pressures of the return periods 10, 50 and 100 years (N/m^2).

  norquill-calc section rhs --h H --b B --wall W [--json]
  norquill-calc section ish|channel --h H --b B --tw TW --tf TF [--json]
  norquill-calc section chs --d D --t T [--json]
      Section properties from the drawing (mm): rectangular tube (depth H
      in the load direction, width B, wall W), I/H section or channel (web
      TW, flanges TF), round tube (diameter D, wall T); bending about the
      axis parallel to B. Prints Ix (cm^4), Wx (cm^3), Ss (cm^3, first
      moment of the half section), t (mm, the walls that carry the shear)
      and A (cm^2); --json prints them as one JSON object.

  norquill-calc export [--appdir DIR] [--to FILE] [project options]
      The 计算书 of the application directory: a cover with the project,
      the codes, a summary of every check, the wind-glass report
      Temp/fy.qvr and the last vertical and the last horizontal member
      check made after it (a member check made before the current
      wind-glass run is left out). Opens it as a new word-processor
      document; with --to, writes FILE instead (.odt, .ott, .docx or .pdf).
      The project comes from section [project] of text.ini; for this run
        --project-name T  --project-number T  --site T  --client T
        --design-office T  --designer T  --checker T  --approver T
        --authorizer T  --date T  --storeys N
      give 工程名称, 工程编号, 工程地点, 建设单位, 设计单位, 计算, 校对, 审核,
      审定, 日期 and 建筑层数 instead.
      wind-glass and member --out APPDIR/Temp keep what export needs.

  norquill-calc project import-csv PROJECT.nqp SCHEDULE.csv [--db FILE]
        [--storeys N] [--edition 2001|2012|55001]
      Reads a window schedule (UTF-8 or GBK CSV, one window type a row) into
      the project file, creating it when missing; a type whose id is in the
      project already is replaced. Header names: id, name, count, note,
      edition, region and the options of wind-glass; the member options with
      the prefix v- (vertical: v-wsk1, v-wsk2, v-hsk, v-profile-id or v-lb ..
      v-Ss) or h- (horizontal: h-wsk, h-hsk, h-hsk1, ...); or the labels of
      the windows (编号, 基本风压, 竖向Wsk1, ...). Any bad row: nothing is
      imported, every bad cell is named on stderr (exit 2). A row without an
      edition takes the project's: GB 55001-2021 for a new project, 2001 for
      a file saved before projects had one; --edition sets it. --storeys
      sets the building's storeys (建筑层数, the project's, which the
      safety-glass rules of GB 55001-2021 go by).

  norquill-calc batch PROJECT.nqp --out DIR [--json]
                     [--document FILE.odt|.docx|.pdf [--all-derivations]]
      Checks every window type of the project: DIR/<id>/fy.qvr and, where
      the type has them, DIR/<id>/gj-vertical.qvr and gj-horizontal.qvr
      (each what wind-glass and member write), and DIR/summary.csv (UTF-8
      with byte-order mark). A refused type is named on stderr and the
      others are still checked (exit 2). --json prints one JSON array, a
      type an object with the results wind-glass and member --json print.
      --document writes the project's 计算书 (as the desktop's 导出PDF);
      --all-derivations puts into it the derivation of every bar and pane
      of a type checked by its elevation, not the governing ones' alone.

  norquill-calc --version
      Prints the version and the build date.

  Without --db the database of the application directory is used
  (created with the shipped regions and profiles on first use).

Exit status:
  0   done
  1   a file, the database or standard output could not be used
  2   unusable input (message on stderr names the box); no report written
  64  unknown or missing option
)";
}

}  // namespace

const char* UsageText() {
  // Built on the first call and kept until the program ends, so the returned pointer stays valid
  // and is not the caller's to free.
  static const std::string text = BuildUsageText();
  return text.c_str();
}

}  // namespace nq::cli
