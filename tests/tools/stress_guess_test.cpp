// The stress learned from the endings of stressed words, for the words no
// list stresses.
#include "tools/start_folder/stress_guess.h"

#include <gtest/gtest.h>

#include <map>

#include "text/cp1251.h"

namespace wb::start_folder {
namespace {

std::string a(const char* utf8) { return cp1251::from_utf8(utf8); }

TEST(EndingStress, TheLongestSharedEndingOutweighsTheShorterOnes) {
  EndingStress learned;
  for (const char* w : {"п`иша", "зап`иша", "подп`иша", "ръкоп`ис",
                        // Most words in -а stress their last vowel.
                        "вод`а", "жен`а", "сестр`а", "земл`я", "стен`а", "игл`а", "глав`а", "звезд`а"})
    learned.learn(a(w));
  struct {
    const char* word;
    int vowel;
  } cases[] = {
      {"напиша", 2},   // "иша": пиша, запиша, подпиша
      {"НАПИША", 2},   // case is no matter
      {"трева", 2},    // "а": the last vowel
      {"стрела", 2},
      {"кит", 1},      // one vowel
      {"прозорец", 0}, // no learned word ends in -ц
  };
  for (const auto& c : cases) EXPECT_EQ(learned.guess(a(c.word)), c.vowel) << c.word;
}

TEST(EndingStress, ThePlaceAClassTakesComesBeforeThePlaceOfOtherWords) {
  EndingStress learned;
  // The words in -ека split: nouns of the class "n" stress the stem, verbs
  // of the class "v" their last vowel.
  for (const char* w : {"апт`ека", "библиот`ека", "ипот`ека", "л`одка", "ш`апка"}) learned.learn(a(w), "n");
  for (const char* w : {"пек`а", "тек`а", "влек`а"}) learned.learn(a(w), "v");
  EXPECT_EQ(learned.guess(a("сека"), "v"), 2);
  EXPECT_EQ(learned.guess(a("сека"), "n"), 1);
  EXPECT_EQ(learned.guess(a("сека")), 1);  // no class: the shorter -ка, most of them nouns
}

TEST(EndingStress, APlaceTheSharingWordsNeverStressGetsNoWeight) {
  EndingStress learned;
  // Every word in -ността stresses its stem, the third vowel from the end;
  // the other words in -а stress the last one.
  for (const char* w : {"възм`ожността", "отгов`орността", "акт`ивността", "с`ъщността"}) learned.learn(a(w));
  for (const char* w : {"автомобил`а", "университет`а", "министерств`а"}) learned.learn(a(w));
  EXPECT_EQ(learned.guess(a("производителността")), 5);
  EXPECT_EQ(learned.guess(a("писта")), 2);  // -та alone: the -а words' place
  EXPECT_EQ(learned.learned(), 7);
}

TEST(EndingStress, OnlyWordsWithOneMarkBeforeAVowelAreLearned) {
  EndingStress learned;
  for (const char* w : {"з`ал`ива", "в`ода-в`ода", "вод`", "в`ъ", "вода", "в`тора"}) learned.learn(a(w));
  EXPECT_EQ(learned.learned(), 0);
  EXPECT_EQ(learned.guess(a("нива")), 0);
}


// The second opinion weighs as far as it named the learned words' own
// stress. The words in -ра split evenly, so their endings leave обра to it:
// one that was right is followed, one that always named the other vowel is
// taken the other way round.
TEST(LearnedStress, TheSecondOpinionWeighsAsItDidOnTheLearnedWords) {
  const char* learned_words[] = {"игр`а", "сестр`а", "жар`а", "гор`а", "пер`а",
                                 "в`ера", "к`ора", "м`ера", "х`ора", "с`ура"};
  std::map<std::string, int> right;
  LearnedStress reliable, contrary;
  for (const char* w : learned_words) {
    const std::string m = a(w);
    reliable.learn(m);
    contrary.learn(m);
    std::string plain = m;
    std::erase(plain, '`');
    right[plain] = m[1] == '`' || m[2] == '`' ? 1 : 2;  // the mark before the first vowel or the second
  }
  reliable.train([&](const std::string& w) { return std::vector<int>{right.at(w)}; });
  contrary.train([&](const std::string& w) { return std::vector<int>{3 - right.at(w)}; });
  struct {
    std::vector<int> opinion;
    int reliable, contrary;
  } cases[] = {
      {{2}, 2, 1},
      {{1}, 1, 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reliable.guess(a("обра"), {}, c.opinion), c.reliable) << c.opinion[0];
    EXPECT_EQ(contrary.guess(a("обра"), {}, c.opinion), c.contrary) << c.opinion[0];
  }
}

// Without an opinion the learned weights keep what the endings say, even
// against what most words of the shorter ending do; a word that shares no
// ending takes a one-vowel opinion as it is.
TEST(LearnedStress, EndingsDecideWithoutAnOpinion) {
  LearnedStress learned;
  for (const char* w : {"п`иша", "зап`иша", "подп`иша", "преп`иша", "вод`а", "жен`а", "сестр`а", "земл`я",
                        "стен`а", "игл`а", "глав`а", "звезд`а", "дъск`а", "тълп`а", "бр`яг"})
    learned.learn(a(w));
  learned.train();
  EXPECT_EQ(learned.guess(a("напиша")), 2);
  EXPECT_EQ(learned.guess(a("трева")), 2);
  EXPECT_EQ(learned.guess(a("прозорец")), 0);
  EXPECT_EQ(learned.guess(a("прозорец"), {}, {2}), 2);
  EXPECT_EQ(learned.guess(a("кит")), 1);
}


// The two guesses taken at once, without the opinion and with it, are
// those guess() gives each; an opinion whose vowel the word lacks, or
// that names two, moves nothing.
TEST(LearnedStress, BothGuessesAtOnceAreTheGuessesOneByOne) {
  LearnedStress learned;
  for (const char* w : {"п`иша", "зап`иша", "вод`а", "жен`а", "в`ера", "к`ора", "пек`а", "тек`а", "апт`ека"})
    learned.learn(a(w), "n");
  for (const char* w : {"игр`а", "м`ера", "ш`апка"}) learned.learn(a(w));
  learned.train([](const std::string& w) { return std::vector<int>{w.size() % 2 ? 1 : 2}; });
  const std::vector<std::vector<int>> opinions = {{}, {1}, {2}, {3}, {9}, {1, 2}};
  std::vector<std::string> words;
  for (const char* w : {"напиша", "сека", "трева", "прозорец", "кит", "библиотека", "ПЕКА"}) words.push_back(a(w));
  std::vector<LearnedStress::Query> queries;
  std::vector<LearnedStress::Guesses> one_by_one;
  for (const std::string& w : words)
    for (const char* word_class : {"", "n", "v"})
      for (const std::vector<int>& opinion : opinions) {
        SCOPED_TRACE(cp1251::to_utf8(w) + " " + word_class + " " + std::to_string(opinion.size()));
        const LearnedStress::Guesses g = learned.guesses(w, word_class, opinion);
        EXPECT_EQ(g.alone, learned.guess(w, word_class));
        EXPECT_EQ(g.seconded, learned.guess(w, word_class, opinion));
        queries.push_back({w, word_class, opinion});
        one_by_one.push_back(g);
      }
  // Asked all at once (side by side), in the same order.
  const std::vector<LearnedStress::Guesses> at_once = learned.guesses(queries);
  ASSERT_EQ(at_once.size(), one_by_one.size());
  for (size_t i = 0; i < at_once.size(); ++i) {
    EXPECT_EQ(at_once[i].alone, one_by_one[i].alone) << i;
    EXPECT_EQ(at_once[i].seconded, one_by_one[i].seconded) << i;
  }
  EXPECT_EQ(learned.guesses(a("прозорец"), "", {3}).seconded, 3);  // no shared ending: the opinion as it is
  EXPECT_EQ(learned.guesses(a("прозорец"), "", {3}).alone, 0);
}

// A word that ends in a learned word (a prefix before it) takes that
// word's place where its endings split evenly: each nine-letter root
// shares its last eight letters with a decoy stressed elsewhere, and only
// the prefixed words teach that a root's own stress carries over.
TEST(LearnedStress, AWordEndingInALearnedWordTakesItsPlace) {
  struct Root {
    const char *root, *prefixed, *decoy;
  };
  const Root taught[] = {
      {"к`арпантур", "прек`арпантур", "жарп`антур"}, {"мостелд`ин", "премостелд`ин", "л`остелдин"},
      {"борв`антек", "преборв`антек", "ворвант`ек"}, {"ш`ирмондал", "преш`ирмондал", "чирм`ондал"},
      {"т`орнискам", "прет`орнискам", "порн`искам"}, {"лебрант`ош", "прелебрант`ош", "з`ебрантош"},
      {"г`ондирбак", "пред`ондирбак", "ж`ондирбак"}, {"дерм`антус", "предерм`антус", "бермант`ус"},
  };
  LearnedStress learned;
  for (const Root& r : taught)
    for (const char* w : {r.root, r.prefixed, r.decoy})
      learned.learn(a(w));
  // Roots learned with their decoys but never prefixed.
  for (const char* w : {"ф`ирмелдак", "ширмелд`ак", "гонт`арлис", "лонтарл`ис"}) learned.learn(a(w));
  learned.train();
  EXPECT_EQ(learned.guess(a("префирмелдак")), 2);
  EXPECT_EQ(learned.guess(a("прегонтарлис")), 3);
}

// An opinion that is right whenever it names a word's last vowel and wrong
// whenever it names the first: followed in the one case, overruled in
// the other, though most learned words stress the first vowel.
TEST(LearnedStress, TheOpinionWeighsAsItDidForThePlaceItNames) {
  std::map<std::string, std::vector<int>> said;
  LearnedStress learned;
  const auto learn = [&](const char* marked, std::vector<int> opinion) {
    std::string m = a(marked);
    learned.learn(m);
    std::erase(m, '`');
    said[m] = std::move(opinion);
  };
  // Each word's last two letters its own, so no ending but -а is shared.
  for (const char* w : {"об`а", "ав`а", "уг`а", "ед`а"}) learn(w, {2});
  for (const char* w : {"иж`а", "аз`а", "ок`а", "ул`а"}) learn(w, {1});
  for (const char* w : {"`ома", "`ина", "`апа", "`ора", "`еса", "`ута", "`афа", "`оха", "`ица", "`ача"}) learn(w, {});
  learned.train([&](const std::string& w) { return said.at(w); });
  EXPECT_EQ(learned.guess(a("ища")), 1);
  EXPECT_EQ(learned.guess(a("ища"), {}, {2}), 2);
  EXPECT_EQ(learned.guess(a("ища"), {}, {1}), 2);
}

}  // namespace
}  // namespace wb::start_folder
