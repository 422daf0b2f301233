// The subtitle table: the words of the subtitle lines without numbers and
// time lines, with the separators that join the subtitles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pipeline/tokens/subtitle_table.h"
#include "pipeline/tokens/token_tables.h"
#include "tests/pipeline/run_fixture.h"

namespace wb::testkit {
namespace {

class SubtitleTableWorld : public RunWorld {
 protected:
  // Fills the main table from (separator, word) pairs and the subtitle
  // table from it; gives the table's text.
  std::string table_text(std::vector<SeparatorWord> tokens, std::string_view trailing = {}) {
    smakeR();
    fill_token_table(main_token_table, tokens, trailing);
    fill_subtitle_table(sen_floorR, sen_ndR);
    return subtitle_table_text();
  }
};

TEST_F(SubtitleTableWorld, LinesWithoutNumbersAndTimeLines) {
  struct Case {
    const char* name;
    std::vector<SeparatorWord> tokens;
    const char* trailing;
    const char* text;
  } cases[] = {
      {"two subtitles",
       {{"", "1"}, {"\r", "00:00:01,000"}, {" --> ", "00:00:02,000"}, {"\r", "He"}, {" ", "came"},
        {".\r\r", "2"}, {"\r", "00:00:03,000"}, {" --> ", "00:00:04,000"}, {"\r", "The"}, {" ", "old"},
        {" ", "cat"}},
       ".\r",
       "He came.\r\rThe old cat.\r"},
      {"blank line at the end",
       {{"", "1"}, {"\r", "00:00:01,000"}, {" --> ", "00:00:02,000"}, {"\r", "Why"}},
       "?\r\r",
       "Why?\r\r"},
      {"two lines in one subtitle",
       {{"", "1"}, {"\r", "00:00:01,000"}, {" --> ", "00:00:02,000"}, {"\r", "Go"}, {"\r", "now"}},
       "!",
       "Go\rnow!"},
      // The first line is not the fourth token: it keeps its own separator.
      {"text before the first number",
       {{"", "x"}, {"\r", "1"}, {"\r", "00:00:01,000"}, {" --> ", "00:00:02,000"}, {"\r", "Hi"}},
       "",
       "\rHi"},
      // An empty subtitle: the next one starts after the blank line that ended it.
      {"empty subtitle",
       {{"", "1"}, {"\r", "00:00:01,000"}, {" --> ", "00:00:02,000"}, {"\r\r", "2"}, {"\r", "00:00:03,000"},
        {" --> ", "00:00:04,000"}, {"\r", "Yes"}},
       "",
       "\r\rYes"},
      // Words after a blank line inside a subtitle belong to no subtitle.
      {"blank line inside the text",
       {{"", "1"}, {"\r", "00:00:01,000"}, {" --> ", "00:00:02,000"}, {"\r", "One"}, {"\r\r", "stray"},
        {" ", "words"}, {"\r\r", "2"}, {"\r", "00:00:03,000"}, {" --> ", "00:00:04,000"}, {"\r", "Two"}},
       "",
       "One\r\rTwo"},
      // A line that starts with a dash keeps it, in the first subtitle and later.
      {"dialogue dashes",
       {{"", "1"}, {"\r", "00:00:01,000"}, {" --> ", "00:00:02,000"}, {"\r- ", "Hi"}, {".\r\r", "2"},
        {"\r", "00:00:03,000"}, {" --> ", "00:00:04,000"}, {"\r\"", "Bye"}, {"\r- ", "No"}},
       "\".",
       "- Hi.\r\r\"Bye\r- No\"."},
      {"no time line", {{"", "Just"}, {" ", "text"}, {"\r\r", "here"}}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(table_text(c.tokens, c.trailing), c.text);
  }
}

TEST_F(SubtitleTableWorld, SeparatorsByTokenOfTheRange) {
  table_text({{"", "1"}, {"\r", "00:00:01,000"}, {" --> ", "00:00:02,000"}, {"\r", "He"}, {" ", "came"},
              {".\r\r", "2"}, {"\r", "00:00:03,000"}, {" --> ", "00:00:04,000"}, {"\r", "Go"}});
  const std::vector<const char*> seps = subtitle_separators(sen_floorR, sen_ndR);
  ASSERT_EQ(seps.size(), 9u);
  std::vector<std::string> shown;
  for (const char* s : seps) shown.push_back(s ? std::string("[") + s + "]" : "-");
  EXPECT_EQ(shown, (std::vector<std::string>{"-", "-", "-", "[]", "[ ]", "-", "-", "-", "[.\r\r]"}));
}

TEST_F(SubtitleTableWorld, RefillingEmptiesTheTable) {
  EXPECT_EQ(table_text({{"", "1"}, {"\r", "00:00:01,000"}, {" --> ", "00:00:02,000"}, {"\r", "Long"},
                        {" ", "line"}}),
            "Long line");
  EXPECT_EQ(table_text({{"", "1"}, {"\r", "00:00:01,000"}, {" --> ", "00:00:02,000"}, {"\r", "Hi"}}), "Hi");
  EXPECT_EQ(sen_ndS - sen_floorS, 1);
  EXPECT_TRUE(sen_ndS->word[0] == 0 && sen_ndS->separator[0] == 0);  // a guard after the last token
}

}  // namespace
}  // namespace wb::testkit
