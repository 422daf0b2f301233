#include "spelling/list_key_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/comparators.h"
#include "foundation/list_index.h"
#include "foundation/list_store_types.h"
#include "text/cp1251.h"

namespace wb {
namespace {

// Key texts that stay where they are, and a sorted slice over them large
// enough for an index and a key filter.
struct Slice {
  std::deque<std::string> texts;
  std::vector<WordPair> pairs;

  const char* text(std::string s) { return texts.emplace_back(std::move(s)).c_str(); }
  void add(std::string key) { pairs.push_back({text(std::move(key)), nullptr}); }
  long n() const { return long(pairs.size()); }
};

std::string random_word(std::mt19937& rng, size_t max_len) {
  std::string k;
  const size_t len = 1 + rng() % max_len;
  for (size_t i = 0; i < len; ++i) k += char(0xE0 + rng() % 32);
  return k;
}

// Edge keys among random words: one letter of each case, the longest
// words, high-bit bytes outside the alphabet, hyphens and apostrophes,
// capitals, runs of keys equal but for case (find_pair stops inside such a
// run, not always at its first pair) and the empty key.
Slice edge_slice(std::mt19937& rng) {
  Slice s;
  for (int c = 0x80; c <= 0xFF; ++c) s.add(std::string(1, char(c)));
  s.add(std::string(63, char(0xFF)));
  s.add(std::string(62, char(0xE0)) + "\xC1");
  s.add("\x01");
  s.add("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF");
  for (std::string_view w : {"горе-долу"_cp, "Горе-Долу"_cp, "ГОРЕ-ДОЛУ"_cp, "д'Артанян"_cp, "ЁёЄє"_cp, "ёё"_cp})
    s.add(std::string(w));
  while (s.n() < kListIndexMinPairs + 5000) {
    std::string w = random_word(rng, 12);
    const int copies = rng() % 50 == 0 ? 2 + int(rng() % 4) : 1;
    for (int k = 0; k < copies; ++k) {
      std::string v = w;
      for (char& c : v)
        if (rng() % 3 == 0) c = cp1251::to_upper(c);
      s.add(v);
    }
  }
  s.add("");
  std::stable_sort(s.pairs.begin(), s.pairs.end(), LessAlpha2{});
  return s;
}

// Every key, recased, one byte longer, one shorter, one changed, and
// texts at and past the slice's ends.
std::vector<std::string> probes(const Slice& s, std::mt19937& rng) {
  std::vector<std::string> p = {"", "\x01", "\x01\x01", std::string(64, char(0xFF)), "\xFF"};
  for (const WordPair& pair : s.pairs) {
    const std::string k = pair.key ? pair.key.get() : "";
    p.push_back(k);
    if (rng() % 8) continue;
    std::string v = k;
    for (char& c : v) c = rng() % 2 ? cp1251::to_upper(c) : cp1251::to_lower(c);
    p.push_back(v);
    p.push_back(k + char(0xE0 + rng() % 32));
    if (!k.empty()) {
      p.push_back(k.substr(0, k.size() - 1));
      v = k;
      v[rng() % v.size()] = char(0xE0 + rng() % 32);
      p.push_back(v);
    }
  }
  return p;
}

class ListKeyTableTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    reset_list_key_tables();
    reset_list_indexes();
  }
  std::mt19937 rng{977};
};

TEST_F(ListKeyTableTest, AnswersAsFindPair) {
  Slice s = edge_slice(rng);
  const WordPair* first = s.pairs.data();
  const ListKeyTable table(first, s.n());
  EXPECT_LT(table.bytes(), size_t(s.n()) * 7);
  for (const std::string& key : probes(s, rng))
    ASSERT_EQ(table.find(key.c_str(), KeyFilter::hash(key.c_str())), find_pair(first, s.n(), key.c_str()))
        << cp1251::to_utf8(key);
  EXPECT_EQ(table.find(nullptr, KeyFilter::hash(nullptr)), nullptr);
}

// A small list: one slot per place bit, no tags left. Still exact.
TEST_F(ListKeyTableTest, SmallSlicesAnswerToo) {
  for (long n : {1L, 2L, 3L, 17L, 300L}) {
    Slice s;
    for (long i = 0; i < n; ++i) s.add(random_word(rng, 4));
    std::stable_sort(s.pairs.begin(), s.pairs.end(), LessAlpha2{});
    const ListKeyTable table(s.pairs.data(), n);
    for (const std::string& key : probes(s, rng))
      ASSERT_EQ(table.find(key.c_str(), KeyFilter::hash(key.c_str())), find_pair(s.pairs.data(), n, key.c_str()))
          << n << " " << cp1251::to_utf8(key);
  }
}

// The held table follows the slice through the store's writers and the
// indexes' reset; a slice without a filter gets none.
TEST_F(ListKeyTableTest, HeldTableFollowsTheSlice) {
  Slice s = edge_slice(rng);
  const long n0 = s.n();
  s.pairs.resize(size_t(n0 + 100));  // room; never reallocated below
  ListInfo row{"test", 0, n0, s.pairs.data(), n0 + 100};
  auto table = [&] { return list_key_table(row.first, row.count, list_key_filter(row.first, row.count)); };
  const auto t1 = table();
  ASSERT_NE(t1, nullptr);
  EXPECT_EQ(table(), t1);
  const long built = list_key_tables_built();

  const std::string added("ЖЖЖновадума"_cp);
  ASSERT_GE(arl_insert(row, WordPair{s.text(added), nullptr}), 0);
  const auto t2 = table();
  ASSERT_NE(t2, t1);
  EXPECT_EQ(list_key_tables_built(), built + 1);
  EXPECT_EQ(t2->find(added.c_str(), KeyFilter::hash(added.c_str())), find_pair(row.first, row.count, added.c_str()));
  ASSERT_NE(t2->find(added.c_str(), KeyFilter::hash(added.c_str())), nullptr);

  reset_list_indexes();  // a new filter: a new table
  EXPECT_NE(table(), t2);

  EXPECT_EQ(list_key_table(row.first, 100, list_key_filter(row.first, 100)), nullptr);
}

}  // namespace
}  // namespace wb
