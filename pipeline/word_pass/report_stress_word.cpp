// The word pass in stress mode: a Bulgarian word is coloured by what is
// known about its stress instead of being spell-checked.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/text_sentence.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_compare.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/queries_verb.h"
#include "pipeline/word_pass/report_internal.h"
#include "stress/inflected_stress.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/verb_stress.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb {

namespace report_detail {

namespace c = colour;

namespace {

using Words = std::initializer_list<std::string_view>;

using cp1251::one_of;

// Homograph spellings whose marks are underlined (duplicates as listed).
constexpr std::string_view gl_fixed_last_phase[] = {
    "пропуска"_cp, "злоупотреби"_cp, "пролива"_cp, "скърби"_cp, "породи"_cp, "лъжа"_cp,
    "канела"_cp, "храните"_cp, "бода"_cp, "боят"_cp, "броят"_cp, "споделя"_cp, "роят"_cp,
    "залежи"_cp, "заеми"_cp, "изроди"_cp, "побоя"_cp, "побоят"_cp, "съюзи"_cp, "съюзите"_cp,
    "съпротиви"_cp, "простуди"_cp, "простудите"_cp, "прояви"_cp, "проявите"_cp, "пазари"_cp,
    "пазарите"_cp, "спомена"_cp, "укори"_cp, "укорите"_cp, "разходи"_cp, "разходите"_cp,
    "крила"_cp, "запаси"_cp, "засади"_cp, "горещи"_cp, "горещите"_cp, "пробива"_cp,
    "натиска"_cp, "подгъва"_cp, "обира"_cp, "навика"_cp, "зида"_cp, "съблазни"_cp,
    "наслади"_cp, "обрива"_cp, "покривала"_cp, "покривало"_cp, "спирала"_cp, "трупа"_cp,
    "примеси"_cp, "катерите"_cp, "допира"_cp, "заема"_cp, "строя"_cp, "бода"_cp, "кахъри"_cp,
    "кахърите"_cp, "прилепи"_cp, "прилепите"_cp, "скъпи"_cp, "скъпите"_cp, "диви"_cp,
    "дивите"_cp, "огради"_cp, "корени"_cp, "весели"_cp, "твърдите"_cp, "разпра"_cp,
    "огледала"_cp, "огледало"_cp, "плашила"_cp, "плашило"_cp, "стаи"_cp, "ударите"_cp,
    "загубите"_cp, "промените"_cp, "премени"_cp, "премените"_cp, "накити"_cp, "накитите"_cp,
    "разписка"_cp, "стрелка"_cp, "залети"_cp, "залетите"_cp, "презаписа"_cp, "окопа"_cp,
    "ската"_cp, "изходи"_cp, "отделите"_cp, "договори"_cp, "договорите"_cp, "свети"_cp,
    "пеша"_cp, "записа"_cp, "разпита"_cp, "подписа"_cp, "обсади"_cp, "основа"_cp, "победи"_cp,
    "покрива"_cp, "наема"_cp, "уреди"_cp, "проби"_cp, "рани"_cp, "провали"_cp, "ужаси"_cp,
    "причини"_cp, "мига"_cp, "отпуска"_cp, "подгъва"_cp};
    
    // Sorted once, on first use, by the same case-blind comparison that the search uses;
    // binary_search is valid only while the two agree. Duplicates in the list do no harm.
    const std::vector<std::string>& fixed_last_phase() {
    static const std::vector<std::string> table = [] {
    std::vector<std::string> t(std::begin(gl_fixed_last_phase), std::end(gl_fixed_last_phase));
    std::sort(t.begin(), t.end(), [](const std::string& a, const std::string& b) {
    return cp1251::icmp(a, b) < 0;
    });
    return t;
    }();
    return table;
    }
    
    bool in_fixed_last_phase(const std::string& w) {
    const auto& t = fixed_last_phase();
    return std::binary_search(t.begin(), t.end(), w, [](const std::string& a, const std::string& b) {
    return cp1251::icmp(a, b) < 0;
    });
    }
    
