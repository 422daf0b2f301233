// Every box that a save of the user's text can show speaks the interface's
// language: Bulgarian in the Bulgarian interface, the program's English
// texts in the English-interface edition. Each save of the text pane
// (File > Save, the question before a replacement, Ctrl+S's fixed copy,
// the RTF copy, the correction log beside them) meets each of its boxes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/last_file.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "platform/file_chooser.h"
#include "platform/file_replace.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "shell/files/text_pane_file.h"
#include "shell/startup/accelerators.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/shared_keys.h"
#include "tests/kit/special_files.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace save_boxes_test {

namespace p = platform;
namespace fs = std::filesystem;

// Takes the path's narrow string as UTF-8 and converts it to UTF-16, the form that the pane, the
// chooser answers and the expected box texts use.
std::u16string u16(const fs::path& f) { return cp1251::utf8_to_utf16(f.string()); }
bool drop(Pane pane, const fs::path& f) { return static_cast<p::PaneCore*>(pane)->drop_files({u16(f)}); }
// Low opening and high closing quotation marks, as the Bulgarian texts put around a path. The
// English texts carry the path bare, so they are built with u16 alone.
std::u16string quoted(const fs::path& f) { return u"\u201E" + u16(f) + u"\u201C"; }

class SaveBoxes : public testing_main::MainWindowFixture {
 protected:
  // A reference to the process-wide chooser, not a copy, so answers left in it would outlive the
  // test; TearDown clears them.
  p::ScriptedFileChooser& files = p::default_file_chooser();

  // Puts back the globals that the cases change. A failed ASSERT_EQ leaves the test body at once,
  // possibly with the English edition still switched on, so this cannot be left to the end of the
  // loop.
  void TearDown() override {
    files.clear();
    p::set_save_fault(std::nullopt);
    gl_ENGLISH_VERSION = 0;
    gl_SPELL_CHECKER_LOG = 0;
    gl_log.clear();
    MainWindowFixture::TearDown();
  }
  // The text pane holds `text`, typed, in no file.
  void typed(std::u16string_view text) {
    // The old text goes and the pane is detached from its file before typing. A case that needs a
    // current file must therefore set gl_text_fileW after calling typed, not before.
    hBigReRight->set_text(u"");
    text_pane_from_no_file();
    type(text);
    hReFocus = hBigReRight;
  }
  // The answer is queued before the command is sent, because the chooser is asked while the
  // command is being handled.
  void save_as(int command, const fs::path& file) {
    files.answers.push_back(u16(file));
    windows.send(hBig, p::WM_COMMAND, std::uintptr_t(command), 0);
  }
  // Keeps only the boxes captioned "Oops!", so the question before a replacement does not count
  // towards the single box that a case expects.
  std::vector<std::u16string> oops() const {
    std::vector<std::u16string> texts;
    for (const auto& c : boxes.calls)
      if (c.caption == u"Oops!") texts.push_back(c.text);
    return texts;
  }
};

// The Bulgarian text is compared whole, the English one only as a prefix, so the English member
// may stop before a part that varies, such as the system's reason.
struct Said {
  std::u16string bulgarian;
  std::u16string english;  // the start of the English text
};

