// What the word information run hands to other windows: the find field of
// the find and replace window, the word-entry window and its stress line
// for file3.txt, the dictionary window's entry field, selections in the
// vocabulary test window, and the run started by a click on the result list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "dictionary/info/word_info.h"
#include "dictionary/vocab/test_cycle.h"
#include "morphology/word_forms.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/satellites/find_replace.h"
#include "shell/windows/info/info_window.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/vocab/vocab_test_window.h"
#include "shell/windows/info/word_entry_window.h"
#include "speech/word_pronunciation.h"
#include "spelling/user_lists.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
using testing_main::MainWindowFixture;

std::string u8(std::u16string_view s) { return cp1251::utf16_to_utf8(s); }
// Turns an expected UTF-8 string into the UTF-16 text that the panes return.
std::u16string w(std::string_view utf8) { return cp1251::utf8_to_utf16(utf8); }

// Words such as пилче, мома, слух, кошер and бъчва are missing here, and the cases about words
// that are no lemma depend on it.
constexpr std::string_view kLemmas =
    "жена 41\nвода 41\nкъща 41\nплета 145az\nкнига 41\nсело 54\nнов 76\nвилица 41\nлъжица 41\n"
    "чиния 41\nчаша 41\nмаса 41\nстол 1\nтаван 1\nпод 1\nстена 41\nпокрив 1\nград 1\nрека 41\n";

// Prepares the lemma, stress and English lists before the base fixture starts. Tests open the
// window they need, select text as a user would, and then compare the fields of the other windows,
// the questions asked and the last line of file3.txt.
class WordInfoMirrors : public MainWindowFixture {
 protected:
  void SetUp() override {
    d.raw("alt/bgtypes2/_a2.txt", make_lemma_file_a2(cp1251::from_utf8(kLemmas)));
    // The keys are a lemma and its type joined by an underscore, the same form that is written to
    // file3.txt. One word in each list is enough to bring up the two questions about a word that
    // is already known.
    d.list("b_stress_file32", {{"вода_41", "вод`а"}}, {.packed = true});
    d.list("b_stress_file3", {{"къща_41", "к`ъща"}}, {.packed = true});
    d.list("b_en_bg", {{"cat", "[kєt] n котка"}}, {.packed = true});
    MainWindowFixture::SetUp();
    gl_BIG_ACTIVE = 1;
    gl_PRINT_DOWN = 1;
  }
  // Closes the windows that a test opened. The check passes over those that were never opened or
  // that the test has closed itself.
  void TearDown() override {
    for (Window* win : {&hInput, &hRepl, &hInfo})
      if (*win != 0 && windows.is_window(*win)) windows.send(*win, p::WM_CLOSE);
    gl_TALKING_MODE = 0;
    MainWindowFixture::TearDown();
  }
  // The pane is filled with the change notification masked out, so that only the later selection
  // starts a run.
  void text(Pane pane, std::u16string_view t) {
    const uint32_t mask = pane->set_event_mask(pane->event_mask() & ~uint32_t(p::ENM_CHANGE));
    pane->set_text(t);
    pane->set_event_mask(mask);
  }
  // The press and release around the change make it a selection by mouse. The end offset is
  // exclusive.
  void select(Pane pane, long from, long to) {
    static_cast<p::PaneCore*>(pane)->send_input(p::WM_LBUTTONDOWN);
    pane->set_selection({from, to});
    static_cast<p::PaneCore*>(pane)->send_input(p::WM_LBUTTONUP);
  }
  // The whole main text selected as the user would.
  void select_all_of(std::u16string_view t) {
    text(hBigReRight, t);
    // With an empty mask the colouring sends no notification at all. The old mask has to be back
    // before select(), or the run would not hear of the selection.
    const uint32_t mask = hBigReRight->set_event_mask(0);
    // Black and not bold over the whole text, so that the grey of a word stored earlier cannot be
    // taken for the result of the next one.
    ColorRangeOn(hBigReRight, 0, -1, p::CFM_COLOR | p::CFM_BOLD, 0, 0);
    hBigReRight->set_event_mask(mask);
    select(hBigReRight, 0, 0);
    select(hBigReRight, 0, long(t.size()));
  }
  void type_field(std::u16string_view t) { windows.item_pane(hInput, kInputEdit1)->set_text(t); }
  // The last line of file3.txt (empty when the file is missing).
  std::string last_stored() {
    const std::string all = read_file(d.alt_dir() / "file3.txt");
    // Takes what follows the last line break, so it relies on an entry not being closed by one:
    // "\r\nжена_41 ж`ена" gives "жена_41 ж`ена".
    const size_t at = all.rfind("\r\n");
    return cp1251::to_utf8(at == std::string::npos ? all : all.substr(at + 2));
  }
  // Texts of the message boxes in the order in which they were shown.
  std::vector<std::string> questions() {
    std::vector<std::string> out;
    for (const auto& c : boxes.calls) out.push_back(u8(c.text));
    return out;
  }
};

