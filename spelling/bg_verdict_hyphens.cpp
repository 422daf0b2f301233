// Words of Bulgarian letters joined by single hyphens, which no list holds
// whole: a compound (току-що, е-поща, кажи-речи), or a misspelling of one
// word split by a hyphen (за-това: затова, високо-качествен:
// висококачествен, не-латински: нелатински) or of words written apart
// (не-знам: не знам).
#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/list_compare.h"
#include "foundation/list_store_types.h"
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

// The colours (their lemmas): two side by side keep the hyphen (черно-бял,
// синьо-зелен), while a shade before a colour makes one word with it
// (тъмносин, светлозелен).
constexpr std::string_view kColours[] = {
    "бял"_cp,    "черен"_cp,   "червен"_cp,  "син"_cp,      "зелен"_cp,   "жълт"_cp,     "кафяв"_cp,
    "сив"_cp,    "розов"_cp,   "лилав"_cp,   "оранжев"_cp,  "виолетов"_cp, "пурпурен"_cp, "златен"_cp,
    "сребърен"_cp, "бежов"_cp, "алов"_cp,    "тъмночервен"_cp};

// Adjectives of a place in space or in a whole (their lemmas): a direction,
// the middle, inside or outside, above or below, front or back, left or
// right. Before an adjective they say which part it is about and make one
// word with it (южноамерикански, средновековен, външнополитически).
constexpr std::string_view kPlaces[] = {
    "северен"_cp, "южен"_cp,  "източен"_cp, "западен"_cp, "среден"_cp, "централен"_cp, "вътрешен"_cp,
    "външен"_cp,  "горен"_cp, "долен"_cp,   "преден"_cp,  "заден"_cp,  "ляв"_cp,       "десен"_cp};

bool of_lemma(const std::string& part, std::span<const std::string_view> lemmas) {
  bool found = false;
  walk_analyses(cp1251::to_lower(part).c_str(), [&](const Analysis& a) {
    return found = ascii_adj[a.type] && std::any_of(lemmas.begin(), lemmas.end(), [&](std::string_view l) {
                     return cp1251::icmp(a.lemma, l) == 0;
                   });
  });
  return found;
}

bool colour(const std::string& part) { return of_lemma(part, kColours); }

// An adjective of relation (технически, английски, човешки): its lemma ends
// in -ки. Parts of equal rank are such adjectives: научно-технически.
bool relational(const std::string& part) {
  bool found = false;
  walk_analyses(cp1251::to_lower(part).c_str(), [&](const Analysis& a) {
    return found = ascii_adj[a.type] && cp1251::iends_with(a.lemma, "ки"_cp);
  });
  return found;
}

// A compound whose hyphen the rules ask for, even where a list holds the
// parts joined too: adverbs side by side that no adjective makes (тук-там),
// or adjectives of equal rank joined by -о or -е: colours (черно-бял),
// adjectives of relation (научно-технически). An adverb, a shade or a
// place before an adjective or an adverb makes one word with it
// (висококачествен, дългосрочен, тъмносин, едновременно,
// средностатистически). Short pieces never make one.
bool coordinate(const std::vector<std::string>& parts) {
  unsigned shared = ~0u, any = 0;
  bool linked = true, colours = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.size() < 3) return false;
    const unsigned kinds = modifier_kinds(part);
    if (!kinds || (i + 1 < parts.size() && of_lemma(part, kPlaces))) return false;
    shared &= kinds;
    any |= kinds;
    colours = colours && colour(part);
    const char last = cp1251::to_lower(part.back());
    if (i + 1 < parts.size()) linked = linked && (last == "о"_cp[0] || last == "е"_cp[0]);
  }
  if ((shared & 2u) && !(any & 1u)) return true;
  return linked && (colours || relational(parts.back()));
}

// A part before an adjective of relation that is the linking stem of a
// word of the list, no word itself: българо (български), англо
// (английски), политико (политически).
bool linking_stem(const std::string& part) {
  if (part.size() < 4) return false;
  const char last = cp1251::to_lower(part.back());
  if (last != "о"_cp[0] && last != "е"_cp[0]) return false;
  const std::string stem = cp1251::to_lower(part.substr(0, part.size() - 1));
  const ListInfo& list = b_glob[row::b_bulgarian];
  const WordPair* begin = list.first;
  const WordPair* end = begin + list.count;
  const WordPair* at = std::lower_bound(begin, end, stem.c_str(),
                                        [](const WordPair& p, const char* key) { return cmp_g(key, p) > 0; });
  return at != end && at->key && std::strlen(at->key) > stem.size() && cp1251::icmp_n(at->key, stem.c_str(), stem.size()) == 0;
}

