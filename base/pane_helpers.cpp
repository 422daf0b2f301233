/*
 * Moves text between callers and rich-text panes, mostly as thin wrappers that fix the flags of
 * one platform call. Setters that take the focus end in SetFocusWB, which also records the pane in
 * the shared hReFocus; quiet ones run inside a zeroed event mask. Buffer getters cut to the
 * caller's size, and the token readers share one cleaned copy of the pane's text.
 */
#include "base/pane_helpers.h"

#include <algorithm>
#include <optional>

#include "base/pane_handles.h"
#include "text/cp1251.h"
#include "base/live_settings.h"

namespace wb {
namespace p = platform;

namespace {

void colour_range(Pane pane, long first, long end, std::uint32_t mask, COLORREF colour, std::uint32_t effects,
                  bool hide) {
  if (!pane) return;
  // The call hands back the old mask, which must be restored last: the selection and format
  // changes below would otherwise notify the pane's owner.
  std::uint32_t saved = pane->set_event_mask(0);
  p::CharFormat f;
  f.mask = mask;
  f.effects = effects;
  f.color = colour;
  if (hide) pane->hide_selection(true);
  // The format applies to the selection, so the range is selected first; the caller's old
  // selection is not brought back.
  pane->set_selection({first, end});
  pane->set_char_format(p::SCF_SELECTION, f);
  pane->set_event_mask(saved);
}

// Runs the change with the pane's notifications held back.
template <typename F>
void quietly(Pane pane, F change) {
  // Uses the pane directly, so callers test for null before coming here.
  std::uint32_t saved = pane->set_event_mask(0);
  change();
  pane->set_event_mask(saved);
}

void copy_cut(std::u16string_view text, char16_t* out, std::size_t n) {
  // With n 0, n - 1 would wrap to a huge count. With n 4 and "abcdef", k is 3: "abc" is copied and
  // the terminator lands in out[3].
  if (!out || n == 0) return;
  std::size_t k = std::min(text.size(), n - 1);
  std::copy_n(text.data(), k, out);
  out[k] = 0;
}

}  // namespace

void ColorRangeOn(Pane pane, long first, long end, std::uint32_t mask, COLORREF colour,
                  std::uint32_t effects) {
  colour_range(pane, first, end, mask, colour, effects, true);
}

void ColorRangeOnNoHide(Pane pane, long first, long end, std::uint32_t mask, COLORREF colour,
                        std::uint32_t effects) {
  colour_range(pane, first, end, mask, colour, effects, false);
}

Pane SetFocusWB(Pane pane) {
  if (!pane && gl_SHOW_CONTROLS)
    p::message_box(0, u"NULL hReFocus - wrong!", u"Oops!", p::MB_OK | p::MB_ICONERROR);
  p::set_focus(pane);
  hReFocus = pane;
  return pane;
}

void ACPtoRE(Pane pane, std::string_view text) {
  // Without this return a null pane would reach SetFocusWB and replace hReFocus with null.
  if (!pane) return;
  p::set_text_ex_a(pane, text, p::ST_SELECTION, p::CP_ACP);
  SetFocusWB(pane);
}

void ACPtoREKill(Pane pane, std::string_view text) {
  if (!pane) return;
  quietly(pane, [&] {
    p::set_text_ex_a(pane, text, p::ST_SELECTION, p::CP_ACP);
    // Runs inside the held-back section, so the mask returns only after the focus has moved.
    SetFocusWB(pane);
  });
}

void ACPtoREKillNoFocus(Pane pane, std::string_view text) {
  if (pane) quietly(pane, [&] { p::set_text_ex_a(pane, text, p::ST_SELECTION, p::CP_ACP); });
}

void ACPtoREdef(Pane pane, std::string_view text) { p::set_text_ex_a(pane, text, p::ST_DEFAULT, p::CP_ACP); }

void ACPtoREdefKill(Pane pane, std::string_view text) {
  if (pane) quietly(pane, [&] { p::set_text_ex_a(pane, text, p::ST_DEFAULT, p::CP_ACP); });
}

void WideToRE(Pane pane, std::u16string_view text) {
  if (!pane) return;
  p::set_text_ex(pane, text, p::ST_SELECTION);
  SetFocusWB(pane);
}

void WideToREKillNoFocusDef(Pane pane, std::u16string_view text) {
  if (pane) quietly(pane, [&] { p::set_text_ex(pane, text, p::ST_DEFAULT); });
}

void WideToREUndo(Pane pane, std::u16string_view text) {
  if (!pane) return;
  p::set_text_ex(pane, text, p::ST_SELECTION | p::ST_KEEPUNDO);
  SetFocusWB(pane);
}

void WideToRENoFocus(Pane pane, std::u16string_view text) { p::set_text_ex(pane, text, p::ST_SELECTION); }

void WideToREdef(Pane pane, std::u16string_view text) { p::set_text_ex(pane, text, p::ST_DEFAULT); }

void UTF8toRE(Pane pane, std::string_view text) {
  if (!pane) return;
  p::set_text_ex_a(pane, text, p::ST_SELECTION, p::CP_UTF8);
  SetFocusWB(pane);
}

void REtoWide(Pane pane, char16_t* out, std::size_t n) { copy_cut(p::get_text(pane), out, n); }

void REtoWideCRLF(Pane pane, char16_t* out, std::size_t n) { copy_cut(p::get_text(pane, p::GT_USECRLF), out, n); }

void REtoWide_SELECTION(Pane pane, char16_t* out, std::size_t n) {
  copy_cut(p::get_text(pane, p::GT_SELECTION), out, n);
}

void REtoACP_SELECTION(Pane pane, char* out, std::size_t n) {
  // The same cut as copy_cut, written out because this buffer holds bytes.
  if (!out || n == 0) return;
  std::string t = p::get_sel_text_a(pane);
  std::size_t k = std::min(t.size(), n - 1);
  std::copy_n(t.data(), k, out);
  out[k] = 0;
}

namespace {
// Leading blanks dropped, runs squeezed to one, one trailing blank dropped.
void squeeze_blanks(std::u16string& s) {
  std::u16string out;
  out.reserve(s.size());
  for (char16_t c : s) {
    // Only the plain blank counts; tabs and line ends stay. "  a  b " becomes "a b " here and
    // loses its last blank below.
    if (c == u' ' && (out.empty() || out.back() == u' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == u' ') out.pop_back();
  s.swap(out);
}
}  // namespace

// The first line, cleaned, with a line end behind it (empty pane: nothing).
static std::optional<std::u16string> first_line(Pane pane) {
  if (p::get_window_text_length(pane) <= 0) return std::nullopt;
  // Takes the whole text, not just one line; the callers stop at the first CR.
  std::u16string t = p::get_text(pane, p::GT_USECRLF);
  squeeze_blanks(t);
  // Gives the token searches a CR to stop at. An all-blank pane becomes just the line end, so its
  // first token is empty.
  if (t.empty() || t.back() != u'\n') t += u"\r\n";
  return t;
}

std::u16string GetREFirstToken(Pane pane) {
  std::optional<std::u16string> line = first_line(pane);
  if (!line) return {};
  const std::u16string& t = *line;
  size_t blank = t.find(u' '), cr = t.find(u'\r');
  // "big dog" gives blank 3 and cr 7, so the word ends at 3. In "cat", CR LF, "my dog" the blank
  // lies past the CR at 3, so the line end wins.
  size_t end = (blank != std::u16string::npos && blank < cr) ? blank : cr;
  return t.substr(0, end);
}

std::u16string GetRESecondToken(Pane pane) {
  std::optional<std::u16string> line = first_line(pane);
  if (!line) return {};
  const std::u16string& t = *line;
  size_t blank = t.find(u' '), cr = t.find(u'\r');
  // A blank beyond the CR belongs to a later line, so the first line has one word.
  if (blank == std::u16string::npos || blank > cr) return {};
  size_t start = blank + 1;
  size_t next_blank = t.find(u' ', start), next_cr = t.find(u'\r', start);
  // For "big dog" start is 4 and the CR is at 7, giving three units, "dog". A blank right before
  // the CR gives length 0 and an empty result.
  size_t end = (next_blank != std::u16string::npos && next_blank < next_cr) ? next_blank : next_cr;
  return t.substr(start, end - start);
}

void GetRESecondToken(Pane pane, char16_t* out, std::size_t capacity) {
  copy_cut(GetRESecondToken(pane), out, capacity);
}

void GetREFirstToken(Pane pane, char16_t* out, std::size_t capacity) {
  copy_cut(GetREFirstToken(pane), out, capacity);
}

void move_carret_to_the_start(Pane pane) {
  p::ex_set_sel(pane, 0, 0);
  p::v_scroll(pane, p::SB_TOP);
}

void RemoveTokenFromTheList(std::u16string_view list, std::size_t pos, Pane list_pane) {
  // In "ab\ncd\n" a pos of 1 moves to 3 and keeps "cd\n"; 3 is already a line start and stays.
  // Position 0 also moves to 3, so the first line goes. From 4 the scan reaches the end and
  // nothing is kept.
  pos = std::min(pos, list.size());
  // Forward to the first line start (the very start of the copy does not count).
  while (pos < list.size() && !(pos > 0 && list[pos - 1] == u'\n')) ++pos;
  // The pane is emptied before the rest of the list is read, so the list must not point into the
  // pane's own text.
  p::set_window_text(list_pane, u"");
  if (pos < list.size()) WideToREdef(list_pane, list.substr(pos));
}

void CapitalizeRE(Pane pane, bool upper) {
  // The length test looks at hAddReShort whichever pane is passed, so an empty entry field blocks
  // the change in other panes too.
  if (p::get_window_text_length(hAddReShort) <= 0 || !pane) return;
  p::CHARRANGE saved = pane->get_selection();
  // Selecting one character makes the replacement below touch only that one.
  pane->set_selection({0, 1});
  std::string c = p::get_sel_text_a(pane);
  if (!c.empty()) {
    // The case change goes through the 1251 tables, not the C library's locale.
    c.resize(1);
    c[0] = upper ? cp1251::to_upper(c[0]) : cp1251::to_lower(c[0]);
    p::set_text_ex_a(pane, c, p::ST_SELECTION | p::ST_KEEPUNDO, p::CP_ACP);
  }
  // One character replaced one, so the saved positions still fit the text.
  pane->set_selection(saved);
  SetFocusWB(pane);
}

}  // namespace wb
