#include "foundation/list_comments.h"

#include <deque>
#include <unordered_map>
#include <vector>

namespace wb {

namespace {

// One line with its line end (the last may have none).
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const size_t n = end == std::string_view::npos ? text.size() : end + 1;
    lines.push_back(text.substr(0, n));
    text.remove_prefix(n);
  }
  return lines;
}

bool key_byte(char c) { return static_cast<unsigned char>(c) >= 0x21 || c == '\x0C'; }

// The record's key; empty for a comment or an empty line.
std::string_view key_of(std::string_view line) {
  size_t at = 0;
  while (at < line.size() && (line[at] == '\r' || line[at] == '\n' || line[at] == ' ' || line[at] == '\t')) ++at;
  if (at == line.size() || line[at] == '/') return {};
  size_t end = at;
  while (end < line.size() && key_byte(line[end])) ++end;
  return line.substr(at, end - at);
}

// Appends a line, ending the one before first when it had no line end.
void append_line(std::string& out, std::string_view line) {
  if (line.empty()) return;
  if (!out.empty() && out.back() != '\n') out += "\r\n";
  out += line;
}

}  // namespace

std::string keep_comment_lines(std::string_view old_text, std::string_view new_text) {
  // The old file: the kept lines before each record, and after the last.
  struct OldRecord {
    std::string_view key;
    std::string group;
  };
  std::vector<OldRecord> records;
  std::string head, group;
  bool any_kept = false;
  for (std::string_view line : lines_of(old_text)) {
    const std::string_view key = key_of(line);
    if (key.empty()) {
      group += line;
      if (group.back() != '\n') group += "\r\n";
      any_kept = true;
      continue;
    }
    if (records.empty()) head = std::move(group);
    records.push_back({key, records.empty() ? std::string() : std::move(group)});
    group.clear();
  }
  if (!any_kept) return std::string(new_text);
  // A file of kept lines only keeps them at its top.
  std::string tail = std::move(group);
  if (records.empty()) std::swap(head, tail);

  // A group whose record is gone moves down to the next record that stays.
  const std::vector<std::string_view> new_lines = lines_of(new_text);
  std::unordered_map<std::string_view, int> wanted;
  for (std::string_view line : new_lines)
    if (const std::string_view key = key_of(line); !key.empty()) ++wanted[key];
  std::unordered_map<std::string_view, std::deque<std::string>> groups;
  std::string carried;
  for (OldRecord& r : records) {
    auto it = wanted.find(r.key);
    if (it == wanted.end() || it->second == 0) {
      carried += r.group;
      continue;
    }
    --it->second;
    groups[r.key].push_back(carried + r.group);
    carried.clear();
  }
  tail = carried + tail;

  std::string out = head;
  for (std::string_view line : new_lines) {
    auto it = groups.find(key_of(line));
    if (it != groups.end() && !it->second.empty()) {
      append_line(out, it->second.front());
      it->second.pop_front();
    }
    append_line(out, line);
  }
  append_line(out, tail);
  return out;
}

}  // namespace wb
