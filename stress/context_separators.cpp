// The separators of context keys: a run of line breaks written as one
// mark, a tab as another, and the rules that shorten runs of marks.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "stress/context_stress_internal.h"

namespace wb {

namespace {

struct SeparatorRule {
  std::string_view from, to;
};

// The first rule a separator contains is applied to all its occurrences.
constexpr SeparatorRule kSeparatorRules[] = {
    {",-,", ","},   {",,-", ","},   {",-", ","},     {",/", ","},    {",;", ","},
    {".-.", ""},    {",+", ""},     {".+", ""},      {".-", ""},     {",,:::", ""},
    {",,::", ""},   {",,:", ""},    {",,", ""},      {",:::", ","},  {",::", ","},
    {",:", ","},    {",.", ","},    {" -", " \x97"}, {"- ", "\x97 "}, {" \x96", " \x97"},
    {"\x96 ", "\x97 "}, {"\x94", "\x93"}, {"\xA0", " "},
};

std::string replace_all(std::string_view s, std::string_view from, std::string_view to) {
  std::string r;
  size_t p = 0;
  for (;;) {
    size_t f = s.find(from, p);
    if (f == std::string_view::npos) break;
    r.append(s.substr(p, f - p));
    r.append(to);
    p = f + from.size();
  }
  r.append(s.substr(p));
  return r;
}

// The separator as a key writes it (blanks are made "_" later).
std::string key_separator(std::string_view s) {
  if (s.size() == 1 && s[0] != '\r' && s[0] != '\n' && s[0] != '\t' && s[0] != '\x94' &&
      s[0] != '\xA0')
    return std::string(s);
  std::string t(s);
  if (t.size() > 1) {
    for (const SeparatorRule& r : kSeparatorRules) {
      if (t.find(r.from) == std::string::npos) continue;
      std::string changed = replace_all(t, r.from, r.to);
      if (!changed.empty()) t = std::move(changed);
      break;
    }
  }
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c == '\r' || c == '\n') {
      while (i + 1 < t.size() && (t[i + 1] == '\r' || t[i + 1] == '\n')) ++i;
      out += kBreakMark;
    } else if (c == '\t') {
      out += kTabMark;
    } else {
      out += c;
    }
  }
  return out;
}

// key_separator through a small memo: it depends on the separator alone,
// and a text has few distinct separators.
const std::string& memo_key_separator(std::string_view s) {
  struct Entry {
    std::string from, to;
    bool used = false;
  };
  static std::array<Entry, 64> memo;
  size_t h = s.size();
  for (char c : s) h = h * 31 + uint8_t(c);
  Entry& e = memo[h & (memo.size() - 1)];
  if (!e.used || e.from != s) {
    e.from.assign(s);
    e.to = key_separator(s);
    e.used = true;
  }
  return e.to;
}

// What tells a separator that key_separator leaves as it is: [0] per byte,
// 1 for a line break, a tab or a one-byte rule; [1] per pair of bytes, 1
// where a longer rule may start.
struct SeparatorBytes {
  std::array<uint8_t, 256> changed{};
  std::array<uint64_t, 65536 / 64> rule_pairs{};
  static size_t pair(char a, char b) { return size_t(uint8_t(a)) << 8 | uint8_t(b); }
  void mark_pair(char a, char b) { rule_pairs[pair(a, b) / 64] |= uint64_t(1) << (pair(a, b) % 64); }
  bool may_start_rule(char a, char b) const { return (rule_pairs[pair(a, b) / 64] >> (pair(a, b) % 64)) & 1; }
};
const SeparatorBytes& separator_bytes() {
  static const SeparatorBytes t = [] {
    SeparatorBytes t;
    for (char c : {'\r', '\n', '\t'}) t.changed[uint8_t(c)] = 1;
    for (const SeparatorRule& r : kSeparatorRules) {
      if (r.from.size() == 1) t.changed[uint8_t(r.from[0])] = 1;
      else t.mark_pair(r.from[0], r.from[1]);
    }
    return t;
  }();
  return t;
}

}  // namespace

// key_separator, without the memo for a separator that no rule or mark
// changes (most separators).
std::string_view key_separator_view(std::string_view s) {
  const SeparatorBytes& t = separator_bytes();
  bool plain = true;
  for (size_t i = 0; i < s.size() && plain; ++i)
    plain = !t.changed[uint8_t(s[i])] && !(i + 1 < s.size() && t.may_start_rule(s[i], s[i + 1]));
  if (plain) return s;
  return memo_key_separator(s);
}

}  // namespace wb
