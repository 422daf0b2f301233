// The recorded pack of the start folder: the keys it records, the shape of
// each clip, a pack written with a stand-in voice that loads through the
// list reader and speaks a sentence without clicks at its joins, the pause
// clips, and espeak-ng's voice saying a word with a given stress. On the
// start folder the build made, the same sentence from the real pack, which
// holds every named key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <algorithm>
#include <set>

#include "base/folders.h"
#include "devtools/export/pause_choice.h"
#include "devtools/tool_world.h"
#include "foundation/char_classes.h"
#include "foundation/list_tables.h"
#include "tests/kit/list_rows.h"
#include "foundation/list_reader.h"
#include "foundation/list_store_types.h"
#include "morphology/word_forms.h"
#include "speech/letters.h"
#include "speech/packs.h"
#include "speech/speech_lists.h"
#include "speech/speech_state.h"
#include "speech/wav_output.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"
#include "tools/speech_pack/speech_pack.h"

namespace wb {
namespace {

using testkit::file_bytes;

using speech_pack::named_keys;
using speech_pack::PackKey;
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

std::vector<std::string> keys_of(const std::vector<PackKey>& keys) {
  std::vector<std::string> out;
  for (const PackKey& k : keys) out.push_back(cp1251::to_utf8(k.key));
  return out;
}

TEST(SpeechPack, NamedKeysHoldWhatTheReadersAskForByName) {
  const auto keys = keys_of(named_keys());
  auto has = [&](const char* utf8) { return std::find(keys.begin(), keys.end(), utf8) != keys.end(); };
  for (const char* k : {// function words and clitics, stressed and not
                        "д'а", "н'а", "н`е", "н'е", "'е", "щ'е", "щ`е", "1се", "1съ", "3е", "ил'и",
                        // comparatives, abbreviations, groups
                        "1по", "1най", "1гъ", "5квадратни_метра", "5кр`ай_на", "час`а",
                        // letters, initials, syllables, numbers
                        "3бъ", "1и", "кратко", "3ей", "дабъл", "тире", "чук", "бъ", "а", "3ма", "3щу", "3а",
                        "двайсет", "хиляди", "милиона", "първи", "п`ета", "нула", "деветстотните"})
    EXPECT_TRUE(has(k)) << k;
  std::set<std::string> folded;
  for (const std::string& k : keys) folded.insert(cp1251::to_utf8(cp1251::to_lower(cp1251::from_utf8(k))));
  EXPECT_EQ(folded.size(), keys.size());
  // A key says its words with their marks, without its class digit.
  for (auto [key, said] : {std::pair{"3бъ", "бъ"}, {"1по", "по"}, {"п`ета", "п`ета"}, {"5кр`ай_на", "кр`ай на"}})
    EXPECT_EQ(cp1251::to_utf8(speech_pack::spoken_text(cp1251::from_utf8(key))), said) << key;
}

class WordKeysTest : public testkit::ListRowsTest {};

// A word is said with the folder's stress; a preferred form and the stress
// variants of a movable word are keys of their own, as the reading run
// asks for them.
TEST_F(WordKeysTest, WordsAreKeyedAsTheReadingRunAsksForThem) {
  set_b(list_tables::b_list_row("b_S3_prefer"), {{"вече", "в`ече"}});
  set_b(list_tables::b_list_row("b_S3_bulk"), {{"залива", "з`ал`ива"}});
  std::vector<std::string> words;
  for (const char* w : {"къща", "вече", "залива", "КЪЩА"}) words.push_back(cp1251::from_utf8(w));
  const auto keys = speech_pack::word_keys(words, [](const std::string& w) { return w + "!"; });
  std::vector<std::pair<std::string, std::string>> got;
  for (const PackKey& k : keys) got.push_back({cp1251::to_utf8(k.key), cp1251::to_utf8(k.spoken)});
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"къща", "къща!"},           {"вече", "вече!"},          {"в`ече", "в`ече"},
      {"залива", "залива!"},       {"4залива", "залива!"},     {"з`алива", "з`алива"},
      {"зал`ива", "зал`ива"},
  };
  EXPECT_EQ(got, expected);
}

