// The spelling reset puts back the values it owns: the last suggestions
// and the last verdict's buffer and findings.
#include "spelling/spelling_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "spelling/bg_verdict.h"
#include "spelling/suggestion_results.h"
#include "tests/kit/reset_rows.h"

namespace wb {
namespace {

using testkit::ResetRow;

TEST(SpellingState, ResetPutsBackEveryValue) {
  const std::vector<ResetRow> rows = {
      {"suggestions", [] { put_suggestion("word", "word entry"); },
       [] { return spelling_sh[0] == 0 && spelling_long[0] == 0 && gl_suggest_ct == 0; }},
      {"false_positive", [] { false_positive = 1; }, [] { return false_positive == 0; }},
      {"glSug", [] { std::strcpy(glSug, "a|b"); }, [] { return glSug[0] == 0; }},
      {"gl_found_dialect", [] { gl_found_dialect = 1; }, [] { return gl_found_dialect == 0; }},
      {"gl_found_risk", [] { gl_found_risk = 1; }, [] { return gl_found_risk == 0; }},
      {"gl_found_synonym", [] { gl_found_synonym = 1; }, [] { return gl_found_synonym == 0; }},
  };
  testkit::expect_reset_restores(rows, reset_spelling_state);
}

// A reset between a filled and a fresh run leaves no room missing: the
// fill lengths go back with the texts.
TEST(SpellingState, SuggestionsAfterResetStartEmpty) {
  put_suggestion("first", std::nullopt);
  reset_spelling_state();
  ASSERT_TRUE(put_suggestion("second", std::nullopt));
  EXPECT_STREQ(spelling_sh, "second");
  EXPECT_EQ(gl_suggest_ct, 1);
}

}  // namespace
}  // namespace wb
