// The translation sets' rows: which translation of a key goes into which
// row (translation_sets.h).
#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "foundation/list_tables.h"
#include "text/cp1251.h"
#include "tools/start_folder/text_fields.h"
#include "tools/start_folder/translation_sets.h"

namespace wb::start_folder {

namespace {

// Groups of the translation sets (the c_glob table).
namespace grp {
constexpr int noun = 0, adj = 7, adv = 10, verb = 13, perfective = 14, numeral = 22, prep = 25,
              conj = 26, interj = 27, pron = 28, misc = 29, name = 30, rare_noun = 43, rare_adj = 45,
              rare_adv = 47, rare_verb = 48, rare_name = 52, rare_misc = 57;
}

// The group that reads a part of speech.
int group_of(std::string_view pos) {
  static const std::map<std::string_view, int> groups{
      {"n", grp::noun},           {"v", grp::verb},
      {"adj", grp::adj},          {"adv", grp::adv},
      {"pn", grp::name},          {"preposition", grp::prep},
      {"conjunction", grp::conj}, {"pronoun", grp::pron},
      {"determiner", grp::pron},  {"interjection", grp::interj},
      {"numeral", grp::numeral}};
  const auto g = groups.find(pos);
  return g == groups.end() ? grp::misc : g->second;
}

// The rare counterpart of a group of content words; -1 for other groups.
int rare_group(int group) {
  switch (group) {
    case grp::noun: return grp::rare_noun;
    case grp::adj: return grp::rare_adj;
    case grp::adv: return grp::rare_adv;
    case grp::verb: return grp::rare_verb;
    default: return -1;
  }
}

// The sets a translation goes on to when its group has no row left.
std::vector<int> further_groups(int group) {
  switch (group) {
    case grp::noun: return {1, 2, 3, 4, grp::rare_noun};
    case grp::adj: return {grp::rare_adj};
    case grp::adv: return {grp::rare_adv};
    case grp::verb: case grp::perfective: return {grp::rare_verb};
    case grp::numeral: case grp::prep: case grp::conj: case grp::interj: case grp::pron:
      return {grp::misc, grp::rare_misc};
    case grp::misc: return {grp::rare_misc};
    case grp::name: return {grp::rare_name};
    default: return {};
  }
}

// The rows of a group and then of its further sets, in order.
const std::vector<int>& row_chain(int group) {
  static std::unordered_map<int, std::vector<int>> chains;
  auto [it, fresh] = chains.try_emplace(group);
  if (fresh) {
    std::vector<int> groups{group};
    for (int g : further_groups(group)) groups.push_back(g);
    for (int g : groups)
      for (int r = 0; r < list_tables::kCCount; ++r)
        if (list_tables::kCRows[size_t(r)].group == g) it->second.push_back(r);
  }
  return it->second;
}

// A translation's figure and the word that gives it (translation_figure).
struct Figure {
  std::string word;  // folded
  double figure = 0;
};

Figure rarest_word(const std::string& t, const Frequencies& figures) {
  std::vector<std::string> words, long_words;
  for (size_t a = 0; a < t.size();) {
    const size_t b = std::min(t.find(' ', a), t.size());
    if (b > a) {
      std::string w = cp1251::to_lower(t.substr(a, b - a));
      if (w.size() >= 3) long_words.push_back(w);
      words.push_back(std::move(w));
    }
    a = b + 1;
  }
  const std::vector<std::string>& counted = long_words.empty() ? words : long_words;
  if (counted.empty()) return {};
  Figure least{{}, -1};
  for (const std::string& w : counted) {
    const auto it = figures.find(w);
    const double f = it == figures.end() ? 0 : it->second;
    if (least.figure < 0 || f < least.figure) least = {w, f};
  }
  // A phrase is rarer than its rarest word.
  for (size_t i = 1; i < words.size(); ++i) least.figure /= 2;
  return least;
}

// How a Bulgarian word's use is shared among the English headwords the
// dictionary translates by it: each claims it by its own use in English
// text times the dictionary's backing of that translation. A word that is
// the main translation of a more used English word (сладък of "sweet")
// is little used for another ("fresh").
class UseShares {
 public:
  void claim(size_t headword, const std::string& word, double claim) {
    total_[word] += claim;
    own_[{headword, word}] += claim;
  }
  double share(size_t headword, const std::string& word) const {
    const auto total = total_.find(word);
    const auto own = own_.find({headword, word});
    return total == total_.end() || own == own_.end() || total->second <= 0 ? 0 : own->second / total->second;
  }

