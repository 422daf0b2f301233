/*
 * Implements a rich-edit style pane: text with a format for each character, a selection, undo
 * history and notifications, plus free functions that accept a null pane. PaneCore describes a
 * text change as an Edit of removed and inserted runs and sends it through put(), which widens the
 * touched stretch before store() changes the content; recolour() does the same around restyle().
 * MemoryRichPane keeps that content in the parallel arrays text_ and fmt_ and can journal changes
 * to unwind them. An edit is stored, then the selection moves, then the history is written, and
 * listeners are told after that, so they see the new text and selection.
 */
#include "platform/rich_pane.h"

#include <algorithm>
#include <utility>

#include "text/cp1251.h"

namespace wb::platform {
namespace {

// The one pane that holds the focus, not owned. A pane must call drop_focus() before it is
// destroyed, as MemoryRichPane does, or this pointer would dangle.
RichPane* g_focus = nullptr;

bool is_mouse_message(unsigned m) { return m >= 0x0200 && m <= 0x020E; }
bool is_key_message(unsigned m) { return m >= 0x0100 && m <= 0x0109; }

// Focus changes pass whatever the mask holds. A filtered message needs the mouse or the key bit,
// depending on its number; one in neither range is dropped, and so is a code not listed here.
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
  // The two units left out are the multiplication and division signs, which stand among the
  // accented letters.
  if (c >= 0x00C0 && c <= 0x024F) return c != 0x00D7 && c != 0x00F7;
  return (c >= 0x0400 && c <= 0x052F) || c == 0x0300 || c == 0x0301;
}

bool unit_eq(char16_t a, char16_t b, bool match_case) {
  return match_case ? a == b : cp1251::to_lower(a) == cp1251::to_lower(b);
}

PaneNotification note(unsigned code, CHARRANGE sel) {
  PaneNotification n;
  n.code = code;
  n.selection = sel;
  return n;
}

// Counts bare \r only, so the text must already have its breaks normalised.
long count_breaks(std::u16string_view s) { return long(std::count(s.begin(), s.end(), u'\r')); }

}  // namespace

// Compacts within the same string: out never runs ahead of i, so no unit is overwritten before it
// is read. "a\r\nb\nc" (6 units) becomes "a\rb\rc" (5).
void normalise_breaks_in_place(std::u16string& text) {
  size_t out = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    text[out++] = c == u'\n' ? u'\r' : c;
  }
  text.resize(out);
}

std::u16string normalise_breaks(std::u16string_view text) {
  std::u16string out(text);
  normalise_breaks_in_place(out);
  return out;
}

std::string to_ansi(std::u16string_view text, char default_char) {
  return cp1251::to_analysed(text, default_char);
}

// Gives 0 when there is no listener or the mask holds the notification back, the same value a
// listener may return itself.
std::intptr_t RichPane::notify(PaneNotification n) {
  if (!listener_ || !allowed(event_mask(), n)) return 0;
  return listener_->on_pane_notify(*this, n);
}

RichPane* focused_pane() { return g_focus; }

void release_pane_focus() {
  // Cleared before the notification, so a listener that calls focused_pane() already sees null.
  RichPane* old = std::exchange(g_focus, nullptr);
  if (old) old->notify(note(EN_KILLFOCUS, old->get_selection()));
}

void RichPane::take_focus() {
  RichPane* old = g_focus;
  if (old == this) return;
  // Set before either notification, so both listeners find the new holder. The pane that loses the
  // focus is told first.
  g_focus = this;
  if (old) old->notify(note(EN_KILLFOCUS, old->get_selection()));
  notify(note(EN_SETFOCUS, get_selection()));
}

// Sends no EN_KILLFOCUS, so a pane being destroyed is not handed to its listener.
void RichPane::drop_focus() {
  if (g_focus == this) g_focus = nullptr;
}

// Asks for the format of one position after another and joins equal neighbours: formats A, A, B
// from position 4 give {4, 2, A} and {6, 1, B}. A negative max means the end of the text.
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
  // Only the sought text is normalised here; the searched text must already hold \r for each
  // break, or a sought line break would not match.
  std::u16string w = normalise_breaks(what);
  long len = long(text.size()), n = long(w.size());
  if (n == 0) return -1;
  bool match_case = fr_flags & FR_MATCHCASE, whole = fr_flags & FR_WHOLEWORD;
  auto hit = [&](long s) {
    for (long k = 0; k < n; ++k)
      if (!unit_eq(text[size_t(s + k)], w[size_t(k)], match_case)) return false;
    // The neighbours are looked up in the whole text, even outside the range, so a range that
    // begins in the middle of a word does not make its rest a whole word.
    if (whole) {
      if (s > 0 && is_word_unit(text[size_t(s - 1)])) return false;
      if (s + n < len && is_word_unit(text[size_t(s + n)])) return false;
    }
    return true;
  };
  long lo, hi;  // matches lie inside [lo, hi)
  // A match must fit wholly inside the range. In "abcabc" a search for "abc" with the range {1,
  // -1} tries starts 1 to 3 and finds 3.
  if (fr_flags & FR_DOWN) {
    lo = std::clamp(range.cpMin, 0L, len);
    hi = (range.cpMax < 0 || range.cpMax > len) ? len : range.cpMax;
    for (long s = lo; s + n <= hi; ++s)
      if (hit(s)) {
        if (found) *found = {s, s + n};
        return s;
      }
  } else {  // backwards from cpMin down to cpMax
    // Backwards, cpMin is the upper end and a match must end by it. In "abcabc" a search for "abc"
    // with the range {5, 0} tries starts 2 down to 0 and finds 0.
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

// --- PaneCore ---------------------------------------------------------------

std::u16string PaneCore::prepared(std::u16string_view text) const {
  std::u16string t(text);
  prepare(t);
  return t;
}
// Works like normalise_breaks_in_place(), but also turns a zero unit into a space. Only a \r\n
// pair shortens the text, so every other unit keeps its place relative to its neighbours.
void PaneCore::prepare(std::u16string& text) const {
  size_t out = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    text[out++] = c == u'\n' ? u'\r' : c == 0 ? u' ' : c;
  }
  text.resize(out);
}

