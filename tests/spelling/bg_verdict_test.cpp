#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "foundation/list_reader.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "morphology/queries_core.h"
#include "stress/stressed_queries.h"
#include "morphology/word_forms.h"
#include "platform/message_box.h"
#include "base/live_settings.h"
#include "base/window_switches.h"
#include "spelling/bg_verdict.h"
#include "spelling/bg_verdict_internal.h"
#include "spelling/suggestion_results.h"
#include "stress/inflected_stress.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_marks.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/store_fixture.h"
#include "tests/morphology/morph_fixture.h"

namespace wb {
namespace {

using testkit::DataBuilder;

using testkit::cp;
using testkit::u8;

// Live settings a case switches on.
enum Toggle : unsigned {
  kNone = 0,
  kTreatAsUnknown = 1,
  kHideRisky = 2,
  kAlwaysSuggest = 4,
  kSpellingMode = 8,
  kSpellUppercase = 16,
};

// One fixture folder: the Bulgarian lists the verdict reads and the
// morphology tests' word-form dictionary (so the form table holds words
// that b_bulgarian lacks).
class BgVerdictTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clean();
    morphtest::install_fixture_types();
    testkit::store_size_settings(d, "400000", "1000");
    d.list("b_bulgarian", {{"вода", "150"}, {"гювеч", "1200"}, {"град", "100"},
                           {"дом", "300"}, {"дом,вода", "301"}, {"дома", "302"}, {"каша", "900"},
                           {"котка", "7000"}, {"котка.дом", "7001"},
                           {"къща", "200"}, {"нов", "90"}, {"нови", "91"},
                           {"плетен", "1500"}, {"чедо", "5000"}, {"чета", "2000"},
                           {"шапка", "800"}, {"ябълка", std::nullopt}});
    d.list("b_bulgarian_misspelling",
           {{"бляк", std::nullopt}, {"ёжа", "таралеж"}, {"менте", "фалшификат | имитация"}});
    d.list("b_bulgarian_miss_fast", {{"шофъор", "шофьор"}});
    d.list("b_bulgarian_dialect", {{"кьоше", std::nullopt}, {"менте", "лъжа"}, {"чедо", "дете"}});
    d.list("b_bulgarian_synonym", {{"окей", "добре"}});
    d.list("b_bulgarian_risk", {{"гювеч", "яхния"}});
    d.list("b_bulgarian_custom", {{"блогър", std::nullopt}});
    d.list("b_bulgarian_new", {{"влогър", std::nullopt}});
    d.list("b_bulgarian_secondpart", {{"ти", std::nullopt}, {"ми", std::nullopt}});
    d.list("b_bulgarian_po_nai", {{"нов", std::nullopt}});
    ASSERT_GT(morphtest::load_lemmas(d, morphtest::kLemmaLines), 0);
    testkit::fill_store_from(d);  // the settings were read with the lemmas
    ASSERT_NE(bgmul_ct, b_glob[11].count);
    platform::default_message_box_host().clear();
  }
  void TearDown() override {
    set_toggles(kNone);
    gl_SPELLING_MODE = 1;
    clean();
  }
  static void clean() {
    reset_bgmul();
    testkit::reset_store();
  }
  static void set_toggles(unsigned t) {
    gl_TREAT_AS_UNKNOWN = (t & kTreatAsUnknown) ? 1 : 0;
    gl_DO_NOT_SHOW_RISKY_BG_WORDS = (t & kHideRisky) ? 1 : 0;
    gl_ALLWAYS_SUGGEST = (t & kAlwaysSuggest) ? 1 : 0;
    gl_SPELLING_MODE = (t & kSpellingMode) ? 1 : 0;
    gl_SPELL_UPPERCASE = (t & kSpellUppercase) ? 1 : 0;
  }

  DataBuilder d;
};

// The analyses text of a word, as the verdict quotes it.
std::string analyses_of(const char* utf8) {
  char out[1024];
  GetBgType_WithStress(cp(utf8).c_str(), out, sizeof out);
  return u8(out);
}

constexpr COLORREF kNo = gl_col_nosug;
constexpr COLORREF kAna = verdict_colour::kAnalysis;
constexpr COLORREF kRep = verdict_colour::kRepair;

// Everything one verdict hands out.
struct Verdict {
  int result;
  std::string text;  // the buffer, up to its first NUL or its end
  COLORREF colour;
  std::string rank;
  uint8_t latin, known, upper, user, dialect, risk, synonym;
  bool operator==(const Verdict&) const = default;
};

void PrintTo(const Verdict& v, std::ostream* os) {
  *os << v.result << " '" << v.text << "' colour " << v.colour << " rank '" << v.rank << "' latin " << int(v.latin)
      << " known " << int(v.known) << " upper " << int(v.upper) << " user " << int(v.user) << " found "
      << int(v.dialect) << int(v.risk) << int(v.synonym);
}

