/*
 * Looks the word up in two rank lists in turn, the second only when the first lacks it.
 */
#include "devtools/rank_filter.h"

#include <cstdlib>

#include "foundation/list_store_types.h"
#include "foundation/rank_lookup.h"
#include "morphology/queries_compare.h"

namespace wb {

int is_rank_below(const char* word, unsigned n) {
  if (word == nullptr || *word == 0) return 0;
  if (nai_many_po_once_WITH_CHECKS(word) > 0) return 0;
  if (const WordPair* e = find_in_b(rank_rows::b_bulgarian, word)) {
    if (e->value == nullptr) return 1;
    // Text without a leading number reads as 0 and passes; with n = 100, rank 100 passes here but
    // not below.
    return unsigned(std::atoi(e->value)) <= n ? 1 : 0;
  }
  if (const WordPair* e = find_in_b(rank_rows::b_bulgarian_corpus, word)) {
    if (e->value == nullptr) return 1;
    return unsigned(std::atoi(e->value)) < n ? 1 : 0;
  }
  return 0;
}

}  // namespace wb
