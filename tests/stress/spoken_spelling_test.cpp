/*
 * Checks how a word with stress marks is turned into its spoken spelling, how spoken spellings are
 * turned back, and what text is shown about them. The fixture loads a few lemmas and word lists
 * before each of its tests, and most of these send rows of Case through check, which calls
 * reduction with the neighbouring words and compares both the rewritten buffer and the result.
 * Where a test needs readings that the loaded lemmas do not give, it sets up a HandTable with the
 * readings written out. The reverse functions and the fixed word tables need no loaded lists, so
 * their tests are plain ones. Literals are UTF-8 and are converted to single-byte text on the way
 * in and back on the way out.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "text/cp1251.h"
#include "platform/rich_pane.h"
#include "stress/spoken_spelling.h"
#include "stress/spoken_spelling_tables.h"
#include "foundation/run_boxes.h"
#include "tests/stress/stress_fixture.h"

namespace wb {
namespace {

using stresstest::a;
using stresstest::boxes;
using stresstest::u8;

// Lemmas whose readings the ending rules tell apart.
constexpr std::string_view kLemmas =
    "град 1\n"
    "жена 41\n"
    "чета 41\n"
    "чета 145az\n"
    "садя 174az\n"
    "радост 49\n"
    "калий 33\n"
    "гриза 151az\n"
    "мета 151az\n"
    "треса 1451az\n";

// The lemmas drive the ending rules: чета is loaded both as a noun (41) and as a verb (145az), so
// чет`а has two readings. The two audio lists serve the information texts, and an entry with
// std::nullopt is a word listed without a comment.
class SpokenSpellingTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load(kLemmas, {{"b_audio_reduction",
                    {{"безспорно", "безсп`орно"}, {"ведро", std::nullopt}, {"кума", "к`ума"}}},
                   {"b_audio_replace",
                    {{"горкият", "г`оркия"},
                     {"джаз", "дж`аз"},
                     {"ей-така", "`ей-так`а"},
                     {"ем", "ем"},
                     {"ес", std::nullopt},
                     {"ню-йорк", "ню йорк"}}}});
  }
};

// One call of reduction. prev and next may be null, which check passes on as null, while "" is
// passed as an empty word. In the rows below -1 goes with a word left as it was and 2 with a
// rewritten ending, but 1 occurs with both, so the result is compared apart from the text.
struct Case {
  const char* prev;
  const char* word;
  const char* next;
  const char* spoken;
  int result;
};

void check(const Case& c) {
  // reduction writes into the word's own buffer and the word can grow: б`уря becomes б`урЙЪ, one
  // byte longer. The extra bytes leave room for that and for the terminator.
  char buf[kSpokenWordMax + 3];
  std::strcpy(buf, a(c.word));
  int r = reduction(c.prev ? a(c.prev) : nullptr, c.next ? a(c.next) : nullptr, buf);
  EXPECT_EQ(u8(buf), c.spoken) << c.word << " after " << (c.prev ? c.prev : "-");
  EXPECT_EQ(r, c.result) << c.word << " after " << (c.prev ? c.prev : "-");
}

// ------------------------------------------------------------ reduction

TEST_F(SpokenSpellingTest, UnstressedEndings) {
  // Without stress on it a final а becomes Ъ, я becomes ЙЪ, and ат and ят become ЪТ and ЙЪТ. The
  // replaced letters are written as capitals, which sets them apart from the lower-case rest of
  // the word.
  const Case cases[] = {
      {"", "к`ъща", "", "к`ъщЪ", 1},
      {"", "а", "ангел", "а", 1},      // а before а stays
      {"", "а", "Ангел", "а", 1},
      {"", "а", "бор", "Ъ", 1},
      {"", "д'а", "", "д'Ъ", 1},       // three bytes: the half stress does not keep it
      {"", "ход'а", "", "ход'а", 1},   // half stress on the final vowel
      {"", "б`уря", "", "б`урЙЪ", 1},
      {"", "вл`изат", "", "вл`изЪТ", 1},
      {"", "х`одят", "", "х`одЙЪТ", 1},
      {"", "ход'ат", "", "ход'ат", 1},
      {"", "къща", "", "къщЪ", 1},     // no mark at all: unstressed
      {"", "К`ЪЩА", "", "К`ЪЩЪ", 1},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(SpokenSpellingTest, ListedStressedEndings) {
  // A stressed final vowel is mostly kept unless a list or the word before says otherwise. гор`я
  // alone stays and gives -1, but after да or Ще it becomes горЙ`Ъ with 1. A particle does not
  // help every word: вр`ат stays even after да.
  const Case cases[] = {
      {"", "глас`а", "бор", "глЪс`Ъ", 2},       // fixed spelling, no consonant rule
      {"", "ГЛАС`А", "", "глЪс`Ъ", 2},
      {"", "бол`ят", "", "болЙ`Ът", 2},
      {"", "настро`я", "", "настроЙ`Ъ", 2},
      {"", "реш`а", "", "реш`Ъ", 2},
      {"да", "гор`я", "", "горЙ`Ъ", 1},       // after a particle: rewritten, flag not set
      {"Ще", "гор`я", "", "горЙ`Ъ", 1},
      {"", "гор`я", "", "гор`я", -1},
      {"ш'ъ", "сер`а", "", "сер`Ъ", 1},
      {"", "сер`а", "", "сер`а", -1},
      {"", "страд`а", "", "страд`а", 1},
      {"да", "спомен`ат", "", "спомен`ЪТ", 1},
      {"", "спомен`ат", "", "спомен`ат", -1},
      {"", "дел`а", "", "дел`а", -1},
      {"да", "вр`ат", "", "вр`ат", -1},
  };
  for (const Case& c : cases) check(c);
}

TEST_F(SpokenSpellingTest, VerbReadings) {
  // Here the type of the loaded lemma decides. For трес`а and сад`я the particle leaves the
  // spelling the same and only lowers the result from 2 to 1.
  const Case cases[] = {
      {"", "чет`а", "", "чет`Ъ", 2},           // verb and noun: one of the listed mixed words
      {"", "трес`а", "", "трес`Ъ", 2},         // one verb, first person, type 1451
      {"ще", "трес`а", "", "трес`Ъ", 1},
      {"", "сад`я", "", "садЙ`Ъ", 2},          // type 174
      {"да", "сад`я", "", "садЙ`Ъ", 1},
      {"", "гриз`а", "", "гриз`Ъ", 2},         // type 151, listed
      {"", "мет`а", "", "мет`а", -1},          // type 151, not listed
      {"", "гриз`ат", "", "гриз`ЪТ", 2},       // third person plural
  };
  for (const Case& c : cases) check(c);
}

// A verb of a type added past the fixed ones is spelt as one of its twin:
// държа's forms read the same under 1784az as under 178az.
TEST_F(SpokenSpellingTest, AnAddedTypeReadsAsItsTwin) {
  // The first pass stores the readings under 178az and the second must repeat them under 1784az,
  // results included.
  const char* words[] = {"държ`а", "държ`ат", "държ`им"};
  std::vector<std::pair<std::string, int>> twin;
  for (const char* lemma_line : {"държа 178az\n", "държа 1784az\n"}) {
    load(lemma_line, {});
    std::vector<std::pair<std::string, int>> got;
    for (const char* w : words) {
      char buf[kSpokenWordMax + 3];
      std::strcpy(buf, a(w));
      const int r = reduction(nullptr, nullptr, buf);
      got.emplace_back(u8(buf), r);
    }
    if (twin.empty())
      twin = got;
    else
      EXPECT_EQ(got, twin);
  }
  // Fixes one real spelling; without it two passes that both left the words untouched would agree
  // as well.
  EXPECT_EQ(twin[1].first, "държ`ЪТ");  // the third person plural said with ъ
}

TEST_F(SpokenSpellingTest, NounReadings) {
  // The gender decides for these nouns: град`а takes the short article and changes, жен`а is
  // feminine and does not. The length can move either way: радостт`а loses a byte, кали`я gains
  // one.
  const Case cases[] = {
      {"", "град`а", "", "град`Ъ", 2},         // masculine short article
      {"", "жен`а", "", "жен`а", 1},           // feminine: said as written
      {"", "радостт`а", "", "радост`Ъ", 2},    // type 49: the doubled т is dropped
      {"", "кали`я", "", "калиЙ`Ъ", 2},        // type 33
  };
  for (const Case& c : cases) check(c);
}

TEST_F(SpokenSpellingTest, TwoVerbReadingsFollowThePairTable) {
  // Made-up words, each with two verb readings, so that nothing but the pair of types and the last
  // letter can decide. The keys have no stress mark although the words of the cases do: ал`я is
  // looked up as аля.
  morphtest::HandTable t({
      {"ааа", "(ааа 1601da глагол suf:0), (ааа 161da глагол suf:0)"},
      {"ала", "(ала 1451az глагол suf:0), (ала 159az глагол suf:0)"},
      {"аля", "(аля 160az глагол suf:0), (аля 174az глагол suf:0)"},
      {"ама", "(ама 178da глагол suf:0), (ама 178da_ глагол suf:0)"},
      {"амя", "(амя 174az глагол suf:0), (амя 187az глагол suf:0)"},
      {"ана", "(ана 178az глагол suf:0), (ана 178da_ глагол suf:0)"},
      {"аня", "(аня 175az глагол suf:0), (аня 1752da глагол suf:0)"},
  });
  const Case cases[] = {
      {"", "аа`а", "", "аа`а", 1},             // nothing
      {"", "ал`а", "", "ал`Ъ", 2},
      {"", "ал`я", "", "ал`я", -1},            // particle rows need the particle
      {"да", "ал`я", "", "алЙ`Ъ", 1},
      {"", "ам`а", "", "ам`а", -1},            // 178da / 178da_
      {"да", "ам`а", "", "ам`Ъ", 1},
      {"", "ам`я", "", "амЙ`Ъ", 2},
      {"", "ан`а", "", "ан`а", 1},             // 178az / 178da_: no row
      {"", "ан`я", "", "анЙ`Ъ", 2},
  };
  for (const Case& c : cases) check(c);
}

// Every row of the two-verb table, alone and after a particle. The forms
// are read as two verbs of one lemma with the row's types.
TEST_F(SpokenSpellingTest, EveryRowOfThePairTable) {
  morphtest::HandTable t({
      {"бба", "(бба 1451az глагол suf:0), (бба 159az глагол suf:0)"},
      {"ббя", "(ббя 174az глагол suf:0), (ббя 187az глагол suf:0)"},
      {"бва", "(бва 1761az глагол suf:0), (бва 186az глагол suf:0)"},
      {"бвя", "(бвя 160az глагол suf:0), (бвя 174az глагол suf:0)"},
      {"бга", "(бга 156az глагол suf:0), (бга 1761az глагол suf:0)"},
      {"бгя", "(бгя 175az глагол suf:0), (бгя 1752az глагол suf:0)"},
      {"бда", "(бда 1591az глагол suf:0), (бда 1761az глагол suf:0)"},
      {"бдя", "(бдя 160az глагол suf:0), (бдя 164az глагол suf:0)"},
      {"бжа", "(бжа 178az глагол suf:0), (бжа 186az глагол suf:0)"},
      {"бжя", "(бжя 160az глагол suf:0), (бжя 173az глагол suf:0)"},
      {"бза", "(бза 179az глагол suf:0), (бза 186az глагол suf:0)"},
      {"бзя", "(бзя 164az глагол suf:0), (бзя 173az глагол suf:0)"},
      {"бла", "(бла 1761az глагол suf:0), (бла 1783az глагол suf:0)"},
      {"бля", "(бля 1601da глагол suf:0), (бля 161da глагол suf:0)"},
      {"бма", "(бма 152az глагол suf:0), (бма 172az глагол suf:0)"},
      {"бмя", "(бмя 173az глагол suf:0), (бмя 174az глагол suf:0)"},
      {"бна", "(бна 176az глагол suf:0), (бна 1781az глагол suf:0)"},
      {"бра", "(бра 150az глагол suf:0), (бра 170az глагол suf:0)"},
      {"лба", "(лба 1601az глагол suf:0), (лба 1761az глагол suf:0)"},
      {"лва", "(лва 178da глагол suf:0), (лва 178da_ глагол suf:0)"},
      {"лга", "(лга 174az глагол suf:0), (лга 160az глагол suf:0)"},
      {"лда", "(лда 175az глагол suf:0), (лда 1752az глагол suf:0)"},
  });
  // rows only labels the failure trace. The rows follow three patterns: 2 and 2, rewritten with or
  // without да (бб`я); -1 and 1, rewritten only after да (бв`я); 1 and 1, left alone in both
  // places (бд`я). The last letter counts too, since 175 with 1752 changes бг`я but not лд`а.
  struct {
    const char* rows;
    const char* word;
    const char* alone;
    int alone_result;
    const char* after_da;
    int da_result;
  } cases[] = {
      {"174 187", "бб`я", "ббЙ`Ъ", 2, "ббЙ`Ъ", 2},
      {"160 174", "бв`я", "бв`я", -1, "бвЙ`Ъ", 1},
      {"175 1752, я", "бг`я", "бгЙ`Ъ", 2, "бгЙ`Ъ", 2},
      {"175 1752, а", "лд`а", "лд`а", 1, "лд`а", 1},
      {"160 164", "бд`я", "бд`я", 1, "бд`я", 1},
      {"160 173", "бж`я", "бж`я", 1, "бж`я", 1},
      {"164 173", "бз`я", "бз`я", 1, "бз`я", 1},
      {"1601da 161da", "бл`я", "бл`я", 1, "бл`я", 1},
      {"173 174", "бм`я", "бмЙ`Ъ", 2, "бмЙ`Ъ", 2},
      {"1451 159", "бб`а", "бб`Ъ", 2, "бб`Ъ", 2},
      {"1761 186", "бв`а", "бв`Ъ", 2, "бв`Ъ", 2},
      {"156 1761", "бг`а", "бг`Ъ", 2, "бг`Ъ", 2},
      {"1591 1761", "бд`а", "бд`Ъ", 2, "бд`Ъ", 2},
      {"178 186", "бж`а", "бж`а", -1, "бж`Ъ", 1},
      {"179 186", "бз`а", "бз`а", -1, "бз`Ъ", 1},
      {"1761 1783", "бл`а", "бл`а", -1, "бл`Ъ", 1},
      {"152 172", "бм`а", "бм`а", -1, "бм`Ъ", 1},
      {"176 1781", "бн`а", "бн`а", -1, "бн`Ъ", 1},
      {"150 170", "бр`а", "бр`а", -1, "бр`Ъ", 1},
      {"1601 1761", "лб`а", "лб`а", -1, "лб`Ъ", 1},
      {"178da 178da_", "лв`а", "лв`а", -1, "лв`Ъ", 1},
      {"174 160: no row", "лг`а", "лг`а", 1, "лг`а", 1},
  };
  for (auto c : cases) {
    SCOPED_TRACE(c.rows);
    check({"", c.word, "", c.alone, c.alone_result});
    check({"да", c.word, "", c.after_da, c.da_result});
  }
}

TEST_F(SpokenSpellingTest, MixedReadings) {
  // The first three words each read as a noun and as a verb. бият and царят carry the same two
  // types, 174az and 1, yet only царят is rewritten, so the types alone do not settle such words.
  morphtest::HandTable t({
      {"бият", "(бия 174az глагол suf:5), (бият 1 същ. м.р. suf:0)"},
      {"дима", "(дим 1 същ. м.р. suf:1), (димя 174az глагол suf:9)"},
      {"царят", "(цар 1 същ. м.р. suf:2), (царя 174az глагол suf:5)"},
  });
  const Case cases[] = {
      {"", "би`ят", "", "би`ят", 1},           // in no list: kept
      {"", "цар`ят", "", "царЙ`ЪТ", 2},
      {"", "дим`а", "", "дим`Ъ", 2},
      {"", "ПОЗНАТ`А", "", "ПОЗНАТ`А", 1},     // no reading at all
  };
  for (const Case& c : cases) check(c);
}

TEST_F(SpokenSpellingTest, Consonants) {
  // The last consonant follows the start of the next word: the д of град turns to т unless a
  // voiced consonant comes next. Because в takes its value from the letter after it, вторник and
  // вода give different results. Inside a word the change runs backwards in the same way: the т of
  // отд`ел becomes д before д, and the зс of безсп`орно shrinks to one с.
  const Case cases[] = {
      {"", "град", "", "грат", 1},             // end of the phrase
      {"", "град", "е", "грат", 1},            // before a vowel
      {"", "град", "дом", "град", 1},          // before a voiced consonant
      {"", "град", "вторник", "грат", 1},      // в before т counts as ф
      {"", "град", "вода", "град", 1},
      {"", "град", "Дом", "грат", 1},          // a capital is neither
      {"", "под", "къща", "пот", 1},           // prepositions: only before a voiceless one
      {"", "под", "акт", "под", 1},
      {"", "под", "", "под", 1},
      {"", "под", "в", "пот", 1},              // в alone counts as ф
      {"", "безсп`орно", "", "бесп`орно", 1},
      {"", "сладк`ост", "", "слатк`ост", 1},
      {"", "м`ощна", "", "м`ошнЪ", 1},
      {"", "отд`ел", "", "одд`ел", 1},
      {"", "х`ад`а", "", "х`ад`а", 1},         // unknown: the mark is not a consonant
  };
  for (const Case& c : cases) check(c);
}

TEST_F(SpokenSpellingTest, EmptyLongAndSmallBuffers) {
  char empty[4] = "";
  // Nothing to rewrite still counts as 1, not -1, for an empty word and for a null one of size 0.
  EXPECT_EQ(reduction("x", "y", empty), 1);
  EXPECT_STREQ(empty, "");
  EXPECT_EQ(reduction(nullptr, nullptr, static_cast<char*>(nullptr), 0), 1);

  std::string longw(200, 'a');  // past 127 bytes: left alone
  std::string kept = longw;
  EXPECT_EQ(reduction("", "", longw), 1);
  EXPECT_EQ(longw, kept);

  // сад`я needs one byte more: a buffer of exactly the word keeps it.
  char tight[6];
  std::strcpy(tight, a("сад`я"));
  // The word's five bytes and the terminator fill the buffer, while садЙ`Ъ would need seven. The
  // result is then -1 instead of the 2 that VerbReadings gets with a roomy buffer, and the word is
  // kept whole, not cut.
  EXPECT_EQ(reduction("", "", tight), -1);
  EXPECT_EQ(u8(tight), "сад`я");
}

// ------------------------------------------------------------ force and reverse

TEST_F(SpokenSpellingTest, ForceReduction) {
  // force_reduction gets neither neighbours nor lists here and rewrites by the ending alone. It
  // also puts in a missing mark: строя, five bytes, becomes строЙ`Ъ, seven. A word without such an
  // ending gives -1.
  struct {
    const char* in;
    const char* out;
    int result;
  } cases[] = {
      {"стро`я", "строЙ`Ъ", 1}, {"чет`а", "чет`Ъ", 1}, {"цар`ят", "царЙ`ЪТ", 1},
      {"зн`ат", "зн`ЪТ", 1},    {"строя", "строЙ`Ъ", 1}, {"дом", "дом", -1},
  };
  for (auto c : cases) {
    char buf[32];
    std::strcpy(buf, a(c.in));
    EXPECT_EQ(force_reduction(buf), c.result) << c.in;
    EXPECT_EQ(u8(buf), c.out);
  }
  char empty[4] = "";
  EXPECT_EQ(force_reduction(empty), -1);
  // Comparing the whole list of boxes shows that the empty word raised exactly one and that дом,
  // which also gave -1, raised none.
  EXPECT_EQ(boxes(), std::vector<std::string>{"DDD"});
}

// unreduction restores the written ending and drops the mark on it, so чет`а also counts as
// changed though only its mark goes. A mark on an earlier vowel stays, as in б`уря. An unstressed
// ЪТ, as in вл`изЪТ, is not turned back.
TEST(SpokenReverse, Unreduction) {
  struct {
    const char* in;
    const char* out;
    int result;
  } cases[] = {
      {"чет`Ъ", "чета", 1},     {"строЙ`Ъ", "строя", 1}, {"царЙ`ЪТ", "царят", 1},
      {"заболЙ`Ът", "заболят", 1}, {"спомен`ЪТ", "споменат", 1}, {"чет`а", "чета", 1},
      {"цар`ят", "царят", 1},   {"б`урЙЪ", "б`уря", 1},  {"къщъ", "къща", 1},
      {"вл`изЪТ", "вл`изЪТ", 0}, {"дом", "дом", 0},       {"`а", "`а", 0},
  };
  for (auto c : cases) {
    char buf[32];
    std::strcpy(buf, a(c.in));
    EXPECT_EQ(unreduction(buf), c.result) << c.in;
    EXPECT_EQ(u8(buf), c.out) << c.in;
  }
}

TEST(SpokenReverse, Unreduction2And3) {
  // Both functions work on words without marks and leave two-letter ones such as дъ alone. In
  // these rows they differ only on четът, which unreduction3 turns into четат and unreduction2
  // keeps. The start of the word can change as well: истървъ becomes изтърва.
  struct {
    const char* in;
    const char* out2;
    const char* out3;
  } cases[] = {
      {"истърпйъ", "изтърпя", "изтърпя"}, {"бойъ", "боя", "боя"},
      {"истървъ", "изтърва", "изтърва"},   {"вратъ", "врата", "врата"},
      {"димйът", "димят", "димят"},        {"прокълнът", "прокълнат", "прокълнат"},
      {"врът", "врат", "врат"},            {"четът", "четът", "четат"},
      {"дъ", "дъ", "дъ"},                  {"йъ", "йъ", "йъ"},
  };
  for (auto c : cases) {
    // Each function rewrites its argument in place, so each needs its own copy.
    char b2[32], b3[32];
    std::strcpy(b2, a(c.in));
    std::strcpy(b3, a(c.in));
    // The expected result is derived from the row: 1 exactly when the expected text differs from
    // the input.
    EXPECT_EQ(unreduction2(b2), std::strcmp(c.in, c.out2) != 0 ? 1 : 0) << c.in;
    EXPECT_EQ(unreduction3(b3), std::strcmp(c.in, c.out3) != 0 ? 1 : 0) << c.in;
    EXPECT_EQ(u8(b2), c.out2);
    EXPECT_EQ(u8(b3), c.out3);
  }
}

TEST(SpokenReverse, SpokenFormsAreAllTurnedBack) {
  const auto& forms = spoken::for_unreduction_words();
  EXPECT_EQ(forms.size(), 174u);
  for (const std::string& f : forms.words()) {
    char buf[64];
    // The table's words are already single-byte text, so they are copied without the conversion
    // that literals need.
    std::strcpy(buf, f.c_str());
    EXPECT_EQ(unreduction3(buf), 1) << u8(f);
  }
  // The look-up ignores case, and a null word is simply not found.
  EXPECT_EQ(is_for_unreduction(a("ВРАТЪ")), 1);
  EXPECT_EQ(is_for_unreduction(a("врата")), 0);
  EXPECT_EQ(is_for_unreduction(nullptr), 0);
}

TEST(SpokenTables, SizesAsListed) {
  // A new fixed spelling needs this count and spoken_fixed_spellings.inc changed together, since
  // the next test compares the table with that listing.
  EXPECT_EQ(spoken::fixed_spellings().size(), 30u);
  EXPECT_EQ(spoken::particle_ya_words().size(), 43u);
  EXPECT_EQ(spoken::nothing_words().size(), 38u);
  EXPECT_EQ(spoken::mixed_reduced_words().size(), 60u);
  EXPECT_EQ(spoken::mixed_undecided_words().size(), 26u);
  EXPECT_EQ(spoken::type151_words().size(), 34u);
}

// The tables of the stressed-ending rules word for word and in order, and
// every fixed spelling with its spoken form (spoken_*.inc).
TEST(SpokenTables, EveryWordAsListed) {
  struct Listed {
    const char* name;
    // A function, not the table itself, so the table is fetched only when the loop below calls it.
    const spoken::WordTable& (*table)();
    std::vector<const char*> words;  // UTF-8
  };
  const Listed listed[] = {
#include "tests/stress/spoken_word_tables.inc"
  };
  for (const Listed& l : listed) {
    SCOPED_TRACE(l.name);
    std::vector<std::string> have, want;
    for (const std::string& w : l.table().words()) have.push_back(u8(w));
    for (const char* w : l.words) want.push_back(w);
    // Comparing vectors makes the order count, not just the membership; both sides are UTF-8 so
    // that a failure can be read.
    EXPECT_EQ(have, want);
  }

  struct Spelling {
    const char* word;
    const char* spoken;
  };
  static constexpr Spelling kFixed[] = {
#include "tests/stress/spoken_fixed_spellings.inc"
  };
  // The look-ups below only prove that the listed words are present; the equal size is what
  // exposes an extra entry in the table.
  EXPECT_EQ(spoken::fixed_spellings().size(), std::size(kFixed));
  for (const Spelling& f : kFixed) {
    const std::string* got = spoken::fixed_spellings().find(cp1251::from_utf8(f.word));
    // An assertion, because got is dereferenced on the next line.
    ASSERT_NE(got, nullptr) << f.word;
    EXPECT_EQ(u8(*got), f.spoken) << f.word;
  }
}

// ------------------------------------------------------------ information texts

TEST_F(SpokenSpellingTest, ReductionInfoTexts) {
  // The text is the marked word, then an arrow and the spoken form when the two differ; ей-така
  // comes out unchanged and so has no arrow. An empty text means there is nothing to show, as for
  // a listed word without a comment.
  struct {
    const char* word;
    const char* text;
  } cases[] = {
      {"безсп`орно", "безсп`орно -> бесп`орно (set: reduct)"},
      {"безспорно", "безсп`орно -> бесп`орно"},
      {"кума", "к`ума -> к`умЪ"},
      {"ведро", ""},                          // no comment: nothing
      {"ес", ""},
      {"джаз", "дж`аз"},                      // marked replacement, shown as it is
      {"горкият", "г`оркия -> г`оркиЙЪ"},     // горк: reduced
      {"ей-така", "`ей-так`а"},               // hyphen: reduced, nothing changes
      {"ем", "ем"},                           // unmarked, no blank: reduced
      {"ню-йорк", ""},                        // unmarked with a blank
      {"дом", "дом"},                         // unknown, unchanged
      {"град", "град -> гр`ат"},              // the morphology's form, reduced
  };
  for (auto c : cases) {
    char out[kReductionInfoSize];
    int n = GetReductionInfo(a(c.word), out);
    EXPECT_EQ(u8(out), c.text) << c.word;
    // The returned number is the length of the text without its terminator, 0 when nothing is
    // shown.
    EXPECT_EQ(n, int(std::strlen(out)));
  }
  // The buffer starts with "x" to prove that a null word empties it and does not merely leave it
  // untouched.
  char out[kReductionInfoSize] = "x";
  EXPECT_EQ(GetReductionInfo(nullptr, out), 0);
  EXPECT_STREQ(out, "");
}

TEST_F(SpokenSpellingTest, PrintReductionInfoColoursTheSpelling) {
  platform::MemoryRichPane pane;
  PrintReductionInfo(&pane, a("безспорно"));
  std::string text = u8(cp1251::from_utf16(pane.get_text()));
  std::string line = "безсп`орно -> бесп`орно (произношение)";
  // Only the beginning is compared, so whatever follows the line in the pane does not matter. It
  // is an assertion because the positions below are counted from this exact text.
  ASSERT_EQ(text.substr(0, line.size()), line);
  // The pane counts characters. In CP1251 each letter is one byte, so this size is the position of
  // the first character after the spelling; the UTF-8 size would be larger.
  long split = long(cp1251::from_utf8("безсп`орно -> бесп`орно").size());
  EXPECT_EQ(pane.char_format_at(0).color, 0x271FCAu);
  // split - 1 is the last character of the spelling and split the blank before the bracket, so the
  // two checks pin the exact place where the colour changes.
  EXPECT_EQ(pane.char_format_at(split - 1).color, 0x271FCAu);
  EXPECT_EQ(pane.char_format_at(split).color, 0x878787u);
  // Checked before the second call, so that the single box found afterwards is known to come from
  // ведро, the entry without a comment.
  EXPECT_EQ(boxes().size(), 0u);
  PrintReductionInfo(&pane, a("ведро"));
  EXPECT_EQ(boxes(), std::vector<std::string>{"Comment missing in audio_reduction! ведро"});
}

}  // namespace
}  // namespace wb
