/*
 * Turns a word into clips by falling through sources in a fixed order: usually read_8, then the
 * clip packs, then the number reader, and last a split into smaller parts. The split walks the
 * word once with the syllable tables, and each piece goes to read_6, which at worst names one clip
 * per character. Clips picked here pass through use_clip, which keeps the counting set and the
 * clip list in step. Words are CP1251, one byte per letter, so indexes count letters and UTF-8
 * literals are converted before they are compared.
 */
#include "devtools/reader_variants.h"

#include <algorithm>

#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "speech/packs.h"
#include "speech/speech_lists.h"
#include "speech/syllable_tables.h"
#include "speech/syllables.h"
#include "speech/token_reader.h"
#include "speech/wav_output.h"
#include "text/cp1251.h"

namespace wb {

namespace {

bool in_pack(int pack, const std::string& word) { return find_in_b(kPackListFirst + pack, word.c_str()) != nullptr; }

// A clip use: the set entry and the clip list line.
void use_clip(const std::string& clip, int pack) {
  // The pack number is part of the entry, so one clip name used from packs 3 and 7 counts as two
  // entries.
  const std::string text = clip + "__" + std::to_string(pack);
  PutInG4(kClipChoiceSet, text.c_str());
  print_to_gl_fl_audio_bulk(clip, kPackListFirst + pack);
}

void oops(const std::string& text_1251) {
  platform::message_box(0, cp1251::to_utf16(text_1251), platform::kOopsTitleW,
                        platform::MB_OK | platform::MB_ICONERROR);
}

void letter_pause() {
  if (read_8_silence(4) == -1) read_3_7(cp1251::from_utf8(".тт.оо02"), 1);
}

std::string without_accents(const std::string& word) {
  std::string out;
  for (char c : word)
    if (c != '`') out += c;
  return out;
}

// The common tail of read_7_3 and read_7_3_stress.
int number_or_syllables(const std::string& word, int spell) {
  // Digits are read whatever spell says; only a word that is not a number can give -1.
  if (IsDigitsOnlyStrict(word.c_str())) {
    read_number(word, nullptr);
    return 1;
  }
  if (!spell) return -1;
  read_sylables(word);
  return 1;
}

bool vowel(char c) { return ascii_cyrillic_vowel10.has(c); }
bool letter(char c) { return ascii_cyrillic_rus.has(c); }
bool digit(char c) { return ascii_digit.has(c); }
// Text that would run past the end compares unequal; the test on at comes first because compare
// throws when the start is beyond the size.
bool starts(const std::string& s, size_t at, const char* utf8) {
  const std::string u = cp1251::from_utf8(utf8);
  return at <= s.size() && s.compare(at, u.size(), u) == 0;
}
bool is(char c, const char* utf8) { return std::string(1, c) == cp1251::from_utf8(utf8); }

// How many consonants of the group before the next vowel stay with the
// syllable before them.
size_t consonants_kept(const std::string& w, size_t k, size_t p, size_t q) {
  // Here k starts the open piece, p is its vowel and q the next vowel, with n consonants between.
  // In "сестра" p = 1 and q = 5, so the group is "стр"; if gl_syl31 holds it, 1 stays and the cut
  // gives "сес" and "тра".
  const SyllableTables& t = syllable_tables();
  const size_t n = q - p - 1;
  const std::string g = w.substr(p + 1, n);
  if (n <= 3 && (starts(w, q, "уай") || starts(w, q, "уей"))) return n;
  if (n == 2 && t.gl_syl.contains(g)) return 1;
  if (n == 3) {
    if (t.gl_syl31.contains(g)) return 1;
    if (t.gl_syl32.contains(g)) return 2;
  }
  if (n == 4) {
    if (t.gl_syl41.contains(g)) return 1;
    if (t.gl_syl42.contains(g)) return 2;
    if (t.gl_syl43.contains(g)) return 3;
  }
  if (n == 5) {
    if (t.gl_syl52.contains(g)) return 2;
    if (t.gl_syl53.contains(g)) return 3;
    if (t.gl_syl54.contains(g)) return 4;
  }
  // For a group no table has settled, the longest start of the piece that pack 6 holds wins. With
  // n = 4 the tries are 3, 2 and 1 consonants, so at least one is left for the next syllable.
  if (n > 1 && !t.gl_syl_good.contains(g))
    for (size_t j = std::min<size_t>(n, 5) - 1; j >= 1; --j)
      if (in_pack(6, w.substr(k, p + 1 + j - k))) return j;
  // A lone consonant normally ends up here and opens the next syllable.
  return 0;
}

// Whether two vowels next to each other at p stay in one piece.
bool vowels_stay(const std::string& w, size_t s, size_t p) {
  if (is(w[p], "ь")) return true;
  // "ийо" is the exception so that the cut can fall after "и" and leave "йо" together.
  if (is(w[p + 1], "й") && !starts(w, p, "ийо")) return true;
  if (starts(w, p, "уай")) return true;
  if (p == s && (starts(w, p, "йо") || starts(w, p, "йе") || starts(w, p, "йъ"))) return true;
  // The test p > s keeps the look at p - 1 inside the area being cut, off the prefix or digits
  // already taken.
  if (p > s && (is(w[p - 1], "и") || w[p - 1] == '-') && starts(w, p, "йо")) return true;
  if (p > s && !vowel(w[p - 1]) && is(w[p], "й")) return true;
  return false;
}

std::vector<std::string> pieces_of(const std::string& word, std::vector<std::string>* zero_cuts) {
  std::vector<std::string> out;
  std::string w = word;
  normalize_word(w);
  const SyllableTables& t = syllable_tables();
  const size_t n = w.size();
  size_t k = 0;
  bool prefixed = false;
  // The first entry that matches wins, so the table's order matters; at least three characters
  // must remain after the prefix.
  for (const std::string& pref : t.gl_syl_pref1.entries())
    if (n >= pref.size() + 3 && w.starts_with(pref)) {
      out.push_back(pref);
      k = pref.size();
      prefixed = true;
      break;
    }
  if (!prefixed)
    for (const std::string& pref : t.gl_syl_pref2.entries()) {
      // This second kind of prefix is riskier to cut, so the rest must itself be a known word or
      // second part and not be listed in gl_syl_pref22.
      if (n < pref.size() + 2 || !w.starts_with(pref)) continue;
      const std::string rest = w.substr(pref.size());
      if (t.gl_syl_pref22.contains(rest) || !(is_bulgarian_word(rest) || is_second_part_word(rest))) continue;
      out.push_back(pref);
      k = pref.size();
      prefixed = true;
      break;
    }
  if (!prefixed) {
    size_t j = 0;
    while (j < n && digit(w[j])) ++j;
    if (j == n && n > 0) {
      out.push_back(w);
      return out;
    }
    // Leading digits become their own piece and one hyphen after them is dropped: "12-а" gives
    // "12" and goes on at "а".
    if (j > 0) {
      out.push_back(w.substr(0, j));
      k = j;
      if (k < n && w[k] == '-') ++k;
      if (k >= n) return out;
    }
  }
  const size_t s = k;
  const std::string area = w.substr(s);
  // A known word with a dot but no hyphen is kept whole, since the scan below would cut it at the
  // dot.
  if (t.gl_syl_whole.contains(area) ||
      (area.find('.') != std::string::npos && area.find('-') == std::string::npos && is_bulgarian_word(area))) {
    out.push_back(area);
    return out;
  }
  // In this scan k is the start of the open piece, p the character looked at and cut the end of
  // the piece, with npos for no cut.
  for (size_t p = s; p < n; ++p) {
    size_t cut = std::string::npos;
    const char c = w[p];
    if (vowel(c) && p + 1 < n && !vowel(w[p + 1])) {
      size_t q = p + 1;
      while (q < n && letter(w[q]) && !vowel(w[q])) ++q;
      // No vowel follows in this run of letters, so its last consonants all stay with the piece.
      if (q >= n || !letter(w[q])) {
        cut = q;
        p = q;
      } else {
        const size_t m = consonants_kept(w, k, p, q);
        cut = p + 1 + m;
        // This puts p on the last consonant kept, so the loop's own step lands on the first
        // character of the new piece.
        p += m;
      }
    } else if (vowel(c) && p + 1 < n && vowel(w[p + 1])) {
      if (!vowels_stay(w, s, p)) cut = p + 1;
    } else if (digit(c) && p + 1 < n && !digit(w[p + 1])) {
      cut = p + 1;
    } else if (!letter(c) && !digit(c)) {
      // A sign right at the start of a piece is skipped, so doubled signs make no empty piece.
      if (p > k) cut = p;
      else k = p + 1;
    }
    if (cut == std::string::npos) continue;
    if (cut == k) {
      if (zero_cuts) zero_cuts->push_back(w.substr(k));
    } else {
      out.push_back(w.substr(k, cut - k));
    }
    k = cut;
    if (k < n && !letter(w[k]) && !digit(w[k])) ++k;
  }
  // A word's final vowel makes no cut, so the last syllable is usually added here.
  if (k < n) out.push_back(w.substr(k));
  return out;
}

}  // namespace

int read_7_3(const std::string& word, int spell) {
  if (read_8(word, 0, nullptr) == 1) return 1;
  for (int pack : {7, 3})
    if (in_pack(pack, word)) {
      use_clip(word, pack);
      return 1;
    }
  return number_or_syllables(word, spell);
}

int read_7_3_stress(const std::string& word, int spell) {
  if (read_8(word, 0, nullptr) == 1) return 1;
  const std::string bare = without_accents(word);
  // Both spellings are tried within a pack before the next one, so an unaccented clip of pack 7
  // wins over an accented one of pack 3.
  for (int pack : {7, 3}) {
    if (in_pack(pack, word)) {
      use_clip(word, pack);
      return 1;
    }
    if (bare != word && in_pack(pack, bare)) {
      use_clip(bare, pack);
      return 1;
    }
  }
  return number_or_syllables(word, spell);
}

void read_6(const std::string& word) {
  for (int pack : {6, 7, 3})
    if (in_pack(pack, word)) {
      use_clip(word, pack);
      return;
    }
  // The packs were asked first, so a number with a clip of its own is not built up by read_number.
  if (IsDigitsOnlyStrict(word.c_str())) {
    read_number(word, nullptr);
    return;
  }
  for (char c : word) {
    const std::string one(1, c);
    if (in_pack(7, one)) use_clip(one, 7);
    else if (in_pack(3, one)) use_clip(one, 3);
    else use_clip(cp1251::from_utf8(".чук3"), 3);
    letter_pause();
  }
}

void read_3_no_search(const std::string& word) {
  // As no list is asked, a clip the pack lacks would still be named in the run's list.
  if (read_8(word, 0, nullptr) != 1) use_clip(word, 3);
}

void read_7_no_search(const std::string& word) {
  if (read_8(word, 0, nullptr) != 1) use_clip(word, 7);
}

std::vector<std::string> sylable_pieces(const std::string& word) { return pieces_of(word, nullptr); }

void read_sylables(const std::string& word) {
  if (word.empty()) {
    oops("Empty string for sylables");
    return;
  }
  std::vector<std::string> zero_cuts;
  const std::vector<std::string> pieces = pieces_of(word, &zero_cuts);
  // The boxes are for maintainers only; the pieces are read either way.
  if (is_maintainer_mode())
    for (const std::string& rest : zero_cuts) oops("Problem - zero token added |" + word + "| |" + rest + "|");
  for (const std::string& piece : pieces) read_6(piece);
}

}  // namespace wb
