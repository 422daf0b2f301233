/*
 * Rewrites a stress-marked word as it is spoken and turns such spellings back. The word goes
 * either to the unstressed ending rules or, when the stress is on the last vowel, through word
 * lists and then the verb, noun or mixed rules. These share one Reduction record, which carries
 * the text being rewritten, an unmarked copy for look-ups and the verdict. The consonant rules run
 * last, except after a fixed spelling, which is final. force_reduction and the unreduction
 * functions look only at the letters of the word and consult neither neighbours nor readings.
 */
#include "stress/spoken_spelling.h"

#include <cstring>
#include <initializer_list>
#include <string_view>

#include "text/cp1251.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "stress/spoken_spelling_internal.h"
#include "stress/spoken_spelling_tables.h"
#include "stress/stress_marks.h"
#include "foundation/run_boxes.h"

namespace wb {

namespace spoken {

bool ends_ci(std::string_view w, std::string_view end) {
  return w.size() >= end.size() && cp1251::icmp(w.substr(w.size() - end.size()), end) == 0;
}

bool same_ci(std::string_view a, std::string_view b) { return cp1251::icmp(a, b) == 0; }

bool contains_ci(std::string_view text, std::string_view part) {
  if (part.empty()) return true;
  // The bound is written as a sum so that a part longer than the text gives no pass at all; the
  // difference of the two sizes would wrap around.
  for (size_t i = 0; i + part.size() <= text.size(); ++i)
    if (cp1251::icmp(text.substr(i, part.size()), part) == 0) return true;
  return false;
}

// Compares the code of a type with a pattern, letting a bare pattern stand for its aspect variants
// too: 174 accepts 174, 174az and 174da_, but not 1741. An id outside the table, such as the -1
// left in an unfilled slot, matches nothing.
bool code_matches(int type_id, std::string_view pattern) {
  if (type_id < 0 || type_id >= kTypeCount) return false;
  type_id = twin_type_id(type_id);  // an added type is spelt as its twin
  const char* c = bgtype_ar[size_t(type_id)].code;
  if (!c) c = kTypeCodes[size_t(type_id)];
  std::string_view code(c ? c : "");
  // The exact test has to come before the suffix test, or a pattern such as 178da would never
  // match its own code.
  if (code == pattern) return true;
  // A code with its aspect suffix names only itself.
  for (std::string_view s : {"az", "az_", "da", "da_", "az_no"})
    if (pattern.ends_with(s)) return false;
  if (!code.starts_with(pattern)) return false;
  std::string_view rest = code.substr(pattern.size());
  return rest == "az" || rest == "az_" || rest == "da" || rest == "da_" ||
         (pattern == "186" && rest == "az_no");
}

bool code_in(int type_id, std::initializer_list<std::string_view> patterns) {
  for (std::string_view p : patterns)
    if (code_matches(type_id, p)) return true;
  return false;
}

}  // namespace spoken

namespace {

using namespace spoken;

constexpr char kGraveMark = '`';
constexpr char kYer = "Ъ"_cp[0];

// Letters of the consonant rules (small letters only).
constexpr std::string_view kVoiced = "бвгджз"_cp;
// Partner of kVoiced position by position: б-п, в-ф, г-к, д-т, ж-ш, з-с. Both strings must keep
// the same length and order, because devoice uses the index found in one to read the other.
constexpr std::string_view kDevoiced = "пфктшс"_cp;
// х, ц, ч and щ have no partner in kVoiced but still devoice the letter before them.
constexpr std::string_view kVoiceless = "кпстфхцчшщ"_cp;

// Zero stands for no letter, as when there is no next word, and counts as neither voiced nor
// voiceless.
bool is_voiced(char c) { return c != 0 && kVoiced.find(c) != std::string_view::npos; }
bool is_voiceless(char c) { return c != 0 && kVoiceless.find(c) != std::string_view::npos; }
char devoice(char c) {
  size_t i = c != 0 ? kVoiced.find(c) : std::string_view::npos;
  return i == std::string_view::npos ? c : kDevoiced[i];
}

bool ends_a(std::string_view w) { return ends_ci(w, "а"_cp); }
bool ends_ya(std::string_view w) { return ends_ci(w, "я"_cp); }
bool ends_at(std::string_view w) { return ends_ci(w, "ат"_cp); }
bool ends_yat(std::string_view w) { return ends_ci(w, "ят"_cp); }

// ------------------------------------------------------ ending rewrites

// а -> Ъ (the last byte).
void rw_yer(std::string& w) { w.back() = kYer; }
// `я -> Й`Ъ.
void rw_ya(std::string& w) {
  // The mark has to stand before the vowel, which is now Ъ, so it moves behind the Й: върв`я
  // becomes вървЙ`Ъ, one byte longer. The caller has already checked the ending; on an empty word
  // n - 1 would wrap.
  size_t n = w.size();
  if (n >= 2 && w[n - 2] == kGraveMark)
    w.replace(n - 2, 2, "Й`Ъ"_cp);
  else
    w.replace(n - 1, 1, "ЙЪ"_cp);
}
// `ят -> Й`ЪТ.
void rw_yat(std::string& w) {
  // The word must already end in ят. върв`ят becomes вървЙ`ЪТ, and an unmarked ят becomes ЙЪТ, one
  // byte longer in both cases.
  size_t n = w.size();
  if (n >= 3 && w[n - 3] == kGraveMark)
    w.replace(n - 3, 3, "Й`ЪТ"_cp);
  else
    w.replace(n - 2, 2, "ЙЪТ"_cp);
}
// ат -> ЪТ.
void rw_at(std::string& w) { w.replace(w.size() - 2, 2, "ЪТ"_cp); }
// Letter, mark, vowel -> `Ъ: the letter before the mark is dropped.
void rw_yer_drop(std::string& w) { w.replace(w.size() - 3, 3, "`Ъ"_cp); }

// The rewrite named by the ending: Ъ for а, Й`Ъ for я.
void rw_by_ending(std::string& w) {
  if (ends_a(w))
    rw_yer(w);
  else if (ends_ya(w))
    rw_ya(w);
}

// Й`Ъ for a final я (ya) or Ъ for a final а; false when the word does not
// end so.
bool rewrite_final(std::string& w, bool ya) {
  // Checked first, so that a word with another ending stays untouched and the caller can withhold
  // the reduced verdict.
  if (ya ? !ends_ya(w) : !ends_a(w)) return false;
  ya ? rw_ya(w) : rw_yer(w);
  return true;
}

// none ends as kReductionNothing even when letters were changed, so it does not mean that the word
// is still as it was.
enum class Flag { none, reduced, undecidable };

// Working state of one call. w refers to the text of the caller, so later rules see each rewrite
// at once, while s is taken before the first rewrite and keeps the original letters for the
// look-ups.
struct Reduction {
  std::string_view prev, next;
  std::string& w;  // W, rewritten in place
  std::string s;   // W without its grave marks
  bool particle = false;
  Flag flag = Flag::none;

