// The vocabulary test's cycle on a window of the controls it drives, with
// the clock and the draw's random source under the test's control.
#include "dictionary/vocab/test_cycle.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/folders.h"
#include "base/handle_types.h"
#include "dictionary/vocab/tested_lists.h"
#include "foundation/char_classes.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "tests/kit/store_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
using testkit::cp;
using testkit::DataBuilder;

// The controls the cycle reads and writes.
p::DialogTemplate cycle_template() {
  using K = p::ItemKind;
  // The items share one position and size because no test here looks at layout; only their ids and
  // kinds matter. The panes hold the text read and written as rich text, the labels take plain
  // text and the check boxes are the options the cycle reads.
  p::DialogTemplate t;
  t.id = kTestDialog;
  t.cx = 475;
  t.cy = 340;
  for (int id : {kTestReTop, kTestReWord, kTestReMid, kTestReBot, kTestReLeft, kTestFromField, kTestToField,
                 kTestSeconds, kTestResult})
    t.items.push_back({id, K::pane, u"", 0, 0, 40, 12});
  for (int id : {kTestLabel, kTestLabelCt, kTestLabelCtAll, kTestLabelBot, kTestClock, kTestClock2, kTestClock3,
                 kTestClock4})
    t.items.push_back({id, K::label, u"", 0, 0, 40, 12});
  for (int id : {kTestCorrectOnly, kTestShort, kTestBlindEn, kTestAuto})
    t.items.push_back({id, K::check_box, u"", 0, 0, 40, 12});
  return t;
}

// Drives the cycle without a real window, clock or random source. SetUp builds a small store and a
// dialog, tests type into the fields and call the cycle's functions directly, then read back the
// panes, the labels, the recorded message boxes and the gl_ globals.
class TestCycle : public ::testing::Test {
 protected:
  void SetUp() override {
    init_ascii_LETTERS_arrays();
    d.setting("LOAD_B_BULGARIAN", "1").setting("LOAD_ENGLISH_AUDIO0", "1");
    testkit::store_size_settings(d);
    // Ranks 1 to 7 with a gap at 4; "ox" has no rank; "quark" has no
    // translation anywhere.
    d.list("wl_english", {{"apple", "2"},
                          {"bread", "1"},
                          {"cheese", "3"},
                          {"dog", "5"},
                          {"house", "6"},
                          {"ox", std::nullopt},
                          {"quark", "7"}});
    // Only these three words have a translation in a set. Dog and house must get theirs from the
    // dictionary entries below, and quark and ox get none, so the draw refuses them.
    d.list("c_c11", {{"apple", "ябълка"}, {"bread", "хляб"}, {"cheese", "сирене"}},
           {.folder = "c"});
    // Cheese alone is on the hard list, which gives it the H on the word line and makes it the one
    // word that passes the "hard only" filter.
    d.list("hard", {{"cheese", "сирене"}}, {.folder = "c"});
    // Dog and house come only from the dictionary.
    // Dictionary entries: a transcription, labels, glosses, a link and a
    // stressed vowel stored as its substitute letter.
    d.list("b_en_bg", {{"dog", "[dog] n куче (an animal), пес # [[хрътка]] (hound)"},
                       {"house", "[haus] n къща, жилџще"}});
    // The preset words. Their order differs from the alphabetical and the rank order, so the "from
    // file" test can tell which one the cycle follows.
    d.list("b", {{"house", std::nullopt}, {"quark", std::nullopt}, {"apple", std::nullopt}});
    // The one known Bulgarian word: the hint while typing recognises it and calls "кучее" unknown.
    d.list("b_bulgarian", {{"куче", std::nullopt}});
    d.list("b_english_ao0", {{"bread", "1 2"}});
    // The lists and settings must be complete in the builder before this call, since the cycle
    // works on the loaded globals, such as m_glob and b_glob.
    testkit::load_store_from(d);
    dir_alt = d.alt_dir();
    p::set_clock(&clock);
    // The lambda reads the member at the time of the draw, so a test can choose the next starting
    // entry simply by assigning source.
    set_test_draw_source([this] { return source; });
    // Hands timer messages to the cycle as a real dialog procedure would. fire_timer in the tests
    // reaches test_timer through here, with the timer's id in wp.
    w = host().create_dialog(cycle_template(), [](Window win, unsigned msg, std::uintptr_t wp, std::intptr_t) {
      if (msg == p::WM_TIMER) test_timer(win, int(wp));
      return std::intptr_t(0);
    });
    // The range 1 to 100 covers the ranks in the list, so by default a word is refused for a
    // missing rank or translation or for having been tested, not for its rank.
    field(kTestFromField, u"1");
    field(kTestToField, u"100");
    field(kTestSeconds, u"100");
    host().set_item_checked(w, kTestShort, true);
    gl_TEST_SHOW_RTF = gl_TEST_SHOWMORE_TRANS = 0;
  }
  p::MemoryWindowHost& host() { return p::default_window_host(); }
  p::RichPane* pane(int id) { return host().item_pane(w, id); }
  void field(int id, std::u16string_view t) { pane(id)->set_text(t); }
  std::string text(int id) { return cp1251::utf16_to_utf8(host().item_text(w, id)); }
  std::string pane_text(int id) { return cp1251::utf16_to_utf8(pane(id)->get_text()); }
  std::string asked() { return cp1251::utf16_to_utf8(gl_test_word); }
  // Fills the answer pane and judges at once, as "Ok" does. It does not pass through
  // test_answer_changed, so the typing hint plays no part in the tests that use it.
  void answer(std::string_view utf8) {
    field(kTestReMid, cp1251::utf8_to_utf16(utf8));
    test_check_answer(w);
  }
  std::vector<p::MessageBoxCall>& boxes() { return p::default_message_box_host().calls; }

