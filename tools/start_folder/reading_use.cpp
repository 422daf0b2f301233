#include "tools/start_folder/reading_use.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "foundation/list_store.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "stress/inflected_stress.h"
#include "stress/stress_marks.h"
#include "text/cp1251.h"

namespace wb::start_folder {

namespace {

using RankUses = std::unordered_map<std::string, double>;  // folded word -> 1 / rank

// The ranked words of b_bulgarian.
RankUses ranked_word_uses() {
  RankUses out;
  const ListInfo& l = b_glob[size_t(list_tables::b_list_row("b_bulgarian"))];
  for (long i = 0; i < l.count; ++i) {
    const WordPair& p = l.first[i];
    if (!p.key || !p.value) continue;
    long rank = 0;
    const std::string_view v = p.value.get();
    if (std::from_chars(v.data(), v.data() + v.size(), rank).ec != std::errc() || rank <= 0) continue;
    out[cp1251::to_lower(std::string(p.key.get()))] = 1.0 / double(rank);
  }
  return out;
}

// A lemma's forms by slot (folded; empty where the paradigm has none).
std::vector<std::string> paradigm_forms(const std::string& lemma, int type) {
  const int n = std::max(fixed_suff_ct(type), 0);
  std::vector<std::string> out(static_cast<size_t>(n));
  std::string form;
  for (int k = 0; k < n; ++k)
    if (!ending_is_none(type, k) && ending_flag(type, k) != 2 && build_form(lemma, type, k, form))
      out[size_t(k)] = cp1251::to_lower(form);
  return out;
}

double rank_use(const RankUses& uses, const std::string& w) {
  const auto it = uses.find(w);
  return it == uses.end() ? 0.0 : it->second;
}

// Whether a form is of one lemma only: forms of several lemmas say nothing
// of which one is used.
bool single_lemma_form(const std::string& form) {
  std::string_view lemma;
  bool one = true;
  walk_analyses(form.c_str(), [&](const Analysis& a) {
    if (lemma.empty()) lemma = a.lemma;
    one = cp1251::icmp(lemma, a.lemma) == 0;
    return !one;
  });
  return one;
}

// съм and бъда: each paradigm its own, their slots' shares unknown to the
// ranks, and their forms (бил`и, бил`а) the commonest of all.
bool copula(int type) {
  const std::string_view code = kTypeCodes[size_t(type)];
  return code == "142" || code == "143";
}

// A paradigm's kind for the slots' shares: its size, and for a verb its
// aspect (a perfective verb's aorist is used far more, its present less).
int paradigm_kind(int type, int size) { return size * 2 + (ascii_verb_da[type] ? 1 : 0); }

// The share each slot takes of the use of the paradigms of its kind, over
// the lemmas whose citation form is ranked (the forms of one lemma only).
std::map<std::pair<int, int>, double> rank_slot_shares(const std::vector<std::pair<std::string, int>>& lemmas,
                                                  const RankUses& uses) {
  std::map<std::pair<int, int>, double> sum;
  std::map<int, double> total;
  for (const auto& [lemma, type] : lemmas) {
    if (rank_use(uses, cp1251::to_lower(lemma)) <= 0) continue;
    const std::vector<std::string> forms = paradigm_forms(lemma, type);
    const int n = int(forms.size());
    if (n < 2) continue;
    const int kind = paradigm_kind(type, n);
    for (int k = 0; k < n; ++k) {
      const double u = forms[size_t(k)].empty() ? 0.0 : rank_use(uses, forms[size_t(k)]);
      if (u <= 0 || !single_lemma_form(forms[size_t(k)])) continue;
      sum[{kind, k}] += u;
      total[kind] += u;
    }
  }
  std::map<std::pair<int, int>, double> out;
  for (const auto& [slot, s] : sum) out[slot] = s / total[slot.first];
  return out;
}

struct UseReading {
  std::string form;  // as the paradigm stresses it
  double use = 0;
  bool one_form = false;
  bool evidence = false;
  bool sure = false;
  unsigned kinds = 0;  // part_bit of the reading's type
  bool unweighed = false;  // a reading of the copula
  bool unknown = false;    // of a lemma with no form of its own
};

// The part of speech of a reading, as a bit: a verb's finite forms, a
// noun, an adjective (a participle with them), other.
unsigned part_bit(int type, int suf) {
  if (ascii_verb[type]) return suf < 20 ? 1 : 4;
  if (ascii_noun[type]) return 2;
  if (ascii_adj[type]) return 4;
  return 8;
}

}  // namespace

struct ReadingUse::Data {
  RankUses uses;
  std::map<std::pair<int, int>, double> shares;
  std::unordered_map<std::string, double> lemma_use;  // "lemma_type" -> its own forms' use
  std::unordered_set<std::string> no_own_forms;        // "lemma_type" of no form its own but the word
  GuessedLemma guessed;
};

ReadingUse::ReadingUse(const std::vector<std::pair<std::string, int>>& lemmas, GuessedLemma guessed)
    : data_(std::make_unique<Data>()) {
  data_->uses = ranked_word_uses();
  data_->shares = rank_slot_shares(lemmas, data_->uses);
  data_->guessed = std::move(guessed);
}

ReadingUse::~ReadingUse() = default;

std::vector<StressUse> ReadingUse::by_stress(const std::string& folded) {
  // The readings' stresses first: only a word they stress apart is
  // measured. Proper names are told apart by their capital, not by use.
  // Most words have one reading at most: they are passed over before any
  // stress is built.
  int common = 0;
  walk_analyses(folded.c_str(), [&](const Analysis& a) { return !ascii_proper[a.type] && ++common >= 2; });
  if (common < 2) return {};
  std::vector<Analysis> analyses;
  std::vector<std::string> built_forms;
  walk_analyses(folded.c_str(), [&](const Analysis& a) {
    if (ascii_proper[a.type]) return false;
    char built[kStressWordSize] = {};
    const std::u16string lemma16 = cp1251::to_utf16(std::string(a.lemma));
    if (stressed_form_of_lemma(lemma16.c_str(), built, a.type, a.suf) != 1) return false;
    analyses.push_back(a);
    built_forms.push_back(built);
    return false;
  });
  if (built_forms.size() < 2 || std::all_of(built_forms.begin(), built_forms.end(), [&](const std::string& f) {
        return cp1251::icmp(f, built_forms.front()) == 0;
      }))
    return {};
  std::vector<UseReading> readings;
  double inflected = 0;
  long one_forms = 0;
  for (size_t i = 0; i < analyses.size(); ++i) {
    const Analysis& a = analyses[i];
    const std::vector<std::string> forms = paradigm_forms(std::string(a.lemma), a.type);
    const std::string key = std::string(a.lemma) + "_" + kTypeCodes[size_t(a.type)];
    UseReading r{built_forms[i]};
    r.kinds = part_bit(a.type, a.suf);
    r.sure = !data_->guessed || !data_->guessed(key);
    const int n = int(forms.size());
    const long distinct = std::count_if(forms.begin(), forms.end(), [](const std::string& f) { return !f.empty(); });
    if (distinct < 2) {
      r.one_form = r.evidence = true;
      ++one_forms;
    } else {
      auto [at, fresh] = data_->lemma_use.try_emplace(key, 0.0);
      if (fresh) {
        bool own_form = false;
        for (const std::string& f : forms)
          if (!f.empty() && f != folded && single_lemma_form(f)) {
            at->second += rank_use(data_->uses, f);
            own_form = true;
          }
        if (!own_form) data_->no_own_forms.insert(key);
      }
      // A lemma all of whose forms are another's too (the adjective ми́нал,
      // a participle's forms) may be used however the ranks show nothing,
      // where its stress is no guess (a guessed adjective made of a
      // participle, р`ешен, gives way to the participle's реш`ен).
      r.unknown = r.sure && data_->no_own_forms.count(key) != 0;
      const auto sh = data_->shares.find({paradigm_kind(a.type, n), a.suf});
      const double share = sh == data_->shares.end() ? 0.0 : std::min(sh->second, 0.95);
      r.use = at->second * share / (1.0 - share);
      r.unweighed = copula(a.type);
      r.evidence = at->second > 0 && !r.unweighed;
      inflected += r.use;
    }
    readings.push_back(std::move(r));
  }
  // A lemma of one form takes what the word's own use leaves over the
  // others; then the readings of one stress add up.
  const double own = rank_use(data_->uses, folded);
  std::vector<StressUse> out;
  for (UseReading& r : readings) {
    if (r.one_form) r.use = std::max(own - inflected, 0.0) / double(one_forms);
    auto same = std::find_if(out.begin(), out.end(), [&](const StressUse& f) { return cp1251::icmp(f.form, r.form) == 0; });
    if (same == out.end()) {
      out.push_back({r.form});
      same = out.end() - 1;
    }
    same->use += r.use;
    same->evidence = same->evidence || r.evidence;
    same->sure = same->sure || r.sure;
    same->kinds |= r.kinds;
    same->unweighed = same->unweighed || r.unweighed || r.unknown;
  }
  std::stable_sort(out.begin(), out.end(), [](const StressUse& a, const StressUse& b) { return a.use > b.use; });
  return out;
}

std::string ReadingUse::most_used(const std::string& folded) {
  const std::vector<StressUse> by = by_stress(folded);
  if (by.empty() || by[0].use <= 0 || by[0].use < kReadingMargin * by[1].use) return {};
  // A lemma none of whose other forms the ranks show is not used: its
  // stress gives way to a reading of the same part of speech that the
  // ranks show (държ`ах of държа before д`ържах of държам; the participle
  // подобр`ени before the adjective под`обрени); of another part of speech
  // it may be a form the ranks cannot tell (the noun минало, all of whose
  // forms are a participle's too), and decides nothing.
  const bool evidence = by[0].evidence && std::all_of(by.begin() + 1, by.end(), [&](const StressUse& s) {
    return s.evidence || (s.use <= 0 && !s.unweighed && (s.kinds & ~by[0].kinds) == 0);
  });
  const bool sure = by[0].sure || std::none_of(by.begin(), by.end(), [](const StressUse& s) { return s.sure; });
  return evidence && sure ? by[0].form : std::string();
}

const std::unordered_map<std::string, double>& ReadingUse::ranked() const { return data_->uses; }

// The readings of a word whose paradigm stresses it as `stressed`: their
// lemma (folded) and slot.
std::vector<std::pair<std::string, int>> readings_stressed(const std::string& word, const std::string& stressed) {
  std::vector<std::pair<std::string, int>> out;
  walk_analyses(word.c_str(), [&](const Analysis& a) {
    char built[kStressWordSize] = {};
    const std::u16string lemma16 = cp1251::to_utf16(std::string(a.lemma));
    if (stressed_form_of_lemma(lemma16.c_str(), built, a.type, a.suf) == 1 && cp1251::icmp(built, stressed) == 0)
      out.push_back({cp1251::to_lower(std::string(a.lemma)), a.suf});
    return false;
  });
  return out;
}

std::vector<ListEntry> most_used_readings(const std::vector<std::pair<std::string, int>>& lemmas,
                                          const GuessedLemma& guessed, ReadingUseCounts* counts) {
  ReadingUse use(lemmas, guessed);
  ReadingUseCounts local;
  ReadingUseCounts& c = counts ? *counts : local;
  std::vector<ListEntry> out;
  const auto first_reading = [](const std::string& word) {
    char first[kStressWordSize] = {};
    return get_stress_from_nonlemma(word.c_str(), first) == 1 ? std::string(first) : std::string();
  };
  std::unordered_map<std::string, std::string> decided;  // word -> the stress its use decides
  for (const auto& [word, own] : use.ranked()) {
    if (use.by_stress(word).empty()) continue;
    ++c.homographs;
    const std::string chosen = use.most_used(word);
    if (chosen.empty()) continue;
    ++c.decided;
    decided.emplace(word, chosen);
    if (cp1251::icmp(chosen, first_reading(word)) == 0) continue;
    ++c.changed;
    out.push_back({word, chosen});
  }
  // A prefixed form whose own use decides nothing takes the stress its
  // unprefixed form's use decides, where a reading of the prefixed lemma in
  // the same slot stresses it so (въздърж`ах of въздържа as държ`ах of
  // държа, not of въздържам), every reading of it a verb's finite form.
  static constexpr std::string_view kPrefixes[] = {
      "в", "въз", "вз", "до", "за", "из", "на", "над", "о", "об", "от", "по", "под", "пре", "пред", "при", "про", "раз",
      "с", "съ", "у"};
  for (const auto& [base, chosen] : decided) {
    for (std::string_view utf8 : kPrefixes) {
      const std::string prefix = cp1251::from_utf8(utf8);
      const std::string word = prefix + base;
      if (decided.count(word)) continue;
      const std::vector<StressUse> by = use.by_stress(word);
      // A verb's finite forms only: a noun or participle beside them
      // (`изпита, the exam; сл`ети, merged) may be what text uses most.
      if (by.empty() || std::any_of(by.begin(), by.end(), [](const StressUse& s) { return (s.kinds & ~1u) != 0; }))
        continue;
      const std::string stressed = prefix + chosen;
      if (std::none_of(by.begin(), by.end(), [&](const StressUse& s) { return cp1251::icmp(s.form, stressed) == 0; }))
        continue;
      const auto base_readings = readings_stressed(base, chosen);
      const auto own = readings_stressed(word, stressed);
      const bool same = std::any_of(own.begin(), own.end(), [&](const std::pair<std::string, int>& r) {
        return std::any_of(base_readings.begin(), base_readings.end(), [&](const std::pair<std::string, int>& b) {
          return r.second == b.second && r.first == prefix + b.first;
        });
      });
      if (!same) continue;
      ++c.by_prefix;
      if (cp1251::icmp(stressed, first_reading(word)) == 0) continue;
      out.push_back({word, stressed});
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace wb::start_folder
