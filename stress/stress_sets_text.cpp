// The one-line texts that name where a stress comes from, the
// word-information line.
#include <cstring>
#include <string>

#include "foundation/common.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "text/cp1251.h"
#include "morphology/queries_core.h"
#include "stress/stressed_queries.h"
#include "morphology/word_forms.h"
#include "stress/inflected_stress.h"
#include "stress/spoken_spelling.h"
#include "stress/stress_marks.h"
#include "stress/stress_sets.h"
#include "foundation/run_boxes.h"
#include "stress/stress_sets_internal.h"

namespace wb {

namespace {

using namespace stress_rows;

// Both formats must contain one %s, which put() replaces with the spelling.
struct SetName {
  int list;
  const char* format;    // stress_plus_setname (UTF-8)
  const char* format2;   // stress_plus_setname2
};

// Set-name order. The alt row reads "%s (alt)" in maintainer mode.
constexpr SetName kSetNames[] = {
    {kSingle, "%s (single)", "single %s"},
    {kRisk, "%s (risk)", "risk %s"},
    {kSf, "%s (sf)", "sf %s"},
    {kLog, "%s (log)", "log %s"},
    {kLog2, "%s (log2)", "log2 %s"},
    {kLog3, "%s (log3)", "log3 %s"},
    {kAlt, "%s (алтернат. форма)", "alt %s"},
    {kBroken, "%s (broken)", "broken %s"},
    {kDial, "%s (диалект)", "dialect %s"},
    {kNotFound, "%s (неоткрито у-е)", "not_found %s"},
    {kMisspelling, "%s (грешка)", "missp %s"},
    {kMissFast, "%s (грешка fast)", "missp_fast %s"},
    {kUnsorted, "%s (unsorted)", "unsorted %s"},
};

// Formats one %s into out (128 bytes); the format is UTF-8, the text 1251.
int put(char* out, const char* format_utf8, const char* text) {
  // The format is converted before the text is inserted, because the text is already 1251 and must
  // not be converted again. Plain concatenation also leaves a percent sign in the text untouched.
  std::string f = cp1251::from_utf8(format_utf8);
  size_t at = f.find("%s");
  std::string s = f.substr(0, at) + text + f.substr(at + 2);
  copy_text(s, out, kStressWordSize);
  return int(std::strlen(out));
}

// Appends the 1251 text to out within `cap` bytes.
void append(char* out, size_t cap, std::string_view text) {
  size_t n = std::strlen(out);
  // Stops when there is no room for one more character and the final zero: with cap 128 a text of
  // 127 bytes is left as it is.
  if (n + 1 >= cap) return;
  copy_text(text, out + n, cap - n);
}

int morphology_form(const char* word, char* form) {
  form[0] = 0;
  int r = get_stress_from_nonlemma(word, form);
  form[kStressWordSize - 1] = 0;
  return r;
}

// Needs a non-null text; callers check an entry's value first.
bool has_grave(const char* s) { return std::strchr(s, '`') != nullptr; }

// The first set-name row whose list holds the word, and the entry's value
// (the word itself for an entry without a comment); null when none holds it.
const SetName* find_set_name(const char* word, const char*& value) {
  // The order differs from is_in_stress_sets: the log sets come before misspelling here. A word
  // held by both is named "log", although is_in_stress_sets returns its misspelling entry.
  for (const SetName& row : kSetNames) {
    const WordPair* e = find_in_b(row.list, word);
    if (!e) continue;
    value = e->value ? e->value : e->key;
    return &row;
  }
  return nullptr;
}

}  // namespace

// A word of b_bulgarian is settled by the morphology and never reaches the stress sets. The result
// counts the spelling with its marks but not the source: "вод`а" in the single set gives "вод`а
// (single)" and 5, while an unlisted "вода" gives "" and 4.
int stress_plus_setname(const char* word, char* out) {
  if (!out) return 0;
  out[0] = 0;
  if (!word || !*word) return 0;
  int word_len = int(std::strlen(word));

  if (find_in_b(kBulgarian, word)) {
    char form[kStressWordSize];
    // The word is listed but the morphology cannot build it; this is reported, and out stays
    // empty.
    if (morphology_form(word, form) == -1) {
      oops_box_once_per_run("DDD 8", "DDD 8");
      return word_len;
    }
    if (has_grave(form)) {
      put(out, "%s (бг)", form);
      return int(std::strlen(form));
    }
    put(out, "%s (бг без у-е)", word);
    return word_len;
  }
  const char* value = nullptr;
  if (const SetName* row = find_set_name(word, value)) {
    const char* format = row->list == kAlt && is_maintainer_mode() ? "%s (alt)" : row->format;
    put(out, format, value);
    if (is_in_fixed_without_stress(word)) append(out, kStressWordSize, " клитика"_cp);
    return int(std::strlen(value));
  }
  return word_len;
}

// Takes the same path with the source name first, then goes on to the audio lists and
// b_bulgarian_new when no stress set holds the word.
int stress_plus_setname2(const char* word, char* out) {
  if (!out) return 0;
  out[0] = 0;
  if (!word || !*word) return 0;
  int word_len = int(std::strlen(word));

  if (find_in_b(kBulgarian, word)) {
    char form[kStressWordSize];
    if (morphology_form(word, form) == -1) return word_len;
    if (has_grave(form)) {
      put(out, "БГ %s", form);
      return int(std::strlen(form));
    }
    // Only the label is written, without the word, yet the word's length is returned.
    copy_text("БГ без у-е"_cp, out, kStressWordSize);
    return word_len;
  }
  const char* value = nullptr;
  if (const SetName* row = find_set_name(word, value)) {
    put(out, row->format2, value);
    return int(std::strlen(value));
  }
  for (auto [list, name] : {std::pair{kAudioReplace, "audio_replace"},
                            std::pair{kAudioReduction, "audio_reduction"}}) {
    const WordPair* e = find_in_b(list, word);
    if (!e) continue;
    // An audio entry without a value ends the search with out still empty.
    if (!e->value) return word_len;
    // Built as UTF-8 because put() converts the whole format to 1251.
    std::string format = std::string(name) + (has_grave(e->value) ? " %s" : " без у-е %s");
    put(out, format.c_str(), e->value);
    return int(std::strlen(e->value));
  }
  if (find_in_b(kBulgarianNew, word)) copy_text("new", out, kStressWordSize);
  return word_len;
}

int word_PLUS_rank_PLUS_type_string(const char* word, char* out) {
  if (!out) return 0;
  out[0] = 0;
  if (!word || !*word) return 0;
  const WordPair* bg = find_in_b(kBulgarian, word);
  const char* rank = bg && bg->value ? bg->value : nullptr;

  std::string line = word;
  // With LOAD_BG off the line is just the word and its b_bulgarian value, and the morphology is
  // not asked.
  if (!option_int(opt_row::LOAD_BG)) {
    if (rank) line += std::string(" ") + rank;
    copy_text(line, out, kWordInfoLineSize);
    return 1;
  }

  char types[kWordInfoLineSize];
  GetBgType_WithStress(word, types, sizeof types);

  // The shown form: the built stressed form of a known word outside the
  // variable-stress lists, else the word.
  std::string form = word;
  std::string lemma, code;
  bool built = false;
  const WordForm* record = find_word_form(word);
  // Words in b_S3_manual keep their plain spelling, so built stays false for them and no
  // unverified note can follow.
  if (record && !find_in_b(kManual, word)) {
    AnalysisWalk walk(record);
    Analysis a;
    bool first = walk.next(a);
    char out_form[kStressWordSize] = "";
    // With several analyses the stress is sought from the word form itself, unless the word is in
    // b_S3_bulk. With a single one it is built from that analysis's lemma, type and suffix. A
    // failed or empty result leaves the plain word.
    if (walk.several()) {
      if (!find_in_b(kBulk, word) && morphology_form(word, out_form) != -1 && out_form[0])
        built = true;
    } else if (first) {
      std::u16string lemma_w = cp1251::to_utf16(a.lemma);
      char buf[kStressWordSize];
      if (get_stress_from_lemma_type_and_suff(lemma_w.c_str(), buf, a.type, a.suf) != -1 &&
          buf[0]) {
        copy_text(buf, out_form, sizeof out_form);
        built = true;
      }
    }
    if (built) {
      form = out_form;
      // a holds the analysis read by the one next() call, so with several analyses the lemma and
      // code are those of the first.
      lemma = a.lemma;
      code = a.code;
    }
  }

  line = form;
  // Here the b_bulgarian value appears only together with readings; without readings both are left
  // out.
  if (types[0]) {
    if (rank) line += std::string(" ") + rank;
    line += std::string(" ") + types;
  }
  // lemma and code are filled only when built is true, so it is tested first. Lemma "вода" with
  // code "x" would be looked up as "вода_x".
  if (built && find_in_b(kStressFile32, (lemma + "_" + code).c_str()))
    line += " непроверено ударение"_cp;
  char info[kReductionInfoSize];
  // Gets the shown form, so a built spelling is passed with its stress marks.
  if (GetReductionInfo(form.c_str(), info) > 0) line += std::string("; ") + info;
  // The line grows freely as a string and is limited to the size of out only here.
  copy_text(line, out, kWordInfoLineSize);
  return 1;
}

}  // namespace wb
