/*
 * Walks the timed text header by header and the translation break by break, with a cursor in each,
 * normally copying one header and then one translation part per pass. A translation with too few
 * breaks is re-divided before the walk. Either cursor running out ends the merge: with no header
 * left, the remaining translation is appended whole; with no break left, its last part closes the
 * result and later headers are not copied. Appends are cut silently at the size limit.
 */
#include "pipeline/translation/time_code_merge.h"

#include <algorithm>

#include "foundation/text_utils.h"
#include "pipeline/tokens/pipeline_questions.h"

namespace wb {

namespace p = platform;

namespace {

constexpr std::string_view kArrow = " --> ";
constexpr std::string_view kBreak = "\r\r";

// Appends within the merged text's room.
void put(std::string& out, std::string_view s) {
  const size_t room = kMergedTextSize - 1 - std::min(out.size(), kMergedTextSize - 1);
  out.append(s.substr(0, room));
}

size_t line_start(std::string_view text, size_t at) {
  // At 0, at - 1 would wrap round and rfind would search the whole text.
  if (at == 0) return 0;
  const size_t cr = text.rfind('\r', at - 1);
  return cr == std::string_view::npos ? 0 : cr + 1;
}

void wrong_tag(std::string_view from_number_line) {
  std::string text = "Wrong tag! No matching '>'\r\r";
  text.append(from_number_line);
  pipeline_ask_a(0, text, "Done!", p::MB_OK | p::MB_ICONINFORMATION);
}

}  // namespace

size_t count_block_breaks(std::string_view text) {
  size_t n = 0;
  for (size_t at = text.find(kBreak); at != std::string_view::npos; at = text.find(kBreak, at + 1))
    ++n;
  return n;
}

std::string redivide_translation(std::string_view translation, size_t breaks) {
  translation = translation.substr(0, kMergedTextSize - 1);
  std::string joined;
  for (size_t i = 0; i < translation.size(); ++i) {
    const char c = translation[i];
    if (c != '\r') {
      joined += c;
      continue;
    }
    if (!joined.empty() && joined.back() == '-') continue;  // a hyphenated word is joined
    joined += ' ';
    if (i + 1 < translation.size() && translation[i + 1] == '\r') ++i;
  }
  const size_t words = size_t(GetWordCountA(joined.c_str()));
  const size_t parts = breaks + 1;
  // Seven words and two breaks give 3 parts, per 2 and rest 1: breaks replace blanks 2 and 4,
  // while k < 6 spares blank 6, so the last part holds three words.
  const size_t per = words / parts, rest = words % parts;
  // Returning here also keeps k % per from dividing by zero.
  if (per == 0) return joined;
  std::string out;
  size_t k = 0;
  for (size_t i = 0; i < joined.size(); ++i) {
    if (joined[i] == ' ' && i > 0) {
      ++k;
      if (k % per == 0 && k < words - rest) {
        out += kBreak;
        continue;
      }
    }
    out += joined[i];
  }
  return out.substr(0, kMergedTextSize - 1);
}

MergedText mix_many_time_codes(std::string_view translation, std::string_view timed_text) {
  MergedText result{{}, 0};
  std::string& out = result.text;
  // Declared outside the branch because translation becomes a view into it and is read until the
  // return.
  std::string redivided;
  const size_t blocks = count_block_breaks(timed_text);
  if (count_block_breaks(translation) < blocks) {
    redivided = redivide_translation(translation, blocks);
    translation = redivided;
  }
  bool first_header = true;
  size_t search = 0;  // in the timed text
  size_t part = 0;    // in the translation
  for (;;) {
    const size_t arrow = timed_text.find(kArrow, search);
    if (arrow == std::string_view::npos) {
      put(out, translation.substr(part));
      return result;
    }
    const size_t time_line = line_start(timed_text, arrow);
    // time_line - 1 is the CR that ends the number line, so the search begins before it and finds
    // that line's start.
    const size_t number_line = time_line == 0 ? 0 : line_start(timed_text, time_line - 1);
    const bool text_before = timed_text.substr(search, number_line - std::min(number_line, search))
                                 .find_first_not_of("\r\n ") != std::string_view::npos;
    bool skip_tag = false;
    if (!(out.empty() && first_header && text_before)) {
      size_t end = timed_text.find('\r', arrow);
      end = end == std::string_view::npos ? timed_text.size() : end + 1;
      // Tags that open the next line belong to the header.
      while (end < timed_text.size() && timed_text[end] == '<') {
        const size_t close = timed_text.find_first_of(">\r", end);
        if (close == std::string_view::npos || timed_text[close] != '>') {
          wrong_tag(timed_text.substr(number_line));
          break;
        }
        // "<i>" gives 2 and leaves the translation's own opening tag in place; "</i>" gives 3, so
        // that tag is dropped below.
        if (close - end > 2) skip_tag = true;
        end = close + 1;
      }
      put(out, timed_text.substr(number_line, end - number_line));
      if (first_header) result.translation_at = out.size();
      first_header = false;
      search = end;
    } else {
      // search stays put, so the next pass finds this same arrow and writes its header after the
      // first translation part; translation_at stays 0.
      first_header = false;  // the sentence began in an earlier block
    }
    if (skip_tag && part < translation.size() && translation[part] == '<') {
      const size_t close = translation.find_first_of(">\r", part);
      if (close != std::string_view::npos && translation[close] == '>') part = close + 1;
    }
    const size_t next = translation.find(kBreak, part);
    if (next == std::string_view::npos) {
      put(out, translation.substr(part));
      return result;
    }
    // The break is copied with its part, so the next header follows an empty line.
    put(out, translation.substr(part, next + kBreak.size() - part));
    part = next + kBreak.size();
  }
}

}  // namespace wb