std::u16string PaneCore::get_text(unsigned gt_flags) const {
  std::u16string t = (gt_flags & GT_SELECTION) ? get_text_range(sel_.cpMin, sel_.cpMax)
                                               : stored_text(0, text_length());
  // A break is one stored unit, and positions count it as one. GT_USECRLF lengthens only the
  // returned copy, so offsets into that copy are not pane positions.
  if (!(gt_flags & GT_USECRLF)) return t;
  std::u16string out;
  out.reserve(t.size() + size_t(count_breaks(t)));
  for (char16_t c : t) {
    out += c;
    if (c == u'\r') out += u'\n';
  }
  return out;
}

std::u16string PaneCore::get_text_range(long min, long max) const {
  long len = text_length();
  if (max < 0 || max > len) max = len;
  if (min < 0) min = 0;
  if (min >= max) return {};
  return stored_text(min, max);
}

// With a text of 10 units, {-1, 3} becomes the caret {10, 10}, {2, -1} becomes {2, 10}, {8, 3}
// becomes {3, 8} and {0, 50} becomes {0, 10}. The other methods count on this order and range in
// sel_.
CHARRANGE PaneCore::normalise(CHARRANGE r) const {
  long len = text_length();
  if (r.cpMin < 0) return {len, len};
  long max = (r.cpMax < 0 || r.cpMax > len) ? len : r.cpMax;
  long min = std::min(r.cpMin, len);
  if (min > max) std::swap(min, max);
  return {min, max};
}

// The order matters: a selection passes on the format of its first character; a caret takes the
// format chosen for it, then that of the character before it, then that of the first character,
// and the default only in an empty text.
PaneCore::Fmt PaneCore::insertion_fmt() const {
  if (sel_.cpMin < sel_.cpMax) return stored_fmt(sel_.cpMin);
  if (pending_fmt_) return *pending_fmt_;
  if (sel_.cpMin > 0) return stored_fmt(sel_.cpMin - 1);
  if (text_length() > 0) return stored_fmt(0);
  return default_fmt_;
}

CharFormat PaneCore::insertion_format() const { return insertion_fmt().to_char_format(); }

long PaneCore::runs_length(const std::vector<Run>& runs) {
  long n = 0;
  for (const Run& r : runs) n += long(r.text.size());
  return n;
}

// Files an edit that is already stored. The redo steps go first, because their positions fit only
// the text as it was before this edit.
void PaneCore::record(Edit e, bool can_undo) {
  redo_.clear();
  // The join flag serves one edit only. typing_open_ is closed for every edit, and type_text()
  // opens it again after a keystroke.
  const bool join = std::exchange(join_typing_, false);
  typing_open_ = false;
  if (!can_undo || undo_limit_ <= 0) {
    // A change that cannot be undone leaves no consistent history behind it.
    undo_.clear();
    group_.parts.clear();
    return;
  }
  if (e.removed.empty() && e.inserted.empty() && e.parts.empty()) return;  // nothing to take back
  if (group_depth_ > 0) {
    // The first part's selection stands for the whole group, so one undo brings back the selection
    // from before all the parts.
    if (group_.parts.empty()) group_.sel_before = e.sel_before;
    group_.parts.push_back(std::move(e));
    return;
  }
  if (join && !undo_.empty()) {
    // joins_typing() has made sure that nothing was selected and that the caret stands where the
    // last insertion ends, so extending the runs is enough. "c" typed after a step that put "ab"
    // at 5 leaves one step with "abc" at 5.
    std::vector<Run>& into = undo_.back().inserted;
    for (Run& r : e.inserted) {
      if (!into.empty() && into.back().fmt == r.fmt) into.back().text += r.text;
      else into.push_back(std::move(r));
    }
    return;
  }
  undo_.push_back(std::move(e));
  if (undo_.size() > size_t(undo_limit_)) undo_.erase(undo_.begin());
}

// Groups nest: only the outermost begin starts an empty group, and only its matching end files it.
void PaneCore::begin_undo_group() {
  if (group_depth_++ == 0) group_ = Edit();
}

void PaneCore::end_undo_group() {
  // An end without a begin is ignored, so the depth never falls below zero.
  if (group_depth_ == 0 || --group_depth_ > 0) return;
  Edit g = std::move(group_);
  group_ = Edit();
  if (g.parts.empty()) return;
  // A single part is filed as a plain edit, with its own selection, and needs no group around it.
  if (g.parts.size() == 1) {
    undo_.push_back(std::move(g.parts.front()));
  } else {
    undo_.push_back(std::move(g));
  }
  if (undo_.size() > size_t(undo_limit_)) undo_.erase(undo_.begin());
}

void PaneCore::apply_undo(const Edit& e) {
  if (!e.parts.empty()) {
    // Each part's position counts on the parts before it, so they are taken back from the last to
    // the first.
    for (auto it = e.parts.rbegin(); it != e.parts.rend(); ++it) apply_undo(*it);
    return;
  }
  // What now stands at pos is the inserted text, so its length is what gets replaced. If "cat" at
  // 4 became "horse", undo puts "cat" over the 5 units from 4.
  put(e.pos, runs_length(e.inserted), e.removed);
}

void PaneCore::apply_redo(const Edit& e) {
  if (!e.parts.empty()) {
    for (const Edit& part : e.parts) apply_redo(part);
    return;
  }
  // The mirror of undo: the removed text is back in place, so its length is replaced by the
  // inserted runs.
  put(e.pos, runs_length(e.removed), e.inserted);
}

