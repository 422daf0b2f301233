#include "tools/start_folder/pack_words.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "morphology/inflection_types.h"
#include "text/cp1251.h"

namespace wb::start_folder {
namespace {

std::string pw(const char* utf8) { return cp1251::from_utf8(utf8); }

class PackWordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (slab_id_bot.empty()) init_inflection_types();
    for (const char* w : {"град", "града", "градът", "градове", "градовете", "стол", "стола", "столът", "столове",
                          "столовете", "плод", "плода", "плодът", "плодове", "плодовете", "файл", "жена", "жената", "жени",
                          "жените", "сестра", "сестрата", "сестри", "сестрите", "рак", "рака", "ракът"})
      known.insert(pw(w));
    for (const auto& [lemma, code] : {std::pair{"град", "1"}, {"стол", "1"}, {"плод", "1"}, {"рак", "1"},
                                      {"жена", "41a"}, {"сестра", "41a"}})
      lemmas.push_back({pw(lemma), type_id_of_code(code), 0, 0});
    // Masculine nouns: the base form is used most, then the short articled
    // form; the plural's forms least. Feminine nouns the other way round.
    shown = {{pw("град"), 60.0},  {pw("града"), 20.0},    {pw("градът"), 10.0},
             {pw("градове"), 5.0}, {pw("градовете"), 5.0}, {pw("стол"), 30.0},
             {pw("стола"), 10.0}, {pw("плод"), 40.0},       {pw("жени"), 30.0},
             {pw("жените"), 50.0}, {pw("жена"), 20.0}, {pw("жената"), 10.0},     {pw("сестра"), 8.0},
             {pw("файл"), 0.5}};
  }
  std::unordered_set<std::string> known;
  std::vector<InducedLemma> lemmas;
  Frequencies shown;
};

// A form no source shows takes its lemma's use times the share its slot
// takes of the use of the lemmas of its kind the sources show: the
// articled plural of a masculine noun little, a feminine noun's much. The
// forms of a lemma nothing shows (рак), forms the list lacks and forms
// the sources show get none.
TEST_F(PackWordsTest, UnshownFormsTakeTheirSlotsShareOfTheLemmasUse) {
  const SlotShares shares = slot_shares(shown, lemmas, known);
  double masculine = 0, feminine = 0;
  for (const auto& [slot, share] : shares) (slot.first == fixed_suff_ct(type_id_of_code("1")) ? masculine : feminine) += share;
  EXPECT_NEAR(masculine, 1.0, 1e-9);
  EXPECT_NEAR(feminine, 1.0, 1e-9);

  const Frequencies use = expected_use(shown, lemmas, known);
  // Masculine lemmas' use: 180 (град 100, стол 40, плод 40). A form of several
  // slots (плода: the short articled form and the count form) adds them up.
  const double fruit = 40.0;
  EXPECT_NEAR(use.at(pw("плода")), fruit * 30 / 180, 1e-9);
  EXPECT_NEAR(use.at(pw("плодът")), fruit * 10 / 180, 1e-9);
  EXPECT_NEAR(use.at(pw("плодовете")), fruit * 5 / 180, 1e-9);
  EXPECT_NEAR(use.at(pw("столовете")), 40.0 * 5 / 180, 1e-9);
  // Feminine lemmas' use: 118 (жена 110, сестра 8).
  EXPECT_NEAR(use.at(pw("сестрите")), 8.0 * 50 / 118, 1e-9);
  EXPECT_GT(use.at(pw("сестрите")), use.at(pw("сестрата")));
  for (const char* none : {"рак", "рака", "ракът", "град", "жените", "файл"})
    EXPECT_FALSE(use.count(pw(none))) << none;
}

// Kinds of text count alike: a word only the program messages show, but
// often, counts for as much as those messages read it, where the word
// list's combined figure puts it after a word the subtitles show rarely.
TEST_F(PackWordsTest, EachKindOfTextCountsAlike) {
  const std::vector<FrequencySource> sources = {{"subtitles", {{pw("град"), 600.0}, {pw("стол"), 4.0}}, true},
                                                {"messages", {{pw("файл"), 300.0}}, false}};
  const Frequencies mean = mean_frequencies(sources);
  EXPECT_GT(mean.at(pw("файл")), mean.at(pw("стол")));
  EXPECT_DOUBLE_EQ(mean.at(pw("град")), 300.0);
  const Frequencies combined = combine_frequencies(sources);
  EXPECT_LT(combined.at(pw("файл")), combined.at(pw("стол")));
}

