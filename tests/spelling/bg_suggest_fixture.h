// One small data folder for the suggestion tests: b_bulgarian (ranks),
// b_bulgarian_corpus (counts), the fixture inflection types and a few
// lemmas for the word-form dictionary, and a counting set of text words.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/gmake.h"
#include "foundation/list_reader.h"
#include "foundation/list_store.h"
#include "foundation/list_store_load.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "morphology/word_forms.h"
#include "platform/message_box.h"
#include "base/live_settings.h"
#include "spelling/suggestion_results.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/store_fixture.h"
#include "tests/morphology/morph_fixture.h"

namespace wb::spelltest {

using testkit::ListRows;

// Rows sorted as the list reader expects (key without regard to case).
inline ListRows sorted(ListRows rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return cp1251::icmp(cp1251::from_utf8(a.first), cp1251::from_utf8(b.first)) < 0;
  });
  return rows;
}

// b_bulgarian: values are frequency ranks (small is frequent).
inline ListRows main_list() {
  return sorted({
      {"и", "1"},          {"на", "2"},           {"й", "50"},
      {"в", "3"},          {"вода", "150"},       {"котка", "7000"},
      {"горе", "150"},     {"долу", "160"},       {"горе-долу", "400"},
      {"четим", "900"},    {"четите", "10"},      {"най-добър", "300"},
      {"добър", "200"},    {"нъй-добъ", "9000"},  {"щастие", "800"},
      {"ябълка", "700"},   {"джоб", "600"},       {"моя", "40"},
      {"каза", "100"},     {"електричество", "2000"}, {"рядко", std::nullopt},
      {"ти", "20"},        {"нива", std::nullopt},
      {"въведен", "8000"}, {"във", "30"},         {"ден", "100"},
      {"кит", "100"},      {"кота", "1000"},
  });
}

// b_bulgarian_corpus: values are counts (large is frequent).
inline ListRows corpus_list() {
  return sorted({
      {"горе", "900"},
      {"долу", "800"},
      {"горе-долу", "50"},
      {"вода", "5000"},
  });
}

// Words of the analysed text, for list 0.
inline const char* const kTextWords[] = {"котка", "Котки", "вода", "Вода", "мляко"};

class SuggestFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    clean();
    morphtest::install_fixture_types();
    testkit::store_size_settings(d);
    d.list("b_bulgarian", main_list());
    d.list("b_bulgarian_corpus", corpus_list());
    ASSERT_GT(morphtest::load_lemmas(d, morphtest::kLemmaLines), 0);
    testkit::fill_store_from(d);  // the settings were read with the lemmas
    gl_fg_bulg_cut = 1;
    gmake1();
    for (const char* w : kTextWords) PutInG(cp1251::from_utf8(w).c_str());
    FinishGmake();
    platform::default_message_box_host().clear();
  }
  void TearDown() override { clean(); }
  static void clean() {
    gl_ALLWAYS_SUGGEST = 0;
    gl_fg_bulg_cut = 0;
    gmake_release_all();
    reset_bgmul();
    testkit::reset_store();
    clear_suggestion_results();
  }
  static void deep(int on) { opt[opt_row::DEEP_SPELL].int_value = on; }

  testkit::DataBuilder d;
};

inline std::string u8(std::string_view s) { return cp1251::to_utf8(s); }
inline std::string cp(std::string_view utf8) { return cp1251::from_utf8(utf8); }

}  // namespace wb::spelltest
