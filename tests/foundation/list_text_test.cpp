// The loader shared by the word-list and sentence-pair readers: what both
// readers must agree on, and the few rules where they differ.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/list_reader.h"
#include "foundation/list_store.h"
#include "foundation/sentence_pairs.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "platform/message_box.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"

namespace wb {
namespace {

using testkit::file_bytes;

using testkit::DataBuilder;

std::vector<std::string> box_texts() {
  std::vector<std::string> out;
  for (const auto& c : platform::default_message_box_host().calls)
    out.push_back(cp1251::utf16_to_utf8(c.text));
  return out;
}

class ListTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clean();
    std::filesystem::create_directories(d_.alt_dir());
  }
  void TearDown() override { clean(); }
  static void clean() {
    reset_settings();
    reset_list_texts();
    arl_nd = 0;
    arl3_nd = 0;
    platform::default_message_box_host().clear();
  }
  void write_zero() {
    d_.common_setting("WRITE_ZERO", "1");
    d_.write_settings();
    init_settings(d_.start_dir());
  }
  long words(const char* name, uint8_t packed) {
    return fl_to_list(words_, d_.alt_dir(), name, 0, 1, packed);
  }
  long sentences(const char* name, uint8_t packed) {
    return fl_to_list3(sentences_, d_.alt_dir(), name, 0, 1, packed);
  }

  DataBuilder d_;
  std::vector<WordPair> words_ = std::vector<WordPair>(16);
  std::vector<SentencePair> sentences_ = std::vector<SentencePair>(16);
};

// A packed twin that is missing must not cost the plain file its contents.
TEST_F(ListTextTest, WriteZeroNeverEmptiesAFileThatIsThere) {
  write_zero();
  const std::string plain = "a 1\r\nb 2\r\n";
  d_.raw("alt/w.txt", plain);
  EXPECT_EQ(words("w.txt", 1), 0);
  EXPECT_EQ(file_bytes(d_.alt_dir() / "w.txt"), plain);
  EXPECT_FALSE(std::filesystem::exists(d_.alt_dir() / "_w.d"));
  // The same for an empty packed twin, which word lists count as missing.
  d_.raw("alt/_w.d", "");
  EXPECT_EQ(words("w.txt", 1), 0);
  EXPECT_EQ(file_bytes(d_.alt_dir() / "w.txt"), plain);
  EXPECT_EQ(words("w.txt", 0), 2);
}

// Where the two readers differ: the name WRITE_ZERO creates, and whether an
// empty packed file is missing.
TEST_F(ListTextTest, MissingAndEmptyPackedFilesPerReader) {
  write_zero();
  EXPECT_EQ(words("w.txt", 1), 0);
  EXPECT_TRUE(std::filesystem::exists(d_.alt_dir() / "w.txt"));
  EXPECT_FALSE(std::filesystem::exists(d_.alt_dir() / "_w.d"));
  EXPECT_EQ(sentences("s.txt", 1), 0);
  EXPECT_TRUE(std::filesystem::exists(d_.alt_dir() / "_s.d"));
  EXPECT_FALSE(std::filesystem::exists(d_.alt_dir() / "s.txt"));

  // Now both packed files are there and empty.
  ASSERT_TRUE(std::filesystem::remove(d_.alt_dir() / "w.txt"));
  d_.raw("alt/_w.d", "");
  EXPECT_EQ(words("w.txt", 1), 0);
  EXPECT_TRUE(std::filesystem::exists(d_.alt_dir() / "w.txt"));  // missing again
  EXPECT_EQ(sentences("s.txt", 1), 0);
  EXPECT_FALSE(std::filesystem::exists(d_.alt_dir() / "s.txt"));  // an empty set
  EXPECT_THAT(box_texts(), ::testing::IsEmpty());
}

struct TrailerCase {
  const char* name;
  std::string trailer;  // what follows the code bytes
  std::string box;      // expected box text, empty: none
};

// One trailer rule for both readers: a text longer than announced is kept
// whole and reported, a line end after the number is fine, an overflowing
// number shows as the largest.
TEST_F(ListTextTest, PackedTrailerRulesAreTheSameForBothReaders) {
  const std::string text = std::string("Go. Иди.\r\nStop! Спри!\r\n"_cp);
  const std::string n = std::to_string(text.size());
  std::string code = DataBuilder::packed_file(text);
  code.resize(code.rfind(' '));
  const TrailerCase cases[] = {
      {"right, then a line end", " " + n + "\r\n", ""},
      {"too small", " 12", "|x.txt| |" + n + " 12|"},
      {"overflowing", " 99999999999999999999999", "|x.txt| |" + n + " 18446744073709551615|"},
  };
  for (const TrailerCase& c : cases) {
    SCOPED_TRACE(c.name);
    d_.raw("alt/_x.d", code + c.trailer);
    for (int reader = 0; reader < 2; ++reader) {
      SCOPED_TRACE(reader ? "sentences" : "words");
      platform::default_message_box_host().clear();
      long got = reader ? sentences("x.txt", 1) : words("x.txt", 1);
      EXPECT_EQ(got, 2);
      if (c.box.empty())
        EXPECT_THAT(box_texts(), ::testing::IsEmpty());
      else
        EXPECT_THAT(box_texts(), ::testing::ElementsAre(::testing::StartsWith(c.box + "\r\n_x.d ")));
    }
    EXPECT_STREQ(sentences_[1].en, "Stop");
    EXPECT_EQ(sentences_[1].bg_mark, '!');
  }
}

// One pool holds the texts of both readers; releasing the sentence texts
// leaves the word lists' texts alive.
TEST_F(ListTextTest, SentenceTextsAreReleasedApart) {
  d_.raw("alt/w.txt", "key value\r\n");
  d_.raw("alt/s.txt", "Go. Иди.\r\n"_cp);
  ASSERT_EQ(words("w.txt", 0), 1);
  const size_t word_bytes = list_text_bytes();
  EXPECT_EQ(word_bytes, 11u + 4u);
  ASSERT_EQ(sentences("s.txt", 0), 1);
  EXPECT_EQ(list_text_count(), 2u);
  release_sentence_texts();
  EXPECT_EQ(list_text_count(), 1u);
  EXPECT_EQ(list_text_bytes(), word_bytes);
  EXPECT_STREQ(words_[0].key, "key");
  EXPECT_STREQ(words_[0].value, "value");
  reset_list_texts();
  EXPECT_EQ(list_text_count(), 0u);
  EXPECT_EQ(list_text_bytes(), 0u);
}

}  // namespace
}  // namespace wb
