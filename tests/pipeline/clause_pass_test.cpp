#include "pipeline/stress/clause_pass.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "pipeline/stress/clause_stress_phase.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/message_box.h"
#include "platform/status_label.h"
#include "platform/web_opener.h"
#include "tests/pipeline/clause_fixture.h"
#include "tests/stress/stress_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using clausetest::ClausePass;
using clausetest::StressCase;
using clausetest::cp;
using clausetest::example_lists;
using clausetest::u8;
using stresstest::ListSpec;

TEST_F(ClausePass, WorkedExamples) {
  const StressCase cases[] = {
      // Comparatives, decided before the gate; the prefix stays as typed.
      {"по-коса", "по-к`оса"},
      {"най-носим", "най-нос`им"},
      {"По-Коса", "По-к`оса"},
      {"по-коси", "по-коси"},  // the rest is in no variable-stress list
      // Agreement through a clitic and directly.
      {"тази ми коса", "тази ми кос`а"},
      {"тя и новата ми коса", "тя и новата ми кос`а"},
      {"тя и Новата ми коса", "тя и Новата ми коса"},  // a capitalised short word: a name
      {"тази коса", "тази кос`а"},
      {"тази коса град", "тази коса град"},  // a noun follows: read as an adjective
      {"тази коса май", "тази кос`а май"},
      // Speech verbs after a dash.
      {"тук — учуди се", "тук — уч`уди се"},
      {"тук\r\n— учуди се", "тук\r\n— учуди се"},  // the dash follows the line break
      {"тук — Тихо се замоли", "тук — Тихо се замоли"},  // тихо is no adverb here
      {"прости ми", "прост`и ми"},
      {"прости", "прости"},
      // Without the aggressive setting a dialogue line is left alone.
      {"Да.\r— Чети!", "Да.\r— Чети!"},
      // Text without Bulgarian words, spacing and punctuation kept.
      {"Hello,  world 123...", "Hello,  world 123..."},
      {"И` О` о` во`да", "и `О о в`ода"},
  };
  expect_stressed(cases);
}

TEST_F(ClausePass, VerbConstructions) {
  const StressCase cases[] = {
      // After да and ще the present tense; the first person in spoken spelling.
      {"да стоя", "да стоЙ`Ъ"},
      {"ще стоя", "ще стоЙ`Ъ"},
      {"да не го стоя", "да н'е го стоЙ`Ъ"},
      {"макар да стоя", "макар да стоя"},
      {"макар да било", "макар да бил`о"},  // a word for which да counts after макар too
      {"да видя", "да в`идя"},
      {"да се видя", "да се видя"},
      {"да тая", "да т`ая"},
      {"не ще тая", "н'е ще тая"},
      // After нека only the strict list decides, and nothing after it.
      {"нека чета", "нека чет`а"},
      {"нека го чета", "нека го чет`а"},
      {"нека го коса", "нека го коса"},
      // A clause opener and a clitic.
      {"и ме пиши", "и ме п`иши"},
      // A word governed by the verb right before it; not when capitalised.
      {"плете коса", "плете кос`а"},
      {"плете Коса", "плете Коса"},
      {"плете КОСА", "плете Кос`а"},
      {"плете, коса", "плете, коса"},
      // Another finite verb of the clause: not an imperative.
      {"плете и чети", "плете и ч`ети"},
      {"да плете и чети", "да плете и чети"},
      // An imperative joined by и to a verb that can only be one.
      {"плети и пиши", "плети и пиш`и"},
      {"пиши и плети", "пиш`и и плети"},
      {"пиши ли и плети", "пиши ли и плети"},
  };
  expect_stressed(cases);
}

