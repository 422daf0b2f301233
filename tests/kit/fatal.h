// Checks for errors that end the program: the library raises a
// platform::FatalError, which the start-up turns into the box and the exit.
//
//   EXPECT_FATAL(load_bgmul(dir), 255, "Cannot open");
//
// passes when the statement raises the error with that exit status (as the
// process would report it, 0-255) and its "caption: text" line (UTF-8)
// contains a match of the regular expression.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/fatal_error.h"

namespace wb::testkit {

struct FatalCatch {
  bool raised = false;
  int status = 0;    // exit code & 0xFF
  std::string line;  // "caption: text"
  std::u16string text, caption;
  platform::Window owner = 0;
};

inline FatalCatch catch_fatal(const std::function<void()>& body) {
  FatalCatch c;
  try {
    body();
  } catch (const platform::FatalError& e) {
    c.raised = true;
    c.status = e.exit_code() & 0xFF;
    c.line = e.what();
    c.text = e.text();
    c.caption = e.caption();
    c.owner = e.owner();
  }
  return c;
}

}  // namespace wb::testkit

#define EXPECT_FATAL(statement, status_code, regex)                                  \
  do {                                                                               \
    const ::wb::testkit::FatalCatch wb_fatal_ =                                      \
        ::wb::testkit::catch_fatal([&] { statement; });                             \
    EXPECT_TRUE(wb_fatal_.raised) << "no fatal error from: " #statement;             \
    EXPECT_EQ(wb_fatal_.status, (status_code));                                      \
    EXPECT_THAT(wb_fatal_.line, ::testing::ContainsRegex(regex));                    \
  } while (0)
