// The Bulgarian word printers: the verdict line with its suggestions and
// their analyses, the similar words, and the corpus printer's sections.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "dictionary/bg_word_printers.h"
#include "spelling/bg_verdict.h"
#include "foundation/list_store_types.h"
#include "morphology/form_generation.h"
#include "platform/rich_pane.h"
#include "base/pane_handles.h"
#include "tests/spelling/bg_suggest_fixture.h"

namespace wb::spelltest {
namespace {

using platform::MemoryRichPane;

// The pane's text is UTF-16 with '\r' as line end, so it is turned into UTF-8 with '\n' to compare
// with plain literals. Byte offsets in this string are not pane positions: a Cyrillic letter takes
// two bytes here and one position in the pane.
std::string text_of(MemoryRichPane& p) {
  std::string s = cp1251::utf16_to_utf8(p.get_text());
  std::replace(s.begin(), s.end(), '\r', '\n');
  return s;
}
// Searches the UTF-16 text, so the result is a character position that looks() can take directly.
// A missing piece gives -1, which looks() reports as a failure.
long find_in(MemoryRichPane& p, std::string_view utf8) {
  const size_t at = p.get_text().find(cp1251::utf8_to_utf16(utf8));
  return at == std::u16string::npos ? -1 : long(at);
}
struct Look {
  // A COLORREF has blue in its high byte and red in its low one: 0xFF3800 is blue, 0x2A00FF is
  // red.
  COLORREF colour;
  bool bold;
  bool operator==(const Look&) const = default;
};
::testing::AssertionResult looks(MemoryRichPane& p, long from, long len, Look want) {
  if (from < 0) return ::testing::AssertionFailure() << "piece not found";
  for (long i = from; i < from + len; ++i) {
    const platform::CharFormat f = p.char_format_at(i);
    const Look l{f.color, (f.effects & platform::CFE_BOLD) != 0};
    if (!(l == want))
      return ::testing::AssertionFailure() << "position " << i << ": colour " << std::hex << l.colour
                                           << " bold " << l.bold;
  }
  return ::testing::AssertionSuccess();
}

// Puts small word lists straight into the b_glob rows and gives the printers two memory panes
// under the global handles of the upper and lower info panes. The printers treat the two
// differently, so a test picks the behaviour by the pane it passes.
class BgPrintersTest : public SuggestFixture {
 protected:
  void SetUp() override {
    SuggestFixture::SetUp();
    init_gmake4_limits();
    init_gl_suf_tables();
    hInfoReTop = &top_;
    hInfoReBot = &bottom_;
  }
  void TearDown() override {
    // The panes die with the fixture, so the global handles must not keep pointing at them.
    hInfoReTop = hInfoReBot = nullptr;
    gl_STRESS_MODE = 0;
    SuggestFixture::TearDown();
  }
  // A list put into its row in memory (UTF-8 rows, sorted here).
  void set_b(int row, const ListRows& rows) {
    std::vector<WordPair>& v = slices_.emplace_back();
    for (const auto& [k, val] : sorted(rows))
      v.push_back({keep(k), val ? keep(*val) : nullptr});
    ListInfo& l = b_glob[size_t(row)];
    l.first = v.data();
    l.count = long(v.size());
  }
  const char* keep(const std::string& utf8) { return texts_.emplace_back(cp(utf8)).c_str(); }
  MemoryRichPane top_, bottom_;

