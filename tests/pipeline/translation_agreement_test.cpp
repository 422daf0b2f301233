// The translation's agreement beyond the present tense: verbs in the
// person, number and tense of their subjects (past, perfect, future), nouns
// in the number the English gives, the article of a masculine subject, the
// readings a word's place asks for, stored translations that stand only
// for a whole sentence, and the sentence's own punctuation and brackets.
#include <gtest/gtest.h>

#include <array>

#include "pipeline/translation/english_forms.h"
#include "tests/pipeline/translation_fixture.h"

namespace wb::testkit {
namespace {

class AgreementWorld : public TranslationWorld {
 protected:
  AgreementWorld() {
    auto add = [&](const char* set, std::vector<std::pair<std::string, std::string>> pairs) {
      auto& s = sets_[set];
      s.insert(s.end(), pairs.begin(), pairs.end());
    };
    add("c_pron11", {{"you", "ти"}, {"he", "той"}, {"she", "тя"}, {"it", "то"}, {"we", "ние"}, {"they", "те"},
                     {"what", "какво"}, {"who", "кой"}});
    add("c_interj11", {{"what", "какво!"}});
    add("c_misc11", {{"will", "ще"}, {"to", "да"}, {"at_home", "вкъщи"}, {"how_are_you", "как си?"}});
    add("c_adv11", {{"today", "днес"}});
    add("c_adv_where11", {{"where", "къде"}});
    add("c_az11", {{"am", "съм"},      {"is", "е"},         {"are", "са"},     {"was", "беше"},
                   {"were", "бяха"},   {"be", "съм"},       {"been", "бил"},   {"have", "имам"},
                   {"has", "има"},     {"had", "имаше"},    {"play", "играя"}, {"played", "играя"},
                   {"plays", "играя"}, {"sleep", "спя"},    {"sleeps", "спя"}, {"write", "пиша"},
                   {"wrote", "пиша"},  {"written", "пиша"}, {"open", "отварям"},
                   {"sleep_on", "утрото е по-мъдро от вечерта"},
                   // Aspect pairs: отворя is отварям's partner, загубя губя's (and a sense
                   // of its own); запиша is the partner of записвам, not of пиша.
                   {"opened", "отварям"}, {"close", "затварям"}, {"lost", "губя"},
                   // A perfective first, its imperfective after it.
                   {"take", "взема"}, {"takes", "взема"}, {"bear", "нося"}, {"go", "отивам"}, {"want", "искам"},
                   {"helps", "помагам"}, {"tells", "казвам"}, {"sees", "виждам"}, {"see", "виждам"},
                   {"can", "мога"}});
    add("c_az12", {{"write", "записвам"}, {"lost", "загубя"}, {"take", "вземам"}, {"takes", "вземам"}});
    add("c_az13", {{"lost", "загубвам"}});
    // Verbs that are a key's rare reading, the adjective its main one.
    add("c_r_v11", {{"finish", "завършвам"}, {"finished", "завършвам"}, {"tired", "доскучава ми"}});
    add("c_r_v12", {{"finish", "завърша"}, {"finished", "завърша"}});
    add("c_adj12", {{"finished", "обработен"}});
    // A noun that is a key's rare reading, a verb its main one.
    add("c_r_n11", {{"bear", "мечка"}});
    add("c_da11", {{"open", "отворя"}, {"opened", "отворя"}, {"close", "затворя"}, {"played", "играчка"},
                   {"write", "запиша"}, {"lost", "загубя"}});
    add("c_adv11", {{"often", "често"}, {"very", "много"}});
    add("c_prep11", {{"at", "на"}, {"in", "в"}, {"with", "с"}, {"of", "на"}});
    add("c_c11", {{"child", "дете"},     {"children", "дете"}, {"bed", "легло"},    {"water", "вода"},
                  {"city", "град"},      {"window", "прозорец"}, {"football", "футбол"}, {"letter", "писмо"},
                  {"sigh", "въздишка"}, {"play", "игра"},     {"plays", "игра"},   {"sleep", "сън"},
                  {"man", "човек"},      {"men", "човек"},     {"person", "човек"}, {"morning", "сутрин"},
                  {"evening", "вечер"}, {"afternoon", "следобед"}, {"night", "нощ"}, {"Monday", "понеделник"},
                  {"Tuesday", "вторник"}, {"cold", "студ"}, {"truth", "истина"}});
    add("c_c12", {{"man", "мъж"}, {"men", "мъж"}});
    add("c_adj11", {{"hungry", "гладен"}, {"tired", "уморен"}, {"cold", "студен"}, {"open", "отворен"},
                    {"big", "голям"}, {"closed", "затворен"}});
    lemmas_ +=
        "съм 142\nбъда 143\nиграя 161az\nспя 1781az_\nпиша 159az\nчета 145az\nотварям 186az\nимам 186az\n"
        "дете 58\nлегло 54\nвода 41\nград 1\nпрозорец 8\nфутбол 40a\nписмо 54\nвъздишка 41\nигра 41\n"
        "сън 26\nгладен 79\nуморен 76\nстуден 76\nотворен 76\nголям 81\nаз 90\nти 91\nтой 92\nтя 93\n"
        "ние 95\nте 97\nутро 54\nвечер 49\nвкъщи 188\nотворя 173da\nзатворя 173da\nзатварям 186az\n"
        "запиша 159da\nзаписвам 186az\nгубя 173az\nзагубя 173da\nзагубвам 186az\nсутрин 49\nнощ 49\n"
        "понеделник 14\nвторник 14\nследобед 7\nиграчка 41\nмъж 24\nчовек 38c\nзатворен 76\nчесто 188\n"
        "взема 171da\nвземам 186az\nзавършвам 186az\nзавърша 176da\nобработен 76\nдоскучава 186az\n"
        "мечка 41\nнося 173az\nстуд 1\nмного 188\nотивам 186az\nискам 186az\nпомагам 186az\nотида 146\n"
        "казвам 186az\nвиждам 186az\nистина 41\nнямам 186az\nмога 165\n";
  }