TEST(SpeechPack, ClipsAreCutToTheirSoundFadedAndFollowedByTheSilenceTheReadersTrim) {
  const auto clip = shape_clip(sine(9600, 10000, 24000, 24000), 1920);
  const size_t n = clip.size() / 2;
  const size_t tail = 960 + 192;  // the 20 ms trim and 4 ms more
  // 24,000 quiet samples on each side are gone but for 4 ms.
  EXPECT_LE(n, 9600u + 2 * 192 + tail);
  EXPECT_GE(n, 9600u + tail);
  EXPECT_EQ(at(clip, 0), 0);
  for (size_t i = n - tail; i < n; ++i) ASSERT_EQ(at(clip, i), 0);
  EXPECT_EQ(shape_clip(sine(9600, 10000), 4800).size() - shape_clip(sine(9600, 10000), 960).size(), 4800u - 960u);
  // A tone cut off mid-wave at both ends is faded: its first sample and the
  // last before the silence are 0, and no step is steeper than the tone's own.
  const auto loud = shape_clip(sine(9600, 10000), 1920);
  const size_t m = loud.size() / 2;
  EXPECT_EQ(at(loud, 0), 0);
  EXPECT_EQ(at(loud, m - tail - 1), 0);
  int steepest = 0;
  for (size_t i = 1; i < m; ++i) steepest = std::max(steepest, std::abs(at(loud, i) - at(loud, i - 1)));
  EXPECT_LT(steepest, 2500);
}

TEST(SpeechPack, AWrittenPackLoadsAndSpeaksASentenceWithinItsBudget) {
  testkit::TempDir dir;
  std::vector<PackKey> keys;
  for (const char* w : {"котка", "и", "куче", "3ма"}) keys.push_back({cp1251::from_utf8(w), cp1251::from_utf8(w)});
  std::vector<PackKey> with_repeat = keys;
  with_repeat.push_back({cp1251::from_utf8("Котка"), cp1251::from_utf8("котка")});  // recorded already
  const auto report = speech_pack::write_speech_pack(with_repeat, tone_voice(), dir.path() / "alt");
  EXPECT_EQ(report.clips, 4u);
  EXPECT_EQ(report.pairs, 9);  // 4 sounds and the silence they share, 4 part lists
  LoadedLists lists(dir.path() / "alt");
  ASSERT_EQ(b_glob[speech_row::b_english_ao82].count, 4);
  dir_alt = dir.path() / "alt";
  gl_recordings_root = dir.path() / "none";
  std::vector<std::string> sentence;
  for (int i = 0; i < 5; ++i)
    for (const PackKey& k : keys) sentence.push_back(k.key);
  const Sentence s = say(sentence);
  EXPECT_EQ(s.sound.size(), s.expected);
  EXPECT_LT(largest_jump(s), 2500);
  // Once the pack holds its budget the keys left are counted, not recorded.
  const auto small = speech_pack::write_speech_pack(keys, tone_voice(), dir.path() / "small", {.budget = 1});
  EXPECT_EQ(small.clips, 1u);
  EXPECT_EQ(small.over_budget, 3u);
}

