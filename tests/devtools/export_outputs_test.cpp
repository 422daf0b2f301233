// One whole export of a small text, every file of the export folder and of
// the dated batch folder compared byte for byte with a golden listing
// (tests/devtools/data/export_small.golden: each file's name, then its bytes
// with CR, LF and the bytes outside printable ASCII escaped).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/folders.h"
#include "base/last_file.h"
#include "devtools/export/export_phases.h"
#include "tests/devtools/export_fixture.h"
#include "tests/kit/temp_dir.h"

namespace wb::exporttest {
namespace {

using testkit::file_bytes;

namespace fs = std::filesystem;

std::string escaped(const std::string& bytes) {
  std::string out;
  char buf[8];
  for (unsigned char c : bytes) {
    if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 0x20 || c >= 0x7F) {
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  return out;
}

std::string listing(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().filename().string()] = file_bytes(e.path());
  std::string out;
  for (const auto& [name, bytes] : files) out += "== " + name + "\n" + escaped(bytes) + "\n";
  return out;
}

class ExportOutputsTest : public ExportWorld {
 protected:
  void SetUp() override {
    ExportWorld::SetUp();
    cwd_ = fs::current_path();
    dir_alt = data_.path();
    dir_altA = "D";
    gl_dir_wav77 = "W77";
    gl_dir_wav78 = "W78";
    gl_dir_customdic = "CD";
    gl_STRESS_MODE = 1;
    gl_OLD_ILVR = 0;
    gl_export_phase_options = ExportPhaseOptions{};
    gl_export_phase_options.drive_root = drive_.path();
    install_export_phases();
  }
  void TearDown() override {
    fs::current_path(cwd_);
    dir_alt.clear();
    dir_altA.clear();
    gl_dir_wav77.clear();
    gl_dir_wav78.clear();
    gl_dir_customdic.clear();
    gl_OLD_ILVR = 1;
    gl_AUTO_PHRASING = 0;
    gl_dropped_folder.clear();
    gl_export_phase_options = ExportPhaseOptions{};
    ExportWorld::TearDown();
  }
  fs::path cwd_;
  testkit::TempDir data_, drive_;
};

TEST_F(ExportOutputsTest, EveryFileOfASmallExportMatchesItsGoldenBytes) {
  right_.set_text(cp1251::utf8_to_utf16("И, е.\r\nДа.\r\n"));
  ASSERT_EQ(export_phrases(nullptr), 1);
  const fs::path folder = data_.path() / "tts" / "_FILE";
  std::string got = listing(folder);
  // The dated folder's name carries the day: its files are listed without it.
  ASSERT_TRUE(fs::is_directory(drive_.path() / "sqt"));
  for (const auto& e : fs::directory_iterator(drive_.path() / "sqt")) {
    EXPECT_EQ(e.path().filename().string().rfind("_FILE(", 0), 0u);  // the file stem and the day
    got += "== sqt\n" + listing(e.path());
  }
  std::string root_files;
  for (const auto& e : fs::directory_iterator(drive_.path()))
    if (e.is_regular_file()) root_files += e.path().filename().string() + " ";
  got += "== drive root: " + root_files + "\n";
  // The temporary folders and the day the dated folder is named after.
  auto replace_all = [&](const std::string& what, const std::string& with) {
    for (size_t at = got.find(what); at != std::string::npos; at = got.find(what, at + with.size()))
      got.replace(at, what.size(), with);
  };
  replace_all(data_.path().string(), "<DATA>");
  replace_all(drive_.path().string(), "<DRIVE>");
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  replace_all("(" + std::to_string(local.tm_year - 100) + "_" + std::to_string(local.tm_mon + 1) + "_" +
                  std::to_string(local.tm_mday) + ")",
              "(DATE)");
  const fs::path golden = fs::path(WB_DEVTOOLS_TEST_DATA) / "export_small.golden";
  if (std::getenv("WB_UPDATE_GOLDEN") != nullptr) std::ofstream(golden, std::ios::binary) << got;
  EXPECT_EQ(got, file_bytes(golden));
}

TEST_F(ExportOutputsTest, TheEncodingsOfTheFormats) {
  right_.set_text(cp1251::utf8_to_utf16("И, е.\r\n"));
  ASSERT_EQ(export_phrases(nullptr), 1);
  const fs::path folder = data_.path() / "tts" / "_FILE";
  // custom.dic: UTF-16 big-endian after FE FF; "10001", TAB, "`и", CR LF.
  const std::string dic = file_bytes(folder / "custom.dic");
  ASSERT_GE(dic.size(), 2u);
  EXPECT_EQ(dic.substr(0, 2), "\xFE\xFF");
  EXPECT_NE(dic.find(std::string("\0" "1\0" "0\0" "0\0" "0\0" "2\0\t\0`\x04\x38\0\r\0\n", 20)), std::string::npos);
  // custom_CLEAN.dic: the final form alone.
  EXPECT_NE(file_bytes(folder / "custom_CLEAN.dic").find(std::string("\0`\x04\x38\0\r\0\n", 8)), std::string::npos);
  // dictionary.tsv: UTF-8 without a byte-order mark, LF alone.
  const std::string tsv = file_bytes(folder / "dictionary.tsv");
  EXPECT_NE(tsv.find("10002\t`\xD0\xB8\n"), std::string::npos);
  EXPECT_EQ(tsv.find('\r'), std::string::npos);
  // The part text: UTF-8 with its byte-order mark first.
  const std::string part = file_bytes(folder / cp1251::to_utf8("ИЕ__FILE_01.sqt.txt"_cp));
  EXPECT_EQ(part.substr(0, 3), "\xEF\xBB\xBF");
  // murcli's dictionary: UTF-8 with byte-order mark, "number=form".
  const std::string murcli = file_bytes(folder / kMurcliDictionary);
  EXPECT_EQ(murcli.substr(0, 3), "\xEF\xBB\xBF");
  EXPECT_NE(murcli.find("10002=\xD0\xB8\r\n"), std::string::npos);
}

TEST_F(ExportOutputsTest, AGivenTextWritesOnlyTheMainTextTheDictionariesAndTwoBatches) {
  ASSERT_EQ(export_phrases(cp("И, е.").c_str()), 1);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(data_.path() / "tts" / "_SELECTED")) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"_SELECTED.sqt.txt", "_opus.bat", "_wordbench.bat", "custom.dic",
                                             "custom_CLEAN.dic", "custom_NEW.dic", "custom_murcli.dic"}));
  EXPECT_FALSE(fs::exists(drive_.path() / "sqt"));
}

