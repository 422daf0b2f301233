#include "spelling/english_suggest.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/list_index.h"
#include "foundation/list_store_types.h"
#include "foundation/rank_lookup.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "base/live_settings.h"
#include "spelling/english_suffix.h"
#include "spelling/english_suggest_internal.h"
#include "spelling/suggestion_order.h"

namespace wb {

namespace english_detail {

bool same_letter(char a, char b) { return cp1251::to_lower(a) == cp1251::to_lower(b); }
bool upper_latin(char c) { return ascii_latin_upper.has(c); }

bool ends_in(std::string_view w, std::string_view tail) {
  return w.size() >= tail.size() && cp1251::icmp(w.substr(w.size() - tail.size()), tail) == 0;
}

bool ch_or_sh_before(std::string_view w, size_t at) {
  if (at < 2 || at > w.size()) return false;
  const char a = cp1251::to_lower(w[at - 2]), b = cp1251::to_lower(w[at - 1]);
  return (a == 'c' || a == 's') && b == 'h';
}

const WordPair* Checker::lookup(const std::string& variant) const {
  if (filter && !filter->may_hold(variant.c_str())) return nullptr;
  return find_pair(list, count, variant.c_str());
}

int Checker::score_of(const WordPair& hit) const {
  if (list_is_english) return hit.value ? int(settings_atol(hit.value)) : kRankNoValue;
  int rank = GetRankInt(hit.key);
  return rank == kRankAbsent ? GetCorpusRankInt(hit.key) : rank;
}

void Checker::add(int score, const char* fmt, ...) {
  if (candidates.size() >= kEnglishMaxCandidates) return;
  char text[1024];
  va_list ap;
  va_start(ap, fmt);
  vformat_into(text, sizeof text, fmt, ap);
  va_end(ap);
  candidates.push_back({text, score});
}

}  // namespace english_detail

namespace {

using english_detail::Checker;
using english_detail::in_set;
using english_detail::same_letter;

constexpr const char* kPrefixes2[] = {"un", "re", "de", "co", "bi", "ex", "il", "im", "ir"};
constexpr const char* kPrefixes3[] = {"dis", "non", "bio", "geo", "iso", "mal", "mis", "neo",
                                      "out", "sub", "tri", "uni", "pro", "pre", "eco"};
constexpr const char* kPrefixes4[] = {"anti", "over", "post", "self", "semi", "auto", "giga",
                                      "mega", "hypo", "meta", "poly", "mono", "mini", "homo",
                                      "kilo", "hexa", "quad", "afro", "nano", "aero", "agro",
                                      "octo", "octa", "tele", "demi", "omni"};
constexpr const char* kPrefixes5[] = {"extra", "macro", "micro", "multi", "inter", "intra", "hyper",
                                      "super", "ultra", "intro", "infra", "trans", "proto", "hecto",
                                      "quadr", "hydro", "photo", "quasi", "quint", "retro", "radio",
                                      "socio", "sacro", "anglo", "chemo", "supra"};
constexpr const char* kPrefixes6[] = {"contra", "pseudo", "hetero", "quadri", "quadra",
                                      "quadru", "stereo", "centro", "thermo", "cardio"};
constexpr const char* kPrefixes7[] = {"counter", "electro", "quinque"};

bool is_prefix(std::string_view part) {
  auto any = [&](const auto& table) {
    for (const char* p : table)
      if (cp1251::icmp(part, p) == 0) return true;
    return false;
  };
  switch (part.size()) {
    case 2: return any(kPrefixes2);
    case 3: return any(kPrefixes3);
    case 4: return any(kPrefixes4);
    case 5: return any(kPrefixes5);
    case 6: return any(kPrefixes6);
    case 7: return any(kPrefixes7);
    default: return false;
  }
}

bool is_a(char c) { return c == 'a' || c == 'A'; }

// The rank of a split part: English rank, else corpus rank.
int part_rank(const WordPair& pair) {
  int rank = GetRankInt(pair.key);
  return rank == kRankAbsent ? GetCorpusRankInt(pair.key) : rank;
}

struct SuffixResult {
  bool ok = false;
  char stem[kSuffixTextSize];
  char suffix[kSuffixTextSize];
  const WordPair* entry = nullptr;
};

bool analyse(const std::string& part, SuffixResult& r) {
  r.ok = issuffix(part.c_str(), r.stem, r.suffix, &r.entry) == 1 && r.entry;
  return r.ok;
}

// Known prefixes, and splits into two words.
void prefixes_and_splits(Checker& c) {
  const std::string_view w = c.word;
  const size_t n = c.n;
  std::string first, second;
  SuffixResult sr;
  for (size_t g = 1; g < n; ++g) {
    first.assign(w.substr(0, g));
    second.assign(w.substr(g));
    const size_t m = second.size();
    if (m == 1 && !is_a(second[0])) continue;
    if (m == 2 && !iscommontwo(second.c_str())) continue;
    if (g == 1 && !is_a(first[0])) continue;
    if (is_prefix(first)) {
      if (m < 3) continue;
      if (const WordPair* hit = c.lookup(second)) {
        c.found_false_positive = true;
        c.add(c.score_of(*hit) + kAffixBonus, "%s (FALSE POS, prefix %.*s + %s)", second.c_str(),
              int(g), first.c_str(), second.c_str());
      } else if (analyse(second, sr)) {
        c.found_false_positive = true;
        c.add(c.score_of(*sr.entry) + kAffixBonus,
              "%s (FALSE POS, prefix %.*s + %s + common suffix %s)", sr.stem, int(g),
              first.c_str(), sr.stem, sr.suffix);
      }
      continue;
    }
    if (g == 2 && !iscommontwo(first.c_str())) continue;
    const WordPair* a = c.lookup(first);
    const WordPair* b = nullptr;
    const char* first_stem = nullptr;
    const char* second_stem = nullptr;
    int bonus = kSplitBonus;
    if (a) {
      b = c.lookup(second);
      if (!b && analyse(second, sr)) {
        b = sr.entry;
        second_stem = sr.stem;
        bonus = 0;
      }
    } else if (analyse(first, sr)) {
      b = c.lookup(second);
      if (b) {
        a = sr.entry;
        first_stem = sr.stem;
      }
    }
    if (!a || !b) continue;
    const int ra = part_rank(*a), rb = part_rank(*b);
    const WordPair& rarer = ra > rb ? *a : *b;
    const int score = c.score_of(rarer) + bonus;
    if (second_stem) {
      c.add(score, "%.*s %s (%i-letter word %.*s + %s + suffix %s, %i & %i)", int(g),
            first.c_str(), second.c_str(), int(g), int(g), first.c_str(), second_stem, sr.suffix,
            ra, rb);
    } else if (first_stem) {
      c.add(score, "%.*s %s (%s + suffix %s + %i-letter word %s, %i & %i)", int(g), first.c_str(),
            second.c_str(), first_stem, sr.suffix, int(m), second.c_str(), ra, rb);
    } else {
      c.add(score, "%.*s %s (split, %i & %i)", int(g), first.c_str(), second.c_str(), ra, rb);
    }
  }
}

// The whole word as a known stem and a common suffix.
void whole_word_suffix(Checker& c) {
  SuffixResult sr;
  if (!analyse(std::string(c.word), sr) || cp1251::icmp(sr.suffix, "s") == 0) return;
  c.found_false_positive = true;
  c.add(c.score_of(*sr.entry) + kAffixBonus, "%s (FALSE POS, %s + suffix %s)", sr.stem, sr.stem,
        sr.suffix);
}

// Matched letters of the shorter text B within the longer text A.
int fuzzy_matches(std::string_view b, std::string_view a) {
  const long d = long(a.size() - b.size());
  const long h = d / 2, o = d % 2, w = o == 1 ? 1 : 2;
  const long last = long(a.size()) - 1;
  int j = 0;
  for (long i = 0; i < long(b.size()); ++i) {
    const long from = std::max(0L, i + h + o - 1);
    const long to = std::min(last, i + h + o - 1 + w);
    for (long k = from; k <= to; ++k) {
      if (same_letter(b[size_t(i)], a[size_t(k)])) {
        ++j;
        break;
      }
    }
  }
  return j;
}

// The acceptance of the fuzzy pass by the shorter length S. An 8-letter
// shorter word is held to the 7-letter rule (one unmatched letter).
bool fuzzy_accepts(size_t s, int j, bool first_equal) {
  const int si = int(s);
  if (s == 6) return j >= 5 && first_equal;
  if (s == 7 || s == 8) return j >= si - 1;
  if (s <= 14) return j >= si - 2;
  return j >= si - 3;
}

// A walk over the list for near words.
// The keys of a list of 6 bytes or more, by their first byte folded to
// lower case and their length (held at 127, past the longest word the pass
// takes), and again by their second byte: the pass reads only the keys
// whose first or second byte is the word's and whose length is near its
// own, the keys its tests can take. Made for the list the pass last read,
// and used while that list's key filter lives (its index in step with it)
// and its count is the same.
struct KeyHeads {
  const WordPair* list = nullptr;
  long count = 0;
  std::weak_ptr<const KeyFilter> filter;
  // By the first byte [0] and by the second [1]: where each bucket (byte
  // << 7 | length) begins in `members` (the next one's where it ends), and
  // the keys' indexes, in list order within a bucket.
  std::vector<uint32_t> starts[2];
  std::vector<uint32_t> members[2];
};
KeyHeads g_key_heads;
constexpr size_t kHeldLength = 127;
static_assert(kEnglishMaxWord + 2 < kHeldLength);
constexpr size_t kHeadBuckets = size_t(256) * (kHeldLength + 1);

// Key `i`'s bucket by its byte `h` (0 or 1); 0 for a key the pass never
// takes (under 6 bytes; no bucket of a longer key is 0).
size_t head_bucket(const WordPair* list, long i, int h) {
  const char* key = list[i].key;
  if (!key || !key[0]) return 0;
  const size_t m = strnlen(key, kHeldLength);
  if (m < 6) return 0;
  return size_t(uint8_t(cp1251::to_lower(key[h]))) << 7 | m;
}

const KeyHeads* key_heads(const Checker& c) {
  KeyHeads& k = g_key_heads;
  if (!c.filter) return nullptr;
  if (k.list == c.list && k.count == c.count && !k.filter.expired() && k.filter.lock() == c.filter) return &k;
  k = KeyHeads{};
  for (int h = 0; h < 2; ++h) {
    // Counted, summed into each bucket's end, then each key put before
    // its bucket's end, from the list's last key back: the ends become the
    // starts, and each bucket's indexes rise.
    std::vector<uint32_t>& starts = k.starts[h];
    starts.assign(kHeadBuckets + 1, 0);
    for (long i = 0; i < c.count; ++i)
      if (const size_t b = head_bucket(c.list, i, h)) ++starts[b];
    for (size_t b = 1; b <= kHeadBuckets; ++b) starts[b] += starts[b - 1];
    k.members[h].resize(starts[kHeadBuckets]);
    for (long i = c.count - 1; i >= 0; --i)
      if (const size_t b = head_bucket(c.list, i, h)) k.members[h][--starts[b]] = uint32_t(i);
  }
  k.list = c.list;
  k.count = c.count;
  k.filter = c.filter;
  return &k;
}

// Tests key `i` of the list; false once the candidates are full.
bool fuzzy_key(Checker& c, long i) {
  const std::string_view w = c.word;
  const size_t n = c.n;
  const WordPair& pair = c.list[i];
  if (!pair.key || !pair.key[0]) return true;
  // Three of the four end pairs must agree, so one of the first two does.
  if (!same_letter(pair.key[0], w[0]) && !same_letter(pair.key[1], w[1])) return true;
  const std::string_view key(pair.key);
  const size_t m = key.size();
  if (m < 6) return true;
  const size_t s = std::min(n, m), g = std::max(n, m);
  if (g - s > 2 || (s <= 8 && g - s > 1)) return true;
  const std::string_view b = n <= m ? w : key, a = n <= m ? key : w;
  const bool first_equal = same_letter(b[0], a[0]);
  const int ends = int(first_equal) + int(same_letter(b[1], a[1])) + int(same_letter(b[s - 1], a[g - 1])) +
                   int(same_letter(b[s - 2], a[g - 2]));
  if (ends < 3) return true;
  if (!fuzzy_accepts(s, fuzzy_matches(b, a), first_equal)) return true;
  c.add(c.score_of(pair), "%s (EXTRA)", pair.key.get());
  return c.candidates.size() < kEnglishMaxCandidates;
}

void fuzzy_pass(Checker& c) {
  const KeyHeads* heads = key_heads(c);
  if (!heads) {
    for (long i = 0; i < c.count; ++i)
      if (!fuzzy_key(c, i)) return;
    return;
  }
  // The keys whose first or second byte is the word's, 2 shorter to 2
  // longer (and those held at 127 bytes): at most 12 buckets, each in list
  // order, merged; a key in two of them (both bytes the word's) read once.
  const size_t n = c.n;
  const uint8_t letter[2] = {uint8_t(cp1251::to_lower(c.word[0])), uint8_t(cp1251::to_lower(c.word[1]))};
  struct Run {
    const uint32_t *at, *end;
  };
  std::array<Run, 12> runs;
  size_t run_count = 0;
  const auto take = [&](size_t m) {
    for (int h = 0; h < 2; ++h) {
      const size_t b = size_t(letter[h]) << 7 | m;
      const uint32_t* members = heads->members[h].data();
      const Run r{members + heads->starts[h][b], members + heads->starts[h][b + 1]};
      if (r.at != r.end) runs[run_count++] = r;
    }
  };
  for (size_t m = std::max<size_t>(n, 8) - 2; m <= n + 2; ++m) take(m);
  take(kHeldLength);
  long last = -1;
  while (run_count > 0) {
    size_t low = 0;
    for (size_t r = 1; r < run_count; ++r)
      if (*runs[r].at < *runs[low].at) low = r;
    const long i = long(*runs[low].at);
    if (++runs[low].at == runs[low].end) runs[low] = runs[--run_count];
    if (i == last) continue;
    last = i;
    if (!fuzzy_key(c, i)) return;
  }
}

// The short text of a candidate: the word(s) before the annotation; a
// false-positive mark stays.
std::string_view short_text(std::string_view text) {
  size_t open = text.find('(');
  if (open == std::string_view::npos) return text;
  if (open + 1 < text.size() && text[open + 1] == 'F') {
    open = text.find('(', open + 1);
    if (open == std::string_view::npos) return text;
  }
  if (open > 0 && text[open - 1] == ' ') --open;
  return text.substr(0, open);
}

constexpr std::string_view kSeparator = " | ";
constexpr std::string_view kCutMark = " ...";

// Splits after the single words of no more edits that are scored by a
// known rank (suggestion_order.h).
void order_splits(Checker& c) {
  const auto split = [](const SuggestionCandidate& k) {
    return candidate_words(k.text).find(' ') != std::string_view::npos;
  };
  if (std::none_of(c.candidates.begin(), c.candidates.end(), split)) return;
  std::vector<SplitOrderItem> items;
  items.reserve(c.candidates.size());
  for (const SuggestionCandidate& k : c.candidates) {
    const std::string_view words = candidate_words(k.text);
    SplitOrderItem item;
    item.split = words.find(' ') != std::string_view::npos;
    item.edits = edit_distance(c.word, words);
    if (!item.split)
      if (const WordPair* hit = c.lookup(std::string(words))) {
        const int rank = c.score_of(*hit);
        item.ranked = rank < kRankNoValue && rank == k.score;  // not an affix candidate's
      }
    items.push_back(item);
  }
  std::vector<SuggestionCandidate> sorted = std::move(c.candidates);
  c.candidates.clear();
  for (size_t i : splits_after_ranked_words(items)) c.candidates.push_back(std::move(sorted[i]));
}

// Fewer edits first, then the score divided by the slip's weight
// (suggestion_order.h); ties keep the order found.
void sort_candidates(Checker& c) {
  struct Key {
    int edits;
    double score;
  };
  std::vector<Key> keys;
  keys.reserve(c.candidates.size());
  for (const SuggestionCandidate& k : c.candidates) {
    const std::string_view words = candidate_words(k.text);
    const bool split = words.find(' ') != std::string_view::npos;
    keys.push_back({edit_distance(c.word, words), double(k.score) / (split ? kOtherSlip : slip_weight(c.word, words))});
  }
  std::vector<size_t> order(c.candidates.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    return keys[a].edits != keys[b].edits ? keys[a].edits < keys[b].edits : keys[a].score < keys[b].score;
  });
  std::vector<SuggestionCandidate> found = std::move(c.candidates);
  c.candidates.clear();
  for (size_t i : order) c.candidates.push_back(std::move(found[i]));
}

// The sorted candidates into the shared results.
void write_results(Checker& c) {
  sort_candidates(c);
  order_splits(c);
  ResultText sh(spelling_sh, kSuggestionTextSize);
  ResultText lg(spelling_long, kSuggestionTextSize);
  int written = 0;
  bool any_short = false;
  bool cut = false;
  char entry[1200];
  for (size_t k = 0; k < c.candidates.size(); ++k) {
    const SuggestionCandidate& cand = c.candidates[k];
    const int len = format_into(entry, sizeof entry, "%i. %s (%i) ", int(k + 1), cand.text.c_str(),
                                cand.score);
    const std::string_view st = short_text(cand.text);
    const bool omit = gl_ALLWAYS_SUGGEST && st.size() == c.n &&
                      cp1251::icmp_n(cand.text.c_str(), c.word.data(), c.n) == 0;
    // Each entry goes in whole, into both lists, or not at all.
    const bool room = lg.fits(size_t(len), kCutMark.size()) &&
                      (omit || sh.fits(st.size() + kSeparator.size()));
    if (!room) {
      cut = true;
      break;
    }
    lg.append({entry, size_t(len)});
    if (!omit) {
      sh.append(st);
      sh.append(kSeparator);
      any_short = true;
    }
    ++written;
  }
  if (written) lg.drop_back(1);
  if (cut) lg.append(kCutMark);
  if (any_short) sh.drop_back(kSeparator.size());
  gl_suggest_ct = written;
}

}  // namespace

