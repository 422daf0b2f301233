// The one layer through which every subsystem moves text into and out of a
// pane. Each setter fixes the text form (1251, UTF-16, UTF-8), whether it
// replaces the selection or the whole text, whether undo survives, whether
// the pane's notifications are held back while it changes ("Kill": the
// event mask is 0 during the call and put back after) and whether the pane
// takes the focus. A null pane makes each do nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rich_pane.h"
#include "base/handle_types.h"

namespace wb {

using platform::COLORREF;

// Gives [first, end) the format (mask: CFM_ bits; effects: CFE_ bits) with
// the pane's notifications off; hides the selection and leaves it on the range.
void ColorRangeOn(Pane pane, long first, long end, std::uint32_t mask, COLORREF colour,
                  std::uint32_t effects);
// The same with the selection left visible.
void ColorRangeOnNoHide(Pane pane, long first, long end, std::uint32_t mask, COLORREF colour,
                        std::uint32_t effects);

// --- setters ---------------------------------------------------------------
//                          text    replaces    undo     notifications  focus
// ACPtoRE                  1251    selection   dropped  as the mask    SetFocusWB after
// ACPtoREKill              1251    selection   dropped  held back      SetFocusWB (still held)
// ACPtoREKillNoFocus       1251    selection   dropped  held back      unchanged
// ACPtoREdef               1251    whole text  dropped  as the mask    unchanged
// ACPtoREdefKill           1251    whole text  dropped  held back      unchanged
// WideToRE                 UTF-16  selection   dropped  as the mask    SetFocusWB after
// WideToREKillNoFocusDef   UTF-16  whole text  dropped  held back      unchanged
// WideToREUndo             UTF-16  selection   kept     as the mask    SetFocusWB after
// WideToRENoFocus          UTF-16  selection   dropped  as the mask    unchanged
// WideToREdef              UTF-16  whole text  dropped  as the mask    unchanged
// UTF8toRE                 UTF-8   selection   dropped  as the mask    SetFocusWB after
// An empty selection inserts at the caret and leaves the caret after the text.
void ACPtoRE(Pane pane, std::string_view text);
void ACPtoREKill(Pane pane, std::string_view text);
void ACPtoREKillNoFocus(Pane pane, std::string_view text);
void ACPtoREdef(Pane pane, std::string_view text);
void ACPtoREdefKill(Pane pane, std::string_view text);
void WideToRE(Pane pane, std::u16string_view text);
void WideToREKillNoFocusDef(Pane pane, std::u16string_view text);
void WideToREUndo(Pane pane, std::u16string_view text);
void WideToRENoFocus(Pane pane, std::u16string_view text);
void WideToREdef(Pane pane, std::u16string_view text);
void UTF8toRE(Pane pane, std::string_view text);

// --- getters ---------------------------------------------------------------
// Into a caller buffer of n units (bytes for the 8-bit one), terminator
// included: the text is cut to n - 1 and always terminated; n 0 writes nothing.
void REtoWide(Pane pane, char16_t* out, std::size_t n);            // breaks as CR
void REtoWideCRLF(Pane pane, char16_t* out, std::size_t n);        // breaks as CR LF
void REtoWide_SELECTION(Pane pane, char16_t* out, std::size_t n);  // the selection
// The selection in 1251; what 1251 lacks comes out as '?'.
void REtoACP_SELECTION(Pane pane, char* out, std::size_t n);

// Gives the pane the keyboard focus and makes it the current pane
// hReFocus; returns it. In maintainer mode a null pane first shows
// "NULL hReFocus - wrong!" ("Oops!", error icon); null is stored all the same.
Pane SetFocusWB(Pane pane);

// The first word of the pane's first line: up to the first blank or line
// end, after blanks are squeezed. Empty for an empty or all-blank pane.
std::u16string GetREFirstToken(Pane pane);
// The same into a caller buffer of `capacity` units (terminator included);
// a longer word is cut.
void GetREFirstToken(Pane pane, char16_t* out, std::size_t capacity);

// The second word of the first line; empty when the line has one word.
std::u16string GetRESecondToken(Pane pane);
void GetRESecondToken(Pane pane, char16_t* out, std::size_t capacity);

// Empty selection at 0, scrolled to the top; the focus stays.
void move_carret_to_the_start(Pane pane);

// The list pane keeps only the text from the first line start at or after
// `pos` in `list` (a UTF-16 copy of its text); a position inside the last
// line empties it.
void RemoveTokenFromTheList(std::u16string_view list, std::size_t pos, Pane list_pane);

// Upper- or lower-cases the pane's first character, undoably; nothing while
// the dictionary entry field hAddReShort is empty. The selection comes back
// and the pane becomes current.
void CapitalizeRE(Pane pane, bool upper);

}  // namespace wb