  DataBuilder d;
  p::FakeClock clock;
  // With 0 a draw starts at apple, the first entry, and moves forward. Tests that expect apple
  // first, and bread once apple is refused, depend on this default.
  uint64_t source = 0;
  Window w = 0;
};

// The input is in microseconds and is cut, not rounded, to milliseconds: 999 still shows 000, and
// 2'345'678 shows 2:345. Hours do not wrap at a day: 90'061'999'999 is 25 h, 1 min, 1 s and 999
// ms.
TEST_F(TestCycle, ClockTexts) {
  const std::pair<uint64_t, const char*> cases[] = {
      {0, "0:00:00:000"},          {999, "0:00:00:000"},        {1'000, "0:00:00:001"},
      {2'345'678, "0:00:02:345"},  {61'000'000, "0:01:01:000"}, {3'600'000'000ULL, "1:00:00:000"},
      {90'061'999'999ULL, "25:01:01:999"},
  };
  for (auto [us, want] : cases) EXPECT_EQ(test_clock_text(us), want) << us;
}

TEST_F(TestCycle, TheRandomDrawStartsAtTheSourceAndTurnsWithItsParity) {
  // Admitted with ranks 1 to 6: apple(0), bread(1), cheese(2), dog(3),
  // house(4); not ox (no rank) nor quark (no translation).
  const EnglishListInfo& wl = m_glob[0];
  const DrawFilters f = current_draw_filters(1, 100);
  // The start is the source modulo the 7 entries, but the direction comes from the parity of the
  // source itself, not of that remainder. So 7 gives index 0 yet goes backward, and 12 gives index
  // 5 yet goes forward. Going backward the first entry tried is the one before the start, wrapping
  // from 0 to 6.
  const std::pair<uint64_t, const char*> cases[] = {
      {0, "apple"},   // even: forward from 0
      {2, "cheese"},  // even: forward from 2
      {1, "apple"},   // odd: backward from the entry before 1
      {3, "cheese"},  // odd: backward from 2
      {5, "house"},   // odd: backward from 4
      {7, "house"},   // 7 mod 7 = 0, odd: 6 (quark) and 5 (ox) refused, then 4
      {12, "apple"},  // 12 mod 7 = 5, even: 5 (ox) and 6 (quark) refused, wraps to 0
  };
  for (auto [src, want] : cases) {
    const WordPair* e = draw_random(wl.first, wl.count, src, f);
    ASSERT_NE(e, nullptr) << src;
    EXPECT_STREQ(e->key, want) << src;
  }
  EXPECT_EQ(count_admitted(wl.first, wl.count, f), 5);
  // A range whose lower end is above its upper end admits nothing.
  EXPECT_EQ(count_admitted(wl.first, wl.count, current_draw_filters(3, 2)), 0);
}

TEST_F(TestCycle, TheFiltersOfTheDraw) {
  // Apple and dog go on different tested lists, so that the session and easy flags can be told
  // apart: without them both words are refused, and lifting one flag's ban brings back just one
  // word.
  add_to_tested("apple", tested::session);
  add_to_tested("dog", tested::easy);
  struct Case {
    const char* name;
    DrawFilters f;
    const char* admitted;  // of apple bread cheese dog house ox quark
  };
  // The values are positional: from, to, then the flags for retest hard, repeat session, repeat
  // easy, hard only and lemma only. The hard and lemma rows also set both repeat flags, so that
  // the tested lists cannot hide a word. The last row has an impossible range, 9 to 3, and still
  // admits the five words with a translation.
  const Case cases[] = {
      {"range 1-100", {1, 100}, "bread cheese house"},
      {"range 3-5", {3, 5}, "cheese"},
      {"repeat session", {1, 100, false, true}, "apple bread cheese house"},
      {"repeat easy", {1, 100, false, false, true}, "bread cheese dog house"},
      {"hard only", {1, 100, false, true, true, true}, "cheese"},
      {"lemma only", {1, 100, false, true, true, false, true}, "bread"},
      {"retest hard: no range", {9, 3, true, true, true}, "apple bread cheese dog house"},
  };
  const EnglishListInfo& wl = m_glob[0];
  for (const Case& c : cases) {
    std::string admitted;
    for (long i = 0; i < wl.count; ++i)
      if (test_word_admitted(wl.first[i], c.f)) admitted += (admitted.empty() ? "" : " ") + std::string(wl.first[i].key);
    EXPECT_EQ(admitted, c.admitted) << c.name;
  }
}

// Retesting draws from the session's hard list. With that list empty the start ends in a message;
// with dog on it, dog is asked once and the test is over.
TEST_F(TestCycle, RetestHardAsksTheHardWordsOfTheSession) {
  gl_TEST_RETEST_HARD = 1;
  test_next_word(w, true);
  ASSERT_FALSE(boxes().empty());
  EXPECT_EQ(boxes().back().text, u"No hard words in the file! Disable \"Retest hard\" checkbox and try again.");
  add_to_tested("dog", tested::session_hard);
  // Puts something in the session list, so that the count of 0 checked after the start shows that
  // the start emptied it.
  add_to_tested("dog", tested::session);
  field(kTestFromField, u"");  // the range is not read
  test_next_word(w, true);
  EXPECT_EQ(asked(), "dog");
  EXPECT_EQ(gl_test_ct, 1);
  EXPECT_EQ(b_glob[size_t(tested::session)].count, 0) << "the session list is emptied first";
  test_next_word(w, false);  // skipped: now in the session list
  EXPECT_TRUE(gl_test_word.empty());
  // rfind with position 0 can only match at the very beginning, so this checks how the message
  // starts and leaves the rest of its text open. The same form is used for log lines below.
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes().back().text).rfind("No more words within the range!", 0), 0u);
}

TEST_F(TestCycle, ARangeFromAboveToCountsNothingAndEndsAtOnce) {
  field(kTestFromField, u"9");
  field(kTestToField, u"3");
  test_next_word(w, true);
  EXPECT_EQ(gl_test_ct, 0);
  EXPECT_EQ(pane_text(kTestResult), "0 / 0 / 0");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes()[0].text).rfind("No more words within the range!", 0), 0u);
  EXPECT_TRUE(gl_test_word.empty());
  // A test that ends before its first word must leave no timer running.
  EXPECT_FALSE(host().timer_interval(w, kTestTimer).has_value());
  // "Ok" then only says so.
  answer("x");
  EXPECT_EQ(boxes().back().text, u"No more words within the range! Empty the file or set another range");
}

