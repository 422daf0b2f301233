// The word-list store: the pair arrays arl / arl3, their descriptor tables,
// the checked writers into spare slots and the look-ups over one slice.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/list_tables.h"
#include "foundation/word_pair.h"

namespace wb {

struct HashedPlaces;  // list_index.h

// One sentence pair of a sentence set; the texts point into the loaded file
// (held in 32 bits each, text_ref.h: the store's image holds the pairs as
// they lie in memory, read in place).
struct SentencePair {
  TextRef en;           // without its final mark, '_' for each space
  TextRef bg;           // without its final mark when it had one
  uint8_t en_mark = 0;  // the English final mark
  uint8_t bg_mark = 0;  // the Bulgarian final mark, 0 for none
};
static_assert(sizeof(SentencePair) == 12);

// Every slice also records `room`: the slots reserved for it (its pairs at
// load time plus its spare room). Writers never go past it.
struct ListInfo {
  const char* name = nullptr;
  uint8_t sort_check = 0;
  long count = 0;
  WordPair* first = nullptr;
  long room = 0;
  // Changes whenever the store's writers change the pairs (never back to an
  // earlier value, resets included), so a cache of the list can tell a
  // reload of the same size from the list it was made from.
  uint64_t stamp = 0;
};

// A stamp no list has had yet (ListInfo::stamp).
uint64_t next_list_stamp();

// Marks a row's pairs as changed, for rows that carry a stamp.
template <class Row>
void stamp_list(Row& row) {
  if constexpr (requires { row.stamp; }) row.stamp = next_list_stamp();
}

struct TranslationSetInfo {
  const char* name = nullptr;
  uint8_t sort_check = 1;
  const char* label = nullptr;
  int group = 0;
  int sense = 0;
  long count = 0;
  WordPair* first = nullptr;
  long room = 0;
};

struct EnglishListInfo {
  const char* name = nullptr;
  uint8_t sort_check = 0;
  const char* marker = nullptr;
  const char* category = nullptr;
  long count = 0;
  WordPair* first = nullptr;
  long room = 0;
};

struct SentenceSetInfo {
  const char* name = nullptr;
  uint8_t sort_check = 1;
  const char* label = nullptr;
  long count = 0;
  SentencePair* first = nullptr;
  long room = 0;
};

using SentenceFamilyTable = std::array<SentenceSetInfo, list_tables::kSentencesPerFamily>;

// A pair store's slots: an array of its own, or the slots of the store's
// image read in place (writable, its pages the process's own once written).
template <class Pair>
class PairSlots {
 public:
  Pair* data() const { return at_; }
  size_t size() const { return size_; }
  size_t capacity() const { return size_; }
  Pair& operator[](size_t i) const { return at_[i]; }
  Pair* begin() const { return at_; }
  Pair* end() const { return at_ + size_; }
  // Slots of its own, each `fill`.
  void assign(size_t n, const Pair& fill) {
    own_.assign(n, fill);
    take_own();
  }
  void adopt(std::vector<Pair>&& own) {
    own_ = std::move(own);
    take_own();
  }
  // The image's slots (they outlive this use: release() before unmapping).
  void borrow(Pair* image_slots, size_t n) {
    std::vector<Pair>().swap(own_);
    at_ = image_slots;
    size_ = n;
  }
  bool borrowed() const { return at_ && at_ != own_.data(); }
  // No slots, the memory given back.
  void release() {
    std::vector<Pair>().swap(own_);
    at_ = nullptr;
    size_ = 0;
  }

 private:
  void take_own() {
    at_ = own_.data();
    size_ = own_.size();
  }
  std::vector<Pair> own_;
  Pair* at_ = nullptr;
  size_t size_ = 0;
};

// The pair stores. Their sizes are the capacities of the settings keys
// MAX_TOKENS_IN_ALL_DICTIONARIES / MAX_TOKENS_IN_SENTENCE_DICTIONARIES
// (allocate_list_store), grown by the loader when its lists need more; once
// loaded they are never reallocated, so slice pointers stay valid.
extern PairSlots<WordPair> arl;
extern long arl_nd;  // slots in use, pairs and spare slots
extern PairSlots<SentencePair> arl3;
extern long arl3_nd;

extern std::array<ListInfo, list_tables::kBCount> b_glob;

// Some rows of b_glob as a cache of their answers saw them (each one's
// place, size and stamp): same() tells whether any changed since take().
template <size_t N>
struct RowsSeen {
  std::array<const WordPair*, N> first{};
  std::array<long, N> count{};
  std::array<uint64_t, N> stamp{};

