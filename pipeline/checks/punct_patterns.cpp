// The separator pattern table: every pattern that occurs in a separator is
// reported with the number of separators that hold it and a suggestion,
// and marked in the source pane. The glued-punctuation printers run at
// their places between the rows.
#include <cstring>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "foundation/pane_output.h"
#include "pipeline/checks/punctuation_block.h"
#include "pipeline/run/report_list.h"
#include "pipeline/reports/reports_after.h"
#include "platform/rich_pane.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace c = colour;
using W = PatternWhen;
using M = PatternMark;

namespace {

void nl_small_letter(PunctuationPass& pass, std::u16string_view, char) {
  // Adapts a printer that takes only the pass to the row signature; the heading and the character
  // are ignored.
  print_punct_nl_small_letter(pass);
}

constexpr std::string_view kDotsSuggestion = " -> … (многоточие) | ... (три точки)"_cp;
// An empty suggestion is not printed as such: print_pattern() puts " -> no suggestions" in its
// place.
constexpr std::string_view kNone = {};
// Passed to counted() with each pattern row's count.
constexpr c::Colour kPatternCount = 0xFE0000;

// The rows in call order. A new pattern is one more row.
constexpr SeparatorPattern kPatterns[] = {
    {u"<интервал><n-тире><интервал>", " – "_cp,
     " -> – (ndash) |  —  (space+mdash+space) | - (dash) |  (remove) |   (space)"_cp},
    {u"три или повече интервала", "   ", " ->   (space) |  (no space) | \t (tab)"},
    {u"два интервала", "  ", " ->   (space) |  (no space) | \t (tab)"},
    {u"<интервал><табулация>", " \t", " ->   (space) | \t (tab) |  (no space)"},
    {u"<табулация><интервал>", "\t ", " ->   (space) | \t (tab) |  (no space)"},
    {u"<интервал><запетая>", " ,", " -> ,  (comma+space) |   (space) | , (comma)"},
    {u"<интервал><въпросителен>", " ?", " -> ? (question mark) | ?  (question mark+space)"},
    {u"<интервал><удивителен>", " !", " -> ! (exclamation mark) | !  (exclamation mark+space)"},
    {u"<интервал><двоеточие>", " :", " -> : (colon) | :  (colon+space)"},
    {u"<интервал><точка и запетая>", " ;", " -> ; (semicolon) | ;  (semicolon+space)"},
    {u"<интервал><дясна скоба>", " )", " -> ) (bracket) | )  (bracket+space)"},
    {u"<интервал><затваряща кавичка> 0x94", " ”"_cp, " -> ” (quote) | ”  (quote+space)"_cp},
    {u"<интервал><кавичка><запетая>", " \",", " -> \", (remove space)"},
    {u"<интервал><кавичка><точка>", " \".", " -> \". (remove space)"},
    {u"<запетая><интервал><точка>", ", .", " -> , (comma) | . (dot) | ,  (comma+space) | .  (dot+space)"},
    {u"<интервал><кавичка><интервал>", " \" ", " -> \"  (\"+space) |  \" (space+\") |   (space)"},
    {u"<интервал><кавичка><интервал>", " ' ", " -> '  ('+space) |  ' (space+') |   (space)"},
    {u"<лява скоба><интервал>", "( ", kNone},
    {u"<отваряща кавичка><интервал> 0x84", "„ "_cp, " -> „ (quote) |  „ (space+quote)"_cp},
    {u"<многоточие><точка>", "…."_cp, " -> … (многоточие)"_cp},
    {u"пет или повече многоточия", "……………"_cp, " -> … (многоточие)"_cp},
    {u"четири многоточия", "…………"_cp, " -> … (многоточие)"_cp},
    {u"три многоточия", "………"_cp, " -> … (многоточие)"_cp},
    {u"<многоточие><многоточие>", "……"_cp, " -> … (многоточие)"_cp},
    {u"<точка><многоточие>", ".…"_cp, " -> … (многоточие) | . (точка)"_cp},
    {u"петнайсет или повече точки", "...............", kDotsSuggestion},
    {u"четиринайсет точки", "..............", kDotsSuggestion},
    {u"тринайсет точки", ".............", kDotsSuggestion},
    {u"дванайсет точки", "............", kDotsSuggestion},
    {u"единайсет точки", "...........", kDotsSuggestion},
    {u"десет точки", "..........", kDotsSuggestion},
    {u"девет точки", ".........", kDotsSuggestion},
    {u"осем точки", "........", kDotsSuggestion},
    {u"седем точки", ".......", kDotsSuggestion},
    {u"шест точки", "......", kDotsSuggestion},
    {u"пет точки", ".....", kDotsSuggestion},
    {u"четири точки", "....", kDotsSuggestion},
    {u"три точки вместо многоточие", "...", " -> … (многоточие)"_cp, W::not_subtitle, M::none},
    {u"<точка><запетая>", ".,", " -> . (dot) | , (comma) | ,  (comma+space) | .  (dot+space)"},
    {u"<точка><черта>", "._", " -> _. | .  (dot+space) | . (dot)"},
    {u"<точка><двоеточие>", ".:", " -> . (dot) | :"},
    {u"<двоеточие><точка>", ":.", " -> : | . (dot)"},
    {u"<запетая><тире>", ",-", " -> ,  | , |  - | -"},
    {u"<точка><тире>", ".-",
     " -> .  | . |  - | - | — (mdash) |  —  (space+mdash+space) | —  (mdash+space) | . — "
     "(dot+space+mdash |  — (space+mdash"_cp},
    {u"<запетая><n-тире>", ",–"_cp, " -> ,  | , |  – | –"_cp},
    {u"<точка><n-тире>", ".–"_cp, " -> .  | . |  – | –"_cp},
    {u"<запетая><m-тире>", ",—"_cp, " -> , — | . — "_cp},
    {u"<точка><m-тире>", ".—"_cp, " -> . — | . —  | . (dot)"_cp},
    {u"<въпросителен><m-тире>", "?—"_cp, " -> ? — | ? —  | . (dot)"_cp},
    {u"<удивителен><m-тире>", "!—"_cp, " -> ! — | ! —  | . (dot)"_cp},
    {u"<m-тире><запетая>", "—,"_cp, " -> — | ,"_cp},
    {u"<m-тире><точка>", "—."_cp, " -> — | ."_cp},
    {u"<m-тире><въпросителен>", "—?"_cp, " -> — | ?"_cp},
    {u"<m-тире><удивителен>", "—!"_cp, " -> — | !"_cp},
    {u"<точка><въпросителен>", ".?", " -> ? | ."},
    {u"<точка><удивителен>", ".!", " -> ! | ."},
    {u"<въпросителен><точка>", "?.", " -> ? | ."},
    {u"<удивителен><точка>", "!.", " -> ! | ."},
    {u"<запетая><въпросителен>", ",?", " -> ? | ,"},
    {u"<запетая><удивителен>", ",!", " -> ! | ,"},
    {u"<въпросителен><запетая>", "?,", " -> ? | ,"},
    {u"<удивителен><запетая>", "!,", " -> ! | ,"},
    {u"<запетая><двоеточие>", ",:", " -> ,  (comma+space) | , (comma) | :  (colon+space) | : (colon)"},
    {u"<двоеточие><запетая>", ":,", " -> :  (colon+space) | : (colon) | ,  (comma+space) | , (comma)"},
    {u"<запетая><точка и запетая>", ",;",
     " -> ,  (comma+space) | , (comma) | ;  (colon+space) | ; (colon)"},
    {u"<точка и запетая><запетая>", ";,",
     " -> ;  (semicolon+space) | ; (semicolon) | ,  (comma+space) | , (comma)"},
    {u"<двоеточие><късо тире>", ":-", " -> : | :  |  -  | -  | -"},
    {u"<двоеточие><n-тире>", ":–"_cp, " -> : | :  |  –  | –  | –"_cp},
    {u"<двоеточие><m-тире>", ":—"_cp, " -> : | :  |  —  | —  | —"_cp},
    {u"<двоеточие><двоеточие>", "::", " -> : (colon) | :  (colon+space)"},
    {u"<двоеточие><точка и запетая>", ":;",
     " -> : (colon) | :  (colon+space) | ; (semicolon) | ;  (semicolon+space)"},
    {u"<точка и запетая><точка и запетая>", ";;", " -> ; (semicolon) | ;  (semicolon+space)"},
    {u"<точка и запетая><двоеточие>", ";:",
     " -> ; (semicolon) | ;  (semicolon+space) | : (colon) | :  (colon+space)"},
    {u"две m-тирета", "——"_cp, " -> — |  —  (space+mdash+space)"_cp},
    {u"две n-тирета", "––"_cp, " -> — (mdash) | – (ndash) |  —  (space+mdash+space)"_cp},
    {u"две малки тирета", "--", " -> — (mdash) | – (ndash) |  —  (space+mdash+space)"_cp},
    {u"<m-тире><n-тире>", "—–"_cp, " -> — (mdash) | – (ndash)"_cp},
    {u"<n-тире><m-тире>", "–—"_cp, " -> — (mdash) | – (ndash)"_cp},
    {u"<m-тире><късо тире>", "—-"_cp, " -> — (mdash) | – (ndash) |  —  (space+mdash+space)"_cp},
    {u"<късо тире><m-тире>", "-—"_cp, " -> — (mdash) | – (ndash) |  —  (space+mdash+space)"_cp},
    {u"<n-тире><късо тире>", "–-"_cp, " -> — (mdash) | – (ndash) | - |  —  (space+mdash+space)"_cp},
    {u"<късо тире><n-тире>", "-–"_cp, " -> — (mdash) | – (ndash) | - |  —  (space+mdash+space)"_cp},
    {u"<запетая><точка>", ",.", " -> , (comma) | . (dot) | ,  (comma+space) | .  (dot+space)"},
    {u"<запетая><запетая>", ",,", " -> , (comma) | ,  (comma+space) | . (dot) | .  (dot+space)"},
    {u"скрито тире за пренос 0xAD", "\u00AD"_cp, " ->  (remove) | — (long) | - (short) "_cp},
    {u"скрито тире за пренос 0x1F (в Microsoft Word)", "\x1F", " ->  (remove) | — (long) | - (short) "_cp},
    {u"символът `", "`", kNone},
    {u"символът ^", "^", kNone},
    {u"символът ~", "~", " -> - (dash) | — (mdash)"_cp},
    {u"символът @", "@", kNone, W::always, M::none},
    {u"символът #", "#", kNone, W::always, M::none},
    {u"символът ¦", "¦"_cp, kNone},
    {u"символът ·", "·"_cp, kNone},
    {u"символът •", "•"_cp, kNone},
    {u"символът °", "°"_cp, kNone},
    {u"символът ¶", "¶"_cp, kNone, W::always, M::plain},
    {u"символът &", "&", kNone, W::always, M::none},
    {u"символът §", "§"_cp, kNone},
    {u"символът \"непрекъсваем интервал\" 0xA0", "\u00A0"_cp, kNone},
    {u"символът †", "†"_cp, kNone},
    {u"символът ¤", "¤"_cp, kNone},
    {u"символът ‹", "‹"_cp, kNone},
    {u"символът ›", "›"_cp, kNone},
    {u"символът є", "є"_cp, kNone},
    {u"символът ±", "±"_cp, kNone},
    {u"символът €", "€"_cp, kNone},
    {u"символът ©", "©"_cp, kNone},
    {u"символът №", "№"_cp, kNone},
    {u"символът }", "}", kNone},
    {u"символът {", "{", kNone},
    {u"символът |", "|", kNone, W::not_frame_numbered, M::none},
    {u"<интервал><късо тире><интервал>", " - ",
     " ->  —  (space+mdash+space) | - (dash) | – (ndash) |  (remove) |   (space)"_cp, W::not_timed,
     M::none},
    {u"символът >", ">", kNone, W::not_timed, M::none},
    {u"символът <", "<", kNone, W::not_timed, M::none},
    {u"символът $", "$", kNone, W::not_timed, M::none},
    {u"точка и запетая", ";", kNone},
    // The printers of a small letter after a sentence end.
    {u"<точка><интервал><малка буква>", ".", kNone, W::always, M::underline,
     print_punct_space_small_letter},
    {u"<въпросителен><интервал><малка буква>", "?", kNone, W::always, M::underline,
     print_punct_space_small_letter},
    {u"<удивителен><интервал><малка буква>", "!", kNone, W::always, M::underline,
     print_punct_space_small_letter},
    {u"<край на изречение><нов ред><малка буква>", "", kNone, W::always, M::underline, nl_small_letter},
    {u"<точка><тайминг><малка буква>", ".", kNone, W::always, M::underline,
     print_subt_punct_space_small_letter},
    {u"<въпросителен><тайминг><малка буква>", "?", kNone, W::always, M::underline,
     print_subt_punct_space_small_letter},
    {u"<удивителен><тайминг><малка буква>", "!", kNone, W::always, M::underline,
     print_subt_punct_space_small_letter},
    {u"m-тире", "—"_cp, " -> - | – (ndash)"_cp, W::not_novel, M::none},
    {u"n-тире", "–"_cp, " -> — (long) | - (short) "_cp, W::not_novel, M::none},
    // The printers of dashes glued to a word.
    {u"слепено с предната дума m-тире", "—"_cp, kNone, W::always, M::underline, print_slepen_before},
    {u"слепено с предната дума n-тире", "–"_cp, kNone, W::always, M::underline, print_slepen_before},
    {u"слепено с предната дума m-тире", "—"_cp, kNone, W::always, M::underline, print_slepen_before2},
    {u"слепено с предната дума n-тире", "–"_cp, kNone, W::always, M::underline, print_slepen_before2},
    {u"слепено с предната дума късо тире", "-", kNone, W::always, M::underline, print_slepen_before2},
    {u"слепено със следващата дума m-тире", "—"_cp, kNone, W::always, M::underline, print_slepen_next},
    {u"слепено със следващата дума многоточие", "…"_cp, kNone, W::always, M::underline,
     print_slepen_next},
    {u"слепено със следващата дума късо тире", "-", kNone, W::always, M::underline, print_slepen_next},
    {u"слепено със следващата дума n-тире", "–"_cp, kNone, W::always, M::underline, print_slepen_next},
    {u"слепено със следващата дума m-тире", "—"_cp, kNone, W::always, M::underline, print_slepen_next2},
    {u"слепено със следващата дума многоточие", "…"_cp, kNone, W::always, M::underline,
     print_slepen_next2},
    {u"слепено със следващата дума късо тире", "-", kNone, W::always, M::underline, print_slepen_next2},
    {u"слепено със следващата дума n-тире", "–"_cp, kNone, W::always, M::underline, print_slepen_next2},
    {u"<запетая><кавичка>", ",»"_cp, " -> »"_cp},
    {u"<запетая><кавичка>", ",“"_cp, " -> “"_cp},
    {u"<запетая><кавичка>", ",\"", " -> \""},
    {u"<отваряща кавичка><запетая>", "«,"_cp, " -> «"_cp},
    {u"<отваряща кавичка><запетая>", "„,"_cp, " -> „"_cp},
    {u"<отваряща кавичка><точка>", "«."_cp, " -> «"_cp},
    {u"<отваряща кавичка><точка>", "„."_cp, " -> „"_cp},
};

// Recognises a text that opens with two bracketed fields, such as "{100}{150}": the separators
// around the first number are "{" and "}{". The size is tested first because separator(1) is read.
bool frame_numbered(const PunctuationPass& pass) {
  return pass.size() >= 2 && pass.separator(0) == "{" && pass.separator(1) == "}{";
}

// Decides from the settings and the first three separators of the table, not from the current
// paragraph, so a row is on or off in the same way wherever the pass stands.
bool row_runs(const PunctuationPass& pass, PatternWhen when) {
  switch (when) {
    case W::always: return true;
    case W::not_subtitle: return gl_fg_subtitle == 0;
    case W::not_frame_numbered: return !frame_numbered(pass);
    case W::not_timed:
      // Frame-numbered texts count as timed too. In the other kind an arrow in the third separator
      // gives the timing away, and there hyphens, '<', '>' and '$' are expected and would flood
      // the report.
      return !frame_numbered(pass) && !(pass.size() >= 3 && punct::has(pass.separator(2), "-->"));
    case W::not_novel: return gl_NOVEL_MODE == 0;
  }
  return true;
}

bool all_of(std::string_view s, char ch) {
  // The empty string gives false, although it holds no other character.
  return !s.empty() && s.find_first_not_of(ch) == std::string_view::npos;
}

// Whether an occurrence at q of separator s counts for pattern x.
bool counts(std::string_view s, size_t q, std::string_view x) {
  const size_t after = q + x.size();
  // '\0' stands for the end of the separator, so a run that reaches the end passes the "next byte
  // differs" tests below.
  const char next = after < s.size() ? s[after] : '\0';
  // The arrow "-->" of a timing line holds "--" but is no doubled hyphen.
  if (x == "--") return next != '>';
  // Makes the rows for two to four ellipses mean exactly that many. The row for five is outside
  // the range and so takes five or more.
  if (all_of(x, '\x85') && x.size() >= 2 && x.size() <= 4) return next != '\x85';
  // The same for three to fourteen dots, with the fifteen-dot row open-ended. For "....." the
  // "..." row finds q = 0 but sees a fourth dot and is refused, and so is "...."; only the
  // five-dot row counts it. Rows of other characters have no such test: three blanks count for
  // both the three-blank row and the two-blank row.
  if (all_of(x, '.') && x.size() >= 3 && x.size() <= 14) return next != '.';
  return true;
}

// The heading with the count, then the pattern and its suggestion.
// (Nothing when n is 0.)
void print_pattern(PunctuationPass& pass, const SeparatorPattern& row, unsigned n) {
  // The pattern itself is printed after the heading and count, so an invisible one, such as a
  // blank or a tab, is recognisable only by its heading.
  pass.counted(row.heading, n, kPatternCount, row.pattern,
               row.suggestion.empty() ? std::string_view(" -> no suggestions") : row.suggestion);
}

void mark_pattern(PunctuationPass& pass, const SeparatorPattern& row, long i, size_t q) {
  // Rows with M::none are counted and listed but leave the source pane alone; of the other two
  // kinds, M::underline asks for the underline and M::plain does not.
  if (row.mark != M::none)
    pass.mark_in_separator(i, long(q), long(row.pattern.size()), row.mark == M::underline);
}

}  // namespace

