#include "tools/start_folder/stress_lists.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include "devtools/tool_world.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/word_forms.h"
#include "platform/file_replace.h"
#include "stress/inflected_stress.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/stressed_queries.h"
#include "stress/unknown_stress.h"
#include "text/cp1251.h"
#include "tools/start_folder/start_folder.h"
#include "tools/start_folder/reading_use.h"
#include "tools/start_folder/sort_on_cores.h"
#include "tools/start_folder/stress_guess.h"

namespace wb::start_folder {

namespace {

constexpr char16_t kAcute = 0x0301, kGrave = 0x0300;
constexpr char16_t kGraveE = 0x0450, kGraveI = 0x045D;  // ѐ ѝ
constexpr int kMostVariants = 3;  // marks a variable-stress value holds

bool cyrillic(char16_t c) { return c >= 0x0400 && c <= 0x04FF; }
bool vowel(char c) { return ascii_cyrillic_vowel.has(c); }

std::string unmarked(std::string_view marked) {
  std::string out(marked);
  std::erase(out, '`');
  return out;
}

// One printed word (letters, inner hyphens, accents) as a marked 1251
// spelling; empty when it carries no mark or is left out (counted).
std::string marked_spelling(std::u16string_view run, StressReadCounts& counts) {
  std::string out;
  bool marked = false;
  for (char16_t c : run) {
    if (c == kAcute || c == kGrave) {
      // The accent follows its vowel; the grave mark goes before it.
      if (out.empty() || !vowel(out.back())) {
        ++counts.mark_not_on_vowel;
        return {};
      }
      if (out.size() < 2 || out[out.size() - 2] != '`') out.insert(out.size() - 1, 1, '`');
      marked = true;
      continue;
    }
    if (c == kGraveE || c == kGraveI) {
      out += '`';
      out += c == kGraveE ? "е"_cp : "и"_cp;
      marked = true;
      continue;
    }
    const int b = cp1251::byte_of(c);
    if (b < 0) {
      ++counts.not_1251;
      return {};
    }
    out += char(b);
  }
  if (!marked || out == "`и"_cp) return {};  // ѝ alone is the pronoun
  return out;
}

// The runs of Cyrillic letters, accents and inner hyphens of a text.
template <class Visit>
void word_runs(std::u16string_view text, Visit&& visit) {
  size_t i = 0;
  while (i < text.size()) {
    if (!cyrillic(text[i])) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() &&
           (cyrillic(text[j]) || text[j] == kAcute || text[j] == kGrave ||
            (text[j] == u'-' && j + 1 < text.size() && cyrillic(text[j + 1]))))
      ++j;
    visit(text.substr(i, j - i));
    i = j;
  }
}

}  // namespace

std::vector<int> stressed_vowels(std::string_view marked) {
  std::vector<int> out;
  int n = 0;
  for (size_t i = 0; i < marked.size(); ++i) {
    if (!vowel(marked[i])) continue;
    ++n;
    if (i > 0 && marked[i - 1] == '`') out.push_back(n);
  }
  return out;
}

namespace {

std::vector<std::string_view> hyphen_parts(std::string_view w) {
  std::vector<std::string_view> out;
  size_t from = 0;
  for (size_t at; (at = w.find('-', from)) != std::string_view::npos; from = at + 1) out.push_back(w.substr(from, at - from));
  out.push_back(w.substr(from));
  return out;
}

int vowel_count(std::string_view w) { return int(std::count_if(w.begin(), w.end(), vowel)); }

}  // namespace

bool stress_agrees(std::string_view said, std::string_view printed) {
  const std::vector<std::string_view> s = hyphen_parts(said), p = hyphen_parts(printed);
  if (s.size() != p.size()) return stressed_vowels(said) == stressed_vowels(printed);
  for (size_t i = 0; i < s.size(); ++i) {
    const std::vector<int> mine = stressed_vowels(s[i]), given = stressed_vowels(p[i]);
    if (given.empty() ? !mine.empty() && vowel_count(p[i]) != 1 : mine != given) return false;
  }
  return true;
}

std::vector<std::string> prose_phrases(std::string_view line) {
  const auto letter = [](char c) { return ascii_cyrillic.has(c) || std::isalnum(static_cast<unsigned char>(c)); };
  std::vector<std::string> out;
  std::string phrase;
  const auto cut = [&] {
    const size_t from = phrase.find_first_not_of(' ');
    if (from != std::string::npos && std::any_of(phrase.begin(), phrase.end(), letter))
      out.push_back(phrase.substr(from, phrase.find_last_not_of(' ') + 1 - from));
    phrase.clear();
  };
  for (char c : line) {
    if (letter(c) || c == ' ' || c == '`' || c == '\'' || c == '-') phrase += c;
    else cut();
  }
  cut();
  return out;
}

