/*
 * Decides, word by word, how a token table is written out with its stress marks. Walk::run() cuts
 * the table into clauses and sentences and passes each finished sentence to sentence(), which
 * calls token() for its tokens in order. token() fills one ClauseWindow that all tokens share, so
 * what a word must not inherit has to be cleared or refilled there, in build_window() or in
 * decide_clause_token(). The rule groups then run in a fixed order and nearly all of them are
 * skipped once w.chosen holds a form. The separator and the word go to the sink, and a refusal by
 * the sink ends the loops through ok_.
 */
#include "pipeline/stress/clause_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "base/folders.h"
#include "base/live_settings.h"
#include "base/window_handles.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "foundation/text_sentence.h"
#include "morphology/context_patterns.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_compare.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "pipeline/stress/clause_hooks.h"
#include "pipeline/stress/clause_rules_data.h"
#include "pipeline/tokens/pipeline_questions.h"
#include "platform/web_opener.h"
#include "stress/clause_word_tables.h"
#include "stress/inflected_stress.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/verb_stress.h"
#include "text/cp1251.h"

namespace wb {

namespace {

namespace rows = list_tables::b_row;
using clause_pass_detail::has_mark;
using clause_pass_detail::is_space;
using clause_pass_detail::owned;

// The row numbers are looked up by name once, when the program starts, so the tests made for each
// word are plain row look-ups.
const int kS3Bulk = list_tables::b_list_row("b_S3_bulk");
const int kS3Manual = list_tables::b_list_row("b_S3_manual");
const int kS3Skip = list_tables::b_list_row("b_S3_skip");
const int k192Verb = list_tables::b_list_row("b_bulgarian_192_verb");

// Text here is cp1251, one byte a character: 0x97 is the em dash and 0x95 the bullet.
constexpr char kDash = '\x97';
constexpr char kBullet = '\x95';

// Types the flags name.
constexpr int kAdverbType = 480;  // code "188"
constexpr int kType481 = 481, kType483 = 483, kType484 = 484;
constexpr int kAdjNoAgreeType = 190;  // code "89a"
constexpr int kSkiTypes[] = {163, 167, 168};

// The later groups, tried in this order while the chosen form is empty;
// a group that the rule tables lack is skipped.
constexpr std::string_view kSlotGroups[] = {"phase_slot_first", "phase_slot", "speech_slot_12",
                                            "speech_slot_34", "speech_slot_5"};
// The verb groups (a rule of an "ends" group stops them), then the
// imperative groups.
constexpr std::string_view kVerbGroups[] = {"verb_unique", "after_da", "after_neka"};
constexpr std::string_view kImperativeGroups[] = {"bih_mogal", "nonimperative", "imperative_before",
                                                  "imperative_after"};

// A word listed with an empty value counts as listed, because clause_list_value() returns "" for
// it and null only for a word it does not find or accept.
bool in_list(int row, std::string_view w) { return clause_list_value(row, w) != nullptr; }

// A blank, the em dash and a blank at byte `at`.
bool dash_at(std::string_view s, size_t at) {
  return s.size() >= at + 3 && is_space(s[at]) && s[at + 1] == kDash && is_space(s[at + 2]);
}
// The dash group may begin at byte 0, 1 or 2, so a mark or two may precede it: in ", — " the comma
// is byte 0 and the group is found at byte 1.
bool dash_sep(std::string_view s) {
  return dash_at(s, 0) || dash_at(s, 1) || (s.size() >= 5 && dash_at(s, 2));
}

bool ends_with_i(std::string_view w, std::string_view tail) {
  return w.size() >= tail.size() && cp1251::icmp(w.substr(w.size() - tail.size()), tail) == 0;
}

// ------------------------------------------------------------ generated form

// The stressed form of W and its reduction kind.
void generate(ClauseWindow& w) {
  // Both results are cleared first because the window still holds those of the previous token;
  // every early return below then means kind 0.
  w.generated.clear();
  w.reduction_kind = 0;
  if (w.W.size() > kFormMax) return;
  char buf[kFormMax + 1];
  if (get_stress_from_nonlemma(w.W.c_str(), buf) != 1) return;
  // A form without the ` mark is taken as it is, with kind 0, so it does not by itself open the
  // gate in token().
  if (!std::strchr(buf, '`')) {
    w.generated = buf;
    return;
  }
  // Where the reduction can be decided the form is also kept with kind 0. Only the undecidable
  // case goes on to the respelling below.
  if (reduction(nullptr, nullptr, buf, sizeof buf) != kReductionUndecidable) {
    w.generated = buf;
    return;
  }
  // The undecidable ending is respelled with Ъ. For я the byte in front is replaced too, so that Й
  // lands ahead of the mark: a form ending in "`ят" loses three bytes and gets "Й`ЪТ". For а only
  // the letters change and a mark before them stays where it is: "`ат" becomes "`ЪТ".
  std::string g = buf;
  if (g.size() >= 3 && ends_with_i(g, "я"_cp)) {
    g.replace(g.size() - 2, 2, "Й`Ъ"_cp);
  } else if (g.size() >= 3 && ends_with_i(g, "а"_cp)) {
    g.replace(g.size() - 1, 1, "Ъ"_cp);
  } else if (g.size() >= 4 && ends_with_i(g, "ят"_cp)) {
    g.replace(g.size() - 3, 3, "Й`ЪТ"_cp);
  } else if (g.size() >= 3 && ends_with_i(g, "ат"_cp)) {
    g.replace(g.size() - 2, 2, "ЪТ"_cp);
  }
  // The я endings grow by one byte (two become three, three become four), so a form that just
  // fitted may now be too long.
  if (g.size() > kFormMax) g.resize(kFormMax);
  w.generated = g;
  // Both values are non-zero, which lets the word through the gate in token() even when it is in
  // neither list; 2 tells the rules that it is in one of them.
  w.reduction_kind = in_list(kS3Bulk, w.W) || in_list(kS3Manual, w.W) ? 2 : 1;
}

// ------------------------------------------------------------ flags

const std::string& adj_exclusions() {
  // Each piece but the last ends in "|", so the joined text stays one list of alternatives for
  // iz2(). A new piece must keep this, or two words run together.
  static const std::string s =
      owned("сам|самия|самият|задължения|оплаквания|сведения|чест|указания|приключения|"_cp) +
      owned("намерения|разочарования|наказания|изпитания|настроения|увлечения|"_cp) +
      owned("тълкувания|попълнения|почитания|предания|възвишения|уверения|гонения"_cp);
  return s;
}

// Sets the flags of a singular form. An excluded word loses only .m: .sg and .m_def are still set
// from the info. Gender 3 is treated as plural by the caller and does not come here.
void gender_flags(AgreeFlags& f, const AgreementInfo& info, bool excluded) {
  f.sg = true;
  const bool def = info.definite != 0;
  switch (info.gender) {
    case 0:
      if (!excluded) f.m = true;
      f.m_def = def;
      break;
    case 1:
      f.f = true;
      f.f_def = def;
      break;
    case 2:
      f.n = true;
      f.n_def = def;
      break;
    default:
      break;
  }
}

// Sets .pl and exactly one of .pl_def and .pl_indef, the former when the ending number is 8.
void plural_flags(AgreeFlags& f, const AgreementInfo& info) {
  f.pl = true;
  f.pl_def = info.suf == 8;
  f.pl_indef = !f.pl_def;
}

// Reads the agreement of the word k places before W from its bare copy, so build_window() must
// have filled barem first. An empty word, a word that is no adjective and type kAdjNoAgreeType all
// give flags that are all false.
AgreeFlags adjective_flags(const ClauseWindow& w, int k) {
  AgreeFlags f;
  const std::string& bare = w.barem[size_t(k)];
  if (bare.empty()) return f;
  const char* form = bare.c_str();
  const size_t len = bare.size();
  const char* rest = po_nai(form);
  // The comparative prefix is taken off only when at least two bytes follow it: a four-byte prefix
  // needs a word of six bytes, a three-byte one a word of five. Otherwise the whole word is looked
  // up.
  if (rest != form && !((rest - form == 4 && len > 5) || (rest - form == 3 && len > 4))) rest = form;
  const int type = TypeHasAscii(rest, ascii_adj);
  if (type < 0 || type == kAdjNoAgreeType) return f;
  AgreementInfo info;
  if (!GetAdjInfo(&info, type, rest)) return f;
  f.any = true;
  for (int t : kSkiTypes) f.ski = f.ski || type == t;
  const bool ski0 = f.ski && info.suf == 0;
  const bool plural = info.plural != 0 || info.gender == 3;
  const bool excluded = iz2(w.at(-k), adj_exclusions().c_str()) != 0;
  // A kSkiTypes form with ending 0 can go with either number. Directly before W it sets both .pl
  // and .m, and then the flags of the number that GetAdjInfo() reports; farther back it counts as
  // plural only.
  if (k == 1) {
    if (ski0) f.pl = f.m = true;
    if (!plural) gender_flags(f, info, excluded);
    else plural_flags(f, info);
  } else if (plural || ski0) {
    plural_flags(f, info);
  } else {
    gender_flags(f, info, excluded);
  }
  f.ski = ski0;  // the rules read .ski as the form-0 case
  return f;
}

// Differs from the adjective flags: a definite noun sets only the definite flag. A definite
// masculine noun has .m_def without .m, and a definite plural has .pl_def without .pl, while an
// adjective gets both.
AgreeFlags noun_flags(const std::string& bare) {
  AgreeFlags f;
  if (bare.empty()) return f;
  const int type = TypeHasAscii(bare.c_str(), ascii_noun);
  if (type < 0) return f;
  AgreementInfo info;
  if (!GetNounInfo(&info, type, bare.c_str())) return f;
  f.any = true;
  const bool def = info.definite != 0;
  // Plurals return before .sg is set, so the genders are looked at for singular nouns only.
  if (info.plural || info.gender == 3) {
    f.pl = !def;
    f.pl_def = def;
    return f;
  }
  f.sg = true;
  if (info.gender == 0) (def ? f.m_def : f.m) = true;
  if (info.gender == 1) (def ? f.f_def : f.f) = true;
  if (info.gender == 2) (def ? f.n_def : f.n) = true;
  return f;
}

// Tells whether the word before W, within the clause, calls for the definite reading. It reads
// adj[1], so it must run after build_window(). "ли" is refused before any other test, and the
// iz2() lists take single words back out of types 481 and 483.
bool def_trigger(const ClauseWindow& w) {
  if (w.before < 1) return false;
  const std::string& w1 = w.wm[1];
  if (cp1251::icmp(w1, "ли"_cp) == 0) return false;
  const TextToken* t1 = w.at(-1);
  // An adjective with the .ski flag is left out here, since the same form also serves as a plural.
  return in_list(k192Verb, w1) || (w.adj[1].sg && !w.adj[1].ski) ||
         cp1251::icmp(w1, "значи"_cp) == 0 ||
         (TypeHas(w1.c_str(), kType481) && !iz2(t1, "ни|н'и"_cp.data())) ||
         (TypeHas(w1.c_str(), kType483) && !iz2(t1, "ли|ми|му|ни|н'и|ти|т'и|си"_cp.data())) ||
         TypeHas(w1.c_str(), kType484);
}

// Looks back from W for a number word, allowing plural adjectives, adverbs, conjunctions and short
// pronouns between the two. The small tests name what may stand k places back; the patterns below
// list the sequences, nearest word first.
bool count_trigger(const ClauseWindow& w) {
  auto word = [&](int k) -> const std::string& { return w.word(-k); };
  auto tok = [&](int k) { return w.at(-k); };
  auto N = [&](int k) {
    return in_clause_table(ClauseTable::gl_fx_num0, word(k)) ||
           in_clause_table(ClauseTable::gl_fx_num0_chlen, word(k));
  };
  auto N3 = [&](int k) { return N(k) || iz3(tok(k), "няколко|няколкото"_cp.data()); };
  // Patterns with a short pronoun (C) ask for this narrower test, the definite number words, right
  // before the pronoun; the others accept either number table.
  auto D = [&](int k) {
    return in_clause_table(ClauseTable::gl_fx_num0_chlen, word(k)) ||
           iz3(tok(k), "няколкото"_cp.data());
  };
  // build_window() fills adj for the four nearest words only, so a position farther back counts as
  // no adjective.
  auto adjpl = [&](int k) { return k <= 4 && w.adj[size_t(k)].pl; };
  auto P = [&](int k) { return adjpl(k) || iz3(tok(k), "такива|хиляди"_cp.data()); };
  auto C = [&](int k) { return iz3(tok(k), "ми|ти|т'и|й|и`|му|ни|н'и|ви|в'и|им|си"_cp.data()) != 0; };
  auto E = [&](int k) { return iz2(tok(k), "и|или|ил'и"_cp.data()) != 0; };
  auto A = [&](int k) { return !word(k).empty() && TypeHas(word(k).c_str(), kAdverbType) != 0; };
  const int b = w.before;
  // Each line checks b first, so a pattern never reaches back past the clause start. With two
  // words before W only the first three lines can hold: a number word at -1, a plural adjective
  // after a number word at -2, or a pronoun after a definite one.
  return (b >= 1 && N3(1)) ||
         (b >= 2 && (adjpl(1) || iz3(tok(1), "такива|никакви|хиляди"_cp.data())) && N3(2)) ||
         (b >= 2 && C(1) && D(2)) ||
         (b >= 3 && P(1) && (P(2) || A(2)) && N3(3)) ||
         (b >= 3 && P(1) && C(2) && D(3)) ||
         (b >= 4 && P(1) && P(2) && A(3) && N3(4)) ||
         (b >= 4 && P(1) && P(2) && C(3) && D(4)) ||
         (b >= 4 && P(1) && (adjpl(2) || E(2)) && P(3) && N3(4)) ||
         (b >= 5 && P(1) && (adjpl(2) || E(2)) && P(3) && A(4) && N3(5)) ||
         (b >= 5 && P(1) && (adjpl(2) || E(2)) && P(3) && C(4) && D(5)) ||
         (b >= 5 && P(1) && A(2) && E(3) && P(4) && N3(5)) ||
         (b >= 4 && A(1) && P(2) && C(3) && D(4)) ||
         (b >= 6 && P(1) && A(2) && E(3) && P(4) && C(5) && D(6));
}

// ------------------------------------------------------------ the window

std::string text_of(const char* s, size_t max = kBareMax) {
  // A null pointer gives empty text, and a text longer than max is cut to it.
  if (!s) return {};
  std::string t(s);
  if (t.size() > max) t.resize(max);
  return t;
}

// Refills the neighbour words, separators and flags from w.t0. token() must have set the positions
// and sepm[0] before this call. Slots outside the clause are overwritten with empty text, or the
// words of the previous token would show through.
void build_window(ClauseWindow& w) {
  for (int k = 1; k <= kWordsBefore; ++k) {
    const TextToken* t = w.at(-k);
    const bool in = k <= w.before && t;
    w.wm[size_t(k)] = in ? text_of(t->word) : std::string();
    w.sepm[size_t(k)] = in ? text_of(t->separator) : std::string();
    if (k <= kBareBefore) w.barem[size_t(k)] = bare_copy(w.wm[size_t(k)]);
  }
  for (int k = 1; k <= kWindowAfter; ++k) {
    const TextToken* t = w.at(k);
    w.wp[size_t(k)] = k <= w.after && t ? text_of(t->word) : std::string();
    // Unlike the word, the separator is kept past the clause end. With after = 2, wp[3] is empty
    // while sepp[3] still holds the punctuation that closed the clause.
    w.sepp[size_t(k)] = t ? text_of(t->separator) : std::string();
    w.barep[size_t(k)] = bare_copy(w.wp[size_t(k)]);
  }
  w.forget_lemmas();

  const std::string& s0 = w.sepm[0];
  // Only a single blank, or a comma and one blank, counts as the middle of a sentence; a dash, a
  // quote mark or two blanks do not.
  w.midsentence = (s0.size() == 1 && is_space(s0[0])) ||
                  (s0.size() == 2 && s0[0] == ',' && is_space(s0[1]));
  w.after_dash = dash_sep(s0);
  w.dash1 = w.before >= 1 && dash_sep(w.sepm[1]);
  w.dash2 = w.before >= 2 && dash_sep(w.sepm[2]);
  for (int k = 1; k <= 4; ++k)
    w.adj[size_t(k)] = k <= w.before ? adjective_flags(w, k) : AgreeFlags{};
  // These are only reset here. decide_clause_token() works them out later and only while no form
  // is chosen, so a group that runs earlier reads them as false.
  w.noun1 = {};
  w.def_trigger = w.count_trigger = w.count_trigger_num = false;
}

// ------------------------------------------------------------ output

const std::string& i_mark() {
  static const std::string s = owned("и`"_cp);
  return s;
}

}  // namespace

// Built at the first call and shared from then on; the built-in rules are compiled with the same
// hooks.
const RuleHooks& clause_rule_hooks() {
  static const RuleHooks h = make_clause_hooks();
  return h;
}

std::string_view clause_rules_source() { return clause_rules_data::kText; }

namespace {

// Compiles the built-in rules once. They are kept in UTF-8 and converted first, because the words
// they are compared with are cp1251. When compiling fails, add() leaves the book empty and the
// reason is in error.
struct BuiltBook {
  RuleBook book;
  std::string error;
  BuiltBook() {
    book.add(cp1251::from_utf8(clause_rules_source()), clause_rule_hooks(), &error);
  }
};

const BuiltBook& built_book() {
  static const BuiltBook b;
  return b;
}

}  // namespace

const RuleBook& clause_rule_book() { return built_book().book; }
const std::string& clause_rule_errors() { return built_book().error; }

// A chosen form wins over the text and takes over the capital of the word. Without one the word
// itself is written, with its marks put in front of their vowels.
std::string clause_output_word(std::string_view word, std::string_view chosen) {
  if (!chosen.empty()) {
    std::string out(chosen.substr(0, kFormMax));
    if (!word.empty() && ascii_upper.has(word[0])) {
      // A leading mark has no upper case, so the letter after it is raised: for a capitalised
      // word, "`има" becomes "`Има".
      if (out[0] == '`' && out.size() > 1) out[1] = cp1251::to_upper(out[1]);
      else out[0] = cp1251::to_upper(out[0]);
    }
    return out;
  }
  // The one-letter words и and о are written without their mark.
  if (cp1251::icmp(word, i_mark()) == 0) return "и"_cp.data();
  if (word == "о`"_cp) return "о"_cp.data();
  // The whole word: a long word is not cut.
  std::string copy(word);
  // A word of the stress sets is written exactly as it stands, with its marks left in place.
  if (is_in_stress_sets(copy.c_str())) return copy;
  move_stress_before_the_vowel(copy.data());
  return copy;
}

// The index is that of the token closing a sentence, so of a long text only the sentences that
// happen to close at a multiple of 50 report: one closing at 1250 does, one at 1251 does not.
bool clause_progress_due(long index, long count) { return count > 1000 && index % 50 == 0; }

std::string clause_progress_bar(double percent) {
  const long n = long(std::trunc(4 * percent)) % 40;
  return std::string(size_t(n < 0 ? 0 : n), kBullet);
}

namespace {

// The maintainer's check of a chosen form: a form that differs from its
// word in more than its marks and is no known respelling rings and shows
// where it was made. The form is kept either way.
void check_chosen_form(const ClauseWindow& w, const RuleBook& book) {
  if (w.chosen.empty() || w.conc_decided || !is_maintainer_mode() ||
      is_stress_movable(w.W.c_str()) != 1)
    return;
  // A form with marks is compared with the word after the marks are taken out, and equal letters
  // end the check. A form without marks goes straight to the list of known respellings.
  const bool marked = has_mark(w.chosen);
  if (marked) {
    std::string copy = w.chosen.substr(0, 63);
    std::erase_if(copy, [](char c) { return c == '`' || c == '\''; });
    if (cp1251::icmp(w.W, copy) == 0) return;
  }
  // The pair has to match as a whole: a known respelling of another word does not excuse this one.
  for (const auto& [word, form] : book.letter_rewrites())
    if (cp1251::icmp(word, w.W) == 0 && cp1251::icmp(form, w.chosen) == 0) return;
  // The sound is opened by its full path: the current folder stays. It is
  // optional (start folders ship none): the box below tells the alarm.
  static_cast<void>(platform::web_opener().open(hMain, cp1251::utf8_to_utf16((dir_alt / "rainbow.opus").string())));
  const std::string text = (marked ? "2 rp |" : "1 rp |") + w.chosen + (marked ? "| |" : "| p0 |") +
                           w.wm[1] + " " + w.W + " " + w.wp[1] + "|";
  pipeline_ask_a(0, text, "Oops!", platform::MB_OK | platform::MB_ICONERROR);
}

}  // namespace

// Needs a window filled by build_window(). A form may be there already, from the comparative group
// or the context list; then no group runs and only the check of the form is made.
void decide_clause_token(ClauseWindow& w, const RuleBook& book) {
  auto empty = [&] { return w.chosen.empty(); };
  // Agreement through a clitic.
  if (empty() && w.before >= 2) book.run_group("agree_clitic", w);
  // Worked out only while it can still matter, and ahead of the groups that follow, which may read
  // both.
  if (empty()) {
    w.def_trigger = def_trigger(w);
    w.noun1 = noun_flags(w.barep[1]);
  }
  for (std::string_view g : {"dialogue", "dash_speech", "prosti"})
    if (empty()) book.run_group(g, w);
  if (empty()) {
    w.count_trigger = count_trigger(w);
    // The narrower flag: the count must hold and the word right before W must not be in the
    // gl_fx_num1_chlen table.
    w.count_trigger_num =
        w.count_trigger && !in_clause_table(ClauseTable::gl_fx_num1_chlen, w.wm[1]);
    // "прави" and "правите" are verb forms as well as plural adjectives, so their plural flag is
    // dropped for agree_direct. "правите" keeps it only when a word of the 192-verb list stands
    // before it. This must come after count_trigger(), which still reads the flag as
    // build_window() set it.
    if (cp1251::icmp(w.barem[1], "прави"_cp) == 0 ||
        (cp1251::icmp(w.barem[1], "правите"_cp) == 0 && (w.before < 2 || !in_list(k192Verb, w.wm[2]))))
      w.adj[1].pl = false;
  }
  if (empty()) book.run_group("agree_direct", w);
  // The homographs chain may put candidate forms into phase and speech instead of choosing one,
  // and the slot groups then pick from them. Clearing has to come before the chain, or the
  // candidates of an earlier word could be used for this one.
  w.phase = {};
  w.speech = {};
  w.verbs_ended = false;
  if (empty()) book.run_chain("homographs", w);
  for (std::string_view g : kSlotGroups)
    if (empty()) book.run_group(g, w);
  // Stands before the verb groups, so it sees the forms of everything up to the slot groups, not
  // those of the verb and imperative groups.
  check_chosen_form(w, book);
  // verbs_ended is tested besides the empty form, because a rule of an "ends" group may hold
  // without choosing anything and still has to stop these groups. The imperative groups below
  // ignore it.
  for (std::string_view g : kVerbGroups)
    if (empty() && !w.verbs_ended) book.run_group(g, w);
  for (std::string_view g : kImperativeGroups)
    if (empty()) book.run_group(g, w);
}

namespace {

// ------------------------------------------------------------ the walk

class Walk {
 public:
  // The sink and the options are kept as references, so they must outlive the Walk.
  Walk(const TextToken* first, const TextToken* end, const StressSink& sink,
       const ClausePassOptions& opt)
      : first_(first), end_(end), sink_(sink), opt_(opt),
        book_(opt.book ? *opt.book : clause_rule_book()) {}

