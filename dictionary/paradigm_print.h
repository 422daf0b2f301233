// Paradigm printing: the coloured paradigm table of a Bulgarian word form
// (every slot of the type with its number, stressed form, label, rank and
// list markers), the plain form lists of the word-entry window, and the
// known parts of a possible compound word.
//
// Texts are Windows-1251 unless marked UTF-16. Tables are appended to the
// end of the pane they are given; a null pane ignores every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/rich_pane.h"
#include "base/handle_types.h"

namespace wb {

using platform::COLORREF;

namespace paradigm_colour {
inline constexpr COLORREF kNearBlack = 0x010101;
inline constexpr COLORREF kViolet = 0xFF00AB;
inline constexpr COLORREF kBlue = 0xFF0000;
inline constexpr COLORREF kDarkRed = 0x00007F;
inline constexpr COLORREF kRed = 0x0000FF;
inline constexpr COLORREF kGrey = 0x878787;
inline constexpr COLORREF kGreen = 0x008000;
inline constexpr COLORREF kSilver = 0xC0C0C0;
inline constexpr COLORREF kInfoViolet = 0xFF2A7F;
}  // namespace paradigm_colour

// Appends the table of every distinct (lemma, type) reading of the form;
// several readings get a "се среща в" heading, the second table also goes
// into hAddReLong and the third into hAddReHyphen. Nothing for an unknown
// form.
void PrintBgTypeAuto(Pane pane, const char* form);

// Appends one paradigm table of `lemma` (UTF-16) for the type, then puts the
// caret at the start. `code` is the type's code as the caller read it.
void PrintTypeFormsToRe(const char16_t* lemma, int type_id, const char* code, Pane pane);

// The plain form list of the type for the first word of the word-entry
// window (or of the dictionary entry while that window does not exist): one
// form per line, with verdicts (`with_verdicts`) whose two-word suggestions
// are dropped unless `keep_splits`.
void PrintBgType(uint8_t with_verdicts, uint8_t keep_splits, int type_id);

// The form lists of the two lemmas of the word-entry window for the two type
// codes of its fields, side by side. mode: 0 no verdicts, 1 verdicts, 3
// verdicts without two-word suggestions.
void PrintBgType2(int mode);

// PrintBgType's list (verdict mode 1) for `lemma` into out (cap units,
// always terminated, cut to fit); returns the end of the text.
char16_t* PrintBgTypeToBuffer(const char16_t* lemma, uint8_t with_verdicts, uint8_t keep_splits,
                              int type_id, char16_t* out, size_t cap);

// Lists the known tails and heads of the word (at least 4 bytes, no
// hyphen); 1 when at least one tail was listed, else 0.
int PrintWordParts(Pane pane, const char* word);

}  // namespace wb
