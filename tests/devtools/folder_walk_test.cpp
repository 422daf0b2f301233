#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devtools/bulk_state.h"
#include "devtools/bulk_tokeniser.h"
#include "devtools/fitted_names.h"
#include "devtools/folder_walk.h"
#include "foundation/file_kind.h"
#include "foundation/gmake.h"
#include "platform/event_pump.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "tests/kit/temp_dir.h"
#include "tests/pipeline/run_fixture.h"

namespace wb {
namespace {

namespace fs = std::filesystem;
using testkit::cp;
using testkit::u8;

TEST(FileKindTest, DecidesMarkUtf8CyrillicRtfAndAnsi) {
  struct Case {
    std::string bytes;
    FileKind kind;  // bom, cyrillic, rtf, ansi
  };
  const std::string aeoi = "\xD0\xB0\xD0\xB5\xD0\xBE\xD0\xB8";  // а е о и in UTF-8
  const std::string AEOI = "\xD0\x90\xD0\x95\xD0\x9E\xD0\x98";
  const std::vector<Case> cases = {
      {"\xEF\xBB\xBFplain", {true, false, false, true}},
      {"\xEF\xBB\xBF" + aeoi, {true, true, false, false}},
      {"x " + aeoi, {false, true, false, false}},
      {AEOI, {false, true, false, false}},
      // Without all four letters, valid UTF-8 with Cyrillic pairs is still
      // UTF-8; a cut sequence is not.
      {"\xD0\xB0\xD0\xB5\xD0\xBE", {false, true, false, false}},
      {"\xD0\xB0\xD0\x95\xD0\xBE\xD0\x98", {false, true, false, false}},
      {"\xD0\xB0\xD0\xB5\xD0", {false, false, false, true}},
      {"{\\rtf1 x}", {false, false, true, false}},
      {"{rtf x}", {false, false, true, false}},
      {"{\\rtf1 " + aeoi, {false, true, false, false}},  // UTF-8 Cyrillic wins
      {"\xEF\xBB\xBF{\\rtf1}", {true, false, false, true}},
      {"English text only", {false, false, false, true}},
      {cp("Текст в 1251"), {false, false, false, true}},
      {"", {false, false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(detect_file_kind(c.bytes), c.kind);
  }
}

class FolderWalkTest : public testkit::RunWorld {
 protected:
  void SetUp() override {
    RunWorld::SetUp();
    set_walk_log([this](const std::string& s) { log_ += s; });
    res_ = root_.path() / "res";
    fs::create_directories(res_);
    gl_dir_res = res_;
  }
  void TearDown() override {
    set_walk_log(nullptr);
    for (std::FILE* f : open_) std::fclose(f);
    RunWorld::TearDown();
  }
  std::FILE* open_report(const std::string& name) {
    std::FILE* f = std::fopen((root_.path() / name).c_str(), "wb");
    open_.push_back(f);
    return f;
  }
  std::string report(const std::string& name) {
    std::fflush(nullptr);
    std::ifstream in(root_.path() / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string read(const fs::path& f) {
    std::ifstream in(f, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  testkit::TempDir root_;
  fs::path res_;
  std::string log_;
  std::vector<std::FILE*> open_;
};

TEST_F(FolderWalkTest, FilesBeforeSubfoldersSortedWithTotals) {
  const fs::path top = root_.path() / "in";
  root_.write("in/b.txt", "bb");
  root_.write("in/a.txt", "a");
  root_.write("in/empty.txt", "");
  root_.write("in/sub/c.txt", "ccc");
  root_.write("in/A/d.txt", "dddd");
  gl_fl_stat = open_report("stat");
  WalkTotals t;
  EXPECT_EQ(dir_to_list_bulk_context234(top, 99, &t), 3u);
  const std::string in = top.string() + "/";
  EXPECT_EQ(report("stat"),
            in + "   a.txt   1\r\n" + in + "   b.txt   2\r\n" +
                "\r\nFolder Size 3  File count: 2  " + in + "\r\n\r\n" +
                "(1) Entering dir: " + in + "A/\r\n" +
                in + "A/   d.txt   4\r\n\r\nFolder Size 4  File count: 1  " + in + "A/\r\n\r\n" +
                "(2) Entering dir: " + in + "sub/\r\n" +
                in + "sub/   c.txt   3\r\n\r\nFolder Size 3  File count: 1  " + in + "sub/\r\n\r\n");
  EXPECT_EQ(fl_ct_global, 5u);
  EXPECT_EQ(fl_ct_global_zero, 1u);
  EXPECT_EQ(fl_ct_global_nonzero, 4u);
  EXPECT_EQ(sz_global, 10u);
  EXPECT_EQ(t.files, 4u);
}

TEST_F(FolderWalkTest, UnenterableFolderIsReportedAndSkipped) {
  const fs::path top = root_.path() / "in";
  root_.write("in/locked/x.txt", "x");
  root_.write("in/open/y.txt", "y");
  gl_fl_stat = open_report("stat");
  // Permissions do not stop root; a refused listing stands in for them.
  if (::geteuid() == 0)
    set_walk_listing_fault([&](const fs::path& f) { return f == top / "locked"; });
  else
    fs::permissions(top / "locked", fs::perms::none);
  WalkTotals t;
  dir_to_list_bulk_context234(top, 99, &t);
  set_walk_listing_fault(nullptr);
  fs::permissions(top / "locked", fs::perms::owner_all);
  EXPECT_EQ(t.unreadable, 1u);
  EXPECT_EQ(t.files, 1u);
  const std::string line = "Cannot change to folder " + (top / "locked").string() + "/, reason: ";
  EXPECT_NE(log_.find(line), std::string::npos) << log_;
  EXPECT_NE(report("stat").find(line), std::string::npos);
  EXPECT_NE(report("stat").find("y.txt"), std::string::npos);
}

TEST_F(FolderWalkTest, MissingFolderGivesNothingButTheReport) {
  WalkTotals t;
  EXPECT_EQ(dir_to_list_bulk_context234(root_.path() / "nowhere", 0, &t), 0u);
  EXPECT_EQ(t.unreadable, 1u);
  EXPECT_NE(log_.find("Cannot change to folder"), std::string::npos);
}

TEST_F(FolderWalkTest, StatisticsOfUtf8Files) {
  // List a: three words, the missing one with a rank value.
  const std::string kotka = cp("котка"), kuche = cp("куче"), mishka = cp("мишка");
  std::vector<WordPair> a = {{kotka.c_str(), nullptr}, {kuche.c_str(), "10447"}, {mishka.c_str(), "10347"}};
  m_glob[25].first = a.data();
  m_glob[25].count = long(a.size());
  root_.write("in/one.txt", "\xEF\xBB\xBF" "Куче и котка, куче и оса.");
  gl_fl_stat_unique = open_report("unique");
  gl_fl_stat2 = open_report("missing");
  gl_fl_stat3 = open_report("top3");
  dir_to_list_bulk_context234(root_.path() / "in", 0);
  const std::string in = (root_.path() / "in").string() + "/";
  // Куче and куче are one word.
  EXPECT_EQ(report("unique"), "4  " + in + "   one.txt   46\r\n");
  EXPECT_EQ(u8(report("missing")), "---мишка 10347   46 one.txt\r\n(<5) 1 46 one.txt\r\n\r\n");
  EXPECT_EQ(u8(report("top3")), "и_Куче_котка_оса one.txt 46\r\n");
  EXPECT_EQ(gl_file_index, 1u);
  FinishGmakeAlpha4(12);
  ASSERT_EQ(g_nd4[12] - g_floor4[12], 1);
  EXPECT_STREQ(g_floor4[12]->text, "one.txt");
  EXPECT_EQ(g_floor4[12]->count, 4u);
}

TEST_F(FolderWalkTest, BigRunKeepsTheConvertedTextAndItsTokenStream) {
  root_.write("in/one.txt", "\xEF\xBB\xBF" "  Куче и котка, café.");
  gl_BigActive = 1;
  dir_to_list_bulk_context234(root_.path() / "in", 0);
  EXPECT_EQ(read(res_ / "000000_one.txt"), cp("  Куче и котка, caf") + "\x7F.");
  EXPECT_EQ(read(res_ / "_000000_one.txt"), cp("Куче и котка, caf") + "\x7F.");
}

TEST_F(FolderWalkTest, MissingWordSummaryForms) {
  struct Case {
    int missing;
    std::string summary;
  };
  const std::vector<Case> cases = {{0, "*** 4 f\r\n"}, {4, "(<5) 4 4 f\r\n"}, {7, "(<10) 7 4 f\r\n"},
                                   {300, "= 300 4 f\r\n"}, {500, ">500 4 f\r\n"}, {1001, ">>1001 4 f\r\n"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    std::vector<std::string> keys;
    for (int i = 0; i < c.missing; ++i) keys.push_back("w" + std::to_string(100000 + i));
    std::vector<WordPair> slice;
    for (const std::string& k : keys) slice.push_back({k.c_str(), nullptr});
    m_glob[25].first = slice.data();
    m_glob[25].count = long(slice.size());
    fs::remove_all(root_.path() / "in");
    root_.write("in/f", "\xEF\xBB\xBF" "x");
    const std::string name = "missing" + std::to_string(c.missing);
    gl_fl_stat2 = open_report(name);
    dir_to_list_bulk_context234(root_.path() / "in", 0);
    const std::string got = report(name);
    ASSERT_GE(got.size(), c.summary.size() + 2);
    EXPECT_EQ(got.substr(got.size() - c.summary.size() - 2), c.summary + "\r\n");
  }
}

TEST_F(FolderWalkTest, ConversionCheck) {
  root_.write("in/bg.txt", "\xEF\xBB\xBF" "Аз съм тук, а Ето и оно.\r\n");
  root_.write("in/fr.txt", "Café, а е о и.");
  root_.write("in/en.txt", "English only.");
  WalkTotals t;
  dir_to_list_bulk_context234(root_.path() / "in", 5, &t);
  EXPECT_EQ(t.round_trip_ok, 2u);  // bg.txt and en.txt
  EXPECT_EQ(t.lacking_1251, 1u);
  EXPECT_EQ(t.round_trip_failed, 0u);
  // The file with é: its 1251 form, the nearest letters and the original.
  EXPECT_EQ(read(res_ / "(ANSI)000001_fr.txt"), cp("Caf") + "\x7F" + cp(", а е о и."));
  EXPECT_EQ(read(res_ / "(ANSI2)000001_fr.txt"), cp("Cafe, а е о и."));
  EXPECT_EQ(read(res_ / "000001_fr.txt"), "Café, а е о и.");
  // The English file is ANSI: a box, nothing written.
  EXPECT_EQ(boxes().size(), 1u);
  EXPECT_EQ(u8(cp1251::from_utf16(boxes()[0].text)), "ANSI file, make sure it's UTF8: en.txt");
}

TEST_F(FolderWalkTest, AnsiToUtf8AndBack) {
  root_.write("in/a.txt", cp("Текст"));
  dir_to_list_bulk_context234(root_.path() / "in", 9);
  EXPECT_EQ(read(res_ / "a.txt"), "\xEF\xBB\xBFТекст");
  fs::remove_all(root_.path() / "in");
  root_.write("in/u.txt", "\xEF\xBB\xBF" "аеоиé");
  dir_to_list_bulk_context234(root_.path() / "in", 10);
  EXPECT_EQ(read(res_ / "u.txt"), cp("аеои") + "\x7F");
}

TEST_F(FolderWalkTest, LanguageClassCopies) {
  root_.write("in/ru.txt", "\xEF\xBB\xBF" "Это было всё еще раньше, а и о е.");
  dir_to_list_bulk_context234(root_.path() / "in", 7);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(res_)) names.push_back(e.path().filename().string());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].rfind("RU", 0), 0u) << names[0];
  EXPECT_EQ(read(res_ / names[0]), "\xEF\xBB\xBF" "Это было всё еще раньше, а и о е.");
}

// Modes 6 and 8 write the text up to the information block into the
// results folder, whatever the file's kind; the input stays as it was, and
// files that are not text are skipped and listed.
TEST_F(FolderWalkTest, TextCopiesGoToTheResultsFolderAndBinariesAreSkipped) {
  std::u16string utf16 = u"\uFEFFТекст";
  const std::string inputs[][2] = {
      {"in/ansi.txt", cp("  Текст на книгата.\r\nI>\r\nинфо за книгата")},
      {"in/utf8.txt", "\xEF\xBB\xBF" "Текст на книгата.\r\nI>\r\nинфо"},
      {"in/index.dat", std::string("\x10\x02\0\0\x05", 5) + cp("текст")},
      {"in/utf16.txt", std::string(reinterpret_cast<const char*>(utf16.data()), utf16.size() * 2)},
      {"in/sub/deep.txt", cp("Дълбоко.")},
  };
  for (int mode : {6, 8}) {
    SCOPED_TRACE(mode);
    fs::remove_all(root_.path() / "in");
    fs::remove_all(res_);
    fs::create_directories(res_);
    for (const auto& [name, bytes] : inputs) root_.write(name, bytes);
    gl_fl_stat = open_report("stat" + std::to_string(mode));
    WalkTotals t;
    dir_to_list_bulk_context234(root_.path() / "in", mode, &t);
    for (const auto& [name, bytes] : inputs) EXPECT_EQ(read(root_.path() / name), bytes) << name;
    EXPECT_EQ(read(res_ / "ansi.txt"), cp("Текст на книгата.\r\n"));
    EXPECT_EQ(read(res_ / "utf8.txt"), cp("Текст на книгата.\r\n"));
    EXPECT_EQ(read(res_ / "deep.txt"), cp("Дълбоко."));
    EXPECT_FALSE(fs::exists(res_ / "index.dat"));
    EXPECT_EQ(read(res_ / "utf16.txt"), cp("Текст"));  // read by its mark
    EXPECT_EQ(t.binary_skipped, 1u);
    EXPECT_EQ(t.left_out, 1u);
    const std::string in = (root_.path() / "in").string() + "/";
    const std::string stat = report("stat" + std::to_string(mode));
    EXPECT_NE(stat.find("Binary file skipped: " + in + "index.dat\r\n"), std::string::npos) << stat;
    EXPECT_NE(log_.find("Binary file skipped: " + in + "index.dat\r\n"), std::string::npos) << log_;
  }
}

// What the walk cannot read whole is named in the report and the log and
// counted as left out; what it can (text after a NUL byte, RTF, a linked
// file) is read.
TEST_F(FolderWalkTest, ReadsWhatItCanAndNamesWhatItLeavesOut) {
  const fs::path in = root_.path() / "in";
  const std::string before = cp("Преди") + std::string(kBinaryProbeBytes, '\n');
  root_.write("in/nul.txt", before + std::string(1, '\0') + cp(" след"));
  root_.write("in/doc.rtf", "{\\rtf1\\ansi Hello}");
  root_.write("in/torn.rtf", "{\\rtf1\\ansi Half {\\b bold");
  std::string many;
  for (int i = 0; i < 1500; ++i) many += "w ";
  root_.write("in/many.txt", many);
  root_.write("other/real.txt", cp("Свързан."));
  fs::create_symlink(root_.path() / "other/real.txt", in / "link.txt");
  fs::create_symlink(in / "gone.txt", in / "dangling.txt");
  fs::create_directory_symlink(in, in / "loop");
  // A second name of one file (a hard link) is that file, read once.
  root_.write("in/a_first.txt", cp("Едно."));
  fs::create_hard_link(in / "a_first.txt", in / "b_second.txt");
  ASSERT_EQ(::mkfifo((in / "pipe").c_str(), 0600), 0);
  gl_fl_stat = open_report("stat");
  WalkTotals t;
  dir_to_list_bulk_context234(in, 6, &t);
  EXPECT_TRUE(fs::exists(res_ / "a_first.txt"));
  EXPECT_FALSE(fs::exists(res_ / "b_second.txt"));

  const std::string nul_copy = read(res_ / "nul.txt");
  EXPECT_TRUE(nul_copy.ends_with(cp("\n  след"))) << nul_copy.substr(nul_copy.size() - 10);
  EXPECT_EQ(read(res_ / "doc.rtf"), "Hello");
  EXPECT_EQ(read(res_ / "link.txt"), cp("Свързан."));
  const std::string stat = report("stat");
  const std::string at = in.string() + "/";
  for (const std::string& line :
       {"NUL bytes read as blanks (1): " + at + "nul.txt", "Damaged RTF, read in part: " + at + "torn.rtf",
        "Cut short by MAX_WORDS_IN_FILE (2048 words): " + at + "many.txt", "Link to nothing, left out: " + at +
        "dangling.txt", "Neither file nor folder, left out: " + at + "pipe", "Walked already, not again: " + at + "loop",
        "Walked already, not again: " + at + "b_second.txt"}) {
    EXPECT_NE(stat.find(line), std::string::npos) << line << "\n" << stat;
  }
  for (const char* line : {"Damaged RTF", "Cut short", "Link to nothing", "Neither file", "Walked already"})
    EXPECT_NE(log_.find(line), std::string::npos) << line << "\n" << log_;
  EXPECT_EQ(t.left_out, 4u);  // the torn RTF, the cut text, the dangling link, the pipe
  EXPECT_EQ(t.unreadable, 0u);
}

// The file hook (the harvesters) runs once for each file the walk read,
// never for one it skipped: the table would still hold the file before.
TEST_F(FolderWalkTest, TheFileHookRunsOnlyForFilesTheWalkRead) {
  const fs::path in = root_.path() / "in";
  root_.write("in/a.txt", cp("Първи текст."));
  root_.write("in/b.dat", std::string("\x01\x02\0\0", 4) + cp("двоичен"));
  root_.write("in/c.txt", cp("Втори."));
  fs::create_symlink(in / "gone.txt", in / "d.txt");
  std::vector<std::string> seen;
  set_walk_file_hook([&] { seen.push_back(gl_fn_bulk3 + ":" + std::to_string(main_token_table.count())); });
  gl_fl_stat = open_report("stat");
  WalkTotals t;
  dir_to_list_bulk_context234(in, 4, &t);
  set_walk_file_hook(nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"a.txt:3", "c.txt:2"}));
  EXPECT_EQ(t.binary_skipped, 1u);
}

// Inputs of one name in different folders keep their own results: the
// later one gets a number, and the report says so.
TEST_F(FolderWalkTest, SameNamedInputsKeepTheirOwnResults) {
  root_.write("in/a/x.txt", cp("Първият."));
  root_.write("in/b/x.txt", cp("Вторият."));
  root_.write("in/c/y.txt", cp("Третият."));
  gl_fl_stat = open_report("stat");
  dir_to_list_bulk_context234(root_.path() / "in", 6);
  EXPECT_EQ(read(res_ / "x.txt"), cp("Първият."));
  EXPECT_EQ(read(res_ / "x_2.txt"), cp("Вторият."));
  EXPECT_EQ(read(res_ / "y.txt"), cp("Третият."));
  EXPECT_NE(report("stat").find("Saved as x_2.txt (a result of that name came first): " +
                                (root_.path() / "in/b/x.txt").string()),
            std::string::npos)
      << report("stat");
}

TEST_F(FolderWalkTest, WhatIsNotText) {
  struct Case {
    std::string bytes;
    bool binary;
  };
  const std::vector<Case> cases = {
      {cp("Текст\r\n\tс табулация\f"), false},
      {std::string(kBinaryProbeBytes, 'a') + '\0', false},  // a NUL past the probe
      {std::string("ab\0c", 4), true},
      {"\xFF\xFE" "a", true},
      {"\xFE\xFF" "a", true},
      {std::string(70, 'a') + std::string(10, '\x01'), false},  // one byte in eight
      {std::string(70, 'a') + std::string(11, '\x01'), true},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    EXPECT_EQ(looks_binary(c.bytes), c.binary);
  }
}

// A results folder inside the walked tree is not walked: the run never
// reads what it writes.
TEST_F(FolderWalkTest, TheResultsFolderInsideTheTreeIsLeftOut) {
  root_.write("in/a.txt", cp("Текст"));
  gl_dir_res = root_.path() / "in" / "res";
  fs::create_directories(gl_dir_res);
  gl_fl_stat = open_report("stat");
  for (int run = 0; run < 2; ++run) {
    WalkTotals t;
    dir_to_list_bulk_context234(root_.path() / "in", 9, &t);
    EXPECT_EQ(t.files, 1u);
  }
  EXPECT_TRUE(boxes().empty());  // no "NOT ANSI file" for its own output
  EXPECT_EQ(read(gl_dir_res / "a.txt"), "\xEF\xBB\xBFТекст");
  EXPECT_NE(report("stat").find("Results folder left out: " + gl_dir_res.string() + "/\r\n"), std::string::npos);
}

// Names the modes make from an input's name may pass the file system's
// limit: they are shortened and every file is written.
TEST_F(FolderWalkTest, NamesTooLongForTheFileSystemAreShortened) {
  const std::string name = std::string(120, 'x') + std::string(60, 'y') + "ж" + std::string(59, 'z') + ".txt";  // 245 bytes
  root_.write("in/" + name, "Café, а е о и.");
  WalkTotals t;
  dir_to_list_bulk_context234(root_.path() / "in", 5, &t);
  EXPECT_TRUE(boxes().empty());
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(res_)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].rfind("(ANSI)000000_xxx", 0), 0u);
  EXPECT_EQ(names[1].rfind("(ANSI2)000000_xxx", 0), 0u);
  EXPECT_EQ(names[2], "000000_" + name);  // 252 bytes: it fits
  for (const std::string& n : names) EXPECT_LE(n.size(), kNameBytesMax);
  EXPECT_EQ(read(res_ / names[1]), cp("Cafe, а е о и."));
}

// A walk gathers the counts of all its files and converts text without its
// UTF-16 copy where nothing needs marking: the sets it leaves are those of
// each file counted on its own from the copy. The files hold spellings of
// one word in several cases across files, high-bit letters, characters
// 1251 lacks, a DEL byte, a bad UTF-8 byte and a separator of one byte.
TEST_F(FolderWalkTest, CountingAWalkGivesTheSetsOfItsFilesOneByOne) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"a.txt", "Котка котка КОТКА, Ёлка ёлка; Ўўў ѓеѓ Ѓеѓ\r\nzebra Zebra."},
      {"b.txt", "\xEF\xBB\xBF" "ёлка Ёлка café Café naïve котка"},
      {"c.txt", "delete\x7Fme котка и куче\tи КУЧЕ"},
      {"d.txt", "bad \xC3 byte \xF0\x9F\x98\x80 котка"},
      {"e.txt", "Куче, котка и ЁЛКА; котка."},
  };
  for (const auto& [name, text] : files) root_.write("in/" + name, text);
  struct Sets {
    std::vector<std::pair<std::string, uint32_t>> all, files, last, separators, outside;
    bool operator==(const Sets&) const = default;
  };
  auto entries = [](TokenCounter* floor, TokenCounter* nd) {
    std::vector<std::pair<std::string, uint32_t>> out;
    for (TokenCounter* e = floor; e != nullptr && e < nd; ++e) out.emplace_back(e->text, e->count);
    return out;
  };
  auto finished = [&] {
    Sets s;
    FinishGmakeAlphaCase();
    s.all = entries(g_floor, g_nd);
    FinishGmakeAlphaCase3(1);
    s.files = entries(g_floor3[1], g_nd3[1]);
    FinishGmakeAlphaCase4(10);
    s.last = entries(g_floor4[10], g_nd4[10]);
    FinishGmakeAlphaCase4(7);
    s.separators = entries(g_floor4[7], g_nd4[7]);
    FinishGmakeAlphaCase4(9);
    s.outside = entries(g_floor4[9], g_nd4[9]);
    return s;
  };

  dir_to_list_bulk_context234(root_.path() / "in", 0);
  // The last file's words are left in slot 10 as finishing leaves them.
  const auto left = entries(g_floor4[10], g_nd4[10]);
  const Sets walked = finished();
  EXPECT_EQ(left, walked.last);

  gmake_release_all();
  for (const auto& [name, bytes] : files) {
    if (!detect_file_kind(bytes).utf8()) {  // the bad byte's file is read as 1251
      std::string text = bytes;
      translate4(text, nullptr, 0);
      continue;
    }
    const std::string_view body = std::string_view(bytes).substr(bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0);
    const std::u16string wide = cp1251::utf8_to_utf16(body);
    std::string text = utf16_to_1251_marked(wide, nullptr);
    translate4(text, &wide, 0);
  }
  const Sets one_by_one = finished();
  EXPECT_EQ(walked, one_by_one);
  // The case of the fixture: spellings merged, counted per file.
  const auto kotka = std::find_if(walked.files.begin(), walked.files.end(),
                                  [](const auto& e) { return e.first == cp("КОТКА"); });
  ASSERT_NE(kotka, walked.files.end());
  EXPECT_EQ(kotka->second, 4u);  // not in the file read as 1251
  EXPECT_EQ(walked.outside.size(), 3u);  // café Café naïve (and none from the file read as 1251)
}