  // A separator belongs to the token after it, so punctuation at S closes the clause before S.
  // Clause i covers the tokens from ends[i-1] up to but not including ends[i], and the first one
  // starts at sstart.
  bool run() {
    count_ = long(end_ - first_);
    count_names();
    const TextToken* sstart = first_;
    int ccount = 0;
    std::array<const TextToken*, kClausesPerSentence> ends{};
    const TextToken* S = first_;
    // The guard at end_ is looked at too: a guard without a word is what closes the last sentence
    // and gets it written. It is not written itself, as each clause stops before its end token.
    while (S <= end_ && ok_) {
      enum { none, clause_end, sentence_end } kind = none;
      const std::string_view sep = S->separator ? S->separator : "";
      const std::string_view word = S->word ? S->word : "";
      bool punctuated = false;
      if (!sep.empty() || !word.empty()) {
        // S == first_ is tested before S[-1] is read, so the walk does not look in front of the
        // table.
        punctuated = !sep.empty() && !white_only_plus(S->separator);
      } else if (S == first_ || (S[-1].word && S[-1].word[0])) {
        punctuated = true;
      } else {
        kind = sentence_end;
      }
      if (kind == none) {
        if (punctuated || IsEndOfSentence(S->separator)) {
          kind = clause_end;
        } else if (abbreviation_break(S)) {
          // S moves on to the capitalised word, which keeps the abbreviation in the clause being
          // closed. The tests below then look at the new S; abbreviation_break() has made sure
          // that it is not past end_.
          kind = clause_end;
          ++S;
        }
        const std::string_view s2 = S->separator ? S->separator : "";
        const bool upper = S->word && ascii_upper.has(S->word[0]);
        // Raises a clause end to a sentence end, and also catches a token with no word after a
        // plain blank, which the tests above leave as none.
        if (IsEndOfSentence(S->separator) || !S->word || !S->word[0]) {
          // ", — " ends the sentence. An ellipsis, as one character or as three dots, does so only
          // before a capital; before a small letter the kind found above stands.
          kind = sentence_end;
        } else if ((s2.size() >= 4 && s2[0] == ',' && is_space(s2[1]) && s2[2] == kDash &&
                    is_space(s2[3])) ||
                   ((s2.find('\x85') != s2.npos || s2.find("...") != s2.npos) && upper)) {
          kind = sentence_end;
        }
      }
      if (kind != none) {
        ends[size_t(ccount++)] = S;
        // The ends array holds kClausesPerSentence entries, so the hundredth clause closes the
        // sentence whatever the text says; the next clause starts a new one at index 0.
        if (ccount == kClausesPerSentence) {
          if (is_maintainer_mode()) too_many_clauses(S);
          kind = sentence_end;
        }
      }
      if (kind == sentence_end) {
        sentence(sstart, ends, ccount);
        // ccount is at least 1 here, because each kind other than none has just stored an end.
        sstart = ends[size_t(ccount - 1)];
        ccount = 0;
      }
      ++S;
    }
    return ok_;
  }

