#include "morphology/word_forms_store.h"

#include <bit>
#include <cstring>
#include <span>
#include <type_traits>

#include "foundation/list_store.h"
#include "foundation/list_store_image.h"
#include "foundation/list_tables.h"
#include "morphology/inflection_types.h"
#include "text/cp1251.h"

// The image of the word-form table (foundation/data_image.h): the pools,
// the records as places in them and the index, made after a load from the
// lemma list that showed no box; maintainer mode never uses one.
namespace wb::word_forms_detail {
namespace {

constexpr const char* kFormsImageName = "forms.wbimage";
constexpr uint32_t kFormsImageKind = 0x4D524F46;  // "FORM"
enum FormSection : size_t {
  kFormMeta,
  kFormLemmas,
  kFormPool,
  kFormAnalyses,
  kFormRecords,
  kFormSlots,
  kFormFilter,
  kFormHoles,  // whose holes the filter keeps (image_filter)
  kFormShared,  // the lists' texts the records' shared forms are in
  kFormListMap,  // forms found through the largest list (FormIndex::ListMap); else the slots
  kFormAnalysesPlaces,  // where the homographs' analyses start (AnalysesPlaces)
  kFormSections
};
// The first word of the meta section: the layout of the records and the
// sections (records of 12 bytes, the analyses places apart). An image of
// another layout is refused and made anew.
constexpr uint64_t kFormsLayout = 0x0032312D4D524F46ULL;  // "FORM-12"

// The records section is the records as the table reads them.
static_assert(std::is_trivially_copyable_v<WordForm> && std::is_standard_layout_v<WordForm>);
static_assert(alignof(WordForm) <= 64);

DataImage g_forms_image;

uint64_t forms_key(const std::filesystem::path& data_folder) {
  ImageKey key = program_image_key();
  key.add(std::string_view("forms")).add(std::filesystem::absolute(data_folder).lexically_normal().string());
  key.add(kFormsLayout);
  // The inflection types the forms are generated through.
  for (int id = 0; id < kTypeCount; ++id) {
    const InflectionType& t = bgtype_ar[size_t(id)];
    key.add(std::string_view(t.code ? t.code : "")).add(std::string_view(t.pos ? t.pos : ""));
    key.add(uint64_t(uint16_t(t.cut))).add(uint64_t(uint16_t(t.alt)));
    const int n = fixed_suff_ct(id);
    key.add(uint64_t(uint32_t(n)));
    for (int k = 0; k < n && t.endings; ++k)
      key.add(std::string_view(t.endings[k].ending_a ? t.endings[k].ending_a : "")).add(uint64_t(uint32_t(t.endings[k].flag)));
  }
  return key.value();
}

std::vector<uint8_t> pool_bytes(const char* p, size_t n) {
  return p ? std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(p), reinterpret_cast<const uint8_t*>(p) + n)
           : std::vector<uint8_t>(1, 0);
}


// The forms' filter for the image. The suggestions ask the largest list
// before the forms, so that nearly every form is found there first: the
// holes (which only they ask) are kept for the forms that are no key of
// it, and *list_hash says of which list (list_keys_hash); 0 and every
// form's holes when that list is empty.
std::unique_ptr<KeyFilter> image_filter(uint64_t& list_hash) {
  list_hash = 0;
  if (!index_in_step()) return nullptr;
  const ListInfo& list = b_glob[size_t(list_tables::b_row::b_bulgarian)];
  if (!list.first || list.count <= 0) return forms_filter(nullptr);
  std::vector<bool> listed(size_t(bgmul_ct), false);
  for (long i = 0; i < bgmul_ct; ++i)
    listed[size_t(i)] = find_in_b(list_tables::b_row::b_bulgarian, bgmul_bottom[i].form()) != nullptr;
  list_hash = list_keys_hash(list.first, list.count);
  return forms_filter(&listed);
}

// The records as the image keeps them: a form that is, byte for byte, a
// key of the largest list taken from the lists' texts (their image's, see
// lists_image_text_place) is read there; the others' texts go to a pool of
// their own. `texts` names the lists' texts (size 0: none shared). False
// when the own pool would not fit its places.
bool image_records(std::vector<WordForm>& out, std::string& own, ListsImageTexts& texts) {
  texts = lists_image_texts();
  out = g_store.records;
  own.clear();
  const int row = list_tables::b_row::b_bulgarian;
  const bool list_there = texts.size != 0 && b_glob[size_t(row)].first && b_glob[size_t(row)].count > 0;
  bool shared = false;
  for (WordForm& r : out) {
    const char* form = r.form();  // the store's pools are in force
    const WordPair* key = list_there ? find_in_b(row, form) : nullptr;
    uint32_t at = 0;
    if (key && std::strcmp(key->key.get(), form) == 0 && lists_image_text_place(key->key.get(), at) &&
        at < kSharedForm) {
      r.form_at = kSharedForm | at;
      shared = true;
      continue;
    }
    const size_t n = std::strlen(form) + 1;
    if (!form_placeable(own.size() + n + 1)) return false;
    r.form_at = uint32_t(own.size());
    own.append(form, n);
  }
  own.push_back('\0');
  if (!shared) texts = {};
  return true;
}

// The map of the loaded records onto the largest list (FormIndex::ListMap)
// as the image keeps it, with the filter of the forms no key equals and
// the list's keys hash; false when the list is empty, too large for
// places or not in order.
bool make_list_map(std::vector<uint8_t>& bytes, std::unique_ptr<KeyFilter>& lacked_filter, uint64_t& keys_hash) {
  const ListInfo& list = b_glob[size_t(list_tables::b_row::b_bulgarian)];
  const long count = list.count;
  if (!list.first || count <= 0 || count >= kHashedPlacesMax || !index_in_step()) return false;
  const auto key = [&](long i) { return list.first[i].key ? list.first[i].key.get() : ""; };
  for (long i = 1; i < count; ++i)
    if (cp1251::icmp(key(i - 1), key(i)) > 0) return false;
  const size_t blocks = size_t((uint64_t(count) + kMapPairs - 1) / kMapPairs);
  std::vector<uint64_t> map(blocks * kMapWords, 0);
  std::vector<uint32_t> lacked, lacked_at;
  long p = 0;
  for (long i = 0; i < bgmul_ct; ++i) {
    const char* form = bgmul_bottom[i].form();
    int c = 1;
    while (p < count && (c = cp1251::icmp(key(p), form)) < 0) ++p;
    if (p < count && c == 0) {
      const uint64_t at = uint64_t(p);
      map[size_t(at / kMapPairs) * kMapWords + 1 + size_t(at % kMapPairs / 64)] |= uint64_t(1) << (at % 64);
    } else {
      lacked.push_back(uint32_t(i));
      lacked_at.push_back(uint32_t(p));
    }
  }
  uint64_t mapped = 0;
  size_t apart = 0;
  for (size_t b = 0; b < blocks; ++b) {
    while (apart < lacked_at.size() && lacked_at[apart] <= b * kMapPairs) ++apart;
    map[b * kMapWords] = (mapped + apart) | uint64_t(apart) << 32;
    for (size_t w = 1; w < kMapWords; ++w) mapped += uint64_t(std::popcount(map[b * kMapWords + w]));
  }
  size_t holes = 0;
  for (uint32_t i : lacked) holes += KeyFilter::holes_of(bgmul_bottom[i].form());
  lacked_filter = std::make_unique<KeyFilter>(lacked.size(), holes);
  {
    KeyFilter::Adder adder(*lacked_filter);
    for (uint32_t i : lacked) adder.add(bgmul_bottom[i].form(), KeyFilter::hash(bgmul_bottom[i].form()));
  }
  ImageOut out;
  out.put(uint64_t(count));
  out.put(uint64_t(lacked.size()));
  while (out.bytes.size() < kMapHeader) out.put(uint8_t(0));  // the blocks on cache lines
  for (uint64_t w : map) out.put(w);
  for (uint32_t i : lacked) out.put(i);
  for (uint32_t at : lacked_at) out.put(at);
  while (out.bytes.size() % 8) out.put(uint8_t(0));
  bytes = std::move(out.bytes);
  keys_hash = list_keys_hash(list.first, count);
  return true;
}

// The map section of an image of `count` records into `map`, its counts
// and places checked; false when they do not add up.
bool read_list_map(std::span<const uint8_t> bytes, uint64_t count, FormIndex::ListMap& map) {
  ImageIn head(bytes);
  uint64_t pairs = 0, lacked = 0;
  if (!head.get(pairs) || !head.get(lacked) || pairs == 0 || pairs >= uint64_t(kHashedPlacesMax) || lacked > count)
    return false;
  const size_t blocks = size_t((pairs + kMapPairs - 1) / kMapPairs);
  const size_t used = kMapHeader + blocks * kMapWords * 8 + size_t(lacked) * 8;
  if (bytes.size() != (used + 7) / 8 * 8) return false;
  const auto* words = reinterpret_cast<const uint64_t*>(bytes.data() + kMapHeader);
  const auto* lacked_records = reinterpret_cast<const uint32_t*>(words + blocks * kMapWords);
  const uint32_t* lacked_at = lacked_records + lacked;
  for (size_t i = 0; i < lacked; ++i)
    if (lacked_records[i] >= count || (i > 0 && (lacked_records[i] <= lacked_records[i - 1] ||
                                                  lacked_at[i] < lacked_at[i - 1])) ||
        lacked_at[i] > pairs)
      return false;
  uint64_t mapped = 0;
  size_t apart = 0;
  for (size_t b = 0; b < blocks; ++b) {
    while (apart < lacked && lacked_at[apart] <= b * kMapPairs) ++apart;
    if (words[b * kMapWords] != ((mapped + apart) | uint64_t(apart) << 32)) return false;
    for (size_t w = 1; w < kMapWords; ++w) mapped += uint64_t(std::popcount(words[b * kMapWords + w]));
  }
  // No bit past the list's last pair.
  const uint64_t tail = pairs - (blocks - 1) * kMapPairs;
  for (uint64_t at = tail; at < kMapPairs; ++at)
    if ((words[(blocks - 1) * kMapWords + 1 + at / 64] >> (at % 64)) & 1) return false;
  if (mapped + lacked != count) return false;
  map.blocks = words;
  map.block_count = blocks;
  map.pairs = pairs;
  map.lacked = lacked_records;
  map.lacked_at = lacked_at;
  map.lacked_count = size_t(lacked);
  return true;
}

}  // namespace

