// fill_arl_arrays and the store's start-up steps.
#include "foundation/list_store_load.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

#include "foundation/common.h"
#include "foundation/comparators.h"
#include "foundation/list_reader.h"
#include "foundation/list_store_types.h"
#include "foundation/sentence_pairs.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "base/live_settings.h"
#include "base/shell_state.h"

namespace wb {

using namespace list_tables;

uint8_t gl_fg_bulg_cut = 0;

namespace {

constexpr std::string_view kWordsKey = "MAX_TOKENS_IN_ALL_DICTIONARIES";
constexpr std::string_view kSentencesKey = "MAX_TOKENS_IN_SENTENCE_DICTIONARIES";

// Moves the free-slot count of a store past a slice and its spare room. The
// store must keep at least one slot free behind it (the reader stops when a
// slice reaches the capacity; the size advice asks for arl_nd + 1).
void advance(long& nd, size_t capacity, long used, std::string_view key) {
  if (used < 0 || nd + used >= long(capacity)) capacity_exit(key, long(capacity));
  nd += used;
}

template <class Row>
void read_words(Row& row, const std::filesystem::path& folder, uint8_t packed, long spare) {
  if (arl_nd < 0 || size_t(arl_nd) >= arl.size()) capacity_exit(kWordsKey, long(arl.size()));
  std::span<WordPair> room(arl.data() + arl_nd, arl.size() - size_t(arl_nd));
  const std::string plain = std::string(row.name) + ".txt";
  row.first = room.data();
  long count = fl_to_list(room, folder, plain.c_str(), row.sort_check, 1, packed);
  // A reader that ran out of room stopped early: the store is too small.
  if (count < 0 || size_t(count) >= room.size()) capacity_exit(kWordsKey, long(arl.size()));
  row.count = count;
  row.room = count + spare;
  advance(arl_nd, arl.size(), count + spare, kWordsKey);
}

void read_sentences(SentenceSetInfo& row, const std::filesystem::path& folder, uint8_t packed,
                    long spare) {
  if (arl3_nd < 0 || size_t(arl3_nd) > arl3.size()) capacity_exit(kSentencesKey, long(arl3.size()));
  std::span<SentencePair> room(arl3.data() + arl3_nd, arl3.size() - size_t(arl3_nd));
  const std::string plain = std::string(row.name) + ".txt";
  row.first = room.data();
  long count = fl_to_list3(room, folder, plain.c_str(), row.sort_check, 1, packed);
  row.count = count;
  row.room = count + spare;
  advance(arl3_nd, arl3.size(), count + spare, kSentencesKey);
}

// A row that is not loaded: no pairs, no room, first at the next free slot.
template <class Row, class Pair>
void skip(Row& row, std::vector<Pair>& store, long nd) {
  row.count = 0;
  row.room = 0;
  row.first = store.data() + nd;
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
  ListInfo& from = b_glob[b_row::b_bulgarian_english_unsorted];
  ListInfo& to = b_glob[b_row::b_bulgarian_english];
  skip(to, arl, arl_nd);
  if (from.count <= 0) return;
  if (arl_nd + from.count >= long(arl.size())) capacity_exit(kWordsKey, long(arl.size()));
  std::copy(from.first, from.first + from.count, to.first);
  to.count = from.count;
  to.room = from.count;
  std::stable_sort(to.first, to.first + to.count, LessAlpha2{});
  advance(arl_nd, arl.size(), to.count, kWordsKey);
}

}  // namespace

int fill_arl_arrays(int packed, const std::filesystem::path& data_folder) {
  gl_bct = kBCount;
  gl_cct = kCCount;
  gl_mct = kMCount;
  gl_csct = kSentencesPerFamily;
  gl_cs_bulk_ct = kBulkCount;
  const bool english = gl_ENGLISH_VERSION != 0;
  const bool lite = gl_LITE_VERSION != 0;
  const uint8_t pk = packed ? 1 : 0;
  gl_store_packed = pk;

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
    if (skipped) skip(row, arl, arl_nd);
    else read_words(row, data_folder, pk, m_spare);
  }
  return gl_mct;
}

void show_size_advice(bool maintainer) {
  const long capacity = option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES);
  const unsigned long long margin = maintainer ? 2000000ULL : 20000ULL;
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
  // A store of no slots cannot hold even the first list.
  if (words <= 0) capacity_exit(kWordsKey, words);
  allocate_list_store(words, std::max(sentences, 0L));
  fill_arl_arrays(startup.maintainer ? 0 : 1, startup.data_folder);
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

  if (startup.load_word_forms) {
    const int64_t t1 = int64_t(wordbench_mdate());
    report.word_forms = startup.load_word_forms();
    report.forms_us = int64_t(wordbench_mdate()) - t1;
    report.bulg_cut = b_glob[b_row::b_bulgarian].count != report.word_forms ? 1 : 0;
    gl_fg_bulg_cut = report.bulg_cut;
  }
  show_size_advice(startup.maintainer);
  if (startup.load_scanned_pages) startup.load_scanned_pages();
  return report;
}

}  // namespace wb
