// Speaking one word: clips copied out of the English packs under their
// names (with the fall-back words), the lists and markers each call leaves,
// the switches that write without playing or write text only, a Bulgarian
// word made into a WAV and played, and the limits of a spoken selection.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <span>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/run_state.h"
#include "foundation/list_tables.h"
#include "platform/file_replace.h"
#include "platform/rich_pane.h"
#include "speech/player.h"
#include "speech/word_pronunciation.h"
#include "tests/kit/temp_dir.h"
#include "tests/speech/reading_fixture.h"

namespace wb::speech_test {
namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class KeepingDevice : public audio::SoundDevice {
 public:
  bool Open(const audio::WaveFormat&, std::string&) override { return true; }
  bool Play(std::span<const uint8_t> b, std::string&) override {
    played.insert(played.end(), b.begin(), b.end());
    return true;
  }
  void Drain() override {}
  void Flush() override {}
  std::vector<uint8_t> played;
};

class WordPronunciationTest : public ReadingTest {
 protected:
  void SetUp() override {
    ReadingTest::SetUp();
    dir_alt = dir_.path() / "alt";
    fs::create_directories(dir_alt);
    gl_AUDIO_OGG_WORD_ONLY = 1;
    gl_AUDIO_DIGITS_ONLY = 1;
    gl_from_audio_button = 1;
    set_speech_sound_device(&device_);
    // Pack 0: "we" and "happy"; pack 4: "hello".
    set_audio_pack_bytes(0, {'W', 'E', 'H', 'A', 'P'});
    set_raw(speech_row::b_english_ao0, {{"we", index_value("we", 0, 2)}, {"happy", index_value("happy", 2, 3)}});
    set_audio_pack_bytes(4, {'H', 'I'});
    set_raw(speech_row::b_english_ao0 + 4, {{"hello", index_value("hello", 0, 2)}});
    set_raw(list_tables::b_list_row("b_en_bg"), {{"happy", "glad"}});
  }
  void TearDown() override {
    set_speech_sound_device(nullptr);
    gl_from_audio_button = 0;
    ReadingTest::TearDown();
  }
  fs::path opus(const std::string& name) const { return dir_alt / "audio_opus" / name; }

  testkit::TempDir dir_;
  KeepingDevice device_;
};

TEST_F(WordPronunciationTest, FallBackWordsFindTheClipOfTheirKey) {
  const struct {
    const char* key;
    int result;
    const char* bytes;  // of the copied clip, empty: none copied
  } cases[] = {
      {"we're", 1, "WE"},
      {"don't", 2, ""},
      {"happily", 1, "HAP"},
      {"we", 1, "WE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(say_word(c.key, 0, speech_row::b_english_ao0, 0), c.result);
    EXPECT_EQ(file_text(opus(std::string("0/") + c.key + ".opus")), c.bytes);
  }
}

TEST_F(WordPronunciationTest, AnEnglishWordLeavesItsClipListsAndBatchFile) {
  say_word_outer("we");
  EXPECT_EQ(file_text(opus("0/we.opus")), "WE");
  // Pack 4 comes next for a word of pack 0 and lacks it: a marker.
  EXPECT_EQ(file_text(opus("___date.txt")), "we\r\n_ we\r\n");
  EXPECT_TRUE(fs::exists(opus("_ we")));
  EXPECT_EQ(file_text(opus("___bulk.txt")), "file '.\\0\\we.opus'\r\n");
  const std::string bat = file_text(opus("__bulk_we.bat"));
  EXPECT_EQ(bat.rfind("chcp 1251\r\nSTART \"0 we\" /MIN /WAIT ", 0), 0u) << bat;
  EXPECT_EQ(gl_audio_result, 1);
  EXPECT_EQ(gl_fl_audio_date, nullptr);
  EXPECT_EQ(gl_fl_audio_bulk_eng, nullptr);
}

// The lists and the batch file of a call are saved whole: one that cannot
// be saved keeps what it held, and says so; "___date.txt" keeps its earlier
// lines whole.
TEST_F(WordPronunciationTest, AListThatCannotBeSavedKeepsItsOldContents) {
  say_word_outer("we");
  const std::string bulk = file_text(opus("___bulk.txt")), bat = file_text(opus("__bulk_we.bat"));
  ASSERT_EQ(file_text(opus("___date.txt")), "we\r\n_ we\r\n");
  std::ofstream(opus("___bulk.txt"), std::ios::binary) << "old\r\n";
  std::ofstream(opus("__bulk_we.bat"), std::ios::binary) << "old\r\n";
  // The saves of the call, in order: "___bulk.txt", the batch file, the
  // clip, the marker, "___date.txt".
  const struct {
    int skip;
    const char* file;
    const char* box;  // the file the box names
  } cases[] = {
      {0, "___bulk.txt", "___bulk.txt"},
      {1, "__bulk_we.bat", "__bulk_we.bat"},
      {4, "___date.txt", "___date.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string before = file_text(opus(c.file));
    platform::default_message_box_host().clear();
    platform::SaveFault fault;
    fault.step = c.skip == 4 ? platform::SaveStep::write : platform::SaveStep::rename;
    fault.after_bytes = 2;
    fault.skip_saves = c.skip;
    platform::set_save_fault(fault);
    say_word_outer("we");
    platform::set_save_fault(std::nullopt);
    EXPECT_EQ(file_text(opus(c.file)), before);
    // Beside the player's box (there is none to start here).
    std::vector<std::string> errors;
    for (const std::string& box : box_texts())
      if (box.starts_with("ERROR")) errors.push_back(box);
    ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(box_texts());
    EXPECT_EQ(errors[0].rfind(std::string("ERROR: Can't close the ") + c.box + " file, reason: ", 0), 0u)
        << errors[0];
  }
  // Saved again once the fault is gone.
  say_word_outer("we");
  EXPECT_EQ(file_text(opus("___bulk.txt")), bulk);
  EXPECT_EQ(file_text(opus("__bulk_we.bat")), bat);
  // The first call, the two whose other lists failed and this one.
  std::string lines;
  for (int i = 0; i < 4; ++i) lines += "we\r\n_ we\r\n";
  EXPECT_EQ(file_text(opus("___date.txt")), lines);
}

// A list or batch file whose save cannot start is said at once, as one
// that cannot be saved at its close, and only so.
TEST_F(WordPronunciationTest, AListThatCannotStartIsSaid) {
  fs::create_directories(opus("___bulk.txt"));
  fs::create_directories(opus("__bulk_we.bat"));
  fs::create_directories(opus("_ we"));  // the marker of pack 4
  say_word_outer("we");
  EXPECT_EQ(file_text(opus("0/we.opus")), "WE");
  std::vector<std::string> errors;
  for (const std::string& box : box_texts())
    if (box.find("bat file not opened") != std::string::npos || box.find("Is a directory") != std::string::npos)
      errors.push_back(box);
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "ERROR: Can't close the ___bulk.txt file, reason: Is a directory, (errno = 21)\r\n",
                        "ERROR: Can't close the __bulk_we.bat file, reason: Is a directory, (errno = 21)\r\n",
                        "Cannot save " + opus("_ we").string() + ", reason: Is a directory. The old file is kept.",
                    }));
}