// Speech verbs that a homograph rule deferred take their form where the
// narration around direct speech shows the speaker.
TEST_F(ClausePass, DeferredSpeechVerbs) {
  RuleBook book;
  std::string error;
  ASSERT_TRUE(book.add(cp1251::from_utf8(clause_rules_source()), clause_rule_hooks(), &error)) << error;
  ASSERT_TRUE(book.add(cp("chain homographs\n"
                          "target \"отговори\"\n  otherwise -> defer speech 3 \"отгов`ори\"\n"
                          "target \"повика\"\n  otherwise -> defer speech 5 \"пов`ика\"\n"),
                       clause_rule_hooks(), &error))
      << error;
  const StressCase cases[] = {
      {"Да — отговори той.", "Да — отгов`ори той."},
      {"Да — отговори Иван.", "Да — отгов`ори Иван."},
      {"Да — отговори му тя.", "Да — отгов`ори му тя."},
      {"Да, отговори той.", "Да, отговори той."},
      {"Да — тук отговори.", "Да — тук отговори."},
      {"Да — повика го Иван.", "Да — пов`ика го Иван."},
      {"Да — повика го куче.", "Да — повика го куче."},
      {"Да — повика той.", "Да — пов`ика той."},
  };
  expect_stressed(cases, &book);
}

// The homograph chain from а to врата: the examples of its rows.
TEST_F(ClausePass, HomographsFromAToVrata) {
  const StressCase cases[] = {
      {"на а", "на `а"},
      {"а да", "а да"},
      {"аби", "аб`и"},
      {"Аби дойде", "Аби дойде"},
      {"на бика", "на бик`а"},
      {"два бика", "два б`ика"},
      {"бика", "бика"},
      {"без да", "б`ез да"},
      {"без на", "б`ез на"},
      {"пет без десет", "пет б'ез десет"},
      {"около врата", "около врат`Ъ"},
      {"вратата", "вратата"},
      {"вали", "вали"},
      {"Вали сняг", "Вал`и сняг"},
      {"валя", "валя"},
      {"и Валя дойде", "и В`аля дойде"},
      {"власта", "властт`а"},
      {"видоизменя", "видоизменя"},
      {"аз ще видоизменя", "аз ще видоизмен`я"},
  };
  expect_stressed(cases);
}

// да as a word of variable stress: the answer or the particle.
class ClausePassDa : public ClausePass {
 protected:
  std::vector<ListSpec> lists() const override {
    std::vector<ListSpec> l = example_lists();
    l[0].rows.push_back({"да", "д`а"});
    l[0].rows.push_back({"де", "д`е"});
    l[0].rows.push_back({"гости", "г`ости"});
    l[0].rows.push_back({"дали", "д`али"});
    l[0].rows.push_back({"ни", "н`и"});
    for (const char* w : {"заговори", "изменят", "или", "казах", "класа", "кръга", "кола", "край"})
      l[0].rows.push_back({w, w});
    return l;
  }
};

TEST_F(ClausePassDa, HomographsFromVToZ) {
  const StressCase cases[] = {
      {"Да.", "Д`а."},
      {"Добре, да.", "Добре, д`а."},
      {"да го", "д'а го"},
      {"да не", "д'а н`е"},
      {"да плета", "д'а плета"},
      {"да кола", "да кола"},
      {"хайде де", "хайде д'е"},
      {"де да", "д`е д`а"},
      {"идват гости", "идват г`ости"},
      {"дали ще", "дал`и ще"},
      {"дали плета", "дал`и плета"},
      {"му го дали", "му го д`али"},
      {"дали ли", "д`али ли"},
      {"дали", "дали"},
      // From заведения to казах.
      {"много заговори", "много з`аговори"},
      {"тук — заговори той", "тук — загов`ори той"},
      {"заговори", "заговори"},
      {"започнаха да изменят", "започнаха да изм`енят"},
      {"изменят", "изменят"},
      {"или тук, или там", "или тук, ил'и там"},
      {"или пък", "ил'и пък"},
      {"тук — казах му", "тук — к`азах му"},
      {"казах", "казах"},
      // From каленик to лъжа.
      {"тази класа", "тази кл`аса"},
      {"два кръга", "два кр`ъга"},
      {"пепси кола", "пепси к`ола"},
      {"кичур коса", "кичур кос`а"},
      {"до края, този край.", "до края, този кр`ай."},
      {"от край", "от кр`ай"},
      {"град край него", "град кр'ай него"},
      // ни: the correlative ни ... ни is stressed, the clitic half stressed.
      {"ни той, ни тя", "н`и той, н`и тя"},
      {"да ни каже", "д'а н'и каже"},
      {"да гости", "да гост`и"},  // an unknown word after да: no choice for да
  };
  expect_stressed(cases);
}