// The tail is counted from the end, so it stays right when the length changes. In a text of 10,
// touching 2 to 4 gives first 2 and tail 6; in a text grown to 15, touching 12 to 13 then gives
// first 2 and tail 2. It must run before the change, while text_length() is still the old one.
void PaneCore::note_touched(long first, long end) {
  const long tail = std::max(0L, text_length() - end);
  if (!touched_.any) {
    touched_ = {true, first, tail};
    return;
  }
  touched_.first = std::min(touched_.first, first);
  touched_.tail = std::min(touched_.tail, tail);
}

void PaneCore::put(long pos, long len, const std::vector<Run>& runs) {
  note_touched(pos, pos + len);
  store(pos, len, runs);
}

// The stretch counts as touched even when no format in it really changes; the result says whether
// one did.
bool PaneCore::recolour(long from, long to, const CharFormat& f) {
  note_touched(from, to);
  return restyle(from, to, f);
}

PaneCore::Touched PaneCore::touched() const { return touched_; }

void PaneCore::mark_untouched() { touched_ = Touched(); }

// The last step of a text change. The format chosen for the caret is dropped here, after the
// insertion has used it, and a moved selection is reported before EN_CHANGE.
void PaneCore::after_text_change(CHARRANGE old_sel) {
  modified_ = true;
  pending_fmt_.reset();
  text_changed();
  if (sel_ != old_sel) notify(note(EN_SELCHANGE, sel_));
  notify(note(EN_CHANGE, sel_));
}

void PaneCore::replace_selection(std::u16string_view text, bool can_undo) {
  replace_with_prepared(prepared(text), can_undo);
}

void PaneCore::replace_with_prepared(std::u16string t, bool can_undo) {
  CHARRANGE old = sel_;
  if (t.empty() && sel_.cpMin == sel_.cpMax) return;  // nothing changes
  // Taken now because t is moved into the edit below and is empty afterwards.
  const long length = long(t.size());
  Edit e;
  e.pos = sel_.cpMin;
  e.sel_before = sel_;
  // The old runs must be copied before put() overwrites them. The format is read before it too,
  // while sel_ still marks the old text and the pending format is still set.
  if (can_undo) e.removed = stored_runs(sel_.cpMin, sel_.cpMax);
  if (!t.empty()) e.inserted.push_back({std::move(t), insertion_fmt()});
  put(sel_.cpMin, sel_.cpMax - sel_.cpMin, e.inserted);
  long caret = sel_.cpMin + length;
  sel_ = {caret, caret};
  selection_moved();
  record(std::move(e), can_undo);
  // Set only by type_text(), so edits made by the program do not count as acts of the user.
  if (user_typing_) user_acted(true);
  after_text_change(old);
}

void PaneCore::replace_formatted(long from, long to, std::u16string_view text,
                                 const std::vector<FormatRun>& runs, bool can_undo) {
  set_selection({from, to});
  if (prepared(text) != text) {  // breaks the pane keeps otherwise: one run at a time
    replace_selection(text, can_undo);
    for (const FormatRun& r : runs) {
      if (r.length <= 0) continue;
      set_selection({from + r.start, from + r.start + r.length});
      set_char_format(SCF_SELECTION, r.format);
    }
    return;
  }
  if (text.empty() && sel_.cpMin == sel_.cpMax) return;
  const CHARRANGE old = sel_;
  const Fmt base = insertion_fmt();
  Edit e;
  e.pos = sel_.cpMin;
  e.sel_before = sel_;
  if (can_undo) e.removed = stored_runs(sel_.cpMin, sel_.cpMax);
  long at = 0;
  // Fills the gap before a run with the base format. Ten units with one run {3, 4} become three
  // pieces: 0 to 3 plain, 3 to 7 formatted and 7 to 10 plain.
  auto plain_to = [&](long end) {
    if (end > at) e.inserted.push_back({std::u16string(text.substr(size_t(at), size_t(end - at))), base});
    at = std::max(at, end);
  };
  for (const FormatRun& r : runs) {
    // Runs are cut to the text and to what is already covered, so the earlier of two overlapping
    // runs wins: after {0, 5}, the run {3, 4} supplies only 5 to 7.
    const long a = std::max(at, r.start), z = std::min(long(text.size()), r.start + r.length);
    if (a >= z) continue;
    plain_to(a);
    e.inserted.push_back({std::u16string(text.substr(size_t(a), size_t(z - a))), base.apply(r.format)});
    at = z;
  }
  plain_to(long(text.size()));
  // The whole formatted text goes in as one edit, which makes one undo step and one EN_CHANGE.
  put(sel_.cpMin, sel_.cpMax - sel_.cpMin, e.inserted);
  const long caret = sel_.cpMin + long(text.size());
  sel_ = {caret, caret};
  selection_moved();
  record(std::move(e), can_undo);
  after_text_change(old);
}

void PaneCore::set_text(std::u16string_view text, unsigned st_flags) {
  if (st_flags & ST_SELECTION) {
    replace_selection(text, st_flags & ST_KEEPUNDO);
    return;
  }
  set_whole_text(prepared(text), st_flags);
}

// Takes the string over and prepares it in place, so setting a whole large text needs no second
// copy of it.
void PaneCore::take_text(std::u16string text, unsigned st_flags) {
  if (st_flags & ST_SELECTION) {
    replace_selection(text, st_flags & ST_KEEPUNDO);
    return;
  }
  prepare(text);
  set_whole_text(std::move(text), st_flags);
}

void PaneCore::set_whole_text(std::u16string t, unsigned st_flags) {
  const bool keep_undo = st_flags & ST_KEEPUNDO;
  CHARRANGE old = sel_;
  // The new text takes the format the whole old text would pass on.
  long len = text_length();
  Fmt f = len > 0 ? stored_fmt(0) : (pending_fmt_ ? *pending_fmt_ : default_fmt_);
  Edit e;
  e.sel_before = sel_;
  if (keep_undo) e.removed = stored_runs(0, len);
  // The edit takes the prepared text: no copy of it lasts through the
  // change's notification (the record drops an edit that cannot be undone).
  if (!t.empty()) e.inserted.push_back({std::move(t), f});
  put(0, len, e.inserted);
  // A whole new text puts the caret at its start, while replace_selection() leaves it after the
  // inserted text.
  sel_ = {0, 0};
  selection_moved();
  record(std::move(e), keep_undo);
  after_text_change(old);
}

