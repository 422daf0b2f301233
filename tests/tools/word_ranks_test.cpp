#include "tools/start_folder/word_ranks.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "morphology/inflection_types.h"
#include "tests/morphology/morph_fixture.h"
#include "text/cp1251.h"
#include "tools/start_folder/lemma_induction.h"

namespace wb::start_folder {
namespace {

std::map<std::string, long> utf8_map(const std::unordered_map<std::string, long>& m) {
  std::map<std::string, long> out;
  for (const auto& [k, v] : m) out[cp1251::to_utf8(k)] = v;
  return out;
}

std::unordered_set<std::string> known_1251(std::initializer_list<const char*> utf8) {
  std::unordered_set<std::string> out;
  for (const char* w : utf8) out.insert(cp1251::from_utf8(w));
  return out;
}

// Words fold to lower case; a hyphenated word the list knows stays whole,
// one it does not know counts as its parts; runs with Latin letters or
// digits are no Bulgarian words.
TEST(WordCounts, CountsCyrillicWordsFolded) {
  const auto known = known_1251({"аз", "ти", "чета", "по-добре"});
  WordCounts c;
  count_words(cp1251::from_utf8("Аз чета, ти - АЗ! По-добре кон-ят word2 ABC бг3 -аз- \n"), c, &known);
  EXPECT_EQ(utf8_map(c.counts),
            (std::map<std::string, long>{{"аз", 3}, {"чета", 1}, {"ти", 1}, {"по-добре", 1},
                                         {"кон", 1}, {"ят", 1}}));
  EXPECT_EQ(c.tokens, 8);
}

TEST(WordCounts, WithoutAListHyphenatedWordsStayWhole) {
  WordCounts c;
  count_words(cp1251::from_utf8("кон-ят"), c);
  EXPECT_EQ(utf8_map(c.counts), (std::map<std::string, long>{{"кон-ят", 1}}));
}

// Only listed words get a rank; equal counts share one and the next rank
// skips their places.
TEST(WordRanks, FrequentFirstTiesShareARank) {
  WordCounts c;
  count_words(cp1251::from_utf8("и и и на на да се се не нещо"), c);
  const auto ranks = rank_words(c, known_1251({"и", "на", "да", "се", "не", "те"}));
  EXPECT_EQ(utf8_map(ranks), (std::map<std::string, long>{
                                 {"и", 1}, {"на", 2}, {"се", 2}, {"да", 4}, {"не", 4}}));
}

std::map<std::string, double> utf8_figures(const Frequencies& f) {
  std::map<std::string, double> out;
  for (const auto& [k, v] : f) out[cp1251::to_utf8(k)] = v;
  return out;
}

// Each source on one scale: counts over their total, positions by Zipf's
// estimate; merged, the geometric mean of the sources that show a word.
TEST(Frequencies, SourcesOnOneScale) {
  WordCounts c;
  count_words(cp1251::from_utf8("и и и на"), c);
  EXPECT_EQ(utf8_figures(counted_frequencies(c)),
            (std::map<std::string, double>{{"и", 750000.0}, {"на", 250000.0}}));
  EXPECT_EQ(utf8_figures(ordered_frequencies(cp1251::from_utf8("Да\r\n\nе\nда\nсе\n"))),
            (std::map<std::string, double>{
                {"да", kZipfTop}, {"е", kZipfTop / 2}, {"се", kZipfTop / 4}}));
  EXPECT_EQ(utf8_figures(json_count_frequencies(
                R"([{"word": "you", "count": 6}, {"word":"You","count":2},)"
                R"( {"count": 1, "word": "\u0430"}, {"word": "\u4e2d", "count": 1}])")),
            (std::map<std::string, double>{{"you", 8e6 / 10}, {"а", 1e6 / 10}}));
}

Frequencies utf8_keys(std::initializer_list<std::pair<const char*, double>> rows) {
  Frequencies out;
  for (const auto& [w, f] : rows) out[cp1251::from_utf8(w)] = f;
  return out;
}

// General sources combine by the geometric mean; a general source that
// does not show a word discounts it by how far the others over-represent
// it against its floor; the program messages speak only for words no
// general source shows, and then under the general floor.
TEST(Frequencies, NoOneSourceDecides) {
  const std::vector<FrequencySource> sources = {
      {"subtitles", utf8_keys({{"да", 100}, {"майка", 10}, {"хляб", 2}}), true},
      {"prose", utf8_keys({{"да", 400}, {"майка", 40}, {"смърт", 80}}), true},
      {"messages", utf8_keys({{"да", 900}, {"файл", 1000}, {"опция", 500}, {"майка", 1}}), false},
  };
  EXPECT_DOUBLE_EQ(general_floor(sources), 2);
  const Frequencies f = combine_frequencies(sources);
  struct Case {
    const char* word;
    double figure;
  } cases[] = {
      {"да", 200},                      // both general sources; the messages say nothing
      {"майка", 20},                    // the messages' 1 as little
      {"хляб", 2 / (1 + 2.0 / 40)},     // prose's floor is 40
      {"смърт", 80 / (1 + 80.0 / 2)},   // the subtitles' floor is 2
      {"файл", 1000 / (1 + 1000.0 / 2)},  // only the messages: under the lowest floor
      {"опция", 500 / (1 + 500.0 / 2)},
  };
  ASSERT_EQ(f.size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_DOUBLE_EQ(f.at(cp1251::from_utf8(c.word)), c.figure);
  }
  const auto ranks = rank_frequencies(f, known_1251({"да", "майка", "хляб", "смърт", "файл", "опция"}));
  EXPECT_EQ(utf8_map(ranks), (std::map<std::string, long>{{"да", 1}, {"майка", 2}, {"файл", 3}, {"опция", 4},
                                                          {"смърт", 5}, {"хляб", 6}}));
  // The table of the best-ranked words with their figures.
  EXPECT_EQ(rank_table("Bulgarian", sources, f, ranks, 3),
            "Bulgarian (figures per million running words)\n"
            " rank  word                  combined  subtitles  prose  messages\n"
            "    1  да                    200  100  400  900\n"
            "    2  майка                 20.0  10.0  40.0  1.00\n"
            "    3  файл                  2.00  -  -  1000\n");
  // Without sources of one kind or general ones.
  EXPECT_EQ(combine_frequencies({}).size(), 0u);
  EXPECT_DOUBLE_EQ(combine_frequencies({sources[2]}).at(cp1251::from_utf8("файл")), 1000);
}

TEST(Frequencies, MalformedCountsAreRefusedWithThePlace) {
  for (const char* bad : {"", "{}", R"([{"word": "a"}])", R"([{"word": "a", "count": }])",
                          R"([{"word": "a", "count": 1})"}) {
    SCOPED_TRACE(bad);
    try {
      json_count_frequencies(bad);
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("at byte"), std::string::npos) << e.what();
    }
  }
  EXPECT_TRUE(json_count_frequencies("[]").empty());
}

// Forms no source shows take a share of what their lemma's shown forms
// add up to; shown forms keep their own figure, unlisted forms get none,
// and an inherited figure never reaches the family's shown total.
TEST(Frequencies, UnseenFormsInheritFromTheirLemma) {
  const auto known = known_1251({"град", "града", "градът", "градове", "нов", "нова", "ново"});
  Frequencies f = {{cp1251::from_utf8("град"), 60.0}, {cp1251::from_utf8("града"), 20.0},
                   {cp1251::from_utf8("нов"), 8.0}};
  const std::vector<std::vector<std::string>> families = {
      {cp1251::from_utf8("град"), cp1251::from_utf8("града"), cp1251::from_utf8("градът"),
       cp1251::from_utf8("градове"), cp1251::from_utf8("градовете")},
      {cp1251::from_utf8("нов"), cp1251::from_utf8("нова"), cp1251::from_utf8("ново")},
      {cp1251::from_utf8("кон"), cp1251::from_utf8("коня")}};
  Frequencies bounded = f;
  inherit_frequencies(f, families, known);
  const double city = 80.0 * kInheritedShare / 4, fresh = 8.0 * kInheritedShare / 3;
  EXPECT_EQ(utf8_figures(f), (std::map<std::string, double>{{"град", 60.0},
                                                            {"града", 20.0},
                                                            {"градът", city},
                                                            {"градове", city},
                                                            {"нов", 8.0},
                                                            {"нова", fresh},
                                                            {"ново", fresh}}));
  // Ranks: the figures' order, listed words only, ties shared.
  EXPECT_EQ(utf8_map(rank_frequencies(f, known)),
            (std::map<std::string, long>{{"град", 1}, {"града", 2}, {"нов", 3}, {"градът", 4},
                                         {"градове", 4}, {"нова", 6}, {"ново", 6}}));
  // Under the general floor b, inherited figures stay below it: s / (1 + s / b).
  inherit_frequencies(bounded, families, known, 4.0);
  EXPECT_DOUBLE_EQ(bounded.at(cp1251::from_utf8("градът")), city / (1 + city / 4.0));
  EXPECT_DOUBLE_EQ(bounded.at(cp1251::from_utf8("нова")), fresh / (1 + fresh / 4.0));
  EXPECT_DOUBLE_EQ(bounded.at(cp1251::from_utf8("град")), 60.0);
  // A lemma's figure for its translations: what its shown forms add up to.
  const Frequencies totals = with_lemma_totals({{cp1251::from_utf8("град"), 60.0}, {cp1251::from_utf8("града"), 20.0},
                                                {cp1251::from_utf8("нова"), 8.0}},
                                               families);
  EXPECT_EQ(utf8_figures(totals), (std::map<std::string, double>{
                                      {"град", 80.0}, {"града", 20.0}, {"нов", 8.0}, {"нова", 8.0}}));
}

// A verb the list made imperfective whose partner in "-вам" the dictionary
// gives is perfective: the forms its perfective type lacks (унищожещ,
// опитащ: the present participle) inherit nothing unless text shows them.
// A verb of two syllables keeps them (строя, стрелям may be imperfective).
// A prefixed verb in -ам whose partner in -вам is a verb of the list loses
// them too (сритам, сритвам), unless it is another verb's partner
// (стряскам of стресна).
TEST(Frequencies, FormsAPerfectiveVerbHasNotInheritNothing) {
  morphtest::install_real_types();
  // A slot the imperfective type makes and the perfective one does not.
  const auto lacking_slot = [](const char* imperfective_code, const char* perfective_code) {
    const int imperfective = type_id_of_code(imperfective_code), perfective = type_id_of_code(perfective_code);
    if (imperfective < 0 || perfective < 0) return -1;
    for (int k = 0; k < fixed_suff_ct(imperfective); ++k)
      if (!ending_is_none(imperfective, k) && ending_flag(imperfective, k) != 2 &&
          (ending_is_none(perfective, k) || ending_flag(perfective, k) == 2))
        return k;
    return -1;
  };
  const int imperfective = type_id_of_code("176az"), slot = lacking_slot("176az", "176da");
  ASSERT_GE(slot, 0);
  std::string built;
  const auto form = [&](const char* lemma, int k) {
    EXPECT_TRUE(build_form(cp1251::from_utf8(lemma), imperfective, k, built)) << lemma << " " << k;
    return cp1251::to_lower(built);
  };
  const std::vector<InducedLemma> lemmas = {{cp1251::from_utf8("унищожа"), imperfective, 0, 0},
                                            {cp1251::from_utf8("отсроча"), imperfective, 0, 0},
                                            {cp1251::from_utf8("служа"), imperfective, 0, 0}};
  const std::unordered_map<std::string, long> none;
  const std::unordered_set<std::string> partners = {cp1251::from_utf8("унищожавам"), cp1251::from_utf8("отсрочвам"),
                                                     cp1251::from_utf8("служавам")};
  const std::string invented = form("унищожа", slot);
  EXPECT_TRUE(unborne_forms(lemmas, none, partners).count(invented)) << cp1251::to_utf8(invented);
  EXPECT_TRUE(unborne_forms(lemmas, none, partners).count(form("отсроча", slot)));  // the stem's partner
  EXPECT_FALSE(unborne_forms(lemmas, none, partners).count(form("унищожа", 0)));  // the present stays
  EXPECT_FALSE(unborne_forms(lemmas, none, partners).count(form("служа", slot)));   // two syllables
  EXPECT_FALSE(unborne_forms(lemmas, none, {}).count(invented));                    // no partner
  EXPECT_FALSE(unborne_forms(lemmas, {{invented, 3}}, partners).count(invented));    // text shows it
  // A verb in -ам, -ям and its partner in -вам.
  const int am = type_id_of_code("186az"), am_slot = lacking_slot("186az", "186da");
  ASSERT_GE(am_slot, 0);
  const auto am_form = [&](const char* lemma) {
    EXPECT_TRUE(build_form(cp1251::from_utf8(lemma), am, am_slot, built)) << lemma;
    return cp1251::to_lower(built);
  };
  const std::vector<InducedLemma> am_lemmas = {{cp1251::from_utf8("опитам"), am, 0, 0},
                                               {cp1251::from_utf8("прегледам"), am, 0, 0},
                                               {cp1251::from_utf8("стрелям"), am, 0, 0}};
  const std::unordered_set<std::string> am_partners = {cp1251::from_utf8("опитвам"), cp1251::from_utf8("преглеждам"),
                                                       cp1251::from_utf8("стрелвам")};
  const std::unordered_set<std::string> am_unborne = unborne_forms(am_lemmas, none, am_partners);
  EXPECT_TRUE(am_unborne.count(am_form("опитам")));
  EXPECT_TRUE(am_unborne.count(am_form("прегледам")));  // its stem made hushing
  EXPECT_FALSE(am_unborne.count(am_form("стрелям")));  // two syllables
  // A verb in -ам of a prefix and another verb, with a partner in -вам
  // among the verbs, though no translation gives it.
  std::vector<InducedLemma> prefixed;
  for (const char* verb : {"сритам", "ритам", "сритвам", "стряскам", "тряскам", "стрясквам", "стресна", "изпращам",
                           "пращам", "изпращвам", "разказвам", "казвам"})
    prefixed.push_back({cp1251::from_utf8(verb), am, 0, 0});
  const std::unordered_set<std::string> prefixed_unborne = unborne_forms(prefixed, none, {});
  EXPECT_TRUE(prefixed_unborne.count(am_form("сритам")));
  EXPECT_FALSE(prefixed_unborne.count(am_form("ритам")));      // no prefix
  EXPECT_FALSE(prefixed_unborne.count(am_form("стряскам")));   // the partner of стресна
  EXPECT_FALSE(prefixed_unborne.count(am_form("изпращам")));   // the partner of изпратя
  EXPECT_FALSE(prefixed_unborne.count(am_form("разказвам")));  // an imperfective in -вам
  EXPECT_FALSE(unborne_forms(prefixed, {{am_form("сритам"), 2}}, {}).count(am_form("сритам")));  // text shows it
}

// A group of a lemma's forms that running text shows none of, though the
// lemma's use and the group's share of its type's use predict it often
// (трябва many times, its present participle never, where the type's other
// verbs show theirs), is not borne out: its forms inherit nothing, unless
// a second list holds them or they are shown. A rare lemma's unshown
// forms, and a frequent one's group that text shows, inherit as before.
TEST(Frequencies, FormsRealTextShouldShowButDoesNotInheritNothing) {
  morphtest::install_real_types();
  const int verb = type_id_of_code("186az"), noun = type_id_of_code("41");
  std::string built;
  const auto form = [&](const char* lemma, int type, int slot) {
    EXPECT_TRUE(build_form(cp1251::from_utf8(lemma), type, slot, built)) << lemma << " " << slot;
    return cp1251::to_lower(built);
  };
  const std::vector<InducedLemma> lemmas = {{cp1251::from_utf8("трябвам"), verb, 0, 0},
                                            {cp1251::from_utf8("чакам"), verb, 0, 0},
                                            {cp1251::from_utf8("питам"), verb, 0, 0},
                                            {cp1251::from_utf8("къща"), noun, 0, 0}};
  std::unordered_map<std::string, long> counts = {
      {form("трябвам", verb, 2), 500},  // трябва
      {form("чакам", verb, 2), 40},    {form("чакам", verb, 47), 100},  // чака, чакащ
      {form("питам", verb, 0), 1},      // питам: rare, nothing predicted
      {form("къща", noun, 0), 300}};    // къща: its other forms are its group's
  const std::string participle = form("трябвам", verb, 48);
  const std::unordered_set<std::string> unborne = unborne_forms(lemmas, counts, {});
  EXPECT_TRUE(unborne.count(participle));
  EXPECT_TRUE(unborne.count(form("трябвам", verb, 47)));
  EXPECT_FALSE(unborne.count(form("трябвам", verb, 3)));   // the present: shown in трябва
  EXPECT_FALSE(unborne.count(form("чакам", verb, 48)));    // its group is shown
  EXPECT_FALSE(unborne.count(form("питам", verb, 48)));    // predicted under once
  EXPECT_FALSE(unborne.count(form("къща", noun, 3)));
  // The second list bears a form out.
  EXPECT_FALSE(unborne_forms(lemmas, counts, {participle}).count(participle));
  // inherit_frequencies passes the unborne forms over.
  const auto known = known_1251({"трябва", "трябвам"});
  Frequencies f = {{cp1251::from_utf8("трябва"), 900.0}};
  const std::vector<std::vector<std::string>> families = {
      {cp1251::from_utf8("трябвам"), cp1251::from_utf8("трябва"), participle}};
  std::unordered_set<std::string> listed = known;
  listed.insert(participle);
  const std::unordered_set<std::string> none = {participle};
  inherit_frequencies(f, families, listed, 0, &none);
  EXPECT_FALSE(f.count(participle));
  EXPECT_TRUE(f.count(cp1251::from_utf8("трябвам")));
  // The dictionary's words are its translations' words.
  const std::unordered_set<std::string> second = translation_words(
      cp1251::from_utf8("house [haus] n къща, къщите (the houses)\nmust [mast] v трябва\n"));
  for (const char* w : {"къща", "къщите", "трябва"}) EXPECT_TRUE(second.count(cp1251::from_utf8(w))) << w;
  EXPECT_FALSE(second.count(cp1251::from_utf8("house")));
}

// The words that begin a verb's translation and no other's.
TEST(Frequencies, VerbTranslationsAreTheVerbsOfVerbEntries) {
  const std::string list = cp1251::from_utf8(
      "foreknow [f'o:n'ou] v знам предварително (to have foreknowledge)\n"
      "mispronounce [m] v неправилно произнасям\n"
      "wrongly [r] adv неправилно\n"
      "I_know [ai n'ou] phraseologicalUnit аз знам\n"
      "read [ri:d] v чета, прочитам; разчитам\n");
  const std::unordered_set<std::string> verbs = verb_translations(list);
  std::set<std::string> got;
  for (const std::string& w : verbs) got.insert(cp1251::to_utf8(w));
  EXPECT_EQ(got, (std::set<std::string>{"знам", "чета", "прочитам", "разчитам"}));
}

// Invented forms get no rank through their lemma: a form of two lemmas
// (дума, the noun, is also a form of the verb думам) is the one's whose
// own forms are shown (думата), in equal parts where neither's are
// (корени); a word's two kinds (хиляда the noun and the numeral) and an
// adjective beside its adverb (ново) share theirs as one; and the slots a paradigm never generates
// (the articled imperfect participle срещнелото) are no family member.
TEST(Frequencies, SharedOrNeverGeneratedFormsInheritNothing) {
  const auto known = known_1251({"дума", "думата", "думи", "думам", "думаш", "думана", "хиляда", "хилядата",
                                 "хиляди", "нов", "нова", "ново", "корени", "корените", "кореня", "кореним"});
  Frequencies f = {{cp1251::from_utf8("дума"), 500.0}, {cp1251::from_utf8("думата"), 100.0},
                   {cp1251::from_utf8("хиляди"), 80.0}, {cp1251::from_utf8("ново"), 40.0},
                   {cp1251::from_utf8("корени"), 30.0}};
  const std::vector<std::vector<std::string>> families = {
      {cp1251::from_utf8("дума"), cp1251::from_utf8("думата"), cp1251::from_utf8("думи")},
      {cp1251::from_utf8("думам"), cp1251::from_utf8("думаш"), cp1251::from_utf8("дума"),
       cp1251::from_utf8("думана")},
      {cp1251::from_utf8("хиляда"), cp1251::from_utf8("хилядата"), cp1251::from_utf8("хиляди")},
      {cp1251::from_utf8("хиляда"), cp1251::from_utf8("хиляди")},
      // an adverb beside its adjective's neuter takes nothing from it
      {cp1251::from_utf8("нов"), cp1251::from_utf8("нова"), cp1251::from_utf8("ново")},
      {cp1251::from_utf8("ново")},
      // корени of корен and of кореня, neither with a shown form of its own
      {cp1251::from_utf8("корен"), cp1251::from_utf8("корени"), cp1251::from_utf8("корените")},
      {cp1251::from_utf8("кореня"), cp1251::from_utf8("кореним"), cp1251::from_utf8("корени")}};
  inherit_frequencies(f, families, known);
  EXPECT_EQ(utf8_figures(f), (std::map<std::string, double>{{"дума", 500.0},
                                                            {"думата", 100.0},
                                                            {"думи", 600.0 * kInheritedShare / 3},
                                                            {"хиляди", 80.0},
                                                            {"хиляда", 80.0 * kInheritedShare / 2},
                                                            {"хилядата", 80.0 * kInheritedShare / 3},
                                                            {"ново", 40.0},
                                                            {"нов", 40.0 * kInheritedShare / 3},
                                                            {"нова", 40.0 * kInheritedShare / 3},
                                                            {"корени", 30.0},
                                                            {"корените", 15.0 * kInheritedShare / 2},
                                                            {"кореня", 15.0 * kInheritedShare / 3},
                                                            {"кореним", 15.0 * kInheritedShare / 3}}));

  if (slab_id_bot.empty()) init_inflection_types();
  const std::vector<std::vector<std::string>> made =
      lemma_families({{cp1251::from_utf8("срещна"), type_id_of_code("152da"), 0, 0}});
  ASSERT_EQ(made.size(), 1u);
  std::set<std::string> forms;
  for (const std::string& w : made[0]) forms.insert(cp1251::to_utf8(w));
  for (const char* form : {"срещна", "срещнах", "срещнал", "срещналото", "срещнело"})
    EXPECT_TRUE(forms.count(form)) << form;
  for (const char* never : {"срещнелото", "срещнелия", "срещнещ"}) EXPECT_FALSE(forms.count(never)) << never;
}

TEST(OneWordTranslations, ItemsOfOneCyrillicWord) {
  const auto words = one_word_translations(cp1251::from_utf8(
      "village [v'ilidZ] n село (a small town)\r\n"
      "new adj # нов, нова година (of recent origin) # пресен\r\n"
      "x n [[крадец]] на добитък; жена\r\n"
      "nothing\r\n"));
  std::map<std::string, long> got;
  for (const std::string& w : words) got[cp1251::to_utf8(w)] = 1;
  EXPECT_EQ(got, (std::map<std::string, long>{{"село", 1}, {"нов", 1}, {"пресен", 1}, {"крадец", 1},
                                               {"жена", 1}}));
}

TEST(PoTranslations, KeepsTranslationsOnly) {
  const char* po =
      "# comment\n"
      "msgid \"\"\n"
      "msgstr \"\"\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
      "\n"
      "msgid \"File\"\n"
      "msgstr \"Файл\"\n"
      "\n"
      "msgid \"\"\n"
      "\"long \"\n"
      "\"text\"\n"
      "msgstr \"\"\n"
      "\"дълъг \"\n"
      "\"текст \\\"в кавички\\\"\\n\"\n"
      "\n"
      "msgctxt \"menu\"\n"
      "msgid \"one file\"\n"
      "msgid_plural \"%d files\"\n"
      "msgstr[0] \"един файл\"\n"
      "msgstr[1] \"%d файла\"\n"
      "\n"
      "msgid \"untranslated\"\n"
      "msgstr \"\"\n";
  EXPECT_EQ(po_translations(po),
            "Файл\n"
            "дълъг текст \"в кавички\"\n\n"
            "един файл\n%d файла\n");
}

}  // namespace
}  // namespace wb::start_folder
