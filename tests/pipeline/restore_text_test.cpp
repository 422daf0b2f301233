#include "pipeline/stress/restore_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "pipeline/stress/clause_stress_phase.h"
#include "pipeline/stress/clause_pass.h"
#include "pipeline/stress/clause_rules.h"
#include "pipeline/stress/restore_words.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "tests/kit/temp_dir.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "tests/stress/stress_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using stresstest::ListSpec;

std::string cp(std::string_view utf8) { return cp1251::from_utf8(utf8); }
std::string u8(std::string_view s) { return cp1251::to_utf8(s); }

TEST(RestoreSeparator, FirstCodeFoundIsReplacedEverywhere) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {" ,-, a ,-, ", " , a , "},  // both occurrences
      {",- b ,: ", ", b ,: "},     // only the first code found goes
      {",,- ", ", "},
      {",/", ","},
      {",;", ","},
      {".-.", ""},
      {",+ ", " "},
      {".+", ""},
      {".- ", " "},
      {",,:::", ""},
      {",,::", ""},
      {",,:", ""},
      {",, ", " "},
      {",:::", ","},
      {",::", ","},
      {",:", ","},
      {",.", ","},
      {", ", ", "},
      {"\r\n", "\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(restore_separator(c.in), c.out) << c.in;
}

TEST(RestoreSpelling, SpokenEndingsAndRespellings) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"чет`Ъ", "чета"},
      {"строЙ`Ъ", "строя"},
      {"заболЙ`Ът", "заболят"},
      {"п'от", "под"},
      {"П'от", "Под"},
      {"П'ОТ", "ПОД"},
      {"вод`а", "вода"},         // a stressed ending in small letters: the mark goes with it
      {"к`ъщЪ", "к`ъща"},        // an unstressed spoken ending goes back too
      {"к`ъщЪТ", "к`ъщат"},
      {"пишеЙЪТ", "пишеЙЪТ"},    // no mark: not a spoken spelling
      {"ЧЕТ`Ъ", "ЧЕТА"},         // capitals stay capitals
      {"Д`Ъ", "Да"},             // one letter before the ending: small
      {"п`от", "под"},           // the respellings of the clause rules
      {"П`от", "Под"},
      {"истърв`ъ", "изтърва"},
      {"стой`ъ", "стоя"},
      {"`Ат", "`Ат"},            // too short for the ending rule
      {"ъ", "ъ"},
  };
  for (const Case& c : cases) EXPECT_EQ(u8(restore_spelling(cp(c.in))), c.out) << c.in;
}

// The tokens come from a fast run over the text, as the main window makes
// them before the restore.
class Restore : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    d_.setting("MAX_WORDS_IN_FILE", "200000");
    load("нов 76\nград 1\nплета 145az\nна 191\n", lists());
    init_ascii_LETTERS_arrays();
    init_gmake4_limits();
    register_clause_stress_phase();
    hBigReRight = &right_;
  }
  virtual std::vector<ListSpec> lists() const { return {}; }
  void TearDown() override {
    clear_run_phases();
    reset_token_tables();
    gmake_release_all();
    gl_translate_text_running = 0;
    platform::default_status_labels().clear();
    gl_droppedW.clear();
    gl_dropped.clear();
    hBigReRight = nullptr;
    StressFixture::TearDown();
  }
  void tokenise(std::string text) {
    translate_text({.text = text,
                    .src = hBigReRight,
                    .label = kLabel,
                    .text_given = true,
                    .fast = true,
                    .tag = kTagMainOriginal});
  }
  std::string restored(std::string_view text_1251, bool yes = false) {
    tokenise(std::string(text_1251));
    asked_.clear();
    return restore_tokens(main_token_table.first(), main_token_table.end(), [&](const std::string& w) {
      asked_.push_back(u8(w));
      return yes;
    });
  }
  std::string stressed(std::string_view text_1251) {
    std::string text(text_1251);
    StressOutput out(1 << 24);
    translate_text({.text = text,
                    .src = hBigReRight,
                    .label = kLabel,
                    .text_given = true,
                    .stress_out = &out,
                    .tag = kTagStress1});
    return out.text();
  }
  static constexpr platform::Window kLabel = 0x400;
  platform::MemoryRichPane right_;
  std::vector<std::string> asked_;
};

