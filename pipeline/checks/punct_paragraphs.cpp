// Paragraph, blank and dash checks: a paragraph that ends without a
// closing mark, a paragraph without a leading tab (both for book texts), a
// blank before or after a line break, a hyphen glued to the end of a line
// and a hyphen with a blank on one side only.
#include <cstring>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "pipeline/checks/check_words.h"
#include "pipeline/checks/punctuation_block.h"
#include "pipeline/reports/reports_after.h"
#include "text/cp1251.h"

namespace wb::punct_checks {

using namespace punct;

namespace {

// The list rows are resolved at compile time, so each lookup passes only an int. known() reads
// kBulgarian; subtitle_reported() reads all three rows.
constexpr int kBulgarian = list_tables::b_list_row("b_bulgarian");
constexpr int kCapit = list_tables::b_list_row("b_bulgarian_capit");
constexpr int kComma1 = list_tables::b_list_row("b_bulgarian_comma1");
constexpr size_t kJoinMax = 127;

std::string s(std::string_view v) { return std::string(v); }

// Text is cp1251, one byte per character: '\x85' is the single-character ellipsis. Three typed
// dots need no case of their own, because their last byte is already '.'.
bool sentence_end(char ch) { return ch == '.' || ch == '!' || ch == '?' || ch == '\x85'; }
// '\xBB' is » and '\x93' is “, which closes a quotation in Bulgarian. The straight quote has no
// direction, so it counts as closing too.
bool closing_quote(char ch) { return ch == '\xBB' || ch == '\x93' || ch == '"'; }

// A form longer than kJoinMax bytes counts as unknown without any lookup, so a very long join is
// treated like a word missing from the list.
bool known(const std::string& w) { return w.size() <= kJoinMax && punct::find_b(kBulgarian, w); }

// A, E, F and L pass here but have no slot in Blocks: such a marker line is skipped as a paragraph
// without opening or closing a block.
bool marker_letter(std::string_view w) {
  return w.size() == 1 && std::string_view("ACDEFILMPST").find(w[0]) != std::string_view::npos;
}

// The context of the checks that show the words before a separator part:
// the word two back, the separator before the previous word, the previous
// word and the part of the separator before the byte looked for, from the
// last CR on.
std::string context_before(const PunctuationPass& p, long i, std::string_view head) {
  // Needs i >= 2, since it reads word(i - 2); the callers give i == 1 a branch of its own.
  std::string joined = s(p.word(i - 2)) + s(p.separator(i - 1)) + s(p.word(i - 1)) + s(head);
  return s(after_last_cr(joined));
}

// Block flags of the e-book markup (C, D, I, M, P, S, T).
struct Blocks {
  bool open[7]{};
  static int index(char letter) {
    const size_t at = std::string_view("CDIMPST").find(letter);
    return at == std::string_view::npos ? -1 : int(at);
  }
  bool any() const {
    for (bool b : open)
      if (b) return true;
    return false;
  }
};

bool has_type_code(const std::string& w, const char* code) {
  // A code without a type id comes back negative and counts as "not of this type"; it must not
  // reach TypeHas.
  const int id = type_id_of_code(code);
  return id >= 0 && TypeHas(w.c_str(), id) != 0;
}

// The extra conditions under which a subtitle line is reported.
bool subtitle_reported(const PunctuationPass& p, long i, std::string_view sep, size_t b) {
  if (p.separator(i - 1) == " --> " || p.separator(i + 1) == " --> ") return false;
  const std::string w = s(p.word(i));
  // A subtitle sentence may run over several lines, so a break is suspicious only when the next
  // word starts with a capital. The tests below then drop words that are capitalised for another
  // reason, such as proper names and abbreviations.
  if (w.empty() || w.size() > 63 || !ascii_cyrillic_upper.has(w[0])) return false;
  if (w.size() >= 2 && ascii_upper.has(w[1])) return false;
  if (IsTypeProperOnly(w.c_str()) || TypeHasAscii(w.c_str(), ascii_proper) != -1) return false;
  for (const char* code : {"76n", "78t", "78n", "trans", "cult", "abbr"})
    if (has_type_code(w, code)) return false;
  if (!punct::find_b(kBulgarian, w) || punct::find_b(kCapit, w)) return false;
  // back() needs a non-empty separator; the caller has already found a CR in it. This byte stands
  // directly before the word, so an opening quote or apostrophe there suppresses the report.
  const char last = sep.back();
  if (ascii_apos.has(last) || last == '\x94' || last == '"' || last == '\x93') return false;
  const std::string prev = s(p.word(i - 1));
  // A line that ends in a word of the kComma1 row is taken as unfinished and not reported; the
  // three words named here are exempt from that.
  const bool preposition = punct::find_b(kComma1, prev) && !same_word(prev, "отвъд"_cp) &&
                           !same_word(prev, "отсам"_cp) && !same_word(prev, "оттатък"_cp);
  if (preposition) return false;
  const bool t189 = has_type_code(prev, "189") && !same_word(prev, "я"_cp) &&
                    !same_word(prev, "плюс"_cp) && !same_word(prev, "пък"_cp);
  if (t189) return false;
  // Skips a one-letter closing tag before the break: in "</i>\r" b is 4, so the bytes at 0, 1 and
  // 3 are '<', '/' and '>'.
  if (b >= 4 && sep[b - 4] == '<' && sep[b - 3] == '/' && sep[b - 1] == '>') return false;
  return true;
}

}  // namespace

// Walks the whole table and not just [from, to), because it carries state from one paragraph to
// the next: the open blocks, and R and W, the separator and word that began the current paragraph.
// At each break the bytes before the CR tell how the paragraph ended and R tells how it began. A
// break that none of the exceptions accepts is reported.
void paragraph_end(PunctuationPass& p) {
  FindingSection f(p, u"потенциално грешен край на параграф");
  std::string_view R = p.separator(0), W = p.word(0);
  const std::string_view first_sep = p.separator(0);
  Blocks blocks;
  for (long i = 1; i < p.size(); ++i) {
    const std::string_view sep = p.separator(i), w = p.word(i), prev = p.word(i - 1);
    if (w.empty() && prev.empty() && sep.empty()) continue;
    const size_t b = sep.find('\r');
    if (b == std::string_view::npos) continue;
    // The bytes before the first CR, nearest first. '\0' means the separator starts there, so c1
    // == '\0' when the word itself touches the break.
    const char c1 = b >= 1 ? sep[b - 1] : '\0';
    const char c2 = b >= 2 ? sep[b - 2] : '\0';
    const char c3 = b >= 3 ? sep[b - 3] : '\0';
    auto remember = [&] { R = sep, W = w; };
    // A marker line is one letter, then '>' to open or '$' to close, then the break: "P>\r" sets
    // the P slot and "P$\r" clears it. Until every slot is clear, the breaks are remembered but
    // not reported.
    if (b == 1 && marker_letter(prev) && (sep[0] == '>' || sep[0] == '$')) {
      const int k = Blocks::index(prev[0]);
      if (k >= 0) blocks.open[k] = sep[0] == '>';
      remember();
      continue;
    }
    if (blocks.any()) { remember(); continue; }
    if (c1 == ']' && (has(R, "[*") || (has(R, '[') && has(W, "Kodirane")))) { remember(); continue; }
    // A tab-indented paragraph ending in "край" needs no closing mark. This exit leaves R and W as
    // they are, so the next break is still judged by the start of this paragraph.
    if (b == 0 && same_word(prev, "край"_cp) && has(R, '\r')) {
      const std::string_view tail = R.substr(R.rfind('\r') + 1);
      if (!tail.empty() && tail[0] == '\t') continue;
    }
    // A blank before the CR is left to trailing_blank(), which reports it.
    if (sentence_end(c1) || c1 == ':' || c1 == ' ') { remember(); continue; }
    // The closing mark may sit behind a quote, a bracket or an emphasis sign, in either order:
    // ".»\r" has c1 = » and c2 = '.', while ".»_\r" is accepted further down through c3.
    if (closing_quote(c1) && sentence_end(c2)) { remember(); continue; }
    if (closing_quote(c1) && c2 == '_' && sentence_end(c3)) { remember(); continue; }
    if ((c1 == '_' || c1 == ')' || c1 == '*') && sentence_end(c2)) { remember(); continue; }
    if (has(R, "\r\t_")) { remember(); continue; }
    if (has(R, '\r') && c1 == '}' && R.substr(R.rfind('\r') + 1).substr(0, 2) == "\t{") { remember(); continue; }
    if ((c1 == '_' || c1 == '*') && closing_quote(c2) && sentence_end(c3)) { remember(); continue; }
    if (has(R, '\r')) {
      const std::string_view tail = R.substr(R.rfind('\r'));
      if (has(tail, ">\t") || has(tail, "@\t") || has(tail, "#\t") || has(tail, "|\t")) { remember(); continue; }
    }
    // Comparing data pointers asks whether R is still the text's first separator, not whether it
    // has equal content. The second half covers a word token that carries its own final dot, where
    // no separator byte precedes the CR.
    if ((R.data() == first_sep.data() && has(R, "|\t")) || (b == 0 && !prev.empty() && prev.back() == '.')) {
      remember();
      continue;
    }
    // The tests on R and W are over, so they can move on to the new paragraph before the subtitle
    // filter may leave the loop body.
    remember();
    if (gl_fg_subtitle && !subtitle_reported(p, i, sep, b)) continue;
    const std::string_view head = sep.substr(0, b);
    if (i == 1) {
      f.line(s(prev) + s(head) + " ", " -> no suggestions");
    } else {
      const std::string context = context_before(p, i, head);
      std::string sugg = context;
      // A final comma or semicolon is replaced, anything else gets a dot appended: "каза той," and
      // "каза той" both give "каза той.".
      if (!sugg.empty() && (sugg.back() == ',' || sugg.back() == ';'))
        sugg.back() = '.';
      else
        sugg += '.';
      f.line(context, " -> " + sugg);
    }
    p.mark_in_separator(i, long(b), 1, true);
  }
}

void paragraph_without_tab(PunctuationPass& p) {
  FindingSection f(p, u"параграф без табулатор в началото");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i), w = p.word(i);
    if (w.empty() && sep.empty()) continue;
    // The last CR counts, so several empty lines in one separator are judged once, by what follows
    // the final break.
    const size_t b = sep.rfind('\r');
    if (b == std::string_view::npos) continue;
    if (b + 1 < sep.size() && std::string_view("\t>@#|").find(sep[b + 1]) != std::string_view::npos) continue;
    const std::string_view next = p.separator(i + 1);
    if (marker_letter(w) && !next.empty() && (next[0] == '>' || next[0] == '$')) continue;
    if (i == p.last() && w.empty()) break;
    std::string text = s(sep.substr(b + 1)) + s(w);
    // The excerpt takes up to four more tokens, well inside kKeptWindow, and is then cut at the
    // first CR so that it stays within one line.
    for (long k = i + 1; k <= i + 4; ++k) text.append(p.separator(k)).append(p.word(k));
    if (text.size() > 1023) text.resize(1023);
    const size_t cr = text.find('\r');
    if (cr != std::string::npos) text.resize(cr);
    f.line(text, " -> \t" + text);
  }
}

