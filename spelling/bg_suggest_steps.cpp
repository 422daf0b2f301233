// One-letter words, comparative prefixes and the digraph rules.
#include <cstring>

#include "foundation/common.h"
#include "foundation/list_store_load.h"
#include "text/cp1251.h"
#include "spelling/bg_suggest_internal.h"

namespace wb::bgs {

namespace {

using namespace wb;

// Three steps that add suggestions to one shared Context: replacements from a table for a
// one-letter word, a repair of comparative prefixes before a hyphen, and letter-group swaps tried
// from left to right. Each asks the context whether a word is known before it adds a text with a
// score. The first step may add several suggestions, the second adds one at most, and the third
// stops at its first hit.
struct OneLetter {
  std::string_view word;
  std::string_view looked_up;  // always the lower-case form
  std::string_view text;
  int score;  // 0: the entry's
};

constexpr OneLetter kOneLetter[] = {
    {"н"_cp, "и"_cp, "и (н -> и)"_cp, -5},   {"н"_cp, "на"_cp, "на (н -> на)"_cp, -4},
    {"н"_cp, "й"_cp, "й (н -> й)"_cp, -3},   {"Н"_cp, "и"_cp, "И (Н -> И)"_cp, -5},
    {"Н"_cp, "на"_cp, "На (Н -> На)"_cp, -4}, {"Н"_cp, "й"_cp, "Й (Н -> Й)"_cp, -3},
    {"з"_cp, "в"_cp, "в (з -> в)"_cp, 0},    {"З"_cp, "в"_cp, "В (З -> В)"_cp, 0},
    {"б"_cp, "в"_cp, "в (б -> в)"_cp, 0},    {"Б"_cp, "в"_cp, "В (Б -> В)"_cp, 0},
    {"м"_cp, "и"_cp, "и (м -> и)"_cp, 0},    {"М"_cp, "и"_cp, "И (М -> И)"_cp, 0},
    {"ф"_cp, "в"_cp, "в (ф -> в)"_cp, 0},    {"Ф"_cp, "в"_cp, "В (Ф -> В)"_cp, 0},
};

// Letters of the digraph rules (1251).
constexpr char A = '\xE0', DE = '\xE4', ZHE = '\xE6', ZE = '\xE7', I = '\xE8', IK = '\xE9',
               O = '\xEE', S = '\xF1', T = '\xF2', U = '\xF3', TSE = '\xF6', CHE = '\xF7',
               SHA = '\xF8', SHTA = '\xF9', SOFT = '\xFC', YU = '\xFE', YA = '\xFF', E = '\xE5';

}  // namespace

void step_one_letter(Context& c) {
  if (c.n != 1) return;
  // The loop runs on after a hit, so "н" can give three suggestions. Case is matched exactly: "Н"
  // has rows of its own with capitalised texts.
  for (const OneLetter& r : kOneLetter) {
    if (r.word[0] != c.w[0]) continue;
    Known k = c.known(r.looked_up.data());
    int score;
    // A 0 in the table takes the entry's score, as for "з" -> "в". With list 11 and the flag set,
    // a word not found is still added, and there 0 becomes kFormOnlyScore.
    if (k.found)
      score = r.score ? r.score : c.score_of(k);
    else if (c.list == 11 && gl_fg_bulg_cut)
      score = r.score ? r.score : kFormOnlyScore;
    else
      continue;
    c.add(r.text, score);
  }
}

void step_prefixes(Context& c) {
  const char* w = c.w;
  char joined[kBgSuggestMaxWord + 1];
  // One right letter of the three is enough if the hyphen stands at index 3, so "наи-" passes as
  // well as "най-".
  const bool nai = (w[0] == "н"_cp[0] || w[0] == "Н"_cp[0] || w[1] == A || w[2] == IK) && w[3] == '-';
  const bool po = !nai && (w[0] == "п"_cp[0] || w[0] == "П"_cp[0] || w[1] == O) && w[2] == '-';
  if (!nai && !po) return;
  const int cut = nai ? 4 : 3;
  const char* rest = w + cut;
  if (!c.known_list(rest).found) return;
  // The joined form: the prefix letters without the hyphen, then the rest.
  format_into(joined, sizeof joined, "%.*s%s", cut - 1, w, rest);
  // For "наи-добър" the rest is "добър" and the joined form "наидобър", with the letters as typed.
  // If that is listed too, the score is 500000, the value step_digraphs calls kLast.
  const int score = c.known_list(joined).found ? 500000 : -1;
  if (nai)
    c.addf(score, c.first_upper ? "Най-%s (Най?)"_cp.data() : "най-%s (най?)"_cp.data(), rest);
  else
    c.addf(score, c.first_upper ? "По-%s (По?)"_cp.data() : "по-%s (по?)"_cp.data(), rest);
}

namespace {

// One digraph attempt: `consumed` input letters at position i replaced by
// `rep` (lower-case letters), cased after the input.
struct Digraph {
  Context& c;
  // Overwritten by each build. The rules below lengthen a word by one letter at most.
  char buf[2 * kBgSuggestMaxWord + 4];