void PaneCore::move_selection(CHARRANGE r) {
  // An unchanged selection returns early, which also keeps a format already chosen for the caret.
  if (r == sel_) return;
  sel_ = r;
  selection_moved();
  pending_fmt_.reset();
  notify(note(EN_SELCHANGE, sel_));
}

// Takes over a selection as an act of the user: it ends the open typing step and does not call
// selection_moved(). move_selection() calls that hook, reports no user act and leaves the typing
// step open.
void PaneCore::adopt_selection(CHARRANGE r) {
  if (r == sel_) return;
  typing_open_ = false;
  sel_ = r;
  pending_fmt_.reset();
  user_acted(false);
  notify(note(EN_SELCHANGE, sel_));
}

void PaneCore::set_selection(CHARRANGE r) { move_selection(normalise(r)); }

void PaneCore::hide_selection(bool hide) {
  if (hide == sel_hidden_) return;
  sel_hidden_ = hide;
  selection_look_changed();
}

bool PaneCore::set_char_format(unsigned scf, const CharFormat& f) {
  if (scf == SCF_DEFAULT) {
    default_fmt_ = default_fmt_.apply(f);
    return true;
  }
  long from = 0, to = text_length();
  if (!(scf & SCF_ALL)) {
    from = sel_.cpMin;
    to = sel_.cpMax;
    if (from == to) {  // only the next insertion at the caret
      // Builds on insertion_fmt(), which returns a format already pending, so two calls at one
      // caret add up: a colour set after a size keeps the size.
      pending_fmt_ = insertion_fmt().apply(f);
      return true;
    }
  } else {
    // The default changes along with the text, so text put into an emptied pane starts from the
    // new format as well.
    default_fmt_ = default_fmt_.apply(f);
  }
  // A format change goes neither into the undo history nor into modified_, and is reported only
  // when some character really changed.
  if (recolour(from, to, f)) notify(note(EN_CHANGE, sel_));
  return true;
}

CharFormat PaneCore::get_char_format(unsigned scf) const {
  if (scf == SCF_DEFAULT) return default_fmt_.to_char_format();
  long from = 0, to = text_length();
  if (!(scf & SCF_ALL)) {
    from = sel_.cpMin;
    to = sel_.cpMax;
  }
  if (from >= to) return insertion_format();
  std::vector<Run> runs = stored_runs(from, to);
  const Fmt first = runs.front().fmt;
  // Starts with the first run's format and every mask bit set, then clears the bit of each
  // attribute in which a later run differs. What is left in the mask holds for the whole stretch.
  CharFormat c = first.to_char_format();
  for (const Run& r : runs) {
    const Fmt& x = r.fmt;
    // The xor marks the effects that differ: for 011 against 001 it is 010, so only that bit
    // leaves the mask.
    c.mask &= ~((x.effects ^ first.effects) & kEffectBits);
    // An automatic colour and a set colour count as different even when the stored numbers are
    // equal.
    if (x.color != first.color || ((x.effects ^ first.effects) & CFE_AUTOCOLOR)) c.mask &= ~CFM_COLOR;
    if (x.height != first.height) c.mask &= ~CFM_SIZE;
    if (x.offset != first.offset) c.mask &= ~CFM_OFFSET;
  }
  return c;
}

CharFormat PaneCore::char_format_at(long pos) const {
  if (pos >= 0 && pos < text_length()) return stored_fmt(pos).to_char_format();
  return insertion_format();
}

std::vector<FormatRun> PaneCore::format_runs(long min, long max) const {
  long len = text_length();
  if (max < 0 || max > len) max = len;
  min = std::max(min, 0L);
  std::vector<FormatRun> out;
  if (min >= max) return out;
  long pos = min;
  for (const Run& r : stored_runs(min, max)) {
    CharFormat f = r.fmt.to_char_format();
    // Two stored formats can differ and still come out equal here, since an automatic colour is
    // given as 0 whatever number lies behind it. Such runs are joined.
    if (!out.empty() && out.back().format == f)
      out.back().length += long(r.text.size());
    else
      out.push_back({pos, long(r.text.size()), f});
    pos += long(r.text.size());
  }
  return out;
}

std::uint32_t PaneCore::set_event_mask(std::uint32_t mask) { return std::exchange(event_mask_, mask); }

bool PaneCore::undo() {
  if (undo_.empty()) return false;
  typing_open_ = false;
  // The step is handled here and not through record(), which would clear the redo history that it
  // is about to join.
  Edit e = std::move(undo_.back());
  undo_.pop_back();
  CHARRANGE old = sel_;
  apply_undo(e);
  // Fitted to the text again, in case the saved selection reaches past its end.
  sel_ = normalise(e.sel_before);
  selection_moved();
  redo_.push_back(std::move(e));
  user_acted(true);
  after_text_change(old);
  return true;
}

bool PaneCore::redo() {
  if (redo_.empty()) return false;
  typing_open_ = false;
  Edit e = std::move(redo_.back());
  redo_.pop_back();
  CHARRANGE old = sel_;
  apply_redo(e);
  // The caret goes behind the text put in last, which for a group is that of its last part.
  const Edit& last = e.parts.empty() ? e : e.parts.back();
  long caret = last.pos + runs_length(last.inserted);
  sel_ = {caret, caret};
  selection_moved();
  undo_.push_back(std::move(e));
  user_acted(true);
  after_text_change(old);
  return true;
}

void PaneCore::empty_undo_buffer() {
  typing_open_ = false;
  undo_.clear();
  redo_.clear();
  // Only the collected parts go. The depth stays, so a group that is open now still waits for its
  // end_undo_group().
  group_.parts.clear();
}

