// The side index of large slices: inlist and find_pair answer exactly as the
// plain searches do, on random and adversarial keys, through the writers and
// after changes made behind their back.
#include "foundation/list_index.h"

#include <cstring>
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "foundation/comparators.h"
#include "foundation/list_compare.h"
#include "foundation/list_store_types.h"
#include "text/cp1251.h"

namespace wb {
namespace {

// ---- References: the searches without an index ---------------------------------

int plain_inlist(long start, const WordPair* first, long count, const char* key, long* index) {
  const long n = std::max(count, 0L);
  long lo = std::max(start, 0L);
  if (!first || lo >= n) {
    *index = std::min(lo, n);
    return 0;
  }
  long hi = n;
  int at_hi = 1;
  for (long probe = lo, step = 1, k = 0; k < 4 && probe < n; ++k, step *= 2) {
    int c = cmp_g(key, first[probe]);
    if (c <= 0) {
      hi = probe;
      at_hi = c;
      break;
    }
    lo = probe + 1;
    probe = lo + step;
  }
  while (lo < hi) {
    long mid = lo + (hi - lo) / 2;
    int c = cmp_g(key, first[mid]);
    if (c > 0) {
      lo = mid + 1;
    } else {
      hi = mid;
      at_hi = c;
    }
  }
  *index = lo;
  return lo < n && at_hi == 0 ? 1 : 0;
}

const WordPair* plain_find_pair(const WordPair* first, long count, const char* key) {
  long lo = 0, hi = count;
  while (lo < hi) {
    long mid = lo + (hi - lo) / 2;
    int c = cmp_g(key, first[mid]);
    if (c == 0) return first + mid;
    if (c < 0) hi = mid;
    else lo = mid + 1;
  }
  return nullptr;
}

// A walk pair by pair from the start.
int walk(long start, const WordPair* first, long n, const char* key, long* index) {
  long i = std::max(start, 0L);
  for (; i < n; ++i) {
    int c = cmp_g(key, first[i]);
    if (c == 0) {
      *index = i;
      return 1;
    }
    if (c < 0) break;
  }
  *index = std::min(i, n);
  return 0;
}

// ---- Slices -------------------------------------------------------------------

constexpr long kBig = kListIndexMinPairs + 7000;

// Key texts that stay where they are, and the pairs over them.
struct Slice {
  std::deque<std::string> texts;
  std::vector<WordPair> pairs;

  const char* text(std::string s) { return texts.emplace_back(std::move(s)).c_str(); }
  void add(std::string key, const char* value = nullptr) { pairs.push_back({text(std::move(key)), value}); }
  void sort() { std::stable_sort(pairs.begin(), pairs.end(), LessAlpha2{}); }
  long n() const { return long(pairs.size()); }
};

// Bytes that fold (Latin, Cyrillic, the 0x80-0xBF pairs) and some that do not.
char random_byte(std::mt19937& rng) {
  static const std::string pool = [] {
    std::string p = "aAbBzZ09 -'";
    for (int c = 0x80; c <= 0xFF; ++c) p += char(c);
    return p;
  }();
  return pool[rng() % pool.size()];
}

std::string random_key(std::mt19937& rng, size_t max_len) {
  std::string k;
  size_t len = 1 + rng() % max_len;
  for (size_t i = 0; i < len; ++i) k += random_byte(rng);
  return k;
}

// The key with its letters in random case.
std::string recased(std::string k, std::mt19937& rng) {
  for (char& c : k) c = rng() % 2 ? cp1251::to_upper(c) : cp1251::to_lower(c);
  return k;
}

enum class Kind { mixed, same_two_bytes, same_sixteen_bytes, single_bytes };

// A sorted slice of kBig pairs of the given kind.
void fill(Slice& s, Kind kind, std::mt19937& rng) {
  std::string stem16("непредсказуемос"_cp);  // 16 bytes with the T
  stem16 += "T";
  for (long i = 0; i < kBig; ++i) {
    std::string k;
    switch (kind) {
      case Kind::mixed:
        // Empty keys, short and long keys, many sharing long stems, runs
        // equal but for case.
        if (i % 997 == 0) k = "";
        else if (i % 5 == 0 && !s.texts.empty()) k = recased(s.texts[size_t(rng() % s.texts.size())], rng);
        else if (i % 3 == 0) k = stem16.substr(0, rng() % 17) + random_key(rng, 6);
        else k = random_key(rng, 12);
        break;
      case Kind::same_two_bytes: k = std::string("Пр"_cp) + random_key(rng, 10); break;
      case Kind::same_sixteen_bytes: k = recased(stem16, rng) + random_key(rng, 4); break;
      case Kind::single_bytes: k = std::string(1, random_byte(rng)); break;
    }
    s.add(k, i % 2 ? "v" : nullptr);
  }
  s.sort();
}

// Keys to look for: present ones in other cases, just above and below them,
// cut short, single bytes, the empty key and the extremes.
std::vector<std::string> probes_for(const Slice& s, long n, std::mt19937& rng, size_t count) {
  std::vector<std::string> p = {"", "\x01", "\xFF\xFF\xFF\xFF", "a", "A"};
  for (int c = 1; c < 256; c += 7) p.push_back(std::string(1, char(c)));
  while (p.size() < count) {
    std::string k = s.pairs[rng() % size_t(n)].key.get();
    switch (k.empty() ? 0 : rng() % 5) {
      case 0: break;
      case 1: k = recased(k, rng); break;
      case 2: k += char(0xFF); break;
      case 3: k.pop_back(); break;
      case 4: {
        const uint8_t b = uint8_t(k.back());
        k.back() = char(b > 1 ? b - 1 : 1);
        break;
      }
    }
    p.push_back(k);
  }
  return p;
}

// inlist and find_pair agree with the plain searches for every probe from
// several starts.
void expect_same_answers(const Slice& s, long n, const std::vector<std::string>& probes,
                         std::mt19937& rng) {
  const WordPair* first = s.pairs.data();
  for (const std::string& key : probes) {
    const long starts[] = {0, -3, long(rng() % size_t(n)), long(rng() % 64), n - 1, n, n + 5};
    for (long start : starts) {
      long want = -7, got = -7;
      int found = plain_inlist(start, first, n, key.c_str(), &want);
      ASSERT_EQ(inlist(start, first, n, key.c_str(), &got), found)
          << cp1251::to_utf8(key) << " from " << start;
      ASSERT_EQ(got, want) << cp1251::to_utf8(key) << " from " << start;
    }
    ASSERT_EQ(find_pair(first, n, key.c_str()), plain_find_pair(first, n, key.c_str()))
        << cp1251::to_utf8(key);
  }
}

class ListIndexTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_list_indexes(); }
  void TearDown() override { reset_list_indexes(); }
  std::mt19937 rng{20240611};
};

// ---- The folded prefix -------------------------------------------------------------

TEST(FoldedPrefix, KeepsTheCaseInsensitiveOrder) {
  std::mt19937 rng(7);
  std::vector<std::string> keys = {"", "a", "A", "ab", "\xFF", "\x80", "\x90",
                                   std::string(20, 'x'), std::string(16, 'x') + "a",
                                   std::string(16, 'x') + "b"};
  for (int i = 0; i < 3000; ++i) keys.push_back(random_key(rng, 20));
  for (int i = 0; i < 500; ++i) keys.push_back(recased(keys[rng() % keys.size()], rng));
  for (const std::string& a : keys) {
    const std::string& b = keys[rng() % keys.size()];
    const FoldedPrefix pa = folded_prefix16(a.c_str()), pb = folded_prefix16(b.c_str());
    const int c = cp1251::icmp(a.c_str(), b.c_str());
    SCOPED_TRACE(cp1251::to_utf8(a) + " / " + cp1251::to_utf8(b));
    if (c < 0) {
      EXPECT_LE(pa, pb);
    } else if (c == 0) {
      EXPECT_EQ(pa, pb);
    } else {
      EXPECT_GE(pa, pb);
    }
  }
  EXPECT_EQ(folded_prefix16(nullptr), folded_prefix16(""));
  EXPECT_EQ(folded_prefix("Ab"), 0x6162000000000000ull);
  const FoldedPrefix p = folded_prefix16("0123456789ABCDEFGH");
  EXPECT_EQ(p.head, 0x3031323334353637ull);
  EXPECT_EQ(p.tail, 0x3839616263646566ull);  // cut after 16 bytes, folded
}

