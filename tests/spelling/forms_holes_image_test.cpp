// The word forms' filter in their image keeps the holes of the forms the
// largest list lacks, with the hash of that list's keys: the suggestions
// ask its holes while the list is the one the image knows, and are the same
// as without images; once the list changes they no longer ask them, and a
// form the list lost is still suggested.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/list_index.h"
#include "foundation/list_store.h"
#include "foundation/list_store_image.h"
#include "morphology/word_forms.h"
#include "spelling/bg_suggest.h"
#include "spelling/suggestion_results.h"
#include "tests/spelling/bg_suggest_fixture.h"

namespace wb {
namespace forms_holes {
namespace {

using spelltest::cp;
using spelltest::u8;

constexpr int kRow = bg_list::b_bulgarian;

// The main list, two forms of the lemmas and Latin filler after them, large
// enough for the list's filter to be kept in the lists' image.
spelltest::ListRows big_list() {
  spelltest::ListRows rows = spelltest::main_list();
  rows.push_back({"градове", "3000"});
  rows.push_back({"жени", "3100"});
  for (int i = 0; i < 40000; ++i) {
    std::string key = "zz";
    for (int k = 0, v = i; k < 4; ++k, v /= 26) key += char('a' + v % 26);
    rows.push_back({key, "9999"});
  }
  return spelltest::sorted(rows);
}

// One edit from forms the list holds (градове, жени) and from forms it
// lacks (села, плетеното, чете).
const char* const kAsked[] = {"градофе", "гадове", "жни", "жевни", "сла", "плетенотоо", "чеет", "четее"};

std::string suggestions() {
  std::string out;
  for (const char* utf8 : kAsked) {
    std::string w = cp(utf8);
    spellcheck_bg(kRow, w.data(), 1);
    out += u8(spelling_long) + "\n";
  }
  return out;
}

class FormsHolesImageTest : public spelltest::SuggestFixture {
 protected:
  void SetUp() override {
    spelltest::SuggestFixture::SetUp();
    d.list("b_bulgarian", big_list(), {.packed = true});
  }
  void TearDown() override {
    set_data_images(false);
    spelltest::SuggestFixture::TearDown();
  }
  // A start: the lists, then the word forms, each from its image when
  // `images` is on and the image is there.
  void start(bool images) {
    reset_bgmul();
    reset_list_store();
    reset_list_texts();
    set_data_images(images);
    testkit::fill_store_from(d, 1);
    ::testing::internal::CaptureStderr();
    load_bgmul(d.alt_dir());
    ::testing::internal::GetCapturedStderr();
    gl_fg_bulg_cut = 1;
  }
  // The listed form "градове" given another text in its place (the order
  // kept), as an editor would, and the list's index made anew.
  static void drop_listed_form() {
    ListInfo& list = b_glob[size_t(kRow)];
    static const std::string other = cp("градовещ");
    for (long i = 0; i < list.count; ++i)
      if (u8(list.first[i].key.get()) == "градове") list.first[i].key = other.c_str();
    stamp_list(list);
    reset_list_indexes();
  }
};

TEST_F(FormsHolesImageTest, TheHolesServeTheListTheyWereMadeBesideAndNoOther) {
  start(false);
  ASSERT_NE(list_key_filter(b_glob[size_t(kRow)].first, b_glob[size_t(kRow)].count), nullptr);
  EXPECT_EQ(word_form_holes_list_hash(), 0u);  // made here: every form's holes
  const std::string from_lists = suggestions();
  for (const char* form : {"градове", "жени", "села", "плетеното", "чете"})
    EXPECT_NE(from_lists.find(form), std::string::npos) << form << "\n" << from_lists;

  start(true);  // makes both images
  ASSERT_TRUE(gl_store_image.written);
  EXPECT_EQ(suggestions(), from_lists);

  start(true);  // reads them
  ASSERT_TRUE(gl_store_image.used) << gl_store_image.refused;
  ASSERT_TRUE(gl_bgmul_stats.from_image);
  const ListInfo& list = b_glob[size_t(kRow)];
  const uint64_t keys = list_keys_hash_in_image(kRow);
  EXPECT_NE(keys, 0u);
  EXPECT_EQ(keys, list_keys_hash(list.first, list.count));
  EXPECT_EQ(word_form_holes_list_hash(), keys);
  EXPECT_EQ(suggestions(), from_lists);

  // The list lost a form: its hash is no longer known, the forms' holes
  // are not asked, and the form is suggested from the forms alone, as
  // without images.
  drop_listed_form();
  EXPECT_EQ(list_keys_hash_in_image(kRow), 0u);
  const std::string changed = suggestions();
  start(false);
  drop_listed_form();
  EXPECT_EQ(changed, suggestions());
  EXPECT_NE(changed.find("градове"), std::string::npos) << changed;
}

// Another list of the same size is not the one the holes were made beside.
TEST_F(FormsHolesImageTest, KeysHashTellsListsApart) {
  start(false);
  const ListInfo& list = b_glob[size_t(kRow)];
  const uint64_t before = list_keys_hash(list.first, list.count);
  EXPECT_EQ(before, list_keys_hash(list.first, list.count));
  EXPECT_NE(before, list_keys_hash(list.first, list.count - 1));
  drop_listed_form();
  EXPECT_NE(before, list_keys_hash(list.first, list.count));
  EXPECT_NE(list_keys_hash(list.first, 0), 0u);
}

}  // namespace
}  // namespace forms_holes
}  // namespace wb
