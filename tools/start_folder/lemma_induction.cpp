#include "tools/start_folder/lemma_induction.h"

#include <algorithm>
#include <cstring>
#include <array>
#include <atomic>
#include <functional>
#include <set>
#include <span>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "foundation/packed.h"
#include "morphology/inflection_types.h"
#include "text/cp1251.h"
#include "tools/start_folder/invariable_lemmas.h"
#include "tools/start_folder/sort_on_cores.h"

namespace wb::start_folder {

namespace {

using induction::add_adverbs;
using induction::add_names;
using induction::encodable;
using induction::index_of;
using induction::InvariableWordSources;

enum class Kind { noun, adjective, verb, other };

Kind kind_of(int type) {
  if (ascii_verb[type]) return Kind::verb;
  if (ascii_adj[type]) return Kind::adjective;
  if (ascii_noun[type]) return Kind::noun;
  return Kind::other;
}

// Classes that give a word the same forms cannot be told apart by a word
// list (колега and жена, баща and книга, нов and the eponym сократов). The
// common class wins: the types that the type menus offer, the main menu's
// first; a verb class counts as offered when one of its aspect forms is.
constexpr std::string_view kMainMenu[] = {
    "7", "1", "7a", "41", "41b", "47", "42", "49", "71", "65", "72", "54", "79", "78", "76",
    "186az", "186da", "186az_", "186da_", "173da", "173da_", "174da", "188", "75"};
constexpr std::string_view kSubmenus[] = {
    "7b", "7d", "1a", "1f", "14", "14a", "14c", "31a", "31c", "31", "8a", "8", "8e", "13", "11",
    "11a", "9", "39", "39a", "15", "15a", "32", "32a", "28", "28a", "18", "40", "40a", "2", "38",
    "16", "16a", "41a", "43", "43a", "62", "57", "66", "69", "74", "301", "152da", "152da_",
    "187az", "176da", "178da", "151da", "160da_", "164da", "177da_", "161da", "163da", "145da",
    "1451da", "156da", "175da", "159da", "154da", "149da", "155da", "155da_", "1601da", "148da",
    "162da", "171da", "170da", "85", "80", "81", "84", "87", "78t", "78n", "76n"};

// The class of a verb code without its aspect and transitivity marks
// ("173da_" -> "173"); other codes as they are.
std::string_view verb_class(std::string_view code, bool verb) {
  if (!verb) return code;
  while (!code.empty() && (code.back() == '_' || code.back() == 'a' || code.back() == 'z' ||
                           code.back() == 'd'))
    code.remove_suffix(1);
  return code;
}

// 0: in the main menu, 1: in a submenu, 2: neither.
int menu_rank(int type) {
  const bool verb = ascii_verb[type] != 0;
  const std::string_view own = verb_class(kTypeCodes[size_t(type)], verb);
  auto offered = [&](std::string_view code) { return verb_class(code, verb) == own; };
  if (std::any_of(std::begin(kMainMenu), std::end(kMainMenu), offered)) return 0;
  if (std::any_of(std::begin(kSubmenus), std::end(kSubmenus), offered)) return 1;
  return 2;
}

struct TypeShape {
  int id = 0;
  int cut = 0;
  int citation = 0;
  int menu = 2;
  std::vector<int> slots;  // generated slots, one per distinct ending
  int slot_count = 0;      // generated slots, all of them
  int sure_forms = 0;      // distinct forms any word gets (endings without "?", no vocative)
  std::vector<int> kept_slots;  // slots the paradigm keeps but never generates (flag 2)
  int vocative = -1;            // a noun's vocative slot: lists often lack it
  std::string tail;             // the citation ending's letters after its last "?": the word ends in them
  std::string citation_ending;  // "" for the empty ending
  int alt = 0;
  bool plural_citation = false;  // a noun without a singular (клещи): its citation is a plural
  std::vector<std::string> slot_endings, kept_endings;  // the endings of `slots` and `kept_slots`
};

// The pronouns, numerals, adverbs, conjunctions, interjections, particles,
// prepositions and indefinite adverbs.
bool closed_class(int id) {
  return (id >= 191 && id <= 249) || (id >= 480 && id <= 484) || (id >= 490 && id <= 493);
}

// The types that generate two or more forms, by their cut; with
// `no_closed`, no closed class.
std::vector<std::vector<TypeShape>> shapes_by_cut(bool no_closed) {
  std::vector<std::vector<TypeShape>> out;
  for (int id = 0; id < kTypeCount; ++id) {
    if (no_closed && closed_class(id)) continue;
    TypeShape s;
    s.id = id;
    for (int k = 0; k < fixed_suff_ct(id); ++k)
      if (!ending_is_none(id, k)) (ending_flag(id, k) != 2 ? s.slots : s.kept_slots).push_back(k);
    if (s.slots.size() < 2) continue;
    s.slot_count = int(s.slots.size());
    s.cut = bgtype_ar[size_t(id)].cut;
    if (ascii_noun[id] && (fixed_suff_ct(id) == 7 || fixed_suff_ct(id) == 5))
      s.vocative = fixed_suff_ct(id) - 1;
    s.citation = get_first_valid_idsuff(uint16_t(id));
    s.plural_citation = ascii_noun[id] && s.citation >= 2;
    s.alt = bgtype_ar[size_t(id)].alt;
    if (const char* e = bgtype_ar[size_t(id)].endings[s.citation].ending_a) {
      std::string_view tail(e);
      if (tail == "_") tail = {};
      s.citation_ending = tail;
      if (size_t q = tail.rfind('?'); q != std::string_view::npos) tail.remove_prefix(q + 1);
      s.tail = tail;
    }
    s.menu = menu_rank(id);
    // A slot whose ending an earlier one has gives the same form: built
    // once (the vocative keeps its own slot).
    std::vector<int> unique;
    for (int k : s.slots) {
      const std::string_view e = bgtype_ar[size_t(id)].endings[k].ending_a;
      if (k == s.vocative || std::none_of(unique.begin(), unique.end(), [&](int u) {
            return u != s.vocative && e == bgtype_ar[size_t(id)].endings[u].ending_a;
          }))
        unique.push_back(k);
    }
    s.slots = std::move(unique);
    for (int k : s.slots)
      s.sure_forms += k != s.vocative && !std::strchr(bgtype_ar[size_t(id)].endings[k].ending_a, '?');
    for (int k : s.slots) s.slot_endings.emplace_back(bgtype_ar[size_t(id)].endings[k].ending_a);
    for (int k : s.kept_slots) s.kept_endings.emplace_back(bgtype_ar[size_t(id)].endings[k].ending_a);
    if (out.size() <= size_t(s.cut)) out.resize(size_t(s.cut) + 1);
    out[size_t(s.cut)].push_back(std::move(s));
  }
  return out;
}

// The types of each cut with the distinct tails their citation forms end
// in: a word is matched against each tail once, not once a type.
struct CutShapes {
  std::vector<TypeShape> shapes;
  std::vector<std::string> tails;
  std::vector<uint16_t> tail_of;  // per shape, its tail's number
};

std::vector<CutShapes> cut_shapes(bool no_closed) {
  std::vector<CutShapes> out;
  for (std::vector<TypeShape>& shapes : shapes_by_cut(no_closed)) {
    CutShapes& c = out.emplace_back();
    for (const TypeShape& t : shapes) {
      auto at = std::find(c.tails.begin(), c.tails.end(), t.tail);
      if (at == c.tails.end()) at = c.tails.insert(c.tails.end(), t.tail);
      c.tail_of.push_back(uint16_t(at - c.tails.begin()));
    }
    c.shapes = std::move(shapes);
  }
  return out;
}

struct Candidate {
  int found = 0, forms = 0, type = 0, menu = 2;
  int kept_found = 0;  // forms of never generated slots in the list (after the found ones)
  int vocative_missing = 0;  // a vocative not in the list (not in `forms`)
  bool attested_noun = false;
  bool grouped = false;   // the word has a group (rule 6)
  bool primary = false;   // the group's best candidate
  int score = 0;          // group forms generated less generated forms the group lacks
  long weight = 0;        // occurrences of its found forms in running text
  double figure = 0;      // the rank sources' figures of its found forms
  int found_in_group = 0; // generated forms the group holds
  uint32_t word = 0;      // index into the lemma words
  uint64_t first_id = 0;  // the found forms' numbers: ids[first_id, first_id + found)
};

// Candidates with the numbers (indexes in the folded list) of their found
// forms.
struct Candidates {
  std::vector<Candidate> kept;
  std::vector<uint32_t> ids;
};

// Byte comparisons of short words, done in place: the order of
// std::string's operator< (bytes unsigned, a prefix first).
bool begins_with(std::string_view w, std::string_view s) {
  if (w.size() < s.size()) return false;
  for (size_t i = 0; i < s.size(); ++i)
    if (w[i] != s[i]) return false;
  return true;
}

bool bytes_less(std::string_view a, std::string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return uint8_t(a[i]) < uint8_t(b[i]);
  return a.size() < b.size();
}

// The words of the folded, sorted list that begin with `stem`: every form
// of a lemma begins with its stem, so a form is looked for there only.
struct StemRange {
  const std::vector<std::string>* words;
  size_t lo = 0, hi = 0;
  std::string_view stem;

