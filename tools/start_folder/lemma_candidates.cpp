#include "tools/start_folder/lemma_candidates.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string_view>
#include <thread>

#include "morphology/inflection_types.h"
#include "text/cp1251.h"
#include "tools/start_folder/sort_on_cores.h"

namespace wb::start_folder::induction {

namespace {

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
    // The added types are given by hand only (tools/lists/irregular_lemmas.txt):
    // as candidates they could take words the fixed ones type now.
    if (is_added_type_id(id)) continue;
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

}  // namespace

// Candidates and fit over slices of the words on every core; the slices are put
// together in order.
Candidates candidates_on_cores(const std::vector<std::string>& lemma_words,
                               const std::vector<std::string>& known, const InductionOptions& options,
                               unsigned threads) {
  const std::vector<CutShapes> by_cut = cut_shapes(options.given != nullptr);
  constexpr size_t kSlice = 4096;
  std::vector<Candidates> slices((lemma_words.size() + kSlice - 1) / kSlice);
  for_each_on_cores(slices.size(), threads, [&](size_t si) {
    std::vector<std::string> missing;
    const size_t end = std::min(lemma_words.size(), (si + 1) * kSlice);
    for (size_t w = si * kSlice; w < end; ++w)
      candidates_of(uint32_t(w), lemma_words[w], by_cut, known, options, slices[si], missing);
  });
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

}  // namespace wb::start_folder::induction