// ---- Look-ups ---------------------------------------------------------------------

TEST_F(ListIndexTest, AnswersAsTheSearchesWithoutIt) {
  const struct {
    Kind kind;
    const char* name;
  } kinds[] = {{Kind::mixed, "mixed"},
               {Kind::same_two_bytes, "all keys share two bytes"},
               {Kind::same_sixteen_bytes, "all keys share sixteen bytes"},
               {Kind::single_bytes, "single-byte keys"}};
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    reset_list_indexes();
    Slice s;
    fill(s, k.kind, rng);
    const long builds = list_index_builds();
    expect_same_answers(s, s.n(), probes_for(s, s.n(), rng, 1500), rng);
    EXPECT_EQ(list_index_builds(), builds + 1);  // built once, then kept
    const ListIndex* ix = list_index_for(s.pairs.data(), s.n());
    ASSERT_NE(ix, nullptr);
    EXPECT_LT(ix->bytes(), size_t(s.n()) * 2);  // under two bytes a pair
    // A few probes against a walk pair by pair too.
    for (int i = 0; i < 40; ++i) {
      const std::string key = s.pairs[rng() % s.pairs.size()].key.get();
      const long start = long(rng() % size_t(s.n()));
      long want = -7, got = -7;
      ASSERT_EQ(inlist(start, s.pairs.data(), s.n(), key.c_str(), &got),
                walk(start, s.pairs.data(), s.n(), key.c_str(), &want));
      ASSERT_EQ(got, want);
    }
  }
}

TEST_F(ListIndexTest, FindPairMeetsTheSamePairOfAnEqualRun) {
  // Runs of keys equal but for case, with different values: the pair met
  // must be the very one the plain bisection meets.
  Slice s;
  for (long i = 0; i < kBig; ++i) {
    std::string k = "k" + std::to_string(1000000 + i / (1 + i % 40));
    s.add(recased(k, rng), s.text(std::to_string(i)));
  }
  s.sort();
  for (int i = 0; i < 3000; ++i) {
    const std::string key = recased(s.pairs[rng() % s.pairs.size()].key.get(), rng);
    ASSERT_EQ(find_pair(s.pairs.data(), s.n(), key.c_str()),
              plain_find_pair(s.pairs.data(), s.n(), key.c_str()))
        << key;
  }
  ASSERT_NE(list_index_for(s.pairs.data(), s.n()), nullptr);
}

// ---- Look-ups one after another, as a word's candidates ask them ----------------------

// Bulgarian-like words: syllables, some capitalised or hyphenated, some
// with letters outside а-я, and the stems of one long word.
void fill_words(Slice& s, std::mt19937& rng, const std::string& longest) {
  const std::string letters("абвгдежзийклмнопрстуфхцчшщъьюя"_cp);
  const std::string others = "\xA2\xB8\xB3" "e-'0";  // ў ё і, then Latin and signs
  while (s.n() < kBig) {
    std::string k;
    const size_t syllables = 1 + rng() % 5;
    for (size_t i = 0; i < syllables; ++i) {
      k += letters[rng() % letters.size()];
      k += letters[rng() % letters.size()];
    }
    switch (rng() % 10) {
      case 0: k[0] = cp1251::to_upper(k[0]); break;
      case 1: k = cp1251::to_upper(k); break;
      case 2: k.insert(rng() % k.size(), 1, '-'); break;
      case 3: k += others[rng() % others.size()]; break;
      case 4: k = longest.substr(0, 1 + rng() % longest.size()); break;
      default: break;
    }
    s.add(k);
  }
  s.sort();
}

// A word's one-letter drops, changes and additions, in the order the
// suggestions ask them.
std::vector<std::string> edits_of(const std::string& w) {
  std::string some("аеиоуъяк"_cp);
  some += "-A";
  std::vector<std::string> out = {w};
  for (size_t p = 0; p < w.size(); ++p) out.push_back(w.substr(0, p) + w.substr(p + 1));
  for (size_t p = 0; p < w.size(); ++p)
    for (char c : some) out.push_back(w.substr(0, p) + c + w.substr(p + 1));
  for (size_t p = 0; p <= w.size(); ++p)
    for (char c : some) out.push_back(w.substr(0, p) + c + w.substr(p));
  return out;
}

// Every look-up agrees with the plain searches, the keys asked one after
// another (the index tries the last look-up's gap first).
void expect_same_in_sequence(const WordPair* first, long n, const std::vector<std::string>& keys) {
  for (const std::string& key : keys) {
    ASSERT_EQ(find_pair(first, n, key.c_str()), plain_find_pair(first, n, key.c_str()))
        << cp1251::to_utf8(key);
    long want = -7, got = -7;
    const int found = plain_inlist(0, first, n, key.c_str(), &want);
    ASSERT_EQ(inlist(0, first, n, key.c_str(), &got), found) << cp1251::to_utf8(key);
    ASSERT_EQ(got, want) << cp1251::to_utf8(key);
  }
}

TEST_F(ListIndexTest, EdgeWordsAndTheirNeighboursAnswerAsThePlainSearch) {
  // 63 bytes: the longest word the speller takes.
  std::string longest;
  while (longest.size() < 63) longest += "непредсказуемост"_cp;
  longest.resize(63);
  Slice s;
  fill_words(s, rng, longest);
  const long n = s.n();
  ASSERT_NE(list_index_for(s.pairs.data(), n), nullptr);
  std::vector<std::string> words;
  for (std::string_view w : {"а"_cp, "А"_cp, "я"_cp, "Я"_cp, "ПРАВО"_cp, "Право"_cp, "из-под"_cp, "всё"_cp})
    words.emplace_back(w);
  words.push_back(longest + words[0]);
  words.insert(words.end(), {
      "a", "-", "\xA2" /* ў */, "e-mail", "0",
      longest, cp1251::to_upper(longest), longest.substr(0, 8), longest.substr(0, 9),
      longest.substr(0, 16), longest.substr(0, 17),
      s.pairs.front().key.get(), s.pairs.back().key.get(), s.pairs[1].key.get(),
      s.pairs[size_t(n - 2)].key.get(), s.pairs[size_t(n / 2)].key.get(),
      std::string(1, '\x01'), "\xFF\xFF\xFF"});
  const long builds = list_index_builds();
  for (const std::string& w : words) {
    SCOPED_TRACE(cp1251::to_utf8(w));
    expect_same_in_sequence(s.pairs.data(), n, edits_of(w));
  }
  EXPECT_EQ(list_index_builds(), builds);  // never taken for stale
  // A slice that grew through the writers (the samples moved), then one cut
  // short behind their back: the gap kept from before lies past its samples.
  s.pairs.resize(size_t(n + 3000));
  ListInfo row{"test", 0, n, s.pairs.data(), n + 3000};
  const std::string pravo("право"_cp);
  const std::vector<std::string> grown = edits_of(pravo);
  for (int i = 0; i < 3000; ++i)
    ASSERT_GE(arl_insert(row, WordPair{s.text(grown[size_t(i) % grown.size()] + "1"), nullptr}), 0);
  std::string pravoto = pravo;
  pravoto += "то"_cp;
  expect_same_in_sequence(row.first, row.count, edits_of(pravoto));
  expect_same_in_sequence(row.first, row.count, edits_of(s.pairs[size_t(row.count - 1)].key.get()));
  const long cut = kListIndexMinPairs;
  expect_same_in_sequence(row.first, cut, edits_of(row.first[cut - 1].key.get()));
  expect_same_in_sequence(row.first, cut, edits_of(longest));
}

