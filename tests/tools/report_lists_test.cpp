#include "tools/start_folder/report_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>

#include "text/cp1251.h"
#include "tools/start_folder/closed_words.h"

namespace wb::start_folder {
namespace {

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << path;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<ListEntry> data_file(const char* name) {
  const std::string path = std::string(WB_LIST_DATA_DIR) + "/" + name;
  return parse_list_file(read(path), path);
}

// The lists made from our own data files and closed-class words, with a
// small word list and country names; keys in UTF-8 by list name.
std::map<std::string, std::set<std::string>> lists_from_our_data() {
  ListSources in;
  in.closed_words = read_closed_words(WB_CLOSED_WORDS_FILE);
  in.comma2 = data_file("b_bulgarian_comma2.txt");
  in.two_letters = data_file("b_bulgarian_two_letters.txt");
  in.roman = data_file("b_audio_replace_roman.txt");
  in.secondpart = data_file("b_bulgarian_secondpart.txt");
  in.capit = data_file("b_bulgarian_capit.txt");
  in.bulgarian_words = "Германия\nгермания\nИван\nянуари\nпонеделник\nанглийски\nград\n";
  in.country_names = "Германия\nЮжна Африка\nКонго, Демократична република\nБоливия (Многонационална държава)\n";
  std::map<std::string, std::set<std::string>> out;
  for (const ReportList& l : report_lists(in)) {
    auto& keys = out[l.name];
    for (const auto& [key, value] : l.entries) keys.insert(cp1251::to_utf8(key) + (value.empty() ? "" : " " + cp1251::to_utf8(value)));
  }
  return out;
}

// What the checks that read these lists say of them, against the lists.
TEST(ReportLists, HoldWhatTheChecksSayOfThem) {
  const auto lists = lists_from_our_data();
  ASSERT_EQ(lists.size(), 7u);
  struct Statement {
    const char* list;
    const char* key;
    bool held;
    const char* why;
  };
  const Statement statements[] = {
      // The prepositions: the word-order and article checks read the list as
      // the prepositions, and name some of its keys.
      {"b_bulgarian_comma1", "като", true, "named among the list's keys"},
      {"b_bulgarian_comma1", "отвъд", true, "named among the list's keys"},
      {"b_bulgarian_comma1", "отсам", true, "named among the list's keys"},
      {"b_bulgarian_comma1", "оттатък", true, "named among the list's keys"},
      {"b_bulgarian_comma1", "край", true, "named among the list's keys"},
      {"b_bulgarian_comma1", "преди", true, "named among the list's keys"},
      {"b_bulgarian_comma1", "пряко", true, "named among the list's keys"},
      {"b_bulgarian_comma1", "без", true, "a preposition before a full article"},
      {"b_bulgarian_comma1", "вместо", true, "a preposition before a full article"},
      {"b_bulgarian_comma1", "на", true, "\"на\" + relative: a compound with a comma before it"},
      {"b_bulgarian_comma1", "от", true, "\"от\" + relative"},
      {"b_bulgarian_comma1", "с", true, "\"с каквото\""},
      {"b_bulgarian_comma1", "въз", true, "\"въз основа на\""},
      // No verb, conjunction or relative is a preposition: the check of a
      // preposition before a verb would take "който чете" for one.
      {"b_bulgarian_comma1", "който", false, "a relative, no preposition"},
      {"b_bulgarian_comma1", "и", false, "a conjunction"},
      {"b_bulgarian_comma1", "да", false, "a particle"},
      // The words a comma goes before: the relatives the comma rules name.
      {"b_bulgarian_comma2", "който", true, "a relative"},
      {"b_bulgarian_comma2", "която", true, "a relative"},
      {"b_bulgarian_comma2", "което", true, "a relative"},
      {"b_bulgarian_comma2", "които", true, "a relative"},
      {"b_bulgarian_comma2", "когото", true, "\"благодарение на когото\""},
      {"b_bulgarian_comma2", "чийто", true, "\"благодарение на чийто\""},
      {"b_bulgarian_comma2", "чиято", true, "\"благодарение на чиято\""},
      {"b_bulgarian_comma2", "чието", true, "\"благодарение на чието\""},
      {"b_bulgarian_comma2", "чиито", true, "\"благодарение на чиито\""},
      {"b_bulgarian_comma2", "каквото", true, "\"с каквото\""},
      {"b_bulgarian_comma2", "каквато", true, "left alone after a word, so listed"},
      {"b_bulgarian_comma2", "какъвто", true, "left alone after a word, so listed"},
      {"b_bulgarian_comma2", "каквито", true, "left alone after a word, so listed"},
      {"b_bulgarian_comma2", "където", true, "tested with the list's words"},
      {"b_bulgarian_comma2", "накъдето", true, "tested with the list's words"},
      {"b_bulgarian_comma2", "доколкото", true, "tested with the list's words"},
      // Fixed conjunctions keep their own exclusions: listed, they would
      // lose them.
      {"b_bulgarian_comma2", "когато", false, "a fixed word with its own exclusions"},
      {"b_bulgarian_comma2", "че", false, "a fixed word with its own exclusions"},
      {"b_bulgarian_comma2", "защото", false, "a fixed word with its own exclusions"},
      {"b_bulgarian_comma2", "освен", false, "a fixed word with its own exclusions"},
      {"b_bulgarian_comma2", "отколкото", false, "a fixed word with its own exclusions"},
      {"b_bulgarian_comma2", "макар", false, "a fixed word with its own exclusions"},
      {"b_bulgarian_comma2", "но", false, "a fixed word with its own exclusions"},
      // Words normally capitalised, and pairs joined by "_"; months, days
      // and languages are written in small letters.
      {"b_bulgarian_capit", "Германия", true, "a country"},
      {"b_bulgarian_capit", "Иван", true, "a name of the word list"},
      {"b_bulgarian_capit", "Южна_Африка", true, "a pair of a country's name"},
      {"b_bulgarian_capit", "Африка", true, "the name's later word alone"},
      {"b_bulgarian_capit", "Южна", false, "a name's first word is common alone"},
      {"b_bulgarian_capit", "Конго", true, "a name before a comma"},
      {"b_bulgarian_capit", "Демократична_република", true, "the name after the comma"},
      {"b_bulgarian_capit", "Конго_Демократична", false, "parted by the comma"},
      {"b_bulgarian_capit", "Боливия", true, "a name before a bracket"},
      {"b_bulgarian_capit", "Многонационална_държава", true, "the name in brackets"},
      {"b_bulgarian_capit", "януари", false, "a month"},
      {"b_bulgarian_capit", "понеделник", false, "a day"},
      {"b_bulgarian_capit", "английски", false, "a language"},
      {"b_bulgarian_capit", "германия", false, "the word list's entry in small letters"},
      {"b_bulgarian_capit", "Бог", true, "the name of God"},
      {"b_bulgarian_capit", "Г.", true, "a name's initial, also an abbreviation"},
      // Pronouns, every form: the agreement check skips them before a noun.
      {"b_bulgarian_pronoun", "този", true, "a demonstrative"},
      {"b_bulgarian_pronoun", "тази", true, "a form of този"},
      {"b_bulgarian_pronoun", "моите", true, "a form of мой"},
      {"b_bulgarian_pronoun", "такава", true, "a form of такъв"},
      {"b_bulgarian_pronoun", "град", false, "a noun"},
      // OCR letter pairs, key and value: п read as л.
      {"b_bulgarian_two_letters", "п л", true, "the pair the OCR check names"},
      // Roman numerals: key the numeral, value its number in digits; the
      // rules also read the Cyrillic Х and "v." with its stop.
      {"b_audio_replace_roman", "XIV 14", true, "the value in decimal digits"},
      {"b_audio_replace_roman", "Х 10", true, "the Cyrillic capital for ten"},
      {"b_audio_replace_roman", "v. 5", true, "the numeral with its full stop"},
      {"b_audio_replace_roman", "C 100", true, "the rules read C by its neighbours"},
      // After a number in digits and a hyphen: the verdict takes 1-ви, 2-ра,
      // 3-ти, 5-и, 7-ми, 90-те and 3-мата whole; a content word is no ending.
      {"b_bulgarian_secondpart", "ви", true, "първи: 1-ви, 21-ви"},
      {"b_bulgarian_secondpart", "ра", true, "втора: 2-ра"},
      {"b_bulgarian_secondpart", "рият", true, "вторият: 2-рият"},
      {"b_bulgarian_secondpart", "и", true, "пети: 5-и"},
      {"b_bulgarian_secondpart", "тен", true, "стотен: 100-тен"},
      {"b_bulgarian_secondpart", "те", true, "деветдесетте: 90-те"},
      {"b_bulgarian_secondpart", "мата", true, "тримата: 3-мата"},
      {"b_bulgarian_secondpart", "годишен", false, "a word of its own"},
  };
  for (const Statement& s : statements) {
    SCOPED_TRACE(std::string(s.list) + " " + s.key + ": " + s.why);
    ASSERT_TRUE(lists.count(s.list));
    EXPECT_EQ(lists.at(s.list).count(s.key) > 0, s.held);
  }
}

// Common abbreviations are in the word list whole, with their stops; none
// is a word that may end a sentence without its stop. The titles cut with
// a hyphen (г-н Иванов, д-р Петрова) are there too, without a stop.
TEST(ReportLists, AbbreviationsKeepTheirStops) {
  std::set<std::string> keys;
  for (const auto& [key, value] : data_file("abbreviations.txt")) {
    keys.insert(cp1251::to_utf8(key));
    const size_t hyphen = key.find('-');
    const bool plain = key.find('.') == std::string::npos;
    if (hyphen == std::string::npos && plain) {
      // A unit or an acronym: short, one word.
      EXPECT_LE(key.size(), 4u) << cp1251::to_utf8(key);
    } else if (hyphen == std::string::npos) {
      EXPECT_EQ(key.back(), '.') << cp1251::to_utf8(key);
    } else {
      EXPECT_TRUE(hyphen > 0 && hyphen + 1 < key.size() && key.find_first_of(".-", hyphen + 1) == std::string::npos)
          << cp1251::to_utf8(key);
    }
    EXPECT_TRUE(value.empty()) << cp1251::to_utf8(key);
  }
  for (const char* a : {"т.е.", "т.н.", "др.", "г.", "напр.", "вж.", "стр.", "гр.", "ул.", "чл.", "г-н", "г-жа", "д-р",
                        "мин.", "км", "кг", "САЩ", "ЕС"})
    EXPECT_TRUE(keys.count(a)) << a;
  for (const char* word : {"им.", "бел.", "общ.", "нем."}) EXPECT_FALSE(keys.count(word)) << word;
}

// The value of a Roman numeral written the usual way; 0 for anything else.
int roman_value(const std::string& s) {
  static const std::map<char, int> digit = {{'I', 1}, {'V', 5}, {'X', 10}, {'L', 50}, {'C', 100}, {'D', 500}, {'M', 1000}};
  int total = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (!digit.count(s[i])) return 0;
    const int v = digit.at(s[i]);
    const bool less = i + 1 < s.size() && digit.count(s[i + 1]) && digit.at(s[i + 1]) > v;
    total += less ? -v : v;
  }
  return total;
}

// Every key a numeral (or the two spellings the rules name) with its value
// in digits, each key once without regard to case.
TEST(ReportLists, RomanNumeralsHoldTheirValues) {
  std::set<std::string> seen;
  int numerals = 0;
  for (const auto& [key, value] : data_file("b_audio_replace_roman.txt")) {
    const std::string k = cp1251::to_utf8(key);
    SCOPED_TRACE(k);
    EXPECT_TRUE(seen.insert(cp1251::to_lower(key)).second) << "twice";
    ASSERT_FALSE(value.empty());
    EXPECT_TRUE(std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }));
    if (k == "Х") EXPECT_EQ(value, "10");
    else if (k == "v.") EXPECT_EQ(value, "5");
    else {
      const int v = roman_value(k);
      EXPECT_EQ(std::to_string(v), value);
      // Written the usual way: 4 as IV, never IIII.
      EXPECT_EQ(k.find("IIII"), std::string::npos);
      EXPECT_EQ(k.find("XXXX"), std::string::npos);
      ++numerals;
    }
  }
  EXPECT_GE(numerals, 39) << "the volumes up to XXXIX that the abbreviation rules name";
}

TEST(ReportLists, DataFileFormat) {
  EXPECT_EQ(parse_list_file("# comment\n\nкой\r\n  п л \n", "x.txt"),
            (std::vector<ListEntry>{{cp1251::from_utf8("кой"), ""},
                                    {cp1251::from_utf8("п"), cp1251::from_utf8("л")}}));
  const struct {
    const char* text;
    const char* error;
  } bad[] = {{"кой\nа б в\n", "x.txt:2: more than a key and a value"},
             {"中\n", "x.txt:1: a letter that Windows-1251 cannot hold"}};
  for (const auto& b : bad) {
    try {
      parse_list_file(b.text, "x.txt");
      ADD_FAILURE() << b.text;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), b.error);
    }
  }
}

}  // namespace
}  // namespace wb::start_folder
