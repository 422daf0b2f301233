/*
 * Edits and searches zero-terminated texts in buffers owned by the caller. The copying
 * replacements share replace_into, which writes through BoundedOut so that a short buffer gives a
 * terminated, cut result; the case-insensitive searches share search_folded, and the item
 * capitalisers share fold_item_starts. In-place operations only shorten a text or keep its length,
 * so they need no size. The one state shared between calls is byte2bin_gl, which each byte2bin
 * call with an output buffer rewrites.
 */
#include "foundation/text_utils.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/char_classes.h"
#include "platform/box_title.h"
#include "text/cp1251.h"
#include "platform/message_box.h"

namespace wb {

namespace {

// Appends into a fixed buffer; keeps it terminated and remembers a cut.
template <class C>
class BoundedOut {
 public:
  // A null or zero-size buffer counts as cut from the start, so the functions that report a cut
  // return -1 for it even when there is nothing to write.
  BoundedOut(C* out, size_t size) : out_(out), size_(size) {
    if (size_ == 0 || out_ == nullptr) {
      cut_ = true;
      size_ = 0;
    } else {
      out_[0] = 0;
    }
  }
  void put(const C* s, size_t n) {
    if (size_ == 0) {
      cut_ = cut_ || n > 0;
      return;
    }
    // One place is held back for the terminator, and used_ never passes size_ - 1, so this cannot
    // wrap. With size 4, putting 5 characters stores 3 and sets the cut flag.
    size_t room = size_ - 1 - used_;
    size_t take = std::min(n, room);
    std::copy(s, s + take, out_ + used_);
    used_ += take;
    out_[used_] = 0;
    if (take < n) cut_ = true;
  }
  void clear() {
    used_ = 0;
    if (size_ != 0) out_[0] = 0;
  }
  bool cut() const { return cut_; }

