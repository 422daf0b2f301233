#include "tools/start_folder/translation_sets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/list_store.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "tests/kit/temp_dir.h"
#include "tests/tools/start_fixture.h"
#include "text/cp1251.h"
#include "tools/start_folder/start_folder.h"

namespace wb::start_folder {
namespace {

std::string u8(const std::string& cp) { return cp1251::to_utf8(cp); }
std::string cp(const std::string& utf8) { return cp1251::from_utf8(utf8); }

int row_named(const char* name) {
  for (int r = 0; r < list_tables::kCCount; ++r)
    if (list_tables::kCRows[size_t(r)].name.view() == name) return r;
  return -1;
}

using Sets = std::vector<std::pair<std::string, std::string>>;  // set name, text (UTF-8)

Sets sets_of(const std::string& list_utf8, const TranslationSources& sources = {}, long* left_out = nullptr,
             std::string* first_left_out = nullptr) {
  const TranslationSets sets = translation_sets(cp(list_utf8), sources);
  if (left_out) *left_out = sets.left_out;
  if (first_left_out) *first_left_out = u8(sets.first_left_out);
  Sets out;
  for (const TranslationSetFile& f : sets.files) out.emplace_back(f.name, u8(f.text));
  return out;
}

// The sets in the order of the table's rows.
Sets in_row_order(Sets sets) {
  std::sort(sets.begin(), sets.end(),
            [](const auto& a, const auto& b) { return row_named(a.first.c_str()) < row_named(b.first.c_str()); });
  return sets;
}

// The text of the set of that name; empty when there is none.
std::string text_of(const Sets& sets, const char* name) {
  for (const auto& [set, text] : sets)
    if (set == name) return text;
  return {};
}

Frequencies figures_of(std::initializer_list<std::pair<const char*, double>> rows) {
  Frequencies out;
  for (const auto& [w, f] : rows) out[cp(w)] = f;
  return out;
}

// Parts of speech, senses, glosses (nested too), stressed-vowel
// substitutes and repeated translations.
TEST(TranslationSets, ValueTranslations) {
  struct Case {
    const char* value;  // UTF-8; ® (0xAE in 1251) is the stored stressed я
    std::vector<std::pair<std::string, std::vector<std::string>>> expected;
  };
  const std::vector<Case> cases = {
      {"[fail] n пила (cutting tool)", {{"n", {"пила"}}}},
      {"[эn] preposition # след (after a period of time) # в (contained by)", {{"preposition", {"след", "в"}}}},
      {"[fail] @ n # досие, папка (collection) # файл (computing) @ v # подавам (to commit (papers))",
       {{"n", {"досие", "папка", "файл"}}, {"v", {"подавам"}}}},
      {"[big] adj # голям (adult) # гол®м, голям (of a great size)", {{"adj", {"голям"}}}},
      {"[kє'n©t] v не  може (cannot)", {{"v", {"не може"}}}},
      {"ябълка", {{"", {"ябълка"}}}},
      {"[x] n (only a gloss)", {}},
      {"[x] @ pronoun това @ determiner тази, това", {{"pronoun", {"това"}}, {"determiner", {"тази", "това"}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::vector<PartTranslations> got = value_translations(cp(c.value));
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].pos, c.expected[i].first);
      std::vector<std::string> words;
      for (const std::string& t : got[i].translations) words.push_back(u8(t));
      EXPECT_EQ(words, c.expected[i].second);
    }
  }
}

TEST(TranslationSets, RegularEnglishForms) {
  struct Case {
    const char* word;
    const char* pos;
    std::vector<std::string> forms;
  };
  const std::vector<Case> cases = {
      {"file", "n", {"files"}},
      {"box", "n", {"boxes"}},
      {"copy", "n", {"copies"}},
      {"day", "n", {"days"}},
      {"file", "v", {"files", "filed", "filing"}},
      {"try", "v", {"tries", "tried", "trying"}},
      {"stop", "v", {"stops", "stopped", "stopping"}},
      {"open", "v", {"opens", "opened", "opening"}},
      {"die", "v", {"dies", "died", "dying"}},
      {"see", "v", {"sees", "seed", "seeing"}},
      {"push", "v", {"pushes", "pushed", "pushing"}},
      {"pass", "v", {"passes", "passed", "passing"}},
      {"bus", "n", {"buses"}},
      {"news", "n", {}},
      {"plan", "v", {"plans", "planned", "planning"}},
      {"open", "adj", {"openly"}},
      {"automatic", "adj", {"automatically"}},
      {"easy", "adj", {"easily"}},
      {"simple", "adj", {"simply"}},
      {"full", "adj", {"fully"}},
      {"early", "adj", {}},
      {"NASA", "n", {}},
      {"in_spite_of", "preposition", {}},
      {"go", "v", {}},  // too short to be sure of
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.pos);
    EXPECT_EQ(regular_english_forms(c.word, c.pos), c.forms);
  }
}

// The senses a translation serves (those without translations of their
// own go to the translations before them) and the marks of their use.
TEST(TranslationSets, SensesAndMarks) {
  const std::vector<PartTranslations> got = value_translations(
      cp("[bred] @ n # хляб # (baked dough) # (food, sustenance) # пари (slang: money) # къща, хляб (a loaf) "
         "@ v панирам (to bread) @ n # мангизи (colloquial: money) # мангизи (dated)"));
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].pos, "n");
  std::vector<std::string> words;
  for (const std::string& t : got[0].translations) words.push_back(u8(t));
  EXPECT_EQ(words, (std::vector<std::string>{"хляб", "пари", "къща", "мангизи"}));
  EXPECT_EQ(got[0].senses, (std::vector<int>{4, 1, 1, 2}));
  EXPECT_EQ(got[0].marked, (std::vector<bool>{false, true, false, true}));
  EXPECT_DOUBLE_EQ(got[0].weight(0), 16);
  EXPECT_DOUBLE_EQ(got[0].weight(1), 0.1);
  EXPECT_DOUBLE_EQ(got[0].weight(3), 0.4);
  EXPECT_EQ(got[1].senses, (std::vector<int>{1}));
}

