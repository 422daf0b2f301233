// The punctuation block keeps its findings per paragraph while the user
// types: on (a copy of) the start folder users run, edits that change
// paragraphs in every way, a list and a setting changed between runs, and
// after each the panes show exactly what a run from scratch shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "pipeline/checks/punct_kept.h"
#include "pipeline/report_phases.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/main/main_window.h"
#include "spelling/user_lists.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/temp_dir.h"
#include "tests/shell/edit_runs_check.h"
#include "tests/shell/edit_runs_fixture.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;
using testing_main::Shown;
using testing_main::text_pane;
using testing_main::expect_as_from_scratch;
using testing_main::paragraph_start;

void type_at(long at, std::u16string_view keys) {
  text_pane().set_selection({at, at});
  for (char16_t c : keys) text_pane().type_text(std::u16string(1, c));
}

TEST(MainWindowPunctKeptReal, ParagraphEditsAndChangedListsAgreeWithARunFromScratch) {
  const fs::path real = testkit::real_start_folder();
  if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  std::u16string text = testing_main::sayings("history", 3000);
  const std::u16string other = testing_main::sayings("bgproverb", 600);
  if (text.empty() || other.empty()) GTEST_SKIP() << "fortunes-bg is not installed";
  // A paragraph repeated verbatim at the end, and the checks' favourite
  // faults in the first paragraph.
  const size_t second = text.find(u'\r') + 1, third = text.find(u'\r', second) + 1;
  text += text.substr(second, third - second);
  text = cp1251::utf8_to_utf16("Мисля че на на масата има котка която спи.\r") + text;

  testkit::TempDir out;
  ASSERT_NO_FATAL_FAILURE(testing_main::start_real_for_edit_runs(real, out));
  gl_FIND_COMMA = 1;
  p::set_text_ex(hBigReRight, text, p::ST_DEFAULT);
  ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("the text set"));
  const KeptCounts start = kept_counts();

  const std::u16string typed = cp1251::utf8_to_utf16(" на на");
  type_at(paragraph_start(1) - 1, typed);
  ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("typed in the first paragraph"));
  type_at(p::get_text_length(hBigReRight), typed);
  ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("typed in the last paragraph"));
  // A word split by a paragraph break: the pair is found at the next
  // paragraph's first word, and goes when the paragraph before changes.
  const long split_at = paragraph_start(2);
  type_at(split_at - 1, cp1251::utf8_to_utf16(" при"));
  type_at(split_at + 4, cp1251::utf8_to_utf16("ятел "));
  ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("a word split by a paragraph break"));
  EXPECT_NE(p::get_text(hBigReLeft).find(cp1251::utf8_to_utf16("при ятел")), std::u16string::npos);
  type_at(split_at + 3, u"д");
  ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("the paragraph before the split word changed"));
  EXPECT_EQ(p::get_text(hBigReLeft).find(cp1251::utf8_to_utf16("при ятел")), std::u16string::npos);
  const long join = paragraph_start(4) - 1;
  text_pane().set_selection({join, join + 1});
  text_pane().type_text(u"");
  ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("two paragraphs joined"));
  type_at(paragraph_start(6) + 5, u"\r");
  ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("a paragraph split"));
  const long paste = paragraph_start(8);
  text_pane().set_selection({paste, paste});
  text_pane().type_text(other, false);
  ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("paragraphs pasted"));
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(text_pane().undo());
    ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("undone " + std::to_string(i + 1)));
  }
  ASSERT_TRUE(text_pane().redo());
  ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("redone"));
  type_at(paragraph_start(2) + 3, typed);  // one of the two copies of a paragraph
  ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("one copy of the repeated paragraph"));
  EXPECT_GT(kept_counts().replayed - start.replayed, 1000u) << "the paragraphs the edits left were kept";

  // A check switched off and on between two runs over the same text.
  gl_FIND_COMMA = 0;
  p::window_host().send(hBig, p::WM_COMMAND, kRunAgain, 0);
  ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("commas off"));
  gl_FIND_COMMA = 1;
  p::window_host().send(hBig, p::WM_COMMAND, kRunAgain, 0);
  ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("commas on"));

  // A word of the text added to the user dictionary, then the next key.
  const std::u16string now = p::get_text(hBigReRight);
  const long word = long(now.find(cp1251::utf8_to_utf16("котка")));
  ASSERT_GE(word, 0);
  text_pane().set_selection({word, word + 5});
  hReFocus = hBigReRight;
  add_custom_word(hBig);
  type_at(p::get_text_length(hBigReRight), u" ");
  ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("a word added to the user dictionary"));

  clear_run_phases();
  reset_main_window_state();
  end_program();
}

}  // namespace
}  // namespace wb
