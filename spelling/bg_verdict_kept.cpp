// The list step's verdicts kept per word while a suggestion memo's era
// lasts: a text's known words are judged once, not at every run.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "base/live_settings.h"
#include "foundation/list_stamp.h"
#include "foundation/list_store.h"
#include "foundation/flat_string_map.h"
#include "morphology/word_forms.h"
#include "spelling/bg_verdict_internal.h"
#include "spelling/suggestion_results.h"

namespace wb::verdict_detail {

namespace {

// What the list step reads besides the word and the fixed tables (the
// word forms, the inflection types, the character classes, which an era
// keeps): the settings and the rows, each by its place, size and stamp.
constexpr int kRows[] = {row::b_bulgarian_misspelling, row::b_bulgarian_miss_fast, row::b_bulgarian_dialect,
                         row::b_bulgarian_synonym,     row::b_bulgarian_risk,      row::b_bulgarian_custom,
                         row::b_bulgarian_new,         row::b_bulgarian};
constexpr size_t kRowCount = std::size(kRows);

struct Inputs {
  uint8_t treat_as_unknown = 0, no_risky = 0, always_suggest = 0;
  long forms = 0;
  RowsSeen<kRowCount> rows;
  // The rows were as seen while the memo's tick and the store's newest
  // stamp stay these: a write through the store shows at once, a row's
  // place or size set by hand at the next run.
  bool rows_looked = false;
  uint64_t looked_tick = 0, looked_stamp = 0;

  // Asked at every verdict: compared where they are, not copied first;
  // the rows once a run while no writer touches the store.
  bool current() {
    if (treat_as_unknown != gl_TREAT_AS_UNKNOWN || no_risky != gl_DO_NOT_SHOW_RISKY_BG_WORDS ||
        always_suggest != gl_ALLWAYS_SUGGEST || forms != bgmul_ct)
      return false;
    const uint64_t tick = suggestion_memo_tick(), stamp = last_list_stamp();
    if (rows_looked && looked_tick == tick && looked_stamp == stamp) return true;
    if (!rows.same(kRows)) return false;
    looked(tick, stamp);
    return true;
  }
  void take() {
    treat_as_unknown = gl_TREAT_AS_UNKNOWN;
    no_risky = gl_DO_NOT_SHOW_RISKY_BG_WORDS;
    always_suggest = gl_ALLWAYS_SUGGEST;
    forms = bgmul_ct;
    rows.take(kRows);
    looked(suggestion_memo_tick(), last_list_stamp());
  }
  void looked(uint64_t tick, uint64_t stamp) {
    rows_looked = true;
    looked_tick = tick;
    looked_stamp = stamp;
  }
};

struct Kept {
  uint64_t era = 0;
  uint64_t used = 0;  // when last asked
  Inputs inputs;
  FlatStringMap<std::pair<size_t, ListOutcome>> outcomes;  // by word: the room and the outcome
};
constexpr size_t kKeptMax = size_t(1) << 18;  // past it, they start again

// Two eras' stores: a run from scratch beside the runs that share a memo
// (SuggestionMemoAside) has an era of its own, and leaves theirs alone.
struct Stores {
  std::array<Kept, 2> eras;
  uint64_t clock = 0;
  uint64_t given = 0;
};

Stores& stores() {
  static Stores* const s = new Stores;  // outlives every static memo scope
  return *s;
}

// The store of the era now, emptied when the inputs changed; null when
// nothing is kept now. Outside the spelling mode a known word's text is
// its stress reading, which reads more than the lists.
Kept* current() {
  const uint64_t era = suggestion_memo_era();
  if (era == 0 || !gl_SPELLING_MODE) return nullptr;
  Stores& s = stores();
  Kept* k = &s.eras[0];
  for (Kept& e : s.eras)
    if (e.era == era || (k->era != era && e.used < k->used)) k = &e;
  if (k->era != era || !k->inputs.current()) {
    k->outcomes.clear();
    k->era = era;
    k->inputs.take();
  }
  k->used = ++s.clock;
  return k;
}

}  // namespace

const ListOutcome* kept_list_outcome(std::string_view word, size_t cap) {
  Kept* k = current();
  if (!k) return nullptr;
  const auto* kept = k->outcomes.find(word);
  if (!kept || kept->first != cap) return nullptr;
  ++stores().given;
  return &kept->second;
}

void keep_list_outcome(std::string_view word, size_t cap, ListOutcome outcome) {
  Kept* k = current();
  if (!k) return;
  if (k->outcomes.size() >= kKeptMax) k->outcomes.clear();
  k->outcomes.insert_or_assign(word, std::pair{cap, std::move(outcome)});
}

}  // namespace wb::verdict_detail

namespace wb {
uint64_t kept_list_verdicts_given() { return verdict_detail::stores().given; }
}  // namespace wb
