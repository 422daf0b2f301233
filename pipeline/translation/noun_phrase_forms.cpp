// The article a masculine noun phrase takes by its place in the sentence,
// and the pronouns "this" and "it" standing for a whole thing.
#include <string>
#include <string_view>

#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "pipeline/translation/sentence_translator_steps.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb::translation_steps {

namespace {

using cp1251::one_of;

constexpr int kFormBytes = 128;
// Slots of a masculine noun's and an adjective's singular: the short and
// the full article; a past passive participle's are 38 further on.
constexpr int kShortArticle = 1, kFullArticle = 2, kPassiveParticiple = 38;

bool article_record(const TranslationToken& r) { return one_of(r.english, {"the", "a", "an"}); }

bool nominal(const TranslationToken& r) {
  const int c = r.set_index;
  return r.noun || c == mt_class::adj || c == mt_class::attr || c == mt_class::two || c == mt_class::three ||
         c == mt_class::num2 || r.word_kind == 2;
}

std::string slot_form(const char* word, int type, int slot) {
  char lemma[kFormBytes], form[kFormBytes] = {};
  if (GetBgLemma(word, type, lemma) < 0) return {};
  GetBgForm(lemma, type, slot, form);
  return form;
}

// The word (a masculine noun, an adjective or participle) with the full
// article in place of the short one, or empty.
std::string with_full_article(const std::string& word) {
  // A degree's prefix stays (по-стария: по-старият).
  for (std::string_view degree : {"по-"_cp, "най-"_cp})
    if (word.size() > degree.size() && word.starts_with(degree)) {
      const std::string rest = with_full_article(word.substr(degree.size()));
      return rest.empty() ? rest : std::string(degree) + rest;
    }
  for (const AgreementInfo& n : AllNounInfo(word.c_str()))
    if (n.gender == 0 && n.suf == kShortArticle) return slot_form(word.c_str(), n.type, kFullArticle);
  for (const AgreementInfo& a : AllAdjInfo(word.c_str()))
    if (a.suf == kShortArticle || a.suf == kShortArticle + kPassiveParticiple)
      return slot_form(word.c_str(), a.type, a.suf + 1);
  return {};
}

}  // namespace

void full_articles(std::vector<TranslationToken>& rec) {
  for (size_t i = 0; i < rec.size(); ++i) {
    TranslationToken& r = rec[i];
    if (article_record(r) || r.bulgarian.empty() || !nominal(r)) continue;
    // The phrase's first word: what prints before it is no word of it.
    size_t k = i;
    while (k > 0 && article_record(rec[k - 1])) --k;
    const TranslationToken* before = k > 0 ? &rec[k - 1] : nullptr;
    if (before && nominal(*before)) continue;
    // The object of a verb or a preposition keeps the short article ("to"
    // is filed as the particle да).
    if (before && (before->set_index == mt_class::prep || cp1251::icmp(before->english, "to") == 0 ||
                   ((before->set_index == mt_class::az || before->set_index == mt_class::da) &&
                    !be_word(before->english))))
      continue;
    // The head: the phrase's noun, masculine and singular.
    size_t h = i;
    while (h < rec.size() && !rec[h].noun && nominal(rec[h])) ++h;
    if (h >= rec.size() || !rec[h].noun || rec[h].agreement.gender != 0 || rec[h].agreement.plural) continue;
    const size_t blank = r.bulgarian.find(' ');
    const std::string word = r.bulgarian.substr(0, blank);
    const std::string full = with_full_article(word);
    if (!full.empty()) r.bulgarian = full + (blank == std::string::npos ? std::string() : r.bulgarian.substr(blank));
  }
}

void pronouns_standing_alone(std::vector<TranslationToken>& rec) {
  for (size_t i = 0; i < rec.size(); ++i) {
    TranslationToken& r = rec[i];
    const TranslationToken* next = i + 1 < rec.size() ? &rec[i + 1] : nullptr;
    if (cp1251::icmp(r.english, "this") == 0 && !(next && (nominal(*next) || article_record(*next))))
      r.bulgarian = "това"_cp;
    else if (cp1251::icmp(r.english, "it") == 0 && next && be_word(next->english))
      r.bulgarian = "това"_cp;
  }
}

}  // namespace wb::translation_steps
