// The copy of a pane: after any mix of edits to the pane and work on the
// copy, write_back leaves the pane with exactly the copy's text and
// formats, touches only what differs, and keeps the pane's undo history
// when only formats changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/pane_mirror.h"
#include "platform/rich_pane.h"
#include "tests/kit/pane_view.h"

namespace wb::platform {
namespace {

using testkit::colour;
using testkit::paint;
using testkit::view;
using View = testkit::PaneView;

std::u16string some_text(std::mt19937& rng, int paragraphs) {
  std::u16string t;
  for (int p = 0; p < paragraphs; ++p) {
    const int words = 1 + int(rng() % 6);
    for (int w = 0; w < words; ++w) {
      t += std::u16string(1 + rng() % 5, char16_t(u'а' + rng() % 6));
      t += u' ';
    }
    t += u'\r';
  }
  return t;
}

// One random change: typed text, a deletion or a colour.
void change(RichPane& pane, std::mt19937& rng, bool undoable) {
  const long len = pane.text_length();
  const long at = long(rng() % std::uint32_t(len + 1));
  switch (rng() % 4) {
    case 0:
      pane.set_selection({at, at});
      pane.replace_selection(some_text(rng, 1 + int(rng() % 2)), undoable);
      break;
    case 1:
      pane.set_selection({at, std::min(len, at + long(rng() % 20))});
      pane.replace_selection(u"", undoable);
      break;
    default:
      paint(pane, at, std::min(len, at + 1 + long(rng() % 15)), colour(COLORREF(rng() % 4 * 0x400000), rng() % 2));
      break;
  }
}

TEST(PaneMirror, RandomWorkEndsWithThePaneEqualToTheCopy) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    MemoryRichPane pane;
    pane.set_text(some_text(rng, 12));
    PaneMirror mirror;
    for (int round = 0; round < 15; ++round) {
      // The user edits the pane between uses.
      for (int k = int(rng() % 3); k > 0; --k) change(pane, rng, true);
      MemoryRichPane& copy = mirror.catch_up(pane);
      ASSERT_EQ(view(copy), view(pane)) << "round " << round << ": the copy is level with the pane";
      // The work: text and formats changed on the copy.
      for (int k = int(rng() % 6); k > 0; --k) change(copy, rng, false);
      const View want = view(copy);
      mirror.write_back(pane, false);
      ASSERT_EQ(view(pane), want) << "round " << round;
    }
  }
}

TEST(PaneMirror, ColoursAloneKeepTheHistoryAndTouchOnlyWhatDiffers) {
  MemoryRichPane pane;
  pane.set_text(u"едно две три\rчетири пет\rшест седем\r");
  paint(pane, 0, pane.text_length(), colour(0));  // as an earlier run left it
  pane.set_selection({pane.text_length(), pane.text_length()});
  pane.type_text(u"осем");
  PaneMirror mirror;
  MemoryRichPane& copy = mirror.catch_up(pane);
  // A run: everything black, then two words coloured.
  paint(copy, 0, copy.text_length(), colour(0));
  paint(copy, 5, 8, colour(0x2A00FF, true));
  paint(copy, 13, 19, colour(0x2A00FF, true));
  const PaneMirror::Written w = mirror.write_back(pane, false);
  EXPECT_FALSE(w.moved);
  EXPECT_EQ(w.replaced, 0);
  EXPECT_EQ(w.restyled, 9) << "only the two words: the rest was black already";
  EXPECT_EQ(view(pane), view(copy));
  ASSERT_TRUE(pane.can_undo()) << "formats are no edit";
  ASSERT_TRUE(pane.undo());
  EXPECT_EQ(pane.get_text(), u"едно две три\rчетири пет\rшест седем\r");

  // The next use reads back only the undone stretch: the copy follows.
  MemoryRichPane& again = mirror.catch_up(pane);
  EXPECT_EQ(view(again), view(pane));
}

