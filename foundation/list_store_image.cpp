#include "foundation/list_store_image.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>

#include "foundation/list_index.h"
#include "foundation/list_store_types.h"
#include "foundation/list_tables.h"
#include "foundation/settings.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "base/live_settings.h"

namespace wb {

using namespace list_tables;

StoreImageReport gl_store_image;

extern const char kSourceStamp[];

namespace lists_image_detail {

bool g_images_on = false;

using text_ref_detail::kImageHandle;
using text_ref_detail::kImageTextsMost;
constexpr size_t kTextWindow = text_ref_detail::kWindowBytes;
constexpr uint64_t kMostStoreSlots = uint64_t(1) << 31;

// The sections by number. In the file the texts come first, then the
// slots, the filters and places no run asks, and, from a 2 MB boundary on,
// these three every start reads whole, before the filters and places asked
// (see save_store_image): what a run reads lies in one stream past what it
// never reads.
enum Section : size_t { kMeta, kSentences, kFilters, kTexts, kPairs, kSections };
// Another order of the sections or of the rows in the slots, or another
// form of a section, is another layout: an image of an older one is
// refused by its key and made anew. 3: the rows and sections by heat, and
// the sentence store's slots read in place. 4: the sections read whole
// after those never read.
constexpr uint64_t kListsLayout = 4;

// A large list's filter and places, made when the image was; `row` is a
// general list's number, or kBCount plus an English list's.
struct StoredPlaces {
  int32_t row;
  uint32_t filter_section, places_section;
  uint32_t zero;
  int64_t count;
  uint64_t filled;
  uint64_t keys_hash;  // list_keys_hash of the row's keys
};
static_assert(sizeof(StoredPlaces) == 40);

// A sentence pair as the image holds it: a SentencePair as it lies in
// memory, its texts' handles those of the image's texts.
struct StoredSentence {
  uint32_t en, bg;
  uint8_t en_mark, bg_mark;
  uint8_t zero[2];
};
static_assert(sizeof(StoredSentence) == sizeof(SentencePair) && alignof(SentencePair) <= 4);
static_assert(offsetof(SentencePair, en_mark) == offsetof(StoredSentence, en_mark) &&
              offsetof(SentencePair, bg_mark) == offsetof(StoredSentence, bg_mark));

// Every row of both stores, in one order for writing and reading.
template <class F>
void for_each_word_row(F&& f) {
  for (ListInfo& r : b_glob) f(r.first, r.count, r.room);
  for (TranslationSetInfo& r : c_glob) f(r.first, r.count, r.room);
  for (EnglishListInfo& r : m_glob) f(r.first, r.count, r.room);
}
template <class F>
void for_each_sentence_row(F&& f) {
  for (SentenceSetInfo& r : cs_glob_bulk) f(r.first, r.count, r.room);
  for (SentenceFamilyTable* family : sentence_families)
    for (SentenceSetInfo& r : *family) f(r.first, r.count, r.room);
}

// The lists whose filters and places the image may keep: the general
// lists by their numbers, the English lists after them (the English
// suggestions ask theirs for every variant they make).
constexpr int kImagedRows = kBCount + kMCount;
struct ImagedRow {
  const WordPair* first;
  long count;
  uint64_t stamp;  // 0 for an English list, which has none
};
ImagedRow imaged_row(int row) {
  if (row < kBCount) return {b_glob[size_t(row)].first, b_glob[size_t(row)].count, b_glob[size_t(row)].stamp};
  const EnglishListInfo& m = m_glob[size_t(row - kBCount)];
  return {m.first, m.count, 0};
}

uint64_t store_key(const std::filesystem::path& folder) {
  ImageKey key = program_image_key();
  key.add(std::string_view("lists")).add(kListsLayout).add(std::filesystem::absolute(folder).lexically_normal().string());
  key.add(uint64_t(gl_ENGLISH_VERSION != 0)).add(uint64_t(gl_LITE_VERSION != 0));
  key.add(uint64_t(uint32_t(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES))));
  key.add(uint64_t(uint32_t(option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES))));
  key.add(uint64_t(uint32_t(option_int(opt_row::LOAD_B_BULGARIAN_ENGLISH))));
  key.add(uint64_t(uint32_t(option_int(opt_row::LOAD_WL_ENGLISH2))));
  for (const BRule& rule : kBRuleOf)
    if (rule.needs >= 0) key.add(uint64_t(uint32_t(option_int(rule.needs))));
  // The rows' names: another table layout is another store.
  for (const ListInfo& r : b_glob) key.add(std::string_view(r.name ? r.name : ""));
  for (const TranslationSetInfo& r : c_glob) key.add(std::string_view(r.name ? r.name : ""));
  for (const EnglishListInfo& r : m_glob) key.add(std::string_view(r.name ? r.name : ""));
  for (const SentenceSetInfo& r : cs_glob_bulk) key.add(std::string_view(r.name ? r.name : ""));
  for (SentenceFamilyTable* family : sentence_families)
    for (const SentenceSetInfo& r : *family) key.add(std::string_view(r.name ? r.name : ""));
  return key.value();
}