 private:
  bool abbreviation_break(const TextToken* S) const {
    const std::string_view word = S->word ? S->word : "";
    if (word.empty() || word.back() != '.' || S >= end_) return false;
    const TextToken* next = S + 1;
    const std::string_view nw = next->word ? next->word : "";
    if (nw.empty() || !ascii_upper.has(nw[0]) || IsTypeProperOnly(next->word)) return false;
    // Two short words with dots, as in a pair of initials, do not break the clause. The distance
    // test keeps next[1] in front of end_.
    if (end_ - S >= 3 && nw.size() <= 2 && next[1].separator && next[1].separator[0] == '.')
      return false;
    return true;
  }

  // Where a sentence was cut (maintainer mode).
  void too_many_clauses(const TextToken* S) const {
    std::string text = "|More than 100 clauses: ";
    auto add = [&](const char* t) { text += t ? t : ""; };
    add(S->word);
    if (S < end_) {
      add(S[1].separator);
      add(S[1].word);
    }
    if (S + 1 < end_) {
      add(S[2].separator);
      add(S[2].word);
    }
    pipeline_ask_a(0, text, "Oops!", platform::MB_OK | platform::MB_ICONERROR);
  }

  // Runs before the walk, so a rule that compares a name count sees the total for the whole text,
  // including uses after the current word.
  void count_names() {
    const auto names = clause_names();
    static const std::string popi = owned("Попи"_cp);
    for (const TextToken* t = first_; t <= end_; ++t) {
      const std::string_view sep = t->separator ? t->separator : "";
      // Only names after a single blank or a comma and a blank are counted, where the capital
      // cannot come from the start of a sentence.
      if (!((sep.size() == 1 && is_space(sep[0])) || (sep.size() == 2 && sep[0] == ',' && is_space(sep[1]))))
        continue;
      const std::string_view word = t->word ? t->word : "";
      for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty() || names[i] != word) continue;
        // "Попи" is also a verb form, so it is not counted when the next words are an object of
        // that verb. The break leaves the name loop without counting.
        if (word == popi && t < end_ && popi_object(t + 1)) break;
        ++names_.counts[i];
        break;
      }
    }
  }