TEST_F(ExportOutputsTest, ReviewListsNameForcedCutsAndShortPhrasesBetweenCommas) {
  std::string run;
  for (int i = 0; i < 50; ++i) run += " дума";
  right_.set_text(cp1251::utf8_to_utf16("Едно две, три, четири пет шест." + run));
  ASSERT_EQ(export_phrases(nullptr), 1);
  const fs::path folder = data_.path() / "tts" / "_FILE";
  std::string forced;
  for (int i = 0; i < 46; ++i) forced += i == 0 ? "дума" : "_дума";
  EXPECT_EQ(u8(file_bytes(folder / "__PHRASES_long.txt")), "(> 234) ПРИНУДИТЕЛНО РАЗКЪСВАНЕ (229) " + forced + "\r\n");
  // One word between commas, with one word of context before it and two after.
  EXPECT_EQ(u8(file_bytes(folder / "__PHRASES_SHORT.txt")), " две, три, четири пет\r\n");
  // The forced cut's pause: code 0023 in the main text, z4 for the second voice.
  const std::string main_text = file_bytes(folder / cp1251::to_utf8("ЕдноДвеТриЧетириПетШестДумаДумаДума__FILE.sqt.txt"_cp));
  EXPECT_NE(main_text.find("{{Audio=W77/0023.wav}}"), std::string::npos);
  EXPECT_NE(file_bytes(folder / "__PHRASES_alias_dorimon.txt").find("file '.\\78\\z4.wav'\r\n"), std::string::npos);
}

// An opened file whose name is as long as the file system allows: the copy
// of the marked text beside it, "__ФРАЗИ_" and the name, would pass the
// limit; it is shortened, and the export is whole.
TEST_F(ExportOutputsTest, AnOpenedFileWithTheLongestNameExportsWhole) {
  std::string stem;
  for (int i = 0; i < 125; ++i) stem += "ж";
  const fs::path book = data_.write("books/" + stem + ".txt", "x");  // 254 bytes of name
  gl_droppedW = book.u16string();
  gl_dropped = cp1251::from_utf8(book.string());
  gl_dropped_folder = cp1251::from_utf8((data_.path() / "books").string() + "/");
  gl_AUTO_PHRASING = 1;
  right_.set_text(cp1251::utf8_to_utf16("И, е.\r\n"));
  ASSERT_EQ(export_phrases(nullptr), 1);
  for (const auto& box : boxes()) EXPECT_NE(box.caption, u"Oops!") << cp1251::utf16_to_utf8(box.text);
  const fs::path folder = data_.path() / "books" / "tts" / stem;
  ASSERT_TRUE(fs::is_regular_file(folder / "custom_murcli.dic"));
  std::vector<fs::path> copies;
  for (const auto& e : fs::directory_iterator(data_.path() / "books"))
    if (e.path().filename().string().rfind("__ФРАЗИ_жжж", 0) == 0) copies.push_back(e.path());
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_LE(copies[0].filename().string().size(), 255u);
  EXPECT_EQ(file_bytes(copies[0]), file_bytes(folder / "___ФРАЗИ.txt"));
  EXPECT_FALSE(file_bytes(copies[0]).empty());
}

// Every file of an export is saved whole beside the old one and renamed
// over it (a new inode), never rewritten in place: a failure at any moment
// leaves the old file or the new one.
TEST_F(ExportOutputsTest, AnExportReplacesEveryFileWholeNeverInPlace) {
  gl_AUTO_PHRASING = 1;
  right_.set_text(cp1251::utf8_to_utf16("И, е.\r\nДа.\r\n"));
  ASSERT_EQ(export_phrases(nullptr), 1);
  const fs::path folder = data_.path() / "tts" / "_FILE";
  std::map<std::string, ino_t> before;
  struct stat st {};
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file() && ::stat(e.path().c_str(), &st) == 0) before[e.path().filename().string()] = st.st_ino;
  ASSERT_GT(before.size(), 20u);
  ASSERT_EQ(export_phrases(nullptr), 1);
  for (const auto& [name, inode] : before) {
    SCOPED_TRACE(name);
    ASSERT_EQ(::stat((folder / name).c_str(), &st), 0);
    EXPECT_NE(st.st_ino, inode);
  }
}

}  // namespace
}  // namespace wb::exporttest
