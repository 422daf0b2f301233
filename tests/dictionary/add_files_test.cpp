// The ADD files without a window: the stored form of an entry, the numbered
// backup copies and the appends.
#include "dictionary/add_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/file_replace.h"
#include "tests/kit/temp_dir.h"
#include "text/cp1251.h"

namespace wb::add_files {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& f) {
  // Binary mode keeps "\r\n" as two bytes where text mode may turn it into "\n", and the append
  // and backup checks compare exact bytes. A file that cannot be opened reads as an empty string.
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
std::u16string w(std::string_view utf8) { return cp1251::utf8_to_utf16(utf8); }

// Runs of blanks shrink to one, and only the blanks between the words before "[" become
// underscores: "  a   b  [x]   y  " gives "a_b [x] y", with one blank kept before the bracket.
// Line breaks survive the shrinking.
TEST(AddFiles, EntryForm) {
  const std::pair<const char*, const char*> cases[] = {
      {"a b [x] y", "a_b [x] y"},
      {"ice cream [ais kri:m] сладолед", "ice_cream [ais kri:m] сладолед"},
      {"  a   b  [x]   y  ", "a_b [x] y"},
      {"a b c", "a b c"},  // no "[": the blanks stay
      {"[x] y z", "[x] y z"},
      {"one\r\ntwo  three", "one\r\ntwo three"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) {
    SCOPED_TRACE(in);
    EXPECT_EQ(cp1251::utf16_to_utf8(entry_form(w(in))), out);
  }
}

TEST(AddFiles, StoredFormMapsIpaAndRefusesWhatTheFileCannotHold) {
  // æ, ʃ, θ shown; stored as their substitute letters.
  const std::optional<std::string> stored = stored_form(w("cat [kæt ʃθ] котка"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(*stored, cp1251::from_utf8("cat [kєt §Ћ] котка"));
  char16_t bad = 0;
  // The refused character comes back through the second argument, which the caller may leave out.
  EXPECT_FALSE(stored_form(w("smile ☺ усмивка"), &bad));
  EXPECT_EQ(bad, u'☺');
  EXPECT_FALSE(stored_form(w("日本")));
}

TEST(AddFiles, BackupNamesAndNumbers) {
  EXPECT_EQ(backup_file_name(u"file1", 1), u"file1_000001.txt");
  EXPECT_EQ(backup_file_name(u"file2", 123456), u"file2_123456.txt");
  testkit::TempDir dir;
  EXPECT_EQ(next_backup_number(dir.path() / "missing", u"file1"), 1u);
  dir.write("file1/file1_000001.txt", "a");
  dir.write("file1/file1_000003.txt", "c");
  dir.write("file1/file2_000002.txt", "other file");
  // Numbers 1 and 3 are taken for file1, so the gap at 2 wins over 4. The file2 copy numbered 2
  // sits in the same folder and must not count.
  EXPECT_EQ(next_backup_number(dir.path() / "file1", u"file1"), 2u) << "the lowest free number";
  // The warning fires on 500 and 1000 themselves, not from 500 on: 501 is quiet again.
  for (unsigned n : {500u, 1000u}) EXPECT_TRUE(backup_warning(n)) << n;
  for (unsigned n : {1u, 499u, 501u}) EXPECT_FALSE(backup_warning(n)) << n;
}

TEST(AddFiles, AppendsNeverEndInALineBreak) {
  testkit::TempDir dir;
  const fs::path file = file_path(dir.path(), AddFile::two);
  EXPECT_EQ(file.filename(), "file2.txt");
  EXPECT_EQ(file_path(dir.path(), AddFile::one).filename(), "file1.txt");
  // An empty result means success; a Failure comes back only when the append did not work.
  EXPECT_FALSE(append_entry(file, "first"));
  EXPECT_EQ(read(file), "first") << "no line break before the first entry";
  EXPECT_FALSE(append_entry(file, "second"));
  EXPECT_FALSE(append_entry(file, "third"));
  EXPECT_EQ(read(file), "first\r\nsecond\r\nthird");
}

TEST(AddFiles, FailedAppendLeavesTheFile) {
  testkit::TempDir dir;
  const fs::path file = dir.write("file1.txt", "old");
  platform::set_save_fault(platform::SaveFault{.step = platform::SaveStep::write, .after_bytes = 2});
  const std::optional<Failure> failed = append_entry(file, "new entry");
  // Cleared before the ASSERT, which leaves the test at once when it fails; a fault still set
  // would spill into the saves of later tests.
  platform::set_save_fault(std::nullopt);
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->error, 28);
  EXPECT_FALSE(failed->reason.empty());
  EXPECT_EQ(read(file), "old");
}

TEST(AddFiles, BackupCopyTakesTheNextNumber) {
  testkit::TempDir dir;
  const fs::path source = dir.write("file1.txt", "a\r\nb");
  dir.write("file1/file1_000001.txt", "older");
  Failure why;
  const std::optional<Copy> copy = backup_copy(source, dir.path() / "file1", u"file1", why);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->number, 2u);
  EXPECT_EQ(copy->path.filename(), "file1_000002.txt");
  EXPECT_EQ(read(copy->path), "a\r\nb");
  // A folder that cannot be made: a file is in its way.
  dir.write("blocked", "x");
  EXPECT_FALSE(backup_copy(source, dir.path() / "blocked" / "sub", u"file1", why));
  EXPECT_FALSE(why.reason.empty());
}

TEST(AddFiles, RecordCount) {
  EXPECT_EQ(record_count(""), 0);
  EXPECT_EQ(record_count("a x\r\nb"), 2);
  // Blank lines and the "//" line are not records, so only "a" and "b y" count, and the closing
  // line break adds none.
  EXPECT_EQ(record_count("// comment\r\n\r\na\r\n\r\nb y\r\n"), 2);
}

}  // namespace
}  // namespace wb::add_files
