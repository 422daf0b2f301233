#include "stress/inflected_stress.h"

#include <cstring>

#include "foundation/list_store.h"
#include "text/cp1251.h"
#include "morphology/inflection_types.h"
#include "morphology/queries_core.h"
#include "morphology/word_forms.h"
#include "stress/inflected_stress_rules.h"
#include "stress/stress_marks.h"
#include "foundation/run_boxes.h"

namespace wb {

namespace {

// During a text run the same box would come for every word: shown once,
// the rest logged.
void oops(const char* text) { oops_box_once_per_run(text, text); }

// The 1251 text of at most kStressWordSize - 1 units of a UTF-16 lemma.
std::string narrow_lemma(const char16_t* w) {
  size_t n = 0;
  while (n + 1 < kStressWordSize && w[n]) ++n;
  return cp1251::from_utf16(std::u16string_view(w, n));
}

// The beginning of a marked value that holds `letters` letters (marks not
// counted, and a mark right after the last of them left out).
std::string marked_prefix(std::string_view value, size_t letters) {
  std::string out;
  size_t seen = 0;
  for (char c : value) {
    if (seen == letters) break;
    out += c;
    if (c != kGrave && c != kHalfMark) ++seen;
  }
  return out;
}

const WordPair* lemma_stress_entry(const std::string& lemma, const char* code) {
  std::string key = lemma + "_" + (code ? code : "");
  const WordPair* p = find_in_b(stress_list::b_stress_file3, key.c_str());
  if (!p) p = find_in_b(stress_list::b_stress_file32, key.c_str());
  return p && p->value ? p : nullptr;
}

}  // namespace

int8_t stressed_form_of_lemma(const char16_t* lemma, char* out, int type_id, int form_index) {
  if (!out) return -1;
  out[0] = 0;
  // A slot without a form fails first, whatever is known of the lemma.
  if (!lemma || ending_is_none(type_id, form_index) || ending_flag(type_id, form_index) == 2)
    return -1;
  const InflectionType& t = bgtype_ar[type_id];
  std::string L = narrow_lemma(lemma);
  size_t len = L.size();
  int alt_letter = t.alt > 0 && len >= size_t(t.alt) ? uint8_t(L[len - t.alt]) : -1;
  size_t stem_len = len > size_t(t.cut) ? len - t.cut : 0;
  std::string stem = L.substr(0, stem_len);
  int K = get_ct_stress(stem.c_str());

  // The lemma's stress: its entry, else its only vowel; D > 0 puts it on the
  // ending (its D-th vowel).
  std::string marked;
  int D = 0;
  auto from_value = [&](const std::string& value) {
    D = get_last_stress(value.c_str()) - K;
    marked = marked_prefix(value, stem_len);
  };
  if (const WordPair* p = lemma_stress_entry(L, t.code)) {
    from_value(p->value.get());
  } else {
    if (!find_word_form(L.c_str())) {
      copy_text(L, out, kStressWordSize);
      return 1;
    }
    if (get_ct_stress(L.c_str()) == 1) {
      std::string value = L;
      add_stress(value, 1);
      D = 1 - K;
      marked = marked_prefix(value, stem_len);
    } else {
      marked = stem;
    }
  }

  std::string ending = t.endings[form_index].ending_a ? t.endings[form_index].ending_a : "";
  if (t.alt > 0 && alt_letter >= 0) {
    size_t q = ending.find('?');
    if (q != std::string::npos) ending[q] = char(alt_letter);
  }
  if (D >= 1 && add_stress(ending, D) != 1 && (D < 2 || add_stress(ending, D - 1) != 1))
    add_stress(marked, K);

  std::string form = marked + ending;
  if (form.size() >= kStressWordSize) form.resize(kStressWordSize - 1);
  make_new_stress(L.c_str(), form, type_id, form_index);
  copy_text(form, out, kStressWordSize);
  return 1;
}

int get_stress_from_nonlemma(const char* word, char* out) {
  if (!word || !*word || !out) return -1;
  if (GetType(word) < 0) return -1;
  char lemma[kStressWordSize];
  int type_id = GetBgLemma(word, -1, lemma);
  int form_index = GetFirstTypeSuf(word);
  std::u16string lemma16 = cp1251::to_utf16(lemma);
  if (stressed_form_of_lemma(lemma16.c_str(), out, type_id, form_index) < 0) oops("DDD");
  return 1;
}

namespace {

// Moves the form's last mark to the target of the first target group of a
// row that matches, row after row.
void apply_rows(const shift_rules::Table& rules, std::string_view L, bool gated, std::string& form, int type_id,
                int form_index) {
  for (const shift_rules::Row& row : rules.rows) {
    if (&rules == &shift_rules::table() && row.row <= kShiftGatedRows && !gated) continue;
    const shift_rules::Target* target = row.target_of(form_index);
    if (!target || !row.matches(L, type_id)) continue;
    size_t mark = form.rfind(kGrave);
    if (mark == std::string::npos) continue;
    form.erase(mark, 1);
    int vowel = get_ct_stress(form.c_str()) - target->back;
    if (add_stress(form, vowel) != 1 && !target->message.empty())
      oops(target->message.c_str());
  }
}

}  // namespace

void make_new_stress(const char* lemma, std::string& form, int type_id, int form_index) {
  const shift_rules::Table& rules = shift_rules::table();
  std::string_view L = lemma ? lemma : "";
  bool gated = gl_fixed_type_singles.contains(L) ||
               (type_id >= 0 && type_id < kTypeCount && rules.gate.test(size_t(type_id)));
  apply_rows(rules, L, gated, form, type_id, form_index);
  apply_rows(shift_rules::class_table(), L, gated, form, type_id, form_index);
}

void make_new_stress(const char* lemma, char* form, int type_id, int form_index) {
  if (!form) return;
  std::string s = form;
  make_new_stress(lemma, s, type_id, form_index);
  std::memcpy(form, s.c_str(), s.size() + 1);  // never longer than before
}

const std::vector<std::string>& shift_rule_errors() {
  static const std::vector<std::string> errors = [] {
    std::vector<std::string> all = shift_rules::table().errors;
    const std::vector<std::string>& more = shift_rules::class_table().errors;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  }();
  return errors;
}

}  // namespace wb
