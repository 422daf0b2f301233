// Compiled-in word tables of the stress sets and the preferred stress.
#pragma once

#include <string_view>

#include "stress/spoken_spelling_tables.h"

namespace wb::stress_tables {

// The words of gl_fixed_without_stress (453) and gl_fixed_drop_stress (287)
// as UTF-8 texts separated by ";".
std::string_view without_stress_text();
std::string_view drop_stress_text();
// Spoken forms that the preferred stress turns back and looks up again.
const spoken::WordTable& spoken_forms();
// Words whose preferred spelling is fixed in the code.
const spoken::SpellingTable& fixed_preferred();
// Forms of the phase verbs (is_zapochna).
const spoken::WordTable& phase_verbs();

}  // namespace wb::stress_tables