// The order serves as many words of a text as the pack's bytes can: a
// word's use per letter of its clip, a predicted use weighing a small
// share of a shown one. Ties share a rank; words without either get none.
TEST_F(PackWordsTest, WordsComeByTheUseTheirClipServesPerByte) {
  const auto ranks = pack_ranks(shown, lemmas, known);
  std::map<std::string, long> r;
  for (const auto& [w, n] : ranks) r[cp1251::to_utf8(w)] = n;
  EXPECT_EQ(r.at("град"), 1);
  // плод (40, four letters) before жените (50, six).
  EXPECT_EQ(r.at("плод"), 2);
  EXPECT_EQ(r.at("жените"), 3);
  EXPECT_EQ(r.at("стол"), r.at("жени"));  // equal use, equal length
  // Equal use, longer word: later.
  EXPECT_LT(r.at("стола"), r.at("жената"));
  EXPECT_GT(pack_value(10.0, pw("ден")), pack_value(10.0, pw("денят")));
  // A predicted form of a well-used lemma comes after a word the sources
  // show rarely, and the forms' own order holds among them.
  EXPECT_GT(r.at("плода"), r.at("файл"));
  EXPECT_LT(r.at("плодът"), r.at("плодовете"));
  EXPECT_EQ(r.at("плодовете"), r.at("столовете"));  // equal values
  EXPECT_FALSE(r.count("рак"));
  EXPECT_FALSE(r.count("ракът"));
}

// A lemma no source shows takes the use of the English words it
// translates, to the scale of the lemmas both show, shared out by its
// slots: so a common word the Bulgarian texts happen to lack (рак
// "cancer", "crab") is in the pack's order, its forms as a masculine
// noun's are used.
TEST_F(PackWordsTest, ALemmaNoSourceShowsTakesTheUseOfWhatItTranslates) {
  const std::string list = pw("cancer n рак, карцином\ncrab n рак\ncity n град (голям), столица\nchair n стол\n");
  const Frequencies english = {{"cancer", 40.0}, {"crab", 10.0}, {"city", 200.0}, {"chair", 40.0}};
  const Frequencies translated = translated_use(list, english);
  EXPECT_DOUBLE_EQ(translated.at(pw("рак")), 40.0 / 2 + 10.0);
  EXPECT_DOUBLE_EQ(translated.at(pw("карцином")), 20.0);
  EXPECT_DOUBLE_EQ(translated.at(pw("град")), 100.0);
  EXPECT_FALSE(translated.count(pw("голям"))) << "a gloss in brackets is no translation";

  const PackEvidence e = pack_evidence(shown, lemmas, known, translated);
  // The lemmas both show: град 100 / 100, стол 40 / 40: the scale is 1.
  EXPECT_DOUBLE_EQ(e.scale, 1.0);
  const SlotShares shares = slot_shares(shown, lemmas, known);
  double base_share = 0;
  for (const auto& [slot, share] : shares)
    if (slot.first == fixed_suff_ct(type_id_of_code("1")) && slot.second == 0) base_share = share;
  EXPECT_NEAR(e.from_translation.at(pw("рак")), 30.0 * base_share, 1e-9);
  EXPECT_GT(e.from_translation.at(pw("ракът")), 0.0);
  EXPECT_FALSE(e.from_translation.count(pw("плода"))) << "a lemma the sources show keeps its own prediction";
  // The families the ranks made already give the same evidence.
  const auto families = lemma_families(lemmas);
  const PackEvidence given = pack_evidence(shown, lemmas, known, translated, &families);
  EXPECT_EQ(given.shown, e.shown);
  EXPECT_EQ(given.from_lemma, e.from_lemma);
  EXPECT_EQ(given.from_translation, e.from_translation);
  EXPECT_EQ(given.scale, e.scale);
  const auto ranks = pack_ranks(e);
  EXPECT_GT(ranks.at(pw("рак")), ranks.at(pw("сестра")));
  EXPECT_LT(ranks.at(pw("рак")), ranks.at(pw("ракът")));
}

}  // namespace
}  // namespace wb::start_folder
