/*
 * Routes three stress services through replaceable hooks and carries the capitals of one word over
 * to another. Each service calls its hook if one is set and its default otherwise; the two that
 * fill a separate output buffer also empty it first and terminate it afterwards. The hooks are
 * process-wide variables, so setting or resetting one changes the answers for later callers
 * everywhere.
 */
#include "spelling/stress_services_seam.h"

#include <cstring>
#include <string>
#include <string_view>

#include "foundation/char_classes.h"
#include "foundation/text/cp1251.h"
#include "morphology/queries_core.h"
#include "morphology/stress_seam.h"

namespace wb {
inline namespace spelling_seam {

StressFromNonlemmaFn stress_from_nonlemma_hook;
ExpandStressFn expand_stress_hook;
ReductionFn reduction_hook;

void reset_stress_services_hooks() {
  stress_from_nonlemma_hook = nullptr;
  expand_stress_hook = nullptr;
  reduction_hook = nullptr;
}

namespace {

// Case-insensitive "ends with" over 1251 bytes.
bool ends_with_i(std::string_view word, std::string_view tail) {
  if (word.size() < tail.size()) return false;
  return cp1251::icmp(word.substr(word.size() - tail.size()), tail) == 0;
}

}  // namespace

// A lemma service result of zero or more becomes 1. With no analysis, or a failed one, the answer
// is -1 and the buffer is emptied again, so no partial form is left in it.
int default_stress_from_nonlemma(const char* word, char* out) {
  out[0] = '\0';
  if (!word || !*word) return -1;
  int result = -1;
  walk_analyses(word, [&](const Analysis& a) {
    std::u16string lemma = cp1251::to_utf16(a.lemma);
    if (get_stress_from_lemma_type_and_suff(lemma.c_str(), out, a.type, a.suf) >= 0) result = 1;
    return true;  // the first analysis decides
  });
  if (result < 0) out[0] = '\0';
  return result;
}

void default_expand_stress(const char*, char* out) { out[0] = '\0'; }

int default_reduction(const char*, const char*, char* word, FILE*) {
  if (!word) return -1;
  std::string_view w(word);
  // The length limits let short words through: "на" has two letters and gives 1, while "нея" has
  // three and gives -1.
  if ((w.size() > 3 && ends_with_i(w, "ят"_cp)) || (w.size() > 2 && ends_with_i(w, "ат"_cp)) ||
      (w.size() > 2 && (ends_with_i(w, "я"_cp) || ends_with_i(w, "а"_cp))))
    return -1;
  return 1;
}

int get_stress_from_nonlemma(const char* word, char* out) {
  out[0] = '\0';
  int r = stress_from_nonlemma_hook ? stress_from_nonlemma_hook(word, out)
                                    : default_stress_from_nonlemma(word, out);
  // This byte is written however short the form is, so out must really hold kNonlemmaStressSize
  // bytes.
  out[kNonlemmaStressSize - 1] = '\0';
  if (r < 0) out[0] = '\0';
  return r < 0 ? -1 : 1;
}

void expand_stress(const char* word, char* out) {
  out[0] = '\0';
  if (!word) return;
  if (expand_stress_hook) expand_stress_hook(word, out);
  else default_expand_stress(word, out);
  out[kExpandStressSize - 1] = '\0';
}

int reduction(const char* prev, const char* next, char* word, FILE* log) {
  const char* p = prev ? prev : "";
  const char* n = next ? next : "";
  return reduction_hook ? reduction_hook(p, n, word, log) : default_reduction(p, n, word, log);
}

// A one-letter model such as "Я" has no small letter, so it puts the whole source in capitals.
// Model "Вода" with source "`ора" gives "`Ора".
void capitalize_suggestion(const char* model, const char* source, char* out, size_t out_size) {
  if (!out || out_size == 0) return;
  out[0] = '\0';
  if (!source) return;
  size_t n = std::strlen(source);
  if (n >= out_size) n = out_size - 1;
  // A plain memory copy, so source and out must not overlap.
  std::memcpy(out, source, n);
  out[n] = '\0';
  if (!model || !*model) return;

  bool any_upper = false, any_lower = false;
  for (const char* p = model; *p; ++p) {
    any_upper |= cp1251::is_upper(*p);
    any_lower |= cp1251::is_lower(*p);
  }
  if (any_upper && !any_lower) {
    for (size_t i = 0; i < n; ++i) out[i] = cp1251::to_upper(out[i]);
    return;
  }
  if (cp1251::is_upper(model[0])) {
    size_t i = 0;
    while (i < n && (out[i] == '`' || out[i] == '\'')) ++i;  // a stress mark first
    if (i < n) out[i] = cp1251::to_upper(out[i]);
  }
}

}  // namespace spelling_seam
}  // namespace wb
