// The list step's verdicts kept per word while a suggestion memo's era
// lasts: a text's known words are judged once, not at every run.
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "base/live_settings.h"
#include "foundation/list_stamp.h"
#include "foundation/list_store.h"
#include "foundation/flat_string_map.h"
#include "foundation/text_ref.h"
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

// An outcome as kept: its text in the era's texts, its flags in bits, the
// rank as a text handle (40 bytes an entry with the map's own, where the
// outcome with a string of its own took 88).
struct Stored {
  uint32_t text_at;  // in Kept::texts, `len` bytes when it has a text
  int32_t len;       // kMiss: no list holds the word
  uint32_t cap;
  COLORREF colour;
  TextRef rank;
  uint8_t flags;
};
static_assert(sizeof(Stored) == 24);
constexpr int32_t kMiss = -1;
enum Flag : uint8_t {
  kFinished = 1,
  kRanked = 2,
  kKnown = 4,
  kUserListed = 8,
  kDialect = 16,
  kRisk = 32,
  kSynonym = 64,
  kText = 128,  // `len` bytes at text_at are its own
};

struct Kept {
  uint64_t era = 0;
  uint64_t used = 0;  // when last asked
  Inputs inputs;
  FlatStringMap<Stored> outcomes;  // by word
  std::string texts;               // the outcomes' texts, one after another
  void clear() {
    outcomes.clear();
    std::string().swap(texts);
  }
};
constexpr size_t kKeptMax = size_t(1) << 18;  // past it, they start again
constexpr size_t kTextsMax = size_t(1) << 24;  // likewise their texts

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
    k->clear();
    k->era = era;
    k->inputs.take();
  }
  k->used = ++s.clock;
  return k;
}

}  // namespace

KeptList kept_list_outcome(std::string_view word, size_t cap, ListOutcome& outcome, const char** text) {
  Kept* k = current();
  if (!k) return KeptList::none;
  const Stored* s = k->outcomes.find(word);
  if (s && s->len == kMiss) return KeptList::miss;
  if (!s || s->cap != cap) return KeptList::none;
  ++stores().given;
  outcome.len = s->len;
  outcome.finished = s->flags & kFinished;
  outcome.colour = s->colour;
  outcome.known = (s->flags & kKnown) ? 1 : 0;
  outcome.user_listed = (s->flags & kUserListed) ? 1 : 0;
  outcome.ranked = s->flags & kRanked;
  outcome.rank = outcome.ranked ? s->rank.get() : nullptr;
  outcome.found_dialect = (s->flags & kDialect) ? 1 : 0;
  outcome.found_risk = (s->flags & kRisk) ? 1 : 0;
  outcome.found_synonym = (s->flags & kSynonym) ? 1 : 0;
  *text = k->texts.data() + s->text_at;
  return KeptList::outcome;
}

void keep_list_miss(std::string_view word) {
  Kept* k = current();
  if (!k) return;
  if (k->outcomes.size() >= kKeptMax) k->clear();
  k->outcomes.insert_or_assign(word, Stored{0, kMiss, 0, 0, nullptr, 0});
}

void keep_list_outcome(std::string_view word, size_t cap, const ListOutcome& o, std::string_view text) {
  Kept* k = current();
  if (!k) return;
  // The flags are kept as bits: only outcomes of ones and zeros are kept.
  const auto bit = [](uint8_t v, Flag f) { return v == 1 ? f : 0; };
  for (uint8_t v : {o.known, o.user_listed, o.found_dialect, o.found_risk, o.found_synonym})
    if (v > 1) return;
  if (cap > UINT32_MAX || o.len < 0 || (!text.empty() && text.size() != size_t(o.len))) return;
  Stored s{0, o.len, uint32_t(cap), o.colour, o.ranked ? o.rank : nullptr, 0};
  s.flags = uint8_t((o.finished ? kFinished : 0) | (o.ranked ? kRanked : 0) | bit(o.known, kKnown) |
                    bit(o.user_listed, kUserListed) | bit(o.found_dialect, kDialect) | bit(o.found_risk, kRisk) |
                    bit(o.found_synonym, kSynonym) | (text.empty() ? 0 : kText));
  // A word kept again (at another room) writes over its old text when the
  // new one fits there.
  const Stored* was = k->outcomes.find(word);
  if (was && (was->flags & kText) && text.size() <= size_t(was->len)) {
    s.text_at = was->text_at;
    if (!text.empty()) std::memcpy(k->texts.data() + s.text_at, text.data(), text.size());
  } else {
    if (k->outcomes.size() >= kKeptMax || k->texts.size() + text.size() > kTextsMax) k->clear();
    s.text_at = uint32_t(k->texts.size());
    k->texts.append(text);
  }
  k->outcomes.insert_or_assign(word, s);
}

}  // namespace wb::verdict_detail

namespace wb {
uint64_t kept_list_verdicts_given() { return verdict_detail::stores().given; }
}  // namespace wb
