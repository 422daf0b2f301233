// The glued-punctuation printers: a dash glued to the previous or the next
// word, and a small letter after the end of a sentence (on the same line,
// after a line break, or at the start of the next subtitle).
#include <cstring>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/list_tables.h"
#include "foundation/list_store_types.h"
#include "foundation/text_sentence.h"
#include "morphology/context_patterns.h"
#include "pipeline/checks/check_words.h"
#include "pipeline/checks/punctuation_block.h"
#include "pipeline/reports/reports_after.h"
#include "text/cp1251.h"

namespace wb {

using namespace punct;

namespace {

// Finds dashes glued to a word and small letters after a sentence end by looking at the separators
// around the words. Separator i is the text between word i - 1 and word i, so a dash at its start
// is glued to the earlier word and a dash at its end to the later one. Each printer opens a
// section under its heading, walks the words of the pass, writes fault and suggestions for a hit
// and marks the place. The printers that measure a mark back from a word's start call whole first,
// since a cut separator no longer ends at its word.
constexpr int kRomanList = list_tables::b_list_row("b_audio_replace_roman");

bool blank_or_tab(char ch) { return ch == ' ' || ch == '\t'; }

// Quotes and brackets that may stand between a dash and a word.
bool quote_or_bracket(char ch) {
  return std::string_view("\"\xAB\xBB{}()[]\x84\x91\x92\x93\x94").find(ch) != std::string_view::npos;
}

std::string s(std::string_view v) { return std::string(v); }
std::string ch1(char ch) { return std::string(1, ch); }

// A separator whose end must be the bytes before its word: false (and the
// separator noted) when the stored text is cut.
inline bool whole(PunctuationPass& p, long i) {
  if (p.whole(i)) return true;
  p.note_cut(i);
  return false;
}

// Marks `length` bytes from the start of word i (its separator follows it).
void mark_from_word(PunctuationPass& p, long i, long length) {
  // The length was added up from the stored word, so a word that fills kTokenTextMax gets no mark.
  // The cut is noted under i + 1, the separator after the word.
  if (long(p.word(i).size()) >= kTokenTextMax) {
    p.note_cut(i + 1);
    return;
  }
  p.mark(p.offset(i), length, true);
}

// The previous word ends in a capital (an abbreviation in capitals).
bool after_capital(const PunctuationPass& p, long i) {
  // Word 0 has no word before it; without this test the index would be -1.
  if (i == 0) return false;
  const std::string_view prev = p.word(i - 1);
  return !prev.empty() && ascii_upper.has(prev.back());
}

// Fault and suggestion of a small letter at the start of word k, with the
// rest of its line (at most two more words).
void small_letter_line(PunctuationPass& p, FindingSection& f, long k) {
  const std::string w = s(p.word(k));
  const std::string cap = first_upper(w);
  const long n1 = k + 1, n2 = k + 2;
  const std::string_view s1 = n1 < p.size() ? p.separator(n1) : std::string_view();
  if (n1 >= p.size() || has(s1, '\r')) {
    // A word that ends its line takes only the first separator byte with it: before ".\r" the word
    // "дойде" prints as "дойде." with "Дойде." suggested. A line break is left out, so the finding
    // stays on one line.
    if (s1.empty() || s1[0] == '\r')
      f.line(w, " -> " + cap);
    else
      f.line(w + ch1(s1[0]), " -> " + cap + ch1(s1[0]));
    return;
  }
  const std::string rest1 = s(s1) + s(p.word(n1));
  if (n2 >= p.size() || has(p.separator(n2), '\r')) {
    f.line(w + rest1, " -> " + cap + rest1);
    return;
  }
  const std::string rest2 = rest1 + s(p.separator(n2)) + s(p.word(n2));
  // For "той каза, че" rest1 is " каза" and rest2 is " каза, че", so the suggestion reads "Той
  // каза, че".
  f.line(w + rest2, " -> " + cap + rest2);
}

}  // namespace

// Catches "дума- друга", where the separator is "- ". It reads only the start of the separator, so
// a cut at the far end does not matter.
void print_slepen_before(PunctuationPass& p, std::u16string_view heading, char ch) {
  FindingSection f(p, std::u16string(heading));
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i);
    if (sep.size() < 2 || sep[0] != ch || !blank_or_tab(sep[1])) continue;
    const std::string prev = s(p.word(i - 1));
    const std::string fault = prev + s(sep.substr(0, 2));
    f.line(fault, " -> " + prev + " \x97  |  " + prev + " ");
    // The line is already written, so an overlong word loses only its mark. For "дума- " the mark
    // is 4 + 2 = 6 bytes.
    mark_from_word(p, i - 1, long(fault.size()));
  }
}

