// Puts the process-wide state back after every test, so that tests pass in
// any order. Each test program registers the resets of the libraries it
// links (its test_environment.cpp):
//
//   WB_TEST_STATE_RESET([] { reset_foundation_state(); reset_base_state(); });
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace wb::testkit {

class StateReset : public ::testing::EmptyTestEventListener {
 public:
  explicit StateReset(std::function<void()> reset) : reset_(std::move(reset)) {}
  void OnTestProgramStart(const ::testing::UnitTest&) override { reset_(); }
  void OnTestEnd(const ::testing::TestInfo&) override { reset_(); }

 private:
  std::function<void()> reset_;
};

inline bool install_state_reset(std::function<void()> reset) {
  ::testing::UnitTest::GetInstance()->listeners().Append(new StateReset(std::move(reset)));
  return true;
}

}  // namespace wb::testkit

#define WB_TEST_STATE_RESET(fn) \
  namespace {                   \
  const bool wb_state_reset_installed = ::wb::testkit::install_state_reset(fn); \
  }
