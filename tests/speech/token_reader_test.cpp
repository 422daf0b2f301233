// The token-class reader and spoken numbers: pack 8 first, then the clip
// packs 3, 7 and 6 (listed for the encoder and counted in set 98), then the
// number, then byte by byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "foundation/gmake.h"
#include "speech/token_reader.h"
#include "tests/speech/speech_fixture.h"

namespace wb {
namespace {

using speech_test::cp;
using speech_test::runs;
using speech_test::tone;
using Runs = std::vector<std::pair<uint8_t, size_t>>;

class TokenReader : public speech_test::SpeechTest {
 protected:
  void SetUp() override {
    SpeechTest::SetUp();
    init_gmake4_limits();  // as start-up sets them
    list_ = open_memstream(&list_text_, &list_size_);
    gl_fl_audio_bulk = list_;
  }
  void TearDown() override {
    gl_fl_audio_bulk = nullptr;
    std::fclose(list_);
    std::free(list_text_);
    SpeechTest::TearDown();
  }
  std::string clip_list() {
    std::fflush(list_);
    return speech_test::u8(std::string(list_text_, list_size_));
  }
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
  static std::vector<std::string> chosen() {
    std::vector<std::string> out;
    if (!gl_fg_gmake4_created[kClipChoiceSet]) return out;
    FinishGmake4(kClipChoiceSet);
    for (TokenCounter* c = g_floor4[kClipChoiceSet]; c < g_nd4[kClipChoiceSet]; ++c)
      out.push_back(speech_test::u8(c->text));
    return out;
  }
  PackWriter writer_;
  std::FILE* list_ = nullptr;
  char* list_text_ = nullptr;
  size_t list_size_ = 0;
};

TEST_F(TokenReader, NumbersAreSpokenWordByWord) {
  keys({"двайсет", "и", "пет", "нула"}, 2000);
  // "и" and "нула" are taken directly, with the trim of their key.
  EXPECT_EQ(runs(speak([] { read_number("25", nullptr); })), (Runs{{1, 2000}, {2, 2000 - 960}, {3, 2000}}));
  EXPECT_EQ(runs(speak([] { read_number("00", nullptr); })), (Runs{{4, 2 * (2000 - 1920)}}));
}

TEST_F(TokenReader, Pack8FirstThenTheClipPacksInTheirOrder) {
  keys({"ок"});
  set_raw(speech_row::b_english_ao3, {{cp("оба"), "1 1"}});
  set_raw(speech_row::b_english_ao7, {{cp("оба"), "1 1"}, {cp("ок"), "1 1"}});
  set_raw(speech_row::b_english_ao6, {{cp("шест"), "1 1"}});
  EXPECT_EQ(runs(speak([] { EXPECT_EQ(read_3_7(cp("ок"), 0), 1); })), (Runs{{1, 100}}));
  EXPECT_EQ(clip_list(), "");
  EXPECT_TRUE(chosen().empty());
  set_b(speech_row::b_english_ao82, {});  // no pack 8 from here on
  speak([] {
    EXPECT_EQ(read_3_7(cp("оба"), 0), 1);
    EXPECT_EQ(read_3_7(cp("шест"), 0), 1);
  });
  EXPECT_EQ(clip_list(), "file '.\\3\\оба.opus'\r\nfile '.\\6\\шест.opus'\r\n");
  auto counted = chosen();
  std::sort(counted.begin(), counted.end());
  EXPECT_EQ(counted, (std::vector<std::string>{"оба__3", "шест__6"}));
}

TEST_F(TokenReader, BytesComeFromPack7BeforePack3AndUnknownBytesKnock) {
  set_raw(speech_row::b_english_ao3, {{"#", "1 1"}, {cp(".тт.оо02"), "1 1"}});
  set_raw(speech_row::b_english_ao7, {{"#", "1 1"}});
  // Without pack 8 the pause after each byte cannot be made: the stand-in
  // clip follows each byte instead.
  EXPECT_TRUE(speak([] { EXPECT_EQ(read_3_7("#q", 1), 1); }).empty());
  EXPECT_EQ(clip_list(),
            "file '.\\7\\#.opus'\r\nfile '.\\3\\.тт.оо02.opus'\r\n"
            "file '.\\3\\.чук3.opus'\r\nfile '.\\3\\.тт.оо02.opus'\r\n");
  EXPECT_EQ(read_3_7("%%", 0), -1);
}

TEST_F(TokenReader, AQuoteInAClipNameIsEscapedForTheList) {
  set_raw(speech_row::b_english_ao7, {{cp("д'а"), "1 1"}});
  speak([] { read_3_7(cp("д'а"), 0); });
  EXPECT_EQ(clip_list(), "file '.\\7\\д'\\''а.opus'\r\n");
}

TEST_F(TokenReader, DigitsNoPackHoldsAreSpelledThenSpokenAsANumber) {
  keys({"едно", "две", "дванайсет"});
  // read_8 spells 12 first (едно, две with their pauses), then the number.
  EXPECT_EQ(runs(speak([] { EXPECT_EQ(read_3_7("12", 0), 1); })),
            (Runs{{1, 100}, {0, 19200}, {2, 100}, {0, 19200}, {3, 100}}));
}

TEST_F(TokenReader, WithoutPack8EachByteBringsTheStandInClipOnce) {
  set_raw(speech_row::b_english_ao3, {{"#", "1 1"}});
  const auto sound = speak([] { EXPECT_EQ(read_3_7("#%", 1), 1); });
  EXPECT_TRUE(sound.empty());
  // The stand-in clip is no clip of any pack here: it is spelled as knocks
  // (one per byte of its name) and does not bring itself again.
  std::string knocks;
  for (int i = 0; i < 8; ++i) knocks += "file '.\\3\\.чук3.opus'\r\n";
  EXPECT_EQ(clip_list(), "file '.\\3\\#.opus'\r\n" + knocks + "file '.\\3\\.чук3.opus'\r\n" + knocks);
}

}  // namespace
}  // namespace wb