void print_slepen_before2(PunctuationPass& p, std::u16string_view heading, char ch) {
  FindingSection f(p, std::u16string(heading));
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i);
    if (sep.size() < 3 || sep[1] != ch || !blank_or_tab(sep[2])) continue;
    const std::string prev = s(p.word(i - 1));
    bool opening = quote_or_bracket(sep[0]) && sep[0] != '}';
    // A closing brace depends on what it closes: digits alone, as in "{12}- ", are passed over,
    // while "{дума}- " is reported. The opening brace is sought at the end of the separator before
    // the word.
    if (sep[0] == '}') {
      const std::string_view before = p.separator(i - 1);
      opening = !(IsDigitsOnly(prev.c_str()) && !before.empty() && before.back() == '{');
    }
    if (!opening) continue;
    f.line(prev + s(sep.substr(0, 3)), " -> " + prev + ch1(sep[0]) + " \x97  |  " + prev + ch1(sep[0]) + " ");
    p.mark_in_separator(i, 0, 2, true);
  }
}

void print_slepen_next(PunctuationPass& p, std::u16string_view heading, char ch) {
  FindingSection f(p, std::u16string(heading));
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i);
    const size_t n = sep.size();
    if (!whole(p, i) || n < 2 || sep[n - 1] != ch || !blank_or_tab(sep[n - 2])) continue;
    const std::string w = s(p.word(i));
    const std::string fault = ch1(sep[n - 2]) + ch1(ch) + w;
    // A plain hyphen is replaced by the long dash; another mark keeps its own byte and gains a
    // blank.
    if (ch == '-')
      f.line(fault, " ->  \x97 " + w + " (mdash) |  " + w);
    else
      f.line(fault, " ->  " + ch1(ch) + " " + w + " |  " + w);
    p.mark(p.offset(i) - 2, 2, true);
  }
}

void print_slepen_next2(PunctuationPass& p, std::u16string_view heading, char ch) {
  FindingSection f(p, std::u16string(heading));
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i);
    const size_t n = sep.size();
    if (!whole(p, i) || n < 3 || sep[n - 2] != ch || !blank_or_tab(sep[n - 3]) ||
        !quote_or_bracket(sep[n - 1]))
      continue;
    const std::string w = s(p.word(i));
    const std::string q = ch1(sep[n - 1]);
    // Shows a blank even when sep[n - 3] is a tab, so the printed fault can differ from the text
    // by that byte.
    const std::string fault = " " + ch1(ch) + q + w;
    if (ch == '-')
      f.line(fault, " ->  \x97 " + q + w + " (mdash) |  " + w);
    else if (ch == '\x96')
      f.line(fault, " ->  \x97 " + q + w + " (mdash) |  " + w + "|  " + q + w);
    else
      f.line(fault, " ->  " + ch1(ch) + " " + q + w + " |  " + q + w);
    p.mark(p.offset(i) - 3, 3, true);
  }
}

