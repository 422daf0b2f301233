// Word-order checks: prepositions, particles and clitics where a verb or a
// noun should stand, and the reverse.
#include "pipeline/checks/word_order_checks.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/text_utils.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/queries_verb.h"
#include "morphology/word_forms.h"
#include "pipeline/checks/check_words.h"
#include "spelling/bg_verdict.h"
#include "text/cp1251.h"

namespace wb::word_order {

using namespace punct;

// ------------------------------------------------------------ data
// Word lists are "|"-separated alternatives, compared without regard to case.

// Prepositions that may stand before a verb.
constexpr std::string_view kPrepositionsBeforeVerb = "като|край|отвъд|отсам|оттатък|преди|пряко"_cp;
// Lemmas after "под" that are never a split prefix.
constexpr std::string_view kLemmasAfterPod = "съм|имам|лежа|падам|ща"_cp;
// Forms of съм and бъда after "по".
constexpr std::string_view kBeAfterPo = "беше|бих|бях|бяхме|бяхте|си|са|сте|сме|съм"_cp;
constexpr std::string_view kAfterOsven = "може|разбира"_cp;
constexpr std::string_view kLemmasAfterProtiv = "нямам|имам|са"_cp;

// Clitics and particles that may follow "да".
constexpr std::string_view kAfterDa = "ви|ги|го|де|или|им|ме|й|и`|ми|му|не|ни|но|се|те|ти|я"_cp;

// The prefixes of verbs (отида, дойда, изляза, разбера).
constexpr std::string_view kVerbPrefixes = "в|въз|до|за|из|на|над|о|об|от|по|под|пре|пред|при|про|раз|с|съ|у"_cp;

// Verbs before "е" that make a fixed expression.
constexpr std::string_view kVerbsBeforeE = "значи|знаел|знаела|знаело|знаели|изглежда"_cp;

// A conjunction and a clitic, then (in the three-word form) a particle or a
// second clitic, before a word that is no verb.
constexpr std::string_view kConjunctionClitic = "ако|щом|не|но ви|ги|го|й|и`|им|ме|ми|му|се|я"_cp;
constexpr std::string_view kConjunctionCliticParticle =
    "ако|щом|не|но ви|ги|го|й|и`|им|ме|ми|му|се|я и|се|ли|ги|го|я"_cp;
constexpr std::string_view kNotAfterClitics = "се|я|ли|ги|го|я|и"_cp;
constexpr std::string_view kGodForbid[] = {"не дай Боже"_cp, "не дай си Боже"_cp};

// Pairs of prepositions that are good Bulgarian ("*": any preposition).
struct PrepositionPair {
  std::string_view first, second;
};
constexpr PrepositionPair kGoodPrepositionPairs[] = {
    {"до"_cp, "към|над|отвъд|отсам|оттатък|под|преди|след"_cp},
    {"в|във|с|със"_cp, "по|над|под"_cp},
    {"след"_cp, "като|на"_cp},
    {"с"_cp, "до|над|по|преди"_cp},
    {"на"_cp, "без|по|към|над"_cp},
    {"от"_cp, "зад|към|над|отвъд|отсам|оттатък|по|пред|преди"_cp},
    {"без|вместо|за|като|наместо|по|под|освен|край|отвъд|отсам|оттатък|преди|пряко"_cp, "*"},
    {"*", "край|на|около|под|пряко"_cp},
};
constexpr std::string_view kSomethingAgainst = "нищо|нещо против"_cp;

// Words before "не" that make «... не + definite noun» good.
constexpr std::string_view kButBeforeNe = "а|ала|но"_cp;

namespace {

namespace c = colour;

constexpr int kBulgarian = list_tables::b_list_row("b_bulgarian");
constexpr int kPrepositions = list_tables::b_list_row("b_bulgarian_comma1");
constexpr int kImperativeOnly = list_tables::b_list_row("b_str_verb_imperative_only");
constexpr size_t kKeyMax = 127;  // joined words are cut here
constexpr std::string_view kNoSuggestions = " -> no suggestions";

std::string s(std::string_view v) { return std::string(v); }

std::string join(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view part : parts) out.append(part);
  return out;
}

// A preposition written as the model is: all capitals, all small letters,
// or with a capital first letter.
std::string to_form(std::string_view model, std::string_view small) {
  const std::string m(model);
  if (is_all_upper(m.c_str())) return upper(small);
  if (is_all_lower(m.c_str())) return s(small);
  return capitalised(small);
}

bool in_list(int row, std::string_view w) { return !w.empty() && punct::in_list(row, w.substr(0, kKeyMax)); }
// The word of token i (of the range) as a key.
bool in_list(int row, const PunctuationPass& p, long i) {
  const std::string_view w = p.word(i);
  if (w.size() > kKeyMax) return in_list(row, w);
  return !w.empty() && p.listed_stored(row, i) != nullptr;
}

// The first word of a pattern: its alternatives.
std::string_view first_position(std::string_view pattern) { return pattern.substr(0, pattern.find(' ')); }

bool has_verb_reading(const char* form) { return TypeHasAscii(form, ascii_verb) != -1; }

bool has_unclassified_reading(const char* form) { return TypeHas(form, type_id_of_code("unclassified")) != 0; }

std::string lemma_of(const char* form) {
  char lemma[128];
  GetBgLemma(form, -1, lemma);
  return lemma;
}

// The words of tokens [first, last] joined with blanks.
std::string context(const PunctuationPass& p, long first, long last) {
  std::string out(p.word(first));
  for (long j = first + 1; j <= last; ++j) out.append(" ").append(p.word(j));
  return out;
}

// A paragraph break between the words of tokens [first, last].
bool broken(const PunctuationPass& p, long first, long last) {
  for (long j = first + 1; j <= last; ++j)
    if (line_break(p.separator(j))) return true;
  return false;
}

// Plain red in the source pane from the word of token `first` to the end
// of the word of token `last`.
void mark_words(PunctuationPass& p, long first, long last) {
  const long from = p.offset(first);
  p.mark(from, p.offset(last) + long(p.word(last).size()) - from, false);
}

// A verb reading other than a participle of the form indexes 38 to 56.
bool finite_verb(const char* w) {
  return has_verb_reading(w) && (!TypeVerb38_56(w) || TypeVerb_0_37(w) || TypeVerb_CHLEN_IL(w));
}

// A word the word forms do not hold that a verb prefix before it makes a
// verb form of: the form of the verb without its prefix (ида of отида,
// идат of отидат), which the word forms lack as a lemma of its own.
bool unprefixed_verb_form(std::string_view w) {
  if (w.size() < 3) return false;
  bool found = false;
  each_alternative(kVerbPrefixes, [&](std::string_view prefix) {
    found = found || finite_verb((s(prefix) + s(w)).c_str());
  });
  return found;
}

// A word after "да"/"да не" that is reported: a word of the word list that
// has no verb reading (a word the word forms do not hold has none, unless
// it is a prefixed verb's form without the prefix), or a verb read only as
// a participle of the form indexes 38 to 56.
bool non_verb_after_da(const PunctuationPass& p, long i) {
  const char* w = cword(p, i);
  if (!in_list(kBulgarian, p, i) || finite_verb(w)) return false;
  if (!find_word_form(w) && unprefixed_verb_form(p.word(i))) return false;
  return !has_unclassified_reading(w);
}

// A known word that is neither a verb nor unclassified (after clitics);
// one without analyses is passed over.
bool known_non_verb(const PunctuationPass& p, long i) {
  const char* w = cword(p, i);
  return !in_alternatives(p.word(i), kNotAfterClitics) && in_list(kBulgarian, p, i) && find_word_form(w) &&
         !has_verb_reading(w) && !has_unclassified_reading(w);
}

// A verb form after a preposition that is a masculine noun in -й with its
// short article as well (кроя, покроя, настроя of the nouns крой, покрой,
// настрой, which the lists hold only as imperatives): the noun is read.
// The form ends in a vowel and "я" or "ят", and the list holds it with
// "й" in their place.
bool noun_in_i_with_article(std::string_view w) {
  for (std::string_view article : {"ят"_cp, "я"_cp}) {
    if (w.size() < article.size() + 2 || !cp1251::iends_with(w, article)) continue;
    const std::string stem(w.substr(0, w.size() - article.size()));
    if (!ascii_cyrillic_vowel[uint8_t(stem.back())]) return false;
    return in_list(kBulgarian, stem + "й"_cp.data());
  }
  return false;
}

bool good_preposition_pair(std::string_view first, std::string_view second) {
  if (same_word(first, second)) return true;
  return std::any_of(std::begin(kGoodPrepositionPairs), std::end(kGoodPrepositionPairs),
                     [&](const PrepositionPair& r) {
                       return (r.first == "*" || in_alternatives(first, r.first)) &&
                              (r.second == "*" || in_alternatives(second, r.second));
                     });
}

}  // namespace