// The homograph chain from м to о: the examples of its rows.
TEST_F(ClausePass, HomographsFromMToO) {
  const StressCase cases[] = {
      // не: stressed at the end of a sentence, half stressed before a clitic.
      {"Да, не.", "Да, н`е."},
      {"не го виж", "н'е го виж"},
      {"едва ли не го виж", "едва ли не го виж"},
      {"не", "н`е"},
      // о: the interjection.
      {"О боже", "`О боже"},
      {"о, да", "`о, да"},
      {"о да", "о да"},
      // Rows with fixed context words.
      {"са наши", "са н`аши"},
      {"наши", "наши"},
      {"имам нужда", "имам н`ужда"},
      {"тази муха", "тази мух`а"},
      // A lower-case word and its capitalised name.
      {"мърси", "мърс`и"},
      {"и Мърси каза", "и М`ърси каза"},
      {"Мърси каза.", "Мърси каза."},
      {"Мърси каза, и Мърси, и Мърси.", "М`ърси каза, и М`ърси, и М`ърси."},
      // A deferred verb: nothing alone, form B after the first person.
      {"наглася", "наглася"},
      {"започна да наглася", "започна да нагл`ася"},
      {"аз ще наглася", "аз ще наглас`я"},
      {"тук — настоя той", "тук — насто`Я той"},
      // A row without rules leaves the word alone.
      {"огради", "огради"},
  };
  expect_stressed(cases);
}

// The homograph chain, its last stretch (т to я): the examples of its rows.
TEST_F(ClausePass, HomographsFromTToYa) {
  const StressCase cases[] = {
      // те: they or the object clitic.
      {"Те дойдоха.", "Т`е дойдоха."},
      {"и те ще дойдат", "и т`е ще дойдат"},
      {"да те видя", "да т'е в`идя"},  // and видя after да and a clitic
      {"и те се смеят", "и т`е се смеят"},
      // ти: you or to you.
      {"Ти дойде.", "Т`и дойде."},
      {"благодаря ти", "благодаря т'и"},
      {"да ти кажа", "да т'и кажа"},
      {"не ти", "не т`и"},
      // ще: the verb of wanting or the future particle.
      {"не ще", "н'е ще"},
      {"ще ми се да", "щ`е ми се да"},
      {"да ще", "да щ`е"},
      {"ще плета", "щ'е плета"},
      {"ще го", "щ'е го"},
      // часа: counted or the hour.
      {"цели два часа", "цели два ч`аса"},
      {"в два часа", "в два час`а"},
      {"два часа на ден", "два ч`аса на ден"},
      {"два часа", "два часа"},
      {"няколко часа", "няколко ч`аса"},
      // A verb deferred by its row: form A, form B, or nothing.
      {"започна да угася", "започна да уг`ася"},
      {"аз ще угася", "аз ще угас`я"},
      {"угася", "угася"},
      // я
      {"Да. Я виж", "Да. `Я виж"},
      {"Да.\r\nя виж", "Да.\r\n`я виж"},
      {"без я", "без `я"},
      {"да я виж", "да я виж"},
      // Definite or counted masculine forms.
      {"два тима", "два т`има"},
      {"новия тима", "новия тим`а"},
      {"тима", "тима"},
      // A lower-case word and its capitalised name.
      {"тома", "т`ома"},
      {"и Тома дойде", "и Том`а дойде"},
      {"Тома дойде", "Тома дойде"},
      // After a verb of b_bulgarian_192_verb.
      {"видях цели", "видях ц`ели"},
      {"колосаната яка", "колосаната як`а"},
      {"бели яки", "бели як`и"},
      {"цели", "цели"},
  };
  expect_stressed(cases);
}

