// The passage search of an aligner step: the stretch, the moving Bulgarian
// window and its score, the counters and the range fitting of a test pass.
#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "corpus/aligner.h"
#include "corpus/bg_text_table.h"
#include "corpus/fixed_words.h"
#include "corpus/match_weights.h"
#include "corpus/membership.h"
#include "corpus/translation_forms.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "pipeline/run/report_list.h"
#include "platform/status_label.h"
#include "text/cp1251.h"

namespace wb {

namespace {

constexpr int kWindowSet = 0;
constexpr int kWeightSet = 4;
constexpr int kWordBuf = 128;
constexpr size_t kResultMax = 2047;
constexpr int kBBulgarianLemma = list_tables::b_list_row("b_bulgarian_lemma");
constexpr int kAvVerb = list_tables::b_list_row("b_bulgarian_lemmas_av_verb");
constexpr int kAvAdj = list_tables::b_list_row("b_bulgarian_lemmas_av_adj");

bool in_set0(const char* text) { return text && *text && find_in_set(kWindowSet, text) != nullptr; }
bool latin_or_digit(const char* w) { return ascii_latin.has(w[0]) || HasDigit(w); }

// The weight set 4 holds for the word; false when it holds none.
bool held_weight(const char* word, double& weight) {
  // Set 4 stores weights as whole hundredths, so a count of 125 reads back as 1.25. When the word
  // is absent, weight is left untouched, and callers rely on that to keep their default.
  const TokenCounter* e = find_in_set(kWeightSet, word);
  if (!e) return false;
  weight = double(e->count) / 100.0;
  return true;
}

const char* value_in_b(int row, const char* key) {
  const WordPair* e = find_in_b(row, key);
  // An entry whose value is missing or empty counts as no entry, so callers test only for null.
  return e && e->value && *e->value ? e->value : nullptr;
}

BgMatch matched(const char* form, double weight) {
  BgMatch m;
  // The form is cut to kAlignFormMax bytes, and search_stretch compares these cut forms when it
  // looks for repeats.
  m.form.assign(form, std::min(std::strlen(form), kAlignFormMax));
  m.weight = weight;
  return m;
}

long round_half_away(double v) { return long(std::lround(v)); }

}  // namespace

// The steps run in order and the first candidate found in set 0 wins; an empty form in the result
// means no match. k carries the latest candidate from step to step, so a lemma stays in play until
// a later step replaces it. w keeps a comparative prefix while s is the word without it, and each
// step chooses between them.
BgMatch match_bg_word(const char* w, bool alt) {
  if (!w || !*w) return {};
  // 1: a Latin name or a number, as it stands.
  if (latin_or_digit(w) && in_set0(w)) return matched(w, 1.0);
  // 2: the forms of "съм" and "бъда" never match.
  if (in_fixed(FixedList::kFixedSum, w) || in_fixed(FixedList::kFixedBuda, w)) return {};
  // 3: a forced lemma.
  double weight = 1.0;
  std::string k = w;
  if (const char* v = value_in_b(kBBulgarianLemma, w)) {
    k = v;
    if (in_set0(v)) {
      // A forced lemma takes the weight held for the word itself, or 1.0 when set 4 has none.
      held_weight(w, weight);
      return matched(v, weight);
    }
  }
  // 4: the weight of the word without a comparative prefix.
  const char* s = strip_comparative(w);
  // The weight is computed only for a word that set 4 lacks, so alt has no effect on a word with a
  // held weight.
  if (!held_weight(s, weight)) weight = alt ? increase_match_alt(s) : increase_match(s);
  // 5: the candidate itself.
  if (in_set0(k.c_str()) && (!latin_or_digit(k.c_str()) || in_fixed(FixedList::kFixed03, w)))
    return matched(k.c_str(), weight);
  // 6: a forced text.
  if (const FixedPair* f = find_fixed(FixedPairs::kForcedBg, w)) {
    const std::string v(f->value);
    if (in_set0(v.c_str())) return matched(v.c_str(), weight);
  }
  char lemma[kWordBuf], form[kWordBuf];
  // 7: a noun's lemma (or, with strict nouns, the form of the same number).
  if (const int t = TypeHasAscii(w, ascii_noun); t != -1) {
    // Emptied first, so that a call that writes nothing leaves an empty string, which in_set0
    // refuses.
    lemma[0] = 0;
    GetBgLemma(w, t, lemma);
    if (!gl_CORPUS_STRICT_NOUN) {
      k = lemma;
    } else {
      AgreementInfo info;
      if (GetNounInfo(&info, t, w)) {
        const bool masc = info.gender == 0, fem_neu = info.gender == 1 || info.gender == 2;
        // The lemma stands unless one of the two gender and suf pairs below asks for another form.
        // If GetNounInfo fails or the result is empty, k keeps its earlier candidate.
        std::string given = lemma;
        if (masc && info.suf == 4) {
          GetBgForm(lemma, t, 3, form);
          given = form;
        } else if (fem_neu && info.suf == 3) {
          GetBgForm(lemma, t, 2, form);
          given = form;
        }
        if (!given.empty()) k = given;
      }
    }
    if (in_set0(k.c_str())) return matched(k.c_str(), weight);
  }
  // 8: the lemma lists of participles and verbal adjectives.
  const char* v = value_in_b(kAvVerb, w);
  // The second list is asked only when the first has no value for the word.
  if (!v) v = value_in_b(kAvAdj, w);
  if (v) {
    k = v;
    if (in_set0(v)) {
      double w8 = weight;
      held_weight(s, w8);
      return matched(v, w8);
    }
  }
  // 9: an adjective's lemma.
  if (const int t = TypeHasAscii(s, ascii_adj); t != -1) {
    if (cp1251::icmp(s, "ми"_cp.data()) == 0) {
      k = s;
    } else {
      lemma[0] = 0;
      GetBgLemma(s, t, lemma);
      k = lemma;
    }
    if (in_set0(k.c_str())) return matched(k.c_str(), weight);
  }
  // 10: an adverb as it stands.
  if (TypeHas(s, kTypeAdverb188) && in_set0(s)) return matched(s, weight);
  // 11, 12: verb lemmas.
  for (const TypeFlagTable* table : {&ascii_verb_az, &ascii_verb_da}) {
    if (const int t = TypeHasAscii(w, *table); t != -1) {
      lemma[0] = 0;
      GetBgLemma(w, t, lemma);
      k = lemma;
      if (in_set0(k.c_str())) return matched(k.c_str(), weight);
    }
  }
  // 13: the lemma of the first analysis.
  if (GetBgLemma(w, -1, lemma) != -1) k = lemma;
  // Without an analysis k still holds the last candidate of the steps above.
  if (in_set0(k.c_str())) return matched(k.c_str(), weight);
  return {};
}

// Sets the half-open stretch [from, to) that search_stretch walks. The first choice centres on the
// expected place: with 10000 tokens, relpos 0.25 and a range of 300, mid is 2500 and the stretch
// 2200 to 2800, or 1000 to 4000 when gl_CORPUS_ACTIVE is off. A confirmed walk then replaces it by
// a short stretch projected from an earlier best window.
void choose_stretch(AlignRun& run, bool retry) {
  const long h = gl_CORPUS_ACTIVE ? long(gl_CORPUS_RANGE) : 5L * gl_CORPUS_RANGE;
  run.mid = long(double(run.bg_count) * run.relpos);
  // The inner max keeps the upper bound at 0 for an empty text, as clamp needs its bounds in
  // order.
  run.mid = std::clamp(run.mid, 0L, std::max(0L, run.bg_count - 1));
  run.from = std::max(0L, run.mid - h);
  run.to = std::min(run.bg_count, run.mid + h);
  if (!gl_CORPUS_LIMITED) {
    run.from = 0;
    run.to = run.bg_count;
  }
  // At least 1, as it divides below. With a skip of 5 the short stretch is given up once no_nine
  // passes 36, and the one chosen above stands.
  const long skip = gl_CORPUS_SKIP_CT > 0 ? gl_CORPUS_SKIP_CT : 1;
  if (run.mode != kAlignWalk || retry || !run.confirmed || run.no_nine > 180 / skip) return;
  long shift, base, half, widen;
  if (run.test_pass) {
    // A test pass projects a single step from the previous best window, without widening.
    shift = round_half_away(run.advance);
    base = run.prev_best_start;
    half = run.prev_n;
    widen = 0;
  } else {
    // The projection covers no_nine steps plus the present one: no_nine 2 at an advance of 5.5
    // gives 16.5, rounded to 17.
    shift = round_half_away(double(run.no_nine + 1) * run.advance);
    base = run.conf_best_start;
    half = run.conf_n;
    // Integer division: a skip of 5 with no_nine 7 widens each side by 35 / 6 = 5 tokens.
    widen = long(gl_CORPUS_SKIP_CT) * run.no_nine / 6;
  }
  // The middle of the old window, moved on: base 1000, half 12 and shift 17 give 1000 + 6 + 17 =
  // 1023.
  const long centre = base + half / 2 + shift;
  const long reach = long(gl_CORPUS_FAST_RANGE) + widen;
  run.from = std::max(0L, centre - reach);
  run.to = centre + reach;
  if (run.to >= run.bg_count) run.to = run.bg_count - 1;
  // A centre far beyond the text's end would put from after to; the stretch is then empty and the
  // search loop does not run.
  if (run.to < run.from) run.to = run.from;
}

// Slides a window of n tokens over the stretch and keeps the highest-scoring position. The ring
// holds the latest matches, so a word is matched once although it can belong to n windows; the sum
// is taken afresh from the ring for each full window. The results stay in run, where count_step
// reads them.
void search_stretch(AlignRun& run, std::FILE* scores) {
  // Kept between 1 and kAlignRing: the marks array has that size, and aligner_window gives n as 0
  // for a position outside the text.
  const int n = std::clamp(run.win.n, 1, kAlignRing);
  struct Slot {
    std::string form;
    double weight = 0;
  };
  std::vector<Slot> ring(static_cast<size_t>(n));
  run.best = 0;
  run.matched = 0;
  run.ties = 0;
  run.best_marks.fill(0);
  run.best_weights.fill(0);
  bool last_was_best = false;
  int r = 0;
  std::vector<std::string> seen;  // the distinct forms of the window (b_bulgarian_custom2)
  std::array<uint8_t, kAlignRing> marks{};
  long scored = 0;  // tokens with a word seen in this attempt
  for (long b = run.from; b < run.to && b < run.bg_count; ++b) {
    const long seen_at = b - run.from;
    if (run.mode == kAlignLocate && seen_at % 100 == 0 && run.to - run.from > 500 && hBgTextLabel) {
      const long double percent = (long double)seen_at * 100 / (long double)(run.to - run.from);
      platform::set_status_text_a(
          hBgTextLabel, 0,
          strf("%.2Lf%%  %" PRIu64 " / %" PRIu64 " %.3f%% file:%ld   %ld | %ld %ld | %s", percent, uint64_t(seen_at),
               uint64_t(run.to - run.from), run.relpos, run.bg_count, run.mid, run.from, run.to,
               std::string(size_t(int64_t(percent * 4) % 40), '\x95').c_str()));
    }
    if (r == n) r = 0;
    ring[size_t(r)] = Slot{};
    const char* word = run.bg[b].word;
    if (!*word) continue;
    ++scored;
    BgMatch m = match_bg_word(word, run.alt_weights != 0);
    ring[size_t(r)] = Slot{std::move(m.form), m.weight};
    double sum = 0;  // the window ending at b; 0 while the ring fills
    // With from 100 and n 5 the first full window ends at token 104 and starts at 100.
    if (b - run.from >= n - 1) {
      seen.clear();
      marks.fill(0);
      int count = 0;
      for (int k = 0; k < n; ++k) {
        // r is the newest slot and the one after it the oldest, so k runs in text order: n 4 and r
        // 1 read slots 2, 3, 0, 1.
        const Slot& s = ring[size_t((r + 1 + k) % n)];
        if (s.form.empty()) continue;
        const bool again = std::any_of(seen.begin(), seen.end(),
                                       [&](const std::string& f) { return cp1251::icmp(f, s.form) == 0; });
        // A form that repeats in the window scores once, with the weight of its first place; case
        // is ignored.
        if (again) continue;
        seen.push_back(s.form);
        marks[size_t(k)] = 1;
        sum += s.weight;
        ++count;
      }
      // Strictly greater, so the earliest of equal windows is kept. Sums of 3, 7, 7, 7, 5, 7 keep
      // the second window with 2 ties; the last 7 does not count because the 5 broke the run.
      if (sum > run.best) {
        run.best = sum;
        run.best_start = b - (n - 1);
        run.matched = count;
        run.ties = 0;
        for (int k = 0; k < n; ++k) {
          run.best_marks[size_t(k)] = marks[size_t(k)];
          run.best_weights[size_t(k)] = ring[size_t((r + 1 + k) % n)].weight;
        }
        last_was_best = true;
      } else if (sum == run.best && sum > 0 && last_was_best) {
        ++run.ties;  // the windows right after the best that score the same
      } else {
        last_was_best = false;
      }
    }
    ++r;
    if (scores) {
      // run.result_text still holds the previous attempt's result here.
      const std::string line =
          strf("%ld. (%ld) %.1f %.1f %s\r\n", scored, seen_at, sum, run.best, run.result_text.c_str());
      std::fwrite(line.data(), 1, line.size(), scores);
      std::fflush(scores);
    }
  }
  run.pct = run.to > run.from ? 100.0 * double(run.best_start - run.from) / double(run.to - run.from) : 100.0;
  // Signed distance from the expected place to the middle of the best window: start 1030, mid 1000
  // and n 12 give 36. count_step tunes the range by it.
  run.dis = (run.best_start - run.mid) + n / 2;

  // The result text: the score, then the matched words of the passage.
  std::string text = strf("%.1f|%d/%d %s  ", run.best, run.matched, run.win.n,
                          run.en ? run.en[run.pos].word : "");
  if (run.best > 0)
    for (int k = 0; k < n && run.best_start + k < run.bg_count; ++k) {
      if (!run.best_marks[size_t(k)]) continue;
      const char* word = run.bg[run.best_start + k].word;
      const double w = run.best_weights[size_t(k)];
      // A weight is printed only when it differs from 1.
      text += w != 1.0 ? strf("%s%.1f ", word, w) : strf("%s ", word);
      if (text.size() > kResultMax) break;
    }
  if (text.size() > kResultMax) text.resize(kResultMax);
  run.result_text = std::move(text);
}

// Keeps the streaks of weak steps and, in a test pass, retunes gl_CORPUS_RANGE. A score above 9
// sets the range afresh, a middling one can only narrow it, and repeated bad steps widen it.
// Outside a test pass only the streaks and their maxima change.
void count_step(AlignRun& run, std::string* log) {
  // A quarter of a point per window token: n 14 asks for 3.5.
  const double good = run.win.n / 4.0;
  run.no_nine = run.best > 9 ? 0 : run.no_nine + 1;
  run.max_no_nine = std::max(run.max_no_nine, run.no_nine);
  run.no_good = run.best >= good ? 0 : run.no_good + 1;
  run.max_no_good = std::max(run.max_no_good, run.no_good);
  if (!run.test_pass) return;

  static constexpr char kOutcome[] = {' ', '-', '?', '+'};
  const char oc = kOutcome[std::clamp(run.outcome, 0, 3)];
  const long idx = run.pos;
  run.change = run.dis - run.prev_dis;
  auto say = [&](const std::string& line) {
    if (log) *log += line;
  };
  if (run.best > 9) {
    run.max_nine_offset = std::max(run.max_nine_offset, std::labs(run.dis));
    const long jump = run.dis - run.prev_conf_dis;
    // Compared by size, but stored with its sign.
    if (std::labs(jump) > std::labs(run.largest_jump)) {
      run.largest_jump = jump;
      run.jump_pos = idx;
      run.jump_gap = idx - run.prev_conf_pos;
    }
    run.prev_conf_dis = run.dis;
    run.prev_conf_pos = idx;
    // Logged before the range is changed below, so the line shows the old range.
    say(strf("%ld  %ld  %d  %ld (%ld %ld) %.2Lf%% %c %s\r\n", run.positions, idx, gl_CORPUS_RANGE, run.dis,
             run.change, run.prev_change, (long double)run.pct, oc, run.result_text.c_str()));
    say(strf("  range+300: %ld  9_diff: %ld  max_9_diff: %ld\r\n", std::labs(run.dis) + 300, jump,
             run.largest_jump));
    // The range becomes this step's distance plus 300, which may shrink it as well as widen it: a
    // dis of -120 gives 420.
    gl_CORPUS_RANGE = int32_t(std::labs(run.dis) + 300);
    run.widen_next = true;
  } else {
    const bool is_good = run.best >= good;
    say(strf("%ld  %ld  %d  %ld (%ld %ld) %.1f %c %.2f %s no9: %ld maxno9: %ld\r\n", run.positions, idx,
             gl_CORPUS_RANGE, run.dis, run.change, run.prev_change, run.best, is_good ? '>' : '<', good,
             is_good ? "GOOD ------------------" : "BAD ---------------------", run.no_nine, run.max_no_nine));
    // Despite the name, it is taken only when narrower than the current range: a dis of 100 gives
    // 600, which replaces 900 but not 550.
    const long wider = std::labs(run.dis) + 500;
    if (run.best > 7.5 && run.no_good == 0) {
      if (std::labs(run.change) <= 50 && wider < gl_CORPUS_RANGE) {
        gl_CORPUS_RANGE = int32_t(wider);
        say(strf("NEW 7.5 range (+500): %ld (abs(%ld) <= 50)\r\n", wider, run.change));
      }
    } else if (run.best > 6.5 && run.no_good == 0 && std::labs(run.change) <= 50 &&
               std::labs(run.prev_change) <= 50 && wider < gl_CORPUS_RANGE) {
      gl_CORPUS_RANGE = int32_t(wider);
      say(strf("NEW 6.5 range (+500): %ld (abs(%ld) <= 50 & abs(%ld) <= 50)\r\n", wider, run.change,
               run.prev_change));
    }
  }
  if (run.no_good >= 2) {
    // The sum of the two changes is the move over two steps. With dis at 0, 400 and then 30 the
    // changes are 400 and -370 and the sum is 30: the position came back, so the range stays.
    const long bounced = run.change + run.prev_change;
    if (std::labs(bounced) < 100) {
      say(strf("same range: %d (BAD:%ld)  diff:%ld  BOUNCED:%ld (<100)\r\n", gl_CORPUS_RANGE, run.no_good,
               run.change, bounced));
    } else {
      // The first widening after a score above 9 uses the double unit.
      const long unit = run.widen_next ? 50 : 25;
      const bool second = run.no_good == 2;
      const long c = std::labs(run.change);
      // The second bad step in a row widens by about twice as much as later ones, and a larger
      // change widens by more. With unit 50 the second gives 100, 199 or 400; with unit 25 a later
      // one gives 25, 49 or 100.
      const long inc = c <= 20 ? (second ? 2 * unit : unit)
                       : c <= 50 ? (second ? 4 * unit - 1 : 2 * unit - 1)
                                 : (second ? 8 * unit : 4 * unit);
      gl_CORPUS_RANGE += int32_t(inc);
      run.widen_next = false;
      say(strf("NEW range: %d (BAD:%ld + %ld)  diff:%ld  BOUNCED:%ld (>=100)\r\n", gl_CORPUS_RANGE, run.no_good,
               inc, run.change, bounced));
    }
  }
  // Stored last, since the comparisons above need the previous step's values.
  run.prev_change = run.change;
  run.prev_dis = run.dis;
}

}  // namespace wb
