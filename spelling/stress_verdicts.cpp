/*
 * Makes the display text and colour of two stress verdicts, each starting with an arrow.
 * get_lensug_stress shows the known variants of a word, its half-stress replacement, its own mark
 * or a guessed stressed ending, and for some endings goes on to work out the spoken spelling.
 * get_lensug_input shows the possible stresses of a lemma and colours them by whether the stress
 * is settled or how many readings the word has. Both leave through finish, which cuts the text to
 * the caller's buffer.
 */
#include "spelling/stress_verdicts.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/list_store.h"
#include "foundation/list_tables.h"
#include "text/cp1251.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "stress/inflected_stress.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"

namespace wb {

namespace {

namespace col = stress_verdict_colour;

// Lists of the store the verdicts read.
constexpr int kBulgarianNew = list_tables::b_list_row("b_bulgarian_new");
constexpr int kStressFile3 = list_tables::b_list_row("b_stress_file3");
constexpr int kAudioReplace = list_tables::b_list_row("b_audio_replace");

constexpr std::string_view kArrow = " -> ";

bool ends_ci(std::string_view w, std::string_view end) {
  return w.size() >= end.size() && cp1251::icmp(w.substr(w.size() - end.size()), end) == 0;
}

bool has_grave(std::string_view w) { return w.find(kGrave) != std::string_view::npos; }

// The endings that the spoken spelling may rewrite.
bool has_reducible_ending(std::string_view w) {
  // The single letters have no length limit here, unlike in kGuessRows: "на" passes this test
  // although its ending is not guessed as stressed.
  return (w.size() > 3 && ends_ci(w, "ят"_cp)) || (w.size() > 2 && ends_ci(w, "ат"_cp)) ||
         ends_ci(w, "я"_cp) || ends_ci(w, "а"_cp);
}

// The ending of an unmarked word written as stressed: `Я, `А, `ЯТ, `АТ.
struct GuessRow {
  std::string_view ending;
  // The whole word, ending included, must have more bytes than this, so "ят" needs a word of at
  // least four letters.
  size_t longer_than;
  std::string_view becomes;
};
constexpr GuessRow kGuessRows[] = {
    {"я"_cp, 2, "`Я"_cp},
    {"а"_cp, 2, "`А"_cp},
    {"ят"_cp, 3, "`ЯТ"_cp},
    {"ат"_cp, 2, "`АТ"_cp},
};

std::string guess_stressed_ending(std::string_view word) {
  std::string s(word.substr(0, kStressVerdictFormMax));
  // No word can fit two rows, as "я", "а", "ят" and "ат" exclude each other, so the row order does
  // not matter. "вода" becomes "вод`А".
  for (const GuessRow& r : kGuessRows) {
    if (s.size() <= r.longer_than || !ends_ci(s, r.ending)) continue;
    std::string marked = s.substr(0, s.size() - r.ending.size());
    marked += r.becomes;
    if (marked.size() <= kStressVerdictFormMax) s = marked;  // never cut the ending off
    break;
  }
  return s;
}

// Half-stress spellings that stand for another word.
struct DropRow {
  std::string_view spelling, word;
};
constexpr DropRow kDropRows[] = {
    {"п'от"_cp, "под"_cp},
    {"П'от"_cp, "Под"_cp},
    {"П'ОТ"_cp, "ПОД"_cp},
};

// The copy supplies the terminating zero that a string_view need not have.
std::string expand(std::string_view word) {
  std::string w(word);
  return expand_stress(w.c_str());
}

std::string in_capitals_of(const char* model, const std::string& source) {
  char out[kSuggestionSize];
  capitalize_suggestion(model, source.c_str(), out);
  return out;
}

// cap includes the terminator, and the returned length is that of the cut text, not of s.
int finish(const std::string& s, char* text, size_t cap) {
  if (!text || cap == 0) return 0;
  size_t n = std::min(s.size(), cap - 1);
  std::memcpy(text, s.data(), n);
  text[n] = '\0';
  return int(n);
}

bool in_b(int row, const char* key) { return find_in_b(row, key) != nullptr; }

}  // namespace

int get_lensug_stress(const char* word, char* text, COLORREF* colour, size_t cap) {
  COLORREF c_dummy = 0;
  if (!colour) colour = &c_dummy;
  std::string_view w = word ? std::string_view(word) : std::string_view();
  std::string wz(w);
  const bool marked = has_grave(w);
  *colour = marked ? col::kMarked : col::kPlain;

  std::string out(kArrow);
  std::string expansion;
  bool half_stress = false;
  // The order of the cases matters: known variants win even over a mark in the word itself, and
  // the ending is guessed only when nothing else applies.
  if (expansion = expand(w); !expansion.empty()) {
    out += expansion;
  } else if (is_in_fixed_drop_stress(wz.c_str())) {
    half_stress = true;
    std::string copy(w.substr(0, kHalfStressCopyMax));
    // The rows are compared byte for byte, which is why each capitalisation has its own: "п'от"
    // gives "под". A word without a row loses its half marks and is looked up again.
    for (const DropRow& r : kDropRows)
      if (w == r.spelling) expansion = r.word;
    if (expansion.empty()) {
      copy.erase(std::remove(copy.begin(), copy.end(), kHalfMark), copy.end());
      expansion = expand(copy);
    }
    out += expansion.empty() ? wz : expansion;
    *colour = col::kMarked;
  } else if (marked) {
    out += w;
  } else {
    out += guess_stressed_ending(w);
    *colour = col::kGuessed;
  }

  if (!has_reducible_ending(w)) return finish(out, text, cap);

  // The stressed form whose spoken spelling is shown.
  std::string form;
  // Nothing is known of the stress yet, so the inflected form is asked for; the guessed ending in
  // out is not used as the form. On -1 the form stays empty.
  if (!marked && expansion.empty()) {
    char buf[kStressWordSize] = "";
    if (get_stress_from_nonlemma(wz.c_str(), buf) != -1) form = buf;
  } else if (!expansion.empty()) {
    // Of several variants the last is taken: "в`ода | вод`а" gives "вод`а", the 2 stepping over
    // the bar and its space.
    size_t bar = expansion.rfind("| ");
    if (bar != std::string::npos)
      form = expansion.substr(bar + 2);
    else
      form = half_stress ? wz : expansion;  // a single variant is the stressed word
  } else {
    form = wz;
  }
  if (form.size() > kStressVerdictFormMax) form.resize(kStressVerdictFormMax);

  char f[kStressWordSize];
  copy_text(form, f, sizeof f);
  // An undecidable ending is rewritten by force and shown as an alternative after a bar. The four
  // words compared below take the spoken colour with no text added, and since they are tested
  // before the reduced case, they never get the bracketed note.
  int r = reduction("", "", f);
  if (r == kReductionUndecidable) {
    force_reduction(f);
    out += " | ";
    out += in_capitals_of(wz.c_str(), f);
    *colour = col::kSpoken;
  } else if (cp1251::icmp(w, "дела"_cp) == 0 || cp1251::icmp(w, "кума"_cp) == 0 ||
             cp1251::icmp(w, "сера"_cp) == 0 || cp1251::icmp(w, "ора"_cp) == 0) {
    *colour = col::kSpoken;
  } else if (r == kReductionReduced) {
    out += " (става "_cp;
    out += in_capitals_of(wz.c_str(), f);
    out += ")";
  }
  return finish(out, text, cap);
}

// settled is only ever set to 1 here and otherwise keeps its value, so the caller must give it a
// start value. colour is written on every path.
int get_lensug_input(const char* word, char* text, COLORREF* colour, uint8_t* settled,
                     size_t cap) {
  COLORREF c_dummy = 0;
  uint8_t s_dummy = 0;
  if (!colour) colour = &c_dummy;
  if (!settled) settled = &s_dummy;
  const char* w = word ? word : "";

  int type = IsLemma(w);
  if (type < 0) {
    *colour = col::kSettled;
    *settled = 1;
    return finish(std::string(kArrow), text, cap);
  }

  const char* code = bgtype_ar[size_t(type)].code;
  if (!code) code = "";
  char variants[kLemmaVariantsSize];
  int vowels = make_all_stress_with_slab(w, code, variants);
  // Variants of a word that is only a proper name keep their capitals; all others are shown in
  // small letters.
  const bool proper_only = IsLemmaProperOnly(w) != 0;
  if (!proper_only) cp1251::lower_in_place(variants);

  std::string key = std::string(w) + "_" + code;
  const WordPair* replace = find_in_b(kAudioReplace, w);
  // Fewer than two vowels leave no stress to choose. The new-word and stress lists are asked by
  // word and type code joined with "_", the replacement list by the bare word, and a replacement
  // counts only if it has a value.
  bool known = vowels < 2 || is_in_fixed_without_stress(w) || in_b(kBulgarianNew, key.c_str()) ||
               (replace && replace->value) || in_b(kStressFile3, key.c_str()) || proper_only;
  if (known) {
    *colour = col::kSettled;
    *settled = 1;
  } else {
    // Only an unsettled word is coloured by its number of readings: two, more than two, or plain
    // for the rest.
    int readings = PrintBgTypeAuto_CtOnly(w);
    *colour = readings == 2 ? col::kTwoReadings
              : readings > 2 ? col::kManyReadings
                             : col::kPlain;
  }
  std::string out(kArrow);
  out += variants;
  return finish(out, text, cap);
}

}  // namespace wb
