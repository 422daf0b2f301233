/*
 * Scans a token table for a target word, or for the words of list `a`, and files each occurrence
 * in a log chosen mostly by the words before it. Each harvester builds a Run, which picks the
 * table; for an occurrence it calls count() first, since that sets the number and the context line
 * the log lines carry, then done_occurrence(), and after the loop finish(). The logs and the
 * totals are globals shared between runs, so the counts here add up over files. With
 * gl_fl_spell_log_PHRASE null no occurrence is counted.
 */
#include "devtools/phrase_harvesters.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "base/pane_handles.h"
#include "devtools/bulk_state.h"
#include "devtools/context_unfixed.h"
#include "devtools/da_context.h"
#include "devtools/phrase_logs.h"
#include "devtools/result_names.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/run_boxes.h"
#include "foundation/settings.h"
#include "foundation/text_sentence.h"
#include "foundation/text_utils.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_compare.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/queries_verb.h"
#include "morphology/word_forms.h"
#include "pipeline/tokens/context_lines.h"
#include "platform/file_replace.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb {

namespace fs = std::filesystem;

namespace {

constexpr int k192Verbs = list_tables::b_list_row("b_bulgarian_192_verb");
constexpr int kForbiddenVerbs = list_tables::b_list_row("b_str_verb_forbidden");
constexpr int kListA = 25;  // m_glob row of English list "a"
constexpr int kAdverb = 480, kConjunction = 481, kSam = 250, kBada = 251;
constexpr int kCorpusPartLines = 20000;

std::string_view view(const char* s) { return s != nullptr ? std::string_view(s) : std::string_view(); }

// Only w.data() is passed on and the length is lost, so `w` must end in a NUL: a whole literal,
// not a piece cut from a longer text.
bool is(const char* word, std::string_view w) { return word != nullptr && cp1251::icmp(word, w.data()) == 0; }

bool one_of(const char* word, std::initializer_list<std::string_view> words) {
  return word != nullptr && cp1251::one_of(word, words);
}

// Null and empty separators count as blank too. A line feed or a tab does not: " \r" passes, " \n"
// fails.
bool blank_only(const char* s) { return view(s).find_first_not_of(" \r") == std::string_view::npos; }

bool articled_noun(const char* w) {
  return IsOnlyAsciiType(w, ascii_noun) != 0 && IsNounEdinChisloChlenuvano(w) != 0;
}

// One harvester run over a token table.
class Run {
 public:
  // The two short panes use the table sen_floor to sen_nd; any other pane, null included, uses
  // sen_floorR to sen_ndR.
  explicit Run(Pane source) {
    if (source != nullptr && (source == hAddReShort || source == hAddReShortCopy)) {
      first_ = sen_floor;
      end_ = sen_nd;
    } else {
      first_ = sen_floorR;
      end_ = sen_ndR;
    }
    // A table with one end missing is treated as no table, so idle() needs to test first_ alone.
    if (first_ == nullptr || end_ == nullptr) first_ = end_ = nullptr;
    gl_log_fn = (" " + gl_fn_bulk3).substr(0, 63);
  }
  // Nothing to do: no table, or no Bulgarian word forms.
  bool idle() const { return first_ == nullptr || !(OP && OP[opt_row::LOAD_BG].int_value != 0); }
  const TextToken* first() const { return first_; }
  const TextToken* end() const { return end_; }

  // A counted occurrence: its marked context line (main table only).
  void count(const TextToken* t) {
    // Cleared for each occurrence, so in the short panes' table the context stays empty and no
    // line of an earlier hit is carried along. The text is copied because the next call writes
    // into the same global buffer.
    context_.clear();
    if (first_ == sen_floorR) {
      get_context_string(6, 4, t, 1, 1, gl_get_context_string);
      context_ = gl_get_context_string;
    }
    // The file total goes up at the first occurrence only: a run with five hits adds 1 to it.
    if (++occurrences_ == 1) ++gl_PUNC_phrase_files_ct;
  }
  // Keeps the highest number of occurrences any single run has reached, since the global outlives
  // the run.
  void done_occurrence() { gl_PUNC_phrase_max = std::max(gl_PUNC_phrase_max, occurrences_); }
  void finish() const { phrase_count_line(occurrences_); }