TEST_F(TestCycle, FieldsWithoutNumbersAreAskedFor) {
  const std::tuple<std::u16string, std::u16string, std::u16string> cases[] = {
      {u"", u"5", u"Enter a number in \"From\""},
      {u"a", u"5", u"Enter a number in \"From\""},
      {u"1", u"", u"Enter a number in \"To\""},
  };
  for (const auto& [from, to, box] : cases) {
    field(kTestFromField, from);
    field(kTestToField, to);
    test_next_word(w, true);
    ASSERT_FALSE(boxes().empty());
    // The recorded boxes pile up over the rounds, so the latest one is compared.
    EXPECT_EQ(boxes().back().text, box);
    EXPECT_TRUE(gl_test_word.empty());
  }
}

TEST_F(TestCycle, ConsecutiveStopsAtAGapInTheRanks) {
  gl_TEST_CONSECUTIVE = 1;
  test_next_word(w, true);
  std::vector<std::string> seen{asked()};
  // The bound keeps the loop finite should the cycle fail to end. The expected run needs only
  // three steps: two more words, then the end.
  for (int i = 0; i < 5 && !gl_test_word.empty(); ++i) {
    test_next_word(w, false);
    if (!gl_test_word.empty()) seen.push_back(asked());
  }
  // No word has rank 4: the test ends there, whatever ranks come after.
  const std::vector<std::string> want = {"bread", "apple", "cheese"};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes().back().text).rfind("No more words within the range!", 0), 0u);
}

