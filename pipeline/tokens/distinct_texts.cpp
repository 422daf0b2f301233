/*
 * Clears entries and index table together, since the table indexes the entries.
 */
#include "pipeline/tokens/distinct_texts.h"

namespace wb {

void DistinctTexts::clear() {
  distinct_.clear();
  table_.reset(kFirstTable);
}

}  // namespace wb