TEST_F(WordInfoMirrors, AnUnstressedSelectionGoesToTheFirstFieldAndEmptiesTheSecond) {
  ASSERT_NE(open_word_entry_window(hBig), 0u);
  struct Case {
    std::u16string text;
  } cases[] = {{u"жена"}, {u"ж`ена в`ода"}, {u"ж"}};  // a phrase and a single byte are plain too
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.text));
    // Old text in the second field makes it visible that the selection empties it, instead of just
    // finding it empty.
    hInputRe2->set_text(u"старо");
    select_all_of(c.text);
    EXPECT_EQ(p::get_text(hInputRe1), c.text);
    EXPECT_EQ(p::get_text(hInputRe2), u"");
  }
  // Checked once after all the cases, which is enough because a single stored word would leave the
  // file filled.
  EXPECT_TRUE(read_file(d.alt_dir() / "file3.txt").empty());
}

// Walks through the ways a type is found for a stressed word: the part after ^, the typed field,
// the type of the lemma, or a guess from the ending, where че gives 65 and а gives 41. A word with
// none of these is stored without a type. The file grows from case to case, so only its last line
// is compared.
TEST_F(WordInfoMirrors, AStressedWordOfTheMainTextIsStoredForTheLemmaStressList) {
  ASSERT_NE(open_word_entry_window(hBig), 0u);
  struct Case {
    const char* what;
    std::u16string selection;
    // Written for every case, even when empty, because the window stays open and would keep the
    // type of the case before.
    std::u16string typed;  // the type field
    std::vector<int> answers;
    // The plain word with its type, a space, then the stressed form.
    std::string stored;                  // empty: nothing stored
    std::vector<std::string> asked;      // the questions, in order
  } cases[] = {
      {"a lemma in neither list: at once", u"ж`ена", u"", {}, "жена_41 ж`ена", {}},
      {"a type after ^: at once", u"кот`е^54", u"", {}, "коте_54 кот`е", {}},
      {"a lemma of stress_file32, Yes", u"в`ода", u"", {p::IDYES}, "вода_41 в`ода",
       {"Думата вече я има във stress_file32, да я добавя ли във file3?\r\n\r\nвода_41"}},
      {"a lemma of stress_file3, No", u"къщ`а", u"", {p::IDNO}, "",
       {"Думата вече я има във stress_file3, да я добавя ли във file3?\r\n\r\nкъща_41"}},
      {"a lemma with a typed type, Yes", u"р`ека", u"43", {p::IDYES}, "река_43 р`ека",
       {"Думата е ЛЕМА! Да я добавя ли във file3.txt с типа, написан в полето? \"НЕ\" ще добави типа от "
        "базата, не от полето.\r\n\r\n43"}},
      {"a lemma with a typed type, No: the lemma's own", u"сел`о", u"43", {p::IDNO}, "село_54 сел`о",
       {"Думата е ЛЕМА! Да я добавя ли във file3.txt с типа, написан в полето? \"НЕ\" ще добави типа от "
        "базата, не от полето.\r\n\r\n43"}},
      {"no lemma, ending in че", u"пил`че", u"", {p::IDYES}, "пилче_65 пил`че",
       {"Думата не е лема! Да я добавя ли във file3.txt с типа, написан в полето, или с автоматично "
        "определен тип?\r\n\r\nпил`че"}},
      {"no lemma, ending in а", u"мом`а", u"", {p::IDYES}, "мома_41 мом`а",
       {"Думата не е лема! Да я добавя ли във file3.txt с типа, написан в полето, или с автоматично "
        "определен тип?\r\n\r\nмом`а"}},
      {"no lemma, another ending", u"сл`ух", u"", {p::IDYES}, "слух сл`ух",
       {"Думата не е лема! Да я добавя ли във file3.txt с типа, написан в полето, или с автоматично "
        "определен тип?\r\n\r\nсл`ух"}},
      {"no lemma, a typed type", u"кош`ер", u"1", {p::IDYES}, "кошер_1 кош`ер",
       {"Думата не е лема! Да я добавя ли във file3.txt с типа, написан в полето, или с автоматично "
        "определен тип?\r\n\r\nкош`ер"}},
      {"no lemma, No", u"бъч`ва", u"", {p::IDNO}, "",
       {"Думата не е лема! Да я добавя ли във file3.txt с типа, написан в полето, или с автоматично "
        "определен тип?\r\n\r\nбъч`ва"}},
      {"a capital without a type", u"Пет`ър", u"", {p::IDYES}, "Петър_name Пет`ър",
       {"Думата е без тип с ГЛАВНА буква и в полето няма тип! Да я добавя ли във file3.txt с тип "
        "_name?\r\n\r\nПет`ър"}},
      {"a capital with a typed type", u"Сол`ун", u"1", {p::IDYES}, "Солун_1 Сол`ун",
       {"Думата е без тип! Да я добавя ли във file3.txt с типа, написан в полето?\r\n\r\nСол`ун"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    type_field(c.typed);
    // When nothing is to be stored, the last line must still be the one that an earlier case left.
    const std::string before = last_stored();
    boxes.clear();
    // Queued before the selection, since the questions come up while select_all_of() is running.
    for (int a : c.answers) boxes.answers.push_back(a);
    const int runs = gl_main_runs;
    select_all_of(c.selection);
    std::vector<std::string> asked = questions();
    // Storing may ask on its own whether the new word is to be kept.
    if (asked.size() > c.asked.size()) asked.resize(c.asked.size());
    // Further questions after the expected ones are cut off above and tolerated, but a missing one
    // still shows up as a shorter list.
    EXPECT_EQ(asked, c.asked);
    // The second field gets the word without its type: кот`е^54 leaves кот`е. Without a ^ find()
    // returns npos, and substr() then keeps the whole selection.
    std::u16string stressed = c.selection.substr(0, c.selection.find(u'^'));
    EXPECT_EQ(p::get_text(hInputRe2), stressed);
    if (c.stored.empty()) {
      EXPECT_EQ(last_stored(), before);
      // A word that was refused must not look stored, so it keeps another colour than the grey.
      // The checks below hold only for stored words.
      EXPECT_NE(hBigReRight->char_format_at(0).color, 0xB4B4B4u);
      continue;
    }
    EXPECT_EQ(last_stored(), c.stored);
    // The first field shows the complete line as it was written to the file, converted here for
    // comparison.
    EXPECT_EQ(p::get_text(hInputRe1), w(c.stored));
    // The stored word is greyed in bold, and that starts no analysis.
    const p::CharFormat f = hBigReRight->char_format_at(1);
    EXPECT_EQ(f.color, 0xB4B4B4u);
    EXPECT_TRUE(f.effects & p::CFE_BOLD);
    // Colouring the word changes the main pane, which could be taken for an edit. The counter must
    // not have moved since before the selection.
    EXPECT_EQ(gl_main_runs, runs);
  }
}

// Both cases are one byte over their limit, which is 127 after ^ and 63 in the type field. Each
// must end in exactly one message and leave the file empty. The second half repeats them right at
// the limit.
TEST_F(WordInfoMirrors, ATypeCodeTooLongIsRefusedNotCut) {
  ASSERT_NE(open_word_entry_window(hBig), 0u);
  struct Case {
    const char* what;
    std::u16string selection, typed;
    std::string box;  // the start of the refusal
  } cases[] = {
      {"after ^: 128 bytes", u"кот`е^" + std::u16string(128, u'x'), u"", "Type too long (128 bytes, at most 127)"},
      {"typed: 64 bytes", u"ж`ена", std::u16string(64, u'7'), "Type too long (64 bytes, at most 63)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    type_field(c.typed);
    boxes.clear();
    select_all_of(c.selection);
    // Stops here when the count is wrong, because the next line reads the first call.
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_TRUE(u8(boxes.calls[0].text).starts_with(c.box)) << u8(boxes.calls[0].text);
    EXPECT_TRUE(read_file(d.alt_dir() / "file3.txt").empty());
  }
  // At the limits the types are taken whole.
  type_field(u"");
  select_all_of(u"кот`е^" + std::u16string(127, u'x'));
  // The type is compared as a whole, so a single byte lost at the limit would fail the test.
  EXPECT_EQ(last_stored(), "коте_" + std::string(127, 'x') + " кот`е");
  type_field(std::u16string(63, u'7'));
  select_all_of(u"ж`ена");
  EXPECT_EQ(last_stored(), "жена_" + std::string(63, '7') + " ж`ена");
}

TEST_F(WordInfoMirrors, OnlyTheMainTextFeedsTheWordEntryWindowButItShowsTheInfoWindow) {
  ASSERT_NE(open_word_entry_window(hBig), 0u);
  windows.command(hBig, kBigInfo);
  ASSERT_NE(hInfo, 0u);
  // Hidden first, so that finding it visible afterwards proves that the selection brought it up.
  windows.show_window(hInfo, p::SW_HIDE);
  // Text that the selection must leave alone. An empty field could not show whether it had been
  // written to.
  hInputRe1->set_text(u"старо");
  // A stressed lemma that would be stored if it were selected in the main text. In the bottom pane
  // the same five characters must reach neither the field nor the file.
  text(hBigReBot, u"ж`ена");
  select(hBigReBot, 0, 5);
  EXPECT_TRUE(windows.is_visible(hInfo));
  EXPECT_EQ(p::get_text(hInputRe1), u"старо");
  EXPECT_TRUE(read_file(d.alt_dir() / "file3.txt").empty());
}

// The cases build on each other: the last two expect "cat sat", which the second one left in the
// field. Changing their order changes the expected texts.
TEST_F(WordInfoMirrors, TheFindFieldFollowsTheMainTextWhileCopyIsTicked) {
  find_replace_from_main_window();
  ASSERT_NE(hRepl, 0u);
  ASSERT_NE(hReplReFind, nullptr);
  windows.command(hBig, kBigInfo);
  text(hBigReRight, u"The cat sat.");
  text(hInfoReBot, u"a dog");
  struct Case {
    bool copy;
    Pane pane;
    long from, to;
    std::u16string find;
  } cases[] = {
      {true, hBigReRight, 4, 7, u"cat"},
      {true, hBigReRight, 4, 11, u"cat sat"},
      {true, hInfoReBot, 2, 5, u"cat sat"},  // another pane: unchanged
      {false, hBigReRight, 0, 3, u"cat sat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.find));
    // The tick has to be set before the selection, as it is read during the run.
    windows.set_item_checked(hRepl, kReplCopy, c.copy);
    select(c.pane, 0, 0);
    select(c.pane, c.from, c.to);
    EXPECT_EQ(p::get_text(hReplReFind), c.find);
  }
  // Closed, the window is left alone.
  windows.send(hRepl, p::WM_CLOSE);
  EXPECT_EQ(hReplReFind, nullptr);
  // The find pane is null by now. The test passes if this selection gets through without using it.
  select(hBigReRight, 0, 3);
}

// ------------------------------------------------------------ vocabulary test window

int text_runs = 0;

// Adds the dictionary window and an open vocabulary test window to the base fixture. fill() gives
// all the panes the same text, so the offsets in the tables mean the same words whichever pane a
// case names.
class TestWindowMirrors : public WordInfoMirrors {
 protected:
  // "the cat sat " is 12 characters long, so the opening quote is at 12, къща at 13 to 16 and the
  // closing quote at 17. The range 12 to 18 therefore takes in both quotes.
  static constexpr std::u16string_view kPaneText = u"the cat sat \u201C\u043A\u044A\u0449\u0430\u201D";
  void SetUp() override {
    d.list("wl_english", {{"cat", "1"}}, {.packed = true});  // the test asks words of this list
    // Copied before the dictionary window is registered. TearDown() writes the copy back, so the
    // registration does not reach other tests.
    makers_ = window_makers();
    register_dictionary_window();  // its entry field is mirrored too
    WordInfoMirrors::SetUp();
    ASSERT_TRUE(windows.choose(hBig, kItemVocabularyTest));
    ASSERT_NE(hTest, 0u);
  }
  // The test window goes first, while the main window still exists, and its handle is cleared
  // before the base fixture closes the rest.
  void TearDown() override {
    maintainer(false);
    if (hTest != 0 && windows.is_window(hTest)) windows.destroy_window(hTest);
    hTest = 0;
    WordInfoMirrors::TearDown();
    window_makers() = makers_;
  }
  // Every pane that may be selected holds the same text again.
  void fill() {
    // The main text is included because a maintainer's selection in a test pane replaces it, and
    // the next case needs the full text again.
    for (Pane pn : {hTestReTop, hTestReWord, hTestReMid, hTestReBot, hTestReLeft, hBigReRight}) text(pn, kPaneText);
  }
  void select_anew(Pane pane, long from, long to) {
    select(pane, 0, 0);
    select(pane, from, to);
  }

 private:
  WindowMakers makers_;
};

TEST_F(TestWindowMirrors, TheFindFieldFollowsTheTestPanesWhileCopyIsTicked) {
  // Opened by the test window's own button, as its user does.
  windows.command(hTest, kTestFind);
  ASSERT_NE(hReplReFind, nullptr);
  struct Case {
    const char* what;
    // The address of the handle, so the pane is looked up when the case runs and not when the
    // table is built.
    Pane* pane;
    bool copy;
    long from, to;
    std::u16string find;  // the selection text, not the cleaned token
  } cases[] = {
      {"log", &hTestReTop, true, 4, 7, u"cat"},
      {"word line", &hTestReWord, true, 0, 3, u"the"},
      {"bottom pane, a phrase", &hTestReBot, true, 4, 11, u"cat sat"},
      {"left pane, quotes kept", &hTestReLeft, true, 12, 18, u"\u201C\u043A\u044A\u0449\u0430\u201D"},
      {"the answer field starts no run", &hTestReMid, true, 0, 3, u"old"},
      {"the main text still does", &hBigReRight, true, 8, 11, u"sat"},
      {"Copy unticked", &hTestReTop, false, 0, 3, u"old"},
      {"Copy unticked, main text", &hBigReRight, false, 4, 7, u"old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    windows.set_item_checked(hRepl, kReplCopy, c.copy);
    fill();
    // A known text in the field tells "left alone" from "filled again". The cases that expect
    // "old" depend on it.
    text(hReplReFind, u"old");
    select_anew(*c.pane, c.from, c.to);
    EXPECT_EQ(p::get_text(hReplReFind), c.find);
  }
}

// Here the cleaned token is passed on, unlike in the find field: "cat sat" becomes cat_sat, and
// къща loses its quotes. A selection in the main text fills only the entry field, since replacing
// the main text would destroy what the user is reading.
TEST_F(TestWindowMirrors, TheMaintainerGetsTheTokenInTheEntryFieldAndFromTheTestPanesInTheMainText) {
  ASSERT_NE(hAddReShort, nullptr);
  // Every analysis of a text, the entry field's look-up among them.
  for (PhaseId id : {PhaseId::word_pass, PhaseId::clause_stress, PhaseId::reports, PhaseId::report_end,
                     PhaseId::translation, PhaseId::lookup})
    add_run_phase({id, "count", [](TextRun&) { ++text_runs; }});
  struct Case {
    const char* what;
    bool maintainer;
    Pane* pane;
    long from, to;
    std::u16string entry;  // the dictionary window's entry field
    std::u16string main;   // the main text afterwards
  } cases[] = {
      {"log, a Latin phrase", true, &hTestReTop, 4, 11, u"cat_sat", u"cat_sat"},
      {"word line", true, &hTestReWord, 4, 7, u"cat", u"cat"},
      {"bottom pane, quotes dropped", true, &hTestReBot, 12, 18, u"\u043A\u044A\u0449\u0430",
       u"\u043A\u044A\u0449\u0430"},
      {"left pane", true, &hTestReLeft, 0, 3, u"the", u"the"},
      {"the main text keeps its text", true, &hBigReRight, 4, 7, u"cat", std::u16string(kPaneText)},
      {"not in maintainer mode", false, &hTestReTop, 4, 7, u"old", std::u16string(kPaneText)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    maintainer(c.maintainer);
    // An earlier case may have left only its token in the main text, so the offsets would no
    // longer fit.
    fill();
    text(hAddReShort, u"old");
    const int runs = gl_main_runs;
    // Reset after the panes have been filled, so that the counter covers the selection alone.
    text_runs = 0;
    select_anew(*c.pane, c.from, c.to);
    EXPECT_EQ(p::get_text(hAddReShort), c.entry);
    EXPECT_EQ(p::get_text(hBigReRight), c.main);
    // Both fields are written quietly: no look-up, no analysis of the text.
    EXPECT_EQ(text_runs, 0);
    // The main text has been replaced in several cases, yet that write must not count as a new
    // main run.
    EXPECT_EQ(gl_main_runs, runs);
    // The flag must be down again once the selection has been handled.
    EXPECT_EQ(gl_GetCleanTokenRunning, 0);
  }
}

// ------------------------------------------------------------ result list

class ResultListRun : public WordInfoMirrors {
 protected:
  // cat is entered in the audio list and the setting is switched on before the base fixture
  // starts.
  void SetUp() override {
    d.setting("LOAD_AUDIO8", "1");
    d.list("b_english_ao8", {{"cat", "1"}}, {.packed = true});
    WordInfoMirrors::SetUp();
  }
  void report(std::u16string_view t) {
    // Notifications are off while the list is filled and coloured, so that the click is the first
    // thing that can start a run.
    const uint32_t mask = hBigReLeft->set_event_mask(0);
    hBigReLeft->set_text(t);
    ColorRangeOn(hBigReLeft, 0, -1, p::CFM_COLOR | p::CFM_BOLD, 0x2A00FF, p::CFE_BOLD);
    hBigReLeft->set_event_mask(mask);
  }
  // Only a caret position, not a range, and no release of the button. Moving the caret while the
  // button is down is enough to start the run.
  void click_list(long at) {
    static_cast<p::PaneCore*>(hBigReLeft)->send_input(p::WM_LBUTTONDOWN);
    hBigReLeft->set_selection({at, at});
  }
};

TEST_F(ResultListRun, AClickedWordIsExplainedWithoutBeingSpoken) {
  // Speech is switched on, so the silence checked below comes from the click itself and not from a
  // mode that is off.
  gl_TALKING_MODE = 1;
  report(u"cat -> cut\r");
  text(hBigReRight, u"a cat");
  struct Case {
    bool print_down;
    bool explained;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.print_down);
    // Decides only whether the translation is printed in the bottom pane. The word is marked in
    // the main text either way.
    gl_PRINT_DOWN = c.print_down;
    text(hBigReBot, u"");
    boxes.clear();
    // Offset 1 is inside the first cat of the list. In "a cat" the same word lies at 2 to 5, which
    // is the range expected next.
    click_list(1);
    EXPECT_EQ(p::ex_get_sel(hBigReRight), (p::CHARRANGE{2, 5})) << "the word is found in the text";
    const std::u16string bottom = p::get_text(hBigReBot);
    EXPECT_EQ(bottom.find(u"котка") != std::u16string::npos, c.explained) << u8(bottom);
    EXPECT_TRUE(boxes.calls.empty()) << "nothing asks to read the list aloud";
    // Both globals must be back at their resting values, or a later selection would be handled
    // differently.
    EXPECT_EQ(gl_say_word, 1);
    EXPECT_EQ(gl_GetCleanTokenRunning, 0);
  }
}

TEST_F(ResultListRun, AClickedWordGoesToTheWordEntryWindow) {
  ASSERT_NE(open_word_entry_window(hBig), 0u);
  report(u"cat -> cut\r");
  text(hBigReRight, u"a cat");
  // The caret stands between two letters, but the field receives the whole word around it.
  click_list(1);
  EXPECT_EQ(p::get_text(hInputRe1), u"cat");
}

}  // namespace
}  // namespace wb
