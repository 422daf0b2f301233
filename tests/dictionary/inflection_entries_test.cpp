// Entries for inflected English forms: one base word per part of speech
// (a noun, a verb, a noun-and-verb, adjectives for -ness and -ly), the
// spelling rules of the endings, and the words the maintainer must settle.
#include "dictionary/inflection_entries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dictionary/entry_fixture.h"

namespace wb::entrytest {
namespace {

using inflection::Button;
using inflection::Outcome;
using inflection::OutFile;

class InflectionTest : public EntryTest {
 protected:
  // Each table answers a different question. wl_english tells whether the base word of an -s, -ed
  // or -ing form is known, and its definition in wl_english2 tells noun from verb. The -ness and
  // -ly forms look in b_en_bg, which also supplies the transcription, so gentle and happy need no
  // row in wl_english. b_fixed_stems gives misled its base word, which no ending rule could find.
  void SetUp() override {
    EntryTest::SetUp();
    set_m(mrow::wl_english,
          words({"dog", "cat", "walk", "box", "church", "potato", "city", "stop", "try", "bake", "run", "die",
                 "zebra", "meow", "fish", "mislead", "kind", "quick", "watch"}));
    // Three rows are edge cases. watch has its " v " at the very start and counts as a verb. meow
    // contains " v " too, but after "W..", and is expected to count as neither verb nor noun. fish
    // has a row without a definition, which is not the same as having no row.
    set_m(mrow::wl_english2, {{"dog", "a n domestic canine"},
                              {"cat", "a n feline; to v hoist the anchor"},
                              {"walk", "to v go on foot"},
                              {"box", "a n container"},
                              {"meow", "W.. v the sound a cat makes"},
                              {"watch", " v look at"},
                              {"fish", std::nullopt}});
    // sad has a label where the transcription would be and glad has no value; both still count as
    // found, and their derived words get an empty "[]".
    set_b(brow::b_en_bg, {{"dog", "[dog] n куче"},
                          {"cat", "[kєt] n котка"},
                          {"kind", "['kaind] adj мил"},
                          {"gentle", "[dЈentl] adj нежен"},
                          {"quick", "[kwik] adj бърз"},
                          {"basic", "['beisik] adj основен"},
                          {"happy", "['hєpi] adj щастлив"},
                          {"meow", "[mi'au] v мяукам"},
                          {"sad", "[B] тъжен"},
                          {"glad", std::nullopt}});
    set_b(brow::b_fixed_stems, {{"misled", "mislead"}});
  }
};

std::string t8(std::string_view cp1251_text) { return cp1251::to_utf8(cp1251_text); }

struct Case {
  const char* word;
  Button button;
  Outcome outcome;
  const char* text;  // the entry, the see line or the message (UTF-8)
  const char* stem;
};

// The outcome selects which field is compared, so a wrong outcome fails the text check as well.
// Rejections, manual fixes and missing stems all report through the message.
std::string text_of(const inflection::Result& r) {
  switch (r.outcome) {
    case Outcome::entry: return t8(r.entry);
    case Outcome::see_line: return t8(r.line);
    default: return t8(r.message);
  }
}

TEST_F(InflectionTest, EachPartOfSpeechGetsItsForms) {
  // The definition picks the form: "a n" makes dogs a plural, "to v" makes walks a third person,
  // and cat has both, so cats gets two senses marked with #. The s_ buttons override this, which
  // is how dogs becomes "3rd of dog" although dog is defined as a noun.
  constexpr Button A = Button::automatic;
  const Case cases[] = {
      // A noun, a verb, a noun that is also a verb, by their English-English definitions.
      {"dogs", A, Outcome::entry, "dogs pl. of dog [BULK]", "dog"},
      {"walks", A, Outcome::entry, "walks 3rd of walk [BULK]", "walk"},
      {"cats", A, Outcome::entry, "cats # pl. of cat # 3rd of cat [BULK]", "cat"},
      {"walked", A, Outcome::entry, "walked pt/pp of walk [BULK]", "walk"},
      {"walking", A, Outcome::entry, "walking prp of walk [BULK]", "walk"},
      // Adjectives: -ness nouns and -ly adverbs.
      {"kindness", A, Outcome::see_line, "kindness ['kaindnis] n see kind [B]; \r\n", "kind"},
      {"kindly", A, Outcome::see_line, "kindly ['kaindli] adv see kind [B]; \r\n", "kind"},
      // The buttons that force the kind of an -s entry.
      {"dogs", Button::s_third, Outcome::entry, "dogs 3rd of dog [BULK]", "dog"},
      {"cats", Button::s_plural, Outcome::entry, "cats pl. of cat [BULK]", "cat"},
      {"walks", Button::s_both, Outcome::entry, "walks # pl. of walk # 3rd of walk [BULK]", "walk"},
      {"dogs", Button::one, Outcome::entry, "dogs pl. of dog [BULK]", "dog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + std::to_string(int(c.button)));
    const inflection::Result r = inflection::inflect(cp(c.word), c.button);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(text_of(r), c.text);
    EXPECT_EQ(t8(r.stem), c.stem);
  }
}

// The base word is rebuilt before it is looked up: stopped loses -ed and one p, tried gets its y
// back, baked its e, and dying becomes die. For -ed and -ing a known base word is enough, so stop
// needs no definition. An -s form needs a part of speech, and churches, whose base word has no
// definition, comes out as the bare word.
TEST_F(InflectionTest, SpellingRulesOfTheEndings) {
  constexpr Button A = Button::automatic;
  // ness is turned down as a word ending in s, not cut to an empty base word. fly and ugly end in
  // -ly but are too short to count, and DOGS shows that capital endings are not matched. Where a
  // base word was looked for, the message names it, usually with the spelling rule in brackets.
  const Case cases[] = {
      {"boxes", A, Outcome::entry, "boxes pl. of box [BULK]", "box"},
      // Found in the English list, but with no part of speech to tell: the bare word.
      {"churches", A, Outcome::entry, "churches", "church"},
      {"potatoes", A, Outcome::entry, "potatoes", "potato"},
      {"cities", A, Outcome::entry, "cities", "city"},
      {"zebras", A, Outcome::entry, "zebras", "zebra"},
      {"stopped", A, Outcome::entry, "stopped pt/pp of stop [BULK]", "stop"},
      {"tried", A, Outcome::entry, "tried pt/pp of try [BULK]", "try"},
      {"baked", A, Outcome::entry, "baked pt/pp of bake [BULK]", "bake"},
      {"running", A, Outcome::entry, "running prp of run [BULK]", "run"},
      {"dying", A, Outcome::entry, "dying prp of die [BULK]", "die"},
      {"baking", A, Outcome::entry, "baking prp of bake [BULK]", "bake"},
      {"misled", A, Outcome::entry, "misled pt/pp of mislead [BULK]", "mislead"},  // a fixed stem
      {"boss", A, Outcome::rejected, "boss ends in s, but it's not a valid inflection. Removing boss.\r\n", ""},
      {"kiss", A, Outcome::rejected, "kiss ends in s, but it's not a valid inflection. Removing kiss.\r\n", ""},
      {"ness", A, Outcome::rejected, "ness ends in s, but it's not a valid inflection. Removing ness.\r\n", ""},
      {"fox", A, Outcome::not_inflection,
       "fox not ending in \"s -ed or -ing\" or too short to be an inflection. Removing fox.\r\n", ""},
      {"fly", A, Outcome::not_inflection,
       "fly not ending in \"s -ed or -ing\" or too short to be an inflection. Removing fly.\r\n", ""},
      {"ugly", A, Outcome::not_inflection,
       "ugly not ending in \"s -ed or -ing\" or too short to be an inflection. Removing ugly.\r\n", ""},
      {"DOGS", A, Outcome::not_inflection,
       "DOGS not ending in \"s -ed or -ing\" or too short to be an inflection. Removing DOGS.\r\n", ""},
      {"glomped", A, Outcome::rejected,
       "glomped - glomp NOT in the Dictionary. Removing glomped (case: - => -ed).", "glomp"},
      {"jogged", A, Outcome::rejected, "jogged - jog NOT in the Dictionary. Removing jogged (case: -2 => -ed).",
       "jog"},
      {"pried", A, Outcome::rejected, "pried - pry NOT in the Dictionary. Removing pried (case: -y => -ied).",
       "pry"},
      {"lying", A, Outcome::rejected, "lying - lie NOT in the Dictionary. Removing lying (case: -y => -ing).",
       "lie"},
      {"jogging", A, Outcome::rejected, "jogging - jog NOT in the Dictionary. Removing jogging (case: -2 => -ing).",
       "jog"},
      {"hoping", A, Outcome::rejected, "hoping - hope NOT in the Dictionary. Removing hoping (case: -e => -ing).",
       "hope"},
      {"parties", A, Outcome::rejected, "parties - party NOT in the Dictionary. Removing parties (case: -y => -ies).",
       "party"},
      {"heroes", A, Outcome::rejected, "heroes - hero NOT in the Dictionary. Removing heroes (case: -oes ).",
       "hero"},
      {"wishes", A, Outcome::rejected, "wishes - wish NOT in the Dictionary. Removing wishes (case: -ches, shes ).",
       "wish"},
      {"taxes", A, Outcome::rejected, "taxes - tax NOT in the Dictionary. Removing taxes (case: -ses,-xes,-zes).",
       "tax"},
      {"tables", A, Outcome::rejected, "tables - table NOT in the Dictionary. Removing tables.", "table"},
      {"happiness", A, Outcome::see_line, "happiness ['hєpinis] n see happy [B]; \r\n", "happy"},
      {"emptiness", A, Outcome::rejected,
       "emptiness - empty NOT in the Dictionary. Removing emptiness (case: -y => -iness).", "empty"},
      {"sadness", A, Outcome::see_line, "sadness [] n see sad [B]; \r\n", "sad"},  // "[B]" is no transcription
      {"gladness", A, Outcome::see_line, "gladness [] n see glad [B]; \r\n", "glad"},
      {"gently", A, Outcome::see_line, "gently ['dЈentli] adv see gentle [B]; \r\n", "gentle"},
      {"quickly", A, Outcome::see_line, "quickly ['kwikli] adv see quick [B]; \r\n", "quick"},
      {"basically", A, Outcome::see_line, "basically ['beisikli] adv see basic [B]; \r\n", "basic"},
      {"happily", A, Outcome::see_line, "happily ['hєpili] adv see happy [B]; \r\n", "happy"},
      {"busily", A, Outcome::rejected, "busily - busy NOT in the Dictionary. Removing busily (case: -y => -ily).",
       "busy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const inflection::Result r = inflection::inflect(cp(c.word), c.button);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(text_of(r), c.text);
    // The stem is filled in even when the word is rejected: glomped reports glomp. It stays empty
    // when no base word was formed, as for boss.
    EXPECT_EQ(t8(r.stem), c.stem);
  }
}

std::vector<std::pair<OutFile, std::string>> writes(const inflection::Result& r) {
  std::vector<std::pair<OutFile, std::string>> out;
  for (const auto& w : r.writes) out.emplace_back(w.file, t8(w.text));
  return out;
}

TEST_F(InflectionTest, ReviewFilesGetTheirLines) {
  {
    // The message already ends its line, and the output file gets one more line break, which
    // leaves a blank line between entries.
    SCOPED_TRACE("a rejection goes to the output file");
    const auto r = inflection::inflect("boss", Button::automatic);
    EXPECT_EQ(writes(r), (std::vector<std::pair<OutFile, std::string>>{
                             {OutFile::output, "boss ends in s, but it's not a valid inflection. Removing boss.\r\n\r\n"}}));
  }
  {
    // darkness yields stem_missing, whereas emptiness, which needs the y rule, is rejected. The
    // note goes to the not_found file and nothing goes to the output file; slowly shows the same
    // for -ly.
    SCOPED_TRACE("a -ness word without its base word is noted and dropped");
    const auto r = inflection::inflect("darkness", Button::one);
    EXPECT_EQ(r.outcome, Outcome::stem_missing);
    EXPECT_EQ(writes(r), (std::vector<std::pair<OutFile, std::string>>{
                             {OutFile::not_found, "darkness dark not found\r\n"}}));
    const auto ly = inflection::inflect("slowly", Button::automatic);
    EXPECT_EQ(writes(ly), (std::vector<std::pair<OutFile, std::string>>{
                              {OutFile::not_found, "slowly slow not found\r\n"}}));
  }
  {
    // The same message goes to three files, with the extra line break in the output file. meow is
    // in b_en_bg, so a plural line is also offered, and its transcription is built from the base
    // word: [mi'au] becomes [mi'auz].
    SCOPED_TRACE("a definition that names neither a verb nor a noun");
    const auto r = inflection::inflect("meows", Button::automatic);
    EXPECT_EQ(r.outcome, Outcome::manual_fix);
    const std::string m = "meows meow  MANUAL FIX, definition found, but NEITHER V NOR N, W.. v the sound a cat makes\r\n";
    EXPECT_EQ(t8(r.message), m);
    EXPECT_EQ(writes(r), (std::vector<std::pair<OutFile, std::string>>{
                             {OutFile::no_v_n, m},
                             {OutFile::output, m + "\r\n"},
                             {OutFile::manual, m},
                             {OutFile::s_root_found, "meows [mi'auz] pl. of meow (M)\r\n"},
                             {OutFile::s_found_plus_missing, "meows [mi'auz] pl. of meow (M)\r\n"}}));
  }
  {
    // fish has no row in b_en_bg, so its plural line has no transcription and goes to the
    // s_root_missing file, while the clean file gets the base word alone. The combined file
    // receives the line in both this case and the one before.
    SCOPED_TRACE("a base word without a definition, missing from the dictionary");
    const auto r = inflection::inflect("fishes", Button::automatic);
    EXPECT_EQ(r.outcome, Outcome::manual_fix);
    EXPECT_TRUE(r.dispatch);
    const std::string m =
        "fishes fish  MANUAL FIX, FOUND in the engl2 dictionary, but no definition is available.\r\n";
    EXPECT_EQ(writes(r), (std::vector<std::pair<OutFile, std::string>>{
                             {OutFile::no_def, m},
                             {OutFile::output, m + "\r\n"},
                             {OutFile::manual, m},
                             {OutFile::s_root_missing, "fishes pl. of fish (M)\r\n"},
                             {OutFile::s_root_missing_clean, "fish\r\n"},
                             {OutFile::s_found_plus_missing, "fishes pl. of fish (M)\r\n"}}));
  }
  {
    SCOPED_TRACE("a \" v \" at the very start of the definition counts");
    const auto r = inflection::inflect("watches", Button::automatic);
    EXPECT_EQ(t8(r.entry), "watches 3rd of watch [BULK]");
  }
}

TEST_F(InflectionTest, LogNotesOfTheBaseWord) {
  const auto r = inflection::inflect("dogs", Button::automatic);
  std::vector<std::string> log;
  for (const auto& l : r.log) log.push_back(t8(l));
  // The first note records what the definition was found to be, v:0 and n:1 for dog, and the
  // second quotes the dictionary row. The order is part of the check.
  EXPECT_EQ(log, (std::vector<std::string>{"v:0, n:1, dog a n domestic canine\r\n", "dog [dog] n куче\r\n"}));
  const auto walked = inflection::inflect("walked", Button::automatic);
  // back() on an empty vector is undefined, so the test has to stop here if nothing was logged.
  ASSERT_FALSE(walked.log.empty());
  EXPECT_EQ(t8(walked.log.back()), "???????? walk not FOUND in the en_bg dictionary.\r\n");
}

TEST(InflectionTranscriptions, DerivedFromTheBaseWord) {
  using namespace inflection;
  // The result keeps the opening bracket and drops the closing one, so that an ending can be
  // added. [B] and [AUTO] are labels and give nothing, but "[ADJ x]" is accepted. The closing
  // bracket has to come after the opening one: in "] [x]" the first bracket is passed over.
  const std::pair<const char*, const char*> usable[] = {
      {"['kaind] adj мил", "['kaind"}, {"[B] x", ""}, {"[AUTO] x", ""}, {"[ADJ x] y", "[ADJ x"},
      {"no bracket", ""},              {"[open", ""}, {"] [x]", "[x"},
  };
  for (const auto& [value, t] : usable) EXPECT_EQ(usable_transcription(cp(value)), cp(t)) << value;
  // The last sound chooses the ending: t, Ћ and f take s, g takes z, and s, §, Є, ch and SH take
  // iz. The closing bracket is added here, since the input comes without one.
  const std::pair<const char*, const char*> plural[] = {
      {"[kєt", "[kєts]"}, {"[m©Ћ", "[m©Ћs]"},  {"[bєg", "[bєgz]"},   {"[kis", "[kisiz]"},
      {"[wi§", "[wi§iz]"}, {"[ru:Є", "[ru:Єiz]"}, {"[tЁ:ch", "[tЁ:chiz]"}, {"[fiSH", "[fiSHiz]"},
      {"[roof", "[roofs]"},
  };
  for (const auto& [t, out] : plural) EXPECT_EQ(plural_transcription(cp(t)), cp(out)) << t;
  // A stress mark is put after the bracket when there is none, so "[kaind" becomes "['kaindnis]",
  // while "['dЈentl" keeps the one it has. An empty transcription gives "[]" and not a lone
  // ending.
  EXPECT_EQ(ness_transcription("[kaind"), "['kaindnis]");
  EXPECT_EQ(ness_transcription(""), "[]");
  EXPECT_EQ(ly_transcription("['dЈentl"), "['dЈentli]");
  EXPECT_EQ(ly_transcription("[kwik"), "['kwikli]");
}

TEST(InflectionWord, FirstWordOfTheList) {
  // The word ends at the first blank or line break, whichever comes first, and an empty list gives
  // an empty word.
  EXPECT_EQ(inflection::first_word(u"walked some note\r\nnext\r\n"), u"walked");
  EXPECT_EQ(inflection::first_word(u"dogs\r\ncats here\r\n"), u"dogs");
  EXPECT_EQ(inflection::first_word(u""), u"");
}

}  // namespace
}  // namespace wb::entrytest
