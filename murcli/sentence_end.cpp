/*
 * Walks forward over the text once, one position at a time, and keeps the best cut found so far
 * until a rule says the chunk ends there. Each position goes to the test for end marks or to the
 * one for other characters, and both share the position, the candidate cut, the last blank and
 * whether a word character has been met. A later candidate overwrites an earlier one, so without
 * StopAtFirst the chunk tends to run to the last cut in the window. Afterwards the cut may be
 * moved past closing markup tags, and only then is the paragraph break judged, because it depends
 * on the final cut.
 */
#include "murcli/sentence_end.h"

#include "murcli/unicode_text.h"
#include "murcli/word_classes.h"

namespace wb::murcli {
namespace {

bool is_end_mark(char16_t c) {
  switch (c) {
    case u'.': case u'!': case u'?': case 0x2026:
    case 0x055C: case 0x055E: case 0x0589: case 0x061F: case 0x06D4: case 0x0964: case 0x1803:
    case 0x3002: case 0xFF01: case 0xFF0E: case 0xFF1F: case 0xFF61:
      return true;
    default:
      return false;
  }
}

// Stops that can end a sentence with no blank after them, so end_mark tests them again outside the
// branch that requires a blank.
bool is_ideographic_stop(char16_t c) { return c == 0x3002 || c == 0xFF61 || c == 0xFF0E; }
bool is_fullwidth_exclamation(char16_t c) { return c == 0xFF01 || c == 0xFF1F; }
// A line feed is not listed because a line break is expected to begin with its carriage return.
bool is_break_after_mark(char16_t c) { return c == u'\r' || c == u' ' || c == 0x00A0; }
bool is_closing_quote(char16_t c) { return c == 0x22 || c == 0x92 || c == 0x94 || c == 0xBB; }

bool is_soft_mark(char16_t c) {
  switch (c) {
    case u',': case u';': case u'>':
    case 0x055D: case 0x060C: case 0x1802: case 0x3001: case 0xFF0C: case 0xFF64:
    case 0x061B: case 0xFF1B:
      return true;
    default:
      return false;
  }
}

bool is_colon(char16_t c) { return c == u':' || c == 0x1804 || c == 0xFE30 || c == 0xFF1A; }
bool is_dash(char16_t c) { return c == u'-' || c == 0x2014 || c == 0x2013; }
bool ends_sentence_before(char16_t c) {
  return c == u'\n' || c == u'\r' || c == u'!' || c == u'.' || c == u'?';
}

class Scan {
 public:
  Scan(long start, long limit, std::u16string_view text, const SentenceOptions& o)
      : text_(text), L_(static_cast<long>(text.size())), limit_(limit), o_(o) {
    // Clamped before ctx_ is built, so that the abbreviation and list rules see the same start as
    // the scan.
    start_ = start < 1 ? 1 : start;
    ctx_ = {text, start_, o.LineMode, o.SentencePause};
  }

  SentenceEnd run() {
    if (L_ == 0 || start_ > L_ || limit_ < start_) return {start_, false};
    p_ = start_;
    E_ = p_;
    B_ = p_;
    scan();
    // No candidate was recorded beyond the start, so the cut goes before the last blank, or else
    // to where the scan stopped. With start 1 and limit 6, "ab cdefgh" is cut at 2; "abcdefgh" has
    // no blank and gives 7.
    if (E_ == start_) E_ = B_ > E_ ? B_ : p_;
    // After a blank line the cut stays put, since closing tags beyond it belong to the next
    // paragraph.
    if (!blank_) extend_over_closing_tags();
    return {E_, paragraph_break()};
  }