// Preset words skip the usual filters: the range 50 to 60 holds none of them, quark has no
// translation and apple is on the easy list, yet the three are asked. The fourth call finds the
// file used up.
TEST_F(TestCycle, FromFileAsksThePresetWordsInFileOrderOnce) {
  gl_TEST_PRESET = 1;
  field(kTestFromField, u"50");  // no range admits them; it does not matter
  field(kTestToField, u"60");
  add_to_tested("apple", tested::easy);
  test_next_word(w, true);
  std::vector<std::string> seen{asked()};
  test_next_word(w, false);
  seen.push_back(asked());
  test_next_word(w, false);
  seen.push_back(asked());
  test_next_word(w, false);
  EXPECT_EQ(seen, (std::vector<std::string>{"house", "quark", "apple"}));
  EXPECT_TRUE(gl_test_word.empty());
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes().back().text).rfind("No more words within the range!", 0), 0u);
}

TEST_F(TestCycle, ShortInputAcceptsTheBeginningOfATranslation) {
  struct Case {
    int shortest;
    bool prefix;
    const char* answer;
    bool right;
  };
  // The first number is the fewest letters a beginning needs: "ябъл" has 4 and passes at 4, "ябъ"
  // has 3 and passes only at 3. Without the prefix flag only a whole translation counts. Case is
  // ignored, and "ябълки" fails because it is not a beginning of "ябълка".
  const Case cases[] = {
      {4, true, "ябъл", true},   {4, true, "ябъ", false},  {3, true, "ябъ", true},
      {4, false, "ябъл", false}, {4, true, "ЯБЪЛКА", true}, {4, true, "ябълки", false},
  };
  gl_test_word = u"apple";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    gl_TEST_4 = c.shortest;
    const std::string a = cp(c.answer);
    EXPECT_EQ(test_answer_right("apple", a.c_str(), cp1251::to_utf16(a), c.prefix, false), c.right);
  }
}

TEST_F(TestCycle, DictionaryTranslationsStandInWhereNoSetHoldsTheWord) {
  // Of the entry, the transcription, the "n" label and the glosses in brackets are dropped, and
  // the link loses its brackets but keeps its word.
  const std::vector<std::string> dog = {cp("куче"), cp("пес"), cp("хрътка")};
  EXPECT_EQ(dictionary_translations("dog"), dog);
  // The entry stores the stressed vowel as "џ"; the summary must show the plain "и".
  EXPECT_EQ(translation_summary("house"), cp("къща, жилище"));
  EXPECT_TRUE(has_test_translations("house"));
  EXPECT_FALSE(has_test_translations("quark"));
  gl_test_word = u"dog";
  const std::string a = cp("Куче");
  // The UTF-16 argument is empty here, so the Bulgarian match must come from the code page text.
  // It ignores case.
  EXPECT_TRUE(test_answer_right("dog", a.c_str(), u"", true, false));
  const std::string b = cp("котка");
  EXPECT_FALSE(test_answer_right("dog", b.c_str(), u"", true, false));
  // "En" also takes the English word itself.
  EXPECT_TRUE(test_answer_right("dog", "dog", u"dog", false, true));
  // Unlike the Bulgarian comparison, the one with the English word itself is case-sensitive.
  EXPECT_FALSE(test_answer_right("dog", "Dog", u"Dog", false, true));
}

