/*
 * Judges separator text by its bytes. IsEndOfSentence has GetEmptyInfo classify the line breaks,
 * uses that to build a short copy with the CRs folded, tries the copy against a table of byte
 * patterns and, when none fits, runs a few searches over the whole of it. IsEndOfSentenceNewLine
 * is a separate, narrower test on the raw bytes and uses neither. No state is kept between calls.
 */
#include "foundation/text_sentence.h"

#include <cstring>
#include <string_view>

#include "foundation/char_classes.h"

namespace wb {

LineBreakInfo* GetEmptyInfo(LineBreakInfo* info, const char* separator) {
  if (info == nullptr) return nullptr;
  *info = LineBreakInfo{};
  bool lf = false, pair = false;
  int32_t crs = 0;
  // A null separator skips the loop and counts as having no break.
  for (const char* p = separator; p != nullptr && *p != 0; ++p) {
    if (*p == '\n') lf = true;
    if (*p == '\r') {
      ++crs;
      // Reading p[1] stays inside the text: *p is not 0, so p[1] is at worst the terminator.
      if (p[1] == '\n') pair = true;
    }
  }
  if (pair) {
    info->crlf = 1;
  } else if (crs > 0) {
    info->cr_no_crlf = 1;
  } else if (lf) {
    info->lf_only = 1;
  } else {
    info->no_break = 1;
  }
  if (crs > 0 || lf) info->cr_count = crs;
  // Counts every CR, paired or not: "\r\n\r" gives 2 in both counters.
  if (pair) info->cr_count_crlf = crs;
  return pair ? info : nullptr;
}

namespace {

// One position of a pattern: a byte matches when it is in one of the
// classes or among the listed bytes.
struct Pos {
  const CharClassTable* cls1 = nullptr;
  const CharClassTable* cls2 = nullptr;
  const char* bytes = nullptr;

