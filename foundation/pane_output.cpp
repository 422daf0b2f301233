/*
 * Appends text to the end of a pane: plain, coloured, or under a heading that is written once. The
 * 1251, UTF-16 and UTF-8 entry points differ only in how they reach UTF-16; one shared routine
 * then inserts the text, adds the breaks and scrolls down. The coloured appends note the old end
 * first, because the range to colour is computed from it afterwards. PaneSection builds on them
 * and holds its heading back until something is written.
 */
#include "foundation/pane_output.h"

#include <algorithm>
#include <utility>

#include "text/cp1251.h"
#include "base/pane_helpers.h"

namespace wb {
namespace p = platform;

namespace {

// A negative start stands for the end of the text, so no length has to be asked for.
void to_end(Pane pane) { pane->set_selection({-1, -1}); }

void add_breaks(Pane pane, std::uint8_t count) {
  for (unsigned i = 0; i < count; ++i) {
    to_end(pane);
    pane->replace_selection(u"\r\n", false);
  }
}

void show(Pane pane, const std::u16string& text, std::uint8_t count) {
  to_end(pane);
  pane->replace_selection(text, false);
  add_breaks(pane, count);
  pane->v_scroll(p::SB_BOTTOM);
}

}  // namespace

void WordbenchShowMessage(Pane pane, const char* text, std::uint8_t count) {
  if (pane) show(pane, text ? cp1251::to_utf16(text) : std::u16string(), count);
}

void WordbenchShowMessageW(Pane pane, const char16_t* text, std::uint8_t count) {
  if (pane) show(pane, text ? std::u16string(text) : std::u16string(), count);
}

void WordbenchShowMessageUTF8(Pane pane, const char* text, std::uint8_t count) {
  if (pane) show(pane, text ? cp1251::utf8_to_utf16(text) : std::u16string(), count);
}

void MoveCarret(Pane pane, long delta) {
  if (!pane) return;
  CHARRANGE r = pane->get_selection();
  // A move before the start stops at 0 (a negative start would mean "the end").
  r.cpMin = std::max(0L, r.cpMin + delta);
  // Each end is held at 0 on its own, so a selection can shrink: 3..8 moved by -5 becomes 0..3.
  r.cpMax = std::max(0L, r.cpMax + delta);
  pane->set_selection(r);
}

void SelectReEnd(Pane pane, CHARRANGE* out) {
  p::ex_set_sel(pane, -1, -1);
  if (out) *out = p::ex_get_sel(pane);
}

long SelectReStart(Pane pane, CHARRANGE* out) {
  p::ex_set_sel(pane, 0, 0);
  CHARRANGE r = p::ex_get_sel(pane);
  if (out) *out = r;
  return r.cpMax;
}

long GetReEndOffset(Pane pane) { return p::get_text_length_ex(pane, p::GTL_DEFAULT, p::CP_ACP); }

long append_coloured_w(Pane pane, std::u16string_view text, std::uint8_t breaks, COLORREF colour,
                       bool bold) {
  if (!pane) return 0;
  CHARRANGE at{};
  // Has to run before the append: cpMin is then the old end, where the new text will start.
  SelectReEnd(pane, &at);
  std::u16string t(text);
  WordbenchShowMessageW(pane, t.c_str(), breaks);
  long end = at.cpMin + long(p::normalise_breaks(t).size());
  // With CFM_BOLD in the mask, an effect of 0 turns bold off instead of leaving it as it was.
  ColorRangeOn(pane, at.cpMin, end, p::CFM_COLOR | p::CFM_BOLD, colour, bold ? p::CFE_BOLD : 0u);
  return at.cpMin;
}

long append_coloured(Pane pane, std::string_view text, std::uint8_t breaks, COLORREF colour, bool bold) {
  return append_coloured_w(pane, cp1251::to_utf16(text), breaks, colour, bold);
}

PaneSection::PaneSection(Pane pane, std::u16string heading, bool bold, std::uint8_t heading_breaks)
    : pane_(pane), heading_(std::move(heading)), bold_(bold), breaks_(heading_breaks) {}

bool PaneSection::begin() {
  // Later calls stop here, which lets line() call this before each line.
  if (started_) return false;
  started_ = true;
  append_coloured_w(pane_, heading_, breaks_, kHeadingMagenta, bold_);
  return true;
}

long PaneSection::line(std::string_view text, COLORREF colour, bool bold, std::uint8_t breaks) {
  begin();
  return append_coloured(pane_, text, breaks, colour, bold);
}

}  // namespace wb
