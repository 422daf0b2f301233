/*
 * Checks the messages that the lint gives for the two concatenation lists, and how they reach the
 * user. The first two tests build rows with list, pass them to lint_concat_list and compare the
 * messages in order, so a row missing from the expected text is one that must stay silent. The
 * last test installs one entry per list in b_glob and lets check_concat_lists show its findings as
 * message boxes.
 */
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "devtools/export/concat_lint.h"
#include "tests/devtools/export_fixture.h"

namespace wb::exporttest {
namespace {

class ConcatLintTest : public ExportWorld {
 protected:
  void SetUp() override {
    ExportWorld::SetUp();
    // Words of movable stress: the missing-stress check asks this list.
    set_b(list_tables::b_list_row("b_S3_bulk"), {"коса", "абе", "в", "за"});
  }
  // Entries in the given order (UTF-8; nullopt: no comment).
  const std::vector<WordPair>& list(std::initializer_list<std::pair<const char*, std::optional<const char*>>> rows) {
    // Each call replaces the rows of the one before, and the returned reference sees the change;
    // copy a pair that must outlast the next call.
    pairs_.clear();
    for (auto& [k, v] : rows)
      pairs_.push_back({texts_.emplace_back(cp(k)).c_str(), v ? texts_.emplace_back(cp(*v)).c_str() : nullptr});
    return pairs_;
  }
  // The messages carry key and comment bytes in the code page that cp produced, so they are
  // converted before being compared with UTF-8 literals.
  static std::vector<std::string> utf8(const std::vector<std::string>& messages) {
    std::vector<std::string> out;
    for (const std::string& m : messages) out.push_back(u8(m));
    return out;
  }
  std::vector<WordPair> pairs_;
  // A deque, because adding at its end leaves existing strings in place; a vector could move them
  // and invalidate the c_str pointers held in pairs_.
  std::deque<std::string> texts_;
};

// Duplicates are found regardless of case, and one row can give two messages, as the second
// 2_без_коментар does. The key with eight words passes and the one with nine is reported. Silent
// rows matter too: абе, в and за are on the stress list but may stand unmarked.
TEST_F(ConcatLintTest, MessagesOfTheMainList) {
  const auto& l = list({
      {"1_коса_ми", "кос`а"},
      {"1_Коса_ми", "кос`а"},
      {"2_без_коментар", std::nullopt},
      {"2_без_коментар", std::nullopt},
      {"коса_х", "кос`а"},
      {"1_гора_х", "г`ра"},
      {"1_коса_я", "коса"},
      {"1_коса_ти", "2коса"},
      {"1_абе_х", "абе"},
      {"1_в_х", "в"},
      {"1_за_х", "за"},
      {"1_а_б_в_г_д_е_ж_з_и", "`а"},
      {"1_а_б_в_г_д_е_ж_з", "`а"},
      {"1_коса_е", "кос`а."},
      {"1_абе_е", "`аб`е."},
  });
  EXPECT_EQ(utf8(lint_concat_list(l.data(), long(l.size()), ConcatList::main)),
            (std::vector<std::string>{
                "DUPL in same file B_STR_CONCAT.TXT 1_Коса_ми",
                "COMMENT MISSING in B_STR_CONCAT.TXT 2_без_коментар",
                "DUPL in same file B_STR_CONCAT.TXT 2_без_коментар",
                "COMMENT MISSING in B_STR_CONCAT.TXT 2_без_коментар",
                "TOKEN NOT STARTING WITH DIGIT in B_STR_CONCAT.TXT коса_х",
                "wrong stress in B_STR_CONCAT.TXT 1_гора_х г`ра",
                "MISSING stress in B_STR_CONCAT.TXT 1_коса_я коса",
                "MISSING stress in B_STR_CONCAT.TXT 1_коса_ти 2коса",
                "MORE THAN 8 WORDS (9) IN CONCATENATION IN B_STR_CONCAT.TXT 1_а_б_в_г_д_е_ж_з_и",
                " comment ENDING WITH GARBAGE IN B_STR_CONCAT.TXT 1_коса_е  кос`а.",
            }));
}

// This list has looser rules: an unstressed comment and a key without a leading digit bring no
// message of their own. Two words in a comment pass and three do not.
TEST_F(ConcatLintTest, MessagesOfTheErrList) {
  const auto& l = list({
      {"1_коса_я", "коса"},
      {"1_коса_ми", "к`оса м`и"},
      {"1_коса_ми_ти", "к`оса м`и т`и"},
      {"коса_х", std::nullopt},
      {"1_а_б_в_г_д_е_ж_з_и", "`а!"},
  });
  EXPECT_EQ(utf8(lint_concat_list(l.data(), long(l.size()), ConcatList::err)),
            (std::vector<std::string>{
                "MORE THAN 2 WORDS IN COMMENT IN B_STR_CONCAT_ERR.TXT 1_коса_ми_ти  к`оса м`и т`и",
                "COMMENT MISSING in B_STR_CONCAT_ERR.TXT коса_х",
                "MORE THAN 8 WORDS (9) IN CONCATENATION IN B_STR_CONCAT_ERR.TXT 1_а_б_в_г_д_е_ж_з_и",
                " comment ENDING WITH GARBAGE IN B_STR_CONCAT_ERR.TXT 1_а_б_в_г_д_е_ж_з_и  `а!",
            }));
}

TEST_F(ConcatLintTest, OneErrorBoxPerFindingMainListFirst) {
  const auto& main = list({{"коса_х", "кос`а"}});
  const WordPair main_pair = main[0];
  const std::string err_key = cp("1_коса"), err_value = cp("к`оса м`и т`и");
  const WordPair err_pair{err_key.c_str(), err_value.c_str()};
  // b_glob gets plain pointers to these local pairs, whose strings are locals too, so all of them
  // must live until check_concat_lists has returned.
  b_glob[list_tables::b_list_row("b_str_concat")] = ListInfo{"b_str_concat", 1, 1, const_cast<WordPair*>(&main_pair), 1};
  b_glob[list_tables::b_list_row("b_str_concat_ERR")] =
      ListInfo{"b_str_concat_ERR", 1, 1, const_cast<WordPair*>(&err_pair), 1};
  EXPECT_EQ(check_concat_lists(), 2);
  // Stops the test on a wrong count, before the lines below index the boxes.
  ASSERT_EQ(boxes().size(), 2u);
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes()[0].text), "TOKEN NOT STARTING WITH DIGIT in B_STR_CONCAT.TXT коса_х");
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes()[1].text),
            "MORE THAN 2 WORDS IN COMMENT IN B_STR_CONCAT_ERR.TXT 1_коса  к`оса м`и т`и");
  for (const auto& b : boxes()) {
    EXPECT_EQ(cp1251::utf16_to_utf8(b.caption), "Oops!");
    EXPECT_EQ(b.flags, platform::MB_OK | platform::MB_ICONERROR);
  }
}

}  // namespace
}  // namespace wb::exporttest