namespace {

// The part of speech a headword line names: a line without Cyrillic that
// ends in a tag of small Latin letters; 0 for any other line.
unsigned headword_part(std::u16string_view line) {
  while (!line.empty() && (line.back() == u' ' || line.back() == u'\r')) line.remove_suffix(1);
  if (line.size() < 3 || line.back() != u'>') return 0;
  const size_t open = line.rfind(u'<');
  if (open == std::u16string_view::npos || open + 2 >= line.size()) return 0;
  const std::u16string_view tag = line.substr(open + 1, line.size() - open - 2);
  if (std::any_of(tag.begin(), tag.end(), [](char16_t c) { return c < u'a' || c > u'z'; })) return 0;
  if (std::any_of(line.begin(), line.end(), cyrillic)) return 0;
  return tag == u"n" ? kPrintedNoun : tag == u"v" ? kPrintedVerb : tag == u"adj" ? kPrintedAdjective : kPrintedOther;
}

// The translations of a line, parted at commas and semicolons.
std::vector<std::u16string_view> translation_items(std::u16string_view line) {
  std::vector<std::u16string_view> out;
  size_t from = 0;
  for (size_t i = 0; i <= line.size(); ++i)
    if (i == line.size() || line[i] == u',' || line[i] == u';') {
      out.push_back(line.substr(from, i - from));
      from = i + 1;
    }
  return out;
}

}  // namespace

bool printed_as_allows(unsigned printed_as, int type_id, std::string_view lemma) {
  if ((printed_as & kPrintedName) && !lemma.empty() && cp1251::to_lower(lemma[0]) == lemma[0]) return false;
  printed_as &= ~kPrintedName;
  if (type_id < 0 || type_id >= kTypeCount) return true;
  const bool verb = ascii_verb[type_id] != 0, noun = !verb && ascii_noun[type_id] != 0;
  const bool adjective = !verb && ascii_adj[type_id] != 0;
  if (printed_as == kPrintedNoun) return !verb && !adjective;
  if (printed_as == kPrintedVerb || printed_as == kPrintedAdjective) return !noun;
  return true;
}

std::vector<DictionaryStress> dictionary_stresses(std::string_view dict_utf8, StressReadCounts* counts) {
  StressReadCounts local;
  StressReadCounts& c = counts ? *counts : local;
  struct Spelling {
    long count = 0;
    size_t first = 0;  // occurrence number
    std::string text;
  };
  std::vector<DictionaryStress> out;
  std::vector<std::map<std::string, Spelling>> spellings;  // per word, by folded spelling
  std::unordered_map<std::string, size_t> by_word;         // folded word -> index
  size_t occurrence = 0;
  unsigned entry_part = kPrintedOther, part = kPrintedOther;  // of the entry being read, of the item
  bool alone = false;  // the item is one word
  const std::u16string text = cp1251::utf8_to_utf16(dict_utf8);
  const auto visit = [&](std::u16string_view run) {
    const std::string spelling = marked_spelling(run, c);
    if (spelling.empty()) return;
    ++c.marked;
    const std::string word = unmarked(spelling);
    const auto [at, fresh] = by_word.emplace(cp1251::to_lower(word), out.size());
    if (fresh) {
      out.push_back({word, {}});
      spellings.emplace_back();
    }
    out[at->second].printed_as |= part;
    if (alone && cp1251::to_lower(spelling[0]) != spelling[0]) out[at->second].printed_as |= kPrintedName;
    Spelling& s = spellings[at->second][cp1251::to_lower(spelling)];
    if (s.count++ == 0) {
      s.first = occurrence;
      s.text = spelling;
    }
    ++occurrence;
  };
  for (size_t from = 0; from < text.size();) {
    size_t end = text.find(u'\n', from);
    if (end == std::u16string::npos) end = text.size();
    const std::u16string_view line(text.data() + from, end - from);
    if (const unsigned p = headword_part(line)) {
      entry_part = p;
    } else {
      // A word is of the entry's part of speech where it is a translation
      // alone; in a phrase (тре́вна пло́щ for a noun) it may be of any.
      for (const std::u16string_view item : translation_items(line)) {
        int runs = 0;
        word_runs(item, [&](std::u16string_view) { ++runs; });
        alone = runs == 1;
        part = alone ? entry_part : kPrintedOther;
        word_runs(item, visit);
      }
    }
    from = end + 1;
  }
  for (size_t i = 0; i < out.size(); ++i) {
    std::vector<Spelling> list;
    for (auto& [folded, s] : spellings[i]) list.push_back(std::move(s));
    std::sort(list.begin(), list.end(), [](const Spelling& a, const Spelling& b) {
      return a.count != b.count ? a.count > b.count : a.first < b.first;
    });
    out[i].equally_often = size_t(std::count_if(list.begin(), list.end(),
                                                [&](const Spelling& s) { return s.count == list.front().count; }));
    for (Spelling& s : list) out[i].spellings.push_back(std::move(s.text));
  }
  return out;
}