TEST(PaneMirror, AReportWithAFewChangedLinesIsRewrittenThereOnly) {
  std::u16string report;
  for (int i = 0; i < 200; ++i) report += u"line " + std::u16string(1, char16_t(u'a' + i % 26)) + u"\r";
  MemoryRichPane pane;
  pane.set_text(report);
  PaneMirror mirror;
  MemoryRichPane& copy = mirror.catch_up(pane);
  // The run writes the report anew with one line changed and one added.
  std::u16string next = report;
  next.replace(0, 6, u"LINE a");
  next.insert(next.find(u"line c"), u"new line\r");
  copy.set_text(next);
  paint(copy, 7, 13, colour(0xFF0000));
  const PaneMirror::Written w = mirror.write_back(pane, false);
  EXPECT_EQ(view(pane), view(copy));
  EXPECT_LT(w.replaced, 40) << "two short stretches, not the report";
  EXPECT_GT(w.replaced, 0);
}

// A numbered report: line i reads "<i>. <word>  1 -> ...", its word coloured.
std::u16string numbered(const std::vector<std::u16string>& words) {
  std::u16string r = u"ДУМИ " + std::u16string(1, char16_t(u'0' + words.size() % 10)) + u"\r";
  for (size_t i = 0; i < words.size(); ++i) {
    std::string n = std::to_string(i + 1);
    r += std::u16string(n.begin(), n.end()) + u". " + words[i] + u"  1 -> дума | думи\r";
  }
  return r;
}

void colour_words(RichPane& pane) {
  const std::u16string t = pane.get_text();
  for (size_t at = t.find(u". "); at != std::u16string::npos; at = t.find(u". ", at + 1)) {
    const size_t end = t.find(u' ', at + 2);
    paint(pane, long(at + 2), long(end), colour(0x0000FF, true));
  }
}

// A word that comes into a numbered list renumbers every line after it:
// each of those lines gets its new digits, not a new line, and the pane
// ends as the copy.
TEST(PaneMirror, ARenumberedReportGetsItsChangedDigitsOnly) {
  std::vector<std::u16string> words;
  for (int i = 0; i < 120; ++i) words.push_back(u"дума" + std::u16string(1, char16_t(u'а' + i % 30)));
  MemoryRichPane pane;
  pane.set_text(numbered(words));
  colour_words(pane);
  PaneMirror mirror;
  struct Step {
    const char* what;
    std::vector<std::u16string> words;
  };
  std::vector<Step> steps;
  std::vector<std::u16string> next = words;
  next.insert(next.begin() + 20, u"ааа");
  steps.push_back({"a line in", next});
  next.erase(next.begin() + 50);
  steps.push_back({"a line out", next});
  next[70] = u"🙂ааа";
  next.erase(next.begin() + 3);
  steps.push_back({"a line changed, one out", next});
  next[69] = u"🙃ааа";  // one unit of the surrogate pair differs
  steps.push_back({"a surrogate pair changed", next});
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    MemoryRichPane& copy = mirror.catch_up(pane);
    copy.set_text(numbered(step.words));
    colour_words(copy);
    const PaneMirror::Written w = mirror.write_back(pane, false);
    MemoryRichPane fresh;
    fresh.set_text(numbered(step.words));
    colour_words(fresh);
    EXPECT_EQ(view(pane), view(fresh));
    // A hundred lines renumbered, a digit or two each, and a line of its
    // own: the lines whole would be some 3,000 characters.
    EXPECT_LT(w.replaced, 500);
  }
}