// A verb deferred by its homograph row takes form B after a first person,
// form A after a verb of beginning or going on with да.
TEST_F(ClausePass, DeferredPhaseVerbs) {
  RuleBook book;
  std::string error;
  ASSERT_TRUE(book.add(cp1251::from_utf8(clause_rules_source()), clause_rule_hooks(), &error)) << error;
  ASSERT_TRUE(book.add(cp("chain homographs\n"
                          "target \"обменя\"\n  otherwise -> defer phase 1 \"обм`еня\" \"обмен`я\"\n"
                          "target \"обменят\"\n  otherwise -> defer phase 3 \"обм`енят\"\n"
                          "target \"настоя\"\n  otherwise -> defer speech 1 \"насто`Я\"\n"),
                       clause_rule_hooks(), &error))
      << error;
  const StressCase cases[] = {
      {"започна да обменя", "започна да обм`еня"},
      {"продължава да не го обменя", "продължава да н'е го обм`еня"},
      {"аз ще обменя", "аз ще обмен`я"},
      {"аз не го обменя", "аз н'е го обмен`я"},
      {"успях да обменя", "успях да обмен`я"},
      {"недей обменя", "недей обм`еня"},
      {"обменя", "обменя"},
      {"започнаха да обменят", "започнаха да обм`енят"},
      {"аз ще обменят", "аз ще обменят"},
      {"тук — настоя той", "тук — насто`Я той"},
      {"тук настоя той", "тук настоя той"},
  };
  expect_stressed(cases, &book);
}

TEST_F(ClausePass, DialogueImperativeWithTheAggressiveSetting) {
  gl_AUTO_STRESS_AGGRESSIVE = 1;
  const StressCase cases[] = {
      {"Да.\r— Чети!", "Да.\r— Чет`и!"},
      {"Да.\r\t— чети!", "Да.\r\t— чет`и!"},
      {"Да.\r\n— Чети!", "Да.\r\n— Чети!"},  // a line feed before the dash
      // ли leaves the dialogue rule out; ли after the verb rules out the
      // imperative, so the non-imperative form is taken.
      {"Да.\r— Чети ли?", "Да.\r— Ч`ети ли?"},
  };
  expect_stressed(cases);
}

TEST_F(ClausePass, ContextListsComeFirstAndVetoAgreement) {
  std::string veto;
  clause_context_hooks().concat_no = [&](int, int, const char*, const char*, const char*,
                                         const char*, const char*, std::string& value) {
    value = veto;
    return !veto.empty();
  };
  veto = cp("к`оса");
  EXPECT_EQ(stress("тази коса"), "тази коса");
  veto = cp("#к`оса");
  EXPECT_EQ(stress("тази коса"), "тази кос`а");
  veto = cp("кос`а");
  EXPECT_EQ(stress("тази коса"), "тази кос`а");

  clause_context_hooks().stress_from_conc = [](const TextToken* t, std::string& form) {
    if (std::string_view(t->word) != cp("коса")) return false;
    form = cp("к`оса");
    return true;
  };
  EXPECT_EQ(stress("тази коса"), "тази к`оса");
  EXPECT_EQ(stress("тази к`оса"), "тази к`оса");  // a marked word is not looked up
}

TEST_F(ClausePass, OutputOfOneWord) {
  struct Case {
    const char* word;
    const char* chosen;
    const char* out;
  };
  const Case cases[] = {
      {"ДОБАВИ", "доб`ави", "Доб`ави"},
      {"Вода", "`вода", "`Вода"},
      {"Коса", "'коса", "'коса"},
      {"коса", "кос`а", "кос`а"},
      {"И`", "", "и"},
      {"и`", "", "и"},
      {"О`", "", "`О"},
      {"о`", "", "о"},
      {"во`да", "", "в`ода"},
      {"вода", "", "вода"},
      // A chosen form with a capital stays capital: the rules write names
      // that way ("пико булевард" -> "П`ико булевард").
      {"има", "Им`Ъ", "Им`Ъ"},
      {"вода", "`Вода", "`Вода"},
      {"Има", "им`Ъ", "Им`Ъ"},
      {"а", "`А", "`А"},  // a spoken capital alone stays
  };
  for (const Case& c : cases)
    EXPECT_EQ(u8(clause_output_word(cp(c.word), cp(c.chosen))), c.out) << c.word;
  // A long word is written whole, its marks put before their vowels.
  std::string long_word(300, cp("б")[0]);
  EXPECT_EQ(clause_output_word(long_word + cp("о`"), ""), long_word + cp("`о"));
}

