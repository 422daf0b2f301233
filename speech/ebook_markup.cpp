/*
 * Strips e-book markup in two passes over the same string. remove_sfb_tags marks unwanted bytes in
 * a mask and then closes the gaps, leaving the tabs after line-start markers in place.
 * remove_sfb_img_suX relies on those tabs, because remove_lines accepts a note or picture line
 * only when a tab follows the line break directly.
 */
#include "speech/ebook_markup.h"

#include <cstddef>
#include <string_view>

namespace wb {

namespace {

bool is_nl(char c) { return c == '\r' || c == '\n'; }

// The block letters whose markers go (A, C, D and P keep theirs).
bool removable_block_letter(char c) { return c == 'E' || c == 'F' || c == 'I' || c == 'T' || c == 'M'; }

bool line_start(const std::string& t, size_t p) { return p == 0 || is_nl(t[p - 1]); }

// A line of its own that starts with a tab and `open` and ends with `close`
// (the last byte of the line): removed with the line break before it.
void remove_lines(std::string& t, std::string_view open, char close) {
  // p stays at 3 or more because t[p - 3] is read below.
  size_t p = 3;
  while (p + open.size() <= t.size()) {
    if (t.compare(p, open.size(), open) != 0 || t[p - 1] != '\t' || !is_nl(t[p - 2])) {
      ++p;
      continue;
    }
    size_t end = std::string::npos;
    for (size_t q = p + open.size(); q < t.size() && !is_nl(t[q]); ++q)
      if (t[q] == close && (q + 1 == t.size() || is_nl(t[q + 1]))) {
        end = q;
        break;
      }
    if (end == std::string::npos) {
      ++p;
      continue;
    }
    // Two different break bytes count as one line break, so "a\r\n\t{img:x}\r\nb" becomes
    // "a\r\nb"; of two equal ones only the nearer goes.
    const bool pair = is_nl(t[p - 3]) && t[p - 3] != t[p - 2];
    const size_t from = pair ? p - 3 : p - 2;
    t.erase(from, end + 1 - from);
    p = from;
    if (p < 3) p = 3;
  }
}

void replace_all(std::string& t, std::string_view what, std::string_view with) {
  // The search resumes behind the inserted text, so a replacement is not searched again.
  for (size_t p = t.find(what); p != std::string::npos; p = t.find(what, p + with.size()))
    t.replace(p, what.size(), with);
}

}  // namespace

void remove_sfb_tags(std::string& t) {
  const size_t n = t.size();
  // The tests read the unchanged text while the mask collects removals, so dropping one marker
  // cannot alter what its neighbours look like.
  std::string keep(n, 1);  // 0: the byte goes
  size_t p = 0;
  while (p < n) {
    const char c = t[p];
    const bool marker = c == '>' || c == '$';
    if (marker && p >= 2 && p + 1 < n && is_nl(t[p + 1]) && removable_block_letter(t[p - 1]) && is_nl(t[p - 2])) {
      keep[p - 1] = keep[p] = 0;
      p += 1;
      continue;
    }
    if (marker && p >= 1 && p + 1 < n && t[p + 1] == '\t' && t[p - 1] == 'M') {
      size_t end = t.find('\r', p);
      if (end == std::string::npos) end = t.find('\n', p);
      if (end != std::string::npos) {
        // The line break itself stays; without any break ahead nothing is removed here.
        for (size_t q = p - 1; q < end; ++q) keep[q] = 0;
        p = end;
        continue;
      }
    }
    if (line_start(t, p) && keep[p]) {
      size_t q = p;
      while (q < n && (t[q] == '>' || t[q] == '@' || t[q] == '#')) ++q;
      // Only the run goes: ">>\tText" becomes "\tText".
      if (q > p && q < n && t[q] == '\t') {
        for (size_t r = p; r < q; ++r) keep[r] = 0;
        p = q;
        continue;
      }
      if (c == '|' && p + 1 < n && t[p + 1] == '\t') {
        keep[p] = 0;
        p += 1;
        continue;
      }
    }
    ++p;
  }
  size_t out = 0;
  for (size_t i = 0; i < n; ++i)
    if (keep[i]) t[out++] = t[i];
  t.resize(out);
}

void remove_sfb_img_suX(std::string& t, int note_lines) {
  if (note_lines == 1) remove_lines(t, "[*", ']');
  // Whole picture lines go before inline pictures, otherwise the loop below would leave their tab
  // and line break behind.
  remove_lines(t, "{img:", '}');
  for (size_t p = t.find("{img:"); p != std::string::npos; p = t.find("{img:", p)) {
    size_t q = p + 5;
    while (q < t.size() && t[q] != '}' && !is_nl(t[q])) ++q;
    // A picture not closed on its own line stays as text, and the search moves past its opening.
    if (q >= t.size() || t[q] != '}') {
      p += 5;
      continue;
    }
    // One blank before the picture goes too, so "a {img:x} b" becomes "a b".
    const size_t from = (p > 0 && t[p - 1] == ' ') ? p - 1 : p;
    t.erase(from, q + 1 - from);
    p = from;
  }
  // The blank keeps the parts apart: "H{sub}2{/sub}O" becomes "H 2O".
  replace_all(t, "{sub}", " ");
  replace_all(t, "{sup}", " ");
  replace_all(t, "{/sub}", "");
  replace_all(t, "{/sup}", "");
  std::erase(t, '\xAD');
}

}  // namespace wb