namespace {

// A row of the store made from entries for the time of the work.
class Row {
 public:
  explicit Row(int row) : row_(row), saved_(b_glob[size_t(row)]) {}
  ~Row() { b_glob[size_t(row_)] = saved_; }
  Row(const Row&) = delete;
  Row& operator=(const Row&) = delete;

  // One entry, in buffers of the row's own (the inference sets many in turn).
  void set_one(std::string_view key, std::string_view value) {
    one_key_.assign(key);
    one_value_.assign(value);
    pair_ = {one_key_.c_str(), one_value_.c_str()};
    b_glob[size_t(row_)].first = &pair_;
    b_glob[size_t(row_)].count = 1;
  }
  void set(const std::vector<ListEntry>& entries) {
    entries_ = entries;
    std::sort(entries_.begin(), entries_.end(), [](const ListEntry& a, const ListEntry& b) {
      return cp1251::icmp(a.first, b.first) < 0;
    });
    pairs_.clear();
    for (const ListEntry& e : entries_) pairs_.push_back({e.first.c_str(), e.second.c_str()});
    b_glob[size_t(row_)].first = pairs_.data();
    b_glob[size_t(row_)].count = long(pairs_.size());
  }

 private:
  int row_;
  ListInfo saved_;
  std::vector<ListEntry> entries_;
  std::vector<WordPair> pairs_;
  std::string one_key_ = std::string(kStressWordSize, ' '), one_value_ = one_key_;
  WordPair pair_;
};

struct NamedList {
  const char* name;
  int row;
  const std::vector<ListEntry> StressLists::*entries;
  const std::vector<ListEntry> StressLists::*more = nullptr;  // entries that share the row
  const std::vector<ListEntry> StressLists::*also = nullptr;  // and more of them
  std::vector<ListEntry> of(const StressLists& lists) const {
    std::vector<ListEntry> out = lists.*entries;
    for (const std::vector<ListEntry> StressLists::*add : {more, also})
      if (add) out.insert(out.end(), (lists.*add).begin(), (lists.*add).end());
    return out;
  }
};
constexpr NamedList kLists[] = {
    {"b_stress_file3", list_tables::b_list_row("b_stress_file3"), &StressLists::lemma},
    {"b_stress_file32", list_tables::b_list_row("b_stress_file32"), &StressLists::inferred, &StressLists::guessed},
    {"b_S3_prefer", list_tables::b_list_row("b_S3_prefer"), &StressLists::prefer, &StressLists::own_lemma,
     &StressLists::most_used},
    {"b_S_single", list_tables::b_list_row("b_S_single"), &StressLists::single},
    {"b_S3_bulk", list_tables::b_list_row("b_S3_bulk"), &StressLists::bulk},
    {"b_S_not_found", list_tables::b_list_row("b_S_not_found"), &StressLists::unmade}};

std::vector<Analysis> analyses_of(const std::string& word) {
  std::vector<Analysis> out;
  walk_analyses(word.c_str(), [&](const Analysis& a) {
    out.push_back(a);
    return false;
  });
  return out;
}

std::string lemma_key(std::string_view lemma, int type) {
  return std::string(lemma) + "_" + kTypeCodes[size_t(type)];
}

// The lemma as the word-form dictionary spells it, with the marks of the
// spelling copied by vowel number.
std::string marked_like(std::string_view lemma, const std::string& spelling) {
  std::string out(lemma);
  copy_stress(spelling.c_str(), out);
  return out;
}

// The form the stress code builds for a reading.
std::string built_form(const Analysis& a) {
  char out[kStressWordSize] = {};
  const std::u16string lemma = cp1251::to_utf16(a.lemma);
  if (get_stress_from_lemma_type_and_suff(lemma.c_str(), out, a.type, a.suf) != 1) return {};
  return out;
}

// Every vowel of each spelling that carries a mark, in order, at most
// kMostVariants: the value of a variable-stress word; empty when the
// spellings stress fewer than two vowels.
std::string variable_value(const DictionaryStress& w) {
  std::vector<int> vowels;
  for (const std::string& s : w.spellings) {
    const std::vector<int> v = stressed_vowels(s);
    if (v.size() != 1) return {};  // a compound with a mark per part
    if (std::find(vowels.begin(), vowels.end(), v[0]) == vowels.end()) vowels.push_back(v[0]);
  }
  if (vowels.size() < 2) return {};
  if (vowels.size() > size_t(kMostVariants)) vowels.resize(kMostVariants);
  std::string out = w.word;
  for (int v : vowels) add_stress2(out, v);
  return out;
}

bool same_marked(const std::string& a, const std::string& b) { return cp1251::icmp(a, b) == 0; }

bool reading_fits(const DictionaryStress& w, const Analysis& a) {
  return printed_as_allows(w.printed_as, a.type, a.lemma);
}

struct Classified {
  const DictionaryStress* word;
  std::vector<Analysis> analyses;
};

// Lemma stresses inferred from the printed forms of lemmas the dictionary
// does not print: for each form of one reading, the lemma stresses that
// build it back; each lemma takes the stress most of its forms give.
std::vector<ListEntry> inferred_lemmas(const std::vector<Classified>& known, Row& inferred_row,
                                       const std::unordered_set<std::string>& stressed_lemmas) {
  std::map<std::string, std::map<std::string, int>> votes;  // lemma key -> marked lemma -> forms
  for (const Classified& k : known) {
    if (k.analyses.empty()) continue;
    const Analysis& a = k.analyses[0];
    const std::string key = lemma_key(a.lemma, a.type);
    // A homograph may be the other word's; readings of one lemma are not.
    const bool one_lemma = std::all_of(k.analyses.begin(), k.analyses.end(), [&](const Analysis& b) {
      return b.type == a.type && std::string_view(b.lemma) == std::string_view(a.lemma);
    });
    if (!one_lemma) continue;
    if (cp1251::icmp(a.lemma, k.word->word) == 0 || stressed_lemmas.count(cp1251::to_lower(key))) continue;
    if (!reading_fits(*k.word, a)) continue;  // another word of that spelling
    const std::string& given = k.word->spellings.front();
    if (stressed_vowels(given).size() != 1) continue;
    const int vowels = get_ct_stress(std::string(a.lemma).c_str());
    if (vowels < 2) continue;
    std::vector<std::string> fits;
    for (int v = 1; v <= vowels; ++v) {
      std::string lemma(a.lemma);
      if (add_stress(lemma, v) != 1) continue;
      inferred_row.set_one(key, lemma);
      if (std::any_of(k.analyses.begin(), k.analyses.end(), [&](const Analysis& b) { return same_marked(built_form(b), given); }))
        fits.push_back(lemma);
    }
    if (fits.size() == 1) ++votes[key][fits[0]];
  }
  inferred_row.set({});
  std::vector<ListEntry> out;
  for (const auto& [key, counts] : votes) {
    auto best = std::max_element(counts.begin(), counts.end(),
                                 [](const auto& x, const auto& y) { return x.second < y.second; });
    out.push_back({key, best->first});
  }
  return out;
}

// The lemma keys a printed word gave its stress to as its own lemma while
// another reading of it, a form of a lemma the dictionary stresses,
// builds the printed spelling (права́ of "права́ на чове́ка" is право's
// plural, not the stress of the noun права). The lemma row must hold the
// printed lemma stresses.
std::unordered_set<std::string> explained_lemmas(const std::vector<Classified>& known,
                                                 const std::unordered_set<std::string>& stressed_lemmas) {
  std::unordered_set<std::string> out;
  for (const Classified& k : known) {
    if (k.analyses.size() < 2) continue;
    const std::string& given = k.word->spellings.front();
    const auto own = [&](const Analysis& a) { return a.suf == 0 && cp1251::icmp(a.lemma, k.word->word) == 0; };
    bool by_other = false;
    for (const Analysis& a : k.analyses) {
      if (own(a) || !stressed_lemmas.count(cp1251::to_lower(lemma_key(a.lemma, a.type)))) continue;
      if (cp1251::icmp(a.lemma, k.word->word) == 0) continue;
      if (!reading_fits(*k.word, a)) continue;
      if (same_marked(built_form(a), given)) by_other = true;
    }
    if (!by_other) continue;
    for (const Analysis& a : k.analyses)
      if (own(a)) out.insert(cp1251::to_lower(lemma_key(a.lemma, a.type)));
  }
  return out;
}


// A stress for each lemma of two or more vowels that the lists leave
// without one, from the lemmas they stress: the place their endings (of
// the same type and of any) and the second opinion give, weighed as the
// stressed lemmas taught (LearnedStress), else the guess for unknown
// words. Lemmas left unstressed on purpose (да, между) stay so.
// `seconded` counts the guesses the second opinion moved.
// The verbs of the second conjugation made from an adjective are stressed
// on their ending (пъ́лен: пълня́, пълни́ш; о́стър: остря́), so that their
// present stands apart from the adjective's plural (пълни́ against пъ́лни);
// a guess, which the adjective's stress sways, is taken there: the verbs
// whose third person is an adjective's plural.
class AdjectiveVerbs {
 public:
  explicit AdjectiveVerbs(const std::vector<std::pair<std::string, int>>& lemmas) {
    std::string form;
    for (const auto& [lemma, type] : lemmas)
      if (ascii_adj[type] && build_form(lemma, type, 7, form)) plurals_.insert(cp1251::to_lower(form));
  }
  bool has(const std::string& lemma, int type) const {
    std::string second, third;
    return ascii_verb[type] && build_form(lemma, type, 1, second) && second.ends_with("иш"_cp) &&
           build_form(lemma, type, 2, third) && plurals_.count(cp1251::to_lower(third)) != 0;
  }