std::vector<ImageSource> forms_sources(const std::filesystem::path& data_folder) {
  const std::filesystem::path folder = data_folder / "bgtypes2";
  return {stamp_image_source(folder / "_a3.d"), stamp_image_source(folder / "_a2.txt")};
}

void save_forms_image(const std::filesystem::path& data_folder, const std::vector<ImageSource>& sources,
                      size_t text_bytes) {
  if (forms_sources(data_folder) != sources) return;  // changed while loading
  const WordFormStore& st = g_store;
  const size_t analyses_bytes = st.analyses.size() + 1;
  if (!st.forms) return;
  std::vector<WordForm> imaged;
  std::string own_forms;
  ListsImageTexts shared;
  if (!image_records(imaged, own_forms, shared)) return;
  const auto* records = reinterpret_cast<const uint8_t*>(imaged.data());
  ImageOut meta;
  const WordFormLoadStats& stats = gl_bgmul_stats;
  meta.put(kFormsLayout);
  meta.put_string(stats.source);
  for (long v : {stats.unknown_codes, stats.damaged_lines, stats.crlf_lines, stats.trailer_R, stats.trailer_P,
                 stats.trailer_A, stats.generated, gl_a2_ct})
    meta.put(int64_t(v));
  meta.put(uint8_t(stats.trailer_differs));
  meta.put(uint64_t(st.records.size()));
  DataImageWriter writer(kFormsImageKind, forms_key(data_folder));
  for (const ImageSource& src : sources) writer.add_source(src);
  writer.add_section(std::move(meta.bytes));
  writer.add_section(pool_bytes(st.text.get(), text_bytes));
  writer.add_section(pool_bytes(own_forms.data(), own_forms.size()));
  writer.add_section(pool_bytes(st.analyses.data(), analyses_bytes));
  writer.add_section(std::vector<uint8_t>(records, records + imaged.size() * sizeof(WordForm)));
  // Forms read from the lists' texts are found through the list they are
  // keys of; the others have slots of their own, and the filter every
  // look-up asks first, made here once.
  std::vector<uint8_t> list_map;
  std::unique_ptr<KeyFilter> filter;
  uint64_t holes_list_hash = 0;
  if (shared.size == 0 || !make_list_map(list_map, filter, holes_list_hash)) {
    list_map.clear();
    filter = image_filter(holes_list_hash);
    const auto* slots = reinterpret_cast<const uint8_t*>(g_index.slot_data);
    writer.add_section(std::vector<uint8_t>(slots, slots + g_index.slot_count * sizeof(uint32_t)));
  } else {
    writer.add_section({});
  }
  writer.add_section(filter ? filter->to_bytes() : std::vector<uint8_t>{});
  ImageOut holes;
  holes.put(holes_list_hash);
  writer.add_section(std::move(holes.bytes));
  ImageOut lists_texts;
  lists_texts.put(shared.size);
  lists_texts.put(shared.sum);
  writer.add_section(std::move(lists_texts.bytes));
  writer.add_section(std::move(list_map));
  writer.add_section(st.analyses_places.bytes());
  save_folder_image(writer, data_folder, kFormsImageName, nullptr);
}

