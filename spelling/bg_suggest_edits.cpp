// The one-edit candidates: drops, additions, changes, swaps, rotations,
// repeated syllables and repeated letters.
#include <array>
#include <cstring>
#include <span>

#include "foundation/char_classes.h"
#include "text/cp1251.h"
#include "spelling/bg_suggest_internal.h"

namespace wb::bgs {

namespace {

using namespace wb;

constexpr int kLetterFirst = 0xE0;  // а
constexpr int kLetterLast = 0xFF;   // я

// A candidate word under construction (room for the word plus one byte).
// Nothing is set until it is made (the steps hold arrays of them).
struct Buf {
  char s[kBgSuggestMaxWord + 2];
  int len;
  void set(const char* w, int n) {
    std::memcpy(s, w, size_t(n));
    s[n] = 0;
    len = n;
  }
};

// Adds `fmt` formatted with `shown` then the rest when the look-up of `look`
// found it.
template <class... Args>
void offer_known(Context& c, const Known& k, const char* look, const char* shown, int forced,
                 const char* fmt, Args... args) {
  if (!k.found) return;
  c.addf_known(k, look, forced ? forced : c.score_of(k), fmt, shown, args...);
}

// The same for "<shown> (<tag> <letter> <place>)" (Context::add_edit).
void offer_edit(Context& c, const Known& k, const char* look, const char* shown, int forced, std::string_view tag,
                char letter, int place) {
  if (!k.found) return;
  c.add_edit(k, look, forced ? forced : c.score_of(k), shown, tag, letter, place);
}

// Looks `look` up and adds `fmt` formatted with `shown` then the rest.
template <class... Args>
void offer(Context& c, const char* look, const char* shown, int forced, const char* fmt,
           Args... args) {
  offer_known(c, c.known(look), look, shown, forced, fmt, args...);
}

// A step's candidates one edit from the word, each made and fetched
// (Context::edit_fits, fetch_fitted) before any is asked, then asked in the order made:
// the cache misses of their look-ups overlap. Each keeps two numbers of
// its own for its step.
struct NearCandidates {
  struct Item {
    Buf text;
    Context::Fetched fetched;
    int p, q;
  };
  std::array<Item, 3 * kBgSuggestMaxWord> items;  // rotations: three at each place
  size_t count = 0;
  // The next candidate's text, to be made before add(), when the filters
  // let it in (Context::edit_fits).
  Buf& next() { return items[count].text; }
  void add(const Context& c, const Context::Fetched& fits, int p, int q) {
    Item& item = items[count++];
    item.fetched = fits;
    c.fetch_fitted(item.text.s, item.fetched);
    item.p = p;
    item.q = q;
  }
  // For EditCandidates::fetch_staged: the filters' hash words asked (those
  // they turn away stay, asking nothing), then what the look-ups read next
  // fetched, a stage at a time.
  void sift(const Context& c) {
    for (size_t i = 0; i < count; ++i) {
      Context::Fetched& f = items[i].fetched;
      if (!f.plain && f.fits) f.fits = c.hash_fits(f.hash, f.fits);
    }
  }
  void fetch_entries(const Context& c, int stage) {
    for (size_t i = 0; i < count; ++i) {
      const Context::Fetched& f = items[i].fetched;
      if (!f.plain && f.fits) c.prefetch_entry(f.hash, f.fits, stage);
    }
  }
  // found(item, known) for each candidate found, in order.
  template <class Found>
  void ask(const Context& c, Found&& found) {
    for (size_t i = 0; i < count; ++i) {
      const Known k = c.known_fetched(items[i].text.s, items[i].fetched);
      if (k.found) found(items[i], k);
    }
  }
};

// The candidates of one place, one per letter, asked together: those whose
// letter makes a run of bytes no key has are turned away at once, and what
// the look-ups of the others read first is fetched for all of them before
// the first answer, so that the cache misses overlap. Answers come in the
// order the candidates were added. No member initialisers: a word's
// batches are many (EditCandidates) and each is set by begin() when used.
struct LetterBatch {
  static constexpr int kMax = kLetterLast - kLetterFirst + 1;
  char letter[kMax];   // lower case
  char written[kMax];  // as the candidate shows it
  uint8_t fits[kMax];  // Context::kListMay and kFormsMay: what each is asked of
  uint64_t hash[kMax];
  int n;
  Buf word;  // the candidates' bytes but the letter's; set before begin()
  int at;
  Context::LetterFits runs_fit;
  uint32_t fit;  // either

