// The user's text kept when the program must end on an error.
#include "shell/files/kept_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/folders.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "platform/rich_pane.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the byte order mark and \r\n as they stand in the file. A file that cannot be
// opened reads as an empty string.
std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
std::u16string u16(const fs::path& p) { return cp1251::utf8_to_utf16(p.string()); }

// Two separate folders, so the path of a kept text tells whether it went beside the loaded file or
// into the start folder.
class KeptText : public ::testing::Test {
 protected:
  void SetUp() override {
    hBigReRight = &pane;
    start_dir = start.path();
    gl_text_fileW.clear();
  }
  void TearDown() override {
    // The pane is a member of the fixture, so the global must not outlive it.
    hBigReRight = nullptr;
    start_dir.clear();
    gl_text_fileW.clear();
  }
  platform::MemoryRichPane pane;
  testkit::TempDir start, files;
};

TEST_F(KeptText, SavedBesideTheLoadedFileAsUtf8WithItsLineEnds) {
  // ѝ has no place in code page 1251, so it survives only if the text is written as Unicode. The
  // pane's \r must come out as \r\n.
  pane.set_text(u"Здравей,\rсвят ѝ €");
  gl_text_fileW = u16(files.path() / "писмо.txt");
  const platform::KeptText kept = keep_user_text();
  const fs::path want = files.path() / "писмо_saved.txt";
  EXPECT_EQ(kept.file, u16(want));
  EXPECT_EQ(kept.failure, u"");
  EXPECT_EQ(read_all(want), "\xEF\xBB\xBF" "Здравей,\r\nсвят ѝ €");
  // Never over a file that is there: the next free name.
  pane.set_text(u"second");
  EXPECT_EQ(keep_user_text().file, u16(files.path() / "писмо_saved_2.txt"));
  EXPECT_EQ(read_all(want), "\xEF\xBB\xBF" "Здравей,\r\nсвят ѝ €");
  EXPECT_EQ(read_all(files.path() / "писмо_saved_2.txt"), "\xEF\xBB\xBF" "second");
}

TEST_F(KeptText, WithoutALoadedFileOrWhereItsFolderTakesNoneInTheStartFolder) {
  pane.set_text(u"typed");
  EXPECT_EQ(keep_user_text().file, u16(start.path() / "wordbench_saved.txt"));
  gl_text_fileW = u"/proc/opened.txt";  // no file can be made there, not even by root
  // The loaded file's folder refuses, so the start folder is used. Its first name is taken by the
  // save above, hence _2.
  EXPECT_EQ(keep_user_text().file, u16(start.path() / "wordbench_saved_2.txt"));
  EXPECT_EQ(read_all(start.path() / "wordbench_saved_2.txt"), "\xEF\xBB\xBF" "typed");
  EXPECT_FALSE(fs::exists("/proc/opened_saved.txt"));
}

TEST_F(KeptText, NothingToKeepAndNowhereToKeepIt) {
  EXPECT_EQ(keep_user_text().file, u"");  // an empty pane
  hBigReRight = nullptr;
  EXPECT_EQ(keep_user_text().file, u"");
  hBigReRight = &pane;
  pane.set_text(u"typed");
  gl_text_fileW = u"/proc/opened.txt";
  // Now both places refuse. The failure reported is the one for the name beside the loaded file.
  start_dir = "/proc";
  const platform::KeptText kept = keep_user_text();
  EXPECT_EQ(kept.file, u"");
  EXPECT_TRUE(kept.failure.starts_with(u"/proc/opened_saved.txt: ")) << cp1251::utf16_to_utf8(kept.failure);
  EXPECT_EQ(platform::kept_text_note(u"Broken", kept), u"Broken\r\n\r\nYour text could not be saved: " + kept.failure);
  EXPECT_EQ(platform::kept_text_note(u"Broken", {u"/x/a.txt", u""}), u"Broken\r\n\r\nYour text is saved in /x/a.txt");
  // With neither a file nor a failure there was nothing to keep, and the message stays unchanged.
  EXPECT_EQ(platform::kept_text_note(u"Broken", {}), u"Broken");
}

}  // namespace
}  // namespace wb
