#include "tools/start_folder/translation_sets.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "dictionary/text/entry_text.h"
#include "foundation/list_tables.h"
#include "text/cp1251.h"

namespace wb::start_folder {

namespace {

bool latin(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool vowel(char c) { return std::strchr("aeiou", c) != nullptr; }
bool letter(char c) { return latin(c) || (uint8_t(c) >= 0xC0); }

// The stored stressed vowels to their plain letters.
std::string plain_vowels(std::string text) {
  for (char& c : text) c = plain_stressed_vowel(c);
  return text;
}

std::string trimmed(std::string_view s) {
  const size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

// The text without its parenthesised glosses (nested ones included).
std::string without_glosses(std::string_view s) {
  std::string out;
  int depth = 0;
  for (char c : s) {
    if (c == '(') ++depth;
    else if (c == ')' && depth > 0) --depth;
    else if (depth == 0) out += c;
  }
  return out;
}

// The translation-set group that reads a part of speech.
int group_of(std::string_view pos) {
  static const std::map<std::string_view, int> groups{
      {"n", 0},         {"v", 13},           {"adj", 7},         {"adv", 10},
      {"pn", 30},       {"preposition", 25}, {"conjunction", 26}, {"pronoun", 28},
      {"determiner", 28}, {"interjection", 27}, {"numeral", 22}};
  const auto g = groups.find(pos);
  return g == groups.end() ? 29 : g->second;
}

// The rows of a group, in row order.
std::vector<int> rows_of(int group) {
  std::vector<int> rows;
  for (int r = 0; r < list_tables::kCCount; ++r)
    if (list_tables::kCRows[size_t(r)].group == group) rows.push_back(r);
  return rows;
}

std::string with_s(const std::string& w) {
  const size_t n = w.size();
  if (w[n - 1] == 'y' && !vowel(w[n - 2])) return w.substr(0, n - 1) + "ies";
  const char last = w[n - 1];
  if (last == 's' || last == 'x' || last == 'z' || w.ends_with("ch") || w.ends_with("sh")) return w + "es";
  return w + "s";
}

// A word of one syllable that ends in one short vowel and one consonant
// doubles it (stop, stopped); "open" does not.
bool doubles(const std::string& w) {
  const size_t n = w.size();
  const char last = w[n - 1];
  const auto vowels = std::count_if(w.begin(), w.end(), vowel);
  return vowels == 1 && !vowel(last) && last != 'w' && last != 'x' && last != 'y' && vowel(w[n - 2]) &&
         !vowel(w[n - 3]);
}

struct Entry {
  std::string key, value;
};

}  // namespace

std::vector<PartTranslations> value_translations(std::string_view value) {
  std::string rest = trimmed(value);
  if (!rest.empty() && rest[0] == '[') {
    const size_t close = rest.find(']');
    rest = close == std::string::npos ? std::string() : trimmed(std::string_view(rest).substr(close + 1));
  }
  // The parts: "@ pos ..." groups, or one part.
  std::vector<std::string> parts;
  if (!rest.empty() && rest[0] == '@') {
    std::string part;
    int depth = 0;
    for (char c : rest.substr(1)) {
      if (c == '(') ++depth;
      if (c == ')' && depth > 0) --depth;
      if (c == '@' && depth == 0) {
        parts.push_back(part);
        part.clear();
      } else {
        part += c;
      }
    }
    parts.push_back(part);
  } else {
    parts.push_back(rest);
  }
  std::vector<PartTranslations> out;
  for (const std::string& raw : parts) {
    std::string text = trimmed(raw);
    PartTranslations p;
    const size_t blank = text.find(' ');
    const std::string first = text.substr(0, blank);
    if (!first.empty() && std::all_of(first.begin(), first.end(), latin)) {
      p.pos = first;
      text = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    }
    text = plain_vowels(without_glosses(text));
    std::unordered_set<std::string> seen;
    size_t a = 0;
    while (a <= text.size()) {
      size_t b = text.find_first_of("#,;", a);
      if (b == std::string::npos) b = text.size();
      std::string t = trimmed(std::string_view(text).substr(a, b - a));
      // Link marks ("не [[успявам]]") go, their words stay.
      std::erase_if(t, [](char c) { return c == '[' || c == ']'; });
      t = trimmed(t);
      // Runs of blanks inside a translation become one.
      t.erase(std::unique(t.begin(), t.end(), [](char x, char y) { return x == ' ' && y == ' '; }), t.end());
      if (std::any_of(t.begin(), t.end(), letter) && seen.insert(cp1251::to_lower(t)).second)
        p.translations.push_back(std::move(t));
      a = b + 1;
    }
    if (p.translations.empty()) continue;
    // A part of speech met twice keeps its translations together.
    auto same = std::find_if(out.begin(), out.end(), [&](const PartTranslations& o) { return o.pos == p.pos; });
    if (same == out.end()) {
      out.push_back(std::move(p));
    } else {
      for (std::string& t : p.translations)
        if (std::none_of(same->translations.begin(), same->translations.end(),
                         [&](const std::string& o) { return cp1251::icmp(o, t) == 0; }))
          same->translations.push_back(std::move(t));
    }
  }
  return out;
}

std::vector<std::string> regular_english_forms(const std::string& w, std::string_view pos) {
  if (w.size() < 3 || !std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; })) return {};
  // A word that already ends in an -s of its own ("files", "news") gets none.
  if (w.back() == 's' && !w.ends_with("ss") && !w.ends_with("us")) return {};
  if (pos == "n") return {with_s(w)};
  if (pos == "adj") {
    // The adverb made of the adjective: its translation's neuter form is
    // the Bulgarian adverb, which the word forms lead back to the adjective.
    const size_t n = w.size();
    if (w.ends_with("ly")) return {};
    if (w.ends_with("ic")) return {w + "ally"};
    if (w[n - 1] == 'y' && !vowel(w[n - 2])) return {w.substr(0, n - 1) + "ily"};
    if (w.ends_with("le") && !vowel(w[n - 3])) return {w.substr(0, n - 1) + "y"};
    if (w.ends_with("ll")) return {w + "y"};
    return {w + "ly"};
  }
  if (pos != "v") return {};
  const size_t n = w.size();
  std::vector<std::string> forms{with_s(w)};
  if (w[n - 1] == 'y' && !vowel(w[n - 2])) {
    forms.push_back(w.substr(0, n - 1) + "ied");
    forms.push_back(w + "ing");
  } else if (w[n - 1] == 'e') {
    forms.push_back(w + "d");
    forms.push_back(w.ends_with("ee") ? w + "ing" : w.ends_with("ie") ? w.substr(0, n - 2) + "ying"
                                                                        : w.substr(0, n - 1) + "ing");
  } else if (doubles(w)) {
    forms.push_back(w + w[n - 1] + "ed");
    forms.push_back(w + w[n - 1] + "ing");
  } else {
    forms.push_back(w + "ed");
    forms.push_back(w + "ing");
  }
  return forms;
}

IrregularVerbs parse_irregular_verbs(std::string_view text, const std::string& name) {
  IrregularVerbs out;
  size_t pos = 0;
  for (int line_no = 1; pos < text.size(); ++line_no) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(pos, end - pos));
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (trimmed(line).empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    for (size_t a = 0; a < line.size();) {
      const size_t b = std::min(line.find(' ', a), line.size());
      if (b > a) fields.push_back(line.substr(a, b - a));
      a = b + 1;
    }
    const bool words = std::all_of(fields.begin(), fields.end(), [](const std::string& f) {
      return std::all_of(f.begin(), f.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '/'; });
    });
    if (fields.size() != 3 || !words)
      throw std::runtime_error(name + ":" + std::to_string(line_no) + ": not \"base past participle\": " + line);
    std::vector<std::string>& forms = out[fields[0]];
    for (size_t f = 1; f < 3; ++f)
      for (size_t a = 0; a <= fields[f].size();) {
        const size_t b = std::min(fields[f].find('/', a), fields[f].size());
        const std::string form = fields[f].substr(a, b - a);
        if (!form.empty() && form != fields[0] && std::find(forms.begin(), forms.end(), form) == forms.end())
          forms.push_back(form);
        a = b + 1;
      }
  }
  return out;
}

