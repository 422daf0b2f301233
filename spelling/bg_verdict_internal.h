// Shared pieces of the Bulgarian verdict: the bounded output, the
// character tally, the list tests and the call state the branches share.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/common.h"
#include "foundation/list_tables.h"
#include "foundation/word_pair.h"
#include "spelling/bg_verdict.h"

namespace wb::verdict_detail {

inline constexpr size_t kCopySize = 1024;  // working copies of the word
inline constexpr size_t kNoteSize = 128;   // the tally note
inline constexpr size_t kJoinedSize = 128; // a prefix joined to its stem

// Rows of b_glob the verdict reads.
namespace row {
inline constexpr int b_en_bg = list_tables::b_list_row("b_en_bg");
inline constexpr int b_bulgarian = list_tables::b_list_row("b_bulgarian");
inline constexpr int b_bulgarian_custom = list_tables::b_list_row("b_bulgarian_custom");
inline constexpr int b_bulgarian_new = list_tables::b_list_row("b_bulgarian_new");
inline constexpr int b_bulgarian_secondpart = list_tables::b_list_row("b_bulgarian_secondpart");
inline constexpr int b_bulgarian_dialect = list_tables::b_list_row("b_bulgarian_dialect");
inline constexpr int b_bulgarian_synonym = list_tables::b_list_row("b_bulgarian_synonym");
inline constexpr int b_bulgarian_misspelling = list_tables::b_list_row("b_bulgarian_misspelling");
inline constexpr int b_bulgarian_miss_fast = list_tables::b_list_row("b_bulgarian_miss_fast");
inline constexpr int b_bulgarian_risk = list_tables::b_list_row("b_bulgarian_risk");
inline constexpr int b_bulgarian_po_nai = list_tables::b_list_row("b_bulgarian_po_nai");
inline constexpr int wl_english2 = 2;  // row of m_glob
}  // namespace row

// The verdict text: never more than cap - 1 bytes. The buffer is not
// touched before the first write.
class Out {
 public:
  Out(char* buf, size_t cap) : buf_(buf), cap_(cap) {}
  void put(std::string_view s);
  void putc(char c) { put(std::string_view(&c, 1)); }
  // A formatted piece: cut at kPieceSize - 1 bytes before it is put.
  void putf(const char* fmt, ...) WB_PRINTF(2, 3);
  // What putf("%s%s", head, body) puts, without the formatter.
  void put_piece(std::string_view head, std::string_view body);
  static constexpr size_t kPieceSize = 2 * kCopySize + 64;
  // Terminates the text (cut at the last " | " that fits when it overflowed)
  // and returns its length.
  int finish();
  bool written() const { return touched_; }
  // The bytes a suggestion list put next, after " -> " and before a tail
  // of at most kNoteSize bytes, may take with the next item's separator
  // still in this text and in one piece: a list that ends after the item a
  // reader takes shows that item as the whole list would.
  size_t list_room() const;

 private:
  char* buf_;
  size_t cap_;
  size_t len_ = 0;
  bool cut_ = false;
  bool touched_ = false;
};

// Classes of the character tally.
struct Tally {
  int total = 0;
  int cyr_lower = 0, cyr_upper = 0;
  int lat_lower = 0, lat_upper = 0;
  int digits = 0, apos = 0, hyphens = 0;
  int digit_commas = 0, commas = 0;
  int question = 0, exclamation = 0, semicolon = 0, colon = 0, dots = 0;
  int russian = 0, slav = 0, unicode = 0, other = 0;
  char last_mark = 0;  // 0: none recorded
  char note[kNoteSize] = {};

