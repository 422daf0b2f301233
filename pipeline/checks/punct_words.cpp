// Word typography checks: repeated words, the prepositions в/във and
// с/със, a blank before a full stop, two full stops, wrong capitals inside
// a word, Bulgarian words typed in Latin look-alikes, and proper names in
// small letters.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/list_tables.h"
#include "morphology/word_forms.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "pipeline/checks/check_words.h"
#include "pipeline/checks/punctuation_block.h"
#include "spelling/bg_verdict.h"
#include "text/cp1251.h"

namespace wb::punct_checks {

using namespace punct;

namespace {

// Checks single words and pairs of neighbours for typing faults, and offers corrections. Most
// checks compare word i with word i - 1 and the separator between them, write a line with the
// suggestions and mark the bytes in the text; two_full_stops gives one total instead, and
// latin_lookalike writes lines without marks. The four preposition checks form two opposite pairs:
// v_to_vav and vav_to_v share kVF and spoken_with_v, s_to_sas and sas_to_s share kSZ and
// spoken_with_s. A change to one of these helpers therefore moves both directions of its pair,
// which keeps them from contradicting each other.
std::string s(std::string_view v) { return std::string(v); }

// Light-red mark on the last letter of the first of two words joined by
// one blank, when the separator between them starts a line.
long break_mark(std::string_view first, std::string_view sep) {
  // The result is an index into the printed line, which must begin with `first`: "със" gives 2. It
  // is -1 when no line starts between the words.
  return begins_with_break(sep) ? long(first.size()) - 1 : -1;
}

// Words that stand doubled on purpose.
constexpr std::string_view kDoubled[] = {
    "000"_cp, "ни"_cp, "св."_cp, "си"_cp, "им"_cp, "ми"_cp, "му"_cp, "те"_cp, "ти"_cp,
    "Би"_cp,  "Ес"_cp, "Ен"_cp,  "Бора"_cp, "Паго"_cp, "Хумберт"_cp, "Дуран"_cp};

bool begins_with_any(std::string_view w, std::string_view firsts) {
  return !w.empty() && firsts.find(w[0]) != std::string_view::npos;
}

// Two breaks in a row leave an empty line, so a number after them does not belong to the
// preposition before it.
bool two_crs(std::string_view sep) { return sep.size() >= 2 && sep[0] == '\r' && sep[1] == '\r'; }

// A number spoken with a leading "с" (седем, седемнайсет, сто ...).
bool spoken_with_s(std::string_view w) {
  if (w.empty() || !ascii_digit.has(w[0])) return false;
  // A leading 7 is enough whatever follows, as 7, 70 and 700 are седем, седемдесет and
  // седемстотин.
  if (w[0] == '7') return true;
  uint64_t n = 0;
  for (char ch : w) {
    if (!ascii_digit.has(ch)) break;
    n = n * 10 + uint64_t(ch - '0');
    // Stops long digit strings before n can overflow. The limit lies above the ranges tested
    // below, so a number that reaches it gives false.
    if (n > 10'000'000'000ULL) break;
  }
  // The digits before the first other character decide: "100-те" gives 100 and is true, "20" is
  // false. The higher ranges are the thousands and millions that also begin with "сто".
  return n == 17 || (n >= 100 && n < 200) || (n >= 100'000 && n < 200'000) ||
         (n >= 100'000'000 && n < 200'000'000);
}

// A number spoken with a leading "в": the ordinal of 2 (2-ри, 2-ра, 2-рото
// for втори, втора, второто); its cardinal два and every other number
// begin otherwise.
bool spoken_with_v(std::string_view w) {
  if (w.size() < 2 || w[0] != '2') return false;
  // Drops the 2 and a hyphen if there is one, so "2-ри" and "2ри" both leave "ри". "20" leaves "0"
  // and "2-" leaves nothing; both give false.
  w.remove_prefix(w[1] == '-' ? 2 : 1);
  return !w.empty() && (w[0] == "р"_cp[0] || w[0] == "Р"_cp[0]);
}

// Shared output of the four preposition checks; i must be at least 1. The line joins the two words
// with one blank whatever the separator holds, so a line break does not split it.
void preposition_line(PunctuationPass& p, FindingSection& f, long i, const std::string& sugg) {
  const std::string prev = s(p.word(i - 1)), w = s(p.word(i));
  f.line(prev + " " + w, sugg, break_mark(prev, p.separator(i)));
  // Runs from the preposition to the first letter of the next word, the letter that decides the
  // form: "в вода" has offsets 0 and 2, so 3 bytes.
  p.mark(p.offset(i - 1), p.offset(i) + 1 - p.offset(i - 1), true);
}

// Latin letters are included because a foreign word is also judged by its first letter.
const std::string_view kVF = "вВфФvVfF"_cp;
const std::string_view kSZ = "сСзЗsSzZ"_cp;

// Latin letters with a Cyrillic look-alike.
bool latin_word_only(std::string_view w) {
  // Accepts every Latin letter, with or without a look-alike. An empty word passes too, which
  // matters to callers that test a neighbour.
  for (char ch : w)
    if (!ascii_latin.has(ch) && ch != '-' && ch != '\'') return false;
  return true;
}

// Matches one of these capitals standing alone right before '>' or '$', such as "P>".
// latin_lookalike neither reports it nor counts it as a Latin neighbour.
bool block_marker(const PunctuationPass& p, long i) {
  const std::string_view w = p.word(i), next = p.separator(i + 1);
  return w.size() == 1 && std::string_view("ACDEFILMPST").find(w[0]) != std::string_view::npos &&
         !next.empty() && (next[0] == '>' || next[0] == '$');
}

constexpr int kPrepositions = list_tables::b_list_row("b_bulgarian_comma1");

// A word of the spelling list or of the word-form dictionary.
bool bulgarian_word(const std::string& w) {
  // Both sources are asked for the word as typed and in small letters, so "ВОДА" can be found
  // through "вода".
  static constexpr int kBulgarian = list_tables::b_list_row("b_bulgarian");
  return in_list(kBulgarian, w) || in_list(kBulgarian, lower(w)) || find_word_form(w.c_str()) ||
         find_word_form(lower(w).c_str());
}

// Reads w[i + 1], so the caller must keep i + 1 inside the word. Both letters must be of the same
// alphabet.
bool small_then_capital(std::string_view w, size_t i) {
  return (ascii_cyrillic_lower.has(w[i]) && ascii_cyrillic_upper.has(w[i + 1])) ||
         (ascii_latin_lower.has(w[i]) && ascii_latin_upper.has(w[i + 1]));
}

}  // namespace

void repeated_word(PunctuationPass& p) {
  FindingSection f(p, u"повторение на дума");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view w = p.word(i), prev = p.word(i - 1), sep = p.separator(i);
    if (w.empty() || !same_word(w, prev) || !blank_only(sep)) continue;
    if (exactly_one_of(w, kDoubled) || same_word(w, "клин"_cp)) continue;
    // In "може би би" the second "би" can begin a verb form, so the pair is no slip. The word two
    // back is read only from i = 2 on.
    if (i >= 2 && w == "би"_cp && p.word(i - 2) == "може"_cp) continue;
    const std::string a = s(prev), b = s(w);
    std::string sugg;
    if (a[0] == "и"_cp[0])
      sugg = std::string(" -> и й | й и | "_cp) + b + " | " + a + ", " + b;
    else if (a[0] == "И"_cp[0])
      sugg = std::string(" -> И й | "_cp) + b + " | " + a + ", " + b;
    else
      sugg = " -> " + b + " | " + a + ", " + b;
    f.line(a + " " + b, sugg, break_mark(a, sep));
    // Covers both words and what lies between: "да да" has offsets 0 and 3, so 3 + 2 - 0 = 5
    // bytes.
    p.mark(p.offset(i - 1), p.offset(i) + long(w.size()) - p.offset(i - 1), true);
  }
}

void v_to_vav(PunctuationPass& p) {
  FindingSection f(p, u"в -> във");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view w = p.word(i);
    if (w.empty() || !same_word(p.word(i - 1), "в"_cp)) continue;
    if (ascii_digit.has(w[0])) {
      // Before a number only an empty line breaks the pair; the other separators are let through,
      // unlike in the branch for words.
      if (!spoken_with_v(w) || two_crs(p.separator(i))) continue;
    } else if (!blank_only(p.separator(i)) || !begins_with_any(w, kVF)) {
      continue;
    }
    // Keeps the typed letter and adds the rest, so "В" becomes "Във" and "в" becomes "във".
    preposition_line(p, f, i, " -> " + s(p.word(i - 1)) + std::string("ъв "_cp) + s(w));
  }
}