// The verdict of `word` with every output set to a sentinel first, in a
// buffer of `cap` bytes (none for 0).
Verdict verdict(const std::string& word, size_t cap = kGlSugSize) {
  char text[kGlSugSize];
  std::strcpy(text, "sentinel");
  COLORREF colour = 1;
  uint8_t latin = 7, known = 7, upper = 7, user = 7;
  const char* rank = "?";
  gl_found_dialect = gl_found_risk = gl_found_synonym = 9;
  const int n = get_lensug(word.c_str(), cap ? text : nullptr, 0, &colour, &latin, &known, &rank, &upper, &user, cap);
  return {n, u8(std::string(text, strnlen(text, sizeof text))), colour, u8(rank), latin, known, upper, user,
          gl_found_dialect, gl_found_risk, gl_found_synonym};
}

TEST_F(BgVerdictTest, VerdictTable) {
  struct Case {
    const char* word;
    unsigned toggles;
    const char* text;      // "%A" stands for the analyses text of `analysed`
    COLORREF colour;
    const char* rank;      // the rank text afterwards; "?" = left as set
    uint8_t known = 0, latin = 0, upper = 0, user = 0;
    uint8_t dialect = 0, risk = 0, synonym = 0;
    const char* analysed = nullptr;
    int result = -1;       // -1: the length of the text
  };
  const Case cases[] = {
      // The list branches, first hit wins.
      {"котка", kTreatAsUnknown, " -> ", 0xCDCDCD, "?"},
      {"менте", kNone, " -> фалшификат | имитация", 0xFF552A, "?"},  // not the dialect
      {"МЕНТЕ", kNone, " -> ФАЛШИФИКАТ | ИМИТАЦИЯ", 0xFF552A, "?"},
      {"Менте", kNone, " -> Фалшификат | Имитация", 0xFF552A, "?"},
      {"бляк", kNone, " -> no suggestions", 0xFF552A, "?"},
      {"шофъор", kNone, " -> шофьор", 0xFF552A, "?"},
      {"чедо", kNone, " -> дете (dialect, bg)", 0xFF5555, "?", 0, 0, 0, 0, 1},
      {"кьоше", kNone, " -> no suggestions (dialect)", 0xFF5555, "?", 0, 0, 0, 0, 1},
      {"окей", kNone, " -> добре (better)", 0xFF2A55, "?", 0, 0, 0, 0, 0, 0, 1},
      {"гювеч", kNone, " -> яхния (risk)", 0xFA2A55, "?", 0, 0, 0, 0, 0, 1},
      // Risky words hidden: a known word whose analyses text is empty.
      {"гювеч", kHideRisky, "", kNo, "1200", 1},
      {"Блогър", kNone, " (custom)", kNo, "?", 1, 0, 0, 1},
      {"влогър", kNone, " (new)", kNo, "?", 1, 0, 0, 1},
      {"град", kNone, " 100 %A", kNo, "100", 1, 0, 0, 0, 0, 0, 0, "град"},
      {"градът", kNone, " %A", kNo, "?", 1, 0, 0, 0, 0, 0, 0, "градът"},
      {"ябълка", kNone, "", kNo, "", 1},
      // While the main window is active a known word gets no text at all.
      {"град", kSpellingMode, "sentinel", kNo, "100", 1, 0, 0, 0, 0, 0, 0, nullptr, 0},
      // Words run together across a mark or a comma.
      {"къща.дом", kNone, " -> къща дом | къща. Дом | къща. дом", kRep, "?"},
      {"къща?дом", kNone, " -> къща дом | къща? Дом | къща? дом", kRep, "?"},
      {"къща.Дом", kNone, " -> къща. Дом | къща Дом", kRep, "?"},
      {"къща.5", kNone, " -> къща. 5 | къща 5 | къща, 5", kRep, "?"},
      {"къща,дом", kNone, " -> къща, дом | къща. Дом | къща дом", kRep, "?"},
      {"къща,Дом", kNone, " -> къща, Дом | къща. Дом | къща Дом", kRep, "?"},
      {"къща,5", kNone, " -> къща, 5 | къща 5 | къща. 5", kRep, "?"},
      // Both repairs succeed: the comma's stands.
      {"котка.дом,вода", kNone, " -> котка.дом, вода | котка.дом. Вода | котка.дом вода", kRep,
       "?"},
      // Latin look-alikes (a Latin "a" in каша).
      {"кaша", kNone, " -> каша (mixed Cyrillic 3 Latin 1)", kAna, "?", 0, 1},
      // Digits: 6 for ш, ordinal endings, numbers glued to words.
      {"6апка", kNone, " -> шапка", kAna, "?"},
      {"6ти", kNone, " -> 6-ти", kAna, "?"},
      {"5-ти", kNone, " (correct second part)", kAna, "?", 1},
      {"5-дом", kNone, " -> no suggestions (incorrect second part)", kNo, "?"},
      {"5дом", kNone, " -> 5 дом", kAna, "?"},
      {"2010г", kNone, " -> 2010 г.", kAna, "?"},
      // Mixed tokens.
      {"5-кaша", kNone, " -> 5-каша (incorrect second part, mixed Cyrillic 3 Latin 1 digits 1)",
       kAna, "?", 0, 1},
      {"5-тu", kNone, " -> 5-ти (correct second part, mixed Cyrillic 1 Latin 1 digits 1)", kAna,
       "?", 0, 1},
      {"ёжa", kNone, " -> таралеж (mixed Cyrillic 1 Latin 1 Russian 1)", kAna, "?", 0, 1},
      // Capitals: passed over unless SPELL_UPPERCASE.
      {"Петко", kNone, " (uppercase, no spell checking)", kNo, "?", 0, 0, 1},
      {"О'Нийл", kNone, " (uppercase, no spell checking)", kNo, "?", 0, 0, 1},
      {"Петко", kSpellUppercase, " -> no suggestions", kNo, "?"},
      // Comparative prefixes.
      {"най-нов", kNone, " -> нов 90 %A", kNo, "90", 1, 0, 0, 0, 0, 0, 0, "нов"},
      {"най-плетен", kNone, " -> плетен 1500 %A", kNo, "1500", 1, 0, 0, 0, 0, 0, 0, "плетен"},
      {"най-плетена", kNone, " -> плетена %A", kNo, "?", 1, 0, 0, 0, 0, 0, 0, "плетена"},
      // Suggestions for the stem keep the prefix where it makes a comparative.
      {"най-плетн", kNone, " -> най-плетен", kRep, "?"},
      {"по-нов", kNone, " -> по нов | по-нови", kRep, "?"},  // нов takes no "по-"
      {"по-дом", kNone, " -> по дом", kRep, "?"},          // a noun: the split only
      {"най-зелен", kNone, " -> no suggestions", kNo, "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " toggles " + std::to_string(c.toggles));
    set_toggles(c.toggles);
    const Verdict v = verdict(cp(c.word));
    std::string expected = c.text;
    if (c.analysed) {
      std::string a = analyses_of(c.analysed);
      ASSERT_FALSE(a.empty());
      expected.replace(expected.find("%A"), 2, a);
    }
    EXPECT_EQ(v.text, expected);
    EXPECT_EQ(v.result, c.result >= 0 ? c.result : int(cp(expected).size()));
    EXPECT_EQ(v.colour, c.colour);
    EXPECT_EQ(v.rank, c.rank);
    EXPECT_EQ(v.known, c.known);
    EXPECT_EQ(v.latin, c.latin);
    EXPECT_EQ(v.upper, c.upper);
    EXPECT_EQ(v.user, c.user);
    EXPECT_EQ(v.dialect, c.dialect);
    EXPECT_EQ(v.risk, c.risk);
    EXPECT_EQ(v.synonym, c.synonym);
  }
}

// A form that only the word-form dictionary holds is a known word when its
// lemma is no word of the main list (the lemma and its forms were given by
// hand), or when the tables vouch for it: the lemma itself, a fixed table's
// form, the article on the lemma or on a listed form. The forms of a listed
// lemma whose endings rest on the class it was given (a verb's present, an
// adjective's plural) need a list.
TEST_F(BgVerdictTest, FormsOnlyTheWordFormsHoldNeedTheTablesToVouch) {
  const struct {
    const char* word;
    bool known;
  } cases[] = {
      {"чета", true},       // the lemma
      {"плетеш", true},     // плета is in no list: given by hand
      {"тук", true},        // an invariable word
      {"сме", true},        // съм's fixed table
      {"градът", true},     // article on the listed lemma
      {"новите", true},     // article on the listed нови
      {"четеш", false},     // a listed verb's present
      {"четете", false},    // чете is not listed
      {"плетени", true},    // a form of плета and плетена too, which no list holds
      {"нова", false},      // a listed adjective's feminine
      {"новата", false},    // article on нова, which no list holds
      {"градове", false},   // a listed noun's plural
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    ASSERT_NE(find_word_form(cp(c.word).c_str()), nullptr);
    uint8_t known = 7;
    char text[kGlSugSize];
    get_lensug(cp(c.word).c_str(), text, 0, nullptr, nullptr, &known, nullptr, nullptr, nullptr);
    EXPECT_EQ(known, c.known ? 1 : 0);
  }
  // A verb takes no article: четете is no "-те" on a listed чете.
  d.list("b_bulgarian", {{"чета", "2000"}, {"чете", "2100"}, {"град", "100"}});
  reset_list_store();
  reset_list_texts();
  testkit::fill_store_from(d);
  uint8_t known = 7;
  char text[kGlSugSize];
  get_lensug(cp("четете").c_str(), text, 0, nullptr, nullptr, &known, nullptr, nullptr, nullptr);
  EXPECT_EQ(known, 0);
}

// A word whose parts between hyphens are all words is a known word (no list
// holds it whole); the comparative prefixes, a part that is no word, a
// listed misspelling and a hyphen at an end are judged as before.
TEST_F(BgVerdictTest, WordsJoinedByHyphensAreKnown) {
  d.list("b_bulgarian", {{"току", "400"}, {"що", "60"}, {"е", "5"}, {"поща", "900"},
                         {"черно", "700"}, {"бял", "650"}, {"нов", "90"}, {"дом", "300"}});
  d.list("b_bulgarian_misspelling", {{"бял-черно", "черно-бял"}, {"шофъор", "шофьор"}});
  reset_list_store();
  reset_list_texts();
  testkit::fill_store_from(d);
  const struct {
    const char* word;
    unsigned toggles;
    bool known;
    const char* text;  // "sentinel": left untouched
  } cases[] = {
      {"току-що", kSpellingMode, true, "sentinel"},
      {"е-поща", kSpellingMode, true, "sentinel"},
      {"Е-поща", kSpellingMode, true, "sentinel"},
      {"черно-бял-дом", kSpellingMode, true, "sentinel"},
      {"градът-дом", kSpellingMode, true, "sentinel"},  // a part the word forms vouch for
      {"току-що", kNone, true, ""},                     // the dictionary window: no analyses
      {"бял-черно", kSpellingMode, false, nullptr},     // the misspelling list first
      {"шофъор-дом", kSpellingMode, false, nullptr},    // a part is a misspelling
      {"току-шо", kSpellingMode, false, nullptr},       // a part is no word
      {"току--що", kSpellingMode, false, nullptr},
      {"по-дом", kSpellingMode, false, nullptr},        // no comparative of a noun
      {"най-дом", kSpellingMode, false, nullptr},
      {"току-що", kAlwaysSuggest | kSpellingMode, false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    set_toggles(c.toggles);
    char text[kGlSugSize];
    std::strcpy(text, "sentinel");
    uint8_t known = 7;
    const int n = get_lensug(cp(c.word).c_str(), text, 0, nullptr, nullptr, &known, nullptr, nullptr, nullptr);
    EXPECT_EQ(known, c.known ? 1 : 0);
    if (c.text) {
      EXPECT_EQ(u8(text), c.text);
    }
    EXPECT_EQ(n > 0, !c.known);
  }
}

// A hyphenated word whose parts joined make one word is a misspelling of
// that word, and one that joins a preposition, conjunction, particle or
// short pronoun to a word is a misspelling of the words written apart: that
// spelling is suggested first. Compounds whose hyphen is right pass, also
// where the list holds their parts joined (a list's error); a word in small
// letters does not join into a name.
TEST_F(BgVerdictTest, HyphenatedMisspellingsGetTheirSpellingFirst) {
  morphtest::install_real_types();
  ASSERT_GT(morphtest::load_lemmas(d, "за 192\nот 192\nне 191\nвсе 191\nвсе 188\nи 189\nдо 192\nкато 189\n"
                                      "тук 188\nтам 188\nчерно 188\nчерен 79\nбял 76\nкажи 188\nречи 188\n"
                                      "висок 76\nкачествен 79\nнаучен 79\nтехнически 78\nанглийски 78\n"
                                      "латински 78\nала 189\nбала 41\nвече 188\nнакрая 188\n"
                                      "среден 79\nюжен 79\nстатистически 78\nамерикански 78\n"
                                      "образователен 79\nтака 188\n"),
            0);
  d.list("b_bulgarian", {{"за", "10"}, {"това", "12"}, {"затова", "200"}, {"от", "11"}, {"тук", "40"},
                         {"оттук", "900"}, {"не", "5"}, {"знам", "80"}, {"все", "70"}, {"пак", "75"},
                         {"него", "30"}, {"вия", "9000"}, {"неговия", "800"}, {"и", "2"}, {"така", "50"},
                         {"Итака", "20000"}, {"до", "13"}, {"като", "20"}, {"докато", "300"}, {"там", "41"},
                         {"туктам", "30000"}, {"черно", "700"}, {"бял", "650"}, {"чернобял", "25000"},
                         {"току", "400"}, {"що", "60"}, {"е", "5"}, {"поща", "900"}, {"кажи", "300"},
                         {"речи", "3000"}, {"ми", "15"}, {"да", "3"}, {"високо", "600"}, {"качествен", "2000"},
                         {"висококачествен", "9000"}, {"научно", "900"}, {"технически", "800"},
                         {"научнотехнически", "40000"}, {"английски", "500"}, {"български", "400"},
                         {"латински", "7000"}, {"ала", "3000"}, {"бала", "20000"}, {"вече", "82"},
                         {"повече", "60"}, {"накрая", "1600"}, {"средно", "500"}, {"статистически", "3000"},
                         {"средностатистически", "30000"}, {"южно", "4000"}, {"американски", "900"},
                         {"южноамерикански", "15000"}, {"образователен", "2500"}, {"общообразователен", "20000"},
                         {"научен", "800"}});
  reset_list_store();
  reset_list_texts();
  testkit::fill_store_from(d);
  set_toggles(kSpellingMode);
  const struct {
    const char* word;
    const char* first;  // null: a known word
  } cases[] = {
      {"за-това", "затова"},   {"от-тук", "оттук"},     {"до-като", "докато"},  {"него-вия", "неговия"},
      {"не-знам", "не знам"},  {"все-пак", "все пак"},  {"кажи-ми", "кажи ми"}, {"и-така", "и така"},
      {"току-що", nullptr},    {"е-поща", nullptr},     {"кажи-речи", nullptr}, {"тук-там", nullptr},
      {"черно-бял", nullptr},  {"не-не", nullptr},      {"да-да", nullptr},
      // An adverb before an adjective makes one word with it; adjectives of
      // relation side by side keep their hyphen, also after a linking stem.
      {"високо-качествен", "висококачествен"}, {"научно-технически", nullptr}, {"българо-английски", nullptr},
      // Echo pairs, whatever their parts are.
      {"ала-бала", nullptr},   {"дрън-дрън", nullptr},
      // не joins an adjective; it stands apart from a verb (не знам above).
      {"не-латински", "нелатински"},
      // по before an adverb with no degrees is one word with it; най
      // before a ranked word the word forms cannot class is a superlative.
      {"по-вече", "повече"},   {"най-накрая", nullptr},
      // A place before an adjective of relation says which part it is
      // about: one word, though the parts are linked adjectives.
      {"средно-статистически", "средностатистически"}, {"южно-американски", "южноамерикански"},
      // A linking vowel mistaken: the parts with the other one; the hyphen
      // stays where the parts are of equal rank.
      {"обще-образователен", "общообразователен"}, {"научне-технически", "научно-технически"},
      // A rhyme that ends the other part: an echo pair, its parts listed or not.
      {"така-онака", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const Verdict v = verdict(cp(c.word));
    if (!c.first) {
      EXPECT_EQ(v.known, 1);
      // A superlative is answered with its stem.
      if (std::string(c.word).find("най-") != 0) {
        EXPECT_EQ(v.text, "sentinel");
      }
      continue;
    }
    EXPECT_EQ(v.known, 0);
    EXPECT_EQ(v.colour, kRep);
    const std::string head = std::string(" -> ") + c.first;
    EXPECT_EQ(v.text.substr(0, head.size()), head) << v.text;
    EXPECT_TRUE(v.text.size() == head.size() || v.text.substr(head.size(), 3) == " | ") << v.text;
    EXPECT_EQ(v.text.find(std::string("| ") + c.first + " "), std::string::npos) << "suggested once: " << v.text;
  }
}

// After a number and a hyphen an adjective that a numeral makes one word
// with is a right second part (5-годишен as двугодишен, 12-часов,
// 10-процентов), and so is an ending of the number's own word (1-ви, 5-и
// and 5-ти, 100-тен, 2-ма, 90-те); an ending of another number's word is
// fixed to the number's (1-ри, 4-ри, 5-ра), the norm's first; an adjective
// no numeral joins, and a noun, are not right.
TEST_F(BgVerdictTest, NumberCompoundsTakeAdjectivesAfterTheHyphen) {
  morphtest::install_real_types();
  ASSERT_GT(morphtest::load_lemmas(d, "годишен 79\nчасов 76\nпроцентов 76\nдом 1\nград 1\nжена 41\nсело 54\nнов 76\nтук 188\nтам 188\nвода 41\nкъща 41\nкотка 41\nшапка 41\n"
                                      "двугодишен 79\nдвучасов 76\nстопроцентов 76\nголям 76\n"),
            0);
  d.list("b_bulgarian", {{"годишен", "4000"}, {"годишна", "5000"}, {"часов", "40000"}, {"дом", "300"},
                         {"голям", "100"}, {"Градусова", "50"}});
  std::vector<std::pair<std::string, std::optional<std::string>>> endings;
  for (const char* e : {"ви", "ва", "ри", "ра", "ти", "та", "и", "а", "ми", "тен", "ен", "ма", "мата", "те", "вата"})
    endings.push_back({e, std::nullopt});
  d.list("b_bulgarian_secondpart", endings);
  reset_list_store();
  reset_list_texts();
  testkit::fill_store_from(d);
  const struct {
    const char* word;
    const char* text;
    uint8_t known;
  } cases[] = {
      {"5-годишен", " (correct second part)", 1},
      {"12-часов", " (correct second part)", 1},
      {"10-процентов", " (correct second part)", 1},  // a form the word forms alone hold
      {"3-годишна", " (correct second part)", 1},
      {"1-ви", " (correct second part)", 1},
      {"21-вата", " (correct second part)", 1},
      {"2-ри", " (correct second part)", 1},
      {"4-ти", " (correct second part)", 1},
      {"5-и", " (correct second part)", 1},
      {"5-ти", " (correct second part)", 1},
      {"7-ми", " (correct second part)", 1},
      {"12-ти", " (correct second part)", 1},
      {"100-тен", " (correct second part)", 1},
      {"1000-ен", " (correct second part)", 1},
      {"2-ма", " (correct second part)", 1},
      {"3-мата", " (correct second part)", 1},
      {"90-те", " (correct second part)", 1},
      {"1-ри", " -> 1-ви (second part fixed)", 0},
      {"22-ви", " -> 22-ри (second part fixed)", 0},
      {"4-ри", " -> 4-ти (second part fixed)", 0},
      {"5-ра", " -> 5-а | 5-та (second part fixed)", 0},
      {"12-ри", " -> 12-и | 12-ти (second part fixed)", 0},
      {"17-ми", " -> 17-и | 17-ти (second part fixed)", 0},
      {"100-ти", " -> 100-тен | 100-ен (second part fixed)", 0},
      {"1-ма", " -> 1-ва (second part fixed)", 0},
      {"1ри", " -> 1-ви", 0},
      {"5-голям", " -> no suggestions (incorrect second part)", 0},
      {"5-дом", " -> no suggestions (incorrect second part)", 0},
      {"5-годишн", " -> 5-годишен | 5-годишна (second part fixed)", 0},  // the number before each
      {"5-гoдишен", " -> 5-годишен (correct second part, mixed Cyrillic 6 Latin 1 digits 1)", 0},
      {"1-рu", " -> 1-ви (mixed Cyrillic 1 Latin 1 digits 1)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const Verdict v = verdict(cp(c.word));
    EXPECT_EQ(v.text, c.text);
    EXPECT_EQ(v.known, c.known);
  }
}

// A number that b_bulgarian also lists: the comma repair still offers it as
// a number (comma first, full stop last); the mark repair takes it as a word.
TEST_F(BgVerdictTest, ListedNumberAfterACommaIsStillANumber) {
  d.list("b_bulgarian", {{"къща", "200"}, {"5", std::nullopt}});
  reset_list_store();
  reset_list_texts();
  testkit::fill_store_from(d);
  set_toggles(kNone);
  const struct {
    const char* word;
    const char* text;
  } cases[] = {
      {"къща,5", " -> къща, 5 | къща 5 | къща. 5"},
      {"къща.5", " -> къща 5 | къща. 5 | къща. 5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    char text[kGlSugSize];
    COLORREF colour = 0;
    const int n = get_lensug(cp(c.word).c_str(), text, 0, &colour, nullptr, nullptr, nullptr,
                             nullptr, nullptr);
    EXPECT_EQ(u8(text), c.text);
    EXPECT_EQ(n, int(cp(c.text).size()));
    EXPECT_EQ(colour, kRep);
  }
}

// While every word is to get suggestions, a main-list word is not known: it
// goes on to the suggestions like an unknown word.
TEST_F(BgVerdictTest, AlwaysSuggestPassesKnownWordsOn) {
  set_toggles(kAlwaysSuggest);
  uint8_t known = 7;
  COLORREF colour = 0;
  std::string word = cp("котка");
  get_lensug(word.c_str(), glSug, 1, &colour, nullptr, &known, nullptr, nullptr, nullptr);
  EXPECT_EQ(known, 0);
  EXPECT_EQ(std::strncmp(glSug, " -> ", 4), 0) << u8(glSug);
}

// Inside a suggestion memo in the spelling mode, a word the lists decide
// is answered the second time from what the first call kept: both answers
// are the fresh one, output for output, at any room; other words and
// other modes are not kept.
TEST_F(BgVerdictTest, KeptListVerdictsAreTheFreshOnes) {
  const char* const words[] = {"котка", "менте", "МЕНТЕ", "бляк",   "шофъор", "чедо",  "кьоше",    "окей",
                               "гювеч", "Блогър", "влогър", "град", "градът", "ябълка", "къща.дом", "котко"};
  // The modes, with the words the lists do not decide in them: those are
  // not kept (none are outside the spelling mode).
  const std::vector<std::string> none;
  const std::vector<std::string> unlisted = {"къща.дом", "котко"};
  const std::vector<std::string> unknown_to_the_rows = {"къща.дом", "котко", "котка", "град", "градът", "ябълка"};
  const struct {
    unsigned toggles;
    const std::vector<std::string>& not_kept;
  } modes[] = {{kSpellingMode, unlisted},
               {kSpellingMode | kHideRisky, unlisted},
               {kSpellingMode | kTreatAsUnknown, none},
               {kSpellingMode | kAlwaysSuggest, unknown_to_the_rows},
               {kNone, none}};
  const size_t rooms[] = {kGlSugSize, 9, 0};
  for (const auto& m : modes) {
    set_toggles(m.toggles);
    for (size_t cap : rooms)
      for (const char* w : words) {
        SCOPED_TRACE(std::string(w) + " toggles " + std::to_string(m.toggles) + " room " + std::to_string(cap));
        const std::string word = cp(w);
        const Verdict fresh = verdict(word, cap);
        SuggestionMemo memo;
        EXPECT_EQ(verdict(word, cap), fresh);
        const uint64_t given = kept_list_verdicts_given();
        EXPECT_EQ(verdict(word, cap), fresh);
        bool kept = m.toggles & kSpellingMode;
        if (std::find(m.not_kept.begin(), m.not_kept.end(), w) != m.not_kept.end()) kept = false;
        EXPECT_EQ(kept_list_verdicts_given() - given, kept ? 1u : 0u);
      }
  }
}

// Thousands of listed words, their texts of every length, asked inside
// several memos at rooms that cut them in turn (a word kept again at a
// shorter or a longer text): each answer kept is the fresh one.
TEST_F(BgVerdictTest, KeptListVerdictsStayTheFreshOnesAsTheyGrow) {
  std::vector<std::string> words;  // 1251
  testkit::ListRows rows;
  for (int i = 0; i < 2000; ++i) {
    std::string key = cp("грешка");
    for (int n = i; key.size() < 9; n /= 32) key.insert(6, 1, char(0xE0 + n % 32));
    words.push_back(key);
    std::optional<std::string> value;
    if (i % 7) value = u8(std::string(size_t(1 + i % 60), char(0xE0 + i % 32)) + " | " + key.substr(0, 6));
    rows.push_back({u8(key), value});
  }
  std::sort(rows.begin(), rows.end());
  d.list("b_bulgarian_misspelling", rows);
  reset_list_store();
  reset_list_texts();
  testkit::fill_store_from(d);
  for (const char* w : {"котка", "градът", "чедо", "влогър"}) words.push_back(cp(w));
  set_toggles(kSpellingMode);

  const size_t rooms[] = {kGlSugSize, 30, 12, 0};
  std::vector<std::vector<Verdict>> fresh(std::size(rooms));
  for (size_t r = 0; r < std::size(rooms); ++r)
    for (const std::string& w : words) fresh[r].push_back(verdict(w, rooms[r]));
  ASSERT_EQ(fresh[0][1].text.substr(0, 4), " -> ");
  for (int era = 0; era < 3; ++era) {
    SuggestionMemo memo;
    for (int pass = 0; pass < 2; ++pass) {
      const uint64_t given = kept_list_verdicts_given();
      for (size_t i = 0; i < words.size(); ++i)
        for (size_t r = 0; r < std::size(rooms); ++r)
          for (int ask = 0; ask < 2; ++ask) {
            ASSERT_EQ(verdict(words[i], rooms[r]), fresh[r][i])
                << u8(words[i]) << " room " << rooms[r] << " era " << era << " pass " << pass;
          }
      EXPECT_EQ(kept_list_verdicts_given() - given, words.size() * std::size(rooms));
    }
  }
}

// What the kept verdicts rest on changes inside one memo: a word put into
// a list the step reads, a setting. The next verdict is the fresh one.
TEST_F(BgVerdictTest, KeptListVerdictsFollowTheListsAndTheSettings) {
  static const std::string kCat = cp("котка"), kForm = cp("градът"), kRisk = cp("гювеч");
  struct Change {
    const char* what;
    const std::string& word;
    void (*change)();
  };
  const Change changes[] = {
      {"a listed word goes into the user's dictionary", kCat,
       [] { ASSERT_GE(arl_insert(verdict_detail::row::b_bulgarian_custom, WordPair{kCat.c_str(), nullptr}), 0); }},
      {"a word only the word forms hold goes into the new words", kForm,
       [] { ASSERT_GE(arl_insert(verdict_detail::row::b_bulgarian_new, WordPair{kForm.c_str(), nullptr}), 0); }},
      {"risky words are hidden", kRisk, [] { gl_DO_NOT_SHOW_RISKY_BG_WORDS = 1; }},
      {"every word is unknown", kCat, [] { gl_TREAT_AS_UNKNOWN = 1; }},
      {"known words get suggestions", kCat, [] { gl_ALLWAYS_SUGGEST = 1; }},
      {"the spelling mode ends", kCat, [] { gl_SPELLING_MODE = 0; }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    SetUp();
    set_toggles(kSpellingMode);
    SuggestionMemo memo;
    const Verdict before = verdict(c.word);
    ASSERT_EQ(verdict(c.word), before);
    c.change();
    const Verdict after = verdict(c.word);
    EXPECT_NE(after, before) << "the change matters";
    const SuggestionMemoAside aside;
    EXPECT_EQ(after, verdict(c.word));
    TearDown();
  }
}

// A row the kept verdicts rest on set by hand between the runs of one held
// memo (no writer, so no new stamp), then put back: each next run's
// verdict is the fresh one.
TEST_F(BgVerdictTest, KeptListVerdictsFollowRowsSetByHandBetweenRuns) {
  set_toggles(kSpellingMode);
  const std::string cat = cp("котка"), blogger = cp("блогър");
  const auto run_verdict = [&] {
    SuggestionMemo run;
    const Verdict v = verdict(cat);
    EXPECT_EQ(verdict(cat), v);
    return v;
  };
  SuggestionMemo held;
  const Verdict before = run_verdict();
  ListInfo& custom = b_glob[size_t(verdict_detail::row::b_bulgarian_custom)];
  const ListInfo was = custom;
  std::vector<WordPair> pairs = {WordPair{blogger.c_str(), nullptr}, WordPair{cat.c_str(), nullptr}};
  custom.first = pairs.data();
  custom.count = long(pairs.size());
  const Verdict after = run_verdict();
  EXPECT_NE(after, before) << "the change matters";
  {
    const SuggestionMemoAside aside;
    EXPECT_EQ(verdict(cat), after);
  }
  custom = was;
  EXPECT_EQ(run_verdict(), before);
}

// The verdict never writes past its buffer; an overlong list ends at a
// whole item.
TEST_F(BgVerdictTest, OverlongVerdictIsCutAtAnItem) {
  set_toggles(kNone);
  const std::string l(400, '1'), r(400, '2');
  const std::string word = l + "." + r;
  char text[kGlSugSize + 8];
  std::memset(text, 'x', sizeof text);
  int n = get_lensug(word.c_str(), text, 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(std::string(text, size_t(n)), " -> " + l + ". " + r);
  EXPECT_EQ(text[n], '\0');
  EXPECT_EQ(text[kGlSugSize], 'x');  // nothing past the buffer

  char small[16];
  std::memset(small, 'x', sizeof small);
  n = get_lensug(cp("чедо").c_str(), small, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                 nullptr, 12);
  EXPECT_EQ(n, 11);
  EXPECT_EQ(u8(std::string(small, 11)), u8(cp(" -> дете (dialect, bg)").substr(0, 11)));
  EXPECT_EQ(small[11], '\0');
  EXPECT_EQ(small[12], 'x');
}

// The suggestion list put after " -> " without the formatter gives the
// formatter's text: a piece over its room cut, then the verdict cut at an
// item, in a small buffer and in one larger than the piece.
TEST(VerdictOut, PieceWithoutTheFormatterIsCutAsFormatted) {
  using verdict_detail::Out;
  for (size_t cap : {size_t(16), kGlSugSize, 3 * Out::kPieceSize})
    for (size_t len : {Out::kPieceSize - 6, Out::kPieceSize - 5, Out::kPieceSize - 4, Out::kPieceSize + 9}) {
      SCOPED_TRACE(testing::Message() << cap << " " << len);
      std::string list;
      while (list.size() < len) list += list.empty() ? "word" : " | word";
      list.resize(len);
      std::vector<char> a(cap + 1, 'x'), b(cap + 1, 'x');
      Out formatted(a.data(), cap), plain(b.data(), cap);
      formatted.putf(" -> %s", list.c_str());
      plain.put_piece(" -> ", list);
      ASSERT_EQ(formatted.finish(), plain.finish());
      EXPECT_EQ(a, b);
    }
}

// ----------------------------------------------- stress services on the fixture

// The stress services the stress-mode verdict calls, on the verdict's lists
// and word forms (no stress lists loaded).
TEST_F(BgVerdictTest, StressServicesWithoutStressLists) {
  char variants[1024] = "x";
  EXPECT_EQ(expand_stress(cp("вода").c_str(), variants), 0);
  EXPECT_STREQ(variants, "");

  // Unmarked words take the unstressed-ending rewrites; a marked final
  // vowel is decided by the word's own rules and the previous word.
  struct {
    const char* prev;
    const char* word;
    int result;
    const char* spoken;
  } reductions[] = {
      {"", "вода", 1, "водЪ"},       {"", "вървят", 1, "вървЙЪТ"}, {"", "четат", 1, "четЪТ"},
      {"", "дом", 1, "дом"},         {"", "да", 1, "дЪ"},          {"", "плет`а", 2, "плет`Ъ"},
      {"", "върв`я", -1, "върв`я"},  {"да", "върв`я", 1, "вървЙ`Ъ"},
  };
  for (auto c : reductions) {
    char w[128];
    std::strcpy(w, cp(c.word).c_str());
    EXPECT_EQ(reduction(cp(c.prev).c_str(), "", w), c.result) << c.prev << " " << c.word;
    EXPECT_EQ(u8(w), c.spoken) << c.prev << " " << c.word;
  }
}

TEST_F(BgVerdictTest, StressedFormOfAnInflectedWord) {
  char out[kStressWordSize];
  EXPECT_EQ(get_stress_from_nonlemma(cp("градът").c_str(), out), 1);
  EXPECT_EQ(u8(out), "град`ът");  // the lemma's only vowel, moved by the type's shift rows
  EXPECT_EQ(get_stress_from_nonlemma(cp("град").c_str(), out), 1);
  EXPECT_EQ(u8(out), "гр`ад");
  std::strcpy(out, "x");
  EXPECT_EQ(get_stress_from_nonlemma(cp("няма").c_str(), out), -1);
  EXPECT_STREQ(out, "x");  // left untouched
}

TEST(StressServices, CapitalizeSuggestion) {
  struct {
    const char* model;
    const char* source;
    const char* out;
  } cases[] = {
      {"ВОДА", "в`ода", "В`ОДА"},
      {"Вода", "в`ода", "В`ода"},
      {"Вода", "`ами", "`ами"},  // the first byte only: a leading mark stays
      {"вода", "в`ода", "в`ода"},
      {"вОДА", "в`ода", "в`ода"},
      {"", "вода", "ВОДА"},  // a model without small letters
  };
  for (auto c : cases) {
    char out[64];
    capitalize_suggestion(cp(c.model).c_str(), cp(c.source).c_str(), out);
    EXPECT_EQ(u8(out), c.out) << c.model << " " << c.source;
  }
  char tiny[4];
  capitalize_suggestion("ABC", "abcdef", tiny);
  EXPECT_STREQ(tiny, "ABC");
}

}  // namespace
}  // namespace wb
