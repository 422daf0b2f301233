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

// Counts this start; may ask the question and open the web page. With
// save_later the new count is saved by save_later_run_count instead (the
// count and the question come at once).
void update_counter_file(bool save_later = false);
// Saves the count a start left for later; nothing when it left none.
void save_later_run_count();
// The count at 0 and none left to save.
void reset_run_counter();

}  // namespace wb
