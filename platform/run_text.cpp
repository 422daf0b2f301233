/*
 * Keeps one string and a list of runs that store only their end positions, a run's start being the
 * end of the one before. Edits follow one pattern: split() puts run borders at both ends of the
 * range, the runs between are exchanged or restyled, and join() merges equal neighbours again.
 */
#include "platform/run_text.h"

#include <algorithm>

namespace wb::platform {

void RunText::clear() {
  text_.clear();
  segs_.clear();
}

std::u16string_view RunText::text(long min, long max) const {
  return std::u16string_view(text_).substr(size_t(min), size_t(max - min));
}

// A border belongs to the run on its right: with ends 3 and 7, position 3 is in run 1, and 7 gives
// 2, one past the last.
size_t RunText::seg_of(long pos) const {
  // Appends and restyles work at the end: look there first.
  if (!segs_.empty() && pos >= start_of(segs_.size() - 1))
    return pos < segs_.back().end ? segs_.size() - 1 : segs_.size();
  return size_t(std::upper_bound(segs_.begin(), segs_.end(), pos,
                                 [](long p, const Seg& s) { return p < s.end; }) -
                segs_.begin());
}

const PaneCharFmt& RunText::fmt_at(long pos) const { return segs_[seg_of(pos)].fmt; }

std::vector<TextRun> RunText::runs(long min, long max) const {
  std::vector<TextRun> out;
  for (size_t i = seg_of(min); i < segs_.size() && min < max; ++i) {
    const long end = std::min(max, segs_[i].end);
    out.push_back({std::u16string(text(min, end)), segs_[i].fmt});
    min = end;
  }
  return out;
}

// The new run takes the left part and the old one keeps its end: splitting a run ending at 7 at 3
// gives ends 3 and 7. Both have the same format until join() or a restyle.
size_t RunText::split(long pos) {
  const size_t i = seg_of(pos);
  if (i == segs_.size() || start_of(i) == pos) return i;
  segs_.insert(segs_.begin() + long(i), Seg{pos, segs_[i].fmt});
  return i + 1;
}

void RunText::join(size_t lo, size_t hi) {
  hi = std::min(hi, segs_.size() - (segs_.empty() ? 0 : 1));
  // Goes downwards so that an erase does not shift the runs still to be compared.
  for (size_t i = hi; i > lo && i < segs_.size(); --i)
    if (segs_[i - 1].fmt == segs_[i].fmt) {
      segs_[i - 1].end = segs_[i].end;
      segs_.erase(segs_.begin() + long(i));
    }
}

void RunText::replace(long pos, long len, const std::vector<TextRun>& runs) {
  // The lower border is split first; the second split can only insert behind it, so first stays
  // valid.
  const size_t first = split(pos);
  const size_t last = split(pos + len);
  segs_.erase(segs_.begin() + long(first), segs_.begin() + long(last));
  std::vector<Seg> added;
  std::u16string inserted;
  for (const TextRun& r : runs) {
    if (r.text.empty()) continue;
    inserted += r.text;
    added.push_back({pos + long(inserted.size()), r.fmt});
  }
  const long delta = long(inserted.size()) - len;
  // Shifts the runs behind the edit before the new ones go in, whose ends are already final.
  for (size_t i = first; i < segs_.size(); ++i) segs_[i].end += delta;
  segs_.insert(segs_.begin() + long(first), added.begin(), added.end());
  text_.replace(size_t(pos), size_t(len), inserted);
  join(first == 0 ? 0 : first - 1, first + added.size());
}

bool RunText::restyle(long from, long to, const CharFormat& f) {
  if (from >= to) return false;
  const size_t first = split(from);
  const size_t last = split(to);
  bool changed = false;
  for (size_t i = first; i < last; ++i) {
    const PaneCharFmt n = segs_[i].fmt.apply(f);
    if (!(n == segs_[i].fmt)) {
      segs_[i].fmt = n;
      changed = true;
    }
  }
  join(first == 0 ? 0 : first - 1, last);
  return changed;
}

}  // namespace wb::platform