  // The candidates are len bytes long with their letter at byte `at`.
  void begin(const Context& c, int len, int letter_at) {
    n = 0;
    word.len = len;
    word.s[len] = 0;
    word.s[letter_at] = ' ';  // the letter's place
    at = letter_at;
    runs_fit = c.letters_may_fit(word.s, size_t(len), size_t(at));
    fit = runs_fit.list | runs_fit.forms;
  }
  // The candidate with the letter (lower case), written as `written`.
  void add(char l, char shown) {
    const int bit = uint8_t(l) - kLetterFirst;
    if (!((fit >> bit) & 1)) return;
    written[n] = shown;
    fits[n] = uint8_t(((runs_fit.list >> bit) & 1) * Context::kListMay |
                      ((runs_fit.forms >> bit) & 1) * Context::kFormsMay);
    letter[n++] = l;
  }
  // Every letter the runs let in but `skip` (lower case; none when it is
  // no letter а..я), in order, in upper case when `upper`.
  void add_letters(char skip, bool upper) {
    uint32_t left = fit;
    if (uint8_t(skip) >= kLetterFirst) left &= ~(uint32_t(1) << (uint8_t(skip) - kLetterFirst));
    for (; left; left &= left - 1) {
      const char letter = char(kLetterFirst + __builtin_ctz(left));
      add(letter, upper ? uc(letter) : letter);
    }
  }
  void fetch(const Context& c) {
    if (n > 0) c.prefetch_letters(word.s, size_t(word.len), size_t(at), letter, fits, size_t(n), hash);
  }
  // Once fetched: only the candidates the filters' hash words let in stay,
  // in order.
  void sift(const Context& c) {
    int kept = 0;
    for (int i = 0; i < n; ++i) {
      const uint8_t left = c.hash_fits(hash[i], fits[i]);
      if (!left) continue;
      letter[kept] = letter[i];
      written[kept] = written[i];
      fits[kept] = left;
      hash[kept++] = hash[i];
    }
    n = kept;
  }
  // Candidate i's text, in the batch's one buffer (until the next call).
  const char* text(int i) {
    word.s[at] = written[i];
    return word.s;
  }
  Known known(const Context& c, int i) { return c.known(text(i), hash[i], fits[i]); }
  // Once sifted: what the answers read next fetched, a stage at a time
  // (Context::prefetch_entry).
  void fetch_entries(const Context& c, int stage) {
    for (int i = 0; i < n; ++i) c.prefetch_entry(hash[i], fits[i], stage);
  }
};

// The one-edit steps' candidates (LetterBatch, one per place, or
// NearCandidates), made with the filters' hash words fetched all first,
// then sifted with their look-ups' slots fetched, then the entries, then
// the entries' texts, before the first answer: the cache misses of all
// the steps overlap, and no slot is fetched for a candidate the filters
// turn away. Answers come step by step, each
// in the order its candidates were made.
struct EditCandidates {
  NearCandidates drops, swaps, rotated;
  std::array<LetterBatch, kBgSuggestMaxWord + 1> added;  // 0: in front; p: after byte p
  std::array<LetterBatch, kBgSuggestMaxWord> changed;    // place p in batch p - 1
  size_t added_count = 0, changed_count = 0;