// Syllable keys are said by the syllable voice where one is given; a
// number's key that begins with 3 is no syllable.
TEST(SpeechPack, SyllablesAreSaidByTheSyllableVoice) {
  testkit::TempDir dir;
  const speech_pack::Voice words = tone_voice();
  const speech_pack::Voice syllables = [](const std::string&, std::vector<uint8_t>& samples, std::string&) {
    samples = sine(1200, 12000);
    return true;
  };
  std::vector<PackKey> keys;
  for (const char* k : {"3ма", "ма", "30", "3бъ"}) keys.push_back({cp1251::from_utf8(k), speech_pack::spoken_text(cp1251::from_utf8(k))});
  speech_pack::write_speech_pack(keys, words, dir.path() / "alt", {.syllable_voice = syllables});
  LoadedLists lists(dir.path() / "alt");
  dir_alt = dir.path() / "alt";
  for (const PackKey& k : keys) {
    SCOPED_TRACE(cp1251::to_utf8(k.key));
    std::vector<uint8_t> samples, parts;
    std::string error;
    (speech_pack::syllable_key(k.key) ? syllables : words)(k.spoken, samples, error);
    EXPECT_EQ(fill_buffer8(k.key, parts), int64_t(shape_clip(samples, largest_tail_trim(k.key)).size()));
  }
  EXPECT_TRUE(speech_pack::syllable_key(cp1251::from_utf8("3ма")));
  EXPECT_FALSE(speech_pack::syllable_key("30"));
}

// The files a written pack consists of, and what else lies in its folders.
struct WrittenPack {
  std::string audio, index, lists;
  std::vector<std::string> audio8_files;
  explicit WrittenPack(const std::filesystem::path& alt)
      : audio(file_bytes(alt / "audio8" / "audio")),
        index(file_bytes(alt / "_b_english_ao8.d")),
        lists(file_bytes(alt / "_b_english_ao82.d")) {
    for (const auto& e : std::filesystem::directory_iterator(alt / "audio8"))
      audio8_files.push_back(e.path().filename().string());
  }
};

std::vector<PackKey> keys_from(std::initializer_list<const char*> words) {
  std::vector<PackKey> keys;
  for (const char* w : words) keys.push_back({cp1251::from_utf8(w), cp1251::from_utf8(w)});
  return keys;
}

// The silence that ends a clip is stored once for every clip that ends in
// as much ("се" keeps a longer one for its longer trim): the pack is that
// much smaller, and a key still gathers its clip byte for byte.
TEST(SpeechPack, ClipsShareTheSilenceThatEndsThem) {
  testkit::TempDir dir;
  const speech_pack::Voice voice = tone_voice();
  const std::vector<PackKey> keys = keys_from({"котка", "и", "куче", "се", "дърво", "3ма"});
  const auto report = speech_pack::write_speech_pack(keys, voice, dir.path() / "alt");
  ASSERT_EQ(report.clips, keys.size());
  LoadedLists lists(dir.path() / "alt");
  dir_alt = dir.path() / "alt";
  uint64_t clips = 0, sounds = 0;
  std::set<size_t> tails;
  for (const PackKey& k : keys) {
    SCOPED_TRACE(cp1251::to_utf8(k.key));
    std::vector<uint8_t> samples, gathered;
    std::string error;
    ASSERT_TRUE(voice(k.spoken, samples, error));
    const std::vector<uint8_t> clip = shape_clip(samples, largest_tail_trim(k.key));
    ASSERT_EQ(fill_buffer8(k.key, gathered), int64_t(clip.size()));
    EXPECT_TRUE(gathered == clip);
    size_t sound = clip.size();
    while (sound >= 2 && clip[sound - 1] == 0 && clip[sound - 2] == 0) sound -= 2;
    clips += clip.size();
    sounds += sound;
    tails.insert(clip.size() - sound);
  }
  EXPECT_EQ(tails.size(), 2u);
  uint64_t silences = 0;
  for (size_t t : tails) silences += t;
  EXPECT_EQ(report.clip_bytes, clips);
  EXPECT_EQ(report.sound_bytes, sounds + silences);
  EXPECT_EQ(file_bytes(dir.path() / "alt" / "audio8" / "audio").size(), sounds + silences);
  EXPECT_LT(report.sound_bytes + 4 * 2304, clips);
}

