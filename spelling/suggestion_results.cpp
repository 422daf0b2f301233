#include "spelling/suggestion_results.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace wb {

char spelling_sh[kSuggestionTextSize];
char spelling_long[kSuggestionTextSize];
int gl_suggest_ct = 0;
uint8_t false_positive = 0;

namespace {

// Fill lengths of put_suggestion; re-measured when someone else emptied or
// overwrote a text since its last append.
size_t sh_len = 0;
size_t long_len = 0;
bool refused = false;

size_t checked_len(const char* text, size_t len) {
  if (len < kSuggestionTextSize && text[len] == 0 && (len == 0 || text[0] != 0)) return len;
  return strnlen(text, kSuggestionTextSize - 1);
}

// Room for `sep` (when the text is not empty) and `part` plus the terminator.
bool fits(size_t len, std::string_view sep, std::string_view part) {
  return len + (len ? sep.size() : 0) + part.size() < kSuggestionTextSize;
}

void append(char* text, size_t& len, std::string_view sep, std::string_view part) {
  if (len) {
    std::memcpy(text + len, sep.data(), sep.size());
    len += sep.size();
  }
  std::memcpy(text + len, part.data(), part.size());
  len += part.size();
  text[len] = 0;
}

}  // namespace

void clear_suggestion_results() {
  spelling_sh[0] = '\0';
  spelling_long[0] = '\0';
  gl_suggest_ct = 0;
  false_positive = 0;
  sh_len = long_len = 0;
  refused = false;
}

bool put_suggestion(std::optional<std::string_view> short_item,
                    std::optional<std::string_view> long_entry) {
  if (refused) return false;
  sh_len = checked_len(spelling_sh, sh_len);
  long_len = checked_len(spelling_long, long_len);
  static constexpr std::string_view kBar = " | ";
  static constexpr std::string_view kBlank = " ";
  if ((short_item && !fits(sh_len, kBar, *short_item)) ||
      (long_entry && !fits(long_len, kBlank, *long_entry))) {
    refused = true;
    return false;
  }
  if (short_item) append(spelling_sh, sh_len, kBar, *short_item);
  if (long_entry) append(spelling_long, long_len, kBlank, *long_entry);
  ++gl_suggest_ct;
  return true;
}

bool suggestion_results_full() { return refused; }

int cmp_lar(const void* a, const void* b) {
  const auto* x = static_cast<const SuggestionCandidate*>(a);
  const auto* y = static_cast<const SuggestionCandidate*>(b);
  return x->score > y->score ? 1 : -1;
}

int cmp_lar_corpus(const void* a, const void* b) {
  const auto* x = static_cast<const SuggestionCandidate*>(a);
  const auto* y = static_cast<const SuggestionCandidate*>(b);
  return y->score > x->score ? 1 : -1;
}

bool ResultText::append(std::string_view piece, size_t reserve) {
  if (!fits(piece.size(), reserve)) return false;
  std::memcpy(buf_ + len_, piece.data(), piece.size());
  len_ += piece.size();
  buf_[len_] = '\0';
  return true;
}

void ResultText::drop_back(size_t n) {
  len_ -= std::min(n, len_);
  if (cap_) buf_[len_] = '\0';
}

// ------------------------------------------------------------------ memo

namespace {

struct Kept {
  std::string sh, lg;
  int count = 0;
  uint8_t false_positive = 0;
  bool refused = false;
  uint64_t used = 0;  // the scope that last asked for it
  size_t bytes = 0;
};

struct Memo {
  int depth = 0;
  size_t bytes = 0;
  size_t scope_bytes = 0;  // of the results the newest scope has used
  uint64_t hits = 0;
  uint64_t scope = 0;     // bumped by every scope's start
  uint64_t swept = 0;     // the scope of the last sweep
  uint64_t outer = 0;     // bumped by every outermost scope's start
  uint64_t era = 0;       // the outermost scope's number
  std::unordered_map<std::string, Kept> results;
};

// A memo that is full drops the results no request of the newest scope
// has used (a scope held over many runs keeps what the latest run asks
// for), once per scope.
void drop_unused(Memo& m) {
  m.swept = m.scope;
  for (auto it = m.results.begin(); it != m.results.end();) {
    if (it->second.used == m.scope) {
      ++it;
      continue;
    }
    m.bytes -= it->second.bytes;
    it = m.results.erase(it);
  }
}

void sweep(Memo& m) {
  if (m.swept != m.scope) drop_unused(m);
}

// Never destroyed: a memo scope held by another static (the main window's
// kept runs) may end after this file's statics are gone.
Memo& memo() {
  static Memo* const m = new Memo;
  return *m;
}

// Moved by every scope's start and end and every setting aside: see
// suggestion_memo_tick. Only grows.
uint64_t g_tick = 0;

// The memos set aside, the latest last.
std::vector<Memo>& set_aside() {
  static auto* const v = new std::vector<Memo>;
  return *v;
}

}  // namespace