TEST_F(TestCycle, NextBeforeAnyWordDrawsAndLogsNothing) {
  // Index 2 and even, so the draw takes cheese at once.
  source = 2;
  test_next_word(w, false);
  EXPECT_EQ(asked(), "cheese");
  EXPECT_EQ(pane_text(kTestReTop), "");
  EXPECT_EQ(gl_wrong_answers, 0);
  EXPECT_EQ(b_glob[size_t(tested::session)].count, 0);
  // The word line: rank, the word and the hard mark.
  EXPECT_EQ(cp1251::utf16_to_utf8(gl_test_word_extra), "3  cheese H");
  EXPECT_EQ(pane_text(kTestReWord), "3  cheese H");
}

TEST_F(TestCycle, AnEmptyAnswerIsASkipAtOnce) {
  test_next_word(w, true);
  ASSERT_EQ(asked(), "apple");
  // A lone carriage return is what pressing Enter in an empty pane leaves, and it counts as empty.
  answer("\r");
  EXPECT_EQ(text(kTestLabel), "Грешно!");
  EXPECT_EQ(gl_wrong_answers, 1);
  EXPECT_EQ(pane_text(kTestReTop).rfind("2  apple  SKIP ", 0), 0u);
  for (int row : {tested::hard, tested::session_hard, tested::session}) EXPECT_EQ(tested_count(row, "apple"), 1);
  // The skipped word is now on the session list, so the draw, which starts at apple again, must
  // pass it by.
  EXPECT_NE(asked(), "apple");
}

TEST_F(TestCycle, AnAnswerTooLongIsNotJudgedButNamed) {
  test_next_word(w, true);
  // Plain ASCII keeps one byte per character, so the length in the string is the length the limit
  // is compared with.
  answer(std::string(1024, 'x'));
  EXPECT_EQ(text(kTestLabel), "Отговорът е твърде дълъг (1024 знака, най-много 1023).");
  EXPECT_EQ(gl_wrong_consecutive, 0);
  EXPECT_EQ(asked(), "apple");
  answer(std::string(1023, 'x'));  // the longest judged
  EXPECT_EQ(text(kTestLabel), "Грешно!");
}

// A word allows one wrong try. Only the second enters the log, the wrong count and the hard list,
// and the log shows the second answer, not the first.
TEST_F(TestCycle, AFirstWrongAnswerOnlyChangesTheLabel) {
  test_next_word(w, true);
  answer("грешка");
  EXPECT_EQ(text(kTestLabel), "Грешно!");
  EXPECT_EQ(asked(), "apple");
  EXPECT_EQ(pane_text(kTestReTop), "");
  EXPECT_EQ(gl_wrong_answers, 0);
  answer("пак");
  EXPECT_EQ(gl_wrong_answers, 1);
  EXPECT_EQ(pane_text(kTestReTop).rfind("2  apple  ERR пак ", 0), 0u);
  EXPECT_EQ(tested_count(tested::hard, "apple"), 1);
  EXPECT_NE(asked(), "apple");
}

TEST_F(TestCycle, TheLogLinesAreColoured) {
  test_next_word(w, true);
  answer("ябълка");
  const std::u16string top = pane(kTestReTop)->get_text();
  EXPECT_EQ(cp1251::utf16_to_utf8(top).rfind("2  apple  ябълка ", 0), 0u);
  // Positions in "2  apple  ябълка ": the rank at 0, the last letter of apple at 7, the answer
  // from 10 to 15, and at 17 the first character after the space that follows it.
  const std::pair<long, uint32_t> colours[] = {{0, kTestGreen}, {7, kTestGreen}, {10, kTestGrey}, {15, kTestGrey},
                                               {17, kTestBlue}};
  for (auto [at, colour] : colours) EXPECT_EQ(pane(kTestReTop)->char_format_at(at).color, colour) << at;
  EXPECT_EQ(text(kTestLabel), "Правилно!");
}

