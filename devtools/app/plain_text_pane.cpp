/*
 * Keeps the pane's text as one UTF-16 string and works out lines from it at each call, a carriage
 * return being what ends a line. Edits come in through store; no line table is kept that an edit
 * could leave stale. The price is that a line query scans the text up to its answer.
 */
#include "devtools/app/plain_text_pane.h"

#include <algorithm>

namespace wb::wbdev {

long PlainTextPane::line_count() const { return long(std::count(text_.begin(), text_.end(), u'\r')) + 1; }

long PlainTextPane::line_from_char(long pos) const {
  // A negative position means the start of the selection.
  if (pos < 0) pos = get_selection().cpMin;
  pos = std::clamp(pos, 0L, text_length());
  return long(std::count(text_.begin(), text_.begin() + pos, u'\r'));
}

long PlainTextPane::line_index(long line) const {
  if (line < 0) line = line_from_char(-1);
  size_t at = 0;
  for (long k = 0; k < line; ++k) {
    at = text_.find(u'\r', at);
    if (at == std::u16string::npos) return -1;
    ++at;
  }
  return long(at);
}

std::u16string PlainTextPane::get_line(long line) const {
  const long start = line_index(line);
  if (start < 0) return {};
  const size_t end = text_.find(u'\r', size_t(start));
  return text_.substr(size_t(start), end == std::u16string::npos ? std::u16string::npos : end - size_t(start));
}

std::u16string PlainTextPane::stored_text(long min, long max) const {
  return text_.substr(size_t(min), size_t(max - min));
}

std::vector<PlainTextPane::Run> PlainTextPane::stored_runs(long min, long max) const {
  if (min >= max) return {};
  return {Run{stored_text(min, max), default_fmt()}};
}

void PlainTextPane::store(long pos, long len, const std::vector<Run>& runs) {
  if (runs.size() == 1) {
    text_.replace(size_t(pos), size_t(len), runs[0].text);
    return;
  }
  std::u16string text;
  for (const Run& r : runs) text += r.text;
  text_.replace(size_t(pos), size_t(len), text);
}

}  // namespace wb::wbdev
