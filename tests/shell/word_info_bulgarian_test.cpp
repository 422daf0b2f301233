// The Bulgarian side of the word information run: the search of every form
// of a word, and in maintainer mode the explanatory entries and the stress
// log fed from the info window's lower pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/handle_types.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "dictionary/info/info_texts.h"
#include "dictionary/info/word_info.h"
#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "morphology/word_forms.h"
#include "platform/event_pump.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "shell/windows/info/info_window.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "spelling/user_lists.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace lt = list_tables;
using testing_main::MainWindowFixture;

std::string u8(std::u16string_view s) { return cp1251::utf16_to_utf8(s); }
// The word tables are searched with cp1251 bytes, while the literals in these tests are UTF-8.
std::string cp(std::string_view utf8) { return cp1251::from_utf8(utf8); }
bool has(std::u16string_view text, std::u16string_view part) { return text.find(part) != std::u16string_view::npos; }

// One lemma and its type code per line. тиква is absent, and the cases that treat тиквите as an
// unknown word depend on that.
constexpr std::string_view kLemmas =
    "жена 41\nвода 41\nплета 145az\nкнига 41\nсело 54\nнов 76\nвилица 41\nлъжица 41\nчиния 41\n"
    "чаша 41\nмаса 41\nстол 1\nтаван 1\nпод 1\nстена 41\nпокрив 1\nград 1\nрека 41\nбългарски 78\n";

// Puts the dictionaries, lists and settings in place first, then lets the base fixture start, and
// sets the run's global switches last. The tests drive the run by selecting text with select() and
// read the result from the panes, the status line or the lists.
class WordInfoBulgarian : public MainWindowFixture {
 protected:
  void SetUp() override {
    d.raw("alt/bgtypes2/_a2.txt", make_lemma_file_a2(cp1251::from_utf8(kLemmas)));
    d.setting("LOAD_B_BULGARIAN", "1");
    d.list("b_bulgarian", {{"жена", std::nullopt}, {"жената", std::nullopt}, {"плета", std::nullopt}},
           {.packed = true});
    // The stress mark is part of the key. In the first value # and @ open separate lines of the
    // displayed entry, while a value without them follows its key on the same line.
    d.list("b_bulgarian_M",
           {{"жен`а", "# съпруга @ лице от женски пол"},
            {"пл`ета_СЕ2,", "сплитам се"},
            {"т`иква", "растение"},
            {"т`иквата", "(членувано)"}},
           {.packed = true});
    // The Bulgarian word is the value here, not the key, so each form of жена leads to a different
    // English word: жена to woman, жената to wife, жените to women. That shows which forms were
    // searched.
    d.list("c_c11", {{"wife", "жената"}, {"woman", "жена"}, {"women", "жените"}}, {.packed = true, .folder = "__c"});
    d.list_text(lt::kBulkRows[0].name, "001.001_A_wife. Жената спи.\n001.002_Women. Жените спят.\n",
                {.packed = true, .folder = "__c"});
    d.list("b_S_log2", {{"вода", "вод`а"}});
    // българсек shares the stem of the other three български forms but ends differently, and
    // рекички is the only other form there for рекичка. The bulk questions of the stress log tests
    // are built from these rows.
    d.list("b_bulgarian_corpus",
           {{"българсек", "1"}, {"българска", "9"}, {"българските", "8"}, {"българско", "7"}, {"река", "5"},
            {"рекички", "1"}},
           {.packed = true});
    MainWindowFixture::SetUp();
    gl_BIG_ACTIVE = 1;
    gl_PRINT_DOWN = 1;
    gl_first_log2 = 1;
  }
  // The switches are globals that outlive the fixture, so they are put back to 0 here or the next
  // test would start with them on. The info window is closed while the base fixture still stands.
  void TearDown() override {
    if (hInfo != 0 && windows.is_window(hInfo)) windows.send(hInfo, p::WM_CLOSE);
    gl_SEARCH_IN_C_BG = gl_SEARCH_ALL_BG_FORMS = gl_SEARCH_ALL_BG_VERB_FORMS = gl_SEARCH_IN_BULK_BG = 0;
    gl_cancel = 0;
    maintainer(false);
    MainWindowFixture::TearDown();
  }
  // Fills a pane without the change notification, so the new text does not count as typing.
  // set_event_mask() returns the previous mask, which is put back afterwards.
  void text(Pane pane, std::u16string_view t) {
    const uint32_t mask = pane->set_event_mask(pane->event_mask() & ~uint32_t(p::ENM_CHANGE));
    pane->set_text(t);
    pane->set_event_mask(mask);
  }
  // Sets the selection between a button press and a release, as a user dragging the mouse would.
  // The range is half open: 0 to 4 covers the four letters of жена.
  void select(Pane pane, long from, long to) {
    static_cast<p::PaneCore*>(pane)->send_input(p::WM_LBUTTONDOWN);
    pane->set_selection({from, to});
    static_cast<p::PaneCore*>(pane)->send_input(p::WM_LBUTTONUP);
  }
  void select_word(std::u16string_view word) {
    text(hBigReRight, word);
    // Collapsing the selection first makes the next one a real change, even when the same range
    // was selected before.
    select(hBigReRight, 0, 0);
    select(hBigReRight, 0, long(word.size()));
  }
  void open_info() {
    windows.command(hBig, kBigInfo);
    // A failed ASSERT leaves only this helper. The calling test goes on and would then use panes
    // of a window that is not there.
    ASSERT_NE(hInfo, 0u);
  }
  std::u16string status() { return windows.item_text(hBig, kBigStatusLine); }
};