 private:
  std::unordered_map<std::string, double> total_;
  std::map<std::pair<size_t, std::string>, double> own_;
};

// One translation of a headword as the dictionary gives it.
struct Offer {
  size_t headword;
  int group;  // where its part of speech files it
  int part;   // the content group of the part that gave it (-1: none)
  std::string text;
  Figure figure;  // in Bulgarian text
  double weight;  // the dictionary's backing
  bool blank;     // names a blank to fill in
};

// One translation waiting for its row.
struct Item {
  int group;      // where its part of speech files it
  int part = -1;  // the content group of the part that gave it (-1: none)
  std::string text;
  double figure = 0;  // in Bulgarian text (translation_figure)
  double score = 0;   // the figure weighed by the dictionary's backing and the headword's share of its use
  bool own = false;   // of the key's own headword, not of a form of another
  size_t order = 0;   // as met
  size_t headword = 0;  // that gave it
  std::string word;     // that gives the figure
  double weight = 0;    // the dictionary's backing
  bool blank = false;   // names a blank to fill in: after every plain one
};

// The translations of one key.
struct KeyItems {
  std::string key;  // as the dictionary spells it
  std::vector<Item> items;
};

class Collector {
 public:
  explicit Collector(const TranslationSources& in) : in_(in) {
    if (in.english_figures)
      for (const auto& [word, f] : *in.english_figures)
        if (f > 0 && (english_floor_ == 0 || f < english_floor_)) english_floor_ = f;
  }

  // A translation of a headword of English use `use`, which claims its
  // share of the word that gives its figure.
  Offer offer(size_t headword, double use, int group, int part, const std::string& text, double weight,
              bool blank = false) {
    const Frequencies* figures = in_.bulgarian.figures;
    Figure f = figures ? rarest_word(text, *figures) : Figure{cp1251::to_lower(text), 0};
    Offer o{headword, group, part, text, std::move(f), weight, blank};
    shares_.claim(headword, o.figure.word, use * weight);
    return o;
  }
  void file(const Offer& o, const std::string& key, bool own) {
    KeyItems& k = keys_[cp1251::to_lower(key)];
    if (k.key.empty()) k.key = key;
    k.items.push_back(
        {o.group, o.part, o.text, o.figure.figure, 0, own, next_++, o.headword, o.figure.word, o.weight, o.blank});
  }
  // How much English text uses a headword: its forms' figures, a form
  // several headwords show shared among them; every headword the same
  // without figures (none given, or none above 0), the least figure for
  // one they lack.
  double english_use(const std::vector<std::string>& forms,
                     const std::unordered_map<std::string, int>& headwords_showing) const {
    if (!in_.english_figures || english_floor_ == 0) return 1;
    double use = 0;
    for (const std::string& f : forms)
      if (const auto it = in_.english_figures->find(f); it != in_.english_figures->end())
        use += it->second / headwords_showing.at(f);
    return use > 0 ? use : english_floor_;
  }
  // The scores, once every headword has claimed its translations.
  std::map<std::string, KeyItems>& scored_keys() {
    for (auto& [folded, k] : keys_)
      for (Item& item : k.items) item.score = item.figure * item.weight * shares_.share(item.headword, item.word);
    return keys_;
  }

