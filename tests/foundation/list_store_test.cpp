/*
 * Checks how word lists and sentence sets are read from files into two shared arrays, arl for
 * pairs and arl3 for sentences, in which a list owns one slice with optional spare room behind its
 * entries. Most tests put files and settings into a temporary data folder, load the store in one
 * mode (0 reads plain files, 1 packed ones) and then inspect the slices, the look-ups, the message
 * boxes or the image file. Store, settings, edition flags and recorded boxes are process-wide, so
 * a test that loads more than once has to reset them between loads, and edition flags must be set
 * after that reset and before the load. The remaining tests drive the writers, the look-ups and
 * the comparison functions directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/list_compare.h"
#include "foundation/list_reader.h"
#include "foundation/list_store_image.h"
#include "foundation/list_store_load.h"
#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "platform/clock.h"
#include "platform/file_replace.h"
#include "tests/kit/fatal.h"
#include "text/cp1251.h"
#include "platform/message_box.h"
#include "base/live_settings.h"
#include "base/window_switches.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/image_bytes.h"
#include "tests/kit/store_fixture.h"

namespace wb {
namespace {

using namespace list_tables;
using testkit::DataBuilder;
using testkit::ListFileOptions;
using testkit::ListRows;
using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

// Turns code page 1251 bytes into UTF-8 for comparison and messages. A null pointer comes out as
// an empty string, so a test that must tell null from empty has to check the pointer itself.
std::string u8(const char* s) { return cp1251::to_utf8(s ? s : ""); }

// ---- Row tables ---------------------------------------------------------------

// Every translation set against the table of the sets (translation_sets.inc).
TEST(ListTables, TranslationSetRowsFollowTheirGroups) {
  // One expected row as the included table lists it. The rows are matched by position, so their
  // order counts as much as their contents.
  struct Listed {
    const char* name;
    const char* label;
    int group;
    int sense;
  };
  static constexpr Listed kListed[] = {
#include "tests/foundation/translation_sets.inc"
  };
  // A row added to only one of the two tables stops the build here, which also keeps the loop
  // below inside kListed.
  static_assert(std::size(kListed) == size_t(kCCount));
  for (int row = 0; row < kCCount; ++row) {
    const Listed& c = kListed[row];
    SCOPED_TRACE(std::to_string(row) + " " + c.name);
    EXPECT_EQ(kCRows[row].name.view(), c.name);
    EXPECT_EQ(kCRows[row].label.view(), c.label);
    EXPECT_EQ(kCRows[row].group, c.group);
    EXPECT_EQ(kCRows[row].sense, c.sense);
  }
  // The set drops duplicates, so a size below kCCount means that two rows share a name.
  std::set<std::string_view> names;
  for (const CRow& r : kCRows) names.insert(r.name.view());
  EXPECT_EQ(names.size(), size_t(kCCount));
}

// The rows are read straight after a reset with no list loaded, so names, labels and sort flags
// must be there without any file.
TEST(ListTables, DescriptorRowsCarryTheirNames) {
  reset_list_store();
  EXPECT_STREQ(b_glob[0].name, "b_capit");
  EXPECT_STREQ(b_glob[77].name, "b_bulgarian_english");
  EXPECT_STREQ(b_glob[112].name, "b_bg_corpus_phrases");
  // Rows 26 and 76 are exempt from the sort check, while row 75 stands for the ordinary case. Row
  // 76 keeps the order of its file, which a sort check would object to.
  EXPECT_EQ(b_glob[26].sort_check, 0);
  EXPECT_EQ(b_glob[76].sort_check, 0);
  EXPECT_EQ(b_glob[75].sort_check, 1);
  EXPECT_STREQ(m_glob[5].marker, "\xAE");
  EXPECT_STREQ(m_glob[13].category, "multi");
  EXPECT_EQ(m_glob[26].sort_check, 0);
  EXPECT_STREQ(cs_glob[0].name, "cs_11");
  EXPECT_STREQ(cs_glob[0].label, "s11");
  EXPECT_STREQ(cs_globC[9].name, "cs,_21");
  EXPECT_STREQ(csq_globC[21].label, ",q34");
  EXPECT_STREQ(csc_cust_glob[21].name, "csc_cust34");
  EXPECT_STREQ(csc_cust_glob[21].label, "+c34");
  EXPECT_STREQ(cs_glob_bulk[0].name, "csb_11_(9_end).1");
  EXPECT_STREQ(cs_glob_bulk[0].label, "");
  EXPECT_STREQ(cs_glob_bulk[8].label, "b9");
}

// ---- Loading ------------------------------------------------------------------

class ListStoreTest : public ::testing::Test {
 protected:
  // The two capacities go only into the builder here. A test can still replace either one before
  // it loads.
  void SetUp() override {
    clean();
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "300000");
    d.setting("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", "40000");
  }
  void TearDown() override { clean(); }
  // Puts the process-wide state back, before a test as well as after it, so that neither an
  // earlier test nor an earlier loop pass leaks in. It is static and cannot reach the builder:
  // files and settings given to d outlive a call.
  static void clean() {
    set_data_images(false);
    reset_list_store();
    reset_settings();
    reset_list_texts();
    gl_ENGLISH_VERSION = 0;
    gl_LITE_VERSION = 0;
    gl_ct_max_added_to_c = 100;
    platform::default_message_box_host().clear();
  }
  // Writes the builder's settings file and reads it into the program. Tests that call load_store
  // themselves need this first, because load_store is handed only the data folder.
  void settings() {
    d.write_settings();
    init_settings(d.start_dir());
  }
  // The store loaded as a start loads it, the data images on (off again
  // after the test), its notices kept off the output.
  void load_with_images() {
    set_data_images(true);
    // Repeated calls imitate repeated starts: the store is emptied, but the settings and the data
    // folder stay, so a second call can meet the image the first one wrote.
    reset_list_store();
    StoreStartup s;
    s.data_folder = d.alt_dir();
    CaptureStderr();
    load_store(s);
    GetCapturedStderr();
  }
  // The largest list of two pairs, loaded at the start.
  void two_pair_bulgarian_list() {
    // The list loads only when its key is on; the file alone would leave the row empty.
    d.list("b_bulgarian", {{"а", "1"}, {"б", "2"}}, {.packed = true});
    d.setting("LOAD_B_BULGARIAN", "1");
    settings();
  }
  // The store loaded with images, its largest list's pairs as "key=value " each.
  std::string load_bulgarian_pairs() {
    // Two pairs come out as "а=1 б=2 ", with a space after the last one too. A pair without a
    // value would show as "key= ".
    load_with_images();
    std::string out;
    for (long i = 0; i < b_glob[b_row::b_bulgarian].count; ++i)
      out += u8(b_glob[b_row::b_bulgarian].first[i].key) + '=' + u8(b_glob[b_row::b_bulgarian].first[i].value) + ' ';
    return out;
  }
  // Death tests pass capture = false (only one capturer may exist).
  void load(int packed, bool capture = true) { testkit::load_store_from(d, packed, capture); }
  // One pair "w<row>" in every general list and every English list.
  void write_every_list(bool packed) {
    // The word carries its row number, so a look-up that lands in a neighbour's slice fails
    // instead of finding the same text. The English lists get "m" and their row, which keeps them
    // apart from the general ones.
    for (int i = 0; i < kBCount; ++i)
      d.list(kBRows[i].name, {{"w" + std::to_string(i), std::nullopt}}, {.packed = packed});
    for (int i = 0; i < kMCount; ++i)
      d.list(kMRows[i].name, {{"m" + std::to_string(i), std::nullopt}}, {.packed = packed});
  }
  std::set<int> loaded_b() const {
    std::set<int> s;
    // Counts a row as loaded when it holds a pair, which is meaningful only if each list file was
    // given one.
    for (int i = 0; i < kBCount; ++i)
      if (b_glob[i].count > 0) s.insert(i);
    return s;
  }

  DataBuilder d;
};

TEST_F(ListStoreTest, GeneralListsLoadByEditionAndKeys) {
  // When only is filled it decides the expected rows and missing is ignored; otherwise the
  // expectation is every row except those in missing.
  struct Case {
    const char* title;
    std::vector<std::pair<const char*, const char*>> keys;
    bool english;
    std::set<int> missing;  // rows without pairs
    std::set<int> only;     // when not empty: exactly these rows load
  };
  // Row 7 stays empty in the three cases of the ordinary edition, whatever the keys say. Comparing
  // the first case with the third shows the keys at work: corpus, Bulgarian and audio 0 together
  // bring in rows 3, 11, 80, 84 and 85. In the English edition the keys add nothing and three rows
  // remain.
  const Case cases[] = {
      {"all keys off",
       {{"LOAD_B_CORPUS", "0"}, {"LOAD_B_BULGARIAN", "0"}},
       false,
       {3, 7, 11, 76, 77, 80, 81, 82, 84, 85, 88, 89, 90, 91},
       {}},
      {"all keys on",
       {{"LOAD_B_CORPUS", "1"}, {"LOAD_B_BULGARIAN", "1"}, {"LOAD_B_BULGARIAN_ENGLISH", "1"},
        {"LOAD_ENGLISH_RTF", "1"}, {"LOAD_BULGARIAN_RTF", "1"}, {"LOAD_ENGLISH_AUDIO0", "1"},
        {"LOAD_ENGLISH_AUDIO1", "1"}, {"LOAD_ENGLISH_AUDIO2", "1"}, {"LOAD_AUDIO8", "1"}},
       false,
       {7},
       {}},
      {"audio 0 only",
       {{"LOAD_B_CORPUS", "1"}, {"LOAD_B_BULGARIAN", "1"}, {"LOAD_ENGLISH_AUDIO0", "1"}},
       false,
       {7, 76, 77, 81, 82, 88, 89, 90, 91},
       {}},
      {"English edition, all keys on",
       {{"LOAD_B_CORPUS", "1"}, {"LOAD_B_BULGARIAN", "1"}, {"LOAD_B_BULGARIAN_ENGLISH", "1"},
        {"LOAD_AUDIO8", "1"}},
       true,
       {},
       {13, 100, 102}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    clean();
    // The keys are first set to 0 because the builder keeps the values of the previous case, which
    // clean() does not touch.
    for (const char* key : {"LOAD_B_CORPUS", "LOAD_B_BULGARIAN", "LOAD_B_BULGARIAN_ENGLISH",
                            "LOAD_ENGLISH_RTF", "LOAD_BULGARIAN_RTF", "LOAD_ENGLISH_AUDIO0",
                            "LOAD_ENGLISH_AUDIO1", "LOAD_ENGLISH_AUDIO2", "LOAD_AUDIO8"})
      d.setting(key, "0");
    for (auto& [k, v] : c.keys) d.setting(k, v);
    write_every_list(false);
    // This has to follow clean(), which sets the flag back to 0, and precede the load, which
    // chooses the lists by it.
    gl_ENGLISH_VERSION = c.english;
    load(0);
    std::set<int> expected;
    if (!c.only.empty()) {
      expected = c.only;
    } else {
      for (int i = 0; i < kBCount; ++i)
        if (!c.missing.count(i)) expected.insert(i);
    }
    EXPECT_EQ(loaded_b(), expected);
    for (int i : expected) {
      // Row 77 is filled with a sorted copy of row 76, so it holds "w76" and a search for "W77"
      // would fail. The capital W in the look-up also shows that case is ignored.
      if (i == 77) continue;
      ASSERT_NE(find_in_b(i, ("W" + std::to_string(i)).c_str()), nullptr) << i;
    }
  }
}

TEST_F(ListStoreTest, EnglishEditionLoadsNoSetsAndOnlyTheFirstEnglishLists) {
  write_every_list(false);
  // The translation and sentence files exist, so the zero counts below show that the edition skips
  // them and not merely that nothing was there to read.
  d.list("c_c11", {{"go", "ходя"}}, {.folder = "c"});
  d.list_text("cs_11", "Go. Върви.\r\n", {.folder = "c"});
  for (bool wl2 : {false, true}) {
    SCOPED_TRACE(wl2);
    clean();
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "300000");
    d.setting("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", "40000");
    d.setting("LOAD_WL_ENGLISH2", wl2 ? "1" : "0");
    gl_ENGLISH_VERSION = 1;
    load(0);
    for (int i = 0; i < kMCount; ++i) {
      // Rows 0 to 24 load, with row 2 depending on its own key: 24 lists without LOAD_WL_ENGLISH2
      // and 25 with it. Later rows stay empty although their files were written.
      bool expect = i < 25 && (i != 2 || wl2);
      EXPECT_EQ(m_glob[i].count, expect ? 1 : 0) << i;
    }
    for (const TranslationSetInfo& r : c_glob) EXPECT_EQ(r.count, 0);
    EXPECT_EQ(cs_glob[0].count, 0);
    EXPECT_EQ(arl3_nd, 0);
  }
}

TEST_F(ListStoreTest, SlicesFollowEachOtherWithTheirSpareRoom) {
  write_every_list(true);
  d.list("c_c11", {{"go", "ходя"}, {"be", "съм"}}, {.packed = true, .folder = "__c"});
  for (bool lite : {false, true}) {
    SCOPED_TRACE(lite);
    clean();
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "300000");
    d.setting("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", "40000");
    gl_LITE_VERSION = lite;
    load(1);
    // The lite edition shrinks only the large spare rooms, of rows 15, 44 and 46. The rooms of
    // 5,000 are the same in both editions.
    const long big = lite ? 1000 : 50000;
    const std::pair<int, long> spare[] = {{13, 5000},  {14, 5000},  {15, big},   {44, big},
                                          {46, big},   {107, 5000}, {108, 5000}, {109, 5000},
                                          {110, 5000}, {111, 5000}, {0, 0},      {12, 0},
                                          {16, 0},     {45, 0},     {112, 0}};
    for (auto [row, room] : spare) EXPECT_EQ(b_glob[row].room - b_glob[row].count, room) << row;
    // Every slice starts where the one loaded before it ends, spare included.
    std::vector<std::pair<WordPair*, long>> slices;
    // The three tables are joined in the order in which they lie in arl: general lists,
    // translation sets, English lists. A row that was not loaded is kept in the chain, because it
    // still has a start and a room, possibly 0.
    for (const ListInfo& r : b_glob) slices.push_back({r.first, r.room});
    for (const TranslationSetInfo& r : c_glob) slices.push_back({r.first, r.room});
    for (const EnglishListInfo& r : m_glob) slices.push_back({r.first, r.room});
    // The first slice at the front of arl, each slice touching the next and the last one ending at
    // arl_nd together rule out both gaps and overlaps.
    EXPECT_EQ(slices.front().first, arl.data());
    for (size_t i = 0; i + 1 < slices.size(); ++i)
      ASSERT_EQ(slices[i].first + slices[i].second, slices[i + 1].first) << i;
    EXPECT_EQ(slices.back().first + slices.back().second, arl.data() + arl_nd);
    EXPECT_EQ(c_glob[0].count, 2);
    // Two pairs from the file plus 20 spare slots make 22. The next set has no file and still gets
    // its 20.
    EXPECT_EQ(c_glob[0].room, 2 + 20);
    EXPECT_EQ(c_glob[1].room, 20);
    EXPECT_EQ(m_glob[0].room, 1 + 20);
    EXPECT_EQ(gl_fg_c_folder_missing, 0);
  }
}

TEST_F(ListStoreTest, UserListsAreAlwaysReadPlain) {
  // Each name gets a plain and a packed file with different words, so the word found tells which
  // file was read. Row 12 is the counterexample: an ordinary list, which mode 1 takes from the
  // packed file.
  for (int row : {13, 44, 46, 12}) {
    std::string name = kBRows[row].name;
    d.list(name, {{"plain", std::nullopt}});
    d.list(name, {{"packed", std::nullopt}}, {.packed = true});
  }
  load(1);
  for (int row : {13, 44, 46}) {
    EXPECT_NE(find_in_b(row, "plain"), nullptr) << row;
    EXPECT_EQ(find_in_b(row, "packed"), nullptr) << row;
  }
  EXPECT_NE(find_in_b(12, "packed"), nullptr);
  EXPECT_EQ(find_in_b(12, "plain"), nullptr);
}

TEST_F(ListStoreTest, List77IsTheSortedCopyOfList76) {
  // The rows cover the points of the order at once: a key that differs only in case, a key that
  // occurs twice with its values reversed, and a pair without a value.
  const ListRows unsorted = {{"бор", "2"}, {"Ам", "z"}, {"бор", "1"}, {"ам", std::nullopt}, {"як", "x"}};
  d.list("b_bulgarian_english_unsorted", unsorted);
  d.list("b_english_bulgarian", {{"next", std::nullopt}});
  d.setting("LOAD_B_BULGARIAN_ENGLISH", "1");
  load(0);
  const ListInfo& from = b_glob[76];
  const ListInfo& to = b_glob[77];
  ASSERT_EQ(from.count, 5);
  ASSERT_EQ(to.count, 5);
  // 76 keeps the file order (no sort check).
  EXPECT_EQ(u8(from.first[0].key), "бор");
  EXPECT_EQ(u8(from.first[1].key), "Ам");
  // 77: by key without regard to case, then value; no value first.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"ам", "-"}, {"Ам", "z"}, {"бор", "1"}, {"бор", "2"}, {"як", "x"}};
  for (long i = 0; i < to.count; ++i) {
    EXPECT_EQ(u8(to.first[i].key), expected[size_t(i)].first) << i;
    // A missing value is shown as "-", since u8 would make it look like an empty one.
    EXPECT_EQ(to.first[i].value ? u8(to.first[i].value) : "-", expected[size_t(i)].second) << i;
  }
  // The copy lies directly behind its source and neither has spare room, so the five pairs take
  // ten slots of the store.
  EXPECT_EQ(to.first, from.first + from.count);
  EXPECT_EQ(b_glob[78].first, to.first + to.count);
  EXPECT_NE(find_in_b(77, "ЯК"_cp.data()), nullptr);
}

TEST_F(ListStoreTest, WithoutTheKeyLists76And77AreEmptyAtTheNextFreeSlot) {
  d.list("b_bulgarian_english_unsorted", {{"бор", "2"}});
  d.list("b_bulgarian_M", {{"м", std::nullopt}});
  load(0);
  EXPECT_EQ(b_glob[76].count, 0);
  EXPECT_EQ(b_glob[77].count, 0);
  // Row 75 holds one pair and no spare room, so the next free slot is one past its start. Both
  // empty rows point there, which keeps the chain of slices unbroken.
  EXPECT_EQ(b_glob[76].first, b_glob[75].first + 1);
  EXPECT_EQ(b_glob[77].first, b_glob[75].first + 1);
  EXPECT_EQ(find_in_b(77, "бор"_cp.data()), nullptr);
}

TEST_F(ListStoreTest, SetFoldersAndTheirSpareRoom) {
  // set_spare applies to each translation set and each sentence set, m_spare to each English list.
  struct Case {
    const char* title;
    int packed;
    const char* folder;  // where the files are
    long set_spare;
    long m_spare;
    uint8_t missing;
  };
  const Case cases[] = {
      {"ordinary mode reads __c", 1, "__c", 20, 20, 0},
      {"maintainer mode reads c", 0, "c", 100, 500, 0},
      {"missing folder: the data folder, one spare slot", 1, "", 1, 20, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    clean();
    // A builder of its own gives each case a separate data folder. With the shared one, a set
    // folder made for an earlier case would still exist and the missing folder could not be
    // tested.
    DataBuilder b;
    b.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "300000");
    b.setting("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", "40000");
    ListFileOptions o{.packed = c.packed == 1, .folder = c.folder};
    b.list("c_c11", {{"go", "ходя"}}, o);
    b.list("hard3", {{"a", "б"}, {"b", "в"}}, o);
    b.list_text("csb_11_(9_end).1", "A_cat. Котка.\r\n", o);
    b.list_text("cs_11", "Go_home. Иди си.\r\nAt_once. Веднага.\r\n", o);
    b.list_text("csc_cust34", "Well, Добре,\r\n", o);
    // This file goes into the data folder itself, not into the set folder, so the English list
    // keeps its ordinary spare room even when the set folder is missing.
    b.list("wl_english", {{"the", "1"}}, {.packed = c.packed == 1});
    b.write_settings();
    init_settings(b.start_dir());
    // Allocates and fills in two direct calls instead of going through load_store. The store must
    // have its size before the lists are read into it.
    allocate_list_store(300000, 40000);
    fill_arl_arrays(c.packed, b.alt_dir());
    EXPECT_EQ(gl_fg_c_folder_missing, c.missing);
    EXPECT_EQ(c_glob[0].count, 1);
    EXPECT_EQ(c_glob[634].count, 2);
    EXPECT_EQ(c_glob[0].room, 1 + c.set_spare);
    EXPECT_EQ(c_glob[1].first, c_glob[0].first + 1 + c.set_spare);
    EXPECT_EQ(cs_glob_bulk[0].count, 1);
    EXPECT_EQ(cs_glob_bulk[0].first, arl3.data());
    EXPECT_EQ(cs_glob[0].count, 2);
    EXPECT_EQ(cs_glob[0].room, 2 + c.set_spare);
    // The nine bulk sets lie in front, each with its spare room, and the first of them holds one
    // sentence. With 20 spare slots this set starts at 9 * 20 + 1 = 181.
    EXPECT_EQ(cs_glob[0].first, arl3.data() + 9 * c.set_spare + 1);
    EXPECT_EQ(csc_cust_glob[21].count, 1);
    EXPECT_EQ(csc_cust_glob[21].first[0].en_mark, ',');
    // There are 273 sentence sets with spare room and four sentences in the files, 1 + 2 + 1. That
    // gives 5464 slots with 20 spare each, 27304 with 100 and 277 with 1.
    EXPECT_EQ(arl3_nd, 273 * c.set_spare + 4);
    EXPECT_EQ(m_glob[0].count, 1);
    EXPECT_EQ(m_glob[0].room, 1 + c.m_spare);
    ASSERT_NE(find_sentence(cs_glob[0], "at_once"), nullptr);
    // The stored Bulgarian text has lost its closing full stop, and the English key is found with
    // its underscore whatever its case.
    EXPECT_EQ(u8(find_sentence(cs_glob[0], "AT_ONCE")->bg), "Веднага");
    EXPECT_NE(find_in_c(0, "GO"), nullptr);
    EXPECT_NE(find_in_m(0, "The"), nullptr);
  }
}

// ---- Capacity ------------------------------------------------------------------

// The box of a store its lists outgrew: the setting, the first list that
// did not fit, the slots the lists need and the value to put.
std::string shortage_box(const std::string& key, long capacity, const std::string& list, long needed) {
  // Rounds up to a full thousand: 4001 becomes 5000, while 4000 stays 4000.
  const long put = (needed + 999) / 1000 * 1000;
  return "The option \"" + key + "\" (" + std::to_string(capacity) + ") is not big enough: the list " + list +
         " did not fit. The lists need " + std::to_string(needed) + " slots. Put \"" + key + " " +
         std::to_string(put) + "\" in settings.txt of the start folder. This run goes on with the room the "
         "lists need.";
}

std::vector<std::string> box_texts() {
  std::vector<std::string> out;
  for (const auto& call : platform::default_message_box_host().calls) {
    // The caption is checked here for each recorded box, so the tests that use this helper need to
    // compare only the texts.
    EXPECT_EQ(call.caption, u"Oops!");
    out.push_back(cp1251::utf16_to_utf8(call.text));
  }
  return out;
}

TEST_F(ListStoreTest, TheExactNumberOfSlotsNeededIsStillTooSmall) {
  d.list("b_capit", {{"a", std::nullopt}, {"b", std::nullopt}, {"c", std::nullopt}});
  d.list("b_bulgarian_custom", {{"д", std::nullopt}});
  // The first load only measures how many slots the lists take in this mode; the capacities tried
  // below are derived from that number.
  load(0);
  const long needed = arl_nd;  // pairs and spare rooms
  clean();
  // One slot more than the lists take is the smallest capacity that raises no box. A store that is
  // filled to its last slot counts as too small.
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", std::to_string(needed + 1));
  load(0);
  EXPECT_EQ(arl_nd, needed);
  EXPECT_THAT(box_texts(), ::testing::IsEmpty());
  clean();
  // One slot less: the last list that takes room (the English list "b" and
  // its spare room) reaches the capacity. Everything is loaded all the same.
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", std::to_string(needed));
  load(0);
  EXPECT_EQ(arl_nd, needed);
  // Even when the capacity was too small, the array ends up with at least one slot beyond the used
  // ones.
  EXPECT_GT(long(arl.size()), arl_nd);
  // The box asks for needed + 1, the same number that passed without a box above.
  EXPECT_THAT(box_texts(),
              ::testing::ElementsAre(shortage_box("MAX_TOKENS_IN_ALL_DICTIONARIES", needed, "b.txt", needed + 1)));
  EXPECT_NE(find_in_b(0, "c"), nullptr);
  EXPECT_EQ(m_glob[28].room, kSpareMMaintainer);
}

// A list beyond the store's room: the store grows, the lists read before
// and after it stay whole and searchable, and the box names the list.
TEST_F(ListStoreTest, AListLargerThanTheStoreGrowsItAndIsNamed) {
  write_every_list(false);
  ListRows rows;
  // Starting at 100 keeps the numbers at three digits, so the keys k100 to k149 are already in
  // sorted order.
  for (int i = 0; i < 50; ++i) rows.push_back({"k" + std::to_string(100 + i), std::nullopt});
  d.list("b_easy", rows);
  // Row 0 takes one slot, so the 50 pairs of row 1 end at slot 51 and are the first to cross the
  // 40.
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "40");
  load(0);
  EXPECT_EQ(b_glob[1].count, 50);
  EXPECT_NE(find_in_b(1, "k149"), nullptr);
  EXPECT_NE(find_in_b(0, "w0"), nullptr);
  for (int i = 2; i < kBCount; ++i) {
    if (b_glob[i].count > 0) {
      EXPECT_NE(find_in_b(i, ("w" + std::to_string(i)).c_str()), nullptr) << i;
    }
  }
  EXPECT_NE(find_in_m(24, "m24"), nullptr);
  const std::vector<std::string> boxes = box_texts();
  // Later lists lie beyond the 40 slots as well, yet only the first one that did not fit is
  // reported, in a single box.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], shortage_box("MAX_TOKENS_IN_ALL_DICTIONARIES", 40, "b_easy.txt", arl_nd + 1));
  // The spare room is there for the writers.
  EXPECT_GE(arl_append(b_row::b_bulgarian_custom, WordPair{"нова", nullptr}), 0);
}

TEST_F(ListStoreTest, SpareRoomBeyondTheStoreIsGrownAndNamed) {
  // b_bulgarian_custom always keeps 5,000 spare slots.
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "4000");
  load(0);
  // No file exists for this list, so its whole room is spare. Those slots alone exceed the 4,000,
  // without a single pair in the store.
  EXPECT_EQ(b_glob[b_row::b_bulgarian_custom].room, kSpareSmall);
  // The number of slots in the box covers the whole store, not only the list that is named.
  EXPECT_THAT(box_texts(), ::testing::ElementsAre(shortage_box("MAX_TOKENS_IN_ALL_DICTIONARIES", 4000,
                                                               "b_bulgarian_custom.txt", arl_nd + 1)));
}

TEST_F(ListStoreTest, TheSortedCopyCountsAgainstTheStore) {
  ListRows rows;
  for (int i = 0; i < 30; ++i) rows.push_back({"k" + std::to_string(100 + i), std::nullopt});
  d.list("b_bulgarian_english_unsorted", rows);
  d.setting("LOAD_B_BULGARIAN_ENGLISH", "1");
  // The first five terms are the spare rooms of rows 13, 14, 15, 44 and 46, together 160,000. Of
  // the 45 slots left, the 30 unsorted pairs use 30, and their sorted copy would need 60 in total.
  // So the copy is the one that does not fit, and the box must name it and not its source.
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", std::to_string(5000 + 5000 + 50000 + 50000 + 50000 + 45));
  load(0);
  EXPECT_EQ(b_glob[b_row::b_bulgarian_english].count, 30);
  EXPECT_NE(find_in_b(b_row::b_bulgarian_english, "k129"), nullptr);
  const std::vector<std::string> boxes = box_texts();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_THAT(boxes[0], ::testing::HasSubstr("the list b_bulgarian_english.txt did not fit"));
}

TEST_F(ListStoreTest, SentenceSpareRoomCountsAgainstTheSentenceStore) {
  d.list_text("cs_11", "Go. Иди.\r\n", {.packed = true, .folder = "__c"});
  d.list_text("csc_cust34", "Wait, Чакай,\r\n", {.packed = true, .folder = "__c"});
  d.setting("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", "100");
  load(1);
  // Every set keeps 20 spare slots: the fifth set reaches 100.
  EXPECT_EQ(arl3_nd, 273 * kSpareSet + 2);
  ASSERT_NE(find_sentence(cs_glob[0], "go"), nullptr);
  ASSERT_NE(find_sentence(csc_cust_glob[21], "wait"), nullptr);
  EXPECT_EQ(u8(find_sentence(csc_cust_glob[21], "wait")->bg), "Чакай");
  // The fifth bulk set brings the total to 5 * 20 = 100, and reaching the capacity already counts
  // as not fitting. The set holds no sentence, so it is named for its spare room alone.
  EXPECT_THAT(box_texts(), ::testing::ElementsAre(shortage_box("MAX_TOKENS_IN_SENTENCE_DICTIONARIES", 100,
                                                               "csb_15.1.txt", arl3_nd + 1)));
}

// One settings file serves both modes: a capacity that fits maintainer
// mode (its larger spare room) is no size advice in ordinary mode.
TEST_F(ListStoreTest, ACapacityForMaintainerModeIsNoAdviceInOrdinaryMode) {
  // Both kinds of file are written, so that the two modes load the same pairs and differ only in
  // spare room.
  write_every_list(false);
  write_every_list(true);
  d.list_text("c_c11", "go иди\r\n", {.folder = "c"});
  d.list_text("c_c11", "go иди\r\n", {.packed = true, .folder = "__c"});
  load(0);
  const long maintainer_needs = arl_nd + 1;
  clean();
  load(1);
  const long ordinary_needs = arl_nd + 1;
  // The difference comes from the sets and the English lists alone: a set keeps 100 spare slots in
  // maintainer mode against 20, an English list 500 against 20. The general lists contribute
  // nothing.
  EXPECT_EQ(maintainer_needs - ordinary_needs, maintainer_extra_slots(kCCount, kMCount));
  const struct {
    long capacity;
    // The margin of 20,000 is counted from what maintainer mode needs, although the store was
    // loaded in ordinary mode. One slot below it is silent, and reaching it brings the box.
    size_t boxes;
  } cases[] = {{maintainer_needs, 0}, {maintainer_needs + 19999, 0}, {maintainer_needs + 20000, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.capacity);
    // The loads above may have shown boxes of their own, so the record is emptied before each
    // count.
    platform::default_message_box_host().clear();
    // Changing the option in memory is enough, because the advice compares it with the store as
    // the last load left it.
    OP[opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES].int_value = int32_t(c.capacity);
    show_size_advice(false);
    EXPECT_EQ(box_texts().size(), c.boxes);
  }
}

// 0 switches the test off: the store takes the room its lists need.
TEST_F(ListStoreTest, ZeroCapacityTakesTheRoomTheListsNeed) {
  write_every_list(true);
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "0");
  settings();
  StoreStartup s;
  s.data_folder = d.alt_dir();
  CaptureStderr();
  load_store(s);
  GetCapturedStderr();
  EXPECT_GT(arl_nd, 0);
  // One free slot remains behind the lists here too, as it does with a capacity from the settings.
  EXPECT_GT(long(arl.size()), arl_nd);
  EXPECT_NE(find_in_m(0, "m0"), nullptr);
  EXPECT_THAT(box_texts(), ::testing::IsEmpty());
}

// ---- Checked writers ----------------------------------------------------------

TEST_F(ListStoreTest, AppendNeverWritesIntoTheNextList) {
  d.list("b_bulgarian_custom", {{"а", std::nullopt}});
  d.list("b_bulgarian_custom2", {{"next", "1"}});
  load(0);
  ListInfo& custom = b_glob[13];
  // One pair from the file and 5,000 spare slots.
  ASSERT_EQ(custom.room, 5001);
  static const char* word = "x";
  // An append returns the index it wrote to. Index 0 is the pair from the file, so the spare slots
  // answer with 1 to 5000.
  for (long i = 1; i < 5001; ++i) ASSERT_EQ(arl_append(13, WordPair{word, nullptr}), i);
  // On a full list both writers return -1 and leave the count alone. Writing one slot further
  // would overwrite the first pair of row 14, which starts right there.
  EXPECT_EQ(arl_append(13, WordPair{word, nullptr}), -1);
  EXPECT_EQ(arl_insert(13, WordPair{word, nullptr}), -1);
  EXPECT_EQ(custom.count, 5001);
  EXPECT_STREQ(b_glob[14].first[0].key, "next");
  EXPECT_EQ(b_glob[14].first, custom.first + 5001);
  // A list that was not loaded has no room at all.
  EXPECT_EQ(arl_append(3, WordPair{word, nullptr}), -1);
  EXPECT_EQ(arl_append(-1, WordPair{word, nullptr}), -1);
  EXPECT_EQ(arl_append(113, WordPair{word, nullptr}), -1);
}

TEST_F(ListStoreTest, InsertKeepsTheSliceSorted) {
  d.list("c_c11", {{"bat", "прилеп"}, {"dog", "куче"}}, {.folder = "c"});
  d.list("c_c12", {{"zzz", std::nullopt}}, {.folder = "c"});
  load(0);
  TranslationSetInfo& set = c_glob[0];
  // The result is the position of the new pair: "cat" goes between "bat" and "dog", at 1. "Ant"
  // then goes to 0 and moves the others up by one.
  EXPECT_EQ(arl_insert(set, WordPair{"cat", "a"}), 1);
  EXPECT_EQ(arl_insert(set, WordPair{"Ant", nullptr}), 0);
  // The keys are equal without regard to case, so the values decide: Latin "a" sorts before the
  // Cyrillic "куче", whose bytes are higher in code page 1251.
  EXPECT_EQ(arl_insert(set, WordPair{"DOG", "a"}), 3);  // before "dog" "куче"
  ASSERT_EQ(set.count, 5);
  const char* keys[] = {"Ant", "bat", "cat", "DOG", "dog"};
  for (int i = 0; i < 5; ++i) EXPECT_STREQ(set.first[i].key, keys[i]);
  EXPECT_NE(find_in_c(0, "CAT"), nullptr);
  // The room is 2 + 100 slots and five are taken, so 97 more inserts succeed. Equal pairs are
  // accepted, not merged.
  for (long i = set.count; i < set.room; ++i) ASSERT_GE(arl_insert(set, WordPair{"e", nullptr}), 0);
  EXPECT_EQ(arl_insert(set, WordPair{"e", nullptr}), -1);
  EXPECT_STREQ(c_glob[1].first[0].key, "zzz");
}

TEST_F(ListStoreTest, SentenceAppendStopsAtTheSpareRoom) {
  d.list_text("cs_11", "Go. Иди.\r\n", {.folder = "c"});
  d.list_text("cs_12", "Stop. Спри.\r\n", {.folder = "c"});
  load(0);
  SentenceSetInfo& set = cs_glob[0];
  ASSERT_EQ(set.room, 1 + 100);
  // The sentence from the file has index 0, so the first append returns 1 and the hundredth
  // returns 100.
  for (int i = 0; i < 100; ++i) ASSERT_EQ(arl3_append(set, SentencePair{"x", "y", '.', 0}), i + 1);
  EXPECT_EQ(arl3_append(set, SentencePair{"x", "y", '.', 0}), -1);
  EXPECT_STREQ(cs_glob[1].first[0].en, "Stop");
}

// ---- Look-ups -----------------------------------------------------------------

TEST(ListLookups, InlistFindsTheKeyOrItsInsertionPoint) {
  const std::string a = std::string("а"_cp), v = std::string("в"_cp), dd = std::string("д"_cp);
  const WordPair list[] = {{a.c_str(), nullptr}, {v.c_str(), "1"}, {dd.c_str(), nullptr}};
  // index is the position of the key, or the place where it would have to be inserted, counted
  // from the front of the list even when the search starts later.
  struct Case {
    long start;
    std::string key;
    int found;
    long index;
  };
  // "б" is absent and belongs at 1, between "а" and "в"; "я" lies past the end and gives 3, the
  // length. From start 2 the key "а" gives 2: the search does not go back before its start.
  const Case cases[] = {
      {0, std::string("в"_cp), 1, 1}, {0, std::string("В"_cp), 1, 1}, {0, std::string("б"_cp), 0, 1},
      {0, std::string("я"_cp), 0, 3}, {0, "a", 0, 0},                  {2, std::string("а"_cp), 0, 2},
      {1, std::string("д"_cp), 1, 2}, {3, std::string("а"_cp), 0, 3},
  };
  for (const Case& c : cases) {
    // The -7 is no possible result, so an index that was never written would show up.
    long index = -7;
    EXPECT_EQ(inlist(c.start, list, 3, c.key.c_str(), &index), c.found) << u8(c.key.c_str());
    EXPECT_EQ(index, c.index) << u8(c.key.c_str());
  }
  long index = -7;
  EXPECT_EQ(inlist(0, list, 0, "x", &index), 0);
  EXPECT_EQ(index, 0);
}

// inlist stops where a walk pair by pair stops, from every start, on a
// sorted slice with runs of equal keys (also equal but for case).
TEST(ListLookups, InlistAgreesWithAWalkPairByPair) {
  std::vector<std::string> keys;
  for (int i = 0; i < 300; ++i) {
    // The number steps by two after every three keys: k1000 three times, then k1002, up to k1198.
    // Odd numbers therefore fall into gaps, and k1199 lies past the end.
    std::string k = "k" + std::to_string(1000 + (i / 3) * 2);  // runs of three, gaps between
    // The middle key of each run gets a capital, so a run is equal only without regard to case.
    if (i % 3 == 1) k[0] = 'K';
    keys.push_back(k);
  }
  std::vector<WordPair> list;
  // The pairs are built once the keys are complete, because growing the vector may move the
  // strings and leave earlier pointers dangling.
  for (const std::string& k : keys) list.push_back({k.c_str(), nullptr});
  const long n = long(list.size());
  auto walk = [&](long start, const char* key, long* index) {
    // A negative start counts as 0.
    long i = std::max(start, 0L);
    for (; i < n; ++i) {
      int c = cmp_g(key, list[size_t(i)]);
      if (c == 0) {
        *index = i;
        return 1;
      }
      // The list is sorted, so the first greater pair ends the walk and marks the insertion point.
      if (c < 0) break;
    }
    *index = std::min(i, n);
    return 0;
  };
  std::vector<std::string> probes = {"a", "k1000", "K1000", "k1001", "k1100", "k1198", "k1199", "z"};
  for (int i = 0; i < 200; i += 7) probes.push_back("k" + std::to_string(1000 + i));
  // The starts run from one before the list to one past its end. A start inside a run must stop at
  // that very pair: from start 1, "k1000" is found at 1 and not at 0.
  for (long start = -1; start <= n + 1; ++start)
    for (const std::string& key : probes) {
      long want = -7, got = -7;
      int found = walk(start, key.c_str(), &want);
      ASSERT_EQ(inlist(start, list.data(), n, key.c_str(), &got), found) << start << " " << key;
      ASSERT_EQ(got, want) << start << " " << key;
    }
}

TEST(ListLookups, FindPairSearchesWithoutRegardToCase) {
  const std::string k1 = std::string("Ябълка"_cp), k0 = std::string("ёж"_cp);
  const WordPair list[] = {{"apple", "1"}, {"Bee", "2"}, {"cat", nullptr}, {k1.c_str(), "3"}};
  EXPECT_STREQ(find_pair(list, 4, "BEE")->value, "2");
  // A pair that is found may have no value. The null value here is different from the null result
  // for a key that is absent.
  EXPECT_EQ(find_pair(list, 4, "CAT")->value, nullptr);
  EXPECT_STREQ(find_pair(list, 4, std::string("ябълка"_cp).c_str())->value, "3");
  EXPECT_EQ(find_pair(list, 4, "bees"), nullptr);
  // An empty list, a null list and a row number outside the table are all answered with null.
  EXPECT_EQ(find_pair(list, 0, "apple"), nullptr);
  EXPECT_EQ(find_pair(nullptr, 4, "apple"), nullptr);
  EXPECT_EQ(find_in_b(200, "x"), nullptr);
}

TEST(ListCompare, OrdersArePinned) {
  // cmp_num_comment: larger number first, equal numbers by key.
  std::vector<WordPair> v = {{"b", "5 x"}, {"a", "10"}, {"c", nullptr}, {"a", "5"}, {"z", "-1"}};
  std::stable_sort(v.begin(), v.end(),
                   [](const WordPair& x, const WordPair& y) { return cmp_num_comment(x, y) < 0; });
  const char* keys[] = {"a", "a", "b", "c", "z"};
  const char* values[] = {"10", "5", "5 x", nullptr, "-1"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(v[size_t(i)].key, keys[i]);
    EXPECT_STREQ(v[size_t(i)].value ? v[size_t(i)].value : nullptr, values[i]);
  }
  // Sentences by English text without regard to case; Bulgarian ignored.
  SentencePair s1{"Go_home", "б", '.', 0}, s2{"go_HOME", "а", '!', 0}, s3{"go_on", "в", '.', 0};
  // The Bulgarian texts and the closing marks differ, and still the two compare as equal.
  EXPECT_EQ(cmp_alpha3(s1, s2), 0);
  EXPECT_LT(cmp_alpha3(s2, s3), 0);
  EXPECT_EQ(cmp_3("GO_HOME", s1), 0);
  EXPECT_GT(cmp_3("go_on", s1), 0);
  // Cyrillic capitals fold like Latin ones.
  const char* lower = "ящ"_cp.data();
  const char* upper = "ЯЩ"_cp.data();
  const char* latin = "zz";
  // These comparators take the addresses of the elements, as the C library's sort and search
  // functions pass them. cmp_g_void is mixed: the key itself comes first and the address of an
  // element second.
  EXPECT_EQ(cmp_simple(&lower, &upper), 0);
  EXPECT_GT(cmp_alpha_tn(&upper, &latin), 0);
  EXPECT_EQ(cmp_g_void(upper, &lower), 0);
  // UTF-16 tables compare unit by unit, case-sensitively.
  const char16_t* w1 = u"Apple";
  const char16_t* w2 = u"apple";
  // The capital A has the smaller code unit, so it comes first; a comparison that ignored case
  // would give 0.
  EXPECT_LT(cmp_alphaW(&w1, &w2), 0);
  EXPECT_EQ(cmp_alphaW(&w1, &w1), 0);
}

// ---- Start-up entry ---------------------------------------------------------

// A caller that loads the word forms itself sets the flag by the same rule.
TEST_F(ListStoreTest, TheFormsCountAsWordsUnlessTheListHoldsAsMany) {
  d.list("b_bulgarian", {{"а", "1"}, {"б", "2"}}, {.packed = true});
  d.setting("LOAD_B_BULGARIAN", "1");
  settings();
  load(1);
  ASSERT_EQ(b_glob[11].count, 2);
  // Three forms against two pairs in the list set the flag; two against two do not, since the list
  // then holds as many. The return value and the global flag have to agree.
  EXPECT_EQ(set_bulgarian_cut(3), 1);
  EXPECT_EQ(gl_fg_bulg_cut, 1);
  EXPECT_EQ(set_bulgarian_cut(2), 0);
  EXPECT_EQ(gl_fg_bulg_cut, 0);
}

TEST_F(ListStoreTest, LoadStoreRunsTheStartUpStepsInOrder) {
  d.list("b_bulgarian", {{"а", "1"}, {"б", "2"}}, {.packed = true});
  d.setting("LOAD_B_BULGARIAN", "1");
  settings();
  // Cleared first, so that the 1 checked below can come only from load_store.
  isCopyTranslate_gl = 0;
  std::vector<std::string> order;
  StoreStartup s;
  s.data_folder = d.alt_dir();
  s.load_word_forms = [&] {
    // Each callback records what exists at the moment it runs: the two pairs of the list when the
    // forms are loaded, and the one box already shown when the pages are loaded. The order of the
    // steps can thus be read from the strings.
    order.push_back("forms " + std::to_string(b_glob[11].count));
    return 3L;
  };
  s.load_scanned_pages = [&] {
    order.push_back("pages " + std::to_string(platform::default_message_box_host().calls.size()));
  };
  CaptureStderr();
  StoreStartupReport r = load_store(s);
  GetCapturedStderr();
  EXPECT_EQ(isCopyTranslate_gl, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"forms 2", "pages 1"}));
  EXPECT_EQ(r.word_forms, 3);
  EXPECT_EQ(r.bulg_cut, 1);
  EXPECT_EQ(gl_fg_bulg_cut, 1);
  EXPECT_EQ(r.words, arl_nd);
  EXPECT_EQ(long(arl.size()), 300000);
  EXPECT_EQ(long(arl3.size()), 40000);
  // The store is far smaller than the capacity: the size advice.
  auto& calls = platform::default_message_box_host().calls;
  // One box only: 300,000 is far above what these lists take, while the default word forms and
  // sentence sizes add no box of their own.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].caption, u"Oops!");
  EXPECT_EQ(calls[0].owner, 0u);
  EXPECT_EQ(calls[0].icon(), unsigned(platform::MB_ICONERROR));
  EXPECT_EQ(cp1251::utf16_to_utf8(calls[0].text),
            "Option MAX_TOKENS_IN_ALL_DICTIONARIES too big: 300000, needed: " +
                std::to_string(arl_nd + 1));
}

// The store is sized from the settings only when the lists are read: from
// the folder's image, from the lists, and from the lists again once the
// image is damaged, load_store leaves the same tables.
TEST_F(ListStoreTest, LoadStoreLeavesTheSameTablesFromItsImageAndFromTheLists) {
  d.list("b_bulgarian", {{"а", "1"}, {"б", "2"}}, {.packed = true});
  d.list("b_capit", {{"Вода", "2"}}, {.packed = true});
  d.setting("LOAD_B_BULGARIAN", "1");
  settings();
  // The store's sizes and every general list's pairs.
  auto load = [&] {
    load_with_images();
    // The text holds sizes, counts, rooms and pairs, so a difference in any of them between two
    // loads makes the comparison fail. A null key or value is written as "-".
    std::string out = std::to_string(arl.size()) + ' ' + std::to_string(arl_nd) + ' ' +
                      std::to_string(arl3.size()) + ' ' + std::to_string(arl3_nd) + '\n';
    for (const ListInfo& r : b_glob) {
      out += std::string(r.name) + ' ' + std::to_string(r.count) + ' ' + std::to_string(r.room) + '\n';
      for (long i = 0; i < r.count; ++i)
        out += std::string(r.first[i].key ? r.first[i].key.get() : "-") + '=' +
               (r.first[i].value ? r.first[i].value.get() : "-") + '\n';
    }
    return out;
  };
  // The first load finds no image, reads the list files and writes the image that the second load
  // uses.
  const std::string from_lists = load();
  ASSERT_TRUE(gl_store_image.written);
  EXPECT_EQ(long(arl.size()), 300000);
  const std::string from_image = load();
  EXPECT_TRUE(gl_store_image.used) << gl_store_image.refused;
  EXPECT_EQ(from_image, from_lists);
  // A damaged image: refused, and the lists fill a store of the settings' size.
  const std::filesystem::path image = d.alt_dir() / kListsImageName;
  // Cutting off the last byte is enough for the image to be refused.
  std::filesystem::resize_file(image, std::filesystem::file_size(image) - 1);
  const std::string after_damage = load();
  EXPECT_FALSE(gl_store_image.used);
  EXPECT_FALSE(gl_store_image.refused.empty());
  EXPECT_EQ(after_damage, from_lists);
}

// Writes `image` with section `i` summed again and the header's sum over
// the new table, as a file whose sums are right.
void write_resealed(const std::filesystem::path& path, std::string image, uint32_t i) {
  testkit::reseal_image_section(image, i);
  // Binary mode keeps the bytes as they are, without any translation of line ends.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << image;
}

std::string bytes_of(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A store read from its image writes its spare slots into the process's own
// pages: the image itself never changes, and the next start reads it as made.
TEST_F(ListStoreTest, WritesIntoAStoreFromItsImageNeverReachTheImage) {
  d.list("b_bulgarian_custom", {{"а", "1"}, {"в", "3"}});  // a user list: spare room
  settings();
  load_with_images();
  ASSERT_TRUE(gl_store_image.written);
  const std::filesystem::path image = d.alt_dir() / kListsImageName;
  // The whole file is kept for a later comparison byte by byte, which would reveal even a single
  // changed slot.
  const std::string made = bytes_of(image);
  load_with_images();
  ASSERT_TRUE(gl_store_image.used) << gl_store_image.refused;
  ListInfo& list = b_glob[b_row::b_bulgarian_custom];
  ASSERT_EQ(list.count, 2);
  const std::string b = cp1251::from_utf8("б");
  // "б" belongs between "а" and "в", so it goes to index 1 and "в" moves into a spare slot. This
  // changes a slot that came from the image as well as an empty one.
  EXPECT_EQ(arl_insert(b_row::b_bulgarian_custom, WordPair{b.c_str(), "2"}), 1);
  ASSERT_EQ(list.count, 3);
  EXPECT_EQ(u8(list.first[0].key) + u8(list.first[1].key) + u8(list.first[2].key), "абв");
  EXPECT_NE(find_in_b(b_row::b_bulgarian_custom, b.c_str()), nullptr);
  EXPECT_TRUE(bytes_of(image) == made) << "the image changed under a write into the store";
  load_with_images();
  ASSERT_TRUE(gl_store_image.used) << gl_store_image.refused;
  // The next start sees the two pairs from the file again; the inserted one lived only in the
  // memory of the earlier load.
  EXPECT_EQ(b_glob[b_row::b_bulgarian_custom].count, 2);
  EXPECT_EQ(find_in_b(b_row::b_bulgarian_custom, b.c_str()), nullptr);
}

// Handles the image's pairs hold are outside input: one that is not null
// and not inside the image's texts refuses the image, whatever it would
// have read, and the lists load instead.
TEST_F(ListStoreTest, AnImagePairReadingOutsideItsTextsIsRefused) {
  two_pair_bulgarian_list();
  const std::string from_lists = load_bulgarian_pairs();
  ASSERT_EQ(from_lists, "а=1 б=2 ");
  const std::filesystem::path image = d.alt_dir() / kListsImageName;
  const std::string made = bytes_of(image);
  // The numbers of the two sections of the image that this test works on: the texts, and the pairs
  // whose handles point into them.
  constexpr uint32_t kTexts = 3, kPairs = 4;
  const uint32_t texts_size = uint32_t(testkit::image_section_place(made, kTexts).size);
  const auto [pairs_entry, pairs_at, pairs_size] = testkit::image_section_place(made, kPairs);
  // The first pair's key.
  size_t key_at = pairs_at;
  while (key_at < pairs_at + pairs_size && made[key_at] == 0 && made[key_at + 3] == 0) key_at += 4;
  ASSERT_LT(key_at, pairs_at + pairs_size);
  // A pair is two handles of four bytes, the key first. The loop may have stopped at a value, so
  // the position is moved back to the start of its pair.
  key_at -= key_at % 8;
  // A handle into the image is this base plus an offset into the texts, so base + texts_size is
  // the first one outside.
  const uint32_t image_handle_base = text_ref_detail::kImageHandle;
  struct Case {
    const char* what;
    uint32_t handle;
  } cases[] = {
      {"a small number", 7},
      {"a window of this process's pointers", 0x00010010},
      {"the side table", 0x80000001u},
      {"just past the texts", image_handle_base + texts_size},
      {"the image's last handle", 0x7FFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the intact bytes, so exactly one handle is wrong.
    std::string damaged = made;
    std::memcpy(damaged.data() + key_at, &c.handle, 4);
    // The sums are made right again. Otherwise the image would be refused for its sum and the
    // check of the handles would never be reached.
    write_resealed(image, damaged, kPairs);
    EXPECT_EQ(load_bulgarian_pairs(), from_lists);
    EXPECT_FALSE(gl_store_image.used);
    EXPECT_NE(gl_store_image.refused.find("damaged pairs"), std::string::npos) << gl_store_image.refused;
  }
  // The last byte of the texts, and the texts, still taken.
  std::string edge = made;
  // The counterpart of the case just past the texts: one byte lower is still inside, so the same
  // kind of change must be accepted.
  const uint32_t last = image_handle_base + texts_size - 1;
  std::memcpy(edge.data() + key_at, &last, 4);
  write_resealed(image, edge, kPairs);
  // The pairs are not compared here, since the first key now reads from another place; only the
  // acceptance of the image matters.
  load_bulgarian_pairs();
  EXPECT_TRUE(gl_store_image.used) << gl_store_image.refused;
}

// The check of the handles is spared only by a note kept for an image
// whose handles were right: an image refused for them, that cannot be
// replaced, is refused again at the next start, long after it settled.
TEST_F(ListStoreTest, AnImageRefusedForItsHandlesIsNeverNoted) {
  two_pair_bulgarian_list();
  const std::string from_lists = load_bulgarian_pairs();
  const std::filesystem::path image = d.alt_dir() / kListsImageName;
  const std::filesystem::path note = image.string() + ".checked";
  std::string damaged = bytes_of(image);
  constexpr uint32_t kPairs = 4;
  const auto [pairs_entry, pairs_at, pairs_size] = testkit::image_section_place(damaged, kPairs);
  size_t key_at = pairs_at;
  while (key_at < pairs_at + pairs_size && damaged[key_at] == 0 && damaged[key_at + 3] == 0) key_at += 4;
  ASSERT_LT(key_at, pairs_at + pairs_size);
  key_at -= key_at % 8;
  const uint32_t outside = 7;
  std::memcpy(damaged.data() + key_at, &outside, 4);
  testkit::reseal_image_section(damaged, kPairs);
  std::ofstream(image, std::ios::binary | std::ios::trunc) << damaged;
  // Installs the fake clock and takes it out again, together with the save fault, even when an
  // ASSERT leaves the test early. The destructor runs before the clock member is gone, so the
  // platform is not left with a pointer to a dead clock.
  struct Restore {
    platform::FakeClock clock;
    Restore() { platform::set_clock(&clock); }
    ~Restore() {
      platform::set_save_fault(std::nullopt);
      platform::set_clock(nullptr);
    }
  } restore;
  restore.clock.advance_us(2'100'000);  // settled: a note could be kept
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    // With saving made to fail, the refused image cannot be replaced, so the second start meets
    // the same damaged bytes as the first.
    platform::set_save_fault(platform::SaveFault{});  // no image made anew
    EXPECT_EQ(load_bulgarian_pairs(), from_lists);
    EXPECT_FALSE(gl_store_image.used);
    EXPECT_NE(gl_store_image.refused.find("damaged pairs"), std::string::npos) << gl_store_image.refused;
    // A note left here would let the next start skip the check and accept the bad handle.
    EXPECT_FALSE(std::filesystem::exists(note));
    EXPECT_TRUE(bytes_of(image) == damaged);
  }
  // A right image is noted at its first take and taken through the note.
  platform::set_save_fault(std::nullopt);
  // The damaged file is removed and saving works again, so the next load writes a new image from
  // the lists. The clock then moves on, so that this image too has settled before it is taken.
  std::filesystem::remove(image);
  load_bulgarian_pairs();
  restore.clock.advance_us(2'100'000);
  load_bulgarian_pairs();
  ASSERT_TRUE(gl_store_image.used) << gl_store_image.refused;
  EXPECT_TRUE(std::filesystem::exists(note));
  // This start has the note at hand, and the pairs must be the same as those read from the lists.
  EXPECT_EQ(load_bulgarian_pairs(), from_lists);
  EXPECT_TRUE(gl_store_image.used) << gl_store_image.refused;
}

TEST_F(ListStoreTest, SizeAdviceMarginsByMode) {
  struct Case {
    bool maintainer;
    long capacity_over_needed;  // capacity - arl_nd
    long words_in_file;
    std::vector<std::string> boxes;
  };
  settings();
  // The number of used slots is set by hand, with no list loaded, so the margins can be tested
  // with round numbers. It comes after the settings are read and before the cases derive their
  // capacities from it.
  arl_nd = 1000;
  // The cases sit on both sides of each limit: 20,000 slots over arl_nd in ordinary mode and
  // 2,000,000 in maintainer mode are silent, one more brings the box. The limit of 850,000 words
  // counts only in maintainer mode, as the last case shows with 900,000 and no box. The needed
  // figure is arl_nd + 1, hence 1001.
  const Case cases[] = {
      {false, 20000, 100, {}},
      {false, 20001, 100, {"Option MAX_TOKENS_IN_ALL_DICTIONARIES too big: 21001, needed: 1001"}},
      {true, 2000000, 850000, {}},
      {true, 2000001, 850001,
       {"Option MAX_TOKENS_IN_ALL_DICTIONARIES too big: 2001001, needed: 1001",
        "Option MAX_WORDS_IN_FILE too big (850001), unless you generate STRESS_CONTEXT_SINGLE; "
        "needed ~671K"}},
      {false, 100, 900000, {}},
  };
  for (const Case& c : cases) {
    platform::default_message_box_host().clear();
    OP[opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES].int_value = int32_t(arl_nd + c.capacity_over_needed);
    OP[opt_row::MAX_WORDS_IN_FILE].int_value = int32_t(c.words_in_file);
    show_size_advice(c.maintainer);
    std::vector<std::string> got;
    for (auto& call : platform::default_message_box_host().calls)
      got.push_back(cp1251::utf16_to_utf8(call.text));
    EXPECT_EQ(got, c.boxes) << c.maintainer << " " << c.capacity_over_needed;
  }
}


}  // namespace
}  // namespace wb
