// The parse of the compiled-in inflection type texts, apart from the table
// it fills (morphology/inflection_types.h).
#pragma once

namespace wb {

// Parses the compiled-in texts that ensure_bgtype_ar fills from, and only
// them (no table, no error shown): safe on any thread, done once however
// often it is called; a start runs it beside its other work.
void parse_builtin_type_texts();

}  // namespace wb
