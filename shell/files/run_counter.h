// The run counter "set.txt" in the data folder: every start adds one; every
// 60th start outside maintainer mode asks whether to look for a new version.
//
// The file holds the count in a disguised form: stored = kCounterBase +
// (count * kCounterStep + kCounterSalt) * kCounterCheck. A stored number that
// does not decode counts as 0 and restarts the count. Count 0 is 10000291.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace wb {

inline constexpr std::int64_t kCounterBase = 10'000'000;
inline constexpr std::int64_t kCounterStep = 7;
inline constexpr std::int64_t kCounterSalt = 3;
inline constexpr std::int64_t kCounterCheck = 97;
inline constexpr std::int64_t kCounterFileMax = 1018;  // a larger file is left alone
inline constexpr int kCounterQuestionEvery = 60;

std::int64_t encode_run_count(std::int64_t count);
std::optional<std::int64_t> decode_run_count(std::int64_t stored);

// The number of runs counted so far (0 until update_counter_file ran, and
// when there is no counter file).
extern int run_counter;

// Counts this start; may ask the question and open the web page.
void update_counter_file();

}  // namespace wb
