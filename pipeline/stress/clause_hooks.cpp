/*
 * Builds the table of named predicates and actions that the clause stress rules call. A predicate
 * reads the ClauseWindow and the rule's arguments and answers yes or no; an action writes its
 * result to w.chosen, or returns early and leaves it as it was. Words behind W come from wm, barem
 * and sepm, words ahead from wp, barep and sepp, and word patterns are matched on tokens reached
 * through at(k). make_clause_hooks joins the groups built here with the imperative hooks and
 * governed_by_verb. ni_row also keeps counts in w.ni, which must outlast a single call.
 */
#include "pipeline/stress/clause_hooks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "foundation/text_sentence.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_compare.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/queries_verb.h"
#include "morphology/word_forms.h"
#include "pipeline/stress/clause_context.h"
#include "pipeline/stress/clause_governed.h"
#include "pipeline/stress/clause_imperatives.h"
#include "stress/clause_word_tables.h"
#include "stress/spoken_spelling.h"
#include "stress/stressed_queries.h"
#include "text/cp1251.h"

namespace wb {

namespace {

using clause_pass_detail::has_mark;
using clause_pass_detail::is_space;
using clause_pass_detail::owned;

// A missing argument gives the fallback and no error: name_guard and makar then get 0, which their
// range checks turn into false, while sentence_end_before takes 0 as the separator before W.
int word_arg(const std::vector<RuleArg>& args, size_t i, int fallback = 0) {
  return i < args.size() ? args[i].number : fallback;
}

// Takes w-k for a name by its form alone: a first capital and fewer than 7 bytes, stress marks
// counted. Either a further word must stand before w-k, or its separator must open with a comma
// and a space. With k = 1 and w.before = 1, a capitalised w-1 passes after ", " but fails after an
// empty separator.
bool name_guard(const ClauseWindow& w, int k) {
  if (k < 1 || k > kWordsBefore) return false;
  const std::string& x = w.wm[size_t(k)];
  if (x.empty() || !ascii_cyrillic_upper.has(x[0]) || x.size() >= 7) return false;
  const std::string& sep = w.sepm[size_t(k)];
  return w.before > k || (sep.size() >= 2 && sep[0] == ',' && is_space(sep[1]));
}

// True when w+1 has some noun reading, unless the whole word is on the exception list. With no
// next word there is nothing to veto.
bool noun_veto(const ClauseWindow& w) {
  // The first literal ends with a bar so that the two join into one list; without it "говори" and
  // "предусети" would fuse into a single entry that matches neither word.
  static const std::string kExceptions =
      owned("под|край|доста|малко|стана|била|май|имам|става|направи|досега|говори|"_cp) +
      owned("предусети|хвали|усети"_cp);
  if (w.after < 1 || w.barep[1].empty()) return false;
  if (TypeHasAscii(w.barep[1].c_str(), ascii_noun) == -1) return false;
  std::string_view ex = kExceptions;
  size_t p = 0;
  for (;;) {
    const size_t q = ex.find('|', p);
    if (cp1251::icmp(ex.substr(p, q == std::string_view::npos ? ex.npos : q - p), w.barep[1]) == 0)
      return false;
    // The last entry has no bar after it, so the end of the list is tested only after that entry
    // has been compared.
    if (q == std::string_view::npos) break;
    p = q + 1;
  }
  return true;
}

// The veto needs two answers that differ: the form that the list row holds for W, and the value
// that the context hook gives for W with two bare words on each side. No hook, no row entry, an
// empty value, or a value starting with '#' or '@' counts as no objection.
bool context_veto(const ClauseWindow& w, int row) {
  const ContextListHooks& h = clause_context_hooks();
  if (!h.concat_no) return false;
  const char* form = clause_list_value(row, w.W);
  if (!form) return false;
  std::string value;
  if (!h.concat_no(w.before, w.after, w.barem[2].c_str(), w.barem[1].c_str(), w.W.c_str(),
                   w.barep[1].c_str(), w.barep[2].c_str(), value) ||
      value.empty())
    return false;
  return value[0] != '#' && value[0] != '@' && cp1251::icmp(value, form) != 0;
}

// "макар" d places before the "да" at T-d, with up to four words between.
bool makar(const ClauseWindow& w, int d) {
  if (d < 1 || d > 4) return false;
  const std::string mak = owned("макар"_cp);
  const std::string da = owned("да|д'а|д-да"_cp);
  const std::string da_che = owned("да|д'а|д-да|че"_cp);
  const std::string za = owned("за"_cp);
  const std::string za_che = owned("за|че"_cp);
  // The offset is counted backwards from T0, so test(3, ...) starts its pattern at T-3.
  auto test = [&](int at, const std::string& pattern, bool strict) {
    const TextToken* t = w.at(-at);
    return (strict ? iz3(t, pattern.c_str()) : iz2(t, pattern.c_str())) != 0;
  };
  const bool strict = d >= 2;
  // The gap of n words puts "макар" at T-(d+1+n). With d = 2 and n = 1 the pattern "макар XXX"
  // starts at T-4, T-3 is the word between, and "да" is at T-2.
  for (int n = 0; n <= 4; ++n) {
    std::string pattern = mak;
    for (int i = 0; i < n; ++i) pattern += " XXX";
    // Only for d = 1 does the pattern itself include the "да". From d = 2 on nothing here checks
    // T-d, so the calling rule has to establish it.
    if (d == 1) pattern += " " + da;
    if (!test(d + 1 + n, pattern, strict)) continue;
    // A "да", "че" or "за" at certain places in the gap breaks the link. With n = 2, "да" or "че"
    // right after "макар", or "за" right before the "да", rejects this gap length; longer gaps are
    // still tried.
    bool broken = false;
    if (n == 1) broken = test(d + 1, za_che, strict);
    if (n == 2) broken = test(d + 2, da_che, strict) || test(d + 1, za, strict && d != 4);
    if (n == 3)
      broken = test(d + 3, da_che, strict) || test(d + 2, da, strict) || test(d + 1, za, strict);
    if (n == 4)
      broken = test(d + 4, da_che, strict) || test(d + 3, da, strict) || test(d + 2, da, strict) ||
               test(d + 1, za, strict);
    if (!broken) return true;
  }
  return false;
}

// A capitalised word that no dictionary knows: taken for a name.
bool unknown_capitalised(const std::string& x) {
  if (x.empty() || has_mark(x)) return false;
  const ContextListHooks& h = clause_context_hooks();
  if (h.unknown_adj && h.unknown_adj(x.c_str())) return false;
  if (find_word_form(x.c_str())) return false;
  // po_nai returns a pointer into its argument, so this compares addresses: a different address
  // means that a prefix was skipped, and such a word is not taken for a name.
  if (po_nai(x.c_str()) != x.c_str()) return false;
  return ascii_cyrillic_upper.has(x[0]);
}

// The third-person aorist after a subject.
void aorist(ClauseWindow& w) {
  // Each test down to the comparison with the generated form is a way out that leaves both
  // w.chosen and w.second untouched, so a doubtful word is left to other rules.
  if (in_clause_table(ClauseTable::gl_fixed_without_stress_ne, w.W)) return;
  for (int k = 2; k <= 4; ++k)
    if (w.before >= k && cp1251::icmp(w.wm[size_t(k)], "ли"_cp) == 0) return;
  LemmaSlot slots[4];
  int32_t types[4];
  // Exactly one verb lemma is required; with two or more, the forms generated below could belong
  // to the wrong verb.
  if (GetLemmasSamePosExclusive(w.W.c_str(), ascii_verb, slots, types, 4) != 1) return;
  const std::string lemma = slots[0];
  static const std::string kNot =
      owned("нужда|пари|жени|яка|бая|откоси|разговори|куми|роси|наши|народи|стена|държа"_cp);
  // The list is compared with W as it stands in the text, not with its lemma.
  for (size_t p = 0;;) {
    const size_t q = kNot.find('|', p);
    if (cp1251::icmp(std::string_view(kNot).substr(p, q == std::string::npos ? q : q - p), w.W) == 0)
      return;
    if (q == std::string::npos) break;
    p = q + 1;
  }
  // The pattern starts at T-1, so its second word is W itself: this stops "стаи" after "които"
  // from being read as a verb.
  if (iz2(w.at(-1), "които стаи"_cp.data())) return;
  if (w.after >= 1 && TypeVerb_NO_PRICH_Only(w.wp[1].c_str())) return;
  const int t = TypeHasAscii(lemma.c_str(), ascii_verb);
  if (t < 0) return;
  char a[kFormMax + 1], p[kFormMax + 1];
  // Slot 8 is the third person singular of the aorist and slot 2 that of the present. W must equal
  // the generated aorist; the present is needed only to see whether the two are spelled alike.
  GetBgForm(lemma.c_str(), t, 8, a);
  GetBgForm(lemma.c_str(), t, 2, p);
  if (cp1251::icmp(w.W, a) != 0) return;
  const std::u16string wl = cp1251::to_utf16(lemma);
  char sa[kFormMax + 1], sp[kFormMax + 1];
  if (get_stress_from_lemma_type_and_suff(wl.c_str(), sa, t, 8) == -1) return;
  if (get_stress_from_lemma_type_and_suff(wl.c_str(), sp, t, 2) == -1) return;
  // Set before the last test, so the present tense stress is kept as the second reading even when
  // no choice is made.
  w.second = sp;
  // When aorist and present share a spelling but not a stress, W alone can't tell them apart and
  // nothing is chosen. If the spellings differ, or the stresses agree, the aorist form is used.
  if (cp1251::icmp(sa, sp) != 0 && cp1251::icmp(a, p) == 0) return;
  w.chosen = sa;
}

// ни: the stressed negative particle (н`и) or the clitic (н'и). The row
// keeps the sentence's ни state.
bool word_is(const TextToken* t, std::string_view alts) {
  // A null token or one without text matches nothing, so callers can pass w.cend or an entry of
  // w.ends unchecked.
  if (!t || !t->word || !t->word[0]) return false;
  for (size_t p = 0;;) {
    const size_t q = alts.find('|', p);
    if (cp1251::icmp(alts.substr(p, q == alts.npos ? q : q - p), t->word) == 0) return true;
    if (q == alts.npos) return false;
    p = q + 1;
  }
}

bool verb_at(const std::string& bare) {
  return !bare.empty() && TypeHasAscii(bare.c_str(), ascii_verb) != -1;
}

// One reading of type 250, 251 or 252 is enough, even when the word has other readings; ni_row
// relies on this to separate auxiliaries from other verbs.
bool aux_type(const std::string& bare) {
  return !bare.empty() && (TypeHas(bare.c_str(), 250) || TypeHas(bare.c_str(), 251) || TypeHas(bare.c_str(), 252));
}

// Chooses between the two marked forms in numbered steps. Each step may overwrite the form left by
// the one before, so their order is their precedence: the clitic of step 2 gives way to the
// stressed form of steps 3 to 5. Moving a step changes results.
void ni_row(ClauseWindow& w) {
  auto T = [&](int k) { return w.at(k); };
  auto iz2s = [&](int k, std::string_view p) { return iz2(T(k), std::string(p).c_str()) != 0; };
  auto iz3s = [&](int k, std::string_view p) { return iz3(T(k), std::string(p).c_str()) != 0; };
  auto iz1s = [&](int k, std::string_view p) { return iz1(T(k), std::string(p).c_str()) != 0; };
  const std::string_view one =
      "веднъж|най-малко|най-малкото|най-малка|най-малката|най-малък|най-малки|най-малкия|един|една|едно|едничък|едничка|едничко"_cp;
  const std::string_view one2 =
      "веднъж|най-малко|най-малкото|най-малка|най-малката|най-малък|най-малкия|един|една|едно|едничък|едничка|едничко"_cp;
  const std::string_view neg =
      "не|н'е|нямам|нямаш|няма|нямаме|нямате|нямат|нямаше|нямал|нямала|нямало|нямали|нямаха|нямахме|нямахте"_cp;
  const std::string_view da = "да|д'а|д-да"_cp;
  const std::string_view half = "н'и"_cp, full = "н`и"_cp;
  // 1. A later clause of the sentence opens with ни or нито.
  if (w.ends)
    for (int i = w.cidx; i < w.ccount; ++i)
      if (word_is(w.ends[i], "ни|нито"_cp)) w.ni.later = true;
  std::string form;
  // 2.
  if (w.ni.later) {
    // The flag is set above and not cleared in this function, so it also holds for later calls on
    // the same state. While it holds, step 2 gives the clitic only after "да"; otherwise the form
    // stays open for the next steps.
    if (iz3s(-1, da)) form = half;
  } else if (!iz1s(1, one) &&
             (w.after < 1 || TypeHasAscii(w.barep[1].c_str(), ascii_noun) == -1) && !iz3s(-1, neg) &&
             (w.before < 2 || iz2s(-1, da) || !iz2s(-2, neg)) &&
             (w.before < 3 || iz2s(-1, da) || !iz2s(-3, neg)) && w.t0 != w.cstart) {
    // The clitic is the default inside a clause. It is held back when a word for "one" or a noun
    // follows, when a negation stands up to three words back, or when ни opens the clause. A "да"
    // directly before ни cancels the negations at w-2 and w-3.
    form = half;
  }
  // 3.
  if (iz3s(-1, "н'е"_cp) || (iz3s(-1, "не"_cp) && !iz3s(-3, "едва ли"_cp)) ||
      iz3s(-1, "без|на|в|с|от|за|към|до|при|у|пред|над|според|със|след"_cp) ||
      iz2s(-1, "по ни един|една|едно|едничък|едничка|едничко"_cp) || iz1s(1, "в клин|ръкав"_cp) ||
      (w.t0 == w.sstart && w.W == "Ни"_cp && IsEndOfSentence(w.sepm[0].c_str())))
    form = full;
  // 4.
  const std::string& b1 = w.barem[1];
  // M and VM can't both be true: a verb before ни is either an auxiliary or a form of "мога"
  // listed here (M), or any other verb (VM). If w-1 is neither, both are false.
  const bool M = aux_type(b1) || iz2s(-1, "могат|можеш|може"_cp);
  const bool VM = verb_at(b1) && !aux_type(b1) && !iz2s(-1, "могат|можеш|може"_cp);
  const std::string clitics = std::string("се|си|те|т'е|го|му|я|'я|й|и`|ме|ми|ти|т'и|ни|н'и|ви|им|ги"_cp);
  // Any one alternative is enough for the stressed form. The w.before tests keep the longer
  // patterns from being tried where the window has too few words, and M or VM decides which kind
  // of verb may stand between the negation and ни.
  bool stressed =
      ((w.before < 1 || !verb_at(b1)) && iz1s(1, "веднъж|най-малко"_cp)) ||
      iz2s(-1, std::string("няма|но|че ни "_cp) + std::string(one2)) ||
      iz2s(-1, "нямаше|но ни следа|помен|намек|капка"_cp) ||
      (iz3s(-1, "няма"_cp) && w.after >= 1 && IsOnlyAsciiType(w.barep[1].c_str(), ascii_noun)) ||
      iz3s(-1, "нямам|нямах|нямаме|нямахме"_cp) ||
      (w.before >= 2 && iz2s(-2, "не|н'е"_cp) && M && iz2s(1, one2)) ||
      (w.before >= 3 && TypeVerb_0_46(b1.c_str()) && iz2s(-3, "не|н'е"_cp) && aux_type(w.barem[2]) &&
       iz2s(1, one2)) ||
      (w.before >= 3 && iz2s(-3, "без да|д'а|д-да"_cp) && !M) ||
      (w.before >= 4 && iz2s(-4, std::string("без да|д'а|д-да "_cp) + clitics)) ||
      (w.before >= 2 && VM &&
       (iz2s(-2, "не|н'е"_cp) ||
        (w.before >= 3 &&
         iz2s(-3, "не|н'е се|си|те|т`е|го|му|я|`я|й|и`|ме|ми|ти|т`и|ни|н`и|ви|им|ги"_cp)) ||
        iz2s(-2, std::string("да|д'а|д-да XXX XXX "_cp) + std::string(one2)) ||
        iz2s(-3, std::string("да|д'а|д-да "_cp) + clitics + std::string(" XXX XXX "_cp) +
                     std::string(one2)))) ||
      (w.before >= 4 && TypeVerb_0_46(b1.c_str()) && !M &&
       iz2s(-2, "се|си|те|т'е|го|му|я|'я|й|и`|ме|ми|ти|т'и|ни|н'и|ви|им|ги|е|бе|беше|бях|бяха|бил|били|била|било|ли"_cp) &&
       iz2s(-3, "бе|беше|бях|бяха|бил|били|била|било|би|бих|биха|са|сме|сте|съм|е|ще|щ`е|се|си|те|т`е|го|му|я|`я|й|и`|ме|ми|ти|т`и|ни|н`и|ви|им|ги"_cp));
  if (stressed) form = full;
  // 5. The correlative ни ... ни of the clause.
  if (w.ni.count == 0 && !iz3s(-1, "не|н'е"_cp)) {
    // W itself is the first ни, so the count starts at 1 and the loop adds those after it in the
    // clause, leaving out any that directly follow "не".
    int count = 1;
    for (const TextToken* x = w.t0 + 1; x < w.cend; ++x)
      if (word_is(x, "ни"_cp) && !word_is(x - 1, "не"_cp)) ++count;
    // A stored count is at least 1, so this block is skipped until the count is set back to 0
    // elsewhere; of several ни in a clause, the first to get here does the counting.
    w.ni.count = count;
    // A single ни is still correlative when its partner is in a neighbouring clause. With count =
    // 1 and the next clause opening with "ни", W is stressed; likewise when W opens its clause and
    // prevcount is 1.
    if (count == 1 && word_is(w.cend, "ни"_cp)) form = full;
    if (w.t0 == w.cstart && w.ni.prevcount == 1) form = full;
  }
  // With no decision, a value already in w.chosen is kept.
  if (!form.empty()) w.chosen = form;
}

// The predicates on one word of the window.
void add_word_predicates(RuleHooks& h) {
  h.predicates["name_guard"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    return name_guard(w, word_arg(a, 0));
  };
  h.predicates["noun_veto"] = [](const ClauseWindow& w, const std::vector<RuleArg>&) {
    return noun_veto(w);
  };
  h.predicates["context_veto"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    return !a.empty() && context_veto(w, clause_list_row(a[0].text));
  };
  h.predicates["makar"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    return makar(w, word_arg(a, 0));
  };
  h.predicates["unknown_capitalised"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (a.empty() || a[0].kind != RuleArg::Kind::word) return false;
    const int k = a[0].word_offset;
    return k < 0 && -k <= w.before && unknown_capitalised(w.word(k));
  };
  // The word begins with "по-" or "най-".
  h.predicates["po_nai_prefix"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (a.empty() || a[0].kind != RuleArg::Kind::word) return false;
    const std::string& x = w.word(a[0].word_offset);
    const int k = a[0].word_offset;
    // The bare spelling is used where the window holds one; farther words and W itself are tested
    // as typed.
    const std::string& b = k < 0 && -k <= kBareBefore ? w.barem[size_t(-k)]
                           : k > 0 && k <= kWindowAfter ? w.barep[size_t(k)] : x;
    return !b.empty() && po_nai(b.c_str()) != b.c_str();
  };
  // w-1 turned back from spoken spelling, when it holds a mark and the
  // turn changed it: "prev_unreduced(verb)" some analysis is a verb,
  // "prev_unreduced(only)" every analysis is.
  h.predicates["prev_unreduced"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (w.before < 1 || w.wm[1].find('`') == std::string::npos) return false;
    // unreduction rewrites the characters in place, so a copy is handed over, cut to 63 bytes, and
    // the window's own word stays as it was.
    std::string copy = w.wm[1].substr(0, 63);
    if (!unreduction(copy.data())) return false;
    // The in-place rewrite doesn't change the string's own length, so it is set again from the
    // terminator.
    copy.resize(std::strlen(copy.c_str()));
    // The marks are taken out because the type queries below are asked about the plain word.
    std::erase_if(copy, [](char c) { return c == '`'; });
    const bool only = !a.empty() && a[0].text == "only";
    return only ? IsOnlyAsciiType(copy.c_str(), ascii_verb) != 0
                : TypeHasAscii(copy.c_str(), ascii_verb) != -1;
  };
  // The word after a leading "по-" or "най-" is an adverb.
  h.predicates["adverb_po_nai"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (a.empty() || a[0].kind != RuleArg::Kind::word) return false;
    const std::string& x = w.word(a[0].word_offset);
    // Without a prefix po_nai gives the word back unchanged, so a plain adverb passes as well.
    return !x.empty() && TypeHas(po_nai(x.c_str()), 480) != 0;
  };
}

// The predicates on the tokens and separators around W.
void add_neighbour_predicates(RuleHooks& h) {
  // One of the k tokens before T0 (table positions) is one of the words:
  // a quick test that longer patterns need.
  h.predicates["near_before"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (a.size() < 2 || a[1].kind != RuleArg::Kind::text) return false;
    const std::string_view alts = a[1].text;
    // The distance is cut to the window's reach. With a[0] = 3 the tokens T-1, T-2 and T-3 are
    // tried, and an empty position is skipped without ending the search.
    for (int k = 1; k <= a[0].number && k <= kWindowBefore; ++k) {
      const TextToken* t = w.at(-k);
      if (!t || !t->word || !t->word[0]) continue;
      for (size_t p = 0;;) {
        const size_t q = alts.find('|', p);
        if (cp1251::icmp(alts.substr(p, q == alts.npos ? q : q - p), t->word) == 0) return true;
        if (q == alts.npos) break;
        p = q + 1;
      }
    }
    return false;
  };
  // w+1 holds a mark and, turned back from spoken spelling, is a present
  // tense form.
  h.predicates["next_unreduced_present"] = [](const ClauseWindow& w, const std::vector<RuleArg>&) {
    if (w.after < 1 || w.wp[1].find('`') == std::string::npos) return false;
    std::string copy = w.wp[1].substr(0, 63);
    if (!unreduction(copy.data())) return false;
    copy.resize(std::strlen(copy.c_str()));
    return TypeVerbDA(copy.c_str()) != 0;
  };
  // Some token from the clause start up to T-2 starts one of the patterns
  // (iz3).
  h.predicates["clause_start_has"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (!w.cstart || !w.t0) return false;
    // With T0 three tokens after the clause start, patterns may start at tokens 0 and 1 of the
    // clause. When W is the first or second word the limit is negative and nothing is tried.
    for (const TextToken* t = w.cstart; t - w.cstart <= (w.t0 - w.cstart) - 2; ++t)
      for (const RuleArg& p : a)
        if (p.kind == RuleArg::Kind::text && iz3(t, p.text.c_str())) return true;
    return false;
  };
  // The separator ends with an opening quote / begins with a closing one.
  h.predicates["left_quote_last"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (a.empty() || a[0].kind != RuleArg::Kind::word) return false;
    // Offset 0 stands for the separator before W, which is kept in sepm; a positive offset k reads
    // the one before w+k from sepp. The clamp keeps the index inside the array.
    const std::string& s = a[0].word_offset == 0 ? w.sepm[0] : w.sepp[size_t(std::clamp<int>(a[0].word_offset, 0, kWindowAfter))];
    return !s.empty() && ascii_left_quote.has(s.back());
  };
  h.predicates["right_quote_first"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (a.empty() || a[0].kind != RuleArg::Kind::word) return false;
    const std::string& s = a[0].word_offset == 0 ? w.sepm[0] : w.sepp[size_t(std::clamp<int>(a[0].word_offset, 0, kWindowAfter))];
    return !s.empty() && ascii_right_quote.has(s.front());
  };
}

// The predicates on the clause and the sentence.
void add_clause_predicates(RuleHooks& h) {
  // The word of the clause end (the first of the next clause) is one of.
  h.predicates["cend_word"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    return !a.empty() && a[0].kind == RuleArg::Kind::text && word_is(w.cend, a[0].text);
  };
  // A later token of the sentence (T+1 up to its last clause end) starts
  // the pattern (iz2).
  h.predicates["later_in_sentence"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (a.empty() || a[0].kind != RuleArg::Kind::text || !w.ends || w.ccount < 1) return false;
    // The last clause end is an exclusive bound: no pattern starts there.
    const TextToken* last = w.ends[w.ccount - 1];
    for (const TextToken* t = w.t0 + 1; t < last; ++t)
      if (iz2(t, a[0].text.c_str())) return true;
    return false;
  };
  h.predicates["T0_is_cstart"] = [](const ClauseWindow& w, const std::vector<RuleArg>&) {
    return w.t0 == w.cstart;
  };
  // The separator before W ends a sentence.
  // (or, given k, the separator before w+k).
  h.predicates["sentence_end_before"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    // Called without an argument, k is 0 and the separator before W is tested.
    const int k = word_arg(a, 0);
    if (k < 0 || k > kWindowAfter) return false;
    return IsEndOfSentence(k == 0 ? w.sepm[0].c_str() : w.sepp[size_t(k)].c_str()) != 0;
  };
  // W opens the second clause, the first clause is the sentence's first
  // word alone, and that word is no imperative.
  h.predicates["after_one_word_clause"] = [](const ClauseWindow& w, const std::vector<RuleArg>&) {
    // cidx counts from 0, so 1 is the second clause. The distance of 1 between the two starts
    // shows that the first clause is one word long.
    return w.cidx == 1 && w.t0 == w.cstart && w.sstart && w.cstart - w.sstart == 1 &&
           !(w.sstart->word && w.sstart->word[0] && TypeVerbImperative(w.sstart->word));
  };
  h.predicates["T0_is_sstart"] = [](const ClauseWindow& w, const std::vector<RuleArg>&) {
    return w.t0 == w.sstart;
  };
}

}  // namespace

// Hooks are stored under their names, so each name must be unique across all groups: a later
// assignment to the same name would replace the earlier function without notice.
RuleHooks make_clause_hooks() {
  RuleHooks h;
  add_word_predicates(h);
  add_neighbour_predicates(h);
  add_clause_predicates(h);
  h.actions["ni_row"] = [](ClauseWindow& w, const std::vector<RuleArg>&) { ni_row(w); };
  h.actions["aorist"] = [](ClauseWindow& w, const std::vector<RuleArg>&) { aorist(w); };
  add_imperative_hooks(h);
  h.actions["governed"] = [](ClauseWindow& w, const std::vector<RuleArg>&) { governed_by_verb(w); };
  // The comparative: W with its по-/най- kept as typed, the rest replaced.
  h.actions["comparative"] = [](ClauseWindow& w, const std::vector<RuleArg>& a) {
    // The size test protects the subtraction below, which would wrap around if rest were longer
    // than W.
    if (a.empty() || w.rest.empty() || w.rest.size() > w.W.size()) return;
    // Only the length of rest is used. For "по-хубаво", 9 bytes with a rest of 6, the first 3
    // bytes "по-" are kept and the rule's text follows them.
    w.chosen = w.W.substr(0, w.W.size() - w.rest.size()) + a[0].text;
  };
  return h;
}

}  // namespace wb
