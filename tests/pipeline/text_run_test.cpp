/*
 * Drives translate_text over in-memory panes and checks what a run leaves behind. A run takes its
 * text from a pane or from the caller, splits it into a token table, picks a mode and calls the
 * phases registered for that mode. The tests register small phases that write into the shared
 * record seen, then inspect that record, the tables, the panes, the message boxes and the status
 * labels. A test with several runs has to reset seen between them, and answers to questions must
 * be queued before the run.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "foundation/common.h"
#include "foundation/gmake.h"
#include "pipeline/run/text_run.h"
#include "tests/kit/temp_dir.h"
#include "tests/pipeline/run_fixture.h"

namespace wb {
namespace {

using testkit::cp;
using testkit::u8;
namespace p = platform;

// What the phases saw: their names in order, and the last run's record.
struct Seen {
  std::vector<std::string> names;
  std::vector<std::string> words;  // word pass, UTF-8
  uint64_t word_count = 0;
  RunMode mode = RunMode::fast;
  // Starts true and is combined with "and" for each word, so one word that finds the quote outside
  // the token characters makes it false. Without a word pass it stays true.
  bool quotes_were_token_chars = true;
  // Stays -1 when no recorded phase had a token range, which tells that case from an empty range
  // of 0.
  long token_range = -1;
};
// The phases receive nothing but the TextRun, so what they observe goes into this global.
Seen seen;

// Names pile up, while the word count and mode are overwritten, so the last phase that ran decides
// what a test sees. The range is taken only when the run has tokens to point at.
void record(TextRun& run, const char* name) {
  seen.names.push_back(name);
  seen.word_count = run.word_count;
  seen.mode = run.mode();
  if (run.first_token) seen.token_range = long(run.end_token - run.first_token);
}

class TextRunTest : public testkit::RunWorld {
 protected:
  void SetUp() override {
    RunWorld::SetUp();
    seen = Seen{};
  }
  // Registration is deliberately out of phase order, so a correct sequence must come from the
  // PhaseId. P3 and P3b share an id and keep the order in which they were added. The word pass
  // notes words instead of calling record, so "P1" does not show up in seen.names.
  void add_all_phases() {
    add_run_phase({PhaseId::lookup, "L", [](TextRun& r) { record(r, "L"); }});
    add_run_phase({PhaseId::translation, "P4", [](TextRun& r) { record(r, "P4"); }});
    add_run_phase({PhaseId::reports, "P3", [](TextRun& r) { record(r, "P3"); }});
    add_run_phase({PhaseId::word_pass, "P1", [](TextRun& r) {
                     seen.words.push_back(u8(r.step.word));
                     seen.quotes_were_token_chars =
                         seen.quotes_were_token_chars && ascii_valid.has('\x93');
                   }});
    add_run_phase({PhaseId::report_end, "P3j", [](TextRun& r) { record(r, "P3j"); }});
    add_run_phase({PhaseId::clause_stress, "P2", [](TextRun& r) { record(r, "P2"); }});
    add_run_phase({PhaseId::reports, "P3b", [](TextRun& r) { record(r, "P3b"); }});
  }
  // A report run over the main pane, text read from it.
  void report_run(std::string_view utf8, std::u16string* wide = nullptr, uint64_t* words = nullptr) {
    right_.set_text(cp1251::utf8_to_utf16(utf8));
    // An empty buffer and text_given left at false mean that the words can come only from the
    // pane.
    buf_.clear();
    translate_text({.text = buf_,
                    .src = &right_,
                    .report = &left_,
                    .label = hBigLabel,
                    .wtext = wide,
                    .tag = kTagMainReport,
                    .word_count = words});
  }
  std::string buf_;
};

TEST_F(TextRunTest, PhasesRunInTheirOrderForEachMode) {
  add_all_phases();
  ASSERT_EQ(run_phases().size(), 7u);
  // P1 was added fourth and P3 third; their places 0 and 2 show the sorting.
  EXPECT_STREQ(run_phases()[0].name, "P1");
  EXPECT_STREQ(run_phases()[2].name, "P3");
  EXPECT_STREQ(run_phases()[3].name, "P3b");

  report_run("один два три");
  // A plain report run skips P2, P4 and L, though all are registered.
  EXPECT_EQ(seen.names, (std::vector<std::string>{"P3", "P3b", "P3j"}));
  EXPECT_EQ(seen.words, (std::vector<std::string>{"один", "два", "три"}));
  EXPECT_EQ(seen.mode, RunMode::report);
  EXPECT_EQ(seen.token_range, 3);

  // Machine translation when it is on and its window exists; a single Latin
  // word goes on to the look-up display.
  seen = Seen{};
  gl_MACHINE_TRANSLATION = 1;
  // The value only has to differ from 0, which is what clean left there.
  hMachine = 0x900;
  report_run("word");
  EXPECT_EQ(seen.names, (std::vector<std::string>{"P3", "P3b", "P3j", "P4", "L"}));
  // A single Cyrillic word does not.
  seen = Seen{};
  report_run("дума");
  EXPECT_EQ(seen.names, (std::vector<std::string>{"P3", "P3b", "P3j", "P4"}));

  seen = Seen{};
  StressOutput out(1000);
  std::string text = cp("една дума");
  translate_text({.text = text,
                  .src = &right_,
                  .report = &left_,
                  .label = hBigLabel,
                  .text_given = true,
                  .stress_out = &out,
                  .tag = kTagStress1});
  // A run with a stress output calls the clause stress phase alone, without a word pass or
  // reports.
  EXPECT_EQ(seen.names, (std::vector<std::string>{"P2"}));
  EXPECT_TRUE(seen.words.empty());

  seen = Seen{};
  text = cp("една дума");
  translate_text({.text = text,
                  .src = &right_,
                  .report = &left_,
                  .label = hBigLabel,
                  .text_given = true,
                  .fast = true,
                  .tag = kTagMainFast});
  // A fast run calls none of the registered phases, yet it fills the main table and writes a
  // status line.
  EXPECT_TRUE(seen.names.empty());
  EXPECT_TRUE(seen.words.empty());
  EXPECT_EQ(main_token_table.count(), 2);
  ASSERT_FALSE(status_history(kBigStatusLine).empty());
  // rfind with position 0 tests for a prefix; the time that follows differs from run to run.
  EXPECT_EQ(status_history(kBigStatusLine).back().rfind("Sent. done! Time: ", 0), 0u);
}

TEST_F(TextRunTest, ACallDuringARunReturnsWithoutEffect) {
  // Both are static because the phase captures nothing. The value -1 means the nested call has not
  // been tried yet, and it limits the try to the first word, as the phase is called once per word.
  static std::string inner;
  static int inner_boxes = -1;
  add_run_phase({PhaseId::word_pass, "P1", [](TextRun&) {
                   if (inner_boxes >= 0) return;
                   inner = cp("друг текст");
                   inner_boxes = int(boxes().size());
                   translate_text({.text = inner,
                                   .src = hBigReRight,
                                   .report = hBigReLeft,
                                   .label = hBigLabel,
                                   .text_given = true,
                                   .tag = kTagMainReport});
                   // The refused call leaves its text alone, shows no box and does not clear the
                   // running flag, which still belongs to the outer run.
                   EXPECT_EQ(inner, cp("друг текст"));
                   EXPECT_EQ(int(boxes().size()), inner_boxes);
                   EXPECT_EQ(gl_translate_text_running, 1);
                 }});
  report_run("първи втори");
  EXPECT_GE(inner_boxes, 0);
  EXPECT_EQ(gl_translate_text_running, 0);
  // The table holds the outer text, so the nested call did not refill it halfway through.
  EXPECT_STREQ(sen_floorR[0].word, cp("първи").c_str());
  EXPECT_EQ(main_token_table.count(), 2);
}

TEST_F(TextRunTest, SlowTextQuestionAtItsThresholds) {
  struct Case {
    std::string text;
    int given;
    long pane_chars;
    bool asked;
  };
  const std::string commas(3001, ',');  // commas but no full stop
  std::string punctuated = commas;
  punctuated[10] = '.';
  // The limit is more than 3000 characters: 3001 asks, 3000 does not, and one full stop is enough
  // to prevent the question. Given text must also reach half the pane's length: 2 × 3001 = 6002
  // asks, while 6004 would need 3002.
  const std::vector<Case> cases = {
      {commas, 0, 0, true},
      {commas.substr(0, 3000), 0, 0, false},
      {punctuated, 0, 0, false},
      {commas, 1, 6002, true},   // given, exactly half the pane
      {commas, 1, 6004, false},  // given, shorter than half the pane
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    boxes().clear();
    // For given text the pane holds filler whose length alone matters. Otherwise the pane holds
    // the text under test and the caller's string is empty.
    right_.set_text(cp1251::to_utf16(c.given ? std::string(size_t(c.pane_chars), 'x') : c.text));
    std::string text = c.given ? c.text : std::string();
    translate_text({.text = text,
                    .src = &right_,
                    .report = &left_,
                    .label = hBigLabel,
                    .text_given = c.given != 0,
                    .tag = kTagMainReport});
    // An assertion that stops the test here keeps boxes()[0] below from reading an empty list.
    ASSERT_EQ(boxes().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(boxes()[0].caption, u"Warning!");
      EXPECT_EQ(boxes()[0].flags, unsigned(p::MB_YESNO | p::MB_ICONQUESTION));
      EXPECT_EQ(u8(cp1251::from_utf16(boxes()[0].text)),
                "Текстът е без нормална пунктуация и ще се проверява бавно. Искате ли зареждане без "
                "проверка?");
    }
  }
}

TEST_F(TextRunTest, SlowTextYesGivesAFastRunNoAReportRun) {
  const std::string text(3001, ',');
  add_run_phase({PhaseId::reports, "P3", [](TextRun& r) { record(r, "P3"); }});
  // The reply decides the mode: yes drops the report and its phases, no carries on with them.
  answer(p::IDYES);
  report_run(text);
  EXPECT_TRUE(seen.names.empty());
  EXPECT_EQ(status_history(kBigStatusLine).back().rfind("Sent. done!", 0), 0u);
  EXPECT_EQ(pane_text(left_), "");  // a fast run writes no report

  answer(p::IDNO);
  report_run(text);
  EXPECT_EQ(seen.names, std::vector<std::string>{"P3"});
  // Commas form no words, so the report counts 0 words but still gives the full 3001 characters.
  EXPECT_EQ(pane_text(left_), "0 words found (3001 characters)\r\r");
}

TEST_F(TextRunTest, ColouringQuestionAboveAMillionWords) {
  gl_TEXT_COLORING = 1;
  hBigColoring.checked = 1;
  std::string text;
  // Each round adds one word, giving exactly a million, the largest count that passes without a
  // question. The added "b" below makes 1000001.
  for (int i = 0; i < 1'000'000; ++i) text += "a ";
  std::string copy = text;
  translate_text({.text = copy, .text_given = true, .fast = true, .tag = kTagMainFast});
  EXPECT_TRUE(boxes().empty());

  answer(p::IDYES);
  copy = text + "b";
  translate_text({.text = copy, .text_given = true, .fast = true, .tag = kTagMainFast});
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(u8(cp1251::from_utf16(boxes()[0].text)),
            "1000001 думи! Оцветяването в десния панел ще е бавно. Искате ли без оцветяване?");
  // Answering yes switches off both the setting and the checkbox, so the two stay in step.
  EXPECT_EQ(gl_TEXT_COLORING, 0);
  EXPECT_EQ(hBigColoring.checked, 0);
}

TEST_F(TextRunTest, DictionaryEntryWithoutSentenceBoxGoesStraightToLookUp) {
  add_all_phases();
  smake();
  fill_token_table_plain(dictionary_token_table, "old words");
  entry_.set_text(u"две думи");
  std::string text;
  // With the sentence box unchecked, no text is read or split: the look-up phase runs alone and
  // sees a word count of 0.
  translate_text({.text = text, .src = &entry_, .report = &left_, .tag = kTagDictionary});
  EXPECT_EQ(seen.names, std::vector<std::string>{"L"});
  EXPECT_EQ(seen.word_count, 0u);
  EXPECT_EQ(seen.mode, RunMode::lookup);
  EXPECT_TRUE(seen.words.empty());
  EXPECT_EQ(dictionary_token_table.count(), 2);  // not tokenised again

  // With the box checked the same call reads the entry field and splits it into the small table,
  // replacing "old words".
  hAddSentence.checked = 1;
  seen = Seen{};
  translate_text({.text = text, .src = &entry_, .report = &left_, .tag = kTagDictionary});
  EXPECT_EQ(seen.words, (std::vector<std::string>{"две", "думи"}));
  EXPECT_STREQ(sen_floor[0].word, cp("две").c_str());
}

TEST_F(TextRunTest, QuotesAreRestoredAsTheyWereAndReplacementStaysAToken) {
  add_all_phases();
  // The quotes are not token characters under the default settings, so the run must leave them
  // that way and not simply switch them on at its end.
  ASSERT_FALSE(ascii_valid.has('\x93'));
  report_run("„дума“ x");
  EXPECT_FALSE(seen.quotes_were_token_chars);
  EXPECT_FALSE(ascii_valid.has('\x84'));
  EXPECT_FALSE(ascii_valid.has('\x93'));
  EXPECT_FALSE(ascii_valid.has('\x94'));
  EXPECT_TRUE(ascii_valid.has('\x7F'));

  use_settings({{"CHARSET_UTF8", "1"}});  // 0x80 to 0xBF are token characters
  ASSERT_TRUE(ascii_valid.has('\x93'));
  seen = Seen{};
  report_run("„дума“ x");
  // During the run the quotes are taken out of the token characters, even though the settings
  // include them. Otherwise the word would be stored with its quotes attached.
  EXPECT_FALSE(seen.quotes_were_token_chars);
  EXPECT_EQ(seen.words, (std::vector<std::string>{"дума", "x"}));
  // Here the state before the run was "on", so restoring means putting the quotes back. Together
  // with the first half this shows that the earlier state is remembered.
  for (char q : {'\x84', '\x93', '\x94', '\x7F'}) EXPECT_TRUE(ascii_valid.has(q)) << int(uint8_t(q));
}

TEST_F(TextRunTest, TextTooLargeForTheMainTableStopsWithAMessage) {
  add_all_phases();
  use_settings({{"CHARSET_UTF8", "1"}});  // the quotes are token characters before the run
  std::string words;
  // 1100 words are below the setting of 2048 but above max_real, the number of tokens the table
  // really takes, so the run stops when the table is full.
  for (int i = 0; i < 1100; ++i) words += "w ";
  right_.set_text(cp1251::to_utf16(words));
  const std::u16string before = right_.get_text();
  std::string text;
  translate_text({.text = text,
                  .src = &right_,
                  .report = &left_,
                  .label = hBigLabel,
                  .fast = true,
                  .tag = kTagMainFast});
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].caption, u"Oops!");
  EXPECT_EQ(u8(cp1251::from_utf16(boxes()[0].text)),
            "The option \"MAX_WORDS_IN_FILE\" (2048) is not big enough for this text. Put a bigger "
            "value in settings.txt and try again. The text stays as it is; its analysis stopped.");
  EXPECT_EQ(right_.get_text(), before);
  EXPECT_EQ(main_token_table.count(), main_token_table.max_real);
  EXPECT_EQ(sen_ndR[0].word[0], 0);  // guards after the last stored token
  // The early stop must clear this flag too, or later calls would return at once as if a run were
  // still going on.
  EXPECT_EQ(gl_translate_text_running, 0);
  // The quotes are put back on this exit path as well, not just after a complete run.
  for (char q : {'\x84', '\x93', '\x94'}) EXPECT_TRUE(ascii_valid.has(q)) << int(uint8_t(q));
  EXPECT_TRUE(status_history(kBigStatusLine).empty());  // no "done" line
  // The next run works.
  boxes().clear();
  report_run("a b");
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(main_token_table.count(), 2);
}

TEST_F(TextRunTest, AStressOutputOfATextTooLargeForTheMainTableIsRefused) {
  add_all_phases();
  std::string words;
  for (int i = 0; i < 1100; ++i) words += "w ";
  right_.set_text(cp1251::to_utf16(words));
  // The output has room for about a million bytes, so the buffer's size cannot be the reason for
  // the cut below.
  StressOutput out(1 << 20);
  // Old content shows that a refusal also empties the output, so a caller cannot take an earlier
  // result for the new one.
  out.append("", "stale");
  std::string text = words;
  translate_text({.text = text,
                  .src = &right_,
                  .report = &left_,
                  .label = hBigLabel,
                  .text_given = true,
                  .stress_out = &out,
                  .tag = kTagStress1});
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_TRUE(out.cut());
  // cut() says the output is incomplete; refused() adds that the text did not fit the token table,
  // as opposed to an output buffer that ran full.
  EXPECT_TRUE(out.refused());
  EXPECT_EQ(out.text(), "");
  EXPECT_TRUE(seen.names.empty());  // the clause stress phase did not run
  EXPECT_EQ(gl_translate_text_running, 0);
  // The next run over a text that fits writes its output whole.
  text = "a b";
  translate_text({.text = text,
                  .src = &right_,
                  .report = &left_,
                  .label = hBigLabel,
                  .text_given = true,
                  .stress_out = &out,
                  .tag = kTagStress1});
  // The same object is used again, so a new run has to clear both marks of the refused one.
  EXPECT_FALSE(out.cut());
  EXPECT_FALSE(out.refused());
  EXPECT_EQ(seen.names, std::vector<std::string>{"P2"});
}

TEST_F(TextRunTest, BlanksOnlyGiveGuardsAtTheEndOfTheText) {
  report_run("   ");
  EXPECT_EQ(main_token_table.count(), 0);
  // With no tokens, the guards begin at the first slot. The five checked have an empty word and
  // the offset 3, the length of the text.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(sen_ndR[i].word[0], 0);
    EXPECT_EQ(sen_ndR[i].offset, 3);
  }
  report_run("  ab");
  ASSERT_EQ(main_token_table.count(), 1);
  EXPECT_EQ(sen_floorR[0].offset, 2);  // offsets count the removed blanks
  EXPECT_STREQ(sen_floorR[0].separator, "");
}

TEST_F(TextRunTest, StressOutputHookUsesTheSmallTable) {
  report_run("главен текст");
  ASSERT_EQ(main_token_table.count(), 2);
  StressOutput out(100);
  // This stress text starts with ОУК and lands in the small table, so the two words of the main
  // text stay loaded.
  std::string text = cp("ОУК друг");
  translate_text({.text = text,
                  .src = &right_,
                  .report = &left_,
                  .label = hBigLabel,
                  .text_given = true,
                  .stress_out = &out,
                  .tag = kTagStress1});
  EXPECT_EQ(main_token_table.count(), 2);
  EXPECT_STREQ(sen_floorR[0].word, cp("главен").c_str());
  EXPECT_STREQ(sen_floor[1].word, cp("друг").c_str());
}

TEST_F(TextRunTest, ReportRunResetsColoursAndWritesTheWordCount) {
  right_.set_text(u"червен текст");
  // The first word is made coloured and bold, so the reset has something to undo.
  p::CharFormat red{p::CFM_COLOR | p::CFM_BOLD, p::CFE_BOLD, 0x2A00FF};
  right_.set_selection({0, 6});
  right_.set_char_format(p::SCF_SELECTION, red);
  // A selection other than the formatted range shows that the run puts the user's selection back
  // after recolouring.
  right_.set_selection({2, 4});
  left_.set_text(u"old report");
  std::string text;
  translate_text({.text = text, .src = &right_, .report = &left_, .label = hBigLabel, .tag = kTagMainReport});
  // Positions 0 and 5 are the ends of the formatted word, 11 is the last character of the text.
  for (long i : {0L, 5L, 11L}) {
    p::CharFormat f = right_.char_format_at(i);
    EXPECT_EQ(f.color, 0u) << i;
    EXPECT_EQ(f.effects & (p::CFE_BOLD | p::CFE_UNDERLINE), 0u) << i;
  }
  EXPECT_EQ(right_.get_selection(), (p::CHARRANGE{2, 4}));
  // The old report is replaced, not extended. The count is 6 + 1 + 5 = 12 characters, with the
  // space included.
  EXPECT_EQ(pane_text(left_), "2 words found (12 characters)\r\r");
  EXPECT_EQ(status_history(kBigStatusLine).back().rfind("Done! (", 0), 0u);

  // One token: no "Done!" line.
  platform::default_status_labels().clear();
  report_run("един");
  EXPECT_TRUE(status_history(kBigStatusLine).empty());
}

TEST_F(TextRunTest, CharactersOutsideTheCodePageAreMarkedAndCounted) {
  std::u16string wide;
  report_run("a ŝx b", &wide);
  EXPECT_EQ(wide, u"a ŝx b");
  // Offsets in this message count from 1: the character stands at index 2 and is reported as 3.
  EXPECT_EQ(cp1251::utf16_to_utf8(bottom_.get_text()), "1 Unicode chars: ŝ (1st offset: 3)\r");
  EXPECT_EQ(cp1251::utf16_to_utf8(platform::default_status_labels().text(hBig, kBigCodeLabel)),
            "1 Unicode: ŝ 3\r\n");
  ASSERT_EQ(main_token_table.count(), 3);
  EXPECT_STREQ(sen_floorR[1].word, "\x7Fx");  // 0x7F is a token character during the run

  report_run("plain", &wide);
  EXPECT_EQ(pane_text(bottom_), "No Unicode chars\r");
  // A run without outside characters must overwrite the label, or the finding of the previous text
  // would stay on display.
  EXPECT_EQ(u8(cp1251::from_utf16(platform::default_status_labels().text(hBig, kBigCodeLabel))), "ANSI");
}

// ѝ and ѐ, letters 1251 lacks, are analysed as и and е: the token holds the
// letter, not the mark of a character outside the code page, the bottom
// pane names no Unicode character, and the pane keeps what was written.
TEST_F(TextRunTest, GraveLettersAreAnalysedAsTheirBaseLetters) {
  std::u16string wide;
  report_run("Дадох ѝ курс, Ѐ ŝ", &wide);
  EXPECT_EQ(cp1251::utf16_to_utf8(right_.get_text()), "Дадох ѝ курс, Ѐ ŝ");
  ASSERT_GE(main_token_table.count(), 5);
  EXPECT_EQ(u8(sen_floorR[1].word), "и");
  // The replacement is one letter for one, so offsets still match the pane: five letters and a
  // space put this token at 6.
  EXPECT_EQ(sen_floorR[1].offset, 6);
  EXPECT_EQ(u8(sen_floorR[3].word), "Е");
  EXPECT_STREQ(sen_floorR[4].word, "\x7F");
  // The last character has index 16 and is reported as 17. The two grave letters before it are not
  // counted.
  EXPECT_EQ(cp1251::utf16_to_utf8(bottom_.get_text()), "1 Unicode chars: ŝ (1st offset: 17)\r");

  report_run("тя ѝ даде");  // without the wide copy too
  EXPECT_EQ(u8(sen_floorR[1].word), "и");
}

// The entries of a G4 counting set after finishing it: text and count.
std::map<std::string, uint32_t> g4_entries(int slot) {
  // The set has to be finished before its range is read. A null start, as in an emptied set, gives
  // an empty map.
  FinishGmake4(slot);
  std::map<std::string, uint32_t> out;
  for (TokenCounter* e = g_floor4[slot]; e && e < g_nd4[slot]; ++e) out[e->text] = e->count;
  return out;
}

TEST_F(TextRunTest, ReportRunsCountWordsAndOutsideCharacters) {
  std::u16string wide;
  // A value no run here would give, so the 4 below must have been written by the run.
  uint64_t words = 99;
  report_run("  да да ŝx не", &wide, &words);  // offsets in the pane count the leading blanks
  EXPECT_EQ(words, 4u);
  // The counts add up to the reported 4 words. The word with the outside character is stored here
  // with its \x7F mark, while set 9 keeps the same word in UTF-8 with the real letter.
  EXPECT_EQ(g4_entries(29), (std::map<std::string, uint32_t>{
                                {cp("да"), 2}, {cp("не"), 1}, {"\x7Fx", 1}}));
  EXPECT_EQ(g4_entries(9), (std::map<std::string, uint32_t>{{"ŝx", 1}}));
  // A fast run only fills the table; the sets are emptied for it.
  std::string text = cp("да да");
  translate_text({.text = text,
                  .src = &right_,
                  .report = &left_,
                  .label = hBigLabel,
                  .text_given = true,
                  .fast = true,
                  .tag = kTagMainFast,
                  .word_count = &words});
  // The emptied sets show that a fast run does not count into them, yet the caller still gets its
  // number of words.
  EXPECT_TRUE(g4_entries(29).empty());
  EXPECT_TRUE(g4_entries(9).empty());
  EXPECT_EQ(words, 2u);
  EXPECT_EQ(main_token_table.count(), 2);
}

// Set 29 holds each word of the main table with its count: words that
// differ in case stay apart, and a run stopped by a full table keeps the
// counts of the words it stored (below).
TEST_F(TextRunTest, WordsSetHoldsTheStoredWordsWithTheirCounts) {
  std::string text;
  // 900 tokens in all fit the table, whereas the 1100 of the test below do not.
  for (int i = 0; i < 300; ++i) text += "Да да не ";
  report_run(text);
  EXPECT_EQ(g4_entries(29), (std::map<std::string, uint32_t>{
                                {cp("Да"), 300}, {cp("да"), 300}, {cp("не"), 300}}));
}

// The caller hears every word of the text, also when a full table stopped
// the run; a word count left from an earlier run is not kept.
TEST_F(TextRunTest, CallerHearsTheWordsOfTheWholeText) {
  uint64_t words = 0;
  std::string full;
  for (int i = 0; i < 1100; ++i) full += "w ";
  report_run(full, nullptr, &words);
  ASSERT_EQ(boxes().size(), 1u);  // MAX_WORDS_IN_FILE is not big enough
  EXPECT_EQ(main_token_table.count(), main_token_table.max_real);
  // The caller's figure covers the whole text, while set 29 stops at max_real, so the two differ
  // after a stopped run.
  EXPECT_EQ(words, 1100u);
  EXPECT_EQ(g4_entries(29), (std::map<std::string, uint32_t>{{"w", uint32_t(main_token_table.max_real)}}));
  report_run("", nullptr, &words);
  EXPECT_EQ(words, 0u);
}

TEST_F(TextRunTest, SpellCheckerLogsGoToTheResultFolder) {
  testkit::TempDir dir;
  gl_SPELL_CHECKER_LOG = 1;
  gl_isFromFile = 1;
  // The logs go to the folder of this path. The book itself is not created; its name just supplies
  // the folder.
  gl_droppedW = cp1251::utf8_to_utf16((dir.path() / "book.txt").string());
  report_run("дума");
  // The source flag is used up by the run, so the next text is not taken for one from a file.
  EXPECT_EQ(gl_isFromFile, 0);
  for (const char* name : kSpellLogNames) EXPECT_TRUE(std::filesystem::exists(dir.path() / name)) << name;
  EXPECT_TRUE(boxes().empty());

  // A folder that cannot take them: one box, and the run goes on.
  gl_isFromClipboard = 1;
  gl_droppedW = cp1251::utf8_to_utf16((dir.path() / "missing" / "book.txt").string());
  report_run("дума");
  // One warning covers the whole group of logs, instead of a box for each file that failed.
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].icon(), p::MB_ICONWARNING);
  EXPECT_NE(u8(cp1251::from_utf16(boxes()[0].text)).find("cyr_all.txt"), std::string::npos);
  EXPECT_EQ(pane_text(left_), "1 words found (4 characters)\r\r");
  EXPECT_EQ(gl_isFromClipboard, 0);
}

TEST_F(TextRunTest, PhraseFoundForAKnownPhraseOfTwoToEightWords) {
  // Starts at 9, which is neither answer, so a phase that did not run would fail the first check.
  static uint8_t phrase = 9;
  add_run_phase({PhaseId::reports, "P3", [](TextRun& r) { phrase = r.phrase_found; }});
  // List keys join the words of a phrase with an underscore. The three spaces in the text below
  // still match, so the spacing between words does not matter.
  set_m(list_tables::kMWlEnglish2, {"ice_cream"});
  report_run("ice   cream");
  EXPECT_EQ(phrase, 1);
  report_run("ice");
  EXPECT_EQ(phrase, 0);
  report_run("ice cream van");
  // A known phrase inside a longer text is not enough: the whole text has to be the phrase.
  EXPECT_EQ(phrase, 0);
}

TEST(StressOutputTest, CutsAtATokenBoundaryWithAMark) {
  // The 20 bytes include the closing NUL. The first two tokens take 3 + 5 = 8, and the mark must
  // still fit behind them.
  StressOutput out(20);
  EXPECT_TRUE(out.append(" ", "ab"));
  EXPECT_TRUE(out.append(" ", "cd`e"));
  EXPECT_FALSE(out.append(" ", "fghijk"));  // 8 + 7 + mark + NUL > 20
  EXPECT_EQ(out.text(), std::string(" ab cd`e") + std::string(kStressOutCutMark));
  EXPECT_TRUE(out.cut());
  // A short token would fit by size, but accepting it would put text behind the mark and hide the
  // gap.
  EXPECT_FALSE(out.append("", "x"));  // nothing after the cut
  EXPECT_LT(out.text().size(), out.capacity());

  StressOutput tiny(3);  // no room even for the mark: cut without it
  EXPECT_FALSE(tiny.append("", "abc"));
  EXPECT_EQ(tiny.text(), "");
}

TEST(RunTagsTest, ProgressCaptionByTag) {
  // These are printf formats, so the caller must pass a floating-point value, two integers and a
  // string in this order. The two stress tags differ in the pass number, and the reading tag names
  // no pass.
  EXPECT_EQ(u8(stress_progress_format(kTagStress1)), "Пас 1: ударения: %.2f%%  %d / ~ %d  %s");
  EXPECT_EQ(u8(stress_progress_format(kTagStress2)), "Пас 2: ударения: %.2f%%  %d / ~ %d  %s");
  EXPECT_EQ(u8(stress_progress_format(kTagReading1)), "Ударения: %.2f%%  %d / ~ %d  %s");
}

}  // namespace
}  // namespace wb
