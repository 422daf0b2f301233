// Text with a format at every position, kept as runs of one format.
//
// A pane form that stores its text elsewhere keeps what is appended at its
// end here until it hands it over in one piece (the Qt pane does, so that
// 100,000 report lines cost one document edit instead of three each).
// Positions are units of the text as the pane counts them: a paragraph break
// is one '\r'. Edits at the end and restyles of the last runs cost a run or
// two; an edit further in moves the runs after it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rich_pane.h"

namespace wb::platform {

class RunText {
 public:
  long size() const { return long(text_.size()); }
  bool empty() const { return text_.empty(); }
  void clear();

  std::u16string_view text() const { return text_; }
  // Text of [min, max), 0 <= min <= max <= size().
  std::u16string_view text(long min, long max) const;
  // Format of one position, 0 <= pos < size().
  const PaneCharFmt& fmt_at(long pos) const;
  // [min, max) as maximal runs of one format.
  std::vector<TextRun> runs(long min, long max) const;
  // Replaces [pos, pos + len) with the runs (0 <= pos <= pos + len <= size()).
  void replace(long pos, long len, const std::vector<TextRun>& runs);
  // Applies the masked parts of f to [from, to); true when a format changed.
  bool restyle(long from, long to, const CharFormat& f);

  // Calls f(text, fmt) for every run in order.
  template <typename F>
  void for_each_run(F&& f) const {
    long start = 0;
    for (const Seg& s : segs_) {
      f(std::u16string_view(text_).substr(size_t(start), size_t(s.end - start)), s.fmt);
      start = s.end;
    }
  }

 private:
  struct Seg {
    long end;  // one past the run's last position
    PaneCharFmt fmt;
  };
  // Index of the run that holds pos (segs_.size() at the end).
  size_t seg_of(long pos) const;
  long start_of(size_t i) const { return i == 0 ? 0 : segs_[i - 1].end; }
  // Makes a run start at pos; returns that run's index.
  size_t split(long pos);
  // Joins neighbours of equal format among runs [lo, hi].
  void join(size_t lo, size_t hi);

  std::u16string text_;
  std::vector<Seg> segs_;  // by position; neighbours differ in format
};

}  // namespace wb::platform
