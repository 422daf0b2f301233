// Words of Bulgarian letters joined by single hyphens, which no list holds
// whole: a compound (току-що, е-поща, кажи-речи), or a misspelling of one
// word split by a hyphen (за-това: затова) or of words written apart
// (не-знам: не знам).
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/char_classes.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_compare.h"
#include "spelling/bg_verdict_internal.h"
#include "text/cp1251.h"

namespace wb::verdict_detail {

namespace {

// Short pronouns that lean on the word before or after them: written apart.
constexpr std::string_view kClitics[] = {"ми"_cp, "ме"_cp, "му"_cp, "го"_cp, "я"_cp, "й"_cp, "ни"_cp,
                                         "ви"_cp, "им"_cp, "ги"_cp, "се"_cp, "си"_cp};

// A word the verdict takes from its lists: the main list or a vouched
// word form, and no listed misspelling.
bool accepted(const char* word) {
  return !find_misspelling(word) && (find_b(row::b_bulgarian, word) || in_forms(word));
}

// A word that stands apart from its neighbours: a preposition, a
// conjunction, a particle or a short pronoun.
bool stands_apart(const std::string& part) {
  const std::string lower = cp1251::to_lower(part);
  for (std::string_view c : kClitics)
    if (lower == c) return true;
  bool closed = false;
  walk_analyses(lower.c_str(), [&](const Analysis& a) {
    return closed = a.code == "189" || a.code == "191" || a.code == "192";
  });
  return closed;
}

// The adjective and adverb readings of a word, a bit each.
unsigned modifier_kinds(const std::string& part) {
  unsigned kinds = 0;
  walk_analyses(cp1251::to_lower(part).c_str(), [&](const Analysis& a) {
    kinds |= (ascii_adj[a.type] ? 1u : 0u) | (ascii_188[a.type] ? 2u : 0u);
    return false;
  });
  return kinds;
}

// A compound whose hyphen the rules ask for, even where a list holds the
// parts joined too: adverbs side by side (тук-там), or adjectives joined
// by -о or -е (научно-технически, черно-бял). Short pieces never make one.
bool coordinate(const std::vector<std::string>& parts) {
  unsigned shared = ~0u;
  bool linked = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.size() < 3) return false;
    const unsigned kinds = modifier_kinds(part);
    if (!kinds) return false;
    shared &= kinds;
    const char last = cp1251::to_lower(part.back());
    if (i + 1 < parts.size()) linked = linked && (last == "о"_cp[0] || last == "е"_cp[0]);
  }
  return (shared & 2u) || linked;
}

// The parts joined, when the verdict takes that word in the case written:
// a word in small letters is not the name its letters spell (и-така is no
// Итака).
bool joined_word(const std::string& joined) {
  if (find_misspelling(joined.c_str())) return false;
  const bool small = cp1251::is_lower(joined[0]);
  const WordPair* e = find_b(row::b_bulgarian, joined.c_str());
  if (e && !(small && cp1251::is_upper(e->key[0]))) return true;
  if (!in_forms(joined.c_str())) return false;
  bool common = !small;
  walk_analyses(joined.c_str(), [&](const Analysis& a) {
    return common = common || (!a.lemma.empty() && cp1251::is_lower(a.lemma[0]));
  });
  return common;
}

}  // namespace

HyphenReading read_hyphens(const char* word) {
  const size_t n = std::strlen(word);
  if (n < 3 || n >= kCopySize || !std::strchr(word, '-')) return {};
  char lower[kCopySize];
  copy_word(word, lower);
  cp1251::lower_in_place(lower);
  // The comparatives are the all-Bulgarian case's to judge.
  if (nai_ct(lower) > 0 || std::strncmp(lower, "по-"_cp.data(), 3) == 0) return {};
  std::vector<std::string> parts;
  for (const char* p = word;;) {
    const char* end = std::strchr(p, '-');
    const size_t len = end ? size_t(end - p) : std::strlen(p);
    if (len == 0) return {};
    for (size_t i = 0; i < len; ++i)
      if (!ascii_cyrillic[uint8_t(p[i])]) return {};
    parts.emplace_back(p, len);
    if (!end) break;
    p = end + 1;
  }
  std::string joined;
  for (const std::string& part : parts) joined += part;
  if (joined_word(joined) && !coordinate(parts)) return {HyphenReading::joined, joined};
  bool apart = false, repeated = true;
  for (const std::string& part : parts) {
    if (!accepted(part.c_str())) return {};
    apart = apart || stands_apart(part);
    repeated = repeated && cp1251::icmp(part, parts[0]) == 0;
  }
  if (!apart || repeated) return {HyphenReading::compound, {}};
  std::string spaced;
  for (const std::string& part : parts) spaced += (spaced.empty() ? "" : " ") + part;
  return {HyphenReading::apart, spaced};
}

}  // namespace wb::verdict_detail
