/*
 * Turns the separator after a phrase into three matching forms of one pause: a clip code, a pause
 * text in UTF-8 and a name for the second voice. choose_pause tests the 1251 bytes from the most
 * specific shape to the most general and returns at the first match, so the order of its rows is
 * part of their meaning. separator_text and audio_tag build the pause text, and pause_clip_codes
 * lists the clip codes that the rows draw on.
 */
#include "devtools/export/pause_choice.h"

#include <filesystem>

#include "foundation/char_classes.h"
#include "foundation/text_sentence.h"
#include "text/cp1251.h"

namespace wb {

namespace {

constexpr char kEllipsis = char(0x85), kCloseQuote = char(0x93);

bool nl(char c) { return ascii_nl.has(c); }
bool end_mark(char c) { return ascii_punctmain.has(c) || c == kEllipsis; }
bool end_or_quote(char c) { return end_mark(c) || c == kCloseQuote || c == '*'; }
bool holds(std::string_view s, std::string_view x) { return s.find(x) != std::string_view::npos; }

bool kept(char c) {
  const uint8_t b = uint8_t(c);
  return ascii_punct.has(c) || ascii_space.has(c) || nl(c) || b == 0x97 || c == '(' || c == ')' || c == '[' ||
         c == ']' || b == 0x85 || ascii_right_quote.has(c) || ascii_left_quote.has(c) || b == 0xB6;
}

std::string without_leading_breaks(std::string s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == '\r' || s[i] == '\n')) ++i;
  return s.substr(i);
}

}  // namespace

const PauseClipCodes& pause_clip_codes() {
  // The views point to string literals, so they stay valid. A code newly used in choose_pause has
  // to be added here too.
  static const PauseClipCodes codes{{"0023", "008", "01", "02", "03", "04", "05", "15"},
                                    {"01", "016", "017", "018", "02", "032", "035", "15"}};
  return codes;
}

std::string audio_tag(const std::string& folder, std::string_view code) {
  const std::string sep(1, char(std::filesystem::path::preferred_separator));
  return "\r\n{{Audio=" + folder + sep + std::string(code) + ".wav}}\r\n";
}

std::string separator_text(std::string_view s) {
  std::string copy(s.substr(0, 22));
  // Other bytes become spaces instead of being removed, so positions in the copy still match the
  // separator.
  for (char& c : copy)
    if (!kept(c)) c = ' ';
  // After a colon and a space, the low opening quote 0x84 is replaced by 0xAB.
  if (s.size() > 2 && copy.size() > 2 && copy[0] == ':' && copy[1] == ' ' && uint8_t(copy[2]) == 0x84)
    copy[2] = char(0xAB);
  std::string out = copy;
  if (!s.empty() && (s[0] == '.' || s[0] == ')')) {
    const std::string rest = copy.substr(1);
    // A line break in third place suppresses the added space: ".\r\n" gives " .\r\n", while ". "
    // gives " .  ".
    const bool tight = copy.size() > 2 && uint8_t(copy[1]) != 0xBB && nl(copy[2]);
    out = std::string(" ") + s[0] + (tight ? "" : " ") + rest;
  }
  return cp1251::to_utf8(out);
}

