/*
 * Decides whether a word is an English list word plus a known ending, and gives back the stem and
 * a text describing the change. A constant table ties groups of equally long endings to a chain of
 * stem repairs. The analysis cuts ever longer tails off the word, takes the first group that
 * matches the tail, and looks up each repaired stem until one is found in the list. A separate
 * small test recognises common two-letter words at the start of a text.
 */
#include "spelling/english_suffix.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/common.h"
#include "foundation/list_store_types.h"
#include "text/cp1251.h"

namespace wb {

namespace {

constexpr int kWlEnglish = 0;

using R = StemRepair;
using G = RepairGuard;

// The repair chains of the table.
constexpr RepairStep kStrip[] = {{R::strip, G::none}};
constexpr RepairStep kPlusE[] = {{R::plus_e, G::not_aeoy}};
// For endings whose "i" stands for a "y" of the stem: "carries" without "ies" is "carr", which
// becomes "carry". The bare stem is not tried.
constexpr RepairStep kIToY[] = {{R::plus_y, G::not_aeoi}};
// Steps run left to right and the first stem found wins, so the bare stem goes before the one with
// "e": "arriving" tries "arriv", then "arrive".
constexpr RepairStep kStripE[] = {{R::strip, G::none}, {R::plus_e, G::not_aeoy}};
constexpr RepairStep kStripEY[] = {
    {R::strip, G::none}, {R::plus_e, G::not_aeoy}, {R::plus_y, G::not_aeoy}};
// "robbery" tries "robb", "robbe", then keeps "er" of the ending and tries "robber". keep2 relies
// on the ending having at least two letters.
constexpr RepairStep kStripEKeep2Ion[] = {
    {R::strip, G::none}, {R::plus_e, G::not_aeoy}, {R::keep2, G::none}, {R::plus_ion, G::none}};
constexpr RepairStep kStripEYIa[] = {
    {R::strip, G::none}, {R::plus_e, G::not_aeoy}, {R::plus_y, G::not_aeoy}, {R::plus_ia, G::none}};
// "exploration" cut before "tion" leaves "explora"; replacing its last letter gives "explore".
constexpr RepairStep kStripEForB[] = {{R::strip, G::none}, {R::e_for_b, G::none}};
constexpr RepairStep kStripEt[] = {{R::strip, G::none}, {R::plus_et, G::none}};
// "cautious" tries "caut", "caute" and "cauty" before "caution" can be found.
constexpr RepairStep kIous[] = {
    {R::strip, G::none},        {R::plus_e, G::not_aeoy},   {R::plus_y, G::not_aeoy},
    {R::plus_ion, G::not_aeoy}, {R::plus_ity, G::not_aeoy}, {R::plus_ian, G::not_aeoy},
    {R::plus_ial, G::not_aeoy}};

using C = SuffixCondition;

// clang-format off
constexpr SuffixGroup kGroups[] = {
    {1, C::plural_s, "s", kStrip},

    {2, C::none, "er al ly", kStrip},
    {2, C::after_sibilant, "es", kStrip},
    {2, C::none, "ic", kStripE},

    {3, C::none, "ant ful ous dom", kStrip},
    {3, C::none, "eds", kPlusE},
    {3, C::none, "ies ied ier", kIToY},
    {3, C::none, "ing ion ity^bl ive est ish ers ors", kStripE},
    {3, C::none, "ify ics ism ist ise ize", kStripEY},
    {3, C::none, "ory ery", kStripEKeep2Ion},
    {3, C::none, "ian", kStripEYIa},

    {4, C::none, "ship ment hood ants lies lier sion less ness ally ware cide wise", kStrip},
    {4, C::none, "iest ieds", kIToY},
    {4, C::none, "able ably ible ibly edly ings ions ives", kStripE},
    {4, C::none, "ical isms ists ised ized ises izes iser izer", kStripEY},
    {4, C::none, "tion", kStripEForB},
    {4, C::none, "ette", kStripEt},
    {4, C::none, "ious", kIous},

    {5, C::none, "ships ments hoods fully liest ously icide cides cidal ology istic wares mania "
                 "ville somes", kStrip},
    {5, C::none, "iness ihood iedly", kIToY},
    {5, C::none, "ables abler ibles ibler ionly ingly ishly ities^bl ively", kStripE},
    {5, C::none, "ifies ified ifier esque isers ising isely izers izing izely", kStripEY},

    {6, C::none, "lessly nesses edness philia phobia maniac manias icides icidal somely", kStrip},
    {6, C::none, "ihoods", kIToY},
    {6, C::none, "ablest ablers ablier iblest iblers iblier", kStripE},
    {6, C::none, "ifiers ifying ifieds ically istics isings isable isably izings izable izably",
     kStripEY},
    {6, C::none, "iously", kIous},

    {7, C::none, "ability fulness ousness abliest ologies ologist manship maniacs", kStrip},
    {7, C::none, "inesses iedness", kIToY},
    {7, C::none, "ingness ishness iveness", kStripE},
    {7, C::none, "ifiable ificate istical isables isabler iseness isement isation izables "
                 "izabler izeness izement ization", kStripEY},

    {8, C::none, "lessness ednesses ologists maniacal manships someness", kStrip},
    {8, C::none, "ableness ibleness", kStripE},
    {8, C::none, "ificates ificator icalness isticals isements isations isablers izements "
                 "izations izablers", kStripEY},
    {8, C::none, "iousness", kIous},

    {9, C::none, "abilities fulnesses ousnesses ivization ivisation", kStrip},
    {9, C::none, "ingnesses ivenesses ishnesses", kStripE},
    {9, C::none, "ification ificatory istically isenesses izenesses", kStripEY},

    {10, C::none, "lessnesses ablenesses iblenesses somenesses ivizations ivisations "
                  "maniacally", kStrip},
    {10, C::none, "ifications icalnesses", kStripEY},
    {10, C::none, "iousnesses", kIous},
};
// clang-format on

bool in_set(std::string_view set, char c) { return c && set.find(c) != std::string_view::npos; }

// The two letters before position `at` are "ch" or "sh" (case ignored);
// letters before the start of the word do not match.
bool ch_or_sh_before(std::string_view w, size_t at) {
  if (at < 2) return false;
  char a = cp1251::to_lower(w[at - 2]), b = cp1251::to_lower(w[at - 1]);
  return (a == 'c' || a == 's') && b == 'h';
}

// `cut` must be at least 1; issuffix passes 4 or more. The two sibilant conditions are exact
// opposites, so "branches" fails as "branche" + "s" when that stem is unknown, and then matches
// "es" after "ch".
bool condition_holds(SuffixCondition c, std::string_view w, size_t cut) {
  const char b = w[cut - 1];
  switch (c) {
    case C::none: return true;
    case C::plural_s: return !in_set("sSzZxX", b) && !ch_or_sh_before(w, cut);
    case C::after_sibilant: return in_set("sSzZxX", b) || ch_or_sh_before(w, cut);
  }
  return false;
}

// Does the group hold the tail T (case ignored) with its conditions?
bool group_matches(const SuffixGroup& g, std::string_view w, size_t cut) {
  std::string_view tail = w.substr(cut);
  std::string_view list = g.suffixes;
  size_t pos = 0;
  while (pos < list.size()) {
    size_t end = list.find(' ', pos);
    if (end == std::string_view::npos) end = list.size();
    std::string_view token = list.substr(pos, end - pos);
    pos = end + 1;
    std::string_view except;
    // "ity^bl" is split into the ending "ity" and the exception "bl". When the letters just before
    // the cut equal the exception, only this token is passed over and the rest of the list is
    // still tried.
    if (size_t hat = token.find('^'); hat != std::string_view::npos) {
      except = token.substr(hat + 1);
      token = token.substr(0, hat);
    }
    if (token.empty() || cp1251::icmp(token, tail) != 0) continue;
    if (!except.empty() && cut >= except.size() &&
        cp1251::icmp(w.substr(cut - except.size(), except.size()), except) == 0)
      continue;
    if (!condition_holds(g.condition, w, cut)) continue;
    return true;
  }
  return false;
}

// Keeps a repair from adding its letters after certain vowels: with "agree" before the cut, plus_e
// is skipped instead of trying "agreee". A refused step does not end the chain.
bool guard_allows(RepairGuard g, char b) {
  switch (g) {
    case G::none: return true;
    case G::not_aeoy: return !in_set("AaEeOoYy", b);
    case G::not_aeoi: return !in_set("AaEeOoIi", b);
  }
  return false;
}

// The candidate stem and suffix text of one repair.
void build_repair(StemRepair r, std::string_view w, size_t cut, std::string& stem,
                  std::string& suffix) {
  std::string_view p = w.substr(0, cut), t = w.substr(cut);
  stem.assign(p);
  suffix.clear();
  auto named = [&](std::string_view add) {
    stem.append(add);
    suffix.assign(add).append("->").append(t);
  };
  switch (r) {
    case R::strip: suffix.assign(t); break;
    case R::plus_e: named("e"); break;
    case R::plus_y: named("y"); break;
    case R::keep2: named(t.substr(0, 2)); break;
    case R::plus_ion: named("ion"); break;
    case R::plus_ity: named("ity"); break;
    case R::plus_ian: named("ian"); break;
    case R::plus_ial: named("ial"); break;
    case R::plus_ia: named("ia"); break;
    case R::plus_et: named("et"); break;
    case R::e_for_b:
      // Needs a non-empty stem, since pop_back on an empty string is undefined; the minimum of
      // four letters before the cut ensures it.
      stem.pop_back();
      stem.push_back('e');
      suffix.assign("e->").append(t);
      break;
  }
}

}  // namespace

// The span views the constant table, which lasts as long as the program, so callers may keep it.
std::span<const SuffixGroup> english_suffix_groups() { return kGroups; }

// On a 0 result *entry_out is left as it was, so the caller must test the return value or set the
// pointer beforehand. Each output pointer may be null.
int issuffix(const char* word, char* stem_out, char* suffix_out, const WordPair** entry_out) {
  if (stem_out) stem_out[0] = '\0';
  if (suffix_out) suffix_out[0] = '\0';
  if (!word) return 0;
  const std::string_view w(word);
  const size_t n = w.size();
  std::string stem, suffix;
  for (size_t k = 1; k <= 10; ++k) {
    // Leaving at once is right because longer endings need still longer words: with 8 letters,
    // lengths 1 to 4 are tried and 5 would need 9.
    if (n < k + 4) return 0;
    const size_t cut = n - k;
    const SuffixGroup* group = nullptr;
    // Only the first matching group of a length is used. If its repairs all fail, the search moves
    // to the next length and not to another group, so an ending repeated in a later group of that
    // length would have no effect.
    for (const SuffixGroup& g : kGroups) {
      if (g.length == k && group_matches(g, w, cut)) {
        group = &g;
        break;
      }
    }
    if (!group) continue;
    const char b = w[cut - 1];
    // "happiness" first matches "ness", whose stem "happi" has to be missing from the list for the
    // search to go on; at length 5, "iness" leaves "happ", and the repair gives "happy" with the
    // suffix text "y->iness".
    for (const RepairStep& step : group->repairs) {
      if (!guard_allows(step.guard, b)) continue;
      build_repair(step.repair, w, cut, stem, suffix);
      const WordPair* hit = find_in_m(kWlEnglish, stem.c_str());
      if (!hit) continue;
      if (stem_out) format_into(stem_out, kSuffixTextSize, "%s", stem.c_str());
      if (suffix_out) format_into(suffix_out, kSuffixTextSize, "%s", suffix.c_str());
      if (entry_out) *entry_out = hit;
      return 1;
    }
  }
  return 0;
}

const char* const kCommonTwo[kCommonTwoCount] = {"is", "in", "on", "to", "of", "at", "be", "no",
                                                  "as", "by", "do", "an", "go", "if", "he", "it",
                                                  "we", "us", "me", "my", "or", "up", "kg"};

// Looks no further than two characters, so "island" gives 1 through "is"; a caller that means a
// whole two-letter word must check the length itself. Shorter texts give 0.
int iscommontwo(const char* text) {
  if (!text || !text[0] || !text[1]) return 0;
  for (const char* two : kCommonTwo)
    if (cp1251::icmp_n(text, two, 2) == 0) return 1;
  return 0;
}

}  // namespace wb