 private:
  // Positions are 1-based and anything outside the text reads as 0, which matches no mark, blank
  // or letter. The rules can therefore look several places ahead or back without a bounds test.
  char16_t T(long i) const { return i >= 1 && i <= L_ ? text_[static_cast<size_t>(i - 1)] : 0; }
  bool dash_pair(long i) const { return is_dash(T(i)) && T(i + 1) == u' '; }
  bool spaced_dash(long i) const { return T(i) == u' ' && is_dash(T(i + 1)) && T(i + 2) == u' '; }
  bool list_number(long p) const { return IsListNumber(ctx_, p) || IsRomanListNumber(ctx_, p); }
  void see(long i) {
    if (!seen_ && IsWordChar(T(i))) seen_ = true;
  }
  // Gates the ordinary sentence ends. Without StopAtFirst they only record a candidate and the
  // scan goes on.
  bool first() const { return seen_ && o_.StopAtFirst; }

  // The scan treats next and skip alike and moves on one position; skip marks a place where a rule
  // rejected the sentence end. A candidate set before the rejection stays as a fallback.
  enum class Step { next, skip, stop };

  void scan() {
    while (p_ <= L_ && p_ <= limit_) {
      // The last character closes the chunk whatever it is, so the mark rules run only where at
      // least one more character follows.
      if (p_ == L_) {
        E_ = L_;
        return;
      }
      see(p_);
      if (IsTagStart(text_, p_)) {
        E_ = p_ - 1;
        return;
      }
      Step step = is_end_mark(T(p_)) ? end_mark() : other_char();
      if (step == Step::stop) return;
      ++p_;
    }
  }

  // Judges an end mark in three stages: a mark followed by a blank, a mark followed by a closing
  // quote, and marks that need neither. In "3.14" the point has no blank after it, so it is not
  // even recorded as a candidate.
  Step end_mark() {
    const long p = p_;
    if (is_break_after_mark(T(p + 1))) {
      // A blank line after the mark ends the chunk even without StopAtFirst. The cut takes in the
      // first CR LF, and paragraph_break relies on that to recognise the second.
      if (T(p + 1) == u'\r' && T(p + 2) == u'\n' && T(p + 3) == u'\r' && T(p + 4) == u'\n') {
        E_ = p + 2;
        if (seen_) {
          blank_ = true;
          return Step::stop;
        }
      }
      const char16_t m = T(p);
      // In "Stop! - he said" the mark is at 5, the dash at 7 and the small letter at 9, so the
      // sentence goes on. This returns before E_ is set, so the mark is no fallback either.
      if (m != u'.' && p + 4 <= L_ && (T(p + 1) == u' ' || T(p + 1) == 0xA0) && dash_pair(p + 2) &&
          IsLowerWordLetter(T(p + 4)))
        return Step::skip;
      if (m == u'.') {
        // Set before the exceptions below, so that a stop after an initial, a number or an
        // abbreviation can still serve as the cut if nothing later does.
        E_ = p;
        if ((p + 3 <= L_ && T(p + 3) == u'.' && IsWordLetter(T(p + 2))) ||
            (T(p + 1) == u' ' && IsLowerWordLetter(T(p + 2))) ||
            (p >= 3 && T(p + 1) == u' ' && T(p - 2) == u' ' && IsUpperWordLetter(T(p - 1)) &&
             IsUpperWordLetter(T(p + 2))) ||
            (T(p + 1) == u' ' && is_digit(T(p + 2))) || list_number(p) || IsAbbreviation(ctx_, p) ||
            IsInParentheses(ctx_, p) || IsOrdinalDate(ctx_, p) || IsShortLineSentence(ctx_, p))
          return Step::skip;
        if (first()) return Step::stop;
      } else if (is_ideographic_stop(m)) {
        E_ = p;
        if (list_number(p)) return Step::skip;
        if (first()) return Step::stop;
      } else if (is_fullwidth_exclamation(m)) {
        E_ = p;
        if (first()) return Step::stop;
      } else {
        E_ = p;
        if ((T(p + 3) == u'.' && IsWordLetter(T(p + 2))) || (T(p + 1) == u' ' && IsLowerWordLetter(T(p + 2))) ||
            IsShortLineSentence(ctx_, p))
          return Step::skip;
        if (first()) return Step::stop;
      }
    }
    // The quote belongs to the sentence, and so does whatever follows it up to a space or carriage
    // return, such as a bracket. If that run ends in a comma the sentence continues, and a tag
    // opener within it ends the chunk just before the tag.
    if (p_ < L_ && is_closing_quote(T(p_ + 1))) {
      ++p_;
      if (p_ + 4 <= L_ && spaced_dash(p_ + 1) && IsLowerWordLetter(T(p_ + 4))) return Step::skip;
      while (p_ + 1 <= L_ && T(p_ + 1) != u'\r' && T(p_ + 1) != u' ') {
        ++p_;
        if (IsTagStart(text_, p_)) {
          E_ = p_ - 1;
          return Step::stop;
        }
        see(p_);
      }
      E_ = p_;
      if (first() && T(p_) != u',') return Step::stop;
    }
    const char16_t c = T(p_);
    if (is_ideographic_stop(c)) {
      E_ = p_;
      if (list_number(p_)) return Step::skip;
      if (first()) return Step::stop;
    } else if (is_fullwidth_exclamation(c)) {
      E_ = p_;
      if (first()) return Step::stop;
    } else if (seen_) {
      // A mark directly before a non-empty bracket ends the chunk whether or not StopAtFirst is
      // set.
      if (T(p_ + 1) == u'[' && p_ + 2 <= L_ && T(p_ + 2) != u']') {
        E_ = p_;
        return Step::stop;
      }
      if (p_ + 3 <= L_ && T(p_ + 1) == u']' && T(p_ + 2) == u' ' && IsUpperWordLetter(T(p_ + 3)) &&
          bracket_rule()) {
        E_ = p_ + 1;
        return Step::stop;
      }
    }
    return Step::next;
  }

