// A report line joined from its pieces: the size summed first, then one
// allocation and the pieces appended in place.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace nq {

inline std::string Cat(std::initializer_list<std::string_view> pieces) {
  size_t size = 0;
  for (std::string_view p : pieces) size += p.size();
  std::string line;
  line.reserve(size);
  for (std::string_view p : pieces) line.append(p);
  return line;
}

// Appends the line joined from its pieces to lines.
inline void AddLine(std::vector<std::string>& lines,
                    std::initializer_list<std::string_view> pieces) {
  lines.push_back(Cat(pieces));
}

}  // namespace nq
