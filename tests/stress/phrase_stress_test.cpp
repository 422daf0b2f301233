#include "stress/phrase_stress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "tests/stress/stress_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using stresstest::ListSpec;

std::string cp(std::string_view utf8) { return cp1251::from_utf8(utf8); }
std::string u8(std::string_view s) { return cp1251::to_utf8(s); }

// A small world: short words of the rules, a few nouns and verbs, stress
// sets for the longer words, and the speech lists.
class PhraseStress : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("век 1\nград 1\nдо 192\nпред 192\nот 192\nтук 188\nбарака 41\n",
         {{"b_S_single",
           {{"дома", "дом`а"}, {"ръкав", "рък`ав"}, {"къщи", "к`ъщи"}, {"а-а-а", "а-`а-а"},
            {"спомена", "сп`омена"}, {"вода", "вод`а"}, {"клин", "кл`ин"}, {"брат", "бр`ат"}}},
          {"b_str_verb_imperative", {{"вземете", "взем`ете"}}},
          {"b_audio_replace", {{"ул.", "`улица"}, {"бг", "брат вода"}}},
          {"b_en_bg", {{"john", "[dЄ©n] Джон"}}},
          {"b_audio_replace_eng", {{"ok", "`окей"}}},
          {"b_str_concat", {{"1самотен", "2сам`отен"}}},
          {"b_str_concat_NO",
           {{"1бели_град", "@б`ели"}, {"1кула_град", "к`ула"}, {"1кула_до_град", "@@кул`а"},
            {"2от_кула", "@к`ула"}}}});
    init_ascii_LETTERS_arrays();
    init_gmake4_limits();
    gl_OLD_ILVR = 1;
  }
  void TearDown() override {
    gl_OLD_ILVR = 0;
    gmake_release_all();
    StressFixture::TearDown();
  }

  std::string stress(std::string_view utf8, int mode = 1, int index = 0, int* flags = nullptr) {
    std::string out;
    const int f = put_stress_on_phrase(cp(utf8).c_str(), nullptr, out, index, mode, nullptr);
    if (flags) *flags = f;
    return u8(out);
  }
};

struct Case {
  const char* in;
  const char* out;
  int flags;  // bits that must be set
};

TEST_F(PhraseStress, FrameExamples) {
  const Case cases[] = {
      {"е", "`е", 0},
      {"И", "`и", 0},
      {"вода, вода", "вод`а, вод`а", 0},           // the comma and blank stay
      {"а-а-а", "а-`а-а", 0},                      // a drawn-out interjection: unreduced
      {"хх век", "дв`айсти в`ек", kPhraseGuessed},  // a roman numeral before век
      {"John's", "дж`онс", 0},                     // transcription respelt, possessive с
      {"OK", "`окей", 0},                          // a listed English word
      {"Xyz", "кс`из", 0},                         // respelt letter by letter, then marked
      {"ул.", "`улица", 0},                        // replacement with its mark
      {"бг", "бр`ат вод`а", 0},                    // a replacement phrase stressed again
      {"самотен", "сам`отен", 0},                  // a one-word context entry, no word after
      {"брат на", "бр`ат н'а", 0},                  // two last vowels stressed: a half stress
      {"вземете", "взем`ете", 0},                  // an imperative opening the phrase
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    int flags = 0;
    EXPECT_EQ(stress(c.in, 1, 0, &flags), c.out);
    EXPECT_EQ(flags & c.flags, c.flags);
  }
}