// ------------------------------------------------------------ the checks

void preposition_before_verb(PunctuationPass& p) {
  if (!load_bg()) return;
  FindingSection section(p, u"предлог пред глагол (обикновено е грешка)");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view w = p.word(i), pw = p.word(i - 1);
    if (w.empty() || !blank_only(p.separator(i)) || capital(w) || !in_list(kPrepositions, p, i - 1)) continue;
    if (in_alternatives(pw, kPrepositionsBeforeVerb) || !IsTypeVerbNotAdjOnly(cword(p, i))) continue;
    if (noun_in_i_with_article(w)) continue;
    const std::string lemma = lemma_of(cword(p, i));
    if (same_word(pw, "под"_cp)) {
      // Only a verb written apart from its prefix.
      if (in_alternatives(lemma, kLemmasAfterPod)) continue;
      if (!in_list(kBulgarian, s(pw) + s(w))) continue;
    }
    if (same_word(pw, "по"_cp) && in_alternatives(w, kBeAfterPo)) continue;
    if (same_word(pw, "освен"_cp) && in_alternatives(w, kAfterOsven)) continue;
    if (same_word(pw, "против"_cp) && in_alternatives(lemma, kLemmasAfterProtiv)) continue;
    if (p.size() >= 4 && same_word(w, "може"_cp) && same_word(p.word(i + 1), "би"_cp) &&
        blank_only(p.separator(i + 1)))
      continue;
    section.line(s(pw) + ' ' + s(w), kNoSuggestions, -1, c::kReported, gl_col_nosug);
    mark_words(p, i - 1, i);
  }
}