TEST_F(ClausePass, LimitsHold) {
  EXPECT_EQ(stress(""), "");
  EXPECT_EQ(stress("   "), "");
  const std::string big(600, 'x');
  EXPECT_EQ(stress("a " + big + " b").size(), 2 + 511 + 2);  // the table keeps 511 bytes
  std::string many;
  for (int i = 0; i < 150; ++i) many += i ? ", да" : "да";
  EXPECT_EQ(stress(many + "."), many + ".");
  const std::string text = "тази коса е много хубава, тази коса е много хубава";
  const std::string cut = stress(text, kTagStress1, 30);
  EXPECT_TRUE(last_cut_);
  EXPECT_LT(last_size_, 30u);
  EXPECT_EQ(cut.substr(cut.size() - kStressOutCutMark.size()), std::string(kStressOutCutMark));
}

TEST_F(ClausePass, ProgressCaptionOnLongTexts) {
  std::string text;
  for (int i = 0; i < 110; ++i) text += "да да да да да да да да да да. ";
  stress(text, kTagStress2);
  std::vector<std::string> captions;
  for (const auto& s : platform::default_status_labels().history())
    if (s.window == kLabel) captions.push_back(cp1251::utf16_to_utf8(s.text));
  ASSERT_FALSE(captions.empty());
  // 1,101 tokens (the trailing blank is a token); the first caption at 50.
  EXPECT_EQ(captions[0], "Пас 2: ударения: 4.54%  50 / ~ 1101  ••••••••••••••••••");
  platform::default_status_labels().clear();
  stress(text, kTagReading1);
  ASSERT_FALSE(platform::default_status_labels().history().empty());
  EXPECT_EQ(cp1251::utf16_to_utf8(platform::default_status_labels().history()[0].text).rfind("Ударения: ", 0),
            0u);
  platform::default_status_labels().clear();
  std::string shorter;
  for (int i = 0; i < 30; ++i) shorter += "да да да да да да да да да да. ";
  stress(shorter);  // 301 tokens: no caption
  EXPECT_TRUE(platform::default_status_labels().history().empty());
}

// Whatever the rules choose, the pass changes only stress marks (and the
// spoken-spelling capitals): every separator and every word comes back.
TEST_F(ClausePassDa, ATextOfManyRuleWordsKeepsItsLetters) {
  const char* const words[] = {"да", "не", "ни", "те", "ти", "ще", "я", "о", "дали", "де", "часа",
                               "коса", "тази", "ми", "и", "той", "два", "на", "без", "бика",
                               "врата", "около", "плета", "чети", "пиши", "плети", "нека", "го",
                               "Аги", "Тома", "угася", "аз", "започна", "по-коса", "прости", "наши"};
  const char* const seps[] = {" ", " ", " ", ", ", ". ", " — ", "\r\n— ", "... ", "? ", " „", "“ ", "; "};
  std::mt19937 rng(18);
  std::string text;
  for (int i = 0; i < 1800; ++i) {  // within the small table's 2,000 tokens
    if (i) text += seps[rng() % std::size(seps)];
    std::string w = words[rng() % std::size(words)];
    if (rng() % 5 == 0) w = u8(std::string(1, cp1251::to_upper(cp(w)[0])) + cp(w).substr(1));
    text += w;
  }
  text += ".";
  const std::string out = stress(text);
  auto plain = [](const std::string& utf8) {
    std::string s = cp(utf8);
    std::erase_if(s, [](char c) { return c == '`' || c == '\''; });
    for (auto [spoken, written] : {std::pair{"ЙЪ", "я"}, std::pair{"Ъ", "а"}, std::pair{"Я", "я"}}) {
      const std::string from = cp(spoken), to = cp(written);
      for (size_t p; (p = s.find(from)) != std::string::npos;) s.replace(p, from.size(), to);
    }
    cp1251::lower_in_place(s);
    return s;
  };
  const std::string a = plain(out), b = plain(text);
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  EXPECT_EQ(at, b.size()) << u8(a.substr(at > 40 ? at - 40 : 0, 80)) << "\n"
                          << u8(b.substr(at > 40 ? at - 40 : 0, 80));
  EXPECT_EQ(a.size(), b.size());
  EXPECT_NE(out, text);  // and the rules did choose forms
}