// A text pointer as a place in the joined texts.
struct TextPlaces {
  struct Range {
    const char* begin;
    size_t size;
    uint64_t at;
  };
  std::vector<Range> ranges;  // by address
  // The image handle of `p` (0 for null).
  bool place(const char* p, uint32_t& out) const {
    if (!p) {
      out = 0;
      return true;
    }
    const std::less<const char*> before;
    auto it = std::upper_bound(ranges.begin(), ranges.end(), p,
                               [&](const char* x, const Range& r) { return before(x, r.begin); });
    if (it == ranges.begin()) return false;
    --it;
    if (!before(p, it->begin + it->size)) return false;
    const uint64_t at = it->at + uint64_t(p - it->begin);
    if (at >= kImageTextsMost) return false;
    out = kImageHandle + uint32_t(at);
    return true;
  }
};

// Where a list's texts lie in the image, by how often a batch run reads
// them. The file cache maps a touched page with its whole run (up to 2 MB
// when the image was written in one block), so the texts a run never or
// hardly reads lie together first: the word lists of the other language,
// then the texts no word row points into (the sentence sets'); then, from
// a 2 MB boundary of the file on, the texts it reads: the later pieces of
// a translation set's sense (asked, seldom found), then the rest.
enum TextHeat : int { kOtherLanguage, kNoWordRow, kSeldomRead, kReadAtRandom };
constexpr size_t kFileRun = size_t(2) << 20;

TextHeat word_row_heat(const char* name, bool english_edition) {
  const std::string_view n = name ? name : "";
  if (!english_edition && n.starts_with("b_english")) return kOtherLanguage;
  if (n.starts_with("c_") && n.back() >= '2' && n.back() <= '9') return kSeldomRead;
  return kReadAtRandom;
}

struct HeatedText {
  ListText text;
  int heat;
};

// The load's texts in that order; texts of the same heat keep the load's.
std::vector<HeatedText> texts_by_heat(const std::vector<ListText>& loaded) {
  std::vector<HeatedText> out;
  for (const ListText& t : loaded)
    if (t.data) out.push_back({t, kNoWordRow});
  const std::less<const char*> before;
  const auto mark = [&](const char* name, const WordPair* first, long count) {
    const char* key = count > 0 && first ? first[0].key.get() : nullptr;
    if (!key) return;
    const int heat = word_row_heat(name, gl_ENGLISH_VERSION != 0);
    for (HeatedText& t : out)
      if (!before(key, t.text.data) && before(key, t.text.data + t.text.len + 4))
        t.heat = t.heat == kNoWordRow ? heat : std::max(t.heat, heat);
  };
  for (const ListInfo& r : b_glob) mark(r.name, r.first, r.count);
  for (const TranslationSetInfo& r : c_glob) mark(r.name, r.first, r.count);
  for (const EnglishListInfo& r : m_glob) mark(r.name, r.first, r.count);
  std::stable_sort(out.begin(), out.end(), [](const HeatedText& a, const HeatedText& b) { return a.heat < b.heat; });
  return out;
}

// Where the rows' slices lie in the image's pair slots, by the same rule:
// first the rows a Bulgarian run reads, in the load's order, after the
// texts read; then the slices it never reads, the general lists of English
// words and the rows without pairs (spare room alone), and the store's
// spare slots, which the filters and places no run asks follow.
bool word_row_read(const char* name, long count, bool english_edition) {
  return count > 0 && word_row_heat(name, english_edition) != kOtherLanguage;
}

struct SlotLayout {
  std::vector<int64_t> at;  // each row's new first slot, in for_each_word_row's order
  uint64_t read_slots = 0;  // the rows read, from slot 0
};

// The rows' new places, or none (the load's places kept) when their slices
// do not lie end to end from slot 0 to arl_nd as a load leaves them.
SlotLayout slots_by_heat() {
  struct Slice {
    int64_t at, room;
    bool read;
  };
  std::vector<Slice> rows;
  const bool english = gl_ENGLISH_VERSION != 0;
  const auto add = [&](const char* name, const WordPair* first, long count, long room) {
    rows.push_back({first ? int64_t(first - arl.data()) : -1, room, word_row_read(name, count, english)});
  };
  for (const ListInfo& r : b_glob) add(r.name, r.first, r.count, r.room);
  for (const TranslationSetInfo& r : c_glob) add(r.name, r.first, r.count, r.room);
  for (const EnglishListInfo& r : m_glob) add(r.name, r.first, r.count, r.room);
  std::vector<Slice> by_place = rows;
  std::stable_sort(by_place.begin(), by_place.end(), [](const Slice& x, const Slice& y) { return x.at < y.at; });
  int64_t end = 0;
  for (const Slice& r : by_place) {
    if (r.at != end) return {};
    end += r.room;
  }
  if (end != arl_nd) return {};
  SlotLayout out;
  out.at.assign(rows.size(), 0);
  int64_t next = 0;
  for (bool read : {true, false})
    for (size_t i = 0; i < rows.size(); ++i) {
      if (rows[i].read != read) continue;
      out.at[i] = next;
      next += rows[i].room;
      if (read) out.read_slots = uint64_t(next);
    }
  return out;
}