// Rendered by three processes at a time, a pack is the one a single
// process makes, byte for byte, with espeak-ng's voice (whose sound depends
// on what it said before): keys over more than one chunk, a repeat, marked
// words, a key the voice counts; no chunk file is left.
TEST(SpeechPack, WorkersRenderThePackASingleProcessRenders) {
  std::string why;
  long count = 0;
  const speech_pack::Voice voice = speech_pack::espeak_bulgarian(why, &count);
  ASSERT_TRUE(voice) << why;
  std::vector<PackKey> keys = keys_from({"котка", "и", "куче", "3ма", "кн`ига", "книг`а", "Котка", "5кр`ай_на"});
  keys.push_back({cp1251::from_utf8("жкл`ст"), cp1251::from_utf8("жкл`ст")});  // no vowel to stress
  for (const PackKey& k : named_keys()) keys.push_back(k);
  ASSERT_GT(keys.size(), 100u);
  testkit::TempDir dir;
  const auto one = speech_pack::write_speech_pack(keys, voice, dir.path() / "one", {.voice_counter = &count, .chunk_keys = 16});
  const long counted = count;
  count = 0;
  const auto three = speech_pack::write_speech_pack(keys, voice, dir.path() / "three",
                                                    {.workers = 3, .voice_counter = &count, .chunk_keys = 16});
  EXPECT_EQ(one.failed, 0u);
  EXPECT_EQ(three.clips, one.clips);
  EXPECT_EQ(three.sound_bytes, one.sound_bytes);
  EXPECT_GT(counted, 0);
  EXPECT_EQ(count, counted);
  const WrittenPack a(dir.path() / "one"), b(dir.path() / "three");
  EXPECT_TRUE(a.audio == b.audio);
  EXPECT_EQ(a.index, b.index);
  EXPECT_EQ(a.lists, b.lists);
  EXPECT_EQ(a.audio8_files, std::vector<std::string>{"audio"});
  EXPECT_EQ(b.audio8_files, std::vector<std::string>{"audio"});
}

// The budget and the keys the voice fails on come out the same with
// workers; more workers than keys are fine.
TEST(SpeechPack, WorkersKeepTheBudgetAndTheFailuresOfOneProcess) {
  const speech_pack::Voice tones = tone_voice();
  const speech_pack::Voice voice = [&](const std::string& text, std::vector<uint8_t>& samples, std::string& error) {
    return text != cp1251::from_utf8("куче") && tones(text, samples, error);
  };
  const std::vector<PackKey> keys = keys_from({"котка", "и", "куче", "3ма", "риба", "дърво"});
  testkit::TempDir dir;
  struct Case {
    uint64_t budget;
    unsigned workers;
  };
  for (const Case c : {Case{UINT64_MAX, 2}, Case{UINT64_MAX, 9}, Case{50'000, 4}}) {
    SCOPED_TRACE(testing::Message() << c.budget << " bytes, " << c.workers << " workers");
    const auto one = speech_pack::write_speech_pack(keys, voice, dir.path() / "one", {.budget = c.budget});
    const auto many = speech_pack::write_speech_pack(keys, voice, dir.path() / "many",
                                                     {.budget = c.budget, .workers = c.workers, .chunk_keys = 1});
    EXPECT_EQ(one.failed, 1u);
    EXPECT_EQ(many.failed, one.failed);
    EXPECT_EQ(many.over_budget, one.over_budget);
    EXPECT_EQ(many.clips, one.clips);
    EXPECT_EQ(one.over_budget > 0, c.budget != UINT64_MAX);
    const WrittenPack a(dir.path() / "one"), b(dir.path() / "many");
    EXPECT_TRUE(a.audio == b.audio);
    EXPECT_EQ(a.lists, b.lists);
    EXPECT_EQ(b.audio8_files, std::vector<std::string>{"audio"});
  }
}

// A worker that dies is a failed pack, not a short one: the error is
// thrown, no pack is written and the slice files are gone.
TEST(SpeechPack, AWorkerThatDiesFailsThePack) {
  const speech_pack::Voice tones = tone_voice();
  const speech_pack::Voice voice = [&](const std::string& text, std::vector<uint8_t>& samples, std::string& error) {
    if (text == cp1251::from_utf8("куче")) std::_Exit(3);
    return tones(text, samples, error);
  };
  testkit::TempDir dir;
  EXPECT_THROW(speech_pack::write_speech_pack(keys_from({"котка", "и", "куче", "3ма"}), voice, dir.path(),
                                              {.workers = 2, .chunk_keys = 1}),
               std::runtime_error);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "audio8"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "_b_english_ao8.d"));
}

