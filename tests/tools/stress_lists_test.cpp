// The stress lists made from the stressed words of an English-Bulgarian
// dictionary: reading the marks as the dictionary prints them, where each
// word goes, and that the folder then stresses every word as printed.
#include "tools/start_folder/stress_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "foundation/list_reader.h"
#include "foundation/list_tables.h"
#include "stress/stress_sets.h"
#include "tests/kit/real_folder.h"
#include "tests/stress/stress_fixture.h"
#include "text/cp1251.h"

namespace wb::start_folder {
namespace {

using stresstest::u8;

std::vector<std::pair<std::string, std::vector<std::string>>> utf8(const std::vector<DictionaryStress>& words) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  for (const DictionaryStress& w : words) {
    std::vector<std::string> s;
    for (const std::string& x : w.spellings) s.push_back(u8(x));
    out.push_back({u8(w.word), s});
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> utf8(const std::vector<ListEntry>& list) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& [k, v] : list) out.push_back({u8(k), u8(v)});
  return out;
}

TEST(DictionaryStresses, EveryWayTheDictionaryMarksAStress) {
  const std::string dict =
      "book /bʊk/ <n>\n"
      "кни́га, кни́ги\n"             // the acute after the vowel
      "a written work\n"
      "word <n>\n"
      "бъ̀лгарско, предизвѝкам\n"     // the grave, and a vowel with it built in
      "lower <adj>\n"
      "по́-до́лен, кни́га\n"          // a mark per part; a word printed again
      "May <pn>\n"
      "Ма́я, мая́, МА́Я\n"           // two stresses; spellings apart only in case are one
      "her <pron>\n"
      "ѝ, дума, отл́ичен, ӂа́р\n";  // the pronoun, no mark, a mark after a consonant, a letter 1251 lacks
  StressReadCounts counts;
  const auto words = dictionary_stresses(dict, &counts);
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"книга", {"кн`ига"}},
      {"книги", {"кн`иги"}},
      {"българско", {"б`ългарско"}},
      {"предизвикам", {"предизв`икам"}},
      {"по-долен", {"п`о-д`олен"}},
      {"Мая", {"М`ая", "ма`я"}},
  };
  EXPECT_EQ(utf8(words), expected);
  EXPECT_EQ(counts.marked, 9);
  EXPECT_EQ(counts.mark_not_on_vowel, 1);
  EXPECT_EQ(counts.not_1251, 1);
  EXPECT_EQ(stressed_vowels(cp1251::from_utf8("п`о-д`олен")), (std::vector<int>{1, 2}));
}

// The part of speech of the entry a word is printed under counts where the
// word is a translation alone; a name is a word printed alone with a
// capital.
TEST(DictionaryStresses, ThePartsOfSpeechAWordIsPrintedUnder) {
  const auto words = dictionary_stresses(
      "lie /laɪ/ <n>\n1. лъжа́, лъжа\nan untruth\n"
      "lie /laɪ/ <v>\nлъжа́\n"
      "lawn //lɔːn// <n>\n3. мора́ва, тре́вна пло́щ\n"
      "Moravia <pn>\nМора́вия\n"
      "Inner Mongolia <pn>\nВътре́шна Монго́лия\n"
      "here <adv>\nту́к\n");
  std::vector<std::pair<std::string, unsigned>> got;
  for (const DictionaryStress& w : words) got.push_back({u8(w.word), w.printed_as});
  const std::vector<std::pair<std::string, unsigned>> expected = {
      {"лъжа", kPrintedNoun | kPrintedVerb}, {"морава", kPrintedNoun},
      {"тревна", kPrintedOther},            {"площ", kPrintedOther},
      {"Моравия", kPrintedOther | kPrintedName}, {"Вътрешна", kPrintedOther},
      {"Монголия", kPrintedOther},          {"тук", kPrintedOther}};
  EXPECT_EQ(got, expected);
}