// ------------------------------------------------------------ every form

TEST_F(WordInfoBulgarian, TheFormsSearchedForAWordAreItsParadigmsWithoutRepeatsOrLaterVerbForms) {
  // Returns the forms in the order in which they are searched, converted to UTF-8 for comparison.
  // The flag asks for the later verb forms too.
  auto forms = [](const char* word, bool verbs) {
    std::vector<std::string> out;
    for (const ParadigmForm& f : searched_bg_forms(cp(word).c_str(), verbs)) out.push_back(cp1251::to_utf8(f.form));
    return out;
  };
  EXPECT_EQ(forms("жена", false), (std::vector<std::string>{"жената", "жени", "жените"}));
  // The word asked for is left out of its own list, and an inflected word is traced to its lemma
  // first: жените gives жена, жената and жени, but not жените.
  EXPECT_EQ(forms("жените", false), (std::vector<std::string>{"жена", "жената", "жени"}));
  // A verb: the present, the aorist (its repeated slots left out) and the
  // four base forms of the participles.
  EXPECT_EQ(forms("плета", false),
            (std::vector<std::string>{"плетеш", "плете", "плетем", "плетете", "плетат", "плетох", "плетохме",
                                      "плетохте", "плетоха", "плел", "плетен", "плетящ", "плетейки"}));
  // With the flag set the imperfect comes in as well, so плетях must be there, although the list
  // without the flag does not hold it.
  const std::vector<std::string> all = forms("плета", true);
  EXPECT_GT(all.size(), 30u);
  EXPECT_NE(std::find(all.begin(), all.end(), "плетях"), all.end());
  EXPECT_EQ(std::find(all.begin(), all.end(), "плетялия"), all.end()) << "a slot never made is left out";
  EXPECT_TRUE(forms("тиквите", false).empty()) << "an unknown word";
}