// Every pause clip the exporter's speech texts name, as a WAV file of
// silence of its chosen length.
TEST(SpeechPack, ThePauseClipsTheSpeechTextsName) {
  testkit::TempDir dir;
  const PauseClipCodes& codes = pause_clip_codes();
  EXPECT_EQ(speech_pack::write_pause_clips(dir.path()), int(codes.wav77.size() + codes.wav78.size()));
  for (bool wav78 : {false, true}) {
    for (std::string_view code : wav78 ? codes.wav78 : codes.wav77) {
      const int ms = speech_pack::pause_clip_ms(wav78, code);
      ASSERT_GT(ms, 0) << code;
      std::ifstream in(dir.path() / (wav78 ? "wav78" : "wav77") / (std::string(code) + ".wav"), std::ios::binary);
      const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), {});
      ASSERT_EQ(b.size(), kWavHeaderSize + size_t(ms) * 96) << code;
      const auto header = wav_header(uint32_t(ms) * 96);
      EXPECT_TRUE(std::equal(header.begin(), header.end(), b.begin())) << code;
      EXPECT_TRUE(std::all_of(b.begin() + kWavHeaderSize, b.end(), [](uint8_t x) { return x == 0; })) << code;
    }
  }
  // A sentence's pause is as long as the reading run's; a code with no
  // chosen length has none.
  EXPECT_EQ(speech_pack::pause_clip_ms(false, "008"), 600);
  EXPECT_EQ(speech_pack::pause_clip_ms(true, "0023"), -1);
}

// espeak-ng's voice says a marked word from its own phonemes with the
// stress moved: the two stresses of a word sound apart, and its own stress
// is read back from its phonemes.
TEST(SpeechPack, TheVoiceSaysAWordWithTheStressItIsGiven) {
  std::string why;
  long unmatched = 0;
  const speech_pack::Voice voice = speech_pack::espeak_bulgarian(why, &unmatched);
  ASSERT_TRUE(voice) << why;
  std::vector<uint8_t> first, last, error_samples;
  std::string error;
  ASSERT_TRUE(voice(cp1251::from_utf8("кн`ига"), first, error)) << error;
  ASSERT_TRUE(voice(cp1251::from_utf8("книг`а"), last, error)) << error;
  EXPECT_GT(first.size(), 48000u / 10);
  EXPECT_NE(first, last);
  EXPECT_EQ(unmatched, 0);
  EXPECT_EQ(speech_pack::espeak_stressed_vowels(cp1251::from_utf8("книга")), std::vector<int>{1});
  EXPECT_EQ(speech_pack::espeak_stressed_vowels(cp1251::from_utf8("наука")), std::vector<int>{2});
}

