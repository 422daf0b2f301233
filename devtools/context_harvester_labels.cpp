// Word-class labels of the words around a harvested target, and the tags
// its review file names carry.
#include <cstring>
#include <string>
#include <string_view>

#include "devtools/context_harvester_internal.h"
#include "devtools/da_context.h"
#include "devtools/stress_legend.h"
#include "foundation/char_classes.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/result_files.h"
#include "morphology/context_patterns.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_compare.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/word_forms.h"
#include "stress/type_signature.h"
#include "text/cp1251.h"

namespace wb::harvest {

namespace {

constexpr int kAdverb = 480, kProper89a = 190;
constexpr int k192Verbs = list_tables::b_list_row("b_bulgarian_192_verb");
// The limit counts both parentheses: legend_label keeps 18 bytes with the opening one and then
// adds the closing one, so at most 17 bytes of the legend itself survive.
constexpr size_t kLegendLabelMax = 19;

// A null word matches nothing. The view is copied into a std::string because the comparison takes
// a zero-terminated string, which a string_view does not promise.
bool is(const char* w, std::string_view x) { return w != nullptr && cp1251::icmp(w, std::string(x).c_str()) == 0; }
bool m2(const TextToken* t, std::string_view p) { return iz2(t, std::string(p).c_str()) != 0; }
bool m3(const TextToken* t, std::string_view p) { return iz3(t, std::string(p).c_str()) != 0; }

// The adjective types whose form without a suffix can stand for both a plural and a masculine.
// adjective_label sets both flags for them, and the masculine tag is then marked as a risk.
bool type78(int a) { return a == 163 || a == 167 || a == 168; }

// The label of a word with one analysis, by its type.
std::string single_type_label(int type) {
  switch (type) {
    case 502: return "(towns_and_villages)";
    case 495: return "(съкр.)"_cp.data();
    case 496: return "(място)"_cp.data();
    case 497: return "(култ)"_cp.data();
    case 498: return "(име)"_cp.data();
    case 499: return "(име_място)"_cp.data();
    case 500: return "(собствено име)"_cp.data();
    case 501: return "(транс)"_cp.data();
    case 503: return "(unclassified)";
    default: {
      // A type outside bgtype_ar, or one with a null pos, gives "()" here instead of an
      // out-of-range read. The part of speech goes into a file name, so the finished label passes
      // through fix_file_name.
      const char* pos = type >= 0 && type < int(bgtype_ar.size()) ? bgtype_ar[size_t(type)].pos : nullptr;
      std::string s = "(" + std::string(pos != nullptr ? pos : "") + ")";
      fix_file_name(s);
      return s;
    }
  }
}

// "(legend)" of a word no dictionary form holds; empty without a legend.
std::string legend_label(const char* w) {
  std::string legend;
  make_stress_legend(w, legend);
  if (legend.empty()) return {};
  // The first byte of the legend is dropped and the rest cut to fit. A legend of 30 bytes gives
  // "(", its bytes 2 to 18 and ")", 19 in all. The empty test above has to come first, as
  // substr(1) throws on an empty string.
  return ("(" + legend.substr(1)).substr(0, kLegendLabelMax - 1) + ")";
}

// The label of a word with no adjective reading: its only class, or the
// classes of its readings, else what the stress legend or the prefixes
// make of it.
std::string label_without_adjective(const char* w) {
  // The two narrow tests come before the dictionary row is read, so a singular definite noun or a
  // pure name gets its special label even when it has one analysis and would otherwise be labelled
  // by type.
  if (IsOnlyAsciiType(w, ascii_noun) && IsNounEdinChisloChlenuvano(w)) return "(СЪЩ-ЕД_Ч_ЧЛЕН)"_cp.data();
  if (IsTypeNameOnly(w)) return "(ИМЕ)"_cp.data();
  const WordForm* row = find_word_form(w);
  if (row != nullptr && row->analyses_ct == 1) return single_type_label(row->type());
  std::string label;
  // With several analyses the labels of all matching readings are joined in a fixed order, so one
  // word can give "(СЪЩ_POS)(ГЛАГОЛ_POS)". The bare label stands for an only reading, _POS for one
  // among others, and the числит form is used when a numeral reading exists as well.
  if (row != nullptr) {
    if (TypeHasAscii(w, ascii_noun) != -1)
      label += IsOnlyAsciiType(w, ascii_noun)              ? "(СЪЩ)"_cp.data()
               : TypeHasAscii(w, ascii_numeral) == -1 ? "(СЪЩ_POS)"_cp.data()
                                                      : "(СЪЩ_POS  числит)"_cp.data();
    if (TypeHasAscii(w, ascii_verb) != -1)
      label += IsOnlyAsciiType(w, ascii_verb)              ? "(ГЛАГОЛ)"_cp.data()
               : TypeHasAscii(w, ascii_numeral) == -1 ? "(ГЛАГОЛ_POS)"_cp.data()
                                                      : "(ГЛАГОЛ_POS числит)"_cp.data();
    if (TypeHas(w, kAdverb)) label += "(НАРЕЧИЕ)"_cp.data();
    if (TypeHasAscii(w, ascii_proper) != -1) label += "(СОБСТВЕНО ИМЕ)"_cp.data();
    // Both types share one label, so they are tested together and it is added once even when the
    // word has both.
    if (TypeHas(w, 161) || TypeHas(w, 168)) label += "(ЕПОНИМ)"_cp.data();
    if (TypeHas(w, 167)) label += "(ТОПОНИМ)"_cp.data();
    if (TypeHas(w, 501)) label += "(ТРАНС)"_cp.data();
    if (TypeHas(w, 497)) label += "(КУЛТ)"_cp.data();
    if (TypeHas(w, 495)) label += "(СЪКР)"_cp.data();
    // This returns even when no test matched and the label is empty. The legend and the prefix
    // test below are thus reached only by words without a dictionary row.
    return label;
  }
  label = legend_label(w);
  if (!label.empty()) return label;
  // A result below 1 means that the по/най check did not explain the word either. The case of its
  // first letter then decides between an unknown name and an unknown word.
  if (nai_many_po_once_WITH_CHECKS(w) < 1)
    return ascii_cyrillic_upper.has(w[0]) ? "(НЕПОЗНАТО ИМЕ)"_cp.data() : "(НЕПОЗНАТА ДУМА)"_cp.data();
  return "(ПО-НАЙ)"_cp.data();
}

// The label of an adjective reading (ag) of the word before the target
// (which 1) or the one before it (which 2), its facts noted in the context.
std::string adjective_label(HarvestContext& c, const AgreementInfo& ag, int a, int which) {
  std::string label;
  const bool t1 = which == 1;
  const bool is78 = type78(a);
  if (t1 && is78) c.prev1_adj_78 = true;
  // This runs before the plural and gender branches and does not depend on them. A bare form of
  // these types right before the target counts as plural-like and masculine at once, so it can
  // satisfy both the plural and the masculine test in adjective_before_tags.
  if (is78 && ag.suf == 0 && t1) c.prev1_plural_like = c.prev1_adj_m = true;
  // Plural is decided first, and the gender is not looked at for a plural reading. Suffix 8 marks
  // the definite form here, while the singular branches use ag.definite.
  if (ag.plural) {
    if (t1) c.prev1_plural_like = true;
    if (ag.suf == 8) {
      label = t1 ? "(ПРИЛ-МН_ЧЛЕН)"_cp.data() : "(МИНУС_ПРИЛ-МН_ЧЛЕН)"_cp.data();
      if (!t1) c.prev2_adj_pl_def = true;
    } else if (is78) {
      label = t1 ? "(ПРИЛ-МН_78_НЕЧЛ)"_cp.data() : "(МИНУС_ПРИЛ-МН_78_НЕЧЛ)"_cp.data();
      if (!t1) c.prev2_adj_pl_indef = true;
    } else {
      label = t1 ? "(ПРИЛ-МН_НЕЧЛ)"_cp.data() : "(МИНУС_ПРИЛ-МН_НЕЧЛ)"_cp.data();
      // For t1 this flag is set only for a plural that has neither the article nor one of the
      // type78 types. For t2 the indefinite flag covers both kinds of plural.
      if (t1) c.prev1_adj_pl_indef_plain = true;
      else c.prev2_adj_pl_indef = true;
    }
  } else if (ag.gender == 1) {
    if (ag.definite) {
      label = t1 ? "(ПРИЛ-Ж_Р_ЧЛЕН)"_cp.data() : "(МИНУС_ПРИЛ-Ж_Р_ЧЛЕН)"_cp.data();
      if (!t1) c.prev2_adj_f_def = true;
    } else {
      label = t1 ? "(ПРИЛ-Ж_Р)"_cp.data() : "(МИНУС_ПРИЛ-Ж_Р)"_cp.data();
      if (!t1) c.prev2_adj_f_indef = true;
    }
    // For t1 one flag covers the definite and the indefinite feminine, since adjective_before_tags
    // treats them alike. For t2 they stay apart, because across a clitic only the definite form
    // can make the name a prefixed one.
    if (t1) c.prev1_adj_f = true;
  } else if (ag.gender == 2) {
    if (ag.definite) {
      label = t1 ? "(ПРИЛ-СР_ЧЛЕН)"_cp.data() : "(МИНУС_ПРИЛ-СР_ЧЛЕН)"_cp.data();
      if (!t1) c.prev2_adj_n_def = true;
    } else {
      label = t1 ? "(ПРИЛ-СР)"_cp.data() : "(МИНУС_ПРИЛ-СР)"_cp.data();
      if (!t1) c.prev2_adj_n_indef = true;
    }
    if (t1) c.prev1_adj_n = true;
  } else if (ag.gender == 0) {
    const TextToken* tok = c.t(which);
    // The test reads the token at position `which`, not the word passed to class_label, so the two
    // must belong together. The words listed are kept from counting as a plain masculine adjective
    // in this branch.
    const bool multi = m2(tok,
                          "сам|самия|самият|задължения|оплаквания|сведения|чест|указания|приключения|намерения|"
                          "разочарования|наказания|изпитания|настроения|увлечения|тълкувания|попълнения|почитания|"
                          "предания|възвишения|уверения|гонения"_cp);
    if (multi) {
      // A listed word at t1 gets its own label and leaves prev1_adj_m as it was. At t2 the label
      // stays empty unless the definite branch below fills it.
      if (t1) label = "(ПРИЛ-М_Р_MULTI_POS)"_cp.data();
    } else {
      label = t1 ? "(ПРИЛ-М_Р)"_cp.data() : "(МИНУС_ПРИЛ-М_Р)"_cp.data();
      if (t1) c.prev1_adj_m = true;
    }
    // The definite label replaces whatever was set above, the MULTI_POS one included. A listed
    // word at t1 with a definite reading therefore ends as "(ПРИЛ-М_Р_ЧЛЕН)" with prev1_adj_m_def
    // set, though this branch has not set prev1_adj_m.
    if (ag.definite) {
      label = t1 ? "(ПРИЛ-М_Р_ЧЛЕН)"_cp.data() : "(МИНУС_ПРИЛ-М_Р_ЧЛЕН)"_cp.data();
      if (t1) c.prev1_adj_m_def = true;
      else c.prev2_adj_m_def = true;
    } else if (!t1) {
      // The flag is set for a listed word too, so t2 can have an empty label and still lead to a
      // ЧЕК tag in adjective_two_before_tags.
      c.prev2_adj_m_indef = true;
    }
  }
  return label;
}

}  // namespace

std::string class_label(HarvestContext& c, const char* w, int which) {
  if (w == nullptr) return {};
  // The adjective lookup uses the form that po_nai returns, while the adverb, noun and verb tests
  // below use the word as given.
  const char* stem = po_nai(w);
  const int a = TypeHasAscii(stem, ascii_adj);
  // Labels from this path are the same for t1 and t2 and have no МИНУС_ mark, and no agreement
  // flag is set on it.
  if (a == -1) return label_without_adjective(w);
  const bool t1 = which == 1;
  std::string label;
  // `which` indexes prev_agreement directly and must be 1 or 2. The reference means that
  // GetAdjInfo writes its result into the record, where it stays after the call.
  AgreementInfo& ag = c.prev_agreement[which];
  // GetAdjInfo comes first in the condition, so the agreement record is filled even for type
  // kProper89a. Only the label and the flags are withheld for that type.
  if (GetAdjInfo(&ag, a, stem) && a != kProper89a) label = adjective_label(c, ag, a, which);
  // Further readings are appended to the adjective label. A neuter indefinite adjective at t1 that
  // is also an adverb gives "(ПРИЛ-СР)(НАРЕЧИЕ_POS)".
  if (TypeHas(w, kAdverb)) label += t1 ? "(НАРЕЧИЕ_POS)"_cp.data() : "(МИНУС_НАРЕЧИЕ_POS)"_cp.data();
  if (TypeHasAscii(w, ascii_noun) != -1) label += t1 ? "(СЪЩ._POS)"_cp.data() : "(МИНУС_СЪЩ._POS)"_cp.data();
  if (TypeHasAscii(w, ascii_verb) != -1) {
    const bool numeral = TypeHasAscii(w, ascii_numeral) != -1;
    label += t1 ? (numeral ? "(ГЛАГОЛ_POS числит)"_cp.data() : "(ГЛАГОЛ_POS)"_cp.data())
                : (numeral ? "(МИНУС_ГЛАГОЛ_POS числит)"_cp.data() : "(МИНУС_ГЛАГОЛ_POS)"_cp.data());
  }
  return label;
}

void word_class_labels(HarvestContext& c) {
  // adjective_label only ever turns flags on, so each one has to be cleared here. Otherwise the
  // agreement of an earlier target in the same record would lead to wrong name tags.
  c.prev_class[1].clear();
  c.prev_class[2].clear();
  c.prev_types.clear();
  c.risk_tag.clear();
  c.prev_agreement[1] = c.prev_agreement[2] = AgreementInfo{};
  c.prev1_plural_like = c.prev1_adj_78 = c.prev1_adj_f = c.prev1_adj_n = c.prev1_adj_m = c.prev1_adj_m_def =
      c.prev1_adj_pl_indef_plain = false;
  c.prev2_adj_pl_def = c.prev2_adj_pl_indef = c.prev2_adj_f_def = c.prev2_adj_f_indef = c.prev2_adj_n_def =
      c.prev2_adj_n_indef = c.prev2_adj_m_def = c.prev2_adj_m_indef = false;
  // With no word joined on the left the function stops here, with empty labels and all flags
  // false.
  if (c.left_join < 1) return;
  const char* w1 = c.prev_word[1];
  c.prev_class[1] = class_label(c, w1, 1);
  if (find_word_form(po_nai(w1)) != nullptr) get_types_string(po_nai(w1), c.prev_types);
  // t2 is labelled only when the join reaches it, so its flags stay false for a word cut off from
  // the target.
  if (c.left_join >= 2) c.prev_class[2] = class_label(c, c.prev_word[2], 2);
  // These verb forms can also be read as plural adjectives. прави loses the plural flag in each
  // case, правите unless a word from the k192Verbs table is joined before it. The plural tag can
  // then come only from the word lists in adjective_before_tags.
  if (is(w1, "прави"_cp) ||
      (is(w1, "правите"_cp) && (c.left_join < 2 || find_in_b(k192Verbs, c.prev_word[2]) == nullptr)))
    c.prev1_plural_like = false;
}

void next_word_label(HarvestContext& c) {
  c.next_class.clear();
  // prev_types is shared with word_class_labels, so this call wipes the signature of t1. Whoever
  // needs that signature has to read it before calling here.
  c.prev_types.clear();
  if (!c.has_next1) return;
  const char* f = po_nai(c.next_word[1]);
  const WordForm* row = find_word_form(f);
  // A word without a dictionary row gets its legend or, failing that, a fixed label. prev_types
  // stays empty in both cases.
  if (row == nullptr) {
    const std::string legend = legend_label(c.next_word[1]);
    c.next_class = legend.empty() ? std::string("(ЛИПСВА В БГ)"_cp) : legend;
    return;
  }
  if (row->analyses_ct == 1) {
    std::string label = single_type_label(row->type());
    // single_type_label writes this abbreviation with a full stop, and the label of the following
    // word goes without it. The comparison is by content, since the left side is a std::string.
    if (label == "(съкр.)"_cp.data()) label = "(съкр)"_cp.data();
    c.next_class = label;
  } else {
    // The readings of u1 are listed without the _POS marks used for t1 and t2, and they are tested
    // on the form from po_nai. If none of the tests matches, the label stays empty but the
    // signature below is still filled.
    if (TypeHasAscii(f, ascii_noun) != -1) c.next_class += "(СЪЩ)"_cp.data();
    if (TypeHasAscii(f, ascii_adj) != -1) c.next_class += "(ПРИЛ)"_cp.data();
    if (TypeHasAscii(f, ascii_verb) != -1) c.next_class += "(ГЛАГОЛ)"_cp.data();
    if (TypeHas(f, kAdverb)) c.next_class += "(НАРЕЧИЕ)"_cp.data();
    if (TypeHasAscii(f, ascii_proper) != -1) c.next_class += "(СОБСТВЕНО ИМЕ)"_cp.data();
    if (TypeHas(f, 161) || TypeHas(f, 168)) c.next_class += "(ЕПОНИМ)"_cp.data();
    if (TypeHas(f, 167)) c.next_class += "(ТОПОНИМ)"_cp.data();
    if (TypeHas(f, 501)) c.next_class += "(ТРАНС)"_cp.data();
    if (TypeHas(f, 497)) c.next_class += "(КУЛТ)"_cp.data();
    if (TypeHas(f, 495)) c.next_class += "(СЪКР)"_cp.data();
  }
  get_types_string(f, c.prev_types);
}

// ------------------------------------------------------------ name tags

namespace {

// One table of targets for the plural and one for each gender. A target may stand in more than
// one, and each is tested on its own, so a name can collect several tags.
constexpr int kAdjNounPl = list_tables::b_list_row("b_str_adj_noun_pl");
constexpr int kAdjNounFem = list_tables::b_list_row("b_str_adj_noun_fem");
constexpr int kAdjNounSreden = list_tables::b_list_row("b_str_adj_noun_sreden");
constexpr int kAdjNounMale = list_tables::b_list_row("b_str_adj_noun_male");

// These words count as plural modifiers right before the target even when prev1_plural_like is
// false. kF, kN and kM below do the same for the genders, and половин stands in all three.
constexpr std::string_view kPl = "безброй|всички|всичките|всякакви|какви|такива|никакви|някакви|някои|онези|ония|тези|тез|тия|множество"_cp;
constexpr std::string_view kFew = "няколко|няколкото"_cp;
// Targets that няколко and няколкото do not mark as plural-tagged, опити among them. kFewNot1 to
// kFewNot3 act as one list in three pieces: a match in any of them is enough to refuse.
constexpr std::string_view kFewNot1 =
    "барабани|възгласи|въртели|гости|заговори|заеми|замисли|заслони|затвори|зъби|изрази|клони|корени|методи|накити|"
    "наклони|опити|отвори|отговори|отдели|отстъпи"_cp;
constexpr std::string_view kFewNot2 =
    "поводи|поздрави|поклони|полети|помисли|потопи|походи|приеми|прилепи|пристъпи|разговори|раздели|размери|размисли|"
    "разтвори|спомени|събори"_cp;
constexpr std::string_view kFewNot3 = "удари|ужаси|укори|уреди|устреми|чували"_cp;
constexpr std::string_view kF = "всяка|всякаква|каква|такава|никаква|никоя|някаква|някоя|онази|оная|тази|тая|половин"_cp;
constexpr std::string_view kN = "всяко|всякакво|такова|никакво|никое|някакво|някое|половин"_cp;
constexpr std::string_view kM = "всякакъв|такъв|никакъв|никой|някакъв|някой|половин"_cp;
constexpr std::string_view kClitic = "ми|ти|т'и|й|и`|му|ни|н'и|ви|в'и|им|си|се"_cp;
// Used for the word before a clitic and shorter than kPl. всички is left out because
// adjective_two_before_tags gives it a ЧЕК tag instead.
constexpr std::string_view kPl2 = "всичките|някакви|някои|онези|ония|тези|тез|тия|няколкото"_cp;

// name_tags asks this only about a following word with a noun reading. A listed word then does not
// count as a following noun for nf_stop, while nf stays true.
bool stop_word(const std::string& w) {
  for (std::string_view s : {"под"_cp, "край"_cp, "доста"_cp, "малко"_cp, "стана"_cp, "била"_cp, "май"_cp, "имам"_cp,
                             "става"_cp, "направи"_cp, "досега"_cp, "говори"_cp, "предусети"_cp, "хвали"_cp,
                             "усети"_cp})
    if (is(w.c_str(), s)) return true;
  return false;
}

// A position test: the word before is no short capitalised word unless
// only it is joined to the target and no comma opens its separator.
bool position_ok(const HarvestContext& c, int k) {
  const char* sep = c.sep_prev[k];
  const std::string_view s = sep != nullptr ? sep : "";
  const bool comma_opens = s.size() >= 2 && s[0] == ',' && ascii_space.has(s[1]);
  // Equality means that word k is the first of the joined run, and there its capital is accepted.
  // With left_join 1 a leading "Нова" passes; with left_join 3 the same word at k = 1 fails, being
  // capitalised and only 4 bytes long. A capitalised word of 7 bytes or more passes anywhere.
  if (c.left_join == k && !comma_opens) return true;
  const char* w = c.prev_word[k];
  return !(w != nullptr && ascii_cyrillic_upper.has(w[0]) && std::strlen(w) <= 6);
}

// A tag of the target's name: its prefix, or (`prefix`) a part that makes
// the name a prefixed one.
void add_tag(HarvestContext& c, const char* t, bool prefix) {
  c.name_prefix += t;
  // A tag added with false leaves the flag alone and does not clear it, so a risky tag next to a
  // firm one still gives a prefixed name.
  if (prefix) c.has_prefix = true;
}

// The participle candidates among the verbs before the target.
void participle_tags(HarvestContext& c) {
  // Reads the arrays that preceding_verb_test filled, so that test has to run first. A forbidden
  // or да hit has already settled the target, and a target that is not open gets no tag here.
  if (!c.forbidden_hit && !c.da_hit && c.target_open) {
    int non_finite = 0;
    bool any = false;
    for (int k = 1; k <= kVerbReach; ++k) {
      if (!(c.verb_at[k] && c.clear_path[k] && c.no_participle_conflict[k])) continue;
      any = true;
      // The nearest non-finite candidate wins and ends the search. If t2 is non-finite and t4
      // finite, the tag is "ПРИЧАСТИЕ КАНДИДАТ2_" and t4 is not reached.
      if (!c.finite_at[k]) {
        non_finite = k;
        break;
      }
    }
    if (non_finite != 0) {
      // Only a candidate, so has_prefix stays as it was. The finite case below adds a note and
      // makes the name a prefixed one.
      c.name_prefix += "ПРИЧАСТИЕ КАНДИДАТ"_cp.data() + std::to_string(non_finite) + "_";
    } else if (any) {
      c.note += "(ЗАБРАНЕН ГЛАГОЛ)"_cp.data();
      add_tag(c, "___", true);
    }
  }
}

// What the tags of an adjective before the target read of it and its
// neighbours.
struct NameView {
  // The view borrows its pointers: w points into target_word of the record, which must not change
  // while the tags are being built.
  const char* w;            // the target
  const TextToken* target;
  const TextToken* t1;      // the word before it
  const TextToken* t2;      // the one before that
  bool nf, nf_stop;         // a noun follows (and not a stop word)
};

// An adjective right before the target.
void adjective_before_tags(HarvestContext& c, const NameView& v) {
  const char* w = v.w;
  const TextToken* target = v.target;
  const TextToken* t1 = v.t1;
  const bool nf_stop = v.nf_stop;
  // One position test serves all four tables. The four blocks below are independent, so their tags
  // follow one another in the order plural, feminine, neuter, masculine.
  const bool p1 = position_ok(c, 1);
  // Four things must hold: the target is in the plural table, the position is good, something
  // marks the word before as plural, and no exception matches. That mark is the adjective flag, a
  // word of kPl, or няколко with a target outside the kFewNot lists. A word that is also an adverb
  // is refused, except безброй.
  if (find_in_b(kAdjNounPl, w) != nullptr && p1 &&
      (c.prev1_plural_like || m3(t1, kPl) ||
       (m3(t1, kFew) && !m2(target, kFewNot1) && !m2(target, kFewNot2) && !m2(target, kFewNot3))) &&
      (!TypeHas(c.prev_word[1], 480) || m2(t1, "безброй"_cp)) && !m2(t1, "опити|опитите"_cp) &&
      !m2(t1, "въглени|въглените"_cp) && !m2(t1, "физически усети"_cp) && !m2(t1, "устни"_cp) &&
      !m2(target, "пари"_cp) && !m2(target, "манта"_cp) && !m2(target, "главни|казани|ръжени|тъкани|тюлени|яки"_cp) &&
      !m2(target, "канели|носила|обнови|подслади|предусети|хвали|шири"_cp) && !m2(target, "пили"_cp) &&
      !m2(target, "права"_cp) && !m2(target, "пристъпи към"_cp)) {
    // With a noun after the target, the adjective may belong to that noun instead, so the tag only
    // warns and does not make the name a prefixed one. струи is exempt from this.
    if (nf_stop && !m2(target, "струи"_cp))
      add_tag(c, "СЛЕДВА_СЪЩ-РИСКОВО__adj_pl_"_cp.data(), false);
    else
      add_tag(c, "__adj_pl_", true);
  }
  if (find_in_b(kAdjNounFem, w) != nullptr && (c.prev1_adj_f || m3(t1, kF)) && p1 &&
      !m2(t1, "кос`а|кос`ата|коса|косата|срещна"_cp) && !m2(t1, "опита"_cp)) {
    if (nf_stop && !m2(target, "класа|струя|миля"_cp))
      add_tag(c, "СЛЕДВА_СЪЩ-РИСКОВО__adj_fem_"_cp.data(), false);
    else
      add_tag(c, "__adj_fem_", true);
  }
  if (find_in_b(kAdjNounSreden, w) != nullptr && (c.prev1_adj_n || m3(t1, kN)) && p1) {
    // The adverb reading is tested before the following noun, so a word that meets both conditions
    // gets the adverb warning alone.
    if (TypeHas(c.prev_plain[1].c_str(), kAdverb))
      add_tag(c, "ПРЕДНАТА_Е_НАРЕЧИЕ_РИСКОВО__adj_sreden_"_cp.data(), false);
    else if (nf_stop)
      add_tag(c, "СЛЕДВА_СЪЩ-РИСКОВО__adj_sreden_"_cp.data(), false);
    else
      add_tag(c, "__adj_sreden_", true);
  }
  if (find_in_b(kAdjNounMale, w) != nullptr && (c.prev1_adj_m || m3(t1, kM)) && p1 && !m2(t1, "опит"_cp) &&
      !m2(target, "имам|казах|чуваш"_cp)) {
    // A type78 word without the article may be plural as well as masculine, so the tag is only a
    // warning, with its own wording when a noun follows too.
    const bool risky78 = c.prev1_adj_78 && !c.prev1_adj_m_def;
    if (nf_stop)
      add_tag(c, risky78 ? "РИСКОВО78_СЛЕДВА_СЪЩ_adj_male_"_cp.data() : "СЛЕДВА_СЪЩ-РИСКОВО__adj_male_"_cp.data(), false);
    else if (risky78)
      add_tag(c, "РИСКОВО78__adj_male_chlen_"_cp.data(), false);
    else
      add_tag(c, "__adj_male_", true);
  }

}

// An adjective two words before, a short clitic between.
void adjective_two_before_tags(HarvestContext& c, const NameView& v) {
  const char* w = v.w;
  const TextToken* target = v.target;
  const TextToken* t1 = v.t1;
  const TextToken* t2 = v.t2;
  const bool nf = v.nf, nf_stop = v.nf_stop;
  // The join is checked first, so t2 is read only when it belongs to the joined run. Without a
  // clitic at t1 the adjective at t2 is not considered at all.
  if (c.left_join < 2 || !m3(t1, kClitic)) return;
  const bool p2 = position_ok(c, 2);
  // With се between, the word lists no longer count for the firm tags, and only a definite
  // adjective reading of t2 can give them.
  const bool se = m2(t1, "се"_cp);
  if (find_in_b(kAdjNounPl, w) != nullptr) {
    if ((c.prev2_adj_pl_def || (m3(t2, kPl2) && !se)) && p2 && !m2(t2, "опитите"_cp) &&
        !m2(t2, "въглени|въглените"_cp) && !m2(target, "пристъпи към"_cp))
      nf_stop ? add_tag(c, "СЛЕДВА_СЪЩ-РИСКОВО__adj_pl_chlen_MINUS_"_cp.data(), false) : add_tag(c, "__adj_pl_chlen_MINUS_", true);
    // An indefinite adjective before a clitic gives only a ЧЕК tag, which never sets has_prefix
    // and does not ask for p2. The same holds for the three genders below.
    if (c.prev2_adj_pl_indef || m3(t2, "всички"_cp))
      add_tag(c, nf_stop ? "ЧЕК_adj_pl_nechlen_MINUS_СЛЕДВА_СЪЩ-РИСКОВО_"_cp.data() : "ЧЕК_adj_pl_nechlen_MINUS_"_cp.data(),
          false);
  }
  if (find_in_b(kAdjNounFem, w) != nullptr) {
    if ((c.prev2_adj_f_def || (m3(t2, kF) && !se)) && p2 && !m2(t2, "кос`ата|косата"_cp)) {
      if (nf_stop && !m2(target, "класа"_cp))
        add_tag(c, "СЛЕДВА_СЪЩ-РИСКОВО__adj_fem_chlen_MINUS_"_cp.data(), false);
      else
        add_tag(c, "__adj_fem_chlen_MINUS_", true);
    }
    if (c.prev2_adj_f_indef)
      add_tag(c, nf ? "ЧЕК_adj_fem_nechlen_MINUS_СЛЕДВА_СЪЩ-РИСКОВО_"_cp.data() : "ЧЕК_adj_fem_nechlen_MINUS_"_cp.data(),
          false);
  }
  if (find_in_b(kAdjNounMale, w) != nullptr) {
    if ((c.prev2_adj_m_def || (m3(t2, kM) && !se)) && p2 && !m2(t2, "опит"_cp) && !m2(target, "имам|казах|чуваш"_cp))
      nf_stop ? add_tag(c, "СЛЕДВА_СЪЩ-РИСКОВО__adj_male_chlen_MINUS_"_cp.data(), false)
              : add_tag(c, "__adj_male_chlen_MINUS_", true);
    if (c.prev2_adj_m_indef)
      add_tag(c, nf_stop ? "ЧЕК_adj_male_nechlen_MINUS_СЛЕДВА_СЪЩ-РИСКОВО_"_cp.data() : "ЧЕК_adj_male_nechlen_MINUS_"_cp.data(),
          false);
  }
  if (find_in_b(kAdjNounSreden, w) != nullptr) {
    if ((c.prev2_adj_n_def || (m3(t2, kN) && !se)) && p2)
      nf_stop ? add_tag(c, "СЛЕДВА_СЪЩ-РИСКОВО__adj_sreden_chlen_MINUS_"_cp.data(), false)
              : add_tag(c, "__adj_sreden_chlen_MINUS_", true);
    if (c.prev2_adj_n_indef)
      add_tag(c, nf ? "ЧЕК_adj_sreden_nechlen_MINUS_СЛЕДВА_СЪЩ-РИСКОВО_"_cp.data() : "ЧЕК_adj_sreden_nechlen_MINUS_"_cp.data(),
          false);
  }
}

}  // namespace

void name_tags(HarvestContext& c) {
  // The tags rest on the words before the target, so without a joined word none is added.
  // word_class_labels and the verb test must have run by now, since their flags are read below.
  if (c.left_join < 1) return;
  participle_tags(c);
  // A да hit has already added its own "___", so the phrase test adds nothing more in that case.
  if (stress_verb_after_phrase(c.target) && !c.da_hit) {
    c.note += "(ГЛАГОЛ СЛЕД ИЗРАЗ)"_cp.data();
    add_tag(c, "___", true);
  }
  // The following word counts as a noun only when it is joined to the target. One noun reading
  // among several is enough.
  const bool nf = c.right_join >= 1 && TypeHasAscii(c.next_plain.c_str(), ascii_noun) != -1;
  const NameView v{c.target_word.c_str(), c.target, c.t(1), c.t(2), nf, nf && !stop_word(c.next_plain)};
  adjective_before_tags(c, v);
  adjective_two_before_tags(c, v);
}

}  // namespace wb::harvest
