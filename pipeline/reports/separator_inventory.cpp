/*
 * Lists the distinct separators of the main text, each with a verdict on whether it is good, risky
 * or wrong. separator_inventory reads the counts stored in kSeparatorSlot, turns each text into
 * its display form and asks either the press rules or the book rules about it. The tables and
 * literals are written in that display form, so a raw separator must be converted before it is
 * judged. A verdict pairs the text after the arrow with a class; the class, not the text, decides
 * the colour and whether the errors-only list shows the line.
 */
#include "pipeline/reports/separator_inventory.h"

#include <cstdarg>
#include <cstring>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "foundation/common.h"
#include "foundation/string_format.h"
#include "foundation/gmake.h"
#include "foundation/pane_output.h"
#include "foundation/text_sentence.h"
#include "pipeline/run/report_list.h"
#include "pipeline/reports/reports_after.h"
#include "platform/rich_pane.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb {

namespace p = platform;
namespace c = colour;
namespace t = separator_tables;
using C = SeparatorClass;

namespace {

// Longer separators are cut to this many bytes for display and for the verdict alike.
constexpr size_t kDisplayMax = 127;
constexpr char kLine = '\xB7';  // "·"
constexpr char kTab = '\x9B';   // "›"
// A line break followed by a tab, in display form; the place where split_verdict cuts.
const std::string kBreakTab = "\xB7\x9B";

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
bool ends_with(std::string_view s, std::string_view end) {
  return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}
// A single blank is the normal separator and does not match; nor does a run of six or more.
bool blanks_2_to_5(std::string_view s) {
  return s.size() >= 2 && s.size() <= 5 && s.find_first_not_of(' ') == std::string_view::npos;
}
using cp1251::exactly_one_of;

SeparatorVerdict v(std::string tail, C cls) { return {std::move(tail), cls}; }

// Split at the first "·›": L in `left` (shortened by trailing "·" as
// needed) with R in `right`.
SeparatorVerdict split_verdict(std::string_view d, const t::Table& right, const t::Table& left,
                               const std::string& good, const std::string& risky) {
  // For ".··›X" the cut falls before the second "·", so the left part is ".·" and the right part
  // "X".
  const size_t at = d.find(kBreakTab);
  if (at == std::string_view::npos) return {};
  std::string_view l = d.substr(0, at), r = d.substr(at + 2);
  if (!right.has(r)) return {};
  // The left part as it stands gives the good verdict; if it matches after losing trailing line
  // marks, as ".·" does when "." is in the table, the extra lines make it risky.
  if (left.has(l)) return v(good, C::good);
  // Stops at one character, so a left part of nothing but line marks is not emptied.
  while (l.size() > 1 && l.back() == kLine) {
    l.remove_suffix(1);
    if (left.has(l)) return v(risky, C::risky);
  }
  return {};
}

// Copies the view because "%s" needs a terminating zero, which a string_view does not promise.
std::string fmt(const char* f, std::string_view arg) { return strf(f, std::string(arg).c_str()); }

}  // namespace

// Replaces byte for byte, so the length stays the same up to the cut: ".\r\r\t" becomes ".··›".
// CR, LF and form feed share one mark, and separators that differ just in these look alike and get
// the same verdict.
std::string separator_display_form(std::string_view separator) {
  std::string out(separator.substr(0, kDisplayMax));
  for (char& ch : out) {
    if (ch == '\r' || ch == '\n' || ch == '\f') ch = kLine;
    else if (ch == '\t') ch = kTab;
  }
  return out;
}