// A lower limit drops the oldest steps at once. Zero empties the redo steps too and makes record()
// keep nothing.
void PaneCore::set_undo_limit(int limit) {
  undo_limit_ = std::max(0, limit);
  while (undo_.size() > size_t(undo_limit_)) undo_.erase(undo_.begin());
  if (undo_limit_ == 0) redo_.clear();
}

long PaneCore::find_text(CHARRANGE range, std::u16string_view what, unsigned fr_flags,
                         CHARRANGE* found) const {
  return find_in_text(get_text(), range, what, fr_flags, found);
}

void PaneCore::set_read_only(bool ro) {
  // OR sets the one bit, and AND with its complement clears only that bit, so the other options
  // stay as they are.
  set_options(ro ? ECOOP_OR : ECOOP_AND, ro ? ECO_READONLY : ~std::uint32_t(ECO_READONLY));
}

std::uint32_t PaneCore::set_options(unsigned op, std::uint32_t options) {
  switch (op) {
    case ECOOP_SET:
      options_ = options;
      break;
    case ECOOP_OR:
      options_ |= options;
      break;
    case ECOOP_AND:
      options_ &= options;
      break;
    case ECOOP_XOR:
      options_ ^= options;
      break;
    default:
      break;
  }
  // Called for an unknown op as well, which leaves the options unchanged.
  options_changed();
  return options_;
}

bool PaneCore::type_text(std::u16string_view text, bool key) {
  if (read_only()) return false;
  std::u16string t = prepared(text);
  // The selected text is about to go, so it does not count: 100 units with 5 selected and 1 typed
  // make 96. Text that would pass the limit is refused whole, not cut.
  long after = text_length() - (sel_.cpMax - sel_.cpMin) + long(t.size());
  if (after > text_limit_) return false;
  // Decided before the replacement, while the caret and the last undo step still show where the
  // previous keystroke ended.
  join_typing_ = key && joins_typing(t);
  const bool typed = key && !t.empty();
  user_typing_ = true;
  replace_with_prepared(std::move(t), true);
  user_typing_ = join_typing_ = false;
  // Must follow the edit, since record() closes typing. Text that came without a key leaves it
  // closed, so the next keystroke starts a new step.
  typing_open_ = typed && !undo_.empty();
  return true;
}

// Typing "ab cd" gives two undo steps, "ab " and "cd": the blank joins the word before it, and the
// next letter does not join the blank.
bool PaneCore::joins_typing(std::u16string_view t) const {
  if (!typing_open_ || undo_.empty() || t.empty() || sel_.cpMin != sel_.cpMax) return false;
  const Edit& last = undo_.back();
  // A caret moved away from the end of the last insertion breaks the chain; joining there would
  // put the text at the wrong place on redo.
  if (sel_.cpMin != last.pos + runs_length(last.inserted)) return false;
  if (last.inserted.empty() || last.inserted.back().text.empty()) return false;
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == 0xA0; };
  // A word typed after a blank starts a step of its own.
  return !(blank(last.inserted.back().text.back()) && !blank(t.front()));
}

// True when the listener returns anything but 0 for the message; with no listener, or with the
// mask bit off, it is false.
bool PaneCore::send_input(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  PaneNotification n = note(EN_MSGFILTER, sel_);
  n.message = message;
  n.wparam = wparam;
  n.lparam = lparam;
  return notify(std::move(n)) != 0;
}

bool PaneCore::drop_files(std::vector<std::u16string> files) {
  // Checked here and not left to notify(), whose 0 cannot tell a notification held back from one
  // that the listener answered with 0.
  if (files.empty() || !listener() || !(event_mask() & ENM_DROPFILES)) return false;
  PaneNotification n = note(EN_DROPFILES, sel_);
  n.files = std::move(files);
  notify(std::move(n));
  return true;
}

// Positions are given relative to origin: with from and origin both 10, the first run starts at 0.
std::vector<FormatRun> runs_of_formats(const std::vector<PaneCharFmt>& fmt, long from, long to, long origin) {
  std::vector<FormatRun> out;
  for (long i = from; i < to;) {
    long j = i + 1;
    while (j < to && fmt[size_t(j)] == fmt[size_t(i)]) ++j;
    CharFormat f = fmt[size_t(i)].to_char_format();
    if (!out.empty() && out.back().format == f)
      out.back().length += j - i;
    else
      out.push_back({i - origin, j - i, f});
    i = j;
  }
  return out;
}

// --- MemoryRichPane -------------------------------------------------------

MemoryRichPane::MemoryRichPane() = default;

MemoryRichPane::~MemoryRichPane() { drop_focus(); }

std::u16string MemoryRichPane::get_text(unsigned gt_flags) const {
  if (gt_flags == GT_DEFAULT) return text_;
  return PaneCore::get_text(gt_flags);
}

std::vector<FormatRun> MemoryRichPane::format_runs(long min, long max) const {
  const long len = text_length();
  if (max < 0 || max > len) max = len;
  min = std::max(min, 0L);
  return runs_of_formats(fmt_, min, max);
}

// No checks of its own: min and max must already lie in order inside the text, as get_text_range()
// makes sure.
std::u16string MemoryRichPane::stored_text(long min, long max) const {
  return text_.substr(size_t(min), size_t(max - min));
}

std::vector<PaneCore::Run> MemoryRichPane::stored_runs(long min, long max) const {
  std::vector<Run> runs;
  for (long i = min; i < max;) {
    long j = i + 1;
    while (j < max && fmt_[size_t(j)] == fmt_[size_t(i)]) ++j;
    runs.push_back({text_.substr(size_t(i), size_t(j - i)), fmt_[size_t(i)]});
    i = j;
  }
  return runs;
}

