// What the windows show before anything has been written into them: no
// template placeholder reaches the user.
#include <gtest/gtest.h>

#include <string>

#include "base/window_handles.h"
#include "dictionary/vocab/test_cycle.h"
#include "platform/window_host.h"
#include "shell/windows/bgtext/bgtext_window.h"
#include "shell/windows/info/machine_window.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/satellites/find_replace.h"
#include "shell/windows/satellites/two_panel_window.h"
#include "shell/windows/vocab/vocab_test_window.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;

// Reads the captions straight from the dialog templates, so no window is created. Each case pairs
// a template with the id of its status line, and the vocabulary test template appears twice
// because it has two such lines.
TEST(WindowTexts, StatusLinesStartEmpty) {
  struct Case {
    const char* window;
    p::DialogTemplate t;
    int label;
  };
  const Case cases[] = {
      {"main", main_window_template(), kBigLabel},
      {"machine translation", machine_window_template(), kMachineStatusLine},
      {"Bulgarian text", bgtext_window_template(), kBgTextStatus},
      {"two-panel text", two_panel_template(), kTranLabel},
      {"find and replace", find_replace_template(), kReplLabel},
      {"vocabulary test: verdict", test_window_template(), kTestLabel},
      {"vocabulary test: foot", test_window_template(), kTestLabelBot},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    // Without this flag a template that lacks the label would pass, since the caption check inside
    // the loop would not run at all.
    bool found = false;
    for (const p::DialogItem& it : c.t.items) {
      // The loop goes on after a match, so if an id occurred twice in a template both captions
      // would have to be empty.
      if (it.id != c.label) continue;
      found = true;
      EXPECT_EQ(cp1251::utf16_to_utf8(it.caption), "");
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace
}  // namespace wb