bool joined_word(const std::string& joined);

// Two parts that rhyme, one the other after its first consonants, or a
// sound said twice: an echo pair (ала-бала, хикс-микс, дрън-дрън), written
// with a hyphen whether or not a list holds the parts. The rhyme may also
// be the whole of one part after its first consonants, of three letters
// or more, ending the other (така-онака).
bool echo_pair(const std::vector<std::string>& parts) {
  if (parts.size() != 2) return false;
  if (cp1251::icmp(parts[0], parts[1]) == 0) return true;
  const auto rest = [](const std::string& part) {
    size_t i = 0;
    while (i < part.size() && !ascii_cyrillic_vowel[uint8_t(part[i])]) ++i;
    return cp1251::to_lower(part.substr(i));
  };
  const std::string a = rest(parts[0]), b = rest(parts[1]);
  if (a.size() >= 2 && a == b) return true;
  const auto ends = [](const std::string& whole, const std::string& tail) {
    return tail.size() >= 3 && tail.size() < whole.size() && whole.ends_with(tail);
  };
  return ends(cp1251::to_lower(parts[1]), a) || ends(cp1251::to_lower(parts[0]), b);
}

// The spelling of the parts with the linking vowel of a part before the
// last turned (о for е, е for о), when that part is no word and the parts
// so joined make one: обще-образователен is общообразователен misspelt
// (or the compound with the hyphen, when its parts are of equal rank).
std::string relinked(const std::vector<std::string>& parts) {
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.size() < 3 || accepted(part.c_str())) continue;
    const char last = cp1251::to_lower(part.back());
    const bool o = last == "о"_cp[0], e = last == "е"_cp[0];
    if (!o && !e) continue;
    const bool upper = cp1251::is_upper(part.back());
    std::vector<std::string> turned = parts;
    turned[i].back() = (o ? (upper ? "Е"_cp : "е"_cp) : (upper ? "О"_cp : "о"_cp))[0];
    std::string joined, hyphened;
    for (const std::string& t : turned) {
      joined += t;
      hyphened += (hyphened.empty() ? "" : "-") + t;
    }
    if (joined_word(joined)) return coordinate(turned) ? hyphened : joined;
  }
  return {};
}

// "не" before an adjective, a participle or an adverb, which it makes one
// word with (нелатински); before a verb it stands apart (не знам).
bool ne_joins(const std::vector<std::string>& parts) {
  if (parts.size() != 2 || cp1251::icmp(parts[0], "не"_cp) != 0) return false;
  bool modifier = false, finite = false;
  walk_analyses(cp1251::to_lower(parts[1]).c_str(), [&](const Analysis& a) {
    if (ascii_verb[a.type] && !(a.suf >= 20 && a.suf <= 56)) finite = true;
    else if (ascii_adj[a.type] || ascii_188[a.type] || ascii_verb[a.type]) modifier = true;
    return false;
  });
  return modifier && !finite;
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
  if (echo_pair(parts)) return {HyphenReading::compound, {}};
  if (const std::string other = relinked(parts); !other.empty()) return {HyphenReading::joined, other};
  const bool of_relation = parts.size() >= 2 && relational(parts.back());
  bool apart = false, repeated = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (!accepted(part.c_str()) && !(of_relation && i + 1 < parts.size() && linking_stem(part))) return {};
    apart = apart || stands_apart(part);
    repeated = repeated && cp1251::icmp(part, parts[0]) == 0;
  }
  if (!apart || repeated) return {HyphenReading::compound, {}};
  if (ne_joins(parts)) return {HyphenReading::joined, joined};
  std::string spaced;
  for (const std::string& part : parts) spaced += (spaced.empty() ? "" : " ") + part;
  return {HyphenReading::apart, spaced};
}

}  // namespace wb::verdict_detail