// What the stress check counts as the dictionary's stress: the vowel each
// hyphen part marks; a one-vowel part's own mark (по-, най-) is no miss, a
// mark on a part of more vowels, a mark missing or misplaced is.
TEST(StressAgrees, PartByPartWithOneVowelPartsFree) {
  const struct {
    const char* said;
    const char* printed;
    bool agrees;
  } cases[] = {
      {"кн`ига", "кн`ига", true},
      {"книг`а", "кн`ига", false},
      {"книга", "кн`ига", false},             // no stress at all
      {"кн`игЪ", "кн`ига", true},             // respelt, the same vowels
      {"н`ай-м`алко", "най-м`алко", true},    // по-, най- stressed as they are
      {"п`о-д`олен", "п`о-д`олен", true},
      {"по-д`олен", "п`о-д`олен", false},     // a mark the dictionary prints is missing
      {"н`ай-малк`о", "най-м`алко", false},
      {"б`алто-слав`янски", "б`алто-слав`янски", true},
      {"балто-слав`янски", "б`алто-слав`янски", false},
      {"г`орно-алт`айск", "Горно-Алт`айск", false},  // a part of two vowels the dictionary leaves unmarked
      {"к`у-кл`укс-кл'ан", "Ку-клукс-кл`ан", false},  // the main stress only half
      {"к`у-кл`укс-кл`ан", "Ку-клукс-кл`ан", true},
      {"`ав-ав", "ав-`ав", false},
      {"киловатч`ас", "килов`атч`ас", false},  // parts that do not pair up: compared whole
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.said) + " / " + c.printed);
    EXPECT_EQ(stress_agrees(cp1251::from_utf8(c.said), cp1251::from_utf8(c.printed)), c.agrees);
  }
}

// Running text is stressed phrase by phrase as the phrase exporter cuts it:
// a slash or a stop parts two words the stresser would take as one.
TEST(ProsePhrases, CutAtEveryMarkButBlanksHyphensAndStresses) {
  const auto phrases = [](const char* line) {
    std::vector<std::string> out;
    for (const std::string& p : prose_phrases(cp1251::from_utf8(line))) out.push_back(u8(p));
    return out;
  };
  using Phrases = std::vector<std::string>;
  EXPECT_EQ(phrases("за да пуснете/спрете правописната проверка"),
            (Phrases{"за да пуснете", "спрете правописната проверка"}));
  EXPECT_EQ(phrases("Може да го спрете сега, да го отворите. Край!"),
            (Phrases{"Може да го спрете сега", "да го отворите", "Край"}));
  EXPECT_EQ(phrases("по-добре с`ега 2 пъти (Firefox)"), (Phrases{"по-добре с`ега 2 пъти", "Firefox"}));
  EXPECT_EQ(phrases(" — ... "), Phrases{});
}

// The lemmas of the word-form dictionary, and a dictionary that prints the
// lemma жена, only a form of книга, a form of жена the paradigm stresses
// otherwise, the one-vowel град, an unknown word and one with two stresses.
class StressListsTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("жена 41a\nкнига 41\nград 1\n", {});
    words_ = dictionary_stresses(
        "woman жена́\nbooks кни́ги\nwomen же́ни\ncity гра́д\nhippo хипопота́м\nMay Ма́я, мая́\n");
  }
  std::vector<DictionaryStress> words_;
};