void da_before_non_verb(PunctuationPass& p) {
  if (!load_bg()) return;
  FindingSection section(p, u"да пред неглагол (обикновено е грешка)");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view w = p.word(i), pw = p.word(i - 1);
    if (w.empty() || !blank_only(p.separator(i)) || capital(w)) continue;
    const bool negated =
        i >= 2 && blank_only(p.separator(i - 1)) && same_word(p.word(i - 2), "да"_cp) && same_word(pw, "не"_cp);
    if (!negated && !same_word(pw, "да"_cp)) continue;
    if (in_alternatives(w, kAfterDa) || !non_verb_after_da(p, i)) continue;
    const bool i_word = same_word(w, "и"_cp);
    if (i_word && i + 1 < p.size() && blank_only(p.separator(i + 1)) && same_word(p.word(i + 1), "не"_cp))
      continue;  // "да и не"
    std::string tail;
    if (negated)
      tail = i_word ? join({" -> ", p.word(i - 2), " ", pw, " й"_cp}) : s(kNoSuggestions);
    else if (i_word)
      tail = join({" -> ", pw, " й"_cp});
    else
      tail = join({" -> ", pw, ", ", w, " | ", to_form(pw, "за"_cp), " ", w, " | ", to_form(pw, "до"_cp), " ", w,
                   " | ", to_form(pw, "на"_cp), " ", w, " | ", w});
    section.line(context(p, negated ? i - 2 : i - 1, i), tail);
    mark_words(p, i - 1, i);
  }
}

void verb_before_e(PunctuationPass& p) {
  if (!load_bg()) return;
  FindingSection section(p, u"глагол пред е (възможна грешка е -> c или пропусната затваряща запетая пред е)");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view w = p.word(i), pw = p.word(i - 1);
    if (!same_word(w, "е"_cp) || !blank_only(p.separator(i))) continue;
    // A capital verb counts only after a sentence end.
    const std::string_view before = p.separator(i - 1);
    const bool after_mark = std::any_of(before.begin(), before.end(), [](char ch) { return ch != ' ' && ch != ','; });
    if (capital(pw) && !after_mark) continue;
    if (in_alternatives(pw, kVerbsBeforeE) || !IsTypeVerbNotAdjOnly(cword(p, i - 1))) continue;
    section.line(join({pw, " ", w}),
                 join({" -> ", pw, " с | "_cp, pw, " в | "_cp, pw, " и | "_cp, pw, ", е"_cp}));
  }
}