// A comma parts translations, but not one inside a sentence: before a
// clause of it, or inside a question or exclamation that a later piece
// ends. A semicolon always parts them.
TEST(TranslationSets, CommasInsideASentenceStay) {
  struct Case {
    const char* value;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"[x] phraseologicalUnit има ли някой, който говори английски? (does anyone here speak English?)",
       {"има ли някой, който говори английски?"}},
      {"[x] phraseologicalUnit говорите ли английски?, говориш ли английски?",
       {"говорите ли английски?", "говориш ли английски?"}},
      {"[x] phraseologicalUnit деба!, заеби!, по дяволите!", {"деба!", "заеби!", "по дяволите!"}},
      {"[x] interjection [[и]]?, е, [[и]]?", {"и?", "е, и?"}},
      {"[x] n помни, че си смъртен (memento mori)", {"помни, че си смъртен"}},
      {"[x] phraseologicalUnit говорим за вълка, а той в кошарата", {"говорим за вълка, а той в кошарата"}},
      {"[x] pronoun всеки, кой да е, който и да е, никой", {"всеки", "кой да е", "който и да е", "никой"}},
      {"[x] conjunction въпреки че, макар че, при все че", {"въпреки че", "макар че", "при все че"}},
      {"[x] conjunction да, за да, така че, но", {"да", "за да", "така че", "но"}},
      {"[x] phraseologicalUnit има ли някой; който говори?", {"има ли някой", "който говори?"}},
      {"[x] adj безцеремонен, груб, рязък", {"безцеремонен", "груб", "рязък"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::vector<PartTranslations> got = value_translations(cp(c.value));
    ASSERT_EQ(got.size(), 1u);
    std::vector<std::string> words;
    for (const std::string& t : got[0].translations) words.push_back(u8(t));
    EXPECT_EQ(words, c.expected);
  }
}

// A sense whose gloss asks the reader to fill a blank in comes after every
// plain translation of its group, however much its words are read; a gloss
// about filling something is no such remark.
TEST(TranslationSets, BlankToFillInComesLast) {
  const std::vector<PartTranslations> parts = value_translations(
      cp("[x] phraseologicalUnit # говорите ли английски?, говориш ли английски? (do you speak English? "
         "(English specifically)) # говорите ли български (do you speak...? (fill with the name of the "
         "current foreign language))"));
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].blank, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(value_translations(cp("[x] v # пълня (to fill with rage) # изпълвам (fill with food)"))[0].blank,
            (std::vector<bool>{false, false}));

  const Frequencies figures = figures_of({{"говорите", 50}, {"говориш", 40}, {"английски", 20}, {"български", 900},
                                          {"говоря", 60}});
  TranslationSources sources;
  sources.bulgarian.figures = &figures;
  const Sets sets = sets_of(
      "do_you_speak_English [x] phraseologicalUnit # говорите ли английски?, говориш ли английски? (do you "
      "speak English? (English specifically)) # говорите ли български (do you speak...? (fill with the name "
      "of the current foreign language))\r\n"
      "I_don't_speak_English [x] phraseologicalUnit # аз не говоря български (I don't speak (fill with the "
      "name of the current foreign language)) # аз не говоря английски (I don't speak English (specifically "
      "English))\r\n",
      sources);
  EXPECT_EQ(text_of(sets, "c_misc11"),
            "do_you_speak_English говорите ли английски?\r\nI_don't_speak_English аз не говоря английски\r\n");
  EXPECT_EQ(text_of(sets, "c_misc12"),
            "do_you_speak_English говориш ли английски?\r\nI_don't_speak_English аз не говоря български\r\n");
  EXPECT_EQ(text_of(sets, "c_misc13"), "do_you_speak_English говорите ли български\r\n");
}

