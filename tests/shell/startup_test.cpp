#include "shell/startup/startup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

#include "foundation/char_classes.h"
#include "foundation/common.h"
#include "foundation/gmake.h"
#include "foundation/list_store.h"
#include "foundation/settings.h"
#include "foundation/token_bounds.h"
#include "text/cp1251.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "platform/message_box.h"
#include "base/live_settings.h"
#include "base/folders.h"
#include "speech/packs.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/special_files.h"

namespace wb {
namespace {

using testkit::DataBuilder;

class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::default_message_box_host().clear();
    reset_word_forms_notice();
  }
  StartupReport start(const DataBuilder& d, std::string code_page = "1251") {
    StartupOptions o;
    o.start_folder = d.start_dir();
    o.log = nullptr;
    o.code_page = std::move(code_page);
    return wordbench_startup(o);
  }
};

TEST_F(StartupTest, LoadsSettingsListsAndPreparesTheSharedTables) {
  DataBuilder d;
  d.setting("LITE_VERSION", "0").setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000");
  d.list("b_capit", {{"Варна", std::nullopt}, {"София", std::nullopt}}, {.packed = true});
  d.list("b_easy", {{"дом", "house"}}, {.packed = true});
  d.list("b_en_bg", {{"plain", std::nullopt}});  // ordinary mode reads packed files only
  d.write_settings();
  // A save that a crash cut short left its temporaries; a user's file with
  // a like name stays.
  const auto stale = [](const std::filesystem::path& folder) {
    return folder / ".recent_fileW.txt.wbtmp.1073741823.aB3dE9";
  };
  // Every folder of the data folder that saves write to: the sets, their
  // packed twins, the ADD files' backups, the sound folders.
  const std::filesystem::path alt = d.start_dir() / "alt";
  const std::filesystem::path folders[] = {d.start_dir(), alt,           alt / "c",
                                           alt / "__c",   alt / "file1", alt / "file2_OLD",
                                           alt / "audio_opus" / "8"};
  for (const auto& folder : folders) {
    std::filesystem::create_directories(folder);
    std::fclose(std::fopen(stale(folder).c_str(), "w"));
  }
  std::fclose(std::fopen((alt / "notes.wbtmp.txt").c_str(), "w"));

  StartupReport r = start(d);
  for (const auto& folder : folders) EXPECT_FALSE(std::filesystem::exists(stale(folder))) << folder;
  EXPECT_TRUE(std::filesystem::exists(alt / "notes.wbtmp.txt"));

  EXPECT_EQ(OP[opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES].int_value, 200000);
  EXPECT_EQ(dir_alt, d.start_dir() / "alt");
  EXPECT_TRUE(start_dir.string().ends_with('/'));
  EXPECT_NE(find_in_b(0, "варна"_cp.data()), nullptr);  // packed list, case-insensitive
  EXPECT_EQ(find_in_b(0, "Пловдив"_cp.data()), nullptr);
  ASSERT_NE(find_in_b(1, "дом"_cp.data()), nullptr);
  EXPECT_STREQ(find_in_b(1, "дом"_cp.data())->value, "house");
  EXPECT_EQ(find_in_b(2, "plain"), nullptr);
  EXPECT_GE(r.random_start, 12100);
  EXPECT_LE(r.random_start, 12600);
  EXPECT_EQ(gl_table_crc[128], 0xEDB88320u);
  EXPECT_EQ(gl_fg_gmake4_created[25], 1);
  EXPECT_NE(sen_floorR, nullptr);  // the main token table exists
  EXPECT_EQ(ascii_cyrillic.count(), 60);
  // The only box: this start folder has no word-form dictionary.
  const auto& calls = platform::default_message_box_host().calls;
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].caption, u"Bulgarian word forms");
  EXPECT_EQ(calls[0].icon(), unsigned(platform::MB_ICONWARNING));
}

TEST_F(StartupTest, AnotherCodePageShowsTheBoxAndStartsAnyway) {
  DataBuilder d;
  d.write_settings();
  start(d, "1252");
  auto& calls = platform::default_message_box_host().calls;
  ASSERT_GE(calls.size(), 1u);  // the store's size advice may follow
  EXPECT_EQ(calls[0].caption, u"Oops!");
  EXPECT_EQ(calls[0].icon(), unsigned(platform::MB_ICONERROR));
  EXPECT_NE(calls[0].text.find(u"опитайте пак. (1252)\n\n"), std::u16string::npos);
  EXPECT_NE(OP, nullptr);
}

// A store too small for the lists: the box names the option, the list that
// did not fit and the value to put; the start goes on with every list.
TEST_F(StartupTest, StoreTooSmallSaysWhatToPutAndStartsAnyway) {
  DataBuilder d;
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "2");
  d.list("b_capit", {{"Варна", std::nullopt}, {"София", std::nullopt}}, {.packed = true});
  d.write_settings();
  start(d);
  EXPECT_NE(find_in_b(0, "софия"_cp.data()), nullptr);
  const auto& calls = platform::default_message_box_host().calls;
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].caption, u"Oops!");
  EXPECT_EQ(cp1251::utf16_to_utf8(calls[0].text),
            "The option \"MAX_TOKENS_IN_ALL_DICTIONARIES\" (2) is not big enough: the list b_capit.txt did not "
            "fit. The lists need " + std::to_string(arl_nd + 1) + " slots. Put \"MAX_TOKENS_IN_ALL_DICTIONARIES " +
            std::to_string((arl_nd + 1 + 999) / 1000 * 1000) +
            "\" in settings.txt of the start folder. This run goes on with the room the lists need.");
}

