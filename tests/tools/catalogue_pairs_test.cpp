// Sentence pairs from message catalogues: what is taken, what is left out
// and counted, and lines the start-up reader accepts.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "corpus/bulk_lists.h"
#include "foundation/list_store_types.h"
#include "foundation/sentence_pairs.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/store_fixture.h"
#include "tools/start_folder/catalogue_pairs.h"

namespace wb::start_folder {
namespace {

// Pairs are held in Windows-1251, while the expected texts in this file are UTF-8, so results are
// turned back before they are compared.
std::string u8(std::string_view s) { return cp1251::to_utf8(s); }

// Nearly every message here shows a case of its own: a fuzzy mark, an empty translation, a
// translation equal to its source, plural forms, a text over two lines, placeholders, a control
// character. The counts below depend on it, so a message added here changes them and the list
// tests further down.
constexpr std::string_view kCatalogue = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"

msgid "Open _File"
msgstr "Отваряне на _файл"

#, fuzzy
msgid "Guess"
msgstr "Догадка"

msgid "Cannot open %s: %s"
msgstr "Не може да се отвори %s: %s"

msgid "%d file removed"
msgid_plural "%d files removed"
msgstr[0] "%d файл е премахнат"
msgstr[1] "%d файла са премахнати"

msgid "Untranslated"
msgstr ""

msgid "Copy"
msgstr "Copy"

msgid "Line one\n"
"line two"
msgstr "Ред едно\nред две"

msgctxt "menu"
msgid "%(count)s items in {0}"
msgstr "%(count)s елемента в {0}"

msgid "Bell\a"
msgstr "Звън\a"

msgid "100%% done"
msgstr "100%% готово"
)";

TEST(CataloguePairs, MessagesBecomePairs) {
  PairCounts counts;
  const std::vector<CataloguePair> pairs = catalogue_pairs(kCatalogue, counts);
  std::vector<std::pair<std::string, std::string>> got;
  for (const CataloguePair& p : pairs) got.push_back({u8(p.en), u8(p.bg)});
  const std::vector<std::pair<std::string, std::string>> want = {
      {"Open File", "Отваряне на файл"},
      {"Cannot open :", "Не може да се отвори :"},
      {"file removed", "файл е премахнат"},
      {"files removed", "файла са премахнати"},
      {"Line one line two", "Ред едно ред две"},
      {"items in", "елемента в"},
      {"100% done", "100% готово"},
  };
  EXPECT_EQ(got, want);
  // The header with the empty msgid is not among the ten. Four messages fall out, one for each
  // reason below; the other six give seven pairs because the plural message gives two.
  EXPECT_EQ(counts.messages, 10);
  EXPECT_EQ(counts.fuzzy, 1);
  EXPECT_EQ(counts.empty, 1);
  EXPECT_EQ(counts.untranslated, 1);
  EXPECT_EQ(counts.control, 1);
  EXPECT_EQ(counts.pairs, 7);
}

TEST(CataloguePairs, BadBytesAndLengthAreCountedNotCut) {
  // The byte 0xFF can't occur in UTF-8. The second translation is longer than kMessageMax; both
  // messages must be left out whole, each under its own count, rather than repaired or shortened.
  const std::string po = "msgid \"Bad \xff byte\"\nmsgstr \"Лош\"\n\n"
                         "msgid \"Long\"\nmsgstr \"" + std::string(kMessageMax + 1, 'x') + "ж\"\n";
  PairCounts counts;
  EXPECT_TRUE(catalogue_pairs(po, counts).empty());
  EXPECT_EQ(counts.bad_utf8, 1);
  EXPECT_EQ(counts.over_long, 1);
  EXPECT_EQ(counts.skipped(), 2);
}

TEST(CataloguePairs, ListLinesLoadThroughTheStartUpReader) {
  PairCounts counts;
  std::vector<std::vector<CataloguePair>> sources = {catalogue_pairs(kCatalogue, counts),
                                                     catalogue_pairs(kCatalogue, counts)};
  int next = 1;
  const std::string text = bulk_list_text(sources, next, counts);
  EXPECT_EQ(counts.repeated, 7);  // the second catalogue repeats the first
  // The number is passed by reference and moves on past each text used: seven pairs fit into text
  // 001, so 2 is the next free one.
  EXPECT_EQ(next, 2);
  BulkList list;
  read_bulk_list(text, list);
  EXPECT_EQ(list.skipped, 0);
  ASSERT_EQ(list.pairs.size(), 7u);
  // The key is text number, sentence number and the words joined by '_'. The closing mark is kept
  // apart from it: '.' for a sentence that has none, ':' taken off "Cannot open :".
  EXPECT_STREQ(list.pairs[0].en, "001.001_Open_File");
  EXPECT_EQ(list.pairs[0].en_mark, '.');
  EXPECT_STREQ(list.pairs[1].en, "001.002_Cannot_open");
  EXPECT_EQ(list.pairs[1].en_mark, ':');

  // The same text now goes through a whole store load, as a file of the data folder.
  testkit::DataBuilder d;
  testkit::store_size_settings(d);
  d.raw("alt/c/csb_11_(9_end).1.txt", text);
  testkit::load_store_from(d, 0);
  EXPECT_EQ(cs_glob_bulk[0].count, 7);
  reset_list_store();
}

TEST(CataloguePairs, ManySentencesTakeNewTextNumbers) {
  std::vector<CataloguePair> many;
  // 4097 sentences, word0 to word4096. The sentence number is three hex digits counted from 001,
  // so text 001 ends at fff with word4094 and word4095 opens text 002; with two texts used, next
  // ends at 3.
  for (int i = 0; i < 0xFFF + 2; ++i)
    many.push_back({"word" + std::to_string(i), cp1251::from_utf8("дума")});
  PairCounts counts;
  int next = 1;
  const std::string text = bulk_list_text({many}, next, counts);
  EXPECT_EQ(next, 3);
  EXPECT_NE(text.find("001.fff_word4094."), std::string::npos);
  EXPECT_NE(text.find("002.001_word4095."), std::string::npos);
}

}  // namespace
}  // namespace wb::start_folder
