// The edit generators of the English check: double-consonant swap, drops,
// additions, changes, swaps, rotations, repeated syllables and runs.
#include <array>
#include <string>
#include <string_view>

#include "foundation/char_classes.h"
#include "text/cp1251.h"
#include "spelling/english_suggest_internal.h"

namespace wb::english_detail {

namespace {

// Y is left out here but counts as a vowel in kRunVowels. A word starting with y therefore yields
// an empty consonant group (gap 0), which neither swap case takes, and the scan moves on to the
// next consonants.
constexpr std::string_view kLeadVowels = "AaEeOoIiUu";
constexpr std::string_view kRunVowels = "AaEeOoIiUuYy";
constexpr std::string_view kSibilants = "sSzZxX";

char lower(char c) { return cp1251::to_lower(c); }
char upper(char c) { return cp1251::to_upper(c); }

// Endings of the last letter changed into the letter of the pair.
struct EndingSwap {
  const char* ending;
  // Lower case; compared with the lower-cased new letter.
  char letter;
};
// Each pair stands in both directions: racism to racist matches {"ism", 't'} and racist to racism
// matches {"ist", 'm'}. A new pair needs both entries.
constexpr EndingSwap kLastLetterSwaps[] = {
    {"ism", 't'}, {"ist", 'm'}, {"ism", 'e'}, {"ise", 'm'}, {"ist", 'e'}, {"ise", 't'},
    {"ies", 'd'}, {"ied", 's'}, {"ble", 'y'}, {"bly", 'e'}, {"nce", 'y'}, {"ncy", 'e'},
};

// -ize endings; the -ise twin has s in place of the z.
constexpr const char* kIzeEndings[] = {"ize",    "ized",    "izes",    "izer",     "izing",
                                       "izers",  "izable",  "izably",  "izingly",  "ization",
                                       "izement", "izations", "izements"};

// The letter a generator puts in takes the case of a neighbour: the letter
// after the place, at the end the letter before; not in a two-letter word at
// its end when the second letter is lower case.
bool neighbour_upper(std::string_view w, size_t p) {
  const size_t n = w.size();
  // In Mr, the M alone would otherwise make a new last letter upper case.
  if (n == 2 && p == 2 && cp1251::is_lower(w[1])) return false;
  // At p == n this reads w[p - 2], so the word must have at least two letters.
  char neighbour = p < n ? w[p] : w[p - 2];
  return upper_latin(neighbour);
}

// A run of three or more equal letters starts at i.
size_t run_length(std::string_view w, size_t i) {
  // Counts forward from i only, so inside a run it gives what is left of it: in hellllo, 4 at the
  // first l and 3 at the second.
  size_t r = 1;
  while (i + r < w.size() && same_letter(w[i + r], w[i])) ++r;
  return r;
}

// Moves a doubling between two neighbouring consonant groups. cur is the start of one group, i the
// vowel that ends it, and at the start of the next group.
void double_consonant_swap(Checker& c) {
  const std::string_view w = c.word;
  const size_t n = c.n;
  size_t cur = 0;
  while (cur < n && in_set(kLeadVowels, w[cur])) ++cur;
  std::string v;
  for (;;) {
    size_t i = cur;
    while (i < n && !in_set(kRunVowels, w[i])) ++i;
    if (i >= n) return;
    size_t at = i;
    while (at < n && in_set(kRunVowels, w[at])) ++at;
    if (at >= n) return;
    const size_t gap = i - cur;
    // Single, then double: ocassion has c at cur and ss at at, so c is doubled and one s is left
    // out, giving occasion.
    if (gap == 1 && at + 1 < n && same_letter(w[at], w[at + 1])) {
      v.assign(w.substr(0, cur + 1)).push_back(w[cur]);
      v.append(w.substr(cur + 1, at - cur - 1)).push_back(w[at]);
      v.append(w.substr(at + 2));
      if (const WordPair* hit = c.lookup(v))
        c.add(c.score_of(*hit), "%s (double consonant swap %.2s at %i)", v.c_str(), w.data() + at,
              int(at + 1));
    } else if (gap == 2 && same_letter(w[cur], w[cur + 1]) &&
               (at + 1 >= n || !same_letter(w[at], w[at + 1]))) {
      // Double, then single: in dissapear one s is skipped and the p is put twice, giving
      // disappear. The test above refuses a second group that is already doubled.
      v.assign(w.substr(0, cur + 1)).append(w.substr(cur + 2, at - cur - 2));
      v.push_back(w[at]);
      v.push_back(w[at]);
      v.append(w.substr(at + 1));
      if (const WordPair* hit = c.lookup(v))
        c.add(c.score_of(*hit), "%s (double consonant swap %.2s at %i)", v.c_str(), w.data() + cur,
              int(cur + 1));
    }
    // The second group becomes the first of the next pair. As at lies past the vowel at i, the
    // scan always advances.
    cur = at;
  }
}

void drops(Checker& c) {
  const std::string_view w = c.word;
  const size_t n = c.n;
  std::string v;
  // The first letter.
  if (!same_letter(w[0], w[1])) {
    v.assign(w.substr(1));
    if (const WordPair* hit = c.lookup(v)) {
      // The old second letter now leads the word, so it takes over the capital: Hthe gives The.
      if (c.capitalised && ascii_latin_lower.has(v[0])) v[0] = upper(v[0]);
      c.add(c.score_of(*hit), "%s (drop %c 1)", v.c_str(), w[0]);
    }
  }
  // Inner letters, not the first of two equal ones.
  for (size_t i = 1; i + 1 < n; ++i) {
    // Dropping either of two equal letters gives the same word, so a run is tried once, at its
    // last letter: lettter loses its fifth letter.
    if (same_letter(w[i], w[i + 1])) continue;
    v.assign(w.substr(0, i)).append(w.substr(i + 1));
    if (const WordPair* hit = c.lookup(v))
      c.add(c.score_of(*hit), "%s (drop %c %i)", v.c_str(), w[i], int(i + 1));
  }
  // The last letter.
  v.assign(w.substr(0, n - 1));
  if (const WordPair* hit = c.lookup(v)) {
    if (fp_drop_last(w)) {
      // The word may be a regular form rather than a typing error, as cats beside cat. The
      // suggestion is still added, but labelled, and the flag tells the holder of the checker.
      c.found_false_positive = true;
      c.add(c.score_of(*hit), "%s (FALSE POS) (drop last %c %i)", v.c_str(), w[n - 1], int(n));
    } else {
      c.add(c.score_of(*hit), "%s (drop last %c %i)", v.c_str(), w[n - 1], int(n));
    }
  }
}

void additions(Checker& c) {
  const std::string_view w = c.word;
  const size_t n = c.n;
  std::string v;
  // Before the word.
  const bool first_upper = upper_latin(w[0]);
  for (char l = 'a'; l <= 'z'; ++l) {
    v.assign(1, first_upper ? upper(l) : l).append(w);
    if (const WordPair* hit = c.lookup(v)) {
      // The new first letter has taken the capital, so the old one gives it up: Nother becomes
      // Another, not ANother.
      if (c.capitalised) v[1] = lower(v[1]);
      c.add(c.score_of(*hit), "%s (add %c 1)", v.c_str(), l);
    }
  }
  // After each letter p (1-based).
  for (size_t p = 1; p <= n; ++p) {
    const bool up = neighbour_upper(w, p);
    for (char l = 'a'; l <= 'z'; ++l) {
      // Putting a letter after its equal spells the same word as putting it before, which the
      // previous place has already tried: leter gets its second t after the e.
      if (same_letter(l, w[p - 1])) continue;
      const char put = up ? upper(l) : l;
      v.assign(w.substr(0, p)).push_back(put);
      v.append(w.substr(p));
      const WordPair* hit = c.lookup(v);
      if (!hit) continue;
      if (p == n && fp_add_last(w, put)) {
        c.found_false_positive = true;
        c.add(c.score_of(*hit), "%s (FALSE POS) (add %c %i)", v.c_str(), l, int(p + 1));
      } else {
        c.add(c.score_of(*hit), "%s (add %c %i)", v.c_str(), l, int(p + 1));
      }
    }
    // Hyphen and apostrophe go only between letters, never after the last one.
    if (p == n) break;
    v.assign(w.substr(0, p)).push_back('-');
    v.append(w.substr(p));
    if (const WordPair* hit = c.lookup(v))
      c.add(c.score_of(*hit), "%s (add %c %i)", v.c_str(), '-', int(p + 1));
    // Index p holds the hyphen just put in, so overwriting it is enough to make the apostrophe
    // form.
    v[p] = '\'';
    if (const WordPair* hit = c.lookup(v)) {
      // An apostrophe before a final s, as dogs to dog's, may only turn a plural into a
      // possessive.
      if (p == n - 1 && (w[n - 1] == 's' || w[n - 1] == 'S')) {
        c.found_false_positive = true;
        c.add(c.score_of(*hit), "%s (FALSE POS) (add apostrophe %i)", v.c_str(), int(p + 1));
      } else {
        c.add(c.score_of(*hit), "%s (add apostrophe %i)", v.c_str(), int(p + 1));
      }
    }
  }
}

void changes(Checker& c) {
  const std::string_view w = c.word;
  const size_t n = c.n;
  std::string v(w);
  for (size_t p = 1; p <= n; ++p) {
    const char old = w[p - 1];
    // A capital first letter stays a capital even before a lower-case one: Bat gives Cat, though
    // its neighbour a is lower case.
    const bool up = (p == 1 && upper_latin(w[0])) || neighbour_upper(w, p);
    for (char l = 'a'; l <= 'z'; ++l) {
      if (same_letter(l, old)) continue;
      const char put = up ? upper(l) : l;
      v[p - 1] = put;
      const WordPair* hit = c.lookup(v);
      if (hit) {
        const bool fp = (p == n && fp_change_last(w, put)) || fp_ise_ize(w, p, put);
        if (fp) {
          c.found_false_positive = true;
          c.add(c.score_of(*hit), "%s (FALSE POS) (ch %c %i)", v.c_str(), l, int(p));
        } else {
          c.add(c.score_of(*hit), "%s (ch %c %i)", v.c_str(), l, int(p));
        }
      }
    }
    // v must equal the word again before the next place, or two changes would add up.
    v[p - 1] = old;
  }
}

void swaps(Checker& c) {
  const std::string_view w = c.word;
  std::string v(w);
  for (size_t i = 0; i + 1 < c.n; ++i) {
    if (same_letter(w[i], w[i + 1])) continue;
    std::swap(v[i], v[i + 1]);
    if (const WordPair* hit = c.lookup(v)) {
      // The case is mended on a copy, because v is swapped back below and must then match the
      // word: Hte is found as tHe and shown as The.
      std::string shown = v;
      if (i == 0 && c.capitalised) {
        shown[0] = upper(shown[0]);
        shown[1] = lower(shown[1]);
      }
      c.add(c.score_of(*hit), "%s (swap %c-%c %i-%i)", shown.c_str(), w[i], v[i], int(i + 1),
            int(i + 2));
    }
    std::swap(v[i], v[i + 1]);
  }
}

void rotations(Checker& c) {
  const std::string_view w = c.word;
  if (c.n <= 2) return;
  std::string v(w);
  for (size_t i = 0; i + 2 < c.n; ++i) {
    const char x = w[i], y = w[i + 1], z = w[i + 2];
    // With equal outer letters each reordering is either the word itself or a swap of two
    // neighbours, which swaps() tries.
    if (same_letter(x, z)) continue;
    auto attempt = [&](char a, char b, char d) {
      v[i] = a;
      v[i + 1] = b;
      v[i + 2] = d;
      if (const WordPair* hit = c.lookup(v)) {
        std::string shown = v;
        if (i == 0 && c.capitalised) {
          shown[0] = upper(shown[0]);
          shown[1] = lower(shown[1]);
          shown[2] = lower(shown[2]);
        }
        c.add(c.score_of(*hit), "%s (triple %c%c%c->%c%c%c %i-%i)", shown.c_str(), x, y, z, a, b,
              d, int(i + 1), int(i + 3));
      }
    };
    // For abc the attempts are cab, cba and bca; acb and bac are neighbour swaps. When two
    // neighbouring letters are equal, the conditions below leave out orders that would repeat an
    // attempt or a swap.
    attempt(z, x, y);
    if (!same_letter(x, y)) {
      attempt(z, y, x);
      if (!same_letter(y, z)) attempt(y, z, x);
    }
    v[i] = x;
    v[i + 1] = y;
    v[i + 2] = z;
  }
}

void repeated_syllables(Checker& c) {
  const std::string_view w = c.word;
  const size_t n = c.n;
  if (n <= 3) return;
  std::string v;
  // k is the block length. Staying below n / 2 keeps a word that is one block twice, such as
  // bonbon, from being halved.
  for (size_t k = 2; k < n / 2; ++k) {
    for (size_t p = 0; p + 2 * k <= n; ++p) {
      if (cp1251::icmp(w.substr(p, k), w.substr(p + k, k)) != 0) continue;
      // Four equal letters also look like a repeated pair; such runs are left to repeated_runs.
      if (run_length(w, p) >= 3) continue;
      // In interternal, k = 3 and p = 2 find ter twice, and cutting the first gives internal.
      v.assign(w.substr(0, p)).append(w.substr(p + k));
      if (const WordPair* hit = c.lookup(v))
        c.add(c.score_of(*hit), "%s (syllable %i-%i)", v.c_str(), int(p + 1), int(p + k));
    }
  }
}

void repeated_runs(Checker& c) {
  const std::string_view w = c.word;
  std::string v;
  for (size_t p = 0; p + 2 < c.n; ++p) {
    const size_t r = run_length(w, p);
    if (r < 3) continue;
    // Keeps one letter of the run counted from p. Later starts in a long run keep more: hellllo
    // gives helo at the first l and hello at the second. With three letters, keeping two is the
    // work of drops().
    v.assign(w.substr(0, p)).append(w.substr(p + r - 1));
    if (const WordPair* hit = c.lookup(v))
      c.add(c.score_of(*hit), "%s (repeated \"%c\" %i-%i)", v.c_str(), w[p], int(p + 1),
            int(p + r));
  }
}

}  // namespace

// Takes the word before the drop. True for a final s outside the hissing endings (cats, not boss),
// for -ed (baked to bake) and for -iac (maniac to mania).
bool fp_drop_last(std::string_view w) {
  const size_t n = w.size();
  if (n == 0) return false;
  const char last = w[n - 1];
  if ((last == 's' || last == 'S') && !(n >= 2 && in_set(kSibilants, w[n - 2])) &&
      !ch_or_sh_before(w, n - 1))
    return true;
  if (ends_in(w, "ed")) return true;
  return (last == 'c' || last == 'C') && ends_in(w.substr(0, n - 1), "ia");
}

// w is the word without the added letter: cat plus s and bake plus r count, boss plus s does not.
bool fp_add_last(std::string_view w, char added) {
  const size_t n = w.size();
  if (n == 0) return false;
  const char l = lower(added), last = w[n - 1];
  if (l == 's' && !in_set(kSibilants, last) && !ends_in(w, "ch") && !ends_in(w, "sh")) return true;
  return l == 'r' && (last == 'e' || last == 'E');
}

bool fp_change_last(std::string_view w, char put) {
  const size_t n = w.size();
  // Also keeps the w[n - 3] read below within the word.
  if (n < 5) return false;
  const char l = lower(put);
  if (l == 'r' && ends_in(w, "ed")) return true;
  if (l == 'd' && ends_in(w, "er")) return true;
  // Looks at what stands before the two-letter ending, so that boxes to boxed counts through its
  // x.
  const bool sibilant = in_set(kSibilants, w[n - 3]) || ch_or_sh_before(w, n - 2);
  if (sibilant && ((l == 's' && ends_in(w, "ed")) || (l == 'd' && ends_in(w, "es")))) return true;
  for (const EndingSwap& s : kLastLetterSwaps)
    if (l == s.letter && ends_in(w, s.ending)) return true;
  return false;
}

// p is the 1-based place of the changed letter, and w still holds the old letter there.
bool fp_ise_ize(std::string_view w, size_t p, char put) {
  const size_t n = w.size();
  if (p < 2 || p > n) return false;
  const size_t e = n - p + 2;  // the ending from the letter before the changed one
  // The listed endings have 3 to 8 letters, and at least four letters must stand before them:
  // realize passes with n = 7 and e = 3, prize does not.
  if (e < 3 || e > 8 || n < e + 4) return false;
  const std::string_view ending = w.substr(p - 2);
  const char l = lower(put);
  if (l != 's' && l != 'z') return false;
  for (const char* ize : kIzeEndings) {
    std::string form(ize);
    if (form.size() != e) continue;
    // The comparison is with the old spelling: for realise with z put in, ize is turned into ise
    // before it is matched.
    if (l == 'z') form[1] = 's';  // z put into an -ise ending
    if (cp1251::icmp(ending, form) == 0) return true;
  }
  return false;
}

// Every generator reads c.word afresh, looks its candidates up and adds the hits to c, so none
// builds on another's result. found_false_positive is only ever raised here, never cleared. The
// word needs at least two letters, since drops() reads the second without a test.
void run_edit_generators(Checker& c) {
  double_consonant_swap(c);
  drops(c);
  additions(c);
  changes(c);
  swaps(c);
  rotations(c);
  repeated_syllables(c);
  repeated_runs(c);
}

}  // namespace wb::english_detail
