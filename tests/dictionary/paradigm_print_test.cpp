/*
 * Checks how inflection tables, form lists and word parts are printed into in-memory panes: the
 * text of each line, the colour and weight of its pieces, and the effects on other panes, edit
 * fields, the clipboard and message boxes. The fixture loads a small set of lemmas and word lists,
 * a test calls a printer, and the helpers read the pane back by UTF-16 position. The printers
 * reach their other panes and fields through globals, so SetUp points these at fixture members and
 * TearDown clears them before the members are destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/paradigm_print.h"
#include "dictionary/print_stress_setname.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "morphology/inflection_types.h"
#include "platform/clipboard.h"
#include "platform/rich_pane.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "spelling/bg_verdict.h"
#include "stress/inflected_stress.h"
#include "tests/stress/stress_fixture.h"

namespace wb {
namespace {

using platform::MemoryRichPane;
using stresstest::a;
using stresstest::boxes;
using stresstest::u8;
namespace col = paradigm_colour;

// One lemma and its type code per line. "пера" is a lemma of type 41 and also a form of "перо" of
// type 54, which gives the tests a form with two lemmas.
constexpr std::string_view kLemmas =
    "бързо 188\n"
    "книга 41\n"
    "пера 41\n"
    "перо 54\n"
    "град 1\n"
    "чета 145az\n"
    "съм 142\n"
    "хляб 2\n"
    "пушка 41a\n";

// Text of a pane in UTF-8, one entry per paragraph.
std::vector<std::string> lines_of(MemoryRichPane& p) {
  std::vector<std::string> out;
  std::string all = cp1251::utf16_to_utf8(p.get_text());
  size_t start = 0;
  for (size_t i = 0; i <= all.size(); ++i) {
    // The end of the text closes a piece too, so text that ends in a break yields a final empty
    // string. That is why a table of five slots counts as six lines, and an empty pane as one.
    if (i == all.size() || all[i] == '\r') {
      out.push_back(all.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}
std::string text_of(MemoryRichPane& p) { return cp1251::utf16_to_utf8(p.get_text()); }

// Position (in units) of a UTF-8 piece in the pane, -1 when absent.
long find_in(MemoryRichPane& p, const char* utf8, long from = 0) {
  // The search runs on UTF-16 so that the result is a pane position that format_at accepts; an
  // offset into the UTF-8 text would be too large after Cyrillic letters.
  std::u16string t = p.get_text();
  size_t at = t.find(cp1251::utf8_to_utf16(utf8), size_t(from));
  return at == std::u16string::npos ? -1 : long(at);
}

struct Format {
  COLORREF colour;
  bool bold;
};
Format format_at(MemoryRichPane& p, long pos) {
  platform::CharFormat f = p.char_format_at(pos);
  return {f.color, (f.effects & platform::CFE_BOLD) != 0};
}

// Every character of [from, from + len) has this colour and weight.
::testing::AssertionResult coloured(MemoryRichPane& p, long from, long len, COLORREF colour,
                                    bool bold) {
  // A piece that find_in did not find arrives here as -1 and fails with a clear message instead of
  // being used as a position.
  if (from < 0) return ::testing::AssertionFailure() << "piece not found";
  for (long i = from; i < from + len; ++i) {
    Format f = format_at(p, i);
    if (f.colour != colour || f.bold != bold)
      return ::testing::AssertionFailure() << "position " << i << ": colour " << std::hex
                                           << f.colour << " bold " << f.bold;
  }
  return ::testing::AssertionSuccess();
}

class ParadigmPrintTest : public stresstest::StressFixture {
 protected:
  void SetUp() override { load_with({}); }
  // SetUp calls this with no extras, and a test may call it again with its own lists. Each call
  // passes the base lists as well, so the ranks expected below hold in either case.
  void load_with(const std::vector<stresstest::ListSpec>& extra) {
    std::vector<stresstest::ListSpec> lists = {
        {"b_bulgarian", {{"бързо", "120"}, {"книга", "300"}, {"книгата", std::nullopt},
                         {"пера", "2000"}, {"перо", "2100"}, {"град", "100"}, {"чета", "500"},
                         {"хляб", "700"}, {"те", "40"}, {"жени", "60"}}},
        {"b_bulgarian_corpus",
         {{"книги", "1200"}, {"книгите", std::nullopt}, {"градх", "7"}}},
        {"b_S_single", {{"градхл", "гр`адхл"}}},
    };
    lists.insert(lists.end(), extra.begin(), extra.end());
    load(kLemmas, lists);
    // These are set after the load; hAddReShort is left alone here, and FormListTest supplies it.
    hAddReLong = &long_;
    hAddReHyphen = &hyphen_;
  }
  void TearDown() override {
    // The globals outlive the fixture while the panes are its members, so a pointer left set would
    // dangle in the next test.
    hAddReLong = hAddReHyphen = hAddReShort = nullptr;
    hInputRe1 = hInputRe2 = hInputReDown = nullptr;
    hInput = 0;
    hInputEdit1.clear();
    hInputEdit2.clear();
    gl_MACHINE_TRANSLATION = 0;
    StressFixture::TearDown();
  }
  MemoryRichPane pane_, long_, hyphen_;
};

// ------------------------------------------------------------ the table

TEST_F(ParadigmPrintTest, OneSlotTypeIsOneUnnumberedLine) {
  PrintBgTypeAuto(&pane_, a("бързо"));
  EXPECT_EQ(text_of(pane_), "бързо  -  тип 188, наречие, ранг 120\r");
  // The line is 36 units in four runs: the word (0 to 4), the separator of two spaces, dash and
  // space (5 to 8), the type and part of speech (17 units), and the rank (10 units). The second
  // space after the dash belongs to the violet run.
  EXPECT_TRUE(coloured(pane_, 0, 5, col::kNearBlack, false));
  EXPECT_TRUE(coloured(pane_, 5, 4, col::kBlue, false));
  EXPECT_TRUE(coloured(pane_, find_in(pane_, " тип"), 17, col::kViolet, true));
  EXPECT_TRUE(coloured(pane_, find_in(pane_, ", ранг"), 10, col::kDarkRed, false));
  // Caret back at the start, redraw on again after one switch-off.
  EXPECT_EQ(pane_.get_selection(), (platform::CHARRANGE{0, 0}));
  EXPECT_TRUE(pane_.redraw());
  EXPECT_EQ(pane_.redraw_off_count(), 1);
  EXPECT_TRUE(long_.get_text().empty());
}

TEST_F(ParadigmPrintTest, NounTableWithRanksAndMarkers) {
  // The form asked for is a plural, yet the table starts from its lemma "книга" and covers the
  // whole paradigm.
  PrintBgTypeAuto(&pane_, a("книги"));
  std::vector<std::string> l = lines_of(pane_);
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0], "0. книга  - ед.ч. тип 41, същ. ж.р., ранг 300");
  EXPECT_EQ(l[1], "1. книгата  - ед.ч., членувано, рядка");  // an entry without a value
  EXPECT_EQ(l[2], "2. книги  - мн.ч., ранг 3800");            // 5000 - corpus count
  EXPECT_EQ(l[3], "3. книгите  - мн.ч., членувано, ранг 4999");  // corpus entry, no count
  // A slot without a form still takes its number and label, but shows dashes and no rank.
  EXPECT_EQ(l[4], "4. ---  - звателна форма");
  EXPECT_EQ(l[5], "");
  long p = find_in(pane_, ", рядка");
  EXPECT_TRUE(coloured(pane_, p, 7, col::kRed, false));
  // Stem near-black, ending bold violet.
  p = find_in(pane_, "книгите");
  // "книгите" is split as the stem "книг", four units, and the ending "ите", three.
  EXPECT_TRUE(coloured(pane_, p, 4, col::kNearBlack, false));
  EXPECT_TRUE(coloured(pane_, p + 4, 3, col::kViolet, true));
}

TEST_F(ParadigmPrintTest, ListMarkers) {
  // Each list adds its own marker at the end of a line. An entry in b_bulgarian_n prints its note,
  // or "Х" if it has no value; one in b_bulgarian_nolam prints "НОЛ", followed by the key and
  // comment if there is a value. Stress lists are keyed by lemma and type code joined with an
  // underscore.
  load_with({{"b_bulgarian_risk", {{"книгата", std::nullopt}}},
             {"b_bulgarian_n", {{"книга", "бележка"}, {"книги", std::nullopt}}},
             {"b_bulgarian_nolam", {{"книгите", "коментар"}, {"книгата", std::nullopt}}},
             {"b_stress_file32", {{"книга_41", "кн`ига"}}}});
  PrintBgTypeAuto(&pane_, a("книга"));
  std::vector<std::string> l = lines_of(pane_);
  ASSERT_GE(l.size(), 4u);
  // Without b_stress_file3 no mark is printed; file32 still marks the
  // citation line as unverified.
  EXPECT_EQ(l[0], "0. книга  - ед.ч. тип 41, същ. ж.р., ранг 300 бележка (непроверено ударение)");
  EXPECT_EQ(l[1], "1. книгата  - ед.ч., членувано, рядка, риск,  НОЛ");
  EXPECT_EQ(l[2], "2. книги  - мн.ч., ранг 3800, Х");
  EXPECT_EQ(l[3], "3. книгите  - мн.ч., членувано, ранг 4999,  НОЛ книгите коментар");
  EXPECT_TRUE(coloured(pane_, find_in(pane_, " (непроверено"), 23, col::kGrey, false));
  EXPECT_TRUE(coloured(pane_, find_in(pane_, ", Х"), 3, col::kGrey, false));
}

TEST_F(ParadigmPrintTest, StressMarksFromTheLemmaStressAndTheService) {
  load_with({{"b_stress_file3", {{"книга_41", "кн`ига"}, {"град_1", "гр`ад"}}}});
  PrintBgTypeAuto(&pane_, a("книга"));
  std::vector<std::string> l = lines_of(pane_);
  ASSERT_GE(l.size(), 4u);
  EXPECT_TRUE(l[0].starts_with("0. кн`ига  - ед.ч."));
  EXPECT_TRUE(l[2].starts_with("2. кн`иги  - мн.ч."));
  // The stem's colour covers its mark.
  long p = find_in(pane_, "кн`ига");
  // With the mark inside it, the stem "кн`иг" is five units long and the ending is the one letter
  // after it.
  EXPECT_TRUE(coloured(pane_, p, 5, col::kNearBlack, false));
  EXPECT_TRUE(coloured(pane_, p + 5, 1, col::kViolet, true));

  // A stress in the ending: the mark goes into the violet part.
  pane_.set_text(u"");
  load_with({{"b_stress_file3", {{"пера_41", "пер`а"}}}});
  // The lemma and type are given directly because "пера" has two lemmas, and PrintBgTypeAuto would
  // print a heading and both tables.
  PrintTypeFormsToRe(u"пера", type_id_of_code("41"), "41", &pane_);
  l = lines_of(pane_);
  ASSERT_GE(l.size(), 1u);
  EXPECT_TRUE(l[0].starts_with("0. пер`а  - ед.ч.")) << l[0];
  p = find_in(pane_, "пер`а");
  EXPECT_TRUE(coloured(pane_, p, 3, col::kNearBlack, false));
  // Here the mark stands at the border of stem and ending and takes the ending's format, so the
  // violet run is two units: the mark and "а".
  EXPECT_TRUE(coloured(pane_, p + 3, 2, col::kViolet, true));
}

TEST_F(ParadigmPrintTest, MaintainerModeAddsTheSpokenSpellingOfTheStressedForm) {
  opt[opt_row::REGKEY].int_value = kMaintainerCode;
  PrintBgTypeAuto(&pane_, a("книга"));  // no lemma stress: nothing to add
  EXPECT_EQ(lines_of(pane_)[0], "0. книга  - ед.ч. тип 41, същ. ж.р., ранг 300");

  load_with({{"b_stress_file3", {{"книга_41", "кн`ига"}}}});
  // Set again after the load, so the test does not depend on whether loading keeps option values.
  opt[opt_row::REGKEY].int_value = kMaintainerCode;
  pane_.set_text(u"");
  PrintBgTypeAuto(&pane_, a("книга"));
  std::string first = lines_of(pane_)[0];
  const std::string head = "0. кн`ига  - ед.ч. тип 41, същ. ж.р., ранг 300 ";
  ASSERT_TRUE(first.starts_with(head)) << first;
  std::string note = first.substr(head.size());
  EXPECT_NE(note.find("кн`ига"), std::string::npos) << note;
  // The space before the note was counted in head but is printed in grey with it, so the check
  // starts one unit earlier and is one unit longer.
  long p = find_in(pane_, note.c_str());
  EXPECT_TRUE(coloured(pane_, p - 1, long(cp1251::utf8_to_utf16(note).size()) + 1, col::kGrey,
                       false));
}

TEST_F(ParadigmPrintTest, TwoReadingsOfOneParadigmPrintOneTable) {
  PrintBgTypeAuto(&pane_, a("града"));
  std::string t = text_of(pane_);
  // The heading counts types, not readings: both readings lead to "град" of type 1, so it is left
  // out.
  EXPECT_EQ(t.find("се среща в"), std::string::npos);
  EXPECT_TRUE(t.starts_with("0. град  - ед.ч. тип 1, същ. м.р., ранг 100\r"));
  EXPECT_EQ(lines_of(pane_).size(), 8u);  // seven slots and the final break
  EXPECT_TRUE(long_.get_text().empty());
}

TEST_F(ParadigmPrintTest, TwoLemmasGetAHeadingAndTheSecondTableGoesToTheLongPane) {
  PrintBgTypeAuto(&pane_, a("пера"));
  std::string t = text_of(pane_);
  ASSERT_TRUE(t.starts_with("\"пера\" се среща в 2 типа\r\r0. пера  - ед.ч. тип 41")) << t;
  // The long pane gets the table alone, without the heading or the empty line that set it off in
  // the main pane.
  std::string second = text_of(long_);
  EXPECT_TRUE(second.starts_with("0. перо  - ед.ч. тип 54, същ. ср.р., ранг 2100\r")) << second;
  // The main pane ends with the empty line and the same second table.
  EXPECT_TRUE(t.ends_with("\r\r" + second)) << t;
  EXPECT_TRUE(hyphen_.get_text().empty());
}

TEST_F(ParadigmPrintTest, VerbTableHasItsNineHeadings) {
  PrintBgTypeAuto(&pane_, a("четеш"));
  const char* headings[] = {"сег.вр.",         "мин.св.вр.",          "мин.несв.вр.",
                            "повелит. наклонение ", "мин.св.деят.прич.", "мин.несв.деят.прич.",
                            "мин.страд.прич.", "сег.деят.прич.",      "деепричастие"};
  std::vector<std::string> l = lines_of(pane_);
  int found = 0;
  long from = 0;
  // A heading must be a whole line for std::find, and "from" moves on to each one found, so the
  // headings must also come in this order. A missing heading leaves "from" where it was, and the
  // later ones are still checked.
  for (const char* h : headings) {
    auto it = std::find(l.begin(), l.end(), h);
    EXPECT_NE(it, l.end()) << h;
    found += it != l.end();
    long p = find_in(pane_, h, from);
    EXPECT_TRUE(coloured(pane_, p, long(cp1251::utf8_to_utf16(h).size()), col::kNearBlack, true))
        << h;
    if (p >= 0) from = p;
  }
  EXPECT_EQ(found, 9);
  // The first heading comes before slot 0; slot 30 is never generated.
  EXPECT_EQ(l[0], "сег.вр.");
  // Headings take up lines of their own, so in a verb table the line index and the slot number
  // differ; slots are found by their printed number.
  EXPECT_TRUE(l[1].starts_with("0. чета  - 1л., ед.ч. тип 145az, глагол"));
  long p = find_in(pane_, "30. ");
  ASSERT_GE(p, 0);
  long line_end = find_in(pane_, "\r", p);
  std::u16string line = pane_.get_text_range(p, line_end);
  EXPECT_NE(cp1251::utf16_to_utf8(line).find("(грешно)"), std::string::npos);
  // The slot number with its dot and space takes four units, so the grey form starts at p + 4 and
  // ends where the separator begins.
  EXPECT_TRUE(coloured(pane_, p + 4, long(line.find(u"  - ")) - 4, col::kGrey, false));
}

TEST_F(ParadigmPrintTest, SlotsPastTheNamedLabelsShowAQuestionMark) {
  PrintBgTypeAuto(&pane_, a("съм"));
  std::vector<std::string> l = lines_of(pane_);
  // Without this flag the test would pass if slot 57 were never printed, since the loop would
  // check nothing.
  bool seen = false;
  for (const std::string& s : l)
    if (s.starts_with("57. ")) {
      seen = true;
      EXPECT_NE(s.find("  - ?, "), std::string::npos) << s;
    }
  EXPECT_TRUE(seen);
}

TEST_F(ParadigmPrintTest, UnknownFormAndNullPanePrintNothing) {
  PrintBgTypeAuto(&pane_, a("няма"));
  EXPECT_TRUE(pane_.get_text().empty());
  PrintBgTypeAuto(nullptr, a("книга"));  // nothing to write to; no crash
  // The two ids lie just outside the range 0 to kTypeCount - 1; both must be turned away before
  // they index the type table.
  PrintTypeFormsToRe(u"книга", -1, "x", &pane_);
  PrintTypeFormsToRe(u"книга", kTypeCount, "x", &pane_);
  EXPECT_TRUE(pane_.get_text().empty());
}

TEST_F(ParadigmPrintTest, TranslationsInMachineTranslationMode) {
  // These switches come before load_with so that they are in place when the lists are read.
  d_.setting("LOAD_B_BULGARIAN_ENGLISH", "1");
  d_.setting("LOAD_WL_ENGLISH2", "1");
  ::testing::internal::CaptureStderr();  // the keys were added out of order
  load_with({{"b_bulgarian_english_unsorted",
              {{"книга", "book"}, {"книги", "the books"}, {"книгата", "tome"},
               {"книгите", "volumes"}}},
             {"wl_english", {{"book", "100"}}},
             {"wl_english2", {{"tome", "1"}}}});
  ::testing::internal::GetCapturedStderr();
  // Stops the test here if the translations did not load; otherwise the colour checks would only
  // report missing pieces.
  ASSERT_GT(b_glob[77].count, 0);
  gl_MACHINE_TRANSLATION = 1;
  PrintBgTypeAuto(&pane_, a("книга"));
  // The colour tells where the translation is found: "book" is in wl_english and green, "tome"
  // only in wl_english2 and grey, "volumes" in neither and silver. A translation of several words
  // is green although no list holds it.
  EXPECT_TRUE(coloured(pane_, find_in(pane_, "book"), 4, col::kGreen, true));
  EXPECT_TRUE(coloured(pane_, find_in(pane_, "the books"), 9, col::kGreen, true));  // a phrase
  EXPECT_TRUE(coloured(pane_, find_in(pane_, "tome"), 4, col::kGrey, true));
  EXPECT_TRUE(coloured(pane_, find_in(pane_, "volumes"), 7, col::kSilver, true));
  // Off: no translation.
  pane_.set_text(u"");
  gl_MACHINE_TRANSLATION = 0;
  PrintBgTypeAuto(&pane_, a("книга"));
  // Nothing was reloaded in between, so the switch takes effect when the table is printed, not
  // when the lists are loaded.
  EXPECT_EQ(find_in(pane_, "book"), -1);
}

// ------------------------------------------------------------ form lists

std::u16string clipboard_text() {
  const auto& s = platform::default_clipboard().stored();
  auto it = s.find(platform::CF_UNICODETEXT);
  // An empty result stands both for no Unicode text on the clipboard and for empty text; the tests
  // use it as "nothing was copied".
  return it == s.end() ? std::u16string() : platform::block_text_w(it->second);
}

// Adds the panes of the entry window to the table fixture. Lemmas are read from the upper panes
// re1_ and re2_, type codes from the two edit fields, and results go to the short pane as well as
// to an upper or lower one.
class FormListTest : public ParadigmPrintTest {
 protected:
  void SetUp() override {
    ParadigmPrintTest::SetUp();
    // The clipboard is shared by the whole process, so it is emptied before and after each test to
    // keep an earlier copy out of the checks.
    platform::default_clipboard().reset();
    hAddReShort = &short_;
    hInputRe1 = &re1_;
    hInputRe2 = &re2_;
    hInputReDown = &down_;
    // Any non-zero handle counts as an open entry window, which makes PrintBgType read the lemma
    // from hInputRe1. With 0 it reads hAddReShort instead.
    hInput = 0x1234;
  }
  void TearDown() override {
    platform::default_clipboard().reset();
    ParadigmPrintTest::TearDown();
  }
  static std::string u8w(const std::u16string& t) { return cp1251::utf16_to_utf8(t); }
  MemoryRichPane short_, re1_, re2_, down_;
};

TEST_F(FormListTest, PlainListThenListWithVerdicts) {
  const int t41 = type_id_of_code("41");
  // Only the first word counts as the lemma; the spaces before it and the words after it are
  // dropped.
  re1_.set_text(u"  жена  и още");
  PrintBgType(0, 0, t41);
  // The citation form heads the list with the type code; "-" slots are left out.
  EXPECT_EQ(u8w(re1_.get_text()), "жена 41\rжената\rжени\rжените");
  EXPECT_EQ(u8w(short_.get_text()), u8w(re1_.get_text()));
  EXPECT_EQ(hInputEdit1, "41");
  EXPECT_EQ(hInputEdit2, "41");
  // Without verdicts the list goes to the upper and short panes only; the lower pane and the
  // clipboard are filled when the first argument is 1.
  EXPECT_TRUE(down_.get_text().empty());
  EXPECT_TRUE(clipboard_text().empty());

  // Verdicts: an unknown form gets its suggestions; a two-word split only
  // when splits are kept.
  PrintBgType(1, 0, t41);
  // The upper pane now holds the printed list, but its first word is still "жена", so the second
  // call finds the same lemma.
  std::string list = u8w(down_.get_text());
  EXPECT_TRUE(list.starts_with("жена")) << list;
  EXPECT_EQ(list.find("жени те"), std::string::npos) << list;
  EXPECT_NE(list.find("\rжени\r"), std::string::npos) << list;  // known: no verdict text
  // The pane separates lines with a bare "\r", while the clipboard copy has "\r\n" and no break at
  // the end.
  EXPECT_EQ(u8w(clipboard_text()), cp1251::utf16_to_utf8(down_.get_text(platform::GT_USECRLF)));
  EXPECT_FALSE(clipboard_text().ends_with(u"\r\n"));

  PrintBgType(1, 1, t41);
  list = u8w(down_.get_text());
  EXPECT_NE(list.find("жените жени те"), std::string::npos) << list;

  // The same list into a caller buffer (cut to fit).
  char16_t buf[64];
  char16_t* end = PrintBgTypeToBuffer(u"жена", 0, 0, t41, buf, 64);
  EXPECT_EQ(cp1251::utf16_to_utf8(buf), "жена 41\r\nжената\r\nжени\r\nжените");
  // The returned pointer stands on the closing zero, so callers can append there or subtract the
  // buffer start to get the length.
  EXPECT_EQ(*end, 0);
  end = PrintBgTypeToBuffer(u"жена", 0, 0, t41, buf, 5);
  // The size includes the closing zero: 5 leaves room for four characters, and "жена 41" is cut to
  // "жена".
  EXPECT_EQ(end - buf, 4);
  EXPECT_EQ(cp1251::utf16_to_utf8(buf), "жена");
}

TEST_F(FormListTest, WithoutTheEntryWindowTheDictionaryEntryIsRead) {
  hInput = 0;
  short_.set_text(u"книга");
  PrintBgType(0, 0, type_id_of_code("41"));
  // The short pane is input and output here: the list replaces the lemma that was read from it.
  EXPECT_EQ(u8w(short_.get_text()), "книга 41\rкнигата\rкниги\rкнигите");
  EXPECT_TRUE(re1_.get_text().empty());
  EXPECT_TRUE(hInputEdit1.empty());

  // An empty lemma changes nothing.
  short_.set_text(u"   ");
  PrintBgType(0, 0, type_id_of_code("1"));
  EXPECT_EQ(u8w(short_.get_text()), "   ");
  // Nothing is checked after these two calls; they only have to return.
  PrintBgType(0, 0, -1);
  PrintBgType(0, 0, kTypeCount);
}

TEST_F(FormListTest, TypeWithoutListedFormsLeavesEmptyPanes) {
  std::string nominal(morphtest::kNominal);
  nominal += "41a 1 0 : - а/1 и/2 - -\n";
  // This replaces the type table for the whole process, so the derived inflection data is built
  // again from it.
  rebuild_bgtype_ar(nominal, morphtest::kVerbal);
  init_inflection_types();
  re1_.set_text(u"жена");
  // Old text shows that an empty list still clears the pane rather than leaving it untouched.
  down_.set_text(u"old");
  PrintBgType(1, 0, type_id_of_code("41a"));
  EXPECT_TRUE(short_.get_text().empty());
  EXPECT_TRUE(down_.get_text().empty());
  // Later tests need the real types back. The checks above are EXPECT, so this line is reached
  // even if one of them fails.
  morphtest::install_real_types();
}

TEST_F(FormListTest, TwoLemmasSideBySide) {
  re1_.set_text(u"жена");
  re2_.set_text(u"сестр`а");
  hInputEdit1 = "41";
  hInputEdit2 = "41";
  PrintBgType2(0);
  // The mark typed in the second lemma is carried into each of its forms, while the first lemma
  // has none and stays bare.
  const char* expected = "жена сестр`а\rжената сестр`ата\rжени сестр`и\rжените сестр`ите";
  EXPECT_EQ(u8w(re1_.get_text()), expected);  // the last second form is marked
  EXPECT_EQ(u8w(short_.get_text()), expected);
  EXPECT_EQ(u8w(clipboard_text()),
            "жена сестр`а\r\nжената сестр`ата\r\nжени сестр`и\r\nжените сестр`ите");
  EXPECT_TRUE(boxes().empty());

  // An unmarked second lemma: the lower pane.
  re1_.set_text(u"жена");
  re2_.set_text(u"сестра");
  PrintBgType2(0);
  EXPECT_EQ(u8w(down_.get_text()), "жена сестра\rжената сестрата\rжени сестри\rжените сестрите");
}

TEST_F(FormListTest, TwoLemmasErrors) {
  re1_.set_text(u"град");
  re2_.set_text(u"жена");
  hInputEdit1 = "zz";
  hInputEdit2 = "yy";
  PrintBgType2(0);
  // Both codes are checked before the call gives up, so two bad codes give two boxes in one go.
  EXPECT_EQ(boxes(), (std::vector<std::string>{"Wrong type 1", "Wrong type 2"}));
  EXPECT_TRUE(short_.get_text().empty());

  // The host collects boxes until it is cleared; without this the two earlier ones would be
  // counted again below.
  platform::default_message_box_host().clear();
  hInputEdit1 = "1";
  hInputEdit2 = "41";
  PrintBgType2(0);
  ASSERT_EQ(boxes().size(), 2u);
  // "град" has seven slots and "жена" five, so the list stops after the fifth line. In that slot
  // "град" has "градовете" and "жена" has no form, which causes the second box and the "?" at the
  // end.
  EXPECT_EQ(boxes()[0], "Different suffix count: 7 5. Will be truncated");
  EXPECT_EQ(boxes()[1],
            "First wordform present, second missing (usually da-da_ or az-az_ pairs). "
            "Printing \"?\" instead of wordform");
  EXPECT_EQ(u8w(short_.get_text()), "град жена\rграда жената\rградът жени\rградове жените\r"
                                    "градовете ?");

  // An empty code does nothing at all.
  platform::default_message_box_host().clear();
  short_.set_text(u"");
  // The first field still holds "1": one empty code is enough to stop the call before any box or
  // output.
  hInputEdit2.clear();
  PrintBgType2(0);
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(short_.get_text().empty());
}

TEST_F(FormListTest, TwoLemmasWithVerdictsLeaveOutTheSecondForm) {
  re1_.set_text(u"жена");
  re2_.set_text(u"жени");
  hInputEdit1 = "41";
  hInputEdit2 = "188";
  PrintBgType2(1);
  std::string t = u8w(short_.get_text());
  EXPECT_TRUE(t.starts_with("жена жени")) << t;
  // The second lemma stands beside the first form only; it must not turn up after the "| "
  // separator.
  EXPECT_EQ(t.find("| жени"), std::string::npos) << t;
}

// ------------------------------------------------------------ word parts

TEST_F(FormListTest, WordPartsListTailsAndHeads) {
  // A three-letter word and a word with a hyphen both return 0 and write nothing at all.
  EXPECT_EQ(PrintWordParts(&pane_, a("кон")), 0);
  EXPECT_EQ(PrintWordParts(&pane_, a("кон-як")), 0);
  EXPECT_TRUE(pane_.get_text().empty());

  EXPECT_EQ(PrintWordParts(&down_, a("градхляб")), 1);
  // The fields receive the type of the tail "хляб", which is 2. They change only because the
  // target is the lower pane of the entry window.
  EXPECT_EQ(hInputEdit2, "2");
  EXPECT_EQ(hInputEdit1, "2");
  std::vector<std::string> l = lines_of(down_);
  // The text opens with a break, then come the tails, an empty line, the heads from the longest to
  // the shortest, and a closing break.
  ASSERT_GE(l.size(), 7u);
  EXPECT_EQ(l[0], "");
  EXPECT_TRUE(l[1].starts_with("хл`яб 700 (")) << l[1];
  EXPECT_EQ(l[2], "");
  // Heads: градхля has no type and no list entry; градхл has a stress
  // line; градх a corpus line; град its information line.
  EXPECT_EQ(l[3], "градхл гр`адхл (single) (гр`атхл)");
  EXPECT_EQ(l[4], "градх 7 (корпус)");
  EXPECT_TRUE(l[5].starts_with("гр`ад")) << l[5];
  EXPECT_EQ(l[6], "");
  // Information lines: violet up to "(", grey after.
  long p = find_in(down_, l[1].c_str());
  // Measured in UTF-16 units, as pane positions are, so it can be added to p.
  long paren = long(cp1251::utf8_to_utf16(l[1]).find(u'('));
  ASSERT_GT(paren, 0);
  EXPECT_TRUE(coloured(down_, p, paren, col::kInfoViolet, false));
  EXPECT_TRUE(coloured(down_, p + paren, long(cp1251::utf8_to_utf16(l[1]).size()) - paren,
                       col::kGrey, false));
  EXPECT_TRUE(coloured(down_, find_in(down_, "градх 7"), 16, col::kNearBlack, false));
}

TEST_F(FormListTest, WordPartsRelatedTypeAndSkippedTails) {
  EXPECT_EQ(PrintWordParts(&down_, a("градпушка")), 1);
  // The second field gets the exact type of the tail "пушка" and the first its related type
  // without the letter; for "хляб" above the two were the same.
  EXPECT_EQ(hInputEdit2, "41a");
  EXPECT_EQ(hInputEdit1, "41");

  // Another pane leaves the fields alone; a skipped tail lists nothing.
  hInputEdit1 = hInputEdit2 = "x";
  EXPECT_EQ(PrintWordParts(&pane_, a("градтук")), 0);
  EXPECT_EQ(hInputEdit1, "x");
  // The return value reports on the tails only: it is 0 here, yet the pane has text, unlike after
  // the two refused words in the test above.
  EXPECT_TRUE(text_of(pane_).starts_with("\r")) << text_of(pane_);
}

}  // namespace
}  // namespace wb
