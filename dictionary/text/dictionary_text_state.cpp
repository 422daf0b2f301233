/*
 * Empties the shared cut record without putting the cut text back.
 */
#include "dictionary/text/dictionary_text_state.h"

#include "dictionary/text/entry_format.h"

namespace wb {

void reset_dictionary_text_state() { defcut = DefinitionCut{}; }

}  // namespace wb