 private:
  // Both containers are deques because adding at the end leaves the existing elements where they
  // are. The list rows hold raw pointers into them, and a growing vector would move short strings,
  // whose characters can lie inside the string object.
  std::deque<std::string> texts_;
  std::deque<std::vector<WordPair>> slices_;
};

TEST_F(BgPrintersTest, CorrectWordsNeedNoSuggestionsUnlessAsked) {
  set_b(list_tables::b_list_row("b_bulgarian_n"), {{"вода", "в"}});
  EXPECT_EQ(print_suggestions_for_one_word(&bottom_, cp("вода").c_str()), 0);
  EXPECT_EQ(print_suggestions_for_one_word(&bottom_, ""), 0);
  EXPECT_EQ(bottom_.text_length(), 0);
  gl_ALLWAYS_SUGGEST = 1;
  EXPECT_EQ(print_suggestions_for_one_word(&bottom_, cp("вода").c_str()), 1);
  // A known word's heading is blue, and no b_bulgarian_n line follows.
  EXPECT_EQ(text_of(bottom_), "вода -> no suggestions (5000)\n");
  EXPECT_TRUE(looks(bottom_, 0, 4, {0xFF3800, true}));
  EXPECT_TRUE(looks(bottom_, 4, 25, {gl_col_nosug, false}));
}

TEST_F(BgPrintersTest, MisspeltWordInTheUpperAndLowerInfoPanes) {
  set_b(list_tables::b_list_row("b_bulgarian_n"), {{"вада", std::nullopt}});
  EXPECT_EQ(print_suggestions_for_one_word(&top_, cp("вада").c_str()), 1);
  EXPECT_EQ(text_of(top_), "вада -> вода\n\nвада X\n");
  EXPECT_TRUE(looks(top_, 0, 4, {0x2A00FF, true}));
  EXPECT_TRUE(looks(top_, 4, 8, {verdict_colour::kRepair, false}));
  // The heading begins with the same word, so the search includes the X to land on the listing
  // line.
  const long listed = find_in(top_, "вада X");
  EXPECT_TRUE(looks(top_, listed, 4, {0x271FCA, false}));
  EXPECT_TRUE(looks(top_, listed + 4, 2, {0x878787, false}));
  // The lower pane adds each single-word suggestion's analysis line.
  EXPECT_EQ(print_suggestions_for_one_word(&bottom_, cp("вада").c_str()), 1);
  EXPECT_EQ(text_of(bottom_), "вада -> вода\n\nвода; вода -> водЪ\n\nвада X\n");
}

TEST_F(BgPrintersTest, SimilarWordsKeepTheSwitches) {
  // The starting values are mixed so that a switch left changed shows up: a leftover 1 in
  // gl_ALLWAYS_SUGGEST, or a leftover 0 in the other two.
  gl_STRESS_MODE = 1;
  gl_ALLWAYS_SUGGEST = 0;
  gl_TREAT_AS_UNKNOWN = 1;
  Blizki_dumi(&top_, cp("вода").c_str());
  EXPECT_EQ(text_of(top_), "близки думи:\nвода -> no suggestions (5000)\n");
  EXPECT_TRUE(looks(top_, 0, 12, {0x878787, false}));
  EXPECT_EQ(gl_STRESS_MODE, 1);
  EXPECT_EQ(gl_ALLWAYS_SUGGEST, 0);
  EXPECT_EQ(gl_TREAT_AS_UNKNOWN, 1);
  // Also when the printer has nothing to print.
  Blizki_dumi(&top_, "");
  EXPECT_EQ(gl_STRESS_MODE, 1);
  EXPECT_EQ(gl_ALLWAYS_SUGGEST, 0);
}

TEST_F(BgPrintersTest, HeadingColours) {
  // Blue needs both the switch and a listed word. In the other cases here the first letter
  // decides: a capital gives 0xFF55FF, a small letter red.
  set_b(list_tables::b_list_row("b_bulgarian"), {{"вода", std::nullopt}});
  struct Case {
    const char* word;
    bool always;
    COLORREF colour;
  } cases[] = {{"вода", true, 0xFF3800}, {"вода", false, 0x2A00FF}, {"Вода", false, 0xFF55FF},
               {"Непозната", true, 0xFF55FF}, {"непозната", true, 0x2A00FF}};
  for (const Case& c : cases) {
    gl_ALLWAYS_SUGGEST = c.always;
    EXPECT_EQ(bg_word_heading_colour(cp(c.word).c_str()), c.colour) << c.word << c.always;
  }
}

TEST_F(BgPrintersTest, CorpusPrinterOnlyForTheLowerInfoPane) {
  // The result is 1 although nothing is written, so the return value does not tell whether the
  // pane got text.
  EXPECT_EQ(print_suggestions_for_corpus_word(&top_, cp("вода").c_str()), 1);
  EXPECT_EQ(top_.text_length(), 0);
  EXPECT_EQ(print_suggestions_for_corpus_word(&bottom_, ""), 0);
  EXPECT_EQ(bottom_.text_length(), 0);
  b_glob[size_t(list_tables::b_list_row("b_bulgarian_corpus"))].count = 0;
  EXPECT_EQ(print_suggestions_for_corpus_word(&bottom_, cp("вода").c_str()), 0);
  EXPECT_EQ(bottom_.text_length(), 0);
}

TEST_F(BgPrintersTest, CorpusPrinterSections) {
  set_b(list_tables::b_list_row("b_bulgarian_rtf"), {{"горе", std::nullopt}});
  // A key of 4 bytes: the paradigm's forms without verb paradigms; the key
  // is its own form, and F among its neighbours.
  EXPECT_EQ(print_suggestions_for_corpus_word(&bottom_, cp("вода").c_str()), 1);
  EXPECT_EQ(text_of(bottom_),
            "\nпотенциално еднотипови в корпуса (БЕЗ ГЛАГОЛНИ ФОРМИ):\n"
            "вода 5000\n"
            "\nдруги съседни в корпуса (без потенц. еднотипови/разнотипови):\n"
            "вода 5000\n"
            "горе 900\n"
            "горе-долу 50\n"
            "долу 800\n");
  // "вода 5000" stands in both sections and the search returns the first, so these two checks are
  // on the paradigm form; "горе 900" stands only among the neighbours.
  const long form = find_in(bottom_, "вода 5000");
  EXPECT_TRUE(looks(bottom_, form, 4, {0x2A00FF, false}));
  EXPECT_TRUE(looks(bottom_, form + 4, 5, {0x404040, false}));
  EXPECT_TRUE(looks(bottom_, find_in(bottom_, "горе 900"), 4, {0x020202, false}));
  EXPECT_TRUE(looks(bottom_, find_in(bottom_, "горе 900") + 4, 4, {0x797979, false}));  // has examples
  EXPECT_TRUE(looks(bottom_, 1, 10, {0x878787, false}));
  // A key of 6 bytes that neither list holds.
  bottom_.set_text(u"");
  EXPECT_EQ(print_suggestions_for_corpus_word(&bottom_, cp("водата").c_str()), 1);
  const std::string shown = text_of(bottom_);
  // rfind with position 0 can match only at the very start, so this checks the opening of the text
  // and leaves the rest open.
  EXPECT_EQ(shown.rfind("\n(липсва в корпуса)\nводата\n\nпотенциално еднотипови в корпуса:\nвода 5000\n", 0), 0u)
      << shown;
  EXPECT_TRUE(looks(bottom_, find_in(bottom_, "(липсва"), 18, {0x020202, false}));
}

TEST_F(BgPrintersTest, CorpusNeighboursAtTheListsEnds) {
  struct Case {
    const char* key;
    const char* neighbours;
  } cases[] = {
      {"яяя", "вода 5000\nгоре 900\nгоре-долу 50\nдолу 800\n"},  // F = the last entry
      {"ааа", "вода 5000\nгоре 900\nгоре-долу 50\nдолу 800\n"},  // F = the first entry
      {"горз", "вода 5000\nгоре 900\nгоре-долу 50\nдолу 800\n"},  // F after the prefix's entry
  };
  const std::string head = "други съседни в корпуса (без потенц. еднотипови/разнотипови):\n";
  // The corpus list has four entries, fewer than the window takes on either side, so the text is
  // the same for each key and only the place of F differs.
  for (const Case& c : cases) {
    bottom_.set_text(u"");
    EXPECT_EQ(print_suggestions_for_corpus_word(&bottom_, cp(c.key).c_str()), 1);
    const std::string shown = text_of(bottom_);
    EXPECT_EQ(shown.substr(shown.find(head) + head.size()), c.neighbours) << c.key;
  }
  // F is red: the last entry for a key after every entry, the first for one before.
  EXPECT_TRUE(looks(bottom_, find_in(bottom_, "долу 800"), 4, {0x2A00FF, false}));
}

// Fourteen counted neighbours on each side, and the range reaches one entry
// beyond the last counted one on the way back.
TEST_F(BgPrintersTest, CorpusNeighbourWindow) {
  ListRows rows;
  // Two-digit numbers keep the text order equal to the numeric order, and 10 to 59 leaves more
  // entries on both sides of щ30 than the window shows.
  for (int i = 10; i < 60; ++i) rows.push_back({"щ" + std::to_string(i), std::to_string(i)});
  set_b(list_tables::b_list_row("b_bulgarian_corpus"), rows);
  EXPECT_EQ(print_suggestions_for_corpus_word(&bottom_, cp("щ30").c_str()), 1);
  const std::string shown = text_of(bottom_);
  const std::string head = "други съседни в корпуса (без потенц. еднотипови/разнотипови):\n";
  std::string want;
  // щ31 to щ44 are the fourteen after F, щ29 back to щ16 the fourteen before it, and щ15 is the
  // one entry beyond: thirty lines with щ30 itself.
  for (int i = 15; i <= 44; ++i) want += "щ" + std::to_string(i) + " " + std::to_string(i) + "\n";
  EXPECT_EQ(shown.substr(shown.find(head) + head.size()), want);
}

}  // namespace
}  // namespace wb::spelltest
