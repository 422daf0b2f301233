#include "pipeline/stress/clause_pass.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "base/live_settings.h"
#include "foundation/char_classes.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "foundation/text_sentence.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_compare.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/word_forms.h"
#include "pipeline/stress/clause_governed.h"
#include "pipeline/tokens/pipeline_questions.h"
#include "platform/web_opener.h"
#include "base/folders.h"
#include "base/window_handles.h"
#include "stress/verb_stress.h"
#include "pipeline/stress/clause_imperatives.h"
#include "pipeline/stress/clause_rules_data.h"
#include "stress/clause_word_tables.h"
#include "stress/context_stress.h"
#include "stress/inflected_stress.h"
#include "morphology/queries_verb.h"
#include "stress/spoken_spelling.h"
#include "stress/stressed_queries.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "text/cp1251.h"

namespace wb {

namespace {

namespace rows = list_tables::b_row;

const int kS3Bulk = list_tables::b_list_row("b_S3_bulk");
const int kS3Manual = list_tables::b_list_row("b_S3_manual");
const int kS3Skip = list_tables::b_list_row("b_S3_skip");
const int k192Verb = list_tables::b_list_row("b_bulgarian_192_verb");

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

// A 1251 literal as a string (a plain call: static strings built from
// literals are then not tried as constants).
std::string owned(std::string_view literal) { return std::string(literal); }

bool in_list(int row, std::string_view w) { return clause_list_value(row, w) != nullptr; }

bool is_space(char c) { return ascii_space.has(c); }

bool has_mark(std::string_view w) {
  return w.find('`') != std::string_view::npos || w.find('\'') != std::string_view::npos;
}

// A blank, the em dash and a blank at byte `at`.
bool dash_at(std::string_view s, size_t at) {
  return s.size() >= at + 3 && is_space(s[at]) && s[at + 1] == kDash && is_space(s[at + 2]);
}
bool dash_sep(std::string_view s) {
  return dash_at(s, 0) || dash_at(s, 1) || (s.size() >= 5 && dash_at(s, 2));
}

bool ends_with_i(std::string_view w, std::string_view tail) {
  return w.size() >= tail.size() && cp1251::icmp(w.substr(w.size() - tail.size()), tail) == 0;
}

// ------------------------------------------------------------ generated form

// The stressed form of W and its reduction kind.
void generate(ClauseWindow& w) {
  w.generated.clear();
  w.reduction_kind = 0;
  if (w.W.size() > kFormMax) return;
  char buf[kFormMax + 1];
  if (get_stress_from_nonlemma(w.W.c_str(), buf) != 1) return;
  if (!std::strchr(buf, '`')) {
    w.generated = buf;
    return;
  }
  if (reduction(nullptr, nullptr, buf, sizeof buf) != kReductionUndecidable) {
    w.generated = buf;
    return;
  }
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
  if (g.size() > kFormMax) g.resize(kFormMax);
  w.generated = g;
  w.reduction_kind = in_list(kS3Bulk, w.W) || in_list(kS3Manual, w.W) ? 2 : 1;
}

// ------------------------------------------------------------ flags

const std::string& adj_exclusions() {
  static const std::string s =
      owned("сам|самия|самият|задължения|оплаквания|сведения|чест|указания|приключения|"_cp) +
      owned("намерения|разочарования|наказания|изпитания|настроения|увлечения|"_cp) +
      owned("тълкувания|попълнения|почитания|предания|възвишения|уверения|гонения"_cp);
  return s;
}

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

void plural_flags(AgreeFlags& f, const AgreementInfo& info) {
  f.pl = true;
  f.pl_def = info.suf == 8;
  f.pl_indef = !f.pl_def;
}

AgreeFlags adjective_flags(const ClauseWindow& w, int k) {
  AgreeFlags f;
  const std::string& bare = w.barem[size_t(k)];
  if (bare.empty()) return f;
  const char* form = bare.c_str();
  const size_t len = bare.size();
  const char* rest = po_nai(form);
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

AgreeFlags noun_flags(const std::string& bare) {
  AgreeFlags f;
  if (bare.empty()) return f;
  const int type = TypeHasAscii(bare.c_str(), ascii_noun);
  if (type < 0) return f;
  AgreementInfo info;
  if (!GetNounInfo(&info, type, bare.c_str())) return f;
  f.any = true;
  const bool def = info.definite != 0;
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

bool def_trigger(const ClauseWindow& w) {
  if (w.before < 1) return false;
  const std::string& w1 = w.wm[1];
  if (cp1251::icmp(w1, "ли"_cp) == 0) return false;
  const TextToken* t1 = w.at(-1);
  return in_list(k192Verb, w1) || (w.adj[1].sg && !w.adj[1].ski) ||
         cp1251::icmp(w1, "значи"_cp) == 0 ||
         (TypeHas(w1.c_str(), kType481) && !iz2(t1, "ни|н'и"_cp.data())) ||
         (TypeHas(w1.c_str(), kType483) && !iz2(t1, "ли|ми|му|ни|н'и|ти|т'и|си"_cp.data())) ||
         TypeHas(w1.c_str(), kType484);
}

bool count_trigger(const ClauseWindow& w) {
  auto word = [&](int k) -> const std::string& { return w.word(-k); };
  auto tok = [&](int k) { return w.at(-k); };
  auto N = [&](int k) {
    return in_clause_table(ClauseTable::gl_fx_num0, word(k)) ||
           in_clause_table(ClauseTable::gl_fx_num0_chlen, word(k));
  };
  auto N3 = [&](int k) { return N(k) || iz3(tok(k), "няколко|няколкото"_cp.data()); };
  auto D = [&](int k) {
    return in_clause_table(ClauseTable::gl_fx_num0_chlen, word(k)) ||
           iz3(tok(k), "няколкото"_cp.data());
  };
  auto adjpl = [&](int k) { return k <= 4 && w.adj[size_t(k)].pl; };
  auto P = [&](int k) { return adjpl(k) || iz3(tok(k), "такива|хиляди"_cp.data()); };
  auto C = [&](int k) { return iz3(tok(k), "ми|ти|т'и|й|и`|му|ни|н'и|ви|в'и|им|си"_cp.data()) != 0; };
  auto E = [&](int k) { return iz2(tok(k), "и|или|ил'и"_cp.data()) != 0; };
  auto A = [&](int k) { return !word(k).empty() && TypeHas(word(k).c_str(), kAdverbType) != 0; };
  const int b = w.before;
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
  if (!s) return {};
  std::string t(s);
  if (t.size() > max) t.resize(max);
  return t;
}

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
    w.sepp[size_t(k)] = t ? text_of(t->separator) : std::string();
    w.barep[size_t(k)] = bare_copy(w.wp[size_t(k)]);
  }
  w.forget_lemmas();

  const std::string& s0 = w.sepm[0];
  w.midsentence = (s0.size() == 1 && is_space(s0[0])) ||
                  (s0.size() == 2 && s0[0] == ',' && is_space(s0[1]));
  w.after_dash = dash_sep(s0);
  w.dash1 = w.before >= 1 && dash_sep(w.sepm[1]);
  w.dash2 = w.before >= 2 && dash_sep(w.sepm[2]);
  for (int k = 1; k <= 4; ++k)
    w.adj[size_t(k)] = k <= w.before ? adjective_flags(w, k) : AgreeFlags{};
  w.noun1 = {};
  w.def_trigger = w.count_trigger = w.count_trigger_num = false;
}

// ------------------------------------------------------------ hooks

int word_arg(const std::vector<RuleArg>& args, size_t i, int fallback = 0) {
  return i < args.size() ? args[i].number : fallback;
}

bool name_guard(const ClauseWindow& w, int k) {
  if (k < 1 || k > kWordsBefore) return false;
  const std::string& x = w.wm[size_t(k)];
  if (x.empty() || !ascii_cyrillic_upper.has(x[0]) || x.size() >= 7) return false;
  const std::string& sep = w.sepm[size_t(k)];
  return w.before > k || (sep.size() >= 2 && sep[0] == ',' && is_space(sep[1]));
}

bool noun_veto(const ClauseWindow& w) {
  static const std::string kExceptions =
      owned("под|край|доста|малко|стана|била|май|имам|става|направи|досега|говори|"_cp) +
      owned("предусети|хвали|усети"_cp);
  if (w.after < 1 || w.barep[1].empty()) return false;
  if (TypeHasAscii(w.barep[1].c_str(), ascii_noun) == -1) return false;
  std::string_view ex = kExceptions;
  size_t p = 0;
  for (;;) {
    const size_t q = ex.find('|', p);
    if (cp1251::icmp(ex.substr(p, q == std::string_view::npos ? ex.npos : q - p), w.barep[1]) == 0)
      return false;
    if (q == std::string_view::npos) break;
    p = q + 1;
  }
  return true;
}

bool context_veto(const ClauseWindow& w, int row) {
  const ContextListHooks& h = clause_context_hooks();
  if (!h.concat_no) return false;
  const char* form = clause_list_value(row, w.W);
  if (!form) return false;
  std::string value;
  if (!h.concat_no(w.before, w.after, w.barem[2].c_str(), w.barem[1].c_str(), w.W.c_str(),
                   w.barep[1].c_str(), w.barep[2].c_str(), value) ||
      value.empty())
    return false;
  return value[0] != '#' && value[0] != '@' && cp1251::icmp(value, form) != 0;
}

// "макар" d places before the "да" at T-d, with up to four words between.
bool makar(const ClauseWindow& w, int d) {
  if (d < 1 || d > 4) return false;
  const std::string mak = owned("макар"_cp);
  const std::string da = owned("да|д'а|д-да"_cp);
  const std::string da_che = owned("да|д'а|д-да|че"_cp);
  const std::string za = owned("за"_cp);
  const std::string za_che = owned("за|че"_cp);
  auto test = [&](int at, const std::string& pattern, bool strict) {
    const TextToken* t = w.at(-at);
    return (strict ? iz3(t, pattern.c_str()) : iz2(t, pattern.c_str())) != 0;
  };
  const bool strict = d >= 2;
  for (int n = 0; n <= 4; ++n) {
    std::string pattern = mak;
    for (int i = 0; i < n; ++i) pattern += " XXX";
    if (d == 1) pattern += " " + da;
    if (!test(d + 1 + n, pattern, strict)) continue;
    bool broken = false;
    if (n == 1) broken = test(d + 1, za_che, strict);
    if (n == 2) broken = test(d + 2, da_che, strict) || test(d + 1, za, strict && d != 4);
    if (n == 3)
      broken = test(d + 3, da_che, strict) || test(d + 2, da, strict) || test(d + 1, za, strict);
    if (n == 4)
      broken = test(d + 4, da_che, strict) || test(d + 3, da, strict) || test(d + 2, da, strict) ||
               test(d + 1, za, strict);
    if (!broken) return true;
  }
  return false;
}

// A capitalised word that no dictionary knows: taken for a name.
bool unknown_capitalised(const std::string& x) {
  if (x.empty() || has_mark(x)) return false;
  const ContextListHooks& h = clause_context_hooks();
  if (h.unknown_adj && h.unknown_adj(x.c_str())) return false;
  if (find_word_form(x.c_str())) return false;
  if (po_nai(x.c_str()) != x.c_str()) return false;
  return ascii_cyrillic_upper.has(x[0]);
}

// The third-person aorist after a subject.
void aorist(ClauseWindow& w) {
  if (in_clause_table(ClauseTable::gl_fixed_without_stress_ne, w.W)) return;
  for (int k = 2; k <= 4; ++k)
    if (w.before >= k && cp1251::icmp(w.wm[size_t(k)], "ли"_cp) == 0) return;
  LemmaSlot slots[4];
  int32_t types[4];
  if (GetLemmasSamePosExclusive(w.W.c_str(), ascii_verb, slots, types, 4) != 1) return;
  const std::string lemma = slots[0];
  static const std::string kNot =
      owned("нужда|пари|жени|яка|бая|откоси|разговори|куми|роси|наши|народи|стена|държа"_cp);
  for (size_t p = 0;;) {
    const size_t q = kNot.find('|', p);
    if (cp1251::icmp(std::string_view(kNot).substr(p, q == std::string::npos ? q : q - p), w.W) == 0)
      return;
    if (q == std::string::npos) break;
    p = q + 1;
  }
  if (iz2(w.at(-1), "които стаи"_cp.data())) return;
  if (w.after >= 1 && TypeVerb_NO_PRICH_Only(w.wp[1].c_str())) return;
  const int t = TypeHasAscii(lemma.c_str(), ascii_verb);
  if (t < 0) return;
  char a[kFormMax + 1], p[kFormMax + 1];
  GetBgForm(lemma.c_str(), t, 8, a);
  GetBgForm(lemma.c_str(), t, 2, p);
  if (cp1251::icmp(w.W, a) != 0) return;
  const std::u16string wl = cp1251::to_utf16(lemma);
  char sa[kFormMax + 1], sp[kFormMax + 1];
  if (get_stress_from_lemma_type_and_suff(wl.c_str(), sa, t, 8) == -1) return;
  if (get_stress_from_lemma_type_and_suff(wl.c_str(), sp, t, 2) == -1) return;
  w.second = sp;
  if (cp1251::icmp(sa, sp) != 0 && cp1251::icmp(a, p) == 0) return;
  w.chosen = sa;
}

// ни: the stressed negative particle (н`и) or the clitic (н'и). The row
// keeps the sentence's ни state.
bool word_is(const TextToken* t, std::string_view alts) {
  if (!t || !t->word || !t->word[0]) return false;
  for (size_t p = 0;;) {
    const size_t q = alts.find('|', p);
    if (cp1251::icmp(alts.substr(p, q == alts.npos ? q : q - p), t->word) == 0) return true;
    if (q == alts.npos) return false;
    p = q + 1;
  }
}

bool verb_at(const std::string& bare) {
  return !bare.empty() && TypeHasAscii(bare.c_str(), ascii_verb) != -1;
}

bool aux_type(const std::string& bare) {
  return !bare.empty() && (TypeHas(bare.c_str(), 250) || TypeHas(bare.c_str(), 251) || TypeHas(bare.c_str(), 252));
}

void ni_row(ClauseWindow& w) {
  auto T = [&](int k) { return w.at(k); };
  auto iz2s = [&](int k, std::string_view p) { return iz2(T(k), std::string(p).c_str()) != 0; };
  auto iz3s = [&](int k, std::string_view p) { return iz3(T(k), std::string(p).c_str()) != 0; };
  auto iz1s = [&](int k, std::string_view p) { return iz1(T(k), std::string(p).c_str()) != 0; };
  const std::string_view one =
      "веднъж|най-малко|най-малкото|най-малка|най-малката|най-малък|най-малки|най-малкия|един|една|едно|едничък|едничка|едничко"_cp;
  const std::string_view one2 =
      "веднъж|най-малко|най-малкото|най-малка|най-малката|най-малък|най-малкия|един|една|едно|едничък|едничка|едничко"_cp;
  const std::string_view neg =
      "не|н'е|нямам|нямаш|няма|нямаме|нямате|нямат|нямаше|нямал|нямала|нямало|нямали|нямаха|нямахме|нямахте"_cp;
  const std::string_view da = "да|д'а|д-да"_cp;
  const std::string_view half = "н'и"_cp, full = "н`и"_cp;
  // 1. A later clause of the sentence opens with ни or нито.
  if (w.ends)
    for (int i = w.cidx; i < w.ccount; ++i)
      if (word_is(w.ends[i], "ни|нито"_cp)) w.ni.later = true;
  std::string form;
  // 2.
  if (w.ni.later) {
    if (iz3s(-1, da)) form = half;
  } else if (!iz1s(1, one) &&
             (w.after < 1 || TypeHasAscii(w.barep[1].c_str(), ascii_noun) == -1) && !iz3s(-1, neg) &&
             (w.before < 2 || iz2s(-1, da) || !iz2s(-2, neg)) &&
             (w.before < 3 || iz2s(-1, da) || !iz2s(-3, neg)) && w.t0 != w.cstart) {
    form = half;
  }
  // 3.
  if (iz3s(-1, "н'е"_cp) || (iz3s(-1, "не"_cp) && !iz3s(-3, "едва ли"_cp)) ||
      iz3s(-1, "без|на|в|с|от|за|към|до|при|у|пред|над|според|със|след"_cp) ||
      iz2s(-1, "по ни един|една|едно|едничък|едничка|едничко"_cp) || iz1s(1, "в клин|ръкав"_cp) ||
      (w.t0 == w.sstart && w.W == "Ни"_cp && IsEndOfSentence(w.sepm[0].c_str())))
    form = full;
  // 4.
  const std::string& b1 = w.barem[1];
  const bool M = aux_type(b1) || iz2s(-1, "могат|можеш|може"_cp);
  const bool VM = verb_at(b1) && !aux_type(b1) && !iz2s(-1, "могат|можеш|може"_cp);
  const std::string clitics = std::string("се|си|те|т'е|го|му|я|'я|й|и`|ме|ми|ти|т'и|ни|н'и|ви|им|ги"_cp);
  bool stressed =
      ((w.before < 1 || !verb_at(b1)) && iz1s(1, "веднъж|най-малко"_cp)) ||
      iz2s(-1, std::string("няма|но|че ни "_cp) + std::string(one2)) ||
      iz2s(-1, "нямаше|но ни следа|помен|намек|капка"_cp) ||
      (iz3s(-1, "няма"_cp) && w.after >= 1 && IsOnlyAsciiType(w.barep[1].c_str(), ascii_noun)) ||
      iz3s(-1, "нямам|нямах|нямаме|нямахме"_cp) ||
      (w.before >= 2 && iz2s(-2, "не|н'е"_cp) && M && iz2s(1, one2)) ||
      (w.before >= 3 && TypeVerb_0_46(b1.c_str()) && iz2s(-3, "не|н'е"_cp) && aux_type(w.barem[2]) &&
       iz2s(1, one2)) ||
      (w.before >= 3 && iz2s(-3, "без да|д'а|д-да"_cp) && !M) ||
      (w.before >= 4 && iz2s(-4, std::string("без да|д'а|д-да "_cp) + clitics)) ||
      (w.before >= 2 && VM &&
       (iz2s(-2, "не|н'е"_cp) ||
        (w.before >= 3 &&
         iz2s(-3, "не|н'е се|си|те|т`е|го|му|я|`я|й|и`|ме|ми|ти|т`и|ни|н`и|ви|им|ги"_cp)) ||
        iz2s(-2, std::string("да|д'а|д-да XXX XXX "_cp) + std::string(one2)) ||
        iz2s(-3, std::string("да|д'а|д-да "_cp) + clitics + std::string(" XXX XXX "_cp) +
                     std::string(one2)))) ||
      (w.before >= 4 && TypeVerb_0_46(b1.c_str()) && !M &&
       iz2s(-2, "се|си|те|т'е|го|му|я|'я|й|и`|ме|ми|ти|т'и|ни|н'и|ви|им|ги|е|бе|беше|бях|бяха|бил|били|била|било|ли"_cp) &&
       iz2s(-3, "бе|беше|бях|бяха|бил|били|била|било|би|бих|биха|са|сме|сте|съм|е|ще|щ`е|се|си|те|т`е|го|му|я|`я|й|и`|ме|ми|ти|т`и|ни|н`и|ви|им|ги"_cp));
  if (stressed) form = full;
  // 5. The correlative ни ... ни of the clause.
  if (w.ni.count == 0 && !iz3s(-1, "не|н'е"_cp)) {
    int count = 1;
    for (const TextToken* x = w.t0 + 1; x < w.cend; ++x)
      if (word_is(x, "ни"_cp) && !word_is(x - 1, "не"_cp)) ++count;
    w.ni.count = count;
    if (count == 1 && word_is(w.cend, "ни"_cp)) form = full;
    if (w.t0 == w.cstart && w.ni.prevcount == 1) form = full;
  }
  if (!form.empty()) w.chosen = form;
}

// The predicates on one word of the window.
void add_word_predicates(RuleHooks& h) {
  h.predicates["name_guard"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    return name_guard(w, word_arg(a, 0));
  };
  h.predicates["noun_veto"] = [](const ClauseWindow& w, const std::vector<RuleArg>&) {
    return noun_veto(w);
  };
  h.predicates["context_veto"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    return !a.empty() && context_veto(w, clause_list_row(a[0].text));
  };
  h.predicates["makar"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    return makar(w, word_arg(a, 0));
  };
  h.predicates["unknown_capitalised"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (a.empty() || a[0].kind != RuleArg::Kind::word) return false;
    const int k = a[0].word_offset;
    return k < 0 && -k <= w.before && unknown_capitalised(w.word(k));
  };
  // The word begins with "по-" or "най-".
  h.predicates["po_nai_prefix"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (a.empty() || a[0].kind != RuleArg::Kind::word) return false;
    const std::string& x = w.word(a[0].word_offset);
    const int k = a[0].word_offset;
    const std::string& b = k < 0 && -k <= kBareBefore ? w.barem[size_t(-k)]
                           : k > 0 && k <= kWindowAfter ? w.barep[size_t(k)] : x;
    return !b.empty() && po_nai(b.c_str()) != b.c_str();
  };
  // w-1 turned back from spoken spelling, when it holds a mark and the
  // turn changed it: "prev_unreduced(verb)" some analysis is a verb,
  // "prev_unreduced(only)" every analysis is.
  h.predicates["prev_unreduced"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (w.before < 1 || w.wm[1].find('`') == std::string::npos) return false;
    std::string copy = w.wm[1].substr(0, 63);
    if (!unreduction(copy.data())) return false;
    copy.resize(std::strlen(copy.c_str()));
    std::erase_if(copy, [](char c) { return c == '`'; });
    const bool only = !a.empty() && a[0].text == "only";
    return only ? IsOnlyAsciiType(copy.c_str(), ascii_verb) != 0
                : TypeHasAscii(copy.c_str(), ascii_verb) != -1;
  };
  // The word after a leading "по-" or "най-" is an adverb.
  h.predicates["adverb_po_nai"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (a.empty() || a[0].kind != RuleArg::Kind::word) return false;
    const std::string& x = w.word(a[0].word_offset);
    return !x.empty() && TypeHas(po_nai(x.c_str()), 480) != 0;
  };
}

// The predicates on the tokens and separators around W.
void add_neighbour_predicates(RuleHooks& h) {
  // One of the k tokens before T0 (table positions) is one of the words:
  // a quick test that longer patterns need.
  h.predicates["near_before"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (a.size() < 2 || a[1].kind != RuleArg::Kind::text) return false;
    const std::string_view alts = a[1].text;
    for (int k = 1; k <= a[0].number && k <= kWindowBefore; ++k) {
      const TextToken* t = w.at(-k);
      if (!t || !t->word || !t->word[0]) continue;
      for (size_t p = 0;;) {
        const size_t q = alts.find('|', p);
        if (cp1251::icmp(alts.substr(p, q == alts.npos ? q : q - p), t->word) == 0) return true;
        if (q == alts.npos) break;
        p = q + 1;
      }
    }
    return false;
  };
  // w+1 holds a mark and, turned back from spoken spelling, is a present
  // tense form.
  h.predicates["next_unreduced_present"] = [](const ClauseWindow& w, const std::vector<RuleArg>&) {
    if (w.after < 1 || w.wp[1].find('`') == std::string::npos) return false;
    std::string copy = w.wp[1].substr(0, 63);
    if (!unreduction(copy.data())) return false;
    copy.resize(std::strlen(copy.c_str()));
    return TypeVerbDA(copy.c_str()) != 0;
  };
  // Some token from the clause start up to T-2 starts one of the patterns
  // (iz3).
  h.predicates["clause_start_has"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (!w.cstart || !w.t0) return false;
    for (const TextToken* t = w.cstart; t - w.cstart <= (w.t0 - w.cstart) - 2; ++t)
      for (const RuleArg& p : a)
        if (p.kind == RuleArg::Kind::text && iz3(t, p.text.c_str())) return true;
    return false;
  };
  // The separator ends with an opening quote / begins with a closing one.
  h.predicates["left_quote_last"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (a.empty() || a[0].kind != RuleArg::Kind::word) return false;
    const std::string& s = a[0].word_offset == 0 ? w.sepm[0] : w.sepp[size_t(std::clamp<int>(a[0].word_offset, 0, kWindowAfter))];
    return !s.empty() && ascii_left_quote.has(s.back());
  };
  h.predicates["right_quote_first"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (a.empty() || a[0].kind != RuleArg::Kind::word) return false;
    const std::string& s = a[0].word_offset == 0 ? w.sepm[0] : w.sepp[size_t(std::clamp<int>(a[0].word_offset, 0, kWindowAfter))];
    return !s.empty() && ascii_right_quote.has(s.front());
  };
}

// The predicates on the clause and the sentence.
void add_clause_predicates(RuleHooks& h) {
  // The word of the clause end (the first of the next clause) is one of.
  h.predicates["cend_word"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    return !a.empty() && a[0].kind == RuleArg::Kind::text && word_is(w.cend, a[0].text);
  };
  // A later token of the sentence (T+1 up to its last clause end) starts
  // the pattern (iz2).
  h.predicates["later_in_sentence"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (a.empty() || a[0].kind != RuleArg::Kind::text || !w.ends || w.ccount < 1) return false;
    const TextToken* last = w.ends[w.ccount - 1];
    for (const TextToken* t = w.t0 + 1; t < last; ++t)
      if (iz2(t, a[0].text.c_str())) return true;
    return false;
  };
  h.predicates["T0_is_cstart"] = [](const ClauseWindow& w, const std::vector<RuleArg>&) {
    return w.t0 == w.cstart;
  };
  // The separator before W ends a sentence.
  // (or, given k, the separator before w+k).
  h.predicates["sentence_end_before"] = [](const ClauseWindow& w, const std::vector<RuleArg>& a) {
    const int k = word_arg(a, 0);
    if (k < 0 || k > kWindowAfter) return false;
    return IsEndOfSentence(k == 0 ? w.sepm[0].c_str() : w.sepp[size_t(k)].c_str()) != 0;
  };
  // W opens the second clause, the first clause is the sentence's first
  // word alone, and that word is no imperative.
  h.predicates["after_one_word_clause"] = [](const ClauseWindow& w, const std::vector<RuleArg>&) {
    return w.cidx == 1 && w.t0 == w.cstart && w.sstart && w.cstart - w.sstart == 1 &&
           !(w.sstart->word && w.sstart->word[0] && TypeVerbImperative(w.sstart->word));
  };
  h.predicates["T0_is_sstart"] = [](const ClauseWindow& w, const std::vector<RuleArg>&) {
    return w.t0 == w.sstart;
  };
}

RuleHooks make_hooks() {
  RuleHooks h;
  add_word_predicates(h);
  add_neighbour_predicates(h);
  add_clause_predicates(h);
  h.actions["ni_row"] = [](ClauseWindow& w, const std::vector<RuleArg>&) { ni_row(w); };
  h.actions["aorist"] = [](ClauseWindow& w, const std::vector<RuleArg>&) { aorist(w); };
  add_imperative_hooks(h);
  h.actions["governed"] = [](ClauseWindow& w, const std::vector<RuleArg>&) { governed_by_verb(w); };
  // The comparative: W with its по-/най- kept as typed, the rest replaced.
  h.actions["comparative"] = [](ClauseWindow& w, const std::vector<RuleArg>& a) {
    if (a.empty() || w.rest.empty() || w.rest.size() > w.W.size()) return;
    w.chosen = w.W.substr(0, w.W.size() - w.rest.size()) + a[0].text;
  };
  return h;
}

// ------------------------------------------------------------ output

const std::string& i_mark() {
  static const std::string s = owned("и`"_cp);
  return s;
}

}  // namespace

ContextListHooks default_context_hooks() {
  ContextListHooks h;
  h.stress_from_conc = [](const TextToken* token, std::string& form) {
    return get_stress_from_conc(token, form, nullptr, 1) != nullptr;
  };
  h.concat_no = [](int before, int after, const char* b2, const char* b1, const char* w,
                   const char* a1, const char* a2, std::string& value) {
    const WordPair* p = is_tsen_in_concat_NO(before, after, b2, b1, w, a1, a2);
    if (!p) return false;
    value = p->value ? p->value : "";
    return true;
  };
  return h;
}

ContextListHooks& clause_context_hooks() {
  static ContextListHooks h = default_context_hooks();
  return h;
}

const RuleHooks& clause_rule_hooks() {
  static const RuleHooks h = make_hooks();
  return h;
}

std::string_view clause_rules_source() { return clause_rules_data::kText; }

namespace {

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

std::string clause_output_word(std::string_view word, std::string_view chosen) {
  if (!chosen.empty()) {
    std::string out(chosen.substr(0, kFormMax));
    if (!word.empty() && ascii_upper.has(word[0])) {
      if (out[0] == '`' && out.size() > 1) out[1] = cp1251::to_upper(out[1]);
      else out[0] = cp1251::to_upper(out[0]);
    }
    return out;
  }
  if (cp1251::icmp(word, i_mark()) == 0) return "и"_cp.data();
  if (word == "о`"_cp) return "о"_cp.data();
  // The whole word: a long word is not cut.
  std::string copy(word);
  if (is_in_stress_sets(copy.c_str())) return copy;
  move_stress_before_the_vowel(copy.data());
  return copy;
}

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
  const bool marked = has_mark(w.chosen);
  if (marked) {
    std::string copy = w.chosen.substr(0, 63);
    std::erase_if(copy, [](char c) { return c == '`' || c == '\''; });
    if (cp1251::icmp(w.W, copy) == 0) return;
  }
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

void decide_clause_token(ClauseWindow& w, const RuleBook& book) {
  auto empty = [&] { return w.chosen.empty(); };
  // Agreement through a clitic.
  if (empty() && w.before >= 2) book.run_group("agree_clitic", w);
  if (empty()) {
    w.def_trigger = def_trigger(w);
    w.noun1 = noun_flags(w.barep[1]);
  }
  for (std::string_view g : {"dialogue", "dash_speech", "prosti"})
    if (empty()) book.run_group(g, w);
  if (empty()) {
    w.count_trigger = count_trigger(w);
    w.count_trigger_num =
        w.count_trigger && !in_clause_table(ClauseTable::gl_fx_num1_chlen, w.wm[1]);
    if (cp1251::icmp(w.barem[1], "прави"_cp) == 0 ||
        (cp1251::icmp(w.barem[1], "правите"_cp) == 0 && (w.before < 2 || !in_list(k192Verb, w.wm[2]))))
      w.adj[1].pl = false;
  }
  if (empty()) book.run_group("agree_direct", w);
  w.phase = {};
  w.speech = {};
  w.verbs_ended = false;
  if (empty()) book.run_chain("homographs", w);
  for (std::string_view g : kSlotGroups)
    if (empty()) book.run_group(g, w);
  check_chosen_form(w, book);
  for (std::string_view g : kVerbGroups)
    if (empty() && !w.verbs_ended) book.run_group(g, w);
  for (std::string_view g : kImperativeGroups)
    if (empty()) book.run_group(g, w);
}

namespace {

// ------------------------------------------------------------ the walk

class Walk {
 public:
  Walk(const TextToken* first, const TextToken* end, const StressSink& sink,
       const ClausePassOptions& opt)
      : first_(first), end_(end), sink_(sink), opt_(opt),
        book_(opt.book ? *opt.book : clause_rule_book()) {}

