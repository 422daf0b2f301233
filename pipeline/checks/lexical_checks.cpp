// Lexical checks of the punctuation block: comparatives and superlatives
// written without a hyphen, щ written for ш and ш for щ, split words and
// risky word pairs, and risky combinations of three to five words.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "base/live_settings.h"
#include "base/pane_helpers.h"
#include "base/handle_types.h"
#include "base/window_handles.h"
#include "foundation/char_classes.h"
#include "foundation/gmake.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/pane_output.h"
#include "foundation/text_sentence.h"
#include "foundation/text_utils.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/queries_verb.h"
#include "pipeline/checks/lexical_checks.h"
#include "pipeline/checks/check_words.h"
#include "pipeline/run/report_list.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "text/cp1251.h"

namespace wb::lexical {

using namespace punct;
namespace c = colour;

// ------------------------------------------------------------ data

// Two-word phrases after "по" or "най" that are not comparatives.
const std::string_view kPoNaiPhrases[] = {
    "абсолютно същия|никакъв"_cp,
    "актьорско майсторство"_cp,
    "Божа милост|воля|повеля"_cp,
    "бойното поле"_cp,
    "венериния хълм"_cp,
    "взаимно съгласие"_cp,
    "всеобщо мнение"_cp,
    "външен|външния вид"_cp,
    "горската|планинската пътека|пътечка"_cp,
    "горския|обратния|планинския път"_cp,
    "дървените стълби"_cp,
    "игралните маси"_cp,
    "изричното настояване"_cp,
    "люлеещите се"_cp,
    "мобилен|мобилния|сателитен|сателитния телефон"_cp,
    "мобилни|мобилните|сателитни|сателитните телефони"_cp,
    "модния подиум"_cp,
    "морското дъно"_cp,
    "навалелия сняг"_cp,
    "надлежния ред"_cp,
    "неизвестни|здравословни причини"_cp,
    "наказателните дела"_cp,
    "неведомите пътища"_cp,
    "обвинителния акт"_cp,
    "опакото на ръката"_cp,
    "оттатъшната страна"_cp,
    "планинските върхове|склонове"_cp,
    "планинския склон"_cp,
    "подвижната|пожарната стълба"_cp,
    "подобен начин"_cp,
    "покритата с"_cp,
    "политическа икономия"_cp,
    "право принадлежи"_cp,
    "психично здраве"_cp,
    "първата точка"_cp,
    "пясъчните дюни"_cp,
    "работните маси"_cp,
    "социалната стълбица"_cp,
    "Средиземно море"_cp,
    "телепатичния мост"_cp,
    "телесната миризма"_cp,
    "товарната рампа"_cp,
    "тревните площи"_cp,
    "указателните табели"_cp,
    "уличното платно"_cp,
    "установен|установения ред"_cp,
    "фигурно пързаляне"_cp,
    "филмово изкуство"_cp,
    "хигиенични|хигиенни съображения"_cp,
    "хидравличната стълба"_cp,
    "хуманитарни науки"_cp,
    "цели вечери|години|денонощия|дни|нощи|месеци|часове|седмици"_cp,
    "целия|целите|цялата|цялото ти|им|му|й|и`|ни|ви|си"_cp,
    "чисто съвпадение"_cp,
    "бетонния|влажния|дъбовия|дървения|дъсчения|гранитния|железния|каменния|кухненския|мозаечния|"
    "мокрия|мраморния|пещерния|продънения|пръстения|теракотения|циментовия|неравния|равния|"
    "тревясалия под"_cp,
    "цял ден|месец|час|свят"_cp,
    "цяла вечер|година|нощ|седмица"_cp,
    "цялата земя|планета|маса|лява|дясна|долина|поляна"_cp,
    "цялото западно|земно|източно|тихоокеанско|атлантическо|крайбрежие|тяло"_cp,
    "чиста случайност"_cp,
    "шахматната дъска"_cp,
    "шестобалната система"_cp,
    "широкия свят"_cp,
};

// Fixed phrases that hold a listed word pair on purpose; `back` is how
// many tokens before the current one the phrase starts.
struct PairException {
  // Words are parted by blanks and the alternatives for one place by "|".
  std::string_view pattern;
  long back;
};
// A phrase holding two listed pairs stands here twice. In "от къде на къде" the pair "от къде"
// ends at the second word, so the phrase starts 1 token back, while "на къде" ends at the fourth,
// so it starts 3 back.
const PairException kPairExceptions[] = {
    {"повече от всякъде"_cp, 2},
    {"по време на сън"_cp, 3},
    {"от горе надолу"_cp, 1},
    {"от горе до долу"_cp, 1},
    {"от долу нагоре"_cp, 1},
    {"от долу до горе"_cp, 1},
    {"от къде на къде"_cp, 1},
    {"от къде на къде"_cp, 3},
    {"от кога до кога"_cp, 1},
    {"от кога до кога"_cp, 3},
    {"от начало до край"_cp, 1},
    {"от начало до край"_cp, 3},
    {"от край до край"_cp, 3},
    {"от сега нататък"_cp, 1},
    {"от скоро време"_cp, 1},
    {"от тук до|нататък|насетне"_cp, 1},
    {"от там до|нататък|насетне"_cp, 1},
    {"от тогава до сега"_cp, 1},
    {"идва|идваше|идвал|идвало|идвала|идвали|идват|дойде|дойдат|дошъл|дошло|дошли|дошла на ум"_cp, 2},
    {"демонстрация на сила"_cp, 2},
};

// Words before a ш-form that make it a present-tense verb anyway.
const std::string_view kBeforeShVerb[] = {
    "го"_cp, "да"_cp, "им"_cp, "какво"_cp, "к’во"_cp, "к'во"_cp, "ли"_cp,
    "ми"_cp, "ме"_cp, "ти"_cp, "се"_cp, "си"_cp, "ще"_cp,
};

// ------------------------------------------------------------ helpers

namespace {

constexpr int kBulgarian = list_tables::b_list_row("b_bulgarian");
constexpr int kRisk = list_tables::b_list_row("b_bulgarian_risk");
constexpr int kMisspelling = list_tables::b_list_row("b_bulgarian_misspelling");
constexpr int kMissFast = list_tables::b_list_row("b_bulgarian_miss_fast");
constexpr int kPoNai = list_tables::b_list_row("b_bulgarian_po_nai");
constexpr size_t kWordCopy = 128;  // a changed word copy holds less
constexpr size_t kKeyMax = 127;    // joined keys are cut here
constexpr c::Colour kCapitalEntry = 0xFF55FF;
constexpr c::Colour kRiskColour = 0x271FCA;
constexpr c::Colour kListValue = 0xFF552A;
constexpr c::Colour kNoSuggestion = 0x090909;

std::string s(std::string_view v) { return std::string(v); }

// A key of b_bulgarian, cut at the key limit.
bool in_bulgarian(std::string_view w) {
  // A word of more than 127 bytes counts as unknown and is not looked up at all, unlike the keys
  // of split_word and find_pair, which are shortened and then looked up.
  return !w.empty() && w.size() <= kKeyMax && in_list(kBulgarian, s(w));
}

// Both words known: keys of b_bulgarian, or, while the list is cut, forms
// of the word-form dictionary.
bool both_known(const std::string& a, const std::string& b) {
  // Both words must come from the same source. One found only in the list and the other only in
  // the dictionary do not count as a known pair.
  if (in_list(kBulgarian, a) && in_list(kBulgarian, b)) return true;
  return gl_fg_bulg_cut && find_word_form(a.c_str()) && find_word_form(b.c_str());
}

// A capital followed by a small letter, or a capital, an apostrophe and a
// capital (names such as О'Нийл).
bool name_like(std::string_view e) {
  // The length test makes e[1] and e[2] readable, so a two-letter entry is never name-like. An
  // entry all in capitals fails too, unless its second character is an apostrophe.
  if (e.size() < 3 || !ascii_upper.has(e[0])) return false;
  if (ascii_lower.has(e[1])) return true;
  return e[1] == '\'' && ascii_upper.has(e[2]);
}

// The found entry of a word sequence in the three pair lists.
struct PairFind {
  // Points to the entry in the list store and is null when no list has the key. The struct does
  // not own it.
  const WordPair* pair = nullptr;
  bool risk = false;
};
bool pair_lists_loaded() {
  return b_glob[kRisk].count > 0 || b_glob[kMisspelling].count > 0 || b_glob[kMissFast].count > 0;
}
PairFind find_pair(std::string key) {
  // The key is taken by value so that it can be shortened here without touching the caller's
  // string.
  if (key.size() > kKeyMax) key.resize(kKeyMax);
  // The order of the lists decides: a sequence present in both the risk list and another one is
  // reported as a risk, with the value of the risk list.
  if (const WordPair* w = punct::find_b(kRisk, key)) return {w, true};
  if (const WordPair* w = punct::find_b(kMisspelling, key)) return {w, false};
  if (const WordPair* w = punct::find_b(kMissFast, key)) return {w, false};
  return {};
}

// A list value in the case of the text it replaces.
std::string value_in_case(std::string_view text, const char* value) {
  // The value must not be null, so callers test it first. It is then cut to kCapitalizeMax because
  // the output buffer holds just that many bytes and the closing null.
  std::string v(value);
  if (v.size() > kCapitalizeMax) v.resize(kCapitalizeMax);
  char out[kCapitalizeMax + 1] = {};
  const std::string t(text);
  // Text all in capitals also begins with a capital, so this case has to be tested before the
  // first-letter case below.
  if (is_all_upper(t.c_str())) {
    capitalize_all(v.c_str(), out);
    return out;
  }
  if (!t.empty() && ascii_upper.has(t[0])) {
    capitalize_all_first(v.c_str(), out);
    return out;
  }
  return v;
}

bool matches_at(const PunctuationPass& p, long i, std::string_view pattern, bool with_first_separator) {
  // Phrase starts are computed as i minus a distance, so near the beginning they can be negative:
  // a phrase 3 tokens back from token 1 would start at -2.
  if (i < 0) return false;  // a pattern never starts before the first token
  const std::string pat(pattern);
  return (with_first_separator ? iz1(&p.token(i), pat.c_str()) : iz2(&p.token(i), pat.c_str())) != 0;
}

// The last occurrence of a letter replaced.
std::string replace_last(std::string_view w, char from, char to) {
  // Only the last letter is exchanged because the verb ending is what is in question: "нощуващ"
  // becomes "нощуваш" and keeps its first "щ". A word without the letter comes back unchanged.
  std::string out(w);
  const size_t at = out.rfind(from);
  if (at != std::string::npos) out[at] = to;
  return out;
}

// In CP1251 each letter is one byte, so the first byte of the literal is the whole letter and byte
// searches find it. These are the small letters only.
constexpr char kSht = "щ"_cp[0], kSh = "ш"_cp[0];

// Adverbs of degree, which have no degrees themselves: "по доста" is the
// preposition before them.
constexpr std::string_view kDegreeAdverbs = "доста|съвсем|твърде|изцяло|напълно|почти|едва|толкова"_cp;

// Whether "по" before the word is the preposition rather than the
// comparative: before a pronoun or a numeral (по един, по своя, по
// техните), an adverb of degree (по доста), or a present participle (по
// криволичещи пътеки), none of which has degrees.
bool po_preposition_before(const std::string& word) {
  if (in_alternatives(word, kDegreeAdverbs)) return true;
  // Both "all" flags start as true and drop at the first analysis that disagrees. Without `any`, a
  // word with no analyses would pass as a pronoun and as a participle at once.
  bool any = false, all_pronoun = true, all_present_participle = true;
  walk_analyses(word.c_str(), [&](const Analysis& a) {
    any = true;
    // pos can be null for a type, so it is tested before the searches. The part of speech is
    // recognised by the abbreviation it contains, not by the type number.
    const char* pos = bgtype_ar[size_t(a.type)].pos;
    all_pronoun = all_pronoun && pos && (std::strstr(pos, "мест."_cp.data()) || std::strstr(pos, "числит."_cp.data()));
    all_present_participle = all_present_participle && ascii_verb[a.type] && a.suf >= 47 && a.suf <= 55;
    return false;
  });
  // The analyses must agree on one reading. A word that can be a numeral but also an ordinary
  // adjective is still open to the comparative, and so is one with a pronoun analysis and a
  // participle analysis.
  return any && (all_pronoun || all_present_participle);
}

}  // namespace

// ------------------------------------------------------------ the checks

void comparatives(PunctuationPass& p) {
  CountedList found(p, u"сравнителна или превъзходна степен без тире (невинаги е вярно!)",
                    u"сравнителни или превъзходни степени без тире (невинаги е вярно!)");
  const bool po_on = load_bg() && gl_FIND_PO_NAI;
  // The ids are looked up by code, and a result that is not positive switches off the test that
  // uses it.
  const int t188 = type_id_of_code("188"), t105 = type_id_of_code("105");
  for (long i = p.from(1); i < p.to(); ++i) {
    const std::string_view w = p.word(i), prev = p.word(i - 1);
    if (w.empty() || prev.empty()) continue;
    const bool po = same_word(prev, "по"_cp);
    if (!po && !same_word(prev, "най"_cp)) continue;
    // Without the word forms or its own switch, "по" is left alone. "най" does not pass through
    // this condition.
    if (po && !po_on) continue;
    if (!blank_only(p.separator(i))) continue;
    // This list excuses single words after "по" only, whatever follows them. The phrases tried
    // next excuse both "по" and "най".
    if (po && w.size() <= kKeyMax && in_list(kPoNai, s(w))) continue;
    if (i + 2 <= p.last()) {
      bool phrase = false;
      for (std::string_view pat : kPoNaiPhrases)
        if ((phrase = matches_at(p, i, pat, true))) break;
      if (phrase) continue;
    }
    const std::string word = s(w);
    // Any one of the four tests is enough. TypeHasAscii answers -1 when the word has none of the
    // types in the set.
    const bool adjective = TypeHasAscii(word.c_str(), ascii_adj) != -1 || (t188 > 0 && TypeHas(word.c_str(), t188)) ||
                           (t105 > 0 && TypeHas(word.c_str(), t105)) || TypeVerbANAT(word.c_str());
    if (!adjective || (po && po_preposition_before(word))) continue;
    // The key is built with one blank whatever the spacing in the text, so "по  голям" and "по
    // голям" are counted as one entry.
    found.add(s(prev) + " " + word);
  }
  found.print_rows([](std::string_view e) {
    std::string hyphened(e);
    // The first blank is the one put in when the entry was added, so "по голям" is suggested as
    // "по-голям".
    const size_t blank = hyphened.find(' ');
    if (blank != std::string::npos) hyphened[blank] = '-';
    return CountedRow{" -> " + hyphened, c::kSuggestion, name_like(e) ? kCapitalEntry : c::kReported};
  });
}

void sht_for_sh(PunctuationPass& p) {
  CountedList found(p, u"потенциална грешка: щ -> ш (причастие вместо глагол)",
                    u"потенциални грешки: щ -> ш (причастие вместо глагол)");
  const int t192 = type_id_of_code("192");
  for (long i = p.from(); i < p.to(); ++i) {
    const std::string_view w = p.word(i);
    // Looks for the small letter, so a word written all in capitals is not examined. The length
    // test comes first and keeps out words too long for a changed copy.
    if (w.size() >= kWordCopy || w.find(kSht) == std::string_view::npos) continue;
    bool after_da = false;
    if (i > 0 && !p.word(i - 1).empty()) {
      const std::string_view prev = p.word(i - 1), sep = p.separator(i);
      // After "да" a finite verb is expected, so "да пишещ" is the clearest case of the mistake.
      // An empty separator passes this test as well, while a comma or a full stop does not.
      after_da = same_word(prev, "да"_cp) &&
                 std::all_of(sep.begin(), sep.end(), [](char ch) { return ch == ' ' || ch == '_' || ch == '\r'; });
      if (!after_da) {
        const std::string pv = s(prev);
        // After these words a participle is in place, as in "един пишещ", so the word is passed
        // over. A preceding "да" skips these exceptions.
        if ((t192 > 0 && IsOnlyType(pv.c_str(), t192)) || same_word(prev, "на"_cp) ||
            same_word(prev, "един"_cp) || IsTypeVerbOnly(pv.c_str()))
          continue;
      }
    }
    const std::string word = s(w);
    // The word must have no reading other than the participle. The next test then requires both
    // spellings to be known, for example "пишещ" and "пишеш".
    if (!IsTypeVerbSHTOnly(word.c_str())) continue;
    if (!both_known(replace_last(w, kSht, kSh), word)) continue;
    found.add(word);
    // Every finding is counted in the report, but only those after "да" are also marked in the
    // source text.
    if (after_da) p.mark(p.offset(i), long(w.size()), false);
  }
  found.print_rows([](std::string_view e) { return CountedRow{" -> " + replace_last(e, kSht, kSh)}; });
}

void sh_for_sht(PunctuationPass& p) {
  CountedList found(p, u"", u"");  // printed in its own summary form
  for (long i = p.from(); i < p.to(); ++i) {
    const std::string_view w = p.word(i);
    if (w.size() >= kWordCopy || w.find(kSh) == std::string_view::npos) continue;
    if (i > 0 && !p.word(i - 1).empty()) {
      const std::string_view prev = p.word(i - 1);
      // After words such as "ще" or "да" the ш-form is the expected verb, so it cannot be a
      // participle written wrongly.
      if (one_of(prev, kBeforeShVerb)) continue;
    }
    // A following "ли" makes it a question, as in "пишеш ли", and the verb form is right there.
    if (i < p.last() && same_word(p.word(i + 1), "ли"_cp)) continue;
    const std::string word = s(w);
    if (TypeHasAscii(word.c_str(), ascii_verb) == -1) continue;
    if (!both_known(replace_last(w, kSh, kSht), word)) continue;
    found.add(word);
  }
  // Collects the counted words. With none, the function leaves before writing anything, so no
  // empty heading appears.
  const auto all = found.finish();
  if (all.empty()) return;
  Pane r = p.run.report;
  WordbenchShowMessage(r, "", 1);
  // The heading gives two numbers, the distinct words and their occurrences. Three words met 2, 1
  // and 1 times give 3 and 4.
  uint64_t total = 0;
  for (const TokenCounter& e : all) total += e.count;
  ReportList list(r);
  list.heading(format_w(u"%s %i %s%i %s", u"ОБОБЩЕНИЕ НА", int(all.size()), u"ПОТЕНЦИАЛНИ ГРЕШКИ: Ш -> Щ (",
                        int(total), u"срещания):"),
               2, false);
  unsigned n = 0;
  for (const TokenCounter& e : all) {
    const std::string tail = " -> " + replace_last(e.text, kSh, kSht);
    list.row(counted_row(++n, e.text, e.count, tail));
  }
  list.blank_line();
}

namespace {

// Whether a pair of words split by one blank or CR qualifies as a split
// word (the pair is in none of the pair lists).

bool split_word(const PunctuationPass& p, long i, std::string& joined, std::string& hyphened) {
  const std::string_view w = p.word(i), prev = p.word(i - 1);
  // The caller's two strings are overwritten on each call, so they carry nothing over from the
  // previous pair and only their storage is reused.
  joined.assign(prev).append(w);
  hyphened.assign(prev).append(1, '-').append(w);
  if (joined.size() > kKeyMax) joined.resize(kKeyMax);
  if (hyphened.size() > kKeyMax) hyphened.resize(kKeyMax);
  const bool all_upper = is_all_upper(joined.c_str()) != 0;
  // A capital on the second word points to two separate words or a name, unless the whole pair is
  // in capitals, where case tells nothing.
  if (capital(w) && !all_upper) return false;
  // Nothing is listed unless the joined or the hyphenated word is known.
  const bool joined_known = in_list(kBulgarian, joined), hyphened_known = in_list(kBulgarian, hyphened);
  if (!joined_known && !hyphened_known) return false;
  const bool proper = IsTypeProperOnly(joined.c_str()) != 0;
  // When the joined word exists only as a proper name, the first part must carry the capital.
  if (proper && !capital(prev)) return false;
  // For a common word a capital on the first part is accepted only where a sentence begins, which
  // is read from the separator before that part, or when everything is in capitals.
  if (!proper && capital(prev) && !all_upper && !IsEndOfSentence(s(p.separator(i - 1)).c_str())) return false;
  // A known hyphenated form settles it, even if both parts are words of their own.
  if (hyphened_known) return true;
  // With only the joined word known, at least one part must be unknown, or ordinary neighbours
  // such as "на род" would be reported because of "народ". The loose setting lifts this condition,
  // and a second part "ката" is exempt from it.
  return gl_LOOSE_SPLIT || !in_bulgarian(prev) || !in_bulgarian(w) || same_word(w, "ката"_cp);
}

bool pair_exception(const PunctuationPass& p, long i) {
  for (const PairException& e : kPairExceptions)
    if (matches_at(p, i - e.back, e.pattern, false)) return true;
  return false;
}

}  // namespace

void split_words(PunctuationPass& p) {
  CountedList found(p, u"разкъсанa думa или грешнa/рисковa двойкa думи",
                    u"разкъсани думи или грешни/рискови двойки думи");
  const long n = p.size();
  // Asked once before the loop, so that with all three lists empty no pair key is built or
  // searched.
  const bool any_pairs = pair_lists_loaded();
  std::string joined, hyphened;  // reused for every pair
  for (long i = p.from(1); i < p.to(); ++i) {
    if (!gl_REAL_TIME && (i + 1) % 2000 == 0) unfreeze2();
    if (i % 2000 == 0) platform::set_status_text_a(hBig, kBigStatusLine, strf("Split: %ld / %ld", i, n));
    const std::string_view w = p.word(i), prev = p.word(i - 1);
    if (w.empty() || prev.empty()) continue;
    if (same_word(prev, "де"_cp) && matches_at(p, i - 1, "де ла"_cp, false)) continue;
    const std::string_view sep = p.separator(i);
    // Exactly one blank or one CR qualifies. Two blanks, or a comma and a blank, mean the words
    // were not split by accident.
    if (sep != " " && sep != "\r") continue;
    // A pair in the lists is judged by the lists and the fixed phrases alone, and split_word is
    // asked only about the others. The keys of the lists join words with "_", while the counted
    // entry has a blank.
    if (!any_pairs || !find_pair(s(prev) + "_" + s(w)).pair) {
      if (split_word(p, i, joined, hyphened)) found.add(s(prev) + " " + s(w));
      continue;
    }
    if (!pair_exception(p, i)) found.add(s(prev) + " " + s(w));
  }
  platform::set_status_text_a(hBig, kBigStatusLine, "");
  found.print_rows([](std::string_view e) {
    const size_t blank = e.find(' ');
    const std::string first = s(e.substr(0, blank));
    const std::string second = blank == std::string_view::npos ? "" : s(e.substr(blank + 1));
    // The counted entry keeps only its text, so the lookup is repeated here to learn which list
    // the pair came from and what its value is.
    const PairFind f = find_pair(first + "_" + second);
    CountedRow row;
    // The name colour comes before the risk colour, so a risky pair that begins like a name is
    // shown as a name.
    row.entry_colour = name_like(e) ? kCapitalEntry : f.risk ? kRiskColour : c::kReported;
    if (f.pair) {
      const bool with_value = f.pair->value && *f.pair->value;
      row.tail = with_value ? " -> " + value_in_case(e, f.pair->value) : " -> no suggestions";
      row.tail_colour = with_value ? kListValue : kNoSuggestion;
      return row;
    }
    std::string joined = first + second, hyphened = first + "-" + second;
    const bool j = in_bulgarian(joined), h = in_bulgarian(hyphened);
    if (j && h) {
      row.tail = " -> " + joined + " | " + hyphened;
      row.tail_colour = kListValue;
    } else if (j) {
      row.tail = " -> " + joined;
      // Both parts being words themselves makes the joined form less certain, so it gets the
      // ordinary suggestion colour instead of the one for list values.
      row.tail_colour = in_bulgarian(first) && in_bulgarian(second) ? c::kSuggestion : kListValue;
    } else if (h) {
      row.tail = " -> " + hyphened;
      row.tail_colour = kListValue;
    }
    return row;
  });
}

void risky_combinations(PunctuationPass& p) {
  FindingSection section(p, u"грешна/рискова комбинация от думи");
  if (!pair_lists_loaded()) return;
  constexpr long kWidest = 5;
  // Separators inside a window: tested once per token, for the windows
  // that end at the tokens looked at.
  const long first_read = std::max(1L, p.from() - kWidest + 1), end = std::min(p.to(), p.size());
  if (end <= 0) return;
  std::vector<uint8_t> joins(size_t(std::max(0L, end - first_read)), 0);
  const auto joined = [&](long k) { return joins[size_t(k - first_read)] != 0; };
  // An entry is set when word k is not empty and only white space parts it from word k - 1, which
  // is what lets a window run across that place.
  for (long k = first_read; k < end; ++k)
    joins[size_t(k - first_read)] = !p.word(k).empty() && white_only_plus(s(p.separator(k)).c_str()) != 0;
  std::string key, context;
  std::vector<long> breaks;
  for (long width = 3; width <= kWidest; ++width) {
    if (width > 3) p.next_loop();
    // Starting at width - 1 or later keeps `first` from going below 0. The widths are separate
    // passes, so all three-word findings come before the four-word ones, and a short entry inside
    // a longer one is reported as well.
    for (long i = std::max(width - 1, p.from()); i < end; ++i) {
      const long first = i - width + 1;
      // The first word is tested by itself because its joins entry also covers the separator
      // before it, which lies outside the window.
      bool usable = !p.word(first).empty();
      for (long k = first + 1; k <= i && usable; ++k) usable = joined(k);
      if (!usable) continue;
      key.clear();
      context.clear();
      for (long k = first; k <= i; ++k) {
        if (k > first) {
          key += '_';
          context += ' ';
        }
        key += p.word(k);
        context += p.word(k);
      }
      const PairFind f = find_pair(key);
      if (!f.pair) continue;
      const bool with_value = f.pair->value && *f.pair->value;
      const std::string tail = with_value ? " -> " + value_in_case(key, f.pair->value) : " -> no suggestions";
      // The break marks: each separator inside the window that starts a line.
      breaks.clear();
      long length = 0;
      for (long k = first; k <= i; ++k) {
        length += long(p.word(k).size());
        // Records the index in `context` of the last letter before the break. For words of 2, 4
        // and 3 letters with a break before the third, length is 2, then 3 with the blank, then 7,
        // and 6 is stored.
        if (k < i && begins_with_break(p.separator(k + 1)) && length >= 1) breaks.push_back(length - 1);
        // Counts the single blank that `context` has between words, whatever the length of the
        // real separator.
        length += 1;
      }
      section.line_with_breaks(context, tail, breaks, f.risk ? kRiskColour : c::kReported,
                               with_value ? kListValue : kNoSuggestion);
      const long from = p.offset(first);
      // The marked length runs from the start of the first word to the end of the last in the
      // source, so it includes the real separators and can exceed the length of `context`.
      p.mark(from, p.offset(i) + long(p.word(i).size()) - from, true, f.risk ? kRiskColour : c::kReported);
    }
  }
}

}  // namespace wb::lexical

namespace wb::lexical {
bool words_loaded(const PunctuationPass&) { return load_bg(); }
// The setting is read first, so load_bg() is not called when the check is switched off.
bool sht_for_sh_on(const PunctuationPass&) { return gl_FIND_SHT_SH && load_bg(); }
bool sh_for_sht_on(const PunctuationPass&) { return gl_FIND_SH_SHT && load_bg(); }
}  // namespace wb::lexical