// A word that comes in near the top of a long numbered list renumbers more
// lines than the comparison of paragraphs follows one by one: they are
// still paired with themselves, and get their new digits only.
TEST(PaneMirror, ALongRenumberedReportGetsItsChangedDigitsOnly) {
  std::vector<std::u16string> words;
  for (int i = 0; i < 1500; ++i)
    words.push_back(u"дума" + std::u16string(1, char16_t(u'а' + i % 30)) + std::u16string(1, char16_t(u'а' + i / 30 % 30)));
  MemoryRichPane pane;
  pane.set_text(numbered(words));
  colour_words(pane);
  PaneMirror mirror;
  words.insert(words.begin() + 10, u"ааа");
  words.erase(words.begin() + 700);
  words[1200] = u"ббб";
  MemoryRichPane& copy = mirror.catch_up(pane);
  copy.set_text(numbered(words));
  colour_words(copy);
  const PaneMirror::Written w = mirror.write_back(pane, false);
  MemoryRichPane fresh;
  fresh.set_text(numbered(words));
  colour_words(fresh);
  EXPECT_EQ(view(pane), view(fresh));
  // Some 700 lines renumbered, a digit or two each, two lines of their
  // own: the lines whole would be over 20,000 characters.
  EXPECT_LT(w.replaced, 3000);
}

// The copy's journal: what work on a copy changed since the mark, read
// off without a copy of the whole, and undone back to the mark.
TEST(PaneMirror, TheJournalKnowsWhatChangedAndGoesBack) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    MemoryRichPane pane;
    pane.set_text(some_text(rng, 10));
    for (int k = 0; k < 5; ++k) change(pane, rng, false);
    const View mark = view(pane);
    const std::vector<PaneCharFmt> mark_fmt = pane.held_formats();
    pane.start_journal();
    // Formats only: the stretches hold every changed position, and their
    // formats at the mark come back from the journal.
    for (int k = 0; k < 6; ++k)
      paint(pane, long(rng() % 30), long(30 + rng() % 30), colour(COLORREF(rng() % 4 * 0x400000), rng() % 2));
    ASSERT_FALSE(pane.journal_has_text());
    const std::vector<CHARRANGE> stretches = pane.journal_stretches();
    const std::vector<PaneCharFmt> before = pane.journal_before(stretches);
    size_t at = 0;
    std::vector<bool> covered(mark_fmt.size());
    for (const CHARRANGE& r : stretches)
      for (long i = r.cpMin; i < r.cpMax; ++i, ++at) {
        covered[size_t(i)] = true;
        EXPECT_EQ(before[at], mark_fmt[size_t(i)]) << "position " << i;
      }
    for (size_t i = 0; i < mark_fmt.size(); ++i) {
      if (covered[i]) continue;
      EXPECT_EQ(pane.held_formats()[i], mark_fmt[i]) << "a change outside the stretches at " << i;
    }
    // Then text too; all of it goes back.
    for (int k = 0; k < 6; ++k) change(pane, rng, false);
    pane.unwind_journal();
    EXPECT_EQ(view(pane), mark);
    EXPECT_EQ(pane.line_count(), MemoryRichPane().line_count() + std::count(mark.text.begin(), mark.text.end(), u'\r'));
  }
}

// A run that gave way is dropped: the copy holds again what the pane held
// at catch_up, whether the run changed formats only or text too, and the
// next catch_up is level with the pane the user changed meanwhile.
TEST(PaneMirror, WorkDroppedAfterTheUserTypedGoesBackToThePane) {
  for (const bool text_too : {false, true}) {
    SCOPED_TRACE(text_too);
    std::mt19937 rng(7);
    MemoryRichPane pane;
    pane.set_text(some_text(rng, 8));
    PaneMirror mirror;
    MemoryRichPane& copy = mirror.catch_up(pane);
    const View at_catch_up = view(pane);
    paint(copy, 0, copy.text_length(), colour(0));
    paint(copy, 3, 9, colour(0x2A00FF, true));
    if (text_too) {
      copy.set_selection({2, 5});
      copy.replace_selection(u"xyz\r", false);
    }
    pane.set_selection({pane.text_length(), pane.text_length()});
    pane.type_text(u"а");  // the user, while the run worked
    const PaneMirror::Written w = mirror.write_back(pane, false);
    EXPECT_TRUE(w.moved);
    EXPECT_EQ(view(*mirror.copy()), at_catch_up);
    EXPECT_EQ(view(mirror.catch_up(pane)), view(pane));
  }
}

// A pane that records where it was given formats.
class RecordingPane : public MemoryRichPane {
 public:
  std::vector<CHARRANGE> restyled;

