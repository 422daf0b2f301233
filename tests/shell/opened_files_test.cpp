// Dropped and opened files, the recent file and the bookmark.
#include "base/folders.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "base/window_switches.h"
#include "shell/files/opened_files.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "foundation/settings.h"
#include "text/cp1251.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "platform/status_label.h"
#include "platform/web_opener.h"
#include "base/interface_texts.h"
#include "base/live_settings.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/temp_dir.h"

using namespace wb;
using namespace wb::platform;

namespace {

// Panes, boxes and the window title hold UTF-16, while the expected texts here are UTF-8 literals,
// so both sides of a comparison are brought to UTF-16 first.
std::u16string u16(const char* utf8) { return cp1251::utf8_to_utf16(utf8); }
std::u16string path16(const std::filesystem::path& p) { return cp1251::utf8_to_utf16(p.string()); }

// Binary mode keeps CR, LF and NUL as they lie on disk. A file that cannot be opened gives an
// empty string, so a test that cares whether a file exists has to ask for that separately.
std::string read_all(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Lays each UTF-16 unit out low byte first and adds no byte order mark, so u"/x" becomes 2F 00 78
// 00. This is the form the recent file and bookmarkW.txt are compared with.
std::string le(std::u16string_view t) {
  std::string out;
  for (char16_t u : t) {
    out += char(u & 0xFF);
    out += char(u >> 8);
  }
  return out;
}

// The functions under test find their panes, folder and modes through globals. The fixture points
// those globals at its own memory panes and temporary folder, and puts back a known state, because
// the default hosts and flags are shared by the tests of the process.
struct OpenedFiles : ::testing::Test {
  void SetUp() override {
    hBigReRight = &text;
    hBigReLeft = &results;
    hBigReBot = &bottom;
    hBig = 0x501;
    // The recent file and the bookmark are saved under dir_alt, so pointing it at the temporary
    // folder keeps each test's saves to itself.
    dir_alt = dir.path();
    reset_interface_texts();
    init_messages();
    default_message_box_host().clear();
    default_status_labels().clear();
    // These three change what is tested: fg_from_dropped silences the report of a bookmark not
    // found, gl_corpus_search_on lets a file name set the search range, and gl_SHOW_CONTROLS turns
    // the size refusal into a question and adds bookmark copies.
    fg_from_dropped = 0;
    gl_corpus_search_on = 0;
    gl_SHOW_CONTROLS = 0;
  }
  void TearDown() override {
    // The panes are members and die with the fixture right after this, so no global may go on
    // pointing at them.
    hBigReRight = hBigReLeft = hBigReBot = hReFocus = nullptr;
    hBig = 0;
    gl_droppedW.clear();
    gl_dropped.clear();
    gl_SHOW_CONTROLS = 0;
    default_message_box_host().clear();
  }
  // Returns the host's own list, not a copy: it grows as the code under test shows boxes, and
  // after a clear() it counts from zero again.
  const std::vector<MessageBoxCall>& boxes() { return default_message_box_host().calls; }
  testkit::TempDir dir;
  MemoryRichPane text, results, bottom;
};

}  // namespace

// Each row gives the bytes of a file, the pane text they must yield and the flags that describe
// the file. Whatever the line end on disk, the pane holds a single CR: "ab\r\nc" becomes "ab\rc",
// and the flag remembers that it was CR LF.
TEST_F(OpenedFiles, KindsAndLineEndsOfDroppedFiles) {
  struct Case {
    const char* name;
    std::string bytes;
    const char* text;  // in the pane afterwards; null: the bytes read as 1251
    // At most one of the first three is 1 in a row, and all are 0 when the file has no line end.
    // The last does not simply mean 1251: the UTF-8 file with a mark expects 1, the RTF file 0.
    uint8_t crlf, lf, cr, bom, ansi;
  } cases[] = {
      {"utf8 with mark", "\xEF\xBB\xBF" "ab\r\nc", "ab\rc", 1, 0, 0, 1, 1},
      {"utf8 Cyrillic", "\xD0\xB0\xD0\xB5\xD0\xBE\xD0\xB8 x\ny", "аеои x\ry", 0, 1, 0, 0, 0},
      {"utf8 capitals", "\xD0\x90\xD0\x95\xD0\x9E\xD0\x98", "АЕОИ", 0, 0, 0, 0, 0},
      {"utf8 lacking и", "\xD0\xB0\xD0\xB5\xD0\xBE", "аео", 0, 0, 0, 0, 0},
      {"1251 CR LF", "\xE4\xF3\xEC\xE0\r\n\xE4\xE0", "дума\rда", 1, 0, 0, 0, 1},
      {"1251 LF", "a\nb\nc", "a\rb\rc", 0, 1, 0, 0, 1},
      {"1251 CR", "a\rb", "a\rb", 0, 0, 1, 0, 1},
      {"RTF", "{\\rtf1\\ansi\\ansicpg1251 \\'e4\\'e0\\par\r\nno}", "да\rno", 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every turn writes the same name, so the text and flags left by the row before must be
    // replaced in full for the next row to pass.
    auto file = dir.write("in.txt", c.bytes);
    dropped_file(nullptr, &text, path16(file).c_str());
    std::u16string want = c.text ? u16(c.text) : cp1251::to_utf16(c.bytes);
    EXPECT_EQ(text.get_text(), want);
    EXPECT_EQ(int(gl_0D0A), c.crlf);
    EXPECT_EQ(int(gl_0A), c.lf);
    EXPECT_EQ(int(gl_0D), c.cr);
    EXPECT_EQ(int(gl_fg_utf8header), c.bom);
    EXPECT_EQ(int(gl_fg_ansi), c.ansi);
    EXPECT_EQ(gl_isFromFile, 1);
    EXPECT_EQ(gl_droppedW, path16(file));
    // Loading must leave change notices switched on, otherwise later typing in the pane would not
    // be reported.
    EXPECT_TRUE(text.event_mask() & ENM_CHANGE);
    EXPECT_TRUE(boxes().empty());
  }
  // One check after the loop is enough, since all rows used the same path. The title is a blank
  // and the path; the folder is kept with its closing slash.
  EXPECT_EQ(default_status_labels().text(hBig, kWindowTitle), u" " + path16(dir.path() / "in.txt"));
  EXPECT_EQ(gl_dropped_folderW, path16(dir.path()) + u"/");
}

// Short files that lack one of а, е, о, и: valid UTF-8 with Cyrillic in it
// is UTF-8; what is not valid UTF-8, or holds no Cyrillic, is 1251 as before.
TEST_F(OpenedFiles, ShortFilesWithoutTheFourVowelsAreTakenByTheirBytes) {
  // The rows walk both sides of the rule. EF FA F2 is not UTF-8 because FA cannot follow the lead
  // byte EF; D0 BF D1 ends on a lead byte with nothing after it; C0 AF is an overlong form. Each
  // of these makes the whole file 1251, even when a good Cyrillic pair stands before the bad byte.
  struct Case {
    const char* name;
    std::string bytes;
    const char* text;  // null: the bytes read as 1251
    uint8_t ansi;
  } cases[] = {
      {"път", "\xD0\xBF\xD1\x8A\xD1\x82", "път", 0},
      {"Ъгъл!", "\xD0\xAA\xD0\xB3\xD1\x8A\xD0\xBB!", "Ъгъл!", 0},
      {"one letter", "\xD0\xAE", "Ю", 0},
      {"Latin around it", "Hi, \xD1\x86\xD1\x8A\xD0\xBA.\nOK", "Hi, цък.\rOK", 0},
      {"Ukrainian ґ (D2)", "\xD2\x91\xD1\x83\xD0\xBC", "ґум", 0},
      {"1251 път", "\xEF\xFA\xF2", nullptr, 1},
      {"1251 Тук", "\xD2\xF3\xEA", nullptr, 1},
      {"1251 capitals only", "\xD0\xD3\xD1", nullptr, 1},
      {"utf8 pair, then a 1251 byte", "\xD0\xBF\xD1\x8A \xE4", nullptr, 1},
      {"cut sequence at the end", "\xD0\xBF\xD1", nullptr, 1},
      {"overlong", "\xD0\xBF\xC0\xAF", nullptr, 1},
      {"valid utf8, no Cyrillic", "caf\xC3\xA9", nullptr, 1},
      {"ASCII", "plain", nullptr, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = dir.write("short.txt", c.bytes);
    dropped_file(nullptr, &text, path16(file).c_str());
    // With a null text the bytes are expected one letter each: the five bytes of "caf\xC3\xA9"
    // give five characters, although C3 A9 would be a single letter in UTF-8.
    EXPECT_EQ(text.get_text(), c.text ? u16(c.text) : cp1251::to_utf16(c.bytes));
    EXPECT_EQ(int(gl_fg_ansi), c.ansi);
    EXPECT_EQ(int(gl_fg_utf8header), 0);
    EXPECT_TRUE(boxes().empty());
  }
  // An RTF file keeps its kind, raw UTF-8 letters in it or not.
  auto rtf = dir.write("r.rtf", "{\\rtf1 \xD0\xBF\xD1\x8A\\par x}");
  // The result list refuses anything but RTF with a box, so the absence of a box shows that the
  // UTF-8 letters did not turn the file into plain text.
  dropped_file(nullptr, &results, path16(rtf).c_str());
  EXPECT_TRUE(boxes().empty());
}

// A NUL read from a file would end the text run's 8-bit copy of the pane
// early: in every kind of file it is a blank.
TEST_F(OpenedFiles, NulsAreBlanksInEveryKindOfFile) {
  // NULs are put in by count, because a string built from a bare literal would end at the first
  // one. The big-endian row passes its length of 8 for the same reason: two bytes of mark, then 00
  // 61, 00 00 and 00 62.
  const std::string nul(1, '\0');
  struct Case {
    const char* name;
    std::string bytes;
    const char* text;
  } cases[] = {
      {"utf16 little-endian", "\xFF\xFE" + le(std::u16string(u"a\0b", 3)), "a b"},
      {"utf16 big-endian", std::string("\xFE\xFF\0a\0\0\0b", 8), "a b"},
      {"utf8 with mark", "\xEF\xBB\xBF" "a" + nul + "b", "a b"},
      {"utf8 Cyrillic", "\xD0\xB0\xD0\xB5\xD0\xBE\xD0\xB8" + nul + "x", "аеои x"},
      {"1251", "\xE4\xE0" + nul + "\r\nb", "да \rb"},
      {"RTF", "{\\rtf1 a\\'00b}", "a b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dropped_file(nullptr, &text, path16(dir.write("nul.txt", c.bytes)).c_str());
    EXPECT_EQ(text.get_text(), u16(c.text));
    EXPECT_TRUE(boxes().empty());
  }
}

// A path longer than the old 260-character limit is opened as it is, not
// cut to another (or no) file.
TEST_F(OpenedFiles, ALongPathIsOpenedWhole) {
  // Folder names of 60 letters are added until the path has at least 300 characters. Each name
  // alone stays well within what a file system takes, so only the total length is put to the test.
  std::filesystem::path folder = dir.path();
  while (folder.string().size() < 300) folder /= std::string(60, 'd');
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "text.txt";
  std::ofstream(file, std::ios::binary) << "long";
  dropped_file(nullptr, &text, path16(file).c_str());
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(text.get_text(), u"long");
  // Both forms of the name, UTF-16 and 8-bit, must keep the whole path, as later steps may use
  // either.
  EXPECT_EQ(gl_droppedW, path16(file));
  EXPECT_EQ(gl_dropped, file.string());
}

TEST_F(OpenedFiles, SizeLimitRefusesOneByteMoreAndLoadsNothing) {
  // Into the result list, which then refuses the plain text: a file that
  // passed the size check gets the RTF-only box, without a 50 MiB pane.
  auto exact = dir.write("exact.txt", std::string(size_t(kDroppedFileLimit), 'a'));
  dropped_file(nullptr, &results, path16(exact).c_str());
  // ASSERT rather than EXPECT, because the next line reads the first box and there must be one.
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, u16("В левия панел може да отваряте само RTF файлове!"));
  default_message_box_host().clear();
  text.set_text(u"kept");
  // The limit itself still passes and one byte more is refused: 50 * 1024 * 1024 = 52428800 is the
  // last size allowed.
  auto over = dir.write("over.txt", std::string(size_t(kDroppedFileLimit) + 1, 'a'));
  dropped_file(nullptr, &text, path16(over).c_str());
  EXPECT_EQ(text.get_text(), u"kept");
  ASSERT_EQ(boxes().size(), 1u);
  // Sizes are shown in groups of three digits parted by the no-break space U+00A0, so 52428801
  // must appear as 52 428 801 and cannot be split over two lines.
  EXPECT_EQ(boxes()[0].text, u"Файлът е твърде голям: \u201E" + path16(over) +
                                 u"\u201C е 52\u00A0428\u00A0801 байта, а текстът може да бъде най-много "
                                 u"52\u00A0428\u00A0800 байта.");
  EXPECT_EQ(boxes()[0].caption, u"Oops!");
  EXPECT_EQ(boxes()[0].icon(), unsigned(MB_ICONERROR));
  // Maintainer mode asks instead; No stops.
  gl_SHOW_CONTROLS = 1;
  // Answers are queued before the call, since the memory host replies at once and nobody is there
  // to press a button.
  default_message_box_host().answers.push_back(IDNO);
  dropped_file(nullptr, &text, path16(over).c_str());
  EXPECT_EQ(text.get_text(), u"kept");
  // The refusal from the plain mode is still first in the list, so the question is looked for at
  // the end.
  EXPECT_EQ(boxes().back().text, u"Файлът е много голям! Да продължа ли?\n\n\u201E" + path16(over) +
                                     u"\u201C е 52\u00A0428\u00A0801 байта (повече от 52\u00A0428\u00A0800).");
  EXPECT_EQ(boxes().back().caption, u"Warning!");
}

// Opening must be read-only in effect: a mistyped name may not leave an empty file behind, and the
// pane keeps its text. Errno 2 is ENOENT.
TEST_F(OpenedFiles, MissingFileIsReportedAndNotCreated) {
  text.set_text(u"kept");
  auto missing = dir.path() / "nope.txt";
  dropped_file(nullptr, &text, path16(missing).c_str());
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(text.get_text(), u"kept");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, u"Файлът \u201E" + path16(missing) + u"\u201C не може да бъде отворен: няма такъв файл (errno 2).");
}

// A drop comes as a list with a null path. The first list holds the plain file and then the RTF
// one: the plain file is refused and the RTF file is not tried in its place, so the pane still
// says "old".
TEST_F(OpenedFiles, ResultListTakesRtfOnlyAndDropsUseTheFirstFile) {
  auto plain = dir.write("a.txt", "plain");
  auto rtf = dir.write("b.rtf", "{\\rtf1 rich}");
  results.set_text(u"old");
  std::vector<std::u16string> drop{path16(plain), path16(rtf)};
  dropped_file(&drop, &results, nullptr);
  EXPECT_EQ(results.get_text(), u"old");
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text, u16("В левия панел може да отваряте само RTF файлове!"));
  std::vector<std::u16string> drop2{path16(rtf)};
  dropped_file(&drop2, &results, nullptr);
  EXPECT_EQ(results.get_text(), u"rich");
}

TEST_F(OpenedFiles, AlignerRangeFromTheFileName) {
  // This is the value the range must fall back to when the file name does not decide it.
  const int32_t setting = option_int(opt_row::CORPUS_RANGE);
  gl_corpus_search_on = 1;
  // A value put in by hand, so that a load which leaves the range alone can be told from one that
  // sets it.
  gl_CORPUS_RANGE = 7;
  dropped_file(nullptr, &text, path16(dir.write("book off-500.txt", "x")).c_str());
  EXPECT_EQ(gl_CORPUS_RANGE, 500);
  // The order of the loads matters here: 500 is what the load before has set, and "off-0" must
  // neither replace it nor bring the setting back.
  dropped_file(nullptr, &text, path16(dir.write("book off-0.txt", "x")).c_str());
  EXPECT_EQ(gl_CORPUS_RANGE, 500) << "off- without a positive number leaves it";
  dropped_file(nullptr, &text, path16(dir.write("book.txt", "x")).c_str());
  EXPECT_EQ(gl_CORPUS_RANGE, setting);
  // With the search off the name has no say: "off-500" gives the setting, not 500.
  gl_corpus_search_on = 0;
  gl_CORPUS_RANGE = 7;
  dropped_file(nullptr, &text, path16(dir.write("book off-500.txt", "x")).c_str());
  EXPECT_EQ(gl_CORPUS_RANGE, setting);
}

// The number at the end of the menu caption has to follow the range taken from the file name: 2000
// becomes 350, with the words before it untouched.
TEST_F(OpenedFiles, AlignerRangeRelabelsTheBulgarianTextWindowsItem) {
  platform::MemoryWindowHost& windows = platform::default_window_host();
  platform::DialogTemplate t;
  t.id = 124;
  hBgText = windows.create_dialog(t, nullptr);
  platform::MenuItem range, options;
  range.id = kItemCorpusRange;
  range.caption = u"Въведи обхват на търсене 2000";
  options.caption = u"Опции";
  options.items = {range};
  windows.set_menu_bar(hBgText, {options});
  gl_corpus_search_on = 1;
  dropped_file(nullptr, &text, path16(dir.write("book off-350.txt", "x")).c_str());
  EXPECT_EQ(windows.menu_item(hBgText, kItemCorpusRange).caption, u"Въведи обхват на търсене 350");
  // A name without a positive range leaves the item as it is.
  dropped_file(nullptr, &text, path16(dir.write("book off-x.txt", "x")).c_str());
  EXPECT_EQ(windows.menu_item(hBgText, kItemCorpusRange).caption, u"Въведи обхват на търсене 350");
  // The fixture's TearDown does not know this window, so the test takes it down itself and zeroes
  // the handle that would otherwise name a destroyed window.
  gl_corpus_search_on = 0;
  windows.destroy_window(hBgText);
  hBgText = 0;
}

// Sorted because a directory is listed in no fixed order. Comparing the full list of names also
// catches temporaries nobody thought to look for.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(OpenedFiles, RecentFileIsRawUtf16AndReplacedWhole) {
  // What an older save left under a fixed temporary name is in no one's way.
  std::filesystem::create_directory(dir.path() / "recent_fileW.txt.tmp");
  gl_droppedW = u16("/тук/file.txt");
  save_recent_file();
  EXPECT_EQ(read_all(dir.path() / "recent_fileW.txt"), le(gl_droppedW));
  // The second name is much shorter, 4 bytes after 26, so a save that wrote over the old bytes
  // without cutting the file would leave a tail and fail the next check.
  gl_droppedW = u"/x";
  save_recent_file();
  EXPECT_EQ(read_all(dir.path() / "recent_fileW.txt"), le(u"/x"));
  EXPECT_EQ(read_recent_file(), u"/x");
  EXPECT_TRUE(boxes().empty());
  // The .tmp entry is the folder made at the start of the test, which the saves must leave alone.
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"recent_fileW.txt", "recent_fileW.txt.tmp"}))
      << "no temporary left behind";
}

