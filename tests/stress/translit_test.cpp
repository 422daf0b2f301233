#include "stress/translit.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/char_classes.h"
#include "foundation/settings.h"
#include "platform/message_box.h"
#include "tests/stress/stress_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using stresstest::boxes;

std::string cp(std::string_view utf8) { return cp1251::from_utf8(utf8); }
std::string u8(std::string_view s) { return cp1251::to_utf8(s); }

class Translit : public ::testing::Test {
 protected:
  void SetUp() override {
    init_ascii_LETTERS_arrays();
    platform::default_message_box_host().clear();
  }
  void TearDown() override { platform::default_message_box_host().clear(); }

  struct Case {
    const char* in;   // UTF-8, or bytes for the substitute letters
    const char* out;  // UTF-8
    int result;
  };
  static std::string latin(const std::string& in, int* r) {
    std::string out;
    *r = latin_to_bg_translit(in.c_str(), out);
    return u8(out);
  }
};

TEST_F(Translit, LatinWords) {
  const Case cases[] = {
      {"x", "`екс", 1},          // a single letter says its name
      {"x.", "`екс", 1},         // and so does a letter with a full stop
      {"W", "д`абъл'ю", 1},
      {"7", "с`евън", 1},
      {"-", "", 1},
      {"xy", "кси", 1},
      {"thinking", "тхинкинг", 1},  // no th rule
      {"phone", "фоне", 1},
      {"Church", "чурч", 1},
      {"shock", "шок", 1},
      {"yesterday", "иестердай", 1},
      {"Jazz", "джазз", 1},
      {"B2B", "бт`уб", 1},
      {"rock'n'roll", "рокнролл", 1},
      {"abc#def", "абк", -1},       // stops at the byte it cannot say
      {"#", "", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    int r = 0;
    EXPECT_EQ(latin(c.in, &r), c.out);
    EXPECT_EQ(r, c.result);
  }
  int r = 0;
  EXPECT_EQ(latin("", &r), "");
  EXPECT_EQ(r, -1);
  EXPECT_EQ(boxes(), std::vector<std::string>{"DDD"});
}

TEST_F(Translit, LongWordsAreAnnouncedAndBounded) {
  int r = 0;
  const std::string word65(65, 'b');
  const std::string out = latin(word65, &r);
  EXPECT_EQ(r, 1);
  std::string expected = "ДЪЛГО";
  for (int i = 0; i < 65; ++i) expected += "б";
  EXPECT_EQ(out, expected);
  // A word whose respelling passes the limit is cut after a whole symbol
  // and ends with the mark; nothing is written past the limit.
  for (size_t n : {200u, 255u, 256u, 5000u}) {
    SCOPED_TRACE(n);
    std::string out8;
    EXPECT_EQ(latin_to_bg_translit(std::string(n, '7').c_str(), out8), 1);
    EXPECT_LE(out8.size(), kTranslitOutMax);
    if (5 + 6 * n > kTranslitOutMax) {
      ASSERT_GE(out8.size(), kTranslitCutMark.size());
      EXPECT_EQ(out8.substr(out8.size() - kTranslitCutMark.size()), kTranslitCutMark);
      // Whole digit names only before the mark.
      const std::string body = out8.substr(5, out8.size() - 5 - kTranslitCutMark.size());
      EXPECT_EQ(body.size() % cp("с`евън").size(), 0u);
    }
    std::string code;
    EXPECT_EQ(mixed_to_bg(std::string(n, 'W').c_str(), code), 1);
    EXPECT_LE(code.size(), kTranslitOutMax);
  }
}

TEST_F(Translit, MixedCodes) {
  const Case cases[] = {
      {"BG-42", "б`идж`ич`етиридв`е", 1},
      {"Б", "Б`ъ", 1},
      {"А", "`А", 1},
      {"й1", "`иедн`о", 1},
      {"ЬЫЭЁ", "`Ъ`ЪЙ`ЕЬ`О", 1},
      {"ђЅ", "ДЖ`Ъдз`ъ", 1},
      {"a.b c", "`ейб`ис`и", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string out;
    EXPECT_EQ(mixed_to_bg(cp(c.in).c_str(), out), c.result);
    EXPECT_EQ(u8(out), c.out);
  }
  std::string out = "old";
  EXPECT_EQ(mixed_to_bg("", out), -1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(boxes(), std::vector<std::string>{"DDD 7"});
}

// Substitute letters of the dictionary's transcriptions.
std::string tr(std::string_view ascii_with_ipa) {
  std::string s;
  const std::string u = std::string(ascii_with_ipa);
  // The IPA symbols of the tests, in UTF-8, to their substitute bytes.
  const std::pair<const char*, char> subs[] = {
      {"ə", char(0xFD)}, {"ɔ", char(0xA9)}, {"æ", char(0xBA)}, {"ʃ", char(0xA7)}, {"ʌ", char(0x9D)},
      {"ŋ", char(0x90)}, {"ʒ", char(0xAA)}, {"θ", char(0x8E)}, {"ɛ", char(0xA8)}, {"ð", char(0xA3)}};
  for (size_t i = 0; i < u.size();) {
    bool done = false;
    for (auto [ipa, b] : subs)
      if (u.compare(i, std::strlen(ipa), ipa) == 0) {
        s += b;
        i += std::strlen(ipa);
        done = true;
        break;
      }
    if (!done) s += u[i++];
  }
  return s;
}

TEST_F(Translit, Transcriptions) {
  const Case cases[] = {
      {"['teibl]", "т`ейбъл", 1},
      {"['ɔ:lsəu]", "`оолсъу", 1},
      {"['θiŋk]", "т`инк", 1},            // ŋ before k: нк, the k not again
      {"['siŋə]", "с`ингъ", 1},
      {"['ga:dn]", "г`аадън", 1},
      {"['æplz]", "`епълз", 1},
      {"[ə'baut]", "ъб`аут", 1},          // the mark moves to the vowel
      {"[,ju:'naitid]", "'юун`айтид", 1},
      {"['neiʃn]", "н`ейшън", 1},
      {"[tʃə:tʃ]", "ч`ъъч", 1},           // a long vowel: the first
      {"[jes]", "й`ес", 1},               // one syllable: marked
      {"[reidiou]", "рейдиоу", 1},        // four syllables: left unmarked
      {"[souə]", "с`оуъ", 1},             // three syllables with "оуъ": the first
      {"[kætʃəp]", "кечъп", 2},           // two syllables, no pair: unmarked
      {"[bənænə]", "бън`енъ", 3},         // three syllables: the second, guessed
      {"[lɔ:]", "л`оо", 1},               // two syllables with "оо": the first
      {"[wɔ:]", "у`оо", 1},               // three with "уоо": the second
      {"['w(h)ait]", "у`айт", 1},         // brackets skipped; the mark past у
      {"x", "`екс", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string out;
    EXPECT_EQ(transcription_to_bg_translit(tr(c.in).c_str(), out), c.result);
    EXPECT_EQ(u8(out), c.out);
  }
  EXPECT_TRUE(boxes().empty()) << boxes().front();
}

TEST_F(Translit, TranscriptionErrors) {
  std::string out;
  EXPECT_EQ(transcription_to_bg_translit("", out), -1);
  EXPECT_EQ(transcription_to_bg_translit("#", out), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(transcription_to_bg_translit("[ka#t]", out), 1);  // the # is skipped
  EXPECT_EQ(u8(out), "к`ат");
  EXPECT_EQ(transcription_to_bg_translit("[#]", out), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(boxes(), (std::vector<std::string>{"DDD", "DDD 3", "Wrong char in the transcription: #|",
                                               "Wrong char in the transcription: #|",
                                               "Empty transcription: [#]"}));
}

TEST_F(Translit, LongUnmarkedTranscriptions) {
  std::string out;
  EXPECT_EQ(transcription_to_bg_translit("[ameriken]", out), 1);
  EXPECT_EQ(u8(out), "америкен");
  EXPECT_EQ(transcription_to_bg_translit(std::string(400, 'a').c_str(), out), 1);
  EXPECT_LE(out.size(), kTranslitOutMax);
  EXPECT_EQ(out.substr(out.size() - kTranslitCutMark.size()), kTranslitCutMark);
}

}  // namespace
}  // namespace wb
