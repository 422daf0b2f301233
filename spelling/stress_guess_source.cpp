#include "spelling/stress_guess_source.h"

#include "base/live_settings.h"
#include "spelling/bg_verdict.h"
#include "stress/unknown_stress.h"

namespace wb {

void stress_guess_suggestions(const char* word, std::string& text) {
  glSug[0] = '\0';
  const auto saved = gl_ALLWAYS_SUGGEST;
  gl_ALLWAYS_SUGGEST = 1;  // a known word gets suggestions too
  const FirstWordVerdicts first_word;  // the guess reads the first one-word item alone
  get_lensug(word, glSug, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  gl_ALLWAYS_SUGGEST = saved;
  text = glSug;
}

void install_stress_suggestion_source() { set_stress_suggestion_source(stress_guess_suggestions); }

}  // namespace wb