SuggestionMemo::SuggestionMemo() {
  ++g_tick;
  if (memo().depth++ == 0) memo().era = ++memo().outer;
  ++memo().scope;
  memo().scope_bytes = 0;
}

SuggestionMemoAside::SuggestionMemoAside() {
  ++g_tick;
  Memo& m = memo();
  set_aside().push_back(std::move(m));
  Memo fresh;
  fresh.hits = set_aside().back().hits;
  fresh.scope = fresh.swept = set_aside().back().scope;
  fresh.outer = set_aside().back().outer;
  m = std::move(fresh);
}

SuggestionMemoAside::~SuggestionMemoAside() {
  ++g_tick;
  Memo& m = memo();
  Memo back = std::move(set_aside().back());
  set_aside().pop_back();
  back.hits = m.hits;
  back.outer = m.outer;
  if (m.scope > back.scope) {
    // No result of the memo that comes back was used under the new number.
    back.scope = m.scope;
    back.scope_bytes = 0;
  }
  m = std::move(back);
}

SuggestionMemo::~SuggestionMemo() {
  ++g_tick;
  Memo& m = memo();
  if (--m.depth > 0) return;
  m.results = {};
  m.bytes = m.scope_bytes = 0;
}

bool suggestion_memo_active() { return memo().depth > 0; }

uint64_t suggestion_memo_era() { return memo().depth > 0 ? memo().era : 0; }

bool suggestion_memo_held() { return memo().depth > 1; }

uint64_t suggestion_memo_tick() { return g_tick; }

bool recall_suggestions(const std::string& key) {
  Memo& m = memo();
  if (m.depth == 0) return false;
  auto it = m.results.find(key);
  if (it == m.results.end()) return false;
  Kept& k = it->second;
  if (k.used != m.scope) m.scope_bytes += k.bytes;
  k.used = m.scope;
  std::memcpy(spelling_sh, k.sh.c_str(), k.sh.size() + 1);
  std::memcpy(spelling_long, k.lg.c_str(), k.lg.size() + 1);
  sh_len = k.sh.size();
  long_len = k.lg.size();
  gl_suggest_ct = k.count;
  false_positive = k.false_positive;
  refused = k.refused;
  ++m.hits;
  return true;
}

void remember_suggestions(std::string key) {
  Memo& m = memo();
  if (m.depth == 0) return;
  Kept k{std::string(spelling_sh, strnlen(spelling_sh, kSuggestionTextSize - 1)),
         std::string(spelling_long, strnlen(spelling_long, kSuggestionTextSize - 1)), gl_suggest_ct,
         false_positive, refused, m.scope, 0};
  const size_t bytes = key.size() + k.sh.size() + k.lg.size() + sizeof(Kept) + 32;
  k.bytes = bytes;
  if (m.bytes + bytes > kSuggestionMemoBytes) sweep(m);
  if (m.bytes + bytes > kSuggestionMemoBytes) return;
  if (m.results.emplace(std::move(key), std::move(k)).second) {
    m.bytes += bytes;
    m.scope_bytes += bytes;
  }
}

void drop_unused_suggestions() {
  Memo& m = memo();
  if (m.depth > 0 && m.bytes - std::min(m.bytes, m.scope_bytes) > kSuggestionMemoUnusedBytes) drop_unused(m);
}

size_t suggestion_memo_entries() { return memo().results.size(); }
size_t suggestion_memo_bytes() { return memo().bytes; }
uint64_t suggestion_memo_hits() { return memo().hits; }

}  // namespace wb
