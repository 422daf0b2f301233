// The word-form table's own state, shared by its loader and lookups
// (word_forms.cpp) and its image (word_forms_image.cpp). Not a contract:
// the table's users read morphology/word_forms.h.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/data_image.h"
#include "foundation/key_filter.h"
#include "foundation/list_index.h"
#include "morphology/analyses_places.h"
#include "morphology/word_forms.h"
#include "platform/large_memory.h"

namespace wb::word_forms_detail {

// The pools and records of a table made from the lists; kept until the
// next load or reset.
struct WordFormStore {
  std::unique_ptr<char[]> text;  // lemma text or expanded list, NUL-cut in place
  std::unique_ptr<char[]> forms;  // form pool; none for the expanded list, whose forms are in its text
  std::string analyses;           // analyses pool
  AnalysesPlacesMaker analyses_places;  // the homographs' places in it
  std::vector<WordForm> records;
};
extern WordFormStore g_store;
// The sizes of the lemma text (with its two NULs) and the form pool.
extern size_t g_text_bytes, g_form_bytes;

inline WordFormPools store_pools() {
  const WordFormStore& st = g_store;
  WordFormPools p;
  p.lemmas = st.text.get();
  p.lemma_bytes = st.text ? g_text_bytes : 0;
  p.forms = st.forms ? st.forms.get() : p.lemmas;
  p.form_bytes = st.forms ? g_form_bytes : p.lemma_bytes;
  p.analyses = st.analyses.c_str();
  p.analyses_bytes = st.analyses.size() + 1;
  p.analyses_places = st.analyses_places.view();
  return p;
}

// Whether every place in a pool of `bytes` bytes fits a record's field.
inline bool placeable(size_t bytes) { return bytes < kNoPlace; }
// The same for a pool of forms, whose places keep their top bit clear.
inline bool form_placeable(size_t bytes) { return bytes <= kSharedForm; }

// The look-up index: open addressing over the folded forms, three slots to
// a form or so. A slot holds the record's index + 1 in its low place_bits
// bits (0: empty) and, in the bits above, as many of the form's hash's
// top bits: a probe reads a record only when they are the form's. Valid
// only for the table it was built for; any other table (set by hand) is
// searched by bisection.
struct FormIndex {
  platform::LargeArray<uint32_t> slots;  // read at random: in huge pages where the system has them
  // The slots read: those above, or the image's.
  const uint32_t* slot_data = nullptr;
  size_t slot_count = 0;
  uint32_t place_mask = 0;  // the record bits of a slot
  const WordForm* bottom = nullptr;
  long ct = -1;
  WordFormPools pools;
  // The forms' key filter, made at the first look-up: most words asked
  // about (the suggestions' candidates) are no form, and the filter turns
  // them away without reading the slots and the forms' texts.
  std::unique_ptr<KeyFilter> filter;
  // The lists' image whose texts an image's forms are read from, kept
  // mapped while they are in force.
  std::shared_ptr<const void> shared_hold;
  // 0, or the filter's holes are only those of the forms that are no key
  // of the largest list with this keys hash (word_form_holes_list_hash).
  uint64_t holes_list_hash = 0;
  // An image's forms read from the lists' texts are found through the
  // largest list's own filter and places instead of slots of their own:
  // the pair a form is equal to (cmp_g) names its record, as the list
  // and the records are in the same order. Each block of the map is the
  // count of such pairs before it and a bit for each of its pairs that is
  // the first of its keys equal to a form. The forms no key equals are
  // apart, with their own small filter, and counted in with the records
  // before a block (the low half of its first word; the high half is the
  // first of them that sorts after the block's first pair).
  struct ListMap {
    const uint64_t* blocks = nullptr;  // kMapWords words each
    size_t block_count = 0;
    uint64_t pairs = 0;                // the list's pairs the map was made for
    uint64_t keys_hash = 0;            // and their keys (list_keys_hash)
    const uint32_t* lacked = nullptr;  // records no key equals, in order
    const uint32_t* lacked_at = nullptr;  // the place of the first key above each
    size_t lacked_count = 0;
    std::unique_ptr<KeyFilter> lacked_filter;  // of those records alone
    // The list as it was found to be the map's.
    enum class State { unchecked, on, off } state = State::unchecked;
    const WordPair* first = nullptr;
    long count = 0;
    uint64_t stamp = 0;
    std::shared_ptr<const KeyFilter> list_filter;
    std::shared_ptr<const HashedPlaces> places;
  } map;
};
extern FormIndex g_index;

constexpr size_t kMapWords = 8;  // a cache line: the count, then seven words of bits
constexpr uint64_t kMapPairs = (kMapWords - 1) * 64;
constexpr size_t kMapHeader = 64;  // the map's bytes before its blocks

// A form's first slot by its filter hash (KeyFilter::hash), which the
// suggestions hold for every candidate.
inline size_t home_slot(uint64_t hash) {
  return size_t((uint64_t(uint32_t(hash >> 16)) * uint64_t(g_index.slot_count)) >> 32);
}
// The hash's bits a slot keeps beside the record.
inline uint32_t slot_tag(uint64_t hash) { return uint32_t(hash >> 32) & ~g_index.place_mask; }
// The record bits for a table of `count` records.
inline uint32_t place_mask_for(uint64_t count) {
  const int bits = std::bit_width(count);
  return bits >= 32 ? ~uint32_t(0) : (uint32_t(1) << bits) - 1;
}
// The slots for `count` records: four for each three, one empty at least.
inline size_t slots_for(size_t count) { return std::max<size_t>(16, count + count / 3 + 1); }

// Whether the index was made for the forms now loaded.
inline bool index_in_step() {
  return bgmul_ct > 0 && g_index.bottom == bgmul_bottom && g_index.ct == bgmul_ct &&
         g_index.pools.forms == bgmul_pools.forms;
}

// A filter of the loaded forms, with the holes of every form but those
// `listed` marks (all of them without it).
std::unique_ptr<KeyFilter> forms_filter(const std::vector<bool>* listed);

// ---- The image (word_forms_image.cpp)

// The files the dictionary is made from (the packed list is read when it is
// there, the plain one else): both are stamped.
std::vector<ImageSource> forms_sources(const std::filesystem::path& data_folder);
// The dictionary from its image; false (nothing loaded) when there is no
// usable one.
bool load_forms_image(const std::filesystem::path& data_folder);
// The image of the table just loaded from `sources`, unless they changed
// while it loaded; `text_bytes` is the lemma text's size.
void save_forms_image(const std::filesystem::path& data_folder, const std::vector<ImageSource>& sources,
                      size_t text_bytes);
// The image mapped no more (the table must not be in force).
void drop_forms_image();

}  // namespace wb::word_forms_detail
