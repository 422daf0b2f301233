#include "foundation/flat_string_map.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>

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

}  // namespace
}  // namespace wb
