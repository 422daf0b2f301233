// The images of the start folder's lists and word forms: a load from the
// images leaves every table as the load from the lists does; an image whose
// lists changed, or that is damaged, truncated, of another version, a link
// or a FIFO, is not used and the lists load.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/data_image.h"
#include "foundation/key_filter.h"
#include "foundation/list_index.h"
#include "foundation/list_reader.h"
#include "foundation/list_store.h"
#include "foundation/list_store_image.h"
#include "foundation/settings.h"
#include "morphology/word_forms.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/image_bytes.h"
#include "tests/kit/forms/loaded_tables.h"
#include "tests/kit/store_fixture.h"
#include "tests/kit/temp_dir.h"
#include "tests/morphology/morph_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

using testkit::file_bytes;

namespace fs = std::filesystem;
using testkit::DataBuilder;

void write_file(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class DataImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    morphtest::install_fixture_types();
    testkit::store_size_settings(d);
    // A list large enough for a filter and places of its own, sorted.
    testkit::ListRows big;
    for (int i = 0; i < 40000; ++i) {
      char key[32];
      std::snprintf(key, sizeof key, "дума%05d", i);
      big.push_back({key, i % 3 ? std::optional<std::string>(std::to_string(i)) : std::nullopt});
    }
    d.list("b_bulgarian", big, {.packed = true});
    d.list("b_capit", {{"Абв", "где"}, {"Жзи", std::nullopt}}, {.packed = true});
    d.list("b_en_bg", {{"cat", "котка"}, {"dog", "куче"}}, {.packed = true});
    d.list(c_glob[0].name, {{"house", "къща"}, {"tree", "дърво"}}, {.packed = true, .folder = "__c"});
    // An English list large enough for a filter and places of its own.
    testkit::ListRows english = {{"apple", "1"}, {"pear", "2"}};
    for (int i = 0; i < 40000; ++i) {
      char key[32];
      std::snprintf(key, sizeof key, "word%05d", i);
      english.push_back({key, std::to_string(i + 3)});
    }
    d.list(m_glob[0].name, english, {.packed = true});
    d.raw("alt/bgtypes2/_a3.d", make_lemma_file_a3(cp1251::from_utf8(morphtest::kLemmaLines)));
    d.write_settings();
  }
  void TearDown() override {
    set_data_images(false);
    platform::set_save_fault(std::nullopt);
  }

  // The start-up's load of the store and the word forms, from scratch.
  std::string load(bool images) {
    reset_bgmul();
    reset_list_store();
    reset_list_texts();
    reset_settings();
    set_data_images(images);
    init_settings(d.start_dir());
    ::testing::internal::CaptureStderr();
    allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                        option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
    fill_arl_arrays(1, d.alt_dir());
    load_bgmul(d.alt_dir());
    stderr_text = ::testing::internal::GetCapturedStderr();
    return testkit::loaded_tables();
  }
  // A general list of English words in `row` (b_english_bulgarian): n keys
  // xq000000, xq000001 ... with the values `value` gives them, packed.
  void english_general_list(int row, int n, const std::function<std::string(const std::string&)>& value) {
    testkit::ListRows english;
    for (int i = 0; i < n; ++i) {
      char key[32];
      std::snprintf(key, sizeof key, "xq%06d", i);
      english.push_back({key, value(key)});
    }
    d.list(b_glob[row].name, english, {.packed = true});
  }
  // The store's image written by one load and read back by the next, as
  // `from_lists` was loaded.
  void expect_image_reads_back(const std::string& from_lists) {
    load(true);
    ASSERT_TRUE(gl_store_image.written) << stderr_text;
    const std::string from_image = load(true);
    ASSERT_TRUE(gl_store_image.used) << gl_store_image.refused;
    EXPECT_TRUE(from_image == from_lists) << testkit::first_difference(from_image, from_lists);
  }
  fs::path lists_image() const { return d.alt_dir() / kListsImageName; }
  fs::path forms_image() const { return d.alt_dir() / "forms.wbimage"; }
  // The forms image `good` with byte `at` flipped by `flip` and `section`
  // sealed again, loaded: refused, the forms made from the lists as in
  // `from_lists`.
  void expect_forms_refused(const std::string& good, size_t section, size_t at, uint8_t flip,
                            const std::string& from_lists) {
    std::string bad = good;
    bad[at] = char(uint8_t(bad[at]) ^ flip);
    testkit::reseal_image_section(bad, section);
    write_file(forms_image(), bad);
    const std::string loaded = load(true);
    EXPECT_FALSE(gl_bgmul_stats.from_image);
    EXPECT_TRUE(loaded == from_lists) << testkit::first_difference(loaded, from_lists);
  }

  DataBuilder d;
  std::string stderr_text;
};