 private:
  C* out_;
  size_t size_;
  size_t used_ = 0;
  bool cut_ = false;
};

// Says what happens to the text left after the last match. OnlyAfterMatch leaves the output empty
// when nothing matched; Always then copies the whole text.
enum class Tail { Always, OnlyAfterMatch };

// Every (or the first) occurrence of find replaced. Returns the count of
// replacements; *cut tells whether the output was too small.
template <class C>
int replace_into(const C* text, BoundedOut<C>& out, const C* find, const C* replacement,
                 bool once, Tail tail) {
  std::basic_string_view<C> t(text == nullptr ? std::basic_string_view<C>() : text);
  std::basic_string_view<C> f(find == nullptr ? std::basic_string_view<C>() : find);
  std::basic_string_view<C> r(replacement == nullptr ? std::basic_string_view<C>() : replacement);
  // An empty find would match at every position without advancing, so it is turned away before the
  // loop.
  if (f.empty()) {
    if (tail == Tail::Always) out.put(t.data(), t.size());
    return -1;
  }
  int count = 0;
  size_t from = 0;
  for (;;) {
    size_t at = t.find(f, from);
    if (at == std::basic_string_view<C>::npos) break;
    out.put(t.data() + from, at - from);
    out.put(r.data(), r.size());
    // The search goes on behind the match in the source, so replacements are not searched and
    // matches do not overlap: "aa" in "aaa" is replaced once and the last "a" is copied.
    from = at + f.size();
    ++count;
    if (once) break;
  }
  if (count > 0 || tail == Tail::Always) out.put(t.data() + from, t.size() - from);
  return count;
}

bool is_letter(char c) { return ascii_latin_cyrillic.has(c); }

enum class WordRule { Any, Whole, WholeNoHyphen };

// Position of needle in text without regard to case, over the first
// kSearchCopyMax bytes; npos when absent.
size_t search_folded(const char* text, const char* needle, WordRule rule) {
  if (text == nullptr || needle == nullptr) return std::string::npos;
  size_t nl = std::strlen(needle);
  if (nl == 0 || nl > kSearchCopyMax) return std::string::npos;
  // The match must lie wholly within the copied bytes; one that starts inside the limit and runs
  // past it is not found.
  std::string hay(text, strnlen(text, kSearchCopyMax));
  std::string pin(needle, nl);
  // Positions in the folded copy serve as offsets into text, so folding must keep the length.
  cp1251::lower_in_place(hay);
  cp1251::lower_in_place(pin);
  for (size_t from = 0;;) {
    size_t at = hay.find(pin, from);
    if (at == std::string::npos) return at;
    char before = at > 0 ? text[at - 1] : 0;
    // The neighbours come from text, not from the copy, so a match ending at the copy's limit is
    // still judged by the byte that really follows.
    char after = text[at + nl];  // within the text: at + nl <= its length
    bool ok = true;
    if (rule != WordRule::Any) ok = !is_letter(after) && !(at > 0 && is_letter(before));
    if (ok && rule == WordRule::WholeNoHyphen) ok = after != '-' && !(at > 0 && before == '-');
    if (ok) return at;
    // Steps one byte, not a needle's length, so a rejected match cannot hide an overlapping one.
    // For whole words, "ab" in "xab ab" is rejected at 1 and found at 4.
    from = at + 1;
  }
}

void show_oops(std::u16string_view text) {
  platform::message_box(0, text, platform::kOopsTitleW, platform::MB_OK | platform::MB_ICONERROR);
}

constexpr char kHex[] = "0123456789ABCDEF";

// The scrambler's cycle of shifts. Scrambling shifts bytes up to
// kScrambleLast (so none passes 0xFF); unscrambling shifts bytes above
// kScrambleFirst (so none becomes 0).
constexpr unsigned char kScrambleShift[] = {2, 1, 3, 1};
constexpr size_t kScramblePeriod = sizeof(kScrambleShift);

}  // namespace

// ---------------------------------------------------- characters and blanks

void remove_char(char* text, char c) {
  // The write pointer never passes the read pointer, so the text can be compacted in place.
  if (text == nullptr || c == 0) return;
  char* w = text;
  for (const char* r = text; *r != 0; ++r)
    if (*r != c) *w++ = *r;
  *w = 0;
}

void remove_charW(char16_t* text, char16_t u) {
  if (text == nullptr || u == 0) return;
  char16_t* w = text;
  for (const char16_t* r = text; *r != 0; ++r)
    if (*r != u) *w++ = *r;
  *w = 0;
}

void remove_charW_last(char16_t* text, char16_t u) {
  if (text == nullptr || u == 0) return;
  char16_t* last = nullptr;
  for (char16_t* p = text; *p != 0; ++p)
    if (*p == u) last = p;
  if (last == nullptr) return;
  // Shifts the rest left by one; the last step copies the terminator.
  for (char16_t* p = last; *p != 0; ++p) p[0] = p[1];
}

namespace {
template <class C>
void collapse_blanks(C* text) {
  if (text == nullptr) return;
  C* w = text;
  const C* r = text;
  while (*r == C(' ')) ++r;
  for (; *r != 0; ++r) {
    // Compares with the last character written, not the last one read, which reduces a run of any
    // length to one blank.
    if (*r == C(' ') && w > text && w[-1] == C(' ')) continue;
    *w++ = *r;
  }
  // Runs are already reduced, so at most one blank is left at the end: "  a   b " becomes "a b".
  if (w > text && w[-1] == C(' ')) --w;
  *w = 0;
}
}  // namespace

void remove_extra_spaces(char* text) { collapse_blanks(text); }
void remove_extra_spacesW(char16_t* text) { collapse_blanks(text); }

void remove_extra_spaces_ends(char* text) {
  if (text == nullptr) return;
  remove_leading_spaces(text);
  // Measured after the leading blanks are gone, since their removal changes the length; an
  // all-blank text is already empty here.
  size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') --n;
  text[n] = 0;
}

void remove_leading_spaces(char* text) {
  if (text == nullptr) return;
  size_t skip = 0;
  while (text[skip] == ' ') ++skip;
  // Source and target overlap, hence memmove; the extra byte is the terminator.
  if (skip > 0) std::memmove(text, text + skip, std::strlen(text + skip) + 1);
}

void replace_EOLs_with_spaces(char* text) {
  if (text == nullptr) return;
  size_t i = 0;
  while (char* cr = std::strchr(text + i, '\r')) {
    size_t at = static_cast<size_t>(cr - text);
    // The hyphen itself stays: "ab-\rcd" becomes "ab-cd", while "ab\rcd" becomes "ab cd".
    if (at > 0 && text[at - 1] == '-') {
      std::memmove(cr, cr + 1, std::strlen(cr + 1) + 1);
      // Without this stop, i would move past the terminator and strchr would read beyond the text.
      if (text[at] == 0) break;  // the CR was the last byte
    } else {
      *cr = ' ';
    }
    i = at + 1;  // the byte moved into a deleted CR's place is not examined
  }
  remove_extra_spaces(text);
}

// --------------------------------------------------- substring replacement

int replace_substring_inside(char* text, const char* find, const char* replacement) {
  if (text == nullptr || find == nullptr || *find == 0) return -1;
  if (replacement == nullptr) replacement = "";
  size_t fl = std::strlen(find), rl = std::strlen(replacement);
  // A replacement no longer than find keeps the write position at or behind the read position,
  // which the loop below depends on.
  if (rl > fl) return -1;
  int count = 0;
  char* w = text;
  const char* r = text;
  while (*r != 0) {
    if (std::strncmp(r, find, fl) == 0) {
      std::memmove(w, replacement, rl);  // w <= r: only consumed bytes are written
      w += rl;
      r += fl;
      ++count;
    } else {
      *w++ = *r++;
    }
  }
  *w = 0;
  return count;
}

int replace_substring(const char* text, char* out, size_t out_size, const char* find,
                      const char* replacement) {
  // The constructor empties out before text is read, so text must not lie in out. The same holds
  // for the other copying replacements.
  BoundedOut<char> o(out, out_size);
  int n = replace_into(text, o, find, replacement, false, Tail::Always);
  return o.cut() ? -1 : n;
}

int replace_substringW(const char16_t* text, char16_t* out, size_t out_size, const char16_t* find,
                       const char16_t* replacement) {
  BoundedOut<char16_t> o(out, out_size);
  // No match gives 0 with out empty, unlike replace_substring, which copies the text.
  int n = replace_into(text, o, find, replacement, false, Tail::OnlyAfterMatch);
  return o.cut() ? -1 : n;
}

char16_t* replace_substringW2(const char16_t* text, char16_t* out, size_t out_size,
                              const char16_t* find, const char16_t* replacement) {
  BoundedOut<char16_t> o(out, out_size);
  // The count is dropped, so a cut result cannot be told from a whole one. An empty find copies
  // the text here too.
  replace_into(text, o, find, replacement, false, Tail::Always);
  return out;
}

int replace_substring_once(const char* text, char* out, size_t out_size, const char* find,
                           const char* replacement) {
  BoundedOut<char> o(out, out_size);
  int n = replace_into(text, o, find, replacement, true, Tail::OnlyAfterMatch);
  if (n < 0) return -1;
  return o.cut() ? -1 : n;
}

const char16_t* replace_substring_onceW(const char16_t* text, char16_t* out, size_t out_size,
                                        const char16_t* find, const char16_t* replacement) {
  // Built before the argument checks so that out is already empty on each null return.
  BoundedOut<char16_t> o(out, out_size);
  if (text == nullptr || find == nullptr || *find == 0) return nullptr;
  std::u16string_view t(text);
  size_t at = t.find(find);
  if (at == std::u16string_view::npos) return nullptr;
  // Finds the same first match again. The returned place is in text, not in out, and is given even
  // when out was cut.
  replace_into(text, o, find, replacement, true, Tail::OnlyAfterMatch);
  return text + at;
}

// ----------------------------------------------------------- capitalisation

namespace {

// Applies fold to the first character and to the first character of every
// further item ("| " then the item); skip_stress passes over one "`".
void fold_item_starts(char* s, size_t len, char (*fold)(char), bool skip_stress) {
  // The bound on p lets callers pass positions past the end, as for a "|" that is the last byte.
  auto at = [&](size_t p) {
    if (skip_stress && p < len && s[p] == '`') ++p;
    if (p < len) s[p] = fold(s[p]);
  };
  if (len == 0) return;
  at(0);
  // Skips the byte after "|" without checking that it is a blank. In "ab| `cd" the bar is at 2,
  // position 4 holds the stress mark, and with skip_stress the "c" at 5 is folded.
  for (size_t i = 0; i < len; ++i)
    if (s[i] == '|') at(i + 2);
}

char upper(char c) { return cp1251::to_upper(c); }
char lower(char c) { return cp1251::to_lower(c); }

// Longer texts are cut at kCapitalizeMax without notice. The copy uses memcpy, so text and out
// must not overlap.
size_t copy_capped(const char* text, char* out) {
  size_t n = text == nullptr ? 0 : strnlen(text, kCapitalizeMax);
  if (n > 0) std::memcpy(out, text, n);
  out[n] = 0;
  return n;
}

}  // namespace

void capitalize_all_first(const char* text, char* out) {
  if (out == nullptr) return;
  // Stress marks are not skipped in this form: the fold goes to the mark, and the letter after it
  // keeps its case.
  size_t n = copy_capped(text, out);
  fold_item_starts(out, n, upper, false);
}

void capitalize_all_first2(char* text) {
  if (text == nullptr) return;
  fold_item_starts(text, std::strlen(text), upper, true);
}

void lowercase_all_first2(char* text) {
  if (text == nullptr) return;
  fold_item_starts(text, std::strlen(text), lower, true);
}

void capitalize_all(const char* text, char* out) {
  if (out == nullptr) return;
  copy_capped(text, out);
  cp1251::upper_in_place(out);
}

void capitalize_all2(char* text) {
  if (text != nullptr) cp1251::upper_in_place(text);
}

// Looks only for a counterexample, so an empty or null word passes both this test and
// is_all_lower.
int is_all_upper(const char* word) {
  if (word == nullptr) return 1;
  for (; *word != 0; ++word)
    if (ascii_lower.has(*word)) return 0;
  return 1;
}

int is_all_lower(const char* word) {
  if (word == nullptr) return 1;
  for (; *word != 0; ++word)
    if (ascii_upper.has(*word)) return 0;
  return 1;
}

// ------------------------------------------------------ words of a definition

int Get_Nth_TokenA2(int n, const char* text, char* out, int size) {
  // Bad arguments give -1 without the message box; only a text with too few words shows it.
  if (text == nullptr || out == nullptr || size < 1 || n < 1) return -1;
  const char* p = text;
  int blanks = 0;
  // Every blank counts, so two in a row enclose an empty word: in "a  b" word 2 is empty and word
  // 3 is "b".
  for (; blanks < n - 1; ++blanks) {
    const char* q = std::strchr(p, ' ');
    if (q == nullptr) break;
    p = q + 1;
  }
  while (*p == '"' || *p == '\x84') ++p;
  if (blanks < n - 1) {
    show_oops(u"Няма толкова думи в дефиницията. Опитайте пак.");
    return -1;
  }
  // A comma ends a word but does not start the next one: in "a,b c" word 1 is "a" and word 2 is
  // "c". A word too long for out is cut to size - 1 bytes.
  size_t len = std::strcspn(p, " ,\"\x93");
  len = std::min(len, static_cast<size_t>(size - 1));
  std::memcpy(out, p, len);
  out[len] = 0;
  // The offset is that of the first byte after any opening quotes: word 2 of a "bc" d starts at 3.
  return static_cast<int>(p - text);
}

int Get_Nth_TokenA(int n, const char* text, char* out, int size) {
  // Offset 0 is a valid find, so the test is >= 0.
  return Get_Nth_TokenA2(n, text, out, size) >= 0 ? 1 : 0;
}

int GetWordCountA(const char* text) {
  int count = 1;
  if (text == nullptr) return count;
  bool in_run = false;
  for (; *text != 0; ++text) {
    bool sep = *text == ' ' || *text == '_';
    // Counts a run at its first separator. "a _b" gives 2, but so does " a", since a run at either
    // end counts too; an empty text gives 1.
    if (sep && !in_run) ++count;
    in_run = sep;
  }
  return count;
}

// ----------------------------------------------------------------- searches

const char* my_strcasestr(const char* text, const char* needle) {
  size_t at = search_folded(text, needle, WordRule::Any);
  return at == std::string::npos ? nullptr : text + at;
}
char* my_strcasestr(char* text, const char* needle) {
  // Casting const away is allowed because the result points into the caller's own writable text.
  return const_cast<char*>(my_strcasestr(static_cast<const char*>(text), needle));
}

const char* my_strcasestr_word(const char* text, const char* needle) {
  size_t at = search_folded(text, needle, WordRule::Whole);
  return at == std::string::npos ? nullptr : text + at;
}
char* my_strcasestr_word(char* text, const char* needle) {
  return const_cast<char*>(my_strcasestr_word(static_cast<const char*>(text), needle));
}

const char* my_strcasestr_word_no_hyphen(const char* text, const char* needle) {
  size_t at = search_folded(text, needle, WordRule::WholeNoHyphen);
  return at == std::string::npos ? nullptr : text + at;
}
char* my_strcasestr_word_no_hyphen(char* text, const char* needle) {
  return const_cast<char*>(my_strcasestr_word_no_hyphen(static_cast<const char*>(text), needle));
}

// ------------------------------------------------- bits, bytes, encodings

int set_bit_in_string(unsigned char* bytes, int bit) {
  if (bytes == nullptr || bit < 1) return 0;
  // The caller must provide at least (bit + 7) / 8 bytes, as there is no size to check against.
  // Bit 10 is mask 0x02 in the second byte.
  bytes[(bit - 1) / 8] |= static_cast<unsigned char>(1u << ((bit - 1) % 8));
  return 1;
}

int read_bit_in_string(const unsigned char* bytes, int bit) {
  if (bytes == nullptr || bit < 1) return 0;
  return (bytes[(bit - 1) / 8] >> ((bit - 1) % 8)) & 1;
}

void ByteToHexLabel(unsigned char b, char* out) {
  if (out == nullptr) return;
  out[0] = kHex[b >> 4];
  out[1] = kHex[b & 0x0F];
  out[2] = 0;
}

char byte2bin_gl[kByte2BinGlSize];

// The byte 0x41 gives the line "0100 0001 A 41". A null bytes or a count below 1 gives empty texts
// in both out and byte2bin_gl. The global is written without a lock, so calls must not run at the
// same time on several threads.
void byte2bin(const unsigned char* bytes, char* out, int count) {
  if (out == nullptr) return;
  char* o = out;
  size_t g = 0;
  for (int i = 0; bytes != nullptr && i < count; ++i) {
    unsigned char b = bytes[i];
    for (int bit = 7; bit >= 0; --bit) {
      *o++ = (b >> bit) & 1 ? '1' : '0';
      if (bit == 4) *o++ = ' ';
    }
    *o++ = ' ';
    // Printable: every 1251 character; control bytes, DEL and the unused 0x98 not.
    *o++ = (b >= 0x20 && b != 0x7F && b != 0x98) ? static_cast<char>(b) : '?';
    *o++ = ' ';
    *o++ = kHex[b >> 4];
    *o++ = kHex[b & 0x0F];
    *o++ = '\n';
    // Takes the four characters only if a place for the terminator remains. When it is full, out
    // still receives the remaining lines.
    if (g + 4 < kByte2BinGlSize) {
      byte2bin_gl[g++] = '\\';
      byte2bin_gl[g++] = 'x';
      byte2bin_gl[g++] = kHex[b >> 4];
      byte2bin_gl[g++] = kHex[b & 0x0F];
    }
  }
  *o = 0;
  byte2bin_gl[g] = 0;
}

void ansi_to_utf8(const char* text, char* out) {
  if (out == nullptr) return;
  // Done before the null check, so out is a valid empty text on that path as well.
  out[0] = 0;
  if (text == nullptr) {
    show_oops(u"DDD 12");
    return;
  }
  std::string u = cp1251::to_utf8(text);
  size_t n = u.size();
  if (n > kAnsiToUtf8Size - 1) {
    // Steps back while the first byte left out is a UTF-8 continuation byte, so no character is
    // split. 64 Cyrillic letters take 128 bytes; n goes from 127 to 126 and 63 whole letters
    // remain.
    n = kAnsiToUtf8Size - 1;
    while (n > 0 && (static_cast<unsigned char>(u[n]) & 0xC0) == 0x80) --n;
  }
  std::memcpy(out, u.data(), n);
  out[n] = 0;
}

int textscramble(char* text) {
  if (text == nullptr) return 0;
  size_t n = std::strlen(text);
  // Every byte is checked before the first is changed; a failure found halfway through shifting
  // would leave the text half scrambled.
  for (size_t i = 0; i < n; ++i) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    if (b < kScrambleFirst || b > kScrambleLast) return -1;
  }
  // The shift depends on the position alone: "AAAAA" becomes "CBDBC". textunscramble must
  // therefore start at the same first byte.
  for (size_t i = 0; i < n; ++i)
    text[i] = static_cast<char>(static_cast<unsigned char>(text[i]) + kScrambleShift[i % kScramblePeriod]);
  return static_cast<int>(n);
}

char* textunscramble(char* text) {
  if (text == nullptr) return text;
  for (size_t i = 0; text[i] != 0; ++i) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    // Scrambled bytes are at least 0x04, so each of them is shifted back. Lower bytes cannot come
    // from textscramble and stay as they are.
    if (b > kScrambleFirst) text[i] = static_cast<char>(b - kScrambleShift[i % kScramblePeriod]);
  }
  return text;
}

}  // namespace wb
