/*
 * Turns a UTF-8 text of named, counted word blocks into tables of 1251 strings and answers
 * membership questions on them by binary search. The first request for a table of the text builds
 * them all through parse, the same routine that check_clause_tables_text runs to report errors.
 * gl_fixed_without_stress_ne is barred from the text and forwarded to the clitic code. A search
 * finds its word only while parse or the sort has left the table in icmp order.
 */
#include "stress/clause_word_tables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <deque>
#include <string>
#include <vector>

#include "stress/clause_word_tables_data.h"
#include "stress/clitic_tables.h"
#include "text/cp1251.h"

namespace wb {

namespace {

// Indexed by the enum's value, so the order must be that of ClauseTable. A table added to the enum
// but not here still compiles and gets an empty name.
constexpr std::array<std::string_view, kClauseTableCount> kNames = {
    "gl_fx_num1",       "gl_fx_num0",        "gl_fx_num_niva",     "gl_fx_num_dec",
    "gl_fx_num00_chlen", "gl_fx_num0_chlen", "gl_fx_num_chlen",    "gl_fx_num1_chlen",
    "gl_fx_num_sina",   "gl_fx_broini",      "gl_fixed_2nouns",    "gl_fixed_quest",
    "gl_fixed_koito_pod", "gl_fixed_verb_name", "gl_fx_months",    "gl_fx_moite",
    "gl_fixed_without_stress_ne",
};

// Tables kept in their written order, which must already be ascending.
// Kept by the phrase stress, not in this text.
bool shared(size_t i) { return ClauseTable(i) == ClauseTable::gl_fixed_without_stress_ne; }

bool kept_as_written(ClauseTable t) { return t == ClauseTable::gl_fx_months || t == ClauseTable::gl_fx_moite; }

bool icmp_less(const char* a, const char* b) { return cp1251::icmp(a, b) < 0; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

struct Parsed {
  std::array<std::vector<std::string>, kClauseTableCount> entries;
  std::array<bool, kClauseTableCount> seen{};
};

bool parse(std::string_view text, Parsed& out, std::string* error) {
  auto fail = [&](std::string msg) {
    if (error) *error = std::move(msg);
    return false;
  };
  int current = -1;
  size_t expected = 0;
  std::string body;
  // Ends the open block: splits the body at commas, drops empty items and checks the header's
  // count. Lines "a, b," and "c" give the body "a, b, c " and three entries; without the comma
  // after b the blank makes one entry "b c", and a header count of 3 fails. With no block open it
  // does nothing, so repeated blank lines are harmless.
  auto close = [&]() -> bool {
    if (current < 0) return true;
    auto& list = out.entries[size_t(current)];
    size_t p = 0;
    while (p <= body.size()) {
      size_t c = body.find(',', p);
      if (c == std::string::npos) c = body.size();
      const std::string_view item = trim(std::string_view(body).substr(p, c - p));
      if (!item.empty()) list.push_back(cp1251::from_utf8(item));
      p = c + 1;
    }
    if (list.size() != expected)
      return fail(std::string(kNames[size_t(current)]) + ": " + std::to_string(list.size()) +
                  " entries, the header says " + std::to_string(expected));
    current = -1;
    body.clear();
    return true;
  };
  size_t pos = 0;
  while (pos < text.size()) {
    size_t nl = text.find('\n', pos);
    if (nl == std::string_view::npos) nl = text.size();
    const std::string_view line = trim(text.substr(pos, nl - pos));
    pos = nl + 1;
    // Skipped inside a block too, without ending it.
    if (!line.empty() && line[0] == '#') continue;
    if (line.empty()) {
      if (!close()) return false;
      continue;
    }
    if (current < 0) {
      const size_t sp = line.find(' ');
      const std::string_view name = line.substr(0, sp);
      ClauseTable t;
      if (sp == std::string_view::npos || !find_clause_table(name, t))
        return fail("unknown table line: " + std::string(line));
      const std::string_view num = trim(line.substr(sp + 1));
      if (std::from_chars(num.data(), num.data() + num.size(), expected).ec != std::errc())
        return fail("bad count: " + std::string(line));
      current = int(t);
      if (out.seen[size_t(t)]) return fail("table given twice: " + std::string(name));
      out.seen[size_t(t)] = true;
      continue;
    }
    body.append(line).push_back(' ');
  }
  // The last block may end with the text instead of a blank line.
  if (!close()) return false;
  for (size_t i = 0; i < kClauseTableCount; ++i) {
    if (shared(i)) {
      if (out.seen[i]) return fail("table kept elsewhere: " + std::string(kNames[i]));
      continue;
    }
    if (!out.seen[i]) return fail("table missing: " + std::string(kNames[i]));
    if (!kept_as_written(ClauseTable(i))) continue;
    const auto& l = out.entries[i];
    // These tables are not sorted later, so a wrong order is refused here; the binary search would
    // miss words. Equal neighbours pass.
    for (size_t k = 1; k < l.size(); ++k)
      if (cp1251::icmp(l[k - 1], l[k]) > 0)
        return fail(std::string(kNames[i]) + " is not in ascending order at " + cp1251::to_utf8(l[k]));
  }
  return true;
}

struct Tables {
  // Owns the characters that sorted points to. A deque does not move its elements when it grows at
  // the end, so the c_str() pointers stay valid; a growing vector would move short strings
  // together with their characters.
  std::deque<std::string> texts;
  std::array<std::vector<const char*>, kClauseTableCount> sorted;

  Tables() {
    Parsed p;
    std::string error;
    // The text is part of the program and checked by its tests.
    if (!parse(clause_tables_source(), p, &error)) return;
    for (size_t i = 0; i < kClauseTableCount; ++i) {
      for (std::string& s : p.entries[i]) sorted[i].push_back(texts.emplace_back(std::move(s)).c_str());
      if (!kept_as_written(ClauseTable(i)))
        std::stable_sort(sorted[i].begin(), sorted[i].end(), icmp_less);
    }
  }
};

// Built on the first call and kept for the run. After a failed parse the tables stay empty and no
// word is found in them.
const Tables& tables() {
  static const Tables t;
  return t;
}

}  // namespace

std::string_view clause_tables_source() { return clause_tables_data::kText; }

bool check_clause_tables_text(std::string_view utf8, std::string* error) {
  Parsed p;
  return parse(utf8, p, error);
}

std::span<const char* const> clause_table(ClauseTable table) {
  if (table == ClauseTable::gl_fixed_without_stress_ne) {
    // The span looks into the clitic code's own vector, so a later init or reset of that table
    // invalidates it.
    if (gl_fixed_without_stress_ne.empty()) init_fixed_without_stress_ne();
    return gl_fixed_without_stress_ne;
  }
  return tables().sorted[size_t(table)];
}

std::string_view clause_table_name(ClauseTable table) { return kNames[size_t(table)]; }

bool find_clause_table(std::string_view name, ClauseTable& out) {
  for (size_t i = 0; i < kClauseTableCount; ++i)
    if (kNames[i] == name) {
      out = ClauseTable(i);
      return true;
    }
  return false;
}

bool in_clause_table(ClauseTable table, std::string_view word) {
  if (word.empty()) return false;
  // The clitic look-up needs a terminated string, which a view does not promise, hence the copy.
  if (table == ClauseTable::gl_fixed_without_stress_ne)
    return is_in_fixed_without_stress_ne(std::string(word).c_str()) != 0;
  const auto list = clause_table(table);
  auto it = std::lower_bound(list.begin(), list.end(), word,
                             [](const char* e, std::string_view w) { return cp1251::icmp(e, w) < 0; });
  return it != list.end() && cp1251::icmp(*it, word) == 0;
}

bool in_clause_table(ClauseTable table, const char* word) {
  return word && in_clause_table(table, std::string_view(word));
}

}  // namespace wb