    // min_len is the least length of the whole word, not of the ending: with "ят" and 4 the bare
    // ending is refused. The second length test keeps the subtraction below from wrapping round.
    bool ends_with_i(const std::string& w, std::string_view end, size_t min_len) {
    return w.size() >= min_len && w.size() >= end.size() &&
    cp1251::icmp(std::string_view(w).substr(w.size() - end.size()), end) == 0;
    }
    
    // The word needs its stress checked.
    bool needs_check(const std::string& w) {
    // A word counts as marked when it carries a grave mark or is in the fixed drop-stress set;
    // stress_word makes the same test again to choose its branch.
    const bool mark = w.find('`') != std::string::npos || is_in_fixed_drop_stress(w.c_str()) == 1;
    const bool bulk_or_manual = in_b(row::b_S3_bulk, w.c_str()) || in_b(row::b_S3_manual, w.c_str());
    bool undecidable = false;
    // The costly lookup is made only when nothing else has settled the question and the word ends
    // in one of these four endings.
    if (!mark && !bulk_or_manual &&
    (ends_with_i(w, "ят"_cp, 4) || ends_with_i(w, "ат"_cp, 3) || ends_with_i(w, "я"_cp, 1) ||
    ends_with_i(w, "а"_cp, 1))) {
    char form[512] = "";
    get_stress_from_nonlemma(w.c_str(), form);
    // The ending is undecidable when a marked form was found and reduction answers -1 for it. A
    // form without a mark leaves the flag off.
    if (std::strchr(form, '`')) undecidable = reduction("", "", form, sizeof form) == -1;
    }
    if (!mark && !undecidable && !bulk_or_manual) return false;
    // The skip list overrules all the reasons above, a written mark included, with "досаден" as
    // its one exception.
    return !(in_b(row::b_S3_skip, w.c_str()) && cp1251::icmp(w, "досаден"_cp) != 0);
    }
    
    const TextToken* current_token(const TextRun& run) {
    if (!run.table || !run.table->exists()) return nullptr;
    const TextToken* end = run.table->end();
    const TextToken* first = run.table->first();
    // The last token must be the word now being handled; its offset proves that. Otherwise null is
    // returned, and stress_word then leaves out the context step.
    if (end <= first || end[-1].offset != run.step.offset) return nullptr;
    return end - 1;
    }
    
    // An imperative at the start of a clause.
    bool imperative_at_clause_start(const TextRun& run, const TextToken* t, const std::string& w) {
    const std::string_view sep = run.step.separator;
    const TextToken* first = run.table ? run.table->first() : nullptr;
    // The step back is taken only while it stays inside the table, so the first words of a text
    // have a null prev or prev2.
    const TextToken* prev = t && first && t - 1 >= first ? t - 1 : nullptr;
    const TextToken* prev2 = prev && prev - 1 >= first ? prev - 1 : nullptr;
    // A token's separator is the text before it, so a sentence end there means that the token
    // opens a sentence.
    auto starts = [](const TextToken* x) { return x && IsEndOfSentence(x->separator) == 1; };
    // Three ways to stand at the start: directly after a sentence end, after one opening word from
    // the first list, or after an opening word and "се" or "си". In "веднага се спрете" at the
    // start of a sentence, prev2 is "веднага" and prev is "се".
    bool tested = IsEndOfSentence(std::string(sep).c_str()) == 1;
    tested = tested || (starts(prev) && one_of(prev->word, {"веднага"_cp, "незабавно"_cp, "непременно"_cp,
    "сега"_cp, "после"_cp, "бързо"_cp, "тогава"_cp,
    "вие"_cp, "хайде"_cp, "затова"_cp, "затуй"_cp}));
    tested = tested || (starts(prev2) && prev && one_of(prev->word, {"се"_cp, "си"_cp}) &&
    one_of(prev2->word, {"веднага"_cp, "незабавно"_cp, "непременно"_cp, "сега"_cp,
    "после"_cp, "бързо"_cp, "тогава"_cp, "вие"_cp}));
    if (!tested) return false;
    // Compared exactly, so the capital is required, and accepted without asking the imperative
    // list.
    if (w == "Прости"_cp) return true;
    const bool shape = (w.size() >= 4 && ends_with_i(w, "ете"_cp, 4)) ||
    one_of(w, {"отбележи"_cp, "забележи"_cp});
    // The ending alone is not enough: the imperative list must have the word. "плачете" is refused
    // only as the second word of a sentence; directly after a sentence end it can pass.
    return shape && in_b(row::b_str_verb_imperative, w.c_str()) &&
    !one_of(w, {"лъжете"_cp, "сучете"_cp}) &&
    !(starts(prev) && cp1251::icmp(w, "плачете"_cp) == 0);
    }
    