  static bool popi_object(const TextToken* t) {
    // In a pattern a blank parts the word positions and "|" the alternatives of one position: "с
    // кърпичка|кърпа" wants "с" followed by either noun.
    static const std::array<std::string, 11> kPatterns = {
        owned("потта|сълзите|кръвта|устни|устните|устата|очи|очите|лицето|лице|водата|течността|челото|чело|капчиците|капките|соса|капката|раната|влагата|мокрите|устната|потното|мокрото|мастилото|ъгълчетата|носа|влажните|избилата|разлятото|бузите|капката|разлятата|разляното"_cp),
        owned("бликналите|брадичката|влажното|дланите|запотеното|избилите|мустаците|насълзените|ъгълчети|сълзата|изпотеното|локвата|кожата|лъсналото|разлетия|крайчетата|мазнината|млякото|овлажнелите|слепоочията|разлялото|соления|соса"_cp),
        owned("червилото|ъгъла|остатъка|остатъците|брадата"_cp),
        owned("с кърпичка|кърпа|кърпата|кърпичката|очи|поглед|устни|носната|носна|ръкав|ръкава|хавлиена|хартиена|края|парче|попивателната"_cp),
        owned("в дрехите|кожата|земята|себе"_cp),
        owned("със салфетка|салфетката|суха"_cp),
        owned("една сълза"_cp),
        owned("като гъба"_cp),
        owned("всяка подробност|дума"_cp),
        owned("внимателно кръвта"_cp),
        owned("врата си"_cp),
    };
    static const std::array<std::string, 2> kMore = {owned("ги|я|го с"_cp),
                                                     owned("горната си"_cp)};
    for (const std::string& p : kPatterns)
      if (iz1(t, p.c_str())) return true;
    for (const std::string& p : kMore)
      if (iz1(t, p.c_str())) return true;
    return false;
  }