TEST_F(StressListsTest, EachWordGoesWhereTheFolderLooksForIt) {
  StressListCounts counts;
  const StressLists lists = make_stress_lists(words_, {}, &counts);
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(utf8(lists.lemma), (Pairs{{"жена_41a", "жен`а"}}));
  EXPECT_EQ(utf8(lists.inferred), (Pairs{{"книга_41", "кн`ига"}}));
  EXPECT_EQ(utf8(lists.prefer), (Pairs{{"жени", "ж`ени"}}));  // the paradigm gives жен`и
  EXPECT_EQ(utf8(lists.single), (Pairs{{"хипопотам", "хипопот`ам"}, {"Мая", "М`ая"}}));
  EXPECT_EQ(utf8(lists.bulk), (Pairs{{"Мая", "М`а`я"}}));
  EXPECT_EQ(counts.words, 6);
  EXPECT_EQ(counts.lemmas, 2);  // жена and град (no entry: its only vowel)
  EXPECT_EQ(counts.forms, 2);
  EXPECT_EQ(counts.unknown, 2);
  EXPECT_EQ(counts.inferred, 1);
  EXPECT_EQ(counts.prefer, 1);
  EXPECT_EQ(counts.variable, 1);
  // The other lemmas of the fixture's word forms get a guessed stress.
  EXPECT_EQ(list_pairs(lists), long(6 + lists.guessed.size() + lists.unmade.size()));
  // The rows the work used are left as they were.
  EXPECT_EQ(b_glob[list_tables::b_list_row("b_stress_file3")].count, 0);
}

TEST_F(StressListsTest, TheFolderThenStressesEveryWordAsPrintedAndHeldOutWordsAreLeftOut) {
  {
    const InstalledStressLists installed(make_stress_lists(words_));
    for (const DictionaryStress& w : words_) {
      char preferred[64] = {};
      get_preferred_stress(w.word.c_str(), preferred);
      SCOPED_TRACE(u8(w.word) + " -> " + u8(preferred));
      EXPECT_TRUE(std::find(w.spellings.begin(), w.spellings.end(), std::string(preferred)) != w.spellings.end());
    }
    // The lemma's other forms follow it.
    char preferred[64] = {};
    get_preferred_stress(cp1251::from_utf8("книгата").c_str(), preferred);
    EXPECT_EQ(u8(preferred), "кн`игата");
  }
  EXPECT_EQ(b_glob[list_tables::b_list_row("b_S_single")].count, 0);  // the rows come back
  const StressLists without = make_stress_lists(words_, {cp1251::from_utf8("хипопотам"), cp1251::from_utf8("жени")});
  EXPECT_EQ(utf8(without.single), (std::vector<std::pair<std::string, std::string>>{{"Мая", "М`ая"}}));
  EXPECT_TRUE(without.prefer.empty());
}

// A kept stress of the reviewed table that the lists no longer give is
// named with its line; one they give, a correction, and a form are not.
TEST_F(StressListsTest, AKeptStressTheListsNoLongerGiveIsNamed) {
  const std::vector<ReviewedStress> reviewed = read_reviewed_stress(
      "жена noun ж`ена kept: the review's\nкнига noun кн`ига kept: as printed\n"
      "град noun гр`ад kept: one vowel\nжени form ж`ени kept: a form\n",
      "reviewed.txt");
  const StressLists lists = make_stress_lists(words_);
  EXPECT_EQ(kept_drift(reviewed, lists), std::vector<std::string>{"1: ж`ена kept, the lists give жен`а"});
}

// A type code may end in '_' or hold one (178da_, 186az_no): the key's
// lemma ends at its first '_', so such a verb's kept stress is checked too.
TEST(KeptDrift, AVerbWhoseTypeCodeHoldsAnUnderscoreIsChecked) {
  const std::vector<ReviewedStress> reviewed = read_reviewed_stress(
      "прозвуча verb прозвуч`а kept: as звуча\nзвуча verb звуч`а kept: as printed\n", "reviewed.txt");
  StressLists lists;
  lists.guessed = {{cp1251::from_utf8("прозвуча_178da_"), cp1251::from_utf8("прозв`уча")},
                   {cp1251::from_utf8("звуча_178da_"), cp1251::from_utf8("звуч`а")}};
  lists.inferred = {lists.guessed[0]};  // named once though two lists hold it
  EXPECT_EQ(kept_drift(reviewed, lists), std::vector<std::string>{"1: прозвуч`а kept, the lists give прозв`уча"});
  EXPECT_EQ(lemma_key_cut("прозвуча_186az_no"), std::string_view("прозвуча").size());
}