 private:
  std::unordered_set<std::string> plurals_;
};

std::vector<ListEntry> guessed_lemmas(const StressLists& lists, const std::vector<std::pair<std::string, int>>& lemmas,
                                      const StressOpinion& second, long& seconded) {
  LearnedStress learned;
  std::unordered_set<std::string> stressed;
  for (const std::vector<ListEntry>* list : {&lists.lemma, &lists.inferred})
    for (const auto& [key, marked] : *list) {
      const size_t cut = key.rfind('_');
      learned.learn(marked, cut == std::string::npos ? std::string_view() : std::string_view(key).substr(cut + 1));
      stressed.insert(cp1251::to_lower(key));
    }
  const auto guessed = [&](const std::string& lemma, int type) {
    return get_ct_stress(lemma.c_str()) >= 2 && !is_in_fixed_without_stress(lemma.c_str()) &&
           !stressed.count(cp1251::to_lower(lemma_key(lemma, type)));
  };
  if (second) learned.train(second);
  else learned.train();
  // The model's guesses side by side; the opinions asked, and the guesses
  // for unknown words taken, here in turn.
  std::vector<const std::pair<std::string, int>*> taken;
  std::vector<LearnedStress::Query> queries;
  for (const auto& entry : lemmas) {
    const auto& [lemma, type] = entry;
    if (!guessed(lemma, type)) continue;
    taken.push_back(&entry);
    queries.push_back({lemma, kTypeCodes[size_t(type)], second ? second(lemma) : std::vector<int>{}});
  }
  const std::vector<LearnedStress::Guesses> all = learned.guesses(queries);
  const AdjectiveVerbs adjective_verbs(lemmas);
  std::vector<ListEntry> out;
  for (size_t i = 0; i < taken.size(); ++i) {
    const auto& [lemma, type] = *taken[i];
    const std::string key = lemma_key(lemma, type);
    const LearnedStress::Guesses& g = all[i];
    int at = g.alone;
    if (second) {
      if (g.seconded != at) ++seconded;
      at = g.seconded;
    }
    if (at == 0) at = guess_stress_from_suggestion_text(lemma.c_str(), "");
    if (adjective_verbs.has(lemma, type)) at = get_ct_stress(lemma.c_str());
    std::string marked = lemma;
    if (add_stress(marked, at) == 1) out.push_back({key, marked});
  }
  return out;
}

// A stress for each word of b_bulgarian of two or more vowels that no
// lemma makes and no list stresses, from the words the lists stress and
// the forms the paradigms build of their lemmas: the place most of those
// sharing its ending take, else the guess for unknown words.
std::vector<ListEntry> guessed_words(const StressLists& lists, const std::vector<ListEntry>& given) {
  EndingStress by_ending;
  for (const std::vector<ListEntry>* list : {&lists.lemma, &lists.inferred})
    for (const auto& [key, marked] : *list) {
      const size_t cut = key.rfind('_');
      const int type = cut == std::string::npos ? -1 : type_id_of_code(key.substr(cut + 1));
      if (type < 0) continue;
      const std::u16string lemma = cp1251::to_utf16(key.substr(0, cut));
      for (int k = 0; k < fixed_suff_ct(type); ++k) {
        char form[kStressWordSize] = {};
        if (get_stress_from_lemma_type_and_suff(lemma.c_str(), form, type, k) == 1) by_ending.learn(form);
      }
    }
  std::unordered_set<std::string> listed;
  for (const ListEntry& e : given) {
    by_ending.learn(e.second);
    listed.insert(cp1251::to_lower(e.first));
  }
  std::vector<ListEntry> out;
  const ListInfo& words = b_glob[size_t(list_tables::b_list_row("b_bulgarian"))];
  for (long i = 0; i < words.count; ++i) {
    const char* w = words.first[i].key;
    if (!w || get_ct_stress(w) < 2 || find_word_form(w) || is_in_fixed_without_stress(w) ||
        listed.count(cp1251::to_lower(w)))
      continue;
    int at = by_ending.guess(w);
    if (at == 0) at = guess_stress_from_suggestion_text(w, "");
    std::string marked = w;
    if (add_stress(marked, at) == 1) out.push_back({w, marked});
  }
  return out;
}

// The words the dictionary does not print that are a lemma of their own
// in one reading while their first reading is a form of another lemma
// (шума of шум beside the noun шума, класа of клас beside класа): the
// stress of their own lemma, where the first reading builds another. A
// first reading whose lemma stress the dictionary gives (printed or
// inferred) keeps its word when the own lemma's stress is only guessed
// (добро of добър beside the adverb добро). `printed` holds the words the
// dictionary stresses, `listed` the lemma keys it gives a stress (both
// folded); the lemma rows must hold every lemma stress, guesses too.
std::vector<ListEntry> own_lemma_forms(const std::vector<std::pair<std::string, int>>& lemmas,
                                       const std::unordered_set<std::string>& printed,
                                       const std::unordered_set<std::string>& listed) {
  std::vector<ListEntry> out;
  std::unordered_set<std::string> seen;
  for (const auto& entry : lemmas) {
    const std::string& lemma = entry.first;
    if (get_ct_stress(lemma.c_str()) < 2 || is_in_fixed_without_stress(lemma.c_str())) continue;
    if (printed.count(cp1251::to_lower(lemma)) || !seen.insert(lemma).second) continue;
    const std::vector<Analysis> analyses = analyses_of(lemma);
    // A name is told apart by its capital: it lends a word written small
    // no stress (места is място's, not the river Места's).
    const auto own_reading = [&](const Analysis& a) {
      return a.suf == 0 && cp1251::icmp(a.lemma, lemma) == 0 && !ascii_proper[a.type];
    };
    if (analyses.empty() || own_reading(analyses[0])) continue;
    const auto own = std::find_if(analyses.begin(), analyses.end(), own_reading);
    if (own == analyses.end()) continue;
    const Analysis& first = analyses[0];
    if (listed.count(cp1251::to_lower(lemma_key(first.lemma, first.type))) &&
        !listed.count(cp1251::to_lower(lemma_key(own->lemma, own->type))))
      continue;
    const std::string mine = built_form(*own);
    if (mine.find('`') == std::string::npos || same_marked(mine, built_form(first))) continue;
    out.push_back({lemma, mine});
  }
  return out;
}

// The reviewed table's corrected lemma stresses in the lemma list, for
// every reading of the word forms' lemmas that an entry settles (replacing
// the printed stress, or added); returns how many readings it set.
long reviewed_lemmas(const std::vector<ReviewedStress>& reviewed, const std::vector<std::pair<std::string, int>>& lemmas,
                     std::vector<ListEntry>& lemma_list, std::unordered_set<std::string>& stressed_lemmas) {
  std::unordered_map<std::string, size_t> at;  // folded key -> entry
  for (size_t i = 0; i < lemma_list.size(); ++i) at.emplace(cp1251::to_lower(lemma_list[i].first), i);
  std::unordered_map<std::string, std::vector<const ReviewedStress*>> by_word;
  for (const ReviewedStress& r : reviewed)
    if (applied(r) && r.part != "form") by_word[cp1251::to_lower(r.word)].push_back(&r);
  long set = 0;
  for (const auto& [lemma, type] : lemmas) {
    const auto w = by_word.find(cp1251::to_lower(lemma));
    if (w == by_word.end()) continue;
    for (const ReviewedStress* r : w->second) {
      if (!reviewed_reading(*r, lemma, type)) continue;
      const std::string key = lemma_key(lemma, type);
      const std::string value = marked_like(lemma, r->stressed);
      const std::string folded = cp1251::to_lower(key);
      if (const auto e = at.find(folded); e != at.end()) {
        lemma_list[e->second].second = value;
      } else {
        at.emplace(folded, lemma_list.size());
        lemma_list.push_back({key, value});
      }
      stressed_lemmas.insert(folded);
      ++set;
    }
  }
  return set;
}

// Whether a reading of a printed word is of a lemma the table corrected:
// the dictionary's spelling of it is then no evidence of its own.
bool corrected_reading(const std::vector<ReviewedStress>& reviewed, const std::vector<Analysis>& analyses) {
  return std::any_of(analyses.begin(), analyses.end(), [&](const Analysis& a) {
    return std::any_of(reviewed.begin(), reviewed.end(),
                       [&](const ReviewedStress& r) { return applied(r) && reviewed_reading(r, a.lemma, a.type); });
  });
}

// The table's corrected word forms: into b_S3_prefer in place of what the
// lists held for them, or into b_S_single when no lemma makes them.
long reviewed_forms(const std::vector<ReviewedStress>& reviewed, StressLists& lists) {
  long n = 0;
  for (const ReviewedStress& r : reviewed) {
    if (!applied(r) || r.part != "form") continue;
    const auto same = [&](const ListEntry& e) { return cp1251::icmp(e.first, r.word) == 0; };
    for (std::vector<ListEntry>* list : {&lists.prefer, &lists.own_lemma, &lists.single, &lists.most_used})
      std::erase_if(*list, same);
    (GetType(r.word.c_str()) >= 0 ? lists.prefer : lists.single).push_back({r.word, r.stressed});
    ++n;
  }
  return n;
}

}  // namespace

