/*
 * Reports what the English spell checker finds for a token and looks up the dictionary entries of
 * its suggestions. token_suggest decides whether a report is wanted, and token_suggest2 cuts the
 * token at its hyphens in place and writes one line per part. The checker's results are read from
 * shared globals right after each spellcheck call, so define_all_suggestions works on whatever
 * check ran last. All output goes through an appender that keeps the fixed buffers terminated.
 */
#include "spelling/token_suggest.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "dictionary/text/entry_text.h"
#include "dictionary/text/scratch_buffers.h"
#include "foundation/string_format.h"
#include "foundation/list_store_types.h"
#include "foundation/rank_lookup.h"
#include "text/cp1251.h"
#include "base/live_settings.h"
#include "spelling/english_sets.h"
#include "spelling/english_suggest.h"
#include "spelling/suggestion_results.h"

namespace wb {

const std::array<const char*, 3> gl_aposlong{" in' -> ing", "no sets", "has apos"};
char bf_deriv[kBfDerivSize];

namespace {

// A definition of exactly 100 bytes is shown whole; one of 101 shows its first 100 and then the
// \x85 mark.
constexpr size_t kDefinitionCut = 100;  // bytes of a definition shown

// Appends texts to a caller buffer of `cap` units, always terminated. A
// text that does not fit is left out, the mark is written after what is
// there (over its tail when needed) and nothing more is taken.
template <class Ch>
class BoundedAppender {
 public:
  // A null buffer counts as capacity 0, which turns every append into a refusal instead of a
  // write.
  BoundedAppender(Ch* buf, size_t cap, std::basic_string_view<Ch> mark)
      : buf_(buf), cap_(buf == nullptr ? 0 : cap), mark_(mark) {
    if (cap_ > 0) buf_[0] = 0;
  }
  bool append(std::basic_string_view<Ch> s) {
    if (cut_ || cap_ == 0) return false;
    // The extra unit is the terminator: with cap_ 10 and len_ 6, a text of 3 fits and one of 4
    // does not.
    if (len_ + s.size() + 1 <= cap_) {
      std::char_traits<Ch>::copy(buf_ + len_, s.data(), s.size());
      len_ += s.size();
      buf_[len_] = 0;
      return true;
    }
    // Set for good, so a shorter text that would still fit cannot land after the mark.
    cut_ = true;
    if (mark_.size() + 1 <= cap_) {
      // With cap_ 10, len_ 8 and a mark of 3, at is min(8, 6) = 6: the mark replaces the last two
      // units and the terminator goes to index 9. A mark larger than the whole buffer is left out.
      size_t at = std::min(len_, cap_ - 1 - mark_.size());
      std::char_traits<Ch>::copy(buf_ + at, mark_.data(), mark_.size());
      len_ = at + mark_.size();
      buf_[len_] = 0;
    }
    return false;
  }