TEST_F(ListIndexTest, SmallAndUnsortedSlicesKeepThePlainSearch) {
  Slice small;
  for (int i = 0; i < 1000; ++i) small.add(random_key(rng, 8));
  small.sort();
  EXPECT_EQ(list_index_for(small.pairs.data(), small.n()), nullptr);
  Slice unsorted;
  fill(unsorted, Kind::mixed, rng);
  std::swap(unsorted.pairs[100], unsorted.pairs[30000]);
  EXPECT_EQ(list_index_for(unsorted.pairs.data(), unsorted.n()), nullptr);
  const long builds = list_index_builds();
  // Unsorted: the same answers as before, and no new attempt per look-up.
  expect_same_answers(unsorted, unsorted.n(), probes_for(unsorted, unsorted.n(), rng, 300), rng);
  EXPECT_EQ(list_index_builds(), builds);
  EXPECT_EQ(list_index_count(), 1u);
}

TEST_F(ListIndexTest, ManySlicesShareAFewIndexes) {
  Slice base;
  fill(base, Kind::mixed, rng);
  std::vector<std::vector<WordPair>> copies(12, base.pairs);
  for (auto& c : copies) {
    long index = -1;
    const char* key = c[c.size() / 2].key;
    ASSERT_EQ(inlist(0, c.data(), long(c.size()), key, &index), 1);
    ASSERT_EQ(cp1251::icmp(c[size_t(index)].key, key), 0);
  }
  EXPECT_LE(list_index_count(), 8u);
  EXPECT_GT(list_index_bytes(), 0u);
  reset_list_indexes();
  EXPECT_EQ(list_index_count(), 0u);
  EXPECT_EQ(list_index_bytes(), 0u);
}

// ---- Writers and changes behind their back -------------------------------------------

TEST_F(ListIndexTest, WritersKeepTheIndexInStep) {
  Slice s;
  fill(s, Kind::mixed, rng);
  const long n0 = s.n();
  s.pairs.resize(size_t(n0 + 6000));  // spare room; never reallocated below
  ListInfo row{"test", 0, n0, s.pairs.data(), n0 + 6000};
  long index = 0;
  inlist(0, row.first, row.count, "x", &index);
  const long builds = list_index_builds();
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 100; ++i) {
      // Inserts anywhere, including before the first and after the last pair.
      std::string k = i == 0 ? std::string("\x01") : i == 1 ? std::string("\xFF\xFF\xFF") : random_key(rng, 12);
      ASSERT_GE(arl_insert(row, WordPair{s.text(k), nullptr}), 0);
    }
    for (int i = 0; i < 50; ++i) {
      char tail[16];
      std::snprintf(tail, sizeof tail, "%03d%03d", round, i);
      const long at = arl_append(row, WordPair{s.text(std::string("\xFF\xFF\xFF") + tail), nullptr});
      ASSERT_EQ(at, row.count - 1);
    }
    ASSERT_TRUE(std::is_sorted(row.first, row.first + row.count, LessAlpha2{}));
    std::vector<std::string> probes = probes_for(s, row.count, rng, 60);
    for (int i = 0; i < 20; ++i) probes.push_back(row.first[row.count - 1 - i].key.get());
    expect_same_answers(s, row.count, probes, rng);
  }
  EXPECT_EQ(list_index_builds(), builds);  // kept in step, never rebuilt
  // An append out of order leaves the slice to the plain search.
  ASSERT_GE(arl_append(row, WordPair{s.text("\x01\x01"), nullptr}), 0);
  EXPECT_EQ(list_index_for(row.first, row.count), nullptr);
  expect_same_answers(s, row.count, probes_for(s, row.count, rng, 200), rng);
  EXPECT_EQ(list_index_builds(), builds);
}

TEST_F(ListIndexTest, ManyInsertsRebuildTheIndex) {
  Slice s;
  fill(s, Kind::same_two_bytes, rng);
  const long n0 = s.n();
  const long extra = n0 / 6;
  s.pairs.resize(size_t(n0 + extra));
  ListInfo row{"test", 0, n0, s.pairs.data(), n0 + extra};
  ASSERT_NE(list_index_for(row.first, row.count), nullptr);
  const long builds = list_index_builds();
  for (long i = 0; i < extra; ++i) ASSERT_GE(arl_insert(row, WordPair{s.text(random_key(rng, 6)), nullptr}), 0);
  expect_same_answers(s, row.count, probes_for(s, row.count, rng, 300), rng);
  EXPECT_EQ(list_index_builds(), builds + 1);
}

TEST_F(ListIndexTest, ChangesBehindTheWritersBackStillAnswerRight) {
  Slice s;
  fill(s, Kind::mixed, rng);
  const long n = s.n();
  ASSERT_NE(list_index_for(s.pairs.data(), n), nullptr);
  // One pair taken out near the front and one added near the end: the count
  // and both end keys stay, every sample after the change is one place off.
  std::vector<WordPair>& p = s.pairs;
  std::copy(p.begin() + 101, p.end() - 1, p.begin() + 100);
  p[size_t(n - 2)] = WordPair{s.text(p[size_t(n - 1)].key.get()), nullptr};
  ASSERT_TRUE(std::is_sorted(p.begin(), p.end(), LessAlpha2{}));
  std::vector<std::string> probes;
  for (long i = 0; i < n; i += 3) probes.push_back(p[size_t(i)].key.get());
  for (const std::string& key : probes) {
    long want = -7, got = -7;
    int found = plain_inlist(0, p.data(), n, key.c_str(), &want);
    ASSERT_EQ(inlist(0, p.data(), n, key.c_str(), &got), found) << cp1251::to_utf8(key);
    ASSERT_EQ(got, want) << cp1251::to_utf8(key);
  }
  // A count changed directly: indexed anew at the next look-up.
  const long builds = list_index_builds();
  p.push_back(WordPair{s.text("\xFF\xFF\xFF\xFF\xFF"), nullptr});
  expect_same_answers(s, s.n(), probes_for(s, s.n(), rng, 200), rng);
  EXPECT_EQ(list_index_builds(), builds + 1);
}

// ---- The key filter ----------------------------------------------------------------

// Whether any key of the slice equals the text (cmp_g), by a walk.
bool held(const WordPair* first, long n, const std::string& key) {
  for (long i = 0; i < n; ++i)
    if (cmp_g(key.c_str(), first[i]) == 0) return true;
  return false;
}

TEST_F(ListIndexTest, KeyFilterNeverTurnsAwayAKeyItHolds) {
  Slice s;
  fill(s, Kind::mixed, rng);
  const long n0 = s.n();
  s.pairs.resize(size_t(n0 + 400));  // spare room; never reallocated below
  ListInfo row{"test", 0, n0, s.pairs.data(), n0 + 400};
  std::shared_ptr<const KeyFilter> filter = list_key_filter(row.first, row.count);
  ASSERT_NE(filter, nullptr);
  // Keys gone in through the writers after the filter was made: inserted
  // anywhere and appended at the end.
  std::vector<std::string> added;
  for (int i = 0; i < 200; ++i) {
    added.push_back(random_key(rng, 14) + "\x01");
    ASSERT_GE(arl_insert(row, WordPair{s.text(added.back()), nullptr}), 0);
  }
  for (int i = 0; i < 100; ++i) {
    added.push_back("\xFF\xFF\xFF" + std::to_string(1000 + i));
    const long at = arl_append(row, WordPair{s.text(added.back()), nullptr});
    ASSERT_EQ(at, row.count - 1);
  }
  ASSERT_EQ(list_key_filter(row.first, row.count), filter);  // kept in step, not made anew
  for (long i = 0; i < row.count; ++i) {
    const std::string key = row.first[i].key.get();
    ASSERT_TRUE(filter->may_hold(key.c_str())) << cp1251::to_utf8(key);
    ASSERT_TRUE(filter->may_hold(recased(key, rng).c_str())) << cp1251::to_utf8(key);
  }
  for (const std::string& key : added) ASSERT_TRUE(filter->may_hold(cp1251::to_upper(key).c_str()));
  // Absent keys (near misses of present ones): nearly all turned away.
  long absent = 0, maybe = 0;
  for (const std::string& key : probes_for(s, row.count, rng, 3000)) {
    if (held(row.first, row.count, key)) continue;
    ++absent;
    maybe += filter->may_hold(key.c_str());
  }
  ASSERT_GT(absent, 1000);
  EXPECT_LT(maybe * 20, absent) << maybe << " of " << absent;
}