  std::string text_of(const char* english, const char* end) { return u8(translate(english, end).text); }

  void check(const std::vector<std::array<const char*, 3>>& cases) {
    for (const auto& [english, end, bulgarian] : cases) {
      SCOPED_TRACE(english);
      EXPECT_EQ(text_of(english, end), bulgarian);
    }
  }
};

TEST_F(AgreementWorld, VerbsTakeThePersonNumberAndTenseOfTheirSubjects) {
  check({
      {"We were at home", ".", "Ние бяхме вкъщи"},
      {"I was tired", ".", "Аз бях уморен"},
      {"You were tired", ".", "Ти беше уморен"},
      {"The children were hungry", ".", "Децата бяха гладни"},
      {"We played football", ".", "Ние играхме футбол"},          // -ed on a verb's base: the aorist
      {"She wrote a letter", ".", "Тя писа писмо"},                // an irregular past
      {"She has written a letter", ".", "Тя е писала писмо"},      // the perfect, feminine
      {"They have read the letter", ".", "Те са чели писмото"},    // a participle spelt as its base
      {"We had played football", ".", "Ние бяхме играли футбол"},  // the past perfect
      {"I have been tired", ".", "Аз съм бил уморен"},
      {"They will play football", ".", "Те ще играят футбол"},
      {"We will be tired", ".", "Ние ще бъдем уморени"},
      {"They play football", ".", "Те играят футбол"},
      // A perfective has no present of its own: its imperfective, but after ще and да.
      {"He takes the letter", ".", "Той взема писмото"},
      {"I take the letter", ".", "Аз вземам писмото"},
      {"I will take the letter", ".", "Аз ще взема писмото"},
  });
}

// A completed act (a simple past or a perfect with a determined object)
// takes the perfective partner the sets pair with the verb; a habit, or a verb
// without a partner, keeps the imperfective.
TEST_F(AgreementWorld, CompletedPastsTakeThePerfectivePartner) {
  check({
      {"She opened the window", ".", "Тя отвори прозореца"},
      {"He closed the window", ".", "Той затвори прозореца"},  // a verb, not the adjective затворен
      {"They lost the letter", ".", "Те загубиха писмото"},
      {"She wrote a letter", ".", "Тя писа писмо"},                    // запиша is записвам's partner
      {"We opened the window often", ".", "Ние отваряхме прозореца често"},  // a habit
      {"We played football", ".", "Ние играхме футбол"},              // no partner, no determiner
      {"We played the football", ".", "Ние играхме футбола"},         // играчка is no perfective verb
      // The perfect the same way.
      {"They have lost the letter", ".", "Те са загубили писмото"},
      {"She has opened the window", ".", "Тя е отворила прозореца"},
      {"She has opened the window often", ".", "Тя е отваряла прозореца често"},
      // A single act to come: the perfective; a habit: the imperfective.
      {"She will open the window", ".", "Тя ще отвори прозореца"},
      {"She will open the window often", ".", "Тя ще отваря прозореца често"},
      // A past or a perfect whose verbs are the key's rare reading.
      {"I finished the letter", ".", "Аз завърших писмото"},
      {"We have finished the letter", ".", "Ние сме завършили писмото"},
      {"I was tired", ".", "Аз бях уморен"},  // no rare verb after be
      // A past habit: the imperfect.
      {"She opened the window often", ".", "Тя отваряше прозореца често"},
      // A noun after "the", though the key's nouns are its rare reading.
      {"The bear sleeps", ".", "Мечката спи"},
      // An adjective after "be" and a word of degree, though a noun comes first.
      {"The water is cold", ".", "Водата е студена"},
      {"The water is very cold", ".", "Водата е много студена"},
      // Degrees: по- and най- joined to the adjective, an English -er too.
      {"The water is more cold", ".", "Водата е по-студена"},
      {"The water is colder", ".", "Водата е по-студена"},
      {"The water is the coldest", ".", "Водата е най-студената"},
  });
}

// A sentence opened by a verb's base is an order: the imperative
// singular, of the perfective partner where the sets pair one.
TEST_F(AgreementWorld, SentencesOpenedByAVerbAreOrders) {
  check({
      {"Open the window", ".", "Отвори прозореца"},
      {"Write a letter", ".", "Пиши писмо"},
      {"Sleep", "!", "Спи"},
      {"Sleep", ".", "Сън"},                       // a lone word is an order only with "!"
      {"Play football", "?", "Игра футбол"},       // no order in a question
      {"Sleep on the bed", ".", "Спи на леглото"},
      {"Sleep in the city is cold", ".", "Сън в града е студен"},  // a subject: its verb is later
  });
}

// Time phrases take the articled noun or another preposition; other
// phrases with the same prepositions keep theirs.
TEST_F(AgreementWorld, TimePhrasesTakeTheirBulgarianShape) {
  check({
      {"We play in the morning", ".", "Ние играем сутринта"},
      {"In the evening we play", ".", "Вечерта ние играем"},
      {"They sleep in the afternoon", ".", "Те спят следобед"},
      {"They sleep at night", ".", "Те спят през нощта"},
      {"We play on Monday", ".", "Ние играем в понеделник"},
      {"We play on Tuesday", ".", "Ние играем във вторник"},
      {"We play at the city", ".", "Ние играем на града"},
      {"The children sleep in the city", ".", "Децата спят в града"},
  });
}

TEST_F(AgreementWorld, NounsTakeTheirNumberAndTheirSubjectsVerbs) {
  check({
      {"The children are hungry", ".", "Децата са гладни"},          // an irregular plural
      {"The children play football", ".", "Децата играят футбол"},   // a plural noun, then a verb's base
      {"The child plays football", ".", "Детето играе футбол"},      // a singular noun, then the -s form
      {"A child sleeps", ".", "Дете спи"},
      {"The children sleep on the bed", ".", "Децата спят на леглото"},  // no proverb for "sleep on"
      // "men" is not the plural of the sense "person" has (хора: people).
      {"The men play football", ".", "Мъжете играят футбол"},
      {"The man plays football", ".", "Човекът играе футбол"},
  });
}

TEST_F(AgreementWorld, MasculineSubjectsTakeTheFullArticle) {
  check({
      {"The city is big", ".", "Градът е голям"},
      {"The window is open", ".", "Прозорецът е отворен"},  // an adjective after "be", not the verb
      {"I read the letter in the city", ".", "Аз чета писмото в града"},  // after a preposition: short
      {"I read the letter to the city", ".", "Аз чета писмото на града"},  // "to" too: на, not да
      {"We go to the city", ".", "Ние отиваме до града"},                  // after a verb of motion: до
      {"We went to the city", ".", "Ние отидохме до града"},               // its single act: отида
      {"We will go home", ".", "Ние ще отидем вкъщи"},
      // A verb whose person takes на: на before a noun, the short dative
      // before the verb for a pronoun.
      {"She helps the children", ".", "Тя помага на децата"},
      {"She helps me", ".", "Тя ми помага"},
      {"She helps me often", ".", "Тя ми помага често"},
      // Any other object pronoun: its short accusative before the verb, the
      // dative for a verb whose person it is when a thing follows; after
      // an order that opens the sentence.
      {"She sees me", ".", "Тя ме вижда"},
      {"She sees them often", ".", "Тя ги вижда често"},
      {"She tells me the truth", ".", "Тя ми казва истината"},
      {"See them", "!", "Виждай ги"},
      {"We want to play", ".", "Ние искаме да играем"},                   // before a verb: да, in the subject's person
  });
}

// "do" with "not", or contracted, before a verb: не and the verb in the
// tense "do" had; a question opened by "do": the verb, then ли.
TEST_F(AgreementWorld, DoMakesNegationsAndQuestions) {
  check({
      {"The child does not sleep", ".", "Детето не спи"},
      {"The child doesn't sleep", ".", "Детето не спи"},
      {"The children did not play", ".", "Децата не играха"},
      {"The child does not have a bed", ".", "Детето няма легло"},  // имам's negation is one word
      {"She does not see me", ".", "Тя не ме вижда"},
      {"Does the child sleep", "?", "Детето спи ли"},
      {"Did the children play", "?", "Децата играха ли"},
      {"Does she see me", "?", "Тя вижда ли ме"},
  });
}

// "be" and an -ing form: the verb's present, or its imperfect for a past
// going on; a modal verb joins the next with да in the subject's person.
TEST_F(AgreementWorld, ContinuousTensesAndModalVerbs) {
  check({
      {"The children are playing football", ".", "Децата играят футбол"},
      {"The child was sleeping", ".", "Детето спеше"},
      {"She is not sleeping", ".", "Тя не спи"},
      {"The children can play", ".", "Децата могат да играят"},
      {"The children are going to play", ".", "Децата ще играят"},  // what will be
      {"Don't sleep", "!", "Не спи"},  // forbidding: не and the imperfective's order
  });
}

// "there" and "be": има, имаше, ще има, няма; "is there" asks има ли.
// A pronoun after a preposition takes its full form.
TEST_F(AgreementWorld, ThereIsAndPronounsAfterPrepositions) {
  check({
      {"There is water in the city", ".", "Има вода в града"},
      {"There was no water", ".", "Нямаше вода"},
      {"There will be water", ".", "Ще има вода"},
      {"Is there any water", "?", "Има ли вода"},
      {"The child sleeps with them", ".", "Детето спи с тях"},
  });
}

// An owner's 's is said as "the thing of the owner"; a noun after a
// preposition is no subject where one came before it.
TEST_F(AgreementWorld, OwnersAndNounsAfterPrepositions) {
  check({
      {"The child's bed is big", ".", "Леглото на детето е голямо"},
      {"The children's bed is big", ".", "Леглото на децата е голямо"},
      {"The bed of the children is big", ".", "Леглото на децата е голямо"},
      {"Let's play", ".", "Хайде да играем"},  // no owner
  });
}

TEST_F(AgreementWorld, QuestionsFindTheirSubjectAfterTheVerb) {
  check({
      {"Where are the children", "?", "Къде са децата"},
      {"Who are you", "?", "Кой си ти"},
      {"Is the water cold", "?", "Водата студена ли е"},
      {"Is the child in the city", "?", "Детето в града ли е"},
  });
}

// A stored translation that is an utterance or a clause of its own stands
// for a whole sentence; inside another one the words take their own.
TEST_F(AgreementWorld, WholeUtterancesAndClausesAreNotSplicedIn) {
  check({
      {"Sleep on", ".", "Утрото е по-мъдро от вечерта"},
      {"What is this", "?", "Какво е това"},       // not the exclamation какво!
      {"How are you today", "?", "Как си днес"},  // a question in a question, its mark once
      {"What", "!", "Какво"},
  });
}

TEST_F(AgreementWorld, BracketsAndMarksStayInTheirPlace) {
  EXPECT_EQ(run("(Sigh) I am tired."), "(Въздишка) Аз съм уморен.\r");
  EXPECT_EQ(run("We were at home.\r(Sigh) I am tired."), "Ние бяхме вкъщи.\r(Въздишка) Аз съм уморен.\r");
  EXPECT_EQ(run("What is this?"), "Какво е това?\r");
}

}  // namespace
}  // namespace wb::testkit

