// The pane's text, selection, formats and undo history kept in memory
// (PaneCore), the part the in-memory pane and the Qt pane share.
#include "platform/rich_pane.h"

#include <algorithm>
#include <utility>

namespace wb::platform {

std::u16string PaneCore::prepared(std::u16string_view text) const {
  std::u16string t(text);
  prepare(t);
  return t;
}
// Works in place: each step writes at most one character for each one read, so the write position
// never passes the read position. "a\r\nb\n" becomes "a\rb\r", and a zero character becomes a
// space.
void PaneCore::prepare(std::u16string& text) const {
  size_t out = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    text[out++] = c == u'\n' ? u'\r' : c == 0 ? u' ' : c;
  }
  text.resize(out);
}

// Breaks are held as a single CR. With GT_USECRLF each one gains an LF, so offsets into that
// result no longer match pane positions: "a\rb" grows from 3 characters to 4.
std::u16string PaneCore::get_text(unsigned gt_flags) const {
  std::u16string t = (gt_flags & GT_SELECTION) ? get_text_range(sel_.cpMin, sel_.cpMax)
                                               : stored_text(0, text_length());
  if (!(gt_flags & GT_USECRLF)) return t;
  std::u16string out;
  out.reserve(t.size() + size_t(count_breaks(t)));
  for (char16_t c : t) {
    out += c;
    if (c == u'\r') out += u'\n';
  }
  return out;
}

// A negative or too large max means the end of the text. A reversed range gives an empty string;
// it is not swapped as normalise does.
std::u16string PaneCore::get_text_range(long min, long max) const {
  long len = text_length();
  if (max < 0 || max > len) max = len;
  if (min < 0) min = 0;
  if (min >= max) return {};
  return stored_text(min, max);
}

// A negative cpMin puts the caret at the end whatever cpMax is. In a text of 10, {3, -1} becomes
// {3, 10} and {20, 4} becomes {4, 10}.
CHARRANGE PaneCore::normalise(CHARRANGE r) const {
  long len = text_length();
  if (r.cpMin < 0) return {len, len};
  long max = (r.cpMax < 0 || r.cpMax > len) ? len : r.cpMax;
  long min = std::min(r.cpMin, len);
  if (min > max) std::swap(min, max);
  return {min, max};
}

// The order matters: a selection passes on the format of its first character, then comes a format
// set at the bare caret, then the character before the caret, then the first character of the
// text, and the default only for an empty pane.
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

