#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/paradigm_print.h"
#include "dictionary/print_stress_setname.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "foundation/text/cp1251.h"
#include "morphology/inflection_types.h"
#include "morphology/stress_seam.h"
#include "platform/clipboard.h"
#include "platform/rich_pane.h"
#include "shell/core/live_settings.h"
#include "shell/core/shell_state.h"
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

constexpr std::string_view kLemmas =
    "бързо 188\n"
    "книга 41\n"
    "пера 41\n"
    "перо 54\n"
    "град 1\n"
    "чета 145az\n"
    "съм 142\n"
    "хляб 2\n";

// Text of a pane in UTF-8, one entry per paragraph.
std::vector<std::string> lines_of(MemoryRichPane& p) {
  std::vector<std::string> out;
  std::string all = cp1251::utf16_to_utf8(p.get_text());
  size_t start = 0;
  for (size_t i = 0; i <= all.size(); ++i) {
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
  void load_with(const std::vector<stresstest::ListSpec>& extra) {
    std::vector<stresstest::ListSpec> lists = {
        {"b_bulgarian", {{"бързо", "120"}, {"книга", "300"}, {"книгата", std::nullopt},
                         {"пера", "2000"}, {"перо", "2100"}, {"град", "100"}, {"чета", "500"},
                         {"хляб", "700"}, {"те", "40"}}},
        {"b_bulgarian_corpus", {{"книги", "1200"}, {"книгите", std::nullopt}}},
    };
    lists.insert(lists.end(), extra.begin(), extra.end());
    load(kLemmas, lists);
    install_stress_services();
    hAddReLong = &long_;
    hAddReHyphen = &hyphen_;
  }
  void TearDown() override {
    reset_stress_from_lemma_hook();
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
  PrintBgTypeAuto(&pane_, a("книги"));
  std::vector<std::string> l = lines_of(pane_);
  ASSERT_EQ(l.size(), 6u);
  EXPECT_EQ(l[0], "0. книга  - ед.ч. тип 41, същ. ж.р., ранг 300");
  EXPECT_EQ(l[1], "1. книгата  - ед.ч., членувано, рядка");  // an entry without a value
  EXPECT_EQ(l[2], "2. книги  - мн.ч., ранг 3800");            // 5000 - corpus count
  EXPECT_EQ(l[3], "3. книгите  - мн.ч., членувано, ранг 4999");  // corpus entry, no count
  EXPECT_EQ(l[4], "4. ---  - звателна форма");
  EXPECT_EQ(l[5], "");
  long p = find_in(pane_, ", рядка");
  EXPECT_TRUE(coloured(pane_, p, 7, col::kRed, false));
  // Stem near-black, ending bold violet.
  p = find_in(pane_, "книгите");
  EXPECT_TRUE(coloured(pane_, p, 4, col::kNearBlack, false));
  EXPECT_TRUE(coloured(pane_, p + 4, 3, col::kViolet, true));
}

TEST_F(ParadigmPrintTest, ListMarkers) {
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
  EXPECT_TRUE(coloured(pane_, p, 5, col::kNearBlack, false));
  EXPECT_TRUE(coloured(pane_, p + 5, 1, col::kViolet, true));

  // A stress in the ending: the mark goes into the violet part.
  pane_.set_text(u"");
  load_with({{"b_stress_file3", {{"пера_41", "пер`а"}}}});
  PrintTypeFormsToRe(u"пера", type_id_of_code("41"), "41", &pane_);
  l = lines_of(pane_);
  ASSERT_GE(l.size(), 1u);
  EXPECT_TRUE(l[0].starts_with("0. пер`а  - ед.ч.")) << l[0];
  p = find_in(pane_, "пер`а");
  EXPECT_TRUE(coloured(pane_, p, 3, col::kNearBlack, false));
  EXPECT_TRUE(coloured(pane_, p + 3, 2, col::kViolet, true));
}

TEST_F(ParadigmPrintTest, TwoReadingsOfOneParadigmPrintOneTable) {
  PrintBgTypeAuto(&pane_, a("града"));
  std::string t = text_of(pane_);
  EXPECT_EQ(t.find("се среща в"), std::string::npos);
  EXPECT_TRUE(t.starts_with("0. град  - ед.ч. тип 1, същ. м.р., ранг 100\r"));
  EXPECT_EQ(lines_of(pane_).size(), 8u);  // seven slots and the final break
  EXPECT_TRUE(long_.get_text().empty());
}

TEST_F(ParadigmPrintTest, TwoLemmasGetAHeadingAndTheSecondTableGoesToTheLongPane) {
  PrintBgTypeAuto(&pane_, a("пера"));
  std::string t = text_of(pane_);
  ASSERT_TRUE(t.starts_with("\"пера\" се среща в 2 типа\r\r0. пера  - ед.ч. тип 41")) << t;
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
  EXPECT_TRUE(l[1].starts_with("0. чета  - 1л., ед.ч. тип 145az, глагол"));
  long p = find_in(pane_, "30. ");
  ASSERT_GE(p, 0);
  long line_end = find_in(pane_, "\r", p);
  std::u16string line = pane_.get_text_range(p, line_end);
  EXPECT_NE(cp1251::utf16_to_utf8(line).find("(грешно)"), std::string::npos);
  EXPECT_TRUE(coloured(pane_, p + 4, long(line.find(u"  - ")) - 4, col::kGrey, false));
}

TEST_F(ParadigmPrintTest, SlotsPastTheNamedLabelsShowAQuestionMark) {
  PrintBgTypeAuto(&pane_, a("съм"));
  std::vector<std::string> l = lines_of(pane_);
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
  PrintTypeFormsToRe(u"книга", -1, "x", &pane_);
  PrintTypeFormsToRe(u"книга", kTypeCount, "x", &pane_);
  EXPECT_TRUE(pane_.get_text().empty());
}

TEST_F(ParadigmPrintTest, TranslationsInMachineTranslationMode) {
  d_.setting("LOAD_B_BULGARIAN_ENGLISH", "1");
  d_.setting("LOAD_WL_ENGLISH2", "1");
  load_with({{"b_bulgarian_english_unsorted",
              {{"книга", "book"}, {"книги", "the books"}, {"книгата", "tome"},
               {"книгите", "volumes"}}},
             {"wl_english", {{"book", "100"}}},
             {"wl_english2", {{"tome", "1"}}}});
  ASSERT_GT(b_glob[77].count, 0);
  gl_MACHINE_TRANSLATION = 1;
  PrintBgTypeAuto(&pane_, a("книга"));
  EXPECT_TRUE(coloured(pane_, find_in(pane_, "book"), 4, col::kGreen, true));
  EXPECT_TRUE(coloured(pane_, find_in(pane_, "the books"), 9, col::kGreen, true));  // a phrase
  EXPECT_TRUE(coloured(pane_, find_in(pane_, "tome"), 4, col::kGrey, true));
  EXPECT_TRUE(coloured(pane_, find_in(pane_, "volumes"), 7, col::kSilver, true));
  // Off: no translation.
  pane_.set_text(u"");
  gl_MACHINE_TRANSLATION = 0;
  PrintBgTypeAuto(&pane_, a("книга"));
  EXPECT_EQ(find_in(pane_, "book"), -1);
}

}  // namespace
}  // namespace wb