namespace {

// The meta section's load figures (gl_a2_ct's too, in `a2_ct`) and record
// count, and the keys hash the filter's holes are made for.
bool read_forms_meta(const DataImage& image, WordFormLoadStats& stats, long& a2_ct, uint64_t& count,
                     uint64_t& holes_list_hash) {
  ImageIn meta(image.section(kFormMeta));
  int64_t v[8];
  uint8_t differs = 0;
  uint64_t layout = 0;
  if (!meta.get(layout) || layout != kFormsLayout || !meta.get_string(stats.source)) return false;
  for (int64_t& x : v)
    if (!meta.get(x)) return false;
  if (!meta.get(differs) || !meta.get(count) || !meta.at_end() || differs > 1) return false;
  ImageIn holes(image.section(kFormHoles));
  if (!holes.get(holes_list_hash) || !holes.at_end()) return false;
  stats.unknown_codes = long(v[0]);
  stats.damaged_lines = long(v[1]);
  stats.crlf_lines = long(v[2]);
  stats.trailer_R = long(v[3]);
  stats.trailer_P = long(v[4]);
  stats.trailer_A = long(v[5]);
  stats.generated = long(v[6]);
  stats.trailer_differs = differs != 0;
  stats.from_image = true;
  a2_ct = long(v[7]);
  return true;
}

// Forms read from the lists' texts: only from those very texts, held
// mapped; any other lists (none, edited, made anew) and the forms are made
// from their sources again (false).
bool hold_shared_texts(const DataImage& image, ListsImageTexts& id, std::span<const char>& shared,
                       std::shared_ptr<const void>& hold) {
  ImageIn lists_texts(image.section(kFormShared));
  if (!lists_texts.get(id.size) || !lists_texts.get(id.sum) || !lists_texts.at_end()) return false;
  if (id.size == 0) return true;
  hold = hold_lists_image_texts(shared);
  return hold && lists_image_texts() == id && shared.size() == id.size && !shared.empty() && shared.back() == 0;
}

// The lemma, form and analyses pools, each ending in a NUL and small
// enough for the records' places.
bool read_pools(const DataImage& image, WordFormPools& p) {
  const auto pool = [&](size_t i) {
    const std::span<const uint8_t> b = image.section(i);
    return !b.empty() && b.back() == 0 ? reinterpret_cast<const char*>(b.data()) : nullptr;
  };
  p.lemmas = pool(kFormLemmas);
  p.forms = pool(kFormPool);
  p.analyses = pool(kFormAnalyses);
  if (!p.lemmas || !p.forms || !p.analyses) return false;
  p.lemma_bytes = image.section(kFormLemmas).size();
  p.form_bytes = image.section(kFormPool).size();
  p.analyses_bytes = image.section(kFormAnalyses).size();
  return placeable(p.lemma_bytes) && form_placeable(p.form_bytes) && placeable(p.analyses_bytes);
}

}  // namespace

