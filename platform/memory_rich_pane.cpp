// The in-memory pane of the tests: the stored text and formats, the
// journal of a run's changes, lines wrapped at a fixed width, scrolling.
#include "platform/rich_pane.h"

#include <algorithm>
#include <utility>

namespace wb::platform {

MemoryRichPane::MemoryRichPane() = default;

MemoryRichPane::~MemoryRichPane() { drop_focus(); }

std::u16string MemoryRichPane::get_text(unsigned gt_flags) const {
  if (gt_flags == GT_DEFAULT) return text_;
  return PaneCore::get_text(gt_flags);
}

// A max that is negative or past the end means the end of the text; a negative min means its
// start.
std::vector<FormatRun> MemoryRichPane::format_runs(long min, long max) const {
  const long len = text_length();
  if (max < 0 || max > len) max = len;
  min = std::max(min, 0L);
  return runs_of_formats(fmt_, min, max);
}

// Does not clamp: the caller must pass 0 <= min <= max <= the text's length.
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

// Replaces the whole content. fmt_ must hold one format per code unit, so a short list is filled
// up with default formats and a long one cut. The journal is dropped because its positions refer
// to the old text.
void MemoryRichPane::hold(const std::u16string& text, const std::vector<PaneCharFmt>& fmt) {
  text_ = text;
  fmt_ = fmt;
  fmt_.resize(text_.size());
  breaks_ = count_breaks(text_);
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

void MemoryRichPane::start_journal() {
  clear_journal();
  journal_on_ = true;
}

// clear keeps the vectors' capacity, so the shrink requests are what lets the memory go once a run
// is over.
void MemoryRichPane::stop_journal() {
  start_journal();
  journal_on_ = false;
  journal_.shrink_to_fit();
  journal_runs_.shrink_to_fit();
  journal_text_.shrink_to_fit();
}

// Appends the current formats of [from, to) as run lengths, so it must be called before they
// change. With join, the first run may lengthen the journal's last one: a last run of 3 A followed
// by A A B becomes 5 A, 1 B.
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

// An entry stores only where its runs begin; they are read until their lengths add up to old_len,
// and out must have room for that many formats.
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
    if (!last.text && last.pos + last.new_len == from) {
      // Restyling keeps the length, so both lengths grow alike: an entry at 4 of length 3,
      // followed by 7 to 10, becomes one of length 6.
      last.old_len = last.new_len = last.new_len + (to - from);
      journal_formats(from, to, true);
      return;
    }
  }
  journal_.push_back({from, to - from, to - from, journal_runs_.size(), 0, false});
  // No joining here: run_at above already points at a run that must be this entry's own.
  journal_formats(from, to, false);
}

// Gives the changed ranges sorted and merged. Positions are taken as recorded at each change, with
// no shift for a later replacement that alters the length.
std::vector<CHARRANGE> MemoryRichPane::journal_stretches() const {
  std::vector<CHARRANGE> all;
  all.reserve(journal_.size());
  for (const JournalEntry& e : journal_) all.push_back({e.pos, e.pos + e.new_len});
  std::sort(all.begin(), all.end(), [](const CHARRANGE& a, const CHARRANGE& b) { return a.cpMin < b.cpMin; });
  std::vector<CHARRANGE> out;
  for (const CHARRANGE& r : all) {
    // A pure deletion has new_len 0 and leaves no range.
    if (r.cpMin >= r.cpMax) continue;
    // Ranges that only touch merge too: 2 to 5 and 5 to 8 become 2 to 8.
    if (!out.empty() && r.cpMin <= out.back().cpMax)
      out.back().cpMax = std::max(out.back().cpMax, r.cpMax);
    else
      out.push_back(r);
  }
  return out;
}

