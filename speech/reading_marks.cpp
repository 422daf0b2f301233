// Notes, symbols and e-book markers in the prepared reading text: the
// separator before a word rewritten (note brackets and asterisks, percent,
// number sign, equals, degrees and minutes, a quote glued to a hyphen), the
// one-letter marker lines of e-book texts, and the Latin-letter words.
#include <string>

#include "foundation/char_classes.h"
#include "speech/detail/reading_walk.h"
#include "text/cp1251.h"

namespace wb::reading {

namespace {

// A marker line: one of the letters, then ">" or "$" and a line break.
bool marker_line(sv w0, sv s1) {
  // The size is tested first because s1[1] is read. The letter must be a capital, and the line
  // break must follow the sign at once.
  return (w0 == "A" || w0 == "C" || w0 == "D" || w0 == "P") && s1.size() >= 2 && (s1[0] == '>' || s1[0] == '$') &&
         is_nl(s1[1]);
}

// The words of a note number: its digits as a number, anything after them
// written as it is (a note "12а" keeps its letter).
std::string note_number(sv w0) {
  size_t n = 0;
  while (n < w0.size() && is_digit(w0[n])) ++n;
  // Both callers have checked that the word begins with a digit, so n is at least 1.
  std::string s = number_words(w0.substr(0, n));
  if (n < w0.size()) (s += ' ') += w0.substr(n);
  return s;
}

void write_parts(Walk& k, sv head, sv middle, sv tail) {
  k.write(head);
  k.write(middle);
  k.write(tail);
}

// A run of asterisks. False when the run matches no row.
bool asterisks(Walk& k, sv s0, size_t star) {
  size_t n = 0;
  while (star + n < s0.size() && s0[star + n] == '*') ++n;
  // Two or three asterisks that end the separator are left to the later rules; a single one there
  // is still read.
  if ((n == 2 || n == 3) && star + n >= s0.size()) return false;
  if (n >= 4 && star + 4 >= s0.size()) return false;
  static constexpr sv kCounts[] = {", звездичка"_cp, ", две звездички"_cp, ", три звездички"_cp,
                                   ", няколко звездички"_cp};
  // The caller passes the place of an asterisk, so n is at least 1 and the index runs from 0 to 3:
  // seven asterisks read as "няколко".
  std::string text(kCounts[std::min<size_t>(n, 4) - 1]);
  const size_t next = star + n;
  // Punctuation after the run already makes the pause, so "*." becomes ", звездичка." with nothing
  // added. Before a blank a comma is enough, and otherwise both are needed.
  if (next < s0.size() && ascii_punct.has(s0[next])) {
  } else if (next < s0.size() && s0[next] == ' ') {
    text += ",";
  } else {
    text += ", ";
  }
  write_parts(k, s0.substr(0, star), text, s0.substr(next));
  return true;
}

}  // namespace

// True means that the word was written together with its separator, and the caller must not read
// it again. The first rule that matches ends the work, so the order of the tests matters.
bool separator_rules(Walk& k) {
  const sv s0 = k.s(0), w0 = k.w(0);
  if (s0.empty()) return false;
  const bool digit_word = is_digit(w0.empty() ? 0 : w0[0]);
  if (const size_t p = s0.find("[*"); p != sv::npos) {
    // The mark must touch the number: "[*5" becomes "[бележка 5." and uses up the word.
    if (p + 2 == s0.size() && k.exists(1) && digit_word) {
      k.write(s0.substr(0, p));
      k.write("[бележка "_cp);
      k.write(note_number(w0));
      k.write(".");
      return true;
    }
    k.write(s0.substr(0, p));
    k.write("[бележка. "_cp);
    return false;
  }
  if (const size_t b = s0.find(']'); b != sv::npos && b + 1 < s0.size() && s0[b + 1] == '\r') {
    // A bracket before a line break ends a note just when a tab comes later in the separator or a
    // marker line follows.
    const bool note_end = s0.find('\t', b + 2) != sv::npos || marker_line(w0, k.s(1));
    // The check of the word before keeps the end of the note from being announced twice.
    if (note_end && k.exists(-3) && !ieq(k.w(-1), "бележката"_cp)) {
      write_parts(k, s0.substr(0, b), ", кр`ай на бележката.]"_cp, s0.substr(b + 1));
      return false;
    }
  }
  const size_t star = s0.find('*');
  // A lone asterisk right before a number is a note mark read with that number. The closing comma
  // is left out when the next separator starts with punctuation.
  if (star != sv::npos && star + 1 == s0.size() && k.exists(1) && digit_word) {
    const sv s1 = k.s(1);
    k.write(s0.substr(0, star));
    k.write(", звездичка "_cp);
    k.write(note_number(w0));
    if (s1.empty() || !ascii_punct.has(s1[0])) k.write(",");
    return true;
  }
  // Must come before asterisks, which would read the first of the three as a single "звездичка".
  if (s0.find("* * *") != sv::npos) {
    k.write(s0);
    return false;
  }
  if (star != sv::npos && asterisks(k, s0, star)) return false;
  if (const size_t p = s0.find('%'); p != sv::npos) {
    write_parts(k, s0.substr(0, p), " процента"_cp, s0.substr(p + 1));
    return false;
  }
  if (const size_t p = s0.find('\xB9'); p != sv::npos) {
    k.write(s0.substr(0, p));
    k.write("номер"_cp);
    // "№5" needs a blank after "номер", while "№ 5" already has one.
    if (p + 1 >= s0.size() || s0[p + 1] != ' ') k.write(" ");
    k.write(s0.substr(p + 1));
    return false;
  }
  if (const size_t p = s0.find('='); p != sv::npos) {
    // With the sign first there is nothing to part "равно" from the word before it.
    if (p == 0) k.write(" ");
    k.write(s0.substr(0, p));
    // The adjective agrees with a feminine subject, either "дължина" or "мярка за" and one more
    // word.
    const bool feminine =
        ieq(k.w(-1), "дължина"_cp) || (ieq(k.w(-3), "мярка"_cp) && ieq(k.w(-2), "за"_cp));
    k.write(feminine ? "равна на"_cp : "равно на"_cp);
    if (p + 1 >= s0.size() || s0[p + 1] != ' ') k.write(" ");
    k.write(s0.substr(p + 1));
    return false;
  }
  // Without a digit in the word before, the sign is left to the later rules.
  if (const size_t p = s0.find('\xB0'); p != sv::npos && has_digit(k.w(-1))) {
    k.write(s0.substr(0, p));
    if (s0 == "\xB0") k.write(" градуса "_cp);
    else if (p > 0 && s0[p - 1] == ' ') k.write("градуса"_cp);
    else k.write(" градуса"_cp);
    k.write(s0.substr(p + 1));
    // In "20 °С" the letter right after the sign is spoken as "целзий", so true is returned to use
    // it up.
    if (p + 1 == s0.size() && (w0 == "с"_cp || w0 == "С"_cp)) {
      k.write(" целзий"_cp);
      return true;
    }
    return false;
  }
  {
    size_t p = s0.find('\x92');
    if (p == sv::npos) p = s0.find('\'');
    // A quote means minutes just when the separator before the last word held a degree sign, as in
    // 42°30'.
    if (p != sv::npos && k.s(-1).find('\xB0') != sv::npos) {
      write_parts(k, s0.substr(0, p), " мин`ути"_cp, s0.substr(p + 1));
      return false;
    }
  }
  static constexpr sv kQuoteHyphen[] = {"\x93-", "\"-", "\x94-", "\xBB-", "\x9B-"};
  for (sv pair : kQuoteHyphen) {
    const size_t p = s0.find(pair);
    if (p == sv::npos) continue;
    const bool ends = p + 2 == s0.size();
    const bool asked = p > 0 && (s0[p - 1] == '?' || s0[p - 1] == '!');
    const bool small = !w0.empty() && ascii_lower.has(w0[0]);
    // The separator is kept whole when the pair ends it, "?" or "!" stands before the quote and no
    // small letter follows. Otherwise a bare hyphen replaces all of it.
    if (ends && asked && !small) k.write(s0);
    else k.write("-");
    return false;
  }
  k.write(s0);
  return false;
}

void latin_rules(Walk& k) {
  const sv w0 = k.w(0), s1 = k.s(1);
  // Tested first, since "A" has a reading of its own further down.
  if (k.exists(1) && marker_line(w0, s1)) {
    struct Marker {
      char letter;
      sv start, end;
    };
    static constexpr Marker kMarkers[] = {
        {'A', "\tНачало на анотацията."_cp, "\tКр`ай на анотацията."_cp},
        {'D', "\tНачало на посвещението."_cp, "\tКр`ай на посвещението."_cp},
        {'C', "\tНачало на цитата."_cp, "\tКр`ай на цитата."_cp},
        {'P', "\tНачало на стихотворение."_cp, "\tКр`ай на стихотворението."_cp},
    };
    for (const Marker& m : kMarkers)
      if (w0[0] == m.letter) k.write(s1[0] == '>' ? m.start : m.end);
    // The sign is dropped and the rest, from the line break on, is carried over as the separator.
    k.carry_separator(s1.substr(1));
    return;
  }
  if (w0 == "A") return k.write(starts(s1, ' ') ? "А"_cp : "`А"_cp);
  if (latin_one_rules(k)) return;
  const sv w1 = k.w(1), s2 = k.s(2);
  // Each letter may hold its full stop or leave it to the next separator, so all four spellings
  // match.
  const bool p = ieq(w0, "P.") || (ieq(w0, "P") && starts(s1, '.'));
  const bool s = k.exists(1) && (ieq(w1, "S.") || (ieq(w1, "S") && starts(s2, '.')));
  if (p && s) {
    // When the stop after "S" is in the separator it will come from there, so the word is written
    // without one.
    k.write(starts(s2, '.') ? "послепис"_cp : "послепис."_cp);
    k.skip = 1;
    return;
  }
  k.write(w0);
}

// The same test that latin_rules makes, so the two agree on what a marker line is.
bool is_marker_line(const Walk& k) { return k.exists(1) && marker_line(k.w(0), k.s(1)); }

}  // namespace wb::reading
