// The counting algorithm: buffering, section merge, compaction, finishing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake_internal.h"
#include "foundation/pane_output.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "text/cp1251.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"

namespace wb {

namespace {
size_t g_alloc_limit = 0;
}  // namespace

void set_gmake_alloc_limit(size_t bytes) { g_alloc_limit = bytes; }

namespace gmake_detail {
namespace {

constexpr size_t kTokenPoolExtra = 524288;
constexpr size_t kTokenPoolExtra4 = 65536;
constexpr size_t kSectionSpare = 1000;
constexpr int32_t kLowestCapacity = 9999;

bool is_g4(const SetRef& s) { return s.family == Family::Four; }

int64_t non_negative(int64_t v) { return v < 0 ? 0 : v; }

// Sizes as the settings give them now (read at each use).
int64_t setting_capacity(const SetRef& s) {
  return non_negative(is_g4(s) ? MAX4[s.index] : option_int(opt_row::MAX_UNIQUE_TOKENS));
}
int64_t setting_aver(const SetRef& s) {
  return non_negative(is_g4(s) ? AVER4[s.index] : option_int(opt_row::AVER_LEN));
}
int64_t setting_section(const SetRef& s) {
  return option_int(is_g4(s) ? opt_row::TOKENS_IN_SECTION4 : opt_row::TOKENS_IN_SECTION);
}
int64_t setting_maxlen(const SetRef& s) {
  return non_negative(option_int(is_g4(s) ? opt_row::MAX_TOKEN_LENGTH4 : opt_row::MAX_TOKEN_LENGTH));
}

// What the set may use now: the settings, never more than it holds; a set
// that has grown uses all it holds.
size_t capacity(const SetRef& s) {
  if (s.mem.grown) return s.mem.g_cap;
  return size_t(std::min<int64_t>(setting_capacity(s), int64_t(s.mem.g_cap)));
}
size_t section_size(const SetRef& s) {
  int64_t n = std::clamp<int64_t>(setting_section(s), 1, int64_t(s.mem.tok_cap));
  return size_t(n);
}
int64_t pool_limit(const SetRef& s) {
  int64_t room = int64_t(s.mem.malg_size);
  if (!s.mem.grown) room = std::min<int64_t>(setting_aver(s) * int64_t(capacity(s)), room);
  return room - setting_maxlen(s) - 1000;
}

size_t entries(const SetRef& s) { return size_t(s.g_nd - s.g_floor); }
size_t buffered(const SetRef& s) { return size_t(s.tok_nd - s.tok_floor); }

template <class T>
platform::LargeArray<T> try_alloc(uint64_t n) {
  if (n > (uint64_t(1) << 40) / sizeof(T)) return {};
  uint64_t bytes = n * sizeof(T);
  if (g_alloc_limit != 0 && bytes > g_alloc_limit) return {};
  // Every table of a set fills from the front.
  return platform::LargeArray<T>::zeroed(size_t(n ? n : 1), platform::LargeUse::in_order);
}

template <class T>
platform::LargeArray<T> alloc_or_exit(uint64_t n) {
  auto p = try_alloc<T>(n);
  if (!p) mallocexit();
  return p;
}

[[noreturn]] void overflow_exit(const SetRef& s) {
  char text[512];
  if (is_g4(s)) {
    uint32_t room = uint32_t(s.malg_limit - int64_t(s.malg_offset));
    std::snprintf(text, sizeof text,
                  "\r\n(SHORT 4 only!) The available tokens excede the number specified by the "
                  "\"Max unique tokens 4\" option (%d: %u) (malg_offset4 to malg_limit4 = %u)\r\n"
                  "Please increase \"Max unique tokens\" and start again\r\n",
                  s.index, unsigned(capacity(s)), room);
  } else {
    std::snprintf(text, sizeof text,
                  "\r\nThe available tokens excede the number specified by the \"Max unique tokens\" "
                  "option (%u)\r\nPlease increase \"Max unique tokens\" and start again\r\n",
                  unsigned(capacity(s)));
  }
  platform::raise_fatal_a(0, text, platform::kOopsTitle, 1);
}

// Maintainer log line of g_to_g4, written before it compacts.
void log_big_array(const SetRef& s) {
  if (!is_maintainer_mode() || hBig == 0 || hBigReBot == nullptr) return;
  int slot = s.index;
  long double perc = MAX4[slot] != 0 ? (long double)bigarray_base4[slot] * 100 / MAX4[slot] : 0;
  unsigned saved = g_nd_save4[slot] ? unsigned(g_nd_save4[slot] - g_floor4[slot]) : 0;
  char line[256];
  std::snprintf(line, sizeof line,
                "BIG ARRAY %d, loop %u, old perc %.2Lf%%, old base: %u, %u < %u (g - g_floor4) < "
                "MAX_UNIQUE_TOKENS4\r\n",
                slot, ++g_loop4[slot], perc, bigarray_base4[slot], saved, unsigned(MAX4[slot]));
  WordbenchShowMessage(hBigReBot, line, 0);
  unfreeze2();
}

bool byte_less(const char* a, const char* b) { return std::strcmp(a, b) < 0; }

uint32_t add_counts(uint32_t a, uint32_t b) { return b > UINT32_MAX - a ? UINT32_MAX : a + b; }

// Copies a text into the entry pool and appends an entry; false when the
// pool cannot hold it.
bool append_entry(const SetRef& s, std::string_view text, uint32_t count) {
  const size_t len = text.size();
  if (s.malg_offset + len + 1 > s.mem.malg_size) return false;
  char* copy = s.malg + s.malg_offset;
  if (len != 0) std::memcpy(copy, text.data(), len);
  copy[len] = '\0';
  s.malg_offset += len + 1;
  s.g_nd->text = copy;
  s.g_nd->count = count;
  ++s.g_nd;
  return true;
}

// Makes room that compaction could not: at least twice the entries and the
// pool, and room for `entries_more` entries and `bytes_more` text bytes
// beyond those in use. The texts move to the new pool and the entries with
// them. False when the memory cannot be had (the set is then unchanged).
bool grow(const SetRef& s, size_t entries_more, size_t bytes_more) {
  Storage& m = s.mem;
  const uint64_t cap = std::max<uint64_t>(2 * uint64_t(m.g_cap), uint64_t(entries(s)) + entries_more + 1);
  const uint64_t headroom = uint64_t(setting_maxlen(s)) + 1001;  // what pool_limit keeps back
  const uint64_t pool =
      std::max<uint64_t>(2 * uint64_t(m.malg_size), uint64_t(s.malg_offset) + bytes_more) + headroom;
  auto g = try_alloc<TokenCounter>(cap);
  auto malg = try_alloc<char>(pool);
  if (!g || !malg) return false;
  if (s.malg_offset) std::memcpy(malg.get(), s.malg, s.malg_offset);
  const size_t n = entries(s);
  for (size_t i = 0; i < n; ++i) g[i] = {malg.get() + (s.g_floor[i].text - s.malg), s.g_floor[i].count};
  if (is_g4(s) && g_nd_save4[s.index]) g_nd_save4[s.index] = g.get() + (g_nd_save4[s.index] - s.g_floor);
  m.g = std::move(g);
  m.g_cap = size_t(cap);
  m.malg = std::move(malg);
  m.malg_size = size_t(pool);
  m.grown = true;
  s.g_floor = m.g.get();
  s.g_nd = s.g_floor + n;
  s.malg = m.malg.get();
  s.malg_limit = pool_limit(s);
  return true;
}

// One pass over the sorted buffer; false on overflow.
bool merge_pass(const SetRef& s) {
  const size_t cap = capacity(s);
  s.malg_limit = pool_limit(s);
  TokenCounter* last = nullptr;
  for (char** t = s.tok_floor; t != s.tok_nd; ++t) {
    if (last && std::strcmp(last->text, *t) == 0) {
      last->count = add_counts(last->count, 1);
      continue;
    }
    if (entries(s) + 1 > cap) return false;
    if (!append_entry(s, *t, 1)) return false;
    last = s.g_nd - 1;
    if (int64_t(s.malg_offset) > s.malg_limit) return false;
  }
  return true;
}

bool refused(const PutFilter& f, std::string_view token) {
  return int64_t(token.size()) > f.max_len || (f.drop_digits_only && is_digits_only(token));
}

}  // namespace

void create(const SetRef& s) {
  if (s.mem.created()) {
    reset(s);
    return;
  }
  s.tok_loop = s.tok_loop_save = 0;
  Storage& m = s.mem;
  const uint64_t section = uint64_t(std::max<int64_t>(setting_section(s), 1));
  const uint64_t aver = uint64_t(setting_aver(s));
  m.tok_cap = size_t(section + kSectionSpare);
  m.tok = alloc_or_exit<char*>(m.tok_cap);
  m.maltok_size = size_t(aver * section + (is_g4(s) ? kTokenPoolExtra4 : kTokenPoolExtra));
  m.maltok = alloc_or_exit<char>(m.maltok_size);

  if (!is_g4(s)) {
    const uint64_t cap = uint64_t(setting_capacity(s));
    m.malg_size = size_t(aver * cap);
    m.malg = alloc_or_exit<char>(m.malg_size);
    // The entry array: once more at the same size, then smaller; a lowered
    // capacity is written back for every later user.
    auto g = try_alloc<TokenCounter>(cap);
    if (!g) g = try_alloc<TokenCounter>(cap);
    int64_t lowered = int64_t(cap);
    while (!g) {
      lowered -= lowered / 16;
      if (OP) OP[opt_row::MAX_UNIQUE_TOKENS].int_value = int32_t(lowered);
      if (lowered <= kLowestCapacity) mallocexit();
      g = try_alloc<TokenCounter>(uint64_t(lowered));
    }
    m.g = std::move(g);
    m.g_cap = size_t(lowered);
  } else {
    const int slot = s.index;
    auto lower = [&](const char* what) {
      MAX4[slot] -= MAX4[slot] / 16;
      if (is_maintainer_mode()) {
        char q[200];
        std::snprintf(q, sizeof q, "(%s) MAX_UNIQUE_TOKENS4 (%d) reduced to: %d. Continue?", what, slot,
                      MAX4[slot]);
        if (platform::message_box_a(0, q, platform::kOopsTitle, platform::MB_YESNO | platform::MB_ICONQUESTION) ==
            platform::IDNO)
          mallocexit();
      }
      if (MAX4[slot] <= kLowestCapacity) mallocexit();
    };
    if (MAX4[slot] < 0) MAX4[slot] = 0;
    while (!(m.malg = try_alloc<char>(aver * uint64_t(MAX4[slot])))) lower("malg4");
    m.malg_size = size_t(aver * uint64_t(MAX4[slot]));
    while (!(m.g = try_alloc<TokenCounter>(uint64_t(MAX4[slot])))) lower("g_floor4");
    m.g_cap = size_t(MAX4[slot]);
    gl_fg_gmake4_created[slot] = 1;
  }

  s.tok_floor = s.tok_nd = m.tok.get();
  s.maltok = m.maltok.get();
  s.maltok_offset = 0;
  s.g_floor = s.g_nd = m.g.get();
  s.malg = m.malg.get();
  s.malg_offset = 0;
  s.malg_limit = pool_limit(s);
  s.bigarray_base = 0;
  if (is_g4(s)) g_nd_save4[s.index] = s.g_floor;
}

void reset(const SetRef& s) {
  s.tok_loop = s.tok_loop_save = 0;
  s.bigarray_base = 0;
  s.tok_nd = s.tok_floor;
  s.maltok_offset = 0;
  s.malg_offset = 0;
  s.g_nd = s.g_floor;
  if (is_g4(s)) g_nd_save4[s.index] = s.g_floor;
}

void release(const SetRef& s) {
  s.mem = Storage{};
  s.tok_floor = s.tok_nd = nullptr;
  s.maltok = nullptr;
  s.g_floor = s.g_nd = nullptr;
  s.malg = nullptr;
  s.maltok_offset = s.malg_offset = 0;
  s.malg_limit = 0;
  s.tok_loop = s.tok_loop_save = s.bigarray_base = 0;
  if (is_g4(s)) {
    gl_fg_gmake4_created[s.index] = 0;
    g_nd_save4[s.index] = nullptr;
    g_loop4[s.index] = 0;
  }
}

PutFilter put_filter(const SetRef& s, bool digits_test) {
  return {setting_maxlen(s), digits_test && option_int(opt_row::DIGITS_ONLY_TOKENS) == 0};
}

void put(const SetRef& s, const char* token, bool digits_test) {
  if (!token) return;
  const size_t len = std::strlen(token);
  if (refused(put_filter(s, digits_test), {token, len})) return;
  if (!s.mem.created()) create(s);
  // The token pool closes a section early rather than overflow.
  if (s.maltok_offset + len + 1 > s.mem.maltok_size) {
    merge_section(s);
    if (len + 1 > s.mem.maltok_size) return;
  }
  char* copy = s.maltok + s.maltok_offset;
  std::memcpy(copy, token, len + 1);
  s.maltok_offset += len + 1;
  *s.tok_nd++ = copy;
  if (buffered(s) >= section_size(s)) merge_section(s);
}

void put_counted(const SetRef& s, std::string_view token, uint32_t count, const PutFilter& f) {
  if (count == 0 || refused(f, token)) return;
  append_direct(s, token, count);
}

void put_counted(const SetRef& s, const char* token, uint32_t count, bool digits_test) {
  if (!token || count == 0) return;
  put_counted(s, std::string_view(token), count, put_filter(s, digits_test));
}

void merge_section(const SetRef& s) {
  if (!s.mem.created()) return;
  std::sort(s.tok_floor, s.tok_nd, byte_less);
  for (;;) {
    TokenCounter* rollback = s.g_nd;
    const size_t pool_rollback = s.malg_offset;
    ++s.tok_loop;
    if (s.tok_nd == s.tok_floor) return;
    if (merge_pass(s)) break;
    s.g_nd = rollback;
    if (is_g4(s)) g_nd_save4[s.index] = s.g_nd;
    --s.tok_loop;
    if (s.tok_loop == s.tok_loop_save) {
      // Compaction made no room for this section: the set grows.
      const size_t failed_offset = s.malg_offset;  // what the box reports
      s.malg_offset = pool_rollback;
      if (!grow(s, buffered(s), s.maltok_offset)) {
        s.malg_offset = failed_offset;
        overflow_exit(s);
      }
      continue;
    }
    s.tok_loop_save = s.tok_loop;
    compact_exact(s);
  }
  s.tok_nd = s.tok_floor;
  s.maltok_offset = 0;
  if (entries(s) == capacity(s)) {
    if (is_g4(s)) g_nd_save4[s.index] = s.g_nd;
    compact_exact(s);
  }
}

void compact(const SetRef& s, bool ignore_case) {
  if (!s.mem.created()) return;
  const size_t n = entries(s);
  if (n == 0) {
    s.bigarray_base = 0;
    return;
  }
  // Case-insensitive order has ties in byte order: a total order, so the
  // spelling that survives a case merge is always the byte-smallest.
  sort_entries(s.g_floor, s.g_nd, ignore_case ? EntryOrder::Case : EntryOrder::Bytes);
  TokenCounter* out = s.g_floor;
  for (TokenCounter* e = s.g_floor + 1; e != s.g_nd; ++e) {
    bool same = ignore_case ? cp1251::icmp(out->text, e->text) == 0 : std::strcmp(out->text, e->text) == 0;
    if (same)
      out->count = add_counts(out->count, e->count);
    else
      *++out = *e;
  }
  s.g_nd = out + 1;
  // Repack the surviving texts in pool order: each copy lands at or before
  // its source, so no text still to be copied is overwritten. The entries
  // keep their order (by text).
  size_t pos = 0;
  for (const uint32_t i : pool_order(s.g_floor, s.g_nd)) {
    TokenCounter* e = s.g_floor + i;
    size_t len = std::strlen(e->text);
    std::memmove(s.malg + pos, e->text, len + 1);
    e->text = s.malg + pos;
    pos += len + 1;
  }
  s.malg_offset = pos;
  s.bigarray_base = uint32_t(entries(s));
}

void compact_exact(const SetRef& s) {
  if (!s.mem.created()) return;
  if (is_g4(s)) log_big_array(s);
  compact(s, false);
}

void append_direct(const SetRef& s, std::string_view text, uint32_t count) {
  if (!s.mem.created()) create(s);
  const size_t len = text.size();
  auto fits = [&] { return entries(s) < s.mem.g_cap && s.malg_offset + len + 1 <= s.mem.malg_size; };
  if (!fits()) {
    compact_exact(s);
    if (!fits() && !grow(s, 1, len + 1)) overflow_exit(s);
  }
  append_entry(s, text, count);
}

void append_direct(const SetRef& s, const char* text, uint32_t count) {
  append_direct(s, std::string_view(text), count);
}

void finish(const SetRef& s, Finish how) {
  if (!s.mem.created() || (s.g_nd == s.g_floor && s.tok_nd == s.tok_floor)) return;
  merge_section(s);
  const bool ignore_case = how == Finish::Case || how == Finish::AlphaCase;
  if (ignore_case)
    compact(s, true);
  else
    compact_exact(s);
  // Compacting left the entries in byte order (Exact, Alpha) or without
  // regard to case, each such spelling once (Case, AlphaCase): the counts
  // put in front, stably, give count then text; in AlphaCase the order
  // stands as it is.
  switch (how) {
    case Finish::Exact:
    case Finish::Case: sort_entries(s.g_floor, s.g_nd, EntryOrder::CountStable); break;
    case Finish::Alpha: sort_entries(s.g_floor, s.g_nd, EntryOrder::CaseCount); break;
    case Finish::AlphaCase: break;
  }
}

}  // namespace gmake_detail
}  // namespace wb