 protected:
  bool restyle(long from, long to, const CharFormat& f) override {
    restyled.push_back({from, to});
    return MemoryRichPane::restyle(from, to, f);
  }
};

// A run colours every word again and changes the colour of two: the pane
// is given formats at those two words only, however much the run touched.
TEST(PaneMirror, AWholeTextColouredAgainReachesThePaneOnlyWhereItChanged) {
  RecordingPane pane;
  std::u16string text;
  for (int i = 0; i < 300; ++i) text += u"дума ";
  text += u"\r";
  pane.set_text(text + text);
  paint(pane, 0, pane.text_length(), colour(0));
  paint(pane, 10, 14, colour(0x0000FF));
  PaneMirror mirror;
  MemoryRichPane& copy = mirror.catch_up(pane);
  for (long at = 0; at + 4 <= copy.text_length(); at += 5) paint(copy, at, at + 4, colour(0));
  paint(copy, 2000, 2004, colour(0x0000FF));
  pane.restyled.clear();
  const PaneMirror::Written w = mirror.write_back(pane, false);
  EXPECT_EQ(view(pane), view(copy));
  EXPECT_EQ(w.restyled, 8);
  EXPECT_EQ(pane.restyled, (std::vector<CHARRANGE>{{10, 14}, {2000, 2004}}));
}

// The stretch between what the work left alone at either end is compared
// paragraph by paragraph: ends that fall inside a paragraph, a break gone
// or added at either end, all or nothing left.
TEST(PaneMirror, ChangesAtTheEdgesOfParagraphs) {
  struct Case {
    const char16_t* before;
    const char16_t* after;
    long paint_from, paint_to;  // coloured on the copy (from < 0: nothing)
  };
  const Case cases[] = {
      {u"ab\rcd", u"ab\rcdX", -1, 0},        {u"ab\rcd\r", u"ab\rcd", -1, 0},
      {u"abcd\r", u"ab\rcd\r", -1, 0},      {u"ab\rcd\r", u"ab\rcd\r", 4, 5},
      {u"ab\r", u"", -1, 0},                  {u"", u"ab\rc", 0, 1},
      {u"x\ryy\rz", u"x\ry\ryz", 1, 3},     {u"aa\rbb\rcc\r", u"aa\rbb\rcX\r", 0, 2},
      {u"\r\r\r", u"\r\r", -1, 0},        {u"ab\rab\rab\r", u"ab\rab\r", 3, 5},
      {u"ab\rcd\ref", u"ab\rcd\ref", 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before, c.before + std::char_traits<char16_t>::length(c.before)) + " -> " +
                 std::string(c.after, c.after + std::char_traits<char16_t>::length(c.after)));
    MemoryRichPane pane;
    pane.set_text(c.before);
    paint(pane, 0, 1, colour(0x00FF00));
    PaneMirror mirror;
    MemoryRichPane& copy = mirror.catch_up(pane);
    if (copy.get_text() != c.after) copy.set_text(c.after);
    if (c.paint_from >= 0) paint(copy, c.paint_from, c.paint_to, colour(0xFF0000, true));
    mirror.write_back(pane, false);
    EXPECT_EQ(view(pane), view(copy));
    // Level again: the next round starts from what was written.
    paint(mirror.catch_up(pane), 0, copy.text_length(), colour(0x123456));
    mirror.write_back(pane, false);
    EXPECT_EQ(view(pane), view(copy));
  }
}

// The memory pane reads its runs straight off its formats: the same runs
// as the core's reading through its stored runs.
TEST(PaneMirror, TheMemoryPanesRunsAreTheCores) {
  std::mt19937 rng(7);
  MemoryRichPane pane;
  pane.set_text(some_text(rng, 20));
  for (int k = 0; k < 40; ++k) change(pane, rng, false);
  const long len = pane.text_length();
  for (int k = 0; k < 50; ++k) {
    const long a = long(rng() % std::uint32_t(len + 1)), b = long(rng() % std::uint32_t(len + 2)) - 1;
    EXPECT_EQ(pane.format_runs(a, b), pane.PaneCore::format_runs(a, b)) << a << " " << b;
  }
}