TEST_F(DataImageTest, TheImagesHoldEveryTableOfTheLoad) {
  const std::string from_lists = load(false);
  const size_t texts_from_lists = list_text_count();
  EXPECT_FALSE(fs::exists(lists_image()));
  EXPECT_FALSE(fs::exists(forms_image()));
  ASSERT_GT(bgmul_ct, 0);
  ASSERT_EQ(b_glob[list_tables::b_row::b_bulgarian].count, 40000);

  // The first start makes the images, and its tables are those of the lists.
  const std::string making = load(true);
  EXPECT_TRUE(gl_store_image.written);
  EXPECT_FALSE(gl_store_image.used);
  EXPECT_FALSE(gl_bgmul_stats.from_image);
  ASSERT_TRUE(fs::exists(lists_image()));
  ASSERT_TRUE(fs::exists(forms_image()));
  EXPECT_TRUE(making == from_lists) << testkit::first_difference(making, from_lists);

  // The next start reads them: the same tables, byte for byte.
  const std::string from_images = load(true);
  EXPECT_TRUE(gl_store_image.used) << gl_store_image.refused;
  EXPECT_TRUE(gl_bgmul_stats.from_image);
  EXPECT_LT(list_text_count(), texts_from_lists);  // no list text read
  EXPECT_TRUE(from_images == from_lists) << testkit::first_difference(from_images, from_lists);

  // The same image from its bytes (the entry tests and the fuzz target use).
  const std::string bytes = file_bytes(lists_image());
  reset_list_store();
  allocate_list_store(option_int(opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES),
                      option_int(opt_row::MAX_TOKENS_IN_SENTENCE_DICTIONARIES));
  long english = -1;
  ASSERT_TRUE(load_store_image_bytes({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, d.alt_dir(),
                                     &english))
      << gl_store_image.refused;
  gl_store_packed = 1;
  const std::string from_bytes = testkit::loaded_tables();
  EXPECT_TRUE(from_bytes == from_lists) << testkit::first_difference(from_bytes, from_lists);

  // The large list's look-ups through the image's filter and places.
  EXPECT_NE(find_in_b(list_tables::b_row::b_bulgarian, cp1251::from_utf8("дума00007").c_str()), nullptr);
  EXPECT_NE(find_in_b(list_tables::b_row::b_bulgarian, cp1251::from_utf8("ДУМА39999").c_str()), nullptr);
  EXPECT_EQ(find_in_b(list_tables::b_row::b_bulgarian, cp1251::from_utf8("дума40000").c_str()), nullptr);

  // Maintainer mode reads the plain lists and makes no image.
  fs::remove(lists_image());
  reset_list_store();
  set_data_images(true);
  testkit::fill_store_from(d, 0);
  EXPECT_FALSE(fs::exists(lists_image()));
}

// Texts a Bulgarian run never reads (a general list of English words) lie
// first in the image, and the texts it reads start at the next 2 MB run
// of the file, past them: a touch maps its page's whole run of the file
// cache. The store reads back as loaded from the lists.
TEST_F(DataImageTest, TheTextsNeverReadLieApartFromThoseRead) {
  const int english_row = 78;
  ASSERT_EQ(std::string(b_glob[english_row].name), "b_english_bulgarian");
  english_general_list(english_row, 20000, [](const std::string& key) { return std::string(120, 'v') + key; });
  const std::string from_lists = load(false);
  ASSERT_EQ(b_glob[english_row].count, 20000);
  ASSERT_NO_FATAL_FAILURE(expect_image_reads_back(from_lists));

  const std::string image = file_bytes(lists_image());
  const auto at = [&](const char* utf8) {
    const size_t found = image.find(cp1251::from_utf8(utf8) + std::string(1, '\0'));
    EXPECT_NE(found, std::string::npos) << utf8;
    return found;
  };
  constexpr size_t kRun = size_t(2) << 20;
  const size_t unread_end = image.rfind("xq019999");  // in the list's last value
  ASSERT_GE(unread_end, kRun) << "the unread texts reach past the first run";
  const size_t read_from = (unread_end / kRun + 1) * kRun;
  for (const char* key : {"дума00000", "word00000", "Абв", "house"}) EXPECT_GE(at(key), read_from) << key;
  EXPECT_LT(at("xq000000"), at("дума00000"));
}

// As the texts, the store's slots and the lists' filters and places: the
// rows a Bulgarian run never reads (a large general list of English words,
// the rows of spare room alone) lie after every row it reads, and the
// filters and places it never asks (of the general lists but the largest)
// next, before every other section, all of which a run reads (those read
// whole at every start, then the filters and places asked) from the next
// 2 MB run of the file on. The store reads back as loaded from the lists.
TEST_F(DataImageTest, TheSlotsAndFiltersNeverReadLieApartFromThoseRead) {
  const int english_row = 78;
  ASSERT_EQ(std::string(b_glob[english_row].name), "b_english_bulgarian");
  english_general_list(english_row, 140000, [](const std::string&) { return std::string("v"); });
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "600000");
  d.write_settings();
  const std::string from_lists = load(false);
  ASSERT_EQ(b_glob[english_row].count, 140000);
  ASSERT_NO_FATAL_FAILURE(expect_image_reads_back(from_lists));

  // The store is the image's slots: where a row lies there is its place.
  struct Slice {
    std::string name;
    long from, to;
  };
  std::vector<Slice> read, unread;
  const auto sort = [&](const char* name, const WordPair* first, long count, long room) {
    if (room == 0) return;
    const long at = long(first - arl.data());
    const bool never_read = count == 0 || std::string_view(name).starts_with("b_english");
    (never_read ? unread : read).push_back({name, at, at + room});
  };
  for (const ListInfo& r : b_glob) sort(r.name, r.first, r.count, r.room);
  for (const TranslationSetInfo& r : c_glob) sort(r.name, r.first, r.count, r.room);
  for (const EnglishListInfo& r : m_glob) sort(r.name, r.first, r.count, r.room);
  ASSERT_GE(read.size(), 4u);
  ASSERT_GE(unread.size(), 2u);
  long read_end = 0, unread_from = arl_nd;
  for (const Slice& s : read) read_end = std::max(read_end, s.to);
  for (const Slice& s : unread) unread_from = std::min(unread_from, s.from);
  EXPECT_EQ(read_end, unread_from);
  EXPECT_GT(b_glob[english_row].first - arl.data(), b_glob[list_tables::b_row::b_bulgarian].first - arl.data());

  // The filters' table: each imaged list's row and its two sections.
  const std::string image = file_bytes(lists_image());
  constexpr size_t kFilters = 2, kRun = size_t(2) << 20;
  const size_t table = testkit::image_section_place(image, kFilters).offset;
  std::map<int, std::pair<uint64_t, uint64_t>> sections;  // row: filter's and places' offsets
  for (uint32_t i = 0, n = testkit::image_u32(image, table); i < n; ++i) {
    const size_t at = table + 4 + 40 * i;
    sections[int(testkit::image_u32(image, at))] = {
        testkit::image_section_place(image, testkit::image_u32(image, at + 4)).offset,
        testkit::image_section_place(image, testkit::image_u32(image, at + 8)).offset};
  }
  const int bulgarian = list_tables::b_row::b_bulgarian, english_list = list_tables::kBCount;
  ASSERT_EQ(sections.size(), 3u);
  ASSERT_TRUE(sections.contains(english_row) && sections.contains(bulgarian) && sections.contains(english_list));
  for (int asked : {bulgarian, english_list}) {
    SCOPED_TRACE(asked);
    EXPECT_LT(sections[english_row].second, sections[asked].first);
    EXPECT_GT(sections[asked].first, sections[english_row].first);
  }
  // Every section never read (the unread filter's and places, the slots
  // past the rows read) ends before every section read whole or asked
  // starts; those start at a run of the file, past a run of unread bytes.
  constexpr size_t kTexts = 3, kPairs = 4;
  const testkit::ImageSectionPlace pairs = testkit::image_section_place(image, kPairs);
  const uint64_t unread_slots = pairs.offset + uint64_t(read_end) * sizeof(WordPair);
  uint64_t unread_end = pairs.offset + pairs.size;
  for (uint64_t at : {sections[english_row].first, sections[english_row].second}) {
    EXPECT_GT(at, unread_slots);
    unread_end = std::max(unread_end, at + 1);
  }
  std::vector<uint64_t> read_from = {sections[bulgarian].first, sections[bulgarian].second,
                                     sections[english_list].first, sections[english_list].second};
  for (size_t whole = 0; whole < kTexts; ++whole) read_from.push_back(testkit::image_section_place(image, whole).offset);
  const uint64_t first_read = *std::min_element(read_from.begin(), read_from.end());
  EXPECT_GE(first_read, unread_end);
  EXPECT_EQ(first_read % kRun, 0u);
  EXPECT_EQ(first_read, testkit::image_section_place(image, 0).offset) << "the meta leads the sections read";
  EXPECT_LT(unread_slots, first_read - kRun) << "the slots and sections never read fill a run of their own";
  EXPECT_LT(testkit::image_section_place(image, kTexts).offset, pairs.offset);
}

// The large list loaded from the image takes its order from the image; its
// look-ups answer as those of the list loaded from its text, through the
// image's places, and once a writer changes it the order is checked again.
TEST_F(DataImageTest, AnImageLoadedListAnswersAsTheListLoadedOne) {
  const int row = list_tables::b_row::b_bulgarian;
  const auto answers = [&] {
    std::string out;
    for (int i = 0; i < 40010; i += 7) {
      char key[32];
      std::snprintf(key, sizeof key, i % 2 ? "дума%05d" : "ДУМА%05d", i);
      const WordPair* p = find_in_b(row, cp1251::from_utf8(key).c_str());
      out += p == nullptr ? "-" : p->value ? p->value.get() : "(none)";
      out += ' ';
    }
    return out;
  };
  // Two pairs swapped as an editor would, the list stamped as its writers
  // do: out of order now, the same count.
  const auto swap_first_pairs = [&] {
    ListInfo& list = b_glob[size_t(row)];
    std::swap(list.first[0], list.first[1]);
    stamp_list(list);
    reset_list_indexes();
    EXPECT_EQ(list_key_filter(list.first, list.count), nullptr) << "an unsorted list has no index";
  };
  load(false);
  const std::string from_lists = answers();
  swap_first_pairs();
  load(true);
  load(true);
  ASSERT_TRUE(gl_store_image.used) << gl_store_image.refused;
  reset_list_indexes();
  const long builds = list_index_builds();
  const long served = gl_store_image.places_served;
  const std::string from_image = answers();
  EXPECT_EQ(from_image, from_lists);
  // Through the image's places alone: no samples taken.
  EXPECT_EQ(list_index_builds(), builds);
  EXPECT_EQ(gl_store_image.places_served, served + 1);
  EXPECT_NE(list_key_filter(b_glob[size_t(row)].first, b_glob[size_t(row)].count), nullptr);
  swap_first_pairs();
}

