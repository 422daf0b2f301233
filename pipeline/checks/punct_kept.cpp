#include "pipeline/checks/punct_kept.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/live_settings.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "foundation/token_bounds.h"
#include "morphology/word_forms.h"
#include "pipeline/checks/check_words.h"
#include "text/text_hash.h"
#include "pipeline/reports/reports_after.h"
#include "spelling/suggestion_results.h"

namespace wb {

namespace {

// Every row of b_glob, by its place.
struct AllRows {
  int rows[list_tables::kBCount];
};
constexpr AllRows kAllRows = [] {
  AllRows r{};
  for (int i = 0; i < list_tables::kBCount; ++i) r.rows[i] = i;
  return r;
}();

template <class T>
void add(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// What the checks read besides the tokens, the fixed tables and the word
// forms: every setting, the block's own switches and whether it marks the
// source pane (the pane itself may be another copy at every run).
std::string inputs_now(const PunctuationPass& p) {
  std::string s;
  s.reserve(256);
#define WB_KEPT_SETTING(KEY) add(s, gl_##KEY);
  WB_LIVE_SETTINGS(WB_KEPT_SETTING, WB_KEPT_SETTING)
#undef WB_KEPT_SETTING
  add(s, gl_fg_subtitle);
  add(s, gl_fg_sfb);
  add(s, gl_fg_bulg_cut);
  add(s, bgmul_ct);
  add(s, OP ? OP[opt_row::LOAD_BG].int_value : -1);
  add(s, p.colouring());
  add(s, owning_token_table(p.run.first_token).kind);
  // How the separator patterns see the text's start: frame numbers, a
  // time line.
  add(s, p.size() >= 2 && p.separator(0) == "{" && p.separator(1) == "}{");
  add(s, p.size() >= 3 && punct::has(p.separator(2), "-->"));
  return s;
}

// A paragraph's findings by the check's place in the block, and which
// checks have run on it and found anything (bit = place).
struct Found {
  std::vector<KeptFindings> by_check;
  uint64_t filled = 0, with_items = 0;
};

// A paragraph key's hash.
struct KeyHash {
  size_t operator()(const std::string& key) const { return size_t(text_hash(key)); }
};

// A kept paragraph's findings and the block run that last met its key.
struct Entry {
  Found found;
  uint64_t run = 0;
};

struct Store {
  uint64_t era = 0;
  uint64_t used = 0;
  std::string inputs;
  RowsSeen<size_t(list_tables::kBCount)> rows;
  // A number for each token's bytes (its word as stored, its separator,
  // whether the word reads otherwise) met in this era: the keys hold the
  // numbers, so a key is made without copying its window's bytes.
  std::unordered_map<std::string, int32_t, punct::ShortTextHash, std::equal_to<>> ids;
  std::unordered_map<std::string, Entry, KeyHash> by_key;
  // The last run's tokens: each one's bytes as numbered (ends[i] is where
  // token i's end in `bytes`) and its number. A run compares its tokens
  // with these from the text's start and from its end: only the tokens in
  // between (those an edit changed) are looked up.
  struct LastTokens {
    std::string bytes;
    std::vector<uint32_t> ends;
    std::vector<int32_t> ids;
    std::vector<int32_t> steps;  // a token's offset less the one before
  } last;
  // The last run's paragraphs and the entries they left kept (null: none).
  // A paragraph whose window holds only tokens the edit left, at the
  // text's start or its end, has the key of the one in the same place
  // then: it takes that entry without making its key.
  struct LastParagraph {
    long first = 0, end = 0;
    Entry* entry = nullptr;
  };
  std::vector<LastParagraph> paragraphs;
  void clear() {
    by_key = {};
    ids = {};
    last = {};
    paragraphs = {};
  }
};

struct Paragraph {
  long first = 0, end = 0;  // tokens [first, end)
  long base = 0;            // offset of the first word
  bool keep = false;
  std::string key;
  Found* found = nullptr;  // the store's entry, or own
  Entry* entry = nullptr;  // the store's entry, when its key was met
  Found own;
};

// Past these, a text's paragraphs are not kept.
constexpr size_t kKeptParagraphsMax = size_t(1) << 13;
constexpr size_t kKeptBytesMax = size_t(1) << 26;
// Past this many token numbers, the era's numbers and keys start again.
constexpr size_t kTokenIdsMax = size_t(1) << 18;

struct State {
  // Two eras' stores: a run from scratch beside the runs that share a memo
  // (SuggestionMemoAside) has an era of its own, and leaves theirs alone.
  std::array<Store, 2> eras;
  uint64_t clock = 0;
  KeptCounts counts;
  // The block run now.
  Store* store = nullptr;
  std::vector<Paragraph> paragraphs;
  // By paragraph: the checks that found anything there (a copy of its
  // Found::with_items, read by every check without visiting the paragraph).
  std::vector<uint64_t> with_items;
  // The paragraphs where some check that runs by paragraph in this run has
  // not run yet (the new ones, mostly), in text order.
  std::vector<uint32_t> unfilled;
  // By check: the other paragraphs where it found anything, in text order.
  std::vector<std::vector<uint32_t>> with_check;
  std::vector<int32_t> token_ids;  // by token of the run
  std::vector<uint8_t> cut;        // the token's word or separator is cut
  std::string bytes;               // the bytes of the tokens being numbered
};

State& state() {
  static State* const s = new State;  // outlives every static memo scope
  return *s;
}

Store* store_now(const PunctuationPass& p) {
  // Kept only for runs that share a memo: a lone run's era ends with it.
  const uint64_t era = suggestion_memo_era();
  if (era == 0 || !suggestion_memo_held()) return nullptr;
  State& s = state();
  Store* k = &s.eras[0];
  for (Store& e : s.eras)
    if (e.era == era || (k->era != era && e.used < k->used)) k = &e;
  std::string inputs = inputs_now(p);
  const int(&rows)[list_tables::kBCount] = kAllRows.rows;
  if (k->era != era || k->inputs != inputs || !k->rows.same(rows)) {
    k->clear();
    k->era = era;
    k->inputs = std::move(inputs);
    k->rows.take(rows);
  }
  k->used = ++s.clock;
  return k;
}

// A token's bytes as numbered: its word as stored (the pronoun ѝ as и),
// its separator, and whether the word reads otherwise.
char token_flag(const PunctuationPass& p, long i) { return p.word(i).data() == p.token(i).word ? '\1' : '\2'; }
void append_token(const PunctuationPass& p, long i, std::string& b) {
  const TextToken& t = p.token(i);
  const std::string_view word = p.word(i), separator = p.separator(i);
  b.append(t.word ? t.word : "", word.size()).push_back('\0');
  b.append(separator).push_back(token_flag(p, i));
}
int32_t offset_step(const PunctuationPass& p, long i) { return i > 0 ? int32_t(p.offset(i) - p.offset(i - 1)) : 0; }
bool same_token(const PunctuationPass& p, long i, const Store::LastTokens& last, long j) {
  if (last.steps[size_t(j)] != offset_step(p, i)) return false;
  const TextToken& t = p.token(i);
  const std::string_view word = p.word(i), separator = p.separator(i);
  const uint32_t from = j > 0 ? last.ends[size_t(j - 1)] : 0, length = last.ends[size_t(j)] - from;
  if (length != word.size() + separator.size() + 2) return false;
  const char* b = last.bytes.data() + from;
  return std::memcmp(b, t.word ? t.word : "", word.size()) == 0 && b[word.size()] == '\0' &&
         std::memcmp(b + word.size() + 1, separator.data(), separator.size()) == 0 &&
         b[length - 1] == token_flag(p, i);
}

// How many tokens the run shares with the last one at the text's start
// and at its end (bytes and steps between their offsets), and how many
// tokens the last run had.
struct SameTokens {
  long start = 0, end = 0, last_size = 0;
};

// Numbers the run's tokens by their bytes.
SameTokens number_tokens(const PunctuationPass& p, State& s) {
  Store& k = *s.store;
  if (k.ids.size() > kTokenIdsMax) k.clear();
  const long n = p.size();
  s.token_ids.resize(size_t(n));
  s.cut.resize(size_t(n));
  for (long i = 0; i < n; ++i) {
    // A cut word or separator: its marks depend on the whole table.
    s.cut[size_t(i)] =
        long(p.word(i).size()) >= kTokenTextMax - 1 || long(p.separator(i).size()) >= kTokenTextMax - 1;
  }
  // The tokens as at the last run: at the start, then at the end.
  Store::LastTokens& last = k.last;
  const long m = long(last.ends.size());
  long same_start = 0, same_end = 0;
  while (same_start < std::min(n, m) && same_token(p, same_start, last, same_start)) ++same_start;
  while (same_end < std::min(n, m) - same_start && same_token(p, n - 1 - same_end, last, m - 1 - same_end))
    ++same_end;
  for (long i = 0; i < same_start; ++i) s.token_ids[size_t(i)] = last.ids[size_t(i)];
  for (long e = 0; e < same_end; ++e) s.token_ids[size_t(n - 1 - e)] = last.ids[size_t(m - 1 - e)];
  // The others by their bytes.
  std::string& middle = s.bytes;
  middle.clear();
  std::vector<uint32_t> middle_ends;
  for (long i = same_start; i < n - same_end; ++i) {
    const size_t from = middle.size();
    append_token(p, i, middle);
    middle_ends.push_back(uint32_t(middle.size()));
    const std::string_view b(middle.data() + from, middle.size() - from);
    auto at = k.ids.find(b);
    if (at == k.ids.end()) at = k.ids.emplace(std::string(b), int32_t(k.ids.size())).first;
    s.token_ids[size_t(i)] = at->second;
  }
  // This run's tokens for the next: the same start in place, the new
  // middle, the same end moved after it.
  const uint32_t start_end = same_start > 0 ? last.ends[size_t(same_start - 1)] : 0;
  uint32_t end_from = uint32_t(last.bytes.size());
  if (same_end > 0) end_from = m - same_end > 0 ? last.ends[size_t(m - same_end - 1)] : 0;
  last.bytes.replace(start_end, end_from - start_end, middle);
  const long tail_at = long(start_end + middle.size()) - long(end_from);
  std::vector<uint32_t> ends(static_cast<size_t>(n), 0);
  std::copy(last.ends.begin(), last.ends.begin() + same_start, ends.begin());
  for (size_t e = 0; e < middle_ends.size(); ++e) ends[size_t(same_start) + e] = start_end + middle_ends[e];
  for (long e = 0; e < same_end; ++e)
    ends[size_t(n - 1 - e)] = uint32_t(long(last.ends[size_t(m - 1 - e)]) + tail_at);
  last.ends = std::move(ends);
  last.ids.assign(s.token_ids.begin(), s.token_ids.end());
  last.steps.resize(size_t(n));
  for (long i = 0; i < n; ++i) last.steps[size_t(i)] = offset_step(p, i);
  return {same_start, same_end, m};
}

// The window of a paragraph's key: tokens [from, to).
long window_from(long first) { return std::max(0L, first - kKeptWindow); }
long window_to(long end, long size) { return std::min(size, end + kKeptWindow); }
size_t key_size(long from, long to) { return 2 * sizeof(long) + size_t(to - from) * 2 * sizeof(int32_t); }

// The last run's paragraph whose key is the paragraph's (k-th of this
// run's), known without making the key: its window lies in the tokens
// both runs share at the text's start or at its end, cut by the text's
// ends the same way. Null: none is known so.
const Store::LastParagraph* same_key_then(const State& s, const Store& k, const SameTokens& same, long n,
                                          size_t at) {
  const Paragraph& g = s.paragraphs[at];
  const long from = window_from(g.first), to = window_to(g.end, n);
  const std::vector<Store::LastParagraph>& then = k.paragraphs;
  const Store::LastParagraph* l = nullptr;
  long shift = 0;  // this run's token index less the last run's
  if (to <= same.start && to == window_to(g.end, same.last_size)) {
    if (at < then.size()) l = &then[at];
  } else if (from >= n - same.end) {
    shift = n - same.last_size;
    if (window_from(g.first - shift) != from - shift) return nullptr;
    const size_t from_end = s.paragraphs.size() - at;
    if (from_end <= then.size()) l = &then[then.size() - from_end];
  }
  if (!l || l->first != g.first - shift || l->end != g.end - shift) return nullptr;
  return l;
}

// The numbers of the paragraph's tokens and those of the window around
// it, the offsets from its first word, and how far the table reaches on
// each side.
void make_key(const PunctuationPass& p, const State& s, Paragraph& g) {
  const long from = window_from(g.first), to = window_to(g.end, p.size());
  std::string& key = g.key;
  const long sides[2] = {g.first - from, to - g.end};
  constexpr size_t kRecord = 2 * sizeof(int32_t);
  // Sized once and written in place: one append per token cost more than
  // the records.
  key.resize(sizeof sides + size_t(to - from) * kRecord);
  char* at = key.data();
  std::memcpy(at, sides, sizeof sides);
  at += sizeof sides;
  g.keep = true;
  for (long i = from; i < to; ++i, at += kRecord) {
    if (s.cut[size_t(i)]) g.keep = false;
    const int32_t record[2] = {s.token_ids[size_t(i)], int32_t(p.offset(i) - g.base)};
    std::memcpy(at, record, kRecord);
  }
}

}  // namespace

bool begin_kept_run(PunctuationPass& pass) {
  State& s = state();
  s.paragraphs.clear();
  s.store = store_now(pass);
  // A run with nothing to keep (a batch run, a run from scratch) runs
  // every check over the whole text: it writes the same.
  if (!s.store) return false;
  const long n = pass.size();
  for (long i = 0; i < n && s.paragraphs.size() <= kKeptParagraphsMax; ++i) {
    if (i > 0 && !punct::line_break(pass.separator(i))) {
      s.paragraphs.back().end = i + 1;
      continue;
    }
    Paragraph g;
    g.first = i;
    g.end = i + 1;
    g.base = pass.offset(i);
    s.paragraphs.push_back(std::move(g));
  }
  // Each paragraph holds a record for every check: a text of too many
  // paragraphs runs whole (and keeps no room for them).
  if (s.paragraphs.size() > kKeptParagraphsMax) {
    std::vector<Paragraph>().swap(s.paragraphs);
    s.store->by_key.clear();
    s.store->paragraphs.clear();
    s.store = nullptr;
    return false;
  }
  const SameTokens same = number_tokens(pass, s);
  size_t bytes = 0;
  const uint64_t run = s.store->used;
  for (size_t at = 0; at < s.paragraphs.size(); ++at) {
    Paragraph& g = s.paragraphs[at];
    bytes += key_size(window_from(g.first), window_to(g.end, n));
    if (const Store::LastParagraph* l = same_key_then(s, *s.store, same, n, at);
        l && l->entry && l->entry->run != run) {
      g.keep = true;
      l->entry->run = run;
      g.entry = l->entry;
      g.found = &l->entry->found;
      continue;
    }
    make_key(pass, s, g);
    bytes += g.key.size();
    if (g.keep) {
      // Found in place (a key met twice in one text runs afresh the second time).
      const auto at = s.store->by_key.find(g.key);
      if (at != s.store->by_key.end() && at->second.run != run) {
        at->second.run = run;
        g.entry = &at->second;
        g.found = &at->second.found;
        continue;
      }
    }
    g.own.by_check.resize(punctuation_checks().size());
    g.found = &g.own;
  }
  if (bytes > kKeptBytesMax)
    for (Paragraph& g : s.paragraphs) g.keep = false;
  // The checks that run by paragraph now (as punctuation_block decides).
  uint64_t by_paragraph = 0;
  const std::span<const PunctuationCheck> checks = punctuation_checks();
  for (size_t slot = 0; slot < checks.size(); ++slot) {
    const PunctuationCheck& c = checks[slot];
    if ((!c.enabled || c.enabled(pass)) && c.by_paragraph && c.by_paragraph(pass)) by_paragraph |= uint64_t(1) << slot;
  }
  s.with_items.resize(s.paragraphs.size());
  s.unfilled.clear();
  s.with_check.resize(checks.size());
  for (std::vector<uint32_t>& list : s.with_check) list.clear();
  for (size_t k = 0; k < s.paragraphs.size(); ++k) {
    const Found& f = *s.paragraphs[k].found;
    s.with_items[k] = f.with_items;
    if ((f.filled & by_paragraph) != by_paragraph) {
      s.unfilled.push_back(uint32_t(k));
      continue;
    }
    for (uint64_t bits = f.with_items & by_paragraph; bits != 0; bits &= bits - 1)
      s.with_check[size_t(std::countr_zero(bits))].push_back(uint32_t(k));
  }
  return true;
}

void end_kept_run(PunctuationPass&) {
  State& s = state();
  if (s.store) {
    // This text's paragraphs alone: the entries met stay where they are,
    // the new ones go in, the others go.
    std::unordered_map<std::string, Entry, KeyHash>& kept = s.store->by_key;
    const uint64_t run = s.store->used;
    size_t met = 0;
    std::vector<Store::LastParagraph>& then = s.store->paragraphs;
    then.resize(s.paragraphs.size());
    for (size_t k = 0; k < s.paragraphs.size(); ++k) {
      Paragraph& g = s.paragraphs[k];
      then[k] = {g.first, g.end, nullptr};
      if (g.entry) {
        if (g.keep) {
          ++met;
          then[k].entry = g.entry;
        } else {
          g.entry->run = 0;
        }
        continue;
      }
      if (!g.keep) continue;
      const auto [at, fresh] = kept.try_emplace(std::move(g.key));
      if (!fresh && at->second.run == run) continue;  // a key met twice
      at->second.found = std::move(g.own);
      at->second.run = run;
      then[k].entry = &at->second;
      ++met;
    }
    // Only entries met in this run stay: those `then` points to.
    if (met != kept.size()) std::erase_if(kept, [run](const auto& e) { return e.second.run != run; });
  }
  s.paragraphs.clear();
  s.store = nullptr;
}

namespace {

// The check run (by `run_on`) on each paragraph it has not run on, its
// findings kept; returns how many paragraphs it ran on.
template <class RunOn>
size_t fill_paragraphs(State& s, size_t slot, RunOn run_on) {
  const uint64_t bit = uint64_t(1) << slot;
  size_t fresh = 0;
  for (const uint32_t k : s.unfilled) {
    Paragraph& g = s.paragraphs[k];
    if (g.found->filled & bit) continue;
    ++fresh;
    KeptFindings& f = g.found->by_check[slot];
    f = KeptFindings{};
    run_on(g, f);
    g.found->filled |= bit;
    if (!f.keep) g.keep = false;
    if (!f.items.empty()) g.found->with_items |= bit;
    else g.found->with_items &= ~bit;
    s.with_items[k] = g.found->with_items;
  }
  return fresh;
}

// The paragraphs with findings, in text order: those where every check
// had run when the block began, and the others.
std::vector<uint32_t> paragraphs_with_findings(const State& s, size_t slot) {
  const uint64_t bit = uint64_t(1) << slot;
  std::vector<uint32_t> fresh_found;
  for (const uint32_t k : s.unfilled)
    if (s.with_items[k] & bit) fresh_found.push_back(k);
  const std::vector<uint32_t>& settled = s.with_check[slot];
  std::vector<uint32_t> found(settled.size() + fresh_found.size());
  std::merge(settled.begin(), settled.end(), fresh_found.begin(), fresh_found.end(), found.begin());
  return found;
}

// The findings loop by loop, each loop's over the paragraphs in order:
// the items sorted by loop (a stable count sort), so that a check of many
// loops does not visit every paragraph in each.
struct LoopOrder {
  struct Ref {
    uint32_t n, i;  // the paragraph (in `found`) and its item
  };
  std::vector<uint32_t> starts;  // each loop's first ref, and the end
  std::vector<Ref> refs;
};

LoopOrder order_by_loop(const State& s, size_t slot, const std::vector<uint32_t>& found) {
  uint16_t loops = 0;
  for (const uint32_t k : found) {
    const KeptFindings& f = s.paragraphs[k].found->by_check[slot];
    loops = std::max(loops, uint16_t(f.items.back().loop + 1));
  }
  LoopOrder o;
  o.starts.assign(size_t(loops) + 1, 0);
  for (const size_t k : found)
    for (const KeptFindings::Item& item : s.paragraphs[k].found->by_check[slot].items) ++o.starts[item.loop + 1u];
  for (size_t l = 1; l < o.starts.size(); ++l) o.starts[l] += o.starts[l - 1];
  o.refs.resize(o.starts.back());
  std::vector<uint32_t> at(o.starts.begin(), o.starts.end() - 1);
  for (uint32_t n = 0; n < found.size(); ++n) {
    const std::vector<KeptFindings::Item>& items = s.paragraphs[found[n]].found->by_check[slot].items;
    for (uint32_t i = 0; i < items.size(); ++i) o.refs[at[items[i].loop]++] = {n, i};
  }
  return o;
}

// The kept findings given back to the pass, loop by loop; the counted
// list's finds, in text order, into `entries`.
void replay(const State& s, PunctuationPass& pass, size_t slot, const std::vector<uint32_t>& found,
            const LoopOrder& o, std::vector<std::string_view>& entries) {
  std::optional<FindingSection> open;
  const KeptFindings::Section* open_section = nullptr;
  for (size_t loop = 0; loop + 1 < o.starts.size(); ++loop) {
    unsigned count = 0;  // a counted section's count over the paragraphs
    const KeptFindings::Item* counted = nullptr;
    const KeptFindings::Section* counted_section = nullptr;
    for (uint32_t r = o.starts[loop]; r < o.starts[loop + 1u]; ++r) {
      const Paragraph& g = s.paragraphs[found[o.refs[r].n]];
      const KeptFindings& f = g.found->by_check[slot];
      const KeptFindings::Item& item = f.items[o.refs[r].i];
      switch (item.kind) {
        case KeptFindings::Kind::line: {
          const KeptFindings::Section& sec = f.sections[item.section];
          if (!open_section || open_section->ordinal != sec.ordinal || open_section->heading != sec.heading) {
            open.reset();
            open.emplace(pass, sec.heading, sec.heading_breaks, sec.closing_breaks);
          }
          open_section = &sec;
          if (item.breaks.empty())
            open->line(item.context, item.suggestion, item.at, item.first_colour, item.second_colour);
          else
            open->line_with_breaks(item.context, item.suggestion, item.breaks, item.first_colour,
                                   item.second_colour);
          break;
        }
        case KeptFindings::Kind::mark:
          pass.mark(g.base + item.at, item.length, item.underline, item.first_colour);
          break;
        case KeptFindings::Kind::cut:
          pass.note_cut(item.at);
          break;
        case KeptFindings::Kind::count:
          count += unsigned(item.at);
          counted = &item;
          counted_section = &f.sections[item.section];
          break;
        case KeptFindings::Kind::entry:
          entries.push_back(item.context);
          break;
      }
    }
    if (counted) {
      open.reset();
      open_section = nullptr;
      pass.counted(counted_section->heading, count, counted->first_colour, counted->context, counted->suggestion);
    }
  }
}

}  // namespace

void run_by_paragraph(PunctuationPass& pass, const PunctuationCheck& check, size_t slot) {
  State& s = state();
  const size_t fresh = fill_paragraphs(s, slot, [&](const Paragraph& g, KeptFindings& f) {
    pass.from_ = g.first;
    pass.to_ = g.end;
    pass.base_ = g.base;
    pass.loop_ = 0;
    pass.capture_ = &f;
    check.run(pass);
    pass.capture_ = nullptr;
    pass.from_ = 0;
    pass.to_ = pass.size();
  });
  s.counts.fresh += fresh;
  s.counts.replayed += s.paragraphs.size() - fresh;
  const std::vector<uint32_t> found = paragraphs_with_findings(s, slot);
  std::vector<std::string_view> entries;  // the counted list's finds, in text order
  replay(s, pass, slot, found, order_by_loop(s, slot, found), entries);
  if (entries.empty()) return;
  // The list after the check's loops: the check over no tokens, its list
  // fed with the finds.
  pass.from_ = pass.to_ = 0;
  pass.feed_ = &entries;
  check.run(pass);
  pass.feed_ = nullptr;
  pass.from_ = 0;
  pass.to_ = pass.size();
}

KeptCounts kept_counts() {
  KeptCounts c = state().counts;
  for (const Store& e : state().eras) c.held += e.by_key.size();
  return c;
}

void reset_kept_findings() {
  State& s = state();
  for (Store& e : s.eras) e = Store{};
  s.clock = 0;
  s.counts = {};
  s.paragraphs.clear();
  s.store = nullptr;
}

}  // namespace wb