// A form printed as another word of the same spelling lends its lemma no
// stress: a noun's translation is no adjective's or verb's form (мора́ва
// "lawn", беси́ло "gallows"), a name none of a lemma written small
// (Мора́вия); in a phrase or under an adjective's entry it is.
class PrintedAsTest : public stresstest::StressFixture {
 protected:
  void SetUp() override { load("морав 76\nбеся 173az\nзелен 76\nлъжа 41\nлъжа 157az\n", {}); }
};

TEST_F(PrintedAsTest, OnlyFormsPrintedAsTheirOwnPartOfSpeechVote) {
  const std::vector<DictionaryStress> words = dictionary_stresses(
      "lawn <n>\nмора́ва\ngallows <n>\nбеси́ло\nMoravia <pn>\nМора́вия\n"
      "green <adj>\nзеле́на\ngreenery <n>\nзеле́ни площи\n");
  const StressLists lists = make_stress_lists(words);
  EXPECT_EQ(utf8(lists.inferred), (std::vector<std::pair<std::string, std::string>>{{"зелен_76", "зел`ен"}}));
  // Given an adjective's entry, мора́ва would have been the adjective's.
  const StressLists adjective = make_stress_lists(dictionary_stresses("purple <adj>\nмора́ва\n"));
  EXPECT_EQ(utf8(adjective.inferred), (std::vector<std::pair<std::string, std::string>>{{"морав_76", "мор`ав"}}));
}

TEST_F(PrintedAsTest, ALemmaPrintedAsOnePartOfSpeechStressesThatReadingOnly) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(utf8(make_stress_lists(dictionary_stresses("lie <n>\nлъжа́\n")).lemma), (Pairs{{"лъжа_41", "лъж`а"}}));
  EXPECT_EQ(utf8(make_stress_lists(dictionary_stresses("lie <v>\nлъ́жа\n")).lemma), (Pairs{{"лъжа_157az", "л`ъжа"}}));
  // Printed under both, or under neither, the stress goes to every reading.
  EXPECT_EQ(utf8(make_stress_lists(dictionary_stresses("lie <n>\nлъжа́\nlie <v>\nлъжа́\n")).lemma),
            (Pairs{{"лъжа_41", "лъж`а"}, {"лъжа_157az", "лъж`а"}}));
  EXPECT_EQ(utf8(make_stress_lists(dictionary_stresses("lie <adv>\nлъжа́\n")).lemma),
            (Pairs{{"лъжа_41", "лъж`а"}, {"лъжа_157az", "лъж`а"}}));
}

// Lemmas the dictionary leaves unstressed take the stress its stressed
// lemmas of their class and ending take, and the listed words no lemma
// makes that of the stressed words and forms sharing their ending.
class GuessedStressTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("пиша 159az\nнапиша 159az\nзапиша 159az\nтетрадка 41\nмежду 192\n",
         {{"b_bulgarian", {{"лодките", "1"}, {"напиша", "2"}, {"между", "3"}, {"нещо", "4"}}}});
    words_ = dictionary_stresses("write пи́ша\nwrite down запи́ша\nnotebook тетра́дка\nsomething не́що\n");
  }
  std::vector<DictionaryStress> words_;
};

