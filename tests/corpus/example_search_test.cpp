// The corpus example search over small bulk lists: limits, notices,
// summaries, colours, cancel, and the Bulgarian search.
#include <gtest/gtest.h>

#include <cstdio>

#include "base/run_state.h"
#include "corpus/corpus_state.h"
#include "corpus/example_search.h"
#include "foundation/pane_output.h"
#include "platform/event_pump.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "tests/corpus/corpus_fixture.h"

namespace wb::corpustest {
namespace {

using platform::RGB;

// n pairs of source text `text`: the first `hits` hold "cat".
std::string pairs(int text, int n, int hits, int first = 1) {
  std::string out;
  char buf[200];
  for (int i = 0; i < n; ++i) {
    // Both numbers are hexadecimal: the tenth pair of text 1 is 001.00a, and fourteen pairs end at
    // 001.00e.
    std::snprintf(buf, sizeof buf, "%03x.%03x_%s. %s.\n", text, first + i,
                  i < hits ? "I_saw_a_cat_there" : "No_animal_here",
                  i < hits ? "Видях котка там" : "Няма животно тук");
    out += buf;
  }
  return out;
}

size_t count_of(const std::string& text, const std::string& what) {
  // Matches are counted without overlap. The step is the length of what is sought, so that must
  // not be empty.
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

class ExampleSearch : public CorpusWorld {
 protected:
  void SetUp() override {
    CorpusWorld::SetUp();
    panes();
  }
  // Translations and bulk lines must be set before this call, because load() reads what has been
  // gathered so far. The default second list holds one pair that no test word matches, so it is
  // scanned and summarised with zero hits.
  void load_lists(const std::string& row0, const std::string& row1 = "001.001_Nothing. Нищо.\n") {
    bulk(0, row0);
    if (!row1.empty()) bulk(1, row1);
    lemmas("котка 41\n");
    load();
  }
  uint8_t search(const char* word) {
    return search_EN_in_bulk(word, &bottom_, kCitationsHeader, kCitationsLabelColour);
  }
  // The text comes back in cp1251, one byte per letter, so a position found in it serves directly
  // as a pane offset for format_at.
  std::string text() { return platform::get_text_a(&bottom_); }
  std::string label() {
    return cp1251::from_utf16(platform::status_labels().text(hBigLabel, 0));
  }
  // Reading a format moves the pane's selection to the range asked for.
  platform::CharFormat format_at(long a, long b) {
    platform::ex_set_sel(&bottom_, a, b);
    return platform::get_char_format(&bottom_, platform::SCF_SELECTION);
  }
};

TEST_F(ExampleSearch, FileLimitShowsTenAndOneNotice) {
  // The fixture's limit is ten per text. Text 1 has fourteen matches, so ten are shown and the
  // notice stands for the rest; text 2 is still searched, since its count starts afresh.
  load_lists(pairs(1, 14, 14) + pairs(2, 1, 1));
  EXPECT_EQ(search("cat"), 1);
  const std::string t = text();
  EXPECT_EQ(count_of(t, ": 001."), 10u);
  EXPECT_EQ(count_of(t, "10+\r"), 1u);
  EXPECT_EQ(count_of(t, ": 002."), 1u);
  EXPECT_EQ(fg_rtf_running, 0);
}

TEST_F(ExampleSearch, NoNoticeWhenTheTenthMatchIsTheLast) {
  // Ten matches reach the limit but leave nothing out, so the notice depends on an eleventh match
  // and not on the count reaching ten.
  load_lists(pairs(1, 10, 10) + pairs(2, 1, 1));
  search("cat");
  EXPECT_EQ(count_of(text(), "10+"), 0u);
  EXPECT_EQ(count_of(text(), ": 001."), 10u);
}

TEST_F(ExampleSearch, UnlimitedShowsEverythingAndSummarises) {
  gl_SEARCH_IN_C_LIMITED = 0;
  load_lists(pairs(1, 14, 14) + pairs(2, 3, 1));
  search("cat");
  const std::string t = text();
  EXPECT_EQ(count_of(t, ": 001."), 14u);
  EXPECT_EQ(count_of(t, "+\r"), 0u);
  // Two texts have hits, one of them reached the per-text limit of 10, the largest count is 14 in
  // text 001, and the total is 14 + 1 = 15.
  EXPECT_NE(t.find("1  2 files, 10:1 max:14 id:001 tot:15\r"), std::string::npos) << t;
  EXPECT_NE(t.find("2  0 files, 10:0 max:0 id: tot:0\r"), std::string::npos);
  // No translations were loaded, so all 15 examples count as missing a rendering.
  EXPECT_NE(t.find("0 (0-0)/15 0.00%, missing:15\r"), std::string::npos);
  // Each list's summary replaces the one before in the label, so the last list's remains.
  EXPECT_EQ(label(), "2  0 files, 10:0 max:0 id: tot:0");
}

TEST_F(ExampleSearch, TotalLimitIsTestedWhenATextBegins) {
  // Text 2 begins with 2 shown, below the limit of 3, and is shown in full, which makes 4. Text 3
  // begins with 4 and is stopped there, so the total may pass the limit by the rest of one text.
  gl_RTF_TOTAL_LIMIT = 3;
  gl_RTF_FILE_LIMIT_ONE = 2;
  load_lists(pairs(1, 2, 2) + pairs(2, 2, 2) + pairs(3, 2, 2) + pairs(4, 2, 2));
  search("cat");
  const std::string t = text();
  EXPECT_EQ(count_of(t, "cat there."), 4u);
  EXPECT_EQ(count_of(t, "3+++\r"), 1u);
  // The plus after the list number marks a scan that was cut short. Both texts have two hits, and
  // the id stays with the first.
  EXPECT_NE(t.find("1+ 2 files, 2:2 max:2 id:001 tot:4\r"), std::string::npos) << t;
}

TEST_F(ExampleSearch, HyphenatedCompoundIsNoEnglishExample) {
  load_lists("001.001_A_well-known_man. Известен човек.\n001.002_A_deep_well. Дълбок кладенец.\n");
  EXPECT_EQ(search("well"), 1);
  EXPECT_EQ(count_of(text(), "well-known"), 0u);
  // Underscores of the list are shown as blanks, so the sought text is written with a blank.
  EXPECT_EQ(count_of(text(), "deep well"), 1u);
}

TEST_F(ExampleSearch, LineColours) {
  translations(0, {{"cat", "котка"}});
  load_lists(pairs(1, 1, 1) + "001.002_A_cat_sleeps. Спи.\n");
  search("cat");
  const std::string t = text();
  // The first example line: ": 001.001_I saw a cat there.\rВидях котка там."
  const long p = long(t.find(": 001.001"));
  // A failed find becomes -1 in the cast to long; the test ends here rather than reading formats
  // at useless offsets.
  ASSERT_GE(p, 0);
  EXPECT_EQ(format_at(p, p + 2).color, kCitationsLabelColour);
  EXPECT_EQ(format_at(p + 2, p + 10).color, RGB(0, 56, 255));
  // The search starts at the example line, so that an earlier "cat" in the pane is not taken for
  // the one in the example.
  const long cat = long(t.find("cat", size_t(p)));
  const platform::CharFormat word = format_at(cat, cat + 3);
  EXPECT_EQ(word.color, RGB(23, 69, 179));
  EXPECT_TRUE(word.effects & platform::CFE_BOLD);
  const long kotka = long(t.find(cp("котка"), size_t(p)));
  EXPECT_EQ(format_at(kotka, kotka + 5).color, RGB(255, 0, 42));   // the rendering in red
  const long vidyah = long(t.find(cp("Видях"), size_t(p)));
  EXPECT_EQ(format_at(vidyah, vidyah + 5).color, RGB(1, 1, 1));   // found: near-black
  // The second pair has no rendering: its Bulgarian side is grey.
  const long spi = long(t.find(cp("Спи")));
  EXPECT_EQ(format_at(spi, spi + 3).color, RGB(135, 135, 135));
  // One of the two examples holds a listed rendering, which gives 50 percent and one missing.
  EXPECT_NE(t.find("1 (1-0)/2 50.00%, missing:1\r"), std::string::npos) << t;
  EXPECT_NE(t.find(cp("котка 1 50.00%\r")), std::string::npos);
}

TEST_F(ExampleSearch, NoBgHoldsBackFoundExamplesButCountsThem) {
  translations(0, {{"cat", "котка"}});
  gl_SEARCH_IN_C_NO_BG = 1;
  load_lists(pairs(1, 1, 1) + "001.002_A_cat_sleeps. Спи.\n");
  EXPECT_EQ(search("cat"), 1);
  EXPECT_EQ(count_of(text(), "saw a cat"), 0u);
  EXPECT_EQ(count_of(text(), "cat sleeps"), 1u);
}

TEST_F(ExampleSearch, CancelStopsAtTheNextTextAndKeepsTheSummary) {
  std::string row0;
  for (int i = 1; i <= 9; ++i) row0 += pairs(i, 1, 1);
  load_lists(row0);
  // The pump runs when text 5 begins; the command it dispatches asks to stop.
  platform::default_event_pump().post([] { gl_cancel_rtf = 1; });
  EXPECT_EQ(search("cat"), 1);
  const std::string t = text();
  EXPECT_EQ(count_of(t, "cat there."), 4u);
  EXPECT_NE(t.find("1+ 4 files, 10:0 max:1 id:001 tot:4\r"), std::string::npos) << t;
  EXPECT_EQ(count_of(t, "2  "), 0u);  // the second list is not scanned
  // The request is cleared at the end of the search; left set, it would stop the next one as well.
  EXPECT_EQ(gl_cancel_rtf, 0);
  EXPECT_EQ(fg_rtf_running, 0);
  EXPECT_EQ(label(), "4 file:4, 1, tot:4");  // the summary does not reach the label
}

// The search's pump offers the key it takes to the accelerator table: a
// table key sends its command to the table's window and is not dispatched;
// Esc's command cancels the search as a pressed Esc does.
TEST_F(ExampleSearch, PumpSendsAcceleratorKeysAsCommands) {
  // Nineteen texts leave room for three runs of the pump, with texts still to come when the cancel
  // arrives.
  std::string row0;
  for (int i = 1; i <= 19; ++i) row0 += pairs(i, 1, 1);
  load_lists(row0);
  platform::MemoryWindowHost host;
  platform::set_window_host(&host);
  // Declared after the host, so it is destroyed first: the global pointer is cleared while the
  // host still exists, even if the test ends early. Clearing the pump keeps leftover events out of
  // later tests.
  struct Restore {
    ~Restore() {
      platform::set_window_host(nullptr);
      platform::default_event_pump().clear();
    }
  } restore;
  std::vector<int> commands;
  const Window dictionary = host.create_dialog(
      platform::DialogTemplate{106, {}, 0, 0, 8, 0, {}}, [&](Window, unsigned m, std::uintptr_t wp, std::intptr_t) -> std::intptr_t {
        if (m != platform::WM_COMMAND) return 0;
        commands.push_back(int(wp));
        // The command cancels only while a search runs, so it cannot leave a request behind for a
        // later one.
        if (wp == 40065 && fg_rtf_running) gl_cancel_rtf = 1;
        return 1;
      });
  host.set_accelerators(dictionary, {{int(platform::VK_ESCAPE), 0, 40065}, {'S', platform::kAccelCtrl, 40059}});
  platform::MemoryEventPump& pump = platform::default_event_pump();
  std::vector<std::string> dispatched;
  // Taken when texts 5, 10 and 15 begin.
  pump.post({dictionary, platform::WM_KEYDOWN, 'S', 0, 0, 0}, [&] { dispatched.push_back("S"); });
  pump.post({dictionary, platform::WM_KEYDOWN, 'S', 0, 0, platform::kAccelCtrl},
            [&] { dispatched.push_back("Ctrl+S"); });
  pump.post({dictionary, platform::WM_KEYDOWN, platform::VK_ESCAPE, 0, 0, 0},
            [&] { dispatched.push_back("Esc"); });
  EXPECT_EQ(search("cat"), 1);
  EXPECT_EQ(dispatched, std::vector<std::string>{"S"});  // a plain letter is no accelerator
  EXPECT_EQ(commands, (std::vector<int>{40059, 40065}));
  // Esc is taken as text 15 begins, so the examples of texts 1 to 14 are already in the pane.
  EXPECT_EQ(count_of(text(), "cat there."), 14u);
  EXPECT_EQ(gl_cancel_rtf, 0);
  EXPECT_EQ(fg_rtf_running, 0);
  EXPECT_EQ(pump.pending(), 0u);
}

TEST_F(ExampleSearch, LongPairsAreShownWhole) {
  std::string words;
  // The English side grows by 2290 bytes and the Bulgarian by 1200 letters, so the checks below
  // look at the end of each side, where a cut would show.
  for (int i = 0; i < 300; ++i) words += "_word" + std::to_string(i);
  load_lists("001.001_A_cat" + words + ". Котка" + cp1251::to_utf8(std::string(1200, '\xE0')) +
             ".\n");
  search("cat");
  const std::string t = text();
  EXPECT_NE(t.find("word299.\r" + cp("Котка")), std::string::npos);
  EXPECT_NE(t.find(std::string(1200, '\xE0') + ".\r"), std::string::npos);
}

TEST_F(ExampleSearch, EmptyCorpusTouchesNothing) {
  load();
  // The pane is given some text first, so that a search that cleared it or wrote a header would be
  // noticed.
  WordbenchShowMessage(&bottom_, "keep", 0);
  EXPECT_EQ(search("cat"), 0);
  EXPECT_EQ(text(), "keep");
}

// A first list that did not load: the other lists still serve, and the
// first search of the run says which list is missing, once.
TEST_F(ExampleSearch, MissingFirstListIsSaidOnceAndTheOtherListsServe) {
  // Only the second list is given. Its two texts hold 2 + 1 = 3 hits, the count expected from each
  // search below.
  bulk(1, pairs(1, 3, 2) + pairs(2, 2, 1));
  lemmas("котка 41\n");
  load();
  const std::string note =
      "The first corpus list \"csb_11_(9_end).1\" (alt/c/csb_11_(9_end).1.txt) is missing or empty: the "
      "examples come from the other lists.\r";
  // The note opens the examples (the nearest neighbours of the word go
  // above them at the end of the search).
  EXPECT_EQ(search("cat"), 1);
  std::string t = text();
  const size_t at = t.find(note);
  ASSERT_NE(at, std::string::npos) << t;
  EXPECT_EQ(count_of(t, note), 1u);
  EXPECT_LT(at, t.find("-------- citations"));
  EXPECT_EQ(count_of(t, "2: 00"), 3u) << t;
  EXPECT_EQ(format_at(long(at), long(at + note.size()) - 1).color, RGB(255, 0, 0));

  EXPECT_EQ(search("cat"), 1);
  EXPECT_EQ(text().find("The first corpus list"), std::string::npos);
  // Still three and not six: a search replaces what the previous one left in the pane.
  EXPECT_EQ(count_of(text(), "2: 00"), 3u);
  EXPECT_EQ(search_BG_in_bulk(cp("котка").c_str(), &bottom_, "--h--\n", kCitationsLabelColour), 1);
  EXPECT_EQ(count_of(text(), cp("Видях котка там")), 3u);

  // A new run says it again.
  reset_corpus_state();
  search("cat");
  EXPECT_EQ(count_of(text(), note), 1u);
}

TEST_F(ExampleSearch, BulgarianSearchMatchesPartsOfCompounds) {
  // The hyphen that rules out an English match does not rule out a Bulgarian one, and capitals do
  // not matter. "Котката" is another form of the word and is not matched.
  load_lists("001.001_A_robot_cat. Котка-робот.\n001.002_Cats. Котката спи.\n");
  EXPECT_EQ(search_BG_in_bulk(cp("котка").c_str(), &bottom_, "--h--\n", kCitationsLabelColour), 1);
  const std::string t = text();
  EXPECT_NE(t.find(cp("\rкотка:\r--h--\r: Котка-робот.\r001.001 A robot cat.\r")), std::string::npos)
      << u8(t);
  EXPECT_EQ(count_of(t, cp("Котката")), 0u);
}

TEST_F(ExampleSearch, BulgarianSingleFormDropsTheOuterWords) {
  gl_SEARCH_IN_BULK_BG_SINGLE = 1;
  load_lists("001.001_x. Една котка спи тук.\n");
  // In this mode the result is 0 although a line is shown. "Една" and "тук", the first and last
  // words, are dropped from it.
  EXPECT_EQ(search_BG_in_bulk(cp("котка").c_str(), &bottom_, "--h--\n", kCitationsLabelColour), 0);
  EXPECT_NE(text().find(cp("--h--\rкотка спи.\r")), std::string::npos) << u8(text());
}

}  // namespace
}  // namespace wb::corpustest
