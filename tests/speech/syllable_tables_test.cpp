// The compiled-in syllable tables against the reference rows, copied row
// for row into data/syllable_table_rows.txt: every table holds exactly the
// listed entries in the listed order, and its count is the announced one.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "speech/syllable_tables.h"
#include "text/cp1251.h"

namespace wb {
namespace {

// The expected data as read from the text file. Nothing here is derived yet: gl_syl has only its
// defining sentence, which pairs_by_rule later expands into entries.
struct Reference {
  std::map<std::string, size_t> counts;                     // the count table
  std::map<std::string, std::vector<std::string>> entries;  // UTF-8
  std::string syl_rule;                                     // the text that defines gl_syl
};

// Runs of blanks count as one separator and an empty string gives an empty list. An entry that
// itself contains a blank would be split, so such entries must stand in quotes in the data file.
std::vector<std::string> split_blanks(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Reads line by line, matching either a count row or a table item. A table whose entries stand on
// a line of their own is carried to the next turn of the loop through `pending`.
Reference read_reference() {
  std::ifstream in(std::string(WB_SPEECH_TEST_DATA) + "/syllable_table_rows.txt");
  // EXPECT, not ASSERT, because ASSERT needs a function returning void. With no file the maps stay
  // empty and the caller's check of the 15 counts stops the test.
  EXPECT_TRUE(in) << "missing reference rows";
  Reference r;
  const std::regex count_row(R"(^\| `(\w+)` \| ([\d,]+) \|)");
  const std::regex item(R"(^- `(\w+)`( \([^)]*\))?: (.*)$)");
  std::string line, pending;
  while (std::getline(in, line)) {
    std::smatch m;
    // This skip comes before the `pending` check, so blank lines between "Entries:" and the
    // entries do no harm.
    if (line.empty() || line[0] == '#') continue;
    if (!pending.empty()) {
      r.entries[pending] = split_blanks(line);
      pending.clear();
      continue;
    }
    if (std::regex_search(line, m, count_row)) {
      std::string n = m[2];
      // stoul stops at a comma: "1,234" would be read as 1 instead of 1234.
      std::erase(n, ',');
      r.counts[m[1]] = std::stoul(n);
    } else if (std::regex_search(line, m, item)) {
      const std::string name = m[1], rest = m[3];
      if (rest.ends_with("Entries:")) {
        pending = name;  // the entries stand on the next line
      } else if (name == "gl_syl") {
        r.syl_rule = rest;
      } else if (rest.find('"') != std::string::npos) {
        std::vector<std::string> quoted;
        const std::regex q("\"([^\"]*)\"");
        // The iterator refers to both `rest` and `q`, so both must be named objects that outlive
        // the loop.
        for (auto it = std::sregex_iterator(rest.begin(), rest.end(), q); it != std::sregex_iterator(); ++it)
          quoted.push_back((*it)[1]);
        r.entries[name] = quoted;
      } else {
        r.entries[name] = split_blanks(rest);
      }
    }
  }
  return r;
}

// gl_syl as its defining sentence states it: every pair of the 20
// consonants except the two-letter entries of gl_syl_good and the listed
// exceptions (the sentence names both lists in brackets / after "and except").
std::vector<std::string> pairs_by_rule(const std::string& rule, const std::vector<std::string>& good) {
  const std::string consonants = "бвгджзклмнпрстфхцчшщ";
  std::vector<std::string> letters;
  // Each Cyrillic letter takes two bytes in UTF-8, so the 40 bytes give 20 letters.
  for (size_t i = 0; i < consonants.size(); i += 2) letters.push_back(consonants.substr(i, 2));
  EXPECT_EQ(letters.size(), 20u);
  const size_t open = rule.find('(', rule.find("gl_syl_good")), close = rule.find(')', open);
  const std::vector<std::string> bracket = split_blanks(rule.substr(open + 1, close - open - 1));
  // 10 is the length of "and except"; the tail is the exception list that follows it.
  const std::string tail = rule.substr(rule.find("and except", close) + 10);
  std::vector<std::string> except;
  // The list is prose, so a word such as "бв," must lose its punctuation before it can equal a
  // pair.
  for (auto w : split_blanks(tail)) {
    while (!w.empty() && (w.back() == '.' || w.back() == ',')) w.pop_back();
    except.push_back(w);
  }
  std::vector<std::string> good2;
  for (const auto& g : good)
    if (g.size() == 4) good2.push_back(g);  // two Cyrillic letters in UTF-8
  EXPECT_EQ(good2, bracket) << "the bracket lists the two-letter entries of gl_syl_good";
  std::vector<std::string> out;
  // The first letter varies slowest: бб, бв, бг and so on, 400 pairs before the exclusions. The
  // caller compares in order, so the loops must keep this nesting.
  for (const auto& a : letters)
    for (const auto& b : letters) {
      const std::string p = a + b;
      if (std::find(good2.begin(), good2.end(), p) == good2.end() &&
          std::find(except.begin(), except.end(), p) == except.end())
        out.push_back(p);
    }
  return out;
}

TEST(SyllableTables, EveryTableHoldsTheReferenceRowsInOrder) {
  const Reference ref = read_reference();
  const SyllableTables& tables = syllable_tables();
  ASSERT_EQ(ref.counts.size(), 15u);
  for (const SyllableTable* t : tables.all()) {
    SCOPED_TRACE(t->name());
    // Guards the `at` call below, which would throw for a name the reference does not count.
    ASSERT_TRUE(ref.counts.count(t->name()));
    EXPECT_EQ(t->size(), ref.counts.at(t->name()));
    std::vector<std::string> expected;
    if (t->name() == "gl_syl")
      expected = pairs_by_rule(ref.syl_rule, ref.entries.at("gl_syl_good"));
    else
      expected = ref.entries.at(t->name());
    std::vector<std::string> actual;
    // The tables hold CP1251 and the reference UTF-8; converting this side also keeps failure
    // messages readable.
    for (const auto& e : t->entries()) actual.push_back(cp1251::to_utf8(e));
    EXPECT_EQ(actual, expected);
  }
}

TEST(SyllableTables, LookUpWholeEntriesWithoutRegardToCase) {
  const SyllableTables& t = syllable_tables();
  EXPECT_TRUE(t.gl_syl31.contains(cp1251::from_utf8("НТР")));
  EXPECT_TRUE(t.gl_syl_bulk.contains(cp1251::from_utf8("лд-мр")));
  EXPECT_FALSE(t.gl_syl_bulk.contains(cp1251::from_utf8("лдмр")));  // the hyphen is part of the entry
  EXPECT_FALSE(t.gl_syl41.contains(cp1251::from_utf8("нст")));      // a prefix of an entry is none
  EXPECT_TRUE(t.gl_syl_whole.contains(cp1251::from_utf8("Бул.")));
}

TEST(SyllableTables, ParserRefusesACountThatDoesNotMatch) {
  std::string text;
  for (const char* name : {"gl_syl_pref1", "gl_syl_pref2", "gl_syl_pref22", "gl_syl_whole", "gl_syl_good",
                           "gl_syl", "gl_syl31", "gl_syl32", "gl_syl41", "gl_syl42", "gl_syl43", "gl_syl52",
                           "gl_syl53", "gl_syl54", "gl_syl_bulk"})
    text += std::string(name) + " 1\nаб\n\n";
  // The unchanged text must parse first, so that the later refusal can only come from the altered
  // count.
  EXPECT_NO_THROW(parse_syllable_tables(text));
  std::string wrong = text;
  // "gl_syl41 1" is 10 bytes long; only this table's announced count changes, its single entry
  // stays.
  wrong.replace(wrong.find("gl_syl41 1"), 10, "gl_syl41 2");
  // Caught by hand, not with EXPECT_THROW, because the message must name the table and both
  // counts.
  try {
    parse_syllable_tables(wrong);
    FAIL() << "a wrong count was taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("gl_syl41 announces 2 entries and holds 1"), std::string::npos) << e.what();
  }
  // The one table given has a matching count, so the refusal here is for the absent ones.
  EXPECT_THROW(parse_syllable_tables("gl_syl_pref1 1\nаб\n"), std::runtime_error);  // tables missing
}

}  // namespace
}  // namespace wb