// ------------------------------------------------------------ the walk

struct Seen {
  std::string word;
  int cidx, ccount, before, after, agi;
};

class ClauseWalk : public ClausePassDa {
 protected:
  void SetUp() override {
    ClausePassDa::SetUp();
    RuleHooks hooks;
    hooks.actions["record"] = [this](ClauseWindow& w, const std::vector<RuleArg>&) {
      seen_.push_back({u8(w.W), w.cidx, w.ccount, w.before, w.after,
                       clause_name_count(w.names, cp("Аги"))});
    };
    std::string error;
    ASSERT_TRUE(book_.add("group prosti\n  otherwise -> call record\n", hooks, &error)) << error;
  }
  // Runs the pass over tokens (separator, word) in UTF-8.
  std::string walk(const std::vector<std::pair<std::string, std::string>>& tokens,
                   std::string trailing = "") {
    seen_.clear();
    smake();
    std::vector<std::string> texts;
    for (const auto& [s, w] : tokens) {
      texts.push_back(cp(s));
      texts.push_back(cp(w));
    }
    std::vector<SeparatorWord> pairs;
    for (size_t i = 0; i < texts.size(); i += 2) pairs.push_back({texts[i], texts[i + 1]});
    fill_token_table(dictionary_token_table, pairs, cp(trailing));
    std::string out;
    ClausePassOptions opt;
    opt.book = &book_;
    run_clause_stress(dictionary_token_table.first(), dictionary_token_table.end(),
                      [&](std::string_view s, std::string_view w) {
                        out.append(s).append(w);
                        return true;
                      },
                      opt);
    return u8(out);
  }
  const Seen* find(const std::string& word, int nth = 0) const {
    for (const Seen& s : seen_)
      if (s.word == word && nth-- == 0) return &s;
    return nullptr;
  }
  RuleBook book_;
  std::vector<Seen> seen_;
};

TEST_F(ClauseWalk, ClausesAndSentences) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> tokens;
    std::string trailing;
    const char* word;
    int cidx, ccount, before, after;
  };
  const Case cases[] = {
      {"comma", {{"", "Да"}, {", ", "вратата"}, {" ", "е"}, {" ", "отворена"}}, ".", "е", 1, 2, 1, 1},
      {"first clause", {{"", "Да"}, {", ", "вратата"}, {" ", "е"}}, ".", "Да", 0, 2, 0, 0},
      {"full stop", {{"", "дойде"}, {". ", "Аги"}, {" ", "каза"}}, ".", "каза", 0, 1, 1, 0},
      {"abbreviation", {{"", "виж"}, {" ", "т.н."}, {" ", "Следващият"}, {" ", "ден"}}, "",
       "Следващият", 1, 2, 0, 1},
      {"comma dash", {{"", "да"}, {", — ", "не"}}, "", "не", 0, 1, 0, 0},
      {"ellipsis, capital", {{"", "да"}, {"... ", "Не"}}, "", "Не", 0, 1, 0, 0},
      {"ellipsis, small", {{"", "да"}, {"... ", "не"}}, "", "не", 1, 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    walk(c.tokens, c.trailing);
    const Seen* s = find(c.word);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->cidx, c.cidx);
    EXPECT_EQ(s->ccount, c.ccount);
    EXPECT_EQ(s->before, c.before);
    EXPECT_EQ(s->after, c.after);
  }
}

TEST_F(ClauseWalk, AHundredClausesEndASentence) {
  std::vector<std::pair<std::string, std::string>> tokens;
  for (int i = 0; i < 150; ++i) tokens.push_back({i ? ", " : "", "да"});
  const std::string out = walk(tokens, ".");
  ASSERT_EQ(seen_.size(), 150u);
  EXPECT_EQ(seen_[99].cidx, 99);
  EXPECT_EQ(seen_[99].ccount, 100);
  EXPECT_EQ(seen_[100].cidx, 0);
  EXPECT_EQ(seen_[100].ccount, 50);
  EXPECT_EQ(seen_[149].cidx, 49);
  EXPECT_EQ(out.substr(out.size() - 7), ", да.");
}

