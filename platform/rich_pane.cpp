// The pane interface's own parts: notifications and the focus, the
// search of a text, and the free functions over any pane.
#include "platform/rich_pane.h"

#include <algorithm>
#include <utility>

#include "text/cp1251.h"

namespace wb::platform {

namespace {

RichPane* g_focus = nullptr;

bool is_mouse_message(unsigned m) { return m >= 0x0200 && m <= 0x020E; }
bool is_key_message(unsigned m) { return m >= 0x0100 && m <= 0x0109; }

bool allowed(std::uint32_t mask, const PaneNotification& n) {
  switch (n.code) {
    case EN_SETFOCUS:
    case EN_KILLFOCUS:
      return true;
    case EN_CHANGE:
      return mask & ENM_CHANGE;
    case EN_UPDATE:
      return mask & ENM_UPDATE;
    case EN_SELCHANGE:
      return mask & ENM_SELCHANGE;
    case EN_DROPFILES:
      return mask & ENM_DROPFILES;
    case EN_LINK:
      return mask & ENM_LINK;
    case EN_DRAGDROPDONE:
      return mask & ENM_DRAGDROPDONE;
    case EN_MSGFILTER:
      if (is_mouse_message(n.message)) return mask & ENM_MOUSEEVENTS;
      if (is_key_message(n.message)) return mask & ENM_KEYEVENTS;
      return false;
    default:
      return false;
  }
}

// Letters (Latin, Cyrillic, accented), digits, the combining stress mark.
bool is_word_unit(char16_t c) {
  if (c < 0x80) return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  if (c >= 0x00C0 && c <= 0x024F) return c != 0x00D7 && c != 0x00F7;
  return (c >= 0x0400 && c <= 0x052F) || c == 0x0300 || c == 0x0301;
}

bool unit_eq(char16_t a, char16_t b, bool match_case) {
  return match_case ? a == b : cp1251::to_lower(a) == cp1251::to_lower(b);
}

}  // namespace

void normalise_breaks_in_place(std::u16string& text) {
  size_t out = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    text[out++] = c == u'\n' ? u'\r' : c;
  }
  text.resize(out);
}

long count_breaks(std::u16string_view text) { return long(std::count(text.begin(), text.end(), u'\r')); }

std::u16string normalise_breaks(std::u16string_view text) {
  std::u16string out(text);
  normalise_breaks_in_place(out);
  return out;
}

std::string to_ansi(std::u16string_view text, char default_char) {
  return cp1251::to_analysed(text, default_char);
}

std::intptr_t RichPane::notify(PaneNotification n) {
  if (!listener_ || !allowed(event_mask(), n)) return 0;
  return listener_->on_pane_notify(*this, n);
}

RichPane* focused_pane() { return g_focus; }

void release_pane_focus() {
  RichPane* old = std::exchange(g_focus, nullptr);
  if (old) old->notify(pane_notification(EN_KILLFOCUS, old->get_selection()));
}

void RichPane::take_focus() {
  RichPane* old = g_focus;
  if (old == this) return;
  g_focus = this;
  if (old) old->notify(pane_notification(EN_KILLFOCUS, old->get_selection()));
  notify(pane_notification(EN_SETFOCUS, get_selection()));
}

void RichPane::drop_focus() {
  if (g_focus == this) g_focus = nullptr;
}

std::vector<FormatRun> RichPane::format_runs(long min, long max) const {
  long len = text_length();
  if (max < 0 || max > len) max = len;
  min = std::max(min, 0L);
  std::vector<FormatRun> runs;
  for (long i = min; i < max; ++i) {
    CharFormat f = char_format_at(i);
    if (!runs.empty() && runs.back().format == f)
      ++runs.back().length;
    else
      runs.push_back({i, 1, f});
  }
  return runs;
}

