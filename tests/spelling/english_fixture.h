// In-memory English lists for the English spelling tests: each list is
// sorted (case ignored) and put into its m_glob / b_glob row; the rows go
// back to empty at the end of the test.
#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "base/live_settings.h"
#include "spelling/suggestion_results.h"
#include "tests/kit/data_builder.h"

namespace wb::testing_english {

using Rows = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Row numbers of m_glob the tests fill.
namespace mrow {
inline constexpr int wl_english = 0, wl_toponym = 1, wl_english2 = 2, wl_surname = 3,
                     wl_eponym = 4, wl_place = 6, wl_place_name = 7, wl_abbreviation = 8,
                     wl_foreign = 9, wl_misc3 = 16, wl_misspelling = 20;
}
inline constexpr int kBCapit = 0, kBCorpus = 3;

class EnglishListsTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }

  void reset() {
    reset_list_store();
    reset_settings();
    clear_suggestion_results();
    gl_ALLWAYS_SUGGEST = 0;
  }

  // Texts are UTF-8 in the tests, stored as Windows-1251.
  std::vector<WordPair>& build(int key, const Rows& rows) {
    std::vector<WordPair>& pairs = slices_[key];
    pairs.clear();
    for (const auto& [k, v] : rows) {
      const char* kt = texts_.emplace_back(cp1251::from_utf8(k)).c_str();
      const char* vt = v ? texts_.emplace_back(cp1251::from_utf8(*v)).c_str() : nullptr;
      pairs.push_back({kt, vt});
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const WordPair& a, const WordPair& b) {
      return cp1251::icmp(a.key, b.key) < 0;
    });
    return pairs;
  }
  void set_m(int row, const Rows& rows) {
    std::vector<WordPair>& p = build(1000 + row, rows);
    m_glob[row].first = p.data();
    m_glob[row].count = long(p.size());
  }
  void set_b(int row, const Rows& rows) {
    std::vector<WordPair>& p = build(row, rows);
    b_glob[row].first = p.data();
    b_glob[row].count = long(p.size());
  }
  // Words without values.
  static Rows words(std::initializer_list<const char*> list) {
    Rows r;
    for (const char* w : list) r.push_back({w, std::nullopt});
    return r;
  }
  // Words ranked 1, 2, 3... in the order given.
  static Rows ranked(std::initializer_list<const char*> list) {
    Rows r;
    int i = 0;
    for (const char* w : list) r.push_back({w, std::to_string(++i)});
    return r;
  }

  // A settings.txt with DEEP_SPELL, read into the option table.
  void deep_spell(int value) {
    settings_.setting("DEEP_SPELL", std::to_string(value));
    settings_.write_settings();
    init_settings(settings_.start_dir());
  }

 private:
  std::deque<std::string> texts_;
  std::map<int, std::vector<WordPair>> slices_;
  testkit::DataBuilder settings_;
};

}  // namespace wb::testing_english