// Rows by part of speech: one translation of a key in a row, the next in
// the next row, a group's further sets after its last row; forms of other
// headwords join a headword's own translations after them (no figures:
// the dictionary's order).
TEST(TranslationSets, RowsHoldOneTranslationEach) {
  // џ (0x9F in 1251) is the stored stressed и.
  const Sets expected = in_row_order({
      {"c_c11", "file досие\r\nfiles архив\r\n"},
      {"c_c12", "file папка\r\nfiles досие\r\n"},
      {"c_c13", "file файл\r\nfiles папка\r\n"},
      {"c_c14", "files файл\r\n"},
      {"c_az11", "file картотекирам\r\nfiled картотекирам\r\nfiles картотекирам\r\nfiling картотекирам\r\n"},
      {"c_prep11", "of на\r\n"},
      {"z_name1", "Ann Ана\r\n"},
      {"z_name2", "Ann Анна\r\n"},
      {"z_name3", "Ann Анка\r\n"},
      {"z_name4", "Ann Ани\r\n"},
      {"z_name5", "Ann Анче\r\n"},
      {"z_name6", "Ann Анета\r\n"},
      {"z_name7", "Ann Анюта\r\n"},
      {"z_name8", "Ann Анеса\r\n"},
      {"c_r_name11", "Ann Аница\r\n"},  // the names' further set
  });
  long left_out = -1;
  EXPECT_EQ(sets_of("file [fail] @ n # досие, папка (collection) # файл (computing) @ v # картотекџрам (to archive)\r\n"
                    "files [failz] n архив\r\n"
                    "Ann [an] pn Ана, Анна, Анка, Ани, Анче, Анета, Анюта, Анеса, Аница\r\n"
                    "/ a comment line\r\n"
                    "of [ov] preposition на\r\n",
                    {}, &left_out),
            expected);
  EXPECT_EQ(left_out, 0);
}

