// Article forms: a preposition before a full article, a short article
// after or before a form of "съм", and a short article at the start of a
// sentence. Masculine nouns and adjectives take the short article (form
// index 1) or the full one (form index 2); the other form of the same
// paradigm is the suggestion.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/text_sentence.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "pipeline/checks/check_words.h"
#include "pipeline/checks/punctuation_block.h"
#include "pipeline/reports/reports_after.h"
#include "text/cp1251.h"

namespace wb::punct_checks {

using namespace punct;

namespace {

// Used in two ways below: a word of this list opens the pair in the preposition check, while
// before a suspected short article in the check before "съм" it excuses the pair.
constexpr int kComma1 = list_tables::b_list_row("b_bulgarian_comma1");
// Serves both to build the forms in SamForms and to confirm a word against the dictionary, so the
// two must use the same number.
constexpr int kTypeSam = 250;            // the paradigm of "съм"
constexpr int kHumanFirst = 92, kHumanLast = 100;  // feminine-looking masculine nouns
// Passed to article_swap as `from` and `to`. The order gives the direction: full to short after a
// preposition, short to full in the other three checks.
constexpr int kShort = 1, kFull = 2;
// A grey for sentence-start findings whose word also has readings of another type, to set them
// apart from the ordinary colour.
constexpr colour::Colour kDoubtful = 0x7F7F7F;

// The dictionary queries take a terminated string, which a view does not promise, so words are
// copied before they are asked about.
std::string s(std::string_view v) { return std::string(v); }

// An empty separator passes too, since all_of holds for an empty range. A full stop, a dash or a
// line feed does not, and that ends the look-ahead in the clause loops below.
bool clause_only(std::string_view sep) {
  return std::all_of(sep.begin(), sep.end(), [](char ch) { return ch == ' ' || ch == ',' || ch == '\r'; });
}

// The other article form of a masculine noun (else adjective) reading of
// w in form `from`; empty when there is none.
std::string article_swap(std::string_view w, int from, int to) {
  // Walks the readings of the word and builds the other form from the first one that fits. A
  // masculine noun ends the walk at once; an adjective is kept in reserve while the walk goes on
  // looking for a noun. With `from` full and `to` short, "градът" gives "града".
  const std::string word = s(w);
  std::string noun, adj;
  walk_analyses(word.c_str(), [&](const Analysis& a) {
    // The reading must be in the form asked for, and its paradigm must have the other form, or
    // there would be nothing to suggest.
    if (a.suf != from || ending_is_none(a.type, to)) return false;
    std::string* into = nullptr;
    if (ascii_noun[a.type]) {
      AgreementInfo info;
      // Gender 0 is the masculine. A noun of another gender leaves `into` null and is skipped; it
      // does not fall through to the adjective branch.
      if (GetNounInfo(&info, a.type, word.c_str()) && info.gender == 0 && noun.empty()) into = &noun;
    } else if (ascii_adj[a.type] && adj.empty()) {
      into = &adj;
    }
    if (!into) return false;
    char lemma[128], out[128];
    copy_cut(a.lemma, lemma, sizeof lemma);
    GetBgForm(lemma, a.type, to, out);
    *into = out;
    // True ends the walk. After an adjective it is still false, which is what gives a later noun
    // reading precedence.
    return !noun.empty();
  });
  return noun.empty() ? adj : noun;
}

bool any_type(std::string_view w, bool (*test)(const Analysis&)) {
  bool found = false;
  const std::string word = s(w);
  // The assignment doubles as the stop signal. If the walk went on after a hit, the next reading
  // would overwrite `found`.
  walk_analyses(word.c_str(), [&](const Analysis& a) { return found = test(a); });
  return found;
}

bool human_type(std::string_view w) {
  // Goes by the paradigm number, both ends included, and not by the gender of the noun.
  return any_type(w, [](const Analysis& a) { return a.type >= kHumanFirst && a.type <= kHumanLast; });
}

bool feminine_or_neuter_noun(std::string_view w) {
  const std::string word = s(w);
  bool found = false;
  walk_analyses(word.c_str(), [&](const Analysis& a) {
    AgreementInfo info;
    // The order matters: info is filled in by GetNounInfo, so the gender may be read only after
    // that call has succeeded.
    found = ascii_noun[a.type] && GetNounInfo(&info, a.type, word.c_str()) &&
            (info.gender == 1 || info.gender == 2);
    return found;
  });
  return found;
}

// Kept apart from the test above because the checks use it for "моя" and "твоя", which go with a
// feminine noun but not with a neuter one.
bool feminine_noun(std::string_view w) {
  const std::string word = s(w);
  bool found = false;
  walk_analyses(word.c_str(), [&](const Analysis& a) {
    AgreementInfo info;
    found = ascii_noun[a.type] && GetNounInfo(&info, a.type, word.c_str()) && info.gender == 1;
    return found;
  });
  return found;
}

// Wider than its name: a word with a feminine or neuter noun reading is let off too, because its
// ending may then belong to the noun itself and be no article.
bool exempt_human(std::string_view w) { return human_type(w) || feminine_or_neuter_noun(w); }

// The forms of "съм" built from its paradigm: a quick first test, the
// word-form dictionary has the last word.
class SamForms {
 public:
  // Builds the forms once, in small letters, and leaves out those the paradigm does not yield. The
  // longest length is noted before the string is moved away, since f must not be relied on
  // afterwards.
  SamForms() {
    for (int i = 0; i < fixed_suff_ct(kTypeSam); ++i) {
      std::string f;
      if (build_form("съм"_cp, kTypeSam, i, f) && !f.empty()) {
        cp1251::lower_in_place(f);
        max_ = std::max(max_, f.size());
        forms_.push_back(std::move(f));
      }
    }
    // has() searches by halves, so the forms must be sorted. The answers are indexed by place in
    // this order, which is why known_ is set up after the sort and nothing may be added later.
    std::sort(forms_.begin(), forms_.end());
    known_.assign(forms_.size(), -1);
  }
  bool has(std::string_view w) const {
    // Turns away most words by length alone. The last condition keeps room for the terminator:
    // low_ takes at most 63 letters.
    if (w.empty() || w.size() > max_ || w.size() >= sizeof(low_)) return false;
    for (size_t k = 0; k < w.size(); ++k) low_[k] = cp1251::to_lower(w[k]);
    low_[w.size()] = '\0';
    const std::string_view low(low_, w.size());
    const auto at = std::lower_bound(forms_.begin(), forms_.end(), low,
                                     [](const std::string& f, std::string_view x) { return f < x; });
    if (at == forms_.end() || *at != low) return false;
    // Equal forms may stand side by side; lower_bound lands on the first of them, so they share
    // one remembered answer.
    int8_t& known = known_[size_t(at - forms_.begin())];
    if (known < 0) known = TypeHas(low_, kTypeSam) ? 1 : 0;
    return known == 1;
  }