 private:
  Ch* buf_;
  size_t cap_;
  // Only a view, so the mark's text must outlive the appender.
  std::basic_string_view<Ch> mark_;
  size_t len_ = 0;
  bool cut_ = false;
};

const EnglishListInfo& wl_english_list() { return m_glob[rank_rows::wl_english]; }

void spellcheck_wl_english(const char* word, int third) {
  const EnglishListInfo& wl = wl_english_list();
  spellcheck(word, 0, third, wl.first, wl.count);
}

bool in_wl_english(const char* word) {
  return find_in_m(rank_rows::wl_english, word) != nullptr;
}

// isapostrophe into bf_deriv; a part too long for the buffer is no
// apostrophe form (bf_deriv gets its cut copy).
int apostrophe_form(const char* part) {
  if (std::strlen(part) >= kBfDerivSize) {
    std::memcpy(bf_deriv, part, kBfDerivSize - 1);
    bf_deriv[kBfDerivSize - 1] = 0;
    return 2;
  }
  return isapostrophe(part, bf_deriv);
}

}  // namespace

void token_suggest(char* word, char* out, size_t out_size) {
  // Cleared ahead of the early returns, so a known or null word does not leave an earlier token's
  // suggestions behind.
  clear_suggestion_results();
  if (out != nullptr && out_size > 0) out[0] = 0;
  if (word == nullptr) return;
  if (in_wl_english(word) && !gl_ENGLIST_ALLWAYS_SUGGEST) return;
  token_suggest2(word, out, out_size, 0);
}

int token_suggest2(char* word, char* out, size_t out_size, int third) {
  BoundedAppender<char> report(out, out_size, kReportCutMark);
  if (word == nullptr) return 0;
  int parts = 0;
  bool hyphen_met = false;
  char* part = word;
  for (;;) {
    ++parts;
    // The search starts at the part's second byte: a leading hyphen stays.
    char* hyphen = part[0] != 0 ? std::strchr(part + 1, '-') : nullptr;
    // Ends the part here so that the string calls below see it alone; the hyphen is put back
    // before the loop moves on or stops.
    if (hyphen != nullptr) *hyphen = 0;
    int apos = apostrophe_form(part);
    // Only 0 and 1 are apostrophe forms, and they also index gl_aposlong; such a part is not
    // passed to spellcheck.
    if (apos == 0 || apos == 1) {
      char labels[kEnglishLabelSize];
      isinset(bf_deriv, labels);
      const char* sub = hyphen != nullptr ? "   sub->" : "";
      if (labels[0] != 0)
        report.append(strf("%s%s (%s is %s) %s\r\n", sub, part, bf_deriv, labels, gl_aposlong[apos]));
      else
        report.append(
            strf("%s%s (%s correct, not found in sets) %s\r\n", sub, part, bf_deriv, gl_aposlong[apos]));
    } else {
      spellcheck_wl_english(part, third);
      const char* state = in_wl_english(part) ? "CORRECT! similar: " : "suggest: ";
      // The parts test covers the last part, which has no hyphen after it.
      const char* sub = hyphen != nullptr || parts > 1 ? "   sub->" : "";
      if (spelling_long[0] != 0)
        report.append(
            strf("%s%s (%s%s) (suggest extra: %s)\r\n", sub, part, state, spelling_sh, spelling_long));
      else
        report.append(strf("%s%s (%sno suggestions)\r\n", sub, part, state));
    }
    if (hyphen == nullptr) break;
    *hyphen = '-';
    // Also set by a trailing hyphen: "abc-" counts as one part, yet the whole token is checked
    // again after the loop.
    hyphen_met = true;
    char* next = hyphen + 1;
    while (*next == '-') ++next;
    if (*next == 0) break;
    part = next;
  }
  // The results then describe the whole token.
  if (hyphen_met) spellcheck_wl_english(word, third);
  return parts;
}

void define_all_suggestions(const WordPair* list, long count) {
  BoundedAppender<char> text(bF, kBFSize, "\x85\n");
  BoundedAppender<char16_t> display(bW, kBWSize, u"\u2026\n");
  std::string_view items(spelling_sh);
  // The appenders have already terminated both buffers, so an empty list leaves bF and bW empty.
  if (items.empty()) return;
  constexpr std::string_view kSeparator = " | ";
  size_t start = 0;
  for (;;) {
    size_t end = items.find(kSeparator, start);
    std::string_view item = items.substr(start, end == std::string_view::npos ? end : end - start);
    // A trailing annotation "(...)" and the blank before it are no part of
    // the key.
    std::string_view key_view = item;
    // For "color (noun)" the parenthesis is at 6 and the blank at 5, so the key is "color".
    // Searching from the right removes only the last annotation.
    size_t paren = item.rfind('(');
    if (paren != std::string_view::npos) {
      size_t key_end = paren;
      if (key_end > 0 && item[key_end - 1] == ' ') --key_end;
      key_view = item.substr(0, key_end);
    }
    std::string key(key_view);

    const WordPair* hit = list != nullptr && count > 0 ? find_pair(list, count, key.c_str())
                                                        : nullptr;
    std::string line;
    if (hit == nullptr)
      line = strf(gl_ENGLISH_VERSION ? "-> %s +en2\n" : "-> %s +en2 -bg\n", key.c_str());
    else if (hit->value == nullptr)
      line = strf("-> %s +en2, no definition\n", key.c_str());
    else if (std::strlen(hit->value) <= kDefinitionCut)
      line = strf("-> %s %s\n", key.c_str(), hit->value.get());
    else
      line = strf("-> %s %.*s\x85\n", key.c_str(), int(kDefinitionCut), hit->value.get());
    // The result is ignored because the two buffers fill separately: after bF is cut, bW may still
    // have room.
    text.append(line);

    std::string numbered = number_signs_to_numbers(line);
    std::u16string shown = cp1251::to_utf16(numbered.empty() ? line : numbered);
    shown = remove_bulk_labelW(shown);
    ReplaceAChars(shown);
    display.append(shown);

    if (end == std::string_view::npos) break;
    start = end + kSeparator.size();
  }
}

}  // namespace wb