  // The "]" after the mark closes a bracket that opened a sentence.
  bool bracket_rule() const {
    for (long j = p_ - 1; j >= start_ && j >= 1; --j) {
      char16_t c = T(j);
      if (c != u'\n' && c != u'\r' && c != u'[' && c != u']') continue;
      if (c != u'[') return false;
      return (start_ >= 2 && ends_sentence_before(T(j - 1))) ||
             (start_ >= 3 && T(j - 1) == u' ' && ends_sentence_before(T(j - 2)));
    }
    return false;
  }

  Step other_char() {
    const long p = p_;
    const char16_t c = T(p);
    if (c == u'\r') {
      // In line mode the cut goes before the line break, while the paragraph cuts below take in
      // the CR LF.
      if (o_.LineMode) {
        E_ = p - 1;
        if (seen_) return Step::stop;
      } else if (p + 1 < L_ && T(p + 1) == u'\n' && T(p + 2) == u'\r') {
        E_ = p + 1;
        if (seen_) {
          blank_ = true;
          return Step::stop;
        }
      } else if (p + 1 < L_ && T(p + 1) == u'\n' && T(p + 2) == u' ') {
        // An indented line starts a new paragraph, but blank_ stays false, so closing tags are
        // still looked for.
        E_ = p + 1;
        if (seen_) return Step::stop;
      }
      B_ = p - 1;
    } else if (is_soft_mark(c)) {
      E_ = p;
    } else if (is_colon(c)) {
      if (c == u':' && p + 4 <= L_ && spaced_dash(p + 1) && IsUpperWordLetter(T(p + 4))) {
        E_ = p;
        if (first()) return Step::stop;
      }
      if (p + 3 < L_ && T(p + 1) == u'\r' && T(p + 2) == u'\n' && T(p + 3) == u' ') {
        E_ = p;
        if (seen_) return Step::stop;
        return Step::skip;
      }
      if (p == L_ || T(p + 1) != u'/') E_ = p;
    } else if (c == u' ') {
      B_ = p - 1;
    }
    return Step::next;
  }

  bool contains_closing_tag(long from, long count) const {
    for (long i = from; i < from + count - 1 && i < L_; ++i)
      if (T(i) == u'<' && T(i + 1) == u'/') return true;
    return false;
  }