  bool run() {
    count_ = long(end_ - first_);
    count_names();
    const TextToken* sstart = first_;
    int ccount = 0;
    std::array<const TextToken*, kClausesPerSentence> ends{};
    const TextToken* S = first_;
    while (S <= end_ && ok_) {
      enum { none, clause_end, sentence_end } kind = none;
      const std::string_view sep = S->separator ? S->separator : "";
      const std::string_view word = S->word ? S->word : "";
      bool punctuated = false;
      if (!sep.empty() || !word.empty()) {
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
          kind = clause_end;
          ++S;
        }
        const std::string_view s2 = S->separator ? S->separator : "";
        const bool upper = S->word && ascii_upper.has(S->word[0]);
        if (IsEndOfSentence(S->separator) || !S->word || !S->word[0]) {
          kind = sentence_end;
        } else if ((s2.size() >= 4 && s2[0] == ',' && is_space(s2[1]) && s2[2] == kDash &&
                    is_space(s2[3])) ||
                   ((s2.find('\x85') != s2.npos || s2.find("...") != s2.npos) && upper)) {
          kind = sentence_end;
        }
      }
      if (kind != none) {
        ends[size_t(ccount++)] = S;
        if (ccount == kClausesPerSentence) {
          if (is_maintainer_mode()) too_many_clauses(S);
          kind = sentence_end;
        }
      }
      if (kind == sentence_end) {
        sentence(sstart, ends, ccount);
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

  void count_names() {
    const auto names = clause_names();
    static const std::string popi = owned("Попи"_cp);
    for (const TextToken* t = first_; t <= end_; ++t) {
      const std::string_view sep = t->separator ? t->separator : "";
      if (!((sep.size() == 1 && is_space(sep[0])) || (sep.size() == 2 && sep[0] == ',' && is_space(sep[1]))))
        continue;
      const std::string_view word = t->word ? t->word : "";
      for (size_t i = 0; i < names.size(); ++i) {
        if (names[i].empty() || names[i] != word) continue;
        if (word == popi && t < end_ && popi_object(t + 1)) break;
        ++names_.counts[i];
        break;
      }
    }
  }

  static bool popi_object(const TextToken* t) {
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
    w_.ni = {};
    for (int i = 0; i < ccount && ok_; ++i) {
      const TextToken* cstart = i == 0 ? sstart : ends[size_t(i - 1)];
      w_.ni.prevcount = w_.ni.count;
      w_.ni.count = 0;
      for (const TextToken* t = cstart; t < ends[size_t(i)] && ok_; ++t)
        token(t, cstart, ends, sstart, i, ccount);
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
    const char* rest = po_nai(w.W.c_str());
    const size_t prefix = size_t(rest - w.W.c_str());
    if ((prefix == 4 && w.W.size() > 5) || (prefix == 3 && w.W.size() > 4)) {
      w.rest = rest;
      book_.run_group("comparative", w);
    }

    const bool listed = in_list(kS3Bulk, w.W) || in_list(kS3Manual, w.W);
    if ((listed || w.reduction_kind != 0) && !in_list(kS3Skip, w.W)) {
      const ContextListHooks& h = clause_context_hooks();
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

bool run_clause_stress(const TextToken* first, const TextToken* end, const StressSink& sink,
                       const ClausePassOptions& options) {
  if (!first || !end || end < first) return true;
  Walk walk(first, end, sink, options);
  return walk.run();
}

}  // namespace wb
