// The judged sentences of the translation check: the file read into groups
// and renderings, a malformed line named, and a translator scored on them.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <stdexcept>

#include "tools/translation_check/judged_sentences.h"

namespace wb::translation_check {
namespace {

TEST(JudgedSentences, FileReadIntoGroupsAndRenderings) {
  // One # starts a note and two start a group that holds until the next. The carriage return, the
  // empty line and the uneven blanks around the renderings must leave no trace in the result.
  std::istringstream in(
      "# UTF-8\n"
      "## past\n"
      "We were at home. => Ние бяхме вкъщи. | Бяхме вкъщи.\r\n"
      "\n"
      "# a note, not a sentence\n"
      "## phrases\n"
      "at last =>  най-накрая |  най-после \n");
  const std::vector<JudgedSentence> s = read_judged_sentences(in);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].english, "We were at home.");
  EXPECT_EQ(s[0].renderings, (std::vector<std::string>{"Ние бяхме вкъщи.", "Бяхме вкъщи."}));
  EXPECT_EQ(s[0].group, "past");
  // Lines are counted from 1 in the file as it stands, notes and group lines included.
  EXPECT_EQ(s[0].line, 3);
  EXPECT_EQ(s[1].renderings, (std::vector<std::string>{"най-накрая", "най-после"}));
  EXPECT_EQ(s[1].group, "phrases");
}

TEST(JudgedSentences, SentenceWithoutRenderingNamesItsLine) {
  // The third line has a separator but only blanks on both sides of it, which is no rendering at
  // all.
  std::istringstream in("## a\nfine => добре\nbroken =>  |  \n");
  try {
    read_judged_sentences(in);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
  }
}

TEST(JudgedSentences, TranslationsScoredByGroupWithBlanksSqueezed) {
  std::istringstream in(
      "## a\nOne. => Едно.\nTwo. => Две. | Два.\n## b\nThree cats. => Три котки.\n");
  const std::vector<JudgedSentence> s = read_judged_sentences(in);
  const std::map<std::string, std::string> given = {
      {"One.", " Едно.\r\n"}, {"Two.", "Двe."}, {"Three cats.", "Три   котки."}};  // "e" Latin in Two
  // The lookup throws for a sentence that is not in the map, so the test also fails if the English
  // text reaches the translator altered.
  const TranslationScore score = score_translations(s, [&](const std::string& e) { return given.at(e); });
  EXPECT_EQ(score.sentences, 3);
  // One. and Three cats. match once blanks and line ends are squeezed. Two. differs from both its
  // renderings by the Latin letter, so group a has one right of two.
  EXPECT_EQ(score.right, 2);
  ASSERT_EQ(score.groups.size(), 2u);
  EXPECT_EQ(score.groups[0].right, 1);
  EXPECT_EQ(score.groups[1].right, 1);
  EXPECT_EQ(score.lines[1], "WRONG Two. => Двe.");
  // There is one line per sentence, in file order, and it shows the translation with its blanks
  // already squeezed.
  EXPECT_EQ(score.lines[2], "RIGHT Three cats. => Три котки.");
}

}  // namespace
}  // namespace wb::translation_check