  // Moves the cut past closing tags that follow, so that an element is not split. In "<b>One.
  // Two.</b> Three" a cut at 7 moves to 16, the end of the closing tag. The search reaches further
  // when the chunk itself holds markup.
  void extend_over_closing_tags() {
    bool has_lt = false, has_gt = false;
    for (long i = start_; i <= E_ && i <= L_; ++i) {
      has_lt = has_lt || T(i) == u'<';
      has_gt = has_gt || T(i) == u'>';
    }
    const bool has_tag = has_lt && has_gt;
    const long reach = has_tag ? 5000 : 500;
    bool saw_break = false, went_on = false;
    long i = E_;
    while (i < L_ && i < E_ + reach) {
      ++i;
      const char16_t c = T(i);
      if (c == u'\r' || c == u'\n') {
        saw_break = true;
        continue;
      }
      if (c == u'<' && T(i + 1) == u'/') {
        i += 2;
        long gt = 0;
        for (long k = i; k <= i + 99 && k <= L_; ++k)
          if (T(k) == u'>') {
            gt = k;
            break;
          }
        // No ">" within 100 characters means this is not taken for a tag. The search ends, unless
        // an earlier closing tag has already moved the cut.
        if (gt == 0) {
          if (!went_on) return;
          i = std::min(i + 99, L_);
          continue;
        }
        E_ = gt;
        const char16_t next = T(gt + 1);
        if (gt + 1 < L_ && (next == u'!' || next == u',' || next == u'.' || next == u':' || next == u';' ||
                            next == u'?') &&
            (T(gt + 2) == u'\r' || T(gt + 2) == u' '))
          E_ = gt + 1;
        // Goes on only if another closing tag begins close behind, as with nested elements.
        if (!contains_closing_tag(E_, 20)) return;
        went_on = true;
        i = gt;
        continue;
      }
      // An opening tag belongs to the next chunk when this one has no markup or a line break lies
      // between.
      if (c == u'<' && (!has_tag || saw_break)) return;
    }
  }

  bool paragraph_break() const {
    long i = E_ + 1;
    while (i <= L_ && i <= limit_ && T(i) == u' ') ++i;
    // A break beyond the window is not reported.
    if (i > L_ || i > limit_) return false;
    const char16_t c = T(i);
    if (c != u'\r' && c != u'\n') return false;
    if (o_.LineMode) return true;
    // The cut already took in one line break, so this one makes an empty line.
    if (c == u'\r' && i > 1 && T(i - 1) == u'\n') return true;
    if (c == u'\n' && i > 2 && T(i - 2) == u'\n') return true;
    // Otherwise the line after this break must be empty, indented or past the end of the text.
    if (c == u'\r' && (i + 2 > L_ || T(i + 2) == u'\r' || T(i + 2) == u' ')) return true;
    if (c == u'\n' && (i + 1 > L_ || T(i + 1) == u'\r' || T(i + 1) == u' ')) return true;
    return false;
  }

  std::u16string_view text_;
  long L_;
  long limit_;
  const SentenceOptions& o_;
  long start_ = 1;
  SentenceScan ctx_;
  long p_ = 1, E_ = 1, B_ = 1;
  bool seen_ = false, blank_ = false;
};

}  // namespace

bool IsTagStart(std::u16string_view text, long p) {
  const long L = static_cast<long>(text.size());
  // The length and brace tests come first, so that text is lower-cased only at a likely opener and
  // not at every position scanned.
  if (p < 1 || p + 7 > L || text[static_cast<size_t>(p - 1)] != u'{' || text[static_cast<size_t>(p)] != u'{')
    return false;
  std::u16string w = lower_units(text.substr(static_cast<size_t>(p - 1), 8));
  return w == u"{{audio=" || w == u"{{pause=" || w == u"{{voice=";
}

SentenceEnd FindSentenceEnd(long Start, long Limit, std::u16string_view Text, const SentenceOptions& options) {
  return Scan(Start, Limit, Text, options).run();
}

}  // namespace wb::murcli
