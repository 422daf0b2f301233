/*
 * Describes a word by compact tag texts. The type signature counts the word's lemmas by class,
 * verbs first, and looks up further classes only while the counts so far differ from the total;
 * each count becomes a letter, followed by form or agreement groups for verbs, nouns and
 * adjectives. The extra signature asks the stress lists and tests instead and joins the tags that
 * apply.
 */
#include "stress/type_signature.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "foundation/run_boxes.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "morphology/queries_lemmas.h"
#include "morphology/queries_verb.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "stress/stress_sets_internal.h"
#include "stress/stressed_queries.h"
#include "stress/verb_stress.h"
#include "stress/word_stress_internal.h"
#include "text/cp1251.h"

namespace wb {

namespace {

using namespace word_stress;

constexpr size_t kPieceMax = 63;       // each of the two pieces
constexpr size_t kGroupMax = 127;      // a group or form list (128-byte texts)
constexpr size_t kFormEntryMax = 19;   // one "%d_" entry (20 bytes)
constexpr int kVerbFormsTested = 57;   // form indexes 0 to 56
constexpr int kLemmaSlots = 128;

// Cuts instead of refusing, so the last entry of a full text may be incomplete.
void append_cut(std::string& out, std::string_view text, size_t max) {
  if (out.size() >= max) return;
  out.append(text.substr(0, max - out.size()));
}

// "" for 0, the letter for 1, the letter and the digit character after.
std::string slot(char letter, int count) {
  if (count <= 0) return {};
  std::string s(1, letter);
  if (count >= 2) s += char('0' + count);
  return s;
}

// Form indexes joined by "_".
class FormList {
 public:
  void add(int index) {
    char entry[kFormEntryMax + 1];
    std::snprintf(entry, sizeof entry, "%d_", index);
    append_cut(text_, entry, kGroupMax);
  }
  std::string done() const {
    // Indexes 3 and 7 are held as "3_7_" and returned as "3_7".
    std::string t = text_;
    if (!t.empty() && t.back() == '_') t.pop_back();
    return t;
  }