  void reduced() { flag = Flag::reduced; }
  void undecidable() { flag = Flag::undecidable; }
  const char* S() const { return s.c_str(); }
};

// ------------------------------------------------ unstressed endings

void unstressed_rules(Reduction& r) {
  // No verdict is set here: к`ъща becomes к`ъщЪ and the result is still kReductionNothing.
  std::string& w = r.w;
  size_t n = w.size();
  if (ends_a(w)) {
    // The one-letter word а keeps its letter before a word that starts with а; otherwise it
    // becomes Ъ.
    if (n == 1 && !r.next.empty() && cp1251::to_lower(r.next[0]) == "а"_cp[0]) return;
    if (n > 3 && w[n - 2] == '\'') return;  // half stress on the final vowel
    rw_yer(w);
  } else if (ends_ya(w)) {
    w.replace(n - 1, 1, "ЙЪ"_cp);
  } else if (n > 3 && ends_at(w)) {
    if (n > 4 && w[n - 3] == '\'') return;
    w.replace(n - 2, 2, "ЪТ"_cp);
  } else if (n > 3 && ends_yat(w)) {
    w.replace(n - 2, 2, "ЙЪТ"_cp);
  }
}

// ------------------------------------------------ verbs (all readings)

enum class PairAction { ya_reduced, particle_ya, ya_only_reduced, nothing, yer_reduced, particle_yer };

struct VerbPairRule {
  std::string_view t1, t2;
  PairAction action;
};

// Two verb readings: the first row whose types match decides.
constexpr VerbPairRule kVerbPairRules[] = {
    {"174", "187", PairAction::ya_reduced},       {"160", "174", PairAction::particle_ya},
    {"175", "1752", PairAction::ya_only_reduced}, {"160", "164", PairAction::nothing},
    {"160", "173", PairAction::nothing},          {"164", "173", PairAction::nothing},
    {"1601da", "161da", PairAction::nothing},     {"173", "174", PairAction::ya_reduced},
    {"1451", "159", PairAction::yer_reduced},     {"1761", "186", PairAction::yer_reduced},
    {"156", "1761", PairAction::yer_reduced},     {"1591", "1761", PairAction::yer_reduced},
    {"178", "186", PairAction::particle_yer},     {"179", "186", PairAction::particle_yer},
    {"1761", "1783", PairAction::particle_yer},   {"152", "172", PairAction::particle_yer},
    {"176", "1781", PairAction::particle_yer},    {"150", "170", PairAction::particle_yer},
    {"1601", "1761", PairAction::particle_yer},   {"178da", "178da_", PairAction::particle_yer},
};

void verb_pair_rules(Reduction& r, int t1, int t2) {
  std::string& w = r.w;
  // Types are compared in the order in which the look-up gave them, so the row 173, 174 does not
  // match a word read as 174, 173. A pair without a row leaves the word as it is.
  for (const VerbPairRule& rule : kVerbPairRules) {
    if (!code_matches(t1, rule.t1) || !code_matches(t2, rule.t2)) continue;
    // A rewrite is made only on the ending it is meant for.
    switch (rule.action) {
      case PairAction::ya_reduced:
      case PairAction::ya_only_reduced:
      case PairAction::yer_reduced:
        // The verdict is set only when the ending was there: a я row leaves a word in а untouched
        // and undecided by nothing else, so it gives 1.
        if (rewrite_final(w, rule.action != PairAction::yer_reduced)) r.reduced();
        break;
      case PairAction::particle_ya:
      case PairAction::particle_yer:
        // Without a particle the word is undecidable whatever its ending. With one it is rewritten
        // but the flag stays none, so the result is 1 and not 2.
        if (!r.particle)
          r.undecidable();
        else
          rewrite_final(w, rule.action == PairAction::particle_ya);
        break;
      case PairAction::nothing:
        break;
    }
    return;
  }
}

void verb_rules(Reduction& r) {
  std::string& w = r.w;
  int suf = GetFirstTypeSuf(r.S());
  if (suf == 5) {
    if (w.size() > 3 && ends_yat(w))
      rw_yat(w), r.reduced();
    else if (w.size() > 3 && ends_at(w))
      rw_at(w), r.reduced();
  }
  // Words in ят or ат leave here, rewritten or not; what follows deals with a final я or а.
  if (!ends_ya(w) && !ends_a(w)) return;

  LemmaSlot slots[4];
  int32_t types[4] = {-1, -1, -1, -1};
  int n = GetLemmasSamePosExclusive(r.S(), ascii_verb, slots, types, 4);
  int t1 = types[0], t2 = types[1];
  bool ya = ends_ya(w);

  // After a particle a single reading is rewritten without a verdict, so the result is 1.
  // Exceptions come first: types 181 and 1811da stay as written, any other я is rewritten, and а
  // is rewritten unless the word is прозвуча or its suf is 7.
  if (n == 1 && r.particle) {
    if (code_in(t1, {"181", "1811da"})) return;
    if (ya) return rw_ya(w);
    if (same_ci(r.s, "прозвуча"_cp)) return r.undecidable();
    if (suf == 7) return;
    return rw_yer(w);
  }
  if (n == 1) {
    if (contains_ci(r.s, "шумол"_cp)) return r.undecidable();
    // For these types only я is rewritten; a final а stays and gives 1.
    if (code_in(t1, {"174", "175", "182"})) {
      if (ya) rw_ya(w), r.reduced();
      return;
    }
    if (code_in(t1, {"177", "178", "1781", "1782", "1783", "179", "180"})) return r.undecidable();
    // The groups above are decided without looking at suf; those below need it to be 0.
    if (suf != 0) return;
    if (code_in(t1, {"144", "145", "1451", "1452", "148", "149", "150", "170", "172", "1761",
                     "1762", "1763"})) {
      if (!ya) rw_yer(w), r.reduced();
      return;
    }
    if (code_in(t1, {"151"})) {
      // Type 151 does not settle the ending by itself: listed words are rewritten and the rest are
      // undecidable.
      if (type151_words().contains(w))
        rw_yer(w), r.reduced();
      else
        r.undecidable();
    }
    return;
  }
  // With no reading, or with three or more, the word stays as written.
  if (n == 2) verb_pair_rules(r, t1, t2);
}

// ------------------------------------------------ nouns (all readings)

// The short article of the noun types in -т said without its doubled т.
bool drops_letter(std::string_view w) {
  // The lengths leave at least two bytes before the ending. костт`а has 7 bytes and becomes кост`Ъ
  // through rw_yer_drop; нощт`а has 6 and becomes нощ`Ъ.
  return (w.size() >= 7 && (ends_ci(w, "стт`а"_cp) || ends_ci(w, "ртт`а"_cp))) ||
         (w.size() >= 6 && ends_ci(w, "щт`а"_cp));
}

void noun_rules(Reduction& r) {
  std::string& w = r.w;
  if (ends_a(w) && !same_ci(w, "абдал`а"_cp) && !same_ci(w, "жак`а"_cp)) {
    LemmaSlot slots[4];
    int32_t types[4] = {-1, -1, -1, -1};
    int n = GetLemmasSamePosExclusive(r.S(), ascii_noun, slots, types, 4);
    int t1 = types[0], t2 = types[1];
    if (n == 1) {
      AgreementInfo info;
      bool have = GetNounInfo(&info, TypeHasAscii(r.S(), ascii_noun), r.S()) == 1;
      // This list goes first, because the two conditions below would otherwise take the а of such
      // a word.
      if (nomer_words().contains(w)) {
        // said with а
      } else if (have && info.gender == 0 && info.suf == 1) {
        rw_yer(w), r.reduced();
      } else if (code_in(t1, {"42", "42b", "42c", "49", "50", "51", "52", "52a", "52b", "52c",
                              "52d", "52e", "53", "53a"})) {
        drops_letter(w) ? rw_yer_drop(w) : rw_yer(w);
        r.reduced();
      }
    } else if (n == 2) {
      if (code_in(t1, {"49"}) && code_in(t2, {"52", "52a"})) {
        // Only a doubled letter before the mark is dropped.
        size_t k = w.size();
        // The test on k keeps the indexes inside the word. костт`а has т twice before the mark and
        // gives кост`Ъ; солт`а does not and gives солт`Ъ.
        bool doubled = k >= 4 && w[k - 2] == kGraveMark &&
                       cp1251::to_lower(w[k - 3]) == cp1251::to_lower(w[k - 4]);
        doubled ? rw_yer_drop(w) : rw_yer(w);
        r.reduced();
      } else if (two_noun_a_words().contains(w)) {
        rw_yer(w), r.reduced();
      } else if (same_ci(w, "врат`а"_cp)) {
        // After a listed word врат`а keeps its а and gives 1.
        if (!vrata_before_words().contains(r.prev)) r.undecidable();
      } else if (two_noun_undecided().contains(w)) {
        r.undecidable();
      }
    } else if (n >= 3) {
      if (same_ci(w, "син`а"_cp)) rw_yer(w), r.reduced();
    }
  }
  // Runs whatever the number of lemmas. It acts only on я and ят, so it never touches a word that
  // the block above has rewritten.
  if (code_in(GetType(r.S()), {"33", "37"})) {
    if (ends_ya(w))
      rw_ya(w), r.reduced();
    else if (w.size() > 3 && ends_yat(w))
      rw_yat(w), r.reduced();
  }
}

// ------------------------------------------------ mixed readings

void mixed_rules(Reduction& r) {
  std::string& w = r.w;
  // A word with neither a noun nor a verb reading keeps its ending.
  if (TypeHasAscii(r.S(), ascii_noun) < 0 && TypeHasAscii(r.S(), ascii_verb) < 0) return;
  if (w.size() > 3 && ends_yat(w)) {
    if (mixed_yat_words().contains(w))
      rw_yat(w), r.reduced();
    else if (same_ci(w, "дим`ят"_cp))
      r.undecidable();
    return;
  }
  if (w.size() > 2 && ends_at(w)) {
    if (same_ci(w, "щ`ат"_cp)) r.undecidable();
    return;
  }
  if (ends_ya(w) || ends_a(w)) {
    // Only listed words change here. The lists are searched with the marked text, while благодаря
    // is compared without marks, so the place of its stress does not matter.
    if (mixed_reduced_words().contains(w) || same_ci(r.s, "благодаря"_cp))
      rw_by_ending(w), r.reduced();
    else if (mixed_undecided_words().contains(w))
      r.undecidable();
  }
}

// ------------------------------------------------ stressed endings

// Returns true when a fixed spelling replaced the word (no further rules).
bool stressed_rules(Reduction& r) {
  std::string& w = r.w;
  // The lists outrank the readings: a word found in one never reaches the verb, noun or mixed
  // rules. Returning true also makes the caller skip the consonant rules.
  if (const std::string* fixed = fixed_spellings().find(w)) {
    w = *fixed;
    return true;
  }
  if (rewrite_ya_words().contains(w)) {
    rw_ya(w), r.reduced();
  } else if (rewrite_a_words().contains(w)) {
    rw_yer(w), r.reduced();
  } else if (particle_ya_words().contains(w)) {
    // With a particle the ending is rewritten and the result stays 1; without one the text keeps
    // its ending and the result is -1.
    r.particle ? rw_ya(w) : r.undecidable();
  } else if (particle_a_words().contains(w)) {
    r.particle ? rw_yer(w) : r.undecidable();
  } else if (nothing_words().contains(w)) {
    // said as written
  } else if (particle_at_words().contains(w)) {
    r.particle ? rw_at(w) : r.undecidable();
  } else if (undecided_words().contains(w)) {
    r.undecidable();
  } else if (IsOnlyAsciiType(r.S(), ascii_verb)) {
    verb_rules(r);
  } else if (IsOnlyAsciiType(r.S(), ascii_noun)) {
    noun_rules(r);
  } else {
    mixed_rules(r);
  }
  return false;
}

// ------------------------------------------------ consonants

void consonant_rules(Reduction& r) {
  std::string& w = r.w;
  if (w.empty()) return;
  size_t zsp = w.find("зсп"_cp);
  // Only the з goes: изсп`и becomes исп`и. Left in, it would turn into с in the next loop and give
  // иссп`и.
  if (zsp != std::string::npos) w.erase(zsp, 1);
  // сл`адко becomes сл`атко. The capitals written by the ending rules are in neither letter list,
  // so they pass unchanged.
  for (size_t i = 0; i + 1 < w.size(); ++i)
    if (is_voiced(w[i]) && is_voiceless(w[i + 1])) w[i] = devoice(w[i]);

  // c becomes the sound that the next word starts with, or 0 when there is none. A lone в counts
  // as ф, and a first letter that stands before a voiceless one is devoiced, so вторник starts
  // with ф as well.
  char c = r.next.empty() ? 0 : r.next[0];
  char c2 = r.next.size() >= 2 ? r.next[1] : 0;
  if (r.next == "в"_cp)
    c = "ф"_cp[0];
  else if (is_voiceless(c2))
    c = devoice(c);
  // A listed preposition is devoiced only before a voiceless sound, any other word unless a voiced
  // one follows. So град becomes грат before a vowel or when nothing follows, but stays град
  // before вода.
  bool devoice_last = preposition_words().contains(r.s) ? is_voiceless(c) : !is_voiced(c);
  if (devoice_last && !w.empty()) w.back() = devoice(w.back());

  // пом`ощник becomes пом`ошник, and отд`ел becomes одд`ел.
  for (size_t i = 0; i + 1 < w.size(); ++i) {
    if (w[i] == "щ"_cp[0] && w[i + 1] == "н"_cp[0]) w[i] = "ш"_cp[0];
    if (w[i] == "т"_cp[0] && w[i + 1] == "д"_cp[0]) w[i] = "д"_cp[0];
  }
}

int reduce(std::string_view prev, std::string_view next, std::string& w) {
  if (w.empty() || w.size() > kSpokenWordMax) return kReductionNothing;
  Reduction r{prev, next, w, without_grave(w)};
  r.particle = particle_words().contains(prev);
  if (get_last_stress(w.c_str()) != get_ct_stress(w.c_str())) {
    unstressed_rules(r);
  } else if (stressed_rules(r)) {
    return kReductionReduced;
  }
  // Runs before the verdict is read, so a word can change its consonants and still give -1.
  consonant_rules(r);
  if (r.flag == Flag::undecidable) return kReductionUndecidable;
  return r.flag == Flag::reduced ? kReductionReduced : kReductionNothing;
}

// ------------------------------------------------ reverse operations

struct EndingRow {
  std::string_view ending;
  // A strict bound: with 3 the word needs at least 4 bytes.
  size_t longer_than;
  std::string_view becomes;
};

// The first fitting row is used, so Й`Ъ and ЙЪ must stand before `Ъ and Ъ; otherwise вървЙЪ would
// come back as вървЙа instead of вървя. ЪТ with neither a mark nor Й before it has no row and is
// left alone.
constexpr EndingRow kUnreductionRows[] = {
    {"`ят"_cp, 3, "ят"_cp}, {"`я"_cp, 2, "я"_cp},     {"`а"_cp, 2, "а"_cp},
    {"`ат"_cp, 3, "ат"_cp}, {"Й`Ъ"_cp, 3, "я"_cp},    {"ЙЪ"_cp, 3, "я"_cp},
    {"Й`Ът"_cp, 4, "ят"_cp}, {"ЙЪт"_cp, 4, "ят"_cp}, {"`Ъ"_cp, 2, "а"_cp},
    {"Ъ"_cp, 2, "а"_cp},    {"`ЪТ"_cp, 3, "ат"_cp},
};

// Replaces the ending (never by a longer text) in place.
void replace_end(char* word, size_t len, size_t ending_len, std::string_view by) {
  // The size of the buffer is unknown here, so the new text must not be longer than the ending it
  // covers.
  std::memcpy(word + len - ending_len, by.data(), by.size());
  word[len - ending_len + by.size()] = 0;
}

int unreduction23(char* word, bool wide) {
  if (!word) return 0;
  size_t n = std::strlen(word);
  std::string_view w(word, n);
  // йъ is tested before ъ, which would match the same words and leave the й behind.
  if (n > 3 && ends_ci(w, "йъ"_cp)) {
    // In this word, as in истървъ below, с has to turn back into з too, so the whole text is
    // replaced. The written form is never longer than the spoken one: 8 letters become 7 here. The
    // + 1 copies the terminating zero.
    if (same_ci(w, "истърпйъ"_cp))
      std::memcpy(word, "изтърпя"_cp.data(), "изтърпя"_cp.size() + 1);
    else
      replace_end(word, n, 2, "я"_cp);
    return 1;
  }
  if (n > 2 && ends_ci(w, "ъ"_cp)) {
    if (same_ci(w, "истървъ"_cp))
      std::memcpy(word, "изтърва"_cp.data(), "изтърва"_cp.size() + 1);
    else
      replace_end(word, n, 1, "а"_cp);
    return 1;
  }
  if (n > 4 && ends_ci(w, "йът"_cp)) {
    replace_end(word, n, 3, "ят"_cp);
    return 1;
  }
  if (ends_ci(w, "ът"_cp)) {
    bool listed = same_ci(w, "прокълнът"_cp) || same_ci(w, "врът"_cp);
    // четът becomes четат in the wide mode; in the narrow one it is left alone with 0.
    if (wide ? n > 2 : listed) {
      replace_end(word, n, 2, "ат"_cp);
      return 1;
    }
  }
  return 0;
}

}  // namespace

// ------------------------------------------------------------ interface

int reduction(const char* prev, const char* next, char* word, size_t cap) {
  if (!word || cap == 0) return kReductionNothing;
  // Bounded by cap, so a text without a zero in the buffer is not read past its end; it is left
  // alone with 1.
  size_t len = strnlen(word, cap);
  if (len == 0 || len >= cap || len > kSpokenWordMax) return kReductionNothing;
  std::string w(word, len);
  int result = reduce(prev ? prev : "", next ? next : "", w);
  // The terminating zero needs a byte too: върв`я has 6 bytes, вървЙ`Ъ has 7, so cap must be at
  // least 8.
  if (w.size() >= cap) return kReductionUndecidable;  // does not fit: left as it was
  std::memcpy(word, w.c_str(), w.size() + 1);
  return result;
}

// The string grows as needed, so -1 here means an undecidable ending and never a lack of room.
int reduction(const char* prev, const char* next, std::string& word) {
  return reduce(prev ? prev : "", next ? next : "", word);
}

int force_reduction(char* word, size_t cap) {
  if (!word || cap == 0 || !word[0]) {
    oops_box_once_per_run("DDD", "DDD");
    return -1;
  }
  size_t n = strnlen(word, cap);
  if (n >= cap) return -1;
  // A copy is rewritten, so a result that does not fit leaves the text of the caller whole.
  // Unmarked вървя grows from 5 bytes to the 7 of вървЙ`Ъ; а and ат keep their length and get no
  // mark.
  std::string w(word, n);
  // A word without its mark gets the mark on the last vowel; no letter is lost.
  if (n > 2 && ends_ya(w))
    w.replace(w[n - 2] == kGraveMark ? n - 2 : n - 1, w[n - 2] == kGraveMark ? 2 : 1, "Й`Ъ"_cp);
  else if (n > 2 && ends_a(w))
    rw_yer(w);
  else if (n > 3 && ends_yat(w))
    w.replace(w[n - 3] == kGraveMark ? n - 3 : n - 2, w[n - 3] == kGraveMark ? 3 : 2, "Й`ЪТ"_cp);
  else if (n > 2 && ends_at(w))
    rw_at(w);
  else
    return -1;
  if (w.size() >= cap) return -1;
  std::memcpy(word, w.c_str(), w.size() + 1);
  return 1;
}

int unreduction(char* word) {
  if (!word) return 0;
  size_t n = std::strlen(word);
  std::string_view w(word, n);
  for (const EndingRow& row : kUnreductionRows) {
    if (n > row.longer_than && ends_ci(w, row.ending)) {
      // The call ends after one replacement, because w and n still describe the old length.
      replace_end(word, n, row.ending.size(), row.becomes);
      return 1;
    }
  }
  return 0;
}

int unreduction2(char* word) { return unreduction23(word, false); }
int unreduction3(char* word) { return unreduction23(word, true); }

int is_for_unreduction(const char* word) {
  return word && for_unreduction_words().contains(word) ? 1 : 0;
}

}  // namespace wb