  int occurrences() const { return occurrences_; }
  const std::string& context() const { return context_; }
  // Numbers the lines of each log separately, from 1; a log not met before in this run starts at
  // zero in the map.
  int raise(std::FILE* log) { return ++log_counts_[log]; }

 private:
  const TextToken* first_ = nullptr;
  const TextToken* end_ = nullptr;
  int occurrences_ = 0;
  std::string context_;
  std::map<std::FILE*, int> log_counts_;
};

// The words around a token of the table.
struct Around {
  const char* w;
  const char* s;
  const char* p;
  const char* ps;
  const char* pp;  // null at the table's second token
  bool joined;
};

// `t` must not be the table's first token, because t[-1] is read without a test; the callers that
// use this start at the second. `joined` tells that the two words before stand together with only
// blanks between them, and being true it also proves `pp` is not null.
Around around(const Run& run, const TextToken* t) {
  Around a{t->word, t->separator, t[-1].word, t[-1].separator, nullptr, false};
  if (t - run.first() >= 2) a.pp = t[-2].word;
  a.joined = a.pp != nullptr && blank_only(a.ps);
  return a;
}

// ------------------------------------------------------------ PUNC_phrase

bool unlisted_capital(const char* w) {
  // All three must hold: the word has no known form, po_nai() gives it back unchanged, and its
  // first letter is a capital. Null gives false, so `pp` may be passed as it is.
  return w != nullptr && find_word_form(w) == nullptr && std::strcmp(po_nai(w), w) == 0 &&
         ascii_cyrillic_upper.has(w[0]);
}

// A chain of refusals: the word before must pass the verb tests, then anything in the exclusions
// below turns it down again. A refused word is not lost, since phrase_category() goes on to its
// later cases.
bool verb_before(const TextToken* t, const Around& a, const Run& run) {
  const TextToken* pt = t - 1;
  auto match = [&](std::string_view pattern) { return iz2(pt, pattern.data()) != 0; };
  if (!(IsTypeVerbOnly(a.p) || match("няма|пробуди|проб`уди|пробуд`и|направи|напр`ави|направ`и|направите|напр`авите"_cp)))
    return false;
  if (!(TypeVerb_NO_PRICH(a.p) || is(a.p, "имали"_cp))) return false;
  if (TypeHas(a.p, kSam) || TypeHas(a.p, kBada)) return false;
  // Starts as an empty string, so the comparison after the call has a terminated text even if no
  // lemma is written.
  char lemma[128] = "";
  GetBgLemma(a.p, -1, lemma);
  if (is(lemma, "мога"_cp)) return false;
  // A match with any one of these patterns refuses the verb; the division into groups makes no
  // difference to the result.
  for (std::string_view list : {
           "гой|гои|щя"_cp,
           "ся|вий|напреде|сека|бае"_cp,
           "ви|в'и|вие|ми|три"_cp,
           "значи|изглежда|мисля|смятам|предполагам"_cp,
           "кажа"_cp,
           "сякаш"_cp,
           "иди|отиди|върви|седни|вземи"_cp,
           "трябва|отива|помага|ходи"_cp,
           "моли|рои|мия|сери|рина|сади|сей|зина|ший|мели|барат|кара|каня|киска|крой|беси|ши|ръби|дой|попея|сера|"
           "пипа|лей|попи|пули|опи|тъни"_cp,
           "броди|мета|доуби|сука|рути|муся|гуля|преши|боря|труди|пия|полюшка|калим|зей|барне|изми|гази|кърши|ших|"
           "вей|шари|вирна|тесай"_cp,
           "надира|гладиш|смита|скатах|закови|решат|рея|бере|роня|ида|смий|разви|кае|реди|махат|клати|кима|тачи|"
           "вея|трай|грейни|бера|калиш|вари"_cp,
           "вая|вай|вали|пи|нари|преда|мети|ду|роди|тамани|ориса|седи|ломи|милва|огрей|фучи|виних|бий|тули|хили|"
           "отри|мени|нарини|перни|дели"_cp,
       })
    if (match(list)) return false;
  // The found word itself must begin in lower case or be all capitals, so one with just its first
  // letter capital is refused.
  if (!(ascii_lower.has(a.w[0]) || is_all_upper(a.w))) return false;
  // The bound is tested first because the table's last token has no word after it.
  return !(t + 1 < run.end() && is(t[1].word, "ли"_cp));
}

// The first case that fits wins, so the order is part of the result. What separates the two words
// is looked at before the words: unless it is blank, only the comma and sentence-end logs are
// possible.
std::FILE* phrase_category(const TextToken* t, const Around& a, const Run& run) {
  const std::string_view s = view(a.s);
  if (!blank_only(a.s)) {
    // The comma must be followed by exactly one space character, with at most a closing quote
    // before it. A comma and two blanks has three characters but no comma in second place, so it
    // falls through to the END logs.
    if ((s.size() == 2 && s[0] == ',' && ascii_space.has(s[1])) ||
        (s.size() == 3 && ascii_right_quote.has(s[0]) && s[1] == ',' && ascii_space.has(s[2])))
      return gl_fl_spell_log_PHRASE_COMMA;
    return IsEndOfSentence(a.s) ? gl_fl_spell_log_PHRASE_END : gl_fl_spell_log_PHRASE_END2;
  }
  const bool adverb_or_li = TypeHas(a.p, kAdverb) || is(a.p, "ли"_cp);
  // Lets a case look one word further back over an adverb or "ли": in "кой ли" before the found
  // word, `p` is "ли" and `pp` is "кой", which gives the KOITO log.
  const bool jl = a.joined && adverb_or_li;
  if (one_of(a.p, {"ме"_cp, "те"_cp, "го"_cp, "я"_cp, "ги"_cp})) return gl_fl_spell_log_PHRASE_GO;
  if (one_of(a.p, {"който"_cp, "която"_cp, "което"_cp, "които"_cp, "кой"_cp, "някой"_cp}) ||
      (a.joined && TypeHas(a.p, kAdverb) && one_of(a.pp, {"който"_cp, "която"_cp, "което"_cp, "които"_cp, "някой"_cp})) ||
      (jl && is(a.pp, "кой"_cp)))
    return gl_fl_spell_log_PHRASE_KOITO;
  // Tested before verb_before(), so a word of this list goes to the PREP log even if it would also
  // pass as a verb there.
  if (find_in_b(k192Verbs, a.p) != nullptr) return gl_fl_spell_log_PHRASE_PREP;
  if (verb_before(t, a, run)) return gl_fl_spell_log_PHRASE_VERB;
  if (one_of(a.p, {"се"_cp, "си"_cp})) return gl_fl_spell_log_PHRASE_SESI;
  if (one_of(a.p, {"той"_cp, "тя"_cp}) || (jl && one_of(a.pp, {"той"_cp, "тя"_cp}))) return gl_fl_spell_log_PHRASE_TOI;
  if (is(a.p, "и"_cp)) return gl_fl_spell_log_PHRASE_I;
  if (unlisted_capital(a.p) || (jl && unlisted_capital(a.pp))) return gl_fl_spell_log_PHRASE_NOBG;
  if (IsTypeNameOnly(a.p) || (jl && IsTypeNameOnly(a.pp))) return gl_fl_spell_log_PHRASE_NAME;
  if (articled_noun(a.p)) return gl_fl_spell_log_PHRASE_CHLEN;
  // The same noun test one word back has its own log, unlike the name and capital cases, which put
  // both distances into one.
  if (jl && articled_noun(a.pp)) return gl_fl_spell_log_PHRASE_CHLEN2;
  return gl_fl_spell_log_PHRASE;
}

// ------------------------------------------------------------ the cutter

void oops(const std::string& what) { oops_box_once_per_run("Phrase harvest: cannot write", what); }

// `log` is a reference to the global, so the new stream takes the old one's place for later lines.
// The old part is closed first and the result checked, because buffered text may fail to reach the
// disk only then.
void rotate_corpus_part() {
  std::FILE*& log = gl_fl_spell_log_PHRASE_COPRUS;
  if (log != nullptr && std::fclose(log) != 0) oops("The corpus part before this one could not be saved.");
  // The caller raises the count before coming here: at 20,000 the part number is 1, at 40,000 it
  // is 2, and the line that brought the count there is the first of the new part.
  const std::string name = corpus_part_name(gl_PUNC_phrase_corpus_ct / kCorpusPartLines);
  log = platform::open_save_stream(gl_dir_res / name);
  if (log == nullptr)
    oops("Cannot create " + name + ", reason: " + cp1251::from_utf8(std::strerror(errno)) +
         ". Its corpus lines are left out.");
}

// Joins the marked stretches of the table into one text and saves it. With tokens 3, 4 and 7
// marked, the output is words 3 and 4 with their separators, the separator of 5 and a bar, then
// word 7, the separator of 8 and a bar. With nothing marked an empty file is saved.
void write_cut(const Run& run) {
  std::string cut;
  const TextToken* first = run.first();
  // pocket2 runs parallel to the table, indexed by distance from its first token; an index past
  // its end counts as unmarked.
  auto marked = [&](const TextToken* t) {
    const size_t i = size_t(t - first);
    return i < pocket2.size() && pocket2[i] == 1;
  };
  for (const TextToken* t = first; t < run.end(); ++t) {
    if (!marked(t)) continue;
    cut += view(t->separator);
    cut += view(t->word);
    // A window closes with the separator after it; one that runs past the
    // last word closes with the trailing text.
    if (t + 1 == run.end() || !marked(t + 1)) {
      // At the last word this reads the entry at end(), so the table must have one there. An empty
      // separator is replaced by a blank, to keep the bar off the word.
      const std::string_view next = view(t[1].separator);
      cut += next.empty() ? " |" : std::string(next) + "|";
    }
  }
  std::string why;
  const fs::path file = gl_dir_res / result_name_for(gl_fl_bulk3_path, cp1251::utf16_to_utf8(gl_fn_bulk3_W));
  if (!platform::save_file_replacing(file, cut, &why)) {
    note_result_not_saved();
    oops("Cannot write " + cp1251::from_utf8(file.string()) + ", reason: " + cp1251::from_utf8(why) + ".");
  }
}

// ------------------------------------------------------------ DALI

constexpr std::string_view kDative[] = {"му"_cp, "ми"_cp, "ти"_cp, "й"_cp, "ни"_cp, "ви"_cp, "им"_cp};

bool dative(const char* w) {
  return std::any_of(std::begin(kDative), std::end(kDative), [&](std::string_view d) { return is(w, d); });
}

// Verbs that make PUNC_phrase_DALI pass an occurrence over when one of them is the first lemma of
// the word before the pronoun. The shorter list below is for the second lemma and is used only
// when there are exactly two.
constexpr std::string_view kAsking[] = {
    "попитам"_cp,    "попитвам"_cp,   "питам"_cp,      "запитам"_cp,      "запитвам"_cp,   "разпитам"_cp,
    "разпитвам"_cp,  "заразпитам"_cp, "заразпитвам"_cp, "поразпитам"_cp,  "поразпитвам"_cp, "интересувам"_cp,
    "попрегледам"_cp, "попреглеждам"_cp, "прегледам"_cp, "преглеждам"_cp, "поглеждам"_cp,  "погледам"_cp,
    "погледна"_cp,   "проверявам"_cp, "проверя"_cp,    "огледам"_cp,      "оглеждам"_cp,   "претърсвам"_cp,
    "претърся"_cp,   "дебна"_cp,      "наблюдавам"_cp, "вълнувам"_cp,     "озадачавам"_cp, "опипвам"_cp,
    "пробвам"_cp,    "попкачам"_cp,   "душа"_cp,       "подуша"_cp,       "подушвам"_cp};
constexpr std::string_view kAskingSecond[] = {
    "попитам"_cp,   "попитвам"_cp,   "питам"_cp,       "запитам"_cp,     "запитвам"_cp,  "разпитам"_cp,
    "разпитвам"_cp, "заразпитам"_cp, "заразпитвам"_cp, "интересувам"_cp, "попрегледам"_cp, "попреглеждам"_cp,
    "прегледам"_cp, "преглеждам"_cp};

template <size_t N>
bool in(const char* w, const std::string_view (&list)[N]) {
  return std::any_of(std::begin(list), std::end(list), [&](std::string_view x) { return is(w, x); });
}

}  // namespace