    // The word may be an imperative.
    bool possible_imperative(const TextRun& run, const std::string& w) {
    // Inside a quotation or direct speech no word is taken as a possible imperative, whatever the
    // lists say.
    if (run.states.quote || run.states.direct_speech) return false;
    const WordPair* imp = find_in_b(row::b_str_verb_imperative, w.c_str());
    bool on = imp || in_b(row::b_str_verb_nonimperative_nonverb, w.c_str());
    // When the imperative's own form is already the preferred stress, the list entry no longer
    // counts; the word can then still pass through the short list below.
    if (imp && imp->value && is_preferred_stress(imp->value) == 1) on = false;
    if (!on) return one_of(w, {"отстъпи"_cp, "направи"_cp, "говори"_cp, "хвали"_cp, "усети"_cp, "предусети"_cp});
    static const Words kOff = {
    "води"_cp, "души"_cp, "свети"_cp, "куми"_cp, "кърми"_cp, "храни"_cp, "пили"_cp, "приеми"_cp,
    "бучи"_cp, "влети"_cp, "вледени"_cp, "долети"_cp, "дореши"_cp, "забучи"_cp, "завари"_cp,
    "завири"_cp, "зависи"_cp, "задуши"_cp, "залети"_cp, "засени"_cp, "избучи"_cp, "извърви"_cp,
    "изклини"_cp, "изпили"_cp, "изреши"_cp, "навърви"_cp, "надвиси"_cp, "нажали"_cp, "насвари"_cp,
    "облети"_cp, "ограждани"_cp, "опечали"_cp, "определи"_cp, "осени"_cp, "осмели"_cp, "отболи"_cp,
    "отлети"_cp, "отсени"_cp, "повесели"_cp, "подели"_cp, "поизлети"_cp, "поосмели"_cp,
    "попревари"_cp, "попрелети"_cp, "посвети"_cp, "посети"_cp, "приболи"_cp, "прилети"_cp,
    "развърви"_cp, "разпредели"_cp, "разреши"_cp, "реши"_cp, "свари"_cp, "смили"_cp, "увесели"_cp,
    "умили"_cp};
    // These exceptions apply to words that came in through the two lists; the six words above have
    // already returned.
    return !one_of(w, kOff);
    }
    
    // stress_word colours these words like those of b_S3_problem, whether or not that list has
    // them.
    const Words kRuleF = {
    "не"_cp, "да"_cp, "ще"_cp, "или"_cp, "ами"_cp, "вървя"_cp, "скъпя"_cp, "лежа"_cp, "дължа"_cp,
    "държа"_cp, "мълча"_cp, "стоя"_cp, "твърдя"_cp, "седя"_cp, "бдя"_cp, "вися"_cp, "звъня"_cp,
    "позвъня"_cp, "търпя"_cp, "простя"_cp, "летя"_cp, "пълзя"_cp, "горя"_cp, "крещя"_cp, "въртя"_cp,
    "ламтя"_cp, "кипя"_cp, "шептя"_cp, "опростя"_cp, "обогатя"_cp, "тежа"_cp, "принадлежа"_cp,
    "търча"_cp, "гълча"_cp, "хвърча"_cp, "муча"_cp, "ора"_cp, "цвърча"_cp, "звуча"_cp, "допра"_cp,
    "леса"_cp, "врата"_cp, "рода"_cp, "отърва"_cp, "плата"_cp, "крака"_cp, "мита"_cp, "лика"_cp,
    "зова"_cp, "рида"_cp, "изтърва"_cp, "споменат"_cp, "пасат"_cp, "димят"_cp, "прокълна"_cp,
    "редя"_cp, "цъфтя"_cp};
    // Problem words whose stressed letter gets no colour of its own. Five of them are also in
    // kRuleF; the others matter when b_S3_problem has them.
    const Words kNoMarksF = {"те"_cp, "ти"_cp, "край"_cp, "не"_cp, "да"_cp, "ще"_cp,
    "или"_cp, "ами"_cp, "о"_cp, "без"_cp};
    