// Work on the copy and earlier results given back in any order: the pane
// ends with exactly what was given, and the copy stays level with it.
TEST(PaneMirror, EarlierResultsGivenBack) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    MemoryRichPane pane;
    pane.set_text(some_text(rng, 12));
    PaneMirror mirror;
    std::vector<PaneMirror::Content> results;
    for (int round = 0; round < 20; ++round) {
      for (int k = int(rng() % 3); k > 0; --k) change(pane, rng, true);
      MemoryRichPane& copy = mirror.catch_up(pane);
      ASSERT_EQ(view(copy), view(pane)) << "round " << round;
      if (!results.empty() && rng() % 2) {
        const PaneMirror::Content& back = results[rng() % results.size()];
        const PaneMirror::Written w = mirror.give_back(pane, back);
        EXPECT_FALSE(w.moved);
        ASSERT_EQ(view(pane), (View{back.text, back.runs()})) << "round " << round;
        EXPECT_EQ(pane.get_selection(), back.selection);
        continue;
      }
      for (int k = int(rng() % 6); k > 0; --k) change(copy, rng, false);
      results.push_back(mirror.content());
      mirror.write_back(pane, false);
      ASSERT_EQ(view(pane), (View{results.back().text, results.back().runs()})) << "round " << round;
    }
  }
}

// Formats alone given back keep the pane's undo history.
TEST(PaneMirror, FormatsGivenBackKeepTheHistory) {
  MemoryRichPane pane;
  pane.set_text(u"едно две три\rчетири пет\r");
  pane.set_selection({pane.text_length(), pane.text_length()});
  pane.type_text(u"шест");
  PaneMirror mirror;
  MemoryRichPane& copy = mirror.catch_up(pane);
  paint(copy, 5, 8, colour(0x2A00FF, true));
  const PaneMirror::Content coloured = mirror.content();
  mirror.write_back(pane, false);
  paint(mirror.catch_up(pane), 0, 4, colour(0x00FF00));
  mirror.write_back(pane, false);
  mirror.catch_up(pane);
  const PaneMirror::Written w = mirror.give_back(pane, coloured);
  EXPECT_EQ(w.replaced, 0);
  EXPECT_EQ(w.restyled, 4);
  EXPECT_EQ(view(pane), (View{coloured.text, coloured.runs()}));
  ASSERT_TRUE(pane.undo());
  EXPECT_EQ(pane.get_text(), u"едно две три\rчетири пет\r");
}

// The pane changed while the copy was worked on: nothing is written (the
// copy goes back to what it held, and the next catch_up brings it level
// with the pane from the stretch the pane's change touched), or the pane
// takes the copy whole when asked.
TEST(PaneMirror, APaneThatMovedOnMeanwhile) {
  for (bool rewrite : {false, true}) {
    SCOPED_TRACE(rewrite);
    MemoryRichPane pane;
    pane.set_text(u"alpha beta\rgamma\r");
    PaneMirror mirror;
    MemoryRichPane& copy = mirror.catch_up(pane);
    paint(copy, 0, 5, colour(0x0000FF));
    const View want = view(copy);
    pane.set_selection({0, 0});
    pane.type_text(u"x");
    const PaneMirror::Written w = mirror.write_back(pane, rewrite);
    EXPECT_TRUE(w.moved);
    if (rewrite) {
      EXPECT_EQ(view(pane), want);
    } else {
      EXPECT_EQ(pane.get_text(), u"xalpha beta\rgamma\r");
      ASSERT_TRUE(mirror.has_copy());
      EXPECT_EQ(mirror.copy()->get_text(), u"alpha beta\rgamma\r");
      EXPECT_EQ(view(mirror.catch_up(pane)), view(pane));
    }
  }
}

