// The Bulgarian verdict as the suggestion source of the stress guess for
// unknown words (stress/unknown_stress.h): the stress library cannot call
// the spelling library, so the start-up installs this source there.
#pragma once

#include <string>

namespace wb {

// The suggestion text of the word as the guess reads it: the verdict in
// mode 1 with ALLWAYS_SUGGEST on for the call (restored afterwards), made
// in the shared verdict buffer glSug, and only as far as the guess reads
// (FirstWordVerdicts): its first one-word item is the whole verdict's.
void stress_guess_suggestions(const char* word, std::string& text);

// Makes stress_guess_suggestions the source of guess_stress_from_suggestion.
void install_stress_suggestion_source();

}  // namespace wb