void trailing_blank(PunctuationPass& p) {
  FindingSection f(p, u"опашен интервал");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i);
    const size_t q = sep.find(" \r");
    if (q == std::string_view::npos) continue;
    const std::string_view head = sep.substr(0, q);
    if (i == 1) {
      const std::string prev = s(p.word(0));
      f.line(prev + s(head) + " ", " -> " + prev + s(head));
    } else {
      const std::string context = context_before(p, i, s(head) + " ");
      // The context ends with the blank just added, so it is never empty here and dropping its
      // last byte removes exactly that blank.
      f.line(context, " -> " + context.substr(0, context.size() - 1));
    }
    p.mark_in_separator(i, long(q), 1, true);
  }
}

void glued_trailing_hyphen(PunctuationPass& p) {
  FindingSection f(p, u"слепено опашно тире");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i), w = p.word(i), prev = p.word(i - 1);
    if (w.empty() || prev.empty() || sep.substr(0, 2) != "-\r") continue;
    if (same_word(prev, "по"_cp) || same_word(prev, "най"_cp)) continue;
    // If the two halves form a listed word, joined or hyphenated, the hyphen is an ordinary
    // line-end division or a compound and is not reported.
    if (known(s(prev) + s(w)) || known(s(prev) + "-" + s(w))) continue;
    if (i == 1) {
      f.line(s(prev) + "-", " -> " + s(prev));
    } else {
      const std::string context = context_before(p, i, "-");
      f.line(context, " -> " + context.substr(0, context.size() - 1));
    }
    p.mark_in_separator(i, 0, 1, false);
  }
}

