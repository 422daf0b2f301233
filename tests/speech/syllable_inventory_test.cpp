// The syllables of a folder's words: a pack that records them reads every
// word of the lists, and every Latin word as it is transliterated, by its
// own syllables, with no "ъ" retry and nothing spelled.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "foundation/list_tables.h"
#include "speech/letters.h"
#include "speech/reading_walk.h"
#include "speech/syllable_inventory.h"
#include "tests/speech/speech_fixture.h"

namespace wb {
namespace {

using speech_test::cp;
using speech_test::tone;
using speech_test::u8;

class SyllableInventoryTest : public speech_test::SpeechTest {
 protected:
  // The log of reading the word by syllables.
  std::string read_log(const std::string& word) {
    char* text = nullptr;
    size_t size = 0;
    std::FILE* log = open_memstream(&text, &size);
    sound_ = speak([&] { read_sylables8(word, log); });
    std::fclose(log);
    std::string out(text, size);
    std::free(text);
    return u8(out);
  }
  std::vector<uint8_t> sound_;
};

TEST_F(SyllableInventoryTest, APackOfTheInventoryReadsEveryWordByItsOwnSyllables) {
  const std::vector<const char*> bulgarian = {"произволна", "контрол",  "гражданство", "майонеза",
                                              "дизайнер",   "12-ти",    "бг",          "123"};
  testkit::Rows rows;
  for (const char* word : bulgarian) rows.push_back({word, std::nullopt});
  set_b(speech_row::b_bulgarian, rows);
  // No transcription and no translation here: the letters transliterated.
  int kEnglish = 0;
  while (std::string_view(list_tables::kMRows[size_t(kEnglish)].name ? list_tables::kMRows[size_t(kEnglish)].name : "") !=
         "wl_english")
    ++kEnglish;
  set_m(kEnglish, words({"strict", "hello"}));
  const SyllableInventory inventory = folder_syllable_inventory();
  EXPECT_EQ(inventory.words, 8);
  EXPECT_EQ(inventory.latin_words, 2);
  EXPECT_EQ(inventory.spelled, 1) << "123";
  // Syllables of Cyrillic letters with a vowel only: not "12", not "бг".
  for (const std::string& key : inventory.keys) {
    SCOPED_TRACE(u8(key));
    EXPECT_EQ(key[0], '3');
    EXPECT_EQ(key.find_first_of("0123456789-", 1), std::string::npos);
  }
  EXPECT_EQ(inventory.keys.count(cp("3бг")), 0u);
  EXPECT_EQ(inventory.keys.count(cp("3ти")), 1u);

  PackWriter w;
  uint8_t value = 0;
  for (const std::string& key : inventory.keys) {
    const std::string part = PackWriter::part_name(value);
    ASSERT_TRUE(w.add_part(part, tone(3000, ++value)));
    ASSERT_TRUE(w.add_word(key, {part}));
  }
  install(w);
  std::vector<std::string> read;
  for (const char* word : bulgarian) read.push_back(cp(word));
  // Left out: the number of "12-ти" and "123" are spelled by digit names,
  // and the consonants of "бг" said with an added "ъ".
  read.resize(5);
  for (const char* word : {"strict", "hello"}) read.push_back(latin_reading_form(word).text);
  for (const std::string& word : read) {
    SCOPED_TRACE(u8(word));
    const std::string log = read_log(word);
    EXPECT_EQ(log.find("липсва"), std::string::npos) << log;
    ASSERT_FALSE(sound_.empty());
    // Recorded syllables only: no silence of a spelled letter between them.
    for (const auto& [byte, length] : speech_test::runs(sound_)) EXPECT_NE(byte, 0) << length;
  }
}

}  // namespace
}  // namespace wb