std::string verbal_noun(const std::string& verb, const std::unordered_set<std::string>& known) {
  const std::string v = cp1251::to_lower(verb);
  if (v.size() < 4 || v.find(' ') != std::string::npos) return {};
  std::string noun;
  if (v.ends_with("ам"_cp) || v.ends_with("ям"_cp)) noun = v.substr(0, v.size() - 1) + std::string("не"_cp);
  else if (v.ends_with("я"_cp) || v.ends_with("а"_cp)) noun = v.substr(0, v.size() - 1) + std::string("ене"_cp);
  return !noun.empty() && known.count(noun) ? noun : std::string();
}

std::vector<std::string> perfective_partners(const std::string& verb, const std::unordered_set<std::string>& verbs) {
  const std::string v = cp1251::to_lower(verb);
  if (v.size() < 5 || v.find(' ') != std::string::npos) return {};
  // Ending of the imperfective -> endings of the perfective.
  struct Pair {
    std::string_view ending;
    std::string_view perfective[3];
  };
  static constexpr Pair kPairs[] = {
      {"ям"_cp, {"я"_cp}},
      {"явам"_cp, {"я"_cp}},
      {"ам"_cp, {"а"_cp, "я"_cp, "на"_cp}},
      {"вам"_cp, {"я"_cp, "м"_cp}},
      {"авам"_cp, {"а"_cp}},
      {"звам"_cp, {"жа"_cp}},
      {"свам"_cp, {"ша"_cp}},
      {"щам"_cp, {"тя"_cp}},
      {"ждам"_cp, {"дя"_cp}},
      {"ирам"_cp, {"еря"_cp, "ера"_cp}},
      {"арям"_cp, {"оря"_cp}},
      {"скам"_cp, {"сна"_cp}},
  };
  std::vector<std::string> out;
  for (const Pair& pair : kPairs) {
    if (!v.ends_with(pair.ending)) continue;
    const std::string stem = v.substr(0, v.size() - pair.ending.size());
    for (std::string_view r : pair.perfective) {
      if (r.empty()) break;
      const std::string p = stem + std::string(r);
      if (p != v && verbs.count(p) && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
  }
  return out;
}

std::vector<TranslationSetFile> translation_sets(std::string_view list, const IrregularVerbs* irregular,
                                                 BulgarianWords bulgarian) {
  const std::unordered_set<std::string>* bulgarian_words = bulgarian.words;
  // The headwords, to keep a generated form from standing in for one.
  struct Headword {
    std::string key;
    std::vector<PartTranslations> parts;
  };
  std::vector<Headword> words;
  std::unordered_set<std::string> headwords;
  size_t pos = 0;
  while (pos < list.size()) {
    size_t end = list.find('\n', pos);
    if (end == std::string_view::npos) end = list.size();
    std::string_view line = list.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t blank = line.find(' ');
    if (line.empty() || line[0] == '/' || blank == 0 || blank == std::string_view::npos) continue;
    Headword h{std::string(line.substr(0, blank)), value_translations(line.substr(blank + 1))};
    if (h.parts.empty()) continue;
    headwords.insert(cp1251::to_lower(h.key));
    words.push_back(std::move(h));
  }
  // Row -> folded key -> entry; a key met twice in a row gathers both texts.
  std::map<int, std::map<std::string, Entry>> rows;
  auto file = [&](int row, const std::string& key, const std::string& text) {
    Entry& e = rows[row][cp1251::to_lower(key)];
    if (e.key.empty()) e.key = key;
    if (!e.value.empty()) e.value += ' ';
    e.value += text;
  };
  const std::vector<int> nouns = rows_of(group_of("n"));
  const std::vector<int> perfectives = rows_of(14);
  for (const Headword& h : words)
    for (const PartTranslations& p : h.parts) {
      const std::vector<int> family = rows_of(group_of(p.pos));
      const bool verb = p.pos == "v";
      const auto irregular_forms = irregular && verb ? irregular->find(h.key) : IrregularVerbs::const_iterator();
      const bool is_irregular = irregular && verb && irregular_forms != irregular->end();
      std::vector<std::string> keys{h.key};
      std::string ing;
      for (std::string& f : regular_english_forms(h.key, p.pos)) {
        if (verb && f.ends_with("ing")) ing = f;
        if (is_irregular && f.ends_with("ed")) continue;
        if (!headwords.count(f)) keys.push_back(std::move(f));
      }
      if (is_irregular) keys.insert(keys.end(), irregular_forms->second.begin(), irregular_forms->second.end());
      if (headwords.count(ing)) ing.clear();
      for (size_t i = 0; i < p.translations.size(); ++i) {
        const int row = family[std::min(i, family.size() - 1)];
        for (const std::string& k : keys) file(row, k, p.translations[i]);
        if (verb && bulgarian_words)
          if (const std::string noun = verbal_noun(p.translations[i], *bulgarian_words); !noun.empty()) {
            const int noun_row = nouns[std::min(i, nouns.size() - 1)];
            file(noun_row, h.key, noun);
            if (!ing.empty()) file(noun_row, ing, noun);
          }
        if (verb && bulgarian.verbs)
          for (const std::string& partner : perfective_partners(p.translations[i], *bulgarian.verbs))
            for (const std::string& k : keys) file(perfectives[std::min(i, perfectives.size() - 1)], k, partner);
      }
    }
  std::vector<TranslationSetFile> out;
  for (auto& [row, entries] : rows) {
    std::vector<Entry> sorted;
    for (auto& [folded, e] : entries) sorted.push_back(std::move(e));
    std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
      if (int c = cp1251::icmp(a.key, b.key)) return c < 0;
      return a.key < b.key;
    });
    TranslationSetFile f;
    f.name = list_tables::kCRows[size_t(row)].name.c_str();
    for (const Entry& e : sorted) f.text += e.key + ' ' + e.value + "\r\n";
    f.entries = long(sorted.size());
    out.push_back(std::move(f));
  }
  return out;
}

}  // namespace wb::start_folder
