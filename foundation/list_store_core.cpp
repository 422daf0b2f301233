// The store's globals, its reset and allocation, the checked writers into
// spare slots and the look-ups over one slice.
#include <algorithm>
#include <cstdio>
#include <new>

#include "foundation/common.h"
#include "foundation/list_index.h"
#include "foundation/list_compare.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_image.h"
#include "foundation/list_stamp.h"
#include "foundation/list_store_types.h"
#include "foundation/sentence_pairs.h"
#include "platform/box_title.h"
#include "platform/fatal_error.h"
#include "platform/message_box.h"
#include "base/window_handles.h"

namespace wb {

using namespace list_tables;

PairSlots<WordPair> arl;
PairSlots<SentencePair> arl3;
long arl3_nd = 0;

std::array<ListInfo, kBCount> b_glob;
std::array<TranslationSetInfo, kCCount> c_glob;
std::array<EnglishListInfo, kMCount> m_glob;
SentenceFamilyTable cs_glob, csq_glob, cse_glob, csc_glob;
SentenceFamilyTable cs_globC, csq_globC, cse_globC, csc_globC;
SentenceFamilyTable cs_cust_glob, csq_cust_glob, cse_cust_glob, csc_cust_glob;
std::array<SentenceSetInfo, kBulkCount> cs_glob_bulk;

const std::array<SentenceFamilyTable*, kSentenceFamilies> sentence_families{
    &cs_glob,   &csq_glob,   &cse_glob,   &csc_glob,   &cs_globC,      &csq_globC,
    &cse_globC, &csc_globC,  &cs_cust_glob, &csq_cust_glob, &cse_cust_glob, &csc_cust_glob};

int gl_bct = kBCount, gl_cct = kCCount, gl_mct = kMCount;
int gl_csct = kSentencesPerFamily, gl_cs_bulk_ct = kBulkCount;
uint8_t gl_fg_c_folder_missing = 0;
uint8_t gl_store_packed = 0;
int gl_ct_max_added_to_c = 100;

namespace {

void reset_rows() {
  for (int i = 0; i < kBCount; ++i) b_glob[i] = ListInfo{kBRows[i].name, kBRows[i].sort_check};
  for (int i = 0; i < kCCount; ++i) {
    const CRow& r = kCRows[i];
    c_glob[i] = TranslationSetInfo{r.name.c_str(), 1, r.label.c_str(), r.group, r.sense};
  }
  for (int i = 0; i < kMCount; ++i) {
    const MRow& r = kMRows[i];
    m_glob[i] = EnglishListInfo{r.name, r.sort_check, r.marker, r.category};
  }
  for (int f = 0; f < kSentenceFamilies; ++f)
    for (int i = 0; i < kSentencesPerFamily; ++i) {
      const SentenceRow& r = kSentenceRows[f][i];
      (*sentence_families[f])[i] = SentenceSetInfo{r.name.c_str(), 1, r.label.c_str()};
    }
  for (int i = 0; i < kBulkCount; ++i)
    cs_glob_bulk[i] = SentenceSetInfo{kBulkRows[i].name, 1, kBulkRows[i].label};
}

// Stamps only grow: a reset must not bring back a stamp a cache holds.
uint64_t g_last_stamp = 0;

// Rows hold their names from program start.
const bool rows_ready = (reset_rows(), true);

template <class Row, class Pair>
long append_into(Row& row, const Pair& pair) {
  if (!row.first || row.count < 0 || row.count >= row.room) return -1;
  row.first[row.count] = pair;
  stamp_list(row);
  return row.count++;
}

template <class Row>
long append_pair(Row& row, const WordPair& pair) {
  long at = append_into(row, pair);
  if (at >= 0) list_index_appended(row.first, row.count);
  return at;
}

template <class Row>
long insert_into(Row& row, const WordPair& pair) {
  if (!row.first || row.count < 0 || row.count >= row.room) return -1;
  WordPair* begin = row.first;
  WordPair* end = begin + row.count;
  WordPair* at = std::upper_bound(begin, end, pair, LessAlpha2{});
  std::copy_backward(at, end, end + 1);
  *at = pair;
  ++row.count;
  stamp_list(row);
  list_index_inserted(row.first, row.count, long(at - begin));
  return long(at - begin);
}

}  // namespace

uint64_t next_list_stamp() { return ++g_last_stamp; }

uint64_t last_list_stamp() { return g_last_stamp; }

int first_loaded_bulk_row() {
  for (int row = 0; row < gl_cs_bulk_ct && row < int(cs_glob_bulk.size()); ++row)
    if (cs_glob_bulk[size_t(row)].count > 0 && cs_glob_bulk[size_t(row)].first) return row;
  return -1;
}

void reset_list_store() {
  (void)rows_ready;
  reset_rows();
  next_list_stamp();  // the rows' stamps went back to 0
  reset_list_indexes();
  // Emptied so the stores give their memory back (or the image's slots).
  arl.release();
  arl3.release();
  arl_nd = 0;
  arl3_nd = 0;
  gl_fg_c_folder_missing = 0;
  gl_store_packed = 0;
  reset_store_load_state();
  release_sentence_texts();
  release_store_image();
}

void allocate_list_store(long word_capacity, long sentence_capacity) {
  reset_list_indexes();
  try {
    arl.assign(size_t(std::max(word_capacity, 0L)), WordPair{});
    arl3.assign(size_t(std::max(sentence_capacity, 0L)), SentencePair{});
  } catch (const std::bad_alloc&) {
    mallocexit();
  } catch (const std::length_error&) {
    mallocexit();
  }
  arl_nd = 0;
  arl3_nd = 0;
}

std::string capacity_message(std::string_view key, long capacity) {
  char msg[512];
  std::snprintf(msg, sizeof msg,
                "The option \"%.*s\" (%i) is not big enough. Put a bigger value in settings.txt and try "
                "again. Now exiting...\r\n",
                int(key.size()), key.data(), int(capacity));
  return msg;
}

void capacity_exit(std::string_view key, long capacity) {
  platform::raise_fatal_a(hMain, capacity_message(key, capacity), platform::kOopsTitle, -1);
}

long arl_append(ListInfo& list, const WordPair& pair) { return append_pair(list, pair); }
long arl_append(TranslationSetInfo& set, const WordPair& pair) { return append_pair(set, pair); }
long arl_append(EnglishListInfo& list, const WordPair& pair) { return append_pair(list, pair); }
long arl_append(int b_row, const WordPair& pair) {
  if (b_row < 0 || b_row >= kBCount) return -1;
  return append_pair(b_glob[b_row], pair);
}
long arl_insert(ListInfo& list, const WordPair& pair) { return insert_into(list, pair); }
long arl_insert(TranslationSetInfo& set, const WordPair& pair) { return insert_into(set, pair); }
long arl_insert(EnglishListInfo& list, const WordPair& pair) { return insert_into(list, pair); }
long arl_insert(int b_row, const WordPair& pair) {
  if (b_row < 0 || b_row >= kBCount) return -1;
  return insert_into(b_glob[b_row], pair);
}
long arl3_append(SentenceSetInfo& set, const SentencePair& pair) { return append_into(set, pair); }

namespace {

// End of the run of keys equal to the key at t (gallop, then bisect).
long end_of_equal_run(const WordPair* first, long count, long t, const char* key) {
  long known = t, probe = t + 1;
  for (long step = 1; probe < count && cmp_g(key, first[probe]) == 0; step *= 2) {
    known = probe;
    probe = known + step;
  }
  long lo = known + 1, hi = std::min(probe, count);
  while (lo < hi) {
    long mid = lo + (hi - lo) / 2;
    if (cmp_g(key, first[mid]) == 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

}  // namespace

namespace {

// Of the equal run [t, u), the pair the plain bisection below meets: the
// first of its midpoints inside the run, which needs no pair to find.
const WordPair* met_in_run(const WordPair* first, long count, long t, long u) {
  if (u - t == 1) return first + t;
  long lo = 0, hi = count;
  for (;;) {
    long mid = lo + (hi - lo) / 2;
    // In the run: reached while lo < hi (lo <= t and u <= hi throughout).
    if (uint64_t(mid - t) < uint64_t(u - t)) return first + mid;
    const long right = long(mid < t);  // without branches: the side is random
    lo += right * (mid + 1 - lo);
    hi -= (1 - right) * (hi - mid);
  }
}

}  // namespace

const WordPair* find_pair(const WordPair* first, long count, const char* key) {
  if (!first || count <= 0 || !key) return nullptr;
  if (count >= kListIndexMinPairs) {
    // A list as its image holds it: one probe of its places, no samples.
    if (const HashedPlaces* places = list_imaged_places(first, count))
      return find_pair(*places, first, count, key, KeyFilter::hash(key));
  }
  if (ListIndex* ix = list_index_for(first, count)) {
    // The equal run [t, u) found through the index.
    int c = 1;
    bool next_above = false;
    long t = indexed_lower_bound(*ix, first, 0, count, 1, key, &c, &next_above);
    if (t >= count || c != 0) return nullptr;
    long u = next_above ? t + 1 : end_of_equal_run(first, count, t, key);
    return met_in_run(first, count, t, u);
  }
  long lo = 0, hi = count;
  while (lo < hi) {
    long mid = lo + (hi - lo) / 2;
    int c = cmp_g(key, first[mid]);
    if (c == 0) return first + mid;
    if (c < 0) hi = mid;
    else lo = mid + 1;
  }
  return nullptr;
}

const WordPair* find_pair(const HashedPlaces& places, const WordPair* first, long count, const char* key,
                          uint64_t hash) {
  if (!first || count <= 0 || !key) return nullptr;
  bool run = false;
  const long t = hashed_place(places, first, key, hash, &run);
  if (t < 0) return nullptr;
  // Of equal keys, the one the search meets.
  return run ? met_in_run(first, count, t, end_of_equal_run(first, count, t, key)) : first + t;
}

const WordPair* find_in_b(int b_row, const char* key) {
  if (b_row < 0 || b_row >= kBCount) return nullptr;
  return find_pair(b_glob[b_row].first, b_glob[b_row].count, key);
}
const WordPair* find_in_c(int c_row, const char* key) {
  if (c_row < 0 || c_row >= kCCount) return nullptr;
  return find_pair(c_glob[c_row].first, c_glob[c_row].count, key);
}
const WordPair* find_in_m(int m_row, const char* key) {
  if (m_row < 0 || m_row >= kMCount) return nullptr;
  return find_pair(m_glob[m_row].first, m_glob[m_row].count, key);
}

const SentencePair* find_sentence(const SentenceSetInfo& set, const char* en) {
  if (!set.first || set.count <= 0 || !en) return nullptr;
  long lo = 0, hi = set.count;
  while (lo < hi) {
    long mid = lo + (hi - lo) / 2;
    int c = cmp_3(en, set.first[mid]);
    if (c == 0) return set.first + mid;
    if (c < 0) hi = mid;
    else lo = mid + 1;
  }
  return nullptr;
}

int inlist(long start, const WordPair* first, long count, const char* key, long* index) {
  const long n = std::max(count, 0L);
  long lo = std::max(start, 0L);
  if (!first || lo >= n) {
    if (index) *index = std::min(lo, n);
    return 0;
  }
  // The first pair from `start` whose key is not below the key: in a sorted
  // slice exactly where a walk pair by pair stops. A few galloping steps
  // keep walks over a sorted table cheap (the next key is near); a far key
  // costs one search over the rest, through the slice's index when it is
  // large (from the start the gallop would only delay it).
  constexpr int kGallopSteps = 4;
  long hi = n;
  int at_hi = 1;  // cmp_g at hi (1 while hi is the end)
  ListIndex* ix = nullptr;
  if (lo > 0 || n < kListIndexMinPairs || !(ix = list_index_for(first, n))) {
    for (long probe = lo, step = 1, k = 0; k < kGallopSteps && probe < n; ++k, step *= 2) {
      int c = cmp_g(key, first[probe]);
      if (c <= 0) {
        hi = probe;
        at_hi = c;
        break;
      }
      lo = probe + 1;  // everything before lo is below the key
      probe = lo + step;
    }
    if (hi == n && lo < n && start > 0 && n >= kListIndexMinPairs) ix = list_index_for(first, n);
  }
  if (ix) {
    lo = indexed_lower_bound(*ix, first, lo, hi, at_hi, key, &at_hi);
    hi = lo;
  }
  lo = bisect_pairs(first, lo, hi, key, &at_hi);
  if (index) *index = lo;
  return lo < n && at_hi == 0 ? 1 : 0;
}

}  // namespace wb
