// The run count of "set.txt" in the data folder, in its disguised form:
// stored = kCounterBase + (count * kCounterStep + kCounterSalt) * kCounterCheck.
// A stored number that does not decode counts as 0 runs. Count 0 is
// 10000291: a new start folder holds that, so its first start is run 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace wb {

inline constexpr std::int64_t kCounterBase = 10'000'000;
inline constexpr std::int64_t kCounterStep = 7;
inline constexpr std::int64_t kCounterSalt = 3;
inline constexpr std::int64_t kCounterCheck = 97;
inline constexpr std::string_view kCounterFileName = "set.txt";

std::int64_t encode_run_count(std::int64_t count);
std::optional<std::int64_t> decode_run_count(std::int64_t stored);

}  // namespace wb
