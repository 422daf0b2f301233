// The token-class reader and spoken numbers: pack 8 first, then the clip
// packs 3, 7 and 6 (listed for the encoder and counted in set 98), then the
// number, then byte by byte.
#include <gtest/gtest.h>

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
  set_raw(speech_row::b_english_ao3, {{"both", "1 1"}, {"x", "1 1"}});
  set_raw(speech_row::b_english_ao7, {{"both", "1 1"}, {"x", "1 1"}, {"y", "1 1"}, {"y7", "1 1"}});
  set_raw(speech_row::b_english_ao6, {{"only6", "1 1"}});
  EXPECT_EQ(runs(speak([] { EXPECT_EQ(read_3_7(cp("ок"), 0), 1); })), (Runs{{1, 100}}));
  EXPECT_EQ(clip_list(), "");
  speak([] {
    EXPECT_EQ(read_3_7("both", 0), 1);
    EXPECT_EQ(read_3_7("only6", 0), 1);
  });
  EXPECT_EQ(clip_list(), "file '.\\3\\both.opus'\r\nfile '.\\6\\only6.opus'\r\n");
  EXPECT_EQ(chosen(), (std::vector<std::string>{"both__3", "only6__6"}));
}

TEST_F(TokenReader, BytesComeFromPack7BeforePack3AndUnknownBytesKnock) {
  keys({"ок"});
  set_raw(speech_row::b_english_ao3, {{"x", "1 1"}});
  set_raw(speech_row::b_english_ao7, {{"x", "1 1"}});
  const auto sound = speak([] { EXPECT_EQ(read_3_7("xq", 1), 1); });
  EXPECT_EQ(clip_list(), "file '.\\7\\x.opus'\r\nfile '.\\3\\.чук3.opus'\r\n");
  EXPECT_EQ(sound.size(), 2u * 19200);  // the silence after each byte
  EXPECT_EQ(read_3_7("qq", 0), -1);
}

TEST_F(TokenReader, AQuoteInAClipNameIsEscapedForTheList) {
  set_raw(speech_row::b_english_ao7, {{"it's", "1 1"}});
  speak([] { read_3_7("it's", 0); });
  EXPECT_EQ(clip_list(), "file '.\\7\\it'\\''s.opus'\r\n");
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