// What no row takes is counted and the first named: a noun has its 42
// rows, c_c2 to c_c5 and the 10 rows of the rare nouns.
TEST(TranslationSets, WhatNoRowTakesIsCounted) {
  std::string value;
  std::vector<std::string> words;
  for (char a : cp("абв"))
    for (char b : cp("абвгдежзийклмнопрстуфхцчшщ"))
      if (words.size() < 58) words.push_back(u8(cp("ко") + a + b));
  for (const std::string& w : words) value += (value.empty() ? "" : ", ") + w;
  long left_out = 0;
  std::string first;
  const Sets sets = sets_of("news n " + value + "\r\n", {}, &left_out, &first);
  EXPECT_EQ(left_out, 2);
  EXPECT_EQ(first, "news " + words[56]);
  size_t rows = 0;
  for (const auto& [name, text] : sets) rows += text.find("news ") != std::string::npos;
  EXPECT_EQ(rows, 56u);
}

// The first translation is the one read most, weighed by the senses it
// serves (squared) and a tenth for marked senses; a phrase counts half its
// rarest word per further word.
TEST(TranslationSets, MostReadTranslationFirst) {
  const Frequencies figures = figures_of(
      {{"стопанство", 1}, {"къща", 100}, {"дом", 150}, {"хляб", 20}, {"пари", 300}, {"чай", 50}, {"чаша", 200}});
  TranslationSources sources;
  sources.bulgarian.figures = &figures;
  const Sets sets = sets_of(
      "bread [bred] n # хляб # (food) # пари (slang: money)\r\n"
      "house [haus] n # стопанство, къща (an establishment) # къща (abode) # дом, къща (human abode)\r\n"
      "tea [ti:] n # чаша чай (a cup) # чай (drink)\r\n",
      sources);
  EXPECT_EQ(sets[0], (std::pair<std::string, std::string>{
                         "c_c11", "bread хляб\r\nbreads хляб\r\nhouse къща\r\nhouses къща\r\ntea чай\r\nteas чай\r\n"}));
  EXPECT_EQ(sets[1], (std::pair<std::string, std::string>{
                         "c_c12", "bread пари\r\nbreads пари\r\nhouse дом\r\nhouses дом\r\ntea чаша чай\r\nteas чаша чай\r\n"}));
  EXPECT_DOUBLE_EQ(translation_figure(cp("чаша чай"), figures), 25);
  EXPECT_DOUBLE_EQ(translation_figure(cp("не чай"), figures), 25);    // words under three letters aside
  EXPECT_DOUBLE_EQ(translation_figure(cp("непознат чай"), figures), 0);
}

// A word's use is shared among the English headwords it translates, by
// their use in English and the dictionary's backing: сладък is "sweet"'s
// more than "fresh"'s, подробен "detailed"'s and "minute"'s more than
// "narrow"'s. A form that is a headword's own spelling ("fairly") adds
// nothing to the headword that makes it by rule ("fair").
TEST(TranslationSets, SharedTranslationsRankLowForTheLessUsedWord) {
  const Frequencies bulgarian = figures_of({{"свеж", 9}, {"пресен", 3}, {"сладък", 217}, {"тесен", 12},
                                            {"подробен", 34}, {"мъничък", 5}, {"търговия", 30}, {"пазар", 34},
                                            {"панаир", 10}, {"справедлив", 20}, {"доста", 500}});
  const Frequencies english = figures_of({{"fresh", 43}, {"sweet", 65}, {"narrow", 11}, {"detailed", 13},
                                          {"minute", 117}, {"market", 74}, {"trade", 59}, {"fair", 20},
                                          {"fairly", 200}});
  const std::string list =
      "detailed [] adj подробен\r\n"
      "fair [] @ adj справедлив @ n # панаир # пазар\r\n"
      "fairly [] adv доста\r\n"
      "fresh [fre] adj # свеж (new) # свеж, пресен (of produce) # сладък (without salt)\r\n"
      "market [] n # търговия (trading) # пазар (a site)\r\n"
      "minute [] adj # мъничък, подробен\r\n"
      "narrow [] adj # тесен (small width) # подробен (in detail)\r\n"
      "sweet [] adj # сладък (taste) # сладък (of wine) # сладък (of food) # пресен (of water)\r\n"
      "trade [] n търговия\r\n";
  TranslationSources sources;
  sources.bulgarian.figures = &bulgarian;
  sources.english_figures = &english;
  const Sets sets = sets_of(list, sources);
  EXPECT_EQ(text_of(sets, "c_adj11"),
            "detailed подробен\r\ndetailedly подробен\r\nfair справедлив\r\nfresh свеж\r\nfreshly свеж\r\n"
            "minute подробен\r\nminutely подробен\r\nnarrow тесен\r\nnarrowly тесен\r\nsweet сладък\r\n"
            "sweetly сладък\r\n");
  EXPECT_NE(text_of(sets, "c_c11").find("market пазар\r\n"), std::string::npos) << text_of(sets, "c_c11");

  // Without English figures (the frequency lists are optional) every
  // headword weighs the same; the backing still shares ("sweet" claims
  // сладък by three senses) and the figures still count.
  const Frequencies none;
  for (const Frequencies* english_figures : {static_cast<const Frequencies*>(nullptr), &none}) {
    sources.english_figures = english_figures;
    const std::string adjectives = text_of(sets_of(list, sources), "c_adj11");
    for (const char* line : {"fresh свеж\r\n", "minute подробен\r\n"})
      EXPECT_NE(adjectives.find(line), std::string::npos) << line;
  }
}

