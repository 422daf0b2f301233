// In-memory English lists for the English spelling tests (store rows filled
// by testkit::ListRowsTest); the rows go back to empty at the end of the
// test.
#pragma once

#include <string>

#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "base/live_settings.h"
#include "spelling/suggestion_results.h"
#include "tests/kit/list_rows.h"

namespace wb::testing_english {

using testkit::Rows;

// Row numbers of m_glob the tests fill.
namespace mrow {
inline constexpr int wl_english = 0, wl_toponym = 1, wl_english2 = 2, wl_surname = 3,
                     wl_eponym = 4, wl_place = 6, wl_place_name = 7, wl_abbreviation = 8,
                     wl_foreign = 9, wl_misc3 = 16, wl_misspelling = 20;
}
inline constexpr int kBCapit = 0, kBCorpus = 3;

class EnglishListsTest : public testkit::ListRowsTest {
 protected:
  void reset() override {
    ListRowsTest::reset();
    clear_suggestion_results();
    gl_ALLWAYS_SUGGEST = 0;
  }

  // A settings.txt with DEEP_SPELL, read into the option table.
  void deep_spell(int value) { settings({{"DEEP_SPELL", std::to_string(value)}}); }
};

}  // namespace wb::testing_english
