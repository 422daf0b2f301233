// Switches and run state of the parallel corpus that windows change and the
// searches read. Each has its start-up value; reset_corpus_state puts them
// back (tests).
#pragma once

#include <cstdint>

#include "base/handle_types.h"

namespace wb {

// The per-file and per-list limits of the example search apply (1 at
// start-up; the vocabulary test window changes it).
extern uint8_t gl_SEARCH_IN_C_LIMITED;
// The English example search shows only the pairs in which no translation
// of the word was found (an Options item of the main window; 0).
extern uint8_t gl_SEARCH_IN_C_NO_BG;
// The RTF cache tries an English word's base form (the test window; 0).
extern uint8_t gl_TEST_SEARCH_IN_BULK_LEMMA;

// Where a search run for the vocabulary test window writes its progress
// and summaries; `window` 0 while that window does not exist.
struct TestWindowRoute {
  Window window = 0;
  Window label = 0;
  Pane left = nullptr;
};
extern TestWindowRoute gl_test_route;

// The big RTF page files: open flags and the running number of English
// look-ups (1 at start-up).
extern uint8_t gl_rtf_opened, gl_bg_rtf_opened;
extern uint32_t gl_rtf_index;

void reset_corpus_state();

}  // namespace wb
