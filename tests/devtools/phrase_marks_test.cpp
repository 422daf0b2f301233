#include <gtest/gtest.h>

#include "tests/devtools/export_fixture.h"

namespace wb::exporttest {
namespace {

class PhraseMarksTest : public ExportWorld {};

TEST_F(PhraseMarksTest, MarksOfTheWorkedExamples) {
  struct Case {
    const char* text;
    const char* marks;
  };
  const Case cases[] = {
      {"вчера той дойде и когато", "1:вчера 0:той 0:дойде 31:и 0:когато 3:"},
      {"не и когато", "1:не 0:и 0:когато 3:"},
      {"и той", "3:и 0:той 3:"},
      {"Той дойде, но после замина.", "1:Той 0:дойде 3:но 0:после 0:замина 3:"},
      {"Той дойде, после замина.", "1:Той 0:дойде 31:после 0:замина 3:"},
      {"Той дойде после.", "1:Той 0:дойде 0:после 3:"},
      {"Той дойде, — каза тя.", "1:Той 0:дойде 3:каза 0:тя 3:"},
      {"Той дойде, каза тя", "1:Той 0:дойде 1:каза 0:тя 3:"},
      {"едно\n\tдве", "1:едно 1:две 3:"},
      {"едно\nдве", "1:едно 0:две 3:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(marked(c.text), c.marks);
  }
}

TEST_F(PhraseMarksTest, PhrasingCodesDecideAlone) {
  EXPECT_EQ(marked("едно ,- но ,-, три .-. четири .- пет .+ шест ,/ седем ,+ осем ,. девет ,; десет ,: единайсет ,, край"),
            "1:едно 2:но 1:три 3:четири 31:пет 0:шест 2:седем 2:осем 3:девет 1:десет 1:единайсет 1:край 3:");
  // A code in the trailing text decides the last token too.
  EXPECT_EQ(marked("едно две ,-"), "1:едно 0:две 2:");
}

TEST_F(PhraseMarksTest, EllipsisBeforeACapitalEndsTheSentence) {
  EXPECT_EQ(marked("Чакай\x85 Тя дойде"), "1:Чакай 3:Тя 0:дойде 3:");
}

TEST_F(PhraseMarksTest, TheQuestionBeforeAnInsertedBreakAfterTheSentenceStart) {
  const char* text = "Край. Той дойде и когато";
  EXPECT_EQ(marked(text), "1:Край 3:Той 0:дойде 0:и 0:когато 3:");
  EXPECT_TRUE(boxes().empty());

  answer(platform::IDYES);
  EXPECT_EQ(marked(text, true), "1:Край 3:Той 0:дойде 31:и 0:когато 3:");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(cp1251::utf16_to_utf8(boxes()[0].text), "Две думи преди - да разкъсам ли?\r\n\r\n|. Той дойде и когато|");
  EXPECT_EQ(boxes()[0].flags, platform::MB_YESNO | platform::MB_ICONQUESTION);
  EXPECT_TRUE(boxes()[0].caption.empty());

  answer(platform::IDNO);
  EXPECT_EQ(marked(text, true), "1:Край 3:Той 0:дойде 0:и 0:когато 3:");
}

// The text run splits a final dot off a word; a table that keeps it (as a
// folder job's may) shows the dotted-word rule.
TEST_F(PhraseMarksTest, AWordEndingInADotBreaksBeforeTheCapitalisedWord) {
  smakeR();
  const std::string words[] = {cp("Видях"), cp("проф."), cp("Иванов"), cp("там"), cp("ул."), cp("Ив"), cp("Петров")};
  const SeparatorWord tokens[] = {{"", words[0]}, {" ", words[1]}, {" ", words[2]}, {" ", words[3]},
                                  {" ", words[4]}, {" ", words[5]}, {". ", words[6]}};
  fill_token_table(main_token_table, tokens);
  // Stale marks of an earlier export must not survive on the passed-over word.
  if (pocket2.size() < 3) pocket2.resize(3, 0);  // empty when no earlier test grew it
  pocket2[2] = kMarkSentence;
  mark_phrases({});
  // "ул." before a word of two bytes followed by a dot: an abbreviation, no break.
  EXPECT_EQ(marks(), "1:Видях 0:проф. 1:Иванов 0:там 0:ул. 0:Ив 3:Петров 3:");
}

// The dotted word's own mark is decided after its neighbour's is set: with
// no room kept from earlier runs, setting the neighbour's mark must not
// lose the one still being decided (", — " makes it a sentence break).
TEST_F(PhraseMarksTest, TheDottedWordKeepsItsMarkWhenTheMarksGrow) {
  smakeR();
  const std::string words[] = {cp("Той"), cp("т.е."), cp("Който")}, comma_dash = cp(", — ");
  const SeparatorWord tokens[] = {{"", words[0]}, {comma_dash, words[1]}, {" ", words[2]}};
  fill_token_table(main_token_table, tokens);
  std::vector<uint8_t>().swap(pocket2);
  mark_phrases({});
  EXPECT_EQ(marks(), "1:Той 3:т.е. 1:Който 3:");
  // The same through the text run (which keeps the dot of a known
  // abbreviation), and the joining passes after it.
  bulgarian_keys({"т.е."});
  EXPECT_EQ(joined("Той, — т.е. Който"), "1:Той 3:т.е. 1:Който 3:");
}

}  // namespace
}  // namespace wb::exporttest