// Each occurrence is written twice, with two numbers: in the ALL log its number in the run, in its
// category's log its number there. If the third occurrence is the first after a comma, it is 3 in
// the one and 1 in the other.
void PUNC_phrase(Pane source, const char*, const char* target) {
  Run run(source);
  if (run.idle() || target == nullptr) return;
  // Starts at the second token, as the word before is always read; a table of one token gives no
  // occurrence.
  for (const TextToken* t = run.first() + 1; t < run.end(); ++t) {
    if (!is(t->word, target)) continue;
    if (gl_fl_spell_log_PHRASE == nullptr) continue;
    const Around a = around(run, t);
    run.count(t);
    phrase_pair_line(gl_fl_spell_log_PHRASE_ALL, run.occurrences(), view(a.p), view(a.w), run.context());
    std::FILE* log = phrase_category(t, a, run);
    const int head = run.raise(log);
    phrase_pair_line(log, head, view(a.p), view(a.w), run.context());
    run.done_occurrence();
  }
  run.finish();
}

// Unlike the others it takes its words from list `a` instead of a target, and may begin at the
// first token because it looks back only when `joined` allows it. Besides the logs it leaves a cut
// copy of the text, written at the end from the marks in pocket2.
void PUNC_phrase_from_a_CUT_CORPUS(Pane source) {
  Run run(source);
  if (run.idle()) return;
  // Marks left from an earlier file would put unrelated words into this cut, so the old entries
  // are cleared before the table is extended; it never shrinks, and the added entries are zero.
  std::fill(pocket2.begin(), pocket2.end(), 0);
  pocket2.resize(std::max(pocket2.size(), size_t(run.end() - run.first()) + 1), 0);
  for (const TextToken* t = run.first(); t < run.end(); ++t) {
    if (find_in_m(kListA, t->word) == nullptr) continue;
    if (gl_fl_spell_log_PHRASE == nullptr) continue;
    // False at the first token, which keeps the test of t[-1] below inside the table.
    const bool joined = t != run.first() && blank_only(t->separator);
    run.count(t);
    phrase_single_line(gl_fl_spell_log_PHRASE_ALL, run.occurrences(), view(t->word), run.context());
    // The two GOOD logs take the context line already made by count(); only occurrences that fit
    // neither go into the numbered corpus parts and raise their count. A word that fits both goes
    // to the 192 log, tested first.
    if (joined && find_in_b(kForbiddenVerbs, t->word) != nullptr && find_in_b(k192Verbs, t[-1].word) != nullptr) {
      phrase_corpus_line(gl_fl_spell_log_PHRASE_COPRUS_GOOD_192, run.context(), run.occurrences());
    } else if (joined && stress_after_da(t)) {
      phrase_corpus_line(gl_fl_spell_log_PHRASE_COPRUS_GOOD_DA, run.context(), run.occurrences());
    } else {
      if (++gl_PUNC_phrase_corpus_ct % kCorpusPartLines == 0) rotate_corpus_part();
      char line[kContextLineSize];
      get_context_string_UNFIXED(t, line, sizeof line, 1);
      phrase_corpus_line(gl_fl_spell_log_PHRASE_COPRUS, line, run.occurrences());
    }
    run.done_occurrence();
  }
  run.finish();
  // Must follow the loop, since a stretch can be joined up only when the marks for the whole table
  // are in place.
  write_cut(run);
}