PauseChoice choose_pause(const PauseInput& in, const std::string& wav78_folder) {
  const std::string_view S = in.separator;
  const size_t len = S.size();
  // Reading past the end gives a NUL, so a short separator needs no check of its own here.
  auto at = [&](size_t i) { return i < len ? S[i] : '\0'; };
  auto wav78 = [&](std::string_view code) { return cp1251::to_utf8(audio_tag(wav78_folder, code)); };
  const std::string sep = separator_text(S);
  auto pick = [](int rule, std::string main, std::string pause, std::string second) {
    return PauseChoice{std::move(main), std::move(pause), std::move(second), rule};
  };
  const bool colon = holds(S, ":");
  auto three_breaks = [&] {
    return (len > 5 && holds(S, "\r\n\r\n\r\n")) || (len > 2 && (holds(S, "\r\r\r") || holds(S, "\n\n\n")));
  };
  // Leaves out the first byte, so that rule 15 needs something before the dash: ", \x97 " matches
  // it, while " \x97 " alone falls to rule 16.
  const std::string_view from1 = len > 1 ? S.substr(1) : std::string_view();

  // A phrase cut by the length limit gets the shortest pause, whatever its separator holds.
  if (in.forced) return pick(0, "0023", wav78("016"), "z4");
  if (nl(at(0)) && at(1) == '\t') {
    if (ascii_upper.has(in.next_first)) return pick(1, "03", wav78("032"), "03");
    return pick(1, "01", wav78("02"), "02");
  }
  if (len > 6 && end_mark(at(0)) && (at(1) == kCloseQuote || at(1) == '*') && nl(at(2)) && nl(at(3)) &&
      nl(at(4)) && nl(at(5)) && at(6) == '\t')
    return pick(2, "04", sep, "08");
  if (len > 5 && end_or_quote(at(0)) && (nl(at(1)) || at(1) == kCloseQuote) && nl(at(2)) && nl(at(3)) &&
      nl(at(4)) && at(5) == '\t')
    return pick(3, "04", sep, "pp3");
  if (len > 4 && end_or_quote(at(0)) && nl(at(1)) && nl(at(2)) && nl(at(3)) && at(4) == '\t')
    return pick(4, "04", sep, "pp2");
  // Must stay ahead of rule 8, which also accepts a quote, one break and a TAB and would give "p2"
  // instead of "p4".
  if (len > 3 && end_or_quote(at(0)) && at(1) == kCloseQuote && at(2) == '\r' && at(3) == '\t')
    return pick(5, "03", sep, "p4");
  if (len > 4 && end_or_quote(at(0)) && at(1) == kCloseQuote && nl(at(2)) && nl(at(3)) && at(4) == '\t')
    return pick(6, "03", sep, "p3");
  if (len > 6 && holds(S, "* * *")) return pick(7, "15", wav78("15"), "15");
  if (len > 3 && end_or_quote(at(0)) && (nl(at(1)) || at(1) == kCloseQuote) && nl(at(2)) && at(3) == '\t')
    return pick(8, "03", sep, "p2");
  if (len > 3 && nl(at(0)) && nl(at(1)) && nl(at(2)) && at(3) == '\t')
    return pick(9, "04", wav78("035") + without_leading_breaks(sep), "p5");
  if (len > 2 && nl(at(0)) && nl(at(1)) && at(2) == '\t')
    return pick(10, "03", wav78("035") + without_leading_breaks(sep), "p6");
  if (holds(S, ".-.")) return pick(11, "008", " . ", "t2");
  if (holds(S, ",:")) {
    // The longest code is tested first, because ",:::" also contains ",::" and ",:".
    if (holds(S, ",:::")) return pick(12, "0023", wav78("018"), "zzzz");
    if (holds(S, ",::")) return pick(12, "0023", wav78("017"), "zzz");
    return pick(12, "0023", wav78("016"), "zz");
  }
  if (holds(S, ",,") || holds(S, ",-,") || holds(S, ",;")) return pick(13, "0023", ", ", "z2");
  // Three breaks contain two, so this row has to precede rule 18.
  if (three_breaks()) return colon ? pick(14, "04", sep, "ppp") : pick(14, "05", sep, "ppp");
  if (holds(from1, " \x97 ") || holds(S, "\xA0\x97\xA0")) return pick(15, "01", sep, "dd");
  if (holds(S, " \x97 ")) return pick(16, "008", sep, "d");
  if (holds(from1, "\t\x97 ") || holds(from1, "\t\x97\xA0")) return pick(17, "008", sep, "s");
  // A colon keeps the separator out of rules 18 and 19: ":\r\n" goes on to rule 20 and its shorter
  // pause.
  if (!colon && ((len > 3 && holds(S, "\r\n\r\n")) || (len > 1 && (holds(S, "\r\r") || holds(S, "\n\n")))))
    return pick(18, "02", sep, "pp");
  if ((holds(S, "\r") || holds(S, "\n")) && !colon) return pick(19, "01", sep, "p");
  // IsEndOfSentence takes a terminated string, which a view does not guarantee.
  const std::string s0(S);
  if (IsEndOfSentence(s0.c_str()) == 1 || holds(S, "\x85") || holds(S, "...") || holds(S, ",.") || holds(S, "!") ||
      holds(S, "?") || holds(S, ";") || colon)
    return pick(20, "008", holds(S, ",.") ? std::string(" . ") : sep, "t");
  if (holds(S, ",") || holds(S, ")") || holds(S, "(")) return pick(21, "0023", ", ", "z");
  // The next token's mark matters only when the separator itself has decided nothing.
  if (in.next_mark == 31) return pick(22, "0023", ", ", "z3");
  return pick(23, "02", wav78("02"), "tt");
}

}  // namespace wb
