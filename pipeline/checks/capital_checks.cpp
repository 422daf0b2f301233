// Capitalised common words inside a sentence, and words that a text
// recognition error in one letter turns into other known words.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "pipeline/checks/capital_names.h"
#include "pipeline/checks/check_words.h"
#include "pipeline/checks/lexical_checks.h"
#include "pipeline/run/report_list.h"
#include "pipeline/tokens/token_tables.h"
#include "platform/rich_pane.h"
#include "text/cp1251.h"

namespace wb::lexical {

using namespace punct;
namespace c = colour;

// ------------------------------------------------------------ data

// Type codes whose words are written with a capital anyway.
const std::string_view kCapitalTypes[] = {"76n", "78t", "78n", "trans", "cult", "abbr"};

// Words after which a capital may stand inside a sentence of direct speech.
const std::string_view kAfterCapitalised[] = {"ще"_cp, "но"_cp, "така"_cp, "ако"_cp, "пък"_cp};

// The polite forms of "вие" and "ваш", written with a capital in address.
const std::string_view kPoliteForms[] = {"вие"_cp,   "вас"_cp,    "ви"_cp,     "ваш"_cp,    "ваша"_cp,   "ваше"_cp,
                                         "ваши"_cp,  "вашия"_cp,  "вашият"_cp, "вашата"_cp, "вашето"_cp, "вашите"_cp};

// Generic words before a name (their lemmas): the name after them keeps
// its capital (град София, река Дунав, менюто Действия, умение Засада,
// наричани Първенци).
const std::string_view kNamingLemmas[] = {
    "име"_cp,      "прякор"_cp,   "псевдоним"_cp, "титла"_cp,    "звание"_cp,   "умение"_cp,  "заклинание"_cp,
    "меню"_cp,     "опция"_cp,    "секция"_cp,    "раздел"_cp,   "бутон"_cp,    "команда"_cp, "прозорец"_cp,
    "книга"_cp,    "роман"_cp,    "песен"_cp,     "филм"_cp,     "вестник"_cp,  "списание"_cp, "град"_cp,
    "село"_cp,     "река"_cp,     "планина"_cp,   "връх"_cp,     "остров"_cp,   "море"_cp,    "езеро"_cp,
    "улица"_cp,    "площад"_cp,   "булевард"_cp,  "квартал"_cp,  "кралство"_cp, "отбор"_cp,   "клуб"_cp,
    "партия"_cp,   "фирма"_cp,    "наричам"_cp,   "нарека"_cp,   "кръстя"_cp};

// Honorifics and titles before a person's name (сър Дракон, капитан
// Стрела): the name after them is a noun or an adjective.
const std::string_view kTitleLemmas[] = {
    "господин"_cp, "госпожа"_cp,  "госпожица"_cp, "сър"_cp,      "лорд"_cp,     "лейди"_cp,   "крал"_cp,
    "кралица"_cp,  "принц"_cp,    "принцеса"_cp,  "цар"_cp,      "царица"_cp,   "княз"_cp,    "граф"_cp,
    "барон"_cp,    "херцог"_cp,   "император"_cp, "капитан"_cp,  "генерал"_cp,  "вожд"_cp,    "магистър"_cp};

// Parts of a program's window before their names (папка Входящи,
// настройката Дисково кеширане): the name after them is a noun or an
// adjective, as after a person's title.
const std::string_view kInterfaceLemmas[] = {"папка"_cp, "настройка"_cp, "вкладка"_cp, "панел"_cp, "категория"_cp};

// Compass words: with a capital they name a region or what is its own
// (на Изтока, Северните елфи, Южната нага).
const std::string_view kCompassLemmas[] = {
    "север"_cp,   "юг"_cp,        "изток"_cp,         "запад"_cp,         "северен"_cp,      "южен"_cp,
    "източен"_cp, "западен"_cp,   "североизточен"_cp, "северозападен"_cp, "югоизточен"_cp,   "югозападен"_cp};

// The generic nouns of a place's name of two words, whose first word alone
// takes the capital (Стара планина, Тихата гора, Западния океан).
const std::string_view kPlaceNouns[] = {
    "планина"_cp, "гора"_cp,    "остров"_cp,  "полуостров"_cp, "океан"_cp,   "море"_cp,    "езеро"_cp,
    "река"_cp,    "проход"_cp,  "континент"_cp, "пустиня"_cp,  "крайбрежие"_cp, "бряг"_cp, "висина"_cp,
    "земя"_cp,    "залив"_cp,   "пролив"_cp,  "връх"_cp,      "долина"_cp,  "поле"_cp,    "равнина"_cp,
    "блато"_cp,   "тресавище"_cp, "хълм"_cp,  "пещера"_cp,    "степ"_cp,    "водопад"_cp, "нос"_cp};

// Words of b_bulgarian_comma1 that do not ask for a small letter after them.
const std::string_view kCommaWordsNotPrepositions[] = {
    "като"_cp, "отвъд"_cp, "отсам"_cp, "оттатък"_cp, "който"_cp,
    "която"_cp, "което"_cp, "които"_cp, "когото"_cp, "комуто"_cp,
};

namespace {

constexpr int kSlot = 25;
constexpr int kBulgarian = list_tables::b_list_row("b_bulgarian");
constexpr int kCapit = list_tables::b_list_row("b_bulgarian_capit");
constexpr int kComma1 = list_tables::b_list_row("b_bulgarian_comma1");
constexpr int kTwoLetters = list_tables::b_list_row("b_bulgarian_two_letters");
constexpr size_t kWordMax = 127;
constexpr size_t kAlternativesMax = 1023;
constexpr c::Colour kNameColour = 0xFF55FF;

std::string s(std::string_view v) { return std::string(v); }

// What the candidate test asks of the word alone: known, not a name, not
// of a type written with a capital, not normally capitalised.
bool common_word(const std::string& word, const std::vector<int>& capital_types) {
  if (IsTypeProperOnly(word.c_str())) return false;
  bool capital_type = false;
  walk_analyses(word.c_str(), [&](const Analysis& a) {
    capital_type = ascii_proper[a.type] ||
                   std::find(capital_types.begin(), capital_types.end(), a.type) != capital_types.end();
    return capital_type;
  });
  if (capital_type) return false;
  if (one_of(word, kPoliteForms)) return false;
  const bool known = in_list(kBulgarian, word) || (gl_fg_bulg_cut && find_word_form(word.c_str()));
  return known && !in_list(kCapit, word) && !IsNumber(word.c_str());
}

// A common word with a capital where no sentence ended before it; the
// word tests are asked once per distinct word.
class Candidates {
 public:
  bool operator()(const PunctuationPass& p, long i) {
    const std::string_view w = p.word(i), sep = p.separator(i), prev = p.word(i - 1);
    if (w.empty() || w.size() > 63 || !capital(w)) return false;
    // After a paragraph break a capital starts the paragraph.
    if (!std::all_of(sep.begin(), sep.end(), [](char ch) { return ch == ' ' || ch == ','; })) return false;
    if (has(p.separator(i - 1), "-->")) return false;
    if (w.size() > 1 && ascii_cyrillic_upper.has(w[1])) return false;
    if (!prev.empty() && prev.back() == '.') return false;
    // A word of a heading in capitals ("ТОВА Е ВАЖНО").
    if (all_capitals(prev) || (blank_only(p.separator(i + 1)) && all_capitals(p.word(i + 1)))) return false;
    auto [it, fresh] = words_.try_emplace(w, false);
    if (fresh) it->second = common_word(s(w), capital_types_);
    return it->second;
  }

