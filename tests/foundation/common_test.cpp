/*
 * Checks the foundation helpers by their visible results: checksums, block layout, cut text,
 * elapsed-time lines, file closing, path checks and byte order. Much of the tested code reports
 * through globals such as glMsg, clock_buffer128, gl_ct_open_files and the shared message box
 * recorder, so a test sets or clears the ones it depends on before the call. Calls that end the
 * process go through EXPECT_FATAL with an exit code and a message pattern. Files are written below
 * a TempDir, or to /dev/full when a write has to fail.
 */
#include "foundation/common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/settings.h"
#include "tests/kit/fatal.h"
#include "text/cp1251.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "base/window_handles.h"
#include "tests/kit/temp_dir.h"

using namespace wb;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

using testkit::file_bytes;

// A reference, not a copy: clear() and calls act on the same list the tested code adds its boxes
// to.
platform::RecordingMessageBoxHost& boxes() { return platform::default_message_box_host(); }

// A 1251 name for a path below a test folder (the folders are ASCII).
std::string name_a(const std::filesystem::path& p) { return cp1251::from_utf8(p.string()); }

// The recorder and the open-file count outlive a test, so both start from zero here; otherwise the
// exact counts below would depend on which tests ran before.
class CommonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    boxes().clear();
    gl_ct_open_files = 0;
  }
  void TearDown() override { boxes().clear(); }
};

// ------------------------------------------------------------------ CRC