// Words asked ahead on another thread answer as each asked alone
// afterwards, in another order; a word not asked ahead is asked when
// wanted, and a capital is a word of its own.
TEST(SpeechPack, WordsAskedAheadAnswerAsEachAskedAlone) {
  std::string why;
  ASSERT_TRUE(speech_pack::espeak_bulgarian(why)) << why;
  std::vector<std::string> words;
  for (const char* w : {"книга", "наука", "вода", "планина", "да", "", "прозорец", "хляб", "Пловдив", "абдикирам"})
    words.push_back(cp1251::from_utf8(w));
  speech_pack::StressedVowelsAhead ahead;
  std::thread([&] { ahead.ask(words); }).join();
  EXPECT_EQ(ahead.asked(), words.size());
  for (auto it = words.rbegin(); it != words.rend(); ++it) {
    SCOPED_TRACE(cp1251::to_utf8(*it));
    EXPECT_EQ(ahead(*it), speech_pack::espeak_stressed_vowels(*it));
  }
  EXPECT_EQ(ahead(words[0]), std::vector<int>{1});
  EXPECT_EQ(ahead(cp1251::from_utf8("наукА")), std::vector<int>{2});
  EXPECT_EQ(ahead.asked(), words.size());
}

// The pack the build recorded with espeak-ng: a 20-word sentence of its
// words comes out as a valid WAV image as long as its parts and pauses,
// without clicks at the joins.
TEST(SpeechPack, TheRecordedPackOfTheStartFolderSpeaksASentence) {
  const std::filesystem::path real = testkit::real_start_folder();
  if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  const std::filesystem::path alt = real / "alt";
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

// It holds every key the readers ask for by name and words beside them, and
// the pause clips lie beside it.
TEST(SpeechPack, TheStartFolderHoldsEveryNamedKeyAndThePauseClips) {
  const std::filesystem::path real = testkit::real_start_folder();
  if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  const std::filesystem::path alt = real / "alt";
  LoadedLists lists(alt);
  for (const PackKey& k : named_keys())
    EXPECT_TRUE(find_part_list(k.key)) << cp1251::to_utf8(k.key);
  EXPECT_GT(b_glob[speech_row::b_english_ao82].count, 3000);
  for (std::string_view code : pause_clip_codes().wav77)
    EXPECT_TRUE(std::filesystem::exists(alt / "wav77" / (std::string(code) + ".wav"))) << code;
  for (std::string_view code : pause_clip_codes().wav78)
    EXPECT_TRUE(std::filesystem::exists(alt / "wav78" / (std::string(code) + ".wav"))) << code;
}

// A word of the folder without a clip of its own is read by its own
// recorded syllables: none of them is tried again with an added "ъ".
// Every 199th word of b_bulgarian and of the word forms.
TEST(SpeechPack, TheStartFolderReadsItsWordsByTheirOwnRecordedSyllables) {
  const std::filesystem::path real = testkit::real_start_folder();
  if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  load_tool_world(real);
  ASSERT_TRUE(part_lists_loaded());
  std::vector<std::string> words;
  const ListInfo& bulgarian = b_glob[speech_row::b_bulgarian];
  for (long i = 0; i < bulgarian.count; i += 199) words.push_back(bulgarian.first[i].key.get());
  for (long i = 0; i < bgmul_ct; i += 199) words.push_back(bgmul_bottom[i].form());
  ASSERT_GT(words.size(), 1000u);
  char* text = nullptr;
  size_t size = 0;
  std::FILE* log = open_memstream(&text, &size);
  MemoryWavSink sink;
  long read = 0;
  for (const std::string& word : words) {
    if (find_part_list(word) || !IsCyrrilicOnlyStrict(word.c_str())) continue;
    begin_wav_output(sink);
    read_sylables8(word, log);
    end_wav_output();
    sink.bytes.clear();
    ++read;
  }
  std::fclose(log);
  const std::string lines(text, size);
  std::free(text);
  EXPECT_GT(read, 1000);
  const std::string retry = cp1251::from_utf8("пробва с добавено Ъ");
  size_t retries = 0;
  for (size_t at = lines.find(retry); at != std::string::npos; at = lines.find(retry, at + 1)) ++retries;
  EXPECT_EQ(retries, 0u) << cp1251::to_utf8(lines.substr(0, 4000));
}

}  // namespace
}  // namespace wb