  // Builds the candidate into buf; returns it.
  const char* build(int i, int consumed, std::string_view rep) {
    // The rules match on c.lw, but the copy is made from c.w, so the untouched letters keep their
    // case.
    const char* w = c.w;
    const char first = w[i];
    int o = 0;
    std::memcpy(buf, w, size_t(i));
    o = i;
    if (rep.size() == 1) {
      buf[o++] = cyr_upper(first) ? uc(rep[0]) : rep[0];
    } else if (!cyr_upper(first)) {
      buf[o++] = rep[0];
      buf[o++] = rep[1];
    } else {
      // The letter after the replaced ones decides the second capital: "ЩО" gives "ШЧО", but "Що"
      // gives "Шчо". At the word's end both are capitals.
      const char next = w[i + consumed];
      buf[o++] = uc(rep[0]);
      buf[o++] = (next == 0 || cyr_upper(next)) ? uc(rep[1]) : rep[1];
    }
    const int tail = c.n - i - consumed;
    std::memcpy(buf + o, w + i + consumed, size_t(tail));
    buf[o + tail] = 0;
    return buf;
  }

  // Tries one replacement; adds it when known. score 0 keeps the entry's.
  // The filters judge it before it is made (Context::edit_fits).
  bool attempt(int i, int consumed, std::string_view rep, const char* note, int score) {
    // When neither flag is set, nothing is built or looked up. Otherwise the same fits goes on to
    // fetch_fitted and then known_fetched, so the order of these calls matters.
    Context::Fetched fits = c.edit_fits(size_t(i), size_t(i + consumed), rep.data(), rep.size());
    if (!fits.plain && !fits.fits) return false;
    const char* cand = build(i, consumed, rep);
    c.fetch_fitted(cand, fits);
    Known k = c.known_fetched(cand, fits);
    if (!k.found) return false;
    c.addf_known(k, cand, score ? score : c.score_of(k), "%s (%s %i)", cand, note, i);
    return true;
  }
};

}  // namespace

void step_digraphs(Context& c) {
  Digraph d{c, {}};
  const char* l = c.lw;
  for (int i = 0; i < c.n; ++i) {
    // At the last letter b is the terminator, which matches no two-letter rule.
    const char a = l[i], b = l[i + 1];
    constexpr int kLast = 500000;
    if ((a == I || a == IK) && b == A && d.attempt(i, 2, "я"_cp, "я"_cp.data(), -1)) return;
    if ((a == I || a == IK) && b == U && d.attempt(i, 2, "ю"_cp, "ю"_cp.data(), -1)) return;
    if (a == SHA && (b == T || b == CHE) && d.attempt(i, 2, "щ"_cp, "щ"_cp.data(), -1)) return;
    // "щ" has a second rule further down, "ст" with kLast, which is reached only if this one finds
    // no known word.
    if (a == SHTA && d.attempt(i, 1, "шч"_cp, "шч"_cp.data(), -1)) return;
    if (a == DE && b == ZHE && d.attempt(i, 2, "ч"_cp, "ч"_cp.data(), kLast)) return;
    if (a == CHE && d.attempt(i, 1, "дж"_cp, "дж"_cp.data(), kLast)) return;
    if (a == DE && b == ZE && d.attempt(i, 2, "ц"_cp, "ц"_cp.data(), kLast)) return;
    if (a == TSE && d.attempt(i, 1, "дз"_cp, "дз"_cp.data(), kLast)) return;
    if (a == S && b == T && d.attempt(i, 2, "щ"_cp, "щ"_cp.data(), kLast)) return;
    if (a == SHTA && d.attempt(i, 1, "ст"_cp, "ст"_cp.data(), kLast)) return;
    // "е" is tried only when "ю" gives no known word.
    if (a == SOFT && b == O &&
        (d.attempt(i, 2, "ю"_cp, "ю"_cp.data(), 0) || d.attempt(i, 2, "е"_cp, "е"_cp.data(), kLast)))
      return;
    if (a == YU && d.attempt(i, 1, "ьо"_cp, "ьо"_cp.data(), 0)) return;
    if (a == E && d.attempt(i, 1, "ьо"_cp, "ьо"_cp.data(), kLast)) return;
    if (a == YA && d.attempt(i, 1, "иа"_cp, "иа"_cp.data(), kLast)) return;
    if ((a == T || a == DE) && b == S && d.attempt(i, 2, "ц"_cp, "ц"_cp.data(), kLast)) return;
    // The "дз" rule above has already failed for this "ц" when these two are tried.
    if (a == TSE) {
      if (d.attempt(i, 1, "тс"_cp, "тс"_cp.data(), kLast)) return;
      if (d.attempt(i, 1, "дс"_cp, "дс"_cp.data(), kLast)) return;
    }
  }
}

}  // namespace wb::bgs