// The English list's filter and places come from the image while the list
// is as the image filled it, and answer as those made from the list; a
// list changed since is indexed anew.
TEST_F(DataImageTest, TheEnglishListsFilterComesFromTheImageWhileTheListIsAsLoaded) {
  EnglishListInfo& list = m_glob[0];
  const auto answers = [&] {
    std::string out;
    for (const char* w : {"apple", "PEAR", "word00000", "Word12345", "word39999", "word40000", "plum"}) {
      const WordPair* p = find_in_m(0, w);
      out += p == nullptr ? "-" : p->value.get();
      out += ' ';
    }
    return out;
  };
  load(false);
  const std::string from_lists = answers();
  EXPECT_EQ(from_lists, "1 2 3 12348 40002 - - ");
  load(true);
  load(true);
  ASSERT_TRUE(gl_store_image.used) << gl_store_image.refused;
  reset_list_indexes();
  const long served = gl_store_image.places_served;
  ASSERT_NE(list_key_filter(list.first, list.count), nullptr);
  EXPECT_EQ(gl_store_image.places_served, served + 1);
  EXPECT_EQ(answers(), from_lists);

  // One pair fewer: the image's filter no longer serves it.
  reset_list_indexes();
  --list.count;
  EXPECT_NE(list_key_filter(list.first, list.count), nullptr);
  EXPECT_EQ(gl_store_image.places_served, served + 1);
  ++list.count;
}

TEST_F(DataImageTest, AChangedListRemakesTheImage) {
  const auto later = [](const fs::path& p) { fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(3)); };
  struct Case {
    const char* what;
    std::function<void(DataBuilder&)> change;
    bool lists, forms;  // the images it makes stale
  } cases[] = {
      {"a list's size", [](DataBuilder& b) { b.list("b_capit", {{"Абв", "где"}, {"Клм", "нпр"}}, {.packed = true}); },
       true, false},
      {"a list's time alone", [&](DataBuilder& b) { later(b.alt_dir() / "_b_capit.d"); }, true, false},
      {"the lemma list's time alone", [&](DataBuilder& b) { later(b.alt_dir() / "bgtypes2" / "_a3.d"); }, false,
       true},
      {"the plain lemma list made", [](DataBuilder& b) { b.raw("alt/bgtypes2/_a2.txt", "x"); }, false, true},
      {"a missing list made", [](DataBuilder& b) { b.list("b_easy", {{"лесно", std::nullopt}}, {.packed = true}); },
       true, false},
      {"a set removed",
       [](DataBuilder& b) { fs::remove(b.alt_dir() / "__c" / ("_" + std::string(c_glob[0].name) + ".d")); }, true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(true);
    ASSERT_TRUE(load(true) == load(false));
    load(true);
    ASSERT_TRUE(gl_store_image.used);
    c.change(d);
    const std::string after = load(true);
    EXPECT_EQ(gl_store_image.used, !c.lists);
    EXPECT_EQ(gl_store_image.written, c.lists);
    EXPECT_EQ(gl_bgmul_stats.from_image, !c.forms);
    const std::string fresh = load(false);
    EXPECT_TRUE(after == fresh) << testkit::first_difference(after, fresh);
    // The image made after the change serves the next start.
    const std::string again = load(true);
    EXPECT_TRUE(gl_store_image.used);
    EXPECT_TRUE(gl_bgmul_stats.from_image);
    EXPECT_TRUE(again == fresh) << testkit::first_difference(again, fresh);
  }
}

