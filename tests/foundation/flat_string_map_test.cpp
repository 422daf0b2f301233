#include "foundation/flat_string_map.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace wb {
namespace {

// Random adds, replacements and look-ups against a plain map, over several
// doublings of the table, with keys that share prefixes, differ only in
// length, are empty or hold NUL and high bytes.
TEST(FlatStringMap, AgreesWithAPlainMap) {
  std::mt19937 rng(11);
  const std::string alphabet = std::string("ab\xE0\xFF", 4) + std::string(1, '\0');
  auto key = [&] {
    std::string k;
    for (size_t n = rng() % 6; n > 0; --n) k += alphabet[rng() % alphabet.size()];
    return k;
  };
  FlatStringMap<int> flat;
  std::map<std::string, int> plain;
  for (int i = 0; i < 20000; ++i) {
    const std::string k = key();
    if (rng() % 2) {
      flat.insert_or_assign(k, i);
      plain[k] = i;
    }
    const std::string asked = rng() % 2 ? k : key();
    const int* got = flat.find(asked);
    const auto it = plain.find(asked);
    ASSERT_EQ(got != nullptr, it != plain.end()) << i;
    if (got) {
      ASSERT_EQ(*got, it->second) << i;
    }
    ASSERT_EQ(flat.size(), plain.size());
  }
  EXPECT_GT(plain.size(), 1000u);  // the table doubled a few times
  for (const auto& [k, v] : plain) {
    const int* got = flat.find(k);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(*got, v);
  }
  flat.clear();
  EXPECT_TRUE(flat.empty());
  EXPECT_EQ(flat.find(plain.begin()->first), nullptr);
  flat.insert_or_assign("x", 1);
  EXPECT_EQ(*flat.find("x"), 1);
}

// Keys kept in one buffer that grows while they come: long keys that share
// all but their last byte, a key that is a prefix of the next, the empty
// key, all still found (and replaced) after the buffer moved many times.
TEST(FlatStringMap, LongAndOverlappingKeysSurviveTheKeysGrowing) {
  FlatStringMap<size_t> flat;
  std::vector<std::string> keys = {"", "a", "ab", std::string(1, '\0'), std::string("a\0b", 3)};
  for (size_t n : {15u, 16u, 17u, 64u, 511u, 4096u})
    for (char last : {'x', 'y', '\xFF'}) keys.push_back(std::string(n - 1, '\xE0') + last);
  for (size_t i = 0; i < 3000; ++i) keys.push_back("word" + std::to_string(i) + std::string(i % 40, 'z'));
  for (size_t i = 0; i < keys.size(); ++i) flat.insert_or_assign(keys[i], i);
  ASSERT_EQ(flat.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const size_t* got = flat.find(keys[i]);
    ASSERT_NE(got, nullptr) << i;
    EXPECT_EQ(*got, i) << i;
  }
  // Replacing keeps one entry a key.
  for (size_t i = 0; i < keys.size(); i += 7) flat.insert_or_assign(keys[i], i + 1000000);
  EXPECT_EQ(flat.size(), keys.size());
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(*flat.find(keys[i]), i % 7 ? i : i + 1000000) << i;
  // Neighbours of the keys are not in it.
  for (const std::string& missing : {std::string("abc"), std::string(15, '\xE0'), std::string(4096, '\xE0'),
                                    std::string("word1zz"), std::string(1, '\xE0')})
    EXPECT_EQ(flat.find(missing), nullptr) << missing.size();
}

}  // namespace
}  // namespace wb
