/*
 * Builds a one-line excerpt around a token of the main table. Both entry points refuse a token
 * outside the table, settle a window [start, end) by walking to the sentence borders, and join its
 * words. The token at end gives at most its separator, as the closing piece, and never its word,
 * so end may stand on a guard. Special characters are replaced in the joined line, which is then
 * cut to the caller's buffer.
 */
#include "pipeline/tokens/context_lines.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/text_sentence.h"

namespace wb {

char gl_get_context_string[kContextLineSize];

namespace {

constexpr size_t kSeparatorPiece = 15;
constexpr size_t kWordPiece = 39;
constexpr size_t kClosingPiece = 23;
constexpr size_t kClosingPieceSent = 3;
constexpr char kPilcrow = '\xB6', kMiddleDot = '\xB7', kTabMark = '\x9B', kNbsp = '\xA0';

std::string_view view(const char* s) { return s ? std::string_view(s) : std::string_view(); }

// sen_ndR itself passes, since a guard stands there and can be read like a token. The null test
// covers a table not created yet.
bool in_main_table(const TextToken* token) {
  return sen_floorR != nullptr && token != nullptr && token >= sen_floorR && token <= sen_ndR;
}

bool ends_sentence(const TextToken* t) { return IsEndOfSentence(t->separator) != 0; }

// Joins the words of [start, end) with the separators between them. The separator of start is
// dropped, so the line begins with a word.
void assemble(std::string& line, const TextToken* start, const TextToken* end, const TextToken* marked) {
  for (const TextToken* t = start; t < end; ++t) {
    if (t != start) line.append(view(t->separator).substr(0, kSeparatorPiece));
    std::string_view word = view(t->word);
    if (t == marked) {
      // The two bars come out of the 39 bytes, so the marked word is cut to 37.
      line.append("|").append(word.substr(0, kWordPiece - 2)).append("|");
    } else {
      line.append(word.substr(0, kWordPiece));
    }
  }
}

// Runs of the line-break mark become one, runs of two or more blanks two.
void squeeze(std::string& line) {
  std::string out;
  out.reserve(line.size());
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == kPilcrow && !out.empty() && out.back() == kPilcrow) continue;
    if (c == ' ' && out.size() >= 2 && out[out.size() - 1] == ' ' && out[out.size() - 2] == ' ') continue;
    out += c;
  }
  line.swap(out);
}

void store(const std::string& line, char* out, size_t out_size) {
  if (out == nullptr || out_size == 0) return;
  // One byte is kept for the NUL: in a buffer of 1024 a longer line is cut to 1023 bytes.
  size_t n = std::min(line.size(), out_size - 1);
  std::memcpy(out, line.data(), n);
  out[n] = 0;
}

int outside(char* out, size_t out_size) {
  if (out && out_size) out[0] = 0;
  return -1;
}

}  // namespace

