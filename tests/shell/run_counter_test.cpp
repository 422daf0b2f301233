/*
 * Checks the start counter kept in set.txt in the folder dir_alt: how a count is encoded, when a
 * start asks about a new version, and what happens to missing, foreign, oversized or unwritable
 * files. A test usually writes an encoded count, calls update_counter_file once per simulated
 * start, then compares the stored bytes and the recorded message boxes and opened pages. The
 * edition switches, the folder and the recorders are globals shared by the tests, so the fixture
 * sets them anew before each one. Answers must be queued before the start that asks.
 */
#include "shell/files/run_counter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "foundation/settings.h"
#include "text/cp1251.h"
#include "platform/message_box.h"
#include "platform/web_opener.h"
#include "base/live_settings.h"
#include "base/folders.h"
#include "base/versions.h"
#include "tests/kit/temp_dir.h"

using namespace wb;
using namespace wb::platform;

namespace {
struct RunCounter : ::testing::Test {
  void SetUp() override {
    dir_alt = dir.path();
    gl_SHOW_CONTROLS = 0;
    gl_ENGLISH_VERSION = 0;
    default_message_box_host().clear();
    default_web_opener().opened.clear();
  }
  void TearDown() override {
    gl_SHOW_CONTROLS = 0;
    gl_ENGLISH_VERSION = 0;
    default_message_box_host().clear();
  }
  // Read in binary, so the comparison covers the exact bytes, line ends and trailing blanks
  // included.
  std::string stored() {
    std::ifstream in(dir.path() / "set.txt", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  testkit::TempDir dir;
};
}  // namespace

TEST_F(RunCounter, RuleIsInvertibleAndRejectsOtherNumbers) {
  EXPECT_EQ(encode_run_count(0), 10000291);
  EXPECT_EQ(std::to_string(encode_run_count(0)).size(), 8u);
  // 59 and 60 stand on both sides of the start that asks.
  for (std::int64_t c : {0, 1, 59, 60, 12345}) EXPECT_EQ(decode_run_count(encode_run_count(c)), c);
  // 10000290 and 10000292 are the neighbours of the code for 0, so a number that is merely close
  // is refused too.
  for (std::int64_t bad : {0L, 1L, 10000000L, 10000290L, 10000292L, 123456789L}) EXPECT_FALSE(decode_run_count(bad)) << bad;
}

TEST_F(RunCounter, AsksOnEverySixtiethStartOnly) {
  testkit::TempDir start;
  start.write("settings.txt", "SPELL_CHECKER 0\r\n");
  init_settings(start.path());
  // The line break, blank and tab in front must be skipped on reading, and the next save drops
  // them.
  dir.write("set.txt", "\r\n \t" + std::to_string(encode_run_count(58)));
  update_counter_file();  // 59th
  EXPECT_TRUE(default_message_box_host().calls.empty());
  EXPECT_EQ(stored(), std::to_string(encode_run_count(59)));
  default_message_box_host().answers.push_back(IDYES);
  update_counter_file();  // 60th
  ASSERT_EQ(default_message_box_host().calls.size(), 1u);
  const MessageBoxCall& q = default_message_box_host().calls[0];
  EXPECT_EQ(q.text, u"\n\n" + cp1251::utf8_to_utf16("Вашата версия ") + wordbench_version +
                        cp1251::utf8_to_utf16(" на Wordbench Dictionary е стара.\n\nИскате ли да проверите за нова версия?\n\n\n"));
  EXPECT_EQ(q.caption, u"");
  EXPECT_EQ(q.flags, unsigned(MB_YESNO));
  EXPECT_EQ(default_web_opener().opened.size(), 1u);
  default_message_box_host().answers.push_back(IDNO);
  // Sixty more starts, of which the 120th alone asks, so the queued No waits until then.
  for (int i = 61; i <= 120; ++i) update_counter_file();
  EXPECT_EQ(default_message_box_host().calls.size(), 2u);
  EXPECT_EQ(default_web_opener().opened.size(), 1u) << "No opens nothing";
  reset_settings();
}

TEST_F(RunCounter, SpellCheckerEditionNamesItself) {
  testkit::TempDir start;
  start.write("settings.txt", "SPELL_CHECKER 1\r\n");
  init_settings(start.path());
  // 119 is stored, so this single start is the 120th, a multiple of 60.
  dir.write("set.txt", std::to_string(encode_run_count(119)));
  update_counter_file();
  ASSERT_EQ(default_message_box_host().calls.size(), 1u);
  EXPECT_EQ(default_message_box_host().calls[0].text,
            u"\n\n" + cp1251::utf8_to_utf16("Вашата версия ") + wordbench_versionS +
                cp1251::utf8_to_utf16(" на Wordbench Spell Checker е стара.\n\nИскате ли да проверите за нова версия?\n\n\n"));
  reset_settings();
}

TEST_F(RunCounter, EnglishEditionAsksInEnglish) {
  gl_ENGLISH_VERSION = 1;
  dir.write("set.txt", std::to_string(encode_run_count(59)));
  update_counter_file();
  ASSERT_EQ(default_message_box_host().calls.size(), 1u);
  EXPECT_EQ(default_message_box_host().calls[0].text,
            u"\n\nYour revision " + wordbench_versionEnglish + u" of Wordbench English is old.\n\n Do you want to check for updates?\n\n\n");
}

TEST_F(RunCounter, MissingOversizedAndForeignFiles) {
  update_counter_file();  // no file outside maintainer mode: nothing
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "set.txt"));
  gl_SHOW_CONTROLS = 1;
  // Maintainer mode creates the missing file and counts from 1; the sixtieth start would ask in
  // normal mode.
  for (int i = 0; i < 60; ++i) update_counter_file();
  EXPECT_EQ(stored(), std::to_string(encode_run_count(60)));
  EXPECT_TRUE(default_message_box_host().calls.empty()) << "maintainer mode never asks";
  gl_SHOW_CONTROLS = 0;
  // Text that does not decode counts as 0, so this start is stored as the first. The last number
  // is also too large for 32 bits.
  for (const char* foreign : {"12345", "text", "999999999999"}) {
    dir.write("set.txt", foreign);
    update_counter_file();
    EXPECT_EQ(stored(), std::to_string(encode_run_count(1))) << foreign;
  }
  // A file of 1019 bytes is neither decoded nor restarted: it stays byte for byte as it was.
  std::string big(1019, '1');
  dir.write("set.txt", big);
  update_counter_file();
  EXPECT_EQ(stored(), big);
}

