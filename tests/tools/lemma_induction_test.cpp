#include "tools/start_folder/lemma_induction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/settings.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_verb.h"
#include "morphology/word_forms.h"
#include "tests/kit/data_builder.h"
#include "text/cp1251.h"
#include "tests/tools/start_fixture.h"

namespace wb::start_folder {
namespace {

std::vector<std::string> to_1251(const std::vector<std::string>& utf8) {
  std::vector<std::string> out;
  for (const std::string& w : utf8) out.push_back(cp1251::from_utf8(w));
  return out;
}

std::string as_utf8(const InductionResult& r) {
  return cp1251::to_utf8(lemma_lines(r.lemmas));
}

// The traditional classes of common words: nouns of each gender, an
// adjective, an imperfective and a perfective verb of one class, and a
// verbal noun beside its verb's participles. Forms of a
// better lemma make no lemma of their own (нова, ново, нови, чел, четен,
// писани), and кон has too few forms to be placed.
TEST(LemmaInduction, CommonWordsGetTheirClasses) {
  InductionResult r = induce_lemmas(to_1251(fixture::common_words()));
  EXPECT_EQ(as_utf8(r),
            "град 1\n"
            "дочета 145da\n"
            "жена 41a\n"
            "нов 76\n"
            "писане 71\n"
            "пиша 159az\n"
            "село 54\n"
            "чета 145az\n");
}

// A plural ends in a vowel: a word in a consonant beside its form with "те"
// is a verb's (the imperative дръж, дръжте; the aorist млях, мляхте), no
// noun without a singular; клещи, клещите is one.
TEST(LemmaInduction, VerbFormsInAConsonantAreNoPluralOnlyNouns) {
  const std::vector<InducedLemma> none;
  InductionOptions o;
  o.given = &none;  // the closed classes take given lemmas only, as in the start folder
  const InductionResult r = induce_lemmas(to_1251({"дръж", "дръжте", "млях", "мляхте", "клещи", "клещите"}), o);
  EXPECT_EQ(as_utf8(r), "клещи 75\n");
}

// Without the share of new forms, the participle would be a lemma of its own.
TEST(LemmaInduction, ShareOfNewFormsKeepsParticiplesOut) {
  InductionOptions any_two_new;
  any_two_new.min_new_share = 0;
  const std::string lines = as_utf8(induce_lemmas(to_1251(fixture::common_words()), any_two_new));
  EXPECT_NE(lines.find("писани 87\n"), std::string::npos) << lines;
}

// чела, челата, чели, челите and чело are all forms of the verb чета: no
// noun of its own, unless the word is known to be one; a known verb makes
// no noun.
TEST(LemmaInduction, AttestedNounsSurviveAVerbsForms) {
  const std::vector<std::string> words = to_1251(fixture::common_words());
  EXPECT_EQ(as_utf8(induce_lemmas(words)).find("чела "), std::string::npos);
  const std::unordered_set<std::string> attested = {cp1251::from_utf8("чела"),
                                                    cp1251::from_utf8("пиша")};
  InductionOptions with_attested;
  with_attested.attested = &attested;
  const std::string lines = as_utf8(induce_lemmas(words, with_attested));
  EXPECT_NE(lines.find("чела 41a\n"), std::string::npos) << lines;  // чело as its vocative
  EXPECT_EQ(lines.find("нова "), std::string::npos) << lines;
}

// Every form a type gives a lemma (UTF-8 in, 1251 out).
std::vector<std::string> forms_of(const char* lemma_utf8, const char* code) {
  init_inflection_types();
  const int id = type_id_of_code(code);
  std::vector<std::string> out;
  std::string form;
  for (int k = 0; k < fixed_suff_ct(id); ++k)
    if (!ending_is_none(id, k) && build_form(cp1251::from_utf8(lemma_utf8), id, k, form)) out.push_back(form);
  return out;
}

bool has_line(const InductionResult& r, const std::string& line) {
  return ("\n" + as_utf8(r)).find("\n" + line + "\n") != std::string::npos;
}

// The list holds the forms of both aspects of чуя (чуещ too); its
// imperfective partner чувам, when a dictionary gives it, makes it
// perfective. A partner that is no translation proves nothing, and neither
// does a "-вам" after a consonant (следя, следвам).
TEST(LemmaInduction, ImperfectivePartnerMakesAVerbPerfective) {
  std::vector<std::string> words = forms_of("чуя", "163az");
  for (const char* lemma : {"чувам", "следвам"})
    for (const std::string& f : forms_of(lemma, "186az")) words.push_back(f);
  for (const std::string& f : forms_of("следя", "174az")) words.push_back(f);
  const std::unordered_set<std::string> attested = {cp1251::from_utf8("чувам"),
                                                    cp1251::from_utf8("следвам")};
  InductionOptions with_partner;
  with_partner.attested = &attested;
  const InductionResult r = induce_lemmas(words, with_partner);
  EXPECT_TRUE(has_line(r, "чуя 163da")) << as_utf8(r);
  EXPECT_TRUE(has_line(r, "следя 174az")) << as_utf8(r);
  const InductionResult plain = induce_lemmas(words);
  EXPECT_TRUE(has_line(plain, "чуя 163az")) << as_utf8(plain);
}

// A list that holds every form of both variants (the passive participle
// тичан, the present participle купещ) cannot tell transitivity or aspect:
// the hand-written sets do, and only for their own words.
TEST(LemmaInduction, VerbSetsChooseTheVariantTheListCannot) {
  std::vector<std::string> words = forms_of("тичам", "186az");
  for (const std::string& f : forms_of("купя", "173az")) words.push_back(f);
  for (const std::string& f : forms_of("чакам", "186az")) words.push_back(f);
  const InductionResult plain = induce_lemmas(words);
  EXPECT_TRUE(has_line(plain, "тичам 186az")) << as_utf8(plain);
  EXPECT_TRUE(has_line(plain, "купя 173az")) << as_utf8(plain);
  const std::unordered_set<std::string> intransitive = {cp1251::from_utf8("тичам"), cp1251::from_utf8("купя")};
  const std::unordered_set<std::string> perfective = {cp1251::from_utf8("купя")};
  InductionOptions with_sets;
  with_sets.intransitive = &intransitive;
  with_sets.perfective = &perfective;
  const InductionResult r = induce_lemmas(words, with_sets);
  EXPECT_TRUE(has_line(r, "тичам 186az_")) << as_utf8(r);
  EXPECT_TRUE(has_line(r, "купя 173da_")) << as_utf8(r);  // both marks
  EXPECT_TRUE(has_line(r, "чакам 186az")) << as_utf8(r);
  EXPECT_EQ(r.lemmas.size(), plain.lemmas.size());
}

// A lemma with its type fixed by hand: the word takes that type although
// the list, holding wrong forms too (вървил beside вървял), fits another;
// the wrong forms make no lemmas of their own, nor do forms the type keeps
// without generating them (вървян); the word's homograph of
// another kind is still found (видим beside видя); a fixed word the list
// lacks is a lemma all the same.
TEST(LemmaInduction, FixedLemmasTakeTheirTypes) {
  std::vector<std::string> words = forms_of("вървя", "173az");
  for (const std::string& f : forms_of("вървя", "177az_")) words.push_back(f);
  for (const std::string& f : forms_of("видя", "147")) words.push_back(f);
  for (const std::string& f : forms_of("видим", "76")) words.push_back(f);
  const InductionResult plain = induce_lemmas(words);
  EXPECT_FALSE(has_line(plain, "вървя 177az_")) << as_utf8(plain);
  std::vector<InducedLemma> fixed;
  for (auto [lemma, code] : {std::pair{"вървя", "177az_"}, {"видя", "147"}, {"суша", "176az"}})
    fixed.push_back({cp1251::from_utf8(lemma), type_id_of_code(code), 0, 0});
  InductionOptions with_fixed;
  with_fixed.fixed = &fixed;
  const InductionResult r = induce_lemmas(words, with_fixed);
  EXPECT_EQ(as_utf8(r), "видим 76\nвидя 147\nвървя 177az_\nсуша 176az\n");
}

// A verb no one type conjugates, given twice by hand: the list holds the
// present of уча (отбележиш, отбележи) with the aorist of режа
// (отбелязах). The word takes both tables, so its present 3rd person is a
// present form beside the imperative, as the imperative check asks; with
// the first table alone отбележи is an imperative only.
TEST(LemmaInduction, AVerbGivenTwiceTakesBothTables) {
  std::vector<std::string> words = to_1251(fixture::common_words());
  for (const std::string& f : forms_of("отбележа", "153da")) words.push_back(f);
  for (const char* f : {"отбележиш", "отбележим", "отбележите"}) words.push_back(cp1251::from_utf8(f));
  const auto lines_with = [&](std::vector<std::pair<const char*, const char*>> given) {
    std::vector<InducedLemma> fixed;
    for (auto [lemma, code] : given) fixed.push_back({cp1251::from_utf8(lemma), type_id_of_code(code), 0, 0});
    InductionOptions options;
    options.fixed = &fixed;
    return induce_lemmas(words, options);
  };
  const InductionResult one = lines_with({{"отбележа", "153da"}});
  const InductionResult two = lines_with({{"отбележа", "153da"}, {"отбележа", "176da_"}});
  EXPECT_TRUE(has_line(one, "отбележа 153da")) << as_utf8(one);
  EXPECT_FALSE(has_line(one, "отбележа 176da_")) << as_utf8(one);
  EXPECT_TRUE(has_line(two, "отбележа 153da")) << as_utf8(two);
  EXPECT_TRUE(has_line(two, "отбележа 176da_")) << as_utf8(two);
  EXPECT_EQ(two.lemmas.size(), one.lemmas.size() + 1);
  EXPECT_EQ(two.explained, one.explained + 3);  // отбележиш, отбележим, отбележите

  const std::string imperative = cp1251::from_utf8("отбележи");
  for (const InductionResult* r : {&one, &two}) {
    testkit::DataBuilder d;
    d.write_settings();
    init_settings(d.start_dir());
    d.raw("alt/bgtypes2/_a2.txt", make_lemma_file_a2(lemma_lines(r->lemmas)));
    ASSERT_GT(load_bgmul(d.alt_dir()), 0);
    EXPECT_EQ(TypeVerbImperativeOnly(imperative.c_str()), r == &one ? 1 : 0) << as_utf8(*r);
    EXPECT_EQ(TypeVerbImperativeOnly(cp1251::from_utf8("отбележете").c_str()), 0);  // a present of 153 too
    reset_bgmul();
  }
}

// небе's two plurals are both in the list, so the list cannot choose
// between the classes; the one whose forms occur in running text wins,
// whatever the menus say.
TEST(LemmaInduction, RunningTextSettlesClassesTheListCannot) {
  std::vector<std::string> words = forms_of("небе", "65");
  for (const std::string& f : forms_of("небе", "70")) words.push_back(f);
  const InductionResult plain = induce_lemmas(words);
  EXPECT_TRUE(has_line(plain, "небе 65")) << as_utf8(plain);
  const std::unordered_map<std::string, long> counts = {{cp1251::from_utf8("небеса"), 2},
                                                        {cp1251::from_utf8("небе"), 9}};
  InductionOptions with_counts;
  with_counts.counts = &counts;
  const InductionResult r = induce_lemmas(words, with_counts);
  EXPECT_TRUE(has_line(r, "небе 70")) << as_utf8(r);
  EXPECT_FALSE(has_line(r, "небе 65")) << as_utf8(r);
}

TEST(LemmaInduction, ResultDoesNotDependOnInputOrderOrDuplicates) {
  std::vector<std::string> words = to_1251(fixture::common_words());
  const std::string first = lemma_lines(induce_lemmas(words).lemmas);
  std::mt19937 rng(7);
  std::shuffle(words.begin(), words.end(), rng);
  words.push_back(words.front());
  EXPECT_EQ(lemma_lines(induce_lemmas(words).lemmas), first);
}

// Counts: every distinct word (folded) once; explained are the forms of
// the chosen lemmas that the list holds.
TEST(LemmaInduction, CountsWordsAndExplainedForms) {
  std::vector<std::string> words = to_1251({"град", "града", "градът", "градове", "градовете",
                                            "Град", "и", "кон"});
  InductionResult r = induce_lemmas(words);
  EXPECT_EQ(as_utf8(r), "град 1\n");
  EXPECT_EQ(r.words, 7);
  EXPECT_EQ(r.explained, 5);
  ASSERT_EQ(r.lemmas.size(), 1u);
  EXPECT_EQ(r.lemmas[0].found, 5);
  EXPECT_EQ(r.lemmas[0].forms, 5);
}

// The fit threshold and the narrowest fitting class: with its plural
// missing, a noun fits the class without a plural; with most forms
// missing it fits none; a word with a capital is no lemma.
TEST(LemmaInduction, ThresholdsDecideTheFit) {
  struct Case {
    std::vector<std::string> words;
    InductionOptions options;
    std::string expected;
  };
  const Case cases[] = {
      {{"жена", "жената", "жени", "жените"}, {}, "жена 41\n"},
      {{"жена", "жената"}, {}, "жена 42\n"},
      {{"град", "града", "градове"}, {}, ""},
      {{"град", "града", "градове"}, {0.6, 2, 2, 0.5}, "град 1\n"},
      {{"жена", "жената", "жени", "жените"}, {0.85, 2, 5, 0.5}, ""},  // too few new forms
      {{"Жена", "Жената"}, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected + " from " + std::to_string(c.words.size()) + " words");
    EXPECT_EQ(as_utf8(induce_lemmas(to_1251(c.words), c.options)), c.expected);
  }
}

TEST(LemmaInduction, EmptyListGivesNothing) {
  InductionResult r = induce_lemmas({});
  EXPECT_TRUE(r.lemmas.empty());
  EXPECT_EQ(r.words, 0);
  EXPECT_EQ(lemma_lines(r.lemmas), "");
}

// Forms (UTF-8) folded to 1251 with a figure each.
std::unordered_map<std::string, double> figures_of(std::initializer_list<std::pair<const char*, double>> utf8) {
  std::unordered_map<std::string, double> out;
  for (const auto& [w, v] : utf8) out[cp1251::from_utf8(w)] = v;
  return out;
}

// реша "decide" (решиш, реших, решил) and реша "comb" (решеш, ресах,
// ресал): the list holds every form of both. The table whose forms the
// rank sources show more is the verb's, and its past forms are its own:
// реших and решихте make no plural-only noun, and the other table's past
// forms no lemmas either.
TEST(LemmaInduction, AHomographVerbTakesTheTableTheRankSourcesShow) {
  std::vector<std::string> words = forms_of("реша", "1761da");
  for (const std::string& f : forms_of("реша", "159da")) words.push_back(f);
  const auto decide = figures_of({{"реши", 300}, {"решил", 40}, {"реших", 20}, {"реша", 10}});
  const auto comb = figures_of({{"ресах", 3}, {"реса", 2}, {"реша", 10}});
  const std::unordered_set<std::string> perfective = {cp1251::from_utf8("реша")};
  InductionOptions by_decide, by_comb;
  by_decide.figures = &decide;
  by_comb.figures = &comb;
  by_decide.perfective = by_comb.perfective = &perfective;
  for (const auto& [options, table] : {std::pair{&by_decide, "1761da"}, std::pair{&by_comb, "159da"}}) {
    SCOPED_TRACE(table);
    const InductionResult r = induce_lemmas(words, *options);
    std::vector<std::string> verbs, others;
    for (const InducedLemma& l : r.lemmas)
      (ascii_verb[l.type] ? verbs : others).push_back(cp1251::to_utf8(l.lemma) + " " + kTypeCodes[size_t(l.type)]);
    // 1761da and 176da make the same forms: the menus' class is taken.
    const std::string expected = std::string("реша ") + (std::string(table) == "1761da" ? "176da" : table);
    EXPECT_EQ(verbs, std::vector<std::string>{expected}) << as_utf8(r);
  }
  const std::string lines = as_utf8(induce_lemmas(words, by_decide));
  // Nor do the past forms of the table not taken (ресах, ресал, ресан).
  for (const char* past : {"реших ", "решил ", "ресах ", "ресал ", "ресан "})
    EXPECT_EQ(lines.find(past), std::string::npos) << lines;
}

// държа (държиш, държах, държал) beside държам (държаш, държах, държал):
// their past forms are one, so държа has few new forms but a present
// tense of its own, and is a verb; its present forms make no noun
// (държи, държите).
TEST(LemmaInduction, AVerbWhosePastAnotherVerbHasKeepsItsPresent) {
  std::vector<std::string> words = forms_of("държам", "186az");
  for (const std::string& f : forms_of("държа", "178az"))
    if (f != cp1251::from_utf8("държете")) words.push_back(f);  // the imperative is дръжте
  const InductionResult r = induce_lemmas(words);
  EXPECT_TRUE(has_line(r, "държам 186az")) << as_utf8(r);
  EXPECT_TRUE(has_line(r, "държа 178az")) << as_utf8(r);
  EXPECT_EQ(as_utf8(r).find("държи "), std::string::npos) << as_utf8(r);
}

}  // namespace
}  // namespace wb::start_folder