void MemoryRichPane::hold(const std::u16string& text, const std::vector<PaneCharFmt>& fmt) {
  text_ = text;
  fmt_ = fmt;
  // text_ and fmt_ must stay equally long. Missing formats are filled with the default one and
  // surplus ones are cut off.
  fmt_.resize(text_.size());
  breaks_ = count_breaks(text_);
  // The entries describe the content just replaced, and unwinding them over the new one would
  // corrupt it.
  clear_journal();
  set_selection(get_selection());  // kept inside the text
  clamp_scroll();
}

void MemoryRichPane::clear_journal() {
  journal_.clear();
  journal_runs_.clear();
  journal_text_.clear();
  journal_text_entries_ = 0;
  journal_positions_ = 0;
}

// While the journal is on, each change first saves what it replaces: an entry in journal_, the old
// formats as runs in journal_runs_ and, for a text change, the old text in journal_text_. An entry
// finds its share through run_at and text_at.
void MemoryRichPane::start_journal() {
  clear_journal();
  journal_on_ = true;
}

void MemoryRichPane::stop_journal() {
  // Used here for its clearing; the flag it sets is turned off again on the next line, and then
  // the memory is given back.
  start_journal();
  journal_on_ = false;
  journal_.shrink_to_fit();
  journal_runs_.shrink_to_fit();
  journal_text_.shrink_to_fit();
}

// Reads fmt_, so it must run before the formats change. With join set, the first run may extend
// the journal's last: two plain stretches of 3 become one run of 6.
void MemoryRichPane::journal_formats(long from, long to, bool join) {
  for (long i = from; i < to;) {
    long j = i + 1;
    while (j < to && fmt_[size_t(j)] == fmt_[size_t(i)]) ++j;
    if (join && !journal_runs_.empty() && journal_runs_.back().fmt == fmt_[size_t(i)])
      journal_runs_.back().length += j - i;
    else
      journal_runs_.push_back({j - i, fmt_[size_t(i)]});
    i = j;
  }
  journal_positions_ += size_t(std::max(0L, to - from));
}

// An entry that starts afresh never shares a run with the one before it, so its runs begin at
// run_at and add up to exactly old_len.
void MemoryRichPane::journal_old_formats(const JournalEntry& e, Fmt* out) const {
  long left = e.old_len;
  for (size_t r = e.run_at; left > 0; ++r) {
    const long n = std::min(left, journal_runs_[r].length);
    out = std::fill_n(out, n, journal_runs_[r].fmt);
    left -= n;
  }
}

void MemoryRichPane::note_restyled(long from, long to) {
  // A stretch that goes on where the last one ended joins it (the last
  // entry's runs are the journal's last).
  if (!journal_.empty()) {
    JournalEntry& last = journal_.back();
    // Only a format entry can be extended, and its old and new lengths are equal: 0 to 3 followed
    // by 3 to 5 becomes one entry of length 5.
    if (!last.text && last.pos + last.new_len == from) {
      last.old_len = last.new_len = last.new_len + (to - from);
      journal_formats(from, to, true);
      return;
    }
  }
  journal_.push_back({from, to - from, to - from, journal_runs_.size(), 0, false});
  journal_formats(from, to, false);
}

// Sorts the entries and joins those that overlap or touch: 0 to 4, 3 to 6 and 9 to 10 give 0 to 6
// and 9 to 10. Positions are those each entry had when it was made, so they fit the present text
// only if no later edit shifted them.
std::vector<CHARRANGE> MemoryRichPane::journal_stretches() const {
  std::vector<CHARRANGE> all;
  all.reserve(journal_.size());
  for (const JournalEntry& e : journal_) all.push_back({e.pos, e.pos + e.new_len});
  std::sort(all.begin(), all.end(), [](const CHARRANGE& a, const CHARRANGE& b) { return a.cpMin < b.cpMin; });
  std::vector<CHARRANGE> out;
  for (const CHARRANGE& r : all) {
    if (r.cpMin >= r.cpMax) continue;
    if (!out.empty() && r.cpMin <= out.back().cpMax)
      out.back().cpMax = std::max(out.back().cpMax, r.cpMax);
    else
      out.push_back(r);
  }
  return out;
}

std::vector<PaneCharFmt> MemoryRichPane::journal_before(const std::vector<CHARRANGE>& stretches) const {
  std::vector<PaneCharFmt> out;
  std::vector<size_t> at;  // where each stretch starts in out
  for (const CHARRANGE& r : stretches) {
    at.push_back(out.size());
    out.insert(out.end(), fmt_.begin() + r.cpMin, fmt_.begin() + r.cpMax);
  }
  // Starts from the present formats and writes older ones over them, newest entry first. The
  // oldest entry is written last and wins, which leaves the formats from before the journal.
  for (auto it = journal_.rbegin(); it != journal_.rend(); ++it) {
    const JournalEntry& e = *it;
    if (e.text || e.old_len == 0) continue;
    // Finds the last stretch that starts at or before the entry. With stretches 0 to 6 and 9 to
    // 10, an entry at 9 falls into the second, whose formats begin at index 6 of out.
    auto s = std::upper_bound(stretches.begin(), stretches.end(), e.pos,
                              [](long pos, const CHARRANGE& r) { return pos < r.cpMin; });
    if (s == stretches.begin()) continue;
    --s;
    if (e.pos + e.old_len > s->cpMax) continue;  // not a stretch of these
    const size_t to = at[size_t(s - stretches.begin())] + size_t(e.pos - s->cpMin);
    journal_old_formats(e, out.data() + to);
  }
  return out;
}