  // Searched within [from, to) of `sorted`, which holds every word that
  // begins with `s` (the range of a shorter stem of the same word). When
  // `pos`, the word itself, is in it, outward from there in growing steps,
  // then by halves: a narrow range costs few comparisons.
  StemRange(const std::vector<std::string>& sorted, std::string_view s, size_t from, size_t to, size_t pos)
      : words(&sorted), stem(s) {
    auto has = [&](size_t i) { return begins_with(sorted[i], s); };
    if (pos < from || pos >= to || !has(pos)) {
      auto first = std::lower_bound(sorted.begin() + long(from), sorted.begin() + long(to), s,
                                    [](const std::string& w, std::string_view v) { return bytes_less(w, v); });
      auto last = std::partition_point(first, sorted.begin() + long(to),
                                       [&](const std::string& w) { return begins_with(w, s); });
      lo = size_t(first - sorted.begin());
      hi = size_t(last - sorted.begin());
      return;
    }
    // The first word with the stem lies in [floor, good].
    size_t good = pos, floor = from, step = 1;
    while (good > floor) {
      const size_t probe = good - std::min(step, good - floor);
      if (!has(probe)) {
        floor = probe + 1;
        break;
      }
      good = probe;
      step *= 2;
    }
    while (floor < good) {
      const size_t mid = floor + (good - floor) / 2;
      if (has(mid)) good = mid;
      else floor = mid + 1;
    }
    lo = good;
    // The last word with the stem lies in [last, limit].
    size_t last = pos, limit = to - 1;
    step = 1;
    while (last < limit) {
      const size_t probe = last + std::min(step, limit - last);
      if (!has(probe)) {
        limit = probe - 1;
        break;
      }
      last = probe;
      step *= 2;
    }
    while (last < limit) {
      const size_t mid = last + (limit - last + 1) / 2;
      if (has(mid)) last = mid;
      else limit = mid - 1;
    }
    hi = last + 1;
  }
  size_t size() const { return hi - lo; }
  // The number of the stem followed by `rest`, or -1. The words of the
  // range begin with the stem: only the letters after it are compared.
  long find_rest(std::string_view rest) const {
    auto b = words->begin() + long(lo), e = words->begin() + long(hi);
    auto it = std::lower_bound(b, e, rest, [&](const std::string& w, std::string_view r) {
      return bytes_less(std::string_view(w).substr(stem.size()), r);
    });
    return it != e && std::string_view(*it).substr(stem.size()) == rest ? long(it - words->begin()) : -1;
  }
};

bool ends_in_vowel(const std::string& word) {
  constexpr std::string_view kVowels = "аеиоуъюя"_cp;
  return !word.empty() && kVowels.find(word.back()) != std::string_view::npos;
}

// Whether the type's citation slot gives the word back: its ending, with
// the first "?" read as the word's own letter at the type's place, is the
// word's last `cut` letters (build_form without the copy).
bool gives_back(const std::string& word, const TypeShape& t) {
  const std::string_view e = t.citation_ending;
  const size_t len = word.size(), cut = size_t(t.cut);
  if (len < cut || e.size() != cut) return false;
  bool replaced = t.alt == 0;
  for (size_t i = 0; i < cut; ++i) {
    if (e[i] == '?' && !replaced) {
      if (len < size_t(t.alt)) return false;
      replaced = true;
      if (word[len - cut + i] != word[len - size_t(t.alt)]) return false;
    } else if (word[len - cut + i] != e[i]) {
      return false;
    }
  }
  return true;
}

// What a slot's form has after the word's stem (its last `cut` letters
// taken off), as build_form makes the form: the slot's ending with its
// first "?" read as the word's letter at the type's place. False where
// build_form's buffer would not hold the whole form.
constexpr size_t kFormBuffer = 1024;
bool ending_after_stem(const std::string& word, const TypeShape& t, const std::string& ending, std::string& out) {
  out.clear();
  const size_t len = word.size();
  const int alt_letter = t.alt > 0 && len >= size_t(t.alt) ? uint8_t(word[len - size_t(t.alt)]) : -1;
  bool replaced = t.alt == 0;
  for (char e : ending) {
    if (e == '?' && !replaced && alt_letter >= 0) {
      out += char(alt_letter);
      replaced = true;
    } else {
      out += e;
    }
  }
  return len - size_t(t.cut) + out.size() < kFormBuffer;
}

// Candidates and fit (rules 1 and 2) for one word and type: true (and the candidate's found
// forms appended to `ids`) when the word is the type's citation form and
// enough of its forms are in the list.
bool fits(const std::string& word, const TypeShape& t, const StemRange& range,
          const InductionOptions& o, Candidate& c, std::vector<uint32_t>& ids,
          std::vector<std::string>& missing) {
  if (!gives_back(word, t)) return false;
  // Every form begins with the range's stem: forms are made, looked up and
  // told apart by what follows it.
  std::string rest;
  // Forms not in the list that end the fit for sure: the distinct forms
  // are at most one per slot.
  const double may_miss = (1.0 - o.min_share) * double(t.slot_count) + 1e-9;
  const size_t start = ids.size();
  missing.clear();
  c.vocative_missing = 0;
  for (size_t j = 0; j < t.slots.size(); ++j) {
    if (!ending_after_stem(word, t, t.slot_endings[j], rest)) continue;
    // The word and the endings are in lower case: so is the form.
    const long id = range.find_rest(rest);
    if (id >= 0) {
      ids.push_back(uint32_t(id));
    } else if (t.slots[j] == t.vocative) {
      c.vocative_missing = 1;
    } else if (std::find(missing.begin(), missing.end(), rest) == missing.end()) {
      missing.push_back(rest);
      if (double(missing.size()) > may_miss) {
        ids.resize(start);
        return false;
      }
    }
  }
  std::sort(ids.begin() + long(start), ids.end());
  ids.erase(std::unique(ids.begin() + long(start), ids.end()), ids.end());
  const int found = int(ids.size() - start);
  const int total = found + int(missing.size());
  if (total < 2 || found < o.min_found || double(found) < o.min_share * double(total)) {
    ids.resize(start);
    return false;
  }
  // Forms the paradigm keeps without generating them (the articled forms
  // of a participle): in the list they are this lemma's forms all the
  // same, and no lemma of their own.
  const size_t kept_start = ids.size();
  for (const std::string& ending : t.kept_endings) {
    if (!ending_after_stem(word, t, ending, rest)) continue;
    const long id = range.find_rest(rest);
    if (id >= 0) ids.push_back(uint32_t(id));
  }
  std::sort(ids.begin() + long(kept_start), ids.end());
  ids.erase(std::unique(ids.begin() + long(kept_start), ids.end()), ids.end());
  c.kept_found = int(ids.size() - kept_start);
  c.found = found;
  c.forms = total;
  c.first_id = start;
  c.type = t.id;
  c.menu = t.menu;
  return true;
}

// Candidates and fit for one word: every type, grouped by cut; a stem that
// begins fewer listed words than a fit needs rules out its types at once.
void candidates_of(uint32_t w, const std::string& word, const std::vector<CutShapes>& by_cut,
                   const std::vector<std::string>& known, const InductionOptions& o, Candidates& out,
                   std::vector<std::string>& missing) {
  std::vector<uint8_t> ends_in;  // per tail of the cut: the word ends in it
  // From the shortest stem to the longest: each range lies in the last.
  size_t from = 0, to = known.size();
  const size_t pos = size_t(std::lower_bound(known.begin(), known.end(), word,
                                             [](const std::string& k, const std::string& w) { return bytes_less(k, w); }) -
                             known.begin());
  for (size_t cut = std::min(by_cut.size(), word.size()); cut-- > 0;) {
    const CutShapes& shapes = by_cut[cut];
    if (shapes.shapes.empty()) continue;
    const StemRange range(known, std::string_view(word).substr(0, word.size() - cut), from, to, pos);
    from = range.lo;
    to = range.hi;
    if (range.size() < size_t(std::max(o.min_found, 1))) break;
    ends_in.clear();
    for (const std::string& tail : shapes.tails)
      ends_in.push_back(tail.size() <= word.size() && word.compare(word.size() - tail.size(), tail.size(), tail) == 0);
    for (size_t i = 0; i < shapes.shapes.size(); ++i) {
      if (!ends_in[shapes.tail_of[i]]) continue;
      const TypeShape& t = shapes.shapes[i];
      // A plural ends in a vowel: one in a consonant is a verb's form
      // (дръж, дръжте; млях, мляхте), never a plural-only noun.
      if (t.plural_citation && !ends_in_vowel(word)) continue;
      // Every found form is a word of the range: too few words, no fit.
      if (double(range.size()) < o.min_share * double(t.sure_forms) - 1e-9) continue;
      Candidate c;
      if (!fits(word, t, range, o, c, out.ids, missing)) continue;
      c.word = w;
      out.kept.push_back(c);
    }
  }
}

// Aspect. A list that holds present participles of perfective verbs too
// (дочетящ) cannot tell the aspect by the forms. A verb of the first or
// second conjugation (not one in -м) made of a prefix and another verb of
// the list (до + чета) is perfective: its imperfective partner carries a
// suffix (дочитам).
constexpr std::string_view kPrefixes[] = {"въз"_cp, "вз"_cp, "въ"_cp,  "в"_cp,   "до"_cp,  "за"_cp,
                                          "из"_cp,  "на"_cp, "над"_cp, "о"_cp,   "об"_cp,  "от"_cp,
                                          "пре"_cp, "пред"_cp, "при"_cp, "про"_cp, "раз"_cp, "с"_cp,
                                          "съ"_cp,  "у"_cp,  "под"_cp, "по"_cp};

bool prefixed_verb(const std::string& word, const std::vector<std::string>& lemmas) {
  if (word.empty() || word.back() == "м"_cp[0]) return false;
  for (std::string_view prefix : kPrefixes)
    if (word.size() >= prefix.size() + 3 && word.compare(0, prefix.size(), prefix) == 0 &&
        index_of(lemmas, std::string_view(word).substr(prefix.size())) >= 0)
      return true;
  return false;
}

// A verb of the first or second conjugation whose imperfective partner is
// in the list is perfective too: the partner adds "-вам" to a stem in a
// vowel (чуя, чувам), or turns the stem's last consonant into the hushing
// one before "-ам" (платя, плащам; видя, виждам). The list holds
// iteratives and other verbs of such shapes (будя, будувам; следя,
// следвам), so the partner must be a dictionary's translation too, and
// "-увам" and "-вам" after a consonant are no sign.
bool has_imperfective_partner(const std::string& word, const std::unordered_set<std::string>* attested) {
  if (!attested || word.size() < 3) return false;
  const char last = word.back();
  if (last != "я"_cp[0] && last != "а"_cp[0]) return false;
  const std::string stem = word.substr(0, word.size() - 1);
  auto listed = [&](const std::string& w) { return attested->count(w) != 0; };
  if ("аеиоуъюя"_cp.find(stem.back()) != std::string_view::npos && listed(stem + std::string("вам"_cp)))
    return true;
  static constexpr std::pair<std::string_view, std::string_view> kHushed[] = {
      {"ст"_cp, "щ"_cp}, {"зд"_cp, "жд"_cp}, {"т"_cp, "щ"_cp}, {"д"_cp, "жд"_cp}, {"с"_cp, "ш"_cp}, {"з"_cp, "ж"_cp}};
  for (const auto& [plain, hushed] : kHushed)
    if (stem.size() > plain.size() + 1 && stem.compare(stem.size() - plain.size(), plain.size(), plain) == 0)
      return listed(stem.substr(0, stem.size() - plain.size()) + std::string(hushed) + std::string("ам"_cp));
  return false;
}

// The perfective type of the same class as an imperfective candidate's
// ("145az_" -> "145da_"), when the word's group holds it.
const Candidate* perfective_twin(const Candidate& best, std::span<const uint32_t> group,
                                 const std::vector<Candidate>& kept) {
  std::string code = kTypeCodes[size_t(best.type)];
  const size_t az = code.find("az");
  if (az == std::string::npos) return nullptr;
  code.replace(az, 2, "da");
  for (uint32_t i : group)
    if (code == kTypeCodes[size_t(kept[i].type)]) return &kept[i];
  return nullptr;
}

// The variant of the same class without the passive participle
// ("186az" -> "186az_"), when the word's group holds it.
const Candidate* intransitive_twin(const Candidate& best, std::span<const uint32_t> group,
                                   const std::vector<Candidate>& kept) {
  const std::string code = kTypeCodes[size_t(best.type)];
  if (code.back() == '_') return nullptr;
  const std::string twin = code + "_";
  for (uint32_t i : group)
    if (twin == kTypeCodes[size_t(kept[i].type)]) return &kept[i];
  return nullptr;
}

constexpr int kLastMasculine = 102;  // type ids 0-102 are masculine nouns
constexpr int kCountSlot = 5;        // their count form

// Groups: each grouped word's candidates get their score; the best one of
// a word (score, then the type that wins most groups, the menus, the id)
// is its primary when two of its forms are in the group.
void score_groups(const AffixData& affix, const std::vector<std::string>& lemma_words,
                  const std::vector<std::string>& known, const std::vector<uint32_t>& ids,
                  std::vector<Candidate>& kept) {
  // Each entry's lemma word and form numbers, looked up in slices side by
  // side, then gathered in the entries' order.
  struct Found {
    long word = -1;
    std::vector<uint32_t> ids;
  };
  std::vector<Found> found(affix.entries.size());
  constexpr size_t kSlice = 2048;
  for_each_on_cores((found.size() + kSlice - 1) / kSlice, build_threads(), [&](size_t slice) {
    for (size_t i = slice * kSlice; i < std::min(found.size(), (slice + 1) * kSlice); ++i) {
      const AffixEntry& e = affix.entries[i];
      if (e.flags.empty() || cp1251::to_lower(e.word) != e.word) continue;
      found[i].word = index_of(lemma_words, e.word);
      if (found[i].word < 0) continue;
      for (const std::string& f : e.forms)
        if (long id = index_of(known, cp1251::to_lower(f)); id >= 0) found[i].ids.push_back(uint32_t(id));
    }
  });
  std::unordered_map<uint32_t, std::vector<uint32_t>> groups;  // lemma word -> form numbers
  for (const Found& f : found) {
    if (f.word < 0) continue;
    std::vector<uint32_t>& g = groups[uint32_t(f.word)];
    g.insert(g.end(), f.ids.begin(), f.ids.end());
  }
  for (auto& [w, g] : groups) {
    std::sort(g.begin(), g.end());
    g.erase(std::unique(g.begin(), g.end()), g.end());
  }
  std::unordered_map<uint32_t, int> best_score;
  for (Candidate& c : kept) {
    auto g = groups.find(c.word);
    if (g == groups.end()) continue;
    const uint32_t* f = ids.data() + c.first_id;
    int hits = 0;
    for (int i = 0; i < c.found; ++i) hits += std::binary_search(g->second.begin(), g->second.end(), f[i]);
    c.grouped = true;
    c.score = hits - (c.forms + c.vocative_missing - hits);
    // A masculine noun's count form of its own (метра beside метъра):
    // affix groups often leave it out, so one the list holds costs nothing.
    if (c.type <= kLastMasculine && !ending_is_none(c.type, kCountSlot) && ending_flag(c.type, kCountSlot) == 0) {
      std::string count;
      if (build_form(lemma_words[c.word], c.type, kCountSlot, count)) {
        const long id = index_of(known, count);
        if (id >= 0 && std::binary_search(f, f + c.found, uint32_t(id)) &&
            !std::binary_search(g->second.begin(), g->second.end(), uint32_t(id)))
          ++c.score;
      }
    }
    c.found_in_group = hits;
    auto [it, fresh] = best_score.emplace(c.word, c.score);
    if (!fresh) it->second = std::max(it->second, c.score);
  }
  std::vector<int> wins(size_t(kTypeCount), 0);
  for (const Candidate& c : kept)
    if (c.grouped && c.score == best_score[c.word]) ++wins[size_t(c.type)];
  std::unordered_map<uint32_t, size_t> primary;
  for (size_t i = 0; i < kept.size(); ++i) {
    const Candidate& c = kept[i];
    if (!c.grouped || c.found_in_group < 2 || c.score <= 0) continue;
    auto [it, fresh] = primary.emplace(c.word, i);
    if (fresh) continue;
    const Candidate& b = kept[it->second];
    // Two verb tables the group holds equally well (реша "decide", решиш,
    // and реша "comb", решеш, in one group): the one whose forms the rank
    // sources show more.
    const int c_misses = c.forms + c.vocative_missing - c.found_in_group,
              b_misses = b.forms + b.vocative_missing - b.found_in_group;
    if (kind_of(c.type) == Kind::verb && kind_of(b.type) == Kind::verb && c_misses == b_misses &&
        c.figure != b.figure) {
      if (c.figure > b.figure) it->second = i;
      continue;
    }
    bool better = c.score != b.score ? c.score > b.score
                  : c.weight != b.weight ? c.weight > b.weight
                  : wins[size_t(c.type)] != wins[size_t(b.type)] ? wins[size_t(c.type)] > wins[size_t(b.type)]
                  : c.menu != b.menu ? c.menu < b.menu
                  : c.type < b.type;
    if (better) it->second = i;
  }
  for (const auto& [w, i] : primary) kept[i].primary = true;
}

bool before(const Candidate& a, const Candidate& b) {
  if (a.attested_noun != b.attested_noun) return a.attested_noun;
  if (a.primary != b.primary) return a.primary;
  if (a.found != b.found) return a.found > b.found;
  if (a.forms + a.vocative_missing != b.forms + b.vocative_missing)
    return a.forms + a.vocative_missing < b.forms + b.vocative_missing;
  if (a.weight != b.weight) return a.weight > b.weight;
  if (a.menu != b.menu) return a.menu < b.menu;
  if (a.type != b.type) return a.type < b.type;
  // The lemma words are sorted and distinct: their numbers keep their order.
  return a.word < b.word;
}

// The candidates in the order of `before`, sorted by keys of two numbers
// that hold its fields in that order (where they fit: else by `before`
// itself), then put in place.
void sort_candidates(std::vector<Candidate>& kept, unsigned threads) {
  constexpr int kWeightBits = 44;
  const auto fits_key = [](const Candidate& c) {
    const int forms = c.forms + c.vocative_missing;
    return c.found >= 0 && c.found < 256 && forms >= 0 && forms < 256 && c.weight >= 0 &&
           c.weight < (1L << kWeightBits) && c.menu >= 0 && c.menu < 4 && c.type >= 0 && c.type < (1 << 16);
  };
  if (kept.size() > UINT32_MAX || !std::all_of(kept.begin(), kept.end(), fits_key)) {
    sort_on_cores(kept, [](const Candidate& a, const Candidate& b) { return before(a, b); }, threads);
    return;
  }
  struct Key {
    uint64_t high, low;
    uint32_t at;
  };
  std::vector<Key> keys(kept.size());
  for (size_t i = 0; i < kept.size(); ++i) {
    const Candidate& c = kept[i];
    keys[i].high = uint64_t(!c.attested_noun) << 63 | uint64_t(!c.primary) << 62 | uint64_t(255 - c.found) << 54 |
                   uint64_t(c.forms + c.vocative_missing) << 46 |
                   uint64_t((1L << kWeightBits) - 1 - c.weight) << 2 | uint64_t(c.menu);
    keys[i].low = uint64_t(c.type) << 32 | c.word;
    keys[i].at = uint32_t(i);
  }
  sort_on_cores(keys, [](const Key& a, const Key& b) { return a.high != b.high ? a.high < b.high : a.low < b.low; },
                threads);
  std::vector<Candidate> sorted;
  sorted.reserve(kept.size());
  for (const Key& k : keys) sorted.push_back(kept[k.at]);
  kept = std::move(sorted);
}

// The list folded to lower case, sorted; a form's number is its index.
// The words `take` gives (a word and the string to fill; false passes it
// over), in the words' order, made in slices side by side.
template <typename Take>
std::vector<std::string> taken_on_cores(const std::vector<std::string>& words, unsigned threads, Take take) {
  constexpr size_t kSlice = 1 << 15;
  std::vector<std::vector<std::string>> slices((words.size() + kSlice - 1) / kSlice);
  for_each_on_cores(slices.size(), threads, [&](size_t slice) {
    std::string out;
    for (size_t i = slice * kSlice; i < std::min(words.size(), (slice + 1) * kSlice); ++i)
      if (take(words[i], out)) slices[slice].push_back(std::move(out));
  });
  std::vector<std::string> all;
  all.reserve(words.size());
  for (std::vector<std::string>& slice : slices)
    for (std::string& w : slice) all.push_back(std::move(w));
  return all;
}

std::vector<std::string> folded_list(const std::vector<std::string>& words, unsigned threads) {
  std::vector<std::string> known = taken_on_cores(words, threads, [](const std::string& w, std::string& out) {
    if (w.empty()) return false;
    out = cp1251::to_lower(w);
    return true;
  });
  sort_on_cores(known, std::less<>(), threads);
  known.erase(std::unique(known.begin(), known.end()), known.end());
  return known;
}

// Given lemmas: they are no candidates, their other forms only of a
// verb; their forms in the list, and the distinct forms they generate.
struct Given {
  std::unordered_set<std::string> words, forms;
  std::vector<std::vector<uint32_t>> ids;  // per given lemma, its forms in the list
  std::vector<InducedLemma> lemmas;
};

Given given_lemmas(const std::vector<InducedLemma>* given, const std::vector<std::string>& known) {
  Given out;
  if (!given) return out;
  for (const InducedLemma& g : *given) {
    std::vector<uint32_t>& found = out.ids.emplace_back();
    std::vector<std::string> distinct;
    std::string form;
    for (int k = 0; k < fixed_suff_ct(g.type); ++k) {
      if (ending_is_none(g.type, k) || !build_form(g.lemma, g.type, k, form) || form.empty()) continue;
      if (ending_flag(g.type, k) != 2 && std::find(distinct.begin(), distinct.end(), form) == distinct.end())
        distinct.push_back(form);
      cp1251::lower_in_place(form);
      out.forms.insert(form);
      auto it = std::lower_bound(known.begin(), known.end(), form);
      if (it != known.end() && *it == form) found.push_back(uint32_t(it - known.begin()));
    }
    out.words.insert(cp1251::to_lower(g.lemma));
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    out.lemmas.push_back({g.lemma, g.type, int(found.size()), int(distinct.size())});
  }
  return out;
}

// Lemma candidates: distinct words written in lower case.
std::vector<std::string> lemma_words_of(const std::vector<std::string>& words,
                                        const std::unordered_set<std::string>& given_words, unsigned threads) {
  std::vector<std::string> lemma_words = taken_on_cores(words, threads, [&](const std::string& w, std::string& out) {
    if (w.empty() || cp1251::to_lower(w) != w || !encodable(w) || given_words.count(w)) return false;
    out = w;
    return true;
  });
  sort_on_cores(lemma_words, std::less<>(), threads);
  lemma_words.erase(std::unique(lemma_words.begin(), lemma_words.end()), lemma_words.end());
  return lemma_words;
}

// Candidates and fit over slices of the words on every core; the slices are put
// together in order.
Candidates candidates_on_cores(const std::vector<std::string>& lemma_words,
                               const std::vector<std::string>& known, const InductionOptions& options,
                               unsigned threads) {
  const std::vector<CutShapes> by_cut = cut_shapes(options.given != nullptr);
  constexpr size_t kSlice = 4096;
  std::vector<Candidates> slices((lemma_words.size() + kSlice - 1) / kSlice);
  std::atomic<size_t> next{0};
  auto work = [&] {
    std::vector<std::string> missing;
    for (size_t si; (si = next.fetch_add(1)) < slices.size();) {
      const size_t end = std::min(lemma_words.size(), (si + 1) * kSlice);
      for (size_t w = si * kSlice; w < end; ++w)
        candidates_of(uint32_t(w), lemma_words[w], by_cut, known, options, slices[si], missing);
    }
  };
  std::vector<std::thread> pool;
  for (unsigned i = 1; i < threads; ++i) pool.emplace_back(work);
  work();
  for (std::thread& th : pool) th.join();
  Candidates all;
  size_t kept_total = 0, ids_total = 0;
  for (const Candidates& slice : slices) {
    kept_total += slice.kept.size();
    ids_total += slice.ids.size();
  }
  all.kept.reserve(kept_total);
  all.ids.reserve(ids_total);
  for (Candidates& slice : slices) {
    for (Candidate c : slice.kept) {
      c.first_id += all.ids.size();
      all.kept.push_back(c);
    }
    all.ids.insert(all.ids.end(), slice.ids.begin(), slice.ids.end());
    slice = {};
  }
  return all;
}

// Each candidate's figure in the rank sources.
void add_figures(const std::unordered_map<std::string, double>& figures, const std::vector<std::string>& known,
                 Candidates& all) {
  std::vector<double> figure_of(known.size(), 0);
  for (size_t i = 0; i < known.size(); ++i)
    if (auto it = figures.find(known[i]); it != figures.end()) figure_of[i] = it->second;
  for (Candidate& c : all.kept)
    for (uint64_t i = c.first_id; i < c.first_id + uint64_t(c.found); ++i) c.figure += figure_of[all.ids[i]];
}

// Each candidate's weight in running text.
void add_weights(const std::unordered_map<std::string, long>& counts, const std::vector<std::string>& known,
                 Candidates& all) {
  std::vector<long> count_of(known.size(), 0);
  for (size_t i = 0; i < known.size(); ++i)
    if (auto it = counts.find(known[i]); it != counts.end()) count_of[i] = it->second;
  for (Candidate& c : all.kept)
    for (uint64_t i = c.first_id; i < c.first_id + uint64_t(c.found); ++i) c.weight += count_of[all.ids[i]];
}

// Order. With an affix dictionary, an attested noun must be one of its
// words (късно, a translation of "late", is the neuter of късен), and a
// grouped one must have most of its forms in the group (прав is no noun of
// правя's forms).
void mark_attested_nouns(const InductionOptions& options, const std::vector<std::string>& lemma_words,
                         std::vector<Candidate>& kept) {
  if (!options.attested) return;
  std::unordered_set<std::string_view> entries;
  if (options.affix)
    for (const AffixEntry& e : options.affix->entries) entries.insert(e.word);
  for (Candidate& c : kept)
    c.attested_noun = kind_of(c.type) == Kind::noun && options.attested->count(lemma_words[c.word]) &&
                      (!options.affix || entries.count(lemma_words[c.word])) &&
                      (!c.grouped || c.primary || c.found_in_group >= 0.75 * c.forms);
}

constexpr uint8_t kGiven = 0x10;  // a form of a given lemma
constexpr uint8_t kAllKinds = 0x0F | kGiven;

// Choice over the sorted candidates: per word and kind, the best
// candidate, when it has enough forms that no chosen lemma has.
class LemmaChoice {
 public:
  LemmaChoice(const std::vector<std::string>& known, const std::vector<std::string>& lemma_words,
              const Candidates& all, const InductionOptions& options, InductionResult& result);
  void take_given(const Given& given);
  void take_fixed();
  void settle(const Candidate& c);
  void add_unplaced_fixed();
  void drop_past_forms();
  void add_adverbs_and_names(const Given& given);
  long explained_forms() const {
    return long(std::count_if(explained_.begin(), explained_.end(), [](uint8_t k) { return k != 0; }));
  }

