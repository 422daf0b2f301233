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

constexpr int kSources[] = {spoken::b_list_row("b_stress_file3"), rows::kStressFile32, rows::kSingle, rows::kRisk,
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

const Table& current() {
  Table& t = table();
  auto now = sources_now();
  if (now == t.made_from && !t.made_from.empty()) return t;
  t.endings.clear();
  t.made_from = std::move(now);
  for (int row : kSources) {
    const ListInfo& list = b_glob[size_t(row)];
    for (long i = 0; i < list.count; ++i)
      if (const char* v = list.first[i].value) learn(t, v);
  }
  return t;
}

}  // namespace

int learned_ending_stress(const char* word) {
  if (!word) return 0;
  std::string w = cp1251::to_lower(word);
  const int v = vowels(w);
  if (v < 2 || v > kMostSyllables) return 0;
  const Table& t = current();
  for (size_t l = std::min<size_t>(w.size(), kLearnedEndingMax); l >= 1; --l) {
    const auto it = t.endings.find(key(std::string_view(w).substr(w.size() - l), v));
    if (it == t.endings.end()) continue;
    const Counts& c = it->second;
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
    // Too few words, or no majority: a shorter ending decides.
    if (total < uint32_t(kLearnedEndingSupport) || tie) continue;
    return v - at;
  }
  return 0;
}

void reset_learned_endings() { table() = Table{}; }

}  // namespace wb