 private:
  // Type ids of the loaded dictionary, taken once per run.
  const std::vector<int> capital_types_ = [] {
    std::vector<int> ids;
    for (std::string_view code : kCapitalTypes)
      if (const int id = type_id_of_code(code); id > 0) ids.push_back(id);
    return ids;
  }();
  std::unordered_map<std::string_view, bool> words_;
};

// A word that may be a person's name after a title: one read as a noun or
// an adjective (капитан Стрела), not a verb or an adverb alone (цар Завзел).
// A place may bear a verb's form (река Тича).
bool can_name(std::string_view w) {
  const std::string word = s(w);
  return TypeHasAscii(word.c_str(), ascii_noun) >= 0 || TypeHasAscii(word.c_str(), ascii_adj) >= 0;
}

// A noun or an adjective in its articled form (Черната, Елфите).
bool articled(std::string_view w) {
  const std::string word = s(w);
  const auto definite = [](const AgreementInfo& a) { return a.definite != 0; };
  const std::vector<AgreementInfo> nouns = AllNounInfo(word.c_str()), adjectives = AllAdjInfo(word.c_str());
  return std::any_of(nouns.begin(), nouns.end(), definite) ||
         std::any_of(adjectives.begin(), adjectives.end(), definite);
}

std::string capit_pair(std::string_view w, std::string_view next) {
  std::string key = s(w) + "_" + s(next);
  if (key.size() > kWordMax) key.resize(kWordMax);
  return key;
}

std::span<const TokenCounter> entries() {
  return {g_floor4[kSlot], size_t(g_nd4[kSlot] - g_floor4[kSlot])};
}

}  // namespace

// ------------------------------------------------------------ capitals

void capitals_inside_sentence(PunctuationPass& p) {
  Candidates candidate;
  // Only a word with a capital is a candidate, and only a pair with one
  // is looked up: the passes visit those tokens alone.
  std::vector<long> capitals;
  for (long i = 0; i < p.size(); ++i)
    if (capital(p.word(i))) capitals.push_back(i);
  // Pass 1: the frequent ones are taken for names.
  unsigned collected = 0;
  for (const long i : capitals) {
    if (i < 1) continue;
    const std::string_view w = p.word(i), next = p.word(i + 1), prev = p.word(i - 1);
    if (w.empty() && next.empty() && prev.empty()) continue;
    if (!candidate(p, i)) continue;
    if (!next.empty() && in_list(kCapit, capit_pair(w, next))) continue;
    if (blank_only(p.separator(i + 1)) && capital(next)) continue;
    if (capital(prev) && !one_of(w, kAfterCapitalised)) continue;
    if (collected++ == 0) ResetGmake4(kSlot);
    PutInG4(kSlot, s(w).c_str());
  }
  std::unordered_set<std::string> frequent;  // in small letters
  std::unordered_set<std::string> frequent_lemmas;  // their lemmas: each form names the same
  if (collected > 0) {
    FinishGmake4(kSlot);
    const auto all = entries();
    Pane r = p.run.report;
    if (!all.empty() && all.front().count >= 4) {
      ReportList list(r);
      list.blank_line();
      list.heading(u"думи с главни букви в средата на изречение\rс над 3 повторения, вероятно не са грешки", 2,
                   true);
      unsigned n = 0;
      for (const TokenCounter& e : all) {
        if (e.count < 4) break;
        frequent.insert(lower(e.text));
        frequent_lemmas.insert(lemma_key(e.text));
        const std::string tail = " -> " + lower(e.text);
        list.row(counted_row(++n, e.text, e.count, tail));
      }
    }
    WordbenchShowMessage(r, "", 1);
  }

  // Pass 2: the rare ones, one by one.
  FindingSection section(p, u"думи с главни букви в средата на изречение\rс под 4 повторения, възможно е да са грешки",
                         2);
  std::unordered_set<std::string> reported;
  // A pair is looked up only where one of its words could be reported.
  const bool capit_loaded = b_glob[kCapit].count > 0;
  // The tokens with a capital and those before them, in order.
  std::vector<long> visited;
  visited.reserve(2 * capitals.size());
  for (const long c : capitals) {
    if (c > 0 && (visited.empty() || visited.back() < c - 1)) visited.push_back(c - 1);
    visited.push_back(c);
  }
  // What the rest of the text shows, read once a capital is left to judge.
  std::optional<TextNames> names;
  const auto name_by_text = [&](long i) {
    if (!names) names.emplace(p, capitals, [&](long k) { return candidate(p, k); }, frequent);
    return names->name_at(i);
  };
  // The word and place noun pairs the text writes in small letters (бойното
  // поле): such a pair is a phrase, not a name.
  std::optional<std::unordered_set<std::string>> small_places;
  std::unordered_map<std::string_view, std::string> lemmas;
  const auto lemma_of = [&](std::string_view w) -> const std::string& {
    auto [it, fresh] = lemmas.try_emplace(w);
    if (fresh) it->second = lemma_key(w);
    return it->second;
  };
  const auto place_name = [&](long i) {
    const std::string_view w = p.word(i), next = p.word(i + 1);
    if (i >= p.last() || !blank_only(p.separator(i + 1)) || capital(next) || !one_of(lemma_of(next), kPlaceNouns) ||
        !can_name(w))
      return false;
    if (!small_places) {
      small_places.emplace();
      for (long k = 0; k < p.last(); ++k) {
        const std::string_view a = p.word(k), b = p.word(k + 1);
        if (a.empty() || b.empty() || capital(a) || !blank_only(p.separator(k + 1))) continue;
        if (one_of(lemma_of(b), kPlaceNouns)) small_places->insert(lemma_of(a) + "_" + lemma_of(b));
      }
    }
    return !small_places->count(lemma_of(w) + "_" + lemma_of(next));
  };
  long skipped = -1;  // the second word of a listed pair
  for (const long i : visited) {
    if (i == skipped) continue;
    const std::string_view w = p.word(i), next = p.word(i + 1), prev = p.word(i - 1);
    if (capit_loaded && (capital(w) || capital(next)) && i < p.last() && blank_only(p.separator(i + 1)) && !next.empty() && in_list(kCapit, capit_pair(w, next))) {
      skipped = i + 1;
      continue;
    }
    if (i == 0 || (w.empty() && next.empty() && prev.empty())) continue;
    if (!candidate(p, i)) continue;
    // A capitalised word after another one is a name of two words
    // ("Емил Кротки"), as pass 1 takes it.
    if (capital(prev) && !one_of(w, kAfterCapitalised)) continue;
    if (frequent.count(lower(w)) || frequent_lemmas.count(lemma_of(w))) continue;
    // A name by the word before it (град София, умение Засада, капитан
    // Стрела, настройката Дисково) or by what the rest of the text shows.
    const std::string& before = lemma_of(prev);
    const bool titled = one_of(before, kTitleLemmas) || one_of(before, kInterfaceLemmas);
    if (one_of(before, kNamingLemmas) || (titled && can_name(w)) || name_by_text(i)) continue;
    // A title or an articled noun or adjective before another capitalised
    // word starts a name of two words (Сър Герик, Черната Ръка), as pass 1
    // takes it; a polite pronoun after it is no name (Единиците Ви).
    if (i < p.last() && blank_only(p.separator(i + 1)) && capital(next) && !one_of(next, kPoliteForms) &&
        (one_of(lemma_of(w), kTitleLemmas) || articled(w)))
      continue;
    // A region by its compass word, a place by the generic noun after it.
    if (one_of(lemma_of(w), kCompassLemmas) || place_name(i)) continue;
    const std::string_view sep = p.separator(i);
    const std::string lw = lower(w), pv = s(prev), sp = s(sep), wd = s(w);
    // Each pair once.
    if (!reported.insert(pv + sp + wd).second) continue;
    if (sep != " ") {
      section.line(pv + sp + wd, " -> " + pv + sp + lw + " | " + pv + ". " + wd);
    } else if (in_list(kComma1, pv) && !one_of(prev, kCommaWordsNotPrepositions)) {
      section.line(pv + sp + wd, " -> " + pv + sp + lw);
    } else {
      section.line(pv + sp + wd, " -> " + pv + ". " + wd + " | " + pv + "! " + wd + " | " + pv + sp + lw);
    }
  }
}

// ------------------------------------------------------------ OCR letters

void check_ocr_char(Pane report, int c1, int c2) {
  const char a = char(c1), b = char(c2);
  const char a2 = cp1251::is_upper(a) ? cp1251::to_lower(a) : cp1251::to_upper(a);
  const char b2 = cp1251::is_upper(b) ? cp1251::to_lower(b) : cp1251::to_upper(b);
  const auto variants = [&](std::string_view w, bool word_known_needed) {
    std::vector<std::string> out;
    if (w.size() > kWordMax) return out;
    const std::string word = s(w);
    if (word_known_needed && !in_list(kBulgarian, word)) return out;
    for (size_t k = 0; k < w.size(); ++k) {
      if (w[k] != a && w[k] != a2) continue;
      std::string v = word;
      v[k] = w[k] == a ? b : b2;
      if (in_list(kBulgarian, v)) out.push_back(std::move(v));
    }
    return out;
  };
  unsigned found = 0;
  std::unordered_map<std::string_view, bool> seen;  // each distinct word looked up once
  for (const TextToken* t = main_token_table.first(); t && t != main_token_table.end(); ++t) {
    const std::string_view w(t->word);
    if (w.empty() || w.size() > kWordMax) continue;
    if (w.find(a) == std::string_view::npos && w.find(a2) == std::string_view::npos) continue;
    auto [it, fresh] = seen.try_emplace(w, false);
    if (fresh) it->second = !variants(w, true).empty();
    if (!it->second) continue;
    if (found++ == 0) {
      ResetGmake4(kSlot);
      const std::u16string heading = u"потенциални грешки: " + cp1251::to_utf16(std::string(1, a)) + u" -> " +
                                     cp1251::to_utf16(std::string(1, b));
      append_coloured_w(report, heading, 1, c::kHeading, true);
      append_coloured_w(report, u"(без подробен списък, виж обобщението по-долу)", 0, c::kHeading, true);
    }
    PutInG4(kSlot, s(w).c_str());
  }
  if (found == 0) return;
  WordbenchShowMessage(report, "", 1);
  FinishGmake4(kSlot);
  const auto all = entries();
  uint64_t total = 0;
  for (const TokenCounter& e : all) total += e.count;
  ReportList list(report);
  list.blank_line();
  list.heading(format_w(u"%s %i %s %s -> %s (%i %s", u"ОБОБЩЕНИЕ НА", int(all.size()), u"ПОТЕНЦИАЛНИ ГРЕШКИ:",
                        cp1251::to_utf16(std::string(1, a2)).c_str(), cp1251::to_utf16(std::string(1, b2)).c_str(),
                        int(total), u"срещания):"),
               2, false);
  unsigned n = 0;
  for (const TokenCounter& e : all) {
    const std::string_view w(e.text);
    std::string alternatives;
    for (const std::string& v : variants(w, false)) alternatives += v + " | ";
    if (alternatives.size() >= 3) alternatives.resize(alternatives.size() - 3);
    if (alternatives.size() > kAlternativesMax) alternatives.resize(kAlternativesMax);
    const bool name = w.size() > 2 && ascii_cyrillic_upper.has(w[0]) &&
                      (ascii_cyrillic_lower.has(w[1]) || (ascii_apos.has(w[1]) && ascii_cyrillic_upper.has(w[2])));
    const std::string tail = " -> " + alternatives;
    ListRow row = counted_row(++n, e.text, e.count, tail);
    row.entry_colour = name ? kNameColour : c::kReported;
    list.row(row);
  }
  list.blank_line();
}

void ocr_letter_pairs(PunctuationPass& p) {
  const ListInfo& pairs = b_glob[kTwoLetters];
  for (long k = 0; k < pairs.count; ++k) {
    const WordPair& e = pairs.first[k];
    if (!e.value || !e.key || !*e.key || !*e.value) continue;
    check_ocr_char(p.run.report, uint8_t(e.key[0]), uint8_t(e.value[0]));
  }
}

bool capitals_on(const PunctuationPass&) { return gl_FIND_NO_STOP && load_bg(); }
bool two_letters_on(const PunctuationPass&) { return gl_FIND_TWO_LETTERS != 0; }

}  // namespace wb::lexical