// After "по-" and "най-" the rest of the word is stressed on its own: a
// rest the word forms hold without a stress is guessed as the rest written
// in the phrase (its case kept), not as the first bytes of the whole word.
TEST_F(PhraseStress, ComparativePrefixKeepsTheRest) {
  gmake4(kPhraseSetGuessed);
  const Case cases[] = {
      {"по-бараки", "п`о-бар`аки", 0},
      {"най-бараката", "н`ай-бар`аката", 0},
      {"По-Бараки", "п`о-Бар`аки", 0},
      {"вода по-бараки", "вод`а п`о-бар`аки", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(stress(c.in), c.out);
  }
  FinishGmake4(kPhraseSetGuessed);
  std::vector<std::string> guessed;
  for (TokenCounter* e = g_floor4[kPhraseSetGuessed]; e && e < g_nd4[kPhraseSetGuessed]; ++e)
    guessed.push_back(u8(e->text));
  std::sort(guessed.begin(), guessed.end());
  EXPECT_EQ(guessed, (std::vector<std::string>{"Бар`аки", "бар`аката", "бар`аки"}));
}

TEST_F(PhraseStress, CliticsAndShortWords) {
  const Case cases[] = {
      {"на ти", "на ти", kPhraseNa},
      {"на им", "н`а им", kPhraseNa},
      {"на", "н`а", 0},
      {"в къщи", "ф к`ъщи", 0},
      {"в дома", "в дом`а", 0},
      {"не ми", "не м`и", 0},
      {"не", "н`е", 0},
      {"ни в клин ни в ръкав", "н`и ф кл`ин н`и ф рък`аф", kPhraseNi},
      {"аз съм тук", "`асъм т`ук", 0},
      {"край до", "кр`ай до", 0},
      {"под", "п`от", 0},
      {"под град", "под гр`ат", kPhrasePod},
      {"ще", "ще", kPhraseShte},
      {"да ще", "дЪ щ`е", kPhraseShte},            // да said with its spoken ending
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    int flags = 0;
    EXPECT_EQ(stress(c.in, 1, 0, &flags), c.out);
    EXPECT_EQ(flags & c.flags, c.flags);
  }
}

TEST_F(PhraseStress, Homographs) {
  const Case cases[] = {
      {"не спомена", "не спомен`а", kPhraseNe},  // the aorist after не
      {"се спомена", "се спомен`а", 0},         // the table after се
      {"спомена", "сп`оменЪ", 0},               // alone: the stress set
      {"ако рече", "ако реч`е", 0},
      {"се заеми", "се заем`и", 0},           // the table after се
      {"не злоупотреби", "не злоупотреб`и", kPhraseNe},
      {"т`и прояви", "т`и прояв`и", 0},        // after a stressed ти
      {"със почетен", "със поч`етен", 0},
      {"кула град", "к`улЪ гр`ат", 0},       // a two-word key
      {"кула до град", "кул`а до гр`ат", 0},  // a three-word key with "@@"
      {"от кула", "от к`улЪ", 0},             // "@" of a two-word key: the second look-up
      {"бели град", "б`ели гр`ат", 0},
      {"Си Ен Ен", "С`и `ен 'ен", 0},         // Си before spelt letters
      {"си ен", "си `ен", 0},                 // only the written Си
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    int flags = 0;
    EXPECT_EQ(stress(c.in, 1, 0, &flags), c.out);
    EXPECT_EQ(flags & c.flags, c.flags);
  }
}

TEST_F(PhraseStress, OldVoiceAndDots) {
  // A rule that writes nothing leaves two blanks: kept without the old
  // voice rewrites, collapsed with them.
  gl_OLD_ILVR = 0;
  EXPECT_EQ(stress("аз съм тук"), "`асъм  т`ук");
  gl_OLD_ILVR = 1;
  EXPECT_EQ(stress("аз съм тук"), "`асъм т`ук");
  // Dots go only from a phrase with an index.
  std::string out;
  put_stress_on_phrase(cp("вод`а.").c_str(), cp("вод`а.").c_str(), out, -1, 1, nullptr);
  EXPECT_EQ(u8(out), "вод`а.");
  put_stress_on_phrase(cp("вод`а.").c_str(), cp("вод`а.").c_str(), out, 3, 1, nullptr);
  EXPECT_EQ(u8(out), "вод`а");
  put_stress_on_phrase(".", cp(".").c_str(), out, 3, 1, nullptr);
  EXPECT_EQ(out, "_");
  // Two stressed last vowels: the last becomes a half stress.
  put_stress_on_phrase("x", cp("вод`а д`о").c_str(), out, 0, 1, nullptr);
  EXPECT_EQ(u8(out), "вод`а д'о");
  put_stress_on_phrase("x", cp("вод`а в`ода").c_str(), out, 0, 1, nullptr);
  EXPECT_EQ(u8(out), "вод`а в`ода");
}

TEST_F(PhraseStress, LongPhrasesAreCutWithAMark) {
  std::string phrase;
  for (int i = 0; i < 400; ++i) phrase += "вода ";
  std::string out;
  put_stress_on_phrase(cp(phrase).c_str(), nullptr, out, 0, 1, nullptr);
  EXPECT_LE(out.size(), kPhraseOutMax);
  ASSERT_GE(out.size(), kPhraseCutMark.size());
  EXPECT_EQ(out.substr(out.size() - kPhraseCutMark.size()), kPhraseCutMark);
  // Whole words before the mark.
  const std::string body = u8(out.substr(0, out.size() - kPhraseCutMark.size()));
  EXPECT_EQ(body.rfind("вод`а"), body.size() - std::string("вод`а").size());
  // A word longer than the stress buffers is said as written.
  const std::string long_word(300, 'a');
  put_stress_on_phrase(long_word.c_str(), nullptr, out, -1, 1, nullptr);
  EXPECT_EQ(out, long_word);
}

// The custom dictionaries receive one line per phrase with an index.
TEST_F(PhraseStress, DictionaryLines) {
  struct Files {
    std::FILE* f[7];
    Files() {
      for (auto& x : f) x = std::tmpfile();
    }
    ~Files() {
      for (auto* x : f) std::fclose(x);
    }
    std::string read(int k) {
      std::rewind(f[k]);
      std::string s;
      for (int ch; (ch = std::fgetc(f[k])) != EOF;) s += char(ch);
      return s;
    }
  } files;
  gl_phrase_dictionaries = {files.f[0], files.f[1], files.f[2], files.f[3], files.f[4], files.f[5], files.f[6]};
  std::string out;
  put_stress_on_phrase(cp("брат на").c_str(), nullptr, out, 25000, 1, nullptr);
  put_stress_on_phrase(cp("и").c_str(), nullptr, out, 0, 1, nullptr);
  put_stress_on_phrase(cp("вода").c_str(), nullptr, out, -1, 1, nullptr);     // no line
  put_stress_on_phrase(cp("вода").c_str(), "x", out, 7, 1, nullptr);          // ready: no line
  put_stress_on_phrase(cp("брат Xyz брат").c_str(), nullptr, out, 2, 1, nullptr);  // a respelt word
  gl_phrase_dictionaries = {};
  auto wide = [](const std::string& utf8) {
    std::string bytes;
    for (char16_t u : cp1251::utf8_to_utf16(utf8)) {
      bytes += char(u >> 8);
      bytes += char(u & 0xFF);
    }
    return bytes;
  };
  // The last two stressed vowels: the final form has a half stress.
  EXPECT_EQ(files.read(0), wide("35000\tбр`ат н'а\r\n10000\t`и\r\n10002\tбр`ат кс`из бр'ат\r\n"));
  EXPECT_EQ(files.read(1), wide("35000\tбр`ат н`а\r\n10000\t`и\r\n10002\tбр`ат кс`из бр`ат\r\n"));
  EXPECT_EQ(files.read(2), wide("бр`ат н'а\r\n`и\r\nбр`ат кс`из бр'ат\r\n"));
  EXPECT_EQ(files.read(3), "35000\tбр`атн`а\n10000\t`и\n10002\tбр`аткс`избр`ат\n");
  EXPECT_EQ(u8(files.read(4)), "15000\tбр`ат н'а\r\n10000\t`и\r\n10002\tбр`ат кс`из бр'ат\r\n");
  EXPECT_EQ(u8(files.read(5)), "35000\tбр`ат н'а\r\n10000\t`и\r\n10002\tбр`ат кс`из бр'ат\r\n");
  // Only the phrase with a fall-back, up to that word.
  EXPECT_EQ(u8(files.read(6)), "10002\tбр`ат кс`из\r\n");
}


// A world where "пера" and "бил" are verb forms.
class PhraseStressVerbs : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("пера 170az_\nсъм 142\n", {});
    init_ascii_LETTERS_arrays();
    init_gmake4_limits();
  }
  void TearDown() override {
    gmake_release_all();
    StressFixture::TearDown();
  }
  std::string stress(std::string_view utf8) {
    std::string out;
    put_stress_on_phrase(cp(utf8).c_str(), nullptr, out, 0, 1, nullptr);
    return u8(out);
  }
};

TEST_F(PhraseStressVerbs, UzhasiBeforeSeAndAVerb) {
  // The form of the first word; the words after it take their own.
  auto first = [&](std::string_view in) {
    const std::string out = stress(in);
    return out.substr(0, out.find(' '));
  };
  const Case cases[] = {
      {"ужаси се вода", "ужас`и", 0},  // no verb after се
      {"ужаси се ученият", "ужас`и", 0},
      {"ужаси се Бил", "ужас`и", 0},  // a given name, though a verb form too
      {"ужаси се бил", "ужас`и", 0},  // names compared without regard to case
  };
  for (const Case& c : cases) EXPECT_EQ(first(c.in), c.out) << c.in;
  // A verb after се: not the verb form.
  EXPECT_NE(first("ужаси се пера"), "ужас`и");
}

}  // namespace
}  // namespace wb