TEST_F(DataImageTest, ADamagedImageIsRefusedAndTheListsLoad) {
  const std::string from_lists = load(false);
  load(true);
  const std::string good_lists = file_bytes(lists_image());
  const std::string good_forms = file_bytes(forms_image());
  struct Case {
    const char* what;
    std::function<std::string(std::string)> damage;
  } cases[] = {
      {"a byte of a section changed", [](std::string s) { s[testkit::image_section_place(s, 1).offset + 3] ^= 0x20; return s; }},
      {"a byte of the header changed", [](std::string s) { s[20] ^= 0x01; return s; }},
      {"cut to half", [](std::string s) { return s.substr(0, s.size() / 2); }},
      {"cut to the header", [](std::string s) { return s.substr(0, 64); }},
      {"empty", [](std::string) { return std::string(); }},
      {"another format version", [](std::string s) { testkit::set_image_header(s, 8, kDataImageVersion + 1); return s; }},
      {"another kind", [](std::string s) { testkit::set_image_header(s, 12, 0x21212121); return s; }},
      {"a section past the end", [](std::string s) {
         testkit::set_image_header(s, testkit::image_section_place(s, 0).entry + 8, 0x7FFFFFFF);  // its size
         return s;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(lists_image(), c.damage(good_lists));
    write_file(forms_image(), c.damage(good_forms));
    const std::string loaded = load(true);
    EXPECT_FALSE(gl_store_image.used);
    EXPECT_FALSE(gl_bgmul_stats.from_image);
    EXPECT_TRUE(loaded == from_lists) << testkit::first_difference(loaded, from_lists);
    // Made anew, whole.
    EXPECT_TRUE(gl_store_image.written);
    EXPECT_EQ(file_bytes(lists_image()).size(), good_lists.size());
    load(true);
    EXPECT_TRUE(gl_store_image.used);
  }
}

// The sentence pairs are the store's slots in the image, read where they
// lie: they answer as those loaded from the sets, also after a reload and
// a reset; a handle outside the texts, or the sentences section as the
// earlier layout wrote it (the sets' pairs alone, no spare slots), has the
// image refused and made anew.
TEST_F(DataImageTest, TheSentencePairsAreReadInPlaceAndChecked) {
  const testkit::ListFileOptions sets{.packed = true, .folder = "__c"};
  d.list_text("cs_11", "At_once. Веднага.\r\nGo_home. Иди си!\r\nWait, Чакай\r\n", sets);
  d.list_text("csb_11_(9_end).1", "A_cat. Котка.\r\n", sets);
  const auto answers = [] {
    std::string out;
    for (const char* en : {"at_once", "GO_HOME", "wait", "a_cat", "stay"}) {
      const SentencePair* p = find_sentence(cs_glob[0], en);
      out += p ? std::string(p->en) + char(p->en_mark) + ' ' + cp1251::to_utf8(p->bg.get()) : std::string("-");
      if (p && p->bg_mark) out += char(p->bg_mark);
      out += '\n';
    }
    if (cs_glob_bulk[0].count > 0) out += cp1251::to_utf8(cs_glob_bulk[0].first[0].bg.get());
    return out;
  };
  constexpr size_t kSentenceSection = 1, kTextsSection = 3;
  const std::string from_lists = load(false);
  const std::string asked = answers();
  ASSERT_EQ(asked, "At_once. Веднага.\nGo_home. Иди си!\nWait, Чакай\n-\n-\nКотка");
  EXPECT_FALSE(arl3.borrowed());
  load(true);
  const std::string good = file_bytes(lists_image());
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    const std::string from_image = load(true);
    ASSERT_TRUE(gl_store_image.used) << gl_store_image.refused;
    EXPECT_TRUE(arl3.borrowed());
    EXPECT_TRUE(from_image == from_lists) << testkit::first_difference(from_image, from_lists);
    EXPECT_EQ(answers(), asked);
  }
  // A set's spare slot written as an editor would, then the store emptied
  // and loaded from the image again: the image's slots as they were.
  ASSERT_GE(arl3_append(cs_glob[0], SentencePair{"Stay", "Стой"_cp.data(), '.', 0}), 0);
  reset_list_store();
  EXPECT_EQ(arl3.size(), 0u);
  EXPECT_EQ(answers(), "-\n-\n-\n-\n-\n");
  EXPECT_TRUE(load(true) == from_lists);
  EXPECT_EQ(answers(), asked);

  // The images the check refuses, each made anew from the lists.
  const testkit::ImageSectionPlace section = testkit::image_section_place(good, kSentenceSection);
  const uint32_t texts_size = uint32_t(testkit::image_section_place(good, kTextsSection).size);
  ASSERT_EQ(section.size % sizeof(SentencePair), 0u);
  ASSERT_GT(section.size / sizeof(SentencePair), size_t(arl3_nd));
  const auto handle_set = [&](size_t slot, size_t field, uint32_t h) {
    std::string bad = good;
    std::memcpy(bad.data() + section.offset + slot * sizeof(SentencePair) + 4 * field, &h, 4);
    testkit::reseal_image_section(bad, kSentenceSection);
    return bad;
  };
  const auto earlier_layout = [&] {
    DataImage image;
    std::string why;
    EXPECT_TRUE(image.open_bytes({reinterpret_cast<const uint8_t*>(good.data()), good.size()}, kListsImageKind,
                                 store_image_key(d.alt_dir()), why))
        << why;
    DataImageWriter writer(kListsImageKind, store_image_key(d.alt_dir()));
    for (const ImageSource& source : image.sources()) writer.add_source(source);
    for (size_t i = 0; i < image.section_count(); ++i) {
      const std::span<const uint8_t> b = image.section(i);
      writer.add_section({b.begin(), i == kSentenceSection ? b.begin() + arl3_nd * sizeof(SentencePair) : b.end()});
    }
    const std::vector<uint8_t> bytes = writer.bytes();
    return std::string(bytes.begin(), bytes.end());
  };
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"an English text just past the texts", handle_set(1, 0, text_ref_detail::kImageHandle + texts_size)},
      {"a Bulgarian text past the texts", handle_set(2, 1, 0xFFFFFFF0u)},
      {"a handle of a pointer, not of the image", handle_set(0, 1, 0x00010005u)},
      {"a spare slot's text past the texts", handle_set(size_t(arl3_nd) + 1, 0, 0x7FFFFFFFu)},
      {"the earlier layout", earlier_layout()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Refused over a store read from an image: no slot of the old one kept.
    ASSERT_TRUE(arl3.borrowed());
    EXPECT_FALSE(load_store_image_bytes({reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()},
                                        d.alt_dir(), nullptr));
    EXPECT_FALSE(arl3.borrowed());
    EXPECT_EQ(arl3.data(), nullptr);
    write_file(lists_image(), c.bytes);
    const std::string loaded = load(true);
    EXPECT_FALSE(gl_store_image.used);
    EXPECT_NE(gl_store_image.refused.find("damaged pairs"), std::string::npos) << gl_store_image.refused;
    EXPECT_TRUE(loaded == from_lists) << testkit::first_difference(loaded, from_lists);
    EXPECT_EQ(answers(), asked);
    EXPECT_TRUE(gl_store_image.written);
    EXPECT_TRUE(load(true) == from_lists);
    EXPECT_TRUE(gl_store_image.used);
  }
}

// The forms' records and slots are read where they lie in the image: a
// record whose places, type or form index lie outside the table reads as
// empty and unclassified, and slots naming no record end a look-up, even
// under right checksums; a pool that does not end in a zero byte has the
// image refused.
TEST_F(DataImageTest, TheFormsImagesPlacesAreCheckedWhereRead) {
  constexpr size_t kPool = 2, kRecords = 4, kSlots = 5;
  const std::string from_lists = load(false);
  load(true);
  const std::string good = file_bytes(forms_image());
  const std::string grada = cp1251::from_utf8("града"), vyara = cp1251::from_utf8("вяра");

  // The first record's places, type and form index all out of range.
  {
    std::string bad = good;
    const testkit::ImageSectionPlace r = testkit::image_section_place(bad, kRecords);
    WordForm w;
    std::memcpy(&w, bad.data() + r.offset, sizeof w);
    w.form_at = 0xFFFFFFF0u;
    w.lemma_at = kNoPlace - 1;
    w.type_suf = 0xFFFF;  // type 511, form 127
    std::memcpy(bad.data() + r.offset, &w, sizeof w);
    testkit::reseal_image_section(bad, kRecords);
    write_file(forms_image(), bad);
    load(true);
    ASSERT_TRUE(gl_bgmul_stats.from_image);
    EXPECT_STREQ(bgmul_bottom[0].form(), "");
    EXPECT_EQ(bgmul_bottom[0].lemma(), nullptr);
    EXPECT_EQ(bgmul_bottom[0].analyses(), nullptr);
    EXPECT_EQ(bgmul_bottom[0].type(), kTypeUnclassified);
    EXPECT_EQ(bgmul_bottom[0].suf(), 0);
    ASSERT_NE(find_word_form(grada.c_str()), nullptr);
    EXPECT_EQ(find_word_form(grada.c_str())->analyses_ct, 2);
  }
  // Every slot names a record past the table, or the first record with no
  // empty slot left to end a probe: no form is found, and the search ends.
  const uint32_t count = uint32_t(bgmul_ct);
  for (const uint32_t slot : {count + 5, 1u}) {
    SCOPED_TRACE(slot);
    std::string bad = good;
    const testkit::ImageSectionPlace s = testkit::image_section_place(bad, kSlots);
    for (size_t at = s.offset; at < s.offset + s.size; at += 4) std::memcpy(bad.data() + at, &slot, 4);
    testkit::reseal_image_section(bad, kSlots);
    write_file(forms_image(), bad);
    load(true);
    ASSERT_TRUE(gl_bgmul_stats.from_image);
    EXPECT_EQ(find_word_form(grada.c_str()), nullptr);
    EXPECT_EQ(find_word_form(vyara.c_str()), nullptr);
  }
  // The form pool not ending in a zero byte: refused, the lists load.
  {
    std::string bad = good;
    const testkit::ImageSectionPlace f = testkit::image_section_place(bad, kPool);
    bad[f.offset + f.size - 1] = 'x';
    testkit::reseal_image_section(bad, kPool);
    write_file(forms_image(), bad);
    const std::string loaded = load(true);
    EXPECT_FALSE(gl_bgmul_stats.from_image);
    EXPECT_TRUE(loaded == from_lists) << testkit::first_difference(loaded, from_lists);
  }
}