  void sentence(const TextToken* sstart, const std::array<const TextToken*, kClausesPerSentence>& ends,
                int ccount) {
    // The name info starts afresh with each sentence. At each clause the count moves to prevcount,
    // so it reaches back one clause, never into the sentence before.
    w_.ni = {};
    for (int i = 0; i < ccount && ok_; ++i) {
      const TextToken* cstart = i == 0 ? sstart : ends[size_t(i - 1)];
      w_.ni.prevcount = w_.ni.count;
      w_.ni.count = 0;
      for (const TextToken* t = cstart; t < ends[size_t(i)] && ok_; ++t)
        token(t, cstart, ends, sstart, i, ccount);
      // The index is the end of the whole sentence, not of the clause, so a sentence of three
      // clauses that is due reports three times with the same figures.
      const long index = long(ends[size_t(ccount - 1)] - first_);
      if (opt_.progress && clause_progress_due(index, count_)) {
        const double p = double(index) * 100.0 / double(count_);
        opt_.progress(p, index, count_, clause_progress_bar(p));
      }
    }
  }

  void token(const TextToken* t, const TextToken* cstart,
             const std::array<const TextToken*, kClausesPerSentence>& ends, const TextToken* sstart,
             int cidx, int ccount) {
    const TextToken* cend = ends[size_t(cidx)];
    const char* sep = t->separator ? t->separator : "";
    // A token without a word still has its separator written; it skips the window and the rules.
    if (!t->word || !t->word[0]) {
      if (opt_.writing) opt_.writing(t);
      ok_ = sink_(sep, {});
      return;
    }
    ClauseWindow& w = w_;
    w.first = first_;
    w.end = end_;
    w.t0 = t;
    w.cstart = cstart;
    w.cend = cend;
    w.ends = ends.data();
    w.sstart = sstart;
    // For a clause of tokens 10 to 14 (cstart 10, cend 15) and t at 12, before is 2, after is 2
    // and clen is 5.
    w.before = int(t - cstart);
    w.after = int(cend - t - 1);
    w.clen = int(cend - cstart);
    w.cidx = cidx;
    w.ccount = ccount;
    w.last_in_clause = w.after == 0;
    w.last_in_sentence = w.last_in_clause && cidx == ccount - 1;
    w.names = &names_;
    w.aggressive = gl_AUTO_STRESS_AGGRESSIVE != 0;
    w.W = text_of(t->word);
    w.sepm[0] = text_of(sep);
    w.chosen.clear();
    w.second.clear();
    w.conc_decided = false;
    generate(w);

    // Comparatives, before the gate.
    w.rest.clear();
    // The same length limits as in adjective_flags(). This group runs before build_window(), so
    // the neighbour words and flags still belong to an earlier token; its rules can count on W,
    // sep0, gen, rest and the positions.
    const char* rest = po_nai(w.W.c_str());
    const size_t prefix = size_t(rest - w.W.c_str());
    if ((prefix == 4 && w.W.size() > 5) || (prefix == 3 && w.W.size() > 4)) {
      w.rest = rest;
      book_.run_group("comparative", w);
    }

    // Only listed words and words with an undecided reduction reach the rules, and the skip list
    // overrides both. Other words are written with the comparative form, if there is one, or as
    // they stand.
    const bool listed = in_list(kS3Bulk, w.W) || in_list(kS3Manual, w.W);
    if ((listed || w.reduction_kind != 0) && !in_list(kS3Skip, w.W)) {
      const ContextListHooks& h = clause_context_hooks();
      // The context list is asked before the rules and only for a word that carries no mark. Its
      // form fills chosen, which keeps the rule groups from running, and conc_decided exempts it
      // from the maintainer's check.
      if (w.chosen.empty() && !has_mark(w.W) && h.stress_from_conc) {
        std::string form;
        if (h.stress_from_conc(t, form) && !form.empty()) {
          w.chosen = form.substr(0, kFormMax);
          w.conc_decided = true;
        }
      }
      build_window(w);
      decide_clause_token(w, book_);
    }
    if (opt_.writing) opt_.writing(t);
    ok_ = sink_(sep, clause_output_word(w.W, w.chosen));
  }

  const TextToken* first_;
  const TextToken* end_;
  const StressSink& sink_;
  const ClausePassOptions& opt_;
  const RuleBook& book_;
  NameCounts names_;
  long count_ = 0;
  bool ok_ = true;
  ClauseWindow w_;
};

}  // namespace

// A null or reversed range counts as nothing to write and gives true. An empty range does run: the
// guard is read and nothing goes to the sink.
bool run_clause_stress(const TextToken* first, const TextToken* end, const StressSink& sink,
                       const ClausePassOptions& options) {
  if (!first || !end || end < first) return true;
  Walk walk(first, end, sink, options);
  return walk.run();
}

}  // namespace wb
