// The joined words of the start folder's pack: every form of the lemmas of
// its recorded words.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string_view>

#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "text/cp1251.h"
#include "tools/speech_pack/speech_pack.h"

namespace wb::speech_pack {
namespace {

bool word_key(const PackKey& k) {
  return !k.key.empty() && !std::isdigit(static_cast<unsigned char>(k.key[0])) &&
         k.key.find_first_of(" _") == std::string::npos && k.spoken.find(' ') == std::string::npos;
}

// A lemma as its paradigm: its text and type.
using Lemma = std::pair<std::string, int>;

class LemmaNumbers {
 public:
  int of(const Lemma& l) {
    const auto [it, added] = numbers_.emplace(l, int(lemmas_.size()));
    if (added) lemmas_.push_back(l);
    return it->second;
  }
  const std::vector<Lemma>& lemmas() const { return lemmas_; }

 private:
  std::map<Lemma, int> numbers_;
  std::vector<Lemma> lemmas_;
};

std::vector<int> lemmas_of(const std::string& word, LemmaNumbers& numbers) {
  std::vector<int> out;
  walk_analyses(word.c_str(), [&](const Analysis& a) {
    const int n = numbers.of({std::string(a.lemma), a.type});
    if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return false;
  });
  return out;
}

// A word the reading run asks for by its "4" key, never by itself.
bool movable(const std::string& word) {
  static const int bulk = list_tables::b_list_row("b_S3_bulk");
  static const int manual = list_tables::b_list_row("b_S3_manual");
  return find_in_b(bulk, word.c_str()) || find_in_b(manual, word.c_str());
}

// The key the reading run asks for a word of a preferred stress by (its
// marked form in b_S3_prefer, a key of its own: word_keys), or empty.
std::string preferred_key(const std::string& word) {
  static const int prefer = list_tables::b_list_row("b_S3_prefer");
  const WordPair* e = find_in_b(prefer, word.c_str());
  if (!e || !e->value || std::string_view(e->value.get()).find_first_of("`'") == std::string_view::npos) return {};
  return e->value.get();
}

JoinWord join_word(const std::string& word, const std::string& spoken, LemmaNumbers& numbers) {
  return {word, said_phonemes(spoken), lemmas_of(word, numbers)};
}

size_t stressed_phoneme(const Phonemes& phonemes) {
  for (size_t i = 0; i < phonemes.size(); ++i)
    if (phonemes[i].starts_with('\'')) return i;
  return phonemes.size();
}

// The preferred key of a word to join, of the word's lemmas, said as it is
// marked; as the word itself is said where that puts the stress on the
// same phoneme (the phrase stress spells a vowel as it sounds, кар`етЪ,
// where the key has its letter, кар`ета).
JoinWord preferred_join(const JoinWord& word) {
  const std::string key = preferred_key(word.word);
  if (key.empty()) return {};
  Phonemes said = said_phonemes(key);
  if (!said.empty() && said.size() == word.phonemes.size() && stressed_phoneme(said) == stressed_phoneme(word.phonemes))
    said = word.phonemes;
  return {key, std::move(said), word.lemmas};
}

}  // namespace

std::vector<std::string> recorded_words(const std::vector<std::string>& ranked, size_t n,
                                        const std::vector<PackKey>& keys, const StressOf& stress_of,
                                        std::vector<std::string>* passed) {
  JoinPlanner planner;
  LemmaNumbers numbers;
  for (const PackKey& k : keys)
    if (word_key(k))
      if (JoinWord source = join_word(k.key, k.spoken, numbers); !source.phonemes.empty()) planner.add(std::move(source));
  std::vector<std::string> out;
  for (const std::string& w : ranked) {
    if (out.size() >= n) break;
    JoinWord word = join_word(w, stress_of(w), numbers);
    // A word of a preferred stress is passed over only where its preferred
    // key joins too: the reading run asks for that one.
    const JoinWord preferred = preferred_join(word);
    const bool joins = !word.phonemes.empty() && !planner.choices(word, 1).empty() &&
                       (preferred.word.empty() || (!preferred.phonemes.empty() && !planner.choices(preferred, 1).empty()));
    if (joins && !movable(w)) {
      if (passed) passed->push_back(w);
      continue;
    }
    out.push_back(w);
    if (!word.phonemes.empty()) planner.add(std::move(word));
  }
  return out;
}

PackJoins folder_joins(const std::vector<PackKey>& keys, const StressOf& stress_of) {
  PackJoins joins;
  LemmaNumbers numbers;
  std::set<std::string> keyed;  // folded
  for (const PackKey& k : keys) keyed.insert(cp1251::to_lower(k.key));
  for (const PackKey& k : keys) {
    if (!word_key(k)) continue;
    JoinWord source{k.key, said_phonemes(k.spoken), lemmas_of(k.key, numbers)};
    if (!source.phonemes.empty()) joins.sources.push_back(std::move(source));
  }
  // Every form of those lemmas that no key says, the lemmas of each
  // gathered over the paradigms that make it.
  std::map<std::string, std::pair<std::string, std::vector<int>>> forms;  // folded form -> form, lemma numbers
  const size_t lemma_count = numbers.lemmas().size();
  for (size_t n = 0; n < lemma_count; ++n) {
    const auto [lemma, type] = numbers.lemmas()[n];
    for (int slot = 0; slot < fixed_suff_ct(type); ++slot) {
      std::string form;
      if (ending_flag(type, slot) == 2 || !build_form(lemma, type, slot, form) || form.empty()) continue;
      const std::string folded = cp1251::to_lower(form);
      if (keyed.count(folded) || movable(form)) continue;
      auto& [spelling, of] = forms[folded];
      if (spelling.empty()) spelling = form;
      if (std::find(of.begin(), of.end(), int(n)) == of.end()) of.push_back(int(n));
    }
  }
  // A form of a preferred stress is joined under the key the reading run
  // asks for it by as well.
  for (auto& [folded, form] : forms) {
    Phonemes phonemes = said_phonemes(stress_of(form.first));
    if (phonemes.empty()) continue;
    joins.wanted.push_back({form.first, std::move(phonemes), std::move(form.second)});
    JoinWord preferred = preferred_join(joins.wanted.back());
    if (!preferred.phonemes.empty() && !keyed.count(cp1251::to_lower(preferred.word)))
      joins.wanted.push_back(std::move(preferred));
  }
  return joins;
}

}  // namespace wb::speech_pack
