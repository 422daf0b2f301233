// Homographs of the phrase stress decided by the word class their
// neighbours call for (a noun after a preposition, a number, a quantifier
// or an adjective, an adjective after the copula, the subject's verb, a
// present after "да").
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "stress/phrase_stress.h"
#include "tests/stress/stress_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

class PhraseClasses : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("преди 192\nпреда 145az\nкажа 156da\nказах 7\nправ 76\nправя 173az\nправа 41\nмина 152da\n"
         "мина 41\nкола 41\nколя 158az\nдам 1811da\nдали 189\nсъм 142\nвидя 147\nнаем 7\nнаемам 186az\n"
         "плащам 186az\nфирма 41\nтри 134\nна 192\nотговор 7\nотговоря 173da\nрана 41\nраня 174az\nнов 76\n"
         "ходя 173az_\nсложа 176da\nкнига 41\nлиния 47\nсе 192\nкой 192\nвълна 41\nкоса 41\nкоза 41\nкози 88\nкожа 41\nпаса 1451az\nсам 104\nсамо 188\nдете 72\nостана 152da\n",
         {{"b_stress_file3",
           {{"преди_192", "пр`еди"}, {"преда_145az", "пред`а"}, {"кажа_156da", "к`ажа"}, {"казах_7", "каз`ах"},
            {"правя_173az", "пр`авя"}, {"права_41", "пр`ава"}, {"мина_152da", "мин`а"}, {"мина_41", "м`ина"},
            {"кола_41", "кол`а"}, {"коля_158az", "кол`я"}, {"видя_147", "в`идя"}, {"наем_7", "н`аем"},
            {"наемам_186az", "на`емам"}, {"плащам_186az", "пл`ащам"}, {"фирма_41", "ф`ирма"}, {"отговор_7", "отгов`ор"},
            {"отговоря_173da", "отговор`я"}, {"рана_41", "р`ана"}, {"раня_174az", "ран`я"}, {"нов_76", "н`ов"},
            {"ходя_173az_", "х`одя"}, {"сложа_176da", "сл`ожа"}, {"книга_41", "кн`ига"}, {"линия_47", "л`иния"},
            {"вълна_41", "вълн`а"}, {"коса_41", "кос`а"},
            {"коза_41", "коз`а"}, {"кози_88", "к`ози"}, {"кожа_41", "к`ожа"}, {"паса_1451az", "пас`а"},
            {"само_188", "с`амо"}, {"дете_72", "дет`е"}, {"остана_152da", "ост`ана"}}},
          // The verbs' readings, the ones real text uses most, are preferred
          // where the neighbours decide nothing.
          {"b_S3_prefer", {{"отговори", "отговор`и"}, {"рани", "ран`и"}}}});
    init_ascii_LETTERS_arrays();
    init_gmake4_limits();
  }
  void TearDown() override {
    gmake_release_all();
    StressFixture::TearDown();
  }

  // The number of the stressed vowel of the phrase's word `at` (0 for none).
  int stressed_vowel(std::string_view utf8, size_t at) {
    std::string out;
    put_stress_on_phrase(cp1251::from_utf8(utf8).c_str(), nullptr, out, 0, 1, nullptr);
    size_t word = 0;
    int vowel = 0;
    bool mark = false;
    for (size_t i = 0; i <= out.size(); ++i) {
      const char c = i < out.size() ? out[i] : ' ';
      if (c == ' ' || c == ',') {
        if (vowel > 0 || mark) ++word;
        vowel = 0;
        mark = false;
        continue;
      }
      if (c == '`') {
        mark = true;
        continue;
      }
      if (ascii_cyrillic_vowel.has(c)) {
        ++vowel;
        if (mark && word == at) return vowel;
        mark = false;
      }
    }
    ADD_FAILURE() << "no stress on word " << at << " of " << cp1251::to_utf8(out);
    return 0;
  }
};

TEST_F(PhraseClasses, NeighboursChooseTheReading) {
  struct {
    const char* phrase;
    size_t word;
    int vowel;
  } cases[] = {
      {"преди това", 0, 1},        // a preposition before a noun phrase, not преда's преди́
      {"казах ти", 0, 1},          // a verb before a short pronoun, not the noun каза́х
      {"вие сте прави", 2, 2},     // an adjective after the copula
      {"той прави", 1, 1},         // the verb of the subject's person
      {"на мина", 1, 1},           // a noun after a preposition
      {"той мина", 1, 2},          // the aorist after a subject
      {"15 рани", 1, 1},           // a noun after a number, not the verb's рани́
      {"три рани", 1, 1},
      {"те са дали", 2, 1},        // a participle after the copula, not the conjunction
      {"плащам наема", 1, 1},      // an object noun after a verb
      {"фирмата наема", 1, 2},     // the verb after a subject noun
      {"той видя", 1, 2},          // a perfective verb after its subject: the aorist
      {"да видя", 1, 1},           // after да: the present
      {"всички отговори", 1, 3},   // a noun after a quantifier, not the verb's отговори́
      {"той отговори", 1, 4},
      {"нови рани", 1, 1},         // a noun after an adjective, not the verb's рани́
      {"той рани", 1, 2},
      {"да се видя", 2, 1},        // the present after да and its short pronoun
      {"сега той ходи", 2, 1},     // a time word of the present
      {"вчера той ходи", 2, 2},    // a time word of the past: the aorist ходи́
      {"сложи книгата", 0, 2},     // the imperative opening its clause, before its object
      {"той сложи книгата", 1, 1}, // the aorist after its subject
      {"линиите са прави", 2, 1},  // "straight" of a thing
      {"по време на полета", 3, 1},  // the flight, not the fields
      {"преди полета", 1, 1},
      {"след полета", 1, 1},
      {"пуловер от вълна", 2, 1},  // the wool, a material
      {"овча вълна", 1, 1},
      {"голяма вълна", 1, 2},      // the wave
      {"от вълна от протести", 1, 2},
      {"козите пасат", 0, 2},      // the subject noun before its verb
      {"козите кожи", 0, 1},       // the adjective before its noun
      {"детето остана само вкъщи", 2, 2},  // alone, after a link verb
      {"детето е само", 2, 2},
      {"беше само дете", 1, 1},    // "only", before a noun
      {"остана само три", 1, 1},   // "only", before a number
      {"имам само", 1, 1},
      {"коса черта", 0, 1},        // slanting
      {"дълга коса", 1, 2},        // the hair
      {"правата на", 0, 2},        // the rights of
      {"правата линия", 0, 1},     // the straight line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phrase);
    EXPECT_EQ(stressed_vowel(c.phrase, c.word), c.vowel);
  }
}

}  // namespace
}  // namespace wb