// Sorts by the word before, as PUNC_phrase does, but only where blanks alone separate it from the
// target, and with its own cases. Those cases are tried in order and what fits none goes to the
// END log, which here has nothing to do with sentence ends.
void PUNC_phrase_CHUVALA(Pane source, const char*, const char* target) {
  Run run(source);
  if (run.idle() || target == nullptr) return;
  for (const TextToken* t = run.first() + 1; t < run.end(); ++t) {
    if (!blank_only(t->separator) || !is(t->word, target) || gl_fl_spell_log_PHRASE == nullptr) continue;
    const Around a = around(run, t);
    run.count(t);
    const int n = run.occurrences();
    const std::string& c = run.context();
    phrase_pair_line(gl_fl_spell_log_PHRASE_ALL, n, view(a.p), view(a.w), c);
    // Carries the run's number; `pp` may be null at the second token and is then written as an
    // empty text.
    auto triple = [&](std::FILE* log) { phrase_triple_line(log, n, view(a.pp), view(a.p), view(a.w), c); };
    // The single lines carry the word before, as the other logs do.
    auto single = [&](std::FILE* log) { phrase_single_line(log, n, view(a.p), c); };
    auto pair = [&](std::FILE* log) { phrase_pair_line(log, run.raise(log), view(a.p), view(a.w), c); };
    const auto beshe = {"беше"_cp, "бе"_cp, "била"_cp, "бях"_cp};
    if (one_of(a.p, {"си"_cp, "се"_cp}))
      triple(gl_fl_spell_log_PHRASE_SESI);
    else if (one_of(a.p, {"ме"_cp, "те"_cp, "го"_cp, "я"_cp, "ни"_cp, "ги"_cp, "ви"_cp}))
      triple(gl_fl_spell_log_PHRASE_GO);
    else if (one_of(a.p, beshe))
      triple(gl_fl_spell_log_PHRASE_BESHE);
    else if (a.joined && is(a.p, "и"_cp) &&
             (one_of(a.pp, beshe) || one_of(a.pp, {"съм"_cp, "е"_cp})))
      triple(gl_fl_spell_log_PHRASE_BESHEI);
    else if (is(a.p, "съм"_cp))
      triple(gl_fl_spell_log_PHRASE_VERB);
    else if (is(a.p, "тя"_cp))
      triple(gl_fl_spell_log_PHRASE_TOI);
    else if (is(a.p, "кой"_cp))
      single(gl_fl_spell_log_PHRASE_KOI);
    else if (is(a.p, "кои"_cp))
      single(gl_fl_spell_log_PHRASE_KOI_PL);
    else if (one_of(a.p, {"който"_cp, "която"_cp, "което"_cp}))
      triple(gl_fl_spell_log_PHRASE_KOITO);
    else if (is(a.p, "които"_cp))
      single(gl_fl_spell_log_PHRASE_KOITO_PL);
    else if (is(a.p, "не"_cp))
      triple(gl_fl_spell_log_PHRASE_NE);
    else if (is(a.p, "е"_cp))
      triple(gl_fl_spell_log_PHRASE_E);
    else if (IsTypeNameOnly(a.p))
      pair(gl_fl_spell_log_PHRASE_NAME);
    else if (articled_noun(a.p))
      pair(gl_fl_spell_log_PHRASE_CHLEN);
    else if (find_in_b(k192Verbs, a.p) != nullptr)
      pair(gl_fl_spell_log_PHRASE_PREP);
    else
      triple(gl_fl_spell_log_PHRASE_END);
    char line[kContextLineSize];
    // Every occurrence also gets a corpus line, whatever log it went to. The parts are not changed
    // here and the corpus count is left alone, so the line goes to the stream open now.
    get_context_string_UNFIXED(t, line, sizeof line, 0);
    phrase_corpus_line(gl_fl_spell_log_PHRASE_COPRUS, line, n);
    run.done_occurrence();
  }
  run.finish();
}