namespace {

// The words with the spelling the second opinion names first where two or
// three are printed equally often; the others as they are.
std::vector<DictionaryStress> ties_decided(const std::vector<DictionaryStress>& words, const StressOpinion& second) {
  std::vector<DictionaryStress> out = words;
  if (!second) return out;
  for (DictionaryStress& w : out) {
    if (w.equally_often < 2 || w.equally_often > w.spellings.size()) continue;
    const std::vector<int> v = second(w.word);
    if (v.size() != 1) continue;
    const auto tied = w.spellings.begin() + long(w.equally_often);
    const auto named = std::find_if(w.spellings.begin(), tied,
                                    [&](const std::string& s) { return stressed_vowels(s) == v; });
    if (named != tied) std::rotate(w.spellings.begin(), named, named + 1);
  }
  return out;
}

}  // namespace

std::vector<std::pair<std::string, int>> word_form_lemmas() {
  std::vector<std::pair<std::string, int>> out;
  std::unordered_set<std::string> seen;
  for (long i = 0; i < bgmul_ct; ++i) {
    AnalysisWalk walk(&bgmul_bottom[i]);
    Analysis a;
    while (walk.next(a))
      if (a.suf == 0 && seen.insert(lemma_key(a.lemma, a.type)).second) out.push_back({std::string(a.lemma), a.type});
  }
  return out;
}

