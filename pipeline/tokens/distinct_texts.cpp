#include "pipeline/tokens/distinct_texts.h"

namespace wb {

void DistinctTexts::rehash() {
  table_.assign(table_.size() * 2, 0);
  const size_t mask = table_.size() - 1;
  for (uint32_t i = 0; i < distinct_.size(); ++i) {
    size_t j = distinct_[i].hash & mask;
    while (table_[j] != 0) j = (j + 1) & mask;
    table_[j] = i + 1;
  }
}

void DistinctTexts::clear() {
  distinct_.clear();
  table_.assign(kFirstTable, 0);
}

}  // namespace wb
