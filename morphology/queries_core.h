// The word-form look-up and the core queries. Every question about a
// Bulgarian word form is one binary search in the word-form dictionary and
// a walk over the record's analyses (lemma, type id, form index).
//
// Texts are NUL-terminated Windows-1251. A form is "not found" when the
// dictionary has no record for it (always so while nothing is loaded).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"

namespace wb {

// Fixed list numbers the queries read.
namespace morph_list {
inline constexpr int b_bulgarian = list_tables::b_list_row("b_bulgarian");
inline constexpr int b_bulgarian_risk = list_tables::b_list_row("b_bulgarian_risk");
inline constexpr int b_bulgarian_po_nai = list_tables::b_list_row("b_bulgarian_po_nai");
inline constexpr int b_stress_file3 = list_tables::b_list_row("b_stress_file3");
inline constexpr int b_stress_file32 = list_tables::b_list_row("b_stress_file32");
inline constexpr int b_S3_bulk = list_tables::b_list_row("b_S3_bulk");
inline constexpr int b_S3_manual = list_tables::b_list_row("b_S3_manual");
inline constexpr int b_bulgarian_n = list_tables::b_list_row("b_bulgarian_n");
inline constexpr int b_bulgarian_nolam = list_tables::b_list_row("b_bulgarian_nolam");
inline constexpr int b_english_types = list_tables::b_list_row("b_english_types");
}  // namespace morph_list

// The list marker of a lemma of b_bulgarian_nolam.
inline constexpr const char* kNolamMarker = " N";

// One reading of a form. The texts point into the record or its analyses
// text (not terminated there).
struct Analysis {
  std::string_view lemma;
  std::string_view code;
  int type = 0;
  int suf = 0;
};

// Walks the analyses of a record in stored order. An analyses text whose
// type code the code index lacks shows "Broken database" and keeps the
// previous analysis's type id (0 for the first).
class AnalysisWalk {
 public:
  explicit AnalysisWalk(const WordForm* record) : rec_(record) {
    if (rec_ && rec_->analyses()) {
      p_ = rec_->analyses();
      while (*p_ && *p_ != '(') ++p_;
    }
  }
  bool several() const { return rec_ && rec_->analyses(); }
  // The next analysis; false at the end.
  bool next(Analysis& a);

 private:
  const WordForm* rec_;
  const char* p_ = nullptr;
  bool single_done_ = false;
  int prev_type_ = 0;
};

// Calls visit(const Analysis&) for each analysis until it returns true.
// Returns false when the form is not found.
template <class Visit>
bool walk_analyses(const char* form, Visit&& visit) {
  const WordForm* r = find_word_form(form);
  if (!r) return false;
  AnalysisWalk w(r);
  Analysis a;
  while (w.next(a))
    if (visit(a)) break;
  return true;
}

// Copies a view into a buffer of `cap` bytes, cut to fit, terminated.
void copy_cut(std::string_view text, char* out, size_t cap);

// ------------------------------------------------------------- queries

int TypeHasAscii(const char* form, const TypeFlagTable& table);
int TypeDoesNotHaveAscii(const char* form, const TypeFlagTable& table);
int TypeHas(const char* form, int type_id);
int GetType(const char* form);
// out: at least 128 bytes.
int GetFirstTypeSlab(const char* form, char* out);
int GetFirstTypeSuf(const char* form);
// out: at least 128 bytes.
int GetBgLemma(const char* form, int type_id, char* out);
// out: 128 bytes. Out of range or a "-" slot copies the lemma.
void GetBgForm(const char* lemma, int type_id, int form_index, char* out);
// The analyses as display text into out (cap bytes, cut to fit); returns
// the length written, 0 for a form not found.
int GetBgType(const char* form, char* out, size_t cap);
int PrintBgTypeAuto_CtOnly(const char* form);

// The lemma as shown: its stressed form from b_stress_file3 / _file32
// (key "lemma_code"), else the lemma. Into out (cap bytes).
void shown_lemma(std::string_view lemma, std::string_view code, char* out, size_t cap);
// " N" for b_bulgarian_nolam, " X" for b_bulgarian_n, else "".
const char* lemma_marker(std::string_view lemma);
// One reading as display text: "(" [stressed ": "] lemma code part-of-speech
// " suf:" index marker ")", appended to text.
void append_bg_reading(std::string& text, const Analysis& a, const char* stressed);

}  // namespace wb
