// Lines and blank-separated fields of the text inputs, as views.
#pragma once

#include <string_view>
#include <vector>

namespace wb::start_folder {

// The lines of a text, without their "\n" or "\r\n".
inline std::vector<std::string_view> line_views(std::string_view text) {
  std::vector<std::string_view> out;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.push_back(line);
    pos = end + 1;
  }
  return out;
}

// The fields of a line separated by blanks and tabs.
inline std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> out;
  size_t a = 0;
  while (a < line.size()) {
    while (a < line.size() && (line[a] == ' ' || line[a] == '\t')) ++a;
    size_t b = a;
    while (b < line.size() && line[b] != ' ' && line[b] != '\t') ++b;
    if (b > a) out.push_back(line.substr(a, b - a));
    a = b;
  }
  return out;
}

}  // namespace wb::start_folder