TEST_F(Restore, WorkedExamples) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"чет`Ъ строЙ`Ъ заболЙ`Ът п'от", "чета строя заболят под"},
      {"к`ъщЪ и вод`а", "къща и вода"},
      {"Кр`ай на бележката. Кр`ай.", "Кр`ай на бележката. Край."},
      {"да ,-, каза ,-, той ,- ,: тя", "да , каза , той , ,: тя"},
      {"н'е д'а с`е дал`и", "не да се дали"},  // corrected words stay corrected
      {"н'е м`и дав`ай!\r\n", "не ми давай!\r\n"},
      {"don't `x` к`ъщЪ", "don't `x` къща"},  // Latin words keep their apostrophes
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(u8(restored(cp(c.in))), c.out) << c.in;
  EXPECT_TRUE(asked_.empty());
}

TEST_F(Restore, MisplacedMarksAreLeftToTheUser) {
  EXPECT_EQ(u8(restored(cp("в`дода"), false)), "в`дода");
  EXPECT_EQ(asked_, std::vector<std::string>{"в`дода"});
  EXPECT_EQ(u8(restored(cp("в`дод'а"), true)), "вдода");
}

TEST_F(Restore, WritesTheOriginalFileAndNamesIt) {
  const testkit::TempDir temp;
  const std::filesystem::path& dir = temp.path();
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "speech.txt").string();
  gl_droppedW = cp1251::utf8_to_utf16(file);
  gl_dropped = file;
  tokenise(cp("к`ъщЪ и вод`а."));
  const auto here = std::filesystem::current_path();
  platform::default_message_box_host().clear();
  EXPECT_EQ(restore_text(), 1);
  EXPECT_EQ(std::filesystem::current_path(), here);
  EXPECT_EQ(restore_text_last_name(), "ORIGINAL_speech.txt");
  std::ifstream in(dir / "ORIGINAL_speech.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(u8(s.str()), "къща и вода.");
  const auto boxes = stresstest::boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "Готово! Генерираният файл е:\r " + (dir / "ORIGINAL_speech.txt").string());
}

TEST_F(Restore, AFileThatCannotBeCreatedLosesNothing) {
  // The result's name is taken by a folder.
  const testkit::TempDir temp;
  const std::filesystem::path& dir = temp.path();
  std::filesystem::create_directories(dir / "ORIGINAL_speech.txt");
  gl_dropped = (dir / "speech.txt").string();
  gl_droppedW = cp1251::utf8_to_utf16(gl_dropped);
  tokenise(cp("к`ъщЪ"));
  platform::default_message_box_host().clear();
  EXPECT_EQ(restore_text(), -1);
  const auto boxes = stresstest::boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("ORIGINAL_speech.txt"), std::string::npos) << boxes[0];
  // The token table still holds the text.
  EXPECT_EQ(u8(main_token_table.first()->word), "к`ъщЪ");
}

// Forms the context lists give for words, as the stress run takes them:
// misread words corrected, respellings, spoken endings, a form with a
// capital, a form of two words.
struct ListedForm {
  const char* word;
  const char* form;
};
constexpr ListedForm kListedForms[] = {
    {"ла", "д'а"},      {"ше", "щ'е"},         {"пече", "вече"},   {"бе", "с`е"},
    {"елин", "един"},   {"стоя", "стой`ъ"},    {"под", "п`от"},    {"къща", "к`ъщЪ"},
    {"има", "Им`Ъ"},    {"писмена", "писмо на"}, {"край", "кр`ай"}, {"седя", "седЙ`Ъ"},
    {"ие", "н`е"},
};

class RestoreRecorded : public Restore {
 protected:
  void SetUp() override {
    Restore::SetUp();
    clause_context_hooks().stress_from_conc = [](const TextToken* t, std::string& form) {
      std::string w = t->word;
      cp1251::lower_in_place(w);
      for (const ListedForm& f : kListedForms)
        if (w == cp(f.word)) {
          form = cp(f.form);
          return true;
        }
      return false;
    };
  }
  void TearDown() override {
    clause_context_hooks() = default_context_hooks();
    Restore::TearDown();
  }
  std::vector<ListSpec> lists() const override {
    testkit::ListRows bulk;
    for (const ListedForm& f : kListedForms) bulk.push_back({f.word, f.form});
    std::sort(bulk.begin(), bulk.end());
    return {{"b_S3_bulk", bulk}};
  }
  // The plain text of a stressed text as the main window gets it: the
  // text tokenised, then restored with the records of the stress runs.
  std::string recorded(std::string_view text_1251) {
    tokenise(std::string(text_1251));
    asked_.clear();
    return restore_recorded(main_token_table.first(), main_token_table.end(),
                            [&](const std::string& w) {
                              asked_.push_back(u8(w));
                              return false;
                            },
                            stress_records());
  }
};

