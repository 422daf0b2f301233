/*
 * Checks the two readers that turn the text of the bottom pane into a number. Each case puts a
 * text into an in-memory pane, calls a reader and compares the global it sets and the message box
 * it shows. The first reader falls back to 0, meaning no limit, and the second to 6.
 */
#include "shell/files/bottom_limits.h"

#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "base/pane_handles.h"

using namespace wb;
using namespace wb::platform;

namespace {
// The readers find the pane through the global hBigReBot. It is reset in TearDown, which runs
// before the pane member is destroyed.
struct BottomLimits : ::testing::Test {
  void SetUp() override {
    hBigReBot = &pane;
    default_message_box_host().clear();
  }
  void TearDown() override {
    hBigReBot = nullptr;
    default_message_box_host().clear();
  }
  MemoryRichPane pane;
};
}  // namespace

// The rows sit on the edges: 15 characters are still read and 16 are not, and 99999999 is accepted
// while 100000000 becomes 0 with a different box.
TEST_F(BottomLimits, FirstReader) {
  struct Case {
    const char16_t* text;
    int limit;
    const char16_t* box;
  } cases[] = {
      {u"500", 500, u"Using the limit found in the bottom field: 500"},
      {u"42abc", 42, u"Using the limit found in the bottom field: 42"},
      {u"abc42", 0, u"Bottom field not a number - no limit"},
      {u"", 0, u"Bottom field not a number - no limit"},
      {u"1234567890123456", 0, u"Bottom field not a number - no limit"},  // 16: not read
      {u"99999999", 99999999, u"Using the limit found in the bottom field: 99999999"},
      {u"100000000", 0, u"The limit is bigger than 99'999'999, limit ignored (set to 0)"},
      {u"999999999999999", 0, u"The limit is bigger than 99'999'999, limit ignored (set to 0)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
    pane.set_text(c.text);
    default_message_box_host().clear();
    get_bottom_limit(1);
    EXPECT_EQ(gl_bottom_limit, c.limit);
    ASSERT_EQ(default_message_box_host().calls.size(), 1u);
    EXPECT_EQ(default_message_box_host().calls[0].text, c.box);
    default_message_box_host().clear();
    // With argument 0 the same text must give the same limit without a box.
    get_bottom_limit(0);
    EXPECT_EQ(gl_bottom_limit, c.limit);
    EXPECT_TRUE(default_message_box_host().calls.empty());
  }
}

// Values from -10 to 10 are kept. -11 and 11 become 6 silently, whereas the five characters of
// "12345" count as no number and do show a box.
TEST_F(BottomLimits, SecondReader) {
  struct Case {
    const char16_t* text;
    int value;
    const char16_t* box;  // null: no box
  } cases[] = {
      {u"-10", -10, u"Using the limit found in the bottom field: -10"},
      {u"10", 10, u"Using the limit found in the bottom field: 10"},
      {u"0", 0, u"Using the limit found in the bottom field: 0"},
      {u"3x", 3, u"Using the limit found in the bottom field: 3"},
      {u"-11", 6, nullptr},
      {u"11", 6, nullptr},
      {u"12345", 6, u"Bottom field not a number - default is 6"},
      {u"-", 6, u"Bottom field not a number - default is 6"},
      {u"x1", 6, u"Bottom field not a number - default is 6"},
      {u"", 6, u"Bottom field not a number - default is 6"},
  };
  for (const Case& c : cases) {
    pane.set_text(c.text);
    default_message_box_host().clear();
    get_bottom_limit2(1);
    EXPECT_EQ(gl_bottom_limit2, c.value);
    if (c.box) {
      ASSERT_EQ(default_message_box_host().calls.size(), 1u);
      EXPECT_EQ(default_message_box_host().calls[0].text, c.box);
    } else {
      EXPECT_TRUE(default_message_box_host().calls.empty());
    }
  }
}
