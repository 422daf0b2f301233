// The first checks of the punctuation block: paragraph statistics and
// paired marks of book texts, and glued or misplaced punctuation.
#include <array>
#include <cstring>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "foundation/char_classes.h"
#include "foundation/pane_output.h"
#include "foundation/text_sentence.h"
#include "pipeline/checks/punctuation_block.h"
#include "pipeline/run/report_list.h"
#include "platform/rich_pane.h"
#include "text/cp1251.h"

namespace wb::punct_checks {

namespace p = platform;
namespace c = colour;
using namespace punct;

namespace {

constexpr char kEmDash = '\x97';

// Each carriage return counts separately, so a separator "\r\r" gives 2; the paragraph totals
// below rely on this to count blank paragraphs.
int cr_count(std::string_view s) { return int(std::count(s.begin(), s.end(), '\r')); }

std::string s(std::string_view v) { return std::string(v); }

// Marks from the previous word's start to the end of the word.
void mark_pair(PunctuationPass& p, long i) {
  // The length comes from the two offsets, so the separator's bytes are covered too: a word at 10
  // and a two-byte word at 13 give a mark at 10 of length 5. Needs i >= 1, which is why the
  // callers start at p.from(1).
  const long from = p.offset(i - 1);
  p.mark(from, p.offset(i) + long(p.word(i).size()) - from, true);
}

// Book tag letters of the e-book markup.
bool tag_letter(std::string_view w) {
  return w.size() == 1 && std::string_view("ACDEFILMPST").find(w[0]) != std::string_view::npos;
}

}  // namespace

// ------------------------------------------------------------ paragraphs

void paragraph_statistics(PunctuationPass& p) {
  // Separator t stands before word t, so a break in separator t closes the paragraph that began at
  // token `start`. Both totals begin at 1 for the paragraph already open at token 0.
  long paragraphs = 1, with_text = 1, start = 0, longest = 0, most = 0;
  const long last = p.last();
  for (long t = 1; t <= last; ++t) {
    const std::string_view sep = p.separator(t);
    if (!has(sep, '\r')) {
      if (!(t == last && !p.word(t).empty())) continue;
      // The last token closes its paragraph without a break, so no new paragraph opens; this takes
      // back in advance the increment made below.
      --with_text;
    }
    // The strict comparison keeps the first of several equally long paragraphs.
    if (t - start > most) {
      most = t - start;
      longest = start;
    }
    start = t;
    // All breaks of the separator count here but with_text grows by one, so the difference is the
    // number of blank paragraphs: "a\r\rb" gives 3 paragraphs, 2 with text, 1 blank.
    paragraphs += cr_count(sep);
    ++with_text;
    // A break with no word after it opens no paragraph with text, so the increment is undone and
    // the trailing new line is reported.
    if (t == last && p.word(t).empty()) {
      --with_text;
      WordbenchShowMessage(p.run.report, "", 2);
      append_coloured_w(p.run.report, u"Нов ред в края на текста!", 1, c::kParagraphStats, true);
    }
  }
  // Short texts get no statistics, but the message about a trailing new line has been written by
  // now.
  if (paragraphs < 3) return;
  Pane r = p.run.report;
  WordbenchShowMessage(r, "", 1);
  // Blank paragraphs do not lower the average, since the divisor is the number of paragraphs with
  // text.
  const long double average = with_text ? (long double)p.run.tokens_seen / with_text : 0;
  const std::u16string stats =
      format_w(u"%s%d, %s%d, %s%d, %s%.2Lf %s", u"Параграфи: ", int(paragraphs), u"празни: ",
               int(paragraphs - with_text), u"с текст: ", int(with_text), u"средно ", average, u"думи");
  append_coloured_w(r, stats, 0, c::kParagraphStats, false);
  WordbenchShowMessage(r, "", 2);
  append_coloured_w(r, format_w(u"%s%d%s", u"Параграф с най-много думи (", int(most), u"):"), 1,
                    c::kParagraphStats, false);
  std::string words;
  // Shows up to five words to identify the paragraph. The first word's separator is left out, as
  // it belongs to the break before it.
  for (long k = 0; k < 5 && longest + k <= last; ++k) {
    if (k > 0) words += p.separator(longest + k);
    words += p.word(longest + k);
  }
  append_coloured(r, words, 1, c::kReported, true);
}

namespace {

struct MarkPair {
  char open, close;
  bool in_poems;  // counted in modes P and L too
};
// The order here is the order of the report lines within a paragraph. A pair whose two marks are
// the same byte is tested by parity instead of by comparing two counts.
constexpr MarkPair kPairs[] = {
    {'{', '}', true}, {'[', ']', true}, {'(', ')', true}, {'\xAB', '\xBB', false},
    {'\x84', '\x93', false}, {'"', '"', false}, {'_', '_', true},
};

struct ParagraphModes {
  bool L = false, P = false, I = false;
};

// Compares counts only, not order or nesting: ")(" passes, while "(()" is reported as 2 and 1.
void check_paragraph(const std::string& text, const ParagraphModes& modes,
                     FindingSection& section) {
  if (modes.I && text.size() >= 2 && text[0] == '\t' && text[1] == '$') return;
  // Used only to choose the wording: a low opening quote with no \x93 but with a \x94 present
  // points to the wrong closing code.
  const bool closing94 = has(text, '\x94');
  for (const MarkPair& mp : kPairs) {
    if ((modes.P || modes.L) && !mp.in_poems) continue;
    const int o = int(std::count(text.begin(), text.end(), mp.open));
    const int cl = int(std::count(text.begin(), text.end(), mp.close));
    const bool same = mp.open == mp.close;
    // For identical marks o and cl are equal by construction, so only an odd count is reported: 3
    // straight quotes are, 4 are not.
    if (!(o != cl || (same && o % 2 == 1))) continue;
    std::string tail;
    if (same)
      tail = strf(" -> %s %c %d %s", std::string("символът"_cp).c_str(),
                  mp.open, o, std::string(o == 1 ? "път"_cp : "пъти"_cp).c_str());
    else if (mp.open == '\x84' && o > 0 && cl == 0 && closing94)
      tail = strf(" -> %c %c  %d %s %d %s", mp.open, mp.close, o, std::string("и"_cp).c_str(), cl,
                  std::string("пъти (затваряща кавичка с код x93 вместо x94)"_cp).c_str());
    else
      tail = strf(" -> %c %c  %d %s %d %s", mp.open, mp.close, o, std::string("и"_cp).c_str(), cl,
                  std::string("пъти"_cp).c_str());
    section.line(std::string_view(text).substr(0, 25), tail, -1, c::kReported, c::kParagraphStats);
  }
}

}  // namespace

// Walks the whole text rather than the from/to range, because a mode set by a tag line stays in
// force for later paragraphs until its closing tag.
void paired_marks(PunctuationPass& p) {
  ParagraphModes modes;
  FindingSection section(
      p, u"*параграфи с различен брой отварящи и затварящи:\r\n„“  «»  \"\"  ()  {}  []  _", 2, 2);
  const long last = p.last();
  long start = 0;
  for (long t = 1; t <= last; ++t) {
    const std::string_view sep = p.separator(t);
    const size_t cr = sep.find('\r');
    if (cr == std::string_view::npos && t != last) continue;
    // A tag line: "<x>" or "<x$" alone on its line.
    if (cr == 1 && (sep[0] == '>' || sep[0] == '$') && start == t - 1 && tag_letter(p.word(t - 1))) {
      // '>' switches the mode on and '$' switches it off. Other tag letters change nothing, yet
      // their line is still skipped as a paragraph.
      const bool on = sep[0] == '>';
      switch (p.word(t - 1)[0]) {
        case 'L': modes.L = on; break;
        case 'P': modes.P = on; break;
        case 'I': modes.I = on; break;
        default: break;
      }
      start = t;
      continue;
    }
    // A separator with a break is shared by two paragraphs: in ")\r(" the ")" ends the earlier one
    // and the "(" starts the later one. This takes the later share, and the part before the first
    // break is added at the paragraph's end.
    std::string text(after_last_cr(p.separator(start)));
    text += p.word(start);
    for (long k = start + 1; k < t; ++k) text.append(p.separator(k)).append(p.word(k));
    // Without a break this is the text's last token, so its separator and word still belong to the
    // paragraph.
    if (cr == std::string_view::npos) {
      text.append(sep).append(p.word(t));
    } else {
      text.append(sep.substr(0, cr));
    }
    check_paragraph(text, modes, section);
    start = t;
  }
}

// ------------------------------------------------------------ glued punctuation

void blank_before_ellipsis(PunctuationPass& p) {
  FindingSection f(p, u"<интервал><многоточие>");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i);
    const size_t q = sep.find(" \x85");
    // A blank between an em dash and the ellipsis is accepted. Testing q > 0 first keeps the index
    // from going below zero.
    if (q == std::string_view::npos || (q > 0 && sep[q - 1] == kEmDash)) continue;
    const std::string prev = s(p.word(i - 1));
    // Only a separator that starts with the blank allows joining the ellipsis to the previous
    // word. Otherwise the context is shown without a proposal, or reduced to the marks alone when
    // it holds a line break.
    if (sep.substr(0, 2) == " \x85")
      f.line(prev + " \x85", " -> " + prev + "\x85");
    else if (!has(sep, '\r') && !has(sep, '\n'))
      f.line(prev + s(sep) + s(p.word(i)), " -> no suggestions");
    else
      f.line(" \x85", " -> \x85");
    p.mark_in_separator(i, long(q), 2, true);
  }
}