bool load_forms_image(const std::filesystem::path& data_folder) {
  DataImage& image = g_forms_image;
  std::string refused;
  if (!open_folder_image(image, data_folder, kFormsImageName, kFormsImageKind, forms_key(data_folder), true,
                         nullptr, &refused)) {
    image.reset();
    return false;
  }
  auto refuse = [&] {
    image.reset();
    return false;
  };
  if (image.section_count() != kFormSections) return refuse();
  WordFormLoadStats stats;
  long a2_ct = 0;
  uint64_t count = 0, holes_list_hash = 0;
  if (!read_forms_meta(image, stats, a2_ct, count, holes_list_hash)) return refuse();
  ListsImageTexts shared_id;
  std::span<const char> shared;
  std::shared_ptr<const void> shared_hold;
  if (!hold_shared_texts(image, shared_id, shared, shared_hold)) return refuse();
  WordFormPools pools;
  if (!read_pools(image, pools)) return refuse();
  // The records and slots are read where they lie; each place, type and
  // slot is checked where it is read (WordForm, find_word_form).
  const std::span<const uint8_t> stored = image.section(kFormRecords);
  const std::span<const uint8_t> slot_bytes = image.section(kFormSlots);
  if (count >= kNoPlace || stored.size() != count * sizeof(WordForm)) return refuse();
  const size_t slots = slot_bytes.size() / sizeof(uint32_t);
  FormIndex::ListMap map;
  const std::span<const uint8_t> map_bytes = image.section(kFormListMap);
  if (map_bytes.empty()) {
    if (slot_bytes.size() % sizeof(uint32_t) != 0 || slots != slots_for(count)) return refuse();
  } else if (!slot_bytes.empty() || shared_id.size == 0 || !read_list_map(map_bytes, count, map)) {
    return refuse();
  }
  if (!read_analyses_places(image.section(kFormAnalysesPlaces), count, pools.analyses_places)) return refuse();
  pools.shared = shared.data();
  pools.shared_bytes = shared.size();
  gl_bgmul_stats = stats;
  gl_a2_ct = a2_ct;
  bgmul_pools = pools;
  bgmul_bottom = count ? reinterpret_cast<const WordForm*>(stored.data()) : nullptr;
  bgmul_ct = long(count);
  g_index.slots = {};
  g_index.slot_data = reinterpret_cast<const uint32_t*>(slot_bytes.data());
  g_index.slot_count = slots;
  g_index.place_mask = place_mask_for(count);
  g_index.filter.reset();
  std::unique_ptr<KeyFilter> filter;
  if (uint8_t* bytes = image.writable_section(kFormFilter))
    filter = KeyFilter::over_bytes({bytes, image.section(kFormFilter).size()});
  if (map.blocks) {
    if (!filter) return refuse();
    map.lacked_filter = std::move(filter);
    map.keys_hash = holes_list_hash;
    g_index.map = std::move(map);
  } else {
    g_index.filter = std::move(filter);
  }
  g_index.holes_list_hash = holes_list_hash;
  g_index.shared_hold = std::move(shared_hold);
  g_index.bottom = bgmul_bottom;
  g_index.ct = bgmul_ct;
  g_index.pools = bgmul_pools;
  return true;
}

void drop_forms_image() { g_forms_image.reset(); }

}  // namespace wb::word_forms_detail