// The span refers to the static table, so it stays valid for the whole run.
std::span<const SeparatorPattern> separator_pattern_table() { return kPatterns; }

// Handles one row over the whole table, with the same matching, counting and marking as
// separator_patterns(). It looks at neither row.when nor row.printer, so a caller that wants those
// conditions has to test them itself.
void print_other_problem(PunctuationPass& pass, const SeparatorPattern& row) {
  const std::string_view x = row.pattern;
  unsigned n = 0;
  for (long i = 0; i < pass.size(); ++i) {
    const std::string_view s = pass.separator(i);
    if (s.empty()) continue;
    // Only the first occurrence in a separator is looked at, so n counts separators and not
    // occurrences: ",, ,," adds one to the ",," row.
    const size_t q = s.find(x);
    if (q == std::string_view::npos || !counts(s, q, x)) continue;
    ++n;
    mark_pattern(pass, row, i, q);
  }
  if (n > 0) print_pattern(pass, row, n);
}

namespace punct_checks {

// One pass over the separators finds every pattern row at once (each
// distinct separator is searched once); the rows and the printers are then
// written in table order.
void separator_patterns(PunctuationPass& pass) {
  // Works in two stages: the loop over the tokens collects the counts and sets the marks, then the
  // loop over the rows writes the report. Marks therefore come in token order and report lines in
  // table order, and a printer's output lands between the pattern rows around it.
  constexpr size_t kRows = std::size(kPatterns);
  bool runs[kRows];
  // Settled once before the loop, since the answer does not depend on the token. Printer rows are
  // false here because they do their own searching; their condition is tested in the last loop.
  for (size_t r = 0; r < kRows; ++r) runs[r] = !kPatterns[r].printer && row_runs(pass, kPatterns[r].when);
  // One row that matches a separator and the offset of its first match there. The offset is
  // relative to the separator, which is what lets every token with the same separator share it.
  struct Match {
    uint16_t row;
    uint16_t at;
  };
  // The keys are views of the separators' own text, not copies, so the table's text must not
  // change or move while the map is in use.
  std::unordered_map<std::string_view, std::vector<Match>> found;
  std::vector<unsigned> n(kRows, 0);
  for (long i = pass.from(); i < pass.to(); ++i) {
    const std::string_view s = pass.separator(i);
    if (s.empty()) continue;
    // Text repeats a few separators, such as " " and ", ", very often. Only the first sight of one
    // searches all the rows; later tokens reuse the result, and an empty vector records that
    // nothing matched.
    auto [it, fresh] = found.try_emplace(s);
    if (fresh) {
      // One separator may match several rows. "?..." gives the "..." row at offset 1, unless
      // subtitle mode turns that row off, and the "?." row at offset 0.
      for (size_t r = 0; r < kRows; ++r) {
        if (!runs[r]) continue;
        const size_t q = s.find(kPatterns[r].pattern);
        if (q != std::string_view::npos && counts(s, q, kPatterns[r].pattern))
          it->second.push_back({uint16_t(r), uint16_t(q)});
      }
    }
    // Runs for every token, repeated separators included, since each has its own place in the
    // source pane. For "?..." both counts go up but only "?." is marked, as the "..." row has
    // M::none.
    for (const Match& m : it->second) {
      ++n[m.row];
      mark_pattern(pass, kPatterns[m.row], i, m.at);
    }
  }
  // Table order is report order, so moving a row moves its lines in the report.
  for (size_t r = 0; r < kRows; ++r) {
    const SeparatorPattern& row = kPatterns[r];
    if (row.printer) {
      // The printer gets the first byte of the pattern, which is the whole character because the
      // single-character patterns are one cp1251 byte. The new-line row has an empty pattern and
      // passes '\0', which its adapter ignores.
      if (row_runs(pass, row.when)) row.printer(pass, row.heading, row.pattern.empty() ? '\0' : row.pattern[0]);
    } else if (runs[r]) {
      // Called for a count of zero as well, leaving it to print_pattern() to write nothing; a row
      // that is switched off is not called at all.
      print_pattern(pass, row, n[r]);
    }
  }
}

}  // namespace punct_checks

}  // namespace wb
