/*
 * Turns one English sentence, split into words with separators, into Bulgarian text held in
 * cp1251. translate() first asks for the sentence as a whole in the memories and word sets.
 * Failing that, translate_windows() covers the words with the longest keys it can find, pieces()
 * turns the result into a vector of tokens, and a fixed series of steps rewrites that vector in
 * place before joined_text() joins it. The steps pass data through the token fields set_index,
 * noun and agreement, so a step that reads one must run after the step that fills it.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

#include "base/window_switches.h"
#include "dictionary/sentence_key.h"
#include "foundation/char_classes.h"
#include "foundation/list_tables.h"
#include "foundation/text_utils.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "pipeline/translation/english_forms.h"
#include "pipeline/translation/machine_translation.h"
#include "pipeline/translation/sentence_translator_steps.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb {

namespace {

namespace lt = list_tables;

using lt::c_set_row;

// Size of the scratch buffers that take one word, its lemma or an inflected form.
constexpr int kWork = 128;

// Set names become row numbers at compile time. In the arrays below the order is a preference:
// lookups go from the first row to the last and stop at the first usable value.
constexpr int kOne = c_set_row("c_one11"), kStart = c_set_row("cs_1start11"), kEnd = c_set_row("cs_1end11");
constexpr int kError = c_set_row("c_error_en11"), kSuspect = c_set_row("c_susp_en11");
constexpr std::array kTwo = {c_set_row("c_two11"), c_set_row("c_two12")};
constexpr std::array kThree = {c_set_row("c_three11"), c_set_row("c_three12")};
constexpr std::array kAz = {c_set_row("c_az11"), c_set_row("c_az12")};
constexpr std::array kDa = {c_set_row("c_da11"), c_set_row("c_da12"), c_set_row("c_se11"), c_set_row("c_se12"),
                            c_set_row("c_si11")};
// A key's verbs where another part of speech is its main reading (finish:
// край before завършвам).
constexpr std::array kRareVerb = {c_set_row("c_r_v11"), c_set_row("c_r_v12")};
// The same for nouns (bear: нося before мечка).
constexpr std::array kRareNoun = {c_set_row("c_r_n11"), c_set_row("c_r_n12")};
// The row that matched is kept as the token's class, and noun_word() later uses that class to tell
// which word of the translation is the noun.
constexpr std::array kNoun = {c_set_row("c_c11"), c_set_row("c_c12"), c_set_row("c_c2"),
                              c_set_row("c_c3"),  c_set_row("c_c4"),  c_set_row("c_c5")};
constexpr std::array kAttr = {c_set_row("c_attr11"), c_set_row("c_attr12")};
constexpr std::array kAdj = {c_set_row("c_adj11"), c_set_row("c_adj12"), c_set_row("c_adj13"),
                             c_set_row("c_adj21"), c_set_row("c_adj22"), c_set_row("c_adj23"),
                             c_set_row("c_adj31"), c_set_row("c_adj32"), c_set_row("c_adj33")};
constexpr std::array kAdv = {c_set_row("c_adv11"), c_set_row("c_adv12")};
constexpr int kWhen = c_set_row("c_adv_when11"), kWhere = c_set_row("c_adv_where11");
constexpr int kNum2 = c_set_row("c_num21"), kNum1 = c_set_row("c_num11");
constexpr int kPrep = c_set_row("c_prep11"), kConj = c_set_row("c_conj11");
constexpr int kInterj = c_set_row("c_interj11"), kPron = c_set_row("c_pron11");
constexpr std::array kMisc = {c_set_row("c_misc11"), c_set_row("c_advadj11"), c_set_row("c_adj_post11"),
                              c_set_row("c_num11")};
constexpr std::array kAbb = {c_set_row("c_abbm11"), c_set_row("c_abbf11"), c_set_row("c_abbn11"),
                             c_set_row("c_abbpl11")};
constexpr std::array kNames = {c_set_row("z_name1"),  c_set_row("z_male1"), c_set_row("z_fem1"),
                               c_set_row("z_place1"), c_set_row("z_prop1"), c_set_row("z_cult1"),
                               c_set_row("z_tran1")};
constexpr int kAllFem = c_set_row("all_fem"), kAllNeu = c_set_row("all_neu"), kAllPl = c_set_row("all_pl");
constexpr int kAdj11 = c_set_row("c_adj11");
// A row number and an mt_class value are used for one another throughout, for instance when a
// Found's row becomes a token's set_index. If the sets are reordered without changing mt_class,
// the build stops here instead of tokens silently getting another class.
static_assert(kNoun[0] == mt_class::noun && kNoun[2] == mt_class::noun2 &&
              kTwo[0] == mt_class::two && kThree[0] == mt_class::three && kAdj11 == mt_class::adj &&
              kAdv[0] == mt_class::adv && kWhen == mt_class::when && kWhere == mt_class::where &&
              kAz[0] == mt_class::az && kDa[0] == mt_class::da && kAbb[0] == mt_class::abbm &&
              kNum2 == mt_class::num2 && kAttr[0] == mt_class::attr && kPrep == mt_class::prep &&
              kConj == mt_class::conj && kInterj == mt_class::interj && kPron == mt_class::pron &&
              kNames[0] == mt_class::name && kNames[6] == mt_class::tran &&
              kError == mt_class::error && kSuspect == mt_class::suspect);

constexpr int kBEnglishBulgarian = lt::b_list_row("b_english_bulgarian");
constexpr int kBEnglishTypes = lt::b_list_row("b_english_types");

using cp1251::one_of;

// Accepts "," and " ,", the comma at most one blank in. Two blanks before a comma do not count.
bool starts_with_comma(std::string_view sep) {
  return (!sep.empty() && sep[0] == ',') || (sep.size() > 1 && sep[0] == ' ' && sep[1] == ',');
}

// The mark that chooses a memory: the first byte, or the second after a blank.
char end_mark(std::string_view end) {
  // An empty end gives 0, which no case of clause_set() or find_in_memory() matches, so neither
  // chooses a memory for it. Both "?" and " ?" give the question mark.
  if (end.empty()) return 0;
  if (end[0] == ' ' && end.size() > 1) return end[1];
  return end[0];
}

// Folds a missing pair, a null value and an empty value into null, so callers test one thing and
// an empty translation counts as not found.
const char* value_of(const WordPair* p) { return p && p->value && p->value[0] ? p->value : nullptr; }

// A translation with the set it came from.
struct Found {
  const char* value = nullptr;
  int row = mt_class::none;
  // Truth depends on the value alone. A Found may carry a row with a null value, as in
  // whole_sentence(), and still lets the search go on.
  explicit operator bool() const { return value != nullptr; }
};

// An unfilled set is never searched, and an entry with an empty translation counts as a miss.
const char* sentence_value(const SentenceSetInfo& set, const char* key) {
  if (set.count <= 0) return nullptr;
  const SentencePair* p = find_sentence(set, key);
  return p && p->bg && p->bg[0] ? p->bg : nullptr;
}

// The clause set chosen by an end mark.
const SentenceSetInfo* clause_set(char mark) {
  // A semicolon and a colon share the statements' clauses. With any other mark the result is null,
  // and clause_values() then looks up nothing for windows that follow a comma.
  switch (mark) {
    case '.': case ';': case ':': return &cs_globC[0];
    case '!': return &cse_globC[0];
    case '?': return &csq_globC[0];
    case ',': return &csc_globC[0];
    default: return nullptr;
  }
}

int word_count(const char* text) { return text && text[0] ? GetWordCountA(text) : 0; }

// The n-th word (from 1) of a translation; empty when it has fewer (the
// box of Get_Nth_TokenA is shown then).
std::string nth_word(int n, const std::string& text) {
  char out[kTranslationTextMax + 1] = {};
  if (!Get_Nth_TokenA(n, text.c_str(), out, int(sizeof out))) return {};
  return out;
}

bool adjective(const char* word) { return TypeHasAscii(word, ascii_adj) != -1; }
bool noun(const char* word) { return TypeHasAscii(word, ascii_noun) != -1; }

// Class of a b_english_bulgarian value judged by its words.
int classify_general(const char* value, std::string& translation) {
  const int n = word_count(value);
  char first[kTranslationTextMax + 1] = {}, second[kTranslationTextMax + 1] = {},
       last[kTranslationTextMax + 1] = {};
  Get_Nth_TokenA(1, value, first, int(sizeof first));
  // A word with several readings is taken as a noun first, then as da, then as az. A word with
  // none of them gets no class.
  auto by_word = [&](const char* w) {
    if (noun(w)) {
      char bare[kWork];
      if (n == 1 && GetNechlenuvanNoun(w, bare)) translation = bare;
      return int(mt_class::noun);
    }
    if (TypeHasAscii(w, ascii_verb_da) != -1) return int(mt_class::da);
    if (TypeHasAscii(w, ascii_verb_az) != -1) return int(mt_class::az);
    return int(mt_class::none);
  };
  if (!adjective(first)) return by_word(first);
  if (n == 1) return mt_class::adj;
  Get_Nth_TokenA(n, value, last, int(sizeof last));
  Get_Nth_TokenA(2, value, second, int(sizeof second));
  // Traced for three words: adjective, adjective, noun has no noun in second place and gives two,
  // whose noun is looked for in the last word. Adjective, noun, noun gives three, whose noun is
  // looked for in the second. With n of 2 the second word is also the last, so it is left out of
  // this test.
  const bool second_noun = n > 2 && noun(second);
  if (!noun(last)) return n == 2 || !second_noun ? mt_class::adj : mt_class::three;
  return n == 2 || !second_noun ? mt_class::two : mt_class::three;
}

}  // namespace

namespace {

// Whether a word reads as a verb of a finite tense.
bool finite_verb(const std::string& word) {
  bool found = false;
  walk_analyses(word.c_str(), [&](const Analysis& a) { return found = ascii_verb[a.type] && a.suf < 18; });
  return found;
}

// The words of a translation.
std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < text.size()) {
    // When no blank is left, find() gives npos and min() turns it into the text's size, which ends
    // the loop after the last word. Runs of blanks yield no empty words.
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) out.emplace_back(text.substr(at, end - at));
    at = end + 1;
  }
  return out;
}

// Where a window stands: a stored translation that is a whole utterance
// (it ends in "!" or "?") or a clause of its own much longer than the
// words it replaces (a proverb filed under a phrasal verb) stands only for
// a whole sentence or clause; an utterance also inside a sentence of its
// own kind (a question in a question), its mark left to the sentence.
struct WindowFit {
  bool whole = false;  // from a sentence start or comma to a comma or the end
  char mark = 0;       // the sentence's end mark
  int words = 0;       // the window's English words

  // Applied to each set value before a rule sees it, so an unfitting value in one row lets the
  // search go on to the next row of the group.
  bool fits(const char* value) const {
    if (whole) return true;
    const std::string_view v = value;
    if (!v.empty() && (v.back() == '!' || v.back() == '?')) return v.back() == mark;
    const std::vector<std::string> w = words_of(v);
    // Example with a window of two English words: a value of up to four words fits at once. One of
    // five words fits if its first word is a finite verb or if none of its words is, and is
    // refused when a finite verb comes later, the sign of a clause with its own subject. Values
    // under three words fit whatever the window.
    if (int(w.size()) < 3 || int(w.size()) <= 2 * words || finite_verb(w[0])) return true;
    return std::none_of(w.begin() + 1, w.end(), [](const std::string& x) { return finite_verb(x); });
  }
};

}  // namespace

// Every value a window's key has in the sets the rules read (those that
// fit the window, when a fit is given).
struct WindowLookup {
  // A field left empty means no usable value. The steps that choose a reading may also empty a
  // field to bar it from the later ones, so the order of those steps matters.
  Found one, start, end, error, suspect, two, three, az, da, rare_verb, noun, rare_noun, attr, adj, adv, when, where,
      num2, prep, conj, interj, pron, misc;
  std::array<Found, 4> abb;
  std::array<Found, 7> names;

  // The words argument must be the number of English words in the key, as it is compared with the
  // longest key of each row to skip lookups that cannot succeed. Too high a number would hide keys
  // that exist.
  WindowLookup(const SentenceTranslator& t, const char* key, int words, const WindowFit* fit = nullptr) {
    auto one_row = [&](int row) -> Found {
      if (words > t.longest_[size_t(row)]) return {};
      const char* v = value_of(find_in_c(row, key));
      if (v && fit && !fit->fits(v)) v = nullptr;
      return v ? Found{v, row} : Found{};
    };
    auto first_of = [&](auto rows) -> Found {
      for (int r : rows)
        if (Found f = one_row(r)) return f;
      return {};
    };
    // Longer than every key in every row: all fields stay empty and no table is searched.
    if (words > t.longest_any_) return;
    one = one_row(kOne);
    start = one_row(kStart);
    end = one_row(kEnd);
    error = one_row(kError);
    suspect = one_row(kSuspect);
    two = first_of(kTwo);
    three = first_of(kThree);
    az = first_of(kAz);
    // At most one of az, da and rare_verb is filled. The rare reading is looked up only when the
    // main verb rows have nothing, so a filled rare_verb tells the rules that this key is mainly
    // something else. The rare_noun below depends on noun in the same way.
    if (!az) da = first_of(kDa);
    if (!az && !da) rare_verb = first_of(kRareVerb);
    noun = first_of(kNoun);
    if (!noun) rare_noun = first_of(kRareNoun);
    attr = first_of(kAttr);
    adj = first_of(kAdj);
    adv = first_of(kAdv);
    when = one_row(kWhen);
    where = one_row(kWhere);
    num2 = one_row(kNum2);
    prep = one_row(kPrep);
    conj = one_row(kConj);
    interj = one_row(kInterj);
    pron = one_row(kPron);
    misc = first_of(kMisc);
    // Each slot keeps the position of its row in kAbb, which take_any_set() relies on when it
    // pairs the value with kAbb[i] as its class.
    for (size_t i = 0; i < abb.size(); ++i) abb[i] = one_row(kAbb[i]);
    for (size_t i = 0; i < names.size(); ++i) names[i] = one_row(kNames[i]);
  }
  Found first_name() const {
    for (const Found& f : names)
      if (f) return f;
    return {};
  }
};

// Measures the longest key of each row and of all rows together, counted in words. The sets must
// be filled before this object is built, because the measured lengths decide which lookups are
// made at all.
SentenceTranslator::SentenceTranslator() : longest_(size_t(lt::kCCount), 0) {
  for (int row = 0; row < lt::kCCount; ++row) {
    const TranslationSetInfo& set = c_glob[size_t(row)];
    int most = 0;
    for (long i = 0; i < set.count; ++i) {
      const char* k = set.first[i].key;
      // A null key is passed over. Any other key counts as one word plus one for each underscore
      // or blank, so "a_b c" is three.
      if (!k) continue;
      int w = 1;
      for (const char* c = k; *c; ++c)
        if (*c == '_' || *c == ' ') ++w;
      most = std::max(most, w);
    }
    longest_[size_t(row)] = most;
    longest_any_ = std::max(longest_any_, most);
  }
}

// Tries the memory that belongs to the end mark, then its fallbacks, and in each the user's table
// before the main one. A statement falls back to exclamations and an exclamation to statements. A
// question falls back only to the fourth memory, so it is not answered with a stored statement.
// Any other mark, or none, gives null.
const SentencePair* SentenceTranslator::find_in_memory(const char* key, std::string_view end) const {
  auto in = [&](SentenceFamilyTable& user, SentenceFamilyTable& main) -> const SentencePair* {
    for (SentenceFamilyTable* t : {&user, &main})
      if ((*t)[0].count > 0)
        if (const SentencePair* p = find_sentence((*t)[0], key)) return p;
    return nullptr;
  };
  auto statements = [&] { return in(cs_cust_glob, cs_glob); };
  auto exclamations = [&] { return in(cse_cust_glob, cse_glob); };
  auto questions = [&] { return in(csq_cust_glob, csq_glob); };
  auto fourth = [&] { return in(csc_cust_glob, csc_glob); };
  const SentencePair* p = nullptr;
  switch (end_mark(end)) {
    case '.': case ';': case ':':
      if (!(p = statements()) && !(p = exclamations())) p = fourth();
      return p;
    case '!':
      if (!(p = exclamations()) && !(p = statements())) p = fourth();
      return p;
    case '?':
      if (!(p = questions())) p = fourth();
      return p;
    default:
      return nullptr;
  }
}

// Tests only that the key is present in a noun row; an entry with an empty value counts too,
// unlike in the lookups that go through value_of().
bool SentenceTranslator::is_noun_key(const std::string& key) const {
  return std::any_of(kNoun.begin(), kNoun.end(), [&](int row) { return find_in_c(row, key.c_str()) != nullptr; });
}

// The az rows win over the da rows. The rare verb rows are left out on purpose of the result: a
// caller that accepts them asks rare_verb_value().
const char* SentenceTranslator::verb_value(const std::string& key) const {
  auto first_of = [&](auto rows) -> const char* {
    for (int row : rows)
      if (const char* v = value_of(find_in_c(row, key.c_str()))) return v;
    return nullptr;
  };
  const char* v = first_of(kAz);
  return v ? v : first_of(kDa);
}

const char* SentenceTranslator::rare_verb_value(const std::string& key) const {
  for (int row : kRareVerb)
    if (const char* v = value_of(find_in_c(row, key.c_str()))) return v;
  return nullptr;
}

// The first word's separator is left out, because what stands before the sentence is not part of a
// key; joined_text() and translate() put it back through opening_text(). Text over the limit is
// cut, so a very long sentence is looked up by its beginning.
std::string sentence_text(std::span<const SentenceWord> words) {
  std::string s;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i) s.append(words[i].separator);
    s.append(words[i].word);
  }
  if (s.size() > kSentenceTextMax) s.resize(kSentenceTextMax);
  return s;
}

namespace {

std::string cut(std::string_view s, size_t max) { return std::string(s.substr(0, max)); }

// The form numbers listed here are those whose articled form is the next number; articled_value()
// depends on that when it asks for suf + 1.
bool articled_indefinite(int suf) {
  for (int s : {0, 3, 5, 7, 38, 41, 43, 45})
    if (suf == s) return true;
  return false;
}

// The -ски adjective types (78, 78t, 78n): their masculine singular and
// plural forms are one word, read as the masculine first.
bool same_masculine_and_plural(int type) { return type == 163 || type == 167 || type == 168; }
// Number of the plural form of an adjective; the number after it, 8, is the articled plural.
constexpr int kPluralForm = 7;

// The first word of the text that reads as a noun is a plural form.
bool plural_noun_in(std::string_view words) {
  size_t at = 0;
  while (at < words.size()) {
    const size_t end = std::min(words.find(' ', at), words.size());
    const std::string w(words.substr(at, end - at));
    AgreementInfo n;
    if (!w.empty() && GetNounInfo(&n, -1, w.c_str())) return n.plural != 0;
    at = end + 1;
  }
  return false;
}

// "the" + an adjective value: its first word in the articled form.
std::string articled_value(const char* value) {
  // Gives the value back unchanged when its first word is no adjective, is already in a form
  // outside the indefinite ones, or has no articled form. Only the first word changes, as
  // Bulgarian puts the article on the first word of such a phrase.
  std::string v = value;
  const size_t sp = v.find(' ');
  std::string first = v.substr(0, sp);
  AgreementInfo a;
  if (!GetAdjInfo(&a, -1, first.c_str()) || !articled_indefinite(a.suf)) return v;
  char lemma[kWork], form[kWork] = {};
  GetBgLemma(first.c_str(), a.type, lemma);
  // For these types the analysis reports the masculine even when the phrase is plural, and suf + 1
  // would then give a singular article. A plural noun later in the phrase settles it, and form 8
  // is asked for.
  if (same_masculine_and_plural(a.type) && sp != std::string::npos &&
      plural_noun_in(std::string_view(v).substr(sp + 1)))
    GetBgForm(lemma, a.type, kPluralForm + 1, form);
  // The buffer starts out empty, so this runs both when the plural case did not apply and when it
  // produced nothing. With suf 0 it asks for form 1, with suf 3 for form 4.
  if (!form[0]) GetBgForm(lemma, a.type, a.suf + 1, form);
  if (!form[0]) return v;
  return sp == std::string::npos ? std::string(form) : form + v.substr(sp);
}

// nouns_and_their_forms() gives these words feminine singular agreement, over whatever reading the
// analysis found.
constexpr std::string_view kFemNouns[] = {
    "авиотехника", "автоматика", "агротехника", "антисептика", "баджа", "бара", "бота", "бука",
    "бюлетина", "вана", "гад", "газ", "готована", "графа", "дроб", "еврокритика", "електрика",
    "електротехника", "емотикона", "емфизема", "забравана", "зора", "изобара", "катаракта",
    "кинокласика", "кока", "контрола", "контура", "корвета", "крина", "критика", "купола", "леса",
    "лъка", "майорана", "метода", "мимика", "низа", "обкова", "парцалана", "пендара", "пирога",
    "повлекана", "порфира", "прах", "преструвана", "прогностика", "проблема", "провала",
    "просвета", "пръст", "рая", "роба", "рода", "синтеза", "сладурана", "сополана", "стръка"};
// These get neuter plural agreement in the same place, again over the analysis.
constexpr std::string_view kNeuterPluralNouns[] = {"аса", "даскала", "мира", "полета", "сака",
                                                   "темпа"};

bool in_utf8_list(const std::string& word_1251, std::span<const std::string_view> list) {
  // The lists are compared as UTF-8 while the translations are cp1251, hence the conversion.
  // Lowering the case first lets a capitalised word match.
  const std::string w = cp1251::to_utf8(cp1251::to_lower(word_1251));
  return std::find(list.begin(), list.end(), w) != list.end();
}

// The noun word of a class: its number in the translation, 0 for none.
int noun_word(int cls) {
  // The class two uses the last word because such a phrase can have more than one adjective before
  // its noun. The other classes name a fixed position, and 0 tells the caller to leave the token
  // alone.
  switch (cls) {
    case mt_class::noun: return 1;
    case mt_class::two: return -1;  // the last
    case mt_class::three: case mt_class::noun2: return 2;
    case mt_class::noun3: return 3;
    case mt_class::noun4: return 4;
    case mt_class::noun5: return 5;
    default: return 0;
  }
}

// Looks at the Bulgarian text, not the English. An article nobody translated keeps its English
// text there, put in by pieces(), and the steps skip it or use it as a sign until joined_text()
// empties it. One that did get a translation is an ordinary word.
bool is_article(const TranslationToken& r) { return one_of(r.bulgarian, {"the", "a", "an"}); }

// Bulgarian plurals do not differ by gender in agreement, so all are given as gender 0 with form
// 3, the indefinite plural that relative() and articled_nouns_after_the() also recognise.
void plural_info(AgreementInfo& a) {
  a.gender = 0;
  a.suf = 3;
  a.plural = 1;
}

}  // namespace

namespace translation_steps {

// The sources are tried from the most specific to the least: the memory for this end mark, the
// sentence sets, the general dictionary, then the names. True means the text is final apart from
// its opening and end mark, and none of the grammar steps run on it.
bool whole_sentence(const SentenceTranslator& t, std::span<const SentenceWord> words, std::string_view end,
                    TranslatedSentence& out) {
  std::string key = sentence_text(words);
  normailize_sentence(key);
  if (const SentencePair* p = t.find_in_memory(key.c_str(), end)) {
    // A memory entry without a translation still counts as a hit and gives an empty text.
    out.text = p->bg ? p->bg.get() : "";
    out.source = TranslationSource::memory;
    return true;
  }
  Found f;
  for (int row : {kOne, kStart, kEnd})
    if (!f) f = Found{value_of(find_in_c(row, key.c_str())), row};
  if (!f && b_glob[size_t(kBEnglishBulgarian)].count > 0)
    f = Found{value_of(find_in_b(kBEnglishBulgarian, key.c_str())), mt_class::none};
  for (int row : kNames)
    if (!f) f = Found{value_of(find_in_c(row, key.c_str())), row};
  if (!f) return false;
  out.text = f.value;
  out.source = TranslationSource::word_set;
  return true;
}

}  // namespace translation_steps

namespace {

// The words [j, j + len) of the sentence.
struct WordWindow {
  // With five words, j of 1 and len of 2, the window holds words 1 and 2 and last() is 3. It only
  // refers to the sentence's words, which must outlive it.
  std::span<const SentenceWord> words;
  int j = 0, len = 0;
  int n() const { return int(words.size()); }
  int last() const { return j + len; }  // the word after the window
  bool at_start() const { return j == 0; }
  bool at_end() const { return last() == n(); }
  // An index outside the sentence gives an empty view. The rules use this to look at neighbours
  // such as j - 1 or last() without a bounds check of their own.
  std::string_view word(int i) const {
    return i >= 0 && i < n() ? words[size_t(i)].word : std::string_view();
  }
  std::string_view sep_before(int i) const {
    return i >= 0 && i < n() ? words[size_t(i)].separator : std::string_view();
  }
  bool before_comma() const { return !at_end() && starts_with_comma(sep_before(last())); }
  bool after_comma() const { return !at_start() && starts_with_comma(sep_before(j)); }
};

// The value a window takes: the first offer wins.
struct Pick {
  // Since later offers are ignored, the order of the take() calls is the order of preference. Code
  // that sets the fields directly goes round that check and must test taken itself.
  std::string value;
  int cls = mt_class::none;
  bool taken = false;
  // The class is given separately from the row because several rows share one class, such as the
  // second az row, which is passed as mt_class::az.
  void take(const Found& f, int as_class) {
    if (!f || taken) return;
    value = f.value;
    cls = as_class;
    taken = true;
  }
};

// Clause memories hold whole clauses: from the start to a comma, and from
// a comma to the end.
struct Clauses {
  const char* start = nullptr;
  const char* after = nullptr;
};
Clauses clause_values(const WordWindow& w, const std::string& wkey, const SentenceSetInfo* clauses) {
  Clauses c;
  if (w.at_start() && w.before_comma()) {
    // The user's clauses come before the main ones.
    c.start = sentence_value(csc_cust_glob[0], wkey.c_str());
    if (!c.start) c.start = sentence_value(csc_glob[0], wkey.c_str());
  }
  if (w.after_comma() && clauses) c.after = sentence_value(*clauses, wkey.c_str());
  return c;
}

// Runs before all other choices, so a stored clause beats any reading of single words. The sets
// for a sentence's start and end are asked only where no clause was found and only at that edge of
// the sentence. The word counts added to out record how much of the sentence came from clause
// memories.
void take_clause(const WordWindow& w, const Clauses& c, const WindowLookup& v, Pick& pick,
                 TranslatedSentence& out) {
  if (c.start) {
    pick.take(Found{c.start, mt_class::none}, mt_class::none);
    out.clause_start = true;
    out.known_to_comma += w.len;
  } else if (w.at_start()) {
    pick.take(v.start, mt_class::none);
  }
  if (pick.taken) return;
  if (c.after) {
    pick.take(Found{c.after, mt_class::none}, mt_class::none);
    out.known_from_comma += w.len;
  } else if (w.at_end()) {
    pick.take(v.end, mt_class::none);
  }
}

// Readings a few single words never take.
void drop_single_word_readings(const WordWindow& w, WindowLookup& v) {
  // Emptying the field bars the reading from every later step for this window: "in" is left to its
  // other readings, such as the preposition. It must therefore run before those steps.
  if (w.len != 1) return;
  const std::string_view w0 = w.word(w.j);
  if (w0 == "second" || one_of(w0, {"second", "well"})) v.noun = {};
  if (one_of(w0, {"in"})) v.where = {};
  if (w0 == "us") v.adj = {};
}

// By the next word: no noun before an adjective that a verb or adjective
// reading can take; a verb before a determiner.
void take_by_next_word(const WordWindow& w, const std::vector<TranslationToken>& rec, WindowLookup& v,
                       Pick& pick) {
  // For a one-word window this is the separator right after it: a comma there cuts the tie with
  // the next word, so that word decides nothing.
  if (pick.taken || w.sep_before(w.j + 1).find(',') != std::string_view::npos) return;
  const std::string_view next = w.word(w.last());
  // Longer windows are placed first, so the next word may already have a class. If it is an
  // expression of time, the noun reading is kept.
  if (v.noun && v.noun.row == mt_class::noun && !w.at_end() &&
      rec[size_t(w.last())].set_index != mt_class::when) {
    const char* adj_value = value_of(find_in_c(kAdj11, std::string(next).c_str()));
    char first[kWork] = {};
    if (adj_value) Get_Nth_TokenA(1, adj_value, first, int(sizeof first));
    // The noun is dropped only when another reading can take its place; otherwise the window would
    // lose its one translation.
    if (adj_value && adjective(first) && (v.az || v.da || v.adj)) v.noun = {};
  }
  // In "open the door" the determiner shows that "open" is a verb, so the verb is taken before the
  // noun reading gets its turn in take_any_set().
  if (!w.at_end() && one_of(next, {"the", "a", "my", "your", "his", "him", "her", "our", "their"})) {
    pick.take(v.az, mt_class::az);
    pick.take(v.da, mt_class::da);
  }
}

// After a determiner or number: a noun or its articled phrase.
void take_after_determiner(const WordWindow& w, const WindowLookup& v, Pick& pick) {
  const bool the = one_of(w.word(w.j - 1), {"the"});
  // The noun keeps its own row as class, so that noun_word() can find the noun in longer
  // translations.
  pick.take(v.noun, v.noun.row);
  if (!the) {
    pick.take(v.two, mt_class::two);
    pick.take(v.three, mt_class::three);
  } else if (!pick.taken && (v.two || v.three)) {
    // The article goes onto the phrase here because articled_nouns_after_the() handles only tokens
    // of class noun and would pass this one by.
    pick.value = articled_value(v.two ? v.two.value : v.three.value);
    pick.cls = mt_class::two;
    pick.taken = true;
  }
  // A noun after it, though the key's nouns are its rare reading (the
  // bear: мечка, not нося); an adjective stays one (the red car).
  if (!v.adj && !v.attr) pick.take(v.rare_noun, mt_class::noun);
}

// Whether the English words before the window end in a noun that is the
// subject of the window's word: a plural noun before a verb's base (the
// boys play), a singular one before its -s form (a dog sleeps), the noun
// opening the sentence or standing after a determiner or an adjective.
bool after_subject_noun(const SentenceTranslator& t, const WordWindow& w) {
  if (w.len != 1 || w.at_start()) return false;
  const std::string prev(w.word(w.j - 1));
  if (!t.is_noun_key(prev)) return false;
  // With at least two words before the window, the noun must follow a determiner or a key of the
  // adjective set. With just one, it opens the sentence and needs no further proof.
  if (w.j >= 2) {
    const std::string before(w.word(w.j - 2));
    if (!translation_steps::determiner(before) && !find_in_c(kAdj11, before.c_str()))
      return false;
  }
  const std::string_view w0 = w.word(w.j);
  // Words in "ss", such as "pass", are base forms, and words of one or two letters, such as "is",
  // are not counted as -s forms. With "boys" before it "play" passes and "plays" fails; with "dog"
  // it is the other way round.
  const bool s_form = w0.size() > 2 && w0.back() == 's' && !w0.ends_with("ss");
  return translation_steps::english_plural(t, prev) ? !s_form : s_form;
}

// By the previous word: an adjective after a form of "be", a verb after
// its subject noun, a name after a capital, a noun after a determiner or
// number, a verb after a modal or a subject.
void take_by_previous_word(const SentenceTranslator& t, const WordWindow& w, const std::string& wkey,
                           const WindowLookup& v, Pick& pick) {
  if (pick.taken || w.at_start()) return;
  const std::string_view prev = w.word(w.j - 1);
  const std::string_view w0 = w.word(w.j);
  // An adjective after a form of "be", a word of degree between them or
  // not (is very dark: тъмна, not the noun тъмнина).
  const bool degree =
      one_of(cp1251::to_lower(std::string(prev)), {"very", "so", "too", "quite", "really", "rather", "more", "most"}) &&
      w.j >= 2 && translation_steps::be_word(w.word(w.j - 2));
  // And in a question opened by it, after its subject (is the water cold?).
  const bool question = w.j >= 3 && translation_steps::be_word(w.word(0)) &&
                        translation_steps::determiner(w.word(w.j - 2));
  if (w.len == 1 && (translation_steps::be_word(prev) || degree || question)) pick.take(v.adj, mt_class::adj);
  // An adverb after a verb, at the end or before a preposition (closes
  // early on Sunday: рано, not the adjective ранен).
  if (w.len == 1 && v.adv && v.adj && !translation_steps::be_word(prev)) {
    const std::string p = cp1251::to_lower(std::string(prev));
    // The previous word counts as a verb in its base form, with one final "s" taken off ("closes"
    // is tried as "close"), or as a regular or irregular past. Words of three letters or fewer are
    // not shortened.
    const bool verb = t.verb_value(p) || (p.size() > 3 && p.back() == 's' && t.verb_value(p.substr(0, p.size() - 1))) ||
                      !regular_past_bases(p).empty() || irregular_past(p);
    const bool closing = w.at_end() || one_of(cp1251::to_lower(std::string(w.word(w.j + 1))),
                                              {"on", "in", "at", "to", "for", "with", "from", "by", "and", "but",
                                               "today", "tomorrow", "yesterday", "every"});
    if (verb && closing) pick.take(v.adv, mt_class::adv);
  }
  if ((v.az || v.da) && after_subject_noun(t, w)) {
    pick.take(v.az, mt_class::az);
    pick.take(v.da, mt_class::da);
  }
  if (pick.taken) return;
  // A capital inside the sentence marks a name. If no name set holds the word, the rules below are
  // still skipped and take_any_set() decides; a sentence's first word never gets here, as its
  // capital says nothing.
  if (!w0.empty() && cp1251::is_upper(w0[0])) {
    if (Found f = v.first_name()) pick.take(f, f.row);
    return;
  }
  if (one_of(prev, {"the", "a", "my", "your", "his", "her", "our", "their", "of"}) ||
      find_in_c(kNum1, wkey.c_str()) || find_in_c(kNum2, wkey.c_str())) {
    take_after_determiner(w, v, pick);
  } else if (one_of(prev, {"can",       "could", "could've", "couldn't", "will",   "should", "should've",
                           "shouldn't", "would", "would've", "wouldn't", "may",    "might",  "to",
                           "I",         "I'll",  "I'd",      "you",      "you'll", "you'd",  "he",
                           "he'll",     "he'd",  "she",      "she'll",   "she'd",  "we",     "we'll",
                           "we'd",      "won't", "they",     "they'll",  "they'd", "it",     "it'll",
                           "it'd",      "who",   "who'd"})) {
    pick.take(v.az, mt_class::az);
    pick.take(v.da, mt_class::da);
    // A past after its subject is a verb, though the key's verbs are its
    // rare reading (I finished: завършвам, not the adjective обработен);
    // after a question's "be" it is the adjective (are you tired?).
    const bool asked = w.j >= 2 && translation_steps::be_word(w.word(w.j - 2));
    if (!pick.taken && !asked && (irregular_past(wkey) || !regular_past_bases(wkey).empty()))
      pick.take(v.rare_verb, mt_class::az);
  }
}

// Any set in a fixed order, then the general dictionary.
void take_any_set(const WindowLookup& v, const std::string& wkey, int len, int longest, Pick& pick) {
  if (pick.taken) return;
  pick.take(v.noun, v.noun.row);
  pick.take(v.az, mt_class::az);
  pick.take(v.da, mt_class::da);
  pick.take(v.two, mt_class::two);
  pick.take(v.three, mt_class::three);
  pick.take(v.adj, mt_class::adj);
  pick.take(v.adv, mt_class::adv);
  pick.take(v.when, mt_class::when);
  pick.take(v.where, mt_class::where);
  pick.take(v.num2, mt_class::num2);
  pick.take(v.prep, mt_class::prep);
  pick.take(v.conj, mt_class::conj);
  pick.take(v.interj, mt_class::interj);
  pick.take(v.pron, mt_class::pron);
  pick.take(v.misc, mt_class::none);
  for (size_t i = 0; i < v.abb.size(); ++i) pick.take(v.abb[i], kAbb[i]);
  if (Found f = v.first_name()) pick.take(f, f.row);
  pick.take(v.one, mt_class::none);
  pick.take(v.error, mt_class::error);
  pick.take(v.suspect, mt_class::suspect);
  // The code below writes to pick directly, so this test is what protects a value already chosen.
  // It also spares the general dictionary windows more than 8 words longer than the longest set
  // key.
  if (pick.taken || b_glob[size_t(kBEnglishBulgarian)].count == 0 || len > longest + 8) return;
  if (const char* g = value_of(find_in_b(kBEnglishBulgarian, wkey.c_str()))) {
    // The value is stored before it is classified, as classify_general() changes it only for a
    // single noun.
    pick.value = g;
    pick.cls = classify_general(g, pick.value);
    pick.taken = true;
  }
}

// An English comparative or superlative of an adjective the sets hold
// (bigger, happiest, larger): по- or най- before its translation.
void take_degree(const WordWindow& w, const std::string& wkey, Pick& pick) {
  if (pick.taken || w.len != 1) return;
  const bool more = wkey.ends_with("er"), most = wkey.ends_with("est");
  // The length limit leaves a stem of at least two letters, so the looks at its last letters below
  // are within bounds. It also keeps out short words such as "her" and "best".
  if ((!more && !most) || wkey.size() < 5) return;
  const std::string stem = wkey.substr(0, wkey.size() - (more ? 2 : 3));
  // Each spelling change is undone in turn: "larger" gives "larg" and then "large", "bigger" gives
  // "bigg" and then "big", "happiest" gives "happi" and then "happy". The first base found in the
  // adjective set wins.
  std::vector<std::string> bases{stem, stem + "e"};
  if (stem.size() >= 2 && stem.back() == stem[stem.size() - 2]) bases.push_back(stem.substr(0, stem.size() - 1));
  if (stem.back() == 'i') bases.push_back(stem.substr(0, stem.size() - 1) + "y");
  for (const std::string& b : bases)
    if (const char* v = value_of(find_in_c(kAdj11, b.c_str()))) {
      pick.value = std::string(more ? "по-"_cp : "най-"_cp) + v;
      pick.cls = mt_class::adj;
      pick.taken = true;
      return;
    }
}

// A single word that is the translation of a Bulgarian word: that word.
void take_reverse(const WordWindow& w, const std::string& wkey, Pick& pick) {
  const std::string_view w0 = w.word(w.j);
  if (pick.taken || gl_MACH_FAST || w.len != 1 || IsNumber(wkey.c_str()) ||
      w0.find('\'') != std::string_view::npos || (w0.size() && ascii_cyrillic.has(w0[0])) ||
      b_glob[size_t(lt::b_row::b_bulgarian_english)].count == 0)
    return;
  const ListInfo& un = b_glob[size_t(lt::b_row::b_bulgarian_english_unsorted)];
  for (long i = 0; i < un.count && !pick.taken; ++i)
    if (un.first[i].value && cp1251::icmp(un.first[i].value, wkey.c_str()) == 0) {
      pick.value = un.first[i].key;
      pick.taken = true;
    }
}

// Looks the window up and lets the choosing steps run from the surest evidence to the weakest:
// stored clauses, the next word, the previous word, then any set. A window with no value is left
// free, so its words can still be taken by shorter windows.
void translate_window(const SentenceTranslator& t, const WordWindow& w, const std::string& wkey, const Clauses& c,
                      char mark, translation_steps::Windows& out_windows, TranslatedSentence& out) {
  const WindowFit fit{(w.at_start() || w.after_comma()) && (w.at_end() || w.before_comma()), mark, w.len};
  WindowLookup v(t, wkey.c_str(), w.len, &fit);
  TranslationToken& r = out_windows.records[size_t(w.j)];
  if (!w.at_start()) r.separator = cut(w.sep_before(w.j), kTranslationSeparatorMax);
  Pick pick;
  take_clause(w, c, v, pick, out);
  drop_single_word_readings(w, v);
  take_by_next_word(w, out_windows.records, v, pick);
  take_by_previous_word(t, w, wkey, v, pick);
  take_any_set(v, wkey, w.len, t.longest_key_words(), pick);
  take_degree(w, wkey, pick);
  take_reverse(w, wkey, pick);
  if (!pick.taken) return;
  // All the words are marked as used so that no shorter window overlaps them, but only the first
  // is marked as a start. pieces() keeps just the starts, which makes the whole window one token.
  std::fill(out_windows.used.begin() + w.j, out_windows.used.begin() + w.last(), uint8_t(1));
  out_windows.starts[size_t(w.j)] = 1;
  // An utterance's own mark: the sentence gives its end mark.
  while (!pick.value.empty() && (pick.value.back() == '!' || pick.value.back() == '?')) pick.value.pop_back();
  r.english = cut(wkey, kTranslationKeyMax);
  r.bulgarian = cut(pick.value, kTranslationTextMax);
  r.set_index = pick.cls;
}

}  // namespace

namespace translation_steps {

// Covers the sentence greedily. For three words it tries words 0 to 2, then 0 to 1 and 1 to 2,
// then each word alone, so a phrase beats its parts and, at equal length, the one further left
// wins.
Windows translate_windows(const SentenceTranslator& t, std::span<const SentenceWord> words,
                          std::string_view end, TranslatedSentence& out) {
  const int n = int(words.size());
  Windows windows{std::vector<TranslationToken>(size_t(n)), std::vector<uint8_t>(size_t(n), 0),
                  std::vector<uint8_t>(size_t(n), 0)};
  const SentenceSetInfo* clauses = clause_set(end_mark(end));
  const int longest = t.longest_key_words();
  std::string wkey;
  for (int len = n; len >= 1; --len) {
    for (int j = 0; j + len <= n; ++j) {
      const WordWindow w{words, j, len};
      // Only clause memories hold keys longer than the longest set key.
      if (len > longest && !(w.at_start() && w.before_comma()) && !(w.after_comma() && clauses)) continue;
      // One used word is enough to pass the window by. Without this two translations could cover
      // the same word.
      if (std::any_of(windows.used.begin() + j, windows.used.begin() + j + len,
                      [](uint8_t u) { return u != 0; }))
        continue;
      wkey = sentence_text(words.subspan(size_t(j), size_t(len)));
      normailize_sentence(wkey);
      const Clauses c = clause_values(w, wkey, clauses);
      // No word set can hold a key this long, so without a clause there is nothing to look up.
      if (!c.start && !c.after && len > longest) continue;
      translate_window(t, w, wkey, c, end_mark(end), windows, out);
    }
  }
  return windows;
}

// Words no window took become tokens of their own with the English word as their translation. That
// keeps unknown words visible in the result and gives the later steps the articles they look for.
std::vector<TranslationToken> pieces(std::span<const SentenceWord> words, Windows windows) {
  const int n = int(words.size());
  std::vector<TranslationToken>& rec = windows.records;
  for (int i = 0; i < n; ++i) {
    if (windows.used[size_t(i)]) continue;
    TranslationToken& r = rec[size_t(i)];
    if (i) r.separator = cut(words[size_t(i)].separator, kTranslationSeparatorMax);
    r.english = cut(words[size_t(i)].word, kTranslationKeyMax);
    r.bulgarian = cut(words[size_t(i)].word, kTranslationTextMax);
    windows.starts[size_t(i)] = 1;
  }
  std::vector<TranslationToken> items;
  for (int i = 0; i < n; ++i)
    if (windows.starts[size_t(i)]) items.push_back(std::move(rec[size_t(i)]));
  return items;
}

// Looks each word before a noun up again, now that its neighbour is known, and prefers the
// attribute set to the adjective set. Tokens marked settled keep what an earlier step gave them.
// It must run before nouns_and_their_forms(), or a word that turns into an attribute would be
// marked as a noun.
void attributes_before_nouns(const SentenceTranslator& t, std::vector<TranslationToken>& rec) {
  const int m = int(rec.size());
  for (int i = 0; i + 1 < m; ++i) {
    // Going left to right, this reads the next token's class before that token is changed itself.
    // In a row of three nouns the first still sees a noun after it, even if the second then
    // becomes an attribute.
    const int nc = rec[size_t(i) + 1].set_index;
    if (nc != mt_class::two && nc != mt_class::three && nc != mt_class::noun &&
        (nc < mt_class::noun2 || nc > mt_class::noun5))
      continue;
    TranslationToken& r = rec[size_t(i)];
    if (r.settled) continue;
    // The number of words is worked out from the underscores: "ice_cream" has one and counts as
    // two.
    WindowLookup v(t, r.english.c_str(), 1 + int(std::count(r.english.begin(), r.english.end(), '_')));
    if (v.attr) {
      r.bulgarian = cut(v.attr.value, kTranslationTextMax);
      r.set_index = mt_class::attr;
    } else if (v.adj) {
      r.bulgarian = cut(v.adj.value, kTranslationTextMax);
      r.set_index = mt_class::adj;
    }
  }
}

// Finds the noun in each noun translation and stores its gender, number and form for the agreement
// steps. It returns false only when the class promises a word the translation does not have, and
// translate() then gives up. A noun that cannot be analysed is merely left unmarked, and nothing
// agrees with it.
bool nouns_and_their_forms(std::vector<TranslationToken>& rec) {
  for (TranslationToken& r : rec) {
    if (is_article(r)) continue;
    const int nw = noun_word(r.set_index);
    if (nw == 0) continue;
    const std::string w = nth_word(nw < 0 ? word_count(r.bulgarian.c_str()) : nw, r.bulgarian);
    if (w.empty()) return false;
    AgreementInfo info;
    bool known = false;
    const size_t us = r.english.rfind('_');
    // The last word of an English phrase is its head: for "front_door" the type is looked up under
    // "door".
    const std::string tail = us == std::string::npos ? r.english : r.english.substr(us + 1);
    if (const char* code = value_of(find_in_b(kBEnglishTypes, tail.c_str()))) {
      const int t = type_id_of_code(code);
      if (t >= 0) known = GetNounInfo(&info, t, w.c_str()) != 0;
    }
    // A translation is a citation form: the reading whose indefinite
    // singular it is first (врата the door, not the neck's article).
    if (!known)
      for (const AgreementInfo& n : AllNounInfo(w.c_str()))
        if (n.suf == 0) {
          info = n;
          known = true;
          break;
        }
    // Any reading at all will do if no type was listed and no indefinite singular was found. The
    // two word lists below then override the result, known or not.
    if (!known) known = GetNounInfo(&info, -1, w.c_str()) != 0;
    if (in_utf8_list(w, kFemNouns)) {
      info.gender = 1, info.suf = 0, info.plural = 0;
      known = true;
    } else if (in_utf8_list(w, kNeuterPluralNouns)) {
      info.gender = 2, info.suf = 2, info.plural = 1;
      known = true;
    }
    if (!known) continue;
    r.noun = 1;
    r.agreement = info;
  }
  return true;
}

// Gives pronouns and names the same noun mark and agreement that nouns have, so later steps can
// make words agree with them too. It overwrites what nouns_and_their_forms() stored and so runs
// after it.
void subjects_names_and_her(std::vector<TranslationToken>& rec) {
  struct Subject {
    std::string_view en, bg;
    int gender;  // -1: plural
  };
  static const Subject kSubjects[] = {{"I", "аз"_cp, 0},    {"you", "ти"_cp, 0}, {"he", "той"_cp, 0},
                                      {"she", "тя"_cp, 1},  {"it", "това"_cp, 2}, {"we", "ние"_cp, -1},
                                      {"they", "те"_cp, -1}};
  const int m = int(rec.size());
  for (int i = 0; i < m; ++i) {
    TranslationToken& r = rec[size_t(i)];
    if (is_article(r)) continue;
    for (const Subject& s : kSubjects)
      if (cp1251::icmp(r.english, s.en) == 0) {
        r.noun = 1;
        r.agreement = AgreementInfo{};
        r.agreement.type = int16_t(GetType(std::string(s.bg).c_str()));
        if (s.gender < 0) plural_info(r.agreement);
        else r.agreement.gender = uint8_t(s.gender);
      }
    // The masculine form is put in first; words_before_nouns_agree() runs later and handles the
    // words before a noun. The next token has not been visited yet, so only nouns marked by the
    // earlier step count here, not names or pronouns.
    if (one_of(r.english, {"her"}) && i + 1 < m && rec[size_t(i) + 1].noun) r.bulgarian = "неин"_cp;
    const int c = r.set_index;
    if ((c >= mt_class::name && c <= mt_class::tran + 3) || (c >= mt_class::abbm && c <= mt_class::abbpl + 1)) {
      r.noun = 1;
      r.agreement = AgreementInfo{};
      const char* k = r.english.c_str();
      // Feminine is tried first, then neuter, then plural. A name in none of the lists keeps the
      // cleared agreement, masculine singular.
      if (find_in_c(kAllFem, k) || c == mt_class::abbf) r.agreement.gender = 1;
      else if (find_in_c(kAllNeu, k) || c == mt_class::abbn) r.agreement.gender = 2;
      else if (find_in_c(kAllPl, k) || c == mt_class::abbpl) plural_info(r.agreement);
    }
  }
}

}  // namespace translation_steps

namespace {

std::string relative(const AgreementInfo& a) {
  // The form number shows a plural as well as the flag does: from 3 up for the masculine, from 2
  // up for the other genders. The agreement set by plural_info(), gender 0 with form 3, therefore
  // gives "които".
  if (a.plural || (a.gender == 0 && a.suf >= 3) || (a.gender != 0 && a.suf >= 2))
    return std::string("които"_cp);
  if (a.gender == 1) return std::string("която"_cp);
  if (a.gender == 2) return std::string("което"_cp);
  return std::string("който"_cp);
}

// "that": a conjunction, "това" or a relative pronoun by its neighbours.
void translate_that(TranslationToken& r, const TranslationToken* prev, std::string_view next, bool next_comma,
                    bool last) {
  // The tests below run in order and the first to match decides. A determiner or one of these
  // words after "that" is tested before the noun in front of it, so it gives "че" even when a noun
  // stands there. Where no branch applies the text stays as it was.
  const bool quant = one_of(next, {"this", "every", "everything", "most", "nothing", "no", "some", "such"});
  if (!prev) {
    if (quant) r.bulgarian = "че"_cp;
  } else if (next_comma) {
    r.bulgarian = "това"_cp;
  } else if (quant || one_of(next, {"the", "a", "my", "your", "his", "her", "our", "their"})) {
    r.bulgarian = "че"_cp;
  } else if (prev->noun) {
    r.bulgarian = relative(prev->agreement);
  } else if (one_of(prev->english, {"did", "does", "do", "have", "had", "got"})) {
    r.bulgarian = "това"_cp;
  } else if (!last) {
    if (prev->set_index == mt_class::az || prev->set_index == mt_class::da) r.bulgarian = "че"_cp;
  } else {
    r.bulgarian = "това"_cp;
  }
}

}  // namespace

namespace translation_steps {

void relative_pronouns(std::vector<TranslationToken>& rec) {
  const int m = int(rec.size());
  for (int i = 0; i < m; ++i) {
    TranslationToken& r = rec[size_t(i)];
    const bool first = i == 0, lastr = i + 1 == m;
    const std::string_view next = lastr ? std::string_view() : std::string_view(rec[size_t(i) + 1].english);
    const bool next_comma = !lastr && starts_with_comma(rec[size_t(i) + 1].separator);
    const TranslationToken* prev = first ? nullptr : &rec[size_t(i) - 1];
    if (one_of(r.english, {"that"})) {
      translate_that(r, prev, next, next_comma, lastr);
    } else if (one_of(r.english, {"who"})) {
      // The previous token is null only for the first one, which the test before it catches, so
      // the branch below may use it.
      if (first || next_comma) r.bulgarian = "кой"_cp;
      else if (prev->noun) r.bulgarian = relative(prev->agreement);
    } else if (one_of(r.english, {"whose"})) {
      if (first || next_comma) r.bulgarian = "чие"_cp;
      else if (!lastr) r.bulgarian = "чийто"_cp;
    }
  }
}

void words_before_nouns_agree(std::vector<TranslationToken>& rec) {
  const int m = int(rec.size());
  for (int i = 0; i < m; ++i) {
    if (!rec[size_t(i)].noun) continue;
    // A copy, because fix_adj() is given the whole vector and may write to it while this noun's
    // agreement is still needed.
    const AgreementInfo noun_info = rec[size_t(i)].agreement;
    // Walks left from the noun: in "the big red car" it handles "red", then "big", and steps over
    // "the". It stops at another noun, at a word that already agrees, or at the first word
    // fix_adj() refuses, so words of an earlier phrase are not touched.
    for (int k = i - 1; k >= 0; --k) {
      if (is_article(rec[size_t(k)])) continue;
      if (rec[size_t(k)].noun || rec[size_t(k)].agreed) break;
      if (!fix_adj(k, rec, noun_info)) break;
    }
  }
}

void articled_nouns_after_the(std::vector<TranslationToken>& rec) {
  const int m = int(rec.size());
  for (int i = 0; i < m; ++i) {
    TranslationToken& r = rec[size_t(i)];
    if (r.set_index != mt_class::noun || !r.noun) continue;
    // A noun opening the sentence with a verb after it is its subject,
    // articled in Bulgarian (time is short: времето е кратко).
    const bool subject = i == 0 && i + 1 < m &&
                         (rec[1].set_index == mt_class::az || rec[1].set_index == mt_class::da ||
                          translation_steps::be_word(rec[1].english));
    if (!subject && !(i > 0 && one_of(rec[size_t(i) - 1].bulgarian, {"the"}))) continue;
    const size_t sp = r.bulgarian.find(' ');
    const std::string w = r.bulgarian.substr(0, sp);
    const AgreementInfo& a = r.agreement;
    int form_index = -1;
    // The articled form is the one after the indefinite. For masculine nouns that is 1 after 0 and
    // 4 after 3; for the others 1 after 0 and 3 after 2. Any other form is skipped, which keeps a
    // noun already articled from getting a second article.
    if (a.gender == 0) form_index = a.suf == 0 ? 1 : a.suf == 3 ? 4 : -1;
    else form_index = a.suf == 0 ? 1 : a.suf == 2 ? 3 : -1;
    if (form_index < 0) continue;
    char lemma[kWork], form[kWork];
    const int t = GetBgLemma(w.c_str(), a.type, lemma);
    if (t < 0) continue;
    GetBgForm(lemma, t, form_index, form);
    if (form[0])
      r.bulgarian =
          cut(form + (sp == std::string::npos ? std::string() : r.bulgarian.substr(sp)), kTranslationTextMax);
  }
}

void words_after_nouns_agree(std::vector<TranslationToken>& rec) {
  // Points into rec, so no token may be added or removed while this loop runs.
  const AgreementInfo* current = nullptr;
  bool after_preposition = false;  // a noun there is not the one words after agree with
  const int m = int(rec.size());
  for (int i = 0; i < m; ++i) {
    TranslationToken& r = rec[size_t(i)];
    if (r.set_index == mt_class::prep) after_preposition = true;
    if (is_article(r) || r.set_index == mt_class::adv || one_of(r.english, {"too"})) continue;
    if (r.noun) {
      // The head before "of the table" keeps them (Книгата на масата е червена).
      if (!after_preposition || !current) current = &r.agreement;
      after_preposition = false;
      continue;
    }
    if (!current || r.agreed || one_of(r.english, {"this"})) continue;
    const std::string before = r.bulgarian;
    // Once a word has really changed, the noun is used up and later words wait for the next one. A
    // word that fix_adj() leaves the same does not use it up.
    if (fix_adj(i, rec, *current) && r.bulgarian != before) current = nullptr;
  }
}

// Keeps an opening quote or bracket and drops the blanks before it; a separator of blanks alone
// gives an empty text.
std::string opening_text(std::string_view separator) {
  const size_t at = separator.find_first_not_of(" \t\r\n");
  return at == std::string_view::npos ? std::string() : std::string(separator.substr(at));
}

namespace {

// The first letter of text from `at` on takes the case of c.
void case_of(std::string& text, size_t at, char c) {
  // A position past the end is allowed and does nothing, as when the token added there was empty.
  // If c is not a letter the text keeps its case.
  if (at >= text.size()) return;
  if (cp1251::is_upper(c)) text[at] = cp1251::to_upper(text[at]);
  else if (cp1251::is_lower(c)) text[at] = cp1251::to_lower(text[at]);
}

}  // namespace

// Must come after all the grammar steps, because it empties the articles they look for. The words
// must not be empty, as the first one gives the opening and the capital.
std::string joined_text(std::vector<TranslationToken>& rec, std::span<const SentenceWord> words) {
  for (TranslationToken& r : rec)
    if (is_article(r)) r.bulgarian.clear();
  const std::string opening = opening_text(words[0].separator);
  // A bracket that opens the sentence: the word after it starts the text.
  bool bracket = opening.find('(') != std::string::npos && opening.find(')') == std::string::npos;
  std::string text;
  for (size_t i = 0; i < rec.size(); ++i) {
    const TranslationToken& r = rec[i];
    // A single blank after an emptied token is left out, so a removed article leaves no doubled or
    // leading blank. A separator with a comma or anything else is kept.
    if (!(i > 0 && rec[i - 1].bulgarian.empty() && r.separator == " ")) text += r.separator;
    const size_t at = text.size();
    text += r.bulgarian;
    if (bracket && i > 0 && r.separator.find(')') != std::string::npos) {
      bracket = false;
      if (!r.english.empty()) case_of(text, at, r.english[0]);
    }
  }
  // The first English word sets the case even if it vanished: the capital of "The" passes to the
  // first Bulgarian letter.
  if (!text.empty() && !words[0].word.empty()) case_of(text, 0, words[0].word[0]);
  return opening + text;
}

}  // namespace translation_steps

TranslatedSentence SentenceTranslator::translate(std::span<const SentenceWord> words,
                                                 std::string_view end) const {
  namespace steps = translation_steps;
  TranslatedSentence out;
  // An empty sentence gives an empty result; the code below reads words[0] and needs at least one
  // word.
  if (words.empty()) return out;
  if (steps::whole_sentence(*this, words, end, out)) {
    steps::one_end_mark(out.text, end);
    out.text = steps::opening_text(words[0].separator) + out.text;
    return out;
  }
  out.records = steps::pieces(words, steps::translate_windows(*this, words, end, out));
  std::vector<TranslationToken>& rec = out.records;
  steps::possessives(rec);
  steps::imperatives(*this, rec, end);
  steps::negations_with_do(rec);
  steps::questions_with_do(rec, end);
  steps::there_is(rec, end);
  steps::modal_verbs(rec, end);
  steps::continuous_tenses(rec);
  steps::plural_senses(rec);
  steps::going_places(rec);
  // From here the order follows the data: attributes settle the classes, nouns get their agreement
  // from the classes, pronouns and names are added, and only then can relative pronouns and the
  // words around nouns agree with them.
  steps::attributes_before_nouns(*this, rec);
  if (!steps::nouns_and_their_forms(rec)) {
    // The tokens made so far stay in out.records, but the text is left empty.
    out.failed = true;
    return out;
  }
  steps::subjects_names_and_her(rec);
  steps::plural_nouns(*this, rec);
  steps::relative_pronouns(rec);
  steps::words_before_nouns_agree(rec);
  steps::articled_nouns_after_the(rec);
  steps::words_after_nouns_agree(rec);
  steps::completed_pasts(*this, rec);
  steps::verbs_agree_with_subjects(*this, rec);
  steps::full_articles(rec);
  steps::time_phrases(rec);
  steps::to_before_nouns(rec);
  steps::prepositions_of_measure_and_way(rec);
  steps::need_before_nouns(rec);
  steps::object_pronouns(rec);
  steps::pronouns_after_prepositions(rec);
  steps::objects_in_the_dative(rec);
  steps::pronouns_standing_alone(rec);
  steps::be_questions(rec, end);
  steps::weather_and_when(rec, end);
  steps::reflexive_particles(rec);
  out.text = steps::joined_text(rec, words);
  steps::one_end_mark(out.text, end);
  return out;
}

}  // namespace wb
