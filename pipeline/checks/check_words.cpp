#include "pipeline/checks/check_words.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/flat_string_map.h"
#include "foundation/key_filter.h"
#include "foundation/list_index.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "morphology/context_patterns.h"
#include "spelling/suggestion_results.h"

namespace wb::punct {

bool load_bg() { return OP && OP[opt_row::LOAD_BG].int_value != 0; }

bool capital(std::string_view w) { return !w.empty() && ascii_cyrillic_upper.has(w[0]); }

bool all_capitals(std::string_view w) {
  if (w.size() < 2) return false;
  bool cyrillic = false;
  for (char ch : w) {
    if (ascii_cyrillic_lower.has(ch) || ascii_latin_lower.has(ch)) return false;
    cyrillic = cyrillic || ascii_cyrillic_upper.has(ch);
  }
  return cyrillic;
}

bool line_break(std::string_view sep) { return has(sep, '\r') || has(sep, '\n'); }

namespace {

// The answers of find_b while one outermost suggestion memo scope lives,
// per list row as long as the row is the same list (place, size, stamp).
// A row large enough for a key filter is asked through it and its places:
// most words asked of it are not there (two words joined), and the filter
// turns them away before a search.
struct RowAnswers {
  const WordPair* first = nullptr;
  long count = -1;
  uint64_t stamp = 0;
  std::shared_ptr<const KeyFilter> filter;
  std::shared_ptr<const HashedPlaces> places;
  FlatStringMap<const WordPair*> found;
};
struct ListAnswers {
  uint64_t era = 0;
  size_t entries = 0;
  std::array<RowAnswers, list_tables::kBCount> rows;
  void clear() {
    for (RowAnswers& r : rows) {
      r.found.clear();
      r.count = -1;
      r.filter = nullptr;
      r.places = nullptr;
    }
    entries = 0;
  }
};
constexpr size_t kListAnswersMax = size_t(1) << 20;  // past it, they start again

ListAnswers& list_answers() {
  static ListAnswers* const a = new ListAnswers;  // outlives every static scope
  return *a;
}

}  // namespace

namespace {

const WordPair* answer_b(int row, std::string_view w, bool keep) {
  if (row < 0 || row >= list_tables::kBCount) return nullptr;
  ListAnswers& a = list_answers();
  const uint64_t era = suggestion_memo_era();
  if (era != a.era) {
    if (a.entries > 0) a.clear();
    a.era = era;
  }
  if (era == 0) return find_in_b(row, std::string(w).c_str());
  RowAnswers& r = a.rows[size_t(row)];
  const ListInfo& list = b_glob[size_t(row)];
  if (r.first != list.first || r.count != list.count || r.stamp != list.stamp) {
    a.entries -= r.found.size();
    r.found.clear();
    r.first = list.first;
    r.count = list.count;
    r.stamp = list.stamp;
    r.filter = list_key_filter(list.first, list.count);
    r.places = r.filter ? list_hashed_places(list.first, list.count) : nullptr;
  }
  if (const WordPair* const* known = r.found.find(w)) return *known;
  const std::string key(w);
  const WordPair* found = nullptr;
  if (r.places) {
    // What the filter turns away costs less to ask again than to keep
    // (most of it is asked once: two words joined).
    const uint64_t hash = KeyFilter::hash(key.c_str());
    if (!r.filter->may_hold_hash(hash)) return nullptr;
    found = find_pair(*r.places, list.first, list.count, key.c_str(), hash);
  } else {
    found = find_in_b(row, key.c_str());
  }
  if (!keep) return found;
  if (a.entries >= kListAnswersMax) a.clear();
  r.found.insert_or_assign(w, found);
  ++a.entries;
  return found;
}

}  // namespace

const WordPair* find_b(int row, std::string_view w) { return answer_b(row, w, true); }

const WordPair* find_b_kept_by_caller(int row, std::string_view w) {
  return answer_b(row, w, suggestion_memo_held());
}

bool in_list(int row, std::string_view w) { return find_b(row, w) != nullptr; }

bool in_alternatives(std::string_view w, std::string_view alternatives) {
  if (w.size() > alternatives.size()) return false;
  size_t from = 0;
  while (from <= alternatives.size()) {
    const size_t bar = alternatives.find('|', from);
    const size_t to = bar == std::string_view::npos ? alternatives.size() : bar;
    if (to - from == w.size() && same_word(w, alternatives.substr(from, to - from))) return true;
    from = to + 1;
  }
  return false;
}

bool matches(const PunctuationPass& p, long i, std::string_view pattern, bool after_too) {
  if (i < 0 || i >= p.size()) return false;
  return (after_too ? iz3(&p.token(i), pattern.data()) : iz2(&p.token(i), pattern.data())) != 0;
}

}  // namespace wb::punct