TEST_F(ClauseWalk, MaintainersAreToldWhereASentenceWasCut) {
  std::vector<std::pair<std::string, std::string>> tokens;
  for (int i = 0; i < 102; ++i) tokens.push_back({i ? ", " : "", i == 100 ? "тук" : "да"});
  platform::default_message_box_host().clear();
  walk(tokens, ".");
  EXPECT_TRUE(platform::default_message_box_host().calls.empty());
  d_.setting("REGKEY", "47");
  d_.write_settings();
  init_settings(d_.start_dir());
  walk(tokens, ".");
  ASSERT_EQ(platform::default_message_box_host().calls.size(), 1u);
  EXPECT_EQ(cp1251::utf16_to_utf8(platform::default_message_box_host().calls[0].text),
            "|More than 100 clauses: тук, да.");
  EXPECT_EQ(cp1251::utf16_to_utf8(platform::default_message_box_host().calls[0].caption), "Oops!");
}

// In maintainer mode a chosen form that changes the word's letters and is
// no known respelling rings and is shown; the form is written anyway.
TEST_F(ClauseWalk, MaintainersCheckChosenForms) {
  RuleHooks hooks;
  std::string error;
  RuleBook b;
  ASSERT_TRUE(b.add(cp("chain homographs\n"
                       "target \"вратата\"\n  otherwise -> \"вр`атата\"\n"
                       "target \"да\"\n  otherwise -> \"н'е\"\n"
                       "target \"ден\"\n  otherwise -> \"д`ом\"\n"
                       "rewrite \"да\" \"н'е\"\n"),
                    hooks, &error))
      << error;
  book_ = std::move(b);
  platform::RecordingWebOpener opener;
  platform::set_web_opener(&opener);
  const std::vector<std::pair<std::string, std::string>> tokens = {
      {"", "вратата"}, {" ", "да"}, {" ", "ден"}};
  platform::default_message_box_host().clear();
  EXPECT_EQ(walk(tokens), "вр`атата н'е д`ом");
  EXPECT_TRUE(platform::default_message_box_host().calls.empty());
  d_.setting("REGKEY", "47");
  d_.write_settings();
  init_settings(d_.start_dir());
  EXPECT_EQ(walk(tokens), "вр`атата н'е д`ом");
  platform::set_web_opener(nullptr);
  ASSERT_EQ(platform::default_message_box_host().calls.size(), 1u);
  EXPECT_EQ(cp1251::utf16_to_utf8(platform::default_message_box_host().calls[0].text),
            "2 rp |д`ом| |да ден |");
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_NE(cp1251::utf16_to_utf8(opener.opened[0].url).find("rainbow.opus"), std::string::npos);
}

TEST_F(ClauseWalk, NamesAreCountedInsideSentences) {
  walk({{"", "Аги"}, {" ", "дойде"}, {", ", "Аги"}, {" ", "каза"}, {" ", "Аги"}, {"; ", "Аги"}});
  ASSERT_FALSE(seen_.empty());
  EXPECT_EQ(seen_[0].agi, 2);  // after ", " and after one blank; not the first, not after ";"
  walk({{"", "Попи"}, {" ", "Попи"}, {" ", "потта"}, {" ", "Попи"}, {" ", "каза"}});
  // Попи before an object it can wipe is the verb: only one count.
  RuleHooks hooks;
  int popi = -1;
  hooks.actions["popi"] = [&](ClauseWindow& w, const std::vector<RuleArg>&) {
    popi = clause_name_count(w.names, cp("Попи"));
  };
  RuleBook b;
  std::string error;
  ASSERT_TRUE(b.add("group prosti\n  otherwise -> call popi\n", hooks, &error)) << error;
  book_ = std::move(b);
  walk({{"", "Попи"}, {" ", "Попи"}, {" ", "потта"}, {" ", "Попи"}, {" ", "каза"}});
  EXPECT_EQ(popi, 1);
}

TEST_F(ClauseWalk, EveryTokenIsWrittenOnce) {
  const std::string out =
      walk({{"", "Да"}, {", ", "вратата"}, {" ", "е"}, {" — ", "отворена"}}, "!  ");
  EXPECT_EQ(out, "Да, вратата е — отворена!  ");
  EXPECT_EQ(walk({}), "");
}

}  // namespace
}  // namespace wb
