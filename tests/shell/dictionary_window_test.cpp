// The dictionary window on the in-memory host: its creation in each mode,
// the look-up fields (mirroring, the grave fix, the sentence box, the
// search log), clipboard capture and the tray, its commands and keys, and
// how the main window opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "base/folders.h"
#include "base/pane_helpers.h"
#include "base/run_state.h"
#include "base/window_switches.h"
#include "dictionary/popup_menus.h"
#include "shell/windows/dictionary/dictionary_menus.h"
#include "foundation/pane_output.h"
#include "shell/startup/clipboard_capture.h"
#include "shell/startup/shell_windows.h"
#include "shell/windows/dictionary/dictionary_commands.h"
#include "shell/windows/dictionary/dictionary_lookup.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_menus.h"
#include "speech/reading_run.h"
#include "tests/shell/dictionary_window_fixture.h"

namespace wb::testing_dictionary {
namespace {

namespace p = platform;

// Collects the captions of one menu level in order, without going into submenus. A separator
// contributes an empty string, so it still counts in a comparison.
std::vector<std::u16string> captions(const std::vector<p::MenuItem>& menus) {
  std::vector<std::u16string> out;
  for (const p::MenuItem& m : menus) out.push_back(m.caption);
  return out;
}

// The same for the ids of one level, where a separator shows as 0.
std::vector<int> ids(const std::vector<p::MenuItem>& menus) {
  std::vector<int> out;
  for (const p::MenuItem& m : menus) out.push_back(m.id);
  return out;
}

using DictionaryWindow = DictionaryWindowFixture;

// Checks the ordinary start: which menus and controls are there, the word counts in the label, the
// log in the dictionary pane and the field that is current.
TEST_F(DictionaryWindow, CreationOutsideMaintainerMode) {
  start();
  const std::vector<p::MenuItem> bar = windows.menu_bar(hMain);
  EXPECT_EQ(captions(bar), (std::vector<std::u16string>{u"Edit", u"View", u"Format", u"Tools", u"Help"}));
  EXPECT_EQ(ids(bar[1].items), (std::vector<int>{kItemShowMain, kItemShowLive}));
  EXPECT_TRUE(windows.is_visible(hMain));
  for (int id : {1064, 1044, 1052, 1051}) EXPECT_FALSE(windows.item_shown(hMain, id)) << id;
  for (int id : {1099, 1101, 1059, 1077, 1078, 1131, 1047, 1079, 1061}) EXPECT_TRUE(windows.item_shown(hMain, id)) << id;
  EXPECT_FALSE(windows.item_enabled(hMain, 1110)) << "the input file's browse button outside maintainer mode";
  const std::string label = cp1251::utf16_to_utf8(windows.item_text(hMain, kAddLabel));
  // The counts come from the nine rows of kEntries: "give_up" is the one with an underscore,
  // "dog-eared" the one with a hyphen, and seven plain words remain. Only the beginning of the
  // label is compared; what follows is left open.
  EXPECT_EQ(label.rfind("en_bg: 9 words, one 7, _ 1, - 1, ", 0), 0u) << label;
  // The file's CR LF pairs appear in the pane as single CRs, so the blank line shows as two in a
  // row.
  EXPECT_EQ(utf8(hAddReDictionary), "//RECENT SEARCHES:\r\rkitten\r");
  EXPECT_EQ(hReFocus, hAddReShort);
  EXPECT_TRUE(windows.tray_icon_shown());
  EXPECT_EQ(windows.item_text(hMain, 1171), u"изреч.");
  EXPECT_EQ(windows.item_text(hMain, 1124), u"\u00E0");
}

// Every row of the bar's Edit menu reads: the audio items, a colour band
// alone in the popups, are named there.
TEST(DictionaryMenuBar, EveryEditRowHasACaptionASubmenuOrIsASeparator) {
  PopupConditions c;
  c.english_audio = c.outside_speech = true;
  // The bar takes its Edit rows from the popup menus, so these must be built with both audio
  // conditions on before dictionary_menu_bar() is called. They are global and are therefore reset
  // at the end.
  context_menus(c);
  const std::vector<p::MenuItem> bar = dictionary_menu_bar(false);
  ASSERT_EQ(bar[0].caption, u"Edit");
  int audio = 0;
  for (const p::MenuItem& m : bar[0].items) {
    // A separator is recognised by having nothing at all: no id, caption, submenu or colour
    // swatches. A row with swatches but no caption is not one, and fails the check below.
    const bool separator = m.id == 0 && m.caption.empty() && m.items.empty() && m.swatches.empty();
    EXPECT_TRUE(separator || !m.caption.empty()) << m.id;
    audio += m.id == kPopupAudio || m.id == kPopupAudio2;
  }
  EXPECT_EQ(audio, 2);
  reset_popup_menus();
}

TEST_F(DictionaryWindow, MaintainerEditModeStartsWithInsertAndSwitchesBack) {
  maintainer();
  // Settings have to be made before start(), which writes them to the file the program reads.
  d.setting("START_DICTIONARY_EDIT_MODE", "1");
  start();
  EXPECT_EQ(windows.menu_bar(hMain).front().caption, u"Insert");
  EXPECT_EQ(windows.menu_item(hMain, kItemEditMode).caption, u"Switch to Normal Mode");
  EXPECT_TRUE(windows.item_shown(hMain, 1064));
  EXPECT_TRUE(windows.item_shown(hMain, kAddReShort2));
  EXPECT_EQ(utf8(hAddReShort2),
            "<drag and drop a file here>\r<input_tokens.txt if not empty loads automatically>");
  // The test never makes this file, so its presence shows that starting in edit mode creates it.
  EXPECT_TRUE(std::filesystem::exists(d.alt_dir() / "input_tokens.txt"));

  // "Go" of the edit mode lies clear of the buttons shown in both modes.
  const p::Rect go = windows.item_rect(hMain, 1049);
  for (int id : {1059, 1297, 1082, 1053}) {
    const p::Rect r = windows.item_rect(hMain, id);
    SCOPED_TRACE(id);
    // Two rectangles are apart when one ends before the other begins, either across or down.
    // Touching edges are accepted.
    EXPECT_TRUE(go.right <= r.left || r.right <= go.left || go.bottom <= r.top || r.bottom <= go.top);
  }

  // The same menu item switches both ways. Its caption names the mode it would switch to, so it
  // must change together with the controls.
  ASSERT_TRUE(windows.choose(hMain, kItemEditMode));
  EXPECT_EQ(windows.menu_bar(hMain).front().caption, u"Edit");
  EXPECT_EQ(windows.menu_item(hMain, kItemEditMode).caption, u"Switch to Dictionary Edit Mode");
  EXPECT_FALSE(windows.item_shown(hMain, 1064));
  EXPECT_FALSE(windows.item_shown(hMain, kAddReShort2));
}

// A hidden start must still build the menu bar and the panes, since the window can be shown later
// without being created again.
TEST_F(DictionaryWindow, HiddenAtStartYetComplete) {
  start_hidden();
  start();
  EXPECT_FALSE(windows.is_visible(hMain));
  EXPECT_EQ(windows.menu_bar(hMain).size(), 5u);
  EXPECT_NE(p::dialog_items().get_dlg_item(hMain, kAddReDictionary), 0u);
}

// The second text does not continue the first, which is what would write "dog" to the log if
// logging were on. That no file appears therefore shows that logging is off, and that the log is
// not created on demand.
TEST_F(DictionaryWindow, MissingSearchLogSwitchesLoggingOff) {
  start(false);
  EXPECT_EQ(nologfile_fg, 1);
  type(hAddReShort, "dog");
  p::set_text_ex(hAddReShort, u"cat", p::ST_DEFAULT);
  EXPECT_FALSE(std::filesystem::exists(d.alt_dir() / "search_log.txt"));
}

// The search log grows with every search: one of gigabytes is never read
// whole. The pane shows its last part (named in a box) and the searches
// are still logged.
TEST_F(DictionaryWindow, AnOvergrownSearchLogShowsItsLastPart) {
  const std::filesystem::path log = d.raw("alt/search_log.txt", "//RECENT SEARCHES:\r\n\r\nold\r\n");
  // The cast matters: 3 << 30 is 3,221,225,472 and does not fit a 32-bit int.
  std::filesystem::resize_file(log, std::uintmax_t{3} << 30);  // sparse: no room taken
  std::ofstream(log, std::ios::binary | std::ios::app) << "\r\nkitten\r\n";
  boxes.clear();
  // The fixture must not write its own log here, as that would replace the large one. The boxes
  // are emptied beforehand because the message comes during the start.
  start(false);
  EXPECT_EQ(nologfile_fg, 0);
  EXPECT_EQ(utf8(hAddReDictionary).find("kitten"), 0u);  // the last line only: the rest is the gap
  std::string said;
  for (const auto& call : boxes.calls) said += cp1251::utf16_to_utf8(call.text) + "\n";
  // Counts the exact message and expects it once; other boxes may appear, and their texts are
  // printed if the check fails.
  EXPECT_EQ(std::count_if(boxes.calls.begin(), boxes.calls.end(), [&](const auto& call) {
              return call.text == w(log.string()) + u" is larger than 4 MiB: only its last 4 MiB are read.";
            }),
            1)
      << said;
  // The ten bytes are those appended above: two line ends of two bytes each and the six letters of
  // "kitten". An unchanged size shows that the start neither trims nor rewrites the log.
  EXPECT_EQ(std::filesystem::file_size(log), (std::uintmax_t{3} << 30) + 10);
}

// ------------------------------------------------------------ look-up fields

TEST_F(DictionaryWindow, TypingAWordShowsItsNeighbourhoodAndEntry) {
  start();
  type(hAddReShort, "dog");
  const std::u16string list = hAddReDictionary->get_text();
  // The CRs on both sides make this match the whole row for "dog" and not the start of "dog-eared"
  // or "dogs".
  const size_t at = list.find(u"\rdog [dog] n куче\r");
  ASSERT_NE(at, std::u16string::npos) << "[" << utf8(hAddReDictionary) << "]";
  EXPECT_NE(list.find(u"dog-eared"), std::u16string::npos);
  // The match begins at the CR, so the key's first letter is one position further.
  EXPECT_EQ(hAddReDictionary->char_format_at(long(at + 1)).color, 0x2900FFu) << "the key is marked";
  EXPECT_NE(utf8(hAddReSaved).find("куче"), std::string::npos) << utf8(hAddReSaved);
  EXPECT_EQ(hAddReShort->get_selection(), (p::CHARRANGE{3, 3})) << "the caret survives the run";
  EXPECT_TRUE(windows.item_enabled(hMain, kAddBigTrans)) << "голям is live again after the run";
}

// A text without a Latin word is copied to the second field, less its leading blanks. One that
// holds a Latin word leaves that field alone, which shows here as empty because it is cleared
// before each case.
TEST_F(DictionaryWindow, MirroringOfTheLookUpField) {
  start();
  struct Case {
    std::string text;
    std::string mirrored;  // the copy field afterwards ("": left as it was)
  } cases[] = {
      {"мама", "мама"},
      {"  мама", "мама"},
      {"мама dog", ""},
      {"мама\"dog", ""},
      {"dog", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // With its events off, clearing the copy field does not count as a change by the user and
    // starts no look-up. The mask is put back before the step under test.
    hAddReShortCopy->set_event_mask(0);
    hAddReShortCopy->set_text(u"");
    hAddReShortCopy->set_event_mask(0x40A0001);
    p::set_text_ex(hAddReShort, w(c.text), p::ST_DEFAULT);
    EXPECT_EQ(utf8(hAddReShortCopy), c.mirrored);
  }
  // 1,023 Cyrillic letters are mirrored, 1,024 are not.
  std::string letters;
  // Each letter takes two bytes in this string but one unit in UTF-16, so the text is converted
  // before it is cut to 1,023.
  for (int i = 0; i < 1024; ++i) letters += "б";
  hAddReShortCopy->set_text(u"");
  p::set_text_ex(hAddReShort, w(letters), p::ST_DEFAULT);
  EXPECT_EQ(hAddReShortCopy->get_text(), u"");
  p::set_text_ex(hAddReShort, w(letters).substr(0, 1023), p::ST_DEFAULT);
  EXPECT_EQ(hAddReShortCopy->get_text(), w(letters).substr(0, 1023));
}

// Uses a word that the ordinary edition does mirror, so the empty copy field can only be due to
// the edition.
TEST_F(DictionaryWindow, SpellCheckerEditionNeverMirrors) {
  spell_checker_edition();
  start();
  p::set_text_ex(hAddReShort, u"мама", p::ST_DEFAULT);
  EXPECT_EQ(hAddReShortCopy->get_text(), u"");
}

// A look-up can start from the copy field too, and mirroring runs one way: the main field stays
// empty. The stored "є" is shown as "æ", and the list begins with "cat" because it is the first
// entry.
TEST_F(DictionaryWindow, TheCopyFieldRunsOnItsOwnText) {
  start();
  type(hAddReShortCopy, "cat");
  EXPECT_EQ(hAddReDictionary->get_text().find(u"cat [kæt]"), 0u) << utf8(hAddReDictionary);
  EXPECT_EQ(hAddReShort->get_text(), u"");
}

// An empty field ends the balloon but starts no new look-up, so the last list stays readable.
TEST_F(DictionaryWindow, EmptyingTheFieldTakesTheBalloonDownAndKeepsThePanes) {
  start();
  type(hAddReShort, "dog");
  windows.set_tray_balloon(hMain, kTrayIconId, u"куче");
  const std::u16string shown = hAddReDictionary->get_text();
  p::set_text_ex(hAddReShort, u"", p::ST_DEFAULT);
  EXPECT_EQ(windows.tray_balloon(), u"");
  EXPECT_EQ(hAddReDictionary->get_text(), shown);
}

// Ticking the box is not enough to run anything; the next change of the text is read as a
// sentence. Typing appends " cat" to "dog", and both words of "dog cat" are found.
TEST_F(DictionaryWindow, SentenceBoxMakesTheNextChangeASentenceRun) {
  start();
  type(hAddReShort, "dog");
  EXPECT_EQ(utf8(hAddReDictionary).find("words found"), std::string::npos);
  windows.click_check(hMain, kAddSentence);
  EXPECT_EQ(hAddSentence.checked, 1);
  type(hAddReShort, " cat");
  EXPECT_NE(utf8(hAddReDictionary).find("2 words found"), std::string::npos) << utf8(hAddReDictionary);
}

// A search is held back while it may still grow. "dog" is replaced by "dogs", which begins with
// it; "cat" does not continue "dogs", so "dogs" is written then. "cat" itself is still waiting and
// must not be in the file.
TEST_F(DictionaryWindow, AWordTypedLetterByLetterIsLoggedOnceInItsLongestForm) {
  start();
  const std::string before = log_file();
  for (const char* text : {"dog", "dogs", "cat"}) p::set_text_ex(hAddReShort, w(text), p::ST_DEFAULT);
  EXPECT_EQ(log_file(), before + "dogs\r\n");
}

// A Latin letter counts when it begins the text or follows a blank, tab, line end or quotation
// mark. After a Cyrillic word joined by a hyphen or a digit it does not, so "мама-dog" is still
// treated as Cyrillic.
TEST(LookupText, LatinWordRule) {
  const std::pair<std::string, bool> cases[] = {
      {"", false},           {"мама", false},       {"dog", true},           {" \tdog", true},
      {"мама dog", true},    {"мама\"dog", true},   {"мама“dog", true}, {"мама\tdog", true},
      {"мама\rdog", true},   {"мама\ndog", true},   {"мама-dog", false},     {"мама1dog", false},
  };
  for (const auto& [text, latin] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(holds_latin_word(cp1251::from_utf8(text)), latin);
  }
}

// The rule works on the little-endian bytes of the text. U+0438 U+0300 is 38 04 00 03, and only
// the first 0x38 within the first 2n bytes is tried. In "8" plus the pair, that first byte belongs
// to the digit, is not followed by the right bytes, and the pair behind it is not looked for.
TEST(LookupText, GraveFixByteRule) {
  const struct {
    std::u16string text;
    size_t n;
    bool fix;
  } cases[] = {
      {u"\u0438\u0300", 2, true},
      {u"\u0430\u0438\u0300", 3, true},
      {u"8\u0438\u0300", 3, false},        // '8' holds the first byte 0x38
      {u"\u3800\u0438\u0300", 3, false},   // a high byte 0x38 comes first
      {u"\u0438\u0430", 2, false},
      {u"\u0438", 1, false},
      {u"\u0430\u0438\u0300", 1, false},   // the byte lies past the first 2n bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(cp1251::utf16_to_utf8(c.text));
    EXPECT_EQ(grave_fix_needed(c.text, c.n), c.fix);
  }
}

// The text already contains the letter with its grave when it changes, so the fix runs during the
// change. It must leave the same characters behind and not empty the undo buffer.
TEST_F(DictionaryWindow, GraveFixKeepsTextSelectionAndUndo) {
  start();
  hAddReShort->replace_selection(u"\u0438\u0300 x", true);
  hAddReShort->set_selection({1, 1});
  p::set_text_ex(hAddReShort, u"\u0438\u0300 xy", p::ST_KEEPUNDO);
  EXPECT_EQ(hAddReShort->get_text(), u"\u0438\u0300 xy");
  EXPECT_TRUE(hAddReShort->can_undo());
}

// ------------------------------------------------------------ clipboard and tray

TEST_F(DictionaryWindow, CopiedWordIsLookedUpAndOwnCopiesAreNot) {
  start();
  windows.send(hMain, p::WM_ACTIVATE, p::WA_CLICKACTIVE);
  EXPECT_EQ(gl_SPELLING_MODE, 0);
  // Taken after the activation, so that the difference below counts just the flash for the copied
  // word.
  const int flashes = windows.flashes(hMain);
  clipboard.put_text_w(u"dog");
  on_clipboard_change();
  EXPECT_EQ(hAddReShort->get_text(), u"dog");
  EXPECT_NE(utf8(hAddReSaved).find("куче"), std::string::npos);
  EXPECT_EQ(windows.flashes(hMain), flashes + 1);

  // Being the program's own, this change is skipped and the field keeps "dog". The skip covers one
  // change only: "vase", put there from outside next, is looked up again.
  CopyToClipboard(u"cat");  // the program's own copy
  on_clipboard_change();
  EXPECT_EQ(hAddReShort->get_text(), u"dog");
  clipboard.put_text_w(u"vase");
  on_clipboard_change();
  EXPECT_EQ(hAddReShort->get_text(), u"vase");
}

TEST_F(DictionaryWindow, TrayClicksAndBalloon) {
  start();
  ASSERT_TRUE(windows.tray_icon_shown());
  // The right click toggles the window, so it is hidden first to make the first click the one that
  // shows it. The caption of button 1078 has to follow.
  windows.show_window(hMain, p::SW_HIDE);
  windows.tray_event(p::WM_RBUTTONDOWN);
  EXPECT_TRUE(windows.is_visible(hMain));
  EXPECT_EQ(windows.foreground(), hMain);
  EXPECT_EQ(windows.item_text(hMain, 1078), hide_main);
  windows.tray_event(p::WM_RBUTTONDOWN);
  EXPECT_FALSE(windows.is_visible(hMain));

  // The balloon text is taken from this global when the mouse moves over the icon. Of 300
  // characters 255 are shown, since the system's balloon field holds 256 with the closing zero.
  balloon = std::u16string(300, u'a');
  windows.tray_event(p::WM_MOUSEMOVE);
  EXPECT_EQ(windows.tray_balloon(), std::u16string(255, u'a'));

  // The left click belongs to the live window and creates it if it does not exist yet.
  windows.tray_event(p::WM_LBUTTONDOWN);
  ASSERT_NE(hLive, 0u);
  EXPECT_TRUE(windows.is_visible(hLive));
  EXPECT_EQ(windows.item_text(hMain, 1077), hide_live);
}

TEST_F(DictionaryWindow, WithoutATrayTheWindowSaysSoOnceAndStaysReachable) {
  // Has to be set before start(), which is when the icon is first tried.
  windows.set_tray_available(false);
  start();
  EXPECT_EQ(gl_icon_exists, 0);
  EXPECT_TRUE(windows.is_visible(hMain));
  const std::u16string label = windows.item_text(hMain, kAddLabel);
  EXPECT_NE(label.find(u"No system tray"), std::u16string::npos);
  // A second failed attempt must not add the notice to the label again, so the whole label is
  // compared with its earlier text.
  add_tray_icon();
  EXPECT_EQ(windows.item_text(hMain, kAddLabel), label) << "said once";
  // Hidden, it comes back through the live window.
  windows.command(hMain, 1078);
  EXPECT_FALSE(windows.is_visible(hMain));
}

// ------------------------------------------------------------ commands

TEST_F(DictionaryWindow, WebLookUpsTakeTheSelectionOrTheFirstWord) {
  // The placeholder appears twice, so the case for button 1167 shows that every occurrence is
  // replaced, not just the first.
  d.setting("LINK1", "https://example.org/?a=XXXXX&b=XXXXX");
  start();
  struct Case {
    const char* field;
    p::CHARRANGE sel;
    int button;
    const char16_t* url;
  } cases[] = {
      {"white house", {11, 11}, 1134, u"https://en.wikipedia.org/wiki/white"},
      {"white house", {0, 11}, 1134, u"https://en.wikipedia.org/wiki/white%20house"},
      {"give_up", {7, 7}, 1134, u"https://en.wikipedia.org/wiki/give%20up"},
      {"ки`тка", {0, 0}, 1161, u"https://bg.wikipedia.org/wiki/%D0%BA%D0%B8%60%D1%82%D0%BA%D0%B0"},
      {"don't", {0, 0}, 1133, u"https://en.wiktionary.org/wiki/don%27t"},
      {"cat", {0, 0}, 1163, u"https://www.google.com/search?&hl=en&q=%22cat%22&lr=lang_bg"},
      {"cat", {0, 0}, 1141, u"https://www.google.com/search?&hl=en&safe=off&q=%22cat%22+site%3Anytimes.com"},
      {"cat", {0, 0}, 1167, u"https://example.org/?a=cat&b=cat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    p::set_text_ex(hAddReShort, w(c.field), p::ST_DEFAULT);
    hAddReShort->set_selection(c.sel);
    hReFocus = hAddReShort;
    web.opened.clear();
    windows.command(hMain, c.button);
    ASSERT_EQ(web.opened.size(), 1u);
    EXPECT_EQ(web.opened[0].url, c.url);
  }
  // A selection of one or two characters elsewhere: the look-up field's first word.
  p::set_text_ex(hAddReShort, u"cat dog", p::ST_DEFAULT);
  // Two selected characters are too few to be a search. The fallback is the first word of the
  // look-up field, "cat", not the word around the selection.
  p::set_text_ex(hAddReShort3, u"xy zz", p::ST_DEFAULT);
  hAddReShort3->set_selection({0, 2});
  hReFocus = hAddReShort3;
  web.opened.clear();
  windows.command(hMain, 1134);
  ASSERT_EQ(web.opened.size(), 1u);
  EXPECT_EQ(web.opened[0].url, u"https://en.wikipedia.org/wiki/cat");
}

TEST_F(DictionaryWindow, WebLookUpRefusals) {
  start();
  // Changed in the option table after the start, so it takes effect without the settings file
  // being read again.
  OP[opt_row::LINK2].string_value = "";
  boxes.clear();
  // Blanks alone hold no first word, so the command asks for a selection and opens nothing.
  p::set_text_ex(hAddReShort, u"   ", p::ST_DEFAULT);
  hReFocus = hAddReShort;
  windows.command(hMain, 1134);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"Първо изберете текст!");
  p::set_text_ex(hAddReShort, u"cat", p::ST_DEFAULT);
  windows.command(hMain, 1140);  // LINK2 is empty
  ASSERT_EQ(boxes.calls.size(), 2u);
  EXPECT_EQ(boxes.calls[1].text, u"No link associated with this button, please put some link in settings.txt");
  EXPECT_TRUE(web.opened.empty());
}

TEST_F(DictionaryWindow, InsertionButtonsReplaceTheSelectionOfTheCurrentPane) {
  start();
  const std::pair<int, std::u16string> cases[] = {{1116, u"ab [] "}, {1117, u"ab () "}, {1120, u"ab (M)"},
                                                  {1123, u"ab; "},   {1129, u"ab\u0438\u0300"}};
  for (const auto& [button, text] : cases) {
    SCOPED_TRACE(button);
    // Each case starts again from "ab" with the caret at its end, so the expected text is "ab"
    // followed by exactly what the button inserts.
    hAddReShort3->set_text(u"ab");
    hAddReShort3->set_selection({2, 2});
    hReFocus = hAddReShort3;
    windows.command(hMain, button);
    EXPECT_EQ(hAddReShort3->get_text(), text);
  }
  EXPECT_EQ(hAddReShort3->get_selection().cpMin, 4) << "the caret stays inside the brackets";
}

// Esc works as a toggle: the first sets gl_cancel and the second clears it, so a cancel nobody
// used does not stop a later run.
TEST_F(DictionaryWindow, EscTwiceLeavesNoCancelAndF5WithoutTheMainWindowIsTheIpaButton) {
  start();
  windows.command(hMain, 40065);
  EXPECT_EQ(gl_cancel, 1);
  windows.command(hMain, 40065);
  EXPECT_EQ(gl_cancel, 0);
  EXPECT_EQ(hBig, 0u);
  hReFocus = hAddReShort;
  windows.command(hMain, 40027);
  EXPECT_EQ(hAddReShort->get_text(), u"\u028C") << "F5 without the main window is the IPA button";
}

TEST_F(DictionaryWindow, CopyToMainWindowOpensItWithAnEmptyField) {
  start();
  ASSERT_EQ(hBig, 0u);
  ASSERT_TRUE(windows.choose(hMain, kItemCopyToMain));
  ASSERT_NE(hBig, 0u);
  EXPECT_TRUE(windows.is_visible(hBig));
  EXPECT_TRUE(windows.item_checked(hBig, kBigActive));
  EXPECT_EQ(hBigReRight->get_text(), u"");
  // With the main window open, F5 runs its text and Esc shows in its label.
  const int runs = gl_main_runs;
  hBigReRight->replace_selection(u"котка", true);
  windows.command(hMain, 40027);
  EXPECT_GT(gl_main_runs, runs + 1);
  SetFocusWB(hAddReShort);  // Esc in the idle text pane is no cancel
  windows.command(hMain, 40065);
  EXPECT_EQ(windows.item_text(hBig, kBigLabelUp), u"(cancel)");
  windows.command(hMain, 40065);
  EXPECT_EQ(windows.item_text(hBig, kBigLabelUp), u"");
}

// Esc while a text is read aloud, in the text pane itself: the reading's
// stop request and its status text; the label 1276 stays as it was.
TEST_F(DictionaryWindow, EscWhileAReadingRunsStopsIt) {
  start();
  ASSERT_TRUE(windows.choose(hMain, kItemCopyToMain));
  ASSERT_NE(hBig, 0u);
  SetFocusWB(hBigReRight);
  // No reading is really going on; the flag alone makes Esc take the audio path. All three flags
  // are global and are cleared at the end for the tests that follow.
  fg_audio_running = 1;
  EXPECT_TRUE(windows.press_key(int(p::VK_ESCAPE)));
  EXPECT_EQ(gl_cancel_audio, 1);
  EXPECT_EQ(windows.item_text(hBig, kBigLabel), u"AUDIO CANCELED!");
  EXPECT_EQ(windows.item_text(hBig, kBigLabelUp), u"");
  fg_audio_running = gl_cancel_audio = gl_cancel = 0;
}

TEST_F(DictionaryWindow, MenusAndHelp) {
  // The file has to be in the start folder before the item is chosen. Only the end of the address
  // is compared, because that folder differs between runs.
  d.raw("help_bulgarian_verb_types.html", "<p>verbs</p>");
  start();
  const std::vector<p::MenuItem> bar = windows.menu_bar(hMain);
  EXPECT_TRUE(windows.menu_item(hMain, kItemFont).enabled);
  EXPECT_TRUE(windows.menu_item(hMain, kItemHelp).enabled);
  windows.choose(hMain, kItemHelpVerbs);
  ASSERT_EQ(web.opened.size(), 1u);
  EXPECT_TRUE(web.opened[0].url.ends_with(u"/help_bulgarian_verb_types.html"));
  windows.choose(hMain, kItemNewVersion);
  EXPECT_EQ(web.opened.back().url, u"https://www.google.com/search?&hl=en&q=%22wordbench+dictionary%22");
  boxes.clear();
  windows.choose(hMain, kItemCredits);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].caption, u"About");
  EXPECT_TRUE(boxes.calls[0].text.starts_with(u"Wordbench Dictionary"));
  // The search log again in the dictionary pane.
  type(hAddReShort, "dog");
  windows.choose(hMain, kItemShowSearchLog);
  EXPECT_EQ(utf8(hAddReDictionary), "//RECENT SEARCHES:\r\rkitten\r");
}

TEST_F(DictionaryWindow, RightClickOnMInsertsIntoThePreviousPane) {
  maintainer();
  d.setting("START_DICTIONARY_EDIT_MODE", "1");
  start();
  hAddReShort3->set_text(u"x");
  hAddReShort3->set_selection({1, 1});
  hReFocus = hAddReShort3;
  // Set by hand to the pane that was current before the click, which is where the insertion goes.
  // The point of the click lies one pixel inside the button, so the window can tell which control
  // was meant.
  hReFocusPrev = hAddReShort3;
  const p::Rect r = windows.item_client_on_screen(hMain, kAddM);
  windows.send(hMain, p::WM_CONTEXTMENU, 0, p::make_point(r.left + 1, r.top + 1));
  EXPECT_EQ(hAddReShort3->get_text(), u"x (M2)");
}

// ------------------------------------------------------------ from the main window

TEST_F(DictionaryWindow, MainWindowShowsAndHidesIt) {
  spell_checker_edition();
  start_hidden();
  start();
  ASSERT_NE(hBig, 0u);
  EXPECT_FALSE(windows.is_visible(hMain));
  ASSERT_TRUE(windows.menu_item(hBig, kItemDictionaryWindow).enabled);
  ASSERT_TRUE(windows.choose(hBig, kItemDictionaryWindow));
  EXPECT_TRUE(windows.is_visible(hMain));
  EXPECT_TRUE(windows.menu_item(hBig, kItemDictionaryWindow).checked);
  EXPECT_TRUE(windows.tray_icon_shown());
  ASSERT_TRUE(windows.choose(hBig, kItemDictionaryWindow));
  EXPECT_FALSE(windows.is_visible(hMain));
  EXPECT_FALSE(windows.tray_icon_shown());
  // A right click on "Редки думи" does the same.
  const p::Rect r = windows.item_client_on_screen(hBig, kBigColorRare);
  windows.send(hBig, p::WM_CONTEXTMENU, 0, p::make_point(r.left + 1, r.top + 1));
  EXPECT_TRUE(windows.is_visible(hMain));
  // Typing in the opened window looks the word up.
  type(hAddReShort, "cat");
  EXPECT_NE(utf8(hAddReSaved).find("котка"), std::string::npos) << utf8(hAddReSaved);
}

TEST_F(DictionaryWindow, DropsGoToTheMainWindowOrIntoTheField) {
  start();
  const std::filesystem::path file = d.raw("letter.txt", "dear cat");
  const std::filesystem::path words = d.raw("words.txt", "ice\r\ncream\r\n");
  // drop_files() belongs to the in-memory pane, so the pane is cast down without a check; this
  // holds only for panes made by that host.
  auto drop = [](Pane pane, const std::filesystem::path& f) {
    return static_cast<p::PaneCore*>(pane)->drop_files({cp1251::utf8_to_utf16(f.string())});
  };
  // Without the main window the file goes into the look-up field.
  ASSERT_TRUE(drop(hAddReShort, file));
  EXPECT_EQ(hAddReShort->get_text(), u"dear cat");
  // With it, into its text pane; its real-time and clipboard boxes go off.
  windows.choose(hMain, kItemCopyToMain);
  ASSERT_NE(hBig, 0u);
  windows.set_item_checked(hBig, kBigRealTime, true);
  // Both modes are switched on by hand so that the drop has something to switch off. Otherwise the
  // zeros below would prove nothing.
  gl_REAL_TIME = gl_TRANSLATE_CLIPBOARD = 1;
  // A text of its own in the field shows that the dropped file went elsewhere.
  p::set_text_ex(hAddReShort, u"kept", p::ST_DEFAULT);
  boxes.clear();
  boxes.answers.push_back(p::IDNO);  // the copied text is in no file: left when asked
  ASSERT_TRUE(drop(hAddReShort, file));
  EXPECT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(hBigReRight->get_text(), u"dear cat");
  EXPECT_EQ(hAddReShort->get_text(), u"kept");
  EXPECT_FALSE(windows.item_checked(hBig, kBigRealTime));
  EXPECT_EQ(gl_REAL_TIME, 0);
  EXPECT_EQ(gl_TRANSLATE_CLIPBOARD, 0);
  // The work list takes a dropped file whole.
  ASSERT_TRUE(drop(hAddReShort2, words));
  EXPECT_EQ(hAddReShort2->get_text(), u"ice\rcream\r");
}

// The list keeps its distance from the right edge and grows in height, while the look-up field
// takes up all of the added width. The old rectangles are read before the move, since the checks
// compare differences and not fixed positions.
TEST_F(DictionaryWindow, ResizingKeepsTheDictionaryPaneAtTheRightEdge) {
  start();
  const p::Rect client = windows.client_rect(hMain);
  const p::Rect list = windows.item_rect(hMain, kAddReDictionary);
  const p::Rect field = windows.item_rect(hMain, kAddReShort);
  const p::Rect window = windows.window_rect(hMain);
  windows.move_window(hMain, 0, 0, window.width() + 200, window.height() + 100);
  const p::Rect list2 = windows.item_rect(hMain, kAddReDictionary);
  EXPECT_EQ(client.right - list.right, windows.client_rect(hMain).right - list2.right);
  EXPECT_EQ(list2.height(), list.height() + 100);
  EXPECT_EQ(windows.item_rect(hMain, kAddReShort).width(), field.width() + 200);
  EXPECT_LE(windows.item_rect(hMain, kAddReShort).right, list2.left) << "the panes do not overlap";
  EXPECT_LE(windows.item_rect(hMain, kAddMultiHeadwords).right, windows.item_rect(hMain, kAddMultiDefinitions).left)
      << "the two \"multi\" buttons stand side by side";
}

TEST_F(DictionaryWindow, RightClickInTheFieldOpensTheTypeMenuOnlyInEditMode) {
  maintainer();
  d.setting("START_DICTIONARY_EDIT_MODE", "1");
  start();
  // The popups are told apart below by their number of items alone, so the test makes sense only
  // if these two numbers differ.
  ASSERT_NE(hMenuPopupBgType.size(), hMenuPopupEdit.size());
  const p::Rect r = windows.item_client_on_screen(hMain, kAddReShort);
  const std::intptr_t point = p::make_point(r.left + 2, r.top + 2);
  // Another pane is made current first, so that the right click has to move it to hReFocusPrev and
  // put the clicked field in its place.
  hReFocus = hAddReShort3;
  EXPECT_EQ(windows.send(hMain, p::WM_CONTEXTMENU, 0, point), 1);
  ASSERT_FALSE(windows.popups().empty());
  EXPECT_EQ(windows.popups().back().menu.size(), hMenuPopupBgType.size());
  EXPECT_EQ(hReFocus, hAddReShort);
  EXPECT_EQ(hReFocusPrev, hAddReShort3);
  windows.choose(hMain, kItemEditMode);  // the edit controls go
  EXPECT_EQ(windows.send(hMain, p::WM_CONTEXTMENU, 0, point), 1);
  EXPECT_EQ(windows.popups().back().menu.size(), hMenuPopupEdit.size());
}

// Goes through the three situations of the button: a caret without a selection gives advice, a
// selected word starts the search for a clip, and no current pane does nothing.
TEST_F(DictionaryWindow, ThePronounceButtonSpeaksTheSelectionOfTheCurrentPane) {
  start();
  EXPECT_TRUE(windows.item_enabled(hMain, kAddAudioButton));
  type(hAddReShort, "cat");
  hReFocus = hAddReShort;
  // Nothing selected: the user is told how.
  hAddReShort->set_selection({3, 3});
  boxes.clear();
  windows.command(hMain, kAddAudioButton);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"Първо изберете дума, като я кликнете два пъти, после натиснете бутона.");
  // A selected English word is looked up in the clip packs: the call's
  // lists are written in the data folder's "audio_opus".
  hAddReShort->set_selection({0, 3});
  windows.command(hMain, kAddAudioButton);
  EXPECT_TRUE(std::filesystem::exists(dir_alt / "audio_opus" / "___date.txt"));
  // The flag marks a call from this button and must be down again afterwards, or a later reading
  // would be taken for one.
  EXPECT_EQ(gl_from_audio_button, 0);
  // No current pane: nothing, outside maintainer mode.
  hReFocus = nullptr;
  boxes.clear();
  windows.command(hMain, kAddAudioButton);
  EXPECT_TRUE(boxes.calls.empty());
}

}  // namespace
}  // namespace wb::testing_dictionary