TEST_F(OpenedFiles, FailedSaveKeepsTheOldFileAndTheProgramGoesOn) {
  gl_droppedW = u"/old";
  save_recent_file();
  SaveFault full;
  // The disk fills up after part of the text: "/new" takes 8 bytes, and only 2 are let through.
  // The old file must survive because the new text has not taken its place yet.
  full.after_bytes = 2;
  set_save_fault(full);
  gl_droppedW = u"/new";
  save_recent_file();
  EXPECT_EQ(read_all(dir.path() / "recent_fileW.txt"), le(u"/old"));
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].caption, u"Oops!");
  EXPECT_EQ(boxes()[0].text, u"Cannot open " + path16(dir.path() / "recent_fileW.txt") +
                                 u", reason: No space left on device, (errno = 28).");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"recent_fileW.txt"});
}

TEST_F(OpenedFiles, BookmarkKilledWhileSavingIsOldOrNewAndItsTemporaryGoesAtStart) {
  text.set_text(u"first mark and second mark");
  hReFocus = &text;
  // Positions 0 to 10 cover "first mark", and 15 to 26 further down cover "second mark", so the
  // content on disk tells which of the two saves won.
  text.set_selection({0, 10});
  save_bookmark();
  // One turn for each point at which a save can be cut off, in the order a save goes through them.
  for (SaveStep step : {SaveStep::write, SaveStep::sync, SaveStep::rename, SaveStep::folder_sync}) {
    SCOPED_TRACE(static_cast<int>(step));
    SaveFault kill;
    kill.step = step;
    kill.after_bytes = 3;
    kill.kill = true;
    set_save_fault(kill);
    text.set_selection({15, 26});
    save_bookmark();
    const std::string left = read_all(dir.path() / "bookmarkW.txt");
    // Only a stop at the folder sync comes after the rename, so only there is the new text in
    // place. At the three earlier steps the name still leads to the old file.
    EXPECT_EQ(left, le(step == SaveStep::folder_sync ? u"second mark" : u"first mark"));
    clear_stale_temporaries(dir.path());
    EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"bookmarkW.txt"});
    // Puts "first mark" back, so that every turn starts from the same file however the one before
    // ended.
    text.set_selection({0, 10});
    save_bookmark();
  }
}