namespace wb {
namespace {

// What a spelling says of an English word's form: the irregular tables
// (a past spelt as a base is none), the bases of an -ed form.
TEST(EnglishForms, PastsParticiplesAndPlurals) {
  for (const auto& [base, past] : std::vector<std::pair<const char*, const char*>>{
           {"go", "went"}, {"see", "saw"}, {"play", "played"}, {"like", "liked"}, {"study", "studied"},
           {"stop", "stopped"}, {"fix", "fixed"}, {"rain", "rained"}, {"visit", "visited"}}) {
    EXPECT_EQ(simple_past(base), past);
    if (!irregular_past(past)) {
      const std::vector<std::string> bases = regular_past_bases(past);
      EXPECT_NE(std::find(bases.begin(), bases.end(), base), bases.end()) << past;
    }
  }
  for (const auto& [ing, base] : std::vector<std::pair<const char*, const char*>>{
           {"reading", "read"}, {"making", "make"}, {"running", "run"}, {"lying", "lie"}, {"playing", "play"}}) {
    const std::vector<std::string> bases = ing_bases(ing);
    EXPECT_NE(std::find(bases.begin(), bases.end(), base), bases.end()) << ing;
  }
  EXPECT_TRUE(ing_bases("sing").empty());  // too short to hold the ending
  EXPECT_TRUE(irregular_past("saw"));
  EXPECT_TRUE(irregular_past("Went"));
  EXPECT_FALSE(irregular_past("read"));  // the base too
  EXPECT_FALSE(irregular_past("seen"));
  EXPECT_TRUE(irregular_participle("seen"));
  EXPECT_TRUE(irregular_participle("read"));
  EXPECT_FALSE(irregular_participle("play"));
  const std::pair<const char*, std::vector<std::string>> bases[] = {
      {"played", {"play", "playe"}},
      {"stopped", {"stopp", "stoppe", "stop"}},
      {"studied", {"study", "studi", "studie"}},
      {"agreed", {"agre", "agree"}},
      {"red", {}},
  };
  for (const auto& [word, expected] : bases) EXPECT_EQ(regular_past_bases(word), expected) << word;
  EXPECT_EQ(irregular_singular("children"), "child");
  EXPECT_EQ(irregular_singular("Men"), "man");
  EXPECT_EQ(irregular_singular("cats"), "");
}

}  // namespace
}  // namespace wb
