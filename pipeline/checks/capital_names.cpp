// The evidence a reader takes from the whole text that a capitalised
// common word inside a sentence is a name of the text.
#include "pipeline/checks/capital_names.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "pipeline/checks/check_words.h"
#include "text/cp1251.h"

namespace wb::lexical {

using namespace punct;

namespace {

// Words joined by these make a list of like words (Хаотични и Гранични).
const std::string_view kCoordinators[] = {"и"_cp, "или"_cp, "нито"_cp};

// The articled plural forms of the participles.
constexpr int kPluralParticiples[] = {28, 37, 46, 55};

std::string str(std::string_view v) { return std::string(v); }

// A separator that ends a sentence or a paragraph.
bool sentence_end(std::string_view sep) {
  return std::any_of(sep.begin(), sep.end(), [](char ch) {
    return ch == '.' || ch == '!' || ch == '?' || ch == '\r' || ch == '\n' || ch == '\x85';
  });
}

// A word set off as the one spoken to: after a comma inside the sentence,
// before the "!" or "?" that ends it (Благодаря, Капитане!).
bool address(const PunctuationPass& p, long i) {
  const std::string_view sep = p.separator(i), after = p.separator(i + 1);
  if (i < 1 || sep.find(',') == std::string_view::npos || sentence_end(sep)) return false;
  const size_t mark = after.find_first_not_of(' ');
  return mark != std::string_view::npos && (after[mark] == '!' || after[mark] == '?');
}

bool plural(const AgreementInfo& a) { return a.plural || a.gender == 3; }

bool plural_noun(std::string_view w) {
  const std::vector<AgreementInfo> readings = AllNounInfo(str(w).c_str());
  return std::any_of(readings.begin(), readings.end(), plural);
}

}  // namespace

bool capital_inside(const PunctuationPass& p, long i) {
  if (i < 1) return false;
  const std::string_view w = p.word(i), sep = p.separator(i), prev = p.word(i - 1);
  if (!capital(w) || all_capitals(w) || prev.empty() || prev.back() == '.' || all_capitals(prev)) return false;
  if (!std::all_of(sep.begin(), sep.end(), [](char ch) { return ch == ' ' || ch == ','; })) return false;
  return !has(p.separator(i - 1), "-->");
}

std::string lemma_key(std::string_view w, int* type) {
  char lemma[128] = {};
  const std::string word = str(w);
  const int t = GetBgLemma(word.c_str(), -1, lemma);
  if (type) *type = t;
  if (t < 0 || !lemma[0]) return lower(word);
  return lower(lemma);
}

size_t TextNames::start_of(std::string_view w) {
  size_t h = 0;
  for (size_t k = 0; k < 3 && k < w.size(); ++k) h = h * 256 + uint8_t(cp1251::to_lower(w[k]));
  return h % 65521;
}

TextNames::Facts& TextNames::facts(std::string_view w) const {
  auto [it, fresh] = facts_.try_emplace(w);
  if (fresh) it->second.lemma = lemma_key(w, &it->second.type);
  return it->second;
}

bool TextNames::noun(std::string_view w) const {
  Facts& f = facts(w);
  if (f.noun < 0) f.noun = TypeHasAscii(str(w).c_str(), ascii_noun) >= 0;
  return f.noun;
}

bool TextNames::adjective(std::string_view w) const {
  Facts& f = facts(w);
  if (f.adjective < 0) f.adjective = TypeHasAscii(str(w).c_str(), ascii_adj) >= 0;
  return f.adjective;
}

TextNames::TextNames(const PunctuationPass& p, const std::vector<long>& capitals,
                     const std::function<bool(long)>& common, const std::unordered_set<std::string>& frequent)
    : p_(p) {
  // Only the candidates are asked about, and only their lemmas counted.
  std::vector<long> common_at;
  for (const long i : capitals) {
    if (!capital_inside(p, i) || !common(i)) continue;
    common_at.push_back(i);
    const std::string& l = lemma(p.word(i));
    ++inside_[l];
    if (!capital(p.word(i - 1))) {
      const std::string form = lower(p.word(i));
      forms_[l].insert(form);
      ++form_capitals_[form];
      form_small_.try_emplace(form, 0);
    }
  }
  if (common_at.empty()) return;
  // Every capitalised form of the candidates' lemmas, wherever it stands;
  // and the nouns the text calls someone by.
  for (const long i : common_at) anywhere_.try_emplace(lemma(p.word(i)), 0);
  for (const long i : capitals) {
    const std::string_view w = p.word(i);
    if (all_capitals(w)) continue;
    const auto it = anywhere_.find(lemma(w));
    if (it == anywhere_.end()) continue;
    ++it->second;
    if (address(p, i) && noun(w)) addressed_.insert(it->first);
  }
  // Only the lemmas of common nouns written so twice or more (or three
  // times anywhere) are counted in small letters, through their forms
  // (бойци, бойците, боец); and the pairs of the capitalised adjectives.
  std::unordered_map<std::string, const std::string*> noun_forms;  // form -> lemma
  auto starts = std::make_unique<Starts>(), adjective_starts = std::make_unique<Starts>();
  for (const long i : common_at) {
    const std::string_view w = p.word(i);
    const auto in = inside_.find(lemma(w));
    if ((in->second >= 2 || anywhere_.at(in->first) >= 3) && noun(w) && !small_.count(in->first)) {
      small_[in->first] = 0;
      std::string form;
      const int type = facts(w).type;
      for (int k = 0, n = fixed_suff_ct(type); k < n; ++k)
        if (build_form(in->first, type, k, form) && !form.empty()) noun_forms.try_emplace(lower(form), &in->first);
      noun_forms.try_emplace(lower(w), &in->first);
    }
    if (std::string key = pair_at(i); !key.empty()) {
      pairs_.try_emplace(std::move(key));
      adjective_starts->set(start_of(w));
      adjective_starts->set(start_of(lemma(w)));
    }
  }
  for (const auto& [form, n] : form_small_) starts->set(start_of(form));
  for (const auto& [form, l] : noun_forms) starts->set(start_of(form));
  for (long i = 0; i < p.size(); ++i) {
    const std::string_view w = p.word(i);
    if (w.size() < 2) continue;
    const size_t start = start_of(w);
    if (adjective_starts->test(start))
      if (auto it = pairs_.find(pair_at(i)); it != pairs_.end()) ++(capital(w) ? it->second.capital : it->second.small);
    if (!cp1251::is_lower(w[0]) || !starts->test(start)) continue;
    const std::string word = str(w);
    if (auto it = form_small_.find(word); it != form_small_.end()) ++it->second;
    if (auto it = noun_forms.find(word); it != noun_forms.end()) ++small_[*it->second];
  }
  // The sentences that hold a plural name of the text.
  sentence_.assign(size_t(p.size()), 0);
  for (long i = 1, n = 0; i < p.size(); ++i) sentence_[size_t(i)] = sentence_end(p.separator(i)) ? ++n : n;
  for (const long i : common_at) {
    const std::string_view w = p.word(i);
    if ((frequent.count(lower(w)) || repeated(w) || two_forms(w)) && plural_noun(w))
      kind_sentences_.insert(sentence_[size_t(i)]);
  }
}

bool TextNames::name_at(long i) const {
  const std::string_view w = p_.word(i);
  return two_forms(w) || repeated(w) || capitalised_often(w) || addressed(w) || coordinated(i) ||
         among_kinds(i) || named_pair(i) || disagrees(i);
}

// The lemma is a noun the text writes with a capital inside a sentence
// twice or more (in any forms: Шамана, Шаманите), and in small letters less
// than ten times as often: the name of a people, a body, a place. Slips
// that repeat fall on words the text uses all the time.
bool TextNames::repeated(std::string_view w) const {
  const auto in = inside_.find(lemma(w));
  if (in == inside_.end() || in->second < 2 || !noun(w)) return false;
  const auto sm = small_.find(in->first);
  return (sm == small_.end() ? 0 : sm->second) < 10 * in->second;
}

// The lemma is a noun the text writes with a capital three times or more,
// at the start of a sentence too, and never in small letters: a name that
// mostly opens its sentences or follows another name (Рок). A slip of the
// shift key falls on a word the text also writes small.
bool TextNames::capitalised_often(std::string_view w) const {
  const auto any = anywhere_.find(lemma(w));
  if (any == anywhere_.end() || any->second < 3 || !noun(w)) return false;
  const auto sm = small_.find(any->first);
  return sm == small_.end() || sm->second == 0;
}

// The lemma is a noun the text calls someone by, with a capital (Да вървим,
// Редник! ... онзи Редник): a title the text gives, wherever it stands.
bool TextNames::addressed(std::string_view w) const { return addressed_.count(lemma(w)) > 0; }

// Two forms or more of the word written with a capital inside a sentence,
// each more often so than in small letters (an adjective too).
bool TextNames::two_forms(std::string_view w) const {
  const auto forms = forms_.find(lemma(w));
  if (forms == forms_.end() || forms->second.size() < 2) return false;
  return std::all_of(forms->second.begin(), forms->second.end(),
                     [&](const std::string& f) { return form_capitals_.at(f) > form_small_.at(f); });
}

// One of a list of capitalised words: "Хаотични и Гранични", "в Меню и в
// Цел" (the preposition said again), either way round.
bool TextNames::coordinated(long i) const {
  const auto blanks = [&](long from, long to) {
    for (long k = from; k <= to; ++k)
      if (!blank_only(p_.separator(k))) return false;
    return true;
  };
  const auto like = [&](long k) { return k > 0 && k < p_.size() && capital(p_.word(k)) && !all_capitals(p_.word(k)); };
  const auto joins = [&](long k) { return k > 0 && k < p_.size() && one_of(p_.word(k), kCoordinators); };
  const std::string_view before = p_.word(i - 1);
  // A word before the conjunction stands inside the sentence itself.
  if (joins(i - 1) && like(i - 2) && capital_inside(p_, i - 2) && blanks(i - 1, i)) return true;
  if (joins(i - 2) && same_word(p_.word(i - 4), before) && like(i - 3) && capital_inside(p_, i - 3) &&
      blanks(i - 2, i))
    return true;
  if (joins(i + 1) && like(i + 2) && blanks(i + 1, i + 2)) return true;
  return joins(i + 1) && same_word(p_.word(i + 2), before) && like(i + 3) && blanks(i + 1, i + 3);
}

// A plural noun in a sentence that holds a plural name of the text (За
// разлика от Бойците ..., Стрелци се представят): kinds named side by side.
bool TextNames::among_kinds(long i) const {
  // No sentence is counted when no capital stands inside one.
  if (size_t(i) >= sentence_.size() || !kind_sentences_.count(sentence_[size_t(i)])) return false;
  return plural_noun(p_.word(i));
}

// A capitalised adjective before its noun, a pair the text writes
// elsewhere too and never with the adjective in small letters (Огнените
// сърца ... едно Огнено сърце; Априлското въстание).
bool TextNames::named_pair(long i) const {
  const auto it = pairs_.find(pair_at(i));
  return it != pairs_.end() && it->second.small == 0 && it->second.capital >= 2;
}

// "adjective lemma|noun lemma" of an adjective and the noun after it; empty
// where word i is no such pair's adjective.
std::string TextNames::pair_at(long i) const {
  if (i + 1 >= p_.size()) return {};
  const std::string_view w = p_.word(i), next = p_.word(i + 1);
  if (next.empty() || capital(next) || !blank_only(p_.separator(i + 1))) return {};
  if (!adjective(w) || !noun(next)) return {};
  return lemma(w) + "|" + lemma(next);
}

// A word that cannot be the common word it looks like where it stands: a
// singular noun, and nothing else, after a word that can only be an
// articled plural adjective or participle (останалите Калай): a people's
// name. (An indefinite participle is a verb as often: вдигнали ниво.)
bool TextNames::disagrees(long i) const {
  if (!blank_only(p_.separator(i))) return false;
  const std::string w = str(p_.word(i)), prev = str(p_.word(i - 1));
  bool plural_only = true, any = false;
  walk_analyses(prev.c_str(), [&](const Analysis& a) {
    any = true;
    if (ascii_adj[a.type]) return false;  // judged by its agreement records
    plural_only = ascii_verb[a.type] && std::find(std::begin(kPluralParticiples), std::end(kPluralParticiples), a.suf) !=
                                            std::end(kPluralParticiples);
    return !plural_only;
  });
  if (!any || !plural_only) return false;
  const std::vector<AgreementInfo> adjs = AllAdjInfo(prev.c_str());
  if (!std::all_of(adjs.begin(), adjs.end(), [](const AgreementInfo& a) { return plural(a) && a.definite; }))
    return false;
  bool noun_only = true;
  walk_analyses(w.c_str(), [&](const Analysis& a) { return !(noun_only = ascii_noun[a.type]); });
  const std::vector<AgreementInfo> nouns = AllNounInfo(w.c_str());
  return noun_only && !nouns.empty() && std::none_of(nouns.begin(), nouns.end(), plural);
}

}  // namespace wb::lexical