TEST_F(OpenedFiles, LoadingAFileClearsWhatKilledSavesLeftBesideIt) {
  // A child that has exited and been waited for supplies a process number that no longer belongs
  // to a running program. The temporary below carries it in its name and so counts as left by a
  // dead save.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  std::filesystem::create_directories(dir.path() / "texts");
  std::ofstream(dir.path() / "texts" / "a.txt") << "text";
  const std::string stale = ".FREQ_a.txt.wbtmp." + std::to_string(child) + ".Ab12Cd";
  std::ofstream(dir.path() / "texts" / stale) << "part of a result";
  dropped_file(nullptr, &text, path16(dir.path() / "texts" / "a.txt").c_str());
  EXPECT_EQ(text.get_text(), u"text");
  // The file's own folder is the one cleared, and it differs from dir_alt here.
  EXPECT_EQ(names_in(dir.path() / "texts"), std::vector<std::string>{"a.txt"});
}

// The rows sit on the edges: 2 characters is the shortest bookmark and 255 the longest saved
// without asking. At 256 the user decides, and a single character is refused with a hint to select
// a word.
TEST_F(OpenedFiles, BookmarkLengthRules) {
  struct Case {
    long length;
    std::deque<int> answers;
    bool saved;
    size_t boxes;
  } cases[] = {{255, {}, true, 0}, {256, {IDYES}, true, 1}, {256, {IDNO}, false, 1}, {1, {}, false, 1}, {2, {}, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    // Without this the file of the row before would make a refused save look like a successful
    // one.
    std::filesystem::remove(dir.path() / "bookmarkW.txt");
    default_message_box_host().clear();
    default_message_box_host().answers = c.answers;
    text.set_text(std::u16string(300, u'x'));
    text.set_selection({0, c.length});
    hReFocus = &text;
    save_bookmark();
    EXPECT_EQ(std::filesystem::exists(dir.path() / "bookmarkW.txt"), c.saved);
    EXPECT_EQ(boxes().size(), c.boxes);
    // The box count above is an EXPECT, which lets the test go on, so an empty list must be ruled
    // out before its first entry is read.
    if (c.length == 256 && !boxes().empty()) {
      EXPECT_EQ(boxes()[0].text, u16("Текстът е твърде дълъг (256), , да го запиша ли?"));
      EXPECT_EQ(boxes()[0].caption, u"?");
    }
    if (c.length == 1) {
      EXPECT_EQ(boxes()[0].text, u16("Първо изберете дума."));
    }
  }
}

TEST_F(OpenedFiles, BookmarkIsFoundAgainOrReported) {
  std::u16string body;
  // Forty lines of 7 characters put the marker at position 280, far from the start, so the
  // selection found later cannot be right by chance. The expected range is 280 to 286.
  for (int i = 0; i < 40; ++i) body += u"line " + std::u16string(1, char16_t(u'A' + i % 26)) + u"\r";
  body += u16("Маркер тук\rend");
  text.set_text(body);
  long at = long(body.find(u16("Маркер")));
  text.set_selection({at, at + 6});
  hReFocus = &text;
  save_bookmark();
  EXPECT_EQ(read_all(dir.path() / "bookmarkW.txt"), le(u16("Маркер")));
  // The 8-bit copy belongs to maintainer mode, which is off in this test.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "bookmarkA.txt"));

  // The selection is moved away and the mask given two flags, so the checks below show that the
  // load finds the marker itself and hands the mask back as it was.
  text.set_selection({0, 0});
  text.set_event_mask(ENM_CHANGE | ENM_SELCHANGE);
  load_bookmark();
  EXPECT_EQ(bottom.get_text(), u16("Маркер"));
  EXPECT_EQ(text.get_selection(), (CHARRANGE{at, at + 6}));
  EXPECT_FALSE(text.selection_hidden());
  EXPECT_EQ(text.event_mask(), std::uint32_t(ENM_CHANGE | ENM_SELCHANGE));
  EXPECT_TRUE(boxes().empty());

  text.set_text(u"typed text without it");
  load_bookmark();
  ASSERT_EQ(boxes().size(), 1u);
  EXPECT_EQ(boxes()[0].text,
            u16("Маркерът не е открит в десния панел (вероятно е от друг текст или текстът е променен)!"));
  fg_from_dropped = 1;  // a text from a file: silent
  load_bookmark();
  // Still one: the list was not cleared, so this is the box from the load before.
  EXPECT_EQ(boxes().size(), 1u);
}

TEST_F(OpenedFiles, MaintainerBookmarkCopiesFollowTheLineEnds) {
  gl_SHOW_CONTROLS = 1;
  gl_0A = 1;
  text.set_text(u16("ред\rдруг"));
  // "ред", the line end and "друг" make 3 + 1 + 4 = 8 characters, so the selection spans the line
  // end whose form is being tested.
  text.set_selection({0, 8});
  hReFocus = &text;
  save_bookmark();
  // With gl_0A set the CR of the pane is written as LF in the 1251 and UTF-8 copies, while
  // bookmarkW.txt keeps the pane's own CR.
  EXPECT_EQ(read_all(dir.path() / "bookmarkA.txt"), "\xF0\xE5\xE4\n\xE4\xF0\xF3\xE3");
  EXPECT_EQ(read_all(dir.path() / "bookmark8.txt"), "ред\nдруг");
  EXPECT_EQ(read_all(dir.path() / "bookmarkW.txt"), le(u16("ред\rдруг")));
  // The fixture does not reset this flag, so it is put back here for the tests that follow.
  gl_0A = 0;
}

// Every help page the windows open is in the sample folder and in the
// folder the build makes (when it made one): it opens without a box.
TEST_F(OpenedFiles, TheStartFoldersCarryEveryHelpPage) {
  // Pages are opened relative to this global, which the loop changes for each folder, so the old
  // value is kept to be restored at the end.
  const std::filesystem::path saved = start_dir;
  std::vector<std::filesystem::path> folders{WB_SAMPLE_DIR};
  if (const std::filesystem::path real = testkit::real_start_folder(); !real.empty()) folders.push_back(real);
  for (const std::filesystem::path& folder : folders) {
    SCOPED_TRACE(folder.string());
    start_dir = folder;
    for (const char* page : {"help.html", "help_spellchecker.html", "help_color_filter.html",
                             "help_bulgarian_verb_types.html", "help_bulgarian_nouns_adjectives.html"}) {
      SCOPED_TRACE(page);
      // Emptied for each page, so that the count of one below speaks of this page only.
      default_web_opener().opened.clear();
      open_help_page(page);
      EXPECT_TRUE(boxes().empty());
      ASSERT_EQ(default_web_opener().opened.size(), 1u);
      // A page of our own: an HTML document with a title.
      std::ifstream in(folder / page);
      const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // Searching backwards from position 0 can match only at the very start, which makes this a
      // test of how the file begins.
      EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
      EXPECT_NE(html.find("<title>"), std::string::npos);
    }
  }
  start_dir = saved;
}
