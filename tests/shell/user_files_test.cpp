// Every way a user's file comes into a pane, on the in-memory host: a FIFO,
// a device or a socket never holds a window up and is named in a box; a NUL
// read from a file is a blank, so the text run and typing go on; a file
// named on the command line is what the main window shows, whatever the
// clipboard holds at start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/last_file.h"
#include "base/live_settings.h"
#include "corpus/corpus_state.h"
#include "foundation/list_store.h"
#include "platform/clipboard.h"
#include "platform/file_chooser.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "dictionary/vocab/tested_lists.h"
#include "foundation/settings.h"
#include "speech/player.h"
#include "spelling/user_lists.h"
#include "shell/files/opened_files.h"
#include "shell/files/pane_streams.h"
#include "shell/startup/clipboard_capture.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/bgtext/bgtext_window.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"
#include "tests/kit/special_files.h"
#include "tests/kit/temp_dir.h"
#include "tests/shell/dictionary_window_fixture.h"
#include "tests/shell/main_window_fixture.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"
#include "text/utf16_bytes.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

std::u16string u16(const fs::path& f) { return cp1251::utf8_to_utf16(f.string()); }

bool drop(Pane pane, const fs::path& f) { return static_cast<p::PaneCore*>(pane)->drop_files({u16(f)}); }

// The box of a path that is no text file, naming what it is.
std::u16string not_a_text_file(const fs::path& f, std::u16string_view what = u"именуван канал (FIFO)") {
  return u"\u201E" + u16(f) + u"\u201C е " + std::u16string(what) +
         u", а не текстов файл; отворете или пуснете текстов файл.";
}

class UserFiles : public testing_main::MainWindowFixture {
 protected:
  fs::path write(const std::string& name, const std::string& bytes) {
    const fs::path f = d.start_dir() / name;
    std::ofstream(f, std::ios::binary) << bytes;
    return f;
  }
  // The main window with the Modules item offered, and the Bulgarian text
  // window opened from it.
  void open_bulgarian_text_window() {
    c_glob[0].count = 1;
    const Window old = hBig;
    hBig = create_main_window();
    windows.destroy_window(old);
    ASSERT_TRUE(windows.choose(hBig, kItemCorpusSearch));
    ASSERT_NE(hBgText, 0u);
  }
  void TearDown() override {
    if (hBgText) windows.destroy_window(hBgText);
    hBgText = 0;
    MainWindowFixture::TearDown();
  }
  bool box_said(const std::u16string& text) const {
    for (const auto& c : boxes.calls)
      if (c.text == text) return true;
    return false;
  }
};

