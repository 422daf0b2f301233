// The recorded pack of the start folder: the keys it records, the shape of
// each clip, and a pack written with a stand-in voice that loads through
// the list reader and speaks a sentence without clicks at its joins. On the
// start folder the build made, the same sentence from the real pack.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <algorithm>
#include <set>

#include "base/shell_state.h"
#include "foundation/list_reader.h"
#include "foundation/list_store_types.h"
#include "speech/packs.h"
#include "speech/speech_lists.h"
#include "speech/speech_state.h"
#include "speech/wav_output.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"
#include "tools/speech_pack/speech_pack.h"

namespace wb {
namespace {

using speech_pack::pack_keys;
using speech_pack::shape_clip;

int16_t at(const std::vector<uint8_t>& b, size_t i) {
  return static_cast<int16_t>(static_cast<uint16_t>(b[2 * i] | b[2 * i + 1] << 8));
}

// A tone that starts at phase 0 (a recording's own soft onset) between
// stretches of silence.
std::vector<uint8_t> sine(size_t samples, double amplitude, size_t quiet_before = 0, size_t quiet_after = 0) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < quiet_before + samples + quiet_after; ++i) {
    const bool loud = i >= quiet_before && i < quiet_before + samples;
    const double phase = 0.2 * static_cast<double>(i - (loud ? quiet_before : 0));
    const auto v = static_cast<int16_t>(loud ? amplitude * std::sin(phase) : 0);
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF));
    out.push_back(static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8));
  }
  return out;
}

// The stand-in voice: a tone whose length follows the text.
speech_pack::Voice tone_voice() {
  return [](const std::string& text, std::vector<uint8_t>& samples, std::string&) {
    samples = sine(2400 * (text.size() + 1), 12000, 4800, 4800);
    return true;
  };
}

// Lists of a written folder into the store rows, as start-up reads them.
struct LoadedLists {
  std::vector<WordPair> index = std::vector<WordPair>(100000), lists = std::vector<WordPair>(100000);
  explicit LoadedLists(const std::filesystem::path& alt) {
    const long n8 = fl_to_list(index, alt, "b_english_ao8.txt", 1, 1, 1);
    const long n82 = fl_to_list(lists, alt, "b_english_ao82.txt", 1, 1, 1);
    b_glob[speech_row::b_english_ao8] = {"b_english_ao8", 1, n8, index.data(), n8};
    b_glob[speech_row::b_english_ao82] = {"b_english_ao82", 1, n82, lists.data(), n82};
    dir_alt_saved = alt;
  }
  std::filesystem::path dir_alt_saved;
};

// Speaks the words with a 50 ms pause after each; returns the sound and
// the sizes of the clips of each word, which the joins are checked at.
struct Sentence {
  std::vector<uint8_t> sound;
  uint64_t expected = 0;        // every word's clip less its trim, plus the pauses
  std::vector<size_t> joins;    // byte positions where one clip meets the next
};

Sentence say(const std::vector<std::string>& words) {
  Sentence s;
  MemoryWavSink sink;
  begin_wav_output(sink);
  for (const auto& w : words) {
    std::vector<uint8_t> parts;
    const int64_t n = fill_buffer8(w, parts);
    EXPECT_GT(n, 0) << cp1251::to_utf8(w);
    s.expected += static_cast<uint64_t>(n > 10000 ? n - 1920 : n) + kSilenceUnit;
    read_8(w, 0, nullptr);
    s.joins.push_back(static_cast<size_t>(gl_len_audio8));
    read_8_silence(1);
    s.joins.push_back(static_cast<size_t>(gl_len_audio8));
  }
  EXPECT_TRUE(end_wav_output());
  EXPECT_EQ(sink.bytes.size(), static_cast<size_t>(gl_len_audio8) + kWavHeaderSize);
  s.sound.assign(sink.bytes.begin() + kWavHeaderSize, sink.bytes.end());
  return s;
}

// The largest step between neighbouring samples across each join.
int largest_jump(const Sentence& s) {
  int worst = 0;
  for (size_t j : s.joins) {
    if (j < 2 || j + 2 > s.sound.size()) continue;
    worst = std::max(worst, std::abs(at(s.sound, j / 2) - at(s.sound, j / 2 - 1)));
  }
  return worst;
}

