/*
 * Makes the Bulgarian word in front of a noun match that noun's gender and number. fix_adj decides
 * from the English key, the Bulgarian text and the set row whether a rule applies, then cuts out
 * the one word to inflect. noun_column reduces the noun to a column that indexes the form tables,
 * and the morphology queries turn the word into its lemma and the lemma into the wanted form. The
 * words around it are put back and set_cut stores the result in the token.
 */
#include "pipeline/translation/determiner_agreement.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "morphology/queries_core.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb {

namespace {

constexpr int kWork = 128;

using cp1251::one_of;

// The noun's number and gender as a column: 0 masculine, 1 feminine,
// 2 neuter, 3 plural; -1 for a form nothing agrees with.
int noun_column(const AgreementInfo& noun) {
  // The plural is suf 3 for a masculine noun but suf 2 for a feminine or neuter one, so suf cannot
  // be compared without the gender.
  if (noun.gender == 0) return noun.suf == 0 ? 0 : noun.suf == 3 ? 3 : -1;
  if (noun.gender == 1 || noun.gender == 2) return noun.suf == 0 ? noun.gender : noun.suf == 2 ? 3 : -1;
  return -1;
}

void set_cut(std::string& to, std::string text) {
  if (text.size() > kTranslationTextMax) text.resize(kTranslationTextMax);
  to = std::move(text);
}

}  // namespace

int fix_adj(int index, std::span<TranslationToken> tokens, const AgreementInfo& noun) {
  if (index < 0 || size_t(index) >= tokens.size()) return 0;
  TranslationToken& t = tokens[size_t(index)];
  const std::string& e = t.english;
  if (one_of(e, {"does", "makes", "meet"})) return 0;

  const bool num2 = t.set_index == mt_class::num2;
  // The order matters: kForm is indexed by det - 1, so a new value needs a row in the same place.
  enum class Det { none, takav, nyakoy, vseki, num2 } det = Det::none;
  if (one_of(t.bulgarian, {"някой"_cp}))
    det = Det::nyakoy;
  else if (one_of(t.bulgarian, {"всеки"_cp}))
    det = Det::vseki;
  else if (one_of(t.bulgarian, {"такъв"_cp}) || one_of(e, {"this", "whose"}))
    det = Det::takav;
  else if (num2) det = Det::num2;

  bool possessive = one_of(e, {"my", "your", "yours", "his", "its", "our", "their"});
  // "her" is also an object pronoun, so it counts as a possessive only if the first Bulgarian word
  // has the lemma неин.
  if (!possessive && one_of(e, {"her"})) {
    std::string first = t.bulgarian.substr(0, t.bulgarian.find(' '));
    char lemma[kWork];
    possessive = GetBgLemma(first.c_str(), -1, lemma) != -1 && cp1251::icmp(lemma, "неин"_cp) == 0;
  }
  const int set = t.set_index;
  const bool rule = set == mt_class::adj || set == mt_class::attr || set == mt_class::az ||
                    set == mt_class::da || det != Det::none || possessive;
  if (!rule) return 0;

  // The word to inflect, with what stands before and after it.
  std::string head, prefix, word, tail;
  // In this class the last word inflects and those before it are kept. Otherwise the first word
  // does, and of a hyphenated one the part after the first hyphen: "a-b c" gives prefix a, word b,
  // tail c.
  if (num2) {
    const size_t sp = t.bulgarian.rfind(' ');
    if (sp != std::string::npos) head = t.bulgarian.substr(0, sp);
    word = sp == std::string::npos ? t.bulgarian : t.bulgarian.substr(sp + 1);
  } else {
    const size_t sp = t.bulgarian.find(' ');
    word = t.bulgarian.substr(0, sp);
    if (sp != std::string::npos) tail = t.bulgarian.substr(sp + 1);
    const size_t hy = word.find('-');
    if (hy != std::string::npos && hy + 1 < word.size()) {
      prefix = word.substr(0, hy);
      word = word.substr(hy + 1);
    }
  }
  const int column = noun_column(noun);

  AgreementInfo adj;
  // This is tried for determiners too; kForm serves those that GetAdjInfo does not accept.
  if (GetAdjInfo(&adj, -1, word.c_str())) {
    t.word_kind = 2;
    t.agreed = 1;
    t.agreement = adj;
    if (column < 0) return 1;
    const bool definite = possessive || (index > 0 && one_of(tokens[size_t(index) - 1].bulgarian, {"the"}));
    static constexpr std::array<int, 4> kSlot = {0, 3, 5, 7};
    // A feminine noun after "the" gives 3 + 1 = 4, and for a participle 4 + 38 = 42.
    int slot = kSlot[size_t(column)] + (definite ? 1 : 0);
    if (adj.suf > 8) slot += 38;  // a participle
    char lemma[kWork], form[kWork];
    GetBgLemma(word.c_str(), adj.type, lemma);
    GetBgForm(lemma, adj.type, slot, form);
    if (!form[0]) return 1;
    std::string b;
    if (num2) {
      b = head.empty() ? std::string(form) : head + " " + form;
    } else {
      b = prefix.empty() ? std::string(form) : prefix + "-" + form;
      if (!tail.empty()) b += " " + tail;
    }
    set_cut(t.bulgarian, std::move(b));
    return 1;
  }

  if (det == Det::none) return 0;
  t.agreed = 1;
  if (column < 0) return 1;
  // Rows follow Det and columns follow noun_column: някой before a neuter noun takes row 1, column
  // 2, form 4. The plural of всеки falls back to form 0.
  static constexpr std::array<std::array<int, 4>, 4> kForm = {{
      {0, 1, 2, 3},  // такъв, whose, this
      {0, 3, 4, 5},  // някой
      {0, 3, 4, 0},  // всеки
      {0, 0, 0, 0},  // c_num21
  }};
  const int type = GetType(word.c_str());
  if (type < 0) return 1;
  char lemma[kWork], form[kWork];
  GetBgLemma(word.c_str(), type, lemma);
  GetBgForm(lemma, type, kForm[size_t(det) - 1][size_t(column)], form);
  if (!form[0]) return 1;
  std::string b = form;
  if (num2 && !head.empty()) b = head + " " + b;  // the words before it stay
  else if (!tail.empty()) b += " " + tail;
  set_cut(t.bulgarian, std::move(b));
  return 1;
}

}  // namespace wb