    // ------------------------------------------------------------ context step
    
    struct Context {
    // How many words before the current one are joined to it without a break. It stays 0 when the
    // nearest gap is no plain link, even though w may be filled.
    int count = 0;
    // The index is the distance back from the current word; an entry is null when the text has no
    // word that far back.
    const TextToken* w[5] = {};     // w[1] .. w[4]: the words before
    // -1 means that the context gives no stress to show. A value of 0 or more for the word itself
    // also makes stress_word leave out its own colouring.
    int position[3] = {-1, -1, -1};  // context stress offset of w2, w1, the word
    // The form from the context is the same as the word's preferred stress; it decides which
    // letter colour colour_context uses.
    bool agrees[3] = {};
};
enum { kW2 = 0, kW1 = 1, kWord = 2 };

std::string key_word(const char* w) {
  // The cut at 39 bytes comes before the marks are removed, so a long marked word gives a key part
  // shorter than 39.
  std::string s = std::string(w).substr(0, 39);
  s.erase(std::remove_if(s.begin(), s.end(), [](char ch) { return ch == '`' || ch == '\''; }), s.end());
  return s;
}

bool plain_link(const char* sep) {
  // The first two tests want exactly one blank or one no-break space, so two blanks or a comma and
  // a blank break the link. The last three accept a separator that contains the given signs.
  return std::strcmp(sep, " ") == 0 || std::strcmp(sep, "\xA0") == 0 || std::strstr(sep, ",- ") ||
         std::strstr(sep, ",/") || std::strstr(sep, ",+");
}

// The offset of the stressed vowel in the unmarked form (the grave mark
// stands before it).
int grave_offset(const char* form) {
  // With "г`ора" the mark is at 1, and 1 is also where "о" stands in "гора", so the result can be
  // used directly on the unmarked word in the text.
  const char* g = std::strchr(form, '`');
  return g ? int(g - form) : -1;
}

bool marked(const char* w) { return std::strchr(w, '`') || std::strchr(w, '\''); }

bool participle(const Context& cx, int k) {
  return cx.count >= k && cx.w[k] && TypeVerb_PRICH(cx.w[k]->word) == 1;
}

bool plural_adjective(const char* word, bool articled) {
  // When po_nai gives nothing back, the word itself is tested.
  const char* bare = po_nai(word);
  if (!bare) bare = word;
  for (int type : {163, 167, 168}) {
    AgreementInfo info;
    // For these three types the suffix number has to match exactly: 8 for the articled form, 0 for
    // the bare one.
    if (TypeHas(bare, type) == 1 && GetAdjInfo(&info, type, bare) > 0 && info.suf == (articled ? 8 : 0))
      return true;
  }
  if (TypeHasAscii(bare, ascii_adj) == -1 || TypeHas(bare, 190) == 1) return false;
  AgreementInfo info;
  // Asking for the articled form requires a definite plural, but asking for the bare form accepts
  // a definite one as well.
  return GetAdjInfo(&info, -1, bare) > 0 && info.plural && (!articled || info.definite);
}

const Words kClitics = {"ми"_cp, "ти"_cp, "т'и"_cp, "й"_cp, "и`"_cp, "му"_cp, "ни"_cp,
                        "н'и"_cp, "ви"_cp, "в'и"_cp, "им"_cp, "си"_cp, "се"_cp};
const Words kCliticsNoSe = {"ми"_cp, "ти"_cp, "т'и"_cp, "й"_cp, "и`"_cp, "му"_cp,
                            "ни"_cp, "н'и"_cp, "ви"_cp, "в'и"_cp, "им"_cp, "си"_cp};
const Words kDeterminers = {"всичките"_cp, "някакви"_cp, "някои"_cp, "онези"_cp, "ония"_cp,
                            "тези"_cp, "тез"_cp, "тия"_cp, "няколкото"_cp};

// C3 (far = 3) and C4 (far = 4).
bool clitic_after_plural(const Context& cx, int far) {
  // Looks at the word far places back and the one after it, so both must lie in the joined run. A
  // plural adjective with article may be followed by "се", a determiner may not.
  if (cx.count < far) return false;
  const char* a = cx.w[far]->word;
  const char* b = cx.w[far - 1]->word;
  return (plural_adjective(a, true) && one_of(b, kClitics)) ||
         (one_of(a, kDeterminers) && one_of(b, kCliticsNoSe));
}

// True keeps context_step from trying the three-word key for "били". The pattern is a participle,
// possibly "сте" or "са", then "се били" and one of the words below.
bool exception_a(const Context& cx, const std::string& word) {
  if (std::strcmp(cx.w[1]->word, "били"_cp.data()) != 0 || cx.count < 2 ||
      std::strcmp(cx.w[2]->word, "се"_cp.data()) != 0)
    return false;
  if (!one_of(word, {"с"_cp, "със"_cp, "срещу"_cp, "в"_cp, "от"_cp, "под"_cp, "пред"_cp, "заради"_cp,
                     "през"_cp, "след"_cp, "само"_cp, "помежду"_cp, "при"_cp, "като"_cp, "против"_cp,
                     "те"_cp, "редом"_cp, "тук"_cp, "тогава"_cp, "едни"_cp, "цял"_cp, "някъде"_cp,
                     "докрай"_cp, "край"_cp, "един"_cp, "не"_cp}))
    return false;
  // Without the auxiliary the participle is three words back; with "сте" or "са" in that place it
  // is four back.
  return participle(cx, 3) ||
         (participle(cx, 4) && cx.w[3] && one_of(cx.w[3]->word, {"сте"_cp, "са"_cp}));
}

bool exception_b(const Context& cx) {
  // The run must reach three words back even for the capitalised "Мини", which otherwise needs no
  // further support.
  if (cp1251::icmp(cx.w[2]->word, "мини"_cp) != 0 || cx.count < 3) return false;
  return std::strcmp(cx.w[2]->word, "Мини"_cp.data()) == 0 || plural_adjective(cx.w[3]->word, false) ||
         clitic_after_plural(cx, 4);
}

// True keeps the two-word key for the current word from being tried. Each word named here has its
// own conditions and, apart from "спомена", returns their result at once.
bool exception_c(const Context& cx, const std::string& word, const std::string& next) {
  const char* w1 = cx.w[1]->word;
  const bool w2 = cx.count >= 2 && cx.w[2];
  if (cp1251::icmp(word, "заеми"_cp) == 0) return cp1251::icmp(w1, "се"_cp) == 0 && participle(cx, 2);
  if (cp1251::icmp(word, "лъжа"_cp) == 0)
    return one_of(w1, {"се"_cp, "те"_cp, "т'е"_cp, "го"_cp, "я"_cp, "'я"_cp, "ги"_cp, "ви"_cp}) &&
           participle(cx, 2) && !(w2 && cp1251::icmp(cx.w[2]->word, "дали"_cp) == 0);
  // Needs a form of "правя" before and a noun after; next is empty when no plain word follows, and
  // then the exception does not hold.
  if (cp1251::icmp(word, "бели"_cp) == 0)
    return !next.empty() &&
           one_of(w1, {"прави"_cp, "правеше"_cp, "правиш"_cp, "правя"_cp, "правеха"_cp, "правех"_cp,
                       "правил"_cp, "правят"_cp, "правим"_cp, "правите"_cp, "правели"_cp, "правете"_cp,
                       "правила"_cp, "правела"_cp, "правили"_cp, "правило"_cp, "правел"_cp,
                       "правейки"_cp, "правехме"_cp}) &&
           TypeHasAscii(next.c_str(), ascii_noun) != -1;
  if (cp1251::icmp(word, "стоя"_cp) == 0)
    return word != "стоя"_cp && cp1251::icmp(w1, "ако"_cp) == 0;
  if (cp1251::icmp(word, "спомена"_cp) == 0) {
    // Each kind of word before "спомена" needs its own support one word further back: "също"
    // before "като", a verb before "ли", and a listed noun or a pure verb before a pronoun.
    if (cp1251::icmp(w1, "като"_cp) == 0) return w2 && cp1251::icmp(cx.w[2]->word, "също"_cp) == 0;
    if (cp1251::icmp(w1, "ли"_cp) == 0)
      return w2 && TypeHasAscii(cx.w[2]->word, ascii_verb) != -1 &&
             !one_of(cx.w[2]->word, {"ви"_cp, "ми"_cp});
    if (one_of(w1, {"ми"_cp, "му"_cp, "й"_cp, "и`"_cp, "ти"_cp, "т`и"_cp, "ни"_cp, "н`и"_cp, "н'и"_cp,
                    "ви"_cp}))
      return w2 && (one_of(cx.w[2]->word,
                           {"паметта"_cp, "съзнанието"_cp, "душата"_cp, "сърцето"_cp, "мислите"_cp,
                            "ума"_cp, "ум`а"_cp, "главата"_cp, "въображението"_cp, "гърдите"_cp,
                            "тялото"_cp, "подсъзнанието"_cp, "мисълта"_cp, "мозъка"_cp, "очите"_cp}) ||
                    (IsOnlyAsciiType(cx.w[2]->word, ascii_verb) == 1 &&
                     cp1251::icmp(cx.w[2]->word, "спомням"_cp) != 0));
  }
  return false;
}

// The counterpart of exception_c for the word before: true keeps the two-word key that would give
// w1 its stress from being tried.
bool exception_d(const Context& cx, const std::string& word) {
  const char* w1 = cx.w[1]->word;
  const bool w2 = cx.count >= 2 && cx.w[2];
  if (cp1251::icmp(w1, "клони"_cp) == 0) return cp1251::icmp(word, "към"_cp) == 0 && participle(cx, 2);
  if (cp1251::icmp(w1, "мини"_cp) == 0)
    return cx.count >= 3 && (std::strcmp(w1, "Мини"_cp.data()) == 0 ||
                             plural_adjective(cx.w[2]->word, false) || clitic_after_plural(cx, 3));
  if (cp1251::icmp(w1, "спомена"_cp) == 0)
    return cp1251::icmp(word, "от"_cp) == 0 && w2 && one_of(cx.w[2]->word, {"не"_cp, "н'е"_cp});
  return false;
}

// Looks a key up; true when it is listed (the search ends).
bool try_key(Context& cx, int digit, std::initializer_list<const char*> words, int slot,
             const char* concerned) {
  // The digit tells which word of the key the stress is for, counted from 1. Digit 2 with the
  // words a, b and c gives "2_a_b_c", which concerns b.
  std::string key(1, char('0' + digit));
  for (const char* w : words) key += "_" + key_word(w);
  const WordPair* e = find_in_b(row::b_str_concat_NO, key.c_str());
  if (!e) return false;
  const char* v = e->value;
  // One "@" before a marked form only compares it with the preferred stress; two also store its
  // offset and so switch the colouring on. "@@г`ора" stores 1. An entry with another value changes
  // nothing but still ends the search.
  if (v && v[0] == '@' && std::strchr(v, '`')) {
    const bool two = v[1] == '@';
    const char* form = v + (two ? 2 : 1);
    char preferred[512] = "";
    get_preferred_stress(concerned, preferred);
    cx.agrees[slot] = cp1251::icmp(preferred, form) == 0;
    if (two) cx.position[slot] = grave_offset(form);
  }
  return true;
}

void context_step(const TextRun& run, const TextToken* t, const std::string& word, Context& cx) {
  const TextToken* first = run.table->first();
  for (int k = 1; k <= 4; ++k) cx.w[k] = t - k >= first ? t - k : nullptr;
  if (!cx.w[1] || !plain_link(t->separator)) return;
  cx.count = 1;
  // The gap between w[k+1] and w[k] is the separator of w[k]. The run grows while those gaps pass
  // white_only_plus and ends at the first other one, at four words at most.
  for (int k = 1; k <= 3 && cx.w[k + 1] && white_only_plus(cx.w[k]->separator); ++k) cx.count = k + 1;

  std::string next;
  {
    const std::string_view text = run.text;
    // Finds the word after the current one in the run's text; the leading blanks are taken off
    // because the step's offset counts them.
    size_t i = size_t(std::max<long>(0, long(run.step.offset) - run.leading_blanks)) + run.step.word.size();
    const size_t from = i;
    while (i < text.size() && i - from <= 15 && (ascii_space.has(text[i]) || ascii_nl.has(text[i]))) ++i;
    // Between 1 and 15 blanks or line ends are allowed. With none, as before a comma, or with 16
    // or more, next stays empty.
    if (i > from && i - from <= 15) {
      size_t e = i;
      while (e < text.size() && ascii_word.has(text[e]) && e - i < 39) ++e;
      next = std::string(text.substr(i, e - i));
      // A following word that carries a stress mark is not used as evidence.
      if (next.find('`') != std::string::npos || next.find('\'') != std::string::npos) next.clear();
    }
  }
  const char* w1 = cx.w[1]->word;
  const char* me = word.c_str();
  // Three-word keys go before two-word keys, and in both groups the current word goes before the
  // words ahead of it. The first listed key ends the step, so at most one slot is filled.
  if (cx.w[2] && plain_link(cx.w[1]->separator)) {
    const char* w2 = cx.w[2]->word;
    if (!marked(me) && try_key(cx, 3, {w2, w1, me}, kWord, me)) return;
    if (!marked(w1) && !exception_a(cx, word) && try_key(cx, 2, {w2, w1, me}, kW1, w1)) return;
    // The count is tested apart from the link above, because a gap such as ",/" can be a plain
    // link without being white space, and exception_b relies on w[2].
    if (cx.count >= 2 && !marked(w2) && !exception_b(cx) && try_key(cx, 1, {w2, w1, me}, kW2, w2))
      return;
  }
  if (!marked(me) && !exception_c(cx, word, next) && try_key(cx, 2, {w1, me}, kWord, me)) return;
  if (!marked(w1) && !exception_d(cx, word)) try_key(cx, 1, {w1, me}, kW1, w1);
}

void colour_context(const TextRun& run, const Context& cx) {
  // A context key can settle the stress of an earlier word, so words already passed may be
  // coloured again here.
  for (int slot : {kW2, kW1, kWord}) {
    if (cx.position[slot] < 0) continue;
    const TextToken* t = slot == kWord ? nullptr : cx.w[slot == kW1 ? 1 : 2];
    const char* w = t ? t->word : nullptr;
    std::string word = w ? std::string(w) : std::string(run.step.word);
    const long at = t ? t->offset : run.step.offset;
    const bool prefer = in_b(row::b_S3_prefer, word.c_str());
    // The problem list goes before the prefer list, and that before the manual list; a word in
    // none of them gets the last colour.
    c::Colour col = in_b(row::b_S3_problem, word.c_str()) ? c::kReported
                    : prefer                               ? c::kRisky
                    : in_b(row::b_S3_manual, word.c_str()) ? c::kSuggestion
                                                           : c::kCapitalUnknown;
    // The whole word is coloured first, so that the single stressed letter painted below stays
    // visible.
    colour_source(run, at, long(word.size()), col, true);
    if (cx.agrees[slot]) {
      int second = -1;
      const int pos = get_preferred_stress_offset(word.c_str(), &second);
      // When the context agrees with the preferred stress, the offset comes from the word itself;
      // otherwise the offset stored by try_key is shown in the log colour.
      if (pos >= 0) colour_source(run, at + pos, 1, prefer ? c::kPreferStress : c::kStressChar, true);
    } else {
      colour_source(run, at + cx.position[slot], 1, c::kLogEntry, true);
    }
  }
}

void colour_marks(const TextRun& run, const std::string& w, c::Colour col, bool underline, int first,
                  int second) {
  // An offset of -1 means that there is no such mark. One past the end is dropped too, so the
  // colour cannot spill into the following text.
  for (int off : {first, second})
    if (off >= 0 && size_t(off) < w.size()) colour_source_underlined(run, run.step.offset + off, 1, col, underline);
}

}  // namespace

void stress_word(TextRun& run, std::string& word) {
  const bool check = needs_check(word);
  const TextToken* t = current_token(run);
  Context cx;
  // Runs even when the word needs no check, because it can decide the stress of the one or two
  // words before it.
  if (gl_TEXT_COLORING && t) {
    context_step(run, t, word, cx);
    colour_context(run, cx);
  }
  if (!check) return;
  if (verdict_skips(word.c_str())) return;
  const char* w = word.c_str();
  // Without colouring the word is still put in the set of unknown words; only the colour work is
  // left out.
  if (!gl_TEXT_COLORING) {
    put_unknown(run, w);
    return;
  }
  const long at = run.step.offset, n = long(word.size());
  const bool mark = word.find('`') != std::string::npos || is_in_fixed_drop_stress(w) == 1;
  if (mark) {
    // A word whose stress is already given is coloured only under this setting, but it is listed
    // either way.
    if (gl_STRESS_COLORING_CONCAT) colour_source(run, at, n, c::kLogEntry, true);
    put_unknown(run, w);
    return;
  }
  const bool clause_imperative = imperative_at_clause_start(run, t, word);
  const bool maybe_imperative = possible_imperative(run, word);
  // A stress shown by the context wins: colour_context has already coloured the word, and
  // colouring it again would hide that result.
  if (cx.position[kWord] < 0) {
    const bool three = is_stress_reduction_THREE(w) == 1;
    // For such a word both mark colours become the same, so its stressed letters look alike in the
    // prefer, problem and manual branches.
    const c::Colour mark1 = three ? c::kCapitalUnknown : c::kPreferStress;
    const c::Colour mark2 = three ? c::kCapitalUnknown : c::kStressChar;
    const bool underline = in_fixed_last_phase(word) || clause_imperative;
    int second = -1;
    const int first = get_preferred_stress_offset(w, &second);
    const bool prefer = in_b(row::b_S3_prefer, w);
    // This list comes before the stress lists, so these words get one colour throughout and no
    // marked letter.
    if (one_of(word, {"хора"_cp, "хората"_cp, "само"_cp, "имам"_cp, "нашия"_cp, "нашият"_cp, "досаден"_cp}) ||
        word == "дьо"_cp) {
      colour_source(run, at, n, c::kRareGuessed, true);
    } else if (in_b(row::b_S3_problem, w) || one_of(word, kRuleF)) {
      colour_source(run, at, n, maybe_imperative ? c::kMaybeImperative : c::kReported, true);
      if (!one_of(word, kNoMarksF) && first >= 0)
        colour_marks(run, word, maybe_imperative ? c::kReported : (prefer ? mark1 : mark2), underline,
                     first, second);
    } else if (prefer) {
      colour_source(run, at, n, maybe_imperative ? c::kMaybeImperative : c::kRisky, true);
      // The marks need an entry with a value; a word listed without one has its colour but no
      // marked letter.
      if (first >= 0 && has_value(find_in_b(row::b_S3_prefer, w)))
        colour_marks(run, word, mark1, underline, first, second);
    } else if (in_b(row::b_S3_manual, w)) {
      c::Colour col = c::kReported;
      if (one_of(word, {"е"_cp, "ми"_cp, "а"_cp, "бе"_cp, "я"_cp, "ала"_cp, "ама"_cp, "абе"_cp, "под"_cp,
                        "без"_cp, "ла"_cp, "ле"_cp, "льо"_cp, "во"_cp}))
        col = c::kSuggestion;
      else if (one_of(word, {"раззвъня"_cp, "прозвъня"_cp, "назвъня"_cp, "отзвъня"_cp, "намълча"_cp}))
        col = c::kCapitalUnknown;
      else if (cp1251::icmp(word, "помежду"_cp) == 0)
        col = c::kRisky;
      colour_source(run, at, n, col, true);
      // A manual word shows its stressed letters only when get_ct_stress gives 2 or more;
      // "помежду", the one with the risky colour, shows none.
      if (col != c::kRisky && get_ct_stress(w) >= 2 && first >= 0)
        colour_marks(run, word, mark2, underline, first, second);
    } else {
      // Reached by unmarked words from the bulk list and by those whose ending needs_check found
      // undecidable.
      colour_source(run, at, n, c::kCapitalUnknown, true);
      if (first >= 0) colour_marks(run, word, c::kStressChar, underline, first, second);
    }
  }
  // Also reached when the context has coloured the word, so it is listed in that case too.
  put_unknown(run, w);
}

}  // namespace report_detail
}  // namespace wb
