// The fixture of the clause stress pass tests: a small word-form
// dictionary, the stress lists of the examples and the stress output run.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "pipeline/stress/clause_stress_phase.h"
#include "pipeline/stress/clause_pass.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/status_label.h"
#include "tests/stress/stress_fixture.h"
#include "text/cp1251.h"

namespace wb::clausetest {

using stresstest::ListSpec;

inline std::string cp(std::string_view utf8) { return cp1251::from_utf8(utf8); }
inline std::string u8(std::string_view s) { return cp1251::to_utf8(s); }

// Lists of the worked examples: the variable-stress list holds every word
// the rules should see; the other lists give the forms.
inline std::vector<ListSpec> example_lists() {
  return {
      {"b_S3_bulk",
       {{"коса", "кос`а"}, {"носим", "н`осим"}, {"прости", "пр`ости"}, {"учуди", "уч`уди"},
        {"разкрещя", "разкрещ`я"}, {"замоли", "зам`оли"}, {"чети", "ч`ети"},
        {"вратата", "вр`атата"}, {"е", "`е"}, {"отворена", "отв`орена"}, {"не", "н`е"},
        {"Аги", "`Аги"}, {"Попи", "П`опи"}, {"каза", "к`аза"}, {"дойде", "д`ойде"},
        {"виж", "в`иж"}, {"т.н.", "т.н."}, {"Следващият", "Сл`едващият"}, {"ден", "д`ен"},
        {"стоя", "ст`оя"}, {"било", "б`ило"}, {"видя", "в`идя"}, {"тая", "т`ая"}, {"чета", "ч`ета"},
        {"пиши", "п`иши"}, {"отговори", "отг`овори"}, {"повика", "п`овика"},
        {"обменя", "обм`еня"}, {"обменят", "обм`енят"}, {"настоя", "наст`оя"}, {"ще", "щ`е"},
        {"часа", "ч`аса"}, {"угася", "уг`ася"}, {"я", "`я"}, {"тима", "т`има"}, {"тома", "т`ома"},
        {"цели", "ц`ели"}, {"о", "`о"}, {"наши", "н`аши"}, {"нужда", "н`ужда"}, {"муха", "м`уха"},
        {"мърси", "м`ърси"}, {"наглася", "нагл`ася"}, {"огради", "огр`ади"}, {"те", "т`е"}, {"ти", "т`и"}, {"а", "`а"}, {"аби", "аб`и"},
        {"Аби", "`Аби"}, {"бика", "б`ика"}, {"без", "б`ез"}, {"врата", "вр`ата"}, {"вали", "в`али"},
        {"валя", "в`аля"}, {"власта", "вл`аста"}, {"видоизменя", "видоизм`еня"}, {"яка", "`яка"},
        {"яки", "`яки"}}},
      {"b_bulgarian_192_verb", {{"видях", std::nullopt}}},
      {"b_str_auto_da", {{"видя", "в`идя"}, {"тая", "т`ая"}}},
      {"b_str_auto_da_strict", {{"чета", "чет`а"}}},
      {"b_str_verb_forbidden", {{"коса", "кос`а"}, {"чета", "ч`ета"}}},
      {"b_str_verb_nonimperative", {{"чети", "ч`ети"}}},
      {"b_str_verb_imperative_only", {{"плети", std::nullopt}}},
      {"b_str_verb_unique", {{"пиши", "п`иши"}}},
      {"b_str_adj_noun_fem", {{"коса", "кос`а"}}},
      {"b_str_verb_imperative", {{"чети", "чет`и"}, {"пиши", "пиш`и"}}},
  };
}

// A text and its stressed output (UTF-8).
struct StressCase {
  const char* in;
  const char* out;
};

class ClausePass : public stresstest::StressFixture {
 protected:
  void SetUp() override {
    d_.setting("MAX_WORDS_IN_FILE", "2048");
    load(lemmas(), lists());
    init_ascii_LETTERS_arrays();
    init_gmake4_limits();
    register_clause_stress_phase();
  }
  virtual std::vector<ListSpec> lists() const { return example_lists(); }
  // The word-form dictionary ("lemma code" lines, UTF-8).
  virtual std::string lemmas() const { return "нов 76\nград 1\nплета 145az\nна 191\n"; }

  void TearDown() override {
    clear_run_phases();
    reset_token_tables();
    gmake_release_all();
    clause_context_hooks() = default_context_hooks();
    gl_AUTO_STRESS_AGGRESSIVE = 0;
    gl_translate_text_running = 0;
    platform::default_status_labels().clear();
    StressFixture::TearDown();
  }

  // The stress output of a text run (UTF-8 in and out).
  std::string stress(std::string_view utf8, const char* tag = kTagStress1, size_t cap = 1 << 20) {
    std::string text = cp(utf8);
    StressOutput out(cap);
    translate_text({.text = text, .label = kLabel, .text_given = true, .stress_out = &out, .tag = tag});
    last_cut_ = out.cut();
    last_size_ = out.text().size();
    return u8(out.text());
  }

  // The pass alone over a text, with the rules of `book` (UTF-8 in and out).
  std::string stress_with(const RuleBook& book, std::string_view utf8) {
    std::string text = cp(utf8);
    smake();
    fill_token_table_plain(dictionary_token_table, text);
    std::string out;
    ClausePassOptions opt;
    opt.book = &book;
    run_clause_stress(dictionary_token_table.first(), dictionary_token_table.end(),
                      [&](std::string_view s, std::string_view w) {
                        out.append(s).append(w);
                        return true;
                      },
                      opt);
    return u8(out);
  }
  // Every case through a text run, or through the pass with `book`.
  void expect_stressed(std::span<const StressCase> cases, const RuleBook* book = nullptr) {
    for (const StressCase& c : cases)
      EXPECT_EQ(book ? stress_with(*book, c.in) : stress(c.in), c.out) << c.in;
  }

  static constexpr platform::Window kLabel = 0x400;
  bool last_cut_ = false;
  size_t last_size_ = 0;
};

}  // namespace wb::clausetest
