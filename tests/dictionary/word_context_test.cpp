// The contexts of a word in a source pane: the searched terms and their
// numbers and colours, the context lines, the questions of long searches,
// the Bulgarian forms, the summary, and the source left as it was.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/window_switches.h"
#include "dictionary/word_context.h"
#include "morphology/inflection_types.h"
#include "tests/dictionary/set_search_fixture.h"
#include "tests/morphology/morph_fixture.h"

namespace wb::entrytest {
namespace {

// Adds a machine window and two in-memory panes to the search fixture. Contexts go from source_ to
// target_, and the totals go to a status label of the window, so hMachine has to be a live window
// for a run to do anything.
class ContextTest : public SearchTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because the dialog below is created through host_.
    SearchTest::SetUp();
    hMachine = host_.create_dialog(platform::DialogTemplate{123, {}, 0, 0, 8, 0, {}},
                                   [](Window, unsigned, std::uintptr_t, std::intptr_t) -> std::intptr_t {
                                     return 0;
                                   });
    // The largest signed 32-bit limit keeps both panes from cutting the long texts, such as the
    // 5000 characters of the long search.
    source_.set_text_limit(0x7FFFFFFF);
    target_.set_text_limit(0x7FFFFFFF);
  }
  void TearDown() override {
    // The window handle and the message box host with its prepared answers are shared by the
    // process, so they are cleared before the next test can meet them.
    hMachine = 0;
    platform::default_message_box_host().clear();
    SearchTest::TearDown();
  }
  std::string summary() const { return u8(platform::status_labels().text(hMachine, kMachineStatusLine)); }
  void run(const char* word, int flags = platform::FR_DOWN | platform::FR_WHOLEWORD, int embedded = 0) {
    print_context(w(word).c_str(), &source_, &target_, flags, embedded);
  }
  MemoryRichPane source_, target_;
};

// Each numbered term gets its own pass over the source, so one sentence with three terms is
// printed three times. "goes", entered with ~, gets neither a line nor a count.
TEST_F(ContextTest, GroupedFormsAreNumberedTerms) {
  set_b(brow::b_english_grouped, {{"go", "+went ~goes going"}});
  source_.set_text(u"I go, he goes, we went, going on.");
  run("go");
  EXPECT_EQ(text_of(target_),
            "I go, he goes, we went, going on.\n"
            "I go, he goes, we went, going on.\n"
            "I go, he goes, we went, going on.\n");
  // A printed line is 33 characters and a break, 34 in all, so the second line starts at 34 and
  // the third at 68. Within the line "went" is at 18 and "going" at 24.
  EXPECT_TRUE(looks(target_, 2, 2, {0x0000FF, true}));                        // go: term 1
  EXPECT_TRUE(looks(target_, 34 + 18, 4, {0xB34517, true}));                  // went: term 2
  EXPECT_TRUE(looks(target_, 68 + 24, 5, {0xFF9800, true}));                  // going: term 3
  EXPECT_EQ(summary(), "go 1 went 1 going 1");
}

TEST_F(ContextTest, ContextLineAroundTheHit) {
  std::u16string text = u"012345678 word " + std::u16string(100, u'x') + u"\r" + std::u16string(100, u'y') +
                        u" word\rz";
  source_.set_text(text);
  run("word");
  // The hit ends at 14 and 60 more characters reach 74. The text up to the x's takes 15 of those,
  // which leaves 59 x's.
  const std::string shown = text_of(target_);
  // The first hit 10 characters in: its line starts at the text's start.
  EXPECT_EQ(shown.substr(0, shown.find('\n')), "012345678 word " + std::string(59, 'x'));
  EXPECT_TRUE(looks(target_, 10, 4, {0x0000FF, true}));
  EXPECT_FALSE(looks(target_, 9, 1, {0x0000FF, true}));
  // The second: 75 characters before it, 60 after, line breaks as dots.
  const std::string second = shown.substr(shown.find('\n') + 1);
  // The 74 y's and the blank are the 75 characters before the hit. After it only a break and "z"
  // remain, so the line ends with the text.
  EXPECT_EQ(second, std::string(74, 'y') + " word·z\n");
  EXPECT_EQ(summary(), "word 2");
}

// run() asks for whole words, yet the "look up" inside "look upward" is a hit, because a phrase is
// searched without that rule.
TEST_F(ContextTest, PhraseIsOneTermWithoutTheWholeWordRule) {
  source_.set_text(u"look upward, look up");
  run("look up");
  EXPECT_EQ(text_of(target_), "look upward, look up\nlook upward, look up\n");
  EXPECT_EQ(summary(), "look up 2");
  // A run replaces the target's earlier contents; a word with no hit leaves it empty and puts the
  // count in parentheses.
  run("nothing");
  EXPECT_EQ(text_of(target_), "");
  EXPECT_EQ(summary(), "(nothing 0)");
}