int get_context_string(unsigned left, unsigned right, const TextToken* token, int mark, int visible,
                       char* out, size_t out_size) {
  if (!in_main_table(token)) return outside(out, out_size);
  const TextToken* first = sen_floorR;
  const TextToken* last_end = sen_ndR;
  // The distances are compared before the pointers move, so the first guess stays inside the table
  // at both borders.
  const TextToken* start = token - first >= long(left) ? token - left : first;
  const TextToken* end = last_end - token - 1 > long(right) ? token + right + 1 : last_end;

  // Back to a sentence start, at most five tokens.
  {
    // The search begins with start itself. With left 3 and the token at index 10 it examines 7
    // down to 3; if none begins a sentence, the window starts at index 5. Reaching the table's
    // first token counts as a border too.
    const TextToken* t = start;
    bool found = false, ran_out = false;
    for (int examined = 0; examined < 5;) {
      if (ends_sentence(t)) {
        start = t;
        found = true;
        break;
      }
      ++examined;
      if (t == first) {
        ran_out = true;
        break;
      }
      --t;
    }
    if (!found) start = ran_out || token - first < long(left) + 2 ? first : token - (left + 2);
  }
  // On to a sentence end, skipping the window's end token, at most five.
  bool sentence_end = false;
  {
    // end is exclusive, so it is the first token left out. With right 3 the search covers token +
    // 5 to token + 9; if none begins a sentence, end becomes token + 6 and five words follow the
    // token.
    const TextToken* t = end + 1;
    bool beyond = false;
    for (int examined = 0; examined < 5;) {
      if (t > last_end) {
        beyond = true;
        break;
      }
      if (ends_sentence(t)) {
        end = t;
        sentence_end = true;
        break;
      }
      ++examined;
      ++t;
    }
    if (!sentence_end) end = beyond ? last_end + 1 : std::min(token + right + 3, last_end + 1);
  }

  std::string line;
  assemble(line, start, end, mark ? token : nullptr);
  if (sentence_end) {
    // end is now the first token of the next sentence, and its separator holds this sentence's
    // final mark: ". " gives ".". A separator that opens with a blank would give nothing that way,
    // so its first two bytes are taken.
    std::string_view sep = view(end->separator);
    size_t blank = sep.find_first_of(std::string_view(" \xA0", 2));
    if (blank == 0)
      line.append(sep.substr(0, 2));
    else
      line.append(sep.substr(0, std::min(blank, kClosingPiece)));
  }
  if (visible) {
    for (char& c : line) {
      if (c == '\r' || c == '\n') c = kPilcrow;
      else if (c == '\f') c = kMiddleDot;
      else if (c == '\t') c = kTabMark;
      else if (c == kNbsp) c = ' ';
    }
    // Must follow the replacements: "\r\n" has become two 0xB6 marks, which merge into one, and
    // no-break blanks now count as blanks.
    squeeze(line);
  }
  // Only the first match changes, from "$id" to "$Id". With visible set the tab is already 0x9B,
  // so nothing matches.
  size_t id = line.find("\t$id = ");
  if (id != std::string::npos) line[id + 2] = 'I';
  store(line, out, out_size);
  return 1;
}

int get_context_string_sent(unsigned left, const TextToken* token, char* out, size_t out_size) {
  if (!in_main_table(token)) return outside(out, out_size);
  const TextToken* first = sen_floorR;
  const TextToken* last_end = sen_ndR;

  const TextToken* t = token;
  while (!ends_sentence(t) && t != first) --t;
  // A sentence start up to left + 1 words back is kept. With left 3, one four words back stays,
  // while one five back gives way to token - 3.
  const TextToken* start = token - t > long(left) + 1 ? token - left : t;

  long passed = 0;
  const TextToken* end = token + 1;
  // Up to six tokens are tried. If token + 6 begins the next sentence, all five words before it
  // are written; if it does not, the excerpt is cut to four words after the token and closed with
  // a line break.
  for (;;) {
    if (end > last_end) break;
    if (ends_sentence(end)) break;
    ++passed;
    ++end;
    if (passed > 5) break;
  }
  const bool goes_on = passed > 5;
  if (goes_on) end = token + 5;

  std::string line;
  assemble(line, start, end, nullptr);
  if (goes_on) {
    line.append("\r\n");
  } else {
    std::string_view sep = view(end->separator);
    if (!sep.empty() && (sep[0] == ' ' || sep[0] == kNbsp)) {
      line.append(sep.substr(0, 2));
    } else {
      // The cut works without a stop character too, as npos is larger than the limit: "...\r\n"
      // and "..." both give "...".
      size_t stop = sep.find_first_of(std::string_view("\r\n ", 3));
      line.append(sep.substr(0, std::min(stop, kClosingPieceSent)));
    }
  }
  for (char& c : line) {
    if (c == '\t') c = kTabMark;
    else if (c == kNbsp) c = ' ';
  }
  squeeze(line);
  store(line, out, out_size);
  return 1;
}

}  // namespace wb
