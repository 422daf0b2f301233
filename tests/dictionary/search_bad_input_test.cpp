// Bad input to the searches and printers: words over the sizes the lines
// once had, Latin letters where Cyrillic is expected, and entries longer
// than a line's buffer. Each gives its ordinary answer, and a long line is
// printed whole.
#include <gtest/gtest.h>

#include <string>

#include "dictionary/c_colored_lines.h"
#include "dictionary/increase_string.h"
#include "dictionary/reverse_search.h"
#include "dictionary/set_searches.h"
#include "dictionary/word_context.h"
#include "foundation/gmake.h"
#include "foundation/token_bounds.h"
#include "tests/dictionary/set_search_fixture.h"

namespace wb::entrytest {
namespace {

using BadInputTest = SearchTest;

TEST_F(BadInputTest, OverSizeWordsFindNothingAndCutNothing) {
  const std::string huge(5000, 'a');
  const std::string huge_bg = cp("я") + std::string(5000, cp("я")[0]);
  set_c(crow::c_c11, {{"a_" + std::string(2000, 'a'), "дълго"}});
  set_b(brow::b_en_bg, {{"cat", "[kat] n # котка"}});
  EXPECT_EQ(search_EN_in_c_word(huge.c_str(), &out_), 0);
  print_EN_in_c_partial(&out_, huge.c_str());
  EXPECT_EQ(search_EN_BG_pairs(huge.c_str(), &out_), 0);
  print_c_colored_lines(&out_, huge.c_str());
  EXPECT_EQ(out_.text_length(), 0);
  EXPECT_EQ(search_BG_in_c_word(huge_bg.c_str(), nullptr, &out_), 0);
  EXPECT_EQ(out_.text_length(), 0);
  EXPECT_EQ(status(), "DONE! (0)");
  std::string list = "x";
  EXPECT_EQ(get_EN_from_BG_in_c_word(huge_bg.c_str(), list), gl_cct);
  EXPECT_EQ(list, "");
  // The frequency summary of a word the text cannot hold.
  std::vector<TextToken> tokens(10, TextToken{"", "", 0});
  sen_floor2 = tokens.data();
  sen_nd2 = tokens.data() + tokens.size();
  char out[kIncreaseStringSize];
  EXPECT_EQ(get_increase_string(huge_bg.c_str(), out), 27);
  EXPECT_STREQ(out, "(string, no count in array)");
  sen_floor2 = sen_nd2 = nullptr;
}

TEST_F(BadInputTest, LongPairsArePrintedWhole) {
  const std::string key = "look_" + std::string(1500, 'b');
  const std::string value = std::string(1500, 'x');
  set_c(crow::c_c11, {{key, value}, {"look", value}});
  EXPECT_EQ(search_EN_in_c_word("look", &out_), 1);
  // An empty line, then "11: " + key + " " + value: 3,010 characters.
  EXPECT_EQ(out_.line_count(), 3);
  EXPECT_EQ(out_.get_line(1).size(), 4 + key.size() + 1 + value.size());
  out_.set_text(u"");
  gl_PRINT_C_SYNSETS = 1;
  print_c_colored_lines(&out_, "look");
  EXPECT_EQ(out_.get_line(0).size(), 9 + value.size());  // "11: look " + value
}

// Latin letters where a Bulgarian word is expected: an open word, searched
// in every set like any other.
TEST_F(BadInputTest, LatinWordInTheReverseSearch) {
  set_c(crow::c_c11, {{"CD_player", "CD плейър"}, {"disc", "диск"}});
  set_c(crow::c_adv11, {{"cd", "компактдиск cd"}});
  EXPECT_EQ(search_BG_in_c_word("cd", nullptr, &out_), 1);
  EXPECT_EQ(text_of(out_),
            "\ncd:\n"
            "11: CD player CD плейър CD плейър n\n"
            "adv11: cd компактдиск cd компактдиск cd adv\n");
  EXPECT_EQ(reverse_search_groups("cd"), GroupSet().set());
}

// A context search for a word longer than any text finds nothing and says so.
TEST_F(BadInputTest, ContextOfAnOverSizeWord) {
  hMachine = host_.create_dialog(platform::DialogTemplate{123, {}, 0, 0, 8, 0, {}},
                                 [](Window, unsigned, std::uintptr_t, std::intptr_t) -> std::intptr_t { return 0; });
  MemoryRichPane source;
  source.set_text(u"short text");
  const std::u16string huge(3000, u'a');
  print_context(huge.c_str(), &source, &out_, platform::FR_DOWN, 0);
  EXPECT_EQ(out_.text_length(), 0);
  EXPECT_EQ(platform::status_labels().text(hMachine, kMachineStatusLine), u"(" + huge + u" 0)");
  hMachine = 0;
}

}  // namespace
}  // namespace wb::entrytest
