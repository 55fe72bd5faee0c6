// The report lines as the 计算书 holds them, for the tests that read a
// document back: what the document states once for the whole (the codes)
// and the section numerals differ from the report files.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace nq::test {

// The text without the line feeds of its breaks.
inline std::string Unbroken(std::string text) {
  text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
  return text;
}
inline std::vector<std::string> Unbroken(std::vector<std::string> texts) {
  for (std::string& t : texts) t = Unbroken(std::move(t));
  return texts;
}

// The report lines of the sections in order as the 计算书 holds them: the
// wind-glass report (the first section) without its list of codes (the
// line "计算依据：" or "设计依据：" and its entries up to the blank line
// after them; 计算依据 states them) and, but by 2001, without "基本参数:
// 基本风压"; blank lines before section 一 only after some other line; the
// section numerals 一、二、三、四 counted on through all sections.
inline std::vector<std::string> AsInDocument(const std::vector<std::vector<std::string>>& sections,
                                             bool keepBasic) {
  static const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
  const auto section_numeral = [](const std::string& line) -> std::size_t {
    for (const char* n : kNumerals) {
      const std::string head = std::string(n) + "、";
      if (line.rfind(head, 0) == 0) return head.size();
    }
    return 0;
  };
  std::vector<std::string> out;
  int number = 0;
  for (std::size_t s = 0; s < sections.size(); ++s) {
    bool prelude = s == 0;
    bool in_codes = false;
    bool kept_any = false;
    for (const std::string& line : sections[s]) {
      const std::size_t numeral = section_numeral(line);
      if (numeral) prelude = false;
      if (prelude) {
        if (in_codes) {
          in_codes = !line.empty();
          continue;
        }
        if (line.rfind("计算依据", 0) == 0 || line.rfind("设计依据", 0) == 0) {
          in_codes = true;
          continue;
        }
        if (line.rfind("基本参数", 0) == 0) {
          if (keepBasic) out.push_back(line);
          continue;
        }
        if (line.empty() && (!kept_any || out.back().empty())) continue;
        kept_any = true;
        out.push_back(line);
        continue;
      }
      out.push_back(numeral ? kNumerals[number++] + std::string("、") + line.substr(numeral) : line);
    }
  }
  return out;
}

}  // namespace nq::test