TEST(Crc32, CheckValueEmptyInputAndBitwiseTwin) {
  fill_crc_table();
  // The well-known CRC-32 check value for these nine digits. The table version and the bit-by-bit
  // version must both give it.
  EXPECT_EQ(crc32c("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(crc32b("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(crc32c("", 0), 0u);
  EXPECT_EQ(crc32c("The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
  std::vector<unsigned char> data(5000);
  // The low byte of i * 7919 repeats every 256 positions. Adding i >> 3 shifts it by 32 each time
  // round, so the pattern repeats only after 2048 bytes.
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7919 + (i >> 3));
  for (size_t len : {1u, 2u, 255u, 256u, 4999u, 5000u})
    EXPECT_EQ(crc32c(data.data(), len), crc32b(data.data(), len)) << len;
}

TEST(Crc32, TableEntries) {
  fill_crc_table();
  EXPECT_EQ(gl_table_crc[0], 0u);
  EXPECT_EQ(gl_table_crc[1], 0x77073096u);
  EXPECT_EQ(gl_table_crc[2], 0xEE0E612Cu);
  // Index 128 has only its top bit set: seven shifts bring it down to 1, and the eighth step
  // shifts that out and leaves the polynomial itself.
  EXPECT_EQ(gl_table_crc[128], 0xEDB88320u);
  EXPECT_EQ(gl_table_crc[255], 0x2D02EF8Du);
}

TEST(Crc32, UnfilledTableIsFilledOnFirstUse) {
  // Puts the table back to its state before any fill, whatever earlier tests did. The check of
  // entry 1 shows that the table itself was rebuilt by the call, not just the right sum returned.
  std::memset(gl_table_crc, 0, sizeof gl_table_crc);
  EXPECT_EQ(crc32c("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(gl_table_crc[1], 0x77073096u);
}

// --------------------------------------------------------------- memory

TEST(WordbenchMalloc, AlignedWithHeaderForManySizes) {
  std::vector<void*> blocks;
  // Sizes on both sides of 8, 16 and 32, where rounding mistakes would show. Size 0 must still
  // give a real, aligned block.
  for (int size : {0, 1, 2, 3, 7, 8, 15, 16, 17, 23, 24, 31, 32, 33, 100, 1000, 4095, 65536, 1 << 20}) {
    void* p = wordbench_malloc(size);
    ASSERT_NE(p, nullptr) << size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << size;
    const WordbenchBlockHeader* h = wordbench_header(p);
    EXPECT_EQ(h->size, size);
    // The raw block starts before the header, at most 31 bytes before the user area.
    auto gap = reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(h->raw);
    // The header has to fit between the raw start and the user area, or it would lie outside the
    // allocation.
    EXPECT_GE(gap, sizeof(WordbenchBlockHeader)) << size;
    EXPECT_LE(gap, 31u) << size;
    std::memset(p, 0xAB, size_t(size));  // the whole area is usable
    blocks.push_back(p);
  }
  for (void* p : blocks) wordbench_free(p);
}

// Freeing null does nothing. A negative size is refused with null; converted to an unsigned size
// it would turn into a huge request.
TEST(WordbenchMalloc, NullAndNegativeSizes) {
  wordbench_free(nullptr);
  EXPECT_EQ(wordbench_malloc(-1), nullptr);
  EXPECT_EQ(wordbench_malloc(INT_MIN), nullptr);
}

TEST(WordbenchMalloc, MallocexitEndsWithCodeOne) {
  // The expected text is a regular expression, hence the escaped brackets and full stops.
  EXPECT_FATAL(mallocexit(), 1,
              "Oops!: Insufficient memory, do one of the following and try again:\r\n"
              "1\\. Decrease \"unique tokens count\" \\(recommended\\)\\.");
}

TEST(Zero, ClearsExactlyCountWords) {
  int32_t w[6] = {1, 2, 3, 4, 5, 6};
  // The count is in 32-bit words, not bytes: from w + 1, four words clear elements 1 to 4, and the
  // 1 and 6 at the ends show that nothing beyond was touched.
  EXPECT_EQ(zero(w + 1, 4), 4);
  EXPECT_THAT(w, ::testing::ElementsAre(1, 0, 0, 0, 0, 6));
  EXPECT_EQ(zero(w, 0), 0);
  EXPECT_EQ(w[0], 1);
}

// ------------------------------------------------------------ formatting

TEST(Format, NarrowFormattersCutAtTheBufferSize) {
  std::string big(40000, 'x');
  // A cut result returns the characters stored, not the length that would have been needed, as
  // snprintf does.
  EXPECT_EQ(format_glMsg("%s!", big.c_str()), int(kGlMsgSize - 1));
  EXPECT_EQ(std::strlen(glMsg), kGlMsgSize - 1);
  char small[8];
  // "12-" takes three characters and "abcd" four; the eighth byte is the terminator. snprintf
  // would return 11 here.
  EXPECT_EQ(format_into(small, sizeof small, "%d-%s", 12, "abcdefgh"), 7);
  EXPECT_STREQ(small, "12-abcd");
  EXPECT_EQ(format_into(small, sizeof small, "%d", 5), 1);
  EXPECT_STREQ(small, "5");
}

TEST(Format, Utf16Conversions) {
  struct Case {
    std::u16string expected;
    std::u16string got;
  };
  char16_t b[256];
  // Returns a copy because each call reuses b, and all the results are built before the first
  // comparison.
  auto f = [&](auto... args) {
    format_u16(b, 256, args...);
    return std::u16string(b);
  };
  const std::string bg("Речник"_cp);
  // In a wide format %s takes UTF-16, while %hs and %S take narrow text in code page 1251, so the
  // byte 0xC6 prints as Ж. A null string of either width prints as (null), and a lone % at the end
  // is kept.
  const Case cases[] = {
      {u"path C:\\x is bad", f(u"path %s is bad", u"C:\\x")},
      {u"wide Речник", f(u"wide %ls", u"Речник")},
      {u"narrow Речник", f(u"narrow %hs", bg.c_str())},
      {u"narrow Речник", f(u"narrow %S", bg.c_str())},
      {u"[  ab][ab  ][abc]", f(u"[%4s][%-4s][%.3s]", u"ab", u"ab", u"abcdef")},
      {u"(errno = -2) 00042 2a 2A", f(u"(errno = %d) %05i %x %X", -2, 42, 42u, 42u)},
      {u"3.14 1e+03 100%", f(u"%.2f %.0e 100%%", 3.14159, 1000.0)},
      {u"9000000000 18446744073709551615", f(u"%I64d %llu", 9000000000LL, ~0ULL)},
      {u"Ж|Ж|   7", f(u"%c|%hc|%*d", char16_t(u'Ж'), int('\xC6'), 4, 7)},
      {u"(null) (null)", f(u"%s %hs", static_cast<const char16_t*>(nullptr), static_cast<const char*>(nullptr))},
      {u"end %", f(u"end %")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(Format, Utf16CutsAtCapacity) {
  char16_t b[6];
  // The capacity includes the terminator: of the eight units of "abcdef-1" only five fit into six.
  EXPECT_EQ(format_u16(b, 6, u"%s-%d", u"abcdef", 1), 5);
  EXPECT_EQ(std::u16string(b), u"abcde");
  std::u16string big(40000, u'y');
  EXPECT_EQ(format_glMsgW(u"%s", big.c_str()), int(kGlMsgWSize - 1));
  EXPECT_EQ(glMsgW[kGlMsgWSize - 1], u'\0');
}

// ------------------------------------------------------------------ time

TEST(Clock, StampFormat) {
  struct Case {
    int64_t us;
    const char* text;
  };
  // Times are in microseconds and are cut, not rounded: 3'723'004'005 is 3723 s, 4 ms and 5 us, so
  // 1:02:03:004. Hours run on past 24 with no day field, and a negative time prints as zero.
  const Case cases[] = {
      {0, "0:00:00:000"},
      {999, "0:00:00:000"},
      {1000, "0:00:00:001"},
      {59'999'999, "0:00:59:999"},
      {3'723'004'005, "1:02:03:004"},
      {360'000'000'000, "100:00:00:000"},
      {86'400'000'000 + 61'500'000, "24:01:01:500"},
      {-5, "0:00:00:000"},
  };
  char buf[64];
  for (const Case& c : cases) {
    format_clock(buf, sizeof buf, c.us);
    EXPECT_STREQ(buf, c.text) << c.us;
  }
  char tiny[5];
  EXPECT_EQ(format_clock(tiny, sizeof tiny, 3'723'004'005), 4);
  EXPECT_STREQ(tiny, "1:02");
}

TEST(Clock, MonotonicAndProcessorTime) {
  uint64_t a = wordbench_mdate();
  uint64_t b = wordbench_mdate();
  // Equality is allowed, since two reads can fall into the same clock step.
  EXPECT_LE(a, b);
  long double t1 = getCPUTime();
  // Volatile, so that the compiler can't drop the loop that uses up processor time.
  volatile uint64_t sink = 0;
  for (int i = 0; i < 1'000'000; ++i) sink = sink + uint64_t(i);
  long double t2 = getCPUTime();
  EXPECT_GE(t1, 0.0L);
  EXPECT_LE(t1, t2);
}

// Installs an option table whose LITE_VERSION row has the given value.
class LiteVersion {
 public:
  // The table ends at the LITE_VERSION row, so code run under this guard must not read a later
  // one. OP points into rows_ and is valid only while the object lives.
  explicit LiteVersion(int value) : saved_(OP) {
    rows_.resize(size_t(opt_row::LITE_VERSION) + 1, OptionEntry{"", 0, "0"});
    rows_[size_t(opt_row::LITE_VERSION)].int_value = value;
    OP = rows_.data();
  }
  // Runs before rows_ is destroyed, so OP doesn't point at freed rows.
  ~LiteVersion() { OP = saved_; }

 private:
  OptionEntry* saved_;
  std::vector<OptionEntry> rows_;
};

TEST(ProgressLines, PleaseWaitLineOverwritesWhenNotLite) {
  LiteVersion lite(0);
  // Moves the start back by 1:02:03:004 to get a known elapsed time. The stamp is compared only up
  // to "1:02:0", which leaves a slow run a few seconds.
  i_start = wordbench_mdate() - 3'723'004'005ull;
  ::testing::internal::CaptureStderr();
  print_if_CLOCK_TO_SAVE("Loading");
  // A bare \r leaves the cursor at the start of the line, so the next output covers this one.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Loading, please wait..\r");
  EXPECT_STREQ(clock_buffer128, "Loading, please wait..\r");
  EXPECT_GE(phase_start, 3'723'004'005);
  EXPECT_THAT(clock_save, StartsWith("1:02:0"));
}

TEST(ProgressLines, LiteVersionStampsBothLines) {
  LiteVersion lite(1);
  i_start = wordbench_mdate();
  ::testing::internal::CaptureStderr();
  print_if_CLOCK_TO_SAVE("Loading");
  std::string err = ::testing::internal::GetCapturedStderr();
  // With the option set, the line gets the stamp in front and ends in \r\n, so it stays on the
  // screen.
  EXPECT_EQ(err, std::string(clock_save) + " Loading, please wait..\r\n");
  EXPECT_EQ(std::string(clock_buffer128), err);
  EXPECT_THAT(clock_save, ::testing::MatchesRegex("0:00:[0-9][0-9]:[0-9][0-9][0-9]"));

  wb::testkit::TempDir dir;
  // While fl_stat is open, the closing text goes there as well as to stderr, but without the
  // "End:" line.
  fl_stat = std::fopen((dir.path() / "stat.txt").c_str(), "wb");
  ASSERT_NE(fl_stat, nullptr);
  int64_t before = phase_start;
  ::testing::internal::CaptureStderr();
  PRINT_END_CLOCK_after_counting("Counted 5 words");
  err = ::testing::internal::GetCapturedStderr();
  // Closing writes out what is still buffered before the file is read back. The null then keeps
  // later calls from using a closed stream.
  std::fclose(fl_stat);
  fl_stat = nullptr;
  EXPECT_EQ(file_bytes(dir.path() / "stat.txt"), "Counted 5 words\r\n");
  EXPECT_THAT(err, StartsWith("Counted 5 words\r\nEnd: 0:00:"));
  EXPECT_THAT(err, HasSubstr("  phase time: 0:00:"));
  EXPECT_THAT(clock_buffer128, StartsWith("End: 0:00:"));
  EXPECT_THAT(clock_buffer128, ::testing::EndsWith("\r\n\r\n"));
  EXPECT_GE(phase_start, before);
}

TEST(ProgressLines, EndLineWithoutLiteStopsAfterTheText) {
  LiteVersion lite(0);
  // A marker text: with the option off no end line is built, so the buffer must still hold it.
  std::strcpy(clock_buffer128, "unchanged");
  ::testing::internal::CaptureStderr();
  PRINT_END_CLOCK_after_counting("Done");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Done\r\n");
  EXPECT_STREQ(clock_buffer128, "unchanged");
}

TEST(ProgressLines, LongTextIsCutInTheBuffer) {
  LiteVersion lite(0);
  std::string text(500, 'w');
  ::testing::internal::CaptureStderr();
  print_if_CLOCK_TO_SAVE(text.c_str());
  // The screen gets the whole text; only the copy in clock_buffer128 is cut to its size.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), text + ", please wait..\r");
  EXPECT_EQ(std::strlen(clock_buffer128), sizeof clock_buffer128 - 1);
}

// ----------------------------------------------------------------- files

TEST_F(CommonTest, MakeFlCountsAndClosefileNullUncounts) {
  wb::testkit::TempDir dir;
  std::string base = name_a(dir.path() / "out");
  FILE* f = make_fl(base.c_str(), "_report.txt");
  EXPECT_EQ(gl_ct_open_files, 1);
  FILE* g = make_fl(base.c_str(), ".log");
  EXPECT_EQ(gl_ct_open_files, 2);
  std::fputs("data", f);
  // Returns how many counted files are still open, here 2 - 1 = 1. The stream is passed by value,
  // so f must not be used afterwards, whereas closefile2_NULL takes the address and sets the
  // caller's pointer to null.
  EXPECT_EQ(closefile_NULL(f, "report"), 1);
  closefile2_NULL(&g, "log");
  EXPECT_EQ(g, nullptr);
  EXPECT_EQ(gl_ct_open_files, 0);
  EXPECT_EQ(file_bytes(dir.path() / "out_report.txt"), "data");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "out.log"));
  EXPECT_TRUE(boxes().calls.empty());
}

TEST_F(CommonTest, AMadeFileReplacesAnOldOneOnlyWholeAtItsClose) {
  wb::testkit::TempDir dir;
  const std::filesystem::path file = dir.path() / "out_report.txt";
  std::ofstream(file, std::ios::binary) << "old report";
  const std::string base = name_a(dir.path() / "out");
  FILE* f = make_fl(base.c_str(), "_report.txt");
  std::fputs("new report", f);
  // Pushes the text out of the stream's buffer, so the old contents seen next are not merely due
  // to buffering.
  std::fflush(f);
  EXPECT_EQ(file_bytes(file), "old report");
  EXPECT_EQ(closefile_NULL(f, "report"), 0);
  EXPECT_EQ(file_bytes(file), "new report");

  // A full disk, or a kill, while the report is written: the last whole
  // report stays and the close says so.
  for (bool kill : {false, true}) {
    boxes().clear();
    platform::SaveFault fault;
    // Two bytes against 20000 written makes the fault strike inside the report. The kill flag
    // decides whether the close reports ECANCELED or ENOSPC.
    fault.after_bytes = 2;
    fault.kill = kill;
    platform::set_save_fault(fault);
    f = make_fl(base.c_str(), "_report.txt");
    std::fputs(std::string(20000, 'x').c_str(), f);
    EXPECT_EQ(closefile_NULL(f, "report"), -1);
    EXPECT_EQ(file_bytes(file), "new report");
    ASSERT_EQ(boxes().calls.size(), 1u);
    EXPECT_THAT(cp1251::utf16_to_utf8(boxes().calls[0].text),
                ::testing::MatchesRegex("ERROR: Can't close the report file, reason: .+, \\(errno = " +
                                        std::to_string(kill ? ECANCELED : ENOSPC) + "\\)\r\n"));
  }
  EXPECT_EQ(gl_ct_open_files, 0);
  // Run before the count, so that the one entry left in the folder is the report itself.
  platform::clear_stale_temporaries(dir.path());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  // The fault is a global setting; left in place it would reach the saves of later tests.
  platform::set_save_fault(std::nullopt);
}

TEST_F(CommonTest, NullStreamsToTheClosers) {
  // The two _NULL closers take a null stream as nothing to do. The plain closers below treat it as
  // an error and show a box.
  EXPECT_EQ(closefile_NULL(nullptr, "x"), 0);
  FILE* none = nullptr;
  closefile2_NULL(&none, "x");
  EXPECT_EQ(gl_ct_open_files, 0);
  EXPECT_TRUE(boxes().calls.empty());

  EXPECT_EQ(closefile(nullptr, "list.txt"), -1);
  // Set only around the wide call, so the first box is expected without an owner and the second
  // with 77.
  hMain = 77;
  closefilew(nullptr, u"списък.txt");
  hMain = 0;
  ASSERT_EQ(boxes().calls.size(), 2u);
  EXPECT_EQ(boxes().calls[0].text, u"fclose NULL pointer: list.txt");
  EXPECT_EQ(boxes().calls[0].caption, u"Oops!");
  EXPECT_EQ(boxes().calls[0].icon(), platform::MB_ICONERROR);
  EXPECT_EQ(boxes().calls[0].owner, 0u);
  EXPECT_EQ(boxes().calls[1].text, u"fclose NULL pointer: списък.txt\r\n");
  EXPECT_EQ(boxes().calls[1].owner, 77u);
}

TEST_F(CommonTest, FailedCloseShowsTheBoxAndReleasesTheStream) {
  if (access("/dev/full", W_OK) != 0) GTEST_FAIL() << "/dev/full is needed to make a close fail";
  FILE* f = std::fopen("/dev/full", "wb");
  ASSERT_NE(f, nullptr);
  // Set by hand because the stream comes from fopen, not make_fl, and the closer takes one off the
  // count.
  gl_ct_open_files = 1;
  // So short a text stays in the stream's buffer; the device refuses it, with errno 28 (no space
  // left), only when the close flushes it. The stream is gone even so, which is why the pointer
  // and the count are still reset.
  std::fputs("cannot be flushed", f);
  closefile2_NULL(&f, "full.txt");
  EXPECT_EQ(f, nullptr);
  EXPECT_EQ(gl_ct_open_files, 0);
  ASSERT_EQ(boxes().calls.size(), 1u);
  EXPECT_THAT(cp1251::utf16_to_utf8(boxes().calls[0].text),
              ::testing::MatchesRegex("ERROR: Can't close the full.txt file, reason: .+, \\(errno = 28\\)\r\n"));

  FILE* g = std::fopen("/dev/full", "wb");
  ASSERT_NE(g, nullptr);
  std::fputs("x", g);
  EXPECT_EQ(closefile(g, "g"), -1);
  FILE* h = std::fopen("/dev/full", "wb");
  ASSERT_NE(h, nullptr);
  std::fputs("x", h);
  EXPECT_EQ(closefile_NULL(h, "h"), -1);
  EXPECT_EQ(boxes().calls.size(), 3u);
}

TEST_F(CommonTest, CyrillicNamesBecomeUtf8Paths) {
  wb::testkit::TempDir dir;
  // The name goes in as 1251 bytes, yet the file must appear under its UTF-8 name, so make_fl has
  // to convert it.
  std::string base = name_a(dir.path()) + "/" + std::string("Речник"_cp);
  FILE* f = make_fl(base.c_str(), "_1.txt");
  closefile_NULL(f, base.c_str());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / u8"Речник_1.txt"));

  std::u16string wbase = cp1251::utf8_to_utf16(dir.path().string()) + u"/дума";
  FILE* w = make_flw(wbase.c_str(), u".wav");
  EXPECT_EQ(gl_ct_open_files, 0);  // the wide twin is not counted
  closefilew(w, u"дума.wav");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / u8"дума.wav"));
  EXPECT_TRUE(boxes().calls.empty());
}

TEST(CommonFatalTest, FailedOpenEndsWithMinusOne) {
  // A process hands on only the low eight bits of its exit status, so -1 arrives as 255.
  EXPECT_FATAL(make_fl("/nonexistent-folder-wb/x", ".txt"), 255,
              "\r\nCannot open /nonexistent-folder-wb/x.txt, reason: No such file or directory, "
              "\\(errno = 2\\)\\. Exiting\\.\\.");
  EXPECT_FATAL(make_flw(u"/nonexistent-folder-wb/y", u".txt"), 255,
              "Cannot open /nonexistent-folder-wb/y.txt, reason: No such file or directory, \\(errno = 2\\)");
  // No open call takes place here, so errno is given a known value first.
  errno = ENOENT;
  EXPECT_FATAL(open_check(nullptr, "z"), 255, "Cannot open z");
}

TEST(CommonFiles, OpenCheckOnAnOpenStreamDoesNothing) {
  // This test doesn't use the fixture, so it has to drop boxes left by earlier tests itself.
  platform::default_message_box_host().clear();
  open_check(stderr, "stderr");
  open_checkw(stderr, u"stderr");
  EXPECT_TRUE(platform::default_message_box_host().calls.empty());
}

TEST(CommonFiles, FlszKeepsThePositionBeyondFourGiB) {
  wb::testkit::TempDir dir;
  auto path = dir.path() / "big.bin";
  FILE* f = std::fopen(path.c_str(), "w+b");
  ASSERT_NE(f, nullptr);
  const int64_t size = (int64_t(5) << 30) + 123;  // sparse: no data is written
  ASSERT_EQ(ftruncate(fileno(f), off_t(size)), 0);
  // Cut to 32 bits this position would be 17, and the size above would lose its upper part too.
  const off_t pos = off_t((int64_t(4) << 30) + 17);
  ASSERT_EQ(fseeko(f, pos, SEEK_SET), 0);
  EXPECT_EQ(flsz(f), size);
  EXPECT_EQ(ftello(f), pos);
  std::fclose(f);
  EXPECT_EQ(flsz(nullptr), -1);
}

TEST(CommonFiles, CopyfileCopiesAllAndRestoresTheSource) {
  wb::testkit::TempDir dir;
  std::string content;
  // i * 31 repeats its low byte every 256 positions and i / 256 adds one each time, so
  // neighbouring 256-byte blocks differ and a lost or swapped one shows.
  for (int i = 0; i < 200000; ++i) content.push_back(char(i * 31 + i / 256));
  FILE* src = std::fopen(dir.write("src.bin", content).c_str(), "rb");
  FILE* dst = std::fopen((dir.path() / "dst.bin").c_str(), "w+b");
  ASSERT_TRUE(src && dst);
  std::fputs("head:", dst);
  // The copy takes the whole source even from a position in the middle, and puts that position
  // back. The target is written from where it stands, so it ends at 5 + 200000.
  ASSERT_EQ(fseeko(src, 70001, SEEK_SET), 0);
  EXPECT_EQ(copyfile(src, dst), 0);
  EXPECT_EQ(ftello(src), 70001);
  EXPECT_EQ(ftello(dst), off_t(5 + content.size()));
  EXPECT_EQ(flsz(src), int64_t(content.size()));
  std::fclose(src);
  std::fclose(dst);
  EXPECT_EQ(file_bytes(dir.path() / "dst.bin"), "head:" + content);
}

TEST(CommonFiles, CopyfileReportsAFailedWrite) {
  if (access("/dev/full", W_OK) != 0) GTEST_FAIL() << "/dev/full is needed to make a write fail";
  wb::testkit::TempDir dir;
  // Far more than a stream buffer usually holds, so the failure comes up during the copy. The
  // source position must be restored on this path too.
  FILE* src = std::fopen(dir.write("src.bin", std::string(300000, 'a')).c_str(), "rb");
  FILE* dst = std::fopen("/dev/full", "wb");
  ASSERT_TRUE(src && dst);
  EXPECT_EQ(copyfile(src, dst), -1);
  EXPECT_EQ(ftello(src), 0);
  std::fclose(src);
  std::fclose(dst);
}

TEST_F(CommonTest, IsValidPathW) {
  struct Case {
    std::u16string path;
    int result;
  };
  // A path passes if it has a slash or backslash before its last character; "Texts\\" has only a
  // closing one and fails. Existence plays no part, so "a\\b" passes.
  const Case cases[] = {
      {u"C:\\Texts\\", 1}, {u"C:\\Texts", 1}, {u"/home/user", 1}, {u"/home/user/", 1},
      {u"a\\b", 1},        {u"a/b/", 1},      {u"Texts\\", 0},    {u"Texts/", 0},
      {u"Texts", 0},       {u"\\", 0},        {u"", 0},
  };
  for (const Case& c : cases) {
    boxes().clear();
    EXPECT_EQ(IsValidPathW(c.path.c_str(), u"folder"), c.result) << cp1251::utf16_to_utf8(c.path);
    EXPECT_EQ(boxes().calls.size(), c.result ? 0u : 1u);
  }
  boxes().clear();
  // The closing backslash is left out of the name shown in the message.
  EXPECT_EQ(IsValidPathW(u"Папка\\", u"папка"), 0);
  ASSERT_EQ(boxes().calls.size(), 1u);
  EXPECT_EQ(boxes().calls[0].text, u"\r\nПапка is not a valid папка. Specify a full path and try again.\r\n");
  EXPECT_EQ(boxes().calls[0].caption, u"Oops!");

  // Only the first 779 units are looked at.
  std::u16string long_path(800, u'x');
  // A separator at index 790 lies beyond the limit and doesn't count; the one at 700 does.
  long_path[790] = u'/';
  EXPECT_EQ(IsValidPathW(long_path.c_str(), u"folder"), 0);
  long_path[700] = u'\\';
  EXPECT_EQ(IsValidPathW(long_path.c_str(), u"folder"), 1);
}

// ---------------------------------------------- byte order and streams

TEST(ByteOrder, LittleEndianSwapAndZeroTest) {
  unsigned char out[4];
  int_to_4bytes_little_endian(0x12345678u, out);
  EXPECT_THAT(out, ::testing::ElementsAre(0x78, 0x56, 0x34, 0x12));

  char16_t empty[1] = {0};
  EXPECT_EQ(change_endianness(empty), 0);
  char16_t text[] = u"A\u0416";
  // Returns the units swapped and stops at the zero unit, so the text must be terminated: 0x0041
  // becomes 0x4100 and 0x0416 becomes 0x1604.
  EXPECT_EQ(change_endianness(text), 2);
  EXPECT_EQ(text[0], 0x4100);
  EXPECT_EQ(text[1], 0x1604);
  EXPECT_EQ(text[2], 0);

  // The 1 in the fifth byte matters only when the length includes it.
  const unsigned char z[5] = {0, 0, 0, 0, 1};
  EXPECT_EQ(is_zero(z, 4), 1);
  EXPECT_EQ(is_zero(z, 5), 0);
  EXPECT_EQ(is_zero(z, 1), 1);
}

TEST(NullStreams, PrintOnlyIntoOpenStreams) {
  EXPECT_EQ(fprintf_NULL(nullptr, "%d", 5), 0);
  fprintf_NULL_text("1", nullptr, "x");
  fflush_NULL(nullptr);

  wb::testkit::TempDir dir;
  FILE* f = std::fopen((dir.path() / "s.txt").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(fprintf_NULL(f, "%s=%d;", "a", 12), 5);
  // The first argument is a switch: "1" and "10" print, while "0", an empty string and null do
  // not.
  fprintf_NULL_text("1", f, "[%s]", "on");
  fprintf_NULL_text("10", f, "[%s]", "on2");
  fprintf_NULL_text("0", f, "[%s]", "off");
  fprintf_NULL_text("", f, "[%s]", "empty");
  fprintf_NULL_text(nullptr, f, "[%s]", "null");
  // The file is read while the stream is still open, so the text has to be flushed first.
  fflush_NULL(f);
  EXPECT_EQ(file_bytes(dir.path() / "s.txt"), "a=12;[on][on2]");
  std::fclose(f);
}

TEST(RandomNumber, StaysInTheInclusiveRange) {
  for (int i = 0; i < 200; ++i) {
    int r = random_number(12100, 12600);
    EXPECT_GE(r, 12100);
    EXPECT_LE(r, 12600);
    // Bounds given in reverse order mean the same range.
    int q = random_number(12600, 12100);
    EXPECT_GE(q, 12100);
    EXPECT_LE(q, 12600);
  }
  EXPECT_EQ(random_number(5, 5), 5);
  EXPECT_EQ(random_number(-3, -3), -3);
  // The range holds 2^32 values, and INT_MAX - INT_MIN doesn't fit an int.
  int wide = random_number(INT_MIN, INT_MAX);
  (void)wide;  // any value is in range; the call must not overflow
}

}  // namespace
