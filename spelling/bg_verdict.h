// The spelling verdict of one Bulgarian token: a short text shown after the
// token, its colour and a few flags. The word lists are tried in a fixed
// order (first hit wins), then a word of Bulgarian letters whose parts
// between hyphens are all words is known (току-що, е-поща; the "по-" and
// "най-" comparatives are judged below), unless the parts joined make one
// word (за-това) or a word that stands apart is joined to another
// (не-знам), whose spelling is then suggested first; a word no list holds is tallied by character
// class, repaired where the tally shows a typing fault (two words run
// together across a mark, Latin look-alike letters, digits for letters, a
// number glued to a word) and finally handed to the Bulgarian suggestions.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wb {

using COLORREF = std::uint32_t;

// The shared verdict buffer and its size.
inline constexpr size_t kGlSugSize = 1024;
extern char glSug[kGlSugSize];

// While one is held, a verdict whose suggestions are shown as a plain list
// may end that list after its first one-word item and leave out the
// two-word splits (spellcheck_bg_to_first_word): for a reader of that item
// alone, as the stress guess is. That item stays the whole verdict's (none
// when the whole verdict has none); what follows it, and the two-word items
// ahead of it, may not.
extern bool verdicts_to_first_word;
class FirstWordVerdicts {
 public:
  FirstWordVerdicts();
  ~FirstWordVerdicts();
  FirstWordVerdicts(const FirstWordVerdicts&) = delete;
  FirstWordVerdicts& operator=(const FirstWordVerdicts&) = delete;

 private:
  bool saved_;
};

// Colours of the verdict.
inline constexpr COLORREF gl_col_nosug = 0x080808;  // known words; "no suggestions"
namespace verdict_colour {
inline constexpr COLORREF kUnknownMode = 0xCDCDCD;  // gl_TREAT_AS_UNKNOWN
inline constexpr COLORREF kMisspelling = 0xFF552A;
inline constexpr COLORREF kDialect = 0xFF5555;
inline constexpr COLORREF kSynonym = 0xFF2A55;
inline constexpr COLORREF kRisk = 0xFA2A55;
inline constexpr COLORREF kRepair = 0x007F00;       // punctuation repairs, suggestions
inline constexpr COLORREF kAnalysis = 0x20C000;     // look-alikes, digits, mixed tokens
}  // namespace verdict_colour

// Set by the list branches of the last verdict, cleared at every call.
extern uint8_t gl_found_dialect;
extern uint8_t gl_found_risk;
extern uint8_t gl_found_synonym;

// The verdict of `word` (1251) written into `text` from its start; returns
// its length. 0 with the buffer untouched for a known word while
// gl_SPELLING_MODE is set. `cap` is the room of `text`: a verdict that would
// not fit is cut at the last " | " that fits (or at cap - 1 bytes).
//
// Flags: has_latin, known, uppercase and user_listed are cleared at the
// start and only ever set; rank_text (the b_bulgarian value of the word or
// its stem) is only ever set, so callers set it first. Null flag pointers
// are allowed. `mode` is handed to the suggestions unchanged.
int get_lensug(const char* word, char* text, uint8_t mode, COLORREF* colour, uint8_t* has_latin,
               uint8_t* known, const char** rank_text, uint8_t* uppercase, uint8_t* user_listed,
               size_t cap = kGlSugSize);

// While a suggestion memo lives (its era) and gl_SPELLING_MODE is on, the
// outcome of the list step (a word a list decides: the lists' rows, a known
// word, words joined by hyphens) is kept per word and room and given again
// to the next call, until the settings or a list the step reads change.
// The verdicts so given (tests, benchmarks).
uint64_t kept_list_verdicts_given();

// Whether the verdict takes `word` (1251, Bulgarian letters and hyphens)
// as it stands: no list row flags it (a misspelling, a dialect word, one
// with a better synonym, a risky word while those are shown) and a list,
// the word forms the tables vouch for, or its parts between hyphens make it
// a word. Every suggestion from the lists is such a word. `listed`: the main
// list is known to hold it (only the flagging rows are asked).
bool bg_word_accepted(const char* word, bool listed = false);
// Whether the verdict knows `word` for wrong: a list row flags it, or it is a
// form the tables make that no list holds and the tables do not vouch for
// (бележеш). A word no list or table knows is not: the suggestions from the
// text offer such words (a term spelt two ways in one text).
bool bg_word_known_wrong(const char* word);

// The Latin letter that looks like a Cyrillic one, replaced by it; other
// bytes unchanged.
char latin_lookalike_to_cyrillic(char c);

}  // namespace wb
