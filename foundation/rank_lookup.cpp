/*
 * Looks a key up in the word lists and turns the value text into a number, a short text or a fixed
 * fallback. The figure look-ups separate two cases: no pair means the word is absent, while a pair
 * with a null value means it is listed without a figure. Corpus counts are used as they stand, and
 * Bulgarian ranks are subtracted from 5000 so that larger means more frequent in both. The text
 * forms of the Bulgarian figures give up when the corpus list is empty; rank5000Int goes on to the
 * rank list.
 */
#include "foundation/rank_lookup.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "foundation/common.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "text/cp1251.h"

namespace wb {

namespace {

int number_of(const char* text) { return text ? int(settings_atol(text)) : 0; }

// 5000 minus a rank, held in the int range.
int from_5000(int rank) {
  // Widened first, since 5000 - INT_MIN does not fit an int. Ranks above 5000 give negative
  // results: 12000 becomes -7000.
  int64_t v = int64_t(5000) - rank;
  return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

bool corpus_empty() { return b_glob[rank_rows::b_bulgarian_corpus].count <= 0; }

const WordPair* in_corpus(const char* key) { return find_in_b(rank_rows::b_bulgarian_corpus, key); }

}  // namespace

void GetRank(const char* key, char* out) {
  if (!out) return;
  const WordPair* p = find_in_m(rank_rows::wl_english, key);
  const char* text = !p ? "(-en)" : p->value ? p->value : "(rare, no rank)";
  format_into(out, kRankTextSize, "%s", text);
}

int GetRankInt(const char* key) {
  const WordPair* p = find_in_m(rank_rows::wl_english, key);
  if (!p) return kRankAbsent;
  return p->value ? number_of(p->value) : kRankNoValue;
}

int GetCorpusRankInt(const char* key) {
  const WordPair* p = find_in_b(rank_rows::b_corpus, key);
  if (!p) return kRankAbsent;
  if (!p->value) return kRankNoValue;
  // Searched from the right, so a value such as "7 12 340" yields 340.
  const char* blank = std::strrchr(p->value, ' ');
  return blank ? number_of(blank + 1) : kRankNoValue;
}

int rank5000(const char* key, char* out) {
  if (!out) return 0;
  out[0] = '\0';
  if (corpus_empty()) return 0;
  // A corpus entry settles the result even without a value; the rank list is asked only about
  // words the corpus lacks.
  if (const WordPair* p = in_corpus(key)) {
    format_into(out, kRankTextSize, "%d", p->value ? number_of(p->value) : 1);
    return 1;
  }
  const WordPair* b = find_in_b(rank_rows::b_bulgarian, key);
  // A rank entry without a value counts as not found here, while rank5000Int returns 0 for it.
  if (b && b->value) {
    format_into(out, kRankTextSize, "%d", from_5000(number_of(b->value)));
    return 1;
  }
  return 0;
}

int rank5000corpus(const char* key, char* out) {
  if (!out) return 0;
  out[0] = '\0';
  if (corpus_empty()) return 0;
  const WordPair* p = in_corpus(key);
  if (!p) return 0;
  format_into(out, kRankTextSize, "%d", p->value ? number_of(p->value) : 1);
  return 1;
}

int word_plus_rank_from_corpus(const char* key, char* out) {
  if (!out) return 0;
  out[0] = '\0';
  if (corpus_empty()) return 0;
  const WordPair* p = in_corpus(key);
  if (!p) return 0;
  static const std::string_view kCorpus = " (корпус)"_cp;
  format_into(out, kWordRankTextSize, "%s %d%s", key, p->value ? number_of(p->value) : 1,
              kCorpus.data());
  return 1;
}

int rank5000Int(const char* key) {
  if (const WordPair* p = in_corpus(key)) return p->value ? number_of(p->value) : 1;
  if (const WordPair* b = find_in_b(rank_rows::b_bulgarian, key))
    return b->value ? from_5000(number_of(b->value)) : 0;
  return -1;
}

const WordPair* is_in_hard(const char* key) {
  if (c_glob[rank_rows::hard].count <= 0) return nullptr;
  return find_in_c(rank_rows::hard, key);
}

const WordPair* is_in_hard3(const char* key) {
  if (c_glob[rank_rows::hard3].count <= 0) return nullptr;
  return find_in_c(rank_rows::hard3, key);
}

}  // namespace wb