void MemoryRichPane::unwind_journal() {
  // Newest first, since an entry's position is right only once every later change has been taken
  // back.
  for (auto it = journal_.rbegin(); it != journal_.rend(); ++it) {
    const JournalEntry& e = *it;
    if (!e.text) {
      journal_old_formats(e, fmt_.data() + e.pos);
      continue;
    }
    const std::u16string_view old_text = std::u16string_view(journal_text_).substr(e.text_at, size_t(e.old_len));
    // Counted before the replacement, while the text about to go can still be read.
    breaks_ += count_breaks(old_text) - count_breaks(std::u16string_view(text_).substr(size_t(e.pos), size_t(e.new_len)));
    text_.replace(size_t(e.pos), size_t(e.new_len), old_text);
    std::vector<Fmt> old_fmt(size_t(e.old_len));
    journal_old_formats(e, old_fmt.data());
    // The old and new lengths may differ, so the formats are taken out and put in anew, which
    // keeps fmt_ in step with text_.
    fmt_.erase(fmt_.begin() + e.pos, fmt_.begin() + e.pos + e.new_len);
    fmt_.insert(fmt_.begin() + e.pos, old_fmt.begin(), old_fmt.end());
  }
  clear_journal();
  set_selection(get_selection());  // kept inside the text
  clamp_scroll();
}

void MemoryRichPane::store(long pos, long len, const std::vector<Run>& runs) {
  std::u16string text;
  std::vector<Fmt> fmt;
  for (const Run& r : runs) {
    text += r.text;
    fmt.insert(fmt.end(), r.text.size(), r.fmt);
  }
  if (journal_on_) {
    // Written before anything changes, because both calls after it copy the old content of the
    // stretch.
    journal_.push_back({pos, len, long(text.size()), journal_runs_.size(), journal_text_.size(), true});
    journal_formats(pos, pos + len, false);
    journal_text_.append(text_, size_t(pos), size_t(len));
    ++journal_text_entries_;
  }
  // Keeps the number of breaks up to date from the changed stretch alone, so line_count() need not
  // scan an unwrapped text. It must come before the replacement.
  breaks_ += count_breaks(text) - count_breaks(std::u16string_view(text_).substr(size_t(pos), size_t(len)));
  room_for(text_.size() - size_t(len) + text.size());
  text_.replace(size_t(pos), size_t(len), text);
  fmt_.erase(fmt_.begin() + pos, fmt_.begin() + pos + len);
  fmt_.insert(fmt_.begin() + pos, fmt.begin(), fmt.end());
}

void MemoryRichPane::room_for(size_t n) {
  // Leaves an eighth and 64 units to spare: for 8000 units it asks for 9064. Small insertions then
  // seldom need new memory.
  const size_t want = n + n / 8 + 64;
  if (n > fmt_.capacity()) fmt_.reserve(want);
  if (n > text_.capacity()) {
    // (A string's own reserve would double its room.)
    std::u16string grown;
    grown.reserve(want);
    grown.append(text_);
    text_.swap(grown);
  }
}

bool MemoryRichPane::restyle(long from, long to, const CharFormat& f) {
  bool changed = false;
  for (long i = from; i < to;) {
    // Positions that already have the asked format are skipped, so the journal and the result
    // cover real changes only.
    if (fmt_[size_t(i)].apply(f) == fmt_[size_t(i)]) {
      ++i;
      continue;
    }
    long j = i + 1;
    while (j < to && !(fmt_[size_t(j)].apply(f) == fmt_[size_t(j)])) ++j;
    if (journal_on_) note_restyled(i, j);  // the old formats, before they change
    for (long k = i; k < j; ++k) fmt_[size_t(k)] = fmt_[size_t(k)].apply(f);
    changed = true;
    i = j;
  }
  return changed;
}

void MemoryRichPane::clamp_scroll() {
  // With 30 lines of which 10 are visible, the first line stays within 0 to 20; with 5 lines it
  // can only be 0.
  long max_first = std::max(0L, line_count() - visible_lines_);
  first_line_ = std::clamp(first_line_, 0L, max_first);
}

PaneCharFmt PaneCharFmt::apply(const CharFormat& f) const {
  PaneCharFmt out = *this;
  // Only what the mask names is taken from f; every other attribute keeps its value.
  std::uint32_t bits = f.mask & kEffectBits;
  out.effects = (out.effects & ~bits) | (f.effects & bits);
  if (f.mask & CFM_COLOR) {
    out.color = f.color & 0xFFFFFF;
    // The automatic bit goes with the colour, so setting a plain colour also turns automatic
    // colour off.
    out.effects = (out.effects & ~CFE_AUTOCOLOR) | (f.effects & CFE_AUTOCOLOR);
  }
  if (f.mask & CFM_SIZE) out.height = f.height;
  if (f.mask & CFM_OFFSET) out.offset = f.offset;
  return out;
}

CharFormat PaneCharFmt::to_char_format() const {
  CharFormat c;
  c.mask = kAllCharFormatMask;
  c.effects = effects;
  // The number behind an automatic colour has no meaning, and giving 0 lets two such formats
  // compare equal.
  c.color = (effects & CFE_AUTOCOLOR) ? 0 : color;
  c.height = height;
  c.offset = offset;
  return c;
}

std::vector<long> MemoryRichPane::wrapped_line_starts() const {
  std::vector<long> starts;
  const long n = text_length();
  for (long from = 0;;) {
    const size_t br = text_.find(u'\r', size_t(from));
    const long end = br == std::u16string::npos ? n : long(br);
    long a = from;
    starts.push_back(a);
    while (end - a > wrap_columns_) {
      long cut = a + wrap_columns_;
      // Looks back for a space and breaks after it; a word longer than the line is cut at the full
      // width. With 10 columns "hello world again" starts lines at 0, 6 and 12.
      for (long i = cut; i > a + 1; --i)
        if (text_[size_t(i - 1)] == u' ') {
          cut = i;
          break;
        }
      a = cut;
      starts.push_back(a);
    }
    // When the text ends in a break, the loop runs once more from its end and adds the empty last
    // line.
    if (end == n) return starts;
    from = end + 1;
  }
}

long MemoryRichPane::line_count() const {
  return wraps() ? long(wrapped_line_starts().size()) : breaks_ + 1;
}

