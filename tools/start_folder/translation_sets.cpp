#include "tools/start_folder/translation_sets.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "dictionary/text/entry_text.h"
#include "foundation/list_tables.h"
#include "text/cp1251.h"
#include "tools/start_folder/text_fields.h"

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

// The text outside its parenthesised glosses, or (`inside`) the glosses'
// texts; nested ones belong to theirs.
std::string glosses(std::string_view s, bool inside) {
  std::string out;
  int depth = 0;
  for (char c : s) {
    if (c == '(') ++depth;
    else if (c == ')' && depth > 0) --depth;
    else if ((depth > 0) == inside) out += c;
  }
  return out;
}
std::string without_glosses(std::string_view s) { return glosses(s, false); }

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

}  // namespace

namespace {

// Usage labels of a gloss that mark a sense off the common use.
bool marked_gloss(std::string_view gloss) {
  static const std::unordered_set<std::string> labels{
      "slang", "colloquial", "informal", "vulgar", "offensive", "dated", "archaic", "obsolete",
      "dialect", "dialectal", "literary", "humorous", "derogatory", "euphemistic", "figurative",
      "figuratively", "rare", "pejorative", "jocular"};
  std::string word;
  for (size_t i = 0; i <= gloss.size(); ++i) {
    const char c = i < gloss.size() ? gloss[i] : ' ';
    if (latin(c)) {
      word += char(c | 0x20);
      continue;
    }
    if (labels.count(word)) return true;
    word.clear();
  }
  return false;
}

// The segments of a part between its "#" marks (outside parentheses).
std::vector<std::string> senses_of(const std::string& text) {
  std::vector<std::string> out(1);
  int depth = 0;
  for (char c : text) {
    if (c == '(') ++depth;
    if (c == ')' && depth > 0) --depth;
    if (c == '#' && depth == 0) out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// Whether a sense's gloss asks the reader to fill a blank of the
// translation in ("do you speak...? (fill with the name of the current
// foreign language)"): a remark inside the gloss that begins with "fill".
bool names_a_blank(std::string_view sense) {
  int depth = 0;
  for (size_t i = 0; i < sense.size(); ++i) {
    if (sense[i] == ')' && depth > 0) --depth;
    if (sense[i] != '(') continue;
    if (++depth >= 2 && trimmed(sense.substr(i + 1)).starts_with("fill")) return true;
  }
  return false;
}

// The words that open a clause of the same sentence after a comma: a
// translation does not end before them ("помни, че си смъртен"). The
// relative pronoun before "и" makes an indefinite one of its own ("който и
// да е" is one of a list).
bool opens_a_clause(std::string_view piece) {
  static const std::string_view kConjunctions[] = {"че"_cp, "а"_cp, "но"_cp};
  static const std::string_view kRelatives[] = {"който"_cp, "която"_cp, "което"_cp, "които"_cp};
  const std::string t = trimmed(piece);
  const size_t blank = t.find(' ');
  if (blank == std::string::npos) return false;  // a word alone is a translation of its own
  const std::string_view first = std::string_view(t).substr(0, blank);
  const std::string rest = trimmed(std::string_view(t).substr(blank + 1));
  for (std::string_view c : kConjunctions)
    if (first == c) return true;
  for (std::string_view r : kRelatives)
    if (first == r) return !(rest == "и"_cp || rest.starts_with("и "_cp));
  return false;
}

bool ends_a_sentence(std::string_view piece) {
  const std::string t = trimmed(piece);
  return !t.empty() && (t.back() == '?' || t.back() == '!');
}

// The translations of one sense, in order. Commas and semicolons part
// them, but for a comma inside one: before a clause of the same sentence,
// or inside a question or exclamation that a later piece ends ("има ли
// някой, който говори английски?"; "е, и?" after "и?").
std::vector<std::string> sense_translations(std::string_view sense) {
  const std::string text = plain_vowels(without_glosses(sense));
  struct Piece {
    std::string text;
    bool after_comma;  // parted from the piece before by a comma
  };
  std::vector<Piece> pieces;
  for (size_t a = 0; a <= text.size();) {
    size_t b = text.find_first_of(",;", a);
    if (b == std::string::npos) b = text.size();
    pieces.push_back({text.substr(a, b - a), a > 0 && text[a - 1] == ','});
    a = b + 1;
  }
  std::vector<std::string> joined;
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::string t = pieces[i].text;
    while (i + 1 < pieces.size() && pieces[i + 1].after_comma) {
      bool sentence_goes_on = false;
      if (!ends_a_sentence(t))
        for (size_t k = i + 1; k < pieces.size() && pieces[k].after_comma && !sentence_goes_on; ++k)
          sentence_goes_on = ends_a_sentence(pieces[k].text);
      if (!sentence_goes_on && !opens_a_clause(pieces[i + 1].text)) break;
      t += "," + pieces[++i].text;
    }
    joined.push_back(std::move(t));
  }
  std::vector<std::string> out;
  for (std::string& piece : joined) {
    std::string t = trimmed(piece);
    // Link marks ("не [[успявам]]") go, their words stay.
    std::erase_if(t, [](char c) { return c == '[' || c == ']'; });
    t = trimmed(t);
    // Runs of blanks inside a translation become one.
    t.erase(std::unique(t.begin(), t.end(), [](char x, char y) { return x == ' ' && y == ' '; }), t.end());
    if (std::any_of(t.begin(), t.end(), letter)) out.push_back(std::move(t));
  }
  return out;
}

// Adds a translation serving `senses` senses; one already there serves more.
void add_translation(PartTranslations& p, std::string t, int senses, bool marked, bool blank) {
  for (size_t i = 0; i < p.translations.size(); ++i)
    if (cp1251::icmp(p.translations[i], t) == 0) {
      p.senses[i] += senses;
      p.marked[i] = p.marked[i] && marked;
      p.blank[i] = p.blank[i] && blank;
      return;
    }
  p.translations.push_back(std::move(t));
  p.senses.push_back(senses);
  p.marked.push_back(marked);
  p.blank.push_back(blank);
}

}  // namespace

double PartTranslations::weight(size_t i) const {
  const double n = senses[i];
  return n * n * (marked[i] ? 0.1 : 1.0);
}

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
    // A sense without translations of its own ("# (of the weather)") is
    // served by the translations of the sense before it.
    struct Sense {
      std::vector<std::string> translations;
      bool marked, blank;
    };
    std::vector<Sense> senses;
    for (const std::string& sense : senses_of(text)) {
      std::vector<std::string> ts = sense_translations(sense);
      const bool marked = marked_gloss(glosses(sense, true));
      const bool blank = names_a_blank(sense);
      if (ts.empty() && !senses.empty() && trimmed(sense).size()) {
        senses.push_back({senses.back().translations, marked, blank || senses.back().blank});
        continue;
      }
      if (!ts.empty()) senses.push_back({std::move(ts), marked, blank});
    }
    for (Sense& sense : senses)
      for (std::string& t : sense.translations) add_translation(p, t, 1, sense.marked, sense.blank);
    if (p.translations.empty()) continue;
    // A part of speech met twice keeps its translations together.
    auto same = std::find_if(out.begin(), out.end(), [&](const PartTranslations& o) { return o.pos == p.pos; });
    if (same == out.end()) {
      out.push_back(std::move(p));
    } else {
      for (size_t i = 0; i < p.translations.size(); ++i)
        add_translation(*same, std::move(p.translations[i]), p.senses[i], p.marked[i], p.blank[i]);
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

namespace {

// Lines of `fields` words of small Latin letters ("a/b" for two spellings):
// the first word, then the others' spellings other than it.
IrregularForms parse_irregular(std::string_view text, const std::string& name, size_t fields_wanted,
                               const char* shape) {
  IrregularForms out;
  int line_no = 0;
  for (std::string_view line : line_views(text)) {
    ++line_no;
    if (trimmed(line).empty() || line[0] == '#') continue;
    const std::vector<std::string_view> fields = fields_of(line);
    const bool words = std::all_of(fields.begin(), fields.end(), [](std::string_view f) {
      return std::all_of(f.begin(), f.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '/'; });
    });
    if (fields.size() != fields_wanted || !words)
      throw std::runtime_error(name + ":" + std::to_string(line_no) + ": not \"" + shape + "\": " + std::string(line));
    std::vector<std::string>& forms = out[std::string(fields[0])];
    for (size_t f = 1; f < fields.size(); ++f)
      for (size_t a = 0; a <= fields[f].size();) {
        const size_t b = std::min(fields[f].find('/', a), fields[f].size());
        const std::string_view form = fields[f].substr(a, b - a);
        if (!form.empty() && form != fields[0] && std::find(forms.begin(), forms.end(), form) == forms.end())
          forms.emplace_back(form);
        a = b + 1;
      }
  }
  return out;
}

}  // namespace

IrregularVerbs parse_irregular_verbs(std::string_view text, const std::string& name) {
  return parse_irregular(text, name, 3, "base past participle");
}

IrregularNouns parse_irregular_nouns(std::string_view text, const std::string& name) {
  return parse_irregular(text, name, 2, "singular plural");
}

std::string verbal_noun(const std::string& verb, const std::unordered_set<std::string>& known) {
  const std::string v = cp1251::to_lower(verb);
  if (v.size() < 4 || v.find(' ') != std::string::npos) return {};
  std::string noun;
  if (v.ends_with("ам"_cp) || v.ends_with("ям"_cp)) noun = v.substr(0, v.size() - 1) + std::string("не"_cp);
  else if (v.ends_with("я"_cp) || v.ends_with("а"_cp)) noun = v.substr(0, v.size() - 1) + std::string("ене"_cp);
  return !noun.empty() && known.count(noun) ? noun : std::string();
}

std::vector<std::string> perfective_partners(const std::string& verb, const std::unordered_set<std::string>& verbs,
                                             const std::unordered_set<std::string>* perfective) {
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
      {"швам"_cp, {"ша"_cp}},
      {"щам"_cp, {"тя"_cp}},
      {"ждам"_cp, {"дя"_cp}},
      {"ирам"_cp, {"еря"_cp, "ера"_cp}},
      {"арям"_cp, {"оря"_cp}},
      {"скам"_cp, {"сна"_cp}},
      {"увам"_cp, {"я"_cp}},
  };
  std::vector<std::string> out;
  for (const Pair& pair : kPairs) {
    if (!v.ends_with(pair.ending)) continue;
    const std::string stem = v.substr(0, v.size() - pair.ending.size());
    for (std::string_view r : pair.perfective) {
      if (r.empty()) break;
      const std::string p = stem + std::string(r);
      if (pair.ending == "увам"_cp && !(perfective && perfective->count(p))) continue;
      if (p != v && verbs.count(p) && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    }
  }
  return out;
}

FunctionWords parse_function_words(std::string_view text, const std::string& name) {
  FunctionWords out;
  int line_no = 0;
  for (std::string_view view : line_views(text)) {
    ++line_no;
    const std::string line(view);
    if (trimmed(line).empty() || line[0] == '#') continue;
    auto bad = [&](const char* why) {
      return std::runtime_error(name + ":" + std::to_string(line_no) + ": " + why + ": " + line);
    };
    const size_t a = line.find(' ');
    if (a == std::string::npos || a == 0) throw bad("not \"word set translation\" or \"word -\"");
    FunctionWord w{line.substr(0, a), -1, {}};
    // A phrase's words are joined by "_", as the sets key them (at_last).
    const bool words = std::all_of(w.key.begin(), w.key.end(), [](char c) { return latin(c) || c == '_'; }) &&
                       w.key.front() != '_' && w.key.back() != '_' && w.key.find("__") == std::string::npos;
    if (!words) throw bad("the English word is not Latin letters, nor words of them joined by \"_\"");
    const std::string rest = line.substr(a + 1);
    if (rest != "-") {
      const size_t b = rest.find(' ');
      const std::string set = rest.substr(0, b);
      for (int r = 0; r < list_tables::kCCount && w.row < 0; ++r)
        if (list_tables::kCRows[size_t(r)].name.view() == set) w.row = r;
      if (w.row < 0) throw bad("no such translation set");
      w.translation = b == std::string::npos ? std::string() : cp1251::from_utf8(trimmed(rest.substr(b + 1)));
      if (w.translation.empty() || w.translation.find('?') != std::string::npos ||
          !std::all_of(w.translation.begin(), w.translation.end(),
                       [](char c) { return uint8_t(c) >= 0xC0 || c == ' ' || c == '-'; }))
        throw bad("the translation is not Bulgarian words");
    }
    out.push_back(std::move(w));
  }
  return out;
}

}  // namespace wb::start_folder
