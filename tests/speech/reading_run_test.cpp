// The files of a reading run: WAV parts (whole, with sizes that match),
// the split of a long text, the encoder batch lines, the lists, a stop
// half-way, the one-word mode and the names it chooses.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <span>
#include <thread>

#include "base/folders.h"
#include "base/last_file.h"
#include "foundation/settings.h"
#include "platform/event_pump.h"
#include "platform/file_replace.h"
#include "speech/player.h"
#include "speech/reading_run.h"
#include "speech/word_pronunciation.h"
#include "tests/kit/temp_dir.h"
#include "tests/speech/reading_fixture.h"

namespace wb::speech_test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
std::string file_text(const fs::path& path) {
  const auto b = file_bytes(path);
  return std::string(b.begin(), b.end());
}
uint32_t u32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// A WAV file whose size fields describe exactly the bytes it holds.
void expect_whole_wav(const fs::path& path) {
  SCOPED_TRACE(path.string());
  const auto b = file_bytes(path);
  ASSERT_GE(b.size(), kWavHeaderSize);
  EXPECT_EQ(u32(b, 42), b.size() - kWavHeaderSize);
  EXPECT_EQ(u32(b, 4), b.size() - kWavHeaderSize + 38);
}

class ReadingRunTest : public ReadingTest {
 protected:
  void SetUp() override {
    ReadingTest::SetUp();
    start_dir = dir_.path() / "";
    dir_alt = dir_.path() / "alt";
    fs::create_directories(dir_alt / "audio_opus");
    gl_dropped.clear();
    platform::default_event_pump().clear();
  }
  void TearDown() override {
    platform::default_event_pump().clear();
    set_speech_sound_device(nullptr);
    ReadingTest::TearDown();
  }

  ReadingOutcome read(const ReadingOptions& extra = {}) {
    ReadingOptions o = extra;
    o.folder = dir_alt / "audio_opus";
    return read_token_range(sen_floorR, sen_ndR, o);
  }
  fs::path out(const std::string& name) const { return dir_alt / "audio_opus" / name; }

  testkit::TempDir dir_;
};

TEST_F(ReadingRunTest, AShortTextIsOneWavWithItsSoundAndNoLists) {
  record({"добър", "ден"});
  table({{"", "добър"}, {", ", "ден"}, {" ", "ден"}});
  const ReadingOutcome r = read();
  EXPECT_EQ(r.parts, 1);
  EXPECT_EQ(u8(r.first_part), "добър_ден_ден.wav");
  const auto wav = file_bytes(out(cp1251::to_utf8(r.first_part)));
  // The header byte by byte, then each word's own recording less its 20 ms
  // tail, with the comma's 350 ms between the first two.
  const size_t word = kWordBytes - 1920;
  const size_t data = 3 * word + 7 * 4800;
  std::vector<uint8_t> expected = {'R', 'I', 'F', 'F'};
  for (uint32_t v : {uint32_t(data + 38)}) for (int i = 0; i < 4; ++i) expected.push_back(uint8_t(v >> (8 * i)));
  const uint8_t fmt[] = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 18, 0, 0, 0, 1, 0, 1, 0, 0x80, 0xBB, 0, 0,
                         0x00, 0x77, 0x01, 0, 2, 0, 16, 0, 0, 0, 'd', 'a', 't', 'a'};
  expected.insert(expected.end(), std::begin(fmt), std::end(fmt));
  for (int i = 0; i < 4; ++i) expected.push_back(uint8_t(data >> (8 * i)));
  ASSERT_EQ(expected.size(), kWavHeaderSize);
  expected.insert(expected.end(), word, 1);
  expected.insert(expected.end(), 7 * 4800, 0);
  expected.insert(expected.end(), word, 2);
  expected.insert(expected.end(), word, 2);
  EXPECT_TRUE(wav == expected);
  EXPECT_TRUE(fs::exists(out("___bulk.txt")));
  EXPECT_FALSE(fs::exists(out("_08.bat")));
  EXPECT_FALSE(fs::exists(dir_.path() / "_missing.txt"));
}

TEST_F(ReadingRunTest, ALongerTextWritesEncoderLinesAndItsLists) {
  record({"добър", "ден"});
  table({{"", "добър"}, {" ", "ден"}, {" ", "непознато"}, {" ", "ден"}, {" ", "ден"}});
  const ReadingOutcome r = read();
  ASSERT_EQ(r.parts, 1);
  expect_whole_wav(out(cp1251::to_utf8(r.first_part)));
  const std::string bat = file_text(out("_16.bat"));
  EXPECT_EQ(bat.rfind("echo off\r\nchcp 1251\r\nSTART \"1\" \"", 0), 0u) << bat;
  EXPECT_NE(bat.find("--bitrate 16 --framesize 60"), std::string::npos) << bat;
  EXPECT_NE(bat.find("16_" + u8(r.first_part) + ".opus\"\r\n"), std::string::npos) << bat;
  EXPECT_EQ(bat.find("/WAIT"), std::string::npos);
  EXPECT_EQ(file_text(out("_48.bat")).find("--framesize"), std::string::npos);
  EXPECT_EQ(u8(file_text(dir_.path() / "_missing.txt")).rfind("липсва дума: непознато\r\n", 0), 0u);
  EXPECT_TRUE(fs::exists(dir_.path() / "_concatenations.txt"));
}

