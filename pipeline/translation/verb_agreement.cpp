// The agreement of the translation's verbs with their subjects, the number
// of nouns the English writes in the plural, and the sentence's end mark.
#include <algorithm>
#include <string>
#include <string_view>

#include "morphology/inflection_types.h"
#include "morphology/queries_agreement.h"
#include "morphology/queries_core.h"
#include "pipeline/translation/sentence_translator_steps.h"
#include "text/cp1251.h"
#include "text/one_of.h"

namespace wb::translation_steps {

namespace {

using cp1251::one_of;

constexpr int kWork = 128;

// The present tense's slots: person 1 to 3 singular, then plural.
int present_slot(int person, bool plural) { return (person - 1) + (plural ? 3 : 0); }

struct Subject {
  int person = 0;  // 0: none
  bool plural = false;
};

// The person and number an English subject gives its verb.
Subject subject_of(const TranslationToken& r) {
  const std::string_view e = r.english;
  if (one_of(e, {"I", "i"})) return {1, false};
  if (one_of(e, {"you", "You"})) return {2, false};
  if (one_of(e, {"he", "He", "she", "She", "it", "It"})) return {3, false};
  if (one_of(e, {"we", "We"})) return {1, true};
  if (one_of(e, {"they", "They"})) return {3, true};
  if (r.noun) return {3, r.agreement.plural != 0};
  return {};
}

// The first word of a text and the rest after it.
std::pair<std::string, std::string> first_word(const std::string& text) {
  const size_t blank = text.find(' ');
  if (blank == std::string::npos) return {text, {}};
  return {text.substr(0, blank), text.substr(blank)};
}

// "съм" in the person and number of the subject.
const std::string_view kBe[] = {"съм"_cp, "си"_cp, "е"_cp, "сме"_cp, "сте"_cp, "са"_cp};

// A verb of the present tense made to agree: its reading in a present slot
// rebuilt in the subject's slot. False when the word has no such reading.
bool agree_verb(std::string& word, const Subject& s) {
  int type = -1, suf = -1;
  walk_analyses(word.c_str(), [&](const Analysis& a) {
    if (!ascii_verb[a.type] || a.suf > 5) return false;
    type = a.type;
    suf = a.suf;
    return true;
  });
  if (type < 0) return false;
  const int slot = present_slot(s.person, s.plural);
  if (slot == suf) return true;
  char lemma[kWork], form[kWork] = {};
  if (GetBgLemma(word.c_str(), type, lemma) < 0) return false;
  GetBgForm(lemma, type, slot, form);
  if (form[0]) word = form;
  return true;
}

bool english_plural_of(const std::string& english, std::string& singular) {
  if (english.size() < 4 || english.back() != 's' || english.find(' ') != std::string::npos) return false;
  if (english.ends_with("ss") || english.ends_with("us") || english.ends_with("is")) return false;
  singular = english.substr(0, english.size() - 1);
  return true;
}

}  // namespace

void plural_nouns(const SentenceTranslator& t, std::vector<TranslationToken>& rec) {
  for (size_t i = 0; i < rec.size(); ++i) {
    TranslationToken& r = rec[i];
    if (!r.noun || r.set_index != mt_class::noun || r.agreement.plural) continue;
    // Right after a subject an -s word is its verb (my mother cooks), read
    // as a noun or not.
    if (i > 0 && (rec[i - 1].noun || subject_of(rec[i - 1]).person)) continue;
    std::string singular;
    if (!english_plural_of(r.english, singular)) continue;
    // The English singular is a key of the sets too: the word is its plural.
    std::string ies = r.english.size() > 4 && r.english.ends_with("ies")
                          ? r.english.substr(0, r.english.size() - 3) + "y"
                          : std::string();
    std::string es = r.english.ends_with("es") ? r.english.substr(0, r.english.size() - 2) : std::string();
    if (!t.is_noun_key(singular) && (ies.empty() || !t.is_noun_key(ies)) && (es.empty() || !t.is_noun_key(es)))
      continue;
    auto [word, rest] = first_word(r.bulgarian);
    // The reading whose singular the word is (кола the car, not the count
    // form of кол).
    AgreementInfo a = r.agreement;
    bool bare = a.suf == 0;
    for (const AgreementInfo& n : AllNounInfo(word.c_str()))
      if (!bare && n.suf == 0) {
        a = n;
        bare = true;
      }
    if (!bare) continue;
    const int slot = a.gender == 0 ? 3 : 2;
    char lemma[kWork], form[kWork] = {};
    if (GetBgLemma(word.c_str(), a.type, lemma) < 0) continue;
    GetBgForm(lemma, a.type, slot, form);
    if (!form[0] || std::string_view(form) == lemma) continue;
    r.bulgarian = form + rest;
    a.suf = uint16_t(slot);
    a.plural = 1;
    r.agreement = a;
  }
}

void verbs_agree_with_subjects(std::vector<TranslationToken>& rec) {
  Subject s;
  for (TranslationToken& r : rec) {
    if (one_of(r.english, {"the", "a", "an"})) continue;
    if (const Subject here = subject_of(r); here.person) {
      s = here;
      continue;
    }
    if (!s.person) continue;
    const bool be = one_of(r.english, {"is", "are", "am", "Is", "Are", "Am"});
    if (!be && r.set_index != mt_class::az && r.set_index != mt_class::da) continue;
    auto [word, rest] = first_word(r.bulgarian);
    if (be && std::find(std::begin(kBe), std::end(kBe), word) != std::end(kBe)) {
      r.bulgarian = std::string(kBe[size_t(present_slot(s.person, s.plural))]) + rest;
    } else if (!be && agree_verb(word, s)) {
      r.bulgarian = word + rest;
    } else {
      continue;
    }
    s = {};  // one verb a subject
  }
}

void one_end_mark(std::string& text, std::string_view end) {
  const size_t at = end.find_first_not_of(' ');
  if (at == std::string_view::npos || text.empty()) return;
  const char mark = end[at];
  if ((mark == '?' || mark == '!' || mark == '.') && text.back() == mark) text.pop_back();
}

}  // namespace wb::translation_steps
