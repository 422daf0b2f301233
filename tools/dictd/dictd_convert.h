// An English-Bulgarian dictionary in dictd form (the .index text and the
// uncompressed .dict text) as the rows of a b_en_bg list: one Windows-1251
// line per headword, "key value", in the list store's key order.
//
// An entry of the .dict text reads
//   headword /transcription/ /another/ <pos>
//   translation            or   1. translation
//   gloss                       gloss
//                               2. translation ...
// The headword is taken from that first line, as the entry spells it (the
// index holds it lower-cased and without punctuation); blanks become '_'.
// Letters Windows-1251 lacks are stored with their nearest letters (café
// as cafe), and the entry is also kept under the key that such a word
// gives when typed (caf?, the text layer's form), so both find it.
// A letter with no 1251 form at all stays '?', as typed text has it.
// Headwords equal without regard to case share one key; their entries
// become groups ("@ pos ..."), and the key is spelt as the one with the
// fewest capitals (china before China).
//
// Senses are "# translation (gloss; gloss)". A number at the end of a line
// ("аборт 2.", then " 3." alone) starts a further sense there, whose lines
// are its glosses: "# аборт # (induced abortion) # (...)". The value begins
// with the first transcription that the substitute letters can show (IPA
// signs become the dictionary's substitute letters, diacritics and tone
// marks are dropped, a few rare signs take their nearest letter); a later
// one of the line is taken when the first cannot be shown. Stress accents
// on и у ъ ю я become the stressed-vowel substitutes, other accents go.
//
// Malformed data never makes a line that the list reader reads otherwise
// than written: a headword with a control byte, or one that would begin
// with '/' (a comment line), is refused and named; control bytes of an
// entry's text (a NUL among them) become blanks; an index line whose
// numbers are not base64, overflow or point outside the data is refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wb::dictd {

// A number written in the index's base64 digits; -1 when a byte is not
// such a digit, the text is empty or the number exceeds kMaxNumber.
inline constexpr long kMaxNumber = 1L << 48;
long base64_number(std::string_view digits);

struct Row {
  std::string key;    // 1251, blanks as '_'
  std::string value;  // 1251, one trimmed line; may be empty
};

// What the conversion did, for the report at its end.
struct Counts {
  long entries = 0;                 // index lines read as entries
  long rows = 0;                    // rows written
  long spelt_as_entry = 0;          // headwords whose entry spells them otherwise than the index
  long index_spelling = 0;          // entries whose first line lacks the index's headword: index kept
  long nearest_letters = 0;         // headwords stored with the nearest 1251 letters
  long typed_form_rows = 0;         // of them, also kept under their typed ('?') form
  long unmappable_letters = 0;      // headwords with letters that have no 1251 form at all ('?')
  long case_merged = 0;             // headwords spelt apart only by case, joined under one key
  long senses_at_line_end = 0;      // entries whose senses were numbered at line ends
  long transcriptions_nearest = 0;  // transcriptions shown with a sign's nearest letter
  long transcriptions_later = 0;    // entries whose first transcription could not be shown: a later one taken
  long transcriptions_dropped = 0;  // entries none of whose transcriptions could be shown
  long transcriptions_bracketed = 0;  // transcriptions in brackets inside the slashes, brackets removed
  long control_bytes = 0;           // entries whose text held control bytes (made blanks)
  long refused_index_lines = 0;     // too few fields, bad numbers, outside the data
  long refused_headwords = 0;       // a control byte, a leading '/', or nothing left
};

struct Result {
  std::vector<Row> rows;              // keys unique and in order without regard to case
  Counts counts;
  std::vector<std::string> refused;   // one UTF-8 line per refused index line or headword
};

Result convert(std::string_view index, std::string_view dict);

// The list file: "key value\r\n" per row ("key\r\n" without a value).
std::string list_text(const std::vector<Row>& rows);

// The count lines printed at the end of a conversion (UTF-8).
std::string summary(const Counts& counts);

}  // namespace wb::dictd
