// Typing in real time in a text of real prose on (a copy of) the start
// folder users run: a table of edits, each typed key by key where a user
// makes it (inside a word, at a sentence end, across paragraph breaks,
// words doubled, a capital inside a sentence), then every edit undone and
// redone. After each key the panes (text, colours, report and its
// colours) show exactly what a run from scratch over the same text shows,
// while the runs keep what they found in the parts an edit left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "pipeline/checks/punct_kept.h"
#include "pipeline/report_phases.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/report_run_copies.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/temp_dir.h"
#include "tests/shell/edit_runs_check.h"
#include "tests/shell/edit_runs_fixture.h"
#include "text/cp1251.h"

namespace wb::typing_edits {
namespace {

namespace p = platform;
namespace fs = std::filesystem;
using testing_main::Shown;
using testing_main::text_pane;
using testing_main::expect_as_from_scratch;
using testing_main::paragraph_start;

std::u16string u(const char* utf8) { return cp1251::utf8_to_utf16(utf8); }

// Where the n-th paragraph ends (its break).
long paragraph_end(int n) { return long(p::get_text(hBigReRight).find(u'\r', size_t(paragraph_start(n)))); }

// The middle of the first word of at least five letters in the n-th paragraph.
long inside_a_word(int n) {
  const std::u16string text = p::get_text(hBigReRight);
  const auto letter = [](char16_t c) { return c >= u'\u0410' && c <= u'\u044F'; };
  long run = 0;
  for (long i = paragraph_start(n); i < long(text.size()) && text[size_t(i)] != u'\r'; ++i) {
    run = letter(text[size_t(i)]) ? run + 1 : 0;
    if (run == 5) return i - 2;
  }
  return paragraph_start(n) + 1;
}

// Keys typed one by one at `at` (each a run, as in real time); "\b" deletes
// the character before the caret.
void type_at(long at, std::u16string_view keys) {
  text_pane().set_selection({at, at});
  for (char16_t c : keys) {
    if (c == u'\b') {
      const long caret = text_pane().get_selection().cpMin;
      text_pane().set_selection({caret - 1, caret});
      text_pane().type_text(u"");
    } else {
      text_pane().type_text(std::u16string(1, c));
    }
    ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch(cp1251::utf16_to_utf8(std::u16string(1, c))));
  }
}

struct Edit {
  const char* what;
  std::function<void()> make;
};

TEST(MainWindowTypingEditsReal, EachKeyOfATableOfEditsShowsWhatARunFromScratchShows) {
  const fs::path real = testkit::real_start_folder();
  if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  std::u16string text = testing_main::sayings("history", 4000);
  if (text.empty()) GTEST_SKIP() << "fortunes-bg is not installed";
  testkit::TempDir out;
  ASSERT_NO_FATAL_FAILURE(testing_main::start_real_for_edit_runs(real, out));
  gl_FIND_COMMA = 1;
  p::set_text_ex(hBigReRight, text, p::ST_DEFAULT);
  ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("the text set"));
  const long runs_on_copies = gl_report_run_stats.on_copies;
  const KeptCounts start = kept_counts();

  const std::vector<Edit> edits = {
      {"a letter inside a word, then taken back", [] { type_at(inside_a_word(3), u"ъ\b"); }},
      {"letters inside a word (an unknown word)", [] { type_at(inside_a_word(5), u"хъ"); }},
      {"a word at the end of the text", [] { type_at(p::get_text_length(hBigReRight), u(" котка спи")); }},
      {"a new sentence after a sentence end, small letter first",
       [] { type_at(paragraph_end(2), u(" и това е")); }},
      {"the full stop at a sentence end deleted",
       [] {
         const std::u16string t = p::get_text(hBigReRight);
         const long dot = long(t.rfind(u'.', size_t(paragraph_end(4))));
         ASSERT_GT(dot, paragraph_start(4));
         type_at(dot + 1, u"\b");
       }},
      {"a word doubled", [] { type_at(paragraph_start(6), u(" на на ")); }},
      {"a capital inside a sentence", [] { type_at(inside_a_word(7) - 2, u(" Котка ")); }},
      {"a comma before a clause", [] { type_at(paragraph_end(8), u(" мисля че")); }},
      {"a paragraph split", [] { type_at(inside_a_word(9) - 2, u"\r"); }},
      {"two paragraphs joined", [] { type_at(paragraph_start(11), u"\b"); }},
      {"a paragraph break typed at a paragraph's end and taken back",
       [] { type_at(paragraph_end(12), u"\r\b"); }},
      {"a new paragraph at the end", [] { type_at(p::get_text_length(hBigReRight), u("\rНов ред.")); }},
      {"an unknown word typed, added to the user dictionary, then the next key",
       [] {
         // Before the last full stop, after a comma (no check but the
         // spelling names it then).
         const long at = p::get_text_length(hBigReRight) - 1;
         type_at(at, u(", котябра"));
         const long end = at + 9;
         ASSERT_NE(p::get_text(hBigReLeft).find(u("котябра")), std::u16string::npos) << "reported as unknown";
         text_pane().set_selection({end - 7, end});
         hReFocus = hBigReRight;
         p::window_host().send(hBig, p::WM_COMMAND, kBigAddCustom, 0);  // as the button does
         type_at(p::get_text_length(hBigReRight), u" ");
         const std::u16string r = p::get_text(hBigReLeft);
         EXPECT_EQ(r.find(u("котябра")), std::u16string::npos) << "known now";
       }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    ASSERT_NO_FATAL_FAILURE(e.make());
  }
  EXPECT_GT(gl_report_run_stats.on_copies - runs_on_copies, 40) << "each key ran on the copies";
  EXPECT_GT(kept_counts().replayed - start.replayed, 10000u) << "the paragraphs the edits left were kept";

  // Every key undone, then redone, each step a run.
  int undone = 0;
  while (p::get_text(hBigReRight) != text && text_pane().undo()) {
    ++undone;
    ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("undo " + std::to_string(undone)));
  }
  EXPECT_EQ(p::get_text(hBigReRight), text);
  EXPECT_GE(undone, 10);
  for (int i = 0; i < undone && text_pane().redo(); ++i)
    ASSERT_NO_FATAL_FAILURE(expect_as_from_scratch("redo " + std::to_string(i + 1)));

  clear_run_phases();
  reset_main_window_state();
  end_program();
}

}  // namespace
}  // namespace wb::typing_edits