void suspicious_expressions(PunctuationPass& p) {
  if (!load_bg()) return;
  FindingSection section(p, u"съмнителни изрази (обикновено е грешка)");
  const auto common = [&](long i) {
    const std::string_view w = p.word(i);
    if (w.empty() || capital(w)) return false;
    return !(blank_only(p.separator(i - 1)) && capital(p.word(i - 1)));
  };
  // A paragraph break ends every expression.
  const auto report = [&](long first, long i) {
    if (broken(p, first, i)) return;
    section.line(context(p, first, i), kNoSuggestions, -1, c::kReported, gl_col_nosug);
    mark_words(p, first, i);
  };
  // Conjunctions of the clitic patterns, found once for both passes.
  const std::string_view conjunctions = first_position(kConjunctionClitic);
  std::vector<long> starts;
  for (long i = p.from(); i < p.to() && i + 2 < p.size(); ++i)
    if (in_alternatives(p.word(i), conjunctions)) starts.push_back(i);
  for (long q : starts)
    if (common(q + 2) && matches(p, q, kConjunctionClitic, true) && known_non_verb(p, q + 2)) report(q, q + 2);
  p.next_loop();
  for (long r : starts)
    if (r + 3 < p.size() && common(r + 3) && matches(p, r, kConjunctionCliticParticle, true) &&
        known_non_verb(p, r + 3))
      report(r, r + 3);
  p.next_loop();
  std::unordered_map<std::string_view, bool> imperative;  // each distinct word looked up once
  for (long i = p.from(1); i < p.to(); ++i) {
    if (!common(i)) continue;
    auto [known, fresh] = imperative.try_emplace(p.word(i), false);
    if (fresh) known->second = in_list(kImperativeOnly, p, i);
    if (!known->second || !forbidden_imperative(&p.token(i))) continue;
    if (std::any_of(std::begin(kGodForbid), std::end(kGodForbid),
                    [&](std::string_view pattern) { return matches(p, i - 1, pattern); }))
      continue;
    report(i - 1, i);
  }
}

void adjacent_prepositions(PunctuationPass& p) {
  if (!load_bg()) return;
  FindingSection section(p, u"съседни предлози (обикновено е грешка)");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view w = p.word(i), pw = p.word(i - 1);
    // Not empty and in one run of words with the word before (a chain of
    // at least one).
    if (w.empty() || !blank_only(p.separator(i)) || capital(w)) continue;
    if (i >= 2 && blank_only(p.separator(i - 1)) && capital(pw)) continue;
    if (!in_list(kPrepositions, p, i - 1) || !in_list(kPrepositions, p, i)) continue;
    if (i >= 2 && matches(p, i - 2, kSomethingAgainst)) continue;
    if (good_preposition_pair(pw, w)) continue;
    section.line(s(pw) + ' ' + s(w), kNoSuggestions, -1, c::kReported, gl_col_nosug);
    mark_words(p, i - 1, i);
  }
}

void ne_before_definite_noun(PunctuationPass& p) {
  if (!load_bg()) return;
  FindingSection section(p, u"не пред членувано съществително (възможна грешка не -> на)");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view w = p.word(i), pw = p.word(i - 1);
    if (w.empty() || !same_word(pw, "не"_cp) || !blank_only(p.separator(i))) continue;
    AgreementInfo info;
    if (!GetNounInfo(&info, -1, cword(p, i)) || info.definite != 1 || has_verb_reading(cword(p, i))) continue;
    // "какви ли не ...", "а не ...".
    if (i >= 3 && blank_only(p.separator(i - 1)) && same_word(p.word(i - 2), "ли"_cp) &&
        same_word(p.word(i - 3), "какви"_cp) && blank_only(p.separator(i - 2)))
      continue;
    if (i >= 2 && blank_only(p.separator(i - 1)) && in_alternatives(p.word(i - 2), kButBeforeNe)) continue;
    // «не ..., а ...» in one sentence.
    bool contrast = false;
    for (long j = i + 1; j < p.last(); ++j) {
      p.reads(j);
      const std::string_view sep = p.separator(j);
      if (!std::all_of(sep.begin(), sep.end(), [](char ch) {
            return ch == ' ' || ch == ',' || ch == '(' || ch == ')' || ch == '_' || ch == '\r';
          }))
        break;
      if ((sep.starts_with(",") || sep.starts_with("),")) && (p.word(j) == "а"_cp || p.word(j) == "ами"_cp)) {
        contrast = true;
        break;
      }
    }
    if (contrast || capital(w)) continue;
    const char a = ascii_cyrillic_upper.has(pw[1]) ? "А"_cp[0] : "а"_cp[0];
    section.line(s(pw) + ' ' + s(w), " -> " + std::string{pw[0], a} + ' ' + s(w));
  }
}

}  // namespace wb::word_order