// The tables are asked in the order good, risk, error, and the first hit decides. The literals
// inside a branch merely refine the wording for entries of that table; a form in none of the three
// is unknown.
SeparatorVerdict press_separator_verdict(std::string_view d) {
  if (t::press_good.has(d)) return v(" -> (good)", C::good);
  if (t::press_risk.has(d)) {
    if (exactly_one_of(d, {".\xB7\xB7- ", "?\xB7\xB7- ", "!\xB7\xB7- ", ":\xB7\xB7- ", ":\xB7\xB7",
                           "\":\xB7\xB7", ".\xB7\xB7\"", "!\xB7\xB7\""}))
      return v(" -> (risk - STYLE)", C::risky);
    // The style class gives the quotation mark cases their own colour and keeps them out of the
    // errors-only list.
    if (d == " \x84") return v(" ->  \" (risk - STYLE)", C::style);
    if (d == "\x94 ") return v(" -> \"  (risk - STYLE)", C::style);
    return v(" -> (risk)", C::risky);
  }
  if (t::press_error.has(d)) {
    // The tail offers the likely replacements, separated by bars; wrong_with_fix marks a verdict
    // that carries such a proposal.
    if (d == ".") return v(" -> .  (dot+space) |   (space)", C::wrong_with_fix);
    if (blanks_2_to_5(d)) return v(" ->   (space)| \t (tab) ", C::wrong_with_fix);
    if (d == ":\"") return v(" -> : \" | : \x84", C::wrong_with_fix);
    if (d == "\xB7\xB7\xB7") return v(" -> \xB7\xB7 (2 new lines) | \xB7 (1 new line)", C::wrong_with_fix);
    if (d == ".\xB7\xB7\xB7") return v(" -> .\xB7\xB7 (2 new lines) | .\xB7 (1 new line)", C::wrong_with_fix);
    if (d == "\xB7\xB7\xB7\xB7")
      return v(" -> \xB7\xB7 (2 new lines) | \xB7 (1 new line) | \xB7\xB7\xB7 (3 new lines)", C::wrong_with_fix);
    if (d == ".\xB7\xB7\xB7\xB7")
      return v(" -> .\xB7\xB7 (2 new lines) | .\xB7 (1 new line) | .\xB7\xB7\xB7 (3 new lines)", C::wrong_with_fix);
    if (d == ",\xB7\xB7\xB7\xB7")
      return v(" -> ,\xB7 (1 new line) | ,\xB7\xB7 (2 new lines | ,\xB7\xB7\xB7 (3 new lines)", C::wrong_with_fix);
    return v(" -> (error)", C::wrong);
  }
  return v(" -> unknown", C::unknown);
}

