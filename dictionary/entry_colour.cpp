/*
 * Colours and emboldens parts of a dictionary entry that a pane already shows. The searching
 * functions scan a text view and format each hit at start plus its index, so the view has to match
 * the pane's characters from start on, one position per character; the others take ready offsets.
 * All formatting goes through format_range(), which moves the pane's selection, and two of the
 * functions put it back to 0 when done. A null pane is ignored.
 */
#include "dictionary/entry_colour.h"

#include <string>

#include "dictionary/text/entry_format.h"

namespace wb {

namespace {

namespace p = platform;
namespace col = entry_colour;

constexpr size_t npos = std::u16string_view::npos;

void format_range(Pane pane, long from, long to, const p::CharFormat& f) {
  p::ex_set_sel(pane, from, to);
  p::set_char_format(pane, p::SCF_SELECTION, f);
}

p::CharFormat colour_only(COLORREF c) { return {p::CFM_COLOR, 0, c, 0, 0}; }

// The bracket rule over a view: the '[' at `open` opens a label.
bool label_at(std::u16string_view t, size_t open) {
  char16_t after[3] = {0, 0, 0};
  // Places past the end stay 0, so a '[' near the end of the text can be tested without reading
  // beyond it.
  for (size_t k = 0; k < 3 && open + 1 + k < t.size(); ++k) after[k] = t[open + 1 + k];
  return is_label_bracket(after);
}

std::u16string number_pattern(const char16_t* lead, int n) {
  std::u16string s(lead);
  for (char c : std::to_string(n)) s += char16_t(c);
  s += u". ";
  return s;
}

// Both sense colourings: every occurrence of lead + n + ". " for n up to
// 36, formatted from the character after the lead.
void colour_numbers(Pane pane, std::u16string_view text, long start, bool first_line,
                    const char16_t* lead) {
  size_t nl = first_line ? text.find(u'\n') : npos;
  for (int n = 1; n <= col::kMaxColouredSense; ++n) {
    std::u16string pat = number_pattern(lead, n);
    for (size_t at = text.find(pat); at != npos; at = text.find(pat, at + 1)) {
      // In first-line mode a text without a line feed gets no colour. A hit at the line feed
      // itself passes, so with the lead "\n" a number right after the first line is still
      // coloured.
      if (first_line && (nl == npos || at > nl)) break;
      format_range(pane, start + long(at) + 1, start + long(at + pat.size()),
                   colour_only(col::kNumber));
    }
  }
}

bool ascii_letter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool digit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool latin_stop(char16_t c) {
  return c == u'\n' || c == u';' || c == 0x00E0 || c == 0x00E8 || c == 0x00F2 ||
         (c >= 0x0410 && c <= 0x044F);
}

}  // namespace

void ColorTranscription(Pane pane, std::u16string_view text, long start, uint8_t first_line) {
  if (pane == nullptr) return;
  size_t nl = first_line ? text.find(u'\n') : npos;
  size_t pos = 0;
  while (true) {
    size_t open = text.find(u'[', pos);
    if (open == npos) break;
    size_t close = text.find(u']', open + 1);
    if (close == npos) break;
    // Set before the label test, so a skipped label is passed over whole.
    pos = close + 1;
    if (label_at(text, open)) continue;
    if (first_line && nl != npos && open > nl) break;
    format_range(pane, start + long(open), start + long(close) + 1,
                 colour_only(col::kTranscription));
  }
}

void ColorRoman(Pane pane, const long* offsets, int count) {
  static constexpr int kWidths[] = {2, 3, 4, 3, 2, 3, 4, 5, 3};
  if (pane == nullptr || offsets == nullptr) return;
  p::CharFormat f{p::CFM_COLOR | p::CFM_BOLD, p::CFE_BOLD, col::kNumber, 0, 0};
  // offsets counts from 1; element 0 is not read. The tabled widths include the dot: "VIII." is 5.
  for (int i = 1; i <= count; ++i) {
    int width = i <= 9 ? kWidths[i - 1] : 3;
    format_range(pane, offsets[i], offsets[i] + width, f);
  }
}

void ColorNumeric(Pane pane, std::u16string_view text, long start, uint8_t first_line) {
  if (pane == nullptr) return;
  colour_numbers(pane, text, start, first_line != 0, u"\n");
}

void ColorNumericOnOneLine(Pane pane, std::u16string_view text, long start, uint8_t first_line) {
  if (pane == nullptr) return;
  colour_numbers(pane, text, start, first_line != 0, u" ");
  p::ex_set_sel(pane, 0, 0);
}

void ColorLatin(Pane pane, std::u16string_view t, long start, uint8_t skip_first_line) {
  if (pane == nullptr) return;
  size_t a0 = 0;
  if (skip_first_line) {
    size_t nl = t.find(u'\n');
    if (nl == npos) return;
    a0 = nl + 1;
  }
  const size_t n = t.size();
  // The mask holds bold alone, so colours set earlier remain.
  const p::CharFormat bold{p::CFM_BOLD, p::CFE_BOLD, 0, 0, 0};
  const p::CharFormat plain{p::CFM_BOLD, 0, 0, 0, 0};
  size_t i = a0;
  while (i < n) {
    if (!ascii_letter(t[i])) {
      ++i;
      continue;
    }
    // The run's start: one '(' right before the letter, then digits.
    size_t s = i;
    if (s > a0 && t[s - 1] == u'(') --s;
    while (s > a0 && digit(t[s - 1])) --s;
    size_t e = i;
    while (e < n && !latin_stop(t[e])) ++e;
    const bool opens = t[s] == u'(';
    // Counted from a0 so that t[e - 3] below stays inside the searched part.
    const size_t rel = e - a0;
    auto paren_after_first = [&](size_t end) {
      for (size_t k = s + 1; k < end; ++k)
        if (t[k] == u'(') return true;
      return false;
    };
    // Trailing parentheses and commas that belong to the Bulgarian text.
    if (rel > 2 && t[e - 3] == u')' && t[e - 2] == u',') e -= opens ? 2 : 3;
    // For "go) дума" the run is "go) ": its ')' has no partner in the run, so two characters are
    // dropped and "go" is left.
    if (e - a0 > 2 && t[e - 2] == u')' && !paren_after_first(e) && !opens) e -= 2;
    size_t last_paren = npos;
    for (size_t k = e; k-- > s;)
      if (t[k] == u'(' || t[k] == u')') {
        last_paren = k;
        break;
      }
    if (e - a0 > 3 && t[e - 3] == u')' && t[e - 1] == u'(' && !opens) e -= 3;
    if (e - a0 > 1 && (e == n || t[e] == u'\n' || t[e] == u';') && t[e - 1] == u')' && !opens)
      e -= 1;
    if (e <= s) {
      // The trims can move e back to s or before it; the max still takes i forward.
      i = std::max(i + 1, e + 1);
      continue;
    }
    // A '(' with no ')' in the run is left out of the bold.
    if (opens) {
      bool closes = false;
      for (size_t k = s; k < e; ++k) closes = closes || t[k] == u')';
      if (!closes) ++s;
    }
    std::u16string_view run = t.substr(s, e - s);
    // Group numerals, sense numbers and brackets stay out of bold.
    size_t item = npos;
    for (std::u16string_view numeral : {u"I.", u"V.", u"X."}) {
      size_t at = run.find(numeral);
      if (at != npos && (item == npos || at < item)) item = at;
    }
    if (item == npos) {
      size_t dot = run.find(u'.');
      if (dot != npos && s + dot > 0 && digit(t[s + dot - 1])) item = dot;
    }
    if (item == npos) item = run.find_first_of(u"[]");
    // Text in front of an item gets no bold. In "abc 2. def" the dot is at 5, so the scan goes on
    // at 7, with "def", and "abc" stays plain.
    if (item != npos) {
      i = s + item + 2;
      continue;
    }
    // For "look (за" the run ends in '(', so "look " becomes bold and the '(' is set to plain.
    if (t[e - 1] == u'(') --e;
    if (e > s) {
      format_range(pane, start + long(s), start + long(e), bold);
      if (last_paren != npos && t[last_paren] == u'(')
        format_range(pane, start + long(last_paren), start + long(last_paren) + 1, plain);
    }
    i = e + 1;
  }
  p::ex_set_sel(pane, 0, 0);
}

void ColorRangeBig(Pane pane, long start, long end, COLORREF colour) {
  if (pane == nullptr) return;
  // The selection stays on the range afterwards.
  format_range(pane, start, end,
               {p::CFM_COLOR | p::CFM_BOLD | p::CFM_SIZE | p::CFM_OFFSET, p::CFE_BOLD, colour,
                col::kBigHeight, col::kBigOffset});
}

}  // namespace wb
