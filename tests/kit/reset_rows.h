// One row per process-wide value for the reset tests: `dirty` moves the
// value off its start, `at_start` says whether it is back.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>

namespace wb::testkit {

struct ResetRow {
  std::string name;
  std::function<void()> dirty;
  std::function<bool()> at_start;
};

// Dirties every row, runs `reset` once, and names each value not back.
inline void expect_reset_restores(std::span<const ResetRow> rows, const std::function<void()>& reset) {
  for (const ResetRow& row : rows) {
    ASSERT_TRUE(row.at_start()) << row.name << " is not at its start before the test";
    row.dirty();
    ASSERT_FALSE(row.at_start()) << row.name << " was not moved off its start";
  }
  reset();
  for (const ResetRow& row : rows) EXPECT_TRUE(row.at_start()) << row.name << " survived the reset";
}

}  // namespace wb::testkit
