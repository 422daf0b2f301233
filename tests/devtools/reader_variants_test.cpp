// The reader variants: the order of the clip packs, clips named without a
// look-up or under the unaccented key, letters with their pauses, and the
// pieces an unknown word is read in.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "devtools/reader_variants.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "speech/token_reader.h"
#include "tests/speech/speech_fixture.h"

namespace wb {
namespace {

using speech_test::cp;
using speech_test::u8;

class ReaderVariants : public speech_test::SpeechTest {
 protected:
  void SetUp() override {
    SpeechTest::SetUp();
    init_gmake4_limits();
    init_ascii_LETTERS_arrays();
    list_ = open_memstream(&list_text_, &list_size_);
    gl_fl_audio_bulk = list_;
    // Pack 8 holds one unrelated word, so that its silences can be written.
    ASSERT_TRUE(writer_.add_part("p1", speech_test::tone(100, 1)));
    ASSERT_TRUE(writer_.add_word("zz", {"p1"}));
    install(writer_);
  }
  void TearDown() override {
    gl_fl_audio_bulk = nullptr;
    std::fclose(list_);
    std::free(list_text_);
    SpeechTest::TearDown();
  }
  // Clip packs 3, 6 and 7 by their keys (UTF-8).
  void clips(int pack, std::initializer_list<const char*> keys) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const char* k : keys) rows.emplace_back(cp(k), "0 1");
    set_raw(kPackListFirst + pack, rows);
  }
  // The clip list's names in order ("name/pack").
  std::vector<std::string> listed() {
    std::fflush(list_);
    std::vector<std::string> out;
    const std::string text = u8(std::string(list_text_, list_size_));
    for (size_t at = 0; (at = text.find("file '.\\", at)) != std::string::npos;) {
      const size_t pack_end = text.find('\\', at + 8);
      const size_t name_end = text.find(".opus'", pack_end);
      out.push_back(text.substr(pack_end + 1, name_end - pack_end - 1) + "/" + text.substr(at + 8, pack_end - at - 8));
      at = name_end;
    }
    return out;
  }
  PackWriter writer_;
  std::FILE* list_ = nullptr;
  char* list_text_ = nullptr;
  size_t list_size_ = 0;
};

TEST_F(ReaderVariants, PackOrderOfEachReader) {
  clips(3, {"дом", "котка"});
  clips(7, {"дом", "куче"});
  clips(6, {"дом", "куче"});
  speak([] {
    EXPECT_EQ(read_7_3(cp("дом"), 0), 1);    // in 3 and 7: pack 7
    EXPECT_EQ(read_7_3(cp("котка"), 0), 1);  // only in 3
    read_6(cp("дом"));                         // pack 6 first
    read_3_no_search(cp("нищо"));              // named without a look-up
    read_7_no_search(cp("нищо"));
  });
  // (read_8 may have read the unknown words by pack-8 syllables first.)
  EXPECT_EQ(listed(), (std::vector<std::string>{"дом/7", "котка/3", "дом/6", "нищо/3", "нищо/7"}));
}

TEST_F(ReaderVariants, UnknownWordWithoutSpellingNamesNothing) {
  speak([] { EXPECT_EQ(read_7_3(cp("хипопотам"), 0), -1); });
  EXPECT_TRUE(listed().empty());
}

TEST_F(ReaderVariants, StressVariantFallsBackToTheUnaccentedKey) {
  clips(7, {"дом"});
  clips(3, {"к`ъща"});
  speak([] {
    EXPECT_EQ(read_7_3_stress(cp("д`ом"), 0), 1);
    EXPECT_EQ(read_7_3_stress(cp("к`ъща"), 0), 1);
  });
  EXPECT_EQ(listed(), (std::vector<std::string>{"дом/7", "к`ъща/3"}));
}

TEST_F(ReaderVariants, LettersWithPausesAndTheKnockForUnknownOnes) {
  clips(7, {"а"});
  clips(3, {"б"});
  const std::vector<uint8_t> sound = speak([] { read_6(cp("аб#")); });
  EXPECT_EQ(listed(), (std::vector<std::string>{"а/7", "б/3", ".чук3/3"}));
  EXPECT_EQ(sound, std::vector<uint8_t>(3 * 4 * 4800, 0));  // 200 ms after each
}

TEST_F(ReaderVariants, UnknownWordIsReadBySyllables) {
  clips(6, {"кни", "га"});
  speak([] { EXPECT_EQ(read_7_3(cp("книга"), 1), 1); });
  EXPECT_EQ(listed(), (std::vector<std::string>{"кни/6", "га/6"}));
}

TEST_F(ReaderVariants, EmptyWordIsShown) {
  read_sylables("");
  EXPECT_EQ(box_texts(), std::vector<std::string>{"Empty string for sylables"});
}

TEST(SylablePieces, Table) {
  init_ascii_LETTERS_arrays();
  const struct {
    const char* word;
    std::vector<std::string> pieces;
  } kCases[] = {
      {"книга", {"кни", "га"}},
      {"заем", {"за", "ем"}},
      {"базата", {"ба", "за", "та"}},
      {"аудиобазата", {"аудио", "ба", "за", "та"}},  // a first prefix, read whole
      {"12", {"12"}},
      {"12-та", {"12", "та"}},                          // digits, the hyphen skipped
      {"т.е.", {"т.е."}},                               // a whole word
      {"вестник", {"вест", "ник"}},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> got;
    for (const std::string& p : sylable_pieces(cp(c.word))) got.push_back(u8(p));
    EXPECT_EQ(got, c.pieces) << c.word;
  }
}

}  // namespace
}  // namespace wb