  bool same(const int (&rows)[N]) const {
    for (size_t i = 0; i < N; ++i) {
      const ListInfo& l = b_glob[size_t(rows[i])];
      if (l.stamp != stamp[i] || l.count != count[i] || l.first != first[i]) return false;
    }
    return true;
  }
  void take(const int (&rows)[N]) {
    for (size_t i = 0; i < N; ++i) {
      const ListInfo& l = b_glob[size_t(rows[i])];
      first[i] = l.first;
      count[i] = l.count;
      stamp[i] = l.stamp;
    }
  }
};

extern std::array<TranslationSetInfo, list_tables::kCCount> c_glob;
extern std::array<EnglishListInfo, list_tables::kMCount> m_glob;
extern SentenceFamilyTable cs_glob, csq_glob, cse_glob, csc_glob;
extern SentenceFamilyTable cs_globC, csq_globC, cse_globC, csc_globC;
extern SentenceFamilyTable cs_cust_glob, csq_cust_glob, cse_cust_glob, csc_cust_glob;
extern std::array<SentenceSetInfo, list_tables::kBulkCount> cs_glob_bulk;

// The twelve families in load order.
extern const std::array<SentenceFamilyTable*, list_tables::kSentenceFamilies> sentence_families;

extern int gl_bct, gl_cct, gl_mct, gl_csct, gl_cs_bulk_ct;
extern uint8_t gl_fg_c_folder_missing;
extern int gl_ct_max_added_to_c;  // spare room of every set in maintainer mode
// 1 when the last load read the packed twins ("_name.d", "__c"), 0 for the
// plain files; the dictionary editors write the form that is read.
extern uint8_t gl_store_packed;

// The first row of cs_glob_bulk that holds pairs, or -1 when none does:
// the example search reads whichever corpus lists loaded.
int first_loaded_bulk_row();

// Empties the store: descriptor rows back to their names with count 0, no
// slots, both stores released, the loaded sentence texts freed.
void reset_list_store();
// Sizes both stores (every slot empty) and sets arl_nd / arl3_nd to 0.
void allocate_list_store(long word_capacity, long sentence_capacity);

// The store-full messages (capacity formatted in).
std::string capacity_message(std::string_view key, long capacity);
[[noreturn]] void capacity_exit(std::string_view key, long capacity);

// Checked writers into a slice's spare room. Each returns the index of the
// new pair in the slice, or -1 when the slice has no spare slot left; the
// next slice is never touched. `append` puts the pair last, `insert` at its
// sorted place (after equal pairs, cmp_alpha2).
long arl_append(ListInfo& list, const WordPair& pair);
long arl_append(TranslationSetInfo& set, const WordPair& pair);
long arl_append(EnglishListInfo& list, const WordPair& pair);
long arl_append(int b_row, const WordPair& pair);
long arl_insert(ListInfo& list, const WordPair& pair);
long arl_insert(TranslationSetInfo& set, const WordPair& pair);
long arl_insert(EnglishListInfo& list, const WordPair& pair);
long arl_insert(int b_row, const WordPair& pair);
long arl3_append(SentenceSetInfo& set, const SentencePair& pair);

// Slices of kListIndexMinPairs pairs or more start these searches from a
// side index (list_index.h), find_pair over a slice as the store's image
// holds it from its hashed places; the answers stay those of the plain
// searches.
// Binary search of a key over one sorted slice (cmp_g); null when absent.
const WordPair* find_pair(const WordPair* first, long count, const char* key);
const WordPair* find_in_b(int b_row, const char* key);
// find_pair by the slice's hashed places (list_hashed_places) and the
// key's filter hash (KeyFilter::hash): one probe where the search reads
// samples and pairs.
const WordPair* find_pair(const HashedPlaces& places, const WordPair* first, long count, const char* key,
                          uint64_t hash);
const WordPair* find_in_c(int c_row, const char* key);
const WordPair* find_in_m(int m_row, const char* key);
// Binary search of an English sentence (cmp_3).
const SentencePair* find_sentence(const SentenceSetInfo& set, const char* en);

// Search from `start` in a sorted slice, stopping where a walk pair by pair
// would: 1 and the index of the first equal key; else 0 and the insertion
// point (first greater key or the end). Near keys cost O(log distance).
int inlist(long start, const WordPair* first, long count, const char* key, long* index);

}  // namespace wb