 private:
  size_t group_of(const Candidate& c) const { return size_t(c.word) * 4 + size_t(kind_of(c.type)); }
  std::span<const uint32_t> found_ids(const Candidate& c) const {
    return std::span<const uint32_t>(all_.ids.data() + c.first_id, size_t(c.found));
  }
  const Candidate* choose(std::span<const uint32_t> group, uint8_t mask, int& best_fresh) const;
  bool enough(const Candidate& c, int fresh) const;
  bool new_present(const Candidate& c) const;
  bool plausible(const Candidate& c, int fresh) const;
  const Candidate* aspect_and_object(const Candidate* best, std::span<const uint32_t> group, Kind kind,
                                     const std::string& word) const;
  void take_forms(const Candidate& held, const Candidate& best, Kind kind);

  const std::vector<std::string>& known_;
  const std::vector<std::string>& lemma_words_;
  const Candidates& all_;
  const InductionOptions& options_;
  InductionResult& result_;
  // Members [start_[g], start_[g + 1]) of group g = word * 4 + kind: the
  // numbers of its candidates in order.
  std::vector<uint32_t> start_, members_;
  std::vector<uint8_t> settled_;
  std::vector<uint8_t> explained_;  // per form, the kinds of the chosen lemmas that have it (a bit a kind)
  std::vector<uint8_t> as_form_;    // per form: another lemma's form (invariable words)
  std::unordered_set<std::string> strong_;
  std::unordered_map<std::string, std::array<int, 4>> fixed_types_;  // word -> type id per kind, or -1
  std::set<std::pair<std::string, int>> placed_;                     // fixed (word, kind) pairs chosen
  std::vector<std::pair<size_t, const Candidate*>> loose_;           // lemmas no group, list or hand gives
};

LemmaChoice::LemmaChoice(const std::vector<std::string>& known, const std::vector<std::string>& lemma_words,
                         const Candidates& all, const InductionOptions& options, InductionResult& result)
    : known_(known),
      lemma_words_(lemma_words),
      all_(all),
      options_(options),
      result_(result),
      start_(lemma_words.size() * 4 + 2, 0),
      members_(all.kept.size()),
      settled_(lemma_words.size() * 4, 0),
      explained_(known.size(), 0),
      as_form_(known.size(), 0) {
  for (const Candidate& c : all.kept) ++start_[group_of(c) + 2];
  for (size_t g = 2; g < start_.size(); ++g) start_[g] += start_[g - 1];
  for (uint32_t i = 0; i < all.kept.size(); ++i) members_[start_[group_of(all.kept[i]) + 1]++] = i;
}

void LemmaChoice::take_given(const Given& given) {
  for (const std::vector<uint32_t>& found : given.ids)
    for (uint32_t id : found) explained_[id] |= kGiven;
  result_.lemmas.insert(result_.lemmas.end(), given.lemmas.begin(), given.lemmas.end());
  strong_.insert(given.words.begin(), given.words.end());
  for (const std::vector<uint32_t>& found : given.ids)
    for (uint32_t id : found) as_form_[id] = 1;
}

// Fixed lemmas: the forms their types make are had from the start (no
// other lemma of their kind takes them), and the word takes the type for
// its kind whatever its candidates are; a second type of the same kind is
// a table beside it (add_unplaced_fixed).
void LemmaChoice::take_fixed() {
  if (!options_.fixed) return;
  for (const InducedLemma& f : *options_.fixed) {
    const Kind k = kind_of(f.type);
    int& first = fixed_types_.try_emplace(f.lemma, std::array<int, 4>{-1, -1, -1, -1}).first->second[size_t(k)];
    if (first < 0) first = f.type;
    std::string form;
    for (int s = 0; s < fixed_suff_ct(f.type); ++s) {
      // Slots the loader never generates count too (вървян of вървя):
      // in the list they are this lemma's forms all the same.
      if (ending_is_none(f.type, s) || !build_form(f.lemma, f.type, s, form)) continue;
      cp1251::lower_in_place(form);
      const long id = index_of(known_, form);
      if (id < 0) continue;
      explained_[size_t(id)] |= uint8_t(1u << unsigned(k));
      if (form != f.lemma) as_form_[size_t(id)] = 1;
    }
    strong_.insert(f.lemma);
  }
}

// The candidate of a group with the most found forms that no chosen lemma
// of the kinds in `mask` has; ties as the choice rule says.
const Candidate* LemmaChoice::choose(std::span<const uint32_t> group, uint8_t mask, int& best_fresh) const {
  const Candidate* best = nullptr;
  best_fresh = -1;
  for (uint32_t i : group) {
    const Candidate& o = all_.kept[i];
    int fresh = 0;
    for (uint32_t id : found_ids(o)) fresh += (explained_[id] & mask) == 0;
    // Verb tables that both bring forms of their own: the one whose forms
    // the lists hold more (държа, държиш, not държеш, which the lists
    // lack), then the one whose forms the rank sources show more (реша,
    // решиш "decide", not реша, решеш "comb"), so that its past forms
    // (реших) are its own.
    if (best && kind_of(o.type) == Kind::verb && plausible(o, fresh) && plausible(*best, best_fresh)) {
      const int missing = o.forms - o.found, best_missing = best->forms - best->found;
      if (missing != best_missing || o.figure != best->figure) {
        if (missing < best_missing || (missing == best_missing && o.figure > best->figure)) {
          best = &o;
          best_fresh = fresh;
        }
        continue;
      }
    }
    bool better = fresh > best_fresh;
    if (!better && fresh == best_fresh) {
      if (o.found != best->found)
        better = o.found > best->found;
      else if (o.forms + o.vocative_missing != best->forms + best->vocative_missing)
        better = o.forms + o.vocative_missing < best->forms + best->vocative_missing;
      else if (o.weight != best->weight)
        better = o.weight > best->weight;
      else if (std::ranges::equal(found_ids(o), found_ids(*best)) && o.menu != best->menu)
        better = o.menu < best->menu;
      else
        better = o.type < best->type;
    }
    if (better) {
      best = &o;
      best_fresh = fresh;
    }
  }
  return best;
}

// A verb candidate that would be a lemma with its new forms.
bool LemmaChoice::plausible(const Candidate& c, int fresh) const {
  return fresh >= options_.min_new || new_present(c);
}

// Forms of given lemmas are neither new nor counted in the share. A verb
// whose past forms another verb has too (държа: държах and държал are
// forms of държам) is enough when its present tense is new.
bool LemmaChoice::enough(const Candidate& c, int fresh) const {
  int found = c.found;
  if (options_.given)
    for (uint32_t id : found_ids(c)) found -= (explained_[id] & kGiven) != 0;
  if (fresh >= options_.min_new && fresh >= options_.min_new_share * found) return true;
  return kind_of(c.type) == Kind::verb && new_present(c);
}

// The present tense (slots 0-5) of a verb: its distinct forms, at least
// one more than `min_new` of them new and every one of them in the list.
bool LemmaChoice::new_present(const Candidate& c) const {
  constexpr int kPresentSlots = 6;
  std::vector<std::string> forms;
  std::string form;
  for (int k = 0; k < kPresentSlots && k < fixed_suff_ct(c.type); ++k) {
    if (ending_is_none(c.type, k) || ending_flag(c.type, k) == 2 ||
        !build_form(lemma_words_[c.word], c.type, k, form))
      return false;
    if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
  }
  int fresh = 0;
  for (const std::string& f : forms) {
    const long id = index_of(known_, f);
    if (id < 0) return false;
    fresh += explained_[size_t(id)] == 0;
  }
  return fresh > options_.min_new;
}

// A verb takes its perfective variant when prefixed, paired or listed as
// perfective, and its variant without an object when listed intransitive.
const Candidate* LemmaChoice::aspect_and_object(const Candidate* best, std::span<const uint32_t> group,
                                                Kind kind, const std::string& word) const {
  if (kind != Kind::verb) return best;
  if (prefixed_verb(word, lemma_words_) || has_imperfective_partner(word, options_.attested) ||
      (options_.perfective && options_.perfective->count(word)))
    if (const Candidate* da = perfective_twin(*best, group, all_.kept)) best = da;
  if (options_.intransitive && options_.intransitive->count(word))
    if (const Candidate* plain = intransitive_twin(*best, group, all_.kept)) best = plain;
  return best;
}

// The forms the list holds of the chosen lemma, whichever variant it takes.
void LemmaChoice::take_forms(const Candidate& held, const Candidate& best, Kind kind) {
  const long own = index_of(known_, lemma_words_[best.word]);
  for (uint32_t id :
       std::span<const uint32_t>(all_.ids.data() + held.first_id, size_t(held.found + held.kept_found))) {
    explained_[id] |= uint8_t(1u << unsigned(kind));
    if (long(id) != own) as_form_[id] = 1;
  }
}

void LemmaChoice::settle(const Candidate& c) {
  const Kind kind = kind_of(c.type);
  const size_t g = group_of(c);
  if (settled_[g]) return;
  settled_[g] = 1;
  const std::span<const uint32_t> group(members_.data() + start_[g], start_[g + 1] - start_[g]);
  int fresh = 0;
  const Candidate* best = choose(group, kAllKinds, fresh);
  const auto primary =
      std::find_if(group.begin(), group.end(), [&](uint32_t i) { return all_.kept[i].primary; });
  const bool by_group = primary != group.end();
  if (by_group) best = &all_.kept[*primary];
  const Candidate* held = best;
  const std::string& word = lemma_words_[c.word];
  best = aspect_and_object(best, group, kind, word);
  int fixed_type = -1;
  if (auto f = fixed_types_.find(word); f != fixed_types_.end()) fixed_type = f->second[size_t(kind)];
  if (!by_group && fixed_type < 0 && !enough(*held, fresh)) return;
  if (fixed_type >= 0) placed_.emplace(word, int(kind));
  result_.grouped += by_group;
  take_forms(*held, *best, kind);
  if (by_group || held->found >= 3) strong_.insert(lemma_words_[best->word]);
  if (kind != Kind::verb && !by_group && fixed_type < 0 && !held->attested_noun)
    loose_.emplace_back(result_.lemmas.size(), held);
  result_.lemmas.push_back(
      {lemma_words_[best->word], fixed_type >= 0 ? fixed_type : best->type, best->found, best->forms});
}

// A past form of a word that is a verb lemma (ресах, ресал of реша, its
// table of "comb", when реша takes the one of "decide"), made a lemma of
// another kind by its own forms, all of them that table's: no lemma. Only
// lemmas neither grouped, given, fixed nor attested.
void LemmaChoice::drop_past_forms() {
  std::unordered_set<std::string_view> verbs;
  for (const InducedLemma& l : result_.lemmas)
    if (kind_of(l.type) == Kind::verb) verbs.insert(l.lemma);
  // The aorist and imperfect, their participles and the passive one.
  constexpr int kPastSlots[] = {6, 12, 20, 29, 38};
  std::unordered_map<std::string, std::vector<const Candidate*>> past;
  std::string form;
  for (const Candidate& c : all_.kept) {
    if (kind_of(c.type) != Kind::verb || !verbs.count(lemma_words_[c.word])) continue;
    for (int k : kPastSlots)
      if (k < fixed_suff_ct(c.type) && !ending_is_none(c.type, k) && ending_flag(c.type, k) != 2 &&
          build_form(lemma_words_[c.word], c.type, k, form))
        past[form].push_back(&c);
  }
  std::vector<size_t> dropped;
  for (const auto& [at, held] : loose_) {
    auto it = past.find(result_.lemmas[at].lemma);
    if (it == past.end()) continue;
    const std::span<const uint32_t> own = found_ids(*held);
    for (const Candidate* verb : it->second) {
      const std::span<const uint32_t> theirs = found_ids(*verb);
      if (std::includes(theirs.begin(), theirs.end(), own.begin(), own.end())) {
        dropped.push_back(at);
        break;
      }
    }
  }
  std::sort(dropped.begin(), dropped.end());
  for (size_t k = dropped.size(); k-- > 0;) result_.lemmas.erase(result_.lemmas.begin() + long(dropped[k]));
}

// Fixed lemmas no candidate placed, and the tables a fixed word takes
// beside its first one of a kind (бележа: no type makes its present in
// -иш with its aorist in -язах, two make them between them).
void LemmaChoice::add_unplaced_fixed() {
  if (!options_.fixed) return;
  for (const InducedLemma& f : *options_.fixed) {
    const int kind = int(kind_of(f.type));
    const bool beside = fixed_types_.at(f.lemma)[size_t(kind)] != f.type;
    if (beside || !placed_.count({f.lemma, kind})) result_.lemmas.push_back({f.lemma, f.type, 0, 0});
  }
}

// Invariable words and proper names.
void LemmaChoice::add_adverbs_and_names(const Given& given) {
  if (!options_.affix) return;
  add_adverbs(*options_.affix, {known_, given.words, as_form_, strong_, options_.attested}, result_);
  add_names(*options_.affix, result_);
}

// Sorted by lemma (icmp, then bytes), then type; each pair once.
void sort_lemmas(std::vector<InducedLemma>& lemmas) {
  std::sort(lemmas.begin(), lemmas.end(), [](const InducedLemma& a, const InducedLemma& b) {
    int c = cp1251::icmp(a.lemma, b.lemma);
    if (c != 0) return c < 0;
    if (a.lemma != b.lemma) return a.lemma < b.lemma;
    return a.type < b.type;
  });
  lemmas.erase(std::unique(lemmas.begin(), lemmas.end(),
                           [](const InducedLemma& a, const InducedLemma& b) {
                             return a.lemma == b.lemma && a.type == b.type;
                           }),
               lemmas.end());
}

}  // namespace

InductionResult induce_lemmas(const std::vector<std::string>& words, const InductionOptions& options) {
  if (slab_id_bot.empty()) init_inflection_types();
  build_codec_tables();
  InductionResult result;
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  const std::vector<std::string> known = folded_list(words, threads);
  result.words = long(known.size());
  const Given given = given_lemmas(options.given, known);
  const std::vector<std::string> lemma_words = lemma_words_of(words, given.words, threads);

  Candidates all = candidates_on_cores(lemma_words, known, options, threads);
  if (!given.forms.empty())
    std::erase_if(all.kept, [&](const Candidate& c) {
      return kind_of(c.type) != Kind::verb && given.forms.count(lemma_words[c.word]);
    });
  result.candidates = long(all.kept.size());
  if (options.counts) add_weights(*options.counts, known, all);
  if (options.figures) add_figures(*options.figures, known, all);
  if (options.affix) score_groups(*options.affix, lemma_words, known, all.ids, all.kept);
  mark_attested_nouns(options, lemma_words, all.kept);
  sort_candidates(all.kept, threads);

  LemmaChoice choice(known, lemma_words, all, options, result);
  choice.take_given(given);
  choice.take_fixed();
  for (const Candidate& c : all.kept) choice.settle(c);
  choice.drop_past_forms();
  choice.add_unplaced_fixed();
  choice.add_adverbs_and_names(given);
  result.explained = choice.explained_forms();
  sort_lemmas(result.lemmas);
  return result;
}

std::string lemma_lines(const std::vector<InducedLemma>& lemmas) {
  std::string out;
  for (const InducedLemma& l : lemmas) {
    out += l.lemma;
    out += ' ';
    out += kTypeCodes[size_t(l.type)];
    out += '\n';
  }
  return out;
}

}  // namespace wb::start_folder