void wrong_dash(PunctuationPass& p) {
  FindingSection f(p, u"грешно тире");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i), w = p.word(i), prev = p.word(i - 1);
    // The separator must be exactly a hyphen and one blank. A following "и" is left out, since a
    // hanging hyphen is normal before it, as in "дву- и тристаен".
    if (w.empty() || prev.empty() || !(sep == "- " || sep == " -") || w == "и"_cp) continue;
    const std::string pw = s(prev), ww = s(w);
    const std::string joined = pw + ww, hyphened = pw + "-" + ww;
    const bool J = known(joined), H = known(hyphened);
    const std::string spaced = pw + " " + ww, em = pw + " \x97 " + ww, dash = pw + " - " + ww;
    std::string sugg;
    // The suggestions put the likeliest form first: for an ordinary word, a form found in the list
    // leads and the spaced or dashed forms follow. The particles "по" and "най" come first in the
    // chain because they regularly take a hyphen, whether or not the list holds the compound.
    if (same_word(prev, "по"_cp))
      sugg = J ? joined + " | " + hyphened + " | " + spaced : hyphened + " | " + spaced;
    else if (same_word(prev, "най"_cp))
      sugg = J ? joined : hyphened + " | " + spaced;
    else if (J && !H)
      sugg = joined + " | " + em + " | " + dash + " | " + spaced;
    else if (H && !J)
      sugg = hyphened + " | " + em + " | " + dash + " | " + spaced;
    else if (J && H)
      sugg = joined + " | " + hyphened + " | " + em + " | " + dash;
    else
      sugg = spaced + " | " + em + " | " + dash + " | " + hyphened;
    const std::string context = pw + s(sep) + ww;
    f.line(context, " -> " + sugg);
    if (long(prev.size()) < kTokenTextMax) p.mark(p.offset(i - 1), long(context.size()), false);
  }
}