 private:
  std::string text_;
};

// slots[i] and types[i] belong to the same lemma; entries from count on are not to be read.
struct Lemmas {
  std::array<LemmaSlot, kLemmaSlots> slots{};
  std::array<int32_t, kLemmaSlots> types{};
  int count = 0;
};

Lemmas lemmas_of(const char* word, const TypeFlagTable* table) {
  Lemmas l;
  l.count = table ? GetLemmasSamePosExclusive(word, *table, l.slots.data(), l.types.data(), kLemmaSlots)
                  : GetLemmasAllExclusive(word, l.slots.data(), l.types.data(), kLemmaSlots);
  // count later bounds the indexes into both arrays, so it must not exceed their size.
  if (l.count > kLemmaSlots) l.count = kLemmaSlots;
  return l;
}

// The form indexes of the lemma's type whose stressed form, unmarked, is
// the word.
std::string verb_group(const char* word, const char* lemma, int type_id) {
  // Works back from the lemma: each form of the type is built with its stress, the mark is taken
  // out and the rest is compared with the word. Verb lemmas that share a spelling can thus be told
  // apart by the forms each one contributes.
  FormList list;
  const std::u16string lemma16 = cp1251::to_utf16(lemma);
  const int forms = fixed_suff_ct(type_id);
  for (int f = 0; f < forms; ++f) {
    char form[kStressWordSize] = "";
    if (get_stress_from_lemma_type_and_suff(lemma16.c_str(), form, type_id, f) == -1) continue;
    if (ieq(without_grave(form), word)) list.add(f);
  }
  return list.done();
}

std::string agreement_group(const AgreementInfo& a) {
  char g[64];
  // Gender 1, plural 0, definite 1 and suf 4 give "-101(4)".
  std::snprintf(g, sizeof g, "-%d%d%d(%d)", int(a.gender), int(a.plural), int(a.definite),
                int(a.suf));
  return g;
}

int has_code(const char* word, const char* code) {
  // A code without a type id counts as 0. The result is 0 or 1, so count_codes can add up the
  // hits.
  const int id = type_id_of_code(code);
  return id >= 0 && TypeHas(word, id) ? 1 : 0;
}

int count_codes(const char* word, std::initializer_list<const char*> codes) {
  int n = 0;
  for (const char* c : codes) n += has_code(word, c);
  return n;
}

constexpr std::string_view kProblemWords =
    "вървя;скъпя;лежа;дължа;държа;мълча;стоя;твърдя;седя;бдя;вися;звъня;позвъня;търпя;простя;"
    "летя;пълзя;горя;крещя;въртя;ламтя;кипя;шептя;опростя;обогатя;тежа;принадлежа;търча;гълча;"
    "хвърча;муча;ора;цвърча;звуча;допра;леса;врата;рода;отърва;плата;крака;мита;лика;зова;рида;"
    "изтърва;споменат;пасат;димят;прокълна;редя;цъфтя"_cp;

}  // namespace

void get_types_string(const char* word, std::string& out) {
  if (!word || !*word) return;
  const bool known = GetType(word) >= 0;
  const Lemmas all = lemmas_of(word, nullptr);
  const Lemmas verbs = lemmas_of(word, &ascii_verb);
  const int l = all.count, cv = verbs.count;

  std::string verb_part;
  std::array<std::string, 4> groups;
  if (cv >= 1) {
    // One sign is chosen, and the order decides: the imperative test wins over the PRICH test, and
    // = stands for neither.
    verb_part = TypeVerbImperative(word) ? "+" : TypeVerb_PRICH(word) ? "@" : "=";
    FormList forms;
    for (int i = 0; i < kVerbFormsTested; ++i)
      if (TypeVerbSUF_ID(word, i)) forms.add(i);
    append_cut(verb_part, forms.done(), kGroupMax);
    // A single verb lemma needs no group, as there is nothing to compare it with; above four, only
    // the first four are built.
    const int built = cv >= 4 ? 4 : cv >= 2 ? cv : 0;
    for (int g = 0; g < built; ++g)
      groups[size_t(g)] = verb_group(word, verbs.slots[size_t(g)], verbs.types[size_t(g)]);
  }

  int cn = 0, ca = 0, d = 0, t = 0, c = 0, b = 0, r = 0, p = 0, bb = 0, nn = 0, mm = 0, u = 0;
  std::string noun_groups, adj_groups, first_code;
  // The counts so far are compared with the total before each further lookup. Once they agree, the
  // classes not yet asked keep their 0 and leave no letter in the text.
  if (l != cv) {
    const Lemmas nouns = lemmas_of(word, &ascii_noun);
    cn = nouns.count;
    // Only the first three lemmas get a group, though the count shown covers them all.
    for (int i = 0; i < cn && i < 3; ++i) {
      AgreementInfo a;
      GetNounInfo(&a, nouns.types[size_t(i)], word);
      noun_groups += agreement_group(a);
    }
  }
  if (l != cv + cn) {
    const Lemmas adjs = lemmas_of(word, &ascii_adj);
    ca = adjs.count;
    for (int i = 0; i < ca && i < 3; ++i) {
      AgreementInfo a;
      // An adjective lemma whose agreement lookup fails is still counted in ca but adds no group.
      if (GetAdjInfo(&a, adjs.types[size_t(i)], word)) adj_groups += agreement_group(a);
    }
  }
  if (l != cv + cn + ca) {
    d = has_code(word, "188");
    t = has_code(word, "trans");
    c = has_code(word, "cult");
    b = has_code(word, "abbr");
    r = count_codes(word, {"189", "190", "191", "192"});
    bb = has_code(word, "306");
    mm = count_codes(word, {"903", "90", "91", "93", "95", "100", "102"});
    u = has_code(word, "unclassified");
  }
  if (l != cv + cn + ca + d) {
    p = lemmas_of(word, &ascii_proper).count;
    nn = lemmas_of(word, &ascii_numeral).count;
  }
  // The counts do not explain the total, so the word's first type code is put at the end of the
  // second piece.
  if (l != cv + cn + ca + d + t + c + b + r + p + bb + nn + mm + u && known) {
    char code[kStressWordSize] = "";
    GetFirstTypeSlab(word, code);
    first_code = code;
  }

  std::string first;
  if (!known) {
    first = "NO";
  } else if (cv == 1) {
    first = slot('v', cv) + verb_part;
  } else if (cv == 2) {
    first = slot('v', cv) + verb_part;
    // The groups are shown only when they differ. With the sign =, forms 3 and 7, and one form
    // from each lemma, the piece is "v2=3_7(3)(7)"; with equal groups it is "v2=3_7".
    if (groups[0] != groups[1]) first += "(" + groups[0] + ")(" + groups[1] + ")";
  } else if (cv == 3) {
    first = slot('v', cv) + verb_part;
    if (!(groups[0] == groups[1] && groups[1] == groups[2]))
      first += "(" + groups[0] + ")(" + groups[1] + ")(" + groups[2] + ")";
  } else if (cv >= 4) {
    first = slot('v', cv) + verb_part + "(" + groups[0] + ")(" + groups[1] + ")(" + groups[2] +
            ")(" + groups[3] + ")";
  }
  // Case matters in these letters: b and B, or n and N, stand for different counts. The М is the
  // Cyrillic letter as a 1251 byte, not the Latin one. Counts of 0 add nothing.
  std::string second = slot('n', cn) + noun_groups + slot('a', ca) + adj_groups + slot('d', d) +
                       slot('t', t) + slot('c', c) + slot('b', b) + slot('R', r) + slot('p', p) +
                       slot('B', bb) + slot('N', nn) + slot("М"_cp[0], mm) + slot('U', u) +
                       first_code;
  // Each piece is cut on its own after it is put together, so a long first piece takes no room
  // from the second. Text already in out is kept.
  out += first.substr(0, kPieceMax);
  out += second.substr(0, kPieceMax);
}

void get_types_string_EXTRA(const char* word, std::string* out) {
  if (out) out->clear();
  if (!word) {
    oops_box_once_per_run("get_indexed_word: key is NULL", "get_indexed_word: key is NULL");
    return;
  }
  std::string tags;
  if (in_list(kAdjNounPl, word)) tags += "_pl";
  if (in_list(kAdjNounFem, word)) tags += "_fm";
  if (in_list(kAdjNounNeuter, word)) tags += "_sr";
  if (in_list(kAdjNounMale, word)) tags += "_ml";
  const int only = is_stress_reduction_ONLY(word);
  // The reduction tag needs the general test to give 1; the ONLY test then chooses between the two
  // tags.
  if (is_stress_reduction(word) == 1) tags += only == 1 ? "_RD2" : "_RD3";
  const bool clitic = is_in_fixed_without_stress(word) != 0;
  if (clitic) tags += "_CL";
  if (in_list(stress_rows::kAudioReplace, word)) tags += "_REPL";
  // _H and _P exclude each other. _P is left for a word that is no problem word, is not in the
  // prefer list, gives 0 in the ONLY test and is no clitic.
  if (is_problem_red(word))
    tags += "_H";
  else if (!in_list(stress_rows::kPrefer, word) && only == 0 && !clitic)
    tags += "_P";
  if (out) *out = tags;
}

int is_problem_red(const char* word) {
  if (!word || !*word) return 0;
  // The stored list and the fixed list are equal in weight: a hit in either is enough.
  return in_list(kProblem, word) || one_of(word, kProblemWords) ? 1 : 0;
}

}  // namespace wb