  template <class Each>
  void each_batch(Each&& each) {
    each(drops);
    for (size_t i = 0; i < added_count; ++i) each(added[i]);
    for (size_t i = 0; i < changed_count; ++i) each(changed[i]);
    each(swaps);
    each(rotated);
  }
  void fetch_staged(const Context& c) {
    each_batch([&](auto& batch) {
      batch.sift(c);
      batch.fetch_entries(c, -1);
    });
    each_batch([&](auto& batch) { batch.fetch_entries(c, 0); });
    each_batch([&](auto& batch) { batch.fetch_entries(c, 1); });
  }
};

// Letter pairs (new, replaced) of the usual confusions.
bool confusion_pair(char added, char replaced) {
  static constexpr std::string_view kPairs[] = {
      "йи"_cp, "ьй"_cp, "ий"_cp, "щш"_cp, "шщ"_cp, "ъь"_cp, "ьъ"_cp,
      "яе"_cp, "ея"_cp, "уо"_cp, "оу"_cp, "сз"_cp, "зс"_cp,
  };
  const char a = lc(added), r = lc(replaced);
  for (std::string_view p : kPairs)
    if (p[0] == a && p[1] == r) return true;
  return false;
}

// Whether a letter put at (1-based) position p is upper-case: its
// neighbour decides (byte p + 1, or p - 1 at the last byte); a two-byte
// word at its last position keeps it small after a small letter.
bool neighbour_upper(const Context& c, int p) {
  const int n = c.n;
  if (n == 2 && p == 2 && cyr_lower(c.w[1])) return false;
  if (p < n) return cyr_upper(c.w[p]);
  if (p >= 2) return cyr_upper(c.w[p - 2]);
  return false;
}

// Whether a candidate the filters judged (Context::edit_fits) may be a word.
bool may_be_word(const Context::Fetched& f) { return f.plain || f.fits; }

// 4. The first letter; 5. an inner letter, once per run; 6. the last
// letter.
enum DropKind { kFirst, kInner, kLast };

void make_drops(const Context& c, NearCandidates& drops) {
  const char* w = c.w;
  const int n = c.n;
  if (n >= 1 && !same_letter(w[0], w[1])) {
    const Context::Fetched fits = c.edit_fits(0, 1, nullptr, 0);
    if (may_be_word(fits)) {
      drops.next().set(w + 1, n - 1);
      drops.add(c, fits, 1, kFirst);
    }
  }
  for (int k = 2; k <= n - 1; ++k) {
    if (same_letter(w[k - 1], w[k])) continue;
    const Context::Fetched fits = c.edit_fits(size_t(k - 1), size_t(k), nullptr, 0);
    if (!may_be_word(fits)) continue;
    Buf& b = drops.next();
    std::memcpy(b.s, w, size_t(k - 1));
    std::memcpy(b.s + k - 1, w + k, size_t(n - k));
    b.s[n - 1] = 0;
    b.len = n - 1;
    drops.add(c, fits, k, kInner);
  }
  if (n >= 1) {
    const Context::Fetched fits = c.edit_fits(size_t(n - 1), size_t(n), nullptr, 0);
    if (may_be_word(fits)) {
      drops.next().set(w, n - 1);
      drops.add(c, fits, n, kLast);
    }
  }
}

void answer_drops(Context& c, NearCandidates& drops) {
  const char* w = c.w;
  const int n = c.n;
  drops.ask(c, [&](const NearCandidates::Item& d, const Known& k) {
    const char* text = d.text.s;
    if (d.q == kFirst) {
      Buf shown = d.text;
      if (c.capitalised && shown.len > 0) shown.s[0] = uc(shown.s[0]);
      offer_edit(c, k, text, shown.s, 0, "drop", w[0], 1);
    } else if (d.q == kInner) {
      offer_edit(c, k, text, text, 0, "drop", w[d.p - 1], d.p);
    } else {
      // -име / -еме words prefer it.
      int forced = 0;
      if (n > 5 && (cp1251::icmp(c.w + n - 3, "име"_cp.data()) == 0 ||
                    cp1251::icmp(c.w + n - 3, "еме"_cp.data()) == 0))
        forced = -1;
      offer_known(c, k, text, text, forced, "%s (drop last %c %i)", w[n - 1], n);
    }
  });
}

// 7. A letter in front (batch 0); 8. after each byte p (batch p).
size_t make_additions(const Context& c, std::span<LetterBatch, kBgSuggestMaxWord + 1> batches) {
  const char* w = c.w;
  const int n = c.n;
  LetterBatch& front = batches[0];
  std::memcpy(front.word.s + 1, w, size_t(n));
  front.begin(c, n + 1, 0);
  front.add_letters(0, c.first_upper);
  front.fetch(c);
  for (int p = 1; p <= n; ++p) {
    LetterBatch& after = batches[size_t(p)];
    const bool upper = neighbour_upper(c, p);
    std::memcpy(after.word.s, w, size_t(p));
    std::memcpy(after.word.s + p + 1, w + p, size_t(n - p));
    after.begin(c, n + 1, p);
    after.add_letters(lc(w[p - 1]), upper);
    after.fetch(c);
  }
  return size_t(n) + 1;
}

void answer_additions(Context& c, std::span<LetterBatch, kBgSuggestMaxWord + 1> batches) {
  const char* w = c.w;
  const int n = c.n;
  Buf b, shown;
  LetterBatch& front = batches[0];
  // A hyphen or an apostrophe put in only where some word has one.
  const bool hyphen = c.may_hold_byte('-'), apostrophe = c.may_hold_byte('\'');
  for (int i = 0; i < front.n; ++i) {
    const Known k = front.known(c, i);
    if (!k.found) continue;
    shown.set(front.text(i), n + 1);
    if (c.capitalised && n > 0) shown.s[1] = lc(shown.s[1]);
    offer_edit(c, k, front.text(i), shown.s, 0, "add", front.letter[i], 1);
  }
  for (int p = 1; p <= n; ++p) {
    auto put = [&](char ch) {
      std::memcpy(b.s, w, size_t(p));
      b.s[p] = ch;
      std::memcpy(b.s + p + 1, w + p, size_t(n - p) + 1);
    };
    LetterBatch& after = batches[size_t(p)];
    for (int i = 0; i < after.n; ++i)
      offer_edit(c, after.known(c, i), after.text(i), after.text(i), 0, "add", after.letter[i], p + 1);
    if (c.list == bg_list::text)
      for (char digit = '0'; digit <= '9'; ++digit) {
        if (w[p - 1] == digit) continue;
        put(digit);
        offer(c, b.s, b.s, 0, "%s (add %c %i)", digit, p + 1);
      }
    if (p < n) {
      // The text with `mark` put in, when the filters let it in.
      auto known_with = [&](char mark) {
        Context::Fetched fits = c.edit_fits(size_t(p), size_t(p), &mark, 1);
        if (!may_be_word(fits)) return Known{};
        put(mark);
        c.fetch_fitted(b.s, fits);
        return c.known_fetched(b.s, fits);
      };
      if (hyphen) offer_known(c, known_with('-'), b.s, b.s, -1, "%s (add %c %i)", '-', p + 1);
      if (apostrophe) offer_known(c, known_with('\''), b.s, b.s, 0, "%s (add apostrophe %i)", p + 1);
    }
  }
}

// 9. Each letter changed.
size_t make_changes(const Context& c, std::span<LetterBatch, kBgSuggestMaxWord> batches) {
  const char* w = c.w;
  const int n = c.n;
  for (int p = 1; p <= n; ++p) {
    LetterBatch& changed = batches[size_t(p - 1)];
    const char old = w[p - 1];
    const bool upper = (p == 1 && c.first_upper) || neighbour_upper(c, p);
    std::memcpy(changed.word.s, w, size_t(n));
    changed.begin(c, n, p - 1);
    changed.add_letters(lc(old), upper);  // not the word itself
    changed.fetch(c);
  }
  return size_t(n);
}

void answer_changes(Context& c, std::span<LetterBatch, kBgSuggestMaxWord> batches) {
  const char* w = c.w;
  const int n = c.n;
  for (int p = 1; p <= n; ++p) {
    const char old = w[p - 1];
    LetterBatch& changed = batches[size_t(p - 1)];
    for (int i = 0; i < changed.n; ++i) {
      Known k = changed.known(c, i);
      if (k.found) {
        const char letter = changed.letter[i];
        int score = c.score_of(k);
        // A ranked word of the list only: neither an unranked one nor a
        // form only the word forms hold.
        if (c.list == bg_list::b_bulgarian && score < 500000 && confusion_pair(letter, old))
          score = 1;
        c.add_edit(k, changed.text(i), score, changed.text(i), "change", letter, p);
      }
    }
  }
}

// Swaps letters p and q (1-based) of the word into b; for a capitalised
// word at p = 1 the capital stays first.
void swapped(const Context& c, Buf& b, int p, int q, bool keep_capital) {
  b.set(c.w, c.n);
  std::swap(b.s[p - 1], b.s[q - 1]);
  if (keep_capital && p == 1 && c.capitalised) {
    b.s[0] = uc(b.s[0]);
    b.s[q - 1] = lc(b.s[q - 1]);
  }
}

void make_swaps(const Context& c, NearCandidates& swaps) {
  const char* w = c.w;
  const int n = c.n;
  // 10. Neighbours.
  for (int p = 1; p <= n - 1; ++p) {
    if (same_letter(w[p - 1], w[p])) continue;
    const char r[2] = {w[p], w[p - 1]};
    const Context::Fetched fits = c.edit_fits(size_t(p - 1), size_t(p + 1), r, 2);
    if (!may_be_word(fits)) continue;
    swapped(c, swaps.next(), p, p + 1, false);
    swaps.add(c, fits, p, p + 1);
  }
  // 11. Three places apart: two vowels or two consonants.
  if (n > 3)
    for (int p = 1; p <= n - 3; ++p) {
      const char x = w[p - 1], y = w[p + 2];
      if (same_letter(x, y)) continue;
      const bool vowels = ascii_cyrillic_vowel.has(x) && ascii_cyrillic_vowel.has(y);
      const bool consonants = ascii_cyrillic_conson.has(x) && ascii_cyrillic_conson.has(y);
      if (!vowels && !consonants) continue;
      const char r[4] = {y, w[p], w[p + 1], x};
      const Context::Fetched fits = c.edit_fits(size_t(p - 1), size_t(p + 3), r, 4);
      if (!may_be_word(fits)) continue;
      swapped(c, swaps.next(), p, p + 3, true);
      swaps.add(c, fits, p, p + 3);
    }
  // 12. Four places apart: two vowels around three consonants.
  if (n > 4)
    for (int p = 1; p <= n - 4; ++p) {
      const char x = w[p - 1], y = w[p + 3];
      if (same_letter(x, y) || !ascii_cyrillic_vowel.has(x) || !ascii_cyrillic_vowel.has(y))
        continue;
      if (!ascii_cyrillic_conson.has(w[p]) || !ascii_cyrillic_conson.has(w[p + 1]) ||
          !ascii_cyrillic_conson.has(w[p + 2]))
        continue;
      const char r[5] = {y, w[p], w[p + 1], w[p + 2], x};
      const Context::Fetched fits = c.edit_fits(size_t(p - 1), size_t(p + 4), r, 5);
      if (!may_be_word(fits)) continue;
      swapped(c, swaps.next(), p, p + 4, true);
      swaps.add(c, fits, p, p + 4);
    }
}

void answer_swaps(Context& c, NearCandidates& swaps) {
  const char* w = c.w;
  swaps.ask(c, [&](const NearCandidates::Item& s, const Known& k) {
    const int p = s.p, q = s.q;
    if (q == p + 1) {
      Buf shown;
      swapped(c, shown, p, q, true);
      offer_known(c, k, s.text.s, shown.s, 0, "%s (swap %c-%c %i-%i)", w[p - 1], w[p], p, q);
    } else {
      offer_known(c, k, s.text.s, s.text.s, 5001, "%s (swap %c-%c %i-%i)", w[p - 1], w[q - 1], p, q);
    }
  });
}

// 13. Three letters rotated: at place p, rotation r of the word's bytes
// p - 1 .. p + 1 (a, b, c: c a b, c b a, b c a).
char rotated_byte(const Context& c, int p, int r, int i) {
  static constexpr int kOrder[3][3] = {{2, 0, 1}, {2, 1, 0}, {1, 2, 0}};  // of a, b, c
  return c.w[p - 1 + kOrder[r][i]];
}

void make_rotations(const Context& c, NearCandidates& rotated) {
  const char* w = c.w;
  const int n = c.n;
  if (n <= 2) return;
  for (int p = 1; p <= n - 2; ++p) {
    const char a = w[p - 1], bb = w[p], cc = w[p + 1];
    if (same_letter(a, cc) || same_letter(bb, cc)) continue;
    const int rot_ct = same_letter(a, bb) ? 1 : 3;
    for (int r = 0; r < rot_ct; ++r) {
      const char bytes[3] = {rotated_byte(c, p, r, 0), rotated_byte(c, p, r, 1), rotated_byte(c, p, r, 2)};
      const Context::Fetched fits = c.edit_fits(size_t(p - 1), size_t(p + 2), bytes, 3);
      if (!may_be_word(fits)) continue;
      Buf& b = rotated.next();
      b.set(w, n);
      for (int i = 0; i < 3; ++i) b.s[p - 1 + i] = rotated_byte(c, p, r, i);
      if (p == 1 && c.capitalised) {
        b.s[0] = uc(b.s[0]);
        b.s[1] = lc(b.s[1]);
        b.s[2] = lc(b.s[2]);
      }
      rotated.add(c, fits, p, r);
    }
  }
}

void answer_rotations(Context& c, NearCandidates& rotated) {
  const char* w = c.w;
  rotated.ask(c, [&](const NearCandidates::Item& t, const Known& k) {
    const int p = t.p, r = t.q;
    offer_known(c, k, t.text.s, t.text.s, 0, "%s (triple %c%c%c->%c%c%c %i-%i)", w[p - 1], w[p], w[p + 1],
                rotated_byte(c, p, r, 0), rotated_byte(c, p, r, 1), rotated_byte(c, p, r, 2), p, p + 2);
  });
}

// Length of the run of the letter at index i (either case).
int run_at(const char* w, int i) {
  int m = 1;
  while (w[i + m] && same_letter(w[i + m], w[i])) ++m;
  return m;
}

// 14. A syllable written twice; 15. a letter written three times or more.
void repeats(Context& c) {
  const char* w = c.w;
  const int n = c.n;
  Buf b;
  if (n > 3)
    for (int j = 2; j < n / 2; ++j)
      for (int p = 1; p - 1 + 2 * j <= n; ++p) {
        if (run_at(w, p - 1) > 2) continue;
        if (cp1251::icmp_n(w + p - 1, w + p - 1 + j, size_t(j)) != 0) continue;
        std::memcpy(b.s, w, size_t(p - 1 + j));
        std::memcpy(b.s + p - 1 + j, w + p - 1 + 2 * j, size_t(n - (p - 1 + 2 * j)) + 1);
        offer(c, b.s, b.s, 0, "%s (syllable %i-%i)", p, p + j - 1);
      }
  for (int p = 1; p <= n - 2; ++p) {
    const int m = run_at(w, p - 1);
    if (m <= 2) continue;
    std::memcpy(b.s, w, size_t(p - 1));
    std::memcpy(b.s + p - 1, w + p - 1 + m - 1, size_t(n - (p - 1 + m - 1)) + 1);
    offer(c, b.s, b.s, 0, "%s (repeated \"%c\" %i-%i)", w[p - 1], p, p + m - 1);
  }
}

}  // namespace

void step_edits(Context& c) {
  EditCandidates e;
  make_drops(c, e.drops);
  e.added_count = make_additions(c, e.added);
  e.changed_count = make_changes(c, e.changed);
  make_swaps(c, e.swaps);
  make_rotations(c, e.rotated);
  e.fetch_staged(c);
  answer_drops(c, e.drops);
  answer_additions(c, e.added);
  answer_changes(c, e.changed);
  answer_swaps(c, e.swaps);
  answer_rotations(c, e.rotated);
  repeats(c);
}

}  // namespace wb::bgs
