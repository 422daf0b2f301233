#include "stress/unknown_stress.h"

namespace wb {

namespace {
StressSuggestionSource g_source = nullptr;
}

std::vector<const char*> gl_fixed_foreign_suffix;
std::vector<const char*> gl_fixed_foreign_suffix_always;
std::vector<const char*> gl_fixed_splitting;

void set_stress_suggestion_source(StressSuggestionSource source) { g_source = source; }
StressSuggestionSource stress_suggestion_source() { return g_source; }
int guess_stress_from_suggestion(const char*) { return 1; }
int guess_stress_from_suggestion_text(const char*, const char*) { return 1; }
int guess_stress_from_suggestion_outer(const char*, std::string& out) {
  out.clear();
  return 0;
}
int fix_stress(const char*, int n) { return n; }
int has_foreign_suffix(const char*, std::string*) { return 0; }
void make_word_with_foreign_siffix_with_stress(const char*, const char*, std::string& out) { out.clear(); }
void make_complex_word_with_stress(const char*, std::string& out) { out.clear(); }
int make_all_stress(const char*, std::string& out, int) {
  out.clear();
  return 0;
}
int is_ski(const char*) { return 0; }
int is_ov(const char*) { return 0; }
int is_ovets(const char*) { return 0; }
int is_an_en(const char*) { return 0; }

}  // namespace wb