// With the form search off, жена finds only its own row, woman. With it on, жената adds wife and
// жените adds women. The status line reports the end of the walk through the forms, so it stays
// empty when there are none to walk.
TEST_F(WordInfoBulgarian, EveryFormIsLookedUpInTheTranslationSetsWhenAsked) {
  gl_SEARCH_IN_C_BG = 1;
  struct Case {
    bool all;
    std::u16string word;
    std::vector<std::u16string> shown, not_shown;
    std::u16string status;
  } cases[] = {
      {false, u"жена", {u"woman"}, {u"wife", u"women"}, u""},
      {true, u"жена", {u"woman", u"wife", u"women"}, {}, u"Done!"},
      {true, u"женаа", {}, {u"wife", u"women"}, u""},  // unknown: no forms, no "Done!"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(u8(c.word));
    gl_SEARCH_ALL_BG_FORMS = c.all;
    // The second case leaves "Done!" in the status line, and the third expects it empty, so the
    // line is cleared before each selection.
    windows.set_item_text(hBig, kBigStatusLine, u"");
    select_word(c.word);
    const std::u16string report = p::get_text(hBigReBot);
    for (const std::u16string& s : c.shown) EXPECT_TRUE(has(report, s)) << u8(s) << "\n" << u8(report);
    for (const std::u16string& s : c.not_shown) EXPECT_FALSE(has(report, s)) << u8(s);
    EXPECT_EQ(status(), c.status);
  }
}

TEST_F(WordInfoBulgarian, EscDuringTheSearchOfAFormEndsTheWalk) {
  gl_SEARCH_IN_C_BG = gl_SEARCH_ALL_BG_FORMS = 1;
  // Esc is pressed while the first other form is being searched.
  p::MemoryEventPump& pump = p::default_event_pump();
  // Declared before it is assigned because the lambda posts itself again and needs the variable to
  // exist. It keeps returning to the queue until the status line names жената, and then sends the
  // cancel command from inside the running search.
  std::function<void()> esc_in_form;
  esc_in_form = [&] {
    if (has(p::status_labels().text(hBig, kBigStatusLine), u"жената")) {
      windows.command(hBig, kCancelCommand);
      return;
    }
    pump.post(esc_in_form);
  };
  pump.post(esc_in_form);
  select_word(u"жена");
  // A copy still waiting in the queue would refer to the local variables of this test, so the
  // queue is emptied before they go out of scope.
  pump.clear();
  const std::u16string report = p::get_text(hBigReBot);
  // woman comes from жена itself, which is searched before its forms. women could come only from
  // жените, which lies behind жената in the order of the walk.
  EXPECT_TRUE(has(report, u"woman")) << u8(report);
  EXPECT_FALSE(has(report, u"women")) << "the walk stopped before жените";
  EXPECT_NE(status(), u"Done!");
  gl_cancel = 0;
}

TEST_F(WordInfoBulgarian, EveryFormIsLookedUpInTheCorpusWhenAsked) {
  open_info();
  gl_SEARCH_IN_BULK_BG = 1;
  struct Case {
    bool all;
    bool forms_shown;
  } cases[] = {{false, false}, {true, true}};
  // Neither sentence of the bulk text has жена as a word of its own, only Жената and Жените. With
  // the form search off no example is found, and with it on both sentences appear under the
  // heading for forms.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.all);
    gl_SEARCH_ALL_BG_FORMS = c.all;
    select_word(u"жена");
    const std::u16string examples = p::get_text(hBigReBot);
    EXPECT_EQ(has(examples, u"-------google citations (form) ------"), c.forms_shown) << u8(examples);
    EXPECT_EQ(has(examples, u"Жените спят"), c.forms_shown) << u8(examples);
    EXPECT_EQ(has(examples, u"Жената спи"), c.forms_shown) << u8(examples);
    if (c.all) {
      EXPECT_EQ(status(), u"Done!");
    }
  }
}

// ------------------------------------------------------------ explanatory