// The hashed places meet the very pair the search meets, for present keys
// in any case, runs of equal keys and absent keys, as the writers insert
// and append (equal keys too) and once the places fill and are made anew.
// The answers of the places of a slice against the plain search.
void expect_places_answer_as_the_search(const Slice& s, const ListInfo& row, std::mt19937& rng) {
  const std::shared_ptr<const HashedPlaces> places = list_hashed_places(row.first, row.count);
  ASSERT_NE(places, nullptr);
  EXPECT_TRUE(hashed_places_room(places->filled, places->slots.size()));
  std::vector<std::string> probes = probes_for(s, row.count, rng, 1500);
  for (int i = 0; i < 1500; ++i) probes.push_back(recased(row.first[rng() % size_t(row.count)].key.get(), rng));
  for (const std::string& key : probes)
    ASSERT_EQ(find_pair(*places, row.first, row.count, key.c_str(), KeyFilter::hash(key.c_str())),
              plain_find_pair(row.first, row.count, key.c_str()))
        << cp1251::to_utf8(key);
}

TEST_F(ListIndexTest, HashedPlacesMeetThePairTheSearchMeets) {
  {
    Slice runs;  // runs of keys equal but for case, with different values
    for (long i = 0; i < kBig; ++i)
      runs.add(recased("k" + std::to_string(1000000 + i / (1 + i % 40)), rng), runs.text(std::to_string(i)));
    runs.sort();
    ListInfo row{"runs", 0, runs.n(), runs.pairs.data(), runs.n()};
    SCOPED_TRACE("equal runs");
    expect_places_answer_as_the_search(runs, row, rng);
  }
  Slice s;
  for (long i = 0; i < kListIndexMinPairs; ++i) {  // all keys distinct
    std::string k = "k" + std::to_string(1000000 + i);
    if (i % 7 == 0) k += "àÀ¸";  // letters that fold
    s.add(recased(k, rng), s.text(std::to_string(i)));
  }
  s.sort();
  const long n0 = s.n();
  s.pairs.resize(size_t(n0 + 10000));  // spare room; never reallocated below
  ListInfo row{"test", 0, n0, s.pairs.data(), n0 + 10000};
  const auto expect_same = [&](const char* phase) {
    SCOPED_TRACE(phase);
    expect_places_answer_as_the_search(s, row, rng);
  };
  expect_same("made");
  const std::shared_ptr<const HashedPlaces> first_places = list_hashed_places(row.first, row.count);
  // New keys at the end (no place moves) until one fills the places past
  // four slots in five: then, and not before, they are made anew.
  const size_t made_slots = first_places->slots.size();
  EXPECT_EQ(made_slots, hashed_places_slots(size_t(n0)));
  for (long i = 0;; ++i) {
    const bool full = !hashed_places_room(size_t(n0 + i + 1), made_slots);
    ASSERT_EQ(arl_append(row, WordPair{s.text("l" + std::to_string(100000 + i)), s.text("new")}), n0 + i);
    if (full) {
      EXPECT_NE(list_hashed_places(row.first, row.count), first_places) << i;
      break;
    }
    ASSERT_EQ(list_hashed_places(row.first, row.count), first_places) << i;
  }
  EXPECT_EQ(list_hashed_places(row.first, row.count)->slots.size(), hashed_places_slots(size_t(row.count)));
  expect_same("made anew");
  const auto insert = [&](int inserts) {
    for (int i = 0; i < inserts; ++i) {
      // Keys equal to held ones but for case, before or after their run, and new ones.
      const std::string held = row.first[rng() % size_t(row.count)].key.get();
      const std::string k = i % 3 == 2 ? random_key(rng, 10) : recased(held, rng);
      ASSERT_GE(arl_insert(row, WordPair{s.text(k), s.text("ins" + std::to_string(i))}), 0);
    }
  };
  const std::shared_ptr<const HashedPlaces> anew = list_hashed_places(row.first, row.count);
  insert(int(kPlacesMovesBeforeRemake) - 1);
  EXPECT_EQ(list_hashed_places(row.first, row.count), anew) << "moved, not made anew";
  expect_same("inserted");
  insert(300);
  EXPECT_NE(list_hashed_places(row.first, row.count), anew) << "made anew after many inserts";
  expect_same("made anew after inserts");
  for (int i = 0; i < 100; ++i) {
    const std::string last = row.first[row.count - 1].key.get();
    const std::string k = i % 2 ? recased(last, rng) : last + "ÿ";
    const long at = arl_append(row, WordPair{s.text(k), s.text("app" + std::to_string(i))});
    ASSERT_EQ(at, row.count - 1);
  }
  expect_same("appended");
}

// ---- A slice as its image made it ------------------------------------------------------

// A stand-in for a store's image: it vouches for one slice, as the image
// does for a list it filled while the list is as it filled it, and gives
// the filter and places made from it then.
struct ImagedSlice {
  const WordPair* first = nullptr;
  long count = 0;
  bool places_read = true;  // its places read by every run
  bool places_ok = true;    // false: its places refused (damaged)
  std::shared_ptr<const KeyFilter> filter;
  std::shared_ptr<const HashedPlaces> places;
};
ImagedSlice g_imaged;
bool imaged_sorted(const WordPair* first, long count) {
  return first == g_imaged.first && count == g_imaged.count;
}
bool imaged_places_first(const WordPair* first, long count) {
  return imaged_sorted(first, count) && g_imaged.places_read;
}
bool imaged_places(const WordPair* first, long count, std::shared_ptr<KeyFilter>& filter,
                   std::shared_ptr<HashedPlaces>& places) {
  if (!imaged_sorted(first, count) || !g_imaged.places_ok) return false;
  filter = std::const_pointer_cast<KeyFilter>(g_imaged.filter);
  places = std::const_pointer_cast<HashedPlaces>(g_imaged.places);
  return true;
}

class ImagedSliceTest : public ListIndexTest {
 protected:
  void SetUp() override {
    ListIndexTest::SetUp();
    set_list_sorted_source(imaged_sorted);
    set_list_places_first_source(imaged_places_first);
    set_list_places_source(imaged_places);
  }
  void TearDown() override {
    set_list_sorted_source(nullptr);
    set_list_places_first_source(nullptr);
    set_list_places_source(nullptr);
    g_imaged = {};
    ListIndexTest::TearDown();
  }

  // Lone keys, runs of keys equal but for case (each pair its own value),
  // Cyrillic keys in either case; a run first and a lone key last.
  void fill_imaged(long spare) {
    s.add("a", s.text("a1"));
    s.add("A", s.text("a2"));
    for (long i = 0; s.n() < kBig; ++i) {
      const std::string k = "k" + std::to_string(1000000 + i);
      s.add(k, s.text("v" + std::to_string(i)));
      if (i % 40 == 0)
        for (int r = 0; r < 1 + int(i % 3); ++r) s.add(recased(k, rng), s.text("r" + std::to_string(r)));
      if (i % 50 == 0) s.add(std::string("дума"_cp) + std::to_string(i), s.text("bg"));
    }
    s.add(std::string("яя"_cp), s.text("last"));
    s.sort();
    n0 = s.n();
    s.pairs.resize(size_t(n0 + spare));  // spare room; never reallocated below
    row = ListInfo{"imaged", 0, n0, s.pairs.data(), n0 + spare};
    // The image made from the slice as it is: its filter and places.
    g_imaged = {row.first, row.count, true, true, list_key_filter(row.first, row.count),
                list_hashed_places(row.first, row.count)};
    ASSERT_NE(g_imaged.places, nullptr);
    reset_list_indexes();
  }

  struct Probe {
    const char* what;
    std::string key;
    bool held;
  };
  std::vector<Probe> probes() const {
    return {{"a lone key", "k1000001", true},
            {"a lone key in capitals", "K1000001", true},
            {"a run of two", "k1000120", true},
            {"a run of three", "k1000040", true},
            {"a run of four, another case", "K1000080", true},
            {"a Cyrillic key in capitals", std::string("ДУМА50"_cp), true},
            {"the first pair's run", "A", true},
            {"the last pair", std::string("ЯЯ"_cp), true},
            {"absent between keys", "k1000001a", false},
            {"absent prefix of keys", "k100000", false},
            {"below every key", "\x01", false},
            {"above every key", "\xFF\xFF\xFF\xFF", false},
            {"the empty key", "", false}};
  }

