// fill_arl_arrays and the store's start-up steps.
#include "foundation/list_store_load.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "foundation/common.h"
#include "foundation/comparators.h"
#include "foundation/list_index.h"
#include "foundation/list_reader.h"
#include "foundation/list_store_image.h"
#include "foundation/list_store_types.h"
#include "foundation/sentence_pairs.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "text/cp1251.h"
#include "base/live_settings.h"
#include "base/window_switches.h"

namespace wb {

using namespace list_tables;

uint8_t gl_fg_bulg_cut = 0;

uint8_t set_bulgarian_cut(long word_forms) {
  gl_fg_bulg_cut = b_glob[b_row::b_bulgarian].count != word_forms ? 1 : 0;
  return gl_fg_bulg_cut;
}

namespace {

constexpr std::string_view kWordsKey = "MAX_TOKENS_IN_ALL_DICTIONARIES";
constexpr std::string_view kSentencesKey = "MAX_TOKENS_IN_SENTENCE_DICTIONARIES";

// A store that its lists outgrew: the first list that did not fit. The
// load goes on in a store grown to fit, and one box says which setting to
// raise and to what.
struct Shortage {
  bool found = false;
  std::string list;  // file name of the first list that did not fit
};
Shortage g_words_short, g_sentences_short;
// Ordinary mode: the slots maintainer mode would add for the same lists.
long g_maintainer_extra = 0;
// The files and texts of a load that an image is to be made of.
StoreLoadRecord* g_record = nullptr;

// Notes the file a row reads (or finds missing) before it is read.
void record_source(const std::filesystem::path& folder, const std::string& plain, uint8_t packed) {
  if (!g_record) return;
  const std::string name = packed ? packed_list_name(plain) : plain;
  g_record->sources.push_back(stamp_image_source(folder / std::filesystem::path(cp1251::to_utf8(name))));
}
void record_text(ListText text) {
  if (g_record && text.data) g_record->texts.push_back(text);
}

long capacity_of(int row) { return option_int(row); }

// The capacity test: the slots used reach the setting's capacity (0 or
// less: no test). The store keeps at least one slot free behind its lists.
void note_use(Shortage& s, long used, long capacity, const std::string& list) {
  if (capacity > 0 && used >= capacity && !s.found) {
    s.found = true;
    s.list = list;
  }
}

// A row's first slot, moved from the old buffer of a store to the new one.
template <class Pair>
void rebase(Pair*& first, const Pair* old_begin, const Pair* old_end, Pair* new_begin) {
  const std::less<const Pair*> before;  // a total order, for pointers into other buffers too
  if (first && !before(first, old_begin) && !before(old_end, first)) first = new_begin + (first - old_begin);
}

// Moves the rows of a store to its new buffer.
void rebase_rows(const WordPair* old_begin, const WordPair* old_end, WordPair* new_begin) {
  for (ListInfo& r : b_glob) rebase(r.first, old_begin, old_end, new_begin);
  for (TranslationSetInfo& r : c_glob) rebase(r.first, old_begin, old_end, new_begin);
  for (EnglishListInfo& r : m_glob) rebase(r.first, old_begin, old_end, new_begin);
}
void rebase_rows(const SentencePair* old_begin, const SentencePair* old_end, SentencePair* new_begin) {
  for (SentenceSetInfo& r : cs_glob_bulk) rebase(r.first, old_begin, old_end, new_begin);
  for (SentenceFamilyTable* family : sentence_families)
    for (SentenceSetInfo& r : *family) rebase(r.first, old_begin, old_end, new_begin);
}

// Room for `more` slots behind the `nd` in use, and one free slot after
// them: a store too small grows (by half at least) and its rows move along.
template <class Pair>
void ensure_room(PairSlots<Pair>& store, long nd, size_t more) {
  const size_t needed = size_t(nd) + more + 1;
  if (store.size() >= needed) return;
  std::vector<Pair> bigger;
  try {
    bigger.resize(std::max(needed, store.size() + store.size() / 2));
  } catch (const std::bad_alloc&) {
    mallocexit();
  } catch (const std::length_error&) {
    mallocexit();
  }
  std::copy(store.begin(), store.begin() + nd, bigger.begin());
  rebase_rows(store.data(), store.data() + store.size(), bigger.data());
  store.adopt(std::move(bigger));
  reset_list_indexes();
}

// Room enough for every pair of a text: half its bytes (a pair takes a key
// byte and a line feed) when the store has that much free behind `nd` and
// the spare room, else its number of lines.
template <class Pair>
size_t pair_bound(ListText text, const PairSlots<Pair>& store, long nd, long spare) {
  if (!text.data) return 0;
  const size_t cheap = (text.len + 2) / 2;
  const size_t taken = size_t(nd) + size_t(spare) + 1;
  const size_t free = store.size() > taken ? store.size() - taken : 0;
  return cheap <= free ? cheap : list_text_line_bound(text);
}

template <class Row>
void read_words(Row& row, const std::filesystem::path& folder, uint8_t packed, long spare) {
  const std::string plain = std::string(row.name) + ".txt";
  record_source(folder, plain, packed);
  const ListText text = load_list_text(folder, plain.c_str(), packed);
  record_text(text);
  const size_t lines = pair_bound(text, arl, arl_nd, spare);
  ensure_room(arl, arl_nd, lines + size_t(spare));
  row.first = arl.data() + arl_nd;
  const long count = parse_list_text(text, std::span(row.first, lines), plain.c_str(), row.sort_check, 1);
  row.count = count;
  row.room = count + spare;
  stamp_list(row);
  arl_nd += count + spare;
  note_use(g_words_short, arl_nd, capacity_of(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES), plain);
}

void read_sentences(SentenceSetInfo& row, const std::filesystem::path& folder, uint8_t packed,
                    long spare) {
  const std::string plain = std::string(row.name) + ".txt";
  record_source(folder, plain, packed);
  const ListText text = load_list_text(folder, plain.c_str(), packed, ListTextOwner::kSentenceSet);
  record_text(text);
  const size_t lines = pair_bound(text, arl3, arl3_nd, spare);
  ensure_room(arl3, arl3_nd, lines + size_t(spare));
  row.first = arl3.data() + arl3_nd;
  const long count =
      parse_sentence_text(text, std::span(row.first, lines), folder, plain.c_str(), row.sort_check, 1, packed);
  row.count = count;
  row.room = count + spare;
  arl3_nd += count + spare;
  note_use(g_sentences_short, arl3_nd, capacity_of(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES), plain);
}

// The box of a store its lists outgrew: the setting, the list that did not
// fit and the value to put instead (the slots in use and one free, up to
// the next thousand).
void say_shortage(const Shortage& s, std::string_view key, long capacity, long nd) {
  if (!s.found) return;
  const long needed = nd + 1;
  const long put = (needed + 999) / 1000 * 1000;
  char msg[768];
  std::snprintf(msg, sizeof msg,
                "The option \"%.*s\" (%ld) is not big enough: the list %s did not fit. The lists need %ld "
                "slots. Put \"%.*s %ld\" in settings.txt of the start folder. This run goes on with the "
                "room the lists need.",
                int(key.size()), key.data(), capacity, s.list.c_str(), needed, int(key.size()), key.data(),
                put);
  platform::message_box_a(0, msg, platform::kOopsTitle, platform::MB_OK | platform::MB_ICONERROR);
}

// A row that is not loaded: no pairs, no room, first at the next free slot.
template <class Row, class Pair>
void skip(Row& row, PairSlots<Pair>& store, long nd) {
  ensure_room(store, nd, 0);  // a slot to point at, in a store that started empty too
  row.count = 0;
  row.room = 0;
  row.first = store.data() + nd;
  stamp_list(row);
}

long spare_of(const BRule& rule, bool lite) {
  switch (rule.spare) {
    case Spare::small: return kSpareSmall;
    case Spare::big: return lite ? kSpareBigLite : kSpareBig;
    case Spare::none: break;
  }
  return 0;
}

bool loads(const BRule& rule, bool english) {
  if (rule.needs == kNever) return false;
  if (english && !rule.english_edition) return false;
  return rule.needs == kAlways || option_int(rule.needs) != 0;
}

// List 77: a copy of list 76 sorted by key, then value.
void make_sorted_copy() {
  ensure_room(arl, arl_nd, size_t(std::max(b_glob[b_row::b_bulgarian_english_unsorted].count, 0L)));
  ListInfo& from = b_glob[b_row::b_bulgarian_english_unsorted];
  ListInfo& to = b_glob[b_row::b_bulgarian_english];
  skip(to, arl, arl_nd);
  if (from.count <= 0) return;
  std::copy(from.first, from.first + from.count, to.first);
  to.count = from.count;
  to.room = from.count;
  std::stable_sort(to.first, to.first + to.count, LessAlpha2{});
  stamp_list(to);
  arl_nd += to.count;
  note_use(g_words_short, arl_nd, capacity_of(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
           std::string(to.name) + ".txt");
}

}  // namespace

namespace {

struct StoreRoom {
  long words, sentences;
};

int fill_store(int packed, const std::filesystem::path& data_folder, std::optional<StoreRoom> room) {
  gl_bct = kBCount;
  gl_cct = kCCount;
  gl_mct = kMCount;
  gl_csct = kSentencesPerFamily;
  gl_cs_bulk_ct = kBulkCount;
  const bool english = gl_ENGLISH_VERSION != 0;
  const bool lite = gl_LITE_VERSION != 0;
  const uint8_t pk = packed ? 1 : 0;
  gl_store_packed = pk;
  g_words_short = {};
  g_sentences_short = {};
  long english_lists = 0;

  // The packed lists have an image of their last load: the same store,
  // without reading and cutting the lists again.
  const bool images = pk && data_images_on();
  // The indexes of the store being replaced go either way.
  if (room) reset_list_indexes();
  gl_store_image = {};
  if (images && load_store_image(data_folder, &english_lists)) {
    const long sets = english || gl_fg_c_folder_missing ? 0 : kCCount;
    g_maintainer_extra = maintainer_extra_slots(sets, english_lists);
    return gl_mct;
  }
  if (room) allocate_list_store(room->words, room->sentences);
  StoreLoadRecord record;
  struct Recording {
    explicit Recording(StoreLoadRecord* r) { g_record = r; }
    ~Recording() { g_record = nullptr; }
  } recording(images ? &record : nullptr);
  record.boxes_before = platform::message_boxes_shown();
  record.notices_before = list_order_notices();

  // 1-4: general lists.
  for (int i = 0; i < kBCount; ++i) {
    const BRule& rule = kBRuleOf[i];
    if (i == b_row::b_bulgarian_english) {
      if (!english && option_int(opt_row::LOAD_B_BULGARIAN_ENGLISH)) make_sorted_copy();
      else skip(b_glob[i], arl, arl_nd);
      continue;
    }
    if (!loads(rule, english)) {
      skip(b_glob[i], arl, arl_nd);
      continue;
    }
    read_words(b_glob[i], data_folder, rule.always_plain ? 0 : pk, spare_of(rule, lite));
  }

  // 5: translation sets and sentence sets.
  if (!english) {
    std::filesystem::path set_folder = data_folder / (pk ? "__c" : "c");
    std::error_code ec;
    if (g_record) g_record->sources.push_back(stamp_image_source(set_folder));
    gl_fg_c_folder_missing = std::filesystem::is_directory(set_folder, ec) ? 0 : 1;
    if (gl_fg_c_folder_missing) set_folder = data_folder;
    const long spare = gl_fg_c_folder_missing ? kSpareSetMissingFolder
                       : pk                   ? kSpareSet
                                              : long(gl_ct_max_added_to_c);
    for (TranslationSetInfo& row : c_glob) read_words(row, set_folder, pk, spare);
    for (SentenceSetInfo& row : cs_glob_bulk) read_sentences(row, set_folder, pk, spare);
    for (SentenceFamilyTable* family : sentence_families)
      for (SentenceSetInfo& row : *family) read_sentences(row, set_folder, pk, spare);
  } else {
    for (TranslationSetInfo& row : c_glob) skip(row, arl, arl_nd);
    for (SentenceSetInfo& row : cs_glob_bulk) skip(row, arl3, arl3_nd);
    for (SentenceFamilyTable* family : sentence_families)
      for (SentenceSetInfo& row : *family) skip(row, arl3, arl3_nd);
  }

  // 6: English lists, from the data folder.
  const long m_spare = pk ? kSpareM : kSpareMMaintainer;
  for (int i = 0; i < kMCount; ++i) {
    EnglishListInfo& row = m_glob[i];
    bool skipped = (english && i >= kMFirstNotInEnglishEdition) ||
                   (i == kMWlEnglish2 && !option_int(opt_row::LOAD_WL_ENGLISH2));
    if (skipped) {
      skip(row, arl, arl_nd);
    } else {
      read_words(row, data_folder, pk, m_spare);
      ++english_lists;
    }
  }

  const long sets = english || gl_fg_c_folder_missing ? 0 : kCCount;
  g_maintainer_extra = pk ? maintainer_extra_slots(sets, english_lists) : 0;
  say_shortage(g_words_short, kWordsKey, capacity_of(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES), arl_nd);
  say_shortage(g_sentences_short, kSentencesKey, capacity_of(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES),
               arl3_nd);
  if (images) {
    g_record = nullptr;
    save_store_image(data_folder, record, english_lists);
  }
  return gl_mct;
}

}  // namespace

int fill_arl_arrays(int packed, const std::filesystem::path& data_folder) {
  return fill_store(packed, data_folder, std::nullopt);
}

int fill_arl_arrays(int packed, const std::filesystem::path& data_folder, long word_capacity,
                    long sentence_capacity) {
  return fill_store(packed, data_folder, StoreRoom{word_capacity, sentence_capacity});
}

void reset_store_load_state() {
  g_words_short = {};
  g_sentences_short = {};
  g_maintainer_extra = 0;
}

void show_size_advice(bool maintainer) {
  const long capacity = option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES);
  // Room that maintainer mode needs for the same lists is no waste: one
  // settings file serves both modes.
  const unsigned long long margin =
      maintainer ? 2000000ULL : 20000ULL + (unsigned long long)std::max(g_maintainer_extra, 0L);
  char msg[256];
  if ((unsigned long long)(unsigned int)capacity > (unsigned long long)arl_nd + margin) {
    std::snprintf(msg, sizeof msg, "Option MAX_TOKENS_IN_ALL_DICTIONARIES too big: %d, needed: %d",
                  int(capacity), int(arl_nd + 1));
    platform::message_box_a(0, msg, platform::kOopsTitle, platform::MB_OK | platform::MB_ICONERROR);
  }
  if (maintainer && option_int(opt_row::MAX_WORDS_IN_FILE) > 850000) {
    std::snprintf(msg, sizeof msg,
                  "Option MAX_WORDS_IN_FILE too big (%d), unless you generate STRESS_CONTEXT_SINGLE; "
                  "needed ~671K",
                  int(option_int(opt_row::MAX_WORDS_IN_FILE)));
    platform::message_box_a(0, msg, platform::kOopsTitle, platform::MB_OK | platform::MB_ICONERROR);
  }
}

void load_word_forms_into(StoreStartupReport& report, const std::function<long()>& load) {
  const int64_t t0 = int64_t(wordbench_mdate());
  report.word_forms = load();
  report.forms_us = int64_t(wordbench_mdate()) - t0;
  report.bulg_cut = set_bulgarian_cut(report.word_forms);
}

StoreStartupReport load_store(const StoreStartup& startup) {
  StoreStartupReport report;
  // Run state.
  isCopyTranslate_gl = 1;
  arl_nd = 0;
  arl3_nd = 0;

  const int64_t t0 = int64_t(wordbench_mdate());
  print_if_CLOCK_TO_SAVE("Loading the word lists");
  const long words = option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES);
  const long sentences = option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES);
  // 0 (or less): the store takes the room its lists need.
  fill_arl_arrays(startup.maintainer ? 0 : 1, startup.data_folder, std::max(words, 0L), std::max(sentences, 0L));
  report.store_us = int64_t(wordbench_mdate()) - t0;

  for (const ListInfo& r : b_glob) report.lists_loaded += r.count > 0;
  for (const TranslationSetInfo& r : c_glob) report.sets_loaded += r.count > 0;
  for (const EnglishListInfo& r : m_glob) report.english_loaded += r.count > 0;
  for (const SentenceSetInfo& r : cs_glob_bulk) report.sentence_sets_loaded += r.count > 0;
  for (SentenceFamilyTable* f : sentence_families)
    for (const SentenceSetInfo& r : *f) report.sentence_sets_loaded += r.count > 0;
  report.words = arl_nd;
  report.sentences = arl3_nd;

  char line[256];
  std::snprintf(line, sizeof line,
                "Lists %ld, translation sets %ld, English lists %ld, sentence sets %ld, slots %ld/%ld, "
                "sentences %ld/%ld, %.3f s",
                report.lists_loaded, report.sets_loaded, report.english_loaded,
                report.sentence_sets_loaded, arl_nd, long(arl.size()), arl3_nd, long(arl3.size()),
                double(report.store_us) / 1e6);
  PRINT_END_CLOCK_after_counting(line);

  if (startup.load_word_forms) load_word_forms_into(report, startup.load_word_forms);
  show_size_advice(startup.maintainer);
  if (startup.load_scanned_pages) startup.load_scanned_pages();
  return report;
}

}  // namespace wb