TEST_F(GuessedStressTest, EveryLemmaAndListedWordGetsAStressButTheUnstressedOnes) {
  StressListCounts counts;
  const StressLists lists = make_stress_lists(words_, {}, &counts);
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // напиша as пиша and запиша; of the fixture's other lemmas, those
  // the dictionary stresses and между (left unstressed) get none.
  const Pairs guessed = utf8(lists.guessed);
  EXPECT_NE(std::find(guessed.begin(), guessed.end(), std::pair<std::string, std::string>{"напиша_159az", "нап`иша"}),
            guessed.end());
  for (const auto& [key, value] : guessed)
    for (const char* no : {"пиша_", "запиша_", "тетрадка_", "между_"}) EXPECT_NE(key.rfind(no, 0), 0u) << key;
  // лодките as тетрадките, a form of the stressed тетрадка; нещо is the
  // dictionary's own.
  EXPECT_EQ(utf8(lists.unmade), (Pairs{{"лодките", "л`одките"}}));
  EXPECT_EQ(counts.guessed, long(guessed.size()));
  EXPECT_EQ(counts.unmade, 1);

  // The folder then stresses their forms, and the guess stays out of the
  // lemmas the dictionary stresses.
  const InstalledStressLists installed(lists);
  for (auto [word, stressed] : {std::pair{"напишеш", "нап`ишеш"}, {"пишеш", "п`ишеш"}, {"лодките", "л`одките"}}) {
    char preferred[64] = {};
    get_preferred_stress(cp1251::from_utf8(word).c_str(), preferred);
    EXPECT_EQ(u8(preferred), stressed) << word;
  }
}

// The guessed lemmas weigh the second opinion beside their endings as far
// as it named the stressed lemmas' own stress; a lemma whose endings none
// shares takes it as it is when it names one vowel.
class SecondOpinionTest : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    load("пиша 159az\nнапиша 159az\nзапиша 159az\nвретено 54\n", {});
    words_ = dictionary_stresses("write пи́ша\nwrite down запи́ша\n");
  }
  std::string guessed(const StressLists& lists, const char* key) {
    for (const auto& [k, v] : utf8(lists.guessed))
      if (k == key) return v;
    return {};
  }
  std::vector<DictionaryStress> words_;
};

TEST_F(SecondOpinionTest, TheSecondOpinionCountsAsFarAsItNamedTheStressedLemmas) {
  std::vector<std::string> asked;
  const std::map<std::string, std::vector<int>> says = {
      {"пиша", {1}}, {"запиша", {2}}, {"напиша", {2}}, {"вретено", {1}}};
  const StressOpinion right = [&](const std::string& w) {
    asked.push_back(u8(w));
    const auto it = says.find(u8(w));
    return it == says.end() ? std::vector<int>{} : it->second;
  };
  StressListCounts counts;
  const StressLists lists = make_stress_lists(words_, {}, &counts, right);
  EXPECT_EQ(guessed(lists, "напиша_159az"), "нап`иша");
  EXPECT_EQ(guessed(lists, "вретено_54"), "вр`етено");
  // The stressed lemmas are asked too: what it said of them sets its weight.
  EXPECT_NE(std::find(asked.begin(), asked.end(), "запиша"), asked.end());
  EXPECT_GE(counts.seconded, 1);
  // No opinion, or one that names no single vowel, leaves the guess.
  const std::string alone = guessed(make_stress_lists(words_), "вретено_54");
  EXPECT_EQ(alone, "врет`ено");
  for (const std::vector<int>& unsure : {std::vector<int>{}, std::vector<int>{1, 3}}) {
    StressListCounts c;
    const StressLists l = make_stress_lists(words_, {}, &c, [&](const std::string&) { return unsure; });
    EXPECT_EQ(guessed(l, "вретено_54"), alone);
    EXPECT_EQ(c.seconded, 0);
  }
}

// A printed form that is two forms of one lemma (завода: the short
// definite form and the count form of завод) tells that lemma's stress as
// well as a form of one reading does; a form of two lemmas tells neither.
TEST_F(PrintedAsTest, AFormOfOneLemmaInTwoReadingsVotesForItsLemma) {
  load("завод 1\nкнига 41\n", {});
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(utf8(make_stress_lists(dictionary_stresses("factory's за́вода\n")).inferred), (Pairs{{"завод_1", "з`авод"}}));
  load("шум 1\nшума 41\n", {});
  EXPECT_EQ(utf8(make_stress_lists(dictionary_stresses("noise's шума́\n")).inferred), Pairs{});
}

