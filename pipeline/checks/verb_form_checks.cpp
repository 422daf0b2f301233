// Grammar checks of verb forms: forms of съм (to be) next to a noun and a
// verb, "са" and its kin next to verb forms that do not agree with them,
// and past active participles in -лия that are mostly read otherwise.
#include "pipeline/checks/verb_form_checks.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/settings.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/queries_verb.h"
#include "pipeline/checks/check_words.h"
#include "spelling/bg_verdict.h"
#include "stress/stress_marks.h"
#include "text/cp1251.h"

namespace wb {

using namespace punct;

// ------------------------------------------------------------ data

// Lemmas of the first word of a noun-verb triple.
const std::string_view kBeLemmas[] = {"съм"_cp, "бъда"_cp, "ща"_cp, "бивам"_cp};

// Plural and past forms of съм and бивам that want a verb form of their
// own number after them ("били" is matched exactly, as a participle).
const std::string_view kSaForms[] = {
    "са"_cp, "бяха"_cp, "сме"_cp, "бяхме"_cp, "биват"_cp, "биваха"_cp, "бивахме"_cp, "бивахте"_cp,
};
// The same with "сте", for the forms after a verb.
const std::string_view kSaFormsAfterVerb[] = {
    "са"_cp,    "бяха"_cp,   "сме"_cp,     "сте"_cp,     "бяхме"_cp,
    "биват"_cp, "биваха"_cp, "бивахме"_cp, "бивахте"_cp,
};

// Participle form indexes of a verb, which may follow a form of съм.
constexpr int kParticipleSlots[] = {45, 46, 54, 55, 36, 27, 28};

// Fixed phrases around the triples and pairs (patterns: alternatives with
// "|", words with blanks).
constexpr std::string_view kMotherBore = "майка родила|раждала"_cp;
constexpr std::string_view kGodKnows = "бог|господ|дявол знае"_cp;
constexpr std::string_view kMiracle = "би чудо видяло"_cp;
constexpr std::string_view kMaybe = "може би"_cp;
constexpr std::string_view kDaShte = "да|ще"_cp;
constexpr std::string_view kBiliSa = "били са|сте|сме"_cp;
constexpr std::string_view kBeenParticiple = "са|сте|сме|бяха|бяхме|биха|бихме|бихте били"_cp;
constexpr std::string_view kVerbsBeforeSa[] = {"значи"_cp, "полята"_cp, "изглежда"_cp};
constexpr std::string_view kAllInAll = "общо взето"_cp;
constexpr std::string_view kJustLook = "току виж"_cp;
constexpr std::string_view kOldYou = "вий сте"_cp;

// Words in -лия that are adjectives, nouns or names rather than past
// active participles.
constexpr std::string_view kSuffix21Exceptions[] = {
    "милия|смелия|катастрофиралия|коленичилия|гнилия|последвалия|зрелия|образувалия|врелия|умелия|"
    "разбунтувалия|ерозиралия|състоялия|работилия|заинтересувалия|корабокруширалия"_cp,
    "сънувалия|фалиралия|банкрутиралия|дезертиралия|патилия|еректиралия|живелия|акостиралия|"
    "изплувалия|висналия|задържалия|повярвалия|пенсиониралия|управлявалия|разприказвалия"_cp,
    "действалия|задействалия|рикоширалия|авариралия|ферментиралия|гостувалия|издържалия|секналия|"
    "блокиралия|нападалия|съществувалия|дебютиралия|екналия|деградиралия|валелия"_cp,
    "горелия|кристализиралия|експлодиралия|материализиралия|дематериализиралия|корозиралия|"
    "отпътувалия|класиралия|разговарялия|лепналия|докладвалия|измъчвалия|заприказвалия"_cp,
    "отплувалия|мутиралия|дегенериралия|разлудувалия|звучалия|възползвалия|изхвърчалия|колабиралия|"
    "окупиралия|дефектиралия|разбушувалия|лежалия"_cp,
    "еволюиралия|склерозиралия|регресиралия|абдикиралия|емигриралия|изплавалия|обядвалия|"
    "заинтригувалия|стрелялия|отплавалия|паркиралия|предшествалия|трупалия"_cp,
    "бушувалия|хипертрофиралия|отсъствалия|възтържествувалия|реагиралия|атрофиралия|служилия|"
    "дремалия|капитулиралия|търтилия"_cp,
    "Тесалия|Юлия|Емилия|Корнелия|Аурелия|Цецилия|Амалия|Отилия|Наталия|Офелия|Корделия|Евлалия"_cp,
};

namespace {

namespace c = colour;

constexpr char16_t kNounVerbHeading[] =
    u"потенциално грешно \"е\" или липсваща запетая пред обособ. част, започваща с причастие/дееприч.";
constexpr char16_t kSaHeading[] = u"потенциално несъгласувани форми на съм (са/бяха/били и пр.)";
constexpr char16_t kSa2Heading[] =
    u"потенциално грешно \"са\" или липсваща запетая в края на вмъкнато да-изречение, подчин. изреч. "
    u"или обособ. част";
constexpr char16_t kSuffix21Heading[] = u"рискови мин.св.деят.прич.";
constexpr std::string_view kNoSuggestions = " -> no suggestions";
constexpr c::Colour kUnclear = 0x5C5C5C;  // words of unclear class
constexpr size_t kWordCopy = 128;

std::string s(std::string_view v) { return std::string(v); }

// Slot 21 of every verb type ends in -лия: words without it are passed
// over before any look-up.
bool ends_like_slot21(std::string_view w) {
  constexpr std::string_view ending = "лия"_cp;
  return w.size() > ending.size() && same_word(w.substr(w.size() - ending.size()), ending);
}

// Some analysis is a verb in one of the participle form indexes.
bool participle_reading(const char* form) {
  bool found = false;
  walk_analyses(form, [&](const Analysis& a) {
    found = ascii_verb[a.type] &&
            std::find(std::begin(kParticipleSlots), std::end(kParticipleSlots), a.suf) != std::end(kParticipleSlots);
    return found;
  });
  return found;
}

// A replacement word capitalised like the model word.
std::string like(std::string_view model, std::string_view word) {
  char text[kWordCopy] = {};
  const std::string m(model.substr(0, kWordCopy - 1));
  word = word.substr(0, kWordCopy - 1);
  std::copy(word.begin(), word.end(), text);
  capitalize_suggestion2(m.c_str(), text);
  return text;
}

// The light-red mark on the last letter of the first word when the next
// word stands on the next line (-1: none).
long break_mark(const PunctuationPass& p, long first) {
  return begins_with_break(p.separator(first + 1)) ? long(p.word(first).size()) - 1 : -1;
}

bool lemma_of_be(const char* form) {
  char lemma[kWordCopy];
  if (GetBgLemma(form, -1, lemma) == -1) return false;
  return one_of(std::string_view(lemma), kBeLemmas);
}

}  // namespace

// ------------------------------------------------------------ the checks

void PUNC_sum_plus_noun_verb(PunctuationPass& p) {
  if (!load_bg()) return;
  FindingSection section(p, kNounVerbHeading);
  // What each distinct word can be: a form of the four verbs, a noun only,
  // a verb only; each asked once a word, when first needed, of the bytes
  // of the word's first token.
  enum : uint8_t { kBe = 1, kNoun = 2, kVerb = 4 };
  struct Kind {
    const char* stored = nullptr;
    uint8_t asked = 0, is = 0;
  };
  std::unordered_map<std::string_view, Kind> seen;
  const auto is = [&](long i, uint8_t fact) {
    Kind& k = seen.try_emplace(p.word(i), Kind{cword(p, i)}).first->second;
    if (!(k.asked & fact)) {
      k.asked |= fact;
      const bool yes = fact == kBe     ? lemma_of_be(k.stored)
                       : fact == kNoun ? IsOnlyAsciiType(k.stored, ascii_noun) != 0
                                       : IsTypeVerbOnly(k.stored) != 0;
      if (yes) k.is |= fact;
    }
    return (k.is & fact) != 0;
  };
  for (long i = p.from(); i < p.to() && i + 2 < p.size(); ++i) {
    const std::string_view pw = p.word(i), q = p.word(i + 1), r = p.word(i + 2);
    if (q.empty() || !blank_only(p.separator(i + 1)) || !blank_only(p.separator(i + 2))) continue;
    if (capital(q) || capital(r) || same_word(q, "нещо"_cp) || pw == "Били"_cp) continue;
    if (!is(i + 2, kVerb) || !is(i + 1, kNoun) || !is(i, kBe)) continue;
    if (i > 0 && (matches(p, i - 1, kDaShte, true) || matches(p, i - 1, kMaybe, true))) continue;
    if (matches(p, i + 1, kMotherBore) || matches(p, i + 1, kGodKnows) || matches(p, i, kMiracle) ||
        matches(p, i + 2, kMaybe))
      continue;
    const std::string fault = s(pw) + ' ' + s(q) + ' ' + s(r);
    std::string tail;
    if (same_word(pw, "е"_cp))
      tail = " -> " + like(pw, "с"_cp) + ' ' + s(q) + ' ' + s(r) + " | " + fault.substr(0, pw.size() + 1 + q.size()) +
             ", " + s(r);
    else
      tail = " -> " + s(pw) + ' ' + s(q) + ", " + s(r);
    section.line(fault, tail, break_mark(p, i));
  }
}

void PUNC_sa(PunctuationPass& p) {
  if (!load_bg()) return;
  FindingSection section(p, kSaHeading);
  for (long i = p.from(); i < p.to() && i + 1 < p.size(); ++i) {
    const std::string_view pw = p.word(i), q = p.word(i + 1);
    if (q.empty() || !(one_of(pw, kSaForms) || pw == "били"_cp)) continue;
    if (!blank_only(p.separator(i + 1)) || capital(q)) continue;
    if (!IsTypeVerbOnly(cword(p, i + 1)) || participle_reading(cword(p, i + 1))) continue;
    if (matches(p, i + 1, kMaybe) || matches(p, i, kBiliSa)) continue;
    std::string tail = " -> ";
    if (same_word(pw, "са"_cp)) {
      for (std::string_view w : {"се"_cp, "си"_cp, "да"_cp, "с"_cp}) tail += like(pw, w) + ' ' + s(q) + " | ";
      tail += s(pw) + ", " + s(q);
    } else {
      tail = kNoSuggestions;
    }
    section.line(s(pw) + ' ' + s(q), tail, break_mark(p, i));
  }
}

void PUNC_sa2(PunctuationPass& p) {
  if (!load_bg()) return;
  FindingSection section(p, kSa2Heading);
  for (long i = p.from(); i < p.to() && i + 1 < p.size(); ++i) {
    const std::string_view pw = p.word(i), q = p.word(i + 1);
    if (q.empty() || !(one_of(q, kSaFormsAfterVerb) || q == "били"_cp)) continue;
    if (!blank_only(p.separator(i + 1)) || capital(pw) || one_of(pw, kVerbsBeforeSa)) continue;
    if (!IsTypeVerbOnly(cword(p, i)) || participle_reading(cword(p, i))) continue;
    if (matches(p, i, kBeenParticiple)) continue;
    if (i > 0 && (matches(p, i - 1, kAllInAll, true) || matches(p, i - 1, kJustLook, true))) continue;
    std::string tail = " -> ";
    if (same_word(q, "са"_cp)) {
      for (std::string_view w : {"се"_cp, "си"_cp, "да"_cp, "с"_cp}) tail += s(pw) + ' ' + like(q, w) + " | ";
      tail += s(pw) + ", " + s(q);
    } else if (matches(p, i, kOldYou)) {
      tail += like(pw, "вие"_cp) + ' ' + s(q);
    } else {
      tail += s(pw) + ", " + s(q);
    }
    section.line(s(pw) + ' ' + s(q), tail, break_mark(p, i));
  }
}

void PUNC_suffix21(PunctuationPass& p) {
  if (!load_bg()) return;
  // The verdict is read without stress and with suggestions for known
  // words; both settings are put back however the check ends.
  struct Saved {
    decltype(gl_STRESS_MODE) stress = gl_STRESS_MODE;
    decltype(gl_ALLWAYS_SUGGEST) suggest = gl_ALLWAYS_SUGGEST;
    ~Saved() {
      gl_STRESS_MODE = stress;
      gl_ALLWAYS_SUGGEST = suggest;
    }
  } saved;
  gl_STRESS_MODE = 0;
  gl_ALLWAYS_SUGGEST = 1;
  FindingSection section(p, kSuffix21Heading);
  for (long i = 0; i < p.size(); ++i) {
    const std::string_view w = p.word(i);
    if (!ends_like_slot21(w) || !TypeVerbSUF_ID(cword(p, i), 21) || TypeHasAscii(cword(p, i), ascii_verb_az) == -1) continue;
    if (std::any_of(std::begin(kSuffix21Exceptions), std::end(kSuffix21Exceptions),
                    [&](std::string_view list) { return in_alternatives(w, list); }))
      continue;
    glSug[0] = '\0';
    COLORREF verdict = 0;
    uint8_t known = 0;
    get_lensug(cword(p, i), glSug, 1, &verdict, nullptr, &known, nullptr, nullptr, nullptr);
    const std::string_view text(glSug);
    std::string tail;
    if (known)
      tail = " -> " + s(w);
    else if (text.empty() || text.starts_with(" -> no sug"))
      tail = kNoSuggestions;
    else
      tail = text;
    if (IsOnlyAsciiType(cword(p, i), ascii_verb_az))
      section.line(w, tail);
    else
      section.line(w, tail, -1, kUnclear, kUnclear);
  }
}

}  // namespace wb
