/*
 * Holds the corpus switches at their start-up values; reset_corpus_state sets them again, closes
 * the RTF files and resets the aligner and the example search, so a start-up value changed here
 * must be changed in both places.
 */
#include "corpus/corpus_state.h"

#include "corpus/aligner.h"
#include "corpus/bg_text_table.h"
#include "corpus/example_search.h"
#include "corpus/match_weights.h"
#include "corpus/rtf_cache.h"

namespace wb {

uint8_t gl_SEARCH_IN_C_LIMITED = 1;
uint8_t gl_SEARCH_IN_C_NO_BG = 0;
uint8_t gl_TEST_SEARCH_IN_BULK_LEMMA = 0;
TestWindowRoute gl_test_route;
uint8_t gl_rtf_opened = 0, gl_bg_rtf_opened = 0;
uint32_t gl_rtf_index = 1;

void reset_corpus_state() {
  gl_SEARCH_IN_C_LIMITED = 1;
  gl_SEARCH_IN_C_NO_BG = 0;
  gl_TEST_SEARCH_IN_BULK_LEMMA = 0;
  gl_test_route = {};
  close_rtf();
  close_bg_rtf();
  gl_rtf_index = 1;
  gl_bg_text_token_ct = 0;
  hBgTextLabel = 0;
  reset_aligner_state();
  reset_example_search_state();
}

}  // namespace wb
