// Shared fixture of the stress tests: the compiled-in inflection types, a
// small word-form dictionary and a list store with the stress lists.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "morphology/word_forms.h"
#include "platform/message_box.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/store_fixture.h"
#include "tests/morphology/morph_fixture.h"

namespace wb::stresstest {

// 1251 copies of UTF-8 test texts that live for the whole test program.
inline const char* a(const char* utf8) {
  static std::deque<std::string> keep;
  return keep.emplace_back(cp1251::from_utf8(utf8)).c_str();
}
inline std::u16string w(const char* utf8) { return cp1251::utf8_to_utf16(utf8); }
inline std::string u8(std::string_view s) { return cp1251::to_utf8(s); }

// The texts of the message boxes shown since the last clear (UTF-8).
inline std::vector<std::string> boxes() {
  std::vector<std::string> out;
  for (const auto& c : platform::default_message_box_host().calls)
    out.push_back(cp1251::utf16_to_utf8(c.text));
  return out;
}

struct ListSpec {
  const char* name;
  testkit::ListRows rows;
  bool plain = false;  // lists the program keeps as plain text (b_S_log2)
};

inline constexpr std::string_view kFillerLemmas =
    "тук 188\nтам 188\nсега 188\nвчера 188\nднес 188\nутре 188\nгоре 188\nдолу 188\n"
    "напред 188\nназад 188\nвътре 188\nвън 188\n";

// Lemmas ("lemma code" lines, UTF-8) and lists, loaded for each test.
class StressFixture : public ::testing::Test {
 protected:
  void load(std::string_view lemma_lines, const std::vector<ListSpec>& lists) {
    morphtest::install_real_types();
    reset_list_store();
    platform::default_message_box_host().clear();
    d_.setting("LOAD_B_BULGARIAN", "1");
    testkit::store_size_settings(d_, "1000000", "100000");
    for (const ListSpec& l : lists) {
      testkit::ListRows rows = l.rows;  // lists are stored sorted
      std::stable_sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) {
        return cp1251::icmp(cp1251::from_utf8(x.first), cp1251::from_utf8(y.first)) < 0;
      });
      d_.list(l.name, rows, {.packed = !l.plain});
    }
    std::string lines(lemma_lines);
    lines += kFillerLemmas;  // the loader wants a file of some size
    ASSERT_GT(morphtest::load_lemmas(d_, lines), 0);
    // The settings were read with the lemmas; some callers capture stderr.
    testkit::fill_store_from(d_, 1, false);
    platform::default_message_box_host().clear();
  }
  void TearDown() override {
    reset_list_store();
    reset_bgmul();
    reset_settings();
    platform::default_message_box_host().clear();
  }
  testkit::DataBuilder d_;
};

}  // namespace wb::stresstest