void glued_em_dash(PunctuationPass& p) {
  FindingSection f(p, u"слепено m-тире");
  for (long i = p.from(1); i < p.to(); ++i) {
    // The separator must be the dash alone, so a dash with a blank on either side does not match.
    // An empty word means nothing follows to be glued to.
    if (p.separator(i) != "\x97" || p.word(i).empty()) continue;
    const std::string a = s(p.word(i - 1)), b = s(p.word(i));
    f.line(a + "\x97" + b, " -> " + a + " \x97 " + b + " | " + a + "\x96" + b + " (ndash)");
    mark_pair(p, i);
  }
}

void glued_quote(PunctuationPass& p) {
  FindingSection f(p, u"слепени кавички");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view q = p.separator(i);
    if (!(q == "\"" || q == "\x84" || q == "\x93" || q == "\x94") || p.word(i).empty()) continue;
    const std::string a = s(p.word(i - 1)), b = s(p.word(i)), qs = s(q);
    // The quote may close the first word or open the second, so both placings of the blank are
    // offered.
    f.line(a + qs + b, " -> " + a + qs + " " + b + " | " + a + " " + qs + b);
    mark_pair(p, i);
  }
}

void glued_ellipsis(PunctuationPass& p) {
  FindingSection f(p, u"слепено многоточие");
  for (long i = p.from(1); i < p.to(); ++i) {
    if (p.separator(i) != "\x85" || p.word(i).empty()) continue;
    const std::string a = s(p.word(i - 1)), b = s(p.word(i));
    f.line(a + "\x85" + b, " -> " + a + "\x85 " + b + std::string(" (добавен интервал)"_cp));
    mark_pair(p, i);
  }
}