TEST_F(RestoreRecorded, StressOutputComesBackByteForByte) {
  struct Case {
    const char* text;
    const char* stressed;  // what the run writes, so the case is known to rewrite
  };
  const Case cases[] = {
      {"Каза ла дойде.", "Каза д'а дойде."},             // a misread word corrected
      {"Ла дойде, ше види.", "Д'а дойде, щ'е види."},    // capitals
      {"ЛА ДОЙДЕ", "Д'а ДОЙДЕ"},
      {"И пече е тук.", "И вече е тук."},                // a correction without a mark
      {"Той бе там, ие е.", "Той с`е там, н`е е."},
      {"елин стоя под нея", "един стой`ъ п`от нея"},    // respellings
      {"Стоя под нея.", "Стой`ъ п`от нея."},
      {"една къща и има", "една к`ъщЪ и Им`Ъ"},         // spoken endings, the list's capital
      {"Има къща.", "Им`Ъ к`ъщЪ."},
      {"писмена работа", "писмо на работа"},            // one word written as two
      {"край на бележката", "кр`ай на бележката"},      // the marked phrase
      {"кр`ай на бележката", "кр`ай на бележката"},     // ... given with its mark
      {"вод`а и къща", "вод`а и к`ъщЪ"},                // a mark of the text stays
      {"да ,- каза ла ,: тя", "да ,- каза д'а ,: тя"},  // phrasing codes of the text stay
      {"  седя тук\r\n", "седЙ`Ъ тук\r\n"},            // leading blanks, a line end
      {"ла", "д'а"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    reset_stress_records();  // each text on its own, not over the last output
    const std::string out = stressed(cp(c.text));
    EXPECT_EQ(u8(out), c.stressed);
    EXPECT_EQ(u8(recorded(out)), c.text);
    EXPECT_TRUE(asked_.empty());
  }
}

TEST_F(RestoreRecorded, TheOriginalFileHoldsTheGivenText) {
  const testkit::TempDir temp;
  const std::filesystem::path& dir = temp.path();
  std::filesystem::create_directories(dir);
  gl_dropped = (dir / "speech.txt").string();
  gl_droppedW = cp1251::utf8_to_utf16(gl_dropped);
  const std::string text = cp(" Каза ла дойде в къща под моста.\r\n");
  tokenise(stressed(text));
  EXPECT_EQ(restore_text(), 1);
  std::ifstream in(dir / "ORIGINAL_speech.txt", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(u8(s.str()), u8(text));
}

TEST_F(RestoreRecorded, AnEditedPassageGoesBackWordByWord) {
  const std::string text = cp("Каза ла дойде. Има къща. Ше види писмена работа.");
  const std::string out = stressed(text);
  ASSERT_EQ(u8(out), "Каза д'а дойде. Им`Ъ к`ъщЪ. Щ'е види писмо на работа.");
  struct Case {
    const char* edited;
    const char* restored;
  };
  const Case cases[] = {
      // A word changed in the middle: the text around it from the record.
      {"Каза д'а дойде. Им`Ъ н`ова к`ъщЪ. Щ'е види писмо на работа.",
       "Каза ла дойде. Има нова къща. Ше види писмена работа."},
      // A word deleted, one added at the start, a sentence at the end.
      {"Каза д'а дойде. Им`Ъ. Щ'е види писмо на работа.", "Каза ла дойде. Има. Ше види писмена работа."},
      {"Т`ой каза д'а дойде. Им`Ъ к`ъщЪ. Щ'е види писмо на работа.",
       "Той каза ла дойде. Има къща. Ше види писмена работа."},
      {"Каза д'а дойде. Им`Ъ к`ъщЪ. Щ'е види писмо на работа. Д'а.",
       "Каза ла дойде. Има къща. Ше види писмена работа. Да."},
      // The two-word form cut through: its words go back one by one.
      {"Каза д'а дойде. Им`Ъ к`ъщЪ. Щ'е види писмо за работа.",
       "Каза ла дойде. Има къща. Ше види писмо за работа."},
      // Nothing in common: word by word throughout.
      {"д'а к`ъщЪ", "да къща"},
  };
  for (const Case& c : cases) EXPECT_EQ(u8(recorded(cp(c.edited))), c.restored) << c.edited;
}

TEST_F(RestoreRecorded, RunsOverTheirOwnOutputAndOtherTexts) {
  const std::string text = cp("Каза ла дойде в къща.");
  const std::string once = stressed(text);
  // The output stressed again: the restore goes back to the first text.
  const std::string twice = stressed(once);
  EXPECT_EQ(recorded(twice), text);
  // A run over another text starts afresh; the first output is then
  // turned back word by word.
  const std::string other = cp("Ше види.");
  EXPECT_EQ(recorded(stressed(other)), other);
  EXPECT_EQ(u8(recorded(once)), "Каза да дойде в къща.");
}

TEST_F(RestoreRecorded, ACutOutputGivesTheWholeText) {
  std::string text = cp("Каза ла дойде в къща.");
  StressOutput out(16);
  translate_text({.text = text,
                  .src = hBigReRight,
                  .label = kLabel,
                  .text_given = true,
                  .stress_out = &out,
                  .tag = kTagStress1});
  ASSERT_TRUE(out.cut());
  EXPECT_EQ(u8(recorded(out.text())), "Каза ла дойде в къща.");
}

// The stress output of real prose, restored, gives the prose back byte for
// byte. The word lists put the words that the clause rules respell (and a
// few frequent homographs) in the variable-stress list, so that the rules
// write respellings and spoken endings into the output.
bool is_cyrillic(char c) { return uint8_t(c) >= 0xC0; }

// Each fortune on its own (1251), with its line ends as in the file; none
// when fortunes-bg is missing.
std::vector<std::string> fortunes() {
  std::vector<std::string> out;
  const std::filesystem::path dir = "/usr/share/games/fortunes/bg";
  if (!std::filesystem::exists(dir)) return out;
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (!e.path().has_extension() && e.is_regular_file()) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string all = cp(s.str());
    for (size_t at = 0; at < all.size();) {
      size_t end = all.find("\n%\n", at);
      if (end == std::string::npos) end = all.size();
      if (end > at) out.push_back(all.substr(at, end - at));
      at = end + 3;
    }
  }
  return out;
}

class RestoreRealText : public Restore {
 protected:
  std::vector<ListSpec> lists() const override {
    std::vector<ListSpec> l;
    // A variant with the mark on the first vowel: the list only has to
    // hold the word.
    auto variant = [](const std::string& w1251) {
      std::string v = w1251;
      for (size_t k = 0; k < v.size(); ++k)
        if (cp("аеиоуъюяАЕИОУЪЮЯ").find(v[k]) != std::string::npos) {
          v.insert(k, 1, '`');
          break;
        }
      return u8(v);
    };
    testkit::ListRows bulk;
    for (const auto& [word, form] : clause_rule_book().letter_rewrites())
      bulk.push_back({u8(word), variant(word)});
    // Every word of the prose in the variable-stress list: the clause rules
    // look at each of them.
    // Words in а or я also read as verbs said with a stressed spoken
    // ending after да and ще (бъда -> бъд`Ъ, стоя -> стоЙ`Ъ).
    testkit::ListRows da;
    for (const std::string& text : fortunes())
      for (size_t i = 0; i < text.size();) {
        while (i < text.size() && !is_cyrillic(text[i])) ++i;
        size_t j = i;
        while (j < text.size() && is_cyrillic(text[j])) ++j;
        std::string w = text.substr(i, j - i);
        cp1251::lower_in_place(w);  // list keys in small letters
        if (!w.empty()) bulk.push_back({u8(w), variant(w)});
        if (w.size() > 2 && w.back() == cp("я")[0])
          da.push_back({u8(w), u8(w.substr(0, w.size() - 1) + cp("Й`Ъ"))});
        else if (w.size() > 2 && w.back() == cp("а")[0])
          da.push_back({u8(w), u8(w.substr(0, w.size() - 1) + cp("`Ъ"))});
        i = j;
      }
    const std::pair<const char*, const char*> verbs[] = {{"стоя", "ст`оя"}, {"мога", "м`ога"},
                                                         {"държа", "държ`а"}};
    for (auto [w, v] : verbs) bulk.push_back({w, v});
    std::sort(bulk.begin(), bulk.end());
    bulk.erase(std::unique(bulk.begin(), bulk.end(),
                           [](const auto& a, const auto& b) { return a.first == b.first; }),
               bulk.end());
    l.push_back({"b_S3_bulk", bulk});
    for (auto [w, v] : {std::pair{"стоя", "стоЙ`Ъ"}, std::pair{"мога", "мог`Ъ"}, std::pair{"държа", "държ`Ъ"}})
      da.push_back({w, v});
    std::sort(da.begin(), da.end());
    da.erase(std::unique(da.begin(), da.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
             da.end());
    l.push_back({"b_str_auto_da", da});
    l.push_back({"b_str_auto_da_strict", {{"чета", "чет`а"}, {"стоя", "сто`я"}}});
    l.push_back({"b_str_verb_imperative", {{"чети", "чет`и"}, {"пиши", "пиш`и"}}});
    return l;
  }
};

TEST_F(RestoreRealText, EveryFortuneComesBack) {
  const std::vector<std::string> texts_1251 = fortunes();
  if (texts_1251.empty()) GTEST_SKIP() << "fortunes-bg is not installed (scripts/test installs it)";
  size_t texts = 0, changed = 0, letters_changed = 0;
  for (const std::string& text : texts_1251) {
    ++texts;
    const std::string out = stressed(text);
    changed += out != text;
    std::string bare = out;
    std::erase_if(bare, [](char ch) { return ch == '`' || ch == '\''; });
    letters_changed += bare != text;
    const std::string back = restored(out);
    if (back != text) {
      size_t d = 0;
      while (d < back.size() && d < text.size() && back[d] == text[d]) ++d;
      const size_t from = d > 20 ? d - 20 : 0;
      ADD_FAILURE() << "differs at byte " << d << "\n  text:     " << u8(text.substr(from, 60))
                    << "\n  restored: " << u8(back.substr(from, 60)) << "\n  stressed: " << u8(out.substr(from, 60));
    }
  }
  EXPECT_GT(texts, 0u);
  EXPECT_GT(changed, 0u) << "the stress output changed no text: the test proves nothing";
  EXPECT_GT(letters_changed, 0u) << "no letter was respelt: the restore of respellings is not shown";
  std::printf("%zu texts, %zu stressed, %zu with letters respelt\n", texts, changed, letters_changed);
}


// The same prose with a word the rules correct or respell put into every
// text, and the lists giving the rules' forms for those words wherever
// they stand (so "е", "а", "о" are misread letters too): the records
// bring every text back, where the word-by-word reversal cannot.
class RestoreSeededText : public RestoreRealText {
 protected:
  void SetUp() override {
    RestoreRealText::SetUp();
    for (const auto& [word, form] : clause_rule_book().letter_rewrites()) {
      std::string key = word;
      cp1251::lower_in_place(key);
      forms_[key].push_back(form);
    }
    clause_context_hooks().stress_from_conc = [this](const TextToken* t, std::string& form) {
      std::string w = t->word;
      cp1251::lower_in_place(w);
      auto it = forms_.find(w);
      if (it == forms_.end()) return false;
      form = it->second[size_t(t->offset) % it->second.size()];
      return true;
    };
  }
  void TearDown() override {
    clause_context_hooks() = default_context_hooks();
    RestoreRealText::TearDown();
  }
  std::map<std::string, std::vector<std::string>> forms_;
};

TEST_F(RestoreSeededText, EveryFortuneWithMisreadWordsComesBack) {
  const std::vector<std::string> texts_1251 = fortunes();
  if (texts_1251.empty()) GTEST_SKIP() << "fortunes-bg is not installed (scripts/test installs it)";
  const auto& rewrites = clause_rule_book().letter_rewrites();
  ASSERT_FALSE(rewrites.empty());
  size_t word_by_word_wrong = 0;
  for (size_t i = 0; i < texts_1251.size(); ++i) {
    // The misread word after the text's first word, with a capital in
    // every third text.
    std::string seed = rewrites[i % rewrites.size()].first;
    if (i % 3 == 0) seed[0] = cp1251::to_upper(seed[0]);
    std::string text = texts_1251[i];
    const size_t blank = text.find(' ');
    text.insert(blank == std::string::npos ? text.size() : blank, " " + seed);
    reset_stress_records();
    const std::string out = stressed(text);
    word_by_word_wrong += restored(out) != text;
    const std::string back = [&] {
      tokenise(out);
      return restore_recorded(main_token_table.first(), main_token_table.end(), nullptr,
                              stress_records());
    }();
    if (back != text) {
      size_t d = 0;
      while (d < back.size() && d < text.size() && back[d] == text[d]) ++d;
      const size_t from = d > 20 ? d - 20 : 0;
      ADD_FAILURE() << "differs at byte " << d << "\n  text:     " << u8(text.substr(from, 60))
                    << "\n  restored: " << u8(back.substr(from, 60))
                    << "\n  stressed: " << u8(out.substr(from, 60));
    }
  }
  EXPECT_GT(word_by_word_wrong, 0u) << "no seeded word was corrected: the test proves nothing";
  std::printf("%zu texts, %zu not restored word by word\n", texts_1251.size(), word_by_word_wrong);
}

}  // namespace
}  // namespace wb