// Rebuilds the earlier formats of the given stretches by copying the current ones and laying the
// recorded ones over them, newest entry first, so that the oldest record of a position wins. The
// stretches must be sorted and disjoint, as journal_stretches returns them. Text entries are
// passed over.
std::vector<PaneCharFmt> MemoryRichPane::journal_before(const std::vector<CHARRANGE>& stretches) const {
  std::vector<PaneCharFmt> out;
  std::vector<size_t> at;  // where each stretch starts in out
  for (const CHARRANGE& r : stretches) {
    at.push_back(out.size());
    out.insert(out.end(), fmt_.begin() + r.cpMin, fmt_.begin() + r.cpMax);
  }
  for (auto it = journal_.rbegin(); it != journal_.rend(); ++it) {
    const JournalEntry& e = *it;
    if (e.text || e.old_len == 0) continue;
    // Finds the first stretch starting after e.pos; the one before it is the only one that can
    // contain it. With stretches 2 to 5 and 10 to 14, position 11 lands at 3 + 1 = 4 in out.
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

// Undoes the changes newest first, because an entry's position is valid only in the text as it
// stood right after that change. It edits text_ and fmt_ directly and so adds nothing to the
// journal.
void MemoryRichPane::unwind_journal() {
  for (auto it = journal_.rbegin(); it != journal_.rend(); ++it) {
    const JournalEntry& e = *it;
    if (!e.text) {
      journal_old_formats(e, fmt_.data() + e.pos);
      continue;
    }
    const std::u16string_view old_text = std::u16string_view(journal_text_).substr(e.text_at, size_t(e.old_len));
    // Counted before the replace, while the text about to go is still there.
    breaks_ += count_breaks(old_text) - count_breaks(std::u16string_view(text_).substr(size_t(e.pos), size_t(e.new_len)));
    text_.replace(size_t(e.pos), size_t(e.new_len), old_text);
    std::vector<Fmt> old_fmt(size_t(e.old_len));
    journal_old_formats(e, old_fmt.data());
    fmt_.erase(fmt_.begin() + e.pos, fmt_.begin() + e.pos + e.new_len);
    fmt_.insert(fmt_.begin() + e.pos, old_fmt.begin(), old_fmt.end());
  }
  clear_journal();
  set_selection(get_selection());  // kept inside the text
  clamp_scroll();
}

// Replaces len code units at pos with the runs, keeping text_, fmt_ and breaks_ in step.
void MemoryRichPane::store(long pos, long len, const std::vector<Run>& runs) {
  std::u16string text;
  std::vector<Fmt> fmt;
  for (const Run& r : runs) {
    text += r.text;
    fmt.insert(fmt.end(), r.text.size(), r.fmt);
  }
  if (journal_on_) {
    // The entry is added before its formats and text, so the current sizes of both stores are
    // where its own data will begin.
    journal_.push_back({pos, len, long(text.size()), journal_runs_.size(), journal_text_.size(), true});
    journal_formats(pos, pos + len, false);
    journal_text_.append(text_, size_t(pos), size_t(len));
    ++journal_text_entries_;
  }
  breaks_ += count_breaks(text) - count_breaks(std::u16string_view(text_).substr(size_t(pos), size_t(len)));
  room_for(text_.size() - size_t(len) + text.size());
  text_.replace(size_t(pos), size_t(len), text);
  fmt_.erase(fmt_.begin() + pos, fmt_.begin() + pos + len);
  fmt_.insert(fmt_.begin() + pos, fmt.begin(), fmt.end());
}

// Leaves an eighth plus 64 to spare, so that a row of small insertions does not reallocate each
// time: 800 units reserve 964.
void MemoryRichPane::room_for(size_t n) {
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

// Changes only the positions where applying f makes a difference, so the journal and the result
// ignore a restyle that alters nothing.
bool MemoryRichPane::restyle(long from, long to, const CharFormat& f) {
  bool changed = false;
  for (long i = from; i < to;) {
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

// With 30 lines and 10 visible the first line is at most 20; a text that fits entirely is held at
// 0.
void MemoryRichPane::clamp_scroll() {
  long max_first = std::max(0L, line_count() - visible_lines_);
  first_line_ = std::clamp(first_line_, 0L, max_first);
}

PaneCharFmt PaneCharFmt::apply(const CharFormat& f) const {
  PaneCharFmt out = *this;
  std::uint32_t bits = f.mask & kEffectBits;
  out.effects = (out.effects & ~bits) | (f.effects & bits);
  if (f.mask & CFM_COLOR) {
    out.color = f.color & 0xFFFFFF;
    // The automatic-colour bit goes with CFM_COLOR: giving an explicit colour clears it.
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
  // A colour left over beneath automatic colour is reported as 0.
  c.color = (effects & CFE_AUTOCOLOR) ? 0 : color;
  c.height = height;
  c.offset = offset;
  return c;
}

// Empty text gives one line at 0, and a final \r opens an empty last line. wrap_columns_ must be
// positive, or the inner loop would never advance.
std::vector<long> MemoryRichPane::wrapped_line_starts() const {
  std::vector<long> starts;
  const long n = text_length();
  for (long from = 0;;) {
    const size_t br = text_.find(u'\r', size_t(from));
    const long end = br == std::u16string::npos ? n : long(br);
    long a = from;
    starts.push_back(a);
    while (end - a > wrap_columns_) {
      // Cuts after the last space that fits, or in mid-word if there is none: at 10 columns "hello
      // brave world" starts lines at 0, 6 and 12.
      long cut = a + wrap_columns_;
      for (long i = cut; i > a + 1; --i)
        if (text_[size_t(i - 1)] == u' ') {
          cut = i;
          break;
        }
      a = cut;
      starts.push_back(a);
    }
    if (end == n) return starts;
    from = end + 1;
  }
}

long MemoryRichPane::line_count() const {
  // Without wrapping the kept break count saves a scan, so code that changes text_ must also
  // update breaks_.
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

// A negative line means the one holding the selection's start; -1 comes back when there is no such
// line.
long MemoryRichPane::line_index(long line) const {
  if (line < 0) line = line_from_char(-1);
  if (wraps()) {
    const std::vector<long> starts = wrapped_line_starts();
    return line < long(starts.size()) ? starts[size_t(line)] : -1;
  }
  if (line == 0) return 0;
  long seen = 0;
  for (size_t i = 0; i < text_.size(); ++i)
    if (text_[i] == u'\r' && ++seen == line) return long(i + 1);
  return -1;
}

std::u16string MemoryRichPane::get_line(long line) const {
  if (line < 0) line = line_from_char(-1);
  long start = line_index(line);
  if (start < 0) return {};
  size_t end = text_.find(u'\r', size_t(start));
  // A wrapped line ends at the next line's start or at its own \r, whichever comes first.
  if (wraps() && line + 1 < line_count()) end = std::min(end, size_t(line_index(line + 1)));
  return text_.substr(size_t(start), end == std::u16string::npos ? std::u16string::npos : end - size_t(start));
}

void MemoryRichPane::v_scroll(unsigned sb_code) {
  switch (sb_code) {
    case SB_TOP:
      first_line_ = 0;
      break;
    case SB_BOTTOM:
      // Overshoots on purpose; clamp_scroll below brings it back to the last full page.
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

void MemoryRichPane::set_redraw(bool on) {
  if (!on) ++redraw_off_count_;
  redraw_ = on;
}

void MemoryRichPane::set_focus() { take_focus(); }

long MemoryRichPane::char_from_point(int x, int y) const {
  // Tested before dividing, since -1 / kCellWidth would truncate to column 0.
  if (x < 0 || y < 0) return -1;
  const long line = first_visible_line() + y / kLineHeight, column = x / kCellWidth;
  if (line >= line_count()) return -1;
  const long start = line_index(line);
  // A point right of the line's text hits nothing, not the nearest character.
  if (start < 0 || column >= long(get_line(line).size())) return -1;
  return start + column;
}

}  // namespace wb::platform