// The homographs' analyses places lie apart from the records: a section
// whose counts or bits do not add up has the image refused; places outside
// the analyses pool read as no analyses, under right checksums.
TEST_F(DataImageTest, TheAnalysesPlacesAreCheckedAtLoadAndWhereRead) {
  constexpr size_t kPlaces = 10;
  const std::string from_lists = load(false);
  load(true);
  const std::string good = file_bytes(forms_image());
  const testkit::ImageSectionPlace p = testkit::image_section_place(good, kPlaces);
  uint64_t head[2];
  std::memcpy(head, good.data() + p.offset, sizeof head);
  ASSERT_EQ(head[0], uint64_t(bgmul_ct));
  ASSERT_GT(head[1], 1u);
  const size_t per = AnalysesPlaces::kBlockRecords;
  const size_t blocks = size_t((head[0] + per - 1) / per), places = p.offset + 64 + blocks * 64;
  const struct {
    const char* what;
    size_t at;  // the byte changed
    uint8_t flip;
  } cases[] = {
      {"the records", p.offset, 1},
      {"the places", p.offset + 8, 1},
      {"the first block's count", p.offset + 64, 1},
      {"the count before its second word", p.offset + 64 + 9, 0x02},
      {"a bit", p.offset + 64 + 16, 0x04},
      {"a bit past the last record", p.offset + 64 + (blocks - 1) * 64 + 63, 0x80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_forms_refused(good, kPlaces, c.at, c.flip, from_lists);
  }
  // Every place past the pool: the image serves, no record has analyses.
  std::string bad = good;
  for (size_t i = 0; i < head[1]; ++i) {
    const uint32_t past = 0xFFFFFFF0u - uint32_t(i);
    std::memcpy(bad.data() + places + 4 * i, &past, 4);
  }
  testkit::reseal_image_section(bad, kPlaces);
  write_file(forms_image(), bad);
  load(true);
  ASSERT_TRUE(gl_bgmul_stats.from_image);
  for (long i = 0; i < bgmul_ct; ++i) EXPECT_EQ(bgmul_bottom[i].analyses(), nullptr) << i;
  const WordForm* grada = find_word_form(cp1251::from_utf8("града").c_str());
  ASSERT_NE(grada, nullptr);
  EXPECT_EQ(grada->analyses_ct, 2);
}

// Records over several blocks of the places, homographs at their ends and
// one of 255 readings and more: the image answers as the lists.
TEST_F(DataImageTest, TheImagesHomographsAnswerAsTheLists) {
  load(false);
  // The fixture's forms sort before those added ("щъ..."), which then are
  // records fixture + i.
  const long fixture = bgmul_ct;
  const auto homograph = [&](int i) {
    const long at = fixture + i;
    const long per = long(AnalysesPlaces::kBlockRecords);
    return i % 5 == 0 || i == 1399 || at % per == 0 || at % per == per - 1;
  };
  std::string lines(morphtest::kLemmaLines);
  for (int i = 0; i < 1400; ++i) {
    char line[64];
    std::snprintf(line, sizeof line, "щъ%04d 188\n", i);
    lines += line;
    if (homograph(i)) {
      std::snprintf(line, sizeof line, "Щъ%04d name\n", i);
      lines += line;
    }
  }
  for (int i = 0; i < 300; ++i) lines += "тук 188\n";
  d.raw("alt/bgtypes2/_a3.d", make_lemma_file_a3(cp1251::from_utf8(lines)));
  const std::string from_lists = load(false);
  ASSERT_EQ(bgmul_ct, fixture + 1400);
  ASSERT_EQ(cp1251::icmp(bgmul_bottom[fixture].form(), cp1251::from_utf8("щъ0000").c_str()), 0);
  for (int i = 0; i < 1400; ++i)
    ASSERT_EQ(bgmul_bottom[fixture + i].analyses() != nullptr, homograph(i)) << i;
  const WordForm* tuk = find_word_form(cp1251::from_utf8("тук").c_str());
  ASSERT_NE(tuk, nullptr);
  EXPECT_EQ(tuk->analyses_ct, 255);
  const std::string item = cp1251::from_utf8("(тук 188 ");
  size_t items = 0;
  for (size_t at = 0; (at = std::string_view(tuk->analyses()).find(item, at)) != std::string::npos; ++at) ++items;
  EXPECT_EQ(items, 301u);
  load(true);
  ASSERT_TRUE(fs::exists(forms_image()));
  const std::string from_image = load(true);
  ASSERT_TRUE(gl_bgmul_stats.from_image);
  EXPECT_TRUE(from_image == from_lists) << testkit::first_difference(from_image, from_lists);
}

// The types added past the fixed 505 keep their ids in the image's
// records (nine bits of type id beside seven of form index): the highest
// id and the widest slot read back as the lists made them.
TEST_F(DataImageTest, AddedTypesReadBackFromTheImage) {
  morphtest::install_real_types();
  d.raw("alt/bgtypes2/_a3.d", make_lemma_file_a3(cp1251::from_utf8(std::string(morphtest::kLemmaLines) +
                                                                   "задържа 1784da\nпребъда 1431\n")));
  const std::string from_lists = load(false);
  load(true);
  const std::string from_image = load(true);
  ASSERT_TRUE(gl_bgmul_stats.from_image);
  EXPECT_TRUE(from_image == from_lists) << testkit::first_difference(from_image, from_lists);
  const struct {
    const char* form;
    const char* code;
    int suf;
  } cases[] = {{"задръжте", "1784da", 19}, {"пребидейки", "1431", 67}};
  for (const auto& c : cases) {
    const WordForm* f = find_word_form(cp1251::from_utf8(c.form).c_str());
    ASSERT_NE(f, nullptr) << c.form;
    EXPECT_EQ(f->type(), type_id_of_code(c.code)) << c.form;
    EXPECT_EQ(f->suf(), c.suf) << c.form;
  }
  EXPECT_EQ(type_id_of_code("1784da"), kTypeCount - 1);
  morphtest::install_fixture_types();
}

// An image of the earlier layout (records of 16 bytes holding their
// analyses places, no places section) or naming another layout is refused
// and made anew in this one.
TEST_F(DataImageTest, AnImageOfAnotherLayoutIsRefusedAndMadeAnew) {
  constexpr uint32_t kKind = 0x4D524F46;  // "FORM"
  constexpr size_t kRecords = 4, kSections = 11;
  const std::string from_lists = load(false);
  load(true);
  const std::string good = file_bytes(forms_image());
  ASSERT_EQ(testkit::image_u32(good, 36), kSections);
  uint64_t key = 0;
  std::memcpy(&key, good.data() + 16, sizeof key);
  DataImage read;
  std::string why;
  ASSERT_TRUE(read.open_bytes({reinterpret_cast<const uint8_t*>(good.data()), good.size()}, kKind, key, why)) << why;

  // The earlier layout, made of the same table.
  struct OldRecord {
    uint32_t form_at, lemma_at, analyses_at;
    uint16_t type_suf;
    uint8_t analyses_ct, zero;
  };
  static_assert(sizeof(OldRecord) == 16);
  DataImageWriter old(kKind, key);
  for (const ImageSource& s : read.sources()) old.add_source(s);
  const auto copy = [&](size_t i, size_t from = 0) {
    const std::span<const uint8_t> b = read.section(i);
    return std::vector<uint8_t>(b.begin() + long(from), b.end());
  };
  old.add_section(copy(0, 8));  // the meta without its layout word
  for (size_t i = 1; i < kRecords; ++i) old.add_section(copy(i));
  std::vector<uint8_t> records;
  const std::span<const uint8_t> now = read.section(kRecords);
  ASSERT_EQ(now.size(), size_t(bgmul_ct) * sizeof(WordForm));
  for (long i = 0; i < bgmul_ct; ++i) {
    WordForm w;
    std::memcpy(&w, now.data() + size_t(i) * sizeof w, sizeof w);
    const char* a = bgmul_bottom[i].analyses();
    const OldRecord r{w.form_at, w.lemma_at, a ? uint32_t(a - bgmul_pools.analyses) : kNoPlace, w.type_suf,
                      w.analyses_ct, 0};
    const auto* b = reinterpret_cast<const uint8_t*>(&r);
    records.insert(records.end(), b, b + sizeof r);
  }
  old.add_section(std::move(records));
  for (size_t i = kRecords + 1; i + 1 < kSections; ++i) old.add_section(copy(i));
  const std::vector<uint8_t> old_bytes = old.bytes();

  std::string other_layout = good;
  other_layout[testkit::image_section_place(good, 0).offset] ^= 0x01;
  testkit::reseal_image_section(other_layout, 0);

  for (const std::string& bytes : {std::string(old_bytes.begin(), old_bytes.end()), other_layout}) {
    write_file(forms_image(), bytes);
    const std::string loaded = load(true);
    EXPECT_FALSE(gl_bgmul_stats.from_image);
    EXPECT_TRUE(loaded == from_lists) << testkit::first_difference(loaded, from_lists);
    EXPECT_EQ(testkit::image_u32(file_bytes(forms_image()), 36), kSections);
    const std::string again = load(true);
    EXPECT_TRUE(gl_bgmul_stats.from_image);
    EXPECT_TRUE(again == from_lists) << testkit::first_difference(again, from_lists);
  }
}

// The forms that are keys of the largest list are read from the lists'
// image's texts; the others' texts stay in the forms image.
class SharedFormsTest : public DataImageTest {
 protected:
  // The forms the fixture's lemmas make (1251).
  std::vector<std::string> fixture_forms() {
    load(false);
    std::vector<std::string> forms;
    for (long i = 0; i < bgmul_ct; ++i) forms.emplace_back(bgmul_bottom[i].form());
    return forms;
  }
  // The largest list: its own keys and the forms, but those in `lacked`,
  // and those in `upper` in capitals (a key of other bytes).
  // Those in `twice` are keys both as they are and in capitals.
  void list_forms(const std::vector<std::string>& forms, const std::set<std::string>& lacked,
                  const std::set<std::string>& upper, const std::set<std::string>& twice = {}) {
    std::vector<std::string> keys;
    for (int i = 0; i < 40000; ++i) {
      char key[32];
      std::snprintf(key, sizeof key, "дума%05d", i);
      keys.push_back(cp1251::from_utf8(key));
    }
    for (const std::string& f : forms) {
      if (!lacked.count(f)) keys.push_back(upper.count(f) ? cp1251::to_upper(f) : f);
      if (twice.count(f)) keys.push_back(cp1251::to_upper(f));
    }
    std::stable_sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
      return cp1251::icmp(a.c_str(), b.c_str()) < 0;
    });
    testkit::ListRows rows;
    for (const std::string& k : keys) rows.push_back({cp1251::to_utf8(k), std::nullopt});
    d.list("b_bulgarian", rows, {.packed = true});
  }
  // What find_word_form answers for each form, in either case, and for
  // words that are none.
  static std::string answers(const std::vector<std::string>& forms) {
    std::vector<std::string> asked = {cp1251::from_utf8("дума00001"), cp1251::from_utf8("градх"), ""};
    for (const std::string& f : forms) {
      asked.push_back(f);
      asked.push_back(cp1251::to_upper(f));
      asked.push_back(f + "a");
      asked.push_back(f.substr(0, f.size() - 1));
    }
    std::string out;
    for (const std::string& w : asked) {
      out += w + " -> ";
      if (const WordForm* r = find_word_form(w.c_str())) {
        out += std::string(r->form()) + '|' + (r->lemma() ? r->lemma() : "-") + '|' +
               (r->analyses() ? r->analyses() : "-") + '|' + std::to_string(r->analyses_ct) + ' ' +
               std::to_string(r->type()) + ' ' + std::to_string(r->suf());
      } else {
        out += "none";
      }
      out += '\n';
    }
    return out;
  }
  static constexpr size_t kPool = 2, kSlots = 5, kListMap = 9;
};

