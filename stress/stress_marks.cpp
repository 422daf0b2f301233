/*
 * Works on Windows-1251 words that carry stress marks between their letters: it counts, places,
 * copies and repairs marks, lists possible placements, and adapts spelling and capitals. Most
 * steps address a vowel by its number, which inserted marks do not shift, so a position taken from
 * one word can be applied to another spelling of it. Insertions into caller buffers are done on a
 * string copy and written back only if the result fits. Words whose stress varies are looked up in
 * stored lists, where one value can hold several marks and is unfolded into one variant per mark.
 */
#include "stress/stress_marks.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/char_classes.h"
#include "foundation/list_store.h"
#include "text/cp1251.h"
#include "morphology/queries_lemmas.h"

namespace wb {

namespace {

bool is_vowel(char c) { return ascii_cyrillic_vowel.has(c); }
// This class is a separate table from the one behind is_vowel. get_ct_stress counts with this one,
// while add_stress numbers vowels with the other, so the two numbers should not be assumed equal.
bool is_syllable(char c) { return ascii_cyrillic_vowel_stress.has(c); }
bool is_mark(char c) { return c == kGrave || c == kHalfMark; }

std::string_view view(const char* s) { return s ? std::string_view(s) : std::string_view(); }

// The 1251 text of at most kStressWideMax - 1 units of a UTF-16 word.
std::string narrow(const char16_t* w) {
  if (!w) return {};
  // Stops at the terminator or after 1,023 units, whichever comes first. It knows nothing of the
  // caller's buffer size, so shorter buffers must be terminated.
  size_t n = 0;
  while (n + 1 < kStressWideMax && w[n]) ++n;
  return cp1251::from_utf16(std::u16string_view(w, n));
}

// Byte offset of the n-th vowel (1-based); npos when there is none.
size_t vowel_at(std::string_view word, int n) {
  // Marks are passed over because they are not vowels, yet they count in the offset: the first
  // vowel of "вода" is at 1, that of "в`ода" at 2.
  if (n < 1) return std::string_view::npos;
  int seen = 0;
  for (size_t i = 0; i < word.size(); ++i)
    if (is_vowel(word[i]) && ++seen == n) return i;
  return std::string_view::npos;
}

int insert_mark(std::string& word, int n, char mark, bool keep_grave) {
  size_t at = vowel_at(word, n);
  if (at == std::string::npos) return -1;
  // Reports success without inserting, so that repeating the call does not pile up grave marks.
  // Only a grave directly before the vowel counts here.
  if (keep_grave && at > 0 && word[at - 1] == kGrave) return 1;
  word.insert(at, 1, mark);
  return 1;
}

// The string operation on a caller buffer of cap bytes.
template <class Op>
int in_buffer(char* word, size_t cap, Op op) {
  if (!word || cap == 0) return -1;
  // At most cap - 1 bytes are read, so even an unterminated buffer is not overrun.
  std::string s(word, strnlen(word, cap - 1));
  int r = op(s);
  if (r != 1) return r;
  // The terminator needs a byte too: "вода" with one mark takes 5 bytes plus 1, so a buffer of 6
  // holds it and one of 5 gives -1.
  if (s.size() + 1 > cap) return -1;  // no room: the word stays as it was
  std::memcpy(word, s.data(), s.size());
  word[s.size()] = 0;
  return 1;
}

bool has_lower(std::string_view s) {
  for (char c : s)
    if (ascii_lower.has(c)) return true;
  return false;
}

char first_letter(std::string_view s) {
  for (char c : s)
    if (!is_mark(c)) return c;
  return 0;
}

void upper_all(std::string& s) { cp1251::upper_in_place(s); }
void lower_all(std::string& s) { cp1251::lower_in_place(s); }

// The first letter of the text and of every variant after a bar, one grave
// mark in front of it skipped.
void upper_variant_starts(char* s, size_t len) {
  // The index is taken by value, so stepping over a mark does not disturb the loop below. Both
  // bounds tests are needed, as a bar or a mark may be the last byte.
  auto up = [&](size_t i) {
    if (i < len && s[i] == kGrave) ++i;
    if (i < len) s[i] = cp1251::to_upper(s[i]);
  };
  up(0);
  // The separator is " | ", so a variant starts two bytes after its bar. In "в`ода | вод`а" the
  // bar is at 6 and the second variant at 8.
  for (size_t i = 0; i < len; ++i)
    if (s[i] == '|') up(i + 2);
}

// The variant of a marked value that keeps only its k-th grave mark.
std::string keep_one_mark(std::string_view value, int k) {
  std::string out;
  int seen = 0;
  for (char c : value) {
    // k counts from 0. For "в`од`а" and k = 1 the first grave is dropped and the second kept,
    // giving "вод`а". Apostrophes pass through unchanged.
    if (c == kGrave && seen++ != k) continue;
    out += c;
  }
  return out;
}

// The entry of a word in the variable-stress lists (bulk, then manual).
const WordPair* variable_stress_entry(const char* word) {
  // An entry in the bulk list hides one for the same word in the manual list.
  const WordPair* p = find_in_b(stress_list::b_S3_bulk, word);
  if (!p) p = find_in_b(stress_list::b_S3_manual, word);
  return p;
}

// Folding of single letters of the other Cyrillic alphabets.
struct LetterFold {
  std::string_view from;  // any of these bytes
  std::string_view to;
};
// A fold may yield two letters, so the text can grow. Except for Э, capitals are folded to
// lower-case letters as well.
constexpr LetterFold kLetterFolds[] = {
    {"э"_cp, "е"_cp},        {"Э"_cp, "Е"_cp},  {"ЂђЃѓЏџ"_cp, "дж"_cp}, {"Ѕѕ"_cp, "дз"_cp},
    {"Єє"_cp, "йе"_cp},      {"Јј"_cp, "йъ"_cp}, {"ЇїІі"_cp, "и"_cp},    {"Ґґ"_cp, "г"_cp},
    {"Ўў"_cp, "у"_cp},       {"Љљ"_cp, "л"_cp}, {"Њњ"_cp, "н"_cp},      {"Ћћ"_cp, "ч"_cp},
    {"Ќќ"_cp, "к"_cp},
};

// The zero test matters to callers that pass 0 for "no next letter": it matches no set.
bool one_of(char c, std::string_view set) { return c && set.find(c) != std::string_view::npos; }

}  // namespace

// The text must not overlap out, since the bytes go through memcpy. A cut never splits a letter,
// because each 1251 letter is one byte.
void copy_text(std::string_view text, char* out, size_t cap) {
  if (!out || cap == 0) return;
  size_t n = std::min(text.size(), cap - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

std::string without_grave(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (c != kGrave) out += c;
  return out;
}

// ------------------------------------------------------------- counting

int get_ct_stress(const char* word) {
  int n = 0;
  for (char c : view(word)) n += is_syllable(c);
  return n;
}

// The converted temporary lives until the whole expression ends, so the pointer is good for the
// length of the call.
int get_ct_stressW(const char16_t* word) { return get_ct_stress(narrow(word).c_str()); }

int get_last_stress(const char* word) {
  std::string_view w = view(word);
  int vowel = 0, last = 0;
  for (size_t i = 0; i < w.size(); ++i) {
    if (!is_vowel(w[i])) continue;
    ++vowel;
    // Each hit overwrites the last one: "в`од`а" sets 1, then 2, and returns 2. A grave that is
    // not directly before a vowel is ignored, although count_stress does count it.
    if (i > 0 && w[i - 1] == kGrave) last = vowel;
  }
  return last;
}

int get_last_stressW(const char16_t* word) { return get_last_stress(narrow(word).c_str()); }

int count_stress(const char* word) {
  std::string_view w = view(word);
  return int(std::count(w.begin(), w.end(), kGrave));
}

int get_stressed_char_from_syl(const char* word, int n) {
  if (n < 1) return -1;
  int seen = 0, letter = 0;
  // letter advances over letters only. For "в`ода" and n = 2 the result is 3, the offset of "а" in
  // the unmarked word, while its byte offset here is 4.
  for (char c : view(word)) {
    if (is_mark(c)) continue;
    if (is_vowel(c) && ++seen == n) return letter;
    ++letter;
  }
  return -1;
}

int is_stress_wrong(const char* word) {
  std::string_view w = view(word);
  // Written as i + 1 < size because size - 1 would wrap round for an empty word. Two marks in a
  // row are reported, since the first is not followed by a vowel.
  for (size_t i = 0; i + 1 < w.size(); ++i)
    if (is_mark(w[i]) && !is_vowel(w[i + 1])) return 1;
  return 0;
}

// ------------------------------------------------------- placing marks

int add_stress(std::string& word, int n) { return insert_mark(word, n, kGrave, false); }
int add_stress_half(std::string& word, int n) { return insert_mark(word, n, kHalfMark, false); }
int add_stress2(std::string& word, int n) { return insert_mark(word, n, kGrave, true); }

int add_stress(char* word, int n, size_t cap) {
  return in_buffer(word, cap, [n](std::string& s) { return add_stress(s, n); });
}
int add_stress_half(char* word, int n, size_t cap) {
  return in_buffer(word, cap, [n](std::string& s) { return add_stress_half(s, n); });
}
int add_stress2(char* word, int n, size_t cap) {
  return in_buffer(word, cap, [n](std::string& s) { return add_stress2(s, n); });
}

int add_stressW(char16_t* word, int n, size_t cap) {
  if (!word || cap == 0) return -1;
  cap = std::min(cap, kStressWideMax);
  std::string s = narrow(word);
  // The size is checked in 1251 bytes, which works for the wide buffer because each such byte
  // becomes one UTF-16 unit. On failure the caller's word has not been touched.
  if (add_stress(s, n) != 1 || s.size() + 1 > cap) return -1;
  std::u16string w = cp1251::to_utf16(s);
  std::copy(w.begin(), w.end(), word);
  word[w.size()] = 0;
  return 1;
}

namespace {

int copy_stress_into(const char* model, std::string& target, size_t cap) {
  std::string_view m = view(model);
  int copied = 0, vowel = 0;
  for (size_t i = 0; i < m.size(); ++i) {
    if (!is_vowel(m[i])) continue;
    ++vowel;
    if (i == 0 || !is_mark(m[i - 1])) continue;
    // The mark is inserted first and measured afterwards, so the earlier state is kept to undo one
    // that does not fit. Marks copied before it stay in place.
    std::string before = target;
    // The model's vowel number is used directly, since marks already added to the target do not
    // change its vowel numbers. A grave the target already has still counts as copied.
    int r = m[i - 1] == kGrave ? add_stress2(target, vowel) : add_stress_half(target, vowel);
    if (r != 1 || target.size() + 1 > cap) {
      target = before;
      break;
    }
    ++copied;
  }
  return copied;
}

}  // namespace

int copy_stress(const char* model, std::string& target) {
  // With npos as the capacity the size test cannot fail, so only a missing vowel stops the
  // copying.
  return copy_stress_into(model, target, std::string::npos);
}

int copy_stress(const char* model, char* target, size_t cap) {
  if (!target || cap == 0) return 0;
  std::string s(target, strnlen(target, cap - 1));
  int n = copy_stress_into(model, s, cap);
  // This cannot cut a mark off: copy_stress_into kept the result within cap, terminator included.
  copy_text(s, target, cap);
  return n;
}

int move_stress_before_the_vowel(char* word) {
  if (!word) return -1;
  size_t len = std::strlen(word);
  for (size_t i = 1; i < len; ++i) {
    if (word[i] != kGrave) continue;
    // A grave with a vowel after it is taken as correctly placed, even if a vowel also precedes
    // it, so "ро`я" stays unchanged.
    bool vowel_after = i + 1 < len && is_vowel(word[i + 1]);
    if (is_vowel(word[i - 1]) && !vowel_after) {
      std::swap(word[i - 1], word[i]);
    } else if (one_of(word[i - 1], "йЙ"_cp) && i >= 2 && is_vowel(word[i - 2]) && !vowel_after) {
      // Handles a mark written after vowel and й: the two letters each move one byte right and the
      // grave takes the vowel's old place. The mark lands behind i, so the loop does not meet it
      // again.
      word[i] = word[i - 1];
      word[i - 1] = word[i - 2];
      word[i - 2] = kGrave;
    }
  }
  return -1;
}

int get_stressed_LOG_char(const char* word) {
  if (!word || !*word) return -1;
  const WordPair* p = nullptr;
  for (int row : {stress_list::b_S_log, stress_list::b_S_log2, stress_list::b_S_log3})
    if ((p = find_in_b(row, word))) break;
  // The search ends at the first entry found, so one without a value gives -1 and the later lists
  // are not tried.
  if (!p || !p->value) return -1;
  const char* last = std::strrchr(p->value, kGrave);
  if (!last) return -1;
  long P = long(last - p->value);
  long M = count_stress(p->value);
  long len = long(std::strlen(word));
  // P includes the marks before the last one, and there are M - 1 of them, so P - M + 1 is the
  // offset in letters. For "в`од`а" P = 4 and M = 2, giving 3. The limit len applies when the
  // stored value is longer than the word.
  return int(P > len + M ? len : P - M + 1);
}

// ---------------------------------------------- variable stress

std::string expand_stress(const char* word) {
  if (!word || !*word) return {};
  const WordPair* p = variable_stress_entry(word);
  if (!p || !p->value) return {};
  std::string_view value = p->value.get();
  int marks = count_stress(p->value);
  std::string out;
  // A value already written as a variant list, or with at most one mark, is used as it stands. Two
  // or three marks are unfolded: "в`од`а" becomes "в`ода | вод`а". More than three give an empty
  // result.
  if (value.find(kVariantSeparator) != std::string_view::npos || marks <= 1) {
    out = value;
  } else if (marks <= 3) {
    for (int k = 0; k < marks; ++k) {
      if (k) out += kVariantSeparator;
      out += keep_one_mark(value, k);
    }
  } else {
    return {};
  }
  std::string_view w = word;
  // The case follows the word asked for. For a capitalised word only the variant starts are
  // raised, and the other letters keep the case of the list.
  if (!has_lower(w))
    upper_all(out);
  else if (ascii_cyrillic_upper.has(first_letter(w)))
    upper_variant_starts(out.data(), out.size());
  else
    lower_all(out);
  return out;
}

int expand_stress(const char* word, char* out, size_t cap) {
  if (!out || cap == 0) return 0;
  copy_text(expand_stress(word), out, cap);
  return int(std::strlen(out));
}

int is_stress_valid_neopredelen(const char* word) {
  if (!word || !*word) return 0;
  // The lists are keyed by the unmarked word. Only graves are removed, so an apostrophe stays in
  // the key.
  std::string key = without_grave(word);
  const WordPair* p = variable_stress_entry(key.c_str());
  if (!p || !p->value || !*p->value) return 0;
  std::string_view value = p->value.get();
  if (value.find(kVariantSeparator) != std::string_view::npos) return 0;
  int marks = count_stress(p->value);
  if (marks < 1 || marks > 3) return 0;
  // A single mark means the stored value is its own only variant. With two or three, the word must
  // equal one of the one-mark forms: for "в`од`а", "вод`а" gives 1, but the doubly marked form
  // gives 0.
  if (marks == 1) return cp1251::icmp(word, p->value) == 0 ? 1 : 0;
  for (int k = 0; k < marks; ++k)
    if (cp1251::icmp(std::string_view(word), keep_one_mark(value, k)) == 0) return 1;
  return 0;
}

// ---------------------------------------------- candidate placements

namespace {

// One variant per letter of the class, each with its tail, joined by " | ",
// as many as the buffer holds.
int list_placements(std::string_view word, bool (*in_class)(char), std::string_view tail,
                    char* out, size_t cap) {
  std::string all;
  int n = 0;
  for (size_t i = 0; i < word.size(); ++i) {
    if (!in_class(word[i])) continue;
    std::string v;
    v.reserve(word.size() + tail.size() + 1);
    v.append(word.substr(0, i)).append(1, kGrave).append(word.substr(i)).append(tail);
    // Counts the separator and the terminator: the two variants of "вода" need 5 + 3 + 5 + 1 = 14
    // bytes, so a buffer of 13 gets just the first.
    size_t need = all.size() + (n ? kVariantSeparator.size() : 0) + v.size() + 1;
    // All variants of a word have the same length, so once one does not fit, no later one would.
    if (need > cap) break;
    if (n) all += kVariantSeparator;
    all += v;
    ++n;
  }
  copy_text(all, out, cap);
  return n;
}

}  // namespace

int make_all_stress_NO_FIX(const char* word, char* out, size_t cap) {
  if (!out || cap == 0) return 0;
  // Emptied first so that every early return leaves "" behind. The word must therefore not lie in
  // the same buffer as out.
  out[0] = 0;
  std::string_view w = view(word);
  if (w.size() >= kStressWordSize) return 0;
  return list_placements(w, is_syllable, {}, out, cap);
}

int make_all_stress_with_slab(const char* word, const char* type_text, char* out, size_t cap) {
  if (!out || cap == 0) return 0;
  out[0] = 0;
  std::string_view w = view(word);
  if (w.empty()) return 0;
  std::string tail;
  // The type text is added only when the spelling belongs to two or more types and would otherwise
  // be ambiguous. All variants share this one tail.
  if (LemmaInHowManyTypes(word) >= 2) tail.append("^").append(view(type_text));
  return list_placements(w, is_vowel, tail, out, cap);
}

// ---------------------------------------------- spelling and case

void fix_russian_charecters(const char* word, char* out, size_t cap) {
  if (!out || cap == 0) return;
  std::string_view w = view(word);
  std::string o;
  auto consonant_or_j = [](char c) { return ascii_cyrillic_conson.has(c) || one_of(c, "йЙ"_cp); };
  // A step adds at most two bytes, so o can reach 128 here and is cut to 127 or less below.
  for (size_t i = 0; i < w.size() && o.size() <= kStressWordSize - 2; ++i) {
    char c = w[i];
    char next = i + 1 < w.size() ? w[i + 1] : 0;
    if (one_of(c, "ыЫ"_cp)) {
      o += c == "ы"_cp[0] ? "ъй"_cp : "ЪЙ"_cp;
      // The replacement already ends in й, so a й that follows is skipped: "новый" gives "новъй",
      // not a doubled й.
      if (one_of(next, "йЙ"_cp)) ++i;
    } else if (c == "ё"_cp[0]) {
      o += i == 0 ? "йо"_cp : "ьо"_cp;
    } else if (c == "Ё"_cp[0]) {
      o += i == 0 ? "ЙО"_cp : "ЬО"_cp;
    } else if (one_of(c, "ьЬ"_cp) && i > 0 && consonant_or_j(w[i - 1]) &&
               (ascii_cyrillic_conson.has(next) || one_of(next, "йЙюЮяЯ"_cp))) {
      // When the test word is not in the list nothing is appended, so the sign disappears:
      // "письмо" becomes "писмо" unless "писъмо" is listed. The index must lie inside the
      // shortened test word; further on, the sign is kept as it is.
      if (i < kSoftSignTestMax) {
        // The soft sign may stand for ъ: kept as ъ when that spelling is a word.
        std::string test(w.substr(0, kSoftSignTestMax));
        test[i] = "ъ"_cp[0];
        if (find_in_b(stress_list::b_bulgarian, test.c_str()))
          o += c == "ь"_cp[0] ? "ъ"_cp : "Ъ"_cp;
      } else {
        o += c;
      }
    } else {
      const LetterFold* f = std::find_if(std::begin(kLetterFolds), std::end(kLetterFolds),
                                         [c](const LetterFold& x) { return one_of(c, x.from); });
      if (f != std::end(kLetterFolds))
        o += f->to;
      else
        o += c;
    }
  }
  if (o.size() > std::min(cap, kStressWordSize) - 1) o.resize(std::min(cap, kStressWordSize) - 1);
  // A final soft sign is dropped from results of four bytes or more, so "день" becomes "ден" while
  // "ель" keeps it. This runs after the cut and so also applies to a sign the cut has left last.
  if (o.size() >= 4 && one_of(o.back(), "ьЬ"_cp)) o.pop_back();
  copy_text(o, out, cap);
}

int replace_apos92(const char* text, char* out, size_t cap) {
  if (!out || cap == 0) return 0;
  out[0] = 0;
  std::string_view t = view(text);
  // One byte replaces one byte, so checking the size beforehand is enough. On 0 the caller gets ""
  // and has to go on with its own text.
  if (t.empty() || t.size() + 1 > cap || t.find(kApos92) == std::string_view::npos) return 0;
  std::string s(t);
  std::replace(s.begin(), s.end(), kApos92, kHalfMark);
  copy_text(s, out, cap);
  return 1;
}

void capitalize_suggestion(const char* model, const char* source, char* out, size_t cap) {
  if (!out || cap == 0) return;
  std::string_view m = view(model);
  // The work is done on a copy and out is written last, so source may be the output buffer itself.
  std::string s(view(source).substr(0, std::min(cap - 1, kSuggestionSize - 1)));
  // A model without lower-case letters counts as all capitals, and that includes a null or empty
  // one. Reading m[0] in the next branch is therefore possible only for a non-empty model.
  if (!has_lower(m)) {
    upper_all(s);
  } else if (ascii_upper.has(m[0])) {
    if (!s.empty()) s[0] = cp1251::to_upper(s[0]);
    for (size_t i = 0; i + 2 < s.size(); ++i)
      if (s[i] == '|') s[i + 2] = cp1251::to_upper(s[i + 2]);
  }
  copy_text(s, out, cap);
}

namespace {

// Can work in place because changing case in 1251 keeps one byte per letter. The capitals table
// decides which first bytes of the model count as a capital, and lower_otherwise what happens to
// the text when none does.
void capitalize_like(const char* model, char* text, const CharClassTable& capitals,
                     bool lower_otherwise) {
  if (!text) return;
  std::string_view m = view(model);
  if (!has_lower(m)) {
    cp1251::upper_in_place(text);
  } else if (capitals.has(m[0])) {
    upper_variant_starts(text, std::strlen(text));
  } else if (lower_otherwise) {
    cp1251::lower_in_place(text);
  }
}

}  // namespace

void capitalize_suggestion2(const char* model, char* text) {
  capitalize_like(model, text, ascii_cyrillic_upper, false);
}

void capitalize_suggestion3(const char* model, char* text) {
  capitalize_like(model, text, ascii_upper, true);
}

}  // namespace wb
