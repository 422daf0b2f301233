// Joining rules from the grammar of the clauses: comparisons, relative
// clauses and participle phrases, conjunctions at a clause edge, short
// subordinate clauses before or after the main one.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "corpus/fixed_words.h"
#include "devtools/export/clause_window.h"
#include "devtools/export/phrase_marks.h"
#include "devtools/word_class_tests.h"
#include "foundation/char_classes.h"
#include "morphology/queries_compare.h"
#include "morphology/queries_core.h"
#include "morphology/queries_verb.h"
#include "pipeline/tokens/context_lines.h"
#include "stress/clitic_tables.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb::joining {

namespace {

constexpr int kTypeAdverb = 480;
constexpr int kTypePreposition = 484;

using cp1251::one_of;

bool any(const TextToken* t, std::initializer_list<std::string_view> patterns) {
  return std::any_of(patterns.begin(), patterns.end(), [t](std::string_view p) { return m(t, p); });
}

// The length is checked before the compare, so a word shorter than the prefix fails, as a null
// word does.
bool begins_with(const char* word, std::string_view prefix) {
  return word != nullptr && std::strlen(word) >= prefix.size() &&
         cp1251::icmp_n(word, prefix.data(), prefix.size()) == 0;
}

// Covers the tokens from A0 up to, but not including, B0. A test that looks one token ahead
// therefore sees B0 when it stands on the last word of A.
bool some_word_of_a(const Window& w, auto test) {
  for (const TextToken* t = w.A0; t < w.B0; ++t)
    if (test(t)) return true;
  return false;
}

bool without_stress_ne(const std::string& word) { return is_in_fixed_without_stress_ne(word.c_str()) == 1; }

bool in_sum(const std::string& word) { return in_fixed(FixedList::kFixedSum, word.c_str()); }
bool in_buda(const std::string& word) { return in_fixed(FixedList::kFixedBuda, word.c_str()); }

// Words after which rule_G5 takes "което" as a relative word. rule_G7 has its own list, which adds
// "третото" and leaves out "е", "същото" and "малкото", so a change here does not reach it.
bool n13(std::string_view word) {
  return one_of(word, {"е"_cp, "нещо"_cp, "нещото"_cp, "всичко"_cp, "нищо"_cp, "онова"_cp, "това"_cp, "първото"_cp,
                       "второто"_cp, "единственото"_cp, "същото"_cp, "малкото"_cp, "най-малкото"_cp});
}

bool opening_quote_second(const TextToken* t) {
  const char* s = t->separator;
  // An empty separator is refused first, because its second byte would lie past the terminator.
  return s != nullptr && s[0] != 0 && ascii_left_quote.has(s[1]);
}

const std::string_view kClitics = "ни|н'и|ви|в'и|ми|м'и|ти|т'и|му|й|и`|им"_cp;
// Openings that prevent a join: rule_G7 tests them on clause C, rule_G8 on clause B.
const std::string_view kNotAfterC = "нито|ни|н'и|или|ил'и|и|тоест|т.е.|ту|хем|нали|че"_cp;

// The empty string stands for a word that the clause does not have, so it counts as no adverb and
// is not looked up.
bool adverb(const std::string& w) { return !w.empty() && TypeHas(w.c_str(), kTypeAdverb) == 1; }
bool preposition(const char* w) { return w != nullptr && *w != 0 && TypeHas(w, kTypePreposition) == 1; }

// Review lines of the participle checks.
void write_review(const Window& w, bool skip, bool bad_an, bool bad_verb) {
  const JoinLogs& logs = *w.logs;
  // Without the match log nothing is written to the other two logs either.
  if (logs.match_log == nullptr) return;
  const bool flagged = skip || bad_an || bad_verb;
  // Flagged phrases are logged in the first pass only, so that later passes do not repeat them;
  // phrases that passed the checks are logged in each pass.
  if (w.pass > 1 && flagged) return;
  char context[kContextLineSize];
  get_context_string_sent(11, w.B0, context, sizeof context);
  std::string line;
  // Line breaks inside the context are dropped, which keeps each case on one line of the log.
  for (const char* c = context; *c != 0; ++c)
    if (*c != '\r' && *c != '\n') line += *c;
  auto put = [](std::FILE* f, std::string_view text) {
    if (f == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fflush(f);
  };
  std::string head = "(" + std::to_string(w.pass) + ") " + (w.B0->word ? w.B0->word : "") + "\t";
  put(logs.match_log, head);
  put(logs.all, head);
  if (w.pass == 1) {
    if (skip) {
      put(logs.match_log, "== (skip) ");
      put(logs.all, "== (skip) ");
      put(logs.all_bad, "== (skip) ");
    }
    if (bad_an) {
      const std::string text = "!!! (BAD AN - липсва предлог/наречие+предлог след) "_cp.data();
      put(logs.match_log, text);
      put(logs.all, text);
      put(logs.all_bad, "(BAD AN) ");
    }
    if (bad_verb) {
      put(logs.match_log, "!!! (BAD VERB) ");
      put(logs.all, "!!! (BAD VERB) ");
      put(logs.all_bad, "(BAD VERB) ");
    }
  }
  put(logs.match_log, line);
  put(logs.all, line);
  if (flagged) put(logs.all_bad, line);
  put(logs.match_log, "\r\n");
  put(logs.all, "\r\n");
  if (flagged) put(logs.all_bad, "\r\n");
}

// The checks of a participle phrase after its noun; true when the break
// may join.
bool participle_checks(const Window& w) {
  // Three separate findings can refuse the join: a listed exception, a participle without the
  // expected continuation, and a verb right after the first word. All three are worked out before
  // the result, since the review lines name each one.
  const TextToken* B0 = w.B0;
  const TextToken* B1 = w.B1;
  const TextToken* B2 = w.B2;
  // Words past the end of clause B are left empty, so the adverb tests below are false for them.
  const std::string b1p = w.nB >= 2 ? std::string(po_nai(w.b1w.c_str())) : std::string();
  const std::string b2p = w.nB >= 3 ? std::string(po_nai(w.b2w.c_str())) : std::string();
  const bool skip =
      m(w.Alast, "сър"_cp) || std::strcmp(B0->word, "Пол"_cp.data()) == 0 ||
      m(B0, "разправил|виждала|удушил|извадило|викали|пит|дали|дал`и|мил|мили|мила|мило|червен|червена|червено|"
            "червени|опита|`опита|оп`ита"_cp) ||
      m(B0, "шарен|шарена|шарено|шарени|чул|чула|чуло|чули|пети|п`ети|п`ет`и"_cp);

  bool bad_an = false;
  if (w.nB > 1) {
    // An adverb or clitic in second place may stand between the participle and its preposition, so
    // it moves the search one word further on.
    const bool b1_not_adverb_nor_clitic = !adverb(b1p) && !m(B1, kClitics);
    // A preposition or "да" directly after the participle settles the matter: c1 is false and the
    // phrase is not bad.
    const bool c1 = TypeVerbAN(B0->word) != 0 && !preposition(w.b1w.c_str()) && !m(B1, "да|д'а"_cp);
    // With participle, adverb, preposition, c1 is still true, but c2 finds the preposition in
    // third place and turns false, so bad_an is false.
    const bool c2 = w.nB < 3 || b1_not_adverb_nor_clitic || (!preposition(w.b2w.c_str()) && !m(B2, "да|д'а"_cp));
    bool c3 = w.nB < 4 || b1_not_adverb_nor_clitic || !adverb(b2p);
    // Entered only with four or more words, an adverb or clitic second and an adverb third. The
    // fourth word then decides: a preposition, one of the listed stressed forms or "да" clears the
    // phrase.
    if (!c3) {
      const TextToken* B3 = B0 + 3;
      c3 = !preposition(window_word(B3).c_str()) && !m(B3, "п'од|кр'ай|б'ез|помежд`у|помежд'у|да|д'а"_cp);
    }
    // A phrase that ends in its adverb needs no preposition: two words with an adverb second, or
    // three with an adverb or clitic second and an adverb third.
    const bool c4 = (w.nB != 2 || !adverb(b1p)) && (w.nB != 3 || b1_not_adverb_nor_clitic || !adverb(b2p));
    // Set openings and a quotation after the participle are exempt, whatever words follow.
    const bool c5 = !opening_quote_second(B1) &&
                    !m(B0, "наречен|наречена|наречено|наречени|наричан|наричана|наричано|наричани"_cp) &&
                    !(w.nB == 3 && (m(B1, "хиляди пъти"_cp) || m(B1, "този|предния|предишния ден"_cp))) &&
                    !any(B1, {"един до друг"_cp, "една до друга"_cp, "едно до друго"_cp});
    bad_an = c1 && c2 && c3 && c4 && c5;
  }
  const bool bad_verb =
      w.nB > 1 &&
      (TypeVerb_NO_PRICH_Only(w.b1w.c_str()) == 1 ||
       one_of(w.b1w, {"беше"_cp, "бе"_cp, "са"_cp, "сме"_cp, "сте"_cp, "бяха"_cp, "бяхме"_cp, "бяхте"_cp, "били"_cp,
                      "биха"_cp, "бихме"_cp, "бихте"_cp, "ли"_cp})) &&
      !opening_quote_second(B1);
  // Phrases without a finding are logged too, so the log shows the joins as well as the refusals.
  write_review(w, skip, bad_an, bad_verb);
  return !skip && !bad_an && !bad_verb;
}

// True lets the caller join: the first word of A does not match the relative word. When w.first is
// set, no comparison is made and the result is true.
bool koito_fails(const Window& w, const std::string& relative) {
  return w.first || koito_ANAT_match(w.a0w.c_str(), relative.c_str()) == 0;
}

void rule_G5(Window& w) {
  if (!w.short1) return;
  // 1. A relative clause.
  if ((is_koito(w.b0w) && !(w.nB > 3 && m(w.B0, "каквото и да|д'а е"_cp))) || eq(w.b0w, "щом"_cp) ||
      (eq(w.b0w, "което"_cp) && n13(w.alast))) {
    if (koito_fails(w, w.b0w)) return w.join();
  }
  // 2. A preposition and a relative word.
  if (w.nB > 1 && in_comma1(w.b0w) && (is_koito(w.b1w) || (eq(w.b1w, "което"_cp) && n13(w.alast)))) {
    if (koito_fails(w, w.b1w)) return w.join();
  }
  // 3. Purpose and time clauses.
  if ((m(w.B0, "с надеждата XXX д'а|да"_cp) && w.nB >= 5) ||
      (w.nB >= 4 && any(w.B0, {"следствие на който|която|които|чийто|чиято|чието|чиито"_cp, "с надеждата д'а|да"_cp,
                               "без|б`ез|преди дори|даже да|д'а|д-да"_cp,
                               "дори|даже без|б`ез|преди да|д'а|д-да"_cp})) ||
      (w.nB >= 3 && any(w.B0, {"за|преди|без|б`ез да|д'а|д-да"_cp, "след като"_cp})))
    return w.join();
  // 4. A participle phrase after its noun.
  const bool pp = w.nB > 1 && noun_ANAT_match(w.alast.c_str(), w.b0w.c_str()) == 1 &&
                  (TypeVerbANAT_NECHLENUVANO(w.a0w.c_str()) != TypeVerbANAT_NECHLENUVANO(w.b0w.c_str()) ||
                   in_buda(w.a0w) || w.g == 2);
  // Reached only when no earlier part has joined. participle_checks also writes to the logs, so it
  // stays behind pp; called without that test it would log phrases that are no candidates.
  if (pp && participle_checks(w)) w.join();
}

void rule_G6(Window& w) {
  bool pe = false;
  for (const TextToken* t = w.B0; t < w.B0 + w.nB; ++t) {
    // A kept mark ends the search for a verb form, but not on the first token: B0 itself is
    // examined whatever its mark.
    if (t != w.B0 && mark_of(t) == kMarkKept) break;
    if (TypeVerbEIKI(window_word(t).c_str()) != 0) {
      pe = true;
      break;
    }
  }
  if (m(w.B0, "откакто|откак"_cp) && w.sA < 10) return w.join();
  if ((eq(w.b0w, "като"_cp) || (pe && !eq(w.a0w, "се"_cp))) && w.sA < 16) return w.join();
  // With sA 9 the total does not matter; with sA 12 the pair joins only up to sAB 41; with sA 16
  // it does not join here.
  if (m(w.B0, "докато|доколкото"_cp) && (w.sA < 10 || (w.sA <= 15 && w.sAB <= 41))) w.join();
}

}  // namespace

void rule_G1(Window& w) {
  // Both limits are inclusive: sAB 49 with nAB 24 may still join.
  if (w.joined() || w.sAB > 49 || w.nAB > 24) return;
  if ((eq(w.b0w, "когато"_cp) && m(w.Alast, "път|винаги|времето"_cp)) ||
      (w.nB > 2 && m(w.B0, "без|б`ез да|д'а|д-да"_cp) && w.short1))
    w.join();
}

void rule_G2(Window& w) {
  if (w.joined()) return;
  if (eq(w.b0w, "отколкото"_cp)) {
    // The comparative may stand anywhere in clause A: "по-добре" is caught by the first prefix,
    // "повече" by the second. Without one, "отколкото" does not join.
    if (some_word_of_a(w, [](const TextToken* t) { return begins_with(t->word, "по-"_cp) || begins_with(t->word, "пов"_cp); }))
      w.join();
  } else if (eq(w.b0w, "колкото"_cp)) {
    if (some_word_of_a(w, [](const TextToken* t) { return begins_with(t->word, "тол"_cp); })) w.join();
  } else if (eq(w.b0w, "че"_cp)) {
    const bool t = some_word_of_a(w, [](const TextToken* tok) {
      const std::string word = window_word(tok);
      // "тъй като" is a conjunction of its own and does not point forward to "че", so "тъй" counts
      // only when another word follows. On the last word of A that following word is the "че" of
      // B0.
      if (one_of(word, {"тъй"_cp})) return !eq(window_word(tok + 1), "като"_cp);
      return one_of(word, {"така"_cp, "толкова"_cp, "такъв"_cp, "такава"_cp, "такова"_cp, "такива"_cp});
    });
    if (t) {
      // When A holds a pointing word such as "така", only a short A joins, and the looser limits
      // of the other branch are not tried.
      if (w.sA <= 11 && w.nA <= 5 && w.nAB <= 19) w.join();
    } else if (w.sAB <= 35 || (w.sA <= 20 && w.nA <= 15 && w.sAB <= 40) || (w.sA <= 9 && w.nA <= 5 && w.sAB <= 49)) {
      // The longer the pair, the shorter A must be: sAB 38 joins with sA 18 and nA 10, while sAB
      // 45 needs sA of at most 9 and nA of at most 5.
      w.join();
    }
  }
}

void rule_G3(Window& w) {
  if (w.joined() || !w.first) return;
  // Clause A must consist of exactly "нищо" or "нищо друго"; a longer clause ending in these words
  // does not count.
  const bool nishto = (w.nA == 1 && eq(w.a0w, "нищо"_cp)) ||
                      (w.nA == 2 && eq(w.a0w, "нищо"_cp) && eq(w.a1w, "друго"_cp));
  if (!nishto) return;
  if (eq(w.b0w, "което"_cp) || (w.nB >= 2 && eq(w.b1w, "което"_cp) && in_comma1(w.b0w)) || eq(w.b0w, "освен"_cp))
    w.join();
}

void rule_G4(Window& w) {
  if (w.joined()) return;
  const std::string& a = w.alast;
  // The rule looks for a break directly after a conjunction. "затова" counts only as the whole
  // clause; "пък" counts alone, or after a word outside the short list.
  const bool conjunction =
      one_of(a, {"и"_cp, "или"_cp, "но"_cp, "ако"_cp, "защото"_cp, "щото"_cp, "понеже"_cp, "щом"_cp, "като"_cp,
                 "което"_cp}) ||
      is_koito(a) || (eq(a, "затова"_cp) && w.nA == 1) || (eq(a, "пък"_cp) && w.nA == 1) ||
      (eq(a, "пък"_cp) && w.nA >= 2 && !one_of(w.apre, {"какво"_cp, "к’во"_cp, "нищо"_cp, "няма"_cp}));
  if (!conjunction) return;
  // With g 6, n 1 and 2 join one break, n 3 goes to the length test below, and from n 4 on nothing
  // is done.
  if (w.n < w.g - 3) {
    w.join();
  } else if (w.g == w.n + 3) {
    // Both breaks are joined only if all three clauses together stay within 49; otherwise the
    // first break alone is joined.
    if (w.sA + w.sB + w.sC <= 49)
      w.join_both();
    else
      w.join();
  }
}

void rule_G5_G6(Window& w) {
  if (w.joined() || w.g <= 1) return;
  // w.last is tested first, so C0 is read only when the window has a following clause. The
  // distance from sen_floorR keeps the look two tokens back from passing the floor.
  const bool entry = (w.last || (eq(w.alast, w.c0w) && !without_stress_ne(w.alast)) || eq(w.C0->word, "иначе"_cp)) &&
                     !(w.B0 - sen_floorR > 1 && eq(window_word(w.B0 - 2), "и"_cp) && one_of(w.alast, {"така"_cp, "тъй"_cp})) &&
                     !(w.nA == 1 && eq(w.b0w, "ако"_cp));
  if (!entry) return;
  rule_G5(w);
  // rule_G6 is a second chance with its own length limits, tried only when rule_G5 left the break
  // open.
  if (!w.joined()) rule_G6(w);
}

void rule_G7(Window& w) {
  if (w.joined()) return;
  const bool entry = (w.g == 3 && w.first) ||
                     (w.g == w.n + 3 && ((w.nC >= 3 && any(w.C0, {"за|преди да|д'а|д-да"_cp, "след като"_cp})) ||
                                         (w.nC >= 2 && m(w.C0, "доколкото"_cp))));
  // The tests below read clause C, so a window without one must leave here even if its position
  // fits.
  if (!entry || !w.has_c) return;
  const int sABC = w.sA + w.sB + w.sC;
  // A total of 31 passes for any C; 35 passes only when C opens with a word of the fixed sum list;
  // 40 does not pass.
  if (!(sABC < 32 || (sABC <= 39 && in_sum(w.c0w)))) return;
  if (w.sB > 10 || eq(w.alast, w.c0w) || eq(w.blast, w.c0w) || m(w.C0, kNotAfterC)) return;
  const std::string_view r8 = "нещо|нещото|всичко|нищо|онова|това|първото|второто|третото|единственото|най-малкото"_cp;
  if (((is_koito(w.b0w) && !(w.nB > 3 && m(w.B0, "каквото и да|д'а е"_cp))) ||
       (eq(w.b0w, "което"_cp) && m(w.Alast, r8))) &&
      koito_fails(w, w.b0w))
    return w.join_both();
  // With a preposition in front, the relative word is second in B, so the agreement test takes
  // b1w.
  if (w.nB > 1 && in_comma1(w.b0w) && (is_koito(w.b1w) || (eq(w.b1w, "което"_cp) && m(w.Alast, r8))) &&
      koito_fails(w, w.b1w))
    return w.join_both();
  if (w.nB > 2 && m(w.B0, "следствие на който|която|които|чийто|чиято|чието|чиито"_cp)) w.join_both();
}

void rule_G8(Window& w) {
  if (w.joined()) return;
  // Clause A is refused when it comes after a spaced dash (0x97 in 1251), when it is too long, or
  // when its last word is repeated at the start of B.
  if (!w.two || !w.short1 || w.sA > 15 || std::strcmp(w.A0->separator ? w.A0->separator : "", " \x97 ") == 0 ||
      eq(w.alast, w.b0w) || m(w.B0, kNotAfterC))
    return;
  const std::string_view kPast = "като|откакто|откак|докато|доколкото"_cp;
  const std::string_view kDa = "за|преди|без|б`ез да|д'а|д-да"_cp;
  const std::string_view kDori1 = "без|б`ез|преди дори|даже да|д'а|д-да"_cp;
  const std::string_view kDori2 = "дори|даже без|б`ез|преди да|д'а|д-да"_cp;
  // Most tests ask for more words than their pattern has, so something of the clause remains: a
  // two-word pattern needs nA above 2 at A0 and above 3 at A1. Looking from the second word is
  // allowed only with w.k.
  const bool join =
      (w.nA > 1 && is_koito(w.a0w)) || any(w.A0, {"колкото"_cp, kPast}) ||
      (w.nA > 2 && w.k &&
       any(w.A1, {"каквото|каквато|какъвто|каквито|к’вото|к’вато|к’ъвто|к’вито|к'вото|к'вато|к'ъвто|к'вито"_cp,
                  "когато|колкото"_cp, kPast})) ||
      (w.nA > 2 && any(w.A0, {kDa, "след като"_cp})) ||
      (w.nA > 3 && any(w.A0, {"с надеждата д'а|да"_cp, kDori1, kDori2})) ||
      (w.nA > 3 && w.k && any(w.A1, {kDa, "след като"_cp})) || (w.nA > 4 && w.k && any(w.A1, {kDori1, kDori2})) ||
      some_word_of_a(w, [](const TextToken* t) { return TypeVerbEIKI(window_word(t).c_str()) != 0; });
  if (join) w.join();
}

void rule_G9(Window& w) {
  if (w.joined() || !w.two || !w.short2) return;
  // The word counts follow the scheme of rule_G8, with one more word required when the pattern
  // starts at A1.
  if ((w.nA > 1 && m(w.A0, "ако|понеже|щом"_cp)) || (w.nA > 2 && w.k && m(w.A1, "ако|понеже|щом"_cp)) ||
      (w.nA > 2 && m(w.A0, "тъй като|както"_cp)) || (w.nA > 3 && w.k && m(w.A1, "тъй като|както"_cp)))
    w.join();
}

void rule_G10(Window& w) {
  if (w.joined()) return;
  const bool entry = w.two || (w.g == 3 && w.has_c && eq(w.alast, w.c0w) && !without_stress_ne(w.alast));
  if (!entry) return;
  // A lone word before "ако" is kept apart, as in rule_G5_G6. "тъй като" also needs a word count,
  // since it takes two tokens.
  if (is_mezhdumetie(w.alast.c_str()) == 0 && !m(w.Alast - 1, "и така|тъй"_cp) && !(w.nA == 1 && eq(w.b0w, "ако"_cp)) &&
      w.short2 && (m(w.B0, "защото|щото|задето|ако|понеже"_cp) || (w.nB > 1 && m(w.B0, "тъй като|както"_cp))))
    w.join();
}

}  // namespace wb::joining
