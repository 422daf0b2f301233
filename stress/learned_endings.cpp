#include "stress/learned_endings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "stress/stress_sets_internal.h"
#include "text/cp1251.h"

namespace wb {

namespace {

namespace rows = stress_rows;

// Not b_stress_file32 nor b_S_not_found: they hold stresses guessed from
// these.
constexpr int kSources[] = {spoken::b_list_row("b_stress_file3"), rows::kSingle, rows::kRisk,
                            rows::kSf, rows::kAlt, rows::kDial, rows::kPrefer};
constexpr int kPositions = 12;  // vowels counted from the end
constexpr int kMostSyllables = 15;  // words of more are not looked at

using Counts = std::array<uint32_t, kPositions>;

struct Table {
  std::vector<std::pair<const void*, long>> made_from;  // the sources' slices
  std::unordered_map<uint64_t, Counts> endings;         // key() -> counts
};

Table& table() {
  static Table t;
  return t;
}

std::vector<std::pair<const void*, long>> sources_now() {
  std::vector<std::pair<const void*, long>> out;
  for (int row : kSources) out.push_back({b_glob[size_t(row)].first, b_glob[size_t(row)].count});
  return out;
}

int vowels(std::string_view w) {
  return int(std::count_if(w.begin(), w.end(), [](char c) { return ascii_cyrillic_vowel.has(c); }));
}

// An ending (at most kLearnedEndingMax bytes, folded) and a syllable count
// in one number: the bytes, then the length and the count above them.
uint64_t key(std::string_view ending, int syllables) {
  static_assert(kLearnedEndingMax <= 7, "the ending's bytes fill 56 bits");
  uint64_t k = 0;
  for (char c : ending) k = k << 8 | uint8_t(c);
  return k | uint64_t(ending.size()) << 56 | uint64_t(syllables) << 60;
}

// Adds a marked word: one grave mark, no hyphen, two or more vowels.
void learn(Table& t, std::string_view marked) {
  if (std::count(marked.begin(), marked.end(), '`') != 1 || marked.find('-') != std::string_view::npos) return;
  const size_t mark = marked.find('`');
  std::string plain;
  for (char c : marked)
    if (c != '`' && c != '\'') plain += cp1251::to_lower(c);
  const int v = vowels(plain);
  const int stressed = vowels(marked.substr(0, mark)) + 1;
  const int from_end = v - stressed;
  if (v < 2 || v > kMostSyllables || from_end < 0 || from_end >= kPositions) return;
  const size_t longest = std::min<size_t>(plain.size(), kLearnedEndingMax);
  for (size_t l = 1; l <= longest; ++l) ++t.endings[key(std::string_view(plain).substr(plain.size() - l), v)][size_t(from_end)];
}

// Whether the table was made from the sources' slices as they are now.
bool made_from_now(const Table& t) {
  if (t.made_from.size() != std::size(kSources)) return false;
  for (size_t i = 0; i < std::size(kSources); ++i) {
    const ListInfo& list = b_glob[size_t(kSources[i])];
    if (t.made_from[i] != std::pair<const void*, long>{list.first, list.count}) return false;
  }
  return true;
}

const Table& current() {
  Table& t = table();
  if (made_from_now(t)) return t;
  t.endings.clear();
  t.made_from = sources_now();
  for (int row : kSources) {
    const ListInfo& list = b_glob[size_t(row)];
    for (long i = 0; i < list.count; ++i)
      if (const char* v = list.first[i].value) learn(t, v);
  }
  return t;
}

// Where the counts of an ending put the stress, as a vowel number from the
// end; -1 when too few words have the ending or no position has a majority.
int majority_position(const Counts& c) {
  uint32_t total = 0, best = 0;
  int at = -1;
  bool tie = false;
  for (int p = 0; p < kPositions; ++p) {
    total += c[size_t(p)];
    if (c[size_t(p)] > best) {
      best = c[size_t(p)];
      at = p;
      tie = false;
    } else if (c[size_t(p)] == best && best > 0) {
      tie = true;
    }
  }
  return total < uint32_t(kLearnedEndingSupport) || tie ? -1 : at;
}

}  // namespace

int learned_ending_stress(const char* word) {
  if (!word) return 0;
  // The vowels of the whole word, and its last bytes folded.
  const std::string_view w(word);
  int v = 0;
  for (char c : w) v += ascii_cyrillic_vowel.has(cp1251::to_lower(c));
  if (v < 2 || v > kMostSyllables) return 0;
  char tail[kLearnedEndingMax];
  const size_t longest = std::min<size_t>(w.size(), kLearnedEndingMax);
  for (size_t i = 0; i < longest; ++i) tail[i] = cp1251::to_lower(w[w.size() - longest + i]);
  const Table& t = current();
  for (size_t l = longest; l >= 1; --l) {
    // Too few words, or no majority: a shorter ending decides.
    const auto it = t.endings.find(key(std::string_view(tail + longest - l, l), v));
    if (it == t.endings.end()) continue;
    if (const int at = majority_position(it->second); at >= 0) return v - at;
  }
  return 0;
}

void reset_learned_endings() { table() = Table{}; }

}  // namespace wb