// Lists and batch files are saved whole when the run closes them: one that
// cannot be saved keeps the file an earlier run left, and says so.
TEST_F(ReadingRunTest, AListOrBatchFileThatCannotBeSavedKeepsItsOldFile) {
  record({"добър", "ден"});
  table({{"", "добър"}, {" ", "ден"}, {" ", "непознато"}, {" ", "ден"}, {" ", "ден"}});
  std::ofstream(out("___bulk.txt"), std::ios::binary) << "old bulk\r\n";
  std::ofstream(out("_16.bat"), std::ios::binary) << "old batch\r\n";
  // The saves of such a run, in order: the first part, "___bulk.txt",
  // "_concatenations", "_missing", "_08.bat", "_16.bat", "_48.bat".
  platform::SaveFault fault;
  fault.step = platform::SaveStep::rename;
  fault.skip_saves = 1;
  platform::set_save_fault(fault);
  read();
  EXPECT_EQ(file_text(out("___bulk.txt")), "old bulk\r\n");
  EXPECT_EQ(box_texts(), std::vector<std::string>{
                             "ERROR: Can't close the ___bulk.txt file, reason: No space left on device, (errno = 28)\r\n"});
  EXPECT_EQ(file_text(out("_16.bat")).rfind("echo off\r\n", 0), 0u) << "the others are saved";

  std::ofstream(out("_16.bat"), std::ios::binary) << "old batch\r\n";
  platform::default_message_box_host().clear();
  // Killed half-way through the batch file.
  fault = {};
  fault.after_bytes = 10;
  fault.kill = true;
  fault.skip_saves = 5;
  platform::set_save_fault(fault);
  read();
  platform::set_save_fault(std::nullopt);
  EXPECT_EQ(file_text(out("_16.bat")), "old batch\r\n");
  EXPECT_EQ(file_text(out("_08.bat")).rfind("echo off\r\n", 0), 0u);
  EXPECT_EQ(file_text(out("___bulk.txt")), "");
}