void vav_to_v(PunctuationPass& p) {
  FindingSection f(p, u"във -> в");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view w = p.word(i), sep = p.separator(i);
    if (w.empty() || !same_word(p.word(i - 1), "във"_cp)) continue;
    // Numbers that rightly take "във", such as "2-ри", stop here. Others, such as 5, go on to the
    // blank test and are reported as "в 5".
    if (ascii_digit.has(w[0]) && (spoken_with_v(w) || two_crs(sep))) continue;
    if (!blank_only(sep) || begins_with_any(w, kVF)) continue;
    // Takes the first letter of the typed preposition, so "Във града" gives "В града".
    preposition_line(p, f, i, " -> " + std::string(1, p.word(i - 1)[0]) + " " + s(w));
  }
}

void s_to_sas(PunctuationPass& p) {
  FindingSection f(p, u"с -> със");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view w = p.word(i), sep = p.separator(i);
    if (w.empty() || !same_word(p.word(i - 1), "с"_cp)) continue;
    if (ascii_digit.has(w[0])) {
      // "с 17" goes through and gets "със 17"; "с 20" is left alone.
      if (!spoken_with_s(w) || two_crs(sep)) continue;
    } else if (!blank_only(sep) || !begins_with_any(w, kSZ)) {
      continue;
    }
    preposition_line(p, f, i, " -> " + s(p.word(i - 1)) + std::string("ъс "_cp) + s(w));
  }
}

