/*
 * Checks the two multi-core helpers from outside: sort_on_cores must match std::sort on repeatable
 * random words, and for_each_on_cores must run each index exactly once, even when one step throws.
 */
#include "tools/start_folder/sort_on_cores.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace wb::start_folder {
namespace {

std::vector<std::string> random_words(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::string> out;
  for (size_t i = 0; i < n; ++i) {
    // Length is 1 to 6, so no word is empty.
    std::string w(1 + rng() % 6, ' ');
    for (char& c : w) c = char('a' + rng() % 4);  // few letters: many repeats and shared prefixes
    out.push_back(w);
  }
  return out;
}

// Every size against every number of slices, uneven ones included: the
// order std::sort gives.
TEST(SortOnCoresTest, GivesWhatStdSortGives) {
  for (size_t n : {0u, 1u, 2u, 7u, 1000u, 4099u})
    for (unsigned threads : {0u, 1u, 3u, 8u}) {
      // The seed follows from n and threads, so a failure message is enough to rebuild its words;
      // expected copies them before either sort runs.
      std::vector<std::string> words = random_words(n, unsigned(n) + threads), expected = words;
      std::sort(expected.begin(), expected.end());
      sort_on_cores(words, std::less<>(), threads);
      EXPECT_EQ(words, expected) << n << " words, " << threads << " threads";
    }
}

TEST(SortOnCoresTest, EachStepRunsOnceAndAFailureIsThrownAfterAll) {
  // Atomic, since steps may run at the same time; a skipped step would leave 0, a repeated one 2.
  std::vector<std::atomic<int>> runs(500);
  for_each_on_cores(runs.size(), 8, [&](size_t i) { ++runs[i]; });
  for (const std::atomic<int>& r : runs) EXPECT_EQ(r.load(), 1);

  std::atomic<int> done{0};
  EXPECT_THROW(for_each_on_cores(100, 4,
                                 [&](size_t i) {
                                   // Throws before the increment, so step 3 is never counted: 100
                                   // - 1 = 99.
                                   if (i == 3) throw std::runtime_error("step 3");
                                   ++done;
                                 }),
               std::runtime_error);
  EXPECT_EQ(done.load(), 99);  // the other steps all ran
  for_each_on_cores(0, 8, [](size_t) { FAIL() << "no step to run"; });
}

}  // namespace
}  // namespace wb::start_folder