// A word printed with two stresses equally often takes the one the second
// opinion names for the lists, whichever was printed first; one printed
// more often one way keeps that way, and without an opinion the first
// printed stands.
TEST_F(SecondOpinionTest, TheSecondOpinionDecidesBetweenStressesPrintedEquallyOften) {
  const StressOpinion first_vowel = [](const std::string&) { return std::vector<int>{1}; };
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  const auto lemma = [&](const char* dict, const StressOpinion& second) {
    const StressLists lists = make_stress_lists(dictionary_stresses(dict), {}, nullptr, second);
    Pairs out;
    for (const auto& e : utf8(lists.lemma))
      if (e.first == "вретено_54") out.push_back(e);
    const InstalledStressLists installed(lists);
    char form[64] = {};
    get_preferred_stress(cp1251::from_utf8("вретеното").c_str(), form);
    out.push_back({"вретеното", u8(form)});
    return out;
  };
  EXPECT_EQ(lemma("spindle врете́но, вре́тено\n", first_vowel),
            (Pairs{{"вретено_54", "вр`етено"}, {"вретеното", "вр`етеното"}}));
  EXPECT_EQ(lemma("spindle врете́но, вре́тено, врете́но\n", first_vowel),
            (Pairs{{"вретено_54", "врет`ено"}, {"вретеното", "врет`еното"}}));
  EXPECT_EQ(lemma("spindle врете́но, вре́тено\n", {}), (Pairs{{"вретено_54", "врет`ено"}, {"вретеното", "врет`еното"}}));
  // An opinion naming neither printed stress, or none, leaves the order.
  for (const std::vector<int>& other : {std::vector<int>{3}, std::vector<int>{}})
    EXPECT_EQ(lemma("spindle врете́но, вре́тено\n", [&](const std::string&) { return other; }).front().second,
              "врет`ено");
}

// A printed word that is its own lemma in one reading and, in another, a
// form of a lemma the dictionary stresses that builds the printed
// spelling gives its own lemma no stress: права́ of "права́ на чове́ка" is
// the plural of право, not the stress of the noun права.
TEST_F(PrintedAsTest, AFormAnotherStressedLemmaExplainsStressesNoLemmaOfItsSpelling) {
  load("право 54\nправа 41\n", {});
  const StressLists lists = make_stress_lists(dictionary_stresses("right пра́во\nhuman rights права́ на чове́ка\n"));
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(utf8(lists.lemma), (Pairs{{"право_54", "пр`аво"}}));
  // Printed alone, as a lemma, it is the noun's stress.
  EXPECT_EQ(utf8(make_stress_lists(dictionary_stresses("line <n>\nпра́ва\n")).lemma), (Pairs{{"права_41", "пр`ава"}}));
}

// A word the dictionary does not print whose first reading is another
// lemma's form (шума: the short articled form of шум, stressed шум`а) but
// which is a lemma of its own in a later reading (the noun шума) takes its
// own lemma's stress; not where the first reading's lemma stress is given
// and the own lemma's only guessed (добро of добър beside the adverb
// добро), nor where the dictionary prints the word.
class OwnLemmaTest : public stresstest::StressFixture {
 protected:
  void SetUp() override { load("шум 1\nшума 41\nкнига 41\nдобър 80\nдобро 188\nбързо 188\n", {}); }
  static std::string preferred(const char* word) {
    char out[64] = {};
    get_preferred_stress(cp1251::from_utf8(word).c_str(), out);
    return u8(out);
  }
};

TEST_F(OwnLemmaTest, AnUnprintedFormThatIsItsOwnLemmaTakesThatLemmasStress) {
  StressListCounts counts;
  const StressLists lists = make_stress_lists(dictionary_stresses("book кни́га\ngood добъ́р\nfast бъ́рзо\n"), {}, &counts);
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(utf8(lists.own_lemma), (Pairs{{"шума", "ш`ума"}}));
  EXPECT_EQ(counts.own_lemma, 1);
  const InstalledStressLists installed(lists);
  EXPECT_EQ(preferred("шума"), "ш`ума");
  EXPECT_EQ(preferred("шумът"), "шум`ът");  // the other forms of шум keep their row
  // The printed добър over the adverb guessed as бързо.
  EXPECT_EQ(preferred("добро"), "добр`о");
}