StressLists make_stress_lists(const std::vector<DictionaryStress>& printed,
                              const std::unordered_set<std::string>& held_out, StressListCounts* counts,
                              const StressOpinion& second, const std::vector<ReviewedStress>* reviewed) {
  const std::vector<DictionaryStress> words = ties_decided(printed, second);
  StressListCounts local;
  StressListCounts& c = counts ? *counts : local;
  StressLists lists;
  std::vector<Classified> known;
  std::unordered_set<std::string> stressed_lemmas;  // lemma keys, folded
  for (const DictionaryStress& w : words) {
    if (w.spellings.empty() || held_out.count(cp1251::to_lower(w.word))) continue;
    ++c.words;
    const std::string& first = w.spellings.front();
    if (const std::string v = variable_value(w); !v.empty()) {
      lists.bulk.push_back({w.word, v});
      ++c.variable;
    }
    std::vector<Analysis> analyses = analyses_of(w.word);
    if (analyses.empty()) {
      lists.single.push_back({w.word, first});
      ++c.unknown;
      continue;
    }
    // The readings in which the word is its own lemma, of the parts of
    // speech the dictionary prints it under when any is.
    const bool some_allowed = std::any_of(analyses.begin(), analyses.end(), [&](const Analysis& a) {
      return cp1251::icmp(a.lemma, w.word) == 0 && reading_fits(w, a);
    });
    bool lemma = false;
    for (const Analysis& a : analyses) {
      if (cp1251::icmp(a.lemma, w.word) != 0) continue;
      lemma = true;
      if (some_allowed && !reading_fits(w, a)) continue;
      if (get_ct_stress(std::string(a.lemma).c_str()) < 2) continue;  // its only vowel
      const std::string key = lemma_key(a.lemma, a.type);
      if (stressed_lemmas.insert(cp1251::to_lower(key)).second)
        lists.lemma.push_back({key, marked_like(a.lemma, first)});
    }
    lemma ? ++c.lemmas : ++c.forms;
    known.push_back({&w, std::move(analyses)});
  }
  Row lemma_row(kLists[0].row);
  Row inferred_row(kLists[1].row);
  lemma_row.set(lists.lemma);
  if (const std::unordered_set<std::string> explained = explained_lemmas(known, stressed_lemmas); !explained.empty()) {
    std::erase_if(lists.lemma, [&](const ListEntry& e) { return explained.count(cp1251::to_lower(e.first)) != 0; });
    for (const std::string& k : explained) stressed_lemmas.erase(k);
    lemma_row.set(lists.lemma);
  }
  const std::vector<std::pair<std::string, int>> lemmas = word_form_lemmas();
  if (reviewed) {
    c.reviewed = reviewed_lemmas(*reviewed, lemmas, lists.lemma, stressed_lemmas);
    lemma_row.set(lists.lemma);
  }
  lists.inferred = inferred_lemmas(known, inferred_row, stressed_lemmas);
  c.inferred = long(lists.inferred.size());
  lists.guessed = guessed_lemmas(lists, lemmas, second, c.seconded);
  c.guessed = long(lists.guessed.size());
  inferred_row.set(lists.inferred);
  // What the paradigms now build for each known word; where that is none of
  // the dictionary's spellings, the dictionary's first is taken as given.
  for (const Classified& k : known) {
    char built[kStressWordSize] = {};
    if (reviewed && corrected_reading(*reviewed, k.analyses)) continue;
    if (get_stress_from_nonlemma(k.word->word.c_str(), built) != 1) continue;
    const std::string b = built;
    if (std::any_of(k.word->spellings.begin(), k.word->spellings.end(),
                    [&](const std::string& s) { return same_marked(b, s); }))
      continue;
    lists.prefer.push_back({k.word->word, k.word->spellings.front()});
    ++c.prefer;
  }
  {
    std::unordered_set<std::string> printed, listed;
    for (const Classified& k : known) printed.insert(cp1251::to_lower(k.word->word));
    for (const std::vector<ListEntry>* list : {&lists.lemma, &lists.inferred})
      for (const ListEntry& e : *list) listed.insert(cp1251::to_lower(e.first));
    std::vector<ListEntry> every = lists.inferred;
    every.insert(every.end(), lists.guessed.begin(), lists.guessed.end());
    inferred_row.set(every);
    lists.own_lemma = own_lemma_forms(lemmas, printed, listed);
    ReadingUseCounts use;
    std::unordered_set<std::string> guessed_keys;
    for (const ListEntry& e : lists.guessed) guessed_keys.insert(cp1251::to_lower(e.first));
    lists.most_used = most_used_readings(
        lemmas, [&](const std::string& key) { return guessed_keys.count(cp1251::to_lower(key)) != 0; }, &use);
    c.homographs = use.homographs;
    c.most_used = long(lists.most_used.size());
    // A word the use decides takes no other stress of its spelling's, the
    // dictionary's printed one included: it prints the reading it
    // translates, not the one text uses most.
    std::unordered_set<std::string> decided;
    for (const ListEntry& e : lists.most_used) decided.insert(cp1251::to_lower(e.first));
    const auto is_decided = [&](const ListEntry& e) { return decided.count(cp1251::to_lower(e.first)) != 0; };
    std::erase_if(lists.own_lemma, is_decided);
    std::erase_if(lists.prefer, is_decided);
    c.own_lemma = long(lists.own_lemma.size());
    c.prefer = long(lists.prefer.size());
    inferred_row.set(lists.inferred);
  }
  if (reviewed) c.reviewed_forms = reviewed_forms(*reviewed, lists);
  std::vector<ListEntry> given = lists.single;
  given.insert(given.end(), lists.prefer.begin(), lists.prefer.end());
  lists.unmade = guessed_words(lists, given);
  c.unmade = long(lists.unmade.size());
  return lists;
}