// Looks for three words in a row with only blanks between them: any word, then "го", "я" or "ги",
// then the target. Unless the first is a short dative pronoun, imperatives are passed over, and
// the lemma tests then drop the verbs of asking and looking. What remains is counted and filed by
// that first word.
void PUNC_phrase_DALI(Pane source, const char*, const char* target) {
  Run run(source);
  if (run.idle() || target == nullptr) return;
  for (const TextToken* t = run.first() + 1; t < run.end(); ++t) {
    const Around a = around(run, t);
    // `joined` is required here, so `pp` is not null in the tests that follow.
    if (!blank_only(a.s) || !is(a.w, target) || !one_of(a.p, {"го"_cp, "я"_cp, "ги"_cp}) || !a.joined) continue;
    // The dative test comes first so that a pronoun which also reads as an imperative is kept.
    if (!dative(a.pp) && TypeVerbImperative(a.pp)) continue;
    LemmaSlot lemmas[6];
    int32_t types[6];
    const int verbs = GetLemmasSamePosExclusive(a.pp, ascii_verb, lemmas, types, 6);
    // The number of lemmas is tested before each slot is read, so an unfilled slot is not used.
    // With two lemmas both are looked at, with three the first and the third, with four or more
    // just the first.
    if (verbs >= 1 && in(lemmas[0], kAsking)) continue;
    if (verbs == 2 && in(lemmas[1], kAskingSecond)) continue;
    if (verbs == 3 && is(lemmas[2], "питам"_cp)) continue;
    if (gl_fl_spell_log_PHRASE == nullptr) continue;
    run.count(t);
    std::FILE* log = dative(a.pp) || TypeHas(a.pp, kConjunction) ? gl_fl_spell_log_PHRASE_ALL
                     : is(a.pp, "ли"_cp)                          ? gl_fl_spell_log_PHRASE_I
                                                                   : gl_fl_spell_log_PHRASE;
    phrase_triple_line(log, run.occurrences(), view(a.pp), view(a.p), view(a.w), run.context());
    run.done_occurrence();
  }
  run.finish();
}

}  // namespace wb