  int cyrillic() const { return cyr_lower + cyr_upper; }
  int latin() const { return lat_lower + lat_upper; }
  int marks() const { return dots + commas + question + exclamation + semicolon + colon; }
};

// Walks the word and fills the tally and its note; sets has_latin.
void run_tally(const char* word, Tally& t, uint8_t& has_latin);

// Look-ups (case-insensitive binary search of one b_glob row).
const WordPair* find_b(int b_row, const char* key);
inline bool in_b(int b_row, const char* key) { return find_b(b_row, key) != nullptr; }
// The word-form table, consulted only while its size differs from that of
// b_bulgarian.
bool in_forms(const char* key);
// b_bulgarian_misspelling, else b_bulgarian_miss_fast.
const WordPair* find_misspelling(const char* key);

// A word of Bulgarian letters and single hyphens that no list holds whole,
// read by its parts (bg_verdict_hyphens.cpp). `first` is the spelling
// suggested first for a misspelling.
struct HyphenReading {
  enum Kind {
    none,      // no such word, a comparative, or a part that is no word
    compound,  // every part a word, the hyphen right (току-що, е-поща)
    joined,    // the parts joined are one word (за-това: затова)
    apart,     // a word that stands apart joined to another (не-знам: не знам)
  };
  Kind kind = none;
  std::string first;
};
HyphenReading read_hyphens(const char* word);

// What follows a number in digits and a hyphen (bg_verdict_numerals.cpp).
enum class SecondPart {
  right,         // an ending of the number's word (1-ви, 5-и, 2-ма), or an adjective a numeral joins (5-годишен)
  wrong_ending,  // an ending of another number's word (1-ри, 3-ви)
  other,         // anything else
};
SecondPart second_part_of(std::string_view number, const char* second);
// Whether an ending is one of the number's own (the number's digits are read).
bool ending_fits(std::string_view number, std::string_view ending);
// The endings of the number's own word in the slot (gender, number,
// article) of `ending`, the norm's first (5-а before 5-та); none when the
// ending stands for no slot.
std::vector<std::string> fitting_endings(std::string_view number, std::string_view ending);

// Copies at most kCopySize - 1 bytes of text into out (kCopySize bytes).
void copy_word(const char* text, char* out);
// Copies n bytes of text (cut to kCopySize - 1) into out.
void copy_prefix(const char* text, size_t n, char* out);

// The state of one call.
struct Call {
  const char* word;
  uint8_t mode;
  Out out;
  COLORREF& colour;
  uint8_t& known;
  Tally tally;
};

// What the lists, a verdict's first test, gave, as get_lensug hands it out:
// kept per word (bg_verdict_kept.cpp).
struct ListOutcome {
  int len = 0;            // get_lensug's result, the text's length when `finished`
  bool finished = false;  // the text was terminated (else the buffer is untouched)
  COLORREF colour = 0;
  uint8_t known = 0, user_listed = 0;
  const char* rank = nullptr;  // set into rank_text when `ranked`
  bool ranked = false;
  uint8_t found_dialect = 0, found_risk = 0, found_synonym = 0;
};
// The outcome kept for `word` at the room `cap`, or null. Outcomes are kept
// for the era of a suggestion memo (suggestion_memo_era) while the
// spelling mode is on (no stress reading in the text), and dropped when
// the settings or a list the step reads change. A finished outcome at a
// room above 0 keeps its text (`len` bytes, no NUL): *text is then set to
// it, valid until the next keep_list_outcome.
// A word that no list holds is kept too (the list step found nothing and
// wrote nothing): `miss` then, and the step need not look again.
enum class KeptList : uint8_t { none, outcome, miss };
KeptList kept_list_outcome(std::string_view word, size_t cap, ListOutcome& outcome, const char** text);
void keep_list_outcome(std::string_view word, size_t cap, const ListOutcome& outcome, std::string_view text);
void keep_list_miss(std::string_view word);

// Asks the Bulgarian suggestions for a text (a copy is handed over); true
// when there are some (spelling_sh then holds them). A caller that shows
// spelling_sh as it is, after " -> " and before at most a note, gives the
// room its text has for it (Out::list_room): while a FirstWordVerdicts is
// held, the list is then made only up to its first one-word item.
bool ask_suggestions(const char* text, uint8_t mode, size_t shown_room = 0);

// The punctuation repairs; true when one succeeded (text written).
bool punctuation_repairs(Call& c);
// Cases B (Latin look-alikes), C (digits) and D (mixed tokens).
void latin_lookalikes(Call& c);
void digits_case(Call& c);
void mixed_case(Call& c);

}  // namespace wb::verdict_detail
