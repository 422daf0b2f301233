/*
 * Parses the text of the syllable tables into named members and answers look-ups on them. The
 * parser collects the entries of one table at a time, checks them against the announced count and
 * moves them into the member that kSlots pairs with the name. Every slot must be filled before the
 * result is returned. syllable_tables does this once and hands out the same object afterwards.
 */
#include "speech/syllable_tables.h"

#include <cstdlib>
#include <map>
#include <stdexcept>

#include "text/cp1251.h"

namespace wb {

// The entries keep their order and case, while the set holds lower-case copies for look-ups.
// Entries that differ only in case share one copy there, so size() counts the entries and not the
// set.
SyllableTable::SyllableTable(std::string name, std::vector<std::string> entries)
    : name_(std::move(name)), entries_(std::move(entries)) {
  for (const auto& e : entries_) {
    std::string f = e;
    cp1251::lower_in_place(f);
    folded_.insert(std::move(f));
  }
}

// The text must be folded by the same function as the entries, or equal words would miss each
// other.
bool SyllableTable::contains(std::string_view text) const {
  std::string f(text);
  cp1251::lower_in_place(f);
  return folded_.count(f) != 0;
}

namespace {

struct Slot {
  const char* name;
  SyllableTable SyllableTables::*member;
};
// Parsing, the final check for missing tables and all() go through this list, so a new table needs
// a row here as well as its member.
constexpr Slot kSlots[] = {
    {"gl_syl_pref1", &SyllableTables::gl_syl_pref1}, {"gl_syl_pref2", &SyllableTables::gl_syl_pref2},
    {"gl_syl_pref22", &SyllableTables::gl_syl_pref22}, {"gl_syl_whole", &SyllableTables::gl_syl_whole},
    {"gl_syl_good", &SyllableTables::gl_syl_good},     {"gl_syl", &SyllableTables::gl_syl},
    {"gl_syl31", &SyllableTables::gl_syl31},           {"gl_syl32", &SyllableTables::gl_syl32},
    {"gl_syl41", &SyllableTables::gl_syl41},           {"gl_syl42", &SyllableTables::gl_syl42},
    {"gl_syl43", &SyllableTables::gl_syl43},           {"gl_syl52", &SyllableTables::gl_syl52},
    {"gl_syl53", &SyllableTables::gl_syl53},           {"gl_syl54", &SyllableTables::gl_syl54},
    {"gl_syl_bulk", &SyllableTables::gl_syl_bulk},
};

[[noreturn]] void fail(int line, const std::string& what) {
  throw std::runtime_error("syllable tables, line " + std::to_string(line) + ": " + what);
}

}  // namespace

std::vector<const SyllableTable*> SyllableTables::all() const {
  std::vector<const SyllableTable*> out;
  for (const auto& s : kSlots) out.push_back(&(this->*s.member));
  return out;
}

SyllableTables parse_syllable_tables(std::string_view utf8) {
  SyllableTables tables;
  std::map<std::string, bool> seen;
  std::string name;
  size_t expected = 0;
  int header_line = 0;
  std::vector<std::string> entries;
  // Closes the open table, if there is one; further blank lines do nothing. A wrong count is
  // reported at the table's header line, where the number to correct stands.
  auto finish = [&](int line) {
    if (name.empty()) return;
    if (entries.size() != expected)
      fail(header_line, name + " announces " + std::to_string(expected) + " entries and holds " +
                            std::to_string(entries.size()));
    for (const auto& s : kSlots)
      if (name == s.name) tables.*s.member = SyllableTable(name, std::move(entries));
    seen[name] = true;
    name.clear();
    // The vector may have been moved from, and clear() puts it in a known empty state for the next
    // table.
    entries.clear();
    (void)line;
  };
  int number = 0;
  size_t at = 0;
  // The bound includes the size itself, so text that ends in a line break gives one last empty
  // line, which closes the table.
  while (at <= utf8.size()) {
    size_t end = utf8.find('\n', at);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A comment line is skipped before the blank-line test, so it doesn't end the table it stands
    // in.
    if (!line.empty() && line.front() == '#') continue;
    if (line.find_first_not_of(' ') == std::string_view::npos) {
      finish(number);
      if (end == utf8.size()) break;
      continue;
    }
    // An empty name means that no table is open, so this line must be a header: "gl_syl 12" opens
    // gl_syl and expects 12 entries.
    if (name.empty()) {
      const size_t blank = line.find(' ');
      if (blank == std::string_view::npos) fail(number, "a table line without its count");
      name = std::string(line.substr(0, blank));
      bool known = false;
      for (const auto& s : kSlots) known |= name == s.name;
      if (!known) fail(number, "unknown table " + name);
      if (seen.count(name)) fail(number, "table " + name + " given twice");
      char* stop = nullptr;
      const std::string count(line.substr(blank + 1));
      expected = std::strtoul(count.c_str(), &stop, 10);
      // The whole rest of the line must be the number, so a count such as "12x" is refused.
      if (count.empty() || *stop) fail(number, "bad count " + count);
      header_line = number;
      continue;
    }
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && line[i] == ' ') ++i;
      size_t j = line.find(' ', i);
      if (j == std::string_view::npos) j = line.size();
      if (j > i) entries.push_back(cp1251::from_utf8(line.substr(i, j - i)));
      i = j;
    }
    if (end == utf8.size()) break;
  }
  // Closes a table whose last line has no blank line after it.
  finish(number);
  for (const auto& s : kSlots)
    if (!seen.count(s.name)) throw std::runtime_error(std::string("syllable tables: no table ") + s.name);
  return tables;
}

const SyllableTables& syllable_tables() {
  // Built on the first call, which is where a parsing error would be thrown; the language makes
  // this initialization run once even with several threads.
  static const SyllableTables tables = parse_syllable_tables(speech_data::kSyllableTablesText);
  return tables;
}

}  // namespace wb
