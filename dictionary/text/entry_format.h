// Readers of the English entry text (one Windows-1251 line per headword of
// b_en_bg): the headword an entry refers to, the first transcription, the
// UTF-16 sense numbering, the 8-bit removal of provenance labels and the
// temporary cut of a long entry for display.
//
// Every buffer form takes its size and never writes past it; no routine
// reads past the terminator of the text it is given.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wb {

// ------------------------------------------------------- bracket rule

// Whether the bracket that opens just before `after` is a label: the next
// character is ']' or 'B', or 'A' followed neither by "D" nor by "BB". Any
// other '[' opens a transcription. `after` must be terminated.
template <class Ch>
constexpr bool is_label_bracket(const Ch* after) {
  Ch c = after[0];
  if (c == Ch(']') || c == Ch('B')) return true;
  if (c != Ch('A')) return false;
  if (after[1] == Ch('D')) return false;
  if (after[1] == Ch('B') && after[2] == Ch('B')) return false;
  return true;
}

// ------------------------------------------------------- references

// Room every caller gives the referenced headword.
inline constexpr size_t kStemSize = 256;

// The headword the definition refers to, into out (out_size bytes; a
// longer headword is cut). 1 for an inflection or degree reference, 2 for a
// spelling variant, -1 for any other reference or none (out empty then).
// The first marker of the fixed table that occurs decides, wherever it
// stands in the text.
int GetStem(const char* definition, char* out, size_t out_size = kStemSize);
// The same over the short marker list of true forms; 1 when a marker was
// found, else -1 with out empty.
int GetStemLemma(const char* definition, char* out, size_t out_size = kStemSize);

// ------------------------------------------------------- numbering

// Every " # " of a UTF-16 text becomes "\n%d. ", counted from 1 through the
// whole text. Empty when the text has no " # " or is shorter than three.
std::u16string make_numberedW(std::u16string_view text);
// The same into out (out_size units). 1 numbered, 0 nothing to number (out
// empty), -1 when the text was cut before the first sense that did not fit
// (the cut ends in kSenseCutMarkW when there is room for it).
int make_numberedW(const char16_t* text, char16_t* out, size_t out_size);

// The mark that ends a text cut at a sense boundary to fit its buffer.
inline constexpr std::u16string_view kSenseCutMarkW = u" [\x2026]";
inline constexpr std::string_view kSenseCutMarkA = " [\x85]";

// The longest prefix of text that, followed by `mark`, fits `room` units:
// cut before the last sense or group marker ("# ", "@ ", "\n%d. ", " %d. ",
// " I. " ...) inside the room, or at the room itself when the first line is
// longer. The result ends in mark; text that fits is returned whole.
std::u16string cut_at_sense(std::u16string_view text, size_t room,
                            std::u16string_view mark = kSenseCutMarkW);
std::string cut_at_sense(std::string_view text, size_t room,
                         std::string_view mark = kSenseCutMarkA);

// ------------------------------------------------------- transcriptions

// Room of every caller's transcription buffer.
inline constexpr size_t kTranscriptionSize = 38;
// Longest transcription given back, brackets included.
inline constexpr size_t kTranscriptionMax = 35;

// The first bracket of the word's b_en_bg entry when it is a transcription:
// the bracket whole when it spans at most 35 characters, else its first 35.
// 1 when found; -1 (out empty) for an empty list, no entry, no value, no
// '[' or ']', or a label as first bracket.
int GetTranscription(const char* word, char* out, size_t out_size = kTranscriptionSize);
// The same, but only the first transcription word: a leading label of
// upper-case Latin letters, '/' and blanks is skipped ("[US]" gives "[]");
// a one-character word after a label shows a box and is given back anyway.
int GetTranscriptionFirstOnly(const char* word, char* out, size_t out_size = kTranscriptionSize);

// ------------------------------------------------------- provenance labels

// The 8-bit labels in the order they are removed.
inline constexpr std::array<std::string_view, 7> kProvenanceLabelsA{
    " [BULK]", " [AUTO]", " [B]", " (M)", " (M2)", " (M3)", " (E)"};

// Removes the provenance labels and always collapses blanks (runs to one,
// none at the ends), label or not.
std::string remove_bulk_labelA(std::string_view text);
// Buffer form over two buffers of `size` bytes: the result goes into one of
// them, which is returned; *other (when not null) receives the other one.
char* remove_bulk_labelA(char* text, char* spare, size_t size, char** other);

// ------------------------------------------------------- temporary cut

// One temporary cut of an entry for display. It does not own the text,
// which must not move or change until restore_definition.
struct DefinitionCut {
  static constexpr size_t kSaved = 20;     // bytes saved at the cut as a rule
  static constexpr size_t kSavedMax = 48;  // room for the note of any tail

  uint8_t kind = 2;  // 0 bytes saved, note written; 1 one byte saved; 2 nothing cut
  char* position = nullptr;
  std::array<char, kSavedMax> saved{};
  size_t saved_len = 0;
};

// The record the dictionary window, the look-up display and the entry
// printers share.
extern DefinitionCut defcut;

// Cuts the text in place when it is longer than gl_MAX_DEFINITION_LENGTH
// (0 switches the cut off): at the first blank before a sense or group
// marker or sense number from that length on, at the latest at hard_limit.
// A tail of more than 20 bytes is replaced by " [%i CHARS CUT]", a shorter
// one dropped without a note.
void shorten_definition(char* text, DefinitionCut& cut, unsigned hard_limit);
// Undoes the cut exactly; a record of kind 2 does nothing.
void restore_definition(DefinitionCut& cut);

}  // namespace wb