TEST_F(TestCycle, AutoSkipsAWordWhoseTimeIsUp) {
  field(kTestSeconds, u"20");
  host().set_item_checked(w, kTestAuto, true);
  test_next_word(w, true);
  ASSERT_EQ(asked(), "apple");  // 5 letters: 2.5 s
  // Exactly the limit is still in time; the word is skipped only once the limit is exceeded, here
  // by one microsecond.
  clock.advance_us(2'500'000);
  host().fire_timer(w, kWordTimer);
  EXPECT_EQ(asked(), "apple");
  clock.advance_us(1);
  host().fire_timer(w, kWordTimer);
  EXPECT_EQ(pane_text(kTestReTop).rfind("2  apple  AUTO ", 0), 0u);
  EXPECT_EQ(gl_wrong_answers, 1);
  EXPECT_EQ(text(kTestClock3), "0:00:02:500");
  EXPECT_EQ(gl_test_auto_failed, 0);
}

// The source stays 0, so a draw returns to apple for as long as it is admitted. Seeing it again
// shows that the missed word did not enter the session list.
TEST_F(TestCycle, CorrectOnlyKeepsMissedWordsOutOfTheSession) {
  host().set_item_checked(w, kTestCorrectOnly, true);
  test_next_word(w, true);
  ASSERT_EQ(asked(), "apple");
  test_next_word(w, false);  // skipped: it may come again at once
  EXPECT_EQ(asked(), "apple");
  answer("\r");  // skipped with an empty answer: only the hard lists count it
  EXPECT_EQ(asked(), "apple");
  EXPECT_EQ(b_glob[size_t(tested::session)].count, 0);
  EXPECT_EQ(tested_count(tested::hard, "apple"), 1);
  // Both skips count as wrong answers, the one by "next" and the one by an empty answer.
  EXPECT_EQ(gl_wrong_answers, 2);
  // Without the box a skip enters the session list and the word stays out.
  host().set_item_checked(w, kTestCorrectOnly, false);
  test_next_word(w, false);
  EXPECT_EQ(tested_count(tested::session, "apple"), 1);
  EXPECT_EQ(asked(), "bread");
}

TEST_F(TestCycle, TheWordTimeCountsAtMostTheAutoIntervalAndTheResultLine) {
  test_next_word(w, true);
  // The 5 is the number of words the range still admits; after the right answer below it drops to
  // 4.
  EXPECT_EQ(pane_text(kTestResult), "5 / 0 / 0");
  clock.advance_us(60'000'000);  // a minute on "apple": counted as 10.5 s
  answer("ябълка");
  // The seconds field holds 100 here and gives 10.5 s, while 20 gives 2.5 s in the auto test: for
  // the five letters of apple, both fit a tenth of the field plus half a second. The cap applies
  // although the auto box is not ticked.
  EXPECT_EQ(text(kTestClock3), "0:00:10:500");
  EXPECT_EQ(pane_text(kTestResult), "4 1/1");
  EXPECT_EQ(text(kTestClock4), "0:00:10:500");
  EXPECT_EQ(text(kTestLabelCt), "1 e:1 h:0");
  EXPECT_EQ(text(kTestLabelCtAll), "all-e:1 all-h:0");
}

TEST_F(TestCycle, TheHintWhileTyping) {
  test_next_word(w, true);
  // One word is looked up and called Bulgarian or unknown; text with a space in it gets a blank
  // hint.
  const std::pair<const char*, const char*> cases[] = {
      {"куче", "бг дума"}, {"кучее", "непозната дума"}, {"две думи", " "}};
  for (auto [typed, hint] : cases) {
    field(kTestReMid, cp1251::utf8_to_utf16(typed));
    test_answer_changed(w);
    EXPECT_EQ(text(kTestLabel), hint) << typed;
  }
  // The text spells "ябълка". The trailing carriage return makes the change handler judge it
  // instead of giving a hint.
  field(kTestReMid, u"\u044f\u0431\u044a\u043b\u043a\u0430\r");  // Enter judges
  test_answer_changed(w);
  EXPECT_EQ(text(kTestLabel), "Правилно!");
}

}  // namespace
}  // namespace wb