TEST_F(WordPronunciationTest, AWordMissingFromPackFourLeavesAMarkerAndAnotherPackNothing) {
  EXPECT_EQ(say_word("hello", 0, speech_row::b_english_ao0, 1), 2);
  say_word_outer("goodbye");
  // Pack 0 lacks it: nothing; packs 4 and 5 (in the order after pack 0)
  // are only tried for a word of pack 0.
  EXPECT_FALSE(fs::exists(opus("_ goodbye")));
  EXPECT_EQ(gl_audio_result, 2);
  // Asked of pack 4 directly, within a call that has its lists open.
  gl_fl_audio_date = std::fopen(opus("___date.txt").c_str(), "ab");
  EXPECT_EQ(say_word("goodbye", 0, speech_row::b_english_ao0 + 4, 1), 2);
  std::fclose(gl_fl_audio_date);
  gl_fl_audio_date = nullptr;
  EXPECT_TRUE(fs::exists(opus("_ goodbye")));
  EXPECT_EQ(file_text(opus("___date.txt")), "_ goodbye\r\n");
}

TEST_F(WordPronunciationTest, TextOnlyWritesTheListAloneAndWithoutPlayingTheClipIsWrittenUnplayed) {
  gl_AUDIO_TEXT_ONLY = 1;
  say_word_outer("we");
  EXPECT_FALSE(fs::exists(opus("0/we.opus")));
  EXPECT_FALSE(fs::exists(opus("_ we")));
  EXPECT_EQ(file_text(opus("___date.txt")), "we\r\n_ we\r\n");
  gl_AUDIO_TEXT_ONLY = 0;
  gl_AUDIO_GER = 1;
  platform::default_message_box_host().clear();
  say_word_outer("we");
  EXPECT_EQ(file_text(opus("0/we.opus")), "WE");
  // Nothing to play: no player was looked for.
  EXPECT_TRUE(box_texts().empty());
}

TEST_F(WordPronunciationTest, ABulgarianWordIsMadeIntoAWavAndPlayed) {
  record({"здравей"});
  say_word_outer(cp("здравей").c_str());
  EXPECT_TRUE(fs::exists(dir_alt / "audio_opus" / "8" / "здравей.wav"));
  EXPECT_EQ(device_.played, std::vector<uint8_t>(kWordBytes, 1));
  EXPECT_EQ(gl_audio_result, 1);
}

TEST_F(WordPronunciationTest, SelectionsAndPhrasesBeyondTheirLimitsAreNotSpoken) {
  platform::MemoryRichPane pane;
  pane.set_text(std::u16string(130, u'w'));
  pane.set_selection({0, 128});
  gl_from_audio_button = 1;
  GetCleanTokenAudio(&pane);
  EXPECT_EQ(gl_from_audio_button, 0);
  EXPECT_FALSE(fs::exists(opus("___date.txt")));
  // 100 words: nothing; 99 words: one key with "_" between them.
  std::string phrase;
  for (int i = 0; i < 100; ++i) phrase += i ? " we" : "we";
  gl_from_audio_button = 1;
  say_word_outer(phrase.c_str());
  EXPECT_FALSE(fs::exists(opus("___date.txt")));
  phrase.resize(phrase.size() - 3);
  say_word_outer(phrase.c_str());
  EXPECT_TRUE(fs::exists(opus("___date.txt")));
}

TEST_F(WordPronunciationTest, AQuotedSelectionIsSpokenWithoutItsQuotes) {
  say_word_outer("\x93we\x94");
  EXPECT_EQ(file_text(opus("0/we.opus")), "WE");
}

}  // namespace
}  // namespace wb::speech_test