long find_in_text(std::u16string_view text, CHARRANGE range, std::u16string_view what,
                  unsigned fr_flags, CHARRANGE* found) {
  std::u16string w = normalise_breaks(what);
  long len = long(text.size()), n = long(w.size());
  if (n == 0) return -1;
  bool match_case = fr_flags & FR_MATCHCASE, whole = fr_flags & FR_WHOLEWORD;
  auto hit = [&](long s) {
    for (long k = 0; k < n; ++k)
      if (!unit_eq(text[size_t(s + k)], w[size_t(k)], match_case)) return false;
    if (whole) {
      if (s > 0 && is_word_unit(text[size_t(s - 1)])) return false;
      if (s + n < len && is_word_unit(text[size_t(s + n)])) return false;
    }
    return true;
  };
  long lo, hi;  // matches lie inside [lo, hi)
  if (fr_flags & FR_DOWN) {
    lo = std::clamp(range.cpMin, 0L, len);
    hi = (range.cpMax < 0 || range.cpMax > len) ? len : range.cpMax;
    for (long s = lo; s + n <= hi; ++s)
      if (hit(s)) {
        if (found) *found = {s, s + n};
        return s;
      }
  } else {  // backwards from cpMin down to cpMax
    hi = (range.cpMin < 0 || range.cpMin > len) ? len : range.cpMin;
    lo = std::clamp(range.cpMax, 0L, hi);
    for (long s = hi - n; s >= lo; --s)
      if (hit(s)) {
        if (found) *found = {s, s + n};
        return s;
      }
  }
  return -1;
}

// --- free functions ---------------------------------------------------------

long get_text_length(RichPane* p) { return p ? p->text_length() : 0; }

long get_text_length_ex(RichPane* p, unsigned gtl_flags, unsigned code_page) {
  if (!p) return 0;
  bool crlf = gtl_flags & GTL_USECRLF;
  if ((gtl_flags & GTL_NUMBYTES) && code_page == CP_UTF8)
    return long(cp1251::utf16_to_utf8(p->get_text(crlf ? GT_USECRLF : GT_DEFAULT)).size());
  long n = p->text_length();
  if (crlf) n += count_breaks(p->get_text());
  if ((gtl_flags & GTL_NUMBYTES) && code_page == CP_UTF16) n *= 2;
  return n;
}

long get_window_text_length(RichPane* p) { return get_text_length_ex(p, GTL_USECRLF, CP_UTF16); }

std::u16string get_text(RichPane* p, unsigned gt_flags) { return p ? p->get_text(gt_flags) : std::u16string(); }

std::string get_text_a(RichPane* p, unsigned gt_flags, unsigned code_page, char default_char) {
  if (!p) return {};
  std::u16string t = p->get_text(gt_flags);
  return code_page == CP_UTF8 ? cp1251::utf16_to_utf8(t) : to_ansi(t, default_char);
}

std::u16string get_text_range(RichPane* p, long min, long max) {
  return p ? p->get_text_range(min, max) : std::u16string();
}

std::string get_text_range_a(RichPane* p, long min, long max, char default_char) {
  return p ? to_ansi(p->get_text_range(min, max), default_char) : std::string();
}

std::u16string get_sel_text(RichPane* p) { return get_text(p, GT_SELECTION); }
std::string get_sel_text_a(RichPane* p, char default_char) {
  return get_text_a(p, GT_SELECTION, CP_ACP, default_char);
}

void set_text_ex(RichPane* p, std::u16string_view text, unsigned st_flags) {
  if (p) p->set_text(text, st_flags);
}

void take_text_ex(RichPane* p, std::u16string text, unsigned st_flags) {
  if (p) p->take_text(std::move(text), st_flags);
}

void set_text_ex_a(RichPane* p, std::string_view text, unsigned st_flags, unsigned code_page) {
  if (!p) return;
  p->set_text(code_page == CP_UTF8 ? cp1251::utf8_to_utf16(text) : cp1251::to_utf16(text), st_flags);
}

void set_window_text(RichPane* p, std::u16string_view text) { set_text_ex(p, text, ST_DEFAULT); }

void replace_sel(RichPane* p, std::u16string_view text, bool can_undo) {
  if (p) p->replace_selection(text, can_undo);
}
void replace_sel_a(RichPane* p, std::string_view text, bool can_undo) {
  if (p) p->replace_selection(cp1251::to_utf16(text), can_undo);
}

CHARRANGE ex_get_sel(RichPane* p) { return p ? p->get_selection() : CHARRANGE{}; }
void ex_set_sel(RichPane* p, long min, long max) { ex_set_sel(p, CHARRANGE{min, max}); }
void ex_set_sel(RichPane* p, CHARRANGE r) {
  if (p) p->set_selection(r);
}
void hide_selection(RichPane* p, bool hide) {
  if (p) p->hide_selection(hide);
}