void leading_blank(PunctuationPass& p) {
  FindingSection f(p, u"водещ интервал");
  // Starts at from() and not from(1), because this check never reads the previous token.
  for (long i = p.from(); i < p.to(); ++i) {
    const std::string_view sep = p.separator(i), w = p.word(i);
    if (w.empty()) continue;
    const size_t q = sep.find("\r ");
    if (q == std::string_view::npos) continue;
    // True only when the blank after the CR touches the word. With "\r  " the last two bytes are
    // both blanks, so the finding is printed without a suggestion.
    const bool ends = sep.size() >= 2 && sep.substr(sep.size() - 2) == "\r ";
    const std::string word = s(w);
    const std::string_view ns = p.separator(i + 1), nw = p.word(i + 1);
    if (i != p.last() && !ns.empty() && !nw.empty()) {
      const std::string three = word + s(ns) + s(nw);
      if (ends)
        f.line(" " + three, " -> " + three + " (remove leading space)");
      else
        f.line(three, " -> no suggestions");
    } else if (ends) {
      f.line(" " + word, " -> " + word + " (remove leading space)");
    } else {
      f.line(word, " -> no suggestions");
    }
    p.mark_in_separator(i, long(q) + 1, 1, true);
  }
}

}  // namespace wb::punct_checks