TEST_F(SharedFormsTest, FormsTheListHoldsAreReadFromItsImageAndAnswerAsBefore) {
  const std::vector<std::string> forms = fixture_forms();
  const std::string grada = cp1251::from_utf8("града"), tuk = cp1251::from_utf8("тук");
  ASSERT_NE(std::find(forms.begin(), forms.end(), grada), forms.end());
  ASSERT_NE(std::find(forms.begin(), forms.end(), tuk), forms.end());
  list_forms(forms, {grada}, {tuk});
  const std::string from_lists = load(false);
  const std::string asked = answers(forms);

  // The first start makes both images; the forms' one refers to the texts
  // of the lists' image it has just written.
  const std::string making = load(true);
  EXPECT_TRUE(gl_store_image.written);
  EXPECT_TRUE(making == from_lists) << testkit::first_difference(making, from_lists);
  // Only the forms the list lacks, or holds in other bytes, keep texts of
  // their own.
  const std::string image = file_bytes(forms_image());
  EXPECT_EQ(testkit::image_section_place(image, kPool).size, grada.size() + 1 + tuk.size() + 1 + 1);

  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    const std::string from_images = load(true);
    ASSERT_TRUE(gl_store_image.used) << gl_store_image.refused;
    ASSERT_TRUE(gl_bgmul_stats.from_image);
    EXPECT_TRUE(from_images == from_lists) << testkit::first_difference(from_images, from_lists);
    EXPECT_EQ(answers(forms), asked);
  }
  // The store emptied under the forms (a reload): the lists' image stays
  // mapped while the forms read it.
  reset_list_store();
  reset_list_texts();
  EXPECT_EQ(answers(forms), asked);
}

// Forms that share the lists' texts are found through the largest list's
// own filter and places: the image keeps no slots of theirs, and their own
// filter only the forms no key equals. Forms the list lacks, holds in
// capitals or holds twice in two capitals answer as from the lists; a list
// changed after the load leaves the forms to a search of their own.
TEST_F(SharedFormsTest, FormsAreFoundThroughTheListsOwnIndex) {
  const std::vector<std::string> forms = fixture_forms();
  // The forms as the records hold them ("вяра" is also the name "Вяра").
  const auto form_of = [&](const char* utf8) {
    const std::string w = cp1251::from_utf8(utf8);
    for (const std::string& f : forms)
      if (cp1251::icmp(f.c_str(), w.c_str()) == 0) return f;
    return std::string();
  };
  const std::string grada = form_of("града"), tuk = form_of("тук"), vyara = form_of("вяра"), selo = form_of("село");
  for (const std::string& f : {grada, tuk, vyara, selo}) ASSERT_FALSE(f.empty());
  // The first and the last form lacked too: the map's ends.
  list_forms(forms, {grada, forms.front(), forms.back()}, {tuk}, {vyara, selo});
  load(false);
  const std::string asked = answers(forms);
  load(true);
  load(true);
  ASSERT_TRUE(gl_store_image.used) << gl_store_image.refused;
  ASSERT_TRUE(gl_bgmul_stats.from_image);
  const std::string image = file_bytes(forms_image());
  EXPECT_EQ(testkit::image_section_place(image, kSlots).size, 0u);
  EXPECT_GT(testkit::image_section_place(image, kListMap).size, 0u);

  const int row = list_tables::b_row::b_bulgarian;
  const ListInfo& list = b_glob[size_t(row)];
  ASSERT_NE(word_form_holes_list_hash(), 0u);
  EXPECT_EQ(word_form_holes_list_hash(), list_keys_hash_in_image(row));
  EXPECT_EQ(answers(forms), asked);
  // The caller that asks the list first misses no form: each is the list's
  // (by its hash) or the forms' own filter's, by hash, runs and holes.
  const std::shared_ptr<const KeyFilter> list_filter = list_key_filter(list.first, list.count);
  ASSERT_NE(list_filter, nullptr);
  const KeyFilter* own = word_form_filter();
  ASSERT_NE(own, nullptr);
  for (const std::string& f : forms)
    for (const std::string& w : {f, cp1251::to_upper(f)}) {
      SCOPED_TRACE(cp1251::to_utf8(w));
      const bool listed = find_in_b(row, w.c_str()) != nullptr;
      EXPECT_TRUE(listed || own->may_hold(w.c_str()));
      if (listed) continue;
      EXPECT_TRUE(own->may_hold_runs(w.c_str(), w.size(), 0, w.size()));
      for (size_t at = 0; at < w.size(); ++at) {
        uint64_t sum = KeyFilter::hash_start();
        for (size_t i = 0; i < w.size(); ++i)
          if (i != at) sum += KeyFilter::byte_term(w[i], i);
        EXPECT_TRUE(own->may_hold_hole(KeyFilter::hole_hash(sum, w.size()), w.size()));
      }
    }
  for (const std::string& f : forms) {
    const uint64_t hash = KeyFilter::hash(f.c_str());
    prefetch_word_form(hash);
    for (int stage = 0; stage < 2; ++stage) prefetch_word_form_record(hash, stage);
    EXPECT_EQ(find_word_form(f.c_str(), hash), find_word_form(f.c_str()));
  }

  // The last pair dropped and one put in before every form: the same count
  // and place, the forms' pairs one place on. The map no longer serves,
  // every form is still found, the filter whole again.
  --b_glob[size_t(row)].count;
  ASSERT_GE(arl_insert(row, list.first[0]), 0);
  EXPECT_EQ(word_form_holes_list_hash(), 0u);
  EXPECT_EQ(answers(forms), asked);
  ASSERT_NE(word_form_filter(), nullptr);
  for (const std::string& f : forms) EXPECT_TRUE(word_form_filter()->may_hold(f.c_str()));
}