TEST_F(RunCounter, AFailedSaveSaysSo) {
  testkit::TempDir start;
  start.write("settings.txt", "SPELL_CHECKER 0\r\n");
  init_settings(start.path());
  // Maintainer mode starts a missing counter; a folder where no file can be
  // made (not even by root) makes the save fail.
  gl_SHOW_CONTROLS = 1;
  dir_alt = "/proc";
  update_counter_file();
  ASSERT_EQ(default_message_box_host().calls.size(), 1u);
  const MessageBoxCall& box = default_message_box_host().calls[0];
  EXPECT_EQ(box.caption, u"Oops!");
  EXPECT_TRUE(box.text.starts_with(u"Cannot save /proc/set.txt, reason: ")) << cp1251::utf16_to_utf8(box.text);
  EXPECT_TRUE(box.text.ends_with(u"The old file is kept."));
  // The count is not advanced in memory either when the save fails.
  EXPECT_EQ(run_counter, 0);
  EXPECT_FALSE(std::filesystem::exists("/proc/set.txt"));
}

TEST_F(RunCounter, TheCountIsWrittenWhole) {
  testkit::TempDir start;
  start.write("settings.txt", "SPELL_CHECKER 0\r\n");
  init_settings(start.path());
  // A longer old text is replaced whole, and a hard link to the file sees
  // the new count (the file keeps its links).
  dir.write("set.txt", std::to_string(encode_run_count(4)) + "\r\n\r\n          ");
  // The link shows whether the save writes into the existing file. Putting a new file in its place
  // would leave linked.txt with the old count, and writing without cutting the old length would
  // leave the trailing blanks behind.
  std::filesystem::create_hard_link(dir.path() / "set.txt", dir.path() / "linked.txt");
  update_counter_file();
  EXPECT_EQ(run_counter, 5);
  EXPECT_EQ(stored(), std::to_string(encode_run_count(5)));
  std::ifstream linked(dir.path() / "linked.txt", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(linked)), std::istreambuf_iterator<char>()),
            std::to_string(encode_run_count(5)));
}