// A part of speech read a tenth as much as the word's main reading goes
// into its rare counterpart, with what it brings (verbal nouns, perfective
// partners); a part only forms of other headwords give a headword must be
// read ten times as much as the headword's own to stay.
TEST(TranslationSets, RareReadingsGoToTheRareSets) {
  const Frequencies figures = figures_of({{"студен", 100}, {"простуда", 2}, {"вода", 300}, {"пикая", 3},
                                          {"пикаене", 1}, {"бавно", 10}, {"бавен", 12}, {"работа", 100},
                                          {"работя", 50}, {"фабрика", 2}, {"трион", 1}, {"виждам", 400}});
  const std::unordered_set<std::string> words{cp("пикаене")};
  const IrregularVerbs irregular{{"see", {"saw", "seen"}}};
  TranslationSources sources;
  sources.irregular = &irregular;
  sources.bulgarian = {&words, nullptr, &figures};
  const Sets sets = sets_of(
      "cold [kould] @ adj студен @ n простуда\r\n"
      "saw [so:] n трион\r\n"
      "see [si:] v виждам\r\n"
      "slow [slou] adj бавен\r\n"
      "slowly [slouli] adv бавно\r\n"
      "water [wo:ter] @ n вода @ v пикая\r\n"
      "work [we:rk] @ n работа @ v работя\r\n"
      "works [we:rks] n фабрика\r\n",
      sources);
  // A key only one reading gives keeps it ("colds", "watered").
  const Sets expected = in_row_order({
      {"c_c11", "colds простуда\r\nsaws трион\r\nwater вода\r\nwatering пикаене\r\nwaters вода\r\n"
                "work работа\r\nworks работа\r\n"},
      {"c_c12", "works фабрика\r\n"},
      {"c_adj11", "cold студен\r\ncoldly студен\r\nslow бавен\r\n"},
      {"c_adv11", "slowly бавно\r\n"},
      {"c_az11", "saw виждам\r\nsee виждам\r\nseeing виждам\r\nseen виждам\r\nsees виждам\r\n"
                 "watered пикая\r\nwatering пикая\r\nwork работя\r\nworked работя\r\nworking работя\r\n"
                 "works работя\r\n"},
      {"c_r_n11", "cold простуда\r\nsaw трион\r\n"},
      {"c_r_adj11", "slowly бавен\r\n"},
      {"c_r_v11", "water пикая\r\nwaters пикая\r\n"},
  });
  EXPECT_EQ(sets, expected);
}