TEST_F(SaveBoxes, EachSpeaksTheInterfacesLanguage) {
  // This folder is never created, which is what yields errno 2 in the expected text.
  const fs::path gone = d.start_dir() / "gone";
  const fs::path loaded = d.start_dir() / "texts" / "loaded.txt";
  fs::create_directories(loaded.parent_path());
  // The temporary stream closes at the end of this statement, so the contents are on disk before a
  // case drops the file on the pane.
  std::ofstream(loaded, std::ios::binary) << "Loaded.";
  const fs::path saved = d.start_dir() / "saved.txt";
  testkit::FifoWithoutWriter fifo(d.start_dir() / "fifo.txt");
  const Said lacks{u"1 знак, който Windows-1251 не съдържа, е записан като \u201E?\u201C. Запишете текста като UTF-8 "
                   u"файл, за да го запазите.",
                   u"1 characters that Windows-1251 cannot hold were written as \"?\". Save as UTF-8 to keep them."};
  // The Bulgarian sentence changes its noun and verb forms between one and two characters, while
  // the English one keeps "characters" for both; hence two expectations.
  const Said lacks2{u"2 знака, които Windows-1251 не съдържа, са записани като \u201E?\u201C. Запишете текста като "
                    u"UTF-8 файл, за да ги запазите.",
                    u"2 characters that Windows-1251 cannot hold were written as \"?\". Save as UTF-8 to keep them."};
  const Said folder_gone{u"Папката " + quoted(gone) + u" не може да бъде отворена: няма такава папка (errno 2). "
                                                      u"Текстът не е записан.",
                         u"Cannot change to folder " + u16(gone) + u", reason: No such file or directory, (errno = 2)\n"};
  auto in_the_way = [&](const fs::path& f) {
    return Said{quoted(f) + u" е именуван канал (FIFO), а не файл; програмата не пише в него. Текстът не е записан.",
                u16(f) + u" is not a regular file"};
  };
  auto full_disk = [&](const fs::path& f) {
    return Said{u"Файлът " + quoted(f) + u" не може да бъде записан: няма място на диска (errno 28). Старият файл е "
                                         u"запазен.",
                u"Cannot save " + u16(f) + u", reason: "};
  };
  // The functions capture the test's locals by reference and run once per language, so each must
  // build its own starting state instead of relying on the first pass.
  struct Case {
    const char* name;
    std::function<void()> save;
    Said said;
  } cases[] = {
      {"File > Save of ѝ", [&] { typed(u"ѝ"); save_as(kItemSave, saved); }, lacks},
      {"Ctrl+S of ѝ and €≠", [&] { typed(u"ѝ €≠"); shared_key_command(kAccelSave); }, lacks2},
      {"File > Save, the loaded file's folder gone",
       [&] {
         typed(u"Text.");
         gl_text_fileW = u16(gone / "x.txt");
         windows.send(hBig, p::WM_COMMAND, kItemSaveUtf8, 0);
       },
       folder_gone},
      {"the question's save, the loaded file's folder gone",
       [&] {
         typed(u"Text.");
         gl_text_fileW = u16(gone / "x.txt");
         // The Yes is queued before the drop that raises the question. It starts a save of the
         // typed text, which fails on the missing folder of the current file.
         boxes.answers.push_back(p::IDYES);
         drop(hBigReRight, loaded);
       },
       folder_gone},
      {"File > Save into a FIFO", [&] { typed(u"Text."); save_as(kItemSaveUtf8, fifo.path()); },
       in_the_way(fifo.path())},
      {"Ctrl+S with a FIFO in the fixed copy's place",
       [&] {
         typed(u"Text.");
         // The fixed copy is named after the current file: fifo.txt gives FIXED_fifo.txt. With no
         // current file the name is plain FIXED.txt, as the full-disk case expects.
         gl_text_fileW = u16(d.start_dir() / "fifo.txt");
         // A FIFO cannot be created over an existing entry, so any leftover is removed first;
         // removing a missing file is no error.
         fs::remove(d.start_dir() / "FIXED_fifo.txt");
         testkit::FifoWithoutWriter fixed(d.start_dir() / "FIXED_fifo.txt");
         shared_key_command(kAccelSave);
         EXPECT_FALSE(fixed.stuck());
       },
       in_the_way(d.start_dir() / "FIXED_fifo.txt")},
      {"the RTF copy with a FIFO in its place",
       [&] {
         typed(u"Text.");
         fs::remove(d.start_dir() / "FILE.rtf");
         testkit::FifoWithoutWriter rtf(d.start_dir() / "FILE.rtf");
         windows.send(hBig, p::WM_COMMAND, 8100, 0);
       },
       in_the_way(d.start_dir() / "FILE.rtf")},
      {"File > Save on a full disk",
       [&] {
         typed(u"Text.");
         p::set_save_fault(p::SaveFault{.step = p::SaveStep::write, .error = 28});
         save_as(kItemSave, saved);
         p::set_save_fault(std::nullopt);
       },
       full_disk(saved)},
      {"Ctrl+S on a full disk",
       [&] {
         typed(u"Text.");
         p::set_save_fault(p::SaveFault{.step = p::SaveStep::write, .error = 28});
         shared_key_command(kAccelSave);
         p::set_save_fault(std::nullopt);
       },
       full_disk(d.start_dir() / "FIXED.txt")},
      {"the correction log on a full disk",
       [&] {
         typed(u"Text.");
         gl_SPELL_CHECKER_LOG = 1;
         gl_log = "a -> b";
         // Skipping one save lets the text itself reach saved.txt and fails the next, the log's,
         // so the box must name LOG_saved.txt.
         p::set_save_fault(p::SaveFault{.step = p::SaveStep::write, .skip_saves = 1, .error = 28});
         save_as(kItemSave, saved);
         p::set_save_fault(std::nullopt);
         gl_SPELL_CHECKER_LOG = 0;
       },
       full_disk(d.start_dir() / "LOG_saved.txt")},
  };
  for (const bool english : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (english ? ", in English" : ", in Bulgarian"));
      gl_ENGLISH_VERSION = english ? 1 : 0;
      // Cleared before the save so that the count below covers this case alone.
      boxes.clear();
      files.clear();
      c.save();
      const std::vector<std::u16string> said = oops();
      // Must be fatal: with no box recorded, said[0] below would read past the end.
      ASSERT_EQ(said.size(), 1u);
      if (english)
        EXPECT_TRUE(said[0].starts_with(c.said.english)) << cp1251::utf16_to_utf8(said[0]);
      else
        EXPECT_EQ(said[0], c.said.bulgarian);
    }
  }
}

}  // namespace save_boxes_test
}  // namespace wb