  void expect_answers_as_the_search() {
    for (const Probe& p : probes()) {
      SCOPED_TRACE(p.what);
      const WordPair* want = plain_find_pair(row.first, row.count, p.key.c_str());
      ASSERT_EQ(want != nullptr, p.held);
      EXPECT_EQ(find_pair(row.first, row.count, p.key.c_str()), want);
    }
    for (const std::string& key : probes_for(s, row.count, rng, 2000))
      ASSERT_EQ(find_pair(row.first, row.count, key.c_str()), plain_find_pair(row.first, row.count, key.c_str()))
          << cp1251::to_utf8(key);
  }

  Slice s;
  long n0 = 0;
  ListInfo row;
};

TEST_F(ImagedSliceTest, LookUpsGoThroughThePlacesWithoutSamples) {
  fill_imaged(0);
  const long builds = list_index_builds();
  expect_answers_as_the_search();
  EXPECT_NE(list_imaged_places(row.first, row.count), nullptr);
  // The filter's and places' callers take no samples either.
  const std::shared_ptr<const HashedPlaces> places = list_hashed_places(row.first, row.count);
  ASSERT_NE(places, nullptr);
  EXPECT_NE(list_key_filter(row.first, row.count), nullptr);
  EXPECT_EQ(list_index_builds(), builds);
  // A lower bound needs them: taken then, the places kept.
  for (const Probe& p : probes()) {
    long want = -7, got = -7;
    const int found = plain_inlist(0, row.first, row.count, p.key.c_str(), &want);
    EXPECT_EQ(inlist(0, row.first, row.count, p.key.c_str(), &got), found) << p.what;
    EXPECT_EQ(got, want) << p.what;
  }
  EXPECT_EQ(list_index_builds(), builds + 1);
  EXPECT_EQ(list_hashed_places(row.first, row.count), places);
  expect_answers_as_the_search();
  EXPECT_EQ(list_index_builds(), builds + 1);
}

TEST_F(ImagedSliceTest, AChangedSliceAnswersByBisection) {
  fill_imaged(100);
  find_pair(row.first, row.count, "k1000001");
  ASSERT_NE(list_imaged_places(row.first, row.count), nullptr);
  const long builds = list_index_builds();
  // A writer's insert: even a source that still vouched would not be asked.
  ASSERT_GE(arl_insert(row, WordPair{s.text("K1000040"), s.text("inserted")}), 0);
  g_imaged.count = row.count;
  EXPECT_EQ(list_imaged_places(row.first, row.count), nullptr);
  expect_answers_as_the_search();
  EXPECT_EQ(list_index_builds(), builds + 1);
  ASSERT_GE(arl_append(row, WordPair{s.text(std::string("яяя"_cp)), s.text("appended")}), 0);
  g_imaged.count = row.count;
  EXPECT_EQ(list_imaged_places(row.first, row.count), nullptr);
  expect_answers_as_the_search();
}

TEST_F(ImagedSliceTest, WithoutTheImagesPlacesTheSamplesServe) {
  const struct {
    const char* what;
    bool places_read, places_ok;
  } cases[] = {{"places the image does not read first", false, true},
               {"places the image refuses", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    s = Slice();
    fill_imaged(0);
    g_imaged.places_read = c.places_read;
    g_imaged.places_ok = c.places_ok;
    const long builds = list_index_builds();
    expect_answers_as_the_search();
    EXPECT_EQ(list_imaged_places(row.first, row.count), nullptr);
    EXPECT_EQ(list_index_builds(), builds + 1);
    reset_list_indexes();
  }
}

TEST_F(ListIndexTest, KeyFilterOnlyForIndexedSlices) {
  Slice small;
  for (int i = 0; i < 1000; ++i) small.add(random_key(rng, 8));
  small.sort();
  EXPECT_EQ(list_key_filter(small.pairs.data(), small.n()), nullptr);
  Slice unsorted;
  fill(unsorted, Kind::mixed, rng);
  std::swap(unsorted.pairs[10], unsorted.pairs[20000]);
  EXPECT_EQ(list_key_filter(unsorted.pairs.data(), unsorted.n()), nullptr);
  // A count changed behind the writers: a new filter that holds the new key.
  Slice s;
  fill(s, Kind::mixed, rng);
  auto before = list_key_filter(s.pairs.data(), s.n() - 1);
  ASSERT_NE(before, nullptr);
  auto after = list_key_filter(s.pairs.data(), s.n());
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after, before);
  EXPECT_TRUE(after->may_hold(s.pairs.back().key));
}

// Runs of four bytes: a key's own runs always pass, the mask of 32 letters
// agrees with the test of all runs of each text, and one-letter changes
// of Cyrillic keys that are no key are mostly turned away.
// The list compares a missing key as the empty one: the filter must too.
TEST(KeyFilterRuns, AMissingKeyPassesAsTheEmptyOne) {
  KeyFilter missing(4), empty(4);
  missing.add(nullptr);
  empty.add("");
  EXPECT_TRUE(missing.may_hold(""));
  EXPECT_TRUE(empty.may_hold(nullptr));
  EXPECT_EQ(KeyFilter::hash(nullptr), KeyFilter::hash(""));
}

// The bytes the keys have, folded: a byte of a one-byte key and of a key
// added in bulk counts; one no key has does not.
TEST(KeyFilterBytes, TellsTheBytesSomeKeyHas) {
  KeyFilter f(8);
  f.add("\xC3\xCE\xD0\xC5-\xE4\xEE\xEB\xF3");  // ГОРЕ-долу
  f.add("'");
  {
    KeyFilter::Adder adder(f);
    adder.add("x", KeyFilter::hash("x"));
  }
  for (char b : {'-', '\'', 'x', 'X', '\xE3', '\xC3', '\xF3'}) EXPECT_TRUE(f.may_hold_byte(b)) << b;
  for (char b : {'.', 'y', '\xE0', '\xC0', '\xFF'}) EXPECT_FALSE(f.may_hold_byte(b)) << b;
  EXPECT_FALSE(KeyFilter(4).may_hold_byte('-'));
}

// The hash filter alone: every key it was given passes, and absent keys
// pass about one in a hundred or fewer, for a filter of any size.
TEST(KeyFilterHash, HoldsItsKeysAndTurnsAbsentOnesAway) {
  std::mt19937 rng(7);
  for (size_t keys : {size_t(500), size_t(40000)}) {
    SCOPED_TRACE(keys);
    std::set<std::string> held;  // folded, as the filter compares
    while (held.size() < keys) held.insert(cp1251::to_lower(random_key(rng, 12)));
    KeyFilter filter(keys);
    for (const std::string& k : held) filter.add(k.c_str());
    for (const std::string& k : held) ASSERT_TRUE(filter.may_hold_hash(KeyFilter::hash(k.c_str())));
    long absent = 0, maybe = 0;
    while (absent < 100000) {
      const std::string k = random_key(rng, 12);
      if (held.count(cp1251::to_lower(k))) continue;
      ++absent;
      maybe += filter.may_hold_hash(KeyFilter::hash(k.c_str()));
    }
    EXPECT_LT(maybe, absent / 70) << maybe << " of " << absent;
  }
}

// The hash folds case at every length, and texts that differ in length or
// in any one letter differ.
TEST(KeyFilterRuns, HashFoldsCaseAndTellsLengthsAndLettersApart) {
  const std::string upper("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯABCDEFGH"_cp);
  std::set<uint64_t> seen;
  for (size_t n = 0; n <= 24; ++n) {
    SCOPED_TRACE(n);
    const std::string u = upper.substr(0, n), l = cp1251::to_lower(u);
    EXPECT_EQ(KeyFilter::hash(u.c_str()), KeyFilter::hash(l.c_str()));
    EXPECT_TRUE(seen.insert(KeyFilter::hash(l.c_str())).second) << "a prefix hashes like another";
    for (size_t k = 0; k < n; ++k) {
      std::string other = l;
      other[k] = k % 2 ? 'x' : 'y';
      EXPECT_NE(KeyFilter::hash(other.c_str()), KeyFilter::hash(l.c_str())) << k;
    }
  }
  // Small letters but one capital (Cyrillic, Latin, Ё) at any place.
  const std::string small("абвгдежзийклмнопрстуфхц"_cp);
  for (size_t n : {8, 9, 16, 23})
    for (size_t k = 0; k < n; ++k)
      for (char capital : {"Я"_cp[0], 'Q', "Ё"_cp[0]}) {
        std::string mixed = small.substr(0, n);
        mixed[k] = capital;
        EXPECT_EQ(KeyFilter::hash(mixed.c_str()), KeyFilter::hash(cp1251::to_lower(mixed).c_str())) << n << " " << k;
      }
}