void PaneCore::record(Edit e, bool can_undo) {
  redo_.clear();
  // The join request is taken and cleared at once, so it holds for this edit alone, even when the
  // edit is dropped below.
  const bool join = std::exchange(join_typing_, false);
  typing_open_ = false;
  if (!can_undo || undo_limit_ <= 0) {
    // A change that cannot be undone leaves no consistent history behind it.
    undo_.clear();
    // Only the collected parts go; the group stays open, and later edits in it are still gathered
    // into one step.
    group_.parts.clear();
    return;
  }
  if (e.removed.empty() && e.inserted.empty() && e.parts.empty()) return;  // nothing to take back
  if (group_depth_ > 0) {
    // The group keeps the selection from before its first part, which is what undo brings back.
    if (group_.parts.empty()) group_.sel_before = e.sel_before;
    group_.parts.push_back(std::move(e));
    return;
  }
  if (join && !undo_.empty()) {
    // The previous step keeps its position and earlier selection and only grows: "ab" typed at 5
    // and then "c" becomes one insertion of 3 characters at 5.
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

void PaneCore::begin_undo_group() {
  if (group_depth_++ == 0) group_ = Edit();
}

void PaneCore::end_undo_group() {
  // A call without a matching begin is ignored, and an inner group closes without making a step;
  // its edits belong to the outermost one.
  if (group_depth_ == 0 || --group_depth_ > 0) return;
  Edit g = std::move(group_);
  group_ = Edit();
  if (g.parts.empty()) return;
  if (g.parts.size() == 1) {
    undo_.push_back(std::move(g.parts.front()));
  } else {
    undo_.push_back(std::move(g));
  }
  if (undo_.size() > size_t(undo_limit_)) undo_.erase(undo_.begin());
}

void PaneCore::apply_undo(const Edit& e) {
  if (!e.parts.empty()) {
    // Each part's position refers to the text as the parts before it left it, so they are taken
    // back last to first. After "ab" at 0 and "c" at 2, the "c" must go first.
    for (auto it = e.parts.rbegin(); it != e.parts.rend(); ++it) apply_undo(*it);
    return;
  }
  put(e.pos, runs_length(e.inserted), e.removed);
}

void PaneCore::apply_redo(const Edit& e) {
  if (!e.parts.empty()) {
    for (const Edit& part : e.parts) apply_redo(part);
    return;
  }
  put(e.pos, runs_length(e.removed), e.inserted);
}

// Widens the one stretch that PaneMirror reads again. Its end is kept as a distance from the end
// of the text, which stays right when the length changes. In a text of 100, touching 10 to 20
// gives first 10 and tail 80; if that leaves 95 characters, touching 50 to 60 lowers the tail to
// 35.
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
  // This must come before the store: the tail is measured against the old length, to which pos and
  // len refer.
  note_touched(pos, pos + len);
  store(pos, len, runs);
}

bool PaneCore::recolour(long from, long to, const CharFormat& f) {
  note_touched(from, to);
  return restyle(from, to, f);
}

PaneCore::Touched PaneCore::touched() const { return touched_; }

void PaneCore::mark_untouched() { touched_ = Touched(); }

// Runs last in each text change, when text, selection and history are already in place, so a
// listener that reads the pane sees the finished state. The format waiting at the caret is dropped
// here.
void PaneCore::after_text_change(CHARRANGE old_sel) {
  modified_ = true;
  pending_fmt_.reset();
  text_changed();
  if (sel_ != old_sel) notify(pane_notification(EN_SELCHANGE, sel_));
  notify(pane_notification(EN_CHANGE, sel_));
}

void PaneCore::replace_selection(std::u16string_view text, bool can_undo) {
  replace_with_prepared(prepared(text), can_undo);
}

// The text must already have passed through prepare. With {2, 5} selected, inserting "xy" removes
// 3 characters and leaves the caret at 4.
void PaneCore::replace_with_prepared(std::u16string t, bool can_undo) {
  CHARRANGE old = sel_;
  if (t.empty() && sel_.cpMin == sel_.cpMax) return;  // nothing changes
  // Taken now because the string is moved into the edit below, while the caret still needs its
  // length.
  const long length = long(t.size());
  Edit e;
  e.pos = sel_.cpMin;
  e.sel_before = sel_;
  if (can_undo) e.removed = stored_runs(sel_.cpMin, sel_.cpMax);
  // The format is read before put, while the selected characters and any waiting format are still
  // there to supply it.
  if (!t.empty()) e.inserted.push_back({std::move(t), insertion_fmt()});
  put(sel_.cpMin, sel_.cpMax - sel_.cpMin, e.inserted);
  long caret = sel_.cpMin + length;
  sel_ = {caret, caret};
  selection_moved();
  record(std::move(e), can_undo);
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
  // The format for text no run covers, and the base on which each run's format is applied; it has
  // to be read before the old characters go.
  const Fmt base = insertion_fmt();
  Edit e;
  e.pos = sel_.cpMin;
  e.sel_before = sel_;
  if (can_undo) e.removed = stored_runs(sel_.cpMin, sel_.cpMax);
  long at = 0;
  auto plain_to = [&](long end) {
    if (end > at) e.inserted.push_back({std::u16string(text.substr(size_t(at), size_t(end - at))), base});
    at = std::max(at, end);
  };
  for (const FormatRun& r : runs) {
    // Runs are expected in ascending order; one that overlaps its predecessor keeps only the part
    // beyond it. On 8 characters, runs 0 to 4 and 2 to 6 give 0 to 4 and 4 to 6, and 6 to 8 takes
    // the base format.
    const long a = std::max(at, r.start), z = std::min(long(text.size()), r.start + r.length);
    if (a >= z) continue;
    plain_to(a);
    e.inserted.push_back({std::u16string(text.substr(size_t(a), size_t(z - a))), base.apply(r.format)});
    at = z;
  }
  plain_to(long(text.size()));
  // Text and formats go in together, so the whole replacement makes one undo step.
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

// Owning the string lets the whole-text path clean and store it without a second copy; the
// selection path still makes one.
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
  // Replacing the whole text leaves the caret at the start, whereas replacing a selection leaves
  // it after the new text.
  sel_ = {0, 0};
  selection_moved();
  record(std::move(e), keep_undo);
  after_text_change(old);
}

void PaneCore::move_selection(CHARRANGE r) {
  // Setting the same range again sends no notification and keeps the format waiting at the caret.
  if (r == sel_) return;
  sel_ = r;
  selection_moved();
  pending_fmt_.reset();
  notify(pane_notification(EN_SELCHANGE, sel_));
}

// Differs from move_selection in that it ends the typing step, reports a user action and does not
// call selection_moved. The range is taken as it comes, without normalise.
void PaneCore::adopt_selection(CHARRANGE r) {
  if (r == sel_) return;
  typing_open_ = false;
  sel_ = r;
  pending_fmt_.reset();
  user_acted(false);
  notify(pane_notification(EN_SELCHANGE, sel_));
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
      // Built on the current insertion format, so a second call at the same caret adds to the
      // first. It lasts until the selection moves or the text changes.
      pending_fmt_ = insertion_fmt().apply(f);
      return true;
    }
  } else {
    default_fmt_ = default_fmt_.apply(f);
  }
  // No undo step is recorded for a format change here; listeners hear of it only when restyle
  // reports a change.
  if (recolour(from, to, f)) notify(pane_notification(EN_CHANGE, sel_));
  return true;
}

