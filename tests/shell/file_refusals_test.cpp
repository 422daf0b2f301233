// The boxes that refuse a user's file speak the interface's language and
// name the file and why: what the path is (folder, FIFO, socket, device),
// the system's reason, or the size against the limit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/live_settings.h"
#include "platform/regular_file.h"
#include "shell/files/file_refusals.h"
#include "tests/kit/special_files.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace wb {
namespace file_refusals_test {

namespace p = platform;
namespace fs = std::filesystem;

// Checks the wording of the messages that refuse a file, in Bulgarian and in English. Real paths
// are opened with RegularFile, and the same object then goes to refused_file_text, which words the
// refusal from what the open found; the read error and the sizes are passed in as plain numbers.
// The language hangs on the global gl_ENGLISH_VERSION, which the tests share, so each sets it back
// to 0 at its end.
std::u16string u16(const fs::path& f) { return cp1251::utf8_to_utf16(f.string()); }

struct Language {
  bool english;
  const char16_t* bulgarian;
  const char16_t* in_english;
};

// The file object is new for each path and language, so no result carries over from the case
// before.
TEST(FileRefusals, EachNamesTheFileAndWhatItIsInTheInterfacesLanguage) {
  testkit::TempDir dir;
  fs::create_directories(dir.path() / "folder");
  // A plain blocking open of a FIFO for reading waits for a writer, and none comes here; stuck()
  // is asked once both languages have gone through.
  testkit::FifoWithoutWriter fifo(dir.path() / "fifo");
  testkit::TempDir short_dir;  // a socket's path must be short
  testkit::UnixSocketFile socket(short_dir.path() / "s");
  struct Case {
    fs::path path;
    const char16_t* bulgarian;  // after the quoted name
    const char16_t* english;
  } cases[] = {
      {dir.path() / "folder", u" е папка, а не текстов файл; отворете или пуснете текстов файл.",
       u" is a folder, not a text file; open or drop a text file."},
      {fifo.path(), u" е именуван канал (FIFO), а не текстов файл; отворете или пуснете текстов файл.",
       u" is a named pipe (FIFO), not a text file; open or drop a text file."},
      {short_dir.path() / "s", u" е сокет, а не текстов файл; отворете или пуснете текстов файл.",
       u" is a socket, not a text file; open or drop a text file."},
      {"/dev/null", u" е символно устройство, а не текстов файл; отворете или пуснете текстов файл.",
       u" is a character device, not a text file; open or drop a text file."},
  };
  for (bool english : {false, true}) {
    gl_ENGLISH_VERSION = english ? 1 : 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.path.string() + (english ? " in English" : " in Bulgarian"));
      p::RegularFile f;
      ASSERT_NE(f.open(c.path), p::FileOpen::regular);
      const std::u16string name = u16(c.path);
      // Bulgarian quotes open low and close high, as in „/dev/null“; English uses the straight
      // sign on both sides.
      const std::u16string quoted = english ? u"\"" + name + u"\"" : u"\u201E" + name + u"\u201C";
      EXPECT_EQ(refused_file_text(name, f, open_or_drop_a_text_file()), quoted + (english ? c.english : c.bulgarian));
    }
  }
  gl_ENGLISH_VERSION = 0;
  EXPECT_FALSE(fifo.stuck());
}

// The failed open is kept in f and worded twice, first in Bulgarian and then in English, without
// opening again.
TEST(FileRefusals, AMissingOrUnreadableFileGivesTheSystemsReason) {
  testkit::TempDir dir;
  const fs::path missing = dir.path() / "missing.txt";
  p::RegularFile f;
  ASSERT_EQ(f.open(missing), p::FileOpen::failed);
  const std::u16string name = u16(missing);
  EXPECT_EQ(refused_file_text(name, f, open_or_drop_a_text_file()),
            u"Файлът \u201E" + name + u"\u201C не може да бъде отворен: няма такъв файл (errno 2).");
  // The error number is handed over directly, so no failing disk is needed.
  EXPECT_EQ(unreadable_file_text(name, EIO),
            u"Файлът \u201E" + name + u"\u201C не може да бъде прочетен: грешка при четене от диска (errno 5).");
  gl_ENGLISH_VERSION = 1;
  EXPECT_EQ(refused_file_text(name, f, open_or_drop_a_text_file()),
            u"Cannot open \"" + name + u"\": No such file or directory (errno 2).");
  EXPECT_EQ(unreadable_file_text(name, EIO), u"Cannot read \"" + name + u"\": Input/output error (errno 5).");
  // Bulgarian must be on again before the last check, as in English the system's words would be
  // expected anyway.
  gl_ENGLISH_VERSION = 0;
  // A reason without its own Bulgarian words keeps the system's.
  EXPECT_EQ(error_reason(EROFS), u"Read-only file system");
}

// The first size is one byte over the limit, which is 50 * 1024 * 1024. Thousands are grouped by
// no-break spaces in Bulgarian and by commas in English.
TEST(FileRefusals, TheSizeRefusalNamesTheSizeAndTheLimit) {
  EXPECT_EQ(too_large_file_text(u"/t/big.txt", 52'428'801, 52'428'800),
            u"Файлът е твърде голям: \u201E/t/big.txt\u201C е 52\u00A0428\u00A0801 байта, а текстът може да бъде "
            u"най-много 52\u00A0428\u00A0800 байта.");
  // A file that grew past the limit while it was read.
  EXPECT_EQ(too_large_file_text(u"/t/big.txt", 100, 52'428'800),
            u"Файлът е твърде голям: \u201E/t/big.txt\u201C е над 52\u00A0428\u00A0800 байта, а текстът може да "
            u"бъде най-много 52\u00A0428\u00A0800 байта.");
  gl_ENGLISH_VERSION = 1;
  EXPECT_EQ(too_large_file_text(u"/t/big.txt", 60'000'000, 52'428'800),
            u"The file is too large: \"/t/big.txt\" holds 60,000,000 bytes, and a text may hold at most 52,428,800 "
            u"bytes.");
  // Unlike the refusal, this text asks whether to go on, and it gives the limit in brackets after
  // the size.
  EXPECT_EQ(very_large_file_question(u"/t/big.txt", 60'000'000, 52'428'800),
            u"The file is very large! Continue?\n\n\"/t/big.txt\" holds 60,000,000 bytes (more than 52,428,800).");
  gl_ENGLISH_VERSION = 0;
}

}  // namespace file_refusals_test
}  // namespace wb
