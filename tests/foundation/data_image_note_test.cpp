// The note beside an image that spares later opens the sections' sums: it
// is trusted only for the very file it names, so a damaged, replaced or
// copied image is summed again and refused.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/data_image.h"
#include "platform/clock.h"
#include "tests/kit/temp_dir.h"

namespace wb {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kKind = 0x4E4F5445;
constexpr uint64_t kKey = 91;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Overwrites one byte of the file in place (same inode, same size) and sets
// its modification time back to what it was: only the status time tells.
void damage_in_place(const fs::path& p, uint64_t at) {
  struct stat before {};
  ASSERT_EQ(::stat(p.c_str(), &before), 0);
  {
    std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(std::streamoff(at));
    const char c = char(f.get() ^ 0x5A);
    f.seekp(std::streamoff(at));
    f.put(c);
  }
  const timespec times[2] = {before.st_atim, before.st_mtim};
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
}

// Returns once the file clock has stepped past the file's status time, so
// that a write now shows in it (a write in the same step would not: that is
// why only settled images are noted). A step is a few milliseconds.
void next_file_clock_step(const fs::path& p) {
  struct stat st {};
  ASSERT_EQ(::stat(p.c_str(), &st), 0);
  timespec now{};
  do {
    std::this_thread::yield();
    ASSERT_EQ(clock_gettime(CLOCK_REALTIME_COARSE, &now), 0);
  } while (now.tv_sec < st.st_ctim.tv_sec || (now.tv_sec == st.st_ctim.tv_sec && now.tv_nsec <= st.st_ctim.tv_nsec));
}

class DataImageNote : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::set_clock(&clock);
    list = dir.write("list.txt", "word\r\n");
    DataImageWriter writer(kKind, kKey);
    writer.add_source(stamp_image_source(list.string()));
    writer.add_section(std::vector<uint8_t>(4096, 7));
    writer.add_section(std::vector<uint8_t>(320, 9));  // whole 64-byte blocks: no padding at the end
    std::string why;
    ASSERT_TRUE(writer.save(image, why)) << why;
    // An image is noted only once its file times have settled.
    clock.advance_us(2'100'000);
  }
  void TearDown() override { platform::set_clock(nullptr); }
  bool open(const fs::path& p, std::string& why) {
    DataImage d;
    return d.open(p, kKind, kKey, false, why);
  }
  // The last byte of the file, of its last section.
  uint64_t last_section_byte() { return fs::file_size(image) - 1; }

  platform::FakeClock clock;
  testkit::TempDir dir;
  fs::path list;
  fs::path image = dir.path() / "x.wbimage";
  fs::path note = dir.path() / "x.wbimage.checked";
};

TEST_F(DataImageNote, ANotedImageDamagedInPlaceIsSummedAgainAndRefused) {
  std::string why;
  ASSERT_TRUE(open(image, why)) << why;
  ASSERT_TRUE(fs::exists(note));
  ASSERT_TRUE(open(image, why)) << why;  // through the note
  next_file_clock_step(image);
  damage_in_place(image, last_section_byte());
  EXPECT_FALSE(open(image, why));
  EXPECT_EQ(why, "damaged section");
}

TEST_F(DataImageNote, ANoteOfAnotherFileIsNotTrusted) {
  std::string why;
  ASSERT_TRUE(open(image, why)) << why;
  const std::string kept_note = read_all(note);
  ASSERT_FALSE(kept_note.empty());
  // A damaged copy with the original's note beside it: another inode.
  const fs::path copy = dir.path() / "copy.wbimage";
  fs::copy_file(image, copy);
  damage_in_place(copy, last_section_byte());
  fs::copy_file(note, copy.string() + ".checked");
  EXPECT_FALSE(open(copy, why));
  EXPECT_EQ(why, "damaged section");
  // A damaged image replaced under its name (the save path renames a new
  // file in) with the old note left beside it.
  fs::rename(copy, image);
  EXPECT_FALSE(open(image, why));
  EXPECT_EQ(why, "damaged section");
  EXPECT_EQ(read_all(note), kept_note);  // a refused image is never noted
}

// A caller with contents of its own to check holds the note back until
// they pass: until then every open takes the sums again and says so.
TEST_F(DataImageNote, AHeldNoteIsKeptOnlyWhenTheCallerSaysSo) {
  std::string why;
  DataImage d;
  d.hold_note(true);
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE(open);
    ASSERT_TRUE(d.open(image, kKind, kKey, false, why)) << why;
    EXPECT_TRUE(d.sums_taken());
    EXPECT_FALSE(fs::exists(note));
  }
  d.keep_note();
  ASSERT_TRUE(fs::exists(note));
  ASSERT_TRUE(d.open(image, kKind, kKey, false, why)) << why;
  EXPECT_FALSE(d.sums_taken());
  // Damaged in place: summed again, whatever the note said.
  next_file_clock_step(image);
  damage_in_place(image, last_section_byte());
  EXPECT_FALSE(d.open(image, kKind, kKey, false, why));
}

}  // namespace
}  // namespace wb