// A text and the same with one byte changed, or two neighbours swapped,
// hash apart at every place, far past the first 64 bytes too.
TEST(KeyFilterRuns, HashTellsChangesAndSwapsApartAtEveryPlace) {
  std::string text;
  for (size_t i = 0; i < 200; ++i) text.push_back(char(0xE0 + (i * 5) % 32));
  const uint64_t h = KeyFilter::hash(text.c_str());
  std::set<uint64_t> seen{h};
  for (size_t k = 0; k + 1 < text.size(); ++k) {
    std::string changed = text, swapped = text;
    changed[k] = char(0xE0 + (uint8_t(text[k]) - 0xE0 + 1) % 32);
    std::swap(swapped[k], swapped[k + 1]);
    EXPECT_TRUE(seen.insert(KeyFilter::hash(changed.c_str())).second) << "change at " << k;
    EXPECT_TRUE(seen.insert(KeyFilter::hash(swapped.c_str())).second) << "swap at " << k;
  }
}

// The batch and prefix hashes give what hash() gives each text, at every
// place of the letter (first, inner, last) and for texts on both sides of
// the 64 places whose weights come straight from the table.
TEST(KeyFilterRuns, BatchHashAnswersAsTheHashOfEachText) {
  const std::string letters("аБвяЯ-x"_cp);
  for (size_t len : {1, 7, 8, 9, 16, 17, 63, 64, 65, 100}) {
    std::string text;
    for (size_t i = 0; i < len; ++i) text.push_back(char(0xE0 + (i * 7) % 32));
    for (size_t at : {size_t(0), len / 2, len - 1, std::min(len - 1, size_t(8)), std::min(len - 1, size_t(15))}) {
      SCOPED_TRACE(testing::Message() << len << " at " << at);
      std::vector<uint64_t> batch(letters.size());
      KeyFilter::hash_letters(text.c_str(), len, at, letters.data(), letters.size(), batch.data());
      for (size_t i = 0; i < letters.size(); ++i) {
        std::string one = text;
        one[at] = letters[i];
        EXPECT_EQ(batch[i], KeyFilter::hash(one.c_str())) << i;
      }
    }
    std::vector<uint64_t> prefixes(len);
    KeyFilter::hash_prefixes(text.c_str(), len, prefixes.data());
    for (size_t n = 1; n <= len; ++n) EXPECT_EQ(prefixes[n - 1], KeyFilter::hash(text.substr(0, n).c_str())) << n;
  }
}

TEST(KeyFilterRuns, KeysPassAndTheLetterMaskAgreesWithTheTextTest) {
  std::mt19937 rng(62);
  std::vector<std::string> keys;
  for (int i = 0; i < 3000; ++i) {
    std::string k;
    for (size_t n = rng() % 12; n > 0; --n) k += char(0xE0 + rng() % 32);  // а..я, some empty and short
    if (rng() % 4 == 0 && !k.empty()) k[0] = cp1251::to_upper(k[0]);
    keys.push_back(k);
  }
  KeyFilter f(keys.size());
  for (const std::string& k : keys) f.add(k.c_str());
  long changed = 0, passed = 0;
  for (const std::string& key : keys) {
    const std::string k = recased(key, rng);
    for (size_t at = 0; at < k.size(); ++at) {
      ASSERT_TRUE(f.may_hold_runs(k.c_str(), k.size(), at, at + 1)) << cp1251::to_utf8(k) << " at " << at;
      const uint32_t mask = f.runs_fit_mask(k.c_str(), k.size(), at, 0xE0);
      ASSERT_TRUE((mask >> (uint8_t(cp1251::to_lower(k[at])) - 0xE0)) & 1) << cp1251::to_utf8(k);
      for (unsigned i = 0; i < 32; ++i) {
        std::string c = k;
        c[at] = char(0xE0 + i);
        ASSERT_EQ(bool((mask >> i) & 1), f.may_hold_runs(c.c_str(), c.size(), 0, c.size()))
            << cp1251::to_utf8(c) << " at " << at;
        if (k.size() >= 4 && std::find(keys.begin(), keys.end(), c) == keys.end()) {
          ++changed;
          passed += (mask >> i) & 1;
        }
      }
    }
    if (k.size() < 2) {  // no run with both ends marked: nothing to turn away
      EXPECT_EQ(f.runs_fit_mask(k.c_str(), k.size(), 0, 0xE0), ~uint32_t(0));
      EXPECT_TRUE(f.may_hold_runs("\xFF", 1, 0, 1));
    }
  }
  ASSERT_GT(changed, 10000);
  EXPECT_LT(passed * 5, changed) << passed << " of " << changed;
}

// The hole of a text at `at`: its sum without the byte there.
uint64_t hole_of(const std::string& text, size_t at) {
  uint64_t sum = KeyFilter::hash_start();
  for (size_t i = 0; i < text.size(); ++i)
    if (i != at) sum += KeyFilter::byte_term(text[i], i);
  return KeyFilter::hole_hash(sum, text.size());
}

// `count` random keys of up to 14 bytes, their holes counted into *holes.
std::vector<std::string> random_keys(std::mt19937& rng, int count, size_t* holes) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) {
    keys.push_back(random_key(rng, 14));
    *holes += KeyFilter::holes_of(keys.back().c_str());
  }
  return keys;
}

// Every hole of every key passes, in any case; holes no key has pass
// seldom (about one in fourteen); keys over the longest that holes are
// kept for, and filters made without room for holes, say "maybe". Keys
// added in bulk answer as keys added one by one.
TEST(KeyFilterHoles, KeysHoldTheirHolesAndAbsentOnesAreTurnedAway) {
  std::mt19937 rng(19);
  size_t holes = 0;
  std::vector<std::string> keys = random_keys(rng, 4000, &holes);
  const std::string longest(KeyFilter::kHoleKeyMax, char(0xE0)), over = longest + "\xE1";
  keys.push_back(longest);
  keys.push_back(over);
  EXPECT_EQ(KeyFilter::holes_of(longest.c_str()), longest.size());
  EXPECT_EQ(KeyFilter::holes_of(over.c_str()), 0u);
  EXPECT_EQ(KeyFilter::holes_of(nullptr), 0u);
  holes += longest.size();
  KeyFilter bulk(keys.size(), holes), single(keys.size(), holes), none(keys.size());
  {
    KeyFilter::Adder adder(bulk);
    for (const std::string& k : keys) adder.add(k.c_str(), KeyFilter::hash(k.c_str()));
  }
  for (const std::string& k : keys) single.add(k.c_str());
  std::set<std::pair<size_t, uint64_t>> held;
  for (const std::string& key : keys) {
    const std::string k = recased(key, rng);
    ASSERT_TRUE(bulk.may_hold(k.c_str()));
    for (size_t at = 0; at < k.size(); ++at) {
      const uint64_t h = hole_of(k, at);
      ASSERT_TRUE(bulk.may_hold_hole(h, k.size())) << cp1251::to_utf8(k) << " at " << at;
      held.insert({k.size(), h});
    }
  }
  EXPECT_TRUE(bulk.may_hold_hole(hole_of(over + "\xE2", 3), over.size() + 1));
  long absent = 0, maybe = 0;
  for (int t = 0; t < 60000; ++t) {
    const std::string text = random_key(rng, 14);
    const size_t at = rng() % text.size();
    const uint64_t h = hole_of(text, at);
    ASSERT_TRUE(none.may_hold_hole(h, text.size()));
    ASSERT_EQ(bulk.may_hold_hole(h, text.size()), single.may_hold_hole(h, text.size()));
    ASSERT_EQ(bulk.may_hold(text.c_str()), single.may_hold(text.c_str()));
    if (held.count({text.size(), h})) continue;
    ++absent;
    maybe += bulk.may_hold_hole(h, text.size());
  }
  ASSERT_GT(absent, 50000);
  EXPECT_LT(maybe, absent / 10) << maybe << " of " << absent;
}