  bool match(char b) const {
    // Without this test strchr would find the terminator of bytes and a zero byte would match.
    if (b == 0) return false;
    if (cls1 != nullptr && cls1->has(b)) return true;
    if (cls2 != nullptr && cls2->has(b)) return true;
    return bytes != nullptr && std::strchr(bytes, b) != nullptr;
  }
};

enum class Len { Exact, AtLeast };

// The length rule and the positions are independent: a pattern with AtLeast 4 and three positions
// leaves the fourth byte open.
struct Pattern {
  Len len_rule;
  size_t len;  // of the separator itself
  Pos pos[4];  // b0..b3; unused positions have no class and no bytes
  int count;   // positions used
};

constexpr const CharClassTable* M = &ascii_punctnocomma;
constexpr const CharClassTable* E = &ascii_punctmain;
constexpr const CharClassTable* Q = &ascii_right_quote;
constexpr const CharClassTable* S = &ascii_space;
constexpr const CharClassTable* N = &ascii_nl;

constexpr Pos in(const CharClassTable* c, const char* bytes = nullptr) { return {c, nullptr, bytes}; }
constexpr Pos in(const CharClassTable* a, const CharClassTable* b, const char* bytes) { return {a, b, bytes}; }
constexpr Pos is(const char* bytes) { return {nullptr, nullptr, bytes}; }

// The sentence-end patterns over the first bytes of the working copy.
constexpr Pattern kPatterns[] = {
    {Len::Exact, 2, {in(M), in(S, N, "\x94\x22")}, 2},
    {Len::Exact, 3, {in(M), in(N), is("\t")}, 3},
    {Len::Exact, 3, {is(")"), in(M), in(S)}, 3},
    {Len::Exact, 3, {in(S), is("\x97"), in(S)}, 3},
    {Len::Exact, 3, {is("*\x94"), in(M), in(S)}, 3},
    {Len::Exact, 3, {is("?"), is("!"), in(S)}, 3},
    {Len::Exact, 3, {is("!"), is("?"), in(S)}, 3},
    {Len::Exact, 3, {is("!?"), is("\x85"), in(S)}, 3},
    {Len::Exact, 4, {in(M), in(N), is("-"), in(S)}, 4},
    {Len::Exact, 4, {in(M), in(N), in(S), is("-")}, 4},
    {Len::Exact, 4, {in(M), in(S), is("\x97"), in(S)}, 4},
    {Len::Exact, 4, {in(M), is("\x93"), in(S), is("\x84")}, 4},
    {Len::AtLeast, 4, {in(Q, "?!"), is("!?"), is("!?"), in(S)}, 4},
    {Len::AtLeast, 4, {in(Q, "?!"), is("!?"), is("\x85"), in(S)}, 4},
    {Len::AtLeast, 4, {is("?!"), is("\x85"), in(S)}, 3},
    {Len::AtLeast, 4, {in(Q), is("*"), is("."), in(S)}, 4},
    {Len::AtLeast, 3, {in(M), is("\x22\x27"), in(S)}, 3},
    {Len::AtLeast, 3, {in(Q), in(M), in(S)}, 3},
    {Len::AtLeast, 3, {in(E), in(Q), in(M), in(S)}, 4},
    {Len::AtLeast, 3, {in(E), in(Q), is("_"), in(N)}, 4},
    {Len::AtLeast, 3, {is("."), in(Q), is("_"), in(S)}, 4},
    {Len::AtLeast, 3, {in(M), is("\x93"), in(N)}, 3},
    {Len::AtLeast, 3, {is("."), is("\x93"), in(S)}, 3},
    {Len::AtLeast, 3, {is("!?"), is("\x93"), is(".")}, 3},
    {Len::AtLeast, 3, {in(M), in(S), is("\x84\x22_(")}, 3},
    {Len::AtLeast, 3, {in(M), is("*"), in(S)}, 3},
    {Len::AtLeast, 3, {in(Q, "\x85"), in(S), is("\x97")}, 3},
    {Len::AtLeast, 3, {is("_"), in(M), in(S)}, 3},
    {Len::AtLeast, 3, {is("_"), is("]"), in(N)}, 3},
    {Len::AtLeast, 4, {is("\xBB"), in(E), is("\x93")}, 3},
};

bool pattern_holds(const Pattern& p, size_t sep_len, std::string_view copy) {
  // sep_len is the raw length, before CRs are folded: "_\r\n" counts as 3 here though its copy has
  // 2 bytes.
  if (p.len_rule == Len::Exact ? sep_len != p.len : sep_len < p.len) return false;
  // Folding can leave the copy shorter than the pattern, and some AtLeast 3 patterns have four
  // positions, so this guards copy[i] below.
  if (copy.size() < static_cast<size_t>(p.count)) return false;
  for (int i = 0; i < p.count; ++i)
    if (!p.pos[i].match(copy[i])) return false;
  return true;
}

// Bytes that close a sentence before a line break.
bool closes_line(char b) { return ascii_punctnocomma.has(b) || (b != 0 && std::strchr("\x85]_\x94\x22", b)); }

// The rules that look at the whole copy rather than its first bytes.
bool whole_copy_rules(std::string_view c) {
  using sv = std::string_view;
  if (c.find(".)") != sv::npos || c.find('\x97') != sv::npos) return true;
  if (c.find("[* ") != sv::npos || c.find(">\t") != sv::npos) return true;
  for (size_t i = 1; i < c.size(); ++i)
    if (c[i] == '_' && ascii_punctnocomma.has(c[i - 1])) return true;
  size_t lf = c.find('\n');
  if (lf == sv::npos) return false;
  // Only the first LF is examined, here for a second break right after it.
  if (lf + 1 < c.size() && ascii_nl.has(c[lf + 1])) return true;
  if (lf >= 1) {
    char before = c[lf - 1];
    if (closes_line(before) || before == '>' || before == '$') return true;
  }
  // Allows one ascii_space byte between the closing byte and the LF; with two or more this rule
  // fails.
  if (lf >= 2 && ascii_space.has(c[lf - 1]) && closes_line(c[lf - 2])) return true;
  return false;
}

}  // namespace

int IsEndOfSentence(const char* separator) {
  if (separator == nullptr || *separator == 0) return 0;
  constexpr size_t kLongest = 30;
  // Looks one byte past the limit, so 30 bytes can be told from more. Longer separators count as a
  // sentence end unexamined, which also keeps the copy within buf.
  size_t len = strnlen(separator, kLongest + 1);
  if (len > kLongest) return 1;

  // Working copy: CR LF becomes LF, a lone CR becomes LF.
  LineBreakInfo info;
  GetEmptyInfo(&info, separator);
  char buf[kLongest + 1];
  size_t n = 0;
  for (size_t i = 0; i < len; ++i) {
    char b = separator[i];
    if (b == '\r') {
      // Decided once for the whole separator: with a CR LF pair anywhere in it every CR is
      // dropped, otherwise each CR turns into an LF.
      if (info.crlf) continue;
      b = '\n';
    }
    buf[n++] = b;
  }
  // buf has no terminator, so the copy is passed on by length.
  std::string_view copy(buf, n);

  // Any match gives 1, so the order of the patterns does not affect the result.
  for (const Pattern& p : kPatterns)
    if (pattern_holds(p, len, copy)) return 1;
  return whole_copy_rules(copy) ? 1 : 0;
}

int IsEndOfSentenceNewLine(const char* separator) {
  if (separator == nullptr) return 0;
  size_t len = strnlen(separator, 128);
  // CR and LF count as separate bytes here, since nothing is folded; the cap of 128 only bounds
  // the scan.
  if (len < 2 || len > 4) return 0;
  const char* s = separator;
  if (!ascii_punctmain.has(s[0]) || !ascii_nl.has(s[1])) return 0;
  if (len == 2) return 1;
  if (len == 3) return ascii_nl.has(s[2]) || s[2] == '\t' ? 1 : 0;
  // Four bytes pass only as mark, break, break, tab; a third break in the last place fails.
  return ascii_nl.has(s[2]) && s[3] == '\t' ? 1 : 0;
}

}  // namespace wb