// The filters and places a Bulgarian run asks: the largest list's, and the
// English lists' (their filters for every word, their places for the few
// words let through). Those of the other general lists, which it does not
// ask, lie first, apart from them, as the texts do.
bool places_read(int row) { return row == b_row::b_bulgarian || row >= kBCount; }

bool made_by_user_folder_error(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// The store's image, mapped for the life of the store and of any hold on
// its texts (hold_lists_image_texts).
std::shared_ptr<DataImage> g_image = std::make_shared<DataImage>();

// The texts of the image last written from the store as loaded: where each
// of the store's texts went, and the section's size and checksum.
struct WrittenTexts {
  TextPlaces places;
  ListsImageTexts id;
};
WrittenTexts g_written;

ListsImageTableMaker g_table_maker = nullptr;
// The image's table section (0: none), and the general lists as it filled
// them.
size_t g_table_section = 0;
struct FilledRow {
  const WordPair* first;
  long count;
  uint64_t stamp;
};
std::vector<FilledRow> g_filled_rows;

}  // namespace lists_image_detail
using namespace lists_image_detail;

void set_data_images(bool on) { g_images_on = on; }
bool data_images_on() { return g_images_on; }

ImageKey program_image_key() {
  ImageKey key;
  key.add(uint64_t(kDataImageVersion));
  // The build's own stamp: every program of one build shares the images,
  // and a change of code makes them anew.
  key.add(std::string_view(kSourceStamp));
  return key;
}

bool open_folder_image(DataImage& image, const std::filesystem::path& folder, const char* name, uint32_t kind,
                       uint64_t key, bool copy_on_write, std::filesystem::path* where, std::string* refused) {
  for (const std::filesystem::path& path : {data_image_in_folder(folder, name), data_image_in_cache(folder, name)}) {
    if (path.empty()) continue;
    std::string why;
    if (image.open(path, kind, key, copy_on_write, why)) {
      if (where) *where = path;
      return true;
    }
    if (why != std::strerror(ENOENT) && refused && refused->empty()) *refused = path.string() + ": " + why;
  }
  return false;
}

