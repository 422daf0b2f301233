/*
 * Turns comma breaks between clauses into kept commas, pass after pass, until a pass joins
 * nothing. join_clauses collects the break tokens of each sentence, decide_sentence walks them in
 * order, make_window measures the clauses around one break, and decide runs the rules on that
 * window. The rules write straight into the marks through pointers held in the window, so the mark
 * storage must not move during the passes. A joined comma is no longer a break in the next pass,
 * where its two clauses are seen as one.
 */
#include "devtools/export/clause_joining.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "devtools/export/clause_window.h"
#include "devtools/export/phrase_marks.h"
#include "devtools/word_class_tests.h"
#include "foundation/char_classes.h"
#include "foundation/list_store.h"
#include "morphology/context_patterns.h"
#include "platform/message_box.h"
#include "stress/context_stress.h"
#include "stress/stress_marks.h"
#include "text/cp1251.h"

namespace wb {

namespace joining {

// The extern declaration in the header gives this const object external linkage; without it the
// rule files could not link to it.
const TextToken kEmptyToken{"", "", 0};

bool eq(std::string_view word, std::string_view literal) { return cp1251::icmp(word, literal) == 0; }

bool m(const TextToken* t, std::string_view pattern) { return t != nullptr && iz2(t, pattern.data()) == 1; }

bool is_koito(std::string_view word) {
  if (word.empty()) return false;
  // The table is filled on first use, so callers need no set-up call.
  if (gl_fixed_koito.empty()) init_fixed_koito();
  for (const char* k : gl_fixed_koito)
    if (cp1251::icmp(k, word) == 0) return true;
  return false;
}

bool in_comma1(std::string_view word) {
  static const int row = list_tables::b_list_row("b_bulgarian_comma1");
  if (word.empty()) return false;
  // The copy supplies the terminating null, which a string_view does not promise.
  return find_in_b(row, std::string(word).c_str()) != nullptr;
}

std::string window_word(const TextToken* t) {
  std::string out;
  if (t == nullptr || t->word == nullptr) return out;
  // The limit of 127 counts kept characters only; stress marks and apostrophes are dropped before
  // they count, so "т'е" gives "те".
  for (const char* c = t->word; *c != 0 && out.size() < 127; ++c)
    if (*c != '`' && *c != '\'') out += *c;
  return out;
}

}  // namespace joining

namespace {

using joining::Window;

// The end is exclusive: the token that carries a break counts towards the clause it opens.
int syllables(const TextToken* from, const TextToken* end) {
  int s = 0;
  for (const TextToken* t = from; t < end; ++t) s += get_ct_stress(t->word);
  return s;
}

const TextToken* at(const TextToken* first, long i, long count) {
  // Stops A1, A2, B1 and B2 from running into the next clause: with two words in A, A1 is real and
  // A2 is the empty token.
  return i < count ? first + i : &joining::kEmptyToken;
}

// ", " or a closing quote, ", " with exactly one blank.
bool comma_gate_separator(const char* s) {
  if (s == nullptr) return false;
  if (ascii_right_quote.has(s[0])) ++s;
  return s[0] == ',' && ascii_space.has(s[1]) && s[2] == 0;
}

bool connective(const TextToken* a0) {
  using joining::m;
  return m(a0, "и|но|а|'а|ала|ама|ами|дори|даже|едва|нали|само|пък|па|та|значи|сиреч|просто|навярно|именно|"
               "обикновено"_cp) ||
         m(a0, "вероятно|естествено|тоест|т.е.|още|винаги|невинаги|всякога|невсякога|нито|предимно|практически|"
               "главно|защото|щото|затова|затуй"_cp) ||
         m(a0, "единствено|май|сякаш|тъй|така|тъкмо|точно|то|уж|чак|че"_cp);
}

// Needs n + 1 < bounds.size(), as the last bound is the sentence end, which is also the next
// sentence's first token. For a sentence starting at token 10 with bounds 14, 17 and 21, n = 0
// gives nA = 4, nB = 3, nC = 4; n = 1 gives nA = 3, nB = 4 and no C.
Window make_window(const std::vector<const TextToken*>& bounds, const TextToken* sentence_start, int n,
                   bool interjection_start, int pass, const JoinLogs& logs) {
  Window w;
  w.pass = pass;
  w.logs = &logs;
  w.n = n;
  w.g = int(bounds.size());
  const TextToken* a0 = n == 0 ? sentence_start : bounds[size_t(n - 1)];
  const TextToken* b0 = bounds[size_t(n)];
  const TextToken* c0 = bounds[size_t(n + 1)];
  w.has_c = n + 2 < w.g;
  const TextToken* c_end = w.has_c ? bounds[size_t(n + 2)] : c0;
  w.nA = b0 - a0;
  w.nB = c0 - b0;
  w.nC = w.has_c ? c_end - c0 : 0;
  w.nAB = w.nA + w.nB;
  w.A0 = a0;
  w.A1 = at(a0, 1, w.nA);
  w.A2 = at(a0, 2, w.nA);
  w.Alast = b0 - 1;
  w.B0 = b0;
  w.B1 = at(b0, 1, w.nB);
  w.B2 = at(b0, 2, w.nB);
  w.C0 = w.has_c ? c0 : &joining::kEmptyToken;
  w.a0w = joining::window_word(w.A0);
  w.a1w = joining::window_word(w.A1);
  w.b0w = joining::window_word(w.B0);
  w.b1w = joining::window_word(w.B1);
  w.b2w = joining::window_word(w.B2);
  w.c0w = joining::window_word(w.C0);
  w.alast = joining::window_word(w.Alast);
  w.apre = w.nA >= 2 ? joining::window_word(w.Alast - 1) : std::string();
  w.blast = joining::window_word(c0 - 1);
  w.sA = syllables(a0, b0);
  w.sB = syllables(b0, c0);
  w.sC = w.has_c ? syllables(c0, c_end) : 0;
  w.sAB = w.sA + w.sB;
  w.j1 = &mark_of(b0);
  // Null when B runs to the sentence end, so join_both cannot overwrite the mark that closes the
  // sentence.
  w.j2 = n + 1 < w.g - 1 ? &mark_of(c0) : nullptr;
  w.last = w.g == n + 2;
  w.first = n == 0;
  // True when the sentence has a single comma break, not counting one that only cuts off a
  // one-word interjection at its start.
  w.two = (w.g == 2 && n == 0) || (w.g == 3 && n == 1 && interjection_start);
  w.k = connective(a0);
  const int sA = w.sA, sB = w.sB, sAB = w.sAB;
  const long nA = w.nA, nB = w.nB, nAB = w.nAB;
  // short2 is the tighter test and implies short1. With sA = 20, nA = 15 and sAB = 40, short1
  // holds through its second case, while short2 fails.
  w.short1 = sAB < 36 || (sA <= 20 && nA <= 15 && sAB < 41) || (sA <= 9 && nA <= 6 && sAB < 50) ||
             (sB <= 9 && nB <= 6 && sAB <= 40);
  w.short2 = (sAB <= 25 && nAB < 16) || (sA <= 15 && nA <= 15 && sAB <= 24 && nAB < 20) ||
             (sA <= 9 && nA <= 6 && sAB < 50) || (sB <= 9 && nB <= 6 && sAB <= 34);
  return w;
}

// The rules of one break, in their order.
void decide(Window& w) {
  using namespace joining;
  // Runs before the separator test, so it alone can join a break that is not a plain comma and
  // blank. The early returns below leave such a join in place.
  rule_L1(w);
  if (!comma_gate_separator(w.B0->separator)) return;
  if (w.nA == 1 && eq(w.alast, "звездичка"_cp)) return;
  if (w.nA == 2 && eq(w.alast, "звездички"_cp)) return;
  if (eq(w.a0w, w.b0w)) return;
  // A may contain commas joined in earlier passes. If B opens with the same word as one of those
  // inner clauses, the break stays. A0 is left out because the line above has compared it.
  for (const TextToken* t = w.Alast; t > w.A0; --t)
    if (mark_of(t) == kMarkKept && cp1251::icmp(t->word, w.B0->word) == 0) return;
  w.x = is_mezhdumetie(w.alast.c_str()) == 1 &&
        !(eq(w.alast, "благодаря"_cp) && eq(w.b0w, "че"_cp));
  rule_L2(w);
  rule_G1(w);
  // Only this group is bound by the length limits and by x; L2, G1 and L4 run without them.
  if (!w.joined() && w.sAB <= 49 && w.nAB <= 24 && !w.x) {
    rule_L3(w);
    rule_G2(w);
    rule_G3(w);
    rule_G4(w);
    rule_G5_G6(w);
    rule_G7(w);
    rule_G8(w);
    rule_G9(w);
    rule_G10(w);
  }
  rule_L4(w);
}

// Decides the breaks of one sentence; true when a break was joined.
bool decide_sentence(const std::vector<const TextToken*>& bounds, const TextToken* sentence_start, int pass,
                     const JoinLogs& logs) {
  const int g = int(bounds.size());
  const bool interjection_start =
      g > 0 && bounds[0] == sentence_start + 1 && is_mezhdumetie(sentence_start->word) == 1;
  bool changed = false;
  for (int n = 0; n < g - 1; ++n) {
    Window w = make_window(bounds, sentence_start, n, interjection_start, pass, logs);
    decide(w);
    if (!w.joined()) continue;
    const int at = n;
    // A separator with a break code must stay a break, so the join is taken back and does not
    // count as a change.
    if (has_break_code(w.B0->separator)) {
      *w.j1 = kMarkClause;
    } else {
      changed = true;
      // Skips the next break, whose clause A has just grown; the next pass measures it afresh.
      // After a join at n = 0 the loop goes on at 2, or at 3 if the second break was joined too.
      ++n;
    }
    if (w.j2 != nullptr && *w.j2 == kMarkKept) {
      if (has_break_code(bounds[size_t(at + 1)]->separator))
        *w.j2 = kMarkClause;
      else
        ++n;
    }
  }
  return changed;
}

}  // namespace

int join_clauses(const JoinLogs& logs) {
  if (sen_floorR == nullptr) return 0;
  make_room_for_marks();  // the windows keep pointers to marks
  std::vector<const TextToken*> bounds;
  bounds.reserve(64);
  const TextToken* last = text_end_token();
  // Sentences to decide in this pass, by the index of their first token. A
  // sentence that joined nothing in a pass would decide the same way in the
  // next (the rules read only its own tokens and marks), so later passes
  // look only at the sentences that changed.
  std::vector<uint8_t> open(size_t(last - sen_floorR) + 1, 1), next(open.size(), 0);
  int pass = 0;
  bool changed = true;
  while (changed) {
    ++pass;
    changed = false;
    const TextToken* sentence_start = sen_floorR;
    bounds.clear();
    // The end token is included, since its mark can close the last sentence. Sentence-end marks
    // are not changed by the decisions, so a sentence keeps the same index in open from pass to
    // pass.
    for (const TextToken* k = sen_floorR + 1; k <= last; ++k) {
      const uint8_t mark = mark_of(k);
      if (!is_phrase_break(mark)) continue;
      if (bounds.size() + 1 >= size_t(kClauseLimit)) {
        // The scan covers closed sentences too, so this box returns in every pass.
        platform::message_box(0, u"More than CLS_LIMIT clauses! The result will be broken!", u"Oops!",
                              platform::MB_OK | platform::MB_ICONERROR);
      } else {
        bounds.push_back(k);
      }
      if (mark == kMarkSentence || mark == kMarkInserted) {
        const size_t at = size_t(sentence_start - sen_floorR);
        if (open[at] && decide_sentence(bounds, sentence_start, pass, logs)) {
          changed = true;
          next[at] = 1;
        }
        sentence_start = k;
        bounds.clear();
      }
    }
    open.swap(next);
    std::fill(next.begin(), next.end(), 0);
  }
  // Counts the last pass, which joined nothing: a text with no joins gives 1.
  return pass;
}

}  // namespace wb