// A map whose counts, bits or apart forms do not add up is refused, and the
// forms are made from the lemmas again.
TEST_F(SharedFormsTest, ADamagedListMapIsRefused) {
  const std::vector<std::string> forms = fixture_forms();
  list_forms(forms, {cp1251::from_utf8("града")}, {});
  const std::string from_lists = load(false);
  const std::string asked = answers(forms);
  load(true);
  const std::string good = file_bytes(forms_image());
  const testkit::ImageSectionPlace m = testkit::image_section_place(good, kListMap);
  ASSERT_GT(m.size, 0u);
  uint64_t pairs = 0;
  std::memcpy(&pairs, good.data() + m.offset, 8);
  const size_t blocks = size_t((pairs + 447) / 448), lacked = m.offset + 64 + blocks * 64;
  const struct {
    const char* what;
    size_t at;  // the byte changed
    uint8_t flip;
  } cases[] = {
      {"a block's count", m.offset + 64 + 64, 1},
      {"a bit", m.offset + 64 + 8, 0x10},
      {"a bit past the last pair", m.offset + 64 + (blocks - 1) * 64 + 63, 0x80},
      {"an apart form's record", lacked + 3, 0x40},
      {"the pairs", m.offset + 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    expect_forms_refused(good, kListMap, c.at, c.flip, from_lists);
    EXPECT_EQ(answers(forms), asked);
  }
}

TEST_F(SharedFormsTest, AChangedListOrListsImageHasTheFormsMadeAgainWithTheSameAnswers) {
  const std::vector<std::string> forms = fixture_forms();
  const std::string grada = cp1251::from_utf8("града");
  const auto later = [](const fs::path& p) { fs::last_write_time(p, fs::last_write_time(p) + std::chrono::seconds(3)); };
  struct Case {
    const char* what;
    std::function<void()> change;
    bool forms_kept;  // the forms image still serves
  } cases[] = {
      {"the list lacks more forms", [&] { list_forms(forms, {grada, forms[0], forms[1]}, {}); }, false},
      {"the list gone", [&] { fs::remove(d.alt_dir() / "_b_bulgarian.d"); }, false},
      {"another list's time alone (the same texts)", [&] { later(d.alt_dir() / "_b_capit.d"); }, true},
      {"the lists' image removed", [&] { fs::remove(lists_image()); }, true},
      {"the lists' image damaged",
       [&] {
         std::string b = file_bytes(lists_image());
         b[testkit::image_section_place(b, 1).offset + 3] ^= 0x20;
         write_file(lists_image(), b);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    list_forms(forms, {grada}, {});
    const std::string asked = answers(forms), before = load(false);
    load(true);
    load(true);
    ASSERT_TRUE(gl_bgmul_stats.from_image);
    c.change();
    const std::string fresh = load(false);
    const std::string fresh_answers = answers(forms);
    EXPECT_EQ(fresh_answers, asked);  // the forms never depend on the list
    const std::string after = load(true);
    EXPECT_FALSE(gl_store_image.used);
    EXPECT_EQ(gl_bgmul_stats.from_image, c.forms_kept);
    EXPECT_TRUE(after == fresh) << testkit::first_difference(after, fresh);
    EXPECT_EQ(answers(forms), asked);
    const std::string again = load(true);
    EXPECT_TRUE(gl_store_image.used);
    EXPECT_TRUE(gl_bgmul_stats.from_image);
    EXPECT_TRUE(again == fresh) << testkit::first_difference(again, fresh);
    EXPECT_EQ(answers(forms), asked);
  }
}

TEST_F(DataImageTest, ALinkOrAFifoIsNeitherReadNorWrittenThrough) {
  const std::string from_lists = load(false);
  load(true);
  // A good image behind a link.
  const fs::path elsewhere = d.start_dir() / "elsewhere.img";
  fs::rename(lists_image(), elsewhere);
  const std::string kept = file_bytes(elsewhere);
  fs::create_symlink(elsewhere, lists_image());
  fs::remove(forms_image());
  ASSERT_EQ(::mkfifo(forms_image().c_str(), 0600), 0) << std::strerror(errno);
  const std::string loaded = load(true);
  EXPECT_FALSE(gl_store_image.used);
  EXPECT_FALSE(gl_store_image.written);
  EXPECT_FALSE(gl_bgmul_stats.from_image);
  EXPECT_TRUE(loaded == from_lists) << testkit::first_difference(loaded, from_lists);
  EXPECT_TRUE(fs::is_symlink(lists_image()));
  EXPECT_EQ(file_bytes(elsewhere), kept);
  EXPECT_TRUE(fs::is_fifo(forms_image()));
}

// A folder copied with hard links shares its images: the copy's new image
// is a file of its own, and the image other processes map stays as it was.
TEST_F(DataImageTest, AnImageOfSeveralLinksIsReplacedNotWrittenInPlace) {
  load(true);
  const fs::path shared = d.start_dir() / "shared.img";
  fs::create_hard_link(lists_image(), shared);
  const std::string kept = file_bytes(shared);
  d.list("b_capit", {{"Абв", "где"}, {"Клм", "нпр"}}, {.packed = true});
  const std::string loaded = load(true);
  EXPECT_FALSE(gl_store_image.used);
  EXPECT_TRUE(gl_store_image.written);
  EXPECT_EQ(file_bytes(shared), kept);
  EXPECT_EQ(fs::hard_link_count(lists_image()), 1u);
  EXPECT_EQ(fs::hard_link_count(shared), 1u);
  const std::string fresh = load(false);
  EXPECT_TRUE(loaded == fresh) << testkit::first_difference(loaded, fresh);
  load(true);
  EXPECT_TRUE(gl_store_image.used);
}

TEST_F(DataImageTest, AFolderThatCannotBeWrittenKeepsItsImageInTheCache) {
  testkit::TempDir cache;
  const char* before = std::getenv("XDG_CACHE_HOME");
  const std::string kept = before ? before : "";
  ::setenv("XDG_CACHE_HOME", cache.path().c_str(), 1);
  const std::string from_lists = load(false);
  // The lists' image is refused by the folder as a folder the user may not
  // write refuses it.
  platform::set_save_fault(platform::SaveFault{.step = platform::SaveStep::create, .error = EACCES});
  load(true);
  EXPECT_FALSE(fs::exists(lists_image()));
  const fs::path cached = data_image_in_cache(d.alt_dir(), kListsImageName);
  EXPECT_TRUE(gl_store_image.written);
  EXPECT_EQ(gl_store_image.path, cached);
  EXPECT_TRUE(fs::exists(cached));
  EXPECT_NE(stderr_text.find("cannot be written"), std::string::npos) << stderr_text;
  EXPECT_NE(stderr_text.find(cached.string()), std::string::npos) << stderr_text;
  // The next start reads it there.
  const std::string loaded = load(true);
  EXPECT_TRUE(gl_store_image.used);
  EXPECT_EQ(gl_store_image.path, cached);
  EXPECT_TRUE(loaded == from_lists) << testkit::first_difference(loaded, from_lists);
  if (before) ::setenv("XDG_CACHE_HOME", kept.c_str(), 1);
  else ::unsetenv("XDG_CACHE_HOME");
}

TEST_F(DataImageTest, ALoadThatShowedABoxMakesNoImage) {
  // A packed list whose length trailer is wrong: its box must show at every start.
  d.raw("alt/_b_capit.d", testkit::DataBuilder::packed_file(cp1251::from_utf8("Абв где\r\n")) + "9");
  load(true);
  EXPECT_FALSE(platform::default_message_box_host().calls.empty());
  EXPECT_FALSE(fs::exists(lists_image()));
  EXPECT_FALSE(gl_store_image.written);
}

// An image must name the lists it was made from: one naming none would
// never be found stale, so it is refused. One that names its list is read
// while the list stays as it was.
TEST(DataImageSources, AnImageNamingNoListIsRefused) {
  testkit::TempDir dir;
  const fs::path list = dir.write("a.txt", "word\r\n");
  for (bool with_source : {false, true}) {
    SCOPED_TRACE(with_source);
    DataImageWriter writer(0x31313131, 77);
    if (with_source) writer.add_source(stamp_image_source(list.string()));
    writer.add_section({1, 2, 3, 4, 5, 6, 7, 8});
    const fs::path path = dir.path() / "x.wbimage";
    std::string why;
    ASSERT_TRUE(writer.save(path, why)) << why;
    DataImage image;
    EXPECT_EQ(image.open(path, 0x31313131, 77, false, why), with_source) << why;
    if (!with_source) {
      EXPECT_EQ(why, "names no list it was made from");
    }
  }
}

// The image of bytes `b` (kind 0x31313131, key 77) reads every section
// back as `made`.
void expect_sections_as_made(const std::vector<uint8_t>& b, const std::vector<std::vector<uint8_t>>& made) {
  DataImage image;
  std::string why;
  ASSERT_TRUE(image.open_bytes(b, 0x31313131, 77, why)) << why;
  ASSERT_EQ(image.section_count(), made.size());
  for (size_t i = 0; i < made.size(); ++i) {
    const std::span<const uint8_t> got = image.section(i);
    EXPECT_EQ(std::vector<uint8_t>(got.begin(), got.end()), made[i]) << i;
  }
}

// A section may start at a run of the file, after zeros: the table says
// where, and the image reads every section back as written. A section's
// bytes are replaced only by as many.
TEST(DataImageSources, ASectionAtARunOfTheFileIsReadWhereTheTableSays) {
  testkit::TempDir dir;
  const fs::path list = dir.write("a.txt", "word\r\n");
  constexpr uint64_t kRun = 4096;
  DataImageWriter writer(0x31313131, 77);
  writer.add_source(stamp_image_source(list.string()));
  const std::vector<std::vector<uint8_t>> made = {
      std::vector<uint8_t>(100, 1), std::vector<uint8_t>(300, 2), std::vector<uint8_t>(5000, 3), {4}};
  writer.add_section(made[0]);
  writer.add_section(std::vector<uint8_t>(300, 0));
  const uint64_t natural = writer.offset_of(2, made.size());
  writer.add_section(made[2], kRun);
  writer.add_section(made[3], kRun);
  EXPECT_TRUE(writer.set_section(1, made[1]));
  EXPECT_FALSE(writer.set_section(0, std::vector<uint8_t>(99, 9)));  // another size: not taken
  EXPECT_FALSE(writer.set_section(4, made[3]));  // no such section
  const std::vector<uint8_t> b = writer.bytes();
  const std::string bytes(b.begin(), b.end());
  const uint64_t third = testkit::image_section_place(bytes, 2).offset;
  const uint64_t fourth = testkit::image_section_place(bytes, 3).offset;
  EXPECT_EQ(third, (natural / kRun + 1) * kRun);
  EXPECT_EQ(fourth, third + 2 * kRun);
  for (size_t i = 0; i < made.size(); ++i) EXPECT_EQ(testkit::image_section_place(bytes, i).offset, writer.offset_of(i, made.size())) << i;
  ASSERT_NO_FATAL_FAILURE(expect_sections_as_made(b, made));
}

// The sections may lie in the file in another order than their numbers:
// the order given, those it leaves out after it by number, a run set late
// kept. The table keeps the numbers, offset_of says where each starts
// (also while sections are still being added), and each reads back as
// written.
TEST(DataImageSources, SectionsLieInTheFileOrderGiven) {
  testkit::TempDir dir;
  const fs::path list = dir.write("a.txt", "word\r\n");
  constexpr uint64_t kRun = 4096;
  const std::vector<std::vector<uint8_t>> made = {std::vector<uint8_t>(100, 1), std::vector<uint8_t>(300, 2),
                                                  std::vector<uint8_t>(5000, 3), std::vector<uint8_t>(70, 4),
                                                  std::vector<uint8_t>(10, 5)};
  DataImageWriter writer(0x31313131, 77);
  writer.add_source(stamp_image_source(list.string()));
  writer.set_file_order({3, 2, 0, 9, 3});  // 9: none such; 3 again: once
  writer.add_section(made[0]);
  writer.add_section(made[1]);
  const uint64_t first = writer.offset_of(3, made.size());
  writer.add_section(made[2]);
  EXPECT_EQ(writer.offset_of(2, made.size()), first) << "section 3 not added yet takes no room";
  writer.add_section(made[3]);
  writer.add_section(made[4]);
  writer.set_run(0, kRun);
  const std::vector<uint8_t> b = writer.bytes();
  const std::string bytes(b.begin(), b.end());
  std::vector<uint64_t> at;
  for (size_t i = 0; i < made.size(); ++i) {
    at.push_back(testkit::image_section_place(bytes, i).offset);
    EXPECT_EQ(at[i], writer.offset_of(i, made.size())) << i;
  }
  EXPECT_EQ(at[3], first);
  EXPECT_LT(at[3], at[2]);
  EXPECT_EQ(at[0] % kRun, 0u);
  EXPECT_GT(at[0], at[2] + made[2].size());
  EXPECT_GT(at[1], at[0]);
  EXPECT_GT(at[4], at[1]);
  EXPECT_EQ(b.size(), (at[4] + made[4].size() + 63) / 64 * 64);
  ASSERT_NO_FATAL_FAILURE(expect_sections_as_made(b, made));
}

}  // namespace
}  // namespace wb
