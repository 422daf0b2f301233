/*
 * Slides a window of n tokens over the run, once for each length, builds a key from the window and
 * formats the pane's text where the key is known. colour_collocations chooses lengths and colours;
 * color_consecutive_words does the sliding, the tests and the formatting. Lengths go from short to
 * long, so where runs overlap the longer one formats last and its attributes win. Token offsets
 * are used as pane positions, so the pane's text must still match the token table.
 */
#include "pipeline/report_end/collocation_colouring.h"

#include <cstring>
#include <string>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/pane_helpers.h"
#include "base/window_handles.h"
#include "dictionary/sentence_key.h"
#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/translation_lookup.h"
#include "platform/status_label.h"

namespace wb {

namespace p = platform;

namespace {

constexpr size_t kKeyMax = 2047;
constexpr int kBEnglishBulgarian = list_tables::b_list_row("b_english_bulgarian");

// A Latin first letter or a digit is enough, so tokens such as "3rd" can be part of a run.
bool english_word(const char* w) { return (w[0] && ascii_latin.has(w[0])) || HasDigit(w); }

// An empty separator passes, as does ", "; a full stop or a line feed ends the run.
bool inner_separator(const char* s) {
  for (; *s; ++s)
    if (*s != ' ' && *s != ',' && *s != '\r') return false;
  return true;
}

// The user's table is asked before the main one, and a table whose first family is empty is
// skipped.
bool in_memory(const SentenceFamilyTable& user, const SentenceFamilyTable& main, const char* key) {
  for (const SentenceFamilyTable* t : {&user, &main})
    if ((*t)[0].count > 0 && find_sentence((*t)[0], key)) return true;
  return false;
}

// A full stop, semicolon or colon tries the cs tables and then the cse tables. A blank or a
// missing mark finds nothing, so a run followed by a plain blank cannot match here.
bool in_chosen_memory(char mark, const char* key) {
  switch (mark) {
    case '.': case ';': case ':':
      return in_memory(cs_cust_glob, cs_glob, key) || in_memory(cse_cust_glob, cse_glob, key);
    case '!': return in_memory(cse_cust_glob, cse_glob, key);
    case '?': return in_memory(csq_cust_glob, csq_glob, key);
    case ',': return in_memory(csc_cust_glob, csc_glob, key);
    default: return false;
  }
}

// Every word of the run but its last letter in the colour (bold on
// request), the first word also in italics.
void colour_words(Pane pane, const TextToken* q, const TextToken* end, p::COLORREF colour, bool bold) {
  for (const TextToken* t = q; t < end; ++t) {
    // A three-letter word at offset 10 is formatted from 10 to 12; a one-letter word gives an
    // empty range.
    const long len = long(std::strlen(t->word));
    uint32_t mask = p::CFM_COLOR | (bold ? p::CFM_BOLD : 0u);
    uint32_t effects = bold ? uint32_t(p::CFE_BOLD) : 0u;
    if (t == q) mask |= p::CFM_ITALIC, effects |= p::CFE_ITALIC;
    ColorRangeOnNoHide(pane, t->offset, t->offset + len - 1, mask, colour, effects);
  }
}

}  // namespace

void color_consecutive_words(int n, p::COLORREF colour, const TextToken* first, const TextToken* last,
                             Pane pane) {
  if (n < 1 || last - first < n) return;
  const long total = long(last - first);
  std::string key;
  for (const TextToken* q = first; q + n <= last; ++q) {
    const long index = long(q - first);
    if (index % 1000 == 0) {
      format_glMsg("coloring: %d %ld / %ld", n, index, total);
      p::set_status_text_a(hBig, kBigStatusLine, glMsg);
    }
    const TextToken* end = q + n;
    bool english = true;
    // A token's separator stands before its word, so the first word's is ignored: it lies outside
    // the run.
    for (const TextToken* t = q; t < end && english; ++t)
      english = english_word(t->word) && (t == q || inner_separator(t->separator));
    if (!english) continue;
    key = q->word;
    for (const TextToken* t = q + 1; t < end; ++t) key.append(t->separator).append(t->word);
    // The cut comes before normalising, which can still refuse the key and so skip the window.
    if (key.size() > kKeyMax) key.resize(kKeyMax);
    if (!normailize_sentence(key)) continue;
    if (pane == nullptr || pane == hAddReShortCopy) continue;
    const TextToken* p_last = end - 1;
    const long from = q->offset, to = p_last->offset + long(std::strlen(p_last->word));
    // This test and the two below are independent, so their formats can add up. For a pair, the
    // mask holds bold without its effect, which turns bold off until a later test sets it again.
    if (is_in_c_set(key.c_str())) {
      if (n == 2) ColorRangeOnNoHide(pane, from, to, p::CFM_BOLD | p::CFM_UNDERLINE, colour, p::CFE_UNDERLINE);
      else colour_words(pane, q, end, colour, false);
    }
    // The mark after the run is the separator of the token at end. For the last window that is the
    // element at last, which must therefore be readable.
    const char* after = end->separator ? end->separator : "";
    if (in_chosen_memory(after[0], key.c_str())) {
      if (n == 2)
        ColorRangeOnNoHide(pane, from, to, p::CFM_BOLD | p::CFM_UNDERLINE, colour,
                           p::CFE_BOLD | p::CFE_UNDERLINE);
      else
        colour_words(pane, q, end, colour, true);
    }
    // The mask has bold alone, so colour and underline from the tests above remain.
    if (b_glob[kBEnglishBulgarian].count > 0 && find_in_b(kBEnglishBulgarian, key.c_str()))
      ColorRangeOnNoHide(pane, from, to, p::CFM_BOLD, colour, p::CFE_BOLD);
  }
}

void colour_collocations(TextRun& run) {
  if (!gl_COLOR_COLLOCATIONS || !run.first_token) return;
  struct Pass {
    int n;
    p::COLORREF colour;
  };
  static constexpr Pass kShort[] = {{2, 0x009800}, {3, 0x00C000}, {4, 0xFF552A}};
  static constexpr Pass kLong[] = {{5, 0xFFAA00}, {6, 0xFF2AAA}, {7, 0xAA55FF}, {8, 0x007FFF}};
  for (const Pass& ps : kShort) color_consecutive_words(ps.n, ps.colour, run.first_token, run.end_token, run.src);
  if (gl_COLOR_COLLOCATIONS_UP_TO_LEN_4) return;
  for (const Pass& ps : kLong) color_consecutive_words(ps.n, ps.colour, run.first_token, run.end_token, run.src);
  // Lengths 9 to 28 share one colour.
  for (int n = 9; n <= 28; ++n) color_consecutive_words(n, 0x0055FF, run.first_token, run.end_token, run.src);
}

}  // namespace wb