namespace {

void check_word(const char* word, size_t n, const WordPair* list, long count) {
  Checker c;
  c.word = std::string_view(word, n);
  c.n = n;
  c.capitalised = english_detail::upper_latin(word[0]);
  for (size_t i = 1; c.capitalised && i < n; ++i)
    if (english_detail::upper_latin(word[i])) c.capitalised = false;
  c.list = list;
  c.count = list ? count : 0;
  c.list_is_english = list && list == m_glob[0].first;
  // Most variants are no word: the filter answers them without a search.
  c.filter = list_key_filter(c.list, c.count);

  english_detail::run_edit_generators(c);
  prefixes_and_splits(c);
  whole_word_suffix(c);
  if (option_int(opt_row::DEEP_SPELL) != 0 && c.candidates.empty() && n > 5 &&
      c.word.find('\'') == std::string_view::npos && c.word.find('-') == std::string_view::npos)
    fuzzy_pass(c);

  false_positive = c.found_false_positive ? 1 : 0;
  if (!c.candidates.empty()) write_results(c);
}

// The word and everything else its results depend on.
std::string memo_key(std::string_view word, const WordPair* list, long count) {
  std::string key = "E";
  key.append(word).push_back('\0');
  add_to_memo_key(key, list);
  add_to_memo_key(key, count);
  add_to_memo_key(key, m_glob[0].first);
  add_to_memo_key(key, option_int(opt_row::DEEP_SPELL));
  add_to_memo_key(key, gl_ALLWAYS_SUGGEST);
  return key;
}

}  // namespace

void reset_english_key_heads() { g_key_heads = {}; }

void spellcheck(const char* word, int /*second*/, int /*third*/, const WordPair* list, long count) {
  clear_suggestion_results();
  if (!word) return;
  const size_t n = std::strlen(word);
  if (n < kEnglishMinWord || n > kEnglishMaxWord) return;
  if (!suggestion_memo_active()) {
    check_word(word, n, list, count);
    return;
  }
  std::string key = memo_key(std::string_view(word, n), list, count);
  if (recall_suggestions(key)) return;
  check_word(word, n, list, count);
  remember_suggestions(std::move(key));
}

}  // namespace wb
