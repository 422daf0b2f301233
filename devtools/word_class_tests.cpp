/*
 * Answers yes or no about single words and word pairs from small fixed lists and the dictionary's
 * types. List entries go through stored and folded, and the words asked about through folded, so
 * that both sides compare as lower-case 1251; only the exact nouns are kept unfolded. Each list is
 * built at its first use and then kept. The agreement tests turn a participle into a class from 1
 * to 4, which is the index into arrays of five sets, so slot 0 is never asked for.
 */
#include "devtools/word_class_tests.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_set>

#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/queries_verb.h"
#include "text/cp1251.h"

namespace wb {

namespace devtools_data {
extern const char* const kAgreementListsText;
}

namespace {

using WordSet = std::unordered_set<std::string>;

// UTF-8 list text to the stored 1251 form: ˋ is the grave accent.
std::string stored(std::string_view utf8) {
  // The mark is several bytes in UTF-8 and becomes the single byte 0x60, so дˋа is stored as д`а.
  // Other bytes are copied one by one, which keeps letters of several bytes whole for the
  // conversion at the end.
  constexpr std::string_view mark = "ˋ";
  std::string s;
  for (size_t i = 0; i < utf8.size();) {
    if (utf8.substr(i, mark.size()) == mark) {
      s += '`';
      i += mark.size();
    } else {
      s += utf8[i++];
    }
  }
  return cp1251::from_utf8(s);
}

std::string folded(std::string_view s) { return cp1251::to_lower(s); }

WordSet folded_set(std::initializer_list<const char*> utf8) {
  WordSet out;
  for (const char* w : utf8) out.insert(folded(stored(w)));
  return out;
}

struct Lists {
  std::array<WordSet, 5> stressed;  // by participle class 1..4
  WordSet nouns;                    // folded
  WordSet exact_nouns;              // as written
};

// Reads the compiled-in text line by line, with into pointing at the set of the last heading seen.
// Empty lines, lines starting with # and lines ahead of the first heading are dropped.
const Lists& lists() {
  static const Lists l = [] {
    Lists out;
    std::string_view text = devtools_data::kAgreementListsText;
    WordSet* into = nullptr;
    bool nouns = false;
    int exact_left = 2;  // the first two nouns match only as written
    while (!text.empty()) {
      size_t nl = text.find('\n');
      std::string_view line = text.substr(0, nl);
      // The last line may lack a line end: find gives npos, line takes the rest, and the emptied
      // text ends the loop.
      text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
      if (line.empty() || line[0] == '#') continue;
      if (line.rfind("[stressed ", 0) == 0) {
        // "[stressed " is ten characters long, so line[10] is the class digit: "[stressed 3]"
        // selects stressed[3]. The digit must be within 0 to 4.
        into = &out.stressed[size_t(line[10] - '0')];
        nouns = false;
        continue;
      }
      if (line == "[nouns]") {
        into = &out.nouns;
        nouns = true;
        continue;
      }
      if (into == nullptr) continue;
      if (nouns && exact_left > 0) {
        --exact_left;
        // Stored without folding, and not added to the folded set, so another case does not match.
        out.exact_nouns.insert(stored(line));
        continue;
      }
      into->insert(folded(stored(line)));
    }
    return out;
  }();
  return l;
}

bool in(const WordSet& set, const char* word) { return set.count(folded(word)) != 0; }

const WordSet& yes_no_words() {
  static const WordSet s = folded_set(
      {"да", "дˋа", "да-а", "да-а-а", "да-а-а-а", "дд-да", "да-да", "да-а-а-а-а", "м-да", "м-да-а", "мда-а",
       "м-да-а-а", "мда-а-а", "д-да", "да-аа", "да-ааа", "д-д-да", "д-да-а", "н-да-а", "не", "нˋе", "не-е",
       "не-е-е", "не-е-е-е", "не-е-е-е-е", "тцъ", "тц", "н-н-не", "н-н-н-не", "н-не", "н-н-н-е", "н-н-е", "н-нее",
       "н-не-е", "н-неее", "нн-не", "напротив"});
  return s;
}

const WordSet& auxiliary_forms() {
  static const WordSet s =
      folded_set({"щял", "щяла", "щяло", "щели", "бил", "била", "билˋа", "било", "билˋо", "били", "билˋи"});
  return s;
}

// Indexed by participle class. The two spellings of к’вото differ only in the apostrophe.
const std::array<WordSet, 5>& pronouns() {
  static const std::array<WordSet, 5> p = [] {
    std::array<WordSet, 5> out;
    out[1] = folded_set({"който", "чийто", "какъвто", "когото"});
    out[2] = folded_set({"която", "чиято", "каквато"});
    out[3] = folded_set({"което", "чието", "каквото", "к’вото", "к'вото"});
    out[4] = folded_set({"които", "чиито", "каквито"});
    return out;
  }();
  return p;
}

struct Pair {
  const char* noun;
  std::initializer_list<const char*> participles;
};

// The noun must equal a row's noun once case is folded. No endings are worked out, which is why
// следи and следите have a row each.
bool known_pair(const char* noun, const char* participle) {
  static const std::vector<std::pair<std::string, WordSet>> pairs = [] {
    const Pair raw[] = {
        {"маса", {"отрупана", "покрита"}},
        {"жени", {"облечени", "седнали", "дошли", "застанали"}},
        {"следите", {"оставени", "останали"}},
        {"следи", {"оставени", "останали"}},
        {"коли", {"натоварени", "паркирани", "спрели", "чакащи", "возещи"}},
    };
    std::vector<std::pair<std::string, WordSet>> out;
    for (const Pair& p : raw) {
      WordSet parts;
      for (const char* w : p.participles) parts.insert(folded(stored(w)));
      out.emplace_back(folded(stored(p.noun)), std::move(parts));
    }
    return out;
  }();
  const std::string n = folded(noun), part = folded(participle);
  for (const auto& [pn, parts] : pairs)
    if (pn == n && parts.count(part)) return true;
  return false;
}

int participle_class(const char* participle) { return TypeVerbANAT_NECHLENUVANO(participle); }

}  // namespace

int is_mezhdumetie(const char* word) {
  if (TypeHas(word, kInterjectionTypeId)) return 1;
  return in(yes_no_words(), word) ? 1 : 0;
}

int koito_ANAT_match(const char* participle, const char* pronoun) {
  if (in(auxiliary_forms(), participle)) return 0;
  const int k = participle_class(participle);
  if (k <= 0 || k > 4) return 0;
  return in(pronouns()[size_t(k)], pronoun) ? 1 : 0;
}

int noun_ANAT_match(const char* noun, const char* participle) {
  const int t = TypeHasAscii(noun, ascii_noun);
  if (t == -1) {
    const int k = participle_class(participle);
    if (k < 1 || k > 4) return 0;
    return in(lists().stressed[size_t(k)], noun) ? 1 : 0;
  }
  const bool listed = lists().exact_nouns.count(noun) != 0 || in(lists().nouns, noun);
  // Any one of three things lets the word through: t is its only type, it is in a noun list, or
  // the pair is known. That only opens the way to the agreement test below, which a known pair
  // must pass as well.
  if (!IsOnlyType(noun, t) && !listed && !known_pair(noun, participle)) return 0;
  if (in(auxiliary_forms(), participle)) return 0;
  AgreementInfo info;
  if (!GetNounInfo(&info, t, noun)) return 0;
  const int k = participle_class(participle);
  if (info.plural) return k == 4 ? 1 : 0;
  // Reached for the singular only, where the class is the gender plus one: gender 1 needs class 2.
  // A plural noun was settled above by class 4 alone, whatever its gender.
  return (k == 1 && info.gender == 0) || (k == 2 && info.gender == 1) || (k == 3 && info.gender == 2) ? 1 : 0;
}

}  // namespace wb