struct InstalledStressLists::Rows {
  std::deque<Row> rows;
};

InstalledStressLists::InstalledStressLists(const StressLists& lists) : rows_(std::make_unique<Rows>()) {
  for (const NamedList& l : kLists) rows_->rows.emplace_back(l.row).set(l.of(lists));
}

InstalledStressLists::~InstalledStressLists() = default;

std::string read_dictd_text(const std::filesystem::path& path) {
  gzFile f = gzopen(path.c_str(), "rb");  // a plain file is read as it is
  if (!f) throw std::runtime_error("cannot read " + path.string());
  std::string out;
  char buf[1 << 16];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
  gzclose(f);
  if (n < 0) throw std::runtime_error("cannot read " + path.string());
  return out;
}

long list_pairs(const StressLists& lists) {
  long n = 0;
  for (const NamedList& l : kLists) n += long(l.of(lists).size());
  return n;
}

// Each list sorted, packed and written on a thread of its own.
void write_stress_lists(const StressLists& lists, const std::filesystem::path& alt) {
  for_each_on_cores(std::size(kLists), build_threads(), [&](size_t i) {
    const NamedList& l = kLists[i];
    const std::filesystem::path path = alt / ("_" + std::string(l.name) + ".d");
    std::string why;
    if (!platform::save_file_replacing(path, packed_list(sorted_list_text(l.of(lists))), &why))
      throw std::runtime_error("cannot write " + path.string() + ": " + why);
  });
}

