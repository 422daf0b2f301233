// The WAV output and the part readers: header sizes, the gathered parts
// and their trims, silences, the particle and stress variants of word
// groups, recordings from the recording folders.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sndfile.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>

#include "base/last_file.h"
#include "foundation/char_classes.h"
#include "foundation/packed.h"
#include "speech/player.h"
#include "speech/wav_output.h"
#include "tests/kit/temp_dir.h"
#include "tests/speech/speech_fixture.h"

namespace wb {
namespace {

using testkit::file_bytes;

using speech_test::cp;
using speech_test::runs;
using speech_test::tone;

class WavOutput : public speech_test::SpeechTest {
 protected:
  // One word per part list: key -> one part of n bytes of the value.
  void words(std::initializer_list<std::tuple<const char*, size_t, uint8_t>> list) {
    size_t n = 0;
    for (const auto& [key, size, value] : list) {
      const std::string name = PackWriter::part_name(n++);
      ASSERT_TRUE(writer_.add_part(name, tone(size, value)));
      ASSERT_TRUE(writer_.add_word(cp(key), {name}));
    }
    install(writer_);
  }
  PackWriter writer_;
};

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24;
}

TEST_F(WavOutput, HeaderCarriesBothSizes) {
  words({{"x", 96000, 1}});
  const auto sound = speak([] { read_8_no_search("x", 0); });
  EXPECT_EQ(sound.size(), 96000u - 1920);
  EXPECT_EQ(le32(last_wav_, 42), 96000u - 1920);
  EXPECT_EQ(le32(last_wav_, 4), 96000u - 1920 + 38);
  EXPECT_EQ(std::string(last_wav_.begin(), last_wav_.begin() + 4), "RIFF");
  EXPECT_EQ(le32(last_wav_, 16), 18u);
  EXPECT_EQ(le32(last_wav_, 24), 48000u);
  // libsndfile reads it as the mono 16-bit 48 kHz file it claims to be.
  testkit::TempDir dir;
  const auto path = dir.write("out.wav", std::string(last_wav_.begin(), last_wav_.end()));
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  ASSERT_TRUE(f);
  EXPECT_EQ(info.samplerate, 48000);
  EXPECT_EQ(info.channels, 1);
  EXPECT_EQ(info.frames, (96000 - 1920) / 2);
  sf_close(f);
  MemoryWavSink sink;
  begin_wav_output(sink);
  fix_wav_header(96000, sink);
  EXPECT_EQ(le32(sink.bytes, 42), 96000u);
  EXPECT_EQ(le32(sink.bytes, 4), 96038u);
}

TEST_F(WavOutput, PartsAboveTenThousandBytesLoseTheirTail) {
  words({{"ж", 10000, 1}, {"з", 10001, 2}});
  EXPECT_EQ(speak([] { EXPECT_EQ(read_8(cp("ж"), 0, nullptr), 1); }).size(), 10000u);
  EXPECT_EQ(speak([] { EXPECT_EQ(read_8(cp("з"), 0, nullptr), 1); }).size(), 8081u);
}

TEST_F(WavOutput, DirectReadsTrimByTheKey) {
  words({{"се", 20000, 1}, {"с", 20000, 2}, {"ли", 20000, 3}, {"котка", 20000, 4}});
  const std::pair<const char*, size_t> cases[] = {{"се", 4800}, {"с", 0}, {"ли", 960}, {"котка", 1920}};
  for (const auto& [key, trim] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(speak([k = cp(key)] { read_8_no_search(k, 0); }).size(), 20000u - trim);
  }
  EXPECT_TRUE(speak([] { EXPECT_EQ(read_8_no_search("zzz", 0), -1); }).empty());
  EXPECT_EQ(box_texts().back(), "|zzz|");
}

TEST_F(WavOutput, SilencesAndTheSentencePause) {
  words({{"x", 10, 1}});
  const auto sound = speak([] {
    EXPECT_EQ(read_8_silence(3), 1);
    EXPECT_EQ(read_8_silence_057(), 1);
  });
  EXPECT_EQ(sound.size(), 14400u + 57130u);
  EXPECT_TRUE(std::all_of(sound.begin(), sound.end(), [](uint8_t b) { return b == 0; }));
  reset_speech_state();
  set_b(speech_row::b_english_ao82, {});
  EXPECT_TRUE(speak([] { EXPECT_EQ(read_8_silence(3), -1); }).empty());
}

TEST_F(WavOutput, SilentSamplesAtBothEnds) {
  const std::vector<uint8_t> zeros(7, 0);
  EXPECT_EQ(len_zero_samples(zeros.data(), zeros.size()), 6u);
  const std::vector<uint8_t> b = {0, 0, 0, 0, 5, 0, 0, 0, 0, 0};
  EXPECT_EQ(len_zero_samples(b.data(), b.size()), 4u);
  EXPECT_EQ(len_zero_samples_PREV(b.data() + b.size(), 100), 4u);  // stops at the sample 5, 0
  EXPECT_EQ(len_zero_samples_PREV(b.data() + b.size(), 2), 2u);    // never past its limit
}

TEST_F(WavOutput, AGroupEndingInAHalfStressedParticleTriesThePlainParticle) {
  words({{"5искам_да", 12000, 7}});
  const auto sound = speak([] { EXPECT_EQ(read_8(cp("5искам_д'а"), 0, nullptr), 1); });
  EXPECT_EQ(sound.size(), 12000u - 1920);  // the trim of the group found
}

TEST_F(WavOutput, ALatinKeyIsSpelledAndAMissingWordReadBySyllables) {
  words({{"3ей", 100, 1}, {"3би", 100, 2}, {"3ко", 100, 3}, {"3ра", 100, 4}});
  auto sound = speak([] { EXPECT_EQ(read_8("ab", 0, nullptr), 1); });
  // Each letter name followed by 200 ms of silence.
  EXPECT_EQ(runs(sound), (std::vector<std::pair<uint8_t, size_t>>{{1, 100}, {0, 19200}, {2, 100}, {0, 19200}}));
  sound = speak([] { EXPECT_EQ(read_8(cp("кора"), 0, nullptr), -1); });
  EXPECT_EQ(runs(sound), (std::vector<std::pair<uint8_t, size_t>>{{3, 100}, {4, 100}}));
}

TEST_F(WavOutput, AGroupWhoseStressVariantsDifferIsNotSpoken) {
  words({{"5на_маса", 12000, 1}});
  // The stressed form is not recorded; the plain one is, but the stress
  // placer gives the two different stress, so nothing is said.
  const auto sound = speak([] { EXPECT_EQ(read_8(cp("5н`а_маса"), 0, nullptr), -1); });
  EXPECT_TRUE(sound.empty());
}

TEST_F(WavOutput, RecordingsOfTheRecordingFoldersComeFirst) {
  words({{"котка", 5000, 1}});
  testkit::TempDir dir;
  gl_recordings_root = dir.path();
  // A recording with silence around it and a header of its own.
  std::vector<int16_t> samples(4000, 0);
  for (size_t i = 1000; i < 3000; ++i) samples[i] = 1000;
  const auto path = dir.path() / "_WAV8" / speech_test::u8(cp("котка.wav"));
  std::filesystem::create_directories(path.parent_path());
  SF_INFO info{};
  info.samplerate = 48000;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_TRUE(f);
  sf_write_short(f, samples.data(), static_cast<sf_count_t>(samples.size()));
  sf_close(f);
  const auto sound = speak([] { EXPECT_EQ(read_8(cp("котка"), 0, nullptr), 1); });
  EXPECT_EQ(sound.size(), 4000u - 1920);  // silence off both ends, then the tail trim
  EXPECT_EQ(gl_fg_wav7, 1);
  // Without the folders the first look clears the flag and pack 8 speaks.
  gl_recordings_root = dir.path() / "none";
  EXPECT_EQ(speak([] { read_8(cp("котка"), 0, nullptr); }).size(), 5000u);
  EXPECT_EQ(gl_fg_wav7, 0);
}

TEST_F(WavOutput, AMissingPartIsNamedAndTheRestOfTheWordJoined) {
  ASSERT_TRUE(writer_.add_part("p0", tone(300, 1)));
  ASSERT_TRUE(writer_.add_part("p2", tone(200, 3)));
  ASSERT_TRUE(writer_.add_word("word", {"p0", "p1", "p2"}));
  install(writer_);
  std::vector<uint8_t> buffer;
  EXPECT_EQ(fill_buffer8("word", buffer), 500);
  EXPECT_EQ(box_texts().back(), "p1 missing in audio8 (word)");
  EXPECT_EQ(runs(buffer), (std::vector<std::pair<uint8_t, size_t>>{{1, 300}, {3, 200}}));
}

// A cut pack: the word's own sound lies past the pack's end (or runs over
// it) while the silence it shares with every clip is still there. The
// word is listed as damaged, by each reader that takes it from the pack;
// a word the pack never held is listed as missing.
TEST_F(WavOutput, AWordWhoseOwnSoundIsCutOffIsListedThoughItsSilenceIsFound) {
  struct Case {
    const char* what;
    size_t kept;  // bytes of the pack kept
    bool direct;  // read_8_no_search, else read_8
  };
  const Case cases[] = {
      {"sound past the end, read_8", 500, false},
      {"sound past the end, taken directly", 500, true},
      {"sound cut short, read_8", 900, false},
      {"sound cut short, taken directly", 900, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reset();
    PackWriter w;
    ASSERT_TRUE(w.add_part("s", std::vector<uint8_t>(400, 0)));  // the shared silence
    ASSERT_TRUE(w.add_part("o", tone(200, 6)));
    ASSERT_TRUE(w.add_word(cp("куче"), {"o", "s"}));
    ASSERT_TRUE(w.add_part("k", tone(600, 5)));
    ASSERT_TRUE(w.add_word(cp("котка"), {"k", "s"}));
    install(w);
    std::vector<uint8_t> pack = w.pack();
    ASSERT_EQ(pack.size(), 1200u);
    pack.resize(c.kept);
    set_audio_pack_bytes(8, pack);
    char* text = nullptr;
    size_t size = 0;
    std::FILE* log = open_memstream(&text, &size);
    speak([&] {
      if (c.direct)
        read_8_no_search(cp("котка"), 0, log);
      else
        read_8(cp("котка"), 0, log);
    });
    std::fclose(log);
    EXPECT_EQ(speech_test::u8(std::string(text, size)), "повреден запис в пакета: котка\r\n");
    std::free(text);
  }
  // A key the pack never held is another line.
  char* text = nullptr;
  size_t size = 0;
  std::FILE* log = open_memstream(&text, &size);
  speak([&] { read_8_no_search(cp("мишка"), 0, log); });
  std::fclose(log);
  EXPECT_EQ(speech_test::u8(std::string(text, size)), "липсва дума: мишка\r\n");
  std::free(text);
}

TEST_F(WavOutput, ExportWritesOneWordAsAWavFile) {
  words({{"дом", 3000, 9}});
  testkit::TempDir dir;
  audio_export(cp("ДОМ"), 88, dir.path());
  const auto path = dir.path() / speech_test::u8(cp("дом.wav"));  // the stored spelling
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 46u + 3000);
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

class FakeDevice : public audio::SoundDevice {
 public:
  bool open = true;
  std::vector<uint8_t> played;
  bool Open(const audio::WaveFormat& f, std::string& error) override {
    format = f;
    if (!open) error = "Connection refused";
    return open;
  }
  bool Play(std::span<const uint8_t> b, std::string&) override {
    played.insert(played.end(), b.begin(), b.end());
    return true;
  }
  void Drain() override {}
  void Flush() override {}
  audio::WaveFormat format;
};

TEST_F(WavOutput, TheDevicePlaysTheSoundAndNoServerIsSaidPlainly) {
  words({{"ж", 5000, 4}});
  const auto sound = speak([] { read_8(cp("ж"), 0, nullptr); });
  FakeDevice device;
  std::string error;
  ASSERT_TRUE(play_wav_image(last_wav_, error, &device)) << error;
  EXPECT_EQ(device.played, sound);
  EXPECT_EQ(device.format.SamplesPerSec, 48000u);
  FakeDevice none;
  none.open = false;
  EXPECT_FALSE(play_wav_image(last_wav_, error, &none));
  EXPECT_EQ(error, "No sound device (Connection refused); the WAV file is still written.");
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

TEST_F(WavOutput, WithoutASoundServerThePlayerSaysSoAndWavOutputStillWorks) {
  testkit::TempDir dir;
  const char* old = std::getenv("PULSE_SERVER");
  const std::string saved = old ? old : "";
  const std::string nowhere = "unix:" + (dir.path() / "no-server").string();
  setenv("PULSE_SERVER", nowhere.c_str(), 1);
  words({{"ж", 3000, 4}});
  const auto sound = speak([] { read_8(cp("ж"), 0, nullptr); });
  std::string error;
  EXPECT_FALSE(play_wav_image(last_wav_, error));
  EXPECT_EQ(error.rfind("No sound device (", 0), 0u) << error;
  EXPECT_EQ(sound.size(), 3000u);
  if (old)
    setenv("PULSE_SERVER", saved.c_str(), 1);
  else
    unsetenv("PULSE_SERVER");
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

TEST_F(WavOutput, PartsBeyondTheOldMillionByteBlockAreAllWritten) {
  ASSERT_TRUE(writer_.add_part("p0", tone(600000, 1)));
  ASSERT_TRUE(writer_.add_part("p1", tone(600000, 2)));
  ASSERT_TRUE(writer_.add_word(cp("дълга"), {"p0", "p1"}));
  install(writer_);
  const auto sound = speak([] { EXPECT_EQ(read_8(cp("дълга"), 0, nullptr), 1); });
  EXPECT_EQ(runs(sound), (std::vector<std::pair<uint8_t, size_t>>{{1, 600000}, {2, 600000 - 1920}}));
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

TEST_F(WavOutput, OutputBesideTheOpenedFile) {
  words({{"ж", 3000, 4}});
  testkit::TempDir dir;
  std::string name, folder;
  EXPECT_EQ(generate_gl_fl_audio8_from_dropped_audio("0001", &name, &folder), -1);  // nothing opened
  gl_dropped = cp1251::from_utf8((dir.path() / "book.txt").string());
  ASSERT_EQ(generate_gl_fl_audio8_from_dropped_audio("0001", &name, &folder), 1);
  EXPECT_EQ(name, "0001_book.txt.wav");
  EXPECT_EQ(folder, dir.path().string());
  begin_wav_output(*gl_fl_audio8);
  read_8(cp("ж"), 0, nullptr);
  EXPECT_TRUE(end_wav_output());
  ASSERT_TRUE(gl_wav_file->close());
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "0001_book.txt.wav"), 46u + 3000);
  gl_dropped = cp1251::from_utf8((dir.path() / "gone" / "book.txt").string());
  EXPECT_EQ(generate_gl_fl_audio8_from_dropped_audio("0001", &name, &folder), -1);
  EXPECT_EQ(box_texts().back().rfind("Cannot change to folder ", 0), 0u);
}

}  // namespace
}  // namespace wb

// Recorded-speech WAV files go through the one save path: a write that a
// file-size limit stops leaves the old file whole.
namespace wb {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs fn in a child process under a file-size limit of 8,192 bytes (as
// "ulimit -f 8" sets it, with its signal at the default); fn's result is
// the child's exit code.
int under_file_size_limit(const std::function<int()>& fn) {
  const pid_t child = ::fork();
  if (child == 0) {
    const rlimit limit{8192, 8192};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(fn());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(WavOutput, AWavFileCutByAFileSizeLimitLeavesTheOldFileWhole) {
  words({{"дом", 30000, 9}});
  testkit::TempDir dir;
  const fs::path file = dir.path() / speech_test::u8(cp("дом.wav"));
  const std::string old(20000, 'o');
  std::ofstream(file, std::ios::binary) << old;
  EXPECT_EQ(under_file_size_limit([&] {
              std::signal(SIGXFSZ, SIG_IGN);
              audio_export(cp("дом"), 88, dir.path());
              return box_texts().empty() ? 0 : 1;
            }),
            1);
  EXPECT_TRUE(file_bytes(file) == old) << "the old file was cut";
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{file.filename().string()});
  // Without the limit the export replaces it.
  audio_export(cp("дом"), 88, dir.path());
  EXPECT_EQ(fs::file_size(file), 46u + 30000);
}

// The list file of pairs, packed as the tool reads it.
std::string packed_list(const std::vector<std::pair<std::string, std::string>>& pairs) {
  const std::string text = PackWriter::list_text(pairs);
  std::string packed(packed_capacity(text.size()), '\0');
  packed.resize(size_t(malloc_co2(text.data(), uint32_t(text.size()), 0, packed.data(), packed.size())));
  return packed + " " + std::to_string(text.size());
}

TEST_F(WavOutput, SayRecordedUnderAFileSizeLimitKeepsTheOldFile) {
  ASSERT_TRUE(writer_.add_part("p0", tone(40000, 5)));
  ASSERT_TRUE(writer_.add_word(cp("дом"), {"p0"}));
  testkit::TempDir start;
  start.write("alt/_b_english_ao8.d", packed_list(writer_.part_index()));
  start.write("alt/_b_english_ao82.d", packed_list(writer_.part_lists()));
  start.write("alt/audio8/audio", std::string(writer_.pack().begin(), writer_.pack().end()));
  testkit::TempDir out;
  const fs::path wav = out.path() / "big.wav";
  const std::string old(100000, 'o');
  std::ofstream(wav, std::ios::binary) << old;
  const auto say = [&] {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(WB_SAY_RECORDED_BIN, "say_recorded", "-w", wav.c_str(), start.path().c_str(), "дом", "дом",
            nullptr);
    return 127;
  };
  EXPECT_EQ(under_file_size_limit(say), 1);
  EXPECT_TRUE(file_bytes(wav) == old) << "the old file was cut";
  EXPECT_EQ(names_in(out.path()), std::vector<std::string>{"big.wav"});
  // Without the limit the new file takes its place.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(say());
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string written = file_bytes(wav);
  ASSERT_GT(written.size(), 46u + 40000);
  EXPECT_EQ(written.substr(0, 4), "RIFF");
}

}  // namespace
}  // namespace wb
