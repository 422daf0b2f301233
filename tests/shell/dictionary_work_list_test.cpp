// The dictionary window's work list ("+word", "+", "restore", "prev.",
// "clr2", "clr", the auto-link boxes) and its "multi" text searches.
#include <gtest/gtest.h>

#include <algorithm>

#include "shell/windows/dictionary/dictionary_search.h"
#include "shell/windows/curation/work_list.h"
#include "tests/shell/dictionary_window_fixture.h"

namespace wb::testing_dictionary {
namespace {

namespace p = platform;

// Drives the dictionary window through its button commands and compares what the panes, the
// clipboard, the opened links and the message boxes hold afterwards. The WorkList tests fill
// hAddReShort2; a take moves the first line, or just its first word, into hAddReShort and puts
// that first word into hAddReShortCopy and the clipboard. The TextSearch tests fill
// hAddReShortCopy, run a search and read the result and its colours back from hAddReDictionary.
// One window lives through a whole test, so panes and recorders such as web.opened keep earlier
// contents until they are overwritten or cleared.
class WorkList : public DictionaryWindowFixture {
 protected:
  void SetUp() override {
    // XXXXX marks where the taken entry goes: ice_cream opens find?q=ice%20cream in AutoLinkBoxes.
    d.setting("LINKAUTO1", "https://example.org/find?q=XXXXX");
    start();
  }
  void list(std::string_view text) { p::set_text_ex(hAddReShort2, w(text), p::ST_DEFAULT); }
  std::u16string clipboard_text() {
    auto it = clipboard.stored().find(p::CF_UNICODETEXT);
    return it == clipboard.stored().end() ? u"" : p::block_text_w(it->second);
  }
};

// A take removes the whole first line from the list, even when only its word is wanted: "ice cream
// [x] y" with kAddAddWord gives the entry "ice" and leaves "next\r", the pane holding \r for \r\n.
// With kAddAddLine the entry is the line with its blanks trimmed and made single, but the copy is
// still the first word.
TEST_F(WorkList, TakingALine) {
  struct Case {
    const char* list;
    int button;
    const char* entry;
    const char* copy;
    const char* rest;
  } cases[] = {
      {"ice cream [x] y\r\nnext\r\n", kAddAddWord, "ice", "ice", "next\r"},
      {"ice cream [x] y\r\nnext\r\n", kAddAddLine, "ice cream [x] y", "ice", "next\r"},
      {"single", kAddAddWord, "single", "single", ""},
      {"single", kAddAddLine, "single", "single", ""},
      {"  two   blanks  here\r\n", kAddAddLine, "two blanks here", "two", ""},
      {"фон [фєн]\r\n", kAddAddLine, "фон [фæн]", "фон", ""},  // the display mapping
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    list(c.list);
    windows.command(hMain, c.button);
    EXPECT_EQ(utf8(hAddReShort), c.entry);
    EXPECT_EQ(utf8(hAddReShortCopy), c.copy);
    EXPECT_EQ(utf8(hAddReShort2), c.rest);
    EXPECT_EQ(clipboard_text(), w(c.copy));
    EXPECT_EQ(fg_from_add, 0);
  }
}

// The order of the commands is the test. After one take, prev. goes back to the empty entry that
// came before it, and restore brings "first line" again; after the second take, prev. gives "first
// line".
TEST_F(WorkList, RestoreAndPrevious) {
  windows.command(hMain, kAddPrevious);
  EXPECT_EQ(hAddReShort->get_text(), u"") << "nothing was taken before";
  list("first line\r\nsecond\r\n");
  windows.command(hMain, kAddAddLine);
  windows.command(hMain, kAddPrevious);
  EXPECT_EQ(hAddReShort->get_text(), u"") << "prev. right after the first take";
  windows.command(hMain, kAddRestore);
  EXPECT_EQ(hAddReShort->get_text(), u"first line");
  windows.command(hMain, kAddAddLine);
  windows.command(hMain, kAddPrevious);
  EXPECT_EQ(hAddReShort->get_text(), u"first line");
  EXPECT_EQ(clipboard_text(), u"first");
  // Going back does not swap the two globals: the last take stays in the first, the take before it
  // in the second.
  EXPECT_EQ(glob_one_copyW, u"second");
  EXPECT_EQ(glob_previous_one_copyW, u"first");
  EXPECT_EQ(utf8(hAddReShort2), "") << "restore and prev. leave the list alone";
}

// The addresses are compared as a list, so their number and order count too. The form of the entry
// depends on the boxes: kAddAutoGoogleBg alone sends ice_cream, but together with the other four
// it sends ice%20cream.
TEST_F(WorkList, AutoLinkBoxes) {
  struct Case {
    std::vector<int> boxes;
    std::vector<std::u16string> urls;
  } cases[] = {
      {{}, {}},
      {{kAddAutoGoogle}, {u"https://www.google.com/search?&hl=en&q=%22ice%20cream%22"}},
      {{kAddAutoGoogleBg}, {u"https://www.google.com/search?&hl=en&q=ice_cream&lr=lang_bg"}},
      {{kAddAutoOneLook, kAddAutoWiktionary, kAddAutoGoogle, kAddAutoGoogleBg, kAddAutoE},
       {u"https://www.onelook.com/?w=ice_cream", u"https://en.wiktionary.org/wiki/ice_cream",
        u"https://www.google.com/search?&hl=en&q=%22ice%20cream%22",
        u"https://www.google.com/search?&hl=en&q=ice%20cream&lr=lang_bg",
        u"https://example.org/find?q=ice%20cream"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boxes.size());
    // Boxes outside the case are unticked as well, since those ticked by the case before would
    // still open their links.
    for (int box : {kAddAutoOneLook, kAddAutoWiktionary, kAddAutoGoogle, kAddAutoGoogleBg, kAddAutoE})
      windows.set_item_checked(hMain, box, std::find(c.boxes.begin(), c.boxes.end(), box) != c.boxes.end());
    web.opened.clear();
    // Starts the focus on another pane, so the check below shows that the take moved it.
    hReFocus = hAddReShort3;
    list("ice_cream\r\n");
    windows.command(hMain, kAddAddWord);
    std::vector<std::u16string> urls;
    for (const auto& o : web.opened) urls.push_back(o.url);
    EXPECT_EQ(urls, c.urls);
    EXPECT_EQ(hReFocus, hAddReShort);
  }
}

using AutoLinkE = DictionaryWindowFixture;

// Uses the plain fixture because WorkList::SetUp would already have started the window with a
// template that has the marker. The word is still taken, only no link opens.
TEST_F(AutoLinkE, TemplateWithoutMarkerOpensNothing) {
  d.setting("LINKAUTO1", "https://example.org/");
  start();
  windows.set_item_checked(hMain, kAddAutoE, true);
  p::set_text_ex(hAddReShort2, u"cat\r\n", p::ST_DEFAULT);
  windows.command(hMain, kAddAddWord);
  EXPECT_TRUE(web.opened.empty());
  EXPECT_EQ(hAddReShort->get_text(), u"cat");
}

// The limit applies to what is taken, not to the line in the list: 1100 letters are refused with
// one box, while "a" in front of the same 1100 letters can be taken as a word.
TEST_F(WorkList, OverlongLineIsRefusedAndStays) {
  const std::string line(1100, 'a');
  list(line + "\r\nnext\r\n");
  // A known entry tells a refusal that leaves the pane alone from one that empties it.
  p::set_text_ex(hAddReShort, u"kept", p::ST_DEFAULT);
  boxes.clear();
  windows.command(hMain, kAddAddLine);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(utf8(hAddReShort2), line + "\rnext\r");
  EXPECT_EQ(hAddReShort->get_text(), u"kept");
  // Its first word alone fits when it is short.
  list("a " + line + "\r\n");
  windows.command(hMain, kAddAddWord);
  EXPECT_EQ(hAddReShort->get_text(), u"a");
}

TEST_F(WorkList, ClearCommands) {
  p::set_text_ex(hAddReShort, u"ice cream  x", p::ST_DEFAULT);
  // Cuts the entry down to its first word; kAddClear below empties the list, the entry and the
  // other panes together with the label.
  windows.command(hMain, kAddClearShort2);
  EXPECT_EQ(hAddReShort->get_text(), u"ice");
  EXPECT_EQ(hReFocus, hAddReShort);
  list("x\r\n");
  p::set_text_ex(hAddReSaved, u"def", p::ST_DEFAULT);
  windows.command(hMain, kAddClear);
  for (Pane pane : {hAddReShort, hAddReShort2, hAddReShort3, hAddReShortCopy, hAddReDictionary, hAddReSaved,
                    hAddReHyphen, hAddReLong, hAddReBg})
    EXPECT_EQ(pane->get_text(), u"");
  EXPECT_EQ(windows.item_text(hMain, kAddLabel), u"");
}

// Button 1077 and the menu item switch the same window, so both captions must change together.
// Button 1078 then hides the main window, and the caption is read from the live window although
// that one is hidden by now.
TEST_F(WorkList, ShowLiveAndHideMain) {
  windows.command(hMain, 1077);
  ASSERT_NE(hLive, 0u);
  EXPECT_TRUE(windows.is_visible(hLive));
  EXPECT_EQ(windows.item_text(hMain, 1077), hide_live);
  EXPECT_EQ(windows.menu_item(hMain, kItemShowLive).caption, hide_live);
  windows.choose(hMain, kItemShowLive);
  EXPECT_FALSE(windows.is_visible(hLive));
  windows.command(hMain, 1078);
  EXPECT_FALSE(windows.is_visible(hMain));
  EXPECT_EQ(windows.item_text(hLive, kLiveMainButton), show_main);
}

// ------------------------------------------------------------ text search

std::string visible(std::string s) {
  // A bare \r printed in a failure message would send the terminal back to the start of the line
  // and overwrite the text.
  std::replace(s.begin(), s.end(), '\r', '|');
  return s;
}

class TextSearch : public DictionaryWindowFixture {
 protected:
  void SetUp() override { start(); }
  // The copy field's text, set without a look-up.
  void search_for(std::string_view text, int button) {
    // With the mask at 0 the pane reports no change; the old mask returns before the command runs.
    const std::uint32_t mask = hAddReShortCopy->set_event_mask(0);
    hAddReShortCopy->set_text(w(text));
    hAddReShortCopy->set_event_mask(mask);
    windows.command(hMain, button);
  }
  // Every occurrence of the word in the pane: its colour when the whole
  // occurrence is bold in one colour, else 1.
  std::vector<p::COLORREF> marks(std::u16string_view word) {
    std::vector<p::COLORREF> out;
    const std::u16string text = hAddReDictionary->get_text();
    // The search for the word is case-sensitive, so callers pass it as the pane shows it, not as
    // it was typed into the search.
    for (size_t at = text.find(word); at != std::u16string::npos; at = text.find(word, at + 1)) {
      p::COLORREF c = hAddReDictionary->char_format_at(long(at)).color;
      for (size_t i = 0; i < word.size(); ++i) {
        const p::CharFormat f = hAddReDictionary->char_format_at(long(at + i));
        // One wrong character spoils the occurrence, because c then stays 1 for the rest of the
        // word.
        if (f.color != c || !(f.effects & p::CFE_BOLD)) c = 1;
      }
      out.push_back(c);
    }
    return out;
  }
};

// Three letters are dropped without a box, while an empty field brings one; four letters, as in
// "ваза" below, do search. The pane keeps its old text both times.
TEST_F(TextSearch, ShortOrEmptyTextSearchesNothing) {
  p::set_text_ex(hAddReDictionary, u"as it was", p::ST_DEFAULT);
  boxes.clear();
  search_for("кот", kAddMultiDefinitions);
  EXPECT_EQ(hAddReDictionary->get_text(), u"as it was");
  EXPECT_TRUE(boxes.calls.empty());
  search_for("", kAddMultiDefinitions);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"The search box is empty, enter some string and try again");
  EXPECT_EQ(hAddReDictionary->get_text(), u"as it was");
}

// The two numbers differ because both occurrences of "котка" stand in the one entry for "cat".
TEST_F(TextSearch, DefinitionsIgnoreCaseAndCountEachOccurrence) {
  search_for("КОТКА", kAddMultiDefinitions);
  const std::string shown = utf8(hAddReDictionary);
  EXPECT_EQ(shown.rfind("cat [kæt] ", 0), 0u) << shown;
  EXPECT_NE(shown.find("\r\rDONE, 2 found in 1 headwords\r\r"), std::string::npos) << shown;
  EXPECT_EQ(marks(u"котка"), (std::vector<p::COLORREF>{kSearchRed, kSearchRed}));
  // The offset is measured after conversion by w(), since æ takes two bytes in UTF-8 but one
  // position in the pane.
  EXPECT_EQ(hAddReDictionary->char_format_at(long(w("cat [kæt] ").size())).effects & p::CFE_BOLD, 0u);
}

// The stressed и is shown as two characters, the letter and U+0300, ahead of the second "ваза". A
// position that counted it as one would colour a character too early, and marks() would give 1.
TEST_F(TextSearch, HighlightsSitOnTheShownCharactersAfterStressedVowels) {
  search_for("ваза", kAddMultiDefinitions);
  EXPECT_NE(utf8(hAddReDictionary).find("vase n ваза, с\u0438\u0300пова ваза\r"), std::string::npos)
      << utf8(hAddReDictionary);
  EXPECT_EQ(marks(u"ваза"), (std::vector<p::COLORREF>{kSearchRed, kSearchRed}));
}

TEST_F(TextSearch, HeadwordsRedWhenExactBlueWhenLonger) {
  search_for("LAMP", kAddMultiHeadwords);
  const std::string shown = utf8(hAddReDictionary);
  EXPECT_EQ(shown, "lamp n лампа\rlampshade\r\rDONE, 2 found in 2 headwords\r\r") << visible(shown);
  EXPECT_EQ(marks(u"lamp"), (std::vector<p::COLORREF>{kSearchRed, kSearchBlue}));
  // This is position 17, the "s" of "lampshade": only the matched part of a longer headword is
  // bold.
  EXPECT_EQ(hAddReDictionary->char_format_at(long(w("lamp n лампа\rlamp").size())).effects & p::CFE_BOLD, 0u);
  search_for("dog-", kAddMultiHeadwords);
  EXPECT_EQ(marks(u"dog-"), (std::vector<p::COLORREF>{kSearchBlue}));
}

TEST(TextSearchCounts, OverTheStoreWithoutAPane) {
  // No dictionary loaded: nothing is found, the counts say so.
  const SearchCounts n = search_dictionary_text(nullptr, "котка", false);
  EXPECT_EQ(n.occurrences, 0);
  EXPECT_EQ(n.entries, 0);
}

}  // namespace
}  // namespace wb::testing_dictionary
