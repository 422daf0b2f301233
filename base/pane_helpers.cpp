#include "base/pane_helpers.h"

#include <algorithm>

namespace wb {
namespace p = platform;

void ColorRangeOn(Pane pane, long first, long end, std::uint32_t mask, COLORREF colour,
                  std::uint32_t effects) {
  if (!pane) return;
  std::uint32_t saved = pane->set_event_mask(0);
  p::CharFormat f;
  f.mask = mask;
  f.effects = effects;
  f.color = colour;
  pane->hide_selection(true);
  pane->set_selection({first, end});
  pane->set_char_format(p::SCF_SELECTION, f);
  pane->set_event_mask(saved);
}

void WideToREdef(Pane pane, std::u16string_view text) { p::set_text_ex(pane, text, p::ST_DEFAULT); }

namespace {
// Leading blanks dropped, runs squeezed to one, one trailing blank dropped.
void squeeze_blanks(std::u16string& s) {
  std::u16string out;
  out.reserve(s.size());
  for (char16_t c : s) {
    if (c == u' ' && (out.empty() || out.back() == u' ')) continue;
    out += c;
  }
  if (!out.empty() && out.back() == u' ') out.pop_back();
  s.swap(out);
}
}  // namespace

std::u16string GetREFirstToken(Pane pane) {
  if (p::get_window_text_length(pane) <= 0) return {};
  std::u16string t = p::get_text(pane, p::GT_USECRLF);
  squeeze_blanks(t);
  if (t.empty() || t.back() != u'\n') t += u"\r\n";
  size_t blank = t.find(u' '), cr = t.find(u'\r');
  size_t end = (blank != std::u16string::npos && blank < cr) ? blank : cr;
  return t.substr(0, end);
}

void GetREFirstToken(Pane pane, char16_t* out, std::size_t capacity) {
  if (!out || capacity == 0) return;
  std::u16string w = GetREFirstToken(pane);
  size_t n = std::min(w.size(), capacity - 1);
  std::copy_n(w.data(), n, out);
  out[n] = 0;
}

void move_carret_to_the_start(Pane pane) {
  p::ex_set_sel(pane, 0, 0);
  p::v_scroll(pane, p::SB_TOP);
}

}  // namespace wb