TEST(TranslationSets, IrregularVerbList) {
  const IrregularVerbs verbs =
      parse_irregular_verbs("# comment\n\nfind found found\r\nget got got/gotten\nput put put\n", "list.txt");
  EXPECT_EQ(verbs, (IrregularVerbs{{"find", {"found"}}, {"get", {"got", "gotten"}}, {"put", {}}}));
  for (const char* bad : {"find found\n", "find found found x\n", "Find found found\n"}) {
    SCOPED_TRACE(bad);
    try {
      parse_irregular_verbs(std::string("go went gone\n") + bad, "list.txt");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("list.txt:2:"), std::string::npos) << e.what();
    }
  }
}

// Irregular forms join what the dictionary has under them ("found"), the
// -ed form goes; the base and -ing forms find the verbal noun the word list
// knows.
TEST(TranslationSets, IrregularFormsAndVerbalNouns) {
  const std::unordered_set<std::string> words{cp("търсене"), cp("проверяване"), cp("намиране")};
  struct Case {
    const char* verb;
    const char* noun;
  };
  for (const Case& c : std::vector<Case>{{"търся", "търсене"},
                                         {"проверявам", "проверяване"},
                                         {"Намирам", "намиране"},
                                         {"пиша", ""},  // писане is no regular form
                                         {"не мога", ""}}) {
    SCOPED_TRACE(c.verb);
    EXPECT_EQ(u8(verbal_noun(cp(c.verb), words)), c.noun);
  }
  const IrregularVerbs irregular{{"find", {"found"}}};
  const IrregularNouns nouns = parse_irregular_nouns("child children\nman men\n", "nouns.txt");
  const std::unordered_set<std::string> verbs{cp("намеря"), cp("търся")};
  TranslationSources sources;
  sources.irregular = &irregular;
  sources.irregular_nouns = &nouns;
  sources.bulgarian = {&words, &verbs, nullptr};
  const Sets expected = {
      {"c_c11", "child дете\r\nchildren дете\r\nfind намиране\r\nfinding намиране\r\nsearch търсене\r\n"
                "searching търсене\r\n"},
      {"c_az11",
       "find намирам\r\nfinding намирам\r\nfinds намирам\r\nfound основавам\r\nfounded основавам\r\n"
       "founding основавам\r\nfounds основавам\r\nsearch търся\r\nsearched търся\r\nsearches търся\r\n"
       "searching търся\r\n"},
      {"c_az12", "found намирам\r\n"},  // never two in one row
      {"c_da11", "find намеря\r\nfinding намеря\r\nfinds намеря\r\nfound намеря\r\n"},
  };
  EXPECT_EQ(sets_of("child [tSaild] n дете\r\n"
                    "find [faind] v намирам\r\n"
                    "found [faund] v основавам\r\n"
                    "search [sa:t] v търся\r\n",
                    sources),
            expected);
}

// The function words take only their own translations; the articles none.
TEST(TranslationSets, FunctionWordsTakeTheirOwnTranslations) {
  const FunctionWords function_words = parse_function_words(
      "# the articles\nthe -\nis c_az11 е\nyou c_pron11 ти\nyou c_pron11 вие\nat_last c_adv11 накрая\n",
      "function_words.txt");
  ASSERT_EQ(function_words.size(), 5u);
  EXPECT_EQ(function_words[0].row, -1);
  EXPECT_EQ(function_words[1].row, row_named("c_az11"));
  EXPECT_EQ(u8(function_words[1].translation), "е");
  TranslationSources sources;
  sources.function_words = &function_words;
  const Sets expected = in_row_order({
      {"c_adv11", "at_last накрая\r\n"},
      {"c_az11", "is е\r\n"},
      {"c_pron11", "those тези\r\nyou ти\r\n"},
      {"c_pron12", "those онези\r\nyou вие\r\n"},
  });
  EXPECT_EQ(sets_of("the [Da] determiner определителен член\r\n"
                    "those [Douz] @ determiner тези @ pronoun онези\r\n"
                    "you [ju] @ determiner # ти, вие @ pronoun вас\r\n",
                    sources),
            expected);
  for (const char* bad : {"the\n", "is c_nothing е\n", "is c_az11\n", "is c_az11 is\n", "две думи c_az11 е\n",
                          "_at c_adv11 накрая\n", "at__last c_adv11 накрая\n"}) {
    SCOPED_TRACE(bad);
    try {
      parse_function_words(std::string("a -\n") + bad, "function_words.txt");
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("function_words.txt:2:"), std::string::npos) << e.what();
    }
  }
}