 private:
  const TranslationSources& in_;
  std::map<std::string, KeyItems> keys_;
  UseShares shares_;
  double english_floor_ = 0;
  size_t next_ = 0;
};

struct Headword {
  std::string key;
  std::vector<PartTranslations> parts;
};

std::vector<Headword> headwords_of(std::string_view list) {
  std::vector<Headword> words;
  for (std::string_view line : line_views(list)) {
    const size_t blank = line.find(' ');
    if (line.empty() || line[0] == '/' || blank == 0 || blank == std::string_view::npos) continue;
    Headword h{std::string(line.substr(0, blank)), value_translations(line.substr(blank + 1))};
    if (!h.parts.empty()) words.push_back(std::move(h));
  }
  return words;
}

// The keys running text shows a part's translations by: the headword,
// then its other forms.
std::vector<std::string> keys_of(const Headword& h, const PartTranslations& p, const TranslationSources& in,
                                  std::string& ing) {
  const bool verb = p.pos == "v", noun = p.pos == "n";
  const IrregularForms* irregular = verb ? in.irregular : noun ? in.irregular_nouns : nullptr;
  const auto forms = irregular ? irregular->find(h.key) : IrregularForms::const_iterator();
  const bool is_irregular = irregular && forms != irregular->end();
  std::vector<std::string> keys{h.key};
  for (std::string& f : regular_english_forms(h.key, p.pos)) {
    if (verb && f.ends_with("ing")) ing = f;
    if (is_irregular && (noun || f.ends_with("ed"))) continue;  // replaced by the irregular forms
    keys.push_back(std::move(f));
  }
  if (is_irregular) keys.insert(keys.end(), forms->second.begin(), forms->second.end());
  return keys;
}

// Every form of a headword that running text shows, folded, once.
std::vector<std::string> all_forms(const Headword& h, const TranslationSources& in) {
  std::set<std::string> forms;
  for (const PartTranslations& p : h.parts) {
    std::string ing;
    for (const std::string& k : keys_of(h, p, in, ing)) forms.insert(cp1251::to_lower(k));
  }
  return {forms.begin(), forms.end()};
}

// Files every translation of the dictionary's headwords under the keys
// running text shows them by.
void collect(const std::vector<Headword>& words, const TranslationSources& in, Collector& out) {
  const BulgarianWords& bg = in.bulgarian;
  // A form that is a headword's own spelling is that headword's ("fairly"
  // is not "fair"'s); one that several make by rule is shared.
  std::unordered_set<std::string> spellings;
  for (const Headword& h : words) spellings.insert(cp1251::to_lower(h.key));
  std::vector<std::vector<std::string>> forms;
  std::unordered_map<std::string, int> headwords_showing;
  for (const Headword& h : words) {
    const std::string own = cp1251::to_lower(h.key);
    forms.push_back(all_forms(h, in));
    std::erase_if(forms.back(), [&](const std::string& f) { return f != own && spellings.count(f); });
    for (const std::string& f : forms.back()) ++headwords_showing[f];
  }
  for (size_t hw = 0; hw < words.size(); ++hw) {
    const Headword& h = words[hw];
    const double use = out.english_use(forms[hw], headwords_showing);
    // A verb's verbal nouns stand for the headword itself only where it is
    // neither a noun nor an adjective of its own.
    const bool nominal = std::any_of(h.parts.begin(), h.parts.end(), [](const PartTranslations& p) {
      return p.pos == "n" || p.pos == "adj";
    });
    for (const PartTranslations& p : h.parts) {
      const int group = group_of(p.pos);
      const int part = rare_group(group) >= 0 ? group : -1;
      std::string ing;
      const std::vector<std::string> keys = keys_of(h, p, in, ing);
      const bool verb = p.pos == "v";
      for (size_t i = 0; i < p.translations.size(); ++i) {
        const std::string& t = p.translations[i];
        const double w = p.weight(i);
        const Offer o = out.offer(hw, use, group, part, t, w, p.blank[i]);
        for (const std::string& k : keys) out.file(o, k, k == h.key);
        if (verb && bg.words && (!nominal || !ing.empty()))
          if (const std::string noun = verbal_noun(t, *bg.words); !noun.empty()) {
            const Offer n = out.offer(hw, use, grp::noun, part, noun, w);
            if (!nominal) out.file(n, h.key, true);
            if (!ing.empty()) out.file(n, ing, false);
          }
        if (verb && bg.verbs)
          for (const std::string& partner : perfective_partners(t, *bg.verbs, bg.perfective)) {
            const Offer pf = out.offer(hw, use, grp::perfective, part, partner, w);
            for (const std::string& k : keys) out.file(pf, k, k == h.key);
          }
      }
    }
  }
}

// The content parts (noun, verb, adjective, adverb) that are a key's rare
// reading: a part whose best translation is used less than a tenth as much
// as the best of the key's main readings. Where the key is a headword of
// its own, a part only forms of other headwords give it (the verb of
// "works", the adjective of "slowly") is a main reading only when it is
// used ten times as much as the headword's own.
std::set<int> rare_parts(const std::vector<Item>& items) {
  std::map<int, double> own, other;
  for (const Item& item : items)
    if (item.part >= 0) {
      double& b = (item.own ? own : other)[item.part];
      b = std::max(b, item.figure);
    }
  double own_main = 0;
  for (const auto& [part, f] : own) own_main = std::max(own_main, f);
  std::set<int> rare;
  std::map<int, double> best = own;
  for (const auto& [part, f] : other) {
    if (!own.empty() && !own.count(part) && f < 10 * own_main) rare.insert(part);
    else best[part] = std::max(best[part], f);
  }
  double main = 0;
  for (const auto& [part, f] : best) main = std::max(main, f);
  for (const auto& [part, f] : best)
    if (f * 10 < main) rare.insert(part);
  return rare;
}

// The group an item goes into: its rare counterpart when the part that
// gave it is the key's rare reading (the perfective verbs with the verbs).
int target_group(const Item& item, const std::set<int>& rare_parts) {
  if (item.part < 0 || !rare_parts.count(item.part)) return item.group;
  const int rare = rare_group(item.group == grp::perfective ? grp::verb : item.group);
  return rare >= 0 ? rare : item.group;
}

}  // namespace

double translation_figure(const std::string& t, const Frequencies& figures) {
  return rarest_word(t, figures).figure;
}

TranslationSets translation_sets(std::string_view list, const TranslationSources& in) {
  Collector collector(in);
  collect(headwords_of(list), in, collector);

  // Function words: only their own translations.
  std::unordered_set<std::string> function_keys;
  if (in.function_words)
    for (const FunctionWord& w : *in.function_words) function_keys.insert(cp1251::to_lower(w.key));

  // Row -> folded key -> "key translation"; a key holds a row once.
  std::map<int, std::map<std::string, std::pair<std::string, std::string>>> rows;
  TranslationSets out;
  auto place = [&](int group, const std::string& folded, const std::string& key, const std::string& text,
                   int from_row) {
    const std::vector<int>& chain = row_chain(group);
    auto r = std::find(chain.begin(), chain.end(), from_row);
    for (r = r == chain.end() ? chain.begin() : r; r != chain.end(); ++r) {
      auto [it, fresh] = rows[*r].try_emplace(folded, key, text);
      if (fresh) return;
    }
    if (out.left_out++ == 0) out.first_left_out = key + " " + text;
  };
  for (auto& [folded, k] : collector.scored_keys()) {
    if (function_keys.count(folded)) continue;
    const std::set<int> rare = rare_parts(k.items);
    std::map<int, std::vector<const Item*>> by_group;
    for (const Item& item : k.items) by_group[target_group(item, rare)].push_back(&item);
    for (auto& [group, items] : by_group) {
      std::stable_sort(items.begin(), items.end(), [](const Item* a, const Item* b) {
        if (a->blank != b->blank) return b->blank;
        if (a->score != b->score) return a->score > b->score;
        if (a->own != b->own) return a->own;
        return a->order < b->order;
      });
      std::vector<std::string_view> placed;
      for (const Item* item : items) {
        if (std::any_of(placed.begin(), placed.end(),
                        [&](std::string_view p) { return cp1251::icmp(p, item->text) == 0; }))
          continue;
        placed.push_back(item->text);
        place(group, folded, k.key, item->text, -1);
      }
    }
  }
  if (in.function_words)
    for (const FunctionWord& w : *in.function_words)
      if (w.row >= 0) place(list_tables::kCRows[size_t(w.row)].group, cp1251::to_lower(w.key), w.key, w.translation, w.row);

  for (auto& [row, entries] : rows) {
    std::vector<std::pair<std::string, std::string>> sorted;
    for (auto& [folded, e] : entries) sorted.push_back(std::move(e));
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
      if (int c = cp1251::icmp(a.first, b.first)) return c < 0;
      return a.first < b.first;
    });
    TranslationSetFile f;
    f.name = list_tables::kCRows[size_t(row)].name.c_str();
    for (const auto& [key, text] : sorted) f.text += key + ' ' + text + "\r\n";
    f.entries = long(sorted.size());
    out.files.push_back(std::move(f));
  }
  return out;
}

}  // namespace wb::start_folder