// A filter that keeps its holes' letters has, for every key (in any
// case) at every place with a letter а..я, that letter in the hole; other
// letters pass seldom (about one in fifteen), in a table of no more than
// six bits a letter, and the letters stand for the holes. Keys added in
// bulk answer as keys added one by one; a filter without them, and a text
// longer than holes are kept for, let every letter in.
TEST(KeyFilterHoles, LettersOfAHoleAreTheKeysOwn) {
  std::mt19937 rng(23);
  size_t holes = 0;
  const std::vector<std::string> keys = random_keys(rng, 4000, &holes);
  size_t letter_holes = 0;
  for (const std::string& k : keys) letter_holes += KeyFilter::letter_holes_of(k.c_str());
  ASSERT_LT(letter_holes, holes) << "some bytes are no letters а..я";
  KeyFilter bulk(keys.size(), letter_holes, true), single(keys.size(), letter_holes, true),
      plain(keys.size(), holes), bare(keys.size());
  EXPECT_LE((bulk.bytes() - bare.bytes()) * 8, letter_holes * 6 + 128);
  {
    KeyFilter::Adder adder(bulk);
    for (const std::string& k : keys) adder.add(k.c_str(), KeyFilter::hash(k.c_str()));
  }
  for (const std::string& k : keys) {
    single.add(k.c_str());
    plain.add(k.c_str());
  }
  EXPECT_TRUE(bulk.has_hole_letters());
  EXPECT_FALSE(plain.has_hole_letters());
  std::map<std::pair<size_t, uint64_t>, uint32_t> held;  // (length, hole): its letters
  long letters = 0;
  for (const std::string& key : keys) {
    const std::string k = recased(key, rng);
    for (size_t at = 0; at < k.size(); ++at) {
      const uint64_t h = hole_of(k, at);
      const unsigned folded = uint8_t(cp1251::to_lower(k[at]));
      uint32_t& own = held[{k.size(), h}];
      if (folded < 0xE0) continue;
      ++letters;
      own |= uint32_t(1) << (folded - 0xE0);
      ASSERT_TRUE((bulk.hole_letters(h, k.size()) >> (folded - 0xE0)) & 1) << cp1251::to_utf8(k) << " at " << at;
    }
  }
  ASSERT_GT(letters, 10000);
  long asked = 0, passed = 0;
  for (int t = 0; t < 20000; ++t) {
    const std::string text = random_key(rng, 14);
    const uint64_t h = hole_of(text, rng() % text.size());
    const uint32_t got = bulk.hole_letters(h, text.size());
    ASSERT_EQ(got, single.hole_letters(h, text.size()));
    ASSERT_EQ(plain.hole_letters(h, text.size()), ~uint32_t(0));
    ASSERT_TRUE(bulk.may_hold_hole(h, text.size()));  // the letters stand for the hole
    const auto own = held.find({text.size(), h});
    const uint32_t absent = own == held.end() ? ~uint32_t(0) : ~own->second;
    asked += std::popcount(absent);
    passed += std::popcount(got & absent);
  }
  EXPECT_LT(passed * 10, asked) << passed << " of " << asked;
  const std::string over(KeyFilter::kHoleKeyMax + 1, char(0xE0));
  EXPECT_EQ(bulk.hole_letters(hole_of(over, 3), over.size()), ~uint32_t(0));
}

// The held letters of a hole are exactly its letters whose whole text the
// filter may hold: every key's own letter stays, in any case and at every
// place; absent letters that the holes let in are mostly turned away.
TEST(KeyFilterHoles, HeldLettersAreTheHolesLettersTheKeysHashesLetIn) {
  std::mt19937 rng(37);
  size_t holes = 0;
  const std::vector<std::string> keys = random_keys(rng, 4000, &holes);
  size_t letter_holes = 0;
  for (const std::string& k : keys) letter_holes += KeyFilter::letter_holes_of(k.c_str());
  KeyFilter f(keys.size(), letter_holes, true), plain(keys.size(), holes);
  for (const std::string& k : keys) {
    f.add(k.c_str());
    plain.add(k.c_str());
  }
  // The sum of a text but its byte at `at`, as a caller keeps it.
  const auto sum_but = [](const std::string& text, size_t at) {
    uint64_t sum = KeyFilter::hash_start();
    for (size_t i = 0; i < text.size(); ++i)
      if (i != at) sum += KeyFilter::byte_term(text[i], i);
    return sum;
  };
  const auto lowered = [](std::string k) {
    for (char& c : k) c = cp1251::to_lower(c);
    return k;
  };
  std::set<std::string> folded_keys;
  for (const std::string& k : keys) folded_keys.insert(lowered(k));
  long hole_passed = 0, held = 0;  // of letters that make no key
  for (int t = 0; t < 12000; ++t) {
    const bool own = t % 2 == 0;
    const std::string text = own ? recased(keys[size_t(rng()) % keys.size()], rng) : random_key(rng, 14);
    const size_t at = rng() % text.size();
    const uint64_t sum = sum_but(text, at), h = KeyFilter::hole_hash(sum, text.size());
    const uint32_t letters = f.hole_letters(h, text.size()), got = f.hole_letters_held(h, sum, text.size(), at);
    uint32_t want = 0;
    for (unsigned i = 0; i < 32; ++i) {
      std::string c = text;
      c[at] = char(0xE0 + i);
      want |= uint32_t(((letters >> i) & 1) && f.may_hold(c.c_str())) << i;
    }
    ASSERT_EQ(got, want) << cp1251::to_utf8(text) << " at " << at;
    const unsigned folded = uint8_t(cp1251::to_lower(text[at]));
    if (own && folded >= 0xE0) {
      ASSERT_TRUE((got >> (folded - 0xE0)) & 1) << cp1251::to_utf8(text) << " at " << at;
    }
    // A filter without the letters lets all in, as its holes do.
    ASSERT_EQ(plain.hole_letters_held(h, sum, text.size(), at), ~uint32_t(0));
    for (unsigned i = 0; i < 32 && !own; ++i) {
      std::string c = text;
      c[at] = char(0xE0 + i);
      if (((letters >> i) & 1) && !folded_keys.count(lowered(c))) {
        ++hole_passed;
        held += (got >> i) & 1;
      }
    }
  }
  ASSERT_GT(hole_passed, 1000);
  EXPECT_LT(held * 10, hole_passed) << held << " of " << hole_passed;
  const std::string over(KeyFilter::kHoleKeyMax + 1, char(0xE0));
  EXPECT_EQ(f.hole_letters_held(hole_of(over, 3), sum_but(over, 3), over.size(), 3), ~uint32_t(0));
}

