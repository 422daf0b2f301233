#include "tools/start_folder/affix_groups.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "morphology/inflection_types.h"
#include "tests/tools/start_fixture.h"
#include "text/cp1251.h"
#include "tools/start_folder/lemma_induction.h"

namespace wb::start_folder {
namespace {

std::string forms_utf8(const AffixEntry& e) {
  std::string out;
  for (const std::string& f : e.forms) out += (out.empty() ? "" : " ") + cp1251::to_utf8(f);
  return out;
}

// Strip and add texts, "0" for none, conditions with sets, a word with two
// classes, a bare word, a count line, a rule and a word 1251 cannot hold,
// and a class letter no rule has.
TEST(AffixData, ExpandsEachWordByItsClasses) {
  const std::string aff =
      "SET UTF-8\n"
      "SFX A Y 3\n"
      "SFX A 0 а .\n"
      "SFX A ър ра [^б]обър\n"
      "SFX A 0 ите [тд]\n"
      "SFX B Y 2\n"
      "SFX B а и а\n"
      "SFX B а ата/X а\n"
      "SFX C Y 1\n"
      "SFX C 0 ß .\n";
  const std::string dic =
      "6\n"
      "град/A\n"
      "добър/A\n"
      "бобър/A\n"
      "жена/BZ\n"
      "рано\n"
      "straße/A\n"
      "кон/C\n";
  const AffixData d = read_affix_data(aff, dic);
  ASSERT_EQ(d.entries.size(), 6u);
  EXPECT_EQ(forms_utf8(d.entries[0]), "град града градите");
  EXPECT_EQ(forms_utf8(d.entries[1]), "добра добър добъра");
  EXPECT_EQ(forms_utf8(d.entries[2]), "бобър бобъра");
  EXPECT_EQ(cp1251::to_utf8(d.entries[3].flags), "BZ");
  EXPECT_EQ(forms_utf8(d.entries[3]), "жена жената жени");
  EXPECT_EQ(forms_utf8(d.entries[4]), "рано");
  EXPECT_TRUE(d.entries[4].flags.empty());
  EXPECT_EQ(forms_utf8(d.entries[5]), "кон");
  EXPECT_EQ(d.skipped, 2);  // the rule with ß and straße
}

TEST(AffixData, EmptyTextsGiveNothing) {
  const AffixData d = read_affix_data("", "");
  EXPECT_TRUE(d.entries.empty());
  EXPECT_EQ(d.skipped, 0);
}

std::vector<std::string> to_1251(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const std::string& w : utf8) out.push_back(cp1251::from_utf8(w));
  return out;
}

bool has_line(const InductionResult& r, const char* line) {
  return ("\n" + cp1251::to_utf8(lemma_lines(r.lemmas))).find(std::string("\n") + line + "\n") !=
         std::string::npos;
}

// A word list alone takes добър for a noun when the neuter noun добро
// (attested) has taken the adjective's forms, and no type of кон fits when
// the list lacks its vocative. The groups settle добър; кон fits without a
// vocative; the bare words become adverbs unless they are a lone form of
// an inflected word (режещо beside режещ, мля and млях, мелеше beside
// мелех, клонове beside клон); capitalised words get the
// proper-name types.
TEST(LemmaInduction, AffixGroupsSettleTypesAdverbsAndNames) {
  std::vector<std::string> words = to_1251(fixture::common_words());
  for (const char* w : {"добър", "добрия", "добрият", "добра", "добрата", "добро", "доброто", "добри",
                        "добрите", "коне", "конете", "конят", "рано", "режещ", "режещо", "бегом",
                        "мля", "млях", "мелеше", "мелех", "клон", "клонове", "Петров",
                        "Петрова", "Иван", "Иванов", "Августин", "Августина", "София", "ООН"})
    words.push_back(cp1251::from_utf8(w));
  const std::string aff =
      "SFX L Y 8\n"
      "SFX L ър рия ър\nSFX L ър рият ър\nSFX L ър ра ър\nSFX L ър рата ър\n"
      "SFX L ър ро ър\nSFX L ър рото ър\nSFX L ър ри ър\nSFX L ър рите ър\n";
  const std::string dic = "добър/L\nрано\nрежещо\nбегом\nмля\nмлях\nмелеше\nклонове\nкон\nПетров\nПетрова\n"
                          "Иван\nИванов\nАвгустин\n"
                          "Августина\nСофия\nООН\n";
  const AffixData affix = read_affix_data(aff, dic);
  const std::unordered_set<std::string> attested = {cp1251::from_utf8("добро")};
  InductionOptions plain;
  plain.attested = &attested;
  const InductionResult without = induce_lemmas(words, plain);
  EXPECT_FALSE(has_line(without, "рано 188"));
  InductionOptions grouped = plain;
  grouped.affix = &affix;
  const InductionResult r = induce_lemmas(words, grouped);
  const std::string lines = cp1251::to_utf8(lemma_lines(r.lemmas));
  for (const char* line : {"рано 188", "бегом 188", "кон 24a", "Петров 203", "Петрова 204", "Иван 206",
                           "Августин 206", "Августина 207", "София name_place", "ООН abbr"})
    EXPECT_TRUE(has_line(r, line)) << line << "\n" << lines;
  EXPECT_TRUE(has_line(r, "добър 78b") || has_line(r, "добър 80")) << lines;
  for (const char* lone : {"режещо 188", "мля 188", "млях 188", "мелеше 188", "клонове 188"})
    EXPECT_EQ(lines.find(lone), std::string::npos) << lone << "\n" << lines;
  EXPECT_EQ(r.grouped, 1);
  EXPECT_EQ(r.adverbs, 3);  // добро too: the neuter of an adjective, and a translation
  EXPECT_EQ(r.names, 8);
  // The words without the dictionary are still typed as before.
  for (const char* line : {"град 1", "чета 145az", "пиша 159az", "село 54", "нов 76"})
    EXPECT_TRUE(has_line(r, line)) << line;
}

// A bare word that a dictionary gives only as the verb of a verb's
// translation (знам) is a verb of the table that makes it and most of
// the list's forms, no adverb; one the list has no second form of for any
// verb table stays an adverb. A bare word in -я beside a bare adverb in
// -й (накрая, накрай) is that adverb's variant, no lone verb form.
TEST(LemmaInduction, BareWordsADictionaryGivesAsVerbsAreVerbs) {
  std::vector<std::string> words = to_1251(fixture::common_words());
  for (const char* w : {"знам", "знах", "знаех", "рано", "накрай", "накрая", "често"}) words.push_back(cp1251::from_utf8(w));
  const AffixData affix = read_affix_data("", "знам\nрано\nнакрай\nнакрая\nчесто\n");
  const std::unordered_set<std::string> verbs = {cp1251::from_utf8("знам"), cp1251::from_utf8("често")};
  InductionOptions options;
  options.affix = &affix;
  options.verbs = &verbs;
  const InductionResult r = induce_lemmas(words, options);
  const std::string lines = cp1251::to_utf8(lemma_lines(r.lemmas));
  const auto znam = std::find_if(r.lemmas.begin(), r.lemmas.end(),
                                 [](const InducedLemma& l) { return l.lemma == cp1251::from_utf8("знам"); });
  ASSERT_NE(znam, r.lemmas.end()) << lines;
  EXPECT_TRUE(wb::ascii_verb[znam->type]) << lines;
  EXPECT_EQ(r.invariable_verbs, 1);
  for (const char* line : {"рано 188", "накрай 188", "накрая 188", "често 188"})
    EXPECT_TRUE(has_line(r, line)) << line << "\n" << lines;
}

}  // namespace
}  // namespace wb::start_folder
