#include "morphology/queries_agreement.h"

#include <cstring>

#include "morphology/queries_core.h"

namespace wb {

namespace {

constexpr uint8_t kNoAgreement = 255;

int noun_gender(int type) { return type <= 102 ? 0 : type <= 133 ? 1 : 2; }

AgreementInfo noun_info(int type, int suf) {
  AgreementInfo i;
  i.gender = uint8_t(noun_gender(type));
  if (i.gender == 0) {
    i.plural = suf == 3 || suf == 4;
    i.definite = suf == 1 || suf == 2 || suf == 4;
  } else {
    i.plural = suf == 2 || suf == 3;
    i.definite = suf == 1 || suf == 3;
  }
  i.suf = uint16_t(suf);
  i.type = int16_t(type);
  return i;
}

// The agreement groups of adjective forms (0-8) and of the past passive
// participle (38-46): {first slot, last slot, gender class, plural}.
struct AgreementGroup {
  int first, last;
  uint8_t gender, plural;
};
constexpr AgreementGroup kAdjGroups[] = {{0, 2, 0, 0}, {3, 4, 1, 0}, {5, 6, 2, 0}, {7, 8, 3, 1}};
constexpr AgreementGroup kVerbGroups[] = {
    {38, 40, 0, 0}, {41, 42, 1, 0}, {43, 44, 2, 0}, {45, 46, 3, 1}};

// 1 filled, 0 a reading with no agreement form (gender set to 255).
int fill_adj(AgreementInfo* out, int type, int suf) {
  const auto& groups = ascii_adj[type] ? kAdjGroups : kVerbGroups;
  for (const AgreementGroup& g : groups)
    if (suf >= g.first && suf <= g.last) {
      *out = AgreementInfo{g.gender, g.plural, uint8_t(suf != g.first), uint16_t(suf),
                           int16_t(type)};
      return 1;
    }
  out->gender = kNoAgreement;
  return 0;
}

bool adj_or_verb(int type) { return ascii_adj[type] || ascii_verb[type]; }
bool is_noun(int type) { return ascii_noun[type] != 0; }

int fill_noun(AgreementInfo* out, int type, int suf) {
  *out = noun_info(type, suf);
  return 1;
}

// The info of the readings whose type `accepts`: the only one, else the
// first of type_id (of any type for -1), else the first. 0 when the form
// has none, or when `fill` finds a reading with no agreement form.
int reading_info(AgreementInfo* out, int type_id, const char* form, bool (*accepts)(int),
                 int (*fill)(AgreementInfo*, int, int)) {
  const WordForm* r = find_word_form(form);
  if (!r) return 0;
  AnalysisWalk w(r);
  Analysis a;
  bool have_first = false;
  AgreementInfo first;
  while (w.next(a)) {
    if (!accepts(a.type)) continue;
    if (!fill(out, a.type, a.suf)) return 0;
    if (!w.several() || a.type == type_id || type_id == -1) return 1;
    if (!have_first) first = *out, have_first = true;
  }
  if (!have_first) return 0;
  *out = first;
  return 1;
}

// The first noun reading: its type id (or -1) and info.
int first_noun(const char* form, AgreementInfo& info) {
  int t = TypeHasAscii(form, ascii_noun);
  if (t == -1) return -1;
  GetNounInfo(&info, t, form);
  return t;
}

}  // namespace

int GetNounInfo(AgreementInfo* out, int type_id, const char* form) {
  return reading_info(out, type_id, form, is_noun, fill_noun);
}

int GetAdjInfo(AgreementInfo* out, int type_id, const char* form) {
  return reading_info(out, type_id, form, adj_or_verb, fill_adj);
}

namespace {

// The agreement records of every reading whose type `accepts`.
std::vector<AgreementInfo> all_readings(const char* form, bool (*accepts)(int),
                                        int (*fill)(AgreementInfo*, int, int)) {
  std::vector<AgreementInfo> out;
  walk_analyses(form, [&](const Analysis& a) {
    AgreementInfo info;
    if (accepts(a.type) && fill(&info, a.type, a.suf)) out.push_back(info);
    return false;
  });
  return out;
}

}  // namespace

std::vector<AgreementInfo> AllNounInfo(const char* form) { return all_readings(form, is_noun, fill_noun); }

std::vector<AgreementInfo> AllAdjInfo(const char* form) { return all_readings(form, adj_or_verb, fill_adj); }

int GetNechlenuvanNoun(const char* form, char* out) {
  out[0] = 0;
  AgreementInfo info;
  int t = first_noun(form, info);
  if (t == -1) return 0;
  char lemma[128];
  GetBgLemma(form, t, lemma);
  int slot = -1;
  if (info.gender == 0) {
    if (info.suf == 1 || info.suf == 2) slot = 0;
    if (info.suf == 4) slot = 3;
  } else {
    if (info.suf == 1) slot = 0;
    if (info.suf == 3) slot = 2;
  }
  if (slot >= 0) {
    GetBgForm(lemma, t, slot, out);
    if (out[0]) return 1;
  }
  copy_cut(form, out, 128);
  return 0;
}

int IsNounEdinChisloChlenuvano(const char* form) { return IsNounEdinChislo(form) == 2 ? 1 : 0; }

int IsNounEdinChislo(const char* form) {
  AgreementInfo info;
  if (first_noun(form, info) == -1) return 0;
  bool articled = info.gender == 0 ? (info.suf == 1 || info.suf == 2) : info.suf == 1;
  if (articled) return 2;
  return info.suf == 0 ? 1 : 0;
}

int GetAdjLemma(const char* form, char* out) {
  out[0] = 0;
  int t = TypeHasAscii(form, ascii_adj);
  if (t == -1) return 0;
  GetBgLemma(form, t, out);
  return 1;
}

}  // namespace wb
