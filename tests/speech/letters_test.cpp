// Reading by syllables and letters: the spelled names with their silences,
// the joined syllable pairs, the missing syllables tried with an inserted
// "ъ", and fall-backs that would lead back to themselves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "speech/letters.h"
#include "speech/syllable_stress.h"
#include "tests/speech/speech_fixture.h"

namespace wb {
namespace {

using speech_test::cp;
using speech_test::runs;
using speech_test::tone;
using Runs = std::vector<std::pair<uint8_t, size_t>>;

class Letters : public speech_test::SpeechTest {
 protected:
  // Each key its own part of 100 bytes of value 1, 2, ... in order.
  void keys(std::initializer_list<const char*> list, size_t size = 100) {
    uint8_t value = 0;
    size_t n = 0;
    for (const char* key : list) {
      const std::string name = PackWriter::part_name(n++);
      ASSERT_TRUE(writer_.add_part(name, tone(size, ++value)));
      ASSERT_TRUE(writer_.add_word(cp(key), {name}));
    }
    install(writer_);
  }
  std::string log_of(const std::function<void(std::FILE*)>& what) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* log = open_memstream(&text, &size);
    speak([&] { what(log); });
    std::fclose(log);
    std::string out(text, size);
    std::free(text);
    return speech_test::u8(out);
  }
  PackWriter writer_;
};

constexpr size_t kPause = 19200;  // 200 ms

TEST_F(Letters, SpellingSaysEachNameThenPauses) {
  keys({"3ей", "3би", "едно", "1ъ", "и", "чук"});
  EXPECT_EQ(runs(speak([] { read_letter_by_letter("ab1", nullptr); })),
            (Runs{{1, 100}, {0, kPause}, {2, 100}, {0, kPause}, {3, 100}, {0, kPause}}));
  EXPECT_EQ(runs(speak([] { read_letter_by_letter("\x7F", nullptr); })), (Runs{{5, 100}}));
  EXPECT_EQ(runs(speak([] { read_letter_by_letter("a\x7F", nullptr); })),
            (Runs{{1, 100}, {0, kPause}, {4, 100}, {0, kPause}}));
  const std::string log = log_of([](std::FILE* f) { read_letter_by_letter("\t", f); });
  EXPECT_EQ(log, "Missing char: |\t|\r\n");
  EXPECT_EQ(runs(last_wav_).back(), (std::pair<uint8_t, size_t>{0, kPause}));
}

TEST_F(Letters, NamesOfEveryByteClass) {
  const std::pair<unsigned char, const char*> cases[] = {
      {0xE9, "1и кратко"},  {0xC9, "1и кратко"}, {0xFC, "1ер малък"}, {0xFB, "3ъй"},     {'w', "дабъл 3ю"},
      {';', "точка !и запетая"}, {'\\', "обратна наклонена черта"}, {0x84, "кавичка"}, {0x92, "апостроф"},
      {'\'', "апостроф"}, {0x80, "3джъ"}, {'9', "девет"}, {'\t', ""},
  };
  for (const auto& [byte, names] : cases) {
    SCOPED_TRACE(names);
    std::string joined;
    for (auto k : letter_name_keys(byte)) joined += (joined.empty() ? "" : " ") + speech_test::u8(k);
    EXPECT_EQ(joined, names);
  }
}

TEST_F(Letters, SyllablesJoinAVowelPairWhereThePairIsRecorded) {
  keys({"3по", "3е", "3зи", "3я", "зия"}, 3000);
  // пое is no word of the pack: 3по and 3е; зия is: spoken as one, taken
  // directly (with the trim of a direct read).
  EXPECT_EQ(runs(speak([] { EXPECT_EQ(read_sylables8(cp("поезия"), nullptr), 1); })),
            (Runs{{1, 3000}, {2, 3000}, {5, 3000 - 1920}}));
}

// 100 ms of a 200 Hz tone, a syllable's stand-in.
std::vector<uint8_t> voiced(double amplitude) {
  std::vector<uint8_t> out;
  for (int i = 0; i < 4800; ++i) {
    const auto v = static_cast<uint16_t>(static_cast<int16_t>(amplitude * std::sin(i * 2 * M_PI * 200 / 48000)));
    out.push_back(uint8_t(v & 0xFF));
    out.push_back(uint8_t(v >> 8));
  }
  return out;
}

double peak(const std::vector<uint8_t>& b) {
  double p = 0;
  for (size_t i = 0; i + 1 < b.size(); i += 2)
    p = std::max(p, std::abs(double(static_cast<int16_t>(static_cast<uint16_t>(b[i] | b[i + 1] << 8)))));
  return p;
}

// Each recorded syllable is stressed: in a word read by syllables the
// marked one is said stressed (longer) and the others unstressed
// (shorter, softer, lower).
TEST_F(Letters, TheStressedSyllableIsSaidStressedAndTheOthersNot) {
  const std::vector<uint8_t> sound = voiced(12000);
  const std::vector<uint8_t> stressed = said_with_stress(sound, SyllableStress::stressed);
  const std::vector<uint8_t> unstressed = said_with_stress(sound, SyllableStress::unstressed);
  EXPECT_EQ(said_with_stress(sound, SyllableStress::as_recorded), sound);
  EXPECT_NEAR(double(stressed.size()) / double(sound.size()), 1.15, 0.01);
  EXPECT_NEAR(double(unstressed.size()) / double(sound.size()), 0.88, 0.01);
  EXPECT_LT(peak(unstressed), 0.7 * peak(stressed));

  PackWriter w;
  ASSERT_TRUE(w.add_part("a", sound));
  ASSERT_TRUE(w.add_word(cp("3кот"), {"a"}));
  ASSERT_TRUE(w.add_part("b", voiced(9000)));
  ASSERT_TRUE(w.add_word(cp("3ка"), {"b"}));
  install(w);
  auto as = [](const std::vector<uint8_t>& part, SyllableStress how) { return said_with_stress(part, how); };
  const struct {
    const char* word;
    SyllableStress first, second;
  } cases[] = {
      {"к`отка", SyllableStress::stressed, SyllableStress::unstressed},
      {"котк`а", SyllableStress::unstressed, SyllableStress::stressed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    std::vector<uint8_t> expected = as(sound, c.first);
    const std::vector<uint8_t> second = as(voiced(9000), c.second);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(speak([&] { read_sylables8(cp(c.word), nullptr); }), expected);
  }
}

TEST_F(Letters, MissingSyllablesAreTriedWithAnInsertedHardSign) {
  keys({"ксът", "бъра", "3мъ", "3а"});
  const std::string log1 = log_of([](std::FILE* f) { read_sylables8(cp("3кст"), f); });
  EXPECT_EQ(log1, "липсва сричка \"3кст\", пробва с добавено Ъ между крайните съгласни: 3ксът\r\n");
  EXPECT_EQ(runs(last_wav_.size() > kWavHeaderSize ? std::vector<uint8_t>(last_wav_.begin() + kWavHeaderSize,
                                                                          last_wav_.end())
                                                   : std::vector<uint8_t>{}),
            (Runs{{1, 100}}));
  const std::string log2 = log_of([](std::FILE* f) { read_sylables8(cp("3бра"), f); });
  EXPECT_EQ(log2, "липсва сричка \"3бра\", пробва с добавено Ъ между началните съгласни: 3бъра\r\n");
  const std::string log3 = log_of([](std::FILE* f) { read_sylables8(cp("3ма"), f); });
  EXPECT_EQ(log3, "липсва сричка (чете буква по буква): 3ма\r\n");
  EXPECT_EQ(runs(std::vector<uint8_t>(last_wav_.begin() + kWavHeaderSize, last_wav_.end())),
            (Runs{{3, 100}, {0, kPause}, {4, 100}, {0, kPause}}));
}

TEST_F(Letters, WordGroupsAndEmptyWordsAreNotRead) {
  keys({"3а"});
  EXPECT_TRUE(speak([] { EXPECT_EQ(read_sylables8(cp("на_маса"), nullptr), -1); }).empty());
  EXPECT_TRUE(speak([] { EXPECT_EQ(read_sylables8("", nullptr), -1); }).empty());
}

TEST_F(Letters, ALetterWhoseNameIsMissingEndsInsteadOfLoopingForever) {
  // 3бъ is no part: read_8 reads it by syllables, which spells бъ, whose б
  // is 3бъ again. The chain stops and says so in the log.
  keys({"3ъ"});
  const std::string log = log_of([](std::FILE* f) { read_letter_by_letter(cp("б"), f); });
  EXPECT_NE(log.find("leads back to itself"), std::string::npos) << log;
}

}  // namespace
}  // namespace wb