namespace {

// Returns an empty tail when none of the four tables has the form; book_separator_verdict takes
// that as the sign to go on with its general rules.
SeparatorVerdict book_tables(std::string_view d, uint32_t count) {
  if (t::novel_good.has(d)) {
    if (exactly_one_of(d, {".\xB7\xB7>\x9B", "\xB7\xB7>\x9B", ".\x93\xB7\xB7>\x9B", ".\xB7\xB7\xB7>\x9B",
                           "?\xB7\xB7\xB7>\x9B", "!\xB7\xB7\xB7>\x9B"}))
      return v(" -> (good CHAPTER)", C::good_structure);
    if (exactly_one_of(
            d, {">\xB7\x9B", ">\xB7\x9B\x97 ", ">\xB7\x9B\xAB", ">\xB7\x9B\x84", ">\xB7\x9B\x84\x85 "}))
      return v(" -> (good TAG)", C::good_structure);
    if (d == "\xB7|\x9B") return v(" -> (good TITLE)", C::good_structure);
    if (d == "|\x9B") return v(" -> (good AUTHOR)", C::good_structure);
    if (d == ".\xB7@\x9B") return v(" -> (good AUTHOR @)", C::good_structure);
    return v(" -> (good)", C::good);
  }
  if (t::novel_risk.has(d)) {
    // This exact list must come before the test for the ending "[*": "]·›[*" fits both and should
    // get the plain wording, while other forms with that ending get the one with the extra
    // asterisk.
    if (exactly_one_of(
            d, {"]\xB7\x9B[*", ".]\xB7\x9B[*", "!]\xB7\x9B[*", "*", ".*", "?*", "!*", "\x85*", "\x93*"}))
      return v(" -> (risk - numbered footnotes only)", C::risky);
    if (ends_with(d, "[*")) return v(" -> (risk - numbered footnotes only*)", C::risky);
    if (d == "\xB7\xB7\x9B") return v(" -> (risk - TITLE)", C::risky);
    if (exactly_one_of(d, {".\xB7", "!\xB7", "\x85\xB7", ".\x93\xB7", ":\xB7"}))
      return v(" -> (risk - TAG)", C::risky);
    if (exactly_one_of(d, {" \x84_", ". \x84_", ": \x84_"}))
      return v(" -> (risk - quotation mark before underscore)", C::risky);
    // Worded as a risk but classed as wrong_with_fix, so it still shows when just errors are
    // listed.
    if (exactly_one_of(d, {"\xB7\x9B", "_\xB7\x9B"}))
      return v(" -> .\xB7\x9B (risk - no punc, in titles or poems)", C::wrong_with_fix);
    if (d == " \x97\xB7\x9B") return v(" -> (risk - only in poems)", C::wrong);
    if (d == ",\xB7\x9B") return v(" -> (risk - new line after a comma, usually a poem)", C::risky);
    if (d == "\x96") return v(" -> (n-dash, in numbers, etc.)", C::risky);
    // The encoding header may occur once: a count of 1 is good, 2 or more is an error.
    if (d == "\x9B[")
      return count < 2 ? v(" -> (good - Kodirane)", C::good) : v(" -> (error - Kodirane)", C::wrong);
    return v(" -> (risk)", C::risky);
  }
  // Also worded as a risk but classed as wrong, which keeps it in the errors-only list.
  if (t::novel_risk2.has(d)) return v(" -> (risk - ??? )", C::wrong);
  if (t::novel_error.has(d)) {
    if (d == ".") return v(" -> .  (dot+space) |   (space)", C::wrong_with_fix);
    if (d == ":\"") return v(" -> : \" | : \x84", C::wrong_with_fix);
    if (d == "?.\xB7\x9B\x97 ") return v(" -> ?\xB7\x9B\x97  (remove dot) | .\xB7\x9B\x97  (remove qm) ", C::wrong_with_fix);
    if (d == "\xB7- ") return v(" -> \xB7 (remove ndash)", C::wrong_with_fix);
    if (blanks_2_to_5(d)) return v(" ->   (space)| \t (tab) ", C::wrong_with_fix);
    if (d == "\xB7\xB7\xB7") return v(" -> \xB7\xB7 (2 new lines) | \xB7 (1 new line)", C::wrong_with_fix);
    if (d == ".\xB7\xB7\xB7") return v(" -> .\xB7\xB7 (2 new lines) | .\xB7 (1 new line)", C::wrong_with_fix);
    if (d == ".\xB7\xB7\xB7\xB7")
      return v(" -> .\xB7\xB7 (2 new lines) | .\xB7 (1 new line) | .\xB7\xB7\xB7 (3 new line)", C::wrong_with_fix);
    if (exactly_one_of(d, {".\xB7\x9B[** ", ".]\xB7\x9B[* "}))
      return v(" -> (error - swapped footnotes or missing footnote)", C::wrong);
    return v(" -> (error)", C::wrong);
  }
  return {};
}

// The line-break split of a book separator: footnote lines, then new lines.
SeparatorVerdict book_split(std::string_view d, const std::string& mark) {
  SeparatorVerdict r;
  // The first pair of tables is tried just for the separator as written; a form with swapped
  // quotation marks goes straight to the second pair.
  if (mark.empty()) {
    r = split_verdict(d, t::novel_goodR1, t::novel_goodL1, " -> (good *)", " -> (risk - more than 1 line, *)");
    if (r.cls == C::good || r.cls == C::risky) return r;
  }
  const size_t at = d.find(kBreakTab);
  // A left part of exactly "$" is reported as a tag.
  const bool dollar = at != std::string_view::npos && d.substr(0, at) == "$";
  // The mark tells which quotation marks were swapped to get the match: with "»" the tail is " ->
  // (good + »)".
  const std::string good = mark.empty() ? (dollar ? " -> (good TAG)" : " -> (good +)") : " -> (good + " + mark + ")";
  const std::string risky =
      mark.empty() ? " -> (risk - more than 1 line, +)" : " -> (risk - more than 1 line, + " + mark + ")";
  return split_verdict(d, t::novel_goodR2, t::novel_goodL2, good, risky);
}

std::string replace_all(std::string s, char from, char to) {
  std::replace(s.begin(), s.end(), from, to);
  return s;
}

}  // namespace

