#pragma once
// A stand-in for the spelling check, as a run phase: a word with a 'q' is
// misspelt (red, bold) and has a report line "word -> the word with c for
// q" (red, bold).

#include <string>

#include "base/pane_helpers.h"
#include "pipeline/run/text_run.h"
#include "platform/rich_pane.h"

namespace wb::testing_main {

inline void spell_q_words(TextRun& run) {
  namespace p = platform;
  const std::u16string text = p::get_text(run.src);
  std::u16string lines;
  for (size_t i = 0; i < text.size();) {
    size_t end = i;
    while (end < text.size() && text[end] != u' ' && text[end] != u'\r') ++end;
    std::u16string word = text.substr(i, end - i);
    if (word.find(u'q') != std::u16string::npos) {
      ColorRangeOn(run.src, long(i), long(end), p::CFM_COLOR | p::CFM_BOLD, 0x2A00FF, p::CFE_BOLD);
      lines += word + u" -> ";
      for (char16_t& c : word) c = c == u'q' ? u'c' : c;
      lines += word + u"\r";
    }
    i = end + 1;
  }
  const long at = run.report->text_length();
  p::ex_set_sel(run.report, at, at);
  p::replace_sel(run.report, lines, false);
  ColorRangeOn(run.report, at, at + long(lines.size()), p::CFM_COLOR | p::CFM_BOLD, 0x2A00FF, p::CFE_BOLD);
}

}  // namespace wb::testing_main
