// The Modules item that shows the corpus examples of the word at the caret.
#include <gtest/gtest.h>

#include "base/shell_state.h"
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

TEST(MainWindowExamples, TheItemShowsTheExamplesOfTheWordAtTheCaret) {
  testkit::DataBuilder d;
  d.list("csb_11_(9_end).1",
         {{"001.001_I_saw_a_cat.", "Видях котка."}, {"001.002_No_animal.", "Няма животно."}},
         {.packed = true, .folder = "__c"});
  testing_main::start_program(d);
  ASSERT_NE(hBig, 0u);
  ASSERT_EQ(cs_glob_bulk[0].count, 2);
  p::MemoryWindowHost& windows = p::default_window_host();
  ASSERT_TRUE(windows.menu_item(hBig, kItemCorpusExamples).enabled);

  hBigReRight->replace_selection(u"a black cat here", true);
  p::ex_set_sel(hBigReRight, 9, 9);  // inside "cat"
  hReFocus = hBigReRight;
  windows.send(hBig, p::WM_COMMAND, kItemCorpusExamples, 0);
  const std::string shown = p::get_text_a(hBigReBot);
  EXPECT_NE(shown.find("\r001.001 I saw a cat.\r"), std::string::npos) << shown;  // one list: no label
  EXPECT_EQ(shown.find("No animal"), std::string::npos);
  EXPECT_EQ(fg_rtf_running, 0);
  reset_main_window_state();
}

}  // namespace
}  // namespace wb