TEST(SpeechPack, KeysCoverLettersSyllablesNumbersAndTheBestRankedWords) {
  const std::unordered_map<std::string, long> ranks = {
      {cp1251::from_utf8("и"), 1}, {cp1251::from_utf8("къща"), 3}, {cp1251::from_utf8("рядко"), 900}};
  const auto keys = pack_keys(ranks, 2);
  auto has = [&](const char* utf8) {
    return std::find(keys.begin(), keys.end(), cp1251::from_utf8(utf8)) != keys.end();
  };
  for (const char* k : {"3бъ", "1и", "кратко", "3ей", "дабъл", "тире", "чук", "3ма", "3щу", "3а", "двайсет",
                        "хиляди", "милиона", "първи", "п`ета", "нула", "и", "къща"})
    EXPECT_TRUE(has(k)) << k;
  EXPECT_FALSE(has("рядко"));  // past the best two
  EXPECT_LT(keys.size(), 800u);
  std::set<std::string> distinct(keys.begin(), keys.end());
  EXPECT_EQ(distinct.size(), keys.size());
  EXPECT_EQ(cp1251::to_utf8(speech_pack::spoken_text(cp1251::from_utf8("3бъ"))), "бъ");
  EXPECT_EQ(cp1251::to_utf8(speech_pack::spoken_text(cp1251::from_utf8("п`ета"))), "пета");
}

TEST(SpeechPack, ClipsAreCutToTheirSoundFadedAndFollowedBySilence) {
  const auto clip = shape_clip(sine(9600, 10000, 24000, 24000));
  const size_t n = clip.size() / 2;
  // 24,000 quiet samples on each side are mostly gone; 60 ms of silence follow.
  EXPECT_LT(n, 9600u + 2 * 960 + 2880 + 10);
  EXPECT_GE(n, 9600u + 2880);
  EXPECT_EQ(at(clip, 0), 0);
  for (size_t i = n - 2880; i < n; ++i) ASSERT_EQ(at(clip, i), 0);
  // A tone cut off mid-wave at both ends is faded: its first sample and the
  // last before the silence are 0, and no step is steeper than the tone's own.
  const auto loud = shape_clip(sine(9600, 10000));
  const size_t m = loud.size() / 2;
  EXPECT_EQ(at(loud, 0), 0);
  EXPECT_EQ(at(loud, m - 2880 - 1), 0);
  int steepest = 0;
  for (size_t i = 1; i < m; ++i) steepest = std::max(steepest, std::abs(at(loud, i) - at(loud, i - 1)));
  EXPECT_LT(steepest, 2500);
}

TEST(SpeechPack, AWrittenPackLoadsAndSpeaksASentence) {
  testkit::TempDir dir;
  const std::vector<std::string> words = {cp1251::from_utf8("котка"), cp1251::from_utf8("и"),
                                          cp1251::from_utf8("куче"), cp1251::from_utf8("3ма")};
  const auto report = speech_pack::write_speech_pack(words, tone_voice(), dir.path() / "alt");
  EXPECT_EQ(report.clips, 4u);
  EXPECT_EQ(report.pairs, 8);
  LoadedLists lists(dir.path() / "alt");
  ASSERT_EQ(b_glob[speech_row::b_english_ao82].count, 4);
  dir_alt = dir.path() / "alt";
  gl_recordings_root = dir.path() / "none";
  std::vector<std::string> sentence;
  for (int i = 0; i < 5; ++i) sentence.insert(sentence.end(), words.begin(), words.end());
  const Sentence s = say(sentence);
  EXPECT_EQ(s.sound.size(), s.expected);
  EXPECT_LT(largest_jump(s), 2500);
}

#ifdef WB_REAL_START_DIR
// The pack the build recorded with espeak-ng: a 20-word sentence of its
// words comes out as a valid WAV image as long as its parts and pauses,
// without clicks at the joins.
TEST(SpeechPack, TheRecordedPackOfTheStartFolderSpeaksASentence) {
  const std::filesystem::path alt = std::filesystem::path(WB_REAL_START_DIR) / "alt";
  ASSERT_TRUE(std::filesystem::exists(alt / "audio8" / "audio")) << "the start folder has no recorded pack";
  LoadedLists lists(alt);
  dir_alt = alt;
  gl_recordings_root = alt / "none";
  const char* text[] = {"и", "двайсет", "и", "пет", "хиляди", "милиона", "нула", "три", "шест", "сто",
                        "седем", "девет", "осем", "първи", "втори", "трета", "и", "две", "четири", "десет"};
  std::vector<std::string> sentence;
  for (const char* w : text) sentence.push_back(cp1251::from_utf8(w));
  const Sentence s = say(sentence);
  EXPECT_GT(s.sound.size(), 20u * 96000 / 10);  // at least 0.1 s a word
  const double ratio = static_cast<double>(s.sound.size()) / static_cast<double>(s.expected);
  EXPECT_GT(ratio, 0.9);
  EXPECT_LT(ratio, 1.1);
  EXPECT_LT(largest_jump(s), 3000);
}
#endif

}  // namespace
}  // namespace wb