void print_punct_space_small_letter(PunctuationPass& p, std::u16string_view heading, char ch) {
  FindingSection f(p, std::u16string(heading));
  for (long i = p.from(); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i), w = p.word(i);
    const size_t n = sep.size();
    if (!whole(p, i) || n < 2 || sep[n - 2] != ch || sep[n - 1] != ' ') continue;
    // Two or more stops do not count as a sentence end here: in "... " n is 4 and sep[1] is a
    // stop, so the word may stay small.
    if (ch == '.' && n >= 3 && sep[n - 3] == '.') continue;
    if (i > 0) {
      if (after_capital(p, i)) continue;
      const bool v = same_word(p.word(i - 1), "в"_cp);
      // After "в." these abbreviations are rightly small, as in "в. пр.Хр.", so no new sentence is
      // assumed.
      if (v && iz2(&p.token(i), "пр.Хр.|сл.Хр.|пр.н.е.|сл.н.е."_cp.data())) continue;
      // Looks for a Roman number before "в.". In "XIX-XX в. беше" two_back starts as "XIX-XX", is
      // cut after the hyphen to "XX", and the word is passed over if kRomanList holds that.
      if (i >= 2 && p.word(i - 1) == "в"_cp && white_only_plus(p.token(i - 1).separator)) {
        std::string two_back = s(p.word(i - 2));
        const size_t hyphen = two_back.find('-');
        if (hyphen != std::string::npos) two_back = two_back.substr(hyphen + 1);
        if (punct::find_b(kRomanList, two_back)) continue;
      }
    }
    if (w.empty() || !ascii_lower.has(w[0])) continue;
    const std::string word = s(w), rest = word.substr(1), up = ch1(cp1251::to_upper(w[0]));
    const std::string mark = ch1(ch);
    if (ch == '.')
      f.line(mark + " " + word, " -> " + mark + " " + up + rest + " |  " + word + " | , " + word + " | " +
                                    mark + " \x97 " + word);
    else
      f.line(mark + " " + word, " -> " + mark + " " + up + rest + " |  " + word + " | " + mark + " \x97 " + word);
    // Three bytes: the punctuation mark, the blank and the small letter.
    p.mark(p.offset(i) - 2, 3, true);
  }
}

void print_punct_nl_small_letter(PunctuationPass& p) {
  FindingSection f(p, u"<край на изречение><нов ред><малка буква>");
  for (long i = p.from(); i < p.to(); ++i) {
    const std::string_view w = p.word(i);
    if (!whole(p, i) || !IsEndOfSentenceNewLine(p.token(i).separator) || after_capital(p, i)) continue;
    if (w.empty() || !ascii_lower.has(w[0])) continue;
    small_letter_line(p, f, i);
    p.mark(p.offset(i) - 2, 3, true);
  }
}

void print_subt_punct_space_small_letter(PunctuationPass& p, std::u16string_view heading, char ch) {
  if (!gl_fg_subtitle) return;
  FindingSection f(p, std::u16string(heading));
  for (long i = p.from(); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i);
    const size_t n = sep.size();
    if (n < 2 || sep[0] != ch) continue;
    if (ch == '.' && n >= 3 && sep[1] == '.') continue;
    if (after_capital(p, i)) continue;
    LineBreakInfo info;
    GetEmptyInfo(&info, p.token(i).separator);
    // Two line breaks followed by " --> " two separators later fix the layout: word i is the
    // subtitle number, i + 1 and i + 2 are the times, and i + 3 opens the text. The size test must
    // come before separator(i + 2) is read.
    if (info.cr_count != 2 || i + 4 >= p.size() || p.separator(i + 2) != " --> ") continue;
    const long k = i + 3;
    // Jumps even when nothing gets reported, so the separators around the number and the times are
    // not tried as sentence ends. The loop goes on at k + 1.
    i = k;
    const std::string_view ks = p.separator(k), kw = p.word(k);
    // A '<' right before the word makes it a tag name, like the i of "<i>", and not the first word
    // of the sentence.
    if ((!ks.empty() && ks.back() == '<') || kw.empty() || !ascii_lower.has(kw[0])) continue;
    small_letter_line(p, f, k);
    p.mark(p.offset(k), 1, true);
  }
}

}  // namespace wb