 private:
  std::vector<std::string> forms_;
  mutable std::vector<int8_t> known_;  // the dictionary's answer per form, once asked
  // has() writes to this buffer and to known_ although it is const, so one object must not be
  // asked from two threads at once.
  mutable char low_[64];               // the word asked, in small letters
  size_t max_ = 0;
};
bool has_class(std::string_view w, const TypeFlagTable& t) { return TypeHasAscii(s(w).c_str(), t) != -1; }

bool capitalised_word(std::string_view w) {
  // Needs a small second letter, so a word written wholly in capitals does not count, nor does a
  // single letter.
  return w.size() >= 2 && ascii_cyrillic_upper.has(w[0]) && ascii_cyrillic_lower.has(w[1]);
}

// Words whose short-article look is another word.
const std::initializer_list<std::string_view> kLookAlikes = {
    "автоматика"_cp, "бита"_cp,     "боса"_cp,     "бурята"_cp,     "война"_cp,    "врата"_cp,
    "показа"_cp,     "германия"_cp, "гола"_cp,     "досега"_cp,     "доста"_cp,    "душа"_cp,
    "духа"_cp,       "дълга"_cp,    "енергетика"_cp, "иска"_cp,     "казана"_cp,   "карта"_cp,
    "класика"_cp,    "кола"_cp,     "коса"_cp,     "къса"_cp,       "лека"_cp,     "логика"_cp,
    "мимика"_cp,     "мода"_cp,     "нечия"_cp,    "ничия"_cp,      "пера"_cp,     "пеша"_cp,
    "пластика"_cp,   "поета"_cp,    "политика"_cp, "порта"_cp,      "практика"_cp, "резерва"_cp,
    "рутина"_cp,     "съпруга"_cp,  "тела"_cp,     "тактика"_cp,    "техника"_cp,  "фабриката"_cp,
    "формата"_cp,    "франция"_cp,  "чакала"_cp,   "чувала"_cp,     "чула"_cp,     "хора"_cp,
    "хроника"_cp,    "яка"_cp,      "вълнения"_cp, "наказания"_cp,  "описания"_cp, "притеснения"_cp};

bool look_alike(std::string_view w, bool possessive_too = true) {
  // "нечия" and "ничия" stand in the list, but the check before "съм" wants them examined and
  // passes false.
  if (!possessive_too && (same_word(w, "нечия"_cp) || same_word(w, "ничия"_cp))) return false;
  for (std::string_view x : kLookAlikes)
    if (same_word(w, x)) return true;
  return false;
}

// A sentence mark other than the start of "..".
bool ends_clause(std::string_view sep) {
  // Looks at the first dot only: "." gives true, ".." and "..." give false. A question mark,
  // exclamation mark or semicolon decides before dots are considered.
  if (sep.find_first_of("?!;") != std::string_view::npos) return true;
  const size_t dot = sep.find('.');
  return dot != std::string_view::npos && !(dot + 1 < sep.size() && sep[dot + 1] == '.');
}

// The finding line of a pair (w, n) where n takes the suggestion f.
void pair_line(PunctuationPass& p, FindingSection& f, long t, const std::string& sugg) {
  const std::string w = s(p.word(t)), n = s(p.word(t + 1));
  const std::string_view sep = p.separator(t + 1);
  // The first letter is taken from the text, which preserves its capital. The suggestion must not
  // be empty, since substr(1) would throw; the callers have checked that.
  const std::string rest = std::string(1, n[0]) + sugg.substr(1);
  // With no line break inside the pair the line shows both words. With one, w is on the line
  // before, so n is shown with the word after it, or alone when the text is about to end or
  // another break follows.
  if (!has(sep, '\r')) {
    f.line(w + s(sep) + n, " -> " + w + s(sep) + rest);
    return;
  }
  const std::string_view sep2 = p.separator(t + 2);
  if (t >= p.last() - 2 || has(sep2, '\r')) {
    f.line(n, " -> " + rest);
    return;
  }
  const std::string tail = s(sep2) + s(p.word(t + 2));
  f.line(n + tail, " -> " + rest + tail);
}

// The line of a pair (w, n) where w takes the suggestion.
void word_line(PunctuationPass& p, FindingSection& f, long t, const std::string& sugg,
               colour::Colour col = colour::kReported) {
  const std::string w = s(p.word(t)), n = s(p.word(t + 1));
  const std::string_view sep = p.separator(t + 1);
  const std::string rest = std::string(1, w[0]) + sugg.substr(1);
  // Over a line break the two words are shown with a plain blank in its place. If the break comes
  // right after w, the place of w's last letter is passed along; otherwise -1.
  if (has(sep, '\r'))
    f.line(w + " " + n, " -> " + rest + " " + n, begins_with_break(sep) ? long(w.size()) - 1 : -1, col);
  else
    f.line(w + s(sep) + n, " -> " + rest + s(sep) + n, -1, col);
}

// "да" comes within the clause after token k.
// A clause may run on over lines joined by a bare CR: the pass is told
// how far the loop read.
bool da_in_clause(PunctuationPass& p, long k) {
  long j = k + 1;
  bool found = false;
  // On a hit the loop still steps j before it stops, so j ends one past the word read: with "да"
  // at token 7 it is 8, which is the value reported to the pass.
  for (; !found && j < p.size() && clause_only(p.separator(j)) && !p.word(j).empty(); ++j)
    found = same_word(p.word(j), "да"_cp);
  p.reads(j);
  return found;
}

bool verb_in_clause(PunctuationPass& p, long k) {
  long j = k + 1;
  bool found = false;
  for (; !found && j < p.size() && clause_only(p.separator(j)) && !p.word(j).empty(); ++j) {
    const std::string w = s(p.word(j));
    // "няма" is accepted by name, beside the words the query knows as verbs.
    found = IsTypeVerbNotAdjOnly(w.c_str()) || same_word(w, "няма"_cp);
  }
  p.reads(j);
  return found;
}

// The preposition rules: "без", "преди", "вместо" before "да", and "като"
// after "тъй", "след", "щом" or before a verb in the clause.
bool preposition_exempt(PunctuationPass& p, long t, long n_at) {
  const std::string_view w = p.word(t);
  // The look-ahead starts after the noun at n_at, and it runs for these three words only, so for
  // other prepositions the pass is not told of further reading.
  if (one_of(w, {"без"_cp, "преди"_cp, "вместо"_cp}) && da_in_clause(p, n_at)) return true;
  if (same_word(w, "като"_cp)) {
    if (t > 0 && blank_only(p.separator(t)) && one_of(p.word(t - 1), {"тъй"_cp, "след"_cp, "щом"_cp}))
      return true;
    if (verb_in_clause(p, n_at)) return true;
  }
  return false;
}

// Differs from ends_clause in what wins: for "?.." this gives false because two dots follow each
// other, while ends_clause gives true because of the question mark.
bool sentence_mark_start(std::string_view sep) {
  if (sep.find_first_of(".?!;") == std::string_view::npos) return false;
  const size_t dot = sep.find('.');
  return dot == std::string_view::npos || !(dot + 1 < sep.size() && sep[dot + 1] == '.');
}

// A dot after such a word may belong to an abbreviation or an initial, so the callers do not take
// what follows for an ordinary case.
bool ends_in_capital(std::string_view w) { return !w.empty() && ascii_upper.has(w.back()); }

bool after_time_line(const PunctuationPass& p, long t) {
  // separator(t - 1) stands before token t-1, so the arrow lies between t-2 and t-1 and token t is
  // the first word after the closing time.
  return gl_fg_subtitle && t >= 3 && p.separator(t - 1) == " --> ";
}

}  // namespace

void preposition_full_article(PunctuationPass& p) {
  FindingSection f(p, u"<предлог><пълен член>");
  for (long t = p.from(); t < p.to() && t + 1 < p.size(); ++t) {
    const std::string_view w = p.word(t), n = p.word(t + 1);
    if (w.empty() || n.empty() || !p.listed(kComma1, t)) continue;
    // A mark between the two words breaks the phrase. "лакът" is let off by name, because its
    // final letters are part of the basic word.
    if (!blank_only(p.separator(t + 1)) || same_word(n, "лакът"_cp)) continue;
    const std::string sugg = article_swap(n, kFull, kShort);
    // The exemption comes last because it may read on through the clause, while most words already
    // fail for want of a suggestion.
    if (sugg.empty() || preposition_exempt(p, t, t + 1)) continue;
    pair_line(p, f, t, sugg);
  }
}

void short_article_after_sam(PunctuationPass& p) {
  FindingSection f(p, u"непълен член след форма на \"съм\" (невинаги е грешка!)");
  // Asked for by type, as in the check before "съм", so the forms and the dictionary's answers can
  // serve both.
  const SamForms& sam = p.scratch<SamForms>();
  for (long t = p.from(); t < p.to() && t + 1 < p.size(); ++t) {
    const std::string_view w = p.word(t), n = p.word(t + 1);
    if (n.empty() || !sam.has(w) || !blank_only(p.separator(t + 1))) continue;
    // The listed forms are plural, and a masculine singular after them is not what the rule is
    // about. A capitalised n is taken for a name.
    if (one_of(w, {"са"_cp, "бяха"_cp, "били"_cp, "сме"_cp, "сте"_cp}) || capitalised_word(n)) continue;
    const std::string sugg = article_swap(n, kShort, kFull);
    if (sugg.empty() || exempt_human(n) || look_alike(n)) continue;
    const bool glued_before = t > 0 && blank_only(p.separator(t));
    if (glued_before && (has_class(p.word(t - 1), ascii_verb) || same_word(p.word(t - 1), "ли"_cp))) continue;
    // These two are also the feminine possessives, so signs of a feminine are looked for: a noun
    // after the pair, or a noun or "тя" one or two words before it. A clause that ends right after
    // the word is let off as well.
    if (one_of(n, {"моя"_cp, "твоя"_cp})) {
      if (blank_only(p.separator(t + 2)) && feminine_noun(p.word(t + 2))) continue;
      if (ends_clause(p.separator(t + 2))) continue;
      const auto fem_or_she = [&](long k, bool si) {
        const std::string_view x = p.word(k);
        return feminine_noun(x) || same_word(x, "тя"_cp) || (si && same_word(x, "си"_cp));
      };
      if (glued_before && fem_or_she(t - 1, true)) continue;
      if (glued_before && t > 1 && blank_only(p.separator(t - 1)) && fem_or_she(t - 2, false)) continue;
    }
    // "си" is also a pronoun. When a word stands directly before it, it counts as a form of "съм"
    // just after "ти", "че" and the other words listed here.
    if (glued_before && same_word(w, "си"_cp) &&
        !one_of(p.word(t - 1), {"ти"_cp, "че"_cp, "когато"_cp, "колкото"_cp, "където"_cp}))
      continue;
    pair_line(p, f, t, sugg);
  }
}

void short_article_before_sam(PunctuationPass& p) {
  FindingSection f(p, u"непълен член пред форма на \"съм\" (невинаги е грешка!)");
  const SamForms& sam = p.scratch<SamForms>();
  for (long t = p.from(1); t < p.to() && t + 1 < p.size(); ++t) {
    const std::string_view w = p.word(t), n = p.word(t + 1), sep = p.separator(t);
    if (w.empty() || !sam.has(n) || !blank_only(p.separator(t + 1))) continue;
    const bool timed = after_time_line(p, t);
    // Sentence starts are left to the next check. The first word after a subtitle time still goes
    // on, and the capital test below then leaves capitalised ones to that check, so this one deals
    // with lines that run on in small letters.
    if (!timed && sentence_mark_start(sep)) continue;
    if (ends_in_capital(p.word(t - 1))) continue;
    const std::string sugg = article_swap(w, kShort, kFull);
    if (sugg.empty() || exempt_human(w) || capitalised_word(w) || look_alike(w, false)) continue;
    // After a time line the neighbours are t-1 and t-2, the times, and t-3, the number; the text
    // before resumes at t-4. For t = 9 the word consulted is token 5.
    const std::string_view before = timed && t >= 4 ? p.word(t - 4) : p.word(t - 1);
    if (punct::find_b(kComma1, before) || (!before.empty() && ascii_digit.has(before[0]))) continue;
    if (one_of(n, {"си"_cp, "са"_cp, "бяха"_cp, "били"_cp, "сме"_cp, "сте"_cp})) continue;
    const std::string_view prev = p.word(t - 1);
    // After a numeral or a word such as "няколко" a masculine noun takes a counting form that
    // looks like the short article, as in "няколко стола". A verb directly before the word also
    // lets it off.
    if (blank_only(sep) &&
        (has_class(prev, ascii_verb) || has_class(prev, ascii_numeral) ||
         one_of(prev, {"ли"_cp, "няколко"_cp, "колко"_cp, "толкова"_cp}) || IsNumber(s(prev).c_str())))
      continue;
    word_line(p, f, t, sugg);
  }
}

void short_article_sentence_start(PunctuationPass& p) {
  FindingSection f(p, u"непълен член в начало на изречение (невинаги е грешка!)");
  for (long t = p.from(); t < p.to() && t + 1 < p.size(); ++t) {
    const std::string_view w = p.word(t), n = p.word(t + 1);
    if (w.empty() || n.empty()) continue;
    // A subtitle line counts as a start only with a capital, since a small letter means that the
    // sentence runs on from the line before.
    const bool starts = t == 0 || sentence_mark_start(p.separator(t)) ||
                        (after_time_line(p, t) && ascii_cyrillic_upper.has(w[0]));
    if (!starts || (t > 0 && ends_in_capital(p.word(t - 1)))) continue;
    if (IsEndOfSentence(p.token(t + 1).separator)) continue;
    if (same_word(n, "се"_cp)) {
      const std::string after = s(p.word(t + 2));
      if (IsEndOfSentence(p.token(t + 2).separator) || punct::find_b(kComma1, after) ||
          TypeHas(after.c_str(), kTypeAdverb188) || one_of(after, {"да"_cp, "и"_cp}))
        continue;
    }
    if (one_of(w, {"моя"_cp, "твоя"_cp}) && (feminine_noun(n) || same_word(n, "скъпа"_cp))) continue;
    // Expressions of time such as "миналия месец" rightly take the short article. Both words must
    // match: "първия" before another noun is still examined.
    if (one_of(w, {"първия"_cp, "втория"_cp, "третия"_cp, "четвъртия"_cp, "петия"_cp, "шестия"_cp,
                    "седмия"_cp, "осмия"_cp, "деветия"_cp, "десетия"_cp, "двайсетия"_cp, "другия"_cp,
                    "по-другия"_cp, "миналия"_cp, "по-миналия"_cp, "последния"_cp, "предишния"_cp,
                    "по-предишния"_cp, "предния"_cp, "по-предния"_cp, "предпоследния"_cp,
                    "следващия"_cp, "по-следващия"_cp, "същия"_cp, "целия"_cp}) &&
        one_of(n, {"ден"_cp, "месец"_cp, "път"_cp, "следобед"_cp, "час"_cp, "уикенд"_cp,
                    "понеделник"_cp, "вторник"_cp, "четвъртък"_cp, "петък"_cp}))
      continue;
    if (same_word(w, "нечия"_cp)) continue;
    // A masculine noun or adjective with the short article, first: most
    // sentence starts are not, and the tests below are the dearer ones.
    const std::string sugg = article_swap(w, kShort, kFull);
    if (sugg.empty()) continue;
    colour::Colour col = colour::kReported;
    const std::string word = s(w);
    int analyses = 0;
    bool adj = false, verb = false, mixed = false;
    int first_type = -1;
    // Returns false throughout so that every reading is counted. `mixed` becomes true as soon as
    // one type differs from the first.
    walk_analyses(word.c_str(), [&](const Analysis& a) {
      ++analyses;
      adj = adj || ascii_adj[a.type];
      verb = verb || ascii_verb[a.type];
      if (first_type == -1) first_type = a.type;
      else if (a.type != first_type) mixed = true;
      return false;
    });
    // Two readings, an adjective and a verb, have different types and would count as mixed; this
    // lets them through as a sure case, in the ordinary colour.
    const bool unambiguous = (analyses == 2 && adj && verb) || same_word(w, "червения"_cp);
    if (!unambiguous && mixed) {
      // Words with readings of several types are reported only when this setting is on, and then
      // only if none of the exceptions below applies.
      if (!gl_FIND_ARTICLES) continue;
      if (IsOnlyAsciiType(s(n).c_str(), ascii_noun) &&
          one_of(w, {"изпита"_cp, "лека"_cp, "размаха"_cp, "огледа"_cp}))
        continue;
      if ((same_word(w, "боя"_cp) && one_of(n, {"се"_cp, "ли"_cp})) ||
          (same_word(w, "задуха"_cp) && one_of(n, {"вятър"_cp, "силен"_cp})) ||
          (same_word(w, "кълна"_cp) && one_of(n, {"се"_cp, "ви"_cp, "ти"_cp})) ||
          (same_word(w, "побоя"_cp) && one_of(n, {"се"_cp, "ли"_cp})) ||
          (same_word(w, "чувала"_cp) && one_of(n, {"как"_cp, "ли"_cp, "си"_cp})))
        continue;
      if (one_of(w, {"Германия"_cp, "Калифорния"_cp, "Господа"_cp, "Досега"_cp, "Доста"_cp, "Иска"_cp,
                      "Индия"_cp, "Казаха"_cp, "Пеша"_cp, "Показа"_cp, "Сипа"_cp, "Стана"_cp,
                      "Франция"_cp, "Хора"_cp, "Чула"_cp}))
        continue;
      if (one_of(n, {"които"_cp, "която"_cp, "което"_cp, "чиито"_cp, "чиято"_cp, "чието"_cp, "съм"_cp}))
        continue;
      // Reached just by mixed words that survived the exceptions; they are reported, but in grey.
      col = kDoubtful;
    }
    if (human_type(w) || same_word(w, "бурята"_cp)) continue;
    static constexpr std::string_view kPhrases[] = {
        "бога ми"_cp, "Бора Бора"_cp, "дълга история|редица"_cp, "дълга права"_cp,
        "изгледа неодобрително"_cp, "изпита нужда|облекчение"_cp,
        "изпита истинско|истинското|огромно|огромното|силното"_cp, "лека като перце|птичка"_cp,
        "света дево"_cp, "карта на съкровище"_cp, "подписа декларация|декларацията"_cp,
        "стяга куфара|куфарите"_cp};
    bool phrase = false;
    for (std::string_view ph : kPhrases)
      if (iz2(&p.token(t), ph.data())) phrase = true;
    if (phrase) continue;
    // A "го" right after the word suggests a verb with its object, so the word is not taken for a
    // noun.
    if (same_word(n, "го"_cp) || preposition_exempt(p, t, t + 1)) continue;
    bool go_follows = false;
    long j = t + 2;
    // Looks for a later "го" in the same clause. "му" ends the search, so a "го" before it counts
    // and one after it does not.
    for (; j < p.size() && clause_only(p.separator(j)) && !p.word(j).empty(); ++j) {
      if (same_word(p.word(j), "му"_cp)) break;
      if (same_word(p.word(j), "го"_cp)) go_follows = true;
    }
    // Told to the pass before the result is acted on, so the reach is recorded whether or not a
    // finding follows.
    p.reads(j);
    if (go_follows) continue;
    word_line(p, f, t, sugg, col);
  }
}

}  // namespace wb::punct_checks