StressStep add_stress_lists(std::string_view dict_utf8, const std::filesystem::path& folder,
                            const StressOpinion& second, const std::vector<ReviewedStress>* reviewed) {
  const auto t0 = std::chrono::steady_clock::now();
  StressStep step;
  load_tool_world(folder);
  const std::vector<DictionaryStress> words = dictionary_stresses(dict_utf8, &step.read);
  const StressLists lists = make_stress_lists(words, {}, &step.lists, second, reviewed);
  write_stress_lists(lists, folder / "alt");
  step.pairs = list_pairs(lists);
  step.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return step;
}

std::string stress_step_summary(const StressStep& s) {
  const StressListCounts& c = s.lists;
  char line[1024];
  std::snprintf(line, sizeof line,
                "stress lists: %ld stressed words of the dictionary (%ld printed; left out: %ld marks after a "
                "consonant, %ld with letters 1251 lacks): %ld lemmas, %ld other known forms, %ld unknown words; "
                "%ld lemma stresses inferred from forms, %ld guessed (%ld moved by the second opinion), %ld words "
                "no lemma makes given a guessed stress, %ld known words whose own stress is taken, %ld words the "
                "dictionary lacks stressed as their own lemma, %ld with two or three stresses; the reviewed table "
                "corrected %ld lemma readings and %ld forms; %ld ranked words whose readings are stressed apart, %ld of "
                "them given their most used reading's stress; %ld pairs, %.2f s\n",
                c.words, s.read.marked, s.read.mark_not_on_vowel, s.read.not_1251, c.lemmas, c.forms, c.unknown,
                c.inferred, c.guessed, c.seconded, c.unmade, c.prefer, c.own_lemma, c.variable, c.reviewed,
                c.reviewed_forms, c.homographs, c.most_used, s.pairs, s.seconds);
  return line;
}

}  // namespace wb::start_folder
