// Token suggestions: the English spell checker's verdict and suggestions
// for one token as report lines (hyphenated tokens part by part), and the
// dictionary entries of the current short suggestion list.
#pragma once

#include <array>
#include <cstddef>

#include "foundation/word_pair.h"

namespace wb {

// Notes of the apostrophe results of isapostrophe (0 dropped g, 1 ending
// removed, 2 none).
extern const std::array<const char*, 3> gl_aposlong;

// The bare form of the last apostrophe token (isapostrophe's output).
inline constexpr size_t kBfDerivSize = 16384;
extern char bf_deriv[kBfDerivSize];

// Report line mark written where a report was cut to its buffer.
inline constexpr const char* kReportCutMark = "\x85\r\n";

// The report of an English token: nothing when wl_english holds it (unless
// gl_ENGLIST_ALLWAYS_SUGGEST is set), else the lines of token_suggest2.
// `word` is writable: hyphens are cut and put back while the parts are
// checked. `out` holds out_size bytes; a longer report is cut at a line
// end where possible and ends with kReportCutMark.
void token_suggest(char* word, char* out, size_t out_size);
template <size_t N>
void token_suggest(char* word, char (&out)[N]) {
  token_suggest(word, out, N);
}

// The worker: one line per part. `third` is handed on to spellcheck.
// Returns the number of parts processed.
int token_suggest2(char* word, char* out, size_t out_size, int third);

// For every item of spelling_sh its entry in the list slice (first pair,
// count): a Windows-1251 line into bF and its display form into bW.
void define_all_suggestions(const WordPair* list, long count);

}  // namespace wb