// Starts from the first run's format and clears the mask bit of each property that varies over the
// range, so the bits left mark what all its characters share.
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
  CharFormat c = first.to_char_format();
  for (const Run& r : runs) {
    const Fmt& x = r.fmt;
    // Effects and their mask bits share positions: if one run is bold and another bold and italic,
    // the XOR leaves italic, and only that bit is cleared.
    c.mask &= ~((x.effects ^ first.effects) & kEffectBits);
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
    // Neighbouring stored runs that look the same as CharFormat are merged: two such runs of 3 and
    // 2 characters from position 4 come out as one run of 5.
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
  Edit e = std::move(undo_.back());
  undo_.pop_back();
  CHARRANGE old = sel_;
  // Undo and redo change the text through put, which marks it touched but records nothing, so the
  // step can simply move from one list to the other.
  apply_undo(e);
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
  // A group has its changes in its parts, so the caret goes after what the last part inserted: 3
  // characters at 5 put it at 8.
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
  group_.parts.clear();
}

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
  // Clearing uses AND with every bit set except ECO_READONLY, which leaves the other options
  // alone.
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
  options_changed();
  return options_;
}

bool PaneCore::type_text(std::u16string_view text, bool key) {
  if (read_only()) return false;
  std::u16string t = prepared(text);
  // The length the text would have: 10 characters with 3 selected and 5 typed give 12. Text over
  // the limit is refused whole, not cut.
  long after = text_length() - (sel_.cpMax - sel_.cpMin) + long(t.size());
  if (after > text_limit_) return false;
  // Decided before the edit, while the caret and the last step are unchanged; record then uses it
  // up.
  join_typing_ = key && joins_typing(t);
  const bool typed = key && !t.empty();
  user_typing_ = true;
  replace_with_prepared(std::move(t), true);
  user_typing_ = join_typing_ = false;
  // record closes the typing step on each edit, so it is opened again here, and only for keyed
  // text that left a step to extend.
  typing_open_ = typed && !undo_.empty();
  return true;
}

bool PaneCore::joins_typing(std::u16string_view t) const {
  if (!typing_open_ || undo_.empty() || t.empty() || sel_.cpMin != sel_.cpMax) return false;
  const Edit& last = undo_.back();
  // The caret must stand right after what the last step inserted; typing anywhere else starts a
  // new step.
  if (sel_.cpMin != last.pos + runs_length(last.inserted)) return false;
  // A pure deletion or a group has no inserted text of its own to extend.
  if (last.inserted.empty() || last.inserted.back().text.empty()) return false;
  auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == 0xA0; };
  // A word typed after a blank starts a step of its own.
  return !(blank(last.inserted.back().text.back()) && !blank(t.front()));
}

bool PaneCore::send_input(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  PaneNotification n = pane_notification(EN_MSGFILTER, sel_);
  n.message = message;
  n.wparam = wparam;
  n.lparam = lparam;
  // A nonzero answer from the listener is passed on as true.
  return notify(std::move(n)) != 0;
}

bool PaneCore::drop_files(std::vector<std::u16string> files) {
  // False means the files were not delivered; once they are, the result is true whatever the
  // listener answers.
  if (files.empty() || !listener() || !(event_mask() & ENM_DROPFILES)) return false;
  PaneNotification n = pane_notification(EN_DROPFILES, sel_);
  n.files = std::move(files);
  notify(std::move(n));
  return true;
}

// Takes one format for each position and gives runs counted from origin: positions 10 to 14 with
// origin 10 start at 0. An empty range gives no runs.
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

}  // namespace wb::platform