TEST_F(OwnLemmaTest, APrintedWordKeepsTheDictionarysStress) {
  const StressLists lists = make_stress_lists(dictionary_stresses("book кни́га\nleaves <n>\nшума́\n"));
  for (const auto& [word, stressed] : utf8(lists.own_lemma)) EXPECT_NE(word, "шума");
  const InstalledStressLists installed(lists);
  EXPECT_EQ(preferred("шума"), "шум`а");
}

// An adjective of guessed stress whose forms are a verb's past passive
// participle's takes the stress that participle is built with, whatever
// the guess (here the second opinion's, on the root); an adjective whose
// forms drop the е (гласен, гла́сна: the verb's participle is гласена) is
// no participle and keeps its guess.
class ParticipleAdjectiveTest : public stresstest::StressFixture {
 protected:
  void SetUp() override { load("укрепя 174da\nукрепен 76\nглася 174az\nгласен 79\n", {}); }
  static std::string guessed(const StressLists& lists, const char* key) {
    for (const auto& [k, v] : utf8(lists.guessed))
      if (k == key) return v;
    return {};
  }
};

TEST_F(ParticipleAdjectiveTest, AGuessedParticipleAdjectiveTakesItsVerbsParticipleStress) {
  // Right on the printed verbs, so that it weighs; on the adjectives' root.
  const std::map<std::string, std::vector<int>> says = {
      {"укрепя", {3}}, {"глася", {2}}, {"укрепен", {2}}, {"гласен", {1}}};
  const StressOpinion second = [&](const std::string& w) {
    const auto it = says.find(u8(w));
    return it == says.end() ? std::vector<int>{} : it->second;
  };
  const StressLists lists =
      make_stress_lists(dictionary_stresses("strengthen укрепя́\nvoice <v>\nглася́\n"), {}, nullptr, second);
  EXPECT_EQ(guessed(lists, "укрепен_76"), "укреп`ен");
  EXPECT_EQ(guessed(lists, "гласен_79"), "гл`асен");
  const InstalledStressLists installed(lists);
  for (auto [word, stressed] : {std::pair{"укрепените", "укреп`ените"}, {"гласна", "гл`асна"}}) {
    char form[64] = {};
    get_preferred_stress(cp1251::from_utf8(word).c_str(), form);
    EXPECT_EQ(u8(form), stressed) << word;
  }
}

}  // namespace
}  // namespace wb::start_folder

namespace wb::start_folder {
namespace {

// The folder the build made holds the lists, b_S3_bulk among them (the
// Modules menu shows the reading-text items when it has entries).
TEST(RealStressLists, TheStartFolderHoldsTheStressLists) {
  const std::filesystem::path real = testkit::real_start_folder();
  if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  const std::filesystem::path alt = real / "alt";
  std::vector<WordPair> room(100000);
  for (auto [name, least] : {std::pair{"b_stress_file3.txt", 5000L}, {"b_S_single.txt", 500L},
                             {"b_S3_bulk.txt", 50L}, {"b_stress_file32.txt", 50L}, {"b_S3_prefer.txt", 50L}}) {
    const long n = fl_to_list(room, alt, name, 1, 1, 1);
    EXPECT_GE(n, least) << name;
    // Every value is its key stressed.
    for (long i = 0; i < n; ++i) {
      std::string plain = room[size_t(i)].value.get();
      std::erase(plain, '`');
      const std::string key = room[size_t(i)].key.get();
      EXPECT_EQ(cp1251::to_lower(plain), cp1251::to_lower(key.substr(0, key.find('_')))) << name << " " << i;
    }
  }
}

}  // namespace
}  // namespace wb::start_folder