// The pane walker: each file replaces the text pane's text, whose change
// notification is where the analysis run starts.
class PaneWalkTest : public FolderWalkTest, public platform::PaneListener {
 protected:
  void SetUp() override {
    FolderWalkTest::SetUp();
    right_.set_event_mask(platform::ENM_CHANGE);
    right_.set_listener(this);
  }
  void TearDown() override {
    right_.set_listener(nullptr);
    gl_low_limit_100000_bulk = 0;
    FolderWalkTest::TearDown();
  }
  std::intptr_t on_pane_notify(platform::RichPane& pane, const platform::PaneNotification& n) override {
    if (n.code == platform::EN_CHANGE)
      loads_.push_back({gl_fn_bulk3, u8(platform::get_text_a(&pane)), gl_fg_utf8header, gl_fg_ansi, gl_0D0A, gl_0A,
                        gl_0D});
    return 0;
  }
  struct Load {
    std::string name, text;
    int mark, ansi, crlf, lf, cr;
    bool operator==(const Load&) const = default;
  };
  std::vector<Load> loads_;
};

TEST_F(PaneWalkTest, LoadsEachFileByItsKindIntoTheTextPane) {
  const fs::path top = root_.path() / "in";
  root_.write("in/1_mark.txt", "\xEF\xBB\xBFmark\r\nline");
  root_.write("in/2_cyr.txt", "ао еи\nаоеи");  // Cyrillic UTF-8 without mark
  root_.write("in/3_english.txt", "plain English\r");
  root_.write("in/4_ansi.txt", cp("Здравей"));
  root_.write("in/5_doc.rtf", "{\\rtf1\\ansi Hello}");
  root_.write("in/6_empty.txt", "");
  root_.write("in/sub/7_deep.txt", "deep");
  gl_fl_stat = open_report("stat");
  WalkTotals t;
  dir_to_list_bulk3(top, &t);
  const std::vector<Load> want = {
      {"1_mark.txt", "mark\rline", 1, 0, 1, 0, 0},
      {"2_cyr.txt", "ао еи\rаоеи", 0, 0, 0, 1, 0},
      {"3_english.txt", "plain English\r", 0, 1, 0, 0, 1},
      {"4_ansi.txt", "Здравей", 0, 1, 0, 0, 0},
      {"5_doc.rtf", "Hello", 0, 0, 0, 0, 0},
      {"7_deep.txt", "deep", 0, 1, 0, 0, 0},
  };
  EXPECT_EQ(loads_, want);
  EXPECT_EQ(t.files, 6u);
  EXPECT_EQ(fl_ct_global_zero, 1u);
  EXPECT_EQ(gl_isFromFile, 1);
  EXPECT_NE(report("stat").find("(1) Entering dir: "), std::string::npos);
}