TEST_F(UserFiles, NoWayOfOpeningAFileWaitsOnAFifo) {
  open_bulgarian_text_window();
  p::ScriptedFileChooser& chooser = p::default_file_chooser();
  const fs::path pair = write("pair.rtf", "{\\rtf1 left side}");
  struct Case {
    const char* name;
    const char* fifo;  // its file name
    Pane watched;      // the pane that keeps its text
    std::function<void(const fs::path&)> open;
  } cases[] = {
      {"dropped on the text pane", "a.txt", hBigReRight, [](const fs::path& f) { drop(hBigReRight, f); }},
      {"dropped on the bottom pane", "b.txt", hBigReBot, [](const fs::path& f) { drop(hBigReBot, f); }},
      {"dropped on the result list", "c.rtf", hBigReLeft, [](const fs::path& f) { drop(hBigReLeft, f); }},
      {"File > Open", "d.txt", hBigReRight,
       [&](const fs::path& f) {
         chooser.answers.push_back(u16(f));
         windows.send(hBig, p::WM_COMMAND, kItemOpen, 0);
       }},
      {"the recent file", "e.txt", hBigReRight,
       [&](const fs::path& f) {
         gl_droppedW = u16(f);
         save_recent_file();
         windows.send(hBig, p::WM_COMMAND, kItemRecent, 0);
       }},
      {"named on the command line or by a second start", "f.txt", hBigReRight,
       [](const fs::path& f) { open_named_file(u16(f)); }},
      {"dropped on the Bulgarian text", "g.txt", hBgTextRe, [](const fs::path& f) { drop(hBgTextRe, f); }},
      {"the Bulgarian text window's Open", "h.txt", hBgTextRe,
       [&](const fs::path& f) {
         chooser.answers.push_back(u16(f));
         windows.choose(hBgText, kBgItemOpenFile);
       }},
      {"an RTF list's companion", "pair_right.rtf", hBigReRight, [&](const fs::path&) { drop(hBigReLeft, pair); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::FifoWithoutWriter fifo(d.start_dir() / c.fifo);
    c.watched->set_text(u"kept");
    boxes.clear();
    c.open(fifo.path());
    EXPECT_FALSE(fifo.stuck()) << "the window waited for a writer";
    EXPECT_EQ(c.watched->get_text(), u"kept");
    EXPECT_TRUE(box_said(not_a_text_file(fifo.path()))) << (boxes.calls.empty() ? "no box" : "another box");
  }
  EXPECT_EQ(hBigReLeft->get_text(), u"left side") << "the list itself loads";
}

// The program's own files that its windows read (and write back) go
// through the checked open: a FIFO in the place of any of them never holds
// the window up, and is named.
TEST_F(UserFiles, NoOwnFileOfTheProgramWaitsOnAFifo) {
  const auto box_naming = [&](const fs::path& f) {
    for (const auto& c : boxes.calls)
      if (c.text.find(u16(f)) != std::u16string::npos) return true;
    return false;
  };
  const std::string custom = std::string(b_glob[list_tables::b_row::b_bulgarian_custom].name) + ".txt";
  struct Case {
    const char* name;
    fs::path file;
    std::function<void(const fs::path&)> use;
  } cases[] = {
      {"the bookmark", dir_alt / "bookmarkW.txt", [](const fs::path&) { load_bookmark(); }},
      {"the recent file", dir_alt / "recent_fileW.txt",
       [](const fs::path&) { EXPECT_EQ(read_recent_file(), u""); }},
      {"the recent file saved", dir_alt / "recent_fileW.txt", [](const fs::path&) { save_recent_file(); }},
      {"the test range", dir_alt / "test_range.txt",
       [](const fs::path&) { EXPECT_FALSE(read_test_range(dir_alt)); }},
      {"the settings saved", start_dir / "settings.txt",
       [](const fs::path&) {
         const SettingValue v[] = {{"LOAD_AUDIO8", "1"}};
         std::string why;
         EXPECT_FALSE(save_settings_values(start_dir, v, &why));
       }},
      {"an ADD file shown", dir_alt / "file2.txt",
       [](const fs::path& f) { EXPECT_EQ(LoadFileToRe(u16(f).c_str(), hBigReBot), 0); }},
      {"the user's word list emptied", dir_alt / custom, [](const fs::path&) { erase_custom_word(0); }},
      {"a part played", dir_alt / "audio_opus" / "part.wav",
       [](const fs::path& f) {
         std::string error;
         EXPECT_FALSE(play_wav_file(f, error));
         EXPECT_NE(error.find("is not a regular file"), std::string::npos) << error;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    fs::remove(c.file, ec);
    fs::create_directories(c.file.parent_path());
    testkit::FifoWithoutWriter fifo(c.file, std::chrono::milliseconds(1000));
    boxes.clear();
    c.use(fifo.path());
    EXPECT_FALSE(fifo.stuck()) << "the window waited for a writer";
    if (std::string(c.name) != "a part played") {
      EXPECT_TRUE(box_naming(c.file)) << (boxes.calls.empty() ? "no box" : "another box");
    }
    struct stat st{};
    EXPECT_TRUE(::stat(c.file.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) << "left as it is";
  }
}

TEST_F(UserFiles, DevicesAndSocketsAreNamedAndLoadNothing) {
  testkit::TempDir short_dir;  // a socket's path must be short
  const fs::path socket = short_dir.path() / "sock";
  testkit::UnixSocketFile listening(socket);
  const std::pair<fs::path, std::u16string_view> paths[] = {
      {"/dev/null", u"символно устройство"}, {"/dev/zero", u"символно устройство"}, {socket, u"сокет"}};
  for (const auto& [f, what] : paths) {
    SCOPED_TRACE(f.string());
    hBigReRight->set_text(u"kept");
    boxes.clear();
    drop(hBigReRight, f);
    EXPECT_EQ(hBigReRight->get_text(), u"kept");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, not_a_text_file(f, what));
    EXPECT_NE(gl_droppedW, u16(f)) << "the loaded file is still the one before";
  }
}

// A UTF-16 file holding U+0000: the text run's two copies of the text
// agree, so neither the load nor a keystroke after it raises a box.
TEST_F(UserFiles, AUtf16FileHoldingANulCanBeTypedOn) {
  using namespace std::string_literals;
  const std::u16string text = cp1251::utf8_to_utf16("Първа\0 втора дума.\r\n"s);
  const fs::path file = write("n.txt", "\xFF\xFE" + cp1251::utf16le_bytes(text));
  ASSERT_TRUE(drop(hBigReRight, file));
  EXPECT_EQ(hBigReRight->get_text(), u"Първа  втора дума.\r");
  hBigReRight->set_selection({5, 5});
  type(u"я");
  EXPECT_EQ(hBigReRight->get_text(), u"Първая  втора дума.\r");
  for (const auto& c : boxes.calls) ADD_FAILURE() << "a box: " << cp1251::utf16_to_utf8(c.text);
}

// The dictionary window's drops: the look-up field (no main window open)
// and the work list.
class DictionaryWindowFiles : public testing_dictionary::DictionaryWindowFixture {};

TEST_F(DictionaryWindowFiles, ItsDropsNeitherWaitOnAFifoNorLoadIt) {
  start();
  for (Pane pane : {hAddReShort, hAddReShort2}) {
    SCOPED_TRACE(pane == hAddReShort ? "look-up field" : "work list");
    testkit::FifoWithoutWriter fifo(d.start_dir() / "fifo.txt");
    pane->set_text(u"kept");
    boxes.clear();
    drop(pane, fifo.path());
    EXPECT_FALSE(fifo.stuck()) << "the window waited for a writer";
    EXPECT_EQ(pane->get_text(), u"kept");
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, not_a_text_file(fifo.path()));
    fs::remove(fifo.path());
  }
  // A work list that cannot be read says why and stays as it was.
  hAddReShort2->set_text(u"kept");
  boxes.clear();
  drop(hAddReShort2, d.start_dir() / "missing.txt");
  EXPECT_EQ(hAddReShort2->get_text(), u"kept");
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"Файлът \u201E" + u16(d.start_dir() / "missing.txt") +
                                     u"\u201C не може да бъде отворен: няма такъв файл (errno 2).");
}

// Started with a file named and text on the clipboard with "Клипборд"
// ticked: the file is what the pane shows, and the capture stops as it
// does for File > Open. Without a file the clipboard's text is taken.
class StartWithFile : public ::testing::Test {
 protected:
  p::MemoryWindowHost& windows = p::default_window_host();
  testkit::DataBuilder d;
  void start(const std::u16string& file) {
    register_main_window();
    d.setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000")
        .setting("SPELL_CHECKER", "1")
        .setting("TRANSLATE_CLIPBOARD", "1")
        .setting("AUTO_CLIPBOARD_DISABLE", "0")
        .write_settings();
    p::default_clipboard().put_text_w(u"From the clipboard.");
    LifecycleOptions o = testkit::quiet_start(d.start_dir());
    o.capture_clipboard = true;
    o.file = file;
    start_wordbench(o);
    ASSERT_NE(hBigReRight, nullptr);
  }
  void TearDown() override {
    p::default_clipboard().reset();
    reset_main_window_state();
  }
};

TEST_F(StartWithFile, TheNamedFileIsWhatThePaneShows) {
  const std::u16string file = u16(d.raw("letter.txt", "From the file."));
  start(file);
  EXPECT_EQ(hBigReRight->get_text(), u"From the file.");
  EXPECT_EQ(windows.item_text(hBig, p::kWindowTitle), u" " + file);
  EXPECT_EQ(gl_droppedW, file) << "Save writes beside the file the pane shows";
  // The capture stops as it does for File > Open: a later copy elsewhere
  // leaves the file's text alone.
  EXPECT_FALSE(windows.item_checked(hBig, kBigSpellClip));
  EXPECT_EQ(gl_TRANSLATE_CLIPBOARD, 0);
  p::default_clipboard().put_text_w(u"Copied later.");
  on_clipboard_change();
  EXPECT_EQ(hBigReRight->get_text(), u"From the file.");
}

TEST_F(StartWithFile, WithoutAFileTheClipboardsTextIsTaken) {
  start(u"");
  EXPECT_EQ(hBigReRight->get_text(), u"From the clipboard.");
  EXPECT_TRUE(windows.item_checked(hBig, kBigSpellClip));
  EXPECT_TRUE(gl_droppedW.empty());
}

}  // namespace
}  // namespace wb
