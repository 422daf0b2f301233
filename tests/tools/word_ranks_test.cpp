#include "tools/start_folder/word_ranks.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_set>

#include "text/cp1251.h"

namespace wb::start_folder {
namespace {

std::map<std::string, long> utf8_map(const std::unordered_map<std::string, long>& m) {
  std::map<std::string, long> out;
  for (const auto& [k, v] : m) out[cp1251::to_utf8(k)] = v;
  return out;
}

std::unordered_set<std::string> known_1251(std::initializer_list<const char*> utf8) {
  std::unordered_set<std::string> out;
  for (const char* w : utf8) out.insert(cp1251::from_utf8(w));
  return out;
}

// Words fold to lower case; a hyphenated word the list knows stays whole,
// one it does not know counts as its parts; runs with Latin letters or
// digits are no Bulgarian words.
TEST(WordCounts, CountsCyrillicWordsFolded) {
  const auto known = known_1251({"аз", "ти", "чета", "по-добре"});
  WordCounts c;
  count_words(cp1251::from_utf8("Аз чета, ти - АЗ! По-добре кон-ят word2 ABC бг3 -аз- \n"), c, &known);
  EXPECT_EQ(utf8_map(c.counts),
            (std::map<std::string, long>{{"аз", 3}, {"чета", 1}, {"ти", 1}, {"по-добре", 1},
                                         {"кон", 1}, {"ят", 1}}));
  EXPECT_EQ(c.tokens, 8);
}

TEST(WordCounts, WithoutAListHyphenatedWordsStayWhole) {
  WordCounts c;
  count_words(cp1251::from_utf8("кон-ят"), c);
  EXPECT_EQ(utf8_map(c.counts), (std::map<std::string, long>{{"кон-ят", 1}}));
}

// Only listed words get a rank; equal counts share one and the next rank
// skips their places.
TEST(WordRanks, FrequentFirstTiesShareARank) {
  WordCounts c;
  count_words(cp1251::from_utf8("и и и на на да се се не нещо"), c);
  const auto ranks = rank_words(c, known_1251({"и", "на", "да", "се", "не", "те"}));
  EXPECT_EQ(utf8_map(ranks), (std::map<std::string, long>{
                                 {"и", 1}, {"на", 2}, {"се", 2}, {"да", 4}, {"не", 4}}));
}

TEST(PoTranslations, KeepsTranslationsOnly) {
  const char* po =
      "# comment\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\n"
      "msgid \"File\"\n"
      "msgstr \"Файл\"\n"
      "\n"
      "msgid \"\"\n"
      "\"long \"\n"
      "\"text\"\n"
      "msgstr \"\"\n"
      "\"дълъг \"\n"
      "\"текст \\\"в кавички\\\"\\n\"\n"
      "\n"
      "msgctxt \"menu\"\n"
      "msgid \"one file\"\n"
      "msgid_plural \"%d files\"\n"
      "msgstr[0] \"един файл\"\n"
      "msgstr[1] \"%d файла\"\n"
      "\n"
      "msgid \"untranslated\"\n"
      "msgstr \"\"\n";
  EXPECT_EQ(po_translations(po),
            "Файл\n"
            "дълъг текст \"в кавички\"\n\n"
            "един файл\n%d файла\n");
}

}  // namespace
}  // namespace wb::start_folder