bool set_char_format(RichPane* p, unsigned scf, const CharFormat& f) {
  return p ? p->set_char_format(scf, f) : false;
}
CharFormat get_char_format(RichPane* p, unsigned scf) { return p ? p->get_char_format(scf) : CharFormat{}; }

std::uint32_t get_event_mask(RichPane* p) { return p ? p->event_mask() : 0; }
std::uint32_t set_event_mask(RichPane* p, std::uint32_t mask) { return p ? p->set_event_mask(mask) : 0; }

bool can_undo(RichPane* p) { return p && p->can_undo(); }
bool get_modify(RichPane* p) { return p && p->modified(); }
void set_modify(RichPane* p, bool on) {
  if (p) p->set_modified(on);
}
bool undo(RichPane* p) { return p && p->undo(); }
bool redo(RichPane* p) { return p && p->redo(); }
void empty_undo_buffer(RichPane* p) {
  if (p) p->empty_undo_buffer();
}
void set_undo_limit(RichPane* p, int limit) {
  if (p) p->set_undo_limit(limit);
}

long line_from_char(RichPane* p, long pos) { return p ? p->line_from_char(pos) : 0; }
long line_index(RichPane* p, long line) { return p ? p->line_index(line) : -1; }
long get_line_count(RichPane* p) { return p ? p->line_count() : 0; }
std::u16string get_line(RichPane* p, long line) { return p ? p->get_line(line) : std::u16string(); }
long get_first_visible_line(RichPane* p) { return p ? p->first_visible_line() : 0; }
void v_scroll(RichPane* p, unsigned sb_code) {
  if (p) p->v_scroll(sb_code);
}
void line_scroll(RichPane* p, long lines) {
  if (p) p->line_scroll(lines);
}
void scroll_caret(RichPane* p) {
  if (p) p->scroll_caret();
}
long find_text(RichPane* p, CHARRANGE range, std::u16string_view what, unsigned fr_flags, CHARRANGE* found) {
  return p ? p->find_text(range, what, fr_flags, found) : -1;
}

long char_from_point(RichPane* p, int x, int y) { return p ? p->char_from_point(x, y) : -1; }

namespace {
bool word_char(char16_t c) {
  return c == u'`' || (c >= u'0' && c <= u'9') || cp1251::to_lower(c) != c || cp1251::to_upper(c) != c;
}
}  // namespace

CHARRANGE word_at(RichPane* p, long pos) {
  if (!p || pos < 0 || pos >= p->text_length()) return {pos, pos};
  if (!word_char(p->get_text_range(pos, pos + 1)[0])) return {pos, pos};
  // The text is read in chunks outward until the word ends.
  constexpr long kChunk = 256;
  long from = pos;
  for (bool more = true; more && from > 0;) {
    const long start = std::max(0L, from - kChunk);
    const std::u16string t = p->get_text_range(start, from);
    size_t i = t.size();
    while (i > 0 && word_char(t[i - 1])) --i;
    more = i == 0;
    from = start + long(i);
  }
  long to = pos + 1;
  for (bool more = true; more && to < p->text_length();) {
    const std::u16string t = p->get_text_range(to, to + kChunk);
    size_t i = 0;
    while (i < t.size() && word_char(t[i])) ++i;
    more = i == t.size();
    to += long(i);
  }
  return {from, to};
}


void set_redraw(RichPane* p, bool on) {
  if (p) p->set_redraw(on);
}
void invalidate(RichPane* p) {
  if (p) p->invalidate();
}
void set_read_only(RichPane* p, bool ro) {
  if (p) p->set_read_only(ro);
}
void set_background_color(RichPane* p, COLORREF c) {
  if (p) p->set_background_color(c);
}
void ex_limit_text(RichPane* p, long limit) {
  if (p) p->set_text_limit(limit);
}
void set_target_device(RichPane* p, long line_width) {
  if (p) p->set_target_device(line_width);
}
std::uint32_t set_options(RichPane* p, unsigned op, std::uint32_t options) {
  return p ? p->set_options(op, options) : 0;
}
void set_focus(RichPane* p) {
  if (p) p->set_focus();
}

}  // namespace wb::platform