TEST_F(WordInfoBulgarian, TheMaintainerSeesTheExplanatoryEntriesOfAWordsLemmas) {
  open_info();
  maintainer(true);
  struct Case {
    const char* what;
    std::u16string word;
    std::u16string shown;  // the start of the info window's upper pane
  } cases[] = {
      {"the lemma stressed on its second vowel", u"жената",
       u"тълковен:\rжен`а\r# съпруга\r@ лице от женски пол\r\r"},
      {"a reflexive key", u"плета", u"тълковен:\rпл`ета_СЕ2, сплитам се\r\r"},
      {"an unknown word: its guessed forms", u"тиквите",
       u"тълковен:\rт`иква растение\r\rтълковен (друга лема):\rт`иквата (членувано)\r\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // жената and плета reach their entries through the lemma list. тиквите has no lemma there, so
    // guessed forms are tried, and the second one found gets the heading for another lemma.
    select_word(c.word);
    const std::u16string top = p::get_text(hInfoReTop);
    // Only the start of the pane is compared, because other reports may follow the explanatory
    // entries.
    EXPECT_EQ(top.substr(0, c.shown.size()), c.shown) << u8(top);
    // The same in the main window's bottom pane.
    EXPECT_EQ(p::get_text(hBigReBot).substr(0, c.shown.size()), c.shown) << u8(p::get_text(hBigReBot));
    // The heading grey, the key highlighted.
    EXPECT_EQ(hInfoReTop->char_format_at(0).color, 0x878787u);
    // The heading takes offsets 0 to 8 and its line break offset 9, so the key begins at 10 and
    // offset 11 is its second character in all three cases.
    EXPECT_EQ(hInfoReTop->char_format_at(11).color, 0xFF00ABu);
  }
}

TEST_F(WordInfoBulgarian, NoExplanatoryEntriesWhileEscIsSetOrOutsideMaintainerMode) {
  open_info();
  struct Case {
    bool maintainer, cancel;
  } cases[] = {{true, true}, {false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cancel);
    maintainer(c.maintainer);
    select_word(u"жената");
    // Esc is set only after the word has been selected once. In the first case that selection may
    // fill the pane with entries, so the second one must also clear them away.
    gl_cancel = c.cancel;
    select(hBigReRight, 0, 0);
    // жената has six letters, so this selects the whole word again.
    select(hBigReRight, 0, 6);
    gl_cancel = 0;
    EXPECT_FALSE(has(p::get_text(hInfoReTop), u"тълковен")) << u8(p::get_text(hInfoReTop));
  }
}

// ------------------------------------------------------------ stress log

class StressLog : public WordInfoBulgarian {
 protected:
  // The info window has to be open before lower() can write into its bottom pane, and the log is
  // fed in maintainer mode.
  void SetUp() override {
    WordInfoBulgarian::SetUp();
    open_info();
    maintainer(true);
  }
  // The lower pane holds the text; `grey` is coloured as a guessed stress.
  void lower(std::u16string_view t, std::u16string_view grey, p::COLORREF colour = 0x797979) {
    text(hInfoReBot, t);
    // The grey part must occur in the text. find() would otherwise return npos, and the range
    // computed from it would be meaningless.
    const long at = long(t.find(grey));
    // The colour is set before the selection, because the run started by the selection reads it to
    // decide whether the stress is a guessed one.
    ColorRangeOn(hInfoReBot, at, at + long(grey.size()), p::CFM_COLOR | p::CFM_BOLD, colour, 0);
    select(hInfoReBot, 0, 0);
    select(hInfoReBot, at, at + long(grey.size()));
  }
  // Gives the stressed form stored in the log for a plain word, or an empty string both when the
  // word is missing and when it has no value.
  std::string logged(const char* word) {
    const WordPair* w = find_in_b(lt::b_list_row("b_S_log2"), cp(word).c_str());
    return w && w->value.get() ? cp1251::to_utf8(w->value.get()) : "";
  }
  std::vector<std::string> asked() {
    std::vector<std::string> out;
    for (const auto& c : boxes.calls) out.push_back(u8(c.text));
    return out;
  }
};

TEST_F(StressLog, AShortFormIsStoredAndNothingMoreIsAsked) {
  lower(u"река: р`ека рекички", u"р`ека");
  EXPECT_EQ(logged("река"), "р`ека");
  // The message after << is evaluated only when the check fails, and then there is at least one
  // call to show.
  EXPECT_TRUE(boxes.calls.empty()) << asked()[0];
  // р`ека starts at offset 6, after "река: ", so offset 7 lies inside it. The new lighter grey
  // marks the word as stored.
  const p::CharFormat f = hInfoReBot->char_format_at(7);
  EXPECT_EQ(f.color, 0xC3C3C3u);
  EXPECT_TRUE(f.effects & p::CFE_BOLD);
}

TEST_F(StressLog, OnlyAGuessedGreyStressInTheLowerPaneIsStored) {
  // The same word in the same pane is stored in the next tests, where it is grey. Here it is
  // black, so the colour alone makes the difference.
  lower(u"бълг`арски", u"бълг`арски", 0x000000);
  EXPECT_EQ(logged("български"), "");
  EXPECT_TRUE(boxes.calls.empty());
  // The upper pane explains the same selection without storing it.
  text(hInfoReTop, u"бълг`арски");
  // The ten characters are the whole word, its stress mark included.
  select(hInfoReTop, 0, 10);
  EXPECT_EQ(logged("български"), "");
}

// The -ски forms of the corpus are offered in bulk, a form of another
// ending class is only shown.
const std::string kBulk =
    "бълг`арски\r\n\r\nBULK to log2:\r\n\r\nбълг`арска\r\nбълг`арските\r\nбълг`арско\r\n"
    "\r\nMORE:\r\nбълг`арсек\r\n";

// Yes stores every form listed under BULK at once. The mark goes to the same place as in the
// selected word, so българска is logged as бълг`арска. The form under MORE is shown but not
// stored.
TEST_F(StressLog, TheOtherCorpusFormsOfTheClassAreOfferedInBulk) {
  boxes.answers = {p::IDYES};
  lower(u"бълг`арски", u"бълг`арски");
  EXPECT_EQ(logged("български"), "бълг`арски");
  // An ASSERT, because the next lines index the recorded calls.
  ASSERT_EQ(boxes.calls.size(), 1u) << asked()[0];
  EXPECT_EQ(asked()[0], kBulk);
  EXPECT_EQ(u8(boxes.calls[0].caption), "Add BULK?");
  EXPECT_EQ(logged("българска"), "бълг`арска");
  EXPECT_EQ(logged("българските"), "бълг`арските");
  EXPECT_EQ(logged("българско"), "бълг`арско");
  EXPECT_EQ(logged("българсек"), "") << "another ending class";
}

TEST_F(StressLog, AfterNoEachFormIsConfirmedOnItsOwn) {
  // The first No answers the bulk question, and the other three answers go to българска,
  // българските and българско in turn. The middle one is therefore the form that stays out of the
  // log.
  boxes.answers = {p::IDNO, p::IDYES, p::IDNO, p::IDYES};
  lower(u"бълг`арски", u"бълг`арски");
  const std::vector<std::string> want = {
      kBulk, "българска бълг`арска", "българските бълг`арските", "българско бълг`арско"};
  EXPECT_EQ(asked(), want);
  EXPECT_EQ(logged("българска"), "бълг`арска");
  EXPECT_EQ(logged("българските"), "");
  EXPECT_EQ(logged("българско"), "бълг`арско");
}

// With one form in the list, No already settles it, so no second question follows and one answer
// is enough.
TEST_F(StressLog, NoWithASingleFormListedStoresNothingMore) {
  boxes.answers = {p::IDNO};
  lower(u"р`екичка", u"р`екичка");
  EXPECT_EQ(logged("рекичка"), "р`екичка");
  EXPECT_EQ(asked(), (std::vector<std::string>{"р`екичка\r\n\r\nBULK to log2:\r\n\r\nр`екички\r\n"}));
  EXPECT_EQ(logged("рекички"), "");
}

// Cancel differs from No in that the forms are not asked about one by one. The selected word is
// logged whatever the answer is.
TEST_F(StressLog, CancelStoresOnlyTheSelectedForm) {
  boxes.answers = {p::IDCANCEL};
  lower(u"бълг`арски", u"бълг`арски");
  EXPECT_EQ(logged("български"), "бълг`арски");
  EXPECT_EQ(logged("българска"), "");
  EXPECT_EQ(boxes.calls.size(), 1u);
}

}  // namespace
}  // namespace wb
