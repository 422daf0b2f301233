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
#include "tools/start_folder/lemma_candidates.h"
#include "tools/start_folder/sort_on_cores.h"

namespace wb::start_folder {

namespace {

using induction::add_adverbs;
using induction::add_names;
using induction::Candidate;
using induction::Candidates;
using induction::candidates_on_cores;
using induction::sort_candidates;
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
  const std::string hushed = hushed_stem(stem);
  return !hushed.empty() && listed(hushed + std::string("ам"_cp));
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

// The list folded to lower case, sorted; a form's number is its index.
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
  add_adverbs(*options_.affix, {known_, given.words, as_form_, strong_, options_.attested, options_.verbs}, result_);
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
  const unsigned threads = build_threads();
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

std::span<const std::string_view> verb_prefixes() { return kPrefixes; }

std::string hushed_stem(std::string_view stem) {
  static constexpr std::pair<std::string_view, std::string_view> kHushed[] = {
      {"ст"_cp, "щ"_cp}, {"зд"_cp, "жд"_cp}, {"т"_cp, "щ"_cp}, {"д"_cp, "жд"_cp}, {"с"_cp, "ш"_cp}, {"з"_cp, "ж"_cp}};
  for (const auto& [plain, hushed] : kHushed)
    if (stem.size() > plain.size() + 1 && stem.ends_with(plain))
      return std::string(stem.substr(0, stem.size() - plain.size())) + std::string(hushed);
  return {};
}

}  // namespace wb::start_folder