TEST_F(StartupTest, LemmaListInTheDataFolderLoadsTheWordForms) {
  DataBuilder d;
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000");
  d.list("b_english_types", {{"bread", "2 noun"}, {"plait", "145az verb"}}, {.packed = true});
  d.write_settings();
  init_inflection_types();
  d.raw("alt/bgtypes2/_a2.txt",
        make_lemma_file_a2(cp1251::from_utf8("хляб 2\nвяра 43\nплета 145az\nград 1\n"
                                             "жена 41\nсело 54\nнов 76\nтук 188\n"
                                             "преподавател 1\nучителка 41\n")));
  StartupReport r = start(d);

  EXPECT_GT(bgmul_ct, 50);
  EXPECT_EQ(r.store.word_forms, bgmul_ct);
  EXPECT_EQ(gl_a2_ct, 10);
  ASSERT_NE(find_word_form("хлеба"_cp.data()), nullptr);
  EXPECT_EQ(find_word_form("плел"_cp.data())->type(), 253);
  EXPECT_EQ(bgtypesct, kTypeCount);  // the fixed 505 and the added ones
  EXPECT_EQ(ascii_verb_az[253], 1);
  EXPECT_STREQ(bgtype_ar[0].pos, "същ. м.р."_cp.data());
  EXPECT_STREQ(find_in_b(79, "bread")->value, "7");  // codes became type ids
  EXPECT_STREQ(find_in_b(79, "plait")->value, "253");
  EXPECT_TRUE(platform::default_message_box_host().calls.empty());
  reset_bgmul();
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

TEST_F(StartupTest, OpensTheRecordedPacksWhoseListsHaveEntries) {
  DataBuilder d;
  d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").setting("LOAD_AUDIO8", "1");
  d.list("b_english_ao8", {{"ab", index_value("ab", 0, 4)}}, {.packed = true});
  d.list("b_english_ao82", {{"дом", "ab/"}}, {.packed = true});
  d.write_settings();
  std::filesystem::create_directories(d.alt_dir() / "audio8");
  std::FILE* f = std::fopen((d.alt_dir() / "audio8" / "audio").c_str(), "wb");
  std::fputs("wxyz", f);
  std::fclose(f);
  start(d);
  ASSERT_TRUE(gl_audio_fl[8]);
  EXPECT_FALSE(gl_audio_fl[3]);  // its list has nothing
  std::vector<uint8_t> out;
  EXPECT_EQ(audio_to_buffer("ab", kPackListFirst + 8, out), 4);
  EXPECT_EQ(std::string(out.begin(), out.end()), "wxyz");
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

// The program's own files are read through the checked open: a FIFO that
// no program writes to, in the place of any file the start reads, is named
// in a box and passed over; the start never waits on it and goes on with
// what it has (the defaults for a settings file).
TEST_F(StartupTest, AFifoInPlaceOfAnOwnFileIsNamedAndPassedOver) {
  const char* const own[] = {
      "settings.txt", "settings_common.txt", "alt/set.txt", "alt/_b_capit.d", "alt/bgtypes2/_a3.d", "alt/audio8/audio",
  };
  for (const char* rel : own) {
    SCOPED_TRACE(rel);
    DataBuilder d;
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").setting("LOAD_AUDIO8", "1");
    d.list("b_capit", {{"Варна", std::nullopt}}, {.packed = true});
    d.list("b_english_ao8", {{"ab", index_value("ab", 0, 4)}}, {.packed = true});
    d.write_settings();
    // The word forms come from the lemma list when their packed file is
    // passed over.
    init_inflection_types();
    d.raw("alt/bgtypes2/_a2.txt", make_lemma_file_a2(cp1251::from_utf8("хляб 2\nвяра 43\nплета 145az\nград 1\n"
                                                                      "жена 41\nсело 54\nнов 76\nтук 188\n"
                                                                      "преподавател 1\nучителка 41\n")));
    const std::filesystem::path path = d.start_dir() / rel;
    std::filesystem::remove(path);
    std::filesystem::create_directories(path.parent_path());
    testkit::FifoWithoutWriter fifo(path, std::chrono::milliseconds(1000));
    platform::default_message_box_host().clear();
    start(d);
    EXPECT_FALSE(fifo.stuck()) << "the start waited for a writer";
    const std::u16string named = cp1251::utf8_to_utf16(path.string()) + u" is not a regular file";
    int said = 0;
    for (const auto& call : platform::default_message_box_host().calls) said += call.text.starts_with(named);
    EXPECT_EQ(said, 1) << "named once";
    // The rest of the start folder is read.
    if (std::string(rel) != "alt/_b_capit.d") {
      EXPECT_NE(find_in_b(0, "варна"_cp.data()), nullptr);
    }
    EXPECT_NE(find_word_form("хлеба"_cp.data()), nullptr);
    if (std::string(rel) == "settings.txt") {  // the defaults hold
      EXPECT_EQ(OP[opt_row::MAX_TOKENS_IN_ALL_DICTIONARIES].int_value, 1340000);
    }
    reset_bgmul();
  }
}

}  // namespace
}  // namespace wb