// Only partners the verb lemmas hold are taken.
TEST(TranslationSets, PerfectivePartners) {
  std::unordered_set<std::string> verbs;
  for (const char* v : {"намеря", "добавя", "кажа", "платя", "заредя", "отворя", "реша", "чуя", "пусна",
                        "изпълня", "дам", "избера", "купя", "целя", "завърша"})
    verbs.insert(cp(v));
  const std::unordered_set<std::string> perfective = {cp("купя")};
  struct Case {
    const char* verb;
    std::vector<std::string> partners;
  };
  for (const Case& c : std::vector<Case>{{"намирам", {"намеря"}},
                                         {"добавям", {"добавя"}},
                                         {"казвам", {"кажа"}},
                                         {"плащам", {"платя"}},
                                         {"зареждам", {"заредя"}},
                                         {"отварям", {"отворя"}},
                                         {"решавам", {"реша"}},
                                         {"Чувам", {"чуя"}},
                                         {"пускам", {"пусна"}},
                                         {"изпълнявам", {"изпълня"}},
                                         {"давам", {"дам"}},
                                         {"избирам", {"избера"}},
                                         {"търся", {}},     // no imperfective ending
                                         {"чета", {}},
                                         {"пея си", {}},
                                         {"ходям", {}},     // ходя is no verb of the list
                                         {"купувам", {"купя"}},
                                         {"завършвам", {"завърша"}},
                                         {"целувам", {}}}) {  // целя is no perfective verb
    SCOPED_TRACE(c.verb);
    std::vector<std::string> got;
    for (const std::string& p : perfective_partners(cp(c.verb), verbs, &perfective)) got.push_back(u8(p));
    EXPECT_EQ(got, c.partners);
  }
}

// The start folder carries the sets, packed where the store reads them,
// counted into the store's capacity.
TEST(TranslationSets, TheStartFolderCarriesThem) {
  FolderInputs in;
  for (const std::string& w : fixture::common_words()) in.bulgarian_words += w + "\n";
  for (const char* stem : {"книг", "вод", "глав", "стен", "дум", "сил"})
    for (const char* ending : {"а", "ата", "и", "ите"}) in.bulgarian_words += std::string(stem) + ending + "\n";
  in.english_words = "book\nfile\n";
  in.en_bg_list = cp("book [buk] @ n книга @ v резервирам\r\nfile [fail] n # досие # файл (computing)\r\n");
  in.settings = "/ Settings\r\nFONT_SIZE 8\r\n";
  in.settings_common = "PRINT_TIME 1\r\n";
  testkit::TempDir dir;
  const FolderReport report = write_start_folder(in, dir.path());
  EXPECT_EQ(report.translation_sets, 3);     // c_c11, c_c12, c_az11
  EXPECT_EQ(report.translation_entries, 10);  // book books file files; file files; book booked booking books

  init_settings(dir.path());
  allocate_list_store(report.capacity, option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
  ::testing::internal::CaptureStderr();
  fill_arl_arrays(1, dir.path() / "alt");
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("NOT SORTED"), std::string::npos) << log;
  struct Look {
    const char* row;
    const char* key;
    const char* value;
  };
  for (const Look& l : std::vector<Look>{{"c_c11", "Books", "книга"},
                                         {"c_c11", "files", "досие"},
                                         {"c_c12", "file", "файл"},
                                         {"c_az11", "booked", "резервирам"}}) {
    SCOPED_TRACE(std::string(l.row) + " " + l.key);
    const WordPair* p = find_in_c(row_named(l.row), l.key);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(u8(p->value.get() ? p->value.get() : ""), l.value);
  }
}

}  // namespace
}  // namespace wb::start_folder
