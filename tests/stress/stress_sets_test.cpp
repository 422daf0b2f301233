/*
 * Checks how a word's stress is chosen from several sources and how that choice is shown as text,
 * letter offsets, colours and message boxes. The fixed tables of words without stress come first,
 * then the preferred spellings, the morphology and the stress sets, and the first source that
 * answers wins. The fixtures load the same lemmas and lists before each test, so changing one
 * entry can alter the expected results of many tests. Message boxes are recorded by the host, and
 * tests compare them to prove that a call was silent or complained exactly once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/list_compare.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "morphology/queries_core.h"
#include "base/live_settings.h"
#include "stress/inflected_stress.h"
#include "stress/stress_sets.h"
#include "stress/stressed_queries.h"
#include "stress/translation_stress.h"
#include "stress/spoken_spelling.h"
#include "foundation/run_boxes.h"
#include "stress/stress_sets_tables.h"
#include "tests/stress/stress_fixture.h"

namespace wb {
namespace {

using stresstest::a;
using stresstest::boxes;
using stresstest::u8;
using Boxes = std::vector<std::string>;

// "чета" is listed under two codes to give a word with two readings. The codes matter elsewhere
// too: keys such as "врата_41" in the stress file lists join a lemma and its code.
constexpr std::string_view kLemmas =
    "град 1\n"
    "жена 41\n"
    "чета 41\n"
    "чета 145az\n"
    "врата 41\n";

// Built once and shared by the fixtures. Values cover the forms the lookups must tell apart: one
// mark, two marks, a half stress ("'ама"), no mark at all ("кон", "ааа") and no value.
const std::vector<stresstest::ListSpec>& lists() {
  static const std::vector<stresstest::ListSpec> l = {
      {"b_S3_prefer",
       {{"ама", "'ама"},
        {"да", "д`а"},
        {"двама", "дв`ам`а"},
        {"колело", "к`олел`о"},
        {"кон", "кон"},
        {"нещо", std::nullopt},
        {"пара", "п`ара"}}},
      {"b_S_single",
       {{"да", "д`а"},
        {"жена", "ж`ена"},
        {"мишок", "миш`ок"},
        {"не", "н`е"},
        {"нещо", "н`ещо"},
        {"тояга", "т`ояг`а"}}},
      {"b_S_risk", {{"ххх", std::nullopt}}},
      {"b_S_alt", {{"ааа", "ааа"}, {"бор", "б`ор"}}},
      {"b_S_misspelling", {{"грешк", "гр`ешк"}}},
      {"b_S_log", {{"логче", "л`огче"}}},
      {"b_bulgarian", {{"град", "123"}, {"жена", std::nullopt}, {"неизвестно", std::nullopt}}},
      {"b_bulgarian_new", {{"новост", std::nullopt}}},
      {"b_stress_file3", {{"врата_41", "вр`ата"}}},
      {"b_stress_file32", {{"чета_41", "ч`ета"}}},
      {"b_audio_replace", {{"джаз", "дж`аз"}, {"ем", "ем"}}},
  };
  return l;
}

class StressSetsTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load(kLemmas, lists());
  }
  // The colour switch is a global that the base class does not reset; left on, it would change
  // later tests.
  void TearDown() override {
    gl_COLOR_STRESSED_VOWELS = 0;
    StressFixture::TearDown();
  }
  // The buffer starts with text in it, so an expected empty result proves that the call cleared
  // it.
  std::string preferred(const char* word) {
    char out[kPreferredStressSize] = "garbage";
    get_preferred_stress(a(word), out);
    return u8(out);
  }
};

class StressSetsMaintainerTest : public StressSetsTest {
 protected:
  // The setting must be in place before the base SetUp, because the settings are read while the
  // lemmas are loaded.
  void SetUp() override {
    d_.setting("REGKEY", std::to_string(kMaintainerCode));
    StressSetsTest::SetUp();
  }
};

// ------------------------------------------------------------ tables

TEST(FixedStressTables, SizesOrderAndLookups) {
  // Emptied first so that the lookup below has to build the tables; the counts are read only after
  // it.
  reset_fixed_stress_tables();
  EXPECT_EQ(is_in_fixed_without_stress(a("Да")), 1);  // built on first use
  EXPECT_EQ(gl_fixed_without_stress_ct, 453);
  EXPECT_EQ(gl_fixed_drop_stress_ct, 287);
  // cmp_simple takes pointers to the elements, hence the addresses of the lambda's parameters.
  // Testing for less than zero lets equal neighbours pass.
  auto sorted = [](const std::vector<const char*>& t) {
    return std::is_sorted(t.begin(), t.end(), [](const char* x, const char* y) {
      return cmp_simple(&x, &y) < 0;
    });
  };
  EXPECT_TRUE(sorted(gl_fixed_without_stress));
  EXPECT_TRUE(sorted(gl_fixed_drop_stress));
  // Marks, apostrophes, commas and digits are part of these entries and are matched as they stand,
  // not stripped before the lookup.
  const char* without[] = {"да-се", "ам’че", "ам'че", "и`", "С’est", "Hе", "да,се", "6те"};
  for (const char* w : without) EXPECT_EQ(is_in_fixed_without_stress(a(w)), 1) << w;
  const char* drop[] = {"п'от", "''име", "'к'и", "после'д", "а'л"};
  for (const char* w : drop) EXPECT_EQ(is_in_fixed_drop_stress(a(w)), 1) << w;
  EXPECT_EQ(is_in_fixed_without_stress(a("дадено")), 0);
  EXPECT_EQ(is_in_fixed_without_stress(a("ам")), 0);  // whole words only
  EXPECT_EQ(is_in_fixed_drop_stress(a("под")), 0);
  EXPECT_EQ(is_in_fixed_without_stress(nullptr), 0);
  // Building again must replace the entries; adding to them would double the count.
  init_fixed_stress_tables();  // a rebuild keeps the same tables
  EXPECT_EQ(gl_fixed_without_stress_ct, 453);
}

TEST(FixedStressTables, SpokenFormsTurnedBack) {
  const spoken::WordTable& forms = stress_tables::spoken_forms();
  EXPECT_EQ(forms.size(), 170u);
  EXPECT_TRUE(forms.contains(a("вратъ")));
  EXPECT_TRUE(forms.contains(a("ДИМЙЪТ")));
  // These four are in the wider table of words to turn back but not among the spoken forms. The
  // loop below checks the other direction: every spoken form must also be accepted by
  // is_for_unreduction, so a word added to the first needs the second as well.
  for (const char* w : {"истървъ", "истърпйъ", "раззвънйъ", "прозвънйъ"}) {
    EXPECT_FALSE(forms.contains(a(w))) << w;
    EXPECT_TRUE(spoken::for_unreduction_words().contains(a(w))) << w;
  }
  for (const std::string& f : forms.words()) EXPECT_TRUE(is_for_unreduction(f.c_str())) << u8(f);
}

// Listed forms match as whole words in either case; "започнах" shares the stem but is refused.
TEST(FixedStressTables, PhaseVerbs) {
  EXPECT_EQ(is_zapochna(a("Започна")), 1);
  EXPECT_EQ(is_zapochna(a("недейте")), 1);
  EXPECT_EQ(is_zapochna(a("започнах")), 0);
  EXPECT_EQ(is_zapochna(nullptr), 0);
}

// ------------------------------------------------------------ sets

TEST_F(StressSetsTest, SetSearchOrders) {
  const WordPair* e = is_in_stress_sets(a("мишок"));
  // An assertion that ends the test, since the next line reads through the pointer.
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(u8(e->value.get()), "миш`ок");
  EXPECT_NE(is_in_stress_sets(a("логче")), nullptr);
  // "логче" is in b_S_log alone, so it separates the two searches.
  EXPECT_EQ(is_in_stress_sets_NO_LOG(a("логче")), nullptr);
  EXPECT_NE(is_in_stress_sets_NO_LOG(a("БОР")), nullptr);
  EXPECT_EQ(is_in_stress_sets(a("нищо")), nullptr);
  EXPECT_EQ(is_in_stress_sets(nullptr), nullptr);
}

TEST_F(StressSetsTest, CanFindStress) {
  // "дом" is in none of the lists or lemmas loaded here and still gives 1, while the digit in
  // "дом5" gives 0. "новост" shows that an entry in b_bulgarian_new is enough, even without a
  // value.
  struct {
    const char* word;
    int can;
  } cases[] = {{"дом", 1},      {"дом5", 0},  {"жена", 1},  {"мишок", 1}, {"ами-и", 1},
               {"джаз", 1},     {"колело", 1}, {"новост", 1}, {"нищожно", 0}, {"", 0}};
  for (auto c : cases) EXPECT_EQ(can_find_stress(a(c.word)), c.can) << c.word;
}

// ------------------------------------------------------------ preferred stress

TEST_F(StressSetsTest, PreferredStressSteps) {
  char built[128];
  // The expected text for "града" is taken from the morphology itself, so the case checks that its
  // answer is passed on, not how the form is built.
  ASSERT_EQ(get_stress_from_nonlemma(a("града"), built), 1);
  // Numbers in the comments are the steps of the lookup. "жена" stops at step 4 with no mark,
  // although b_S_single has "ж`ена". "вратъ" is turned back to "врата", which then finds its mark
  // under "врата_41".
  struct {
    const char* word;
    std::string out;
  } cases[] = {
      {"да", "да"},                  // 1: spoken without stress, whatever the sets say
      {"ДЕ", "де"},                  // 2
      {"пара", "п`ара"},             // 3: preferred spelling
      {"ама", "ама"},                // 3: a half-stress spelling means no stress
      {"града", u8(built)},          // 4: the morphology's form
      {"жена", "жена"},              // 4: known without a lemma stress; sets not consulted
      {"мишок", "миш`ок"},           // 5
      {"нещо", "н`ещо"},             // 3 passes over an entry without a value
      {"истървъ", "изтърв`а"},       // 6
      {"ОФ-та", "`ОФ`ЕТА"},
      {"вратъ", "вр`ата"},           // 7: turned back and looked up again
      {"две думи", ""},              // 8: no box for these
      {"xyz", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(preferred(c.word), c.out) << c.word;
  EXPECT_EQ(boxes(), Boxes{});
}

TEST_F(StressSetsTest, PreferredStressBoxes) {
  // The half stress of "'ама" is accepted in silence, but a preferred value with no mark at all,
  // such as "кон", is reported and gives an empty result. For "ххх" and "ааа" the word itself
  // comes back along with the box.
  struct {
    const char* word;
    const char* out;
    const char* box;
  } cases[] = {
      {"кон", "", "Broken S3_prefer: кон кон"},
      {"ххх", "ххх", "Missing comment! ххх"},
      {"ааа", "ааа",
       "Missing stress! If correct, add the word (not the comment) to "
       "gl_fixed_without_stress!\r\n\r\nааа ааа"},
      {"непознато", "", "(2) Липсваща ексклузивна дума в MANUAL, допълни кода! |непознато|"},
  };
  for (auto c : cases) {
    // Cleared for each word so that the comparison sees the boxes of one call.
    platform::default_message_box_host().clear();
    EXPECT_EQ(preferred(c.word), c.out) << c.word;
    EXPECT_EQ(boxes(), Boxes{c.box});
  }
  platform::default_message_box_host().clear();
  char out[kPreferredStressSize] = "x";
  get_preferred_stress(nullptr, out);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(boxes(), Boxes{"get_preferred_stress: key is NULL"});
}

TEST_F(StressSetsTest, OneBoxOfAKindPerRun) {
  {
    // The run lasts until the end of this block. Boxes are grouped by kind and not by word: the
    // first unknown word shows a box, the next two are only logged, and "кон" is of another kind
    // and shows its own.
    OopsBoxRun run;
    for (const char* w : {"непознато", "незнайно", "нечувано"}) preferred(w);
    preferred("кон");
    EXPECT_EQ(boxes().size(), 2u);  // one "(2) ..." box and the broken preference
    EXPECT_EQ(oops_box_suppressed(), 2);
    // The log holds the suppressed boxes alone, so index 1 is the third word. The size is asserted
    // first because the next line indexes it.
    ASSERT_EQ(oops_box_log().size(), 2u);
    EXPECT_EQ(u8(oops_box_log()[1]),
              "(2) Липсваща ексклузивна дума в MANUAL, допълни кода! |нечувано|");
  }
  platform::default_message_box_host().clear();
  preferred("непознато");  // outside a run every box shows
  preferred("незнайно");
  EXPECT_EQ(boxes().size(), 2u);
}

// The marked word is compared with the preferred form, ignoring case. "да" matches without a mark
// because no stress is its preferred form.
TEST_F(StressSetsTest, IsPreferredStress) {
  EXPECT_EQ(is_preferred_stress(a("п`ара")), 1);
  EXPECT_EQ(is_preferred_stress(a("П`АРА")), 1);
  EXPECT_EQ(is_preferred_stress(a("пар`а")), 0);
  EXPECT_EQ(is_preferred_stress(a("да")), 1);
  EXPECT_EQ(is_preferred_stress(""), 0);
}

TEST_F(StressSetsTest, PreferredOffsets) {
  // The last mark is returned and the earlier one goes to the second argument: "к`олел`о" has
  // marks at letters 1 and 5, giving 5 and 1. With fewer than two marks the second is set to -1,
  // which the starting value 99 makes visible.
  struct {
    const char* word;
    int offset;
    int second;
  } cases[] = {
      {"колело", 5, 1},   // marks before the first and the third vowel
      {"двама", 4, 2},
      {"пара", 1, -1},
      {"ама", -1, -1},    // half-stress spelling: no box
      {"тояга", 4, 1},    // a stress-set value with two marks
      {"мишок", 3, -1},
      {"нищо", -1, -1},
      {"", -1, -1},
  };
  for (auto c : cases) {
    int second = 99;
    EXPECT_EQ(get_preferred_stress_offset(a(c.word), &second), c.offset) << c.word;
    EXPECT_EQ(second, c.second) << c.word;
  }
  EXPECT_EQ(boxes(), Boxes{});
  // A value without any mark gives -1 and one box for each word. The second offset may be null.
  int second = 0;
  EXPECT_EQ(get_preferred_stress_offset(a("ааа"), &second), -1);
  EXPECT_EQ(get_preferred_stress_offset(a("кон"), nullptr), -1);
  EXPECT_EQ(boxes().size(), 2u);
}

// ------------------------------------------------------------ colours

TEST_F(StressSetsTest, VowelColourBySet) {
  // Offsets come in reading order here, so "тояга" gives 1 and 4 where get_preferred_stress_offset
  // gives 4 and 1. "бор" keeps the default colour but still reports its offset.
  struct {
    const char* word;
    platform::COLORREF colour;
    int first, second;
  } cases[] = {
      {"мишок", 0x2AAAFF, 3, -1},
      {"тояга", 0x2AAAFF, 1, 4},
      {"бор", 0x020202, 1, -1},
      {"ааа", 0x020202, -1, -1},     // alt without a mark
      {"грешк", 0x020202, -1, -1},   // misspellings only in maintainer mode
      {"логче", 0x020202, -1, -1},
  };
  gl_COLOR_STRESSED_VOWELS = 1;
  for (auto c : cases) {
    platform::COLORREF colour = 1;
    int first = 9, second = 9;
    get_char_color_and_offset(a(c.word), &colour, &first, &second);
    EXPECT_EQ(colour, c.colour) << c.word;
    EXPECT_EQ(first, c.first) << c.word;
    EXPECT_EQ(second, c.second) << c.word;
  }
  // With the switch off, even a word from b_S_single gets the default colour and no offsets.
  gl_COLOR_STRESSED_VOWELS = 0;
  platform::COLORREF colour = 1;
  int first = 9, second = 9;
  get_char_color_and_offset(a("мишок"), &colour, &first, &second);
  EXPECT_EQ(colour, 0x020202u);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(second, -1);
}

// Maintainer mode gives misspellings a colour and an offset, reports a risk entry without a value,
// and uses the short set name "(alt)" in place of the longer text.
TEST_F(StressSetsMaintainerTest, MaintainerColoursAndNames) {
  gl_COLOR_STRESSED_VOWELS = 1;
  platform::COLORREF colour = 0;
  int first = 9, second = 9;
  get_char_color_and_offset(a("грешк"), &colour, &first, &second);
  EXPECT_EQ(colour, 0xFF0099u);
  EXPECT_EQ(first, 2);
  get_char_color_and_offset(a("ххх"), &colour, &first, &second);
  EXPECT_EQ(colour, 0x2AAAFFu);
  EXPECT_EQ(boxes(), Boxes{"Comment missing in b_stress_XXX! ххх"});
  char out[kStressWordSize];
  stress_plus_setname(a("бор"), out);
  EXPECT_EQ(u8(out), "б`ор (alt)");
}

// ------------------------------------------------------------ texts

TEST_F(StressSetsTest, StressPlusSetname) {
  // The result is the length of the stressed word in 1251 bytes, without the set name: "гр`ад"
  // gives 5. A word not found leaves the text empty but still returns its own length, as "нищо"
  // gives 4.
  struct {
    const char* word;
    const char* out;
    int result;
  } cases[] = {
      {"град", "гр`ад (бг)", 5},
      {"жена", "жена (бг без у-е)", 4},
      {"мишок", "миш`ок (single)", 6},
      {"не", "н`е (single) клитика", 3},
      {"бор", "б`ор (алтернат. форма)", 4},
      {"ххх", "ххх (risk)", 3},       // no comment: the word names the set
      {"грешк", "гр`ешк (грешка)", 6},
      {"логче", "л`огче (log)", 6},
      {"нищо", "", 4},
      {"", "", 0},
  };
  for (auto c : cases) {
    char out[kStressWordSize] = "x";
    EXPECT_EQ(stress_plus_setname(a(c.word), out), c.result) << c.word;
    EXPECT_EQ(u8(out), c.out);
  }
  EXPECT_EQ(boxes(), Boxes{});
  // The word is in b_bulgarian but is not a lemma, so no stress can be shown and a box reports it.
  char out[kStressWordSize] = "x";
  EXPECT_EQ(stress_plus_setname(a("неизвестно"), out), 10);
  EXPECT_STREQ(out, "");
  EXPECT_EQ(boxes(), Boxes{"DDD 8"});
}

TEST_F(StressSetsTest, StressPlusSetname2) {
  // Here the set name comes first. "неизвестно" gives an empty text without a box, unlike in
  // stress_plus_setname. A word known without stress shows only the label from the dictionary, but
  // label and word from b_audio_replace.
  struct {
    const char* word;
    const char* out;
  } cases[] = {
      {"град", "БГ гр`ад"},        {"жена", "БГ без у-е"},   {"неизвестно", ""},
      {"мишок", "single миш`ок"},  {"бор", "alt б`ор"},      {"грешк", "missp гр`ешк"},
      {"джаз", "audio_replace дж`аз"}, {"ем", "audio_replace без у-е ем"},
      {"новост", "new"},           {"нищо", ""},
  };
  for (auto c : cases) {
    char out[kStressWordSize] = "x";
    stress_plus_setname2(a(c.word), out);
    EXPECT_EQ(u8(out), c.out) << c.word;
  }
  EXPECT_EQ(boxes(), Boxes{});
}

// The translation line with the stress lists: known values show their
// stressed spelling and list, the rest stay as they are.
class StressTranslationLineTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    // Added before load(), which fills the store from the builder; a list added later would not
    // reach it.
    d_.list("c_c11", {{"cat", "котка"}, {"mouse", "мишок"}}, {.packed = true, .folder = "__c"});
    load(kLemmas, lists());
  }
};

TEST_F(StressTranslationLineTest, ValuesTakeTheirStressedForms) {
  std::string out;
  // The second flag turns the stressed form and its list name on; with 0 the plain value is shown.
  // "котка" is in none of the stress lists and stays plain either way.
  concatenate_c_words_stress("mouse", out, 1, 1, 0, 0);
  EXPECT_EQ(u8(out), "миш`ок (single)");
  concatenate_c_words_stress("mouse", out, 1, 0, 0, 0);
  EXPECT_EQ(u8(out), "мишок");
  concatenate_c_words_stress("cat", out, 1, 1, 0, 0);
  EXPECT_EQ(u8(out), "котка");
  char small[8];
  concatenate_c_words_stress("mouse", small, sizeof small, 1, 1, 0, 0);
  EXPECT_EQ(std::strlen(small), 7u);  // cut to the buffer
}

TEST_F(StressSetsTest, WordInformationLine) {
  // The type text is taken from the function that makes it, so the cases check how the line is put
  // together.
  auto types = [](const char* w) {
    char t[1024];
    GetBgType_WithStress(a(w), t, sizeof t);
    return u8(t);
  };
  char out[kWordInfoLineSize];
  ASSERT_EQ(word_PLUS_rank_PLUS_type_string(a("град"), out), 1);
  // The parts are the stressed word, its value from b_bulgarian, the type and, after the
  // semicolon, the spoken form. The arrow appears when the spoken form differs, here д turned into
  // т; "нищо" below has none.
  EXPECT_EQ(u8(out), "гр`ад 123 " + types("град") + "; гр`ад -> гр`ат");

  ASSERT_EQ(word_PLUS_rank_PLUS_type_string(a("чета"), out), 1);  // two readings
  EXPECT_EQ(u8(out), "ч`ета " + types("чета") + " непроверено ударение; ч`ета -> ч`етЪ");

  ASSERT_EQ(word_PLUS_rank_PLUS_type_string(a("нищо"), out), 1);  // unknown word
  EXPECT_EQ(u8(out), "нищо; нищо");

  EXPECT_EQ(word_PLUS_rank_PLUS_type_string(a(""), out), 0);
  EXPECT_EQ(word_PLUS_rank_PLUS_type_string(a("град"), nullptr), 0);
}

TEST_F(StressSetsTest, WordInformationLineWithoutTheDictionary) {
  // SetUp has already loaded the lemmas, so the changed setting is written out and read again. The
  // line then shrinks to the plain word and its b_bulgarian value, if it has one.
  d_.setting("LOAD_BG", "0");
  d_.write_settings();
  init_settings(d_.start_dir());
  char out[kWordInfoLineSize];
  ASSERT_EQ(word_PLUS_rank_PLUS_type_string(a("град"), out), 1);
  EXPECT_EQ(u8(out), "град 123");
  ASSERT_EQ(word_PLUS_rank_PLUS_type_string(a("жена"), out), 1);
  EXPECT_EQ(u8(out), "жена");
}

}  // namespace
}  // namespace wb