// The first rule that fits decides, so order matters: exact tables, then the split at a line break
// and tab, then general patterns, and last a second try with other quotation marks.
SeparatorVerdict book_separator_verdict(std::string_view d, uint32_t count) {
  if (SeparatorVerdict r = book_tables(d, count); !r.tail.empty()) return r;
  if (SeparatorVerdict r = book_split(d, ""); r.cls == C::good || r.cls == C::risky) return r;
  // The longest run is tested first, because five line marks also contain four, three and two.
  if (contains(d, "\xB7\xB7\xB7\xB7\xB7")) return v(" -> (risk - 5 or more new LINES)", C::risky);
  if (contains(d, "\xB7\xB7\xB7\xB7")) return v(" -> (risk - 4 new LINES)", C::risky);
  if (contains(d, "\xB7\xB7\xB7")) return v(" -> (risk - 3 new LINES)", C::risky);
  if (contains(d, "\xB7\xB7")) return v(" -> (risk - 2 new LINES)", C::risky);
  if (contains(d, ",\xB7")) return v(" -> (risk - new line after a comma, usually a poem)", C::risky);
  // The proposal is the same separator with a blank after the ellipsis.
  if (ends_with(d, "\x85")) return v(fmt(" -> %s  (add space)", d), C::wrong_with_fix);
  for (std::string_view w : t::wrong_sequences)
    if (contains(d, w)) return v(" -> (wrong sequence)", C::wrong);
  if (contains(d, "\xAD")) {
    // Works on a copy, so the tail can show the separator as it would look without the soft
    // hyphens.
    std::string s(d);
    s.erase(std::remove(s.begin(), s.end(), '\xAD'), s.end());
    return v(fmt(" -> %s (remove soft hyphen)", s), C::wrong_with_fix);
  }
  if (contains(d, "\xA0"))
    return v(fmt(" -> %s (replace non-breaking space with space)", replace_all(std::string(d), '\xA0', ' ')),
             C::wrong_with_fix);
  if (d.find_first_of("\x92^~\xA6\x95\xB6\xA7\x86\xB1\xBA") != std::string_view::npos)
    return v(" -> (illegal character)", C::wrong);
  // Guillemets are not wrong in themselves: they are exchanged for the other style of quotation
  // marks and the result is judged again.
  const bool right = contains(d, "\xBB"), left = contains(d, "\xAB");
  struct Swap {
    bool applies;
    std::string text, mark;
  };
  // The single exchanges come first; when both kinds occur, the third entry exchanges the two
  // together, since a single one would leave the other kind in place.
  const Swap swaps[] = {
      {right, replace_all(std::string(d), '\xBB', '\x93'), "\xBB"},
      {left, replace_all(std::string(d), '\xAB', '\x84'), "\xAB"},
      {right && left, replace_all(replace_all(std::string(d), '\xBB', '\x93'), '\xAB', '\x84'), "+"},
  };
  for (const Swap& s : swaps) {
    if (!s.applies) continue;
    // A direct table hit and a split hit are both accepted here, but risky results come from the
    // split alone.
    if (t::novel_good.has(s.text)) return v(" -> (good " + s.mark + ")", C::good);
    if (SeparatorVerdict r = book_split(s.text, s.mark); r.cls == C::good || r.cls == C::risky) return r;
  }
  return v(" -> unknown", C::unknown);
}

namespace {

// The good classes and unknown get one colour for the whole tail. The others keep the arrow apart:
// of the 10 bytes in " -> (risk)" the first 4 get the arrow colour and the other 6 the colour of
// the class.
void paint_tail(Pane pane, long at, const std::string& tail, C cls) {
  const long end = at + long(tail.size());
  switch (cls) {
    case C::unknown: return paint(pane, at, end, c::kPatternArrow, false);
    case C::good: return paint(pane, at, end, c::kGoodPattern, false);
    case C::good_structure: return paint(pane, at, end, c::kSubtitleStats, false);
    default: break;
  }
  // The last colour is what remains for C::wrong, as the other classes are handled by name.
  const c::Colour rest = cls == C::style ? c::kStyleRisk
                         : cls == C::risky ? c::kRiskTail
                         : cls == C::wrong_with_fix ? c::kReported
                                                     : c::kLookupKey;
  paint(pane, at, at + 4, c::kPatternArrow, false);
  paint(pane, at + 4, end, rest, false);
}

}  // namespace