TEST_F(ContextTest, LongSearchesAskOnce) {
  std::u16string text;
  for (int i = 0; i < 2500; ++i) text += u"a ";
  source_.set_text(text);
  platform::default_message_box_host().answers = {platform::IDNO};
  run("a");
  // Each context line ends with a break, which leaves one empty last line to subtract.
  EXPECT_EQ(target_.line_count() - 1, 2500);
  ASSERT_EQ(platform::default_message_box_host().calls.size(), 1u);
  EXPECT_EQ(platform::default_message_box_host().calls[0].text, u"Context: printed 2000, enough?");
  EXPECT_EQ(summary(), "a 2500");
  // Clearing also drops the recorded calls and answers, so the new answer has to be set after it.
  // IDYES stops at 2000, and the summary then reports the hits printed, not the 2500 present.
  platform::default_message_box_host().clear();
  platform::default_message_box_host().answers = {platform::IDYES};
  run("a");
  EXPECT_EQ(target_.line_count() - 1, 2000);
  EXPECT_EQ(summary(), "a 2000");
}

TEST_F(ContextTest, SourceKeepsItsSelectionAndScroll) {
  std::u16string text;
  for (int i = 0; i < 200; ++i) text += u"line word\r";
  source_.set_text(text);
  // Each line is 10 characters with its break, so 15 to 19 is the "word" of the second line,
  // itself one of the hits.
  source_.set_selection({15, 19});
  source_.line_scroll(40);
  // Read back after scrolling, so the later comparison holds wherever the pane really stopped.
  const long first = source_.first_visible_line();
  source_.set_event_mask(0x1234);
  run("word");
  EXPECT_EQ(source_.get_selection(), (platform::CHARRANGE{15, 19}));
  EXPECT_EQ(source_.first_visible_line(), first);
  EXPECT_EQ(source_.event_mask(), 0x1234u);
  EXPECT_TRUE(source_.redraw());
  EXPECT_TRUE(target_.redraw());
  EXPECT_EQ(target_.get_selection(), (platform::CHARRANGE{0, 0}));
}

TEST_F(ContextTest, NothingWithoutTheMachineWindowOrItsOnBox) {
  source_.set_text(u"word");
  target_.set_text(u"kept");
  gl_MACHINE_ON = 0;
  run("word");
  EXPECT_EQ(text_of(target_), "kept");
  gl_MACHINE_ON = 1;
  // The switch is on again here, so only the destroyed window can hold the run back. In both cases
  // "kept" shows that the target is not even emptied.
  host_.destroy_window(hMachine);
  run("word");
  EXPECT_EQ(text_of(target_), "kept");
}

// With embedded set, the dot between "b" and "c" counts, and the one followed by a blank does not.
TEST_F(ContextTest, EmbeddedHitsOnly) {
  source_.set_text(u"ab.cd ab. cd");
  hBigReRight = &source_;
  run(".", platform::FR_DOWN, 1);
  EXPECT_EQ(text_of(target_), "ab.cd ab. cd\n");
  EXPECT_EQ(summary(), ". 1");
}

// A Bulgarian word: the other forms of its lemma, numbered only when found;
// a paradigm of more than 7 forms is summed up by its endings.
TEST_F(ContextTest, BulgarianForms) {
  morphtest::install_real_types();
  const int noun = type_id_of_code("41"), adj = type_id_of_code("76");
  // The two halves of the test rely on these types lying on either side of the limit of 7 forms,
  // so other type data stops the test here.
  ASSERT_LE(bgtype_ar[size_t(noun)].suff_ct, 7);
  ASSERT_GT(bgtype_ar[size_t(adj)].suff_ct, 7);
  morphtest::HandTable forms({{"котка", nullptr, "котка", noun}, {"нов", nullptr, "нов", adj}});
  source_.set_text(w("котка, котки и котката; нов, нова, новите"));
  run("котка");
  // "котките" is not in the source, so it stands in parentheses without a number. "котка" counts
  // once, since the whole-word rule keeps it from matching inside "котката".
  EXPECT_EQ(summary(), "котка 1 котката 1 котки 1 (котките)");
  // The forms take the numbers after the word's: 2 and 3.
  EXPECT_EQ(runs_of(target_, 0x0000FF, true), "котка");
  EXPECT_EQ(runs_of(target_, 0xB34517, true), "котката");
  EXPECT_EQ(runs_of(target_, 0xFF9800, true), "котки");
  // Forms are found inside longer words too ("нови" in "новите").
  run("нов");
  EXPECT_EQ(summary(), "нов 1 а 1 и 1 ите 1 (ия ият ата о ото)");
  // In this mode the other forms are left out. The switch is global, so it is put back to 0 at the
  // end.
  gl_STRESS_MODE = 1;
  run("котка");
  EXPECT_EQ(summary(), "котка 1");
  gl_STRESS_MODE = 0;
}

TEST(ContextColours, ByNumber) {
  EXPECT_EQ(context_term_colour(1), 0x0000FFu);
  EXPECT_EQ(context_term_colour(6), 0x319F71u);
  EXPECT_EQ(context_term_colour(9), 0x0099CCu);
  EXPECT_EQ(context_form_colour(8), 0x389822u);
  // Form number 10 has 0xB34517, the colour number 2 has in the tests above.
  EXPECT_EQ(context_form_colour(10), 0xB34517u);
  // The tab becomes 9B and the carriage return and line feed one B7 each, while extra blanks in
  // the second part are dropped. The literal is split after \x9B because the "b" that follows is a
  // hex digit and would join the escape.
  EXPECT_EQ(context_summary("a 1\tb 2\r\n", "c 0  d 0 "), "a 1\x9B" "b 2\xB7\xB7 (c 0 d 0)");
}

}  // namespace
}  // namespace wb::entrytest