// A list or batch file whose save cannot even start (here a folder in its
// way) is said as one that cannot be saved at its close: the run never
// ends on its usual "Готово!" alone. Each is said once.
TEST_F(ReadingRunTest, AListOrBatchFileThatCannotStartIsSaid) {
  record({"добър", "ден"});
  table({{"", "добър"}, {" ", "ден"}, {" ", "непознато"}, {" ", "ден"}, {" ", "ден"}});
  const std::vector<std::pair<fs::path, std::string>> in_the_way = {
      {out("___bulk.txt"), "___bulk.txt"},        {out("_08.bat"), "_08.bat"},
      {out("_16.bat"), "_16.bat"},                {out("_48.bat"), "_48.bat"},
      {dir_.path() / "_missing.txt", "___missing.txt"},
      {dir_.path() / "_concatenations.txt", "___concatenations.txt"},
  };
  std::vector<std::string> expected;
  for (const auto& [path, name] : in_the_way) {
    fs::create_directory(path);
    expected.push_back("ERROR: Can't close the " + name + " file, reason: Is a directory, (errno = 21)\r\n");
  }
  const ReadingOutcome r = read();
  EXPECT_EQ(r.parts, 1);
  std::vector<std::string> boxes = box_texts();
  std::sort(boxes.begin(), boxes.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(boxes, expected);
  expect_whole_wav(out(cp1251::to_utf8(r.first_part)));  // the sound itself is saved
}

// A pack cut short: the function words' half-stressed keys are missing.
// One box per reading run (not one per word), and every word the run could
// not speak is in "_missing", each time it came.
TEST_F(ReadingRunTest, AMissingKeyIsShownOncePerRunAndEveryUnspokenWordIsListed) {
  record({"добър", "ден"});
  table({{"", "добър"}, {" ", "ден"}, {" ", "на"}, {" ", "ден"}, {" ", "да"}, {" ", "ден"}, {" ", "е"},
         {" ", "ден"}, {" ", "на"}, {" ", "ден"}});
  read();
  EXPECT_EQ(box_texts(), std::vector<std::string>{"|н'а|"});
  EXPECT_EQ(u8(file_text(dir_.path() / "_missing.txt")),
            "липсва дума: н'а\r\nлипсва дума: д'а\r\nлипсва дума: 'е\r\nлипсва дума: н'а\r\n");
  // The next run shows its box again.
  read();
  EXPECT_EQ(box_texts().size(), 2u);
}

TEST_F(ReadingRunTest, AWholeTextSplitsAtTheFirstSentenceEndAfter9000Tokens) {
  // Short parts keep the files small: 2 bytes a word once the 20 ms tail
  // of a word's own recording is off.
  PackWriter w;
  w.add_part("aa", tone(1922, 5));
  w.add_word(cp("ден"), {"aa"});
  install(w);
  std::vector<std::pair<std::string, std::string>> t(20000, {" ", "ден"});
  t[0].first = "";
  t[8000].first = ". ";  // too early
  t[9500].first = ". ";
  t[18000].first = ". ";  // too few tokens into part 2
  table(t);
  const ReadingOutcome r = read();
  ASSERT_EQ(r.parts, 2);
  const auto first = file_bytes(out(cp1251::to_utf8(r.first_part)));
  const auto second = file_bytes(out("0002.wav"));
  expect_whole_wav(out(cp1251::to_utf8(r.first_part)));
  expect_whole_wav(out("0002.wav"));
  // The pause of token 9,500 closes part 1; its word opens part 2.
  EXPECT_EQ(first.size() - kWavHeaderSize, 9500 * 2 + 2 * kSentencePause);
  EXPECT_EQ(second.size() - kWavHeaderSize, 10500 * 2 + kSentencePause);
  const std::string bat = file_text(out("_08.bat"));
  EXPECT_NE(bat.find("START \"1\" "), std::string::npos);
  EXPECT_NE(bat.find("START \"2\" "), std::string::npos);
  EXPECT_NE(bat.find("08_0002.wav.opus"), std::string::npos) << bat;
}

TEST_F(ReadingRunTest, ASelectionIsNeverSplit) {
  PackWriter w;
  w.add_part("aa", tone(1922, 5));
  w.add_word(cp("ден"), {"aa"});
  install(w);
  std::vector<std::pair<std::string, std::string>> t(12000, {" ", "ден"});
  t[9500].first = ". ";
  table(t);
  ReadingOptions o;
  o.selection = true;
  EXPECT_EQ(read(o).parts, 1);
}

TEST_F(ReadingRunTest, StoppingHalfWayLeavesAWholePlayableWav) {
  record({"добър", "ден"});
  table({{"", "добър"}, {" ", "ден"}, {" ", "ден"}, {" ", "добър"}, {" ", "ден"}, {" ", "ден"}});
  // Esc comes while the first word is read.
  platform::default_event_pump().post_esc();
  const ReadingOutcome r = read();
  EXPECT_TRUE(r.cancelled);
  const fs::path part = out(cp1251::to_utf8(r.first_part));
  expect_whole_wav(part);
  EXPECT_EQ(file_bytes(part).size() - kWavHeaderSize, 0u);
  // The stopped part still gets its encoder lines.
  EXPECT_NE(file_text(out("_16.bat")).find("START \"1\""), std::string::npos);
  EXPECT_EQ(gl_cancel_audio, 0);
}

// A device that keeps what it is given.
class KeepingDevice : public audio::SoundDevice {
 public:
  bool Open(const audio::WaveFormat& f, std::string&) override {
    rate = f.SamplesPerSec;
    return true;
  }
  bool Play(std::span<const uint8_t> b, std::string&) override {
    played.insert(played.end(), b.begin(), b.end());
    return true;
  }
  void Drain() override {}
  void Flush() override {}
  uint32_t rate = 0;
  std::vector<uint8_t> played;
};

TEST_F(ReadingRunTest, OneWordIsWrittenAndPlayedOnTheDevice) {
  record({"здравей"});
  KeepingDevice device;
  set_speech_sound_device(&device);
  audio_read(cp("здравей").c_str());
  const fs::path file = out("здравей.wav");
  expect_whole_wav(file);
  EXPECT_EQ(device.rate, kWavRate);
  EXPECT_EQ(device.played, std::vector<uint8_t>(kWordBytes, 1));
  EXPECT_EQ(gl_audio_result, 1);
  EXPECT_EQ(fg_audio_running, 0);
}

TEST_F(ReadingRunTest, AWordWithoutPartsStillGivesAWholeFileAndARedResult) {
  record({"здравей"});
  KeepingDevice device;
  set_speech_sound_device(&device);
  audio_read("abc");
  expect_whole_wav(out("abc.wav"));
  EXPECT_EQ(gl_audio_result, 2);
}

TEST_F(ReadingRunTest, NamesAndTheEndOfABook) {
  table({{"", "Едно"}, {" ", "две"}, {"\r", std::string(30, 'x')}, {" ", "a/b"}});
  EXPECT_EQ(u8(reading_stem(sen_floorR, sen_ndR)), "Едно_две_" + std::string(24, 'x') + "_a_b");
  std::vector<std::pair<std::string, std::string>> t(20, {" ", "дума"});
  t[15] = {". ", "Информация"};
  t[16] = {" ", "за"};
  t[17] = {" ", "текста"};
  table(t);
  EXPECT_EQ(end_of_book(sen_floorR, sen_ndR) - sen_floorR, 15);
  t[15] = {" ", "id"};
  t[16] = {" =$", "x"};
  t[17] = {" ", "дума"};
  t[13] = {"\t$", "id"};
  table(t);
  EXPECT_EQ(end_of_book(sen_floorR, sen_ndR) - sen_floorR, 15);
  table({{"", "Информация"}, {" ", "за"}, {" ", "текста"}});
  EXPECT_EQ(end_of_book(sen_floorR, sen_ndR), sen_ndR);
}

TEST_F(ReadingRunTest, AMixedTextPausesBetweenItsScriptsAndListsItsChosenClips) {
  // Maintainer mode, as the settings say before they are read.
  struct Maintainer {
    const char* saved = opt[opt_row::REGKEY].default_text;
    Maintainer() { opt[opt_row::REGKEY].default_text = "47"; }
    ~Maintainer() { opt[opt_row::REGKEY].default_text = saved; }
  } maintainer;
  ASSERT_TRUE(is_maintainer_mode());
  record({"ден", "добър", "дума"});
  set_raw(list_tables::b_list_row("b_audio_replace_latin"), {{"word", cp("дума")}});
  set_audio_pack_bytes(7, {'K'});
  set_raw(speech_row::b_english_ao7, {{cp(".чук1"), index_value(cp(".чук1"), 0, 1)}});
  table({{"", "ден"}, {" ", "word"}, {" ", "ден"}, {"; ", "ден"}, {" ", "добър"}});
  const ReadingOutcome r = read();
  EXPECT_NE(std::find(box_texts().begin(), box_texts().end(), "Dictionary Mode (mixed Bg & Latin)"),
            box_texts().end());
  const auto wav = file_bytes(out(cp1251::to_utf8(r.first_part)));
  const std::string said = decode(std::vector<uint8_t>(wav.begin() + kWavHeaderSize, wav.end()));
  EXPECT_EQ(said.rfind("ден _26 дума _18 ден ", 0), 0u) << said;
  // The semicolon's click is a clip of pack 7, listed for the encoder run.
  EXPECT_EQ(file_text(out("___bulk.txt")), "file '.\\7\\" + cp(".чук1") + ".opus'\r\n");
  EXPECT_TRUE(fs::exists(dir_.path() / "_vs.txt"));
}

TEST_F(ReadingRunTest, AsManyLatinAsBulgarianWordsIsNoMixedText) {
  struct Maintainer {
    const char* saved = opt[opt_row::REGKEY].default_text;
    Maintainer() { opt[opt_row::REGKEY].default_text = "47"; }
    ~Maintainer() { opt[opt_row::REGKEY].default_text = saved; }
  } maintainer;
  record({"ден"});
  table({{"", "ден"}, {" ", "word"}, {" ", "ден"}, {" ", "word"}, {" ", "5"}});
  read();
  EXPECT_EQ(std::find(box_texts().begin(), box_texts().end(), "Dictionary Mode (mixed Bg & Latin)"),
            box_texts().end());
}

TEST_F(ReadingRunTest, WithTheEncoderWantedEachFinishedPartIsEncoded) {
  // An encoder of our own in the data folder notes what it is given.
  const fs::path encoder = dir_alt / "opusenc";
  {
    std::ofstream script(encoder);
    script << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/encoder_args.tmp\"\n"
           << "mv \"$(dirname \"$0\")/encoder_args.tmp\" \"$(dirname \"$0\")/encoder_args.txt\"\n";
  }
  fs::permissions(encoder, fs::perms::owner_all);
  record({"ден"});
  table({{"", "ден"}, {" ", "ден"}, {" ", "ден"}, {" ", "ден"}, {" ", "ден"}});
  ReadingOptions o;
  o.encoder_wanted = true;
  const ReadingOutcome r = read(o);
  const fs::path args = dir_alt / "encoder_args.txt";
  for (int i = 0; i < 500 && !fs::exists(args); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  const std::string part = out(cp1251::to_utf8(r.first_part)).string();
  EXPECT_EQ(file_text(args), "--bitrate\n16\n" + part + "\n" +
                                 (dir_alt / "audio_opus" / ("16_" + cp1251::to_utf8(r.first_part) + ".opus")).string() +
                                 "\n");
}

}  // namespace
}  // namespace wb::speech_test