long MemoryRichPane::line_from_char(long pos) const {
  if (pos < 0) pos = get_selection().cpMin;
  pos = std::min(pos, text_length());
  if (wraps()) {
    const std::vector<long> starts = wrapped_line_starts();
    return long(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
  }
  return long(std::count(text_.begin(), text_.begin() + pos, u'\r'));
}

long MemoryRichPane::line_index(long line) const {
  if (line < 0) line = line_from_char(-1);
  if (wraps()) {
    const std::vector<long> starts = wrapped_line_starts();
    return line < long(starts.size()) ? starts[size_t(line)] : -1;
  }
  if (line == 0) return 0;
  long seen = 0;
  // Line n starts right after the nth break; when there are fewer breaks, the answer is -1.
  for (size_t i = 0; i < text_.size(); ++i)
    if (text_[i] == u'\r' && ++seen == line) return long(i + 1);
  return -1;
}

std::u16string MemoryRichPane::get_line(long line) const {
  if (line < 0) line = line_from_char(-1);
  long start = line_index(line);
  if (start < 0) return {};
  size_t end = text_.find(u'\r', size_t(start));
  // A wrapped line ends at the next line's start or at its break, whichever comes first. The break
  // itself is not part of the returned line.
  if (wraps() && line + 1 < line_count()) end = std::min(end, size_t(line_index(line + 1)));
  return text_.substr(size_t(start), end == std::u16string::npos ? std::u16string::npos : end - size_t(start));
}

void MemoryRichPane::v_scroll(unsigned sb_code) {
  switch (sb_code) {
    case SB_TOP:
      first_line_ = 0;
      break;
    case SB_BOTTOM:
      // Goes past the last full page on purpose; clamp_scroll() below brings it back, as it does
      // for the other steps that overshoot.
      first_line_ = line_count();
      break;
    case SB_LINEUP:
      --first_line_;
      break;
    case SB_LINEDOWN:
      ++first_line_;
      break;
    case SB_PAGEUP:
      first_line_ -= visible_lines_;
      break;
    case SB_PAGEDOWN:
      first_line_ += visible_lines_;
      break;
    default:
      break;
  }
  clamp_scroll();
}

void MemoryRichPane::line_scroll(long lines) {
  first_line_ += lines;
  clamp_scroll();
}

void MemoryRichPane::scroll_caret() {
  long line = line_from_char(get_selection().cpMax);
  if (line < first_line_) first_line_ = line;
  if (line >= first_line_ + visible_lines_) first_line_ = line - visible_lines_ + 1;
  clamp_scroll();
}

bool MemoryRichPane::scrolled_to_bottom() const {
  return first_line_ >= std::max(0L, line_count() - visible_lines_);
}

// The switch does not nest: one call with true ends any number with false. The counter only adds
// up the calls that turn drawing off.
void MemoryRichPane::set_redraw(bool on) {
  if (!on) ++redraw_off_count_;
  redraw_ = on;
}

void MemoryRichPane::set_focus() { take_focus(); }

// --- free functions ---------------------------------------------------------

long get_text_length(RichPane* p) { return p ? p->text_length() : 0; }

long get_text_length_ex(RichPane* p, unsigned gtl_flags, unsigned code_page) {
  if (!p) return 0;
  bool crlf = gtl_flags & GTL_USECRLF;
  // The length in UTF-8 depends on the characters, so the text itself has to be converted.
  if ((gtl_flags & GTL_NUMBYTES) && code_page == CP_UTF8)
    return long(cp1251::utf16_to_utf8(p->get_text(crlf ? GT_USECRLF : GT_DEFAULT)).size());
  long n = p->text_length();
  // Adds the \n that each break would gain. "ab\rc" counts 4 units, 5 with GTL_USECRLF, and 10 as
  // UTF-16 bytes.
  if (crlf) n += count_breaks(p->get_text());
  if ((gtl_flags & GTL_NUMBYTES) && code_page == CP_UTF16) n *= 2;
  return n;
}

long get_window_text_length(RichPane* p) { return get_text_length_ex(p, GTL_USECRLF, CP_UTF16); }

std::u16string get_text(RichPane* p, unsigned gt_flags) { return p ? p->get_text(gt_flags) : std::u16string(); }

std::string get_text_a(RichPane* p, unsigned gt_flags, unsigned code_page, char default_char) {
  if (!p) return {};
  std::u16string t = p->get_text(gt_flags);
  // Any code page other than UTF-8 goes through to_ansi(), and only there does default_char
  // matter.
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
  // A letter is recognised by having another case, so a character without one counts only when it
  // is a digit or the backtick.
  return c == u'`' || (c >= u'0' && c <= u'9') || cp1251::to_lower(c) != c || cp1251::to_upper(c) != c;
}
}  // namespace

// Gives the stretch of word characters around pos, or the empty {pos, pos} when pos is outside the
// text or not on such a character.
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
    // A chunk made up wholly of word characters means the word may go on. For a word that starts
    // at 700, from goes from 1000 to 744 and then, with i at 212 in the next chunk, to 700.
    more = i == 0;
    from = start + long(i);
  }
  long to = pos + 1;
  for (bool more = true; more && to < p->text_length();) {
    // The end may lie past the text; get_text_range() cuts it there, and the loop condition stops
    // the search.
    const std::u16string t = p->get_text_range(to, to + kChunk);
    size_t i = 0;
    while (i < t.size() && word_char(t[i])) ++i;
    more = i == t.size();
    to += long(i);
  }
  return {from, to};
}

long MemoryRichPane::char_from_point(int x, int y) const {
  // Tested first, because integer division rounds towards zero and would place a point just
  // outside on the first line or column.
  if (x < 0 || y < 0) return -1;
  const long line = first_visible_line() + y / kLineHeight, column = x / kCellWidth;
  if (line >= line_count()) return -1;
  const long start = line_index(line);
  // A point to the right of the line's text belongs to no character, so it gives -1 and not the
  // nearest one.
  if (start < 0 || column >= long(get_line(line).size())) return -1;
  return start + column;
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