void glued_three_dots(PunctuationPass& p) {
  FindingSection f(p, u"слепено многоточие (три точки)");
  for (long i = p.from(1); i < p.to(); ++i) {
    // Exactly three dots match; two or four do not.
    if (p.separator(i) != "..." || p.word(i).empty()) continue;
    const std::string a = s(p.word(i - 1)), b = s(p.word(i));
    f.line(a + "..." + b, " -> " + a + "... " + b + std::string(" (три точки) | "_cp) + a + "\x85 " + b +
                              std::string(" (многоточие)"_cp));
    mark_pair(p, i);
  }
}

void glued_closing_marks(PunctuationPass& p) {
  FindingSection f(p, u"слепване на пунктуация следващата дума");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i);
    if (sep.empty() || p.word(i).empty()) continue;
    if (sep.find_first_not_of("!?:;") != std::string_view::npos) continue;
    // At least one '!' or '?' is required, so "a:b" and "a;b" are not reported.
    if (sep.find_first_of("!?") == std::string_view::npos) continue;
    std::string shortened;
    // Keeps only '!' and '?', at most 23 of them: "?!:" becomes "?!". The second suggestion is
    // added only when this differs from the original marks.
    for (char ch : sep)
      if ((ch == '!' || ch == '?') && shortened.size() < 23) shortened += ch;
    const std::string a = s(p.word(i - 1)), b = s(p.word(i)), m = s(sep);
    std::string sugg = " -> " + a + m + " " + b + std::string(" (добавен интервал)"_cp);
    if (shortened != m)
      sugg += " | " + a + shortened + " " + b +
              std::string(" (съкратена пунктуация плюс добавен интервал)"_cp);
    f.line(a + m + b, sugg);
    mark_pair(p, i);
  }
}

namespace {
char upper_letter(char ch) {
  return (ascii_cyrillic_lower.has(ch) || ascii_latin_lower.has(ch)) ? cp1251::to_upper(ch) : ch;
}
}  // namespace

void dash_after_break(PunctuationPass& p) {
  FindingSection f(p, u"<нов ред><тире><буква>");
  for (long i = p.from(); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i), w = p.word(i);
    // The size test must come before substr, since size() - 2 would wrap around on a shorter
    // separator.
    if (w.empty() || sep.size() < 2 || sep.substr(sep.size() - 2) != "\r-") continue;
    const SeparatorPlace pl = p.place(i);
    if (!pl.whole) {  // its end is not the byte before the word
      p.note_cut(i);
      continue;
    }
    const std::string word = s(w);
    // A small letter is also capitalised in the suggestion; other first characters only get the
    // blank after the dash.
    const bool small = ascii_cyrillic_lower.has(w[0]) || ascii_latin_lower.has(w[0]);
    f.line("-" + word, small ? " -> - " + std::string(1, upper_letter(w[0])) + word.substr(1)
                             : " -> - " + word);
    // Covers the dash, one byte before the word, and the word's first letter.
    p.mark(p.offset(i) - 1, 2, true);
  }
}

void dash_blank_after_break(PunctuationPass& p) {
  FindingSection f(p, u"<нов ред><тире><интервал><малка буква>");
  for (long i = p.from(); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i), w = p.word(i);
    if (w.empty() || sep.size() < 3 || sep.substr(sep.size() - 3) != "\r- ") continue;
    // Dash, blank and a capital is the form suggested here, so only small letters are reported.
    if (!(ascii_cyrillic_lower.has(w[0]) || ascii_latin_lower.has(w[0]))) continue;
    if (!p.place(i).whole) {
      p.note_cut(i);
      continue;
    }
    const std::string word = s(w);
    f.line("- " + word, " -> - " + std::string(1, upper_letter(w[0])) + word.substr(1));
    // Starts at the dash, two bytes before the word, and covers dash, blank and first letter.
    p.mark(p.offset(i) - 2, 3, true);
  }
}

}  // namespace wb::punct_checks