// A filter read back from its bytes answers as the filter, for each kind
// of holes' table; bytes of another layout (the one before the layout
// word, whose sizes add up all the same), a word short or over, or out
// of alignment are refused.
TEST(KeyFilterBytes, ReadBackAnswersAsTheFilterAndOtherBytesAreRefused) {
  std::mt19937 rng(29);
  size_t holes = 0;
  const std::vector<std::string> keys = random_keys(rng, 3000, &holes);
  size_t letter_holes = 0;
  for (const std::string& k : keys) letter_holes += KeyFilter::letter_holes_of(k.c_str());
  KeyFilter letters(keys.size(), letter_holes, true), plain(keys.size(), holes), bare(keys.size());
  for (KeyFilter* f : {&letters, &plain, &bare}) {
    KeyFilter::Adder adder(*f);
    for (const std::string& k : keys) adder.add(k.c_str(), KeyFilter::hash(k.c_str()));
  }
  const auto as_words = [](const std::vector<uint8_t>& b) {
    std::vector<uint64_t> w(b.size() / 8);
    std::memcpy(w.data(), b.data(), w.size() * 8);
    return w;
  };
  const auto over = [](std::vector<uint64_t>& w) {
    return KeyFilter::over_bytes({reinterpret_cast<uint8_t*>(w.data()), w.size() * 8});
  };
  for (const KeyFilter* f : {&letters, &plain, &bare}) {
    const std::vector<uint8_t> b = f->to_bytes();
    ASSERT_EQ(b.size() % 8, 0u);
    std::vector<uint64_t> words = as_words(b);
    const std::unique_ptr<KeyFilter> back = over(words);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->has_hole_letters(), f->has_hole_letters());
    for (int t = 0; t < 5000; ++t) {
      const std::string text = t % 2 ? keys[size_t(rng()) % keys.size()] : random_key(rng, 14);
      const uint64_t h = hole_of(text, rng() % text.size());
      ASSERT_EQ(back->may_hold(text.c_str()), f->may_hold(text.c_str()));
      ASSERT_EQ(back->may_hold_hole(h, text.size()), f->may_hold_hole(h, text.size()));
      ASSERT_EQ(back->hole_letters(h, text.size()), f->hole_letters(h, text.size()));
      ASSERT_EQ(back->may_hold_runs(text.c_str(), text.size(), 0, text.size()),
                f->may_hold_runs(text.c_str(), text.size(), 0, text.size()));
    }

    std::vector<uint64_t> old(words.begin() + 1, words.end());  // no layout word
    EXPECT_EQ(over(old), nullptr);
    std::vector<uint64_t> shorter(words.begin(), words.end() - 1), longer = words;
    longer.push_back(0);
    EXPECT_EQ(over(shorter), nullptr);
    EXPECT_EQ(over(longer), nullptr);
    std::vector<uint64_t> other = words;
    other[0] ^= 1;
    EXPECT_EQ(over(other), nullptr);
    std::vector<uint8_t> shifted(b.size() + 8);
    std::memcpy(shifted.data() + 4, b.data(), b.size());
    EXPECT_EQ(KeyFilter::over_bytes({shifted.data() + 4, b.size()}), nullptr);
    EXPECT_EQ(KeyFilter::over_bytes({reinterpret_cast<uint8_t*>(words.data()), 16}), nullptr);
  }
}

// A word's own runs (known_runs) and the letters at one place (letters_fit)
// answer together as the whole text's test: a run away from the place
// that no key has turns every letter away.
// Two filters asked at once answer as each alone.
TEST(KeyFilterRuns, KnownRunsAndLettersAtAPlaceMakeTheWholeTest) {
  std::mt19937 rng(11);
  KeyFilter f(2000), g(500);
  for (int i = 0; i < 2000; ++i) {
    std::string k;
    for (size_t n = 2 + rng() % 8; n > 0; --n) k += char(0xE0 + rng() % 12);  // а..л: common runs
    f.add(k.c_str());
    if (i % 4 == 0) g.add((k + char(0xF0 + rng() % 16)).c_str());
  }
  long turned_away = 0;
  for (int t = 0; t < 400; ++t) {
    std::string text;
    for (size_t n = 1 + rng() % 70; n > 0; --n) text += char(0xE0 + rng() % (t % 2 ? 12 : 32));
    const uint64_t runs = f.known_runs(text.c_str(), text.size());
    if (text.size() >= 2 && text.size() - 2 < 64) {
      const uint64_t all = (uint64_t(2) << (text.size() - 2)) - 1;
      ASSERT_EQ(runs == all, f.may_hold_runs(text.c_str(), text.size(), 0, text.size())) << t;
    }
    for (size_t at = 0; at < text.size(); ++at) {
      if (text.size() < 2 || text.size() - 2 >= 64) break;  // no runs, or some not told
      const size_t lo = at > 2 ? at - 2 : 0, hi = std::min(text.size() - 2, at + 1);
      bool others = true;
      for (size_t j = 0; j <= text.size() - 2; ++j)
        if ((j < lo || j > hi) && !((runs >> j) & 1)) others = false;
      const uint32_t whole = f.runs_fit_mask(text.c_str(), text.size(), at, 0xE0);
      const uint32_t here = f.letters_fit(text.c_str(), text.size(), at, 0xE0);
      ASSERT_EQ(whole, others ? here : 0u) << t << " at " << at;
      uint32_t both_f = 7, both_g = 7, alone_g = 7, untouched = 7;
      KeyFilter::letters_fit(&f, &g, text.c_str(), text.size(), at, &both_f, &both_g);
      KeyFilter::letters_fit(nullptr, &g, text.c_str(), text.size(), at, &untouched, &alone_g);
      ASSERT_EQ(both_f, here) << t << " at " << at;
      ASSERT_EQ(both_g, g.letters_fit(text.c_str(), text.size(), at, 0xE0)) << t << " at " << at;
      ASSERT_EQ(alone_g, both_g);
      ASSERT_EQ(untouched, 7u);
      turned_away += !others;
    }
  }
  EXPECT_GT(turned_away, 100);
}

// Texts longer than any short buffer: the runs asked are exactly those that
// overlap the bytes asked about, wherever they lie in the text.
TEST(KeyFilterRuns, LongTextsAskTheRunsOfTheirRange) {
  std::mt19937 rng(7);
  std::string key;
  for (int i = 0; i < 300; ++i) key += char(0xE0 + rng() % 32);
  KeyFilter f(4);
  f.add(key.c_str());
  const size_t len = key.size();
  for (size_t from : {size_t(0), size_t(1), size_t(150), len - 3, len - 1})
    for (size_t to : {from, from + 2, len})
      EXPECT_TRUE(f.may_hold_runs(key.c_str(), len, from, std::min(to, len))) << from << "-" << to;
  // A byte no key holds at place k: turned away by a range that reaches
  // one of the runs around it, let through by ranges that reach none.
  for (size_t k : {size_t(0), size_t(140), size_t(250), len - 1}) {
    std::string t = key;
    t[k] = '\x02';
    EXPECT_FALSE(f.may_hold_runs(t.c_str(), len, 0, len)) << k;
    EXPECT_FALSE(f.may_hold_runs(t.c_str(), len, k, k + 1)) << k;
    if (k >= 10) {
      EXPECT_TRUE(f.may_hold_runs(t.c_str(), len, 0, k - 6)) << k;
    }
    if (k + 10 < len) {
      EXPECT_TRUE(f.may_hold_runs(t.c_str(), len, k + 6, len)) << k;
    }
  }
}

// The letters a place may hold are remembered between asks; a key added
// later lets its letters in at once, at the end of a word and inside it.
TEST(KeyFilterRuns, ALaterKeyLetsItsLettersIn) {
  KeyFilter f(16);
  f.add("\xE0\xE1\xE2\xE3");  // абвг
  const auto letter_in = [&](const char* text, size_t at, uint8_t letter) {
    return (f.runs_fit_mask(text, std::strlen(text), at, 0xE0) >> (letter - 0xE0)) & 1;
  };
  struct Case {
    const char* added;
    const char* asked;  // the letter's place holds a space
    size_t at;
    uint8_t letter;
  };
  const Case cases[] = {
      {"\xE0\xE1\xE2\xE4", "\xE0\xE1\xE2 ", 3, 0xE4},  // абвд, the last place
      {"\xE0\xE6\xE2\xE3", "\xE0 \xE2\xE3", 1, 0xE6},  // ажвг, the second place
  };
  for (const Case& c : cases) {
    ASSERT_EQ(letter_in(c.asked, c.at, 0xE3 - (c.at == 1 ? 2 : 0)), 1u) << c.at;  // the key's own letter
    const bool before = letter_in(c.asked, c.at, c.letter);
    f.add(c.added);
    EXPECT_EQ(letter_in(c.asked, c.at, c.letter), 1u) << c.at << " (before: " << before << ")";
  }
}

TEST(ListStoreMemory, ResetGivesTheMemoryBack) {
  allocate_list_store(50000, 20000);
  EXPECT_GE(arl.capacity(), 50000u);
  EXPECT_GE(arl3.capacity(), 20000u);
  reset_list_store();
  EXPECT_EQ(arl.capacity(), 0u);
  EXPECT_EQ(arl3.capacity(), 0u);
  EXPECT_EQ(arl_nd, 0);
  EXPECT_EQ(list_index_count(), 0u);
}

}  // namespace
}  // namespace wb