TEST_F(PaneWalkTest, TitleShowsRunningSizeAndEscStopsTheWalk) {
  const fs::path top = root_.path() / "in";
  root_.write("in/a.txt", "aa");
  root_.write("in/b.txt", "bbb");
  platform::default_event_pump().post([] { gl_cancel = 1; });
  dir_to_list_bulk3(top);
  ASSERT_EQ(loads_.size(), 1u);  // the title's message pump let the Esc through
  const std::string in = top.string() + "/";
  EXPECT_EQ(status_history(platform::kWindowTitle), std::vector<std::string>{"2 " + in + "a.txt  2"});
  platform::default_event_pump().clear();
}

TEST_F(PaneWalkTest, LargeOnlyTakesFilesFromOneHundredThousandBytes) {
  const fs::path top = root_.path() / "in";
  root_.write("in/big.txt", std::string(100000, 'x'));
  root_.write("in/small.txt", std::string(99999, 'x'));
  gl_low_limit_100000_bulk = 1;
  WalkTotals t;
  EXPECT_EQ(dir_to_list_bulk3(top, &t), 100000u);
  ASSERT_EQ(loads_.size(), 1u);
  EXPECT_EQ(loads_[0].name, "big.txt");
  EXPECT_EQ(fl_ct_global, 1u);  // the small one is not even counted
}

}  // namespace
}  // namespace wb