void sas_to_s(PunctuationPass& p) {
  FindingSection f(p, u"със -> с");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view w = p.word(i), sep = p.separator(i);
    if (w.empty() || !same_word(p.word(i - 1), "със"_cp)) continue;
    if (ascii_digit.has(w[0]) && (spoken_with_s(w) || two_crs(sep))) continue;
    // "или" is exempt because the full form is right in "със или без".
    if (!blank_only(sep) || begins_with_any(w, kSZ) || same_word(w, "или"_cp)) continue;
    preposition_line(p, f, i, " -> " + std::string(1, p.word(i - 1)[0]) + " " + s(w));
  }
}

void blank_full_stop(PunctuationPass& p) {
  FindingSection f(p, u"<интервал><точка>");
  for (long i = p.from(); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i);
    // Only a single stop counts: a second one right after it, as in " ..", is left to other
    // checks.
    if (sep.size() < 2 || sep[0] != ' ' || sep[1] != '.' || (sep.size() > 2 && sep[2] == '.')) continue;
    const std::string prev = i > 0 ? s(p.word(i - 1)) : std::string();
    // Adds the word before the last for context when both stand on one line: "на дома ." is shown
    // whole, with "на дома." suggested. Otherwise the last word stands alone, or nothing at all
    // when i is 0.
    if (i >= 3 && !prev.empty() && !p.separator(i - 1).empty() && !p.word(i - 2).empty() &&
        !has(p.separator(i - 1), '\r')) {
      const std::string head = s(p.word(i - 2)) + s(p.separator(i - 1)) + prev;
      f.line(head + " .", " -> " + head + ".");
    } else {
      f.line(prev + " .", " -> " + prev + ".");
    }
    p.mark_in_separator(i, 0, 2, true);
  }
}

void two_full_stops(PunctuationPass& p) {
  unsigned n = 0;
  for (long i = p.from(); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i);
    const size_t q = sep.find("..");
    if (q == std::string_view::npos) continue;
    // The stop that ends the word makes three with these two: "т.н." followed by ".." reads as
    // three dots.
    if (q == 0 && i >= 1 && !p.word(i - 1).empty() && p.word(i - 1).back() == '.') continue;
    if (q + 2 < sep.size() && sep[q + 2] == '.') continue;
    ++n;
    // Marks from the start of the separator to the end of the pair, so " .." has q = 1 and a mark
    // of 3 bytes.
    p.mark_in_separator(i, 0, long(q) + 2, true);
  }
  p.counted(u"<точка><точка>", n, colour::kCount, "..", " -> . (one dot) | \x85 (three dots)");
}

void small_before_capital(PunctuationPass& p) {
  FindingSection f(p, u"<малка буква><главна буква>");
  for (long i = p.from(); i < p.to(); ++i) {
    const std::string_view w = p.word(i);
    if (w.size() < 2 || w.size() > 63) continue;
    for (size_t k = 0; k + 1 < w.size(); ++k) {
      // Bulgarian letters only: a capital inside a Latin word is a name
      // of a product or a program ("JavaScript", "OpenPGP").
      const bool bulgarian = ascii_cyrillic_lower.has(w[k]) && ascii_cyrillic_upper.has(w[k + 1]);
      // A small letter right after a hyphen is not taken as the start of a pair; the scan goes on
      // with the rest of the word.
      if (!bulgarian || (k > 0 && w[k - 1] == '-')) continue;
      f.line(w, " -> " + lower(w) + " | " + upper(w) + " | " + capitalised(w));
      p.mark(p.offset(i), long(w.size()), true);
      // One finding per word, however many such pairs it holds.
      break;
    }
  }
}

