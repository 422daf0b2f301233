/*
 * Picks lines by number and strips bracketed passages, URLs and comments from text. The filters
 * work on one string with CR LF line ends, so a passage may span lines; the lines are joined first
 * and split again afterwards. Each filter finds a passage, cuts it out and searches on from the
 * place of the cut, where the following text now begins.
 */
#include "murcli/text_filters.h"

#include <unicode/uchar.h>

#include <array>
#include <optional>

#include "murcli/icu_library.h"
#include "murcli/unicode_text.h"

namespace wb::murcli {
namespace {

struct BracketPair {
  char16_t open, close;
};
// The order is fixed by the numbers 1 to 4 that FilterText passes.
constexpr std::array<BracketPair, 4> BracketPairs{{{u'[', u']'}, {u'{', u'}'}, {u'<', u'>'}, {u'(', u')'}}};

constexpr std::array<std::u16string_view, 5> kUrlSchemes{u"http://", u"ftp://", u"https://", u"file://",
                                                          u"ssh://"};

// Positions outside the text read as 0, which lets callers look at neighbours of a passage without
// a bounds check.
char16_t at(std::u16string_view t, long i) {
  return i >= 1 && i <= static_cast<long>(t.size()) ? t[static_cast<size_t>(i - 1)] : 0;
}

// Position of needle at or after start (1-based); 0 when there is none.
long pos_ex(std::u16string_view needle, std::u16string_view text, long start) {
  if (start < 1) start = 1;
  if (start > static_cast<long>(text.size())) return 0;
  size_t f = text.find(needle, static_cast<size_t>(start - 1));
  return f == std::u16string_view::npos ? 0 : static_cast<long>(f) + 1;
}

// Text[1..keep_to] followed by Text[resume..].
void cut(std::u16string& t, long keep_to, long resume) {
  // For "abcdef", keep_to 2 and resume 5 remove "cd" and leave "abef".
  t.erase(static_cast<size_t>(keep_to), static_cast<size_t>(resume - 1 - keep_to));
}

bool is_url_end(char16_t c) {
  return c == u' ' || c == u'\t' || c == 0xA0 || c == u'\r' || c == u'\n' || c == u'"';
}

std::optional<long> read_positive(std::u16string_view s) {
  auto v = read_integer(s);
  if (!v || *v < 1) return std::nullopt;
  return *v;
}

}  // namespace

std::u16string join_lines(const TextLineList& lines) {
  std::u16string text;
  for (const auto& l : lines) {
    text += l;
    text += u"\r\n";
  }
  return text;
}

long PosFrom(long start, std::u16string_view text, char16_t ch) {
  return pos_ex(std::u16string_view(&ch, 1), text, start);
}

bool OpenBracketBeforeOnLine(char16_t open, char16_t close, std::u16string_view text, long p) {
  for (long i = p - 1; i >= 1; --i) {
    char16_t c = at(text, i);
    if (c == u'\r' || c == u'\n' || c == close) return false;
    if (c == open) return true;
  }
  return false;
}

void SelectLines(TextLineList& lines, const std::vector<std::u16string>& selection) {
  const long n = static_cast<long>(lines.size());
  TextLineList result;
  for (const auto& item : selection) {
    size_t dash = item.find(u'-');
    if (dash == std::u16string::npos) {
      auto k = read_positive(item);
      if (k && *k <= n) result.push_back(lines[static_cast<size_t>(*k - 1)]);
      continue;
    }
    auto a = read_positive(std::u16string_view(item).substr(0, dash));
    auto b = read_positive(std::u16string_view(item).substr(dash + 1));
    if (!a || !b || *a > n) continue;
    // The range is clipped to the last line, and one that runs backwards selects nothing. Lines
    // are copied, since another item may name them again.
    for (long k = *a; k <= std::min(*b, n); ++k) result.push_back(lines[static_cast<size_t>(k - 1)]);
  }
  lines = std::move(result);
}

void RemoveBracketed(int pair_index, std::u16string& t) {
  if (pair_index < 1 || pair_index > static_cast<int>(BracketPairs.size())) return;
  const auto [open, close] = BracketPairs[static_cast<size_t>(pair_index - 1)];
  long i = PosFrom(1, t, open);
  while (i > 0) {
    const long L = static_cast<long>(t.size());
    long e = PosFrom(i + 1, t, close);
    // An opening bracket that is never closed ends the filter and leaves the rest as it stands.
    if (e == 0) return;
    while (e < L && at(t, e + 1) == close) ++e;
    const char16_t after = at(t, e + 1);
    // One blank goes with the passage so that no double blank or blank before punctuation remains:
    // "a [b [c]] d" becomes "a d", the run "]]" being taken whole.
    if (i > 1 && at(t, i - 1) == u' ' && e < L && (icu().u_ispunct(after) || after == u'\r' || after == u' '))
      --i;
    else if (i > 1 && at(t, i - 1) == u'(' && e < L && after == u' ')
      ++e;
    // A passage alone on its line takes the line end along. This follows the blank test because
    // dropping a leading blank can bring i to the line start.
    if (i > 1 && at(t, i - 1) == u'\n' && e + 1 < L && at(t, e + 1) == u'\r' && at(t, e + 2) == u'\n') e += 2;
    cut(t, i - 1, e + 1);
    i = PosFrom(i, t, open);
  }
}

void RemoveUrls(std::u16string_view scheme, std::u16string& t) {
  long P = pos_ex(scheme, t, 1);
  while (P > 0) {
    long E = P;
    while (E < static_cast<long>(t.size()) && !is_url_end(at(t, E + 1))) ++E;
    if (at(t, E) == u'.' || at(t, E) == u',' || at(t, E) == u';') --E;
    if (P > 1) {
      const char16_t c = at(t, P - 1), last = at(t, E);
      if ((c == u'(' && last == u')') || (c == u'[' && last == u']') || (c == u'{' && last == u'}') ||
          (c == u'<' && last == u'>'))
        --P;
      else if (last == u')') {
        if (OpenBracketBeforeOnLine(u'(', u')', t, P)) --E;
      } else if (last == u']') {
        if (OpenBracketBeforeOnLine(u'[', u']', t, P)) --E;
      } else if (last == u'}') {
        if (OpenBracketBeforeOnLine(u'{', u'}', t, P)) --E;
      }
    }
    const long L = static_cast<long>(t.size());
    if (P > 1 && at(t, P - 1) == u'\n' && E + 1 < L && at(t, E + 1) == u'\r' && at(t, E + 2) == u'\n') E += 2;
    if (E >= P) cut(t, P - 1, E + 1);
    P = pos_ex(scheme, t, P);
  }
}

void RemoveBlockComments(std::u16string& t) {
  long i = pos_ex(u"/*", t, 1);
  while (i > 0) {
    long j = pos_ex(u"*/", t, i + 2);
    if (j == 0) return;
    cut(t, i - 1, j + 2);
    i = pos_ex(u"/*", t, i);
  }
}

void RemoveLineComments(std::u16string& t) {
  struct Piece {
    long back;
    std::u16string_view scheme;
  };
  static constexpr std::array<Piece, 5> kPieces{
      {{5, u"http://"}, {4, u"ftp://"}, {6, u"https://"}, {5, u"file://"}, {4, u"ssh://"}}};
  long i = pos_ex(u"//", t, 1);
  while (i > 0) {
    long next = i;
    bool url = false;
    if (i > 1 && at(t, i - 1) == u':') {
      for (const auto& piece : kPieces) {
        long from = i - piece.back;
        if (from < 1 || from - 1 + static_cast<long>(piece.scheme.size()) > static_cast<long>(t.size())) continue;
        if (lower_units(std::u16string_view(t).substr(static_cast<size_t>(from - 1), piece.scheme.size())) ==
            piece.scheme) {
          url = true;
          break;
        }
      }
    }
    if (url) {
      // Steps over the slashes of a URL; searching from i again would find the same ones for ever.
      next = i + 2;
    } else {
      // The CR LF is kept, so a line holding just a comment becomes an empty line and its
      // neighbours are not joined.
      long j = pos_ex(u"\r\n", t, i + 2);
      long end = j ? j - 1 : static_cast<long>(t.size());
      cut(t, i - 1, end + 1);
    }
    i = pos_ex(u"//", t, next);
  }
}

std::u16string FilterText(std::u16string t, const TextFilterSwitches& s) {
  if (s.IgnoreSquareBrackets) RemoveBracketed(1, t);
  if (s.IgnoreCurlyBrackets) RemoveBracketed(2, t);
  if (s.IgnoreAngleBrackets) RemoveBracketed(3, t);
  if (s.IgnoreRoundBrackets) RemoveBracketed(4, t);
  if (s.IgnoreUrls)
    for (auto scheme : kUrlSchemes) RemoveUrls(scheme, t);
  if (s.IgnoreComments) {
    RemoveBlockComments(t);
    RemoveLineComments(t);
  }
  return t;
}

void FilterTextLines(TextLineList& lines, const TextFilterSwitches& switches) {
  std::u16string t = join_lines(lines);
  if (switches.any()) t = FilterText(std::move(t), switches);
  auto trim = [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\t'; };
  // Trimming runs even with no filter switched on, so empty lines at both ends of the text are
  // dropped either way.
  size_t end = t.size();
  while (end > 0 && trim(t[end - 1])) --end;
  size_t begin = 0;
  while (begin < end && trim(t[begin])) ++begin;
  lines = split_lines(std::u16string_view(t).substr(begin, end - begin));
}

}  // namespace wb::murcli
