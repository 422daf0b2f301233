// The run counter "set.txt" in the data folder (its disguised form:
// foundation/run_count.h): every start adds one; every 60th start outside
// maintainer mode asks whether to look for a new version.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "foundation/run_count.h"

namespace wb {

inline constexpr std::int64_t kCounterFileMax = 1018;  // a larger file is left alone
inline constexpr int kCounterQuestionEvery = 60;

// The number of runs counted so far (0 until update_counter_file ran, and
// when there is no counter file).
extern int run_counter;

// Counts this start; may ask the question and open the web page.
void update_counter_file();

}  // namespace wb
