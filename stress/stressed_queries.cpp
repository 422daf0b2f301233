/*
 * Builds display text for the readings of a Bulgarian form. The form is looked up first and its
 * analyses are walked one by one; for a word of variable stress, each reading's lemma, type and
 * form index go through the lemma query to get the stressed form. The text grows in a string and
 * is cut to the caller's buffer once it is done.
 */
#include "stress/stressed_queries.h"

#include <string>

#include "foundation/list_store.h"
#include "morphology/queries_core.h"
#include "morphology/word_forms.h"
#include "stress/inflected_stress.h"
#include "stress/stress_marks.h"
#include "text/cp1251.h"

namespace wb {

int8_t get_stress_from_lemma_type_and_suff(const char16_t* lemma, char* out, int type_id,
                                           int form_index) {
  out[0] = 0;
  int8_t r = stressed_form_of_lemma(lemma, out, type_id, form_index);
  out[kStressWordSize - 1] = 0;
  if (r < 0) out[0] = 0;
  return r;
}

void GetBgType_WithStress(const char* form, char* out, size_t cap) {
  if (cap) out[0] = 0;
  const WordForm* r = find_word_form(form);
  if (!r || cap == 0) return;
  std::string text;
  AnalysisWalk w(r);
  Analysis a;
  if (!r->analyses()) {
    w.next(a);
    append_bg_reading(text, a, nullptr);
  } else {
    int n = PrintBgTypeAuto_CtOnly(form);
    // While this list is empty no stress is looked up, and the stored analyses are shown as they
    // stand.
    if (b_glob[morph_list::b_stress_file3].count <= 0) {
      if (n > 1) text.append("(").append(std::to_string(n)).append(") ");
      text.append(r->analyses()).append(" ");
    } else {
      if (n > 1) text.append("(").append(std::to_string(n)).append(") ");
      bool variable =
          find_in_b(morph_list::b_S3_bulk, form) || find_in_b(morph_list::b_S3_manual, form);
      while (w.next(a)) {
        if (variable) {
          char stressed[kStressWordSize];
          std::u16string lemma16 = cp1251::to_utf16(a.lemma);
          if (get_stress_from_lemma_type_and_suff(lemma16.c_str(), stressed, a.type, a.suf) < 0) {
            copy_cut(text, out, cap);  // stops here: no ", " removal, no " риск"
            return;
          }
          append_bg_reading(text, a, stressed);
        } else {
          append_bg_reading(text, a, nullptr);
        }
        text += ", ";
      }
      // Drops the separator after the last reading. The comma test spares a text to which no
      // reading was added, such as "(2) ".
      if (text.size() >= 2 && text[text.size() - 2] == ',') text.resize(text.size() - 2);
    }
  }
  if (find_in_b(morph_list::b_bulgarian_risk, form)) text.append(" риск"_cp);
  copy_cut(text, out, cap);
}

}  // namespace wb