bool save_folder_image(const DataImageWriter& writer, const std::filesystem::path& folder, const char* name,
                       std::filesystem::path* where) {
  const std::filesystem::path in_folder = data_image_in_folder(folder, name);
  std::string why;
  int err = 0;
  {
    const std::vector<uint8_t> b = writer.bytes();
    if (!unlink_linked_image(in_folder)) {
      // Never written through a link or over a device or FIFO; nor moved
      // to the cache, where the same name would be trusted instead.
      std::fprintf(stderr, "wordbench: %s is not a regular file; no image is kept\n", in_folder.c_str());
      return false;
    }
    if (platform::save_file_replacing(in_folder, std::string_view(reinterpret_cast<const char*>(b.data()), b.size()),
                                      &why, &err)) {
      if (where) *where = in_folder;
      return true;
    }
  }
  if (!made_by_user_folder_error(err)) return false;
  const std::filesystem::path cached = data_image_in_cache(folder, name);
  if (cached.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(cached.parent_path(), ec);
  std::filesystem::permissions(cached.parent_path(), std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace, ec);
  std::string why2;
  if (!writer.save(cached, why2)) return false;
  std::fprintf(stderr, "wordbench: %s cannot be written (%s); its image %s is kept in %s\n", folder.c_str(),
               why.c_str(), name, cached.c_str());
  if (where) *where = cached;
  return true;
}

namespace lists_image_detail {

// Nothing said and nothing changed while the store was loaded, and the
// store small enough for the image's handles.
bool load_fit_for_image(const StoreLoadRecord& record) {
  if (platform::message_boxes_shown() != record.boxes_before) return false;
  if (list_order_notices() != record.notices_before) return false;
  for (const ImageSource& s : record.sources)
    if (stamp_image_source(s.path) != s) return false;  // changed while loading (or made empty then)
  return arl.size() < kMostStoreSlots && arl3.size() < kMostStoreSlots;
}

// The meta section: the stores' sizes, then each row's place (where the
// layout puts it), count and room; false when a row lies outside its store.
bool store_meta(ImageOut& meta, const SlotLayout& layout, long english_lists) {
  meta.put(uint64_t(arl.size()));
  meta.put(int64_t(arl_nd));
  meta.put(uint64_t(arl3.size()));
  meta.put(int64_t(arl3_nd));
  meta.put(uint8_t(gl_fg_c_folder_missing));
  meta.put(int64_t(english_lists));
  bool rows_ok = true;
  size_t w = 0;
  for_each_word_row([&](WordPair* first, long count, long room) {
    const long at = first ? long(first - arl.data()) : -1;
    rows_ok = rows_ok && at >= 0 && at <= arl_nd;
    meta.put(layout.at.empty() ? int64_t(at) : layout.at[w++]);
    meta.put(int64_t(count));
    meta.put(int64_t(room));
  });
  for_each_sentence_row([&](SentencePair* first, long count, long room) {
    const long at = first ? long(first - arl3.data()) : -1;
    rows_ok = rows_ok && at >= 0 && at <= arl3_nd;
    meta.put(int64_t(at));
    meta.put(int64_t(count));
    meta.put(int64_t(room));
  });
  return rows_ok;
}

// The filters and places of the large lists, which the spelling asks
// first: made here once, for every later start. Those no run reads come
// first; `unread` gets their number.
std::vector<StoredPlaces> places_to_store(size_t& unread) {
  std::vector<StoredPlaces> stored;
  for (int row = 0; row < kImagedRows; ++row) {
    const ImagedRow r = imaged_row(row);
    if (r.count < kListIndexMinPairs) continue;
    const std::shared_ptr<const KeyFilter> filter = list_key_filter(r.first, r.count);
    const std::shared_ptr<const HashedPlaces> places = filter ? list_hashed_places(r.first, r.count) : nullptr;
    if (!filter || !places) continue;
    StoredPlaces p{};
    p.row = row;
    p.count = r.count;
    p.filled = places->filled;
    p.keys_hash = list_keys_hash(r.first, r.count);
    stored.push_back(p);
  }
  unread = size_t(
      std::stable_partition(stored.begin(), stored.end(), [](const StoredPlaces& p) { return !places_read(p.row); }) -
      stored.begin());
  return stored;
}

// The writer's order of the sections in the file and its first three: the
// meta section, the sentences' room (every slot; their handles come later)
// and the table of filters and places, whose sections get their numbers
// here. In the file: the texts and slots, the filters and places unread,
// the sections read whole, then the rest in number order.
void begin_sections(DataImageWriter& writer, ImageOut&& meta, std::vector<StoredPlaces>& stored, size_t unread,
                    bool with_table) {
  std::vector<size_t> file_order{kTexts, kPairs};
  for (size_t i = 0; i < 2 * unread; ++i) file_order.push_back(kSections + i);
  file_order.insert(file_order.end(), {kMeta, kSentences, kFilters});
  writer.set_file_order(std::move(file_order));
  writer.add_section(std::move(meta.bytes));
  writer.add_section(std::vector<uint8_t>(arl3.size() * sizeof(StoredSentence), 0));
  ImageOut filters;
  filters.put(uint32_t(stored.size()));
  for (size_t i = 0; i < stored.size(); ++i) {
    stored[i].filter_section = uint32_t(kSections + 2 * i);
    stored[i].places_section = stored[i].filter_section + 1;
    filters.put(stored[i]);
  }
  // The table's section number (0: none) after the places' entries.
  filters.put(uint32_t(with_table ? kSections + 2 * stored.size() : 0));
  writer.add_section(std::move(filters.bytes));
}

// The texts, joined, each as the reader left it: its bytes, CR LF and two
// NULs; then zeros to a whole number of handle windows. `texts_at` is the
// section's place in the file. False when they outgrow the handles.
bool join_texts(const std::vector<ListText>& loaded, uint64_t texts_at, TextPlaces& places,
                std::vector<uint8_t>& texts) {
  bool read_begun = false;
  for (const HeatedText& h : texts_by_heat(loaded)) {
    const ListText& t = h.text;
    // The first text read starts a run of the file when the unread ones
    // reach into a run of their own (the first is the header's too).
    if (h.heat >= kSeldomRead && !read_begun) {
      read_begun = true;
      const uint64_t end = texts_at + texts.size();
      if (end / kFileRun > texts_at / kFileRun && end % kFileRun)
        texts.resize(texts.size() + kFileRun - end % kFileRun, 0);
    }
    while (texts.size() % 8) texts.push_back(0);
    places.ranges.push_back({t.data, t.len + 4, texts.size()});
    texts.insert(texts.end(), t.data, t.data + t.len + 4);
    if (texts.size() >= kImageTextsMost) return false;
  }
  texts.resize((texts.size() / kTextWindow + 1) * kTextWindow, 0);  // the last byte a NUL
  if (texts.size() > kImageTextsMost) return false;
  std::sort(places.ranges.begin(), places.ranges.end(),
            [](const TextPlaces::Range& a, const TextPlaces::Range& b) {
              return std::less<const char*>()(a.begin, b.begin);
            });
  return true;
}

// The word store as the next start reads it in place: every slot's texts
// as image handles (text_ref.h), each row's slice where the layout puts
// it. A pair outside every row's count must be empty, else no image is
// made (false).
bool pair_section(const SlotLayout& layout, const TextPlaces& places, std::vector<uint8_t>& pair_bytes) {
  std::vector<bool> counted(size_t(arl_nd), false);
  std::vector<std::pair<int64_t, int64_t>> moves;  // a slice's first slot and how far it moves
  size_t w = 0;
  for_each_word_row([&](WordPair* first, long count, long room) {
    const int64_t from = int64_t(first - arl.data());
    for (long i = 0; i < count; ++i)
      if (from + i >= 0 && from + i < arl_nd) counted[size_t(from + i)] = true;
    if (!layout.at.empty() && room > 0) moves.push_back({from, layout.at[w] - from});
    ++w;
  });
  std::sort(moves.begin(), moves.end());
  pair_bytes.assign(arl.size() * sizeof(WordPair), 0);
  size_t next_move = 0;
  int64_t move = 0;
  for (size_t i = 0; i < arl.size(); ++i) {
    const WordPair& p = arl[i];
    if (i >= size_t(arl_nd) || !counted[i]) {
      if (p.key || p.value) return false;
      continue;
    }
    while (next_move < moves.size() && moves[next_move].first <= int64_t(i)) move = moves[next_move++].second;
    uint32_t kv[2] = {0, 0};
    if (!places.place(p.key, kv[0]) || !places.place(p.value, kv[1])) return false;
    std::memcpy(pair_bytes.data() + size_t(int64_t(i) + move) * sizeof(WordPair), kv, sizeof kv);
  }
  return true;
}

// The sentence store's every slot likewise, the slots past arl3_nd empty.
bool sentence_section(const TextPlaces& places, ImageOut& sentences) {
  for (size_t i = 0; i < arl3.size(); ++i) {
    const SentencePair& p = arl3[i];
    StoredSentence s{};
    if (i >= size_t(arl3_nd)) {
      if (p.en || p.bg || p.en_mark || p.bg_mark) return false;
    } else if (!places.place(p.en, s.en) || !places.place(p.bg, s.bg)) {
      return false;
    }
    s.en_mark = p.en_mark;
    s.bg_mark = p.bg_mark;
    sentences.put(s);
  }
  return true;
}

// Each stored list's filter and places, in the sections numbered for them.
void add_place_sections(DataImageWriter& writer, const std::vector<StoredPlaces>& stored) {
  for (const StoredPlaces& p : stored) {
    const ImagedRow r = imaged_row(p.row);
    writer.add_section(list_key_filter(r.first, r.count)->to_bytes());
    const std::shared_ptr<const HashedPlaces> places = list_hashed_places(r.first, r.count);
    const auto* b = reinterpret_cast<const uint8_t*>(places->slots.get());
    writer.add_section(std::vector<uint8_t>(b, b + places->slots.size() * sizeof(uint32_t)));
  }
}

}  // namespace lists_image_detail

bool save_store_image(const std::filesystem::path& folder, const StoreLoadRecord& record, long english_lists) {
  if (!load_fit_for_image(record)) return false;
  ImageOut meta;
  const SlotLayout layout = slots_by_heat();
  if (!store_meta(meta, layout, english_lists)) return false;
  size_t unread_places = 0;
  std::vector<StoredPlaces> stored = places_to_store(unread_places);
  // The table of the library above, after the places.
  std::vector<uint8_t> table = g_table_maker ? g_table_maker() : std::vector<uint8_t>();
  const size_t section_count = kSections + 2 * stored.size() + (table.empty() ? 0 : 1);
  DataImageWriter writer(kListsImageKind, store_key(folder));
  for (const ImageSource& s : record.sources) writer.add_source(s);
  begin_sections(writer, std::move(meta), stored, unread_places, !table.empty());

  TextPlaces places;
  std::vector<uint8_t> texts;
  if (!join_texts(record.texts, writer.offset_of(kTexts, section_count), places, texts)) return false;
  std::vector<uint8_t> pair_bytes;
  if (!pair_section(layout, places, pair_bytes)) return false;
  ImageOut sentences;
  if (!sentence_section(places, sentences)) return false;

  const ListsImageTexts texts_id{uint64_t(texts.size()), data_image_checksum(texts)};
  if (!writer.set_section(kSentences, std::move(sentences.bytes))) return false;
  writer.add_section(std::move(texts));
  writer.add_section(std::move(pair_bytes));
  add_place_sections(writer, stored);
  if (!table.empty()) writer.add_section(std::move(table));
  // The slots and sections no run reads lie from the end of the rows read
  // to the sections read whole, which start a run of the file, as the
  // texts read do, when the unread ones reach past one.
  const uint64_t unread_from = writer.offset_of(kPairs, section_count) + layout.read_slots * sizeof(WordPair);
  const uint64_t unread_end = writer.offset_of(kMeta, section_count);
  if (unread_end / kFileRun > unread_from / kFileRun && unread_end % kFileRun) writer.set_run(kMeta, kFileRun);
  std::filesystem::path where;
  g_written = {};
  if (!save_folder_image(writer, folder, kListsImageName, &where)) return false;
  g_written = {std::move(places), texts_id};
  gl_store_image.written = true;
  gl_store_image.path = where;
  return true;
}

namespace lists_image_detail {

struct RowPlace {
  int64_t at, count, room;
};

// True when each of the `n` handles at `b` is null or inside texts of
// `texts_size` bytes. In blocks of a fixed size, which the compiler turns
// into vector code: the store's every handle passes here at each start.
bool handles_in_texts(const uint8_t* b, size_t n, uint32_t texts_size) {
  constexpr size_t kBlock = 256;
  uint32_t h[kBlock];
  uint32_t bad = 0;
  for (size_t at = 0; at < n; at += kBlock) {
    const size_t m = std::min(kBlock, n - at);
    if (m < kBlock) std::fill(h + m, h + kBlock, 0u);
    std::memcpy(h, b + at * sizeof(uint32_t), m * sizeof(uint32_t));
    for (size_t i = 0; i < kBlock; ++i) bad |= uint32_t(h[i] != 0) & uint32_t(h[i] - kImageHandle >= texts_size);
    if (bad) return false;
  }
  return true;
}

bool read_rows(ImageIn& in, size_t n, int64_t nd, std::vector<RowPlace>& out) {
  out.resize(n);
  for (RowPlace& r : out) {
    if (!in.get(r.at) || !in.get(r.count) || !in.get(r.room)) return false;
    if (r.at < 0 || r.at > nd || r.count < 0 || r.room < r.count || r.room > nd - r.at) return false;
  }
  return true;
}

// The filters and places of the image, for the lists' first look-ups: each
// serves while its list is as loaded (the same place and count, and for a
// general list the same stamp).
struct ImagePlaces {
  int row;
  const WordPair* first;
  long count;
  uint64_t stamp;
  uint64_t filled;
  size_t filter_section, places_section;
  uint64_t keys_hash;
};
std::vector<ImagePlaces> g_places;

bool as_imaged(const ImagePlaces& p, const WordPair* first, long count) {
  const ImagedRow r = imaged_row(p.row);
  return r.first == first && r.count == count && p.first == first && p.count == count && r.stamp == p.stamp;
}

bool places_from_image(const WordPair* first, long count, std::shared_ptr<KeyFilter>& filter,
                       std::shared_ptr<HashedPlaces>& places) {
  for (const ImagePlaces& p : g_places) {
    if (!as_imaged(p, first, count)) continue;
    const std::span<const uint8_t> filter_bytes = g_image->section(p.filter_section);
    uint8_t* writable = g_image->writable_section(p.filter_section);
    std::unique_ptr<KeyFilter> f =
        writable ? KeyFilter::over_bytes({writable, filter_bytes.size()}) : nullptr;
    const std::span<const uint8_t> slot_bytes = g_image->section(p.places_section);
    auto* slots = reinterpret_cast<uint32_t*>(g_image->writable_section(p.places_section));
    const size_t n = slot_bytes.size() / sizeof(uint32_t);
    // Whole slots with room for the keys filled (an empty one at least, so
    // that a probe ends), each naming a pair of the slice.
    if (!f || !slots || slot_bytes.size() % sizeof(uint32_t) || p.filled >= n || !hashed_places_room(p.filled, n))
      return false;
    constexpr uint32_t kSlotPlace = (uint32_t(1) << 24) - 1;  // list_index.cpp's place bits
    const bool slots_ok = g_image->scan(p.places_section, 4, [&](const uint8_t* b, size_t, size_t m) {
      for (size_t i = 0; i < m; ++i) {
        uint32_t v;
        std::memcpy(&v, b + 4 * i, 4);
        if (v != 0 && ((v & kSlotPlace) == 0 || long(v & kSlotPlace) > count)) return false;
      }
      return true;
    });
    if (!slots_ok) return false;
    auto made = std::make_shared<HashedPlaces>();
    made->slots = platform::LargeArray<uint32_t>::borrowed(slots, n);
    made->filled = size_t(p.filled);
    filter = std::move(f);
    places = std::move(made);
    ++gl_store_image.places_served;
    return true;
  }
  return false;
}

// A row whose filter and places the image holds was sorted when the image
// was made; while it is as loaded, it still is.
bool sorted_in_image(const WordPair* first, long count) {
  for (const ImagePlaces& p : g_places)
    if (as_imaged(p, first, count)) return true;
  return false;
}

// Of those, the rows whose places every run reads (places_read).
bool places_first_in_image(const WordPair* first, long count) {
  for (const ImagePlaces& p : g_places)
    if (places_read(p.row) && as_imaged(p, first, count)) return true;
  return false;
}

}  // namespace lists_image_detail

void set_lists_image_table(ListsImageTableMaker make) { g_table_maker = make; }

std::span<const uint8_t> lists_image_table() {
  return g_table_section != 0 ? g_image->section(g_table_section) : std::span<const uint8_t>();
}

void release_lists_image_bytes(const void* p, size_t n) { g_image->release(p, n); }

bool list_as_in_image(int b_row) {
  if (b_row < 0 || size_t(b_row) >= g_filled_rows.size()) return false;
  const FilledRow& f = g_filled_rows[size_t(b_row)];
  const ListInfo& r = b_glob[size_t(b_row)];
  return r.first == f.first && r.count == f.count && r.stamp == f.stamp;
}

uint64_t list_keys_hash(const WordPair* first, long count) {
  ImageKey key;
  key.add(uint64_t(count));
  for (long i = 0; i < count; ++i) {
    const char* k = first[i].key.get();
    key.add(k ? std::string_view(k, std::strlen(k) + 1) : std::string_view());  // the zero ends each key
  }
  return key.value() | 1;
}

uint64_t list_keys_hash_in_image(int b_row) {
  if (!list_as_in_image(b_row)) return 0;
  for (const lists_image_detail::ImagePlaces& p : lists_image_detail::g_places)
    if (p.row == b_row && lists_image_detail::as_imaged(p, b_glob[size_t(b_row)].first, b_glob[size_t(b_row)].count))
      return p.keys_hash;
  return 0;
}

ListsImageTexts lists_image_texts() {
  if (gl_store_image.used) return {uint64_t(g_image->section(kTexts).size()), g_image->section_sum(kTexts)};
  return gl_store_image.written ? g_written.id : ListsImageTexts{};
}

bool lists_image_text_place(const char* p, uint32_t& at) {
  if (!p) return false;
  if (gl_store_image.used) {
    const std::span<const uint8_t> texts = g_image->section(kTexts);
    const auto* b = reinterpret_cast<const char*>(texts.data());
    const std::less<const char*> before;
    if (texts.empty() || before(p, b) || !before(p, b + texts.size())) return false;
    at = uint32_t(p - b);
    return true;
  }
  if (!gl_store_image.written || g_written.id.size == 0) return false;
  uint32_t handle = 0;
  if (!g_written.places.place(p, handle) || handle == 0) return false;
  at = handle - kImageHandle;
  return true;
}

std::shared_ptr<const void> hold_lists_image_texts(std::span<const char>& texts) {
  texts = {};
  if (!gl_store_image.used) return nullptr;
  const std::span<const uint8_t> b = g_image->section(kTexts);
  if (b.empty()) return nullptr;
  texts = {reinterpret_cast<const char*>(b.data()), b.size()};
  return g_image;
}

namespace lists_image_detail {
// The store lets go of the image's slots and texts before it is unmapped.
void drop_image() {
  if (arl.borrowed()) arl.release();
  if (arl3.borrowed()) arl3.release();
  set_image_texts(nullptr, 0);
  g_written = {};
  // A holder of its texts keeps the old mapping.
  if (g_image.use_count() > 1) g_image = std::make_shared<DataImage>();
  else g_image->reset();
}
}  // namespace lists_image_detail

void release_store_image() {
  set_list_places_source(nullptr);
  set_list_sorted_source(nullptr);
  set_list_places_first_source(nullptr);
  g_places.clear();
  g_table_section = 0;
  g_filled_rows.clear();
  drop_image();
  gl_store_image = {};
}

namespace lists_image_detail {
bool fill_from_image(DataImage& image, const std::filesystem::path& where, long* english_lists);
}  // namespace lists_image_detail

uint64_t store_image_key(const std::filesystem::path& data_folder) { return store_key(data_folder); }

bool load_store_image(const std::filesystem::path& folder, long* english_lists) {
  gl_store_image = {};
  g_table_section = 0;
  g_filled_rows.clear();
  drop_image();
  std::filesystem::path where;
  g_image->hold_note(true);  // noted once its handles were found inside its texts
  if (!open_folder_image(*g_image, folder, kListsImageName, kListsImageKind, store_key(folder), true, &where,
                         &gl_store_image.refused))
    return false;
  return fill_from_image(*g_image, where, english_lists);
}

bool load_store_image_bytes(std::span<const uint8_t> bytes, const std::filesystem::path& folder,
                            long* english_lists) {
  gl_store_image = {};
  g_table_section = 0;
  g_filled_rows.clear();
  drop_image();
  if (!g_image->open_bytes(bytes, kListsImageKind, store_key(folder), gl_store_image.refused)) return false;
  return fill_from_image(*g_image, "", english_lists);
}

namespace lists_image_detail {

// The meta section: the stores' sizes and every row's place.
struct StoreMeta {
  uint64_t arl_size = 0, arl3_size = 0;
  int64_t nd = 0, nd3 = 0, english = 0;
  uint8_t c_missing = 0;
  std::vector<RowPlace> words, sentences;
};

bool read_meta(DataImage& image, StoreMeta& m) {
  ImageIn meta(image.section(kMeta));
  if (!meta.get(m.arl_size) || !meta.get(m.nd) || !meta.get(m.arl3_size) || !meta.get(m.nd3) ||
      !meta.get(m.c_missing) || !meta.get(m.english))
    return false;
  if (m.arl_size >= kMostStoreSlots || m.arl3_size >= kMostStoreSlots || m.nd < 0 || m.nd3 < 0 ||
      uint64_t(m.nd) >= m.arl_size || uint64_t(m.nd3) >= m.arl3_size || m.c_missing > 1 || m.english < 0 ||
      m.english > kMCount)
    return false;
  return read_rows(meta, size_t(kBCount + kCCount + kMCount), m.nd, m.words) &&
         read_rows(meta, size_t(kBulkCount + kSentenceFamilies * kSentencesPerFamily), m.nd3, m.sentences) &&
         meta.at_end();
}

// What is wrong with the texts and the slots (null: nothing). The texts a
// whole number of handle windows ending in a NUL, the store's slots all
// there, the sentences one entry each; every handle null or inside the
// texts, checked with the sums: a note that spares the sums was kept only
// for an image whose handles were right.
const char* sections_fault(DataImage& image, const StoreMeta& m) {
  const std::span<const uint8_t> texts = image.section(kTexts);
  if (texts.empty() || texts.size() % kTextWindow != 0 || texts.size() > kImageTextsMost || texts.back() != 0 ||
      !image.writable_section(kTexts))
    return "damaged texts";
  if (image.section(kPairs).size() != m.arl_size * sizeof(WordPair) || !image.writable_section(kPairs) ||
      image.section(kSentences).size() != m.arl3_size * sizeof(StoredSentence) ||
      !image.writable_section(kSentences))
    return "damaged pairs";
  const uint32_t texts_size = uint32_t(texts.size());
  const auto in_texts = [texts_size](uint32_t h) { return h == 0 || uint32_t(h - kImageHandle) < texts_size; };
  const bool handles_ok =
      !image.sums_taken() || image.scan(kPairs, sizeof(WordPair), [&](const uint8_t* b, size_t, size_t n) {
        return handles_in_texts(b, n * sizeof(WordPair) / sizeof(uint32_t), texts_size);
      });
  if (!handles_ok) return "damaged pairs";
  // The sentence pairs are read in place too, their handles checked alike.
  const bool sentences_ok =
      !image.sums_taken() || image.scan(kSentences, sizeof(StoredSentence), [&](const uint8_t* b, size_t, size_t n) {
        for (size_t i = 0; i < n; ++i) {
          StoredSentence s;
          std::memcpy(&s, b + i * sizeof s, sizeof s);
          if (!in_texts(s.en) || !in_texts(s.bg)) return false;
        }
        return true;
      });
  return sentences_ok ? nullptr : "damaged pairs";
}

// The stores read in place from the image's slots, each row at its place.
void take_rows(DataImage& image, const StoreMeta& m) {
  arl.borrow(reinterpret_cast<WordPair*>(image.writable_section(kPairs)), size_t(m.arl_size));
  arl3.borrow(reinterpret_cast<SentencePair*>(image.writable_section(kSentences)), size_t(m.arl3_size));
  size_t w = 0;
  for_each_word_row([&](WordPair*& first, long& count, long& room) {
    first = arl.data() + m.words[w].at;
    count = long(m.words[w].count);
    room = long(m.words[w].room);
    ++w;
  });
  for (ListInfo& r : b_glob) stamp_list(r);
  size_t s = 0;
  for_each_sentence_row([&](SentencePair*& first, long& count, long& room) {
    first = arl3.data() + m.sentences[s].at;
    count = long(m.sentences[s].count);
    room = long(m.sentences[s].room);
    ++s;
  });
  arl_nd = long(m.nd);
  arl3_nd = long(m.nd3);
  gl_fg_c_folder_missing = m.c_missing;
}

// The filters and places the image keeps, and its table section, for the
// look-ups that ask them.
void take_places(DataImage& image) {
  g_places.clear();
  ImageIn filters(image.section(kFilters));
  uint32_t stored_places = 0;
  bool entries_read = filters.get(stored_places) && stored_places <= uint32_t(kImagedRows);
  for (uint32_t i = 0; entries_read && i < stored_places; ++i) {
    StoredPlaces p{};
    if (!filters.get(p)) {
      entries_read = false;
      break;
    }
    if (p.row < 0 || p.row >= kImagedRows || p.filter_section >= image.section_count() ||
        p.places_section >= image.section_count() || p.count != imaged_row(p.row).count)
      continue;
    const ImagedRow r = imaged_row(p.row);
    g_places.push_back(
        {p.row, r.first, long(p.count), r.stamp, p.filled, p.filter_section, p.places_section, p.keys_hash});
  }
  uint32_t table = 0;
  if (entries_read && filters.get(table) && table >= kSections && table < image.section_count())
    g_table_section = table;
  g_filled_rows.clear();
  for (const ListInfo& r : b_glob) g_filled_rows.push_back({r.first, r.count, r.stamp});
  set_list_places_source(g_places.empty() ? nullptr : places_from_image);
  set_list_sorted_source(g_places.empty() ? nullptr : sorted_in_image);
  set_list_places_first_source(g_places.empty() ? nullptr : places_first_in_image);
}

}  // namespace lists_image_detail

bool lists_image_detail::fill_from_image(DataImage& image, const std::filesystem::path& where,
                                         long* english_lists) {
  auto refuse = [&](const char* why) {
    gl_store_image.refused = where.string() + ": " + why;
    image.reset();
    return false;
  };
  if (image.section_count() < kSections) return refuse("damaged sections");
  StoreMeta m;
  if (!read_meta(image, m)) return refuse("damaged rows");
  if (const char* fault = sections_fault(image, m)) return refuse(fault);
  const std::span<const uint8_t> texts = image.section(kTexts);
  if (!set_image_texts(reinterpret_cast<char*>(image.writable_section(kTexts)), texts.size()))
    return refuse("damaged texts");
  take_rows(image, m);
  take_places(image);
  if (english_lists) *english_lists = long(m.english);
  image.keep_note();
  gl_store_image.used = true;
  gl_store_image.path = where;
  return true;
}

}  // namespace wb