void capitals_before_small(PunctuationPass& p) {
  FindingSection f(p, u"<главни букви><малка буква>");
  for (long i = p.from(); i < p.to(); ++i) {
    const std::string_view w = p.word(i);
    if (w.size() < 2 || w.size() > 63) continue;
    bool mixed = false;
    // A word with a small letter before a capital is left out altogether, so a Bulgarian one is
    // not reported here and by small_before_capital as well.
    for (size_t k = 0; k + 1 < w.size() && !mixed; ++k) mixed = small_then_capital(w, k);
    if (mixed) continue;
    // Needs two capitals and a small letter in a row: "МОсква" matches at k = 0, while the hyphen
    // in "САЩ-а" breaks the run.
    for (size_t k = 0; k + 2 < w.size(); ++k) {
      const bool bg = ascii_cyrillic_upper.has(w[k]) && ascii_cyrillic_upper.has(w[k + 1]) &&
                      ascii_cyrillic_lower.has(w[k + 2]);
      const bool latin = ascii_latin_upper.has(w[k]) && ascii_latin_upper.has(w[k + 1]) &&
                         ascii_latin_lower.has(w[k + 2]);
      if (!bg && !latin) continue;
      f.line(w, " -> " + capitalised(w) + " | " + lower(w) + " | " + upper(w));
      p.mark(p.offset(i), long(w.size()), true);
      break;
    }
  }
}

void latin_lookalike(PunctuationPass& p) {
  FindingSection f(p, u"потенциална българска дума с латински букви");
  for (long i = p.from(); i < p.to(); ++i) {
    const std::string_view w = p.word(i);
    if (w.empty() || w == "n" || !latin_word_only(w) || block_marker(p, i)) continue;
    // Only the first of Latin words in a row, whatever empty words and
    // "n" stand between them.
    long before = i - 1;
    while (before >= 0 && (p.word(before).empty() || p.word(before) == "n")) --before;
    // Declares how far back the verdict looked, before the next test can leave the loop. The walk
    // may end at -1, hence the max.
    p.reads(std::max(before, 0L));
    if (before >= 0 && latin_word_only(p.word(before)) && !block_marker(p, before)) continue;
    const std::string_view next = p.word(i + 1);
    // With the test above, this leaves only a word without a Latin neighbour: in "CMEX KOMA"
    // neither word is reported. An empty next word counts as Latin here.
    if (latin_word_only(next) && !block_marker(p, i + 1)) continue;
    if (same_word(w, "bueno") || same_word(w, "year") || same_word(w, "book") || w == "XX") continue;
    if (same_word(w, "i")) {
      f.line(w, " -> no suggestions");
      continue;
    }
    std::string converted;
    for (char ch : w) {
      const char c = latin_lookalike_to_cyrillic(ch);
      // A letter that comes back unchanged has no look-alike. Leaving early makes `converted`
      // shorter than w, and the length test below then rejects the word.
      if (c == ch) break;
      converted += c;
    }
    if (converted.size() != w.size()) continue;
    // Only a Bulgarian word in disguise: "HTTP" reads "НТТР", no word.
    if (!bulgarian_word(converted)) continue;
    f.line(w, " -> " + converted);
  }
}

void proper_name_small(PunctuationPass& p) {
  FindingSection f(p, u"собствено име с малка буква");
  // The keys are views of the words' text and not copies, so that text must stay in place while
  // the loop runs.
  std::unordered_map<std::string_view, bool> proper;  // each distinct word asked once
  for (long i = p.from(); i < p.to(); ++i) {
    const std::string_view w = p.word(i);
    if (w.size() < 2 || w.size() > 63 || !ascii_cyrillic_lower.has(w[0])) continue;
    if (w.substr(0, 2) == "д'"_cp || same_word(w, "паспал"_cp)) continue;
    auto [known, fresh] = proper.try_emplace(w, false);
    // Runs only when try_emplace has just added the word; a repeat reuses the stored answer, and
    // the false put in first is overwritten at once.
    if (fresh) known->second = IsTypeProperOnly(s(w).c_str()) != 0;
    if (!known->second) continue;
    // A name used as the attribute of the noun after it is written small: a
    // language ("суахили пословица"), "интернет страница"; after a
    // preposition it is the preposition's object ("в германия").
    if (i + 1 < p.size() && blank_only(p.separator(i + 1)) && !capital(p.word(i + 1)) &&
        IsOnlyAsciiType(cword(p, i + 1), ascii_noun) && !(i > 0 && p.listed(kPrepositions, i - 1)))
      continue;
    // Reached when no small noun follows after a blank, or when a listed preposition stands before
    // the name. So "суахили пословица" is passed over, and "в германия" gets "Германия".
    f.line(w, " -> " + capitalised(w));
    p.mark(p.offset(i), 1, true);
  }
}

}  // namespace wb::punct_checks
