/*
 * Ranks words by the use running text is expected to make of them, filling in figures for forms
 * the sources lack. Each lemma is expanded into its forms by slot, the sources' figures are pooled
 * into a share per slot, and a lemma's use times those shares predicts its missing forms. Where a
 * lemma has no use of its own, English figures carried over by translation and scaled stand in.
 * The per-lemma vectors run parallel to `lemmas`, so an index must mean the same lemma in each of
 * them.
 */
#include "tools/start_folder/pack_words.h"

#include <algorithm>

#include "morphology/inflection_types.h"
#include "text/cp1251.h"

namespace wb::start_folder {

namespace {

// A lemma's forms by slot (folded; empty where the paradigm gives none),
// as lemma_families takes them.
std::vector<std::string> slot_forms(const InducedLemma& l) {
  // The count can be zero or less; clamping it before the cast keeps a negative one from becoming
  // a huge size, and the loop then does not run.
  const int n = fixed_suff_ct(l.type);
  std::vector<std::string> out(size_t(std::max(n, 0)));
  std::string form;
  for (int k = 0; k < n; ++k) {
    // A skipped slot stays an empty string instead of being dropped, so that an index into the
    // result is still the slot number the shares are keyed by.
    if (ending_is_none(l.type, k) || ending_flag(l.type, k) == 2 || !build_form(l.lemma, l.type, k, form)) continue;
    out[size_t(k)] = cp1251::to_lower(form);
  }
  return out;
}

// How many slots of `forms` give `w`.
int slots_giving(const std::vector<std::string>& forms, const std::string& w) {
  // The caller divides by this; it passes a word taken from `forms` itself, so the count is at
  // least 1.
  return int(std::count(forms.begin(), forms.end(), w));
}

}  // namespace

// Dividing by the number of all sources, not of those that show the word, makes absence count as
// 0: a figure of 30 in one of three sources gives 10.
Frequencies mean_frequencies(const std::vector<FrequencySource>& sources) {
  Frequencies out;
  if (sources.empty()) return out;
  for (const FrequencySource& s : sources)
    for (const auto& [w, v] : s.figures) out[w] += v / double(sources.size());
  return out;
}

namespace {

// Every lemma's slot_forms, in the lemmas' order.
using SlotForms = std::vector<std::vector<std::string>>;
SlotForms all_slot_forms(const std::vector<InducedLemma>& lemmas) {
  SlotForms out;
  out.reserve(lemmas.size());
  for (const InducedLemma& l : lemmas) out.push_back(slot_forms(l));
  return out;
}

// Uses are pooled over the lemmas of one size before dividing, so a much used lemma weighs more
// than a rare one. If one form fills two slots with figure 6 and another fills a third with 4, the
// slots get 3, 3 and 4, and that lemma alone would give shares 0.3, 0.3 and 0.4.
SlotShares shares_of(const Frequencies& shown, const SlotForms& all, const std::unordered_set<std::string>& known) {
  // Sums by paradigm size and slot, added in the lemmas' order.
  std::vector<std::vector<double>> slot_sum;
  std::vector<double> total;
  std::vector<uint8_t> counted;  // per size: some lemma of it counted
  std::vector<double> per_slot;
  for (const std::vector<std::string>& forms : all) {
    const size_t n = forms.size();
    double sum = 0;
    per_slot.assign(n, 0.0);
    for (size_t k = 0; k < n; ++k) {
      const std::string& w = forms[k];
      if (w.empty() || !known.count(w)) continue;
      auto it = shown.find(w);
      if (it == shown.end()) continue;
      per_slot[k] = it->second / double(slots_giving(forms, w));
      sum += per_slot[k];
    }
    // Lemmas of one form say nothing of how the use is shared.
    if (sum <= 0 || std::count_if(forms.begin(), forms.end(), [](const std::string& w) { return !w.empty(); }) < 2)
      continue;
    // The three vectors are indexed by paradigm size and must grow together; `n + 1` makes index n
    // valid.
    if (slot_sum.size() <= n) {
      slot_sum.resize(n + 1);
      total.resize(n + 1, 0.0);
      counted.resize(n + 1, 0);
    }
    counted[n] = 1;
    total[n] += sum;
    // Only the first lemma of a size changes the length here; later ones find it already n and
    // keep the sums.
    slot_sum[n].resize(n, 0.0);
    for (size_t k = 0; k < n; ++k) slot_sum[n][k] += per_slot[k];
  }
  SlotShares out;
  for (size_t n = 0; n < slot_sum.size(); ++n)
    if (counted[n] && total[n] > 0)
      for (size_t k = 0; k < n; ++k) out[{int(n), int(k)}] = slot_sum[n][k] / total[n];
  return out;
}

// `uses[i]` belongs to `all[i]`. A lemma without use predicts nothing, nor does a slot whose
// paradigm size has no shares.
Frequencies expected_from(const Frequencies& shown, const SlotForms& all, const SlotShares& shares,
                          const std::vector<double>& uses, const std::unordered_set<std::string>& known) {
  Frequencies out;
  for (size_t i = 0; i < all.size(); ++i) {
    if (uses[i] <= 0) continue;
    const std::vector<std::string>& forms = all[i];
    const int n = int(forms.size());
    // The keys are views into `all`, which outlives this map; they are copied into strings on the
    // way to `out`. With a use of 10, a form filling slots of shares 0.2 and 0.1 gets 3.
    std::unordered_map<std::string_view, double> of_lemma;  // a form of several slots adds their shares
    for (int k = 0; k < n; ++k) {
      const std::string& w = forms[size_t(k)];
      if (w.empty() || !known.count(w) || shown.count(w)) continue;
      if (auto s = shares.find({n, k}); s != shares.end()) of_lemma[w] += uses[i] * s->second;
    }
    for (const auto& [w, v] : of_lemma) {
      if (v <= 0) continue;
      // Across lemmas the predictions are not added: 3 from one and 5 from another leave 5.
      auto [it, fresh] = out.try_emplace(std::string(w), v);
      if (!fresh) it->second = std::max(it->second, v);
    }
  }
  return out;
}

}  // namespace

SlotShares slot_shares(const Frequencies& shown, const std::vector<InducedLemma>& lemmas,
                       const std::unordered_set<std::string>& known) {
  return shares_of(shown, all_slot_forms(lemmas), known);
}

Frequencies expected_use(const Frequencies& shown, const std::vector<InducedLemma>& lemmas,
                         const std::unordered_set<std::string>& known) {
  const SlotForms all = all_slot_forms(lemmas);
  return expected_from(shown, all, shares_of(shown, all, known), lemma_uses(shown, lemma_families(lemmas), known),
                       known);
}

Frequencies translated_use(std::string_view en_bg_list, const Frequencies& english) {
  // Each headword's one-word translations, in the list's order.
  std::unordered_map<std::string, std::vector<std::string>> translations;
  for_each_one_word_translation(en_bg_list, [&](std::string_view key, std::string_view word) {
    auto& list = translations[cp1251::to_lower(std::string(key))];
    std::string w = cp1251::to_lower(std::string(word));
    // A translation repeated under one headword is kept once, else it would take two parts and
    // shrink the others'. A headword of figure 12 with three different words gives each 4.
    if (std::find(list.begin(), list.end(), w) == list.end()) list.push_back(std::move(w));
  });
  Frequencies out;
  for (const auto& [key, words] : translations) {
    const auto it = english.find(key);
    if (it == english.end() || it->second <= 0) continue;
    for (const std::string& w : words) out[w] += it->second / double(words.size());
  }
  return out;
}

PackEvidence pack_evidence(const Frequencies& shown, const std::vector<InducedLemma>& lemmas,
                           const std::unordered_set<std::string>& known, const Frequencies& translated,
                           const std::vector<std::vector<std::string>>* families) {
  PackEvidence e;
  // A word present in `shown` with figure 0 is left out here and also gets no prediction below,
  // since those steps test only its presence.
  for (const auto& [w, v] : shown)
    if (v > 0 && known.count(w)) e.shown[w] = v;
  // The lemmas' forms, the slots' shares and the lemmas' use, made once.
  const SlotForms all = all_slot_forms(lemmas);
  const SlotShares shares = shares_of(shown, all, known);
  const std::vector<double> uses =
      lemma_uses(shown, families ? *families : lemma_families(lemmas), known);
  e.from_lemma = expected_from(shown, all, shares, uses, known);
  // English use to the lemmas' own scale: the median ratio over the lemmas
  // both show.
  std::vector<double> ratios;
  std::vector<double> english(lemmas.size(), 0.0);
  for (size_t i = 0; i < lemmas.size(); ++i) {
    const auto t = translated.find(cp1251::to_lower(lemmas[i].lemma));
    if (t == translated.end()) continue;
    english[i] = t->second;
    if (uses[i] > 0) ratios.push_back(uses[i] / t->second);
  }
  // With no lemma measured on both sides there is no scale, so `from_translation` stays empty and
  // `scale` 0.
  if (ratios.empty()) return e;
  // Only the middle element needs its sorted place. For an even count it is the upper of the two
  // middle ones: of four ratios, the third smallest.
  std::nth_element(ratios.begin(), ratios.begin() + std::ptrdiff_t(ratios.size() / 2), ratios.end());
  e.scale = ratios[ratios.size() / 2];
  for (size_t i = 0; i < lemmas.size(); ++i) {
    // English figures serve only lemmas without use of their own; the others were predicted from
    // their shown forms.
    if (uses[i] > 0 || english[i] <= 0) continue;
    const std::vector<std::string>& forms = all[i];
    const int n = int(forms.size());
    std::unordered_map<std::string_view, double> of_lemma;
    // This loop adds nothing for a paradigm of one slot, because shares_of passes over lemmas of
    // one form; the branch after it gives such a form the whole scaled use.
    for (int k = 0; k < n; ++k) {
      const std::string& w = forms[size_t(k)];
      if (w.empty() || !known.count(w) || shown.count(w)) continue;
      if (auto s = shares.find({n, k}); s != shares.end()) of_lemma[w] += e.scale * english[i] * s->second;
    }
    // A lemma of one form (an adverb, an indeclinable word) is all its use.
    if (n <= 1 && !forms.empty() && !forms[0].empty() && known.count(forms[0]) && !shown.count(forms[0]))
      of_lemma[forms[0]] = e.scale * english[i];
    for (const auto& [w, v] : of_lemma) {
      if (v <= 0) continue;
      auto [it, fresh] = e.from_translation.try_emplace(std::string(w), v);
      if (!fresh) it->second = std::max(it->second, v);
    }
  }
  return e;
}

// The size is in bytes, which is letters in Windows-1251. A use of 80 for a word of five letters
// gives 80 / 8 = 10.
double pack_value(double use, const std::string& word) { return use / double(word.size() + kClipLetters); }

std::unordered_map<std::string, long> pack_ranks(const PackEvidence& e) {
  struct Entry {
    double value;
    // Points at a key of the evidence maps, so the entries are valid only while `e` is.
    const std::string* word;
  };
  std::vector<Entry> order;
  // Each word enters once, from the strongest evidence that has it: shown, then its lemma, then
  // translation. A predicted use of 1000 competes as a shown one of 30.
  for (const auto& [w, v] : e.shown) order.push_back({pack_value(v, w), &w});
  for (const auto& [w, v] : e.from_lemma)
    if (!e.shown.count(w)) order.push_back({pack_value(v * kPredictedWeight, w), &w});
  for (const auto& [w, v] : e.from_translation)
    if (!e.shown.count(w) && !e.from_lemma.count(w)) order.push_back({pack_value(v * kPredictedWeight, w), &w});
  std::sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
    return a.value != b.value ? a.value > b.value : *a.word < *b.word;
  });
  std::unordered_map<std::string, long> ranks;
  long rank = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    // Equal values keep the position of the first of them, and the next value skips ahead: 9, 7,
    // 7, 4 rank 1, 2, 2, 4.
    if (k == 0 || order[k].value != order[k - 1].value) rank = long(k) + 1;
    ranks[*order[k].word] = rank;
  }
  return ranks;
}

std::unordered_map<std::string, long> pack_ranks(const Frequencies& shown, const std::vector<InducedLemma>& lemmas,
                                                 const std::unordered_set<std::string>& known) {
  // Empty translations leave only the shown figures and the lemmas' predictions to rank.
  return pack_ranks(pack_evidence(shown, lemmas, known, {}));
}

}  // namespace wb::start_folder
