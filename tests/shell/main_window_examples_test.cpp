// The Modules item that shows the corpus examples of the word at the caret.
#include <gtest/gtest.h>

#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "foundation/list_store_types.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;

// The program on a folder with one corpus list; the item run on "cat" in
// the text pane. What the bottom pane then shows.
std::string examples_with_the_list(const char* list) {
  testkit::DataBuilder d;
  d.list(list, {{"001.001_I_saw_a_cat.", "Видях котка."}, {"001.002_No_animal.", "Няма животно."}},
         {.packed = true, .folder = "__c"});
  testing_main::start_program(d);
  EXPECT_NE(hBig, 0u);
  p::MemoryWindowHost& windows = p::default_window_host();
  EXPECT_TRUE(windows.menu_item(hBig, kItemCorpusExamples).enabled);
  hBigReRight->replace_selection(u"a black cat here", true);
  p::ex_set_sel(hBigReRight, 9, 9);  // inside "cat"
  hReFocus = hBigReRight;
  windows.send(hBig, p::WM_COMMAND, kItemCorpusExamples, 0);
  return p::get_text_a(hBigReBot);
}

TEST(MainWindowExamples, TheItemShowsTheExamplesOfTheWordAtTheCaret) {
  const std::string shown = examples_with_the_list("csb_11_(9_end).1");
  ASSERT_EQ(cs_glob_bulk[0].count, 2);
  EXPECT_NE(shown.find("\r001.001 I saw a cat.\r"), std::string::npos) << shown;  // one list: no label
  EXPECT_EQ(shown.find("No animal"), std::string::npos);
  EXPECT_EQ(fg_rtf_running, 0);
  reset_main_window_state();
}

// Without the first list the item stays and the other lists serve; the
// pane says which list is missing.
TEST(MainWindowExamples, WithoutTheFirstListTheOtherListsServe) {
  const std::string shown = examples_with_the_list("csb_12_(good_9).1");
  ASSERT_EQ(cs_glob_bulk[0].count, 0);
  EXPECT_NE(shown.find("The first corpus list \"csb_11_(9_end).1\" (alt/__c/_csb_11_(9_end).1.d) is missing"),
            std::string::npos)
      << shown;
  EXPECT_NE(shown.find("\r2: 001.001 I saw a cat.\r"), std::string::npos) << shown;  // labelled: two lists
  reset_main_window_state();
}

}  // namespace
}  // namespace wb