// Kept content packs its format runs: a table of the distinct formats and
// two numbers a run. They come back as they went in, neighbours of one
// format joined and a run longer than a packed length holds whole.
TEST(PaneMirrorPackedRuns, GiveBackTheRunsTheyTook) {
  const CharFormat red = colour(0x0000FF), bold = colour(0, true), plain = colour(0);
  struct Case {
    const char* name;
    std::vector<FormatRun> runs, want;
  };
  const long huge = 5'000'000'000L;
  const std::vector<Case> cases = {
      {"none", {}, {}},
      {"one", {{0, 7, red}}, {{0, 7, red}}},
      {"formats repeated", {{0, 3, red}, {3, 2, bold}, {5, 4, red}, {9, 1, plain}}, {{0, 3, red}, {3, 2, bold}, {5, 4, red}, {9, 1, plain}}},
      {"neighbours of one format", {{0, 3, red}, {3, 2, red}, {5, 1, bold}}, {{0, 5, red}, {5, 1, bold}}},
      {"a run past 2^32", {{0, 2, bold}, {2, huge, red}, {2 + huge, 3, plain}}, {{0, 2, bold}, {2, huge, red}, {2 + huge, 3, plain}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PaneMirror::PackedRuns(c.runs).unpacked(), c.want);
  }
  // Many runs of few formats take a small part of their FormatRuns' room.
  std::vector<FormatRun> many;
  for (long i = 0; i < 10000; ++i) many.push_back({i * 4, 4, i % 2 ? red : plain});
  const PaneMirror::PackedRuns packed(many);
  EXPECT_EQ(packed.unpacked(), many);
  EXPECT_LT(packed.bytes() * 4, many.size() * sizeof(FormatRun));
}

// The journal holds the old formats as runs of equal ones: colouring a
// long text of one colour word by word, each word with its blank, keeps a
// run, not a format a character, and still goes back exactly.
TEST(PaneMirror, TheJournalHoldsFormatsAsRuns) {
  MemoryRichPane pane;
  std::u16string text;
  for (int i = 0; i < 20000; ++i) text += u"дума ";
  pane.set_text(text);
  paint(pane, 0, 50000, colour(0x00FF00));
  const View mark = view(pane);
  pane.start_journal();
  for (long at = 0; at < long(text.size()); at += 5) paint(pane, at, at + 5, colour(0x0000FF, at % 10 == 0));
  EXPECT_EQ(pane.journal_positions(), text.size());
  EXPECT_LT(pane.journal_bytes(), 64u * 1024) << "a format kept a character";
  pane.unwind_journal();
  EXPECT_EQ(view(pane), mark);
  EXPECT_EQ(pane.journal_positions(), 0u);
}

// A pane grown a character at a time (the user typing at the end of a
// long text) keeps room for an eighth more, not for twice the text.
TEST(PaneMirror, ALongPaneGrowsByLittle) {
  MemoryRichPane pane;
  pane.set_text(std::u16string(400000, u'а'));
  for (int k = 0; k < 50; ++k) {
    pane.set_selection({pane.text_length(), pane.text_length()});
    pane.replace_selection(u"б", false);
  }
  EXPECT_EQ(pane.held_text().size(), 400050u);
  EXPECT_LT(pane.held_text().capacity(), 400050u * 5 / 4);
  EXPECT_LT(pane.held_formats().capacity(), 400050u * 5 / 4);
}

// What the copy held at catch_up and its journal go once the work is
// written back: nothing of a run is kept until the next.
TEST(PaneMirror, NothingOfARunIsKeptAfterItsWriteBack) {
  std::mt19937 rng(5);
  MemoryRichPane pane;
  pane.set_text(some_text(rng, 200));
  PaneMirror mirror;
  for (int round = 0; round < 4; ++round) {
    MemoryRichPane& copy = mirror.catch_up(pane);
    for (int k = 0; k < 30; ++k) change(copy, rng, false);
    EXPECT_GT(copy.journal_positions(), 0u);
    mirror.write_back(pane, false);
    ASSERT_EQ(view(pane), view(*mirror.copy()));
    EXPECT_EQ(mirror.copy()->journal_positions(), 0u) << "round " << round;
  }
}

}  // namespace
}  // namespace wb::platform
