/*
 * Returns the spelling library's shared state to its start by resetting the user lists, key heads,
 * deep index and results, then clearing the verdict globals.
 */
#include "spelling/spelling_state.h"

#include "spelling/bg_suggest_internal.h"
#include "spelling/bg_verdict.h"
#include "spelling/english_suggest.h"
#include "spelling/suggestion_results.h"
#include "spelling/user_lists.h"

namespace wb {

void reset_spelling_state() {
  reset_user_lists();
  reset_english_key_heads();
  bgs::reset_deep_index();
  clear_suggestion_results();
  glSug[0] = '\0';
  verdicts_to_first_word = false;
  gl_found_dialect = gl_found_risk = gl_found_synonym = 0;
}

}  // namespace wb
