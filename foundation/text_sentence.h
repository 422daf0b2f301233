// Tests on the separator text between two words (blanks, punctuation, line
// breaks): the kind of line break it holds and whether a sentence ends in it.
#pragma once

#include <cstdint>

namespace wb {

// Line breaks of a separator; exactly one of the four flags is 1.
struct LineBreakInfo {
  uint8_t lf_only = 0;       // an LF but no CR
  uint8_t cr_no_crlf = 0;    // a CR but no CR LF pair
  uint8_t crlf = 0;          // a CR LF pair
  uint8_t no_break = 0;      // neither CR nor LF
  int32_t cr_count = 0;      // CR bytes
  int32_t cr_count_crlf = 0;  // cr_count when a CR LF pair is present, else 0
};

// Fills the record (reset first); returns it when the separator has a CR LF
// pair, else null.
LineBreakInfo* GetEmptyInfo(LineBreakInfo* info, const char* separator);

// 1 when a sentence ends in the separator.
int IsEndOfSentence(const char* separator);
// 1 when the separator is one of ! . ? followed by a line break (and at most
// one more line break or a tab).
int IsEndOfSentenceNewLine(const char* separator);

}  // namespace wb