void separator_inventory(TextRun& run) {
  constexpr int slot = kSeparatorSlot;
  if (!gl_MEZHDUDUMIE_LIST || gl_STRESS_MODE || run.report == hAddReDictionary) return;
  // The slot is filled by count_separators in the main-pane reports; if it was not created or is
  // empty, the report pane is left untouched.
  if (!gl_fg_gmake4_created[slot] || !g_floor4[slot] || g_nd4[slot] == g_floor4[slot]) return;
  std::string final_sep;
  if (run.first_token && run.end_token > run.first_token) {
    const TextToken& last = run.end_token[-1];
    // A last token with an empty word holds just the end of the text. If its separator is a single
    // byte, it is taken as the closing mark and not as a separator between words.
    if (last.word[0] == 0 && std::strlen(last.separator) == 1) final_sep.assign(1, last.separator[0]);
  }
  struct Entry {
    const char* text;
    uint32_t count;
  };
  std::vector<Entry> entries;
  bool taken = false;
  uint64_t total = 0;
  bool many = false;
  for (TokenCounter* e = g_floor4[slot]; e < g_nd4[slot]; ++e) {
    uint32_t n = e->count;
    // Takes that one occurrence off the matching entry, once: a closing CR counted 4 times is
    // listed with 3, and one counted once drops out of the list.
    if (!taken && final_sep == e->text) {
      taken = true;
      if (--n == 0) continue;
    }
    entries.push_back({e->text, n});
    total += n;
    // One count of 2 or more is enough to show the counts on all lines.
    many = many || n >= 2;
  }
  // Taken from the slot, not from entries, so a dropped closing separator still counts here: 4 in
  // the slot and 3 listed still gives numbered lines.
  const size_t slot_entries = size_t(g_nd4[slot] - g_floor4[slot]);
  ReportList list(run.report);
  list.blank_line();
  const size_t d = entries.size();
  if (d >= 1)
    list.heading(
        format_w(u"%i %s (%i %s):", int(d), lang(d >= 2 ? 94 : 95).c_str(), int(total), lang(92).c_str()), 2,
        false);
  // Either the tagged e-book format found by text_kind or the novel switch selects the book rules.
  const bool book = gl_fg_sfb || gl_NOVEL_MODE;
  unsigned number = 1;
  for (const Entry& e : entries) {
    const std::string display = separator_display_form(e.text);
    SeparatorVerdict verdict = book ? book_separator_verdict(display, e.count) : press_separator_verdict(display);
    // In errors-only mode unknown forms are listed together with the two wrong classes; good,
    // style and risky ones are left out.
    if (gl_MEZHDUDUMIE_ERRORS_ONLY && verdict.cls != C::unknown && verdict.cls != C::wrong_with_fix &&
        verdict.cls != C::wrong) {
      // A hidden entry still uses up its number, so the numbers match the full list: if the second
      // is hidden, the lines read 1 and 3.
      ++number;
      continue;
    }
    // Added before the line is written, so that paint_tail covers it with the rest. The test reads
    // the raw text, not the display form.
    if (gl_SHOW_CONTROLS && IsEndOfSentence(e.text) == 1) verdict.tail += " (\xC8)";
    const std::string prefix = slot_entries >= 4 ? strf("%u. ", number) : std::string();
    const std::string shown = "|" + display + "|";
    const std::string count = many ? strf("  %-u", e.count) : std::string();
    // Returns where the line starts in the pane; the painting below walks from there by the
    // lengths of the four parts, which must keep the order used here.
    const long at = list.raw_line(prefix + shown + count + verdict.tail);
    long pos = at;
    paint(run.report, pos, pos + long(prefix.size()), c::kNeutral, false);
    pos += long(prefix.size());
    paint(run.report, pos, pos + long(shown.size()), c::kLogEntry, false);
    // Paints over the inside of the range just coloured, so the two bars keep the first colour:
    // for "|, |" that is positions 1 and 2.
    paint(run.report, pos + 1, pos + long(shown.size()) - 1, c::kCapitalUnknown, false);
    pos += long(shown.size());
    paint(run.report, pos, pos + long(count.size()), c::kCount, false);
    pos += long(count.size());
    paint_tail(run.report, pos, verdict.tail, verdict.cls);
    // Collapses the selection that painting may have left, so the line does not stay highlighted.
    p::ex_set_sel(run.report, at + 1, at + 1);
    ++number;
  }
  // Ends the list once all lines are written and painted.
  list.close();
}

}  // namespace wb
