// Phrase marks of the phrase exporter: one byte per token of the main
// token table saying whether, and how strongly, the text may be cut into
// phrases before that token's word.
//
//   0   no break                 2   kept comma (no break)
//   1   clause break (a comma)   3   sentence break
//   31  inserted break (the text has no punctuation there)
//
// Later phases cut at 1, 3 and 31. The maintainer's phrasing codes in a
// separator decide its mark alone (see kPhrasingCodes).
//
// pocket2 (context_unfixed.h, shared with the corpus cutter's window marks)
// is indexed by the token's position from sen_floorR and grows to the
// table; the exporter refuses a table of more than kPocketSize tokens
// before any pass runs. It lives for the process and is not cleared
// between runs: a pass writes the mark of every token it examines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "devtools/context_unfixed.h"
#include "foundation/token_bounds.h"

namespace wb {

enum PhraseMark : uint8_t {
  kMarkNone = 0,
  kMarkClause = 1,
  kMarkKept = 2,
  kMarkSentence = 3,
  kMarkInserted = 31,
};

inline constexpr long kPocketSize = 1'300'000;

// A break for the phrase cutter: 1, 3 or 31.
constexpr bool is_phrase_break(uint8_t mark) {
  return mark == kMarkClause || mark == kMarkSentence || mark == kMarkInserted;
}

struct PhrasingCode {
  std::string_view code;
  uint8_t mark;
};
// Searched in this order: ",-," gives 1 although it holds ",-".
inline constexpr PhrasingCode kPhrasingCodes[] = {
    {",,", 1}, {",-,", 1}, {",;", 1}, {",:", 1}, {",-", 2}, {",/", 2},
    {",+", 2}, {",.", 3},  {".-.", 3}, {".-", 31}, {".+", 0},
};
// The first code found in the separator, or null.
const PhrasingCode* find_phrasing_code(const char* separator);
// The separator holds a code that keeps its break through the joining
// passes (",," ",-," ",;" ",:").
bool has_break_code(const char* separator);

// The first token after the last word of the main table: the token that
// holds the trailing text, or the end guard when there is none. The passes
// walk from sen_floorR up to it, inclusive.
const TextToken* text_end_token();

// The mark of a main-table token (0 for a token outside the table). The
// marks grow to the token asked for; a reference is valid until the next
// call that grows them, so the passes make room first.
uint8_t& mark_of(const TextToken* token);
// Room for the mark of every token up to sen_ndR: mark_of then does not
// grow the marks, and what it returned stays valid.
void make_room_for_marks();

// The question the pass may ask before an inserted break right after the
// sentence start ("Две думи преди - да разкъсам ли?"); asked only when
// allowed, else the mark stays 0.
struct MarkPassOptions {
  bool may_ask = false;
};

// Marks every token of the main table from sen_floorR to text_end_token()
// inclusive. The table must exist and hold fewer than kPocketSize tokens.
void mark_phrases(const MarkPassOptions& options);

}  // namespace wb
