// What replaces the main window's whole text asks first when the text pane
// holds text no file holds (typed, pasted, changed since it was loaded or
// saved): save it, leave it, or keep it and load nothing. Each way of
// replacing the text, on the in-memory host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/last_file.h"
#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/list_store.h"
#include "platform/file_chooser.h"
#include "platform/folder_chooser.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "shell/files/opened_files.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/bgtext/bgtext_window.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"
#include "tests/shell/dictionary_window_fixture.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

std::u16string replacing_u16(const fs::path& f) { return cp1251::utf8_to_utf16(f.string()); }
bool replacing_drop(Pane pane, const fs::path& f) { return static_cast<p::PaneCore*>(pane)->drop_files({replacing_u16(f)}); }
std::string replacing_read(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A saved text file's text (UTF-8, a byte-order mark or not).
std::u16string saved_text_of(const fs::path& f) {
  std::string bytes = replacing_read(f);
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  return cp1251::utf8_to_utf16(bytes);
}

const std::u16string kUnsavedTyped = u"Моят незаписан текст.";
const std::u16string kReplaceQuestion =
    u"Текстът в десния панел не е записан.\r\nДа бъде ли записан, преди да бъде заменен?";

// A way of replacing the text pane's text with `file`'s.
struct Way {
  const char* name;
  std::function<void(const fs::path& file)> replace;
};

class ReplacingText : public testing_main::MainWindowFixture {
 protected:
  p::ScriptedFileChooser& files = p::default_file_chooser();

  void TearDown() override {
    files.clear();
    p::default_folder_chooser().answers.clear();
    if (hBgText) windows.destroy_window(hBgText);
    hBgText = 0;
    MainWindowFixture::TearDown();
  }
  fs::path write(const std::string& name, const std::string& bytes) {
    const fs::path f = d.start_dir() / name;
    fs::create_directories(f.parent_path());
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
  // Typed at the end of the text.
  void type_at_end(std::u16string_view text) {
    hBigReRight->set_selection({-1, -1});
    type(text);
  }
  int questions() const {
    int n = 0;
    for (const auto& c : boxes.calls) n += c.text == kReplaceQuestion;
    return n;
  }
  // Every way but the folders of the Bulgarian text window; `file` holds
  // "Text of the file." (an RTF pair's companion holds it too).
  std::vector<Way> ways() {
    return {
        {"File > Open",
         [this](const fs::path& f) {
           files.answers.push_front(replacing_u16(f));  // before the save's name
           windows.send(hBig, p::WM_COMMAND, kItemOpen, 0);
         }},
        {"the recent file",
         [this](const fs::path& f) {
           const std::u16string loaded = gl_droppedW;
           gl_droppedW = replacing_u16(f);
           save_recent_file();
           gl_droppedW = loaded;
           windows.send(hBig, p::WM_COMMAND, kItemRecent, 0);
         }},
        {"dropped on the text pane", [](const fs::path& f) { replacing_drop(hBigReRight, f); }},
        {"handed over by a second start", [](const fs::path& f) { open_named_file(replacing_u16(f)); }},
        {"an RTF list's companion",
         [](const fs::path& f) {
           const fs::path list = f.parent_path() / (f.stem().string() + "_list.rtf");
           std::ofstream(list, std::ios::binary) << "{\\rtf1 list}";
           fs::copy_file(f, f.parent_path() / (f.stem().string() + "_list_right.rtf"),
                         fs::copy_options::overwrite_existing);
           replacing_drop(hBigReLeft, list);
         }},
    };
  }
};

// Cancel keeps the text and loads nothing; "don't save" loads the file;
// "save" writes the text (UTF-8) where the user chooses, then loads.
TEST_F(ReplacingText, EveryWayAsksBeforeItReplacesUnsavedText) {
  const fs::path file = write("in/file.rtf", "{\\rtf1 Text of the file.}");
  for (const Way& w : ways()) {
    SCOPED_TRACE(w.name);
    struct Answer {
      int button;
      bool replaced;
    } answers[] = {{p::IDCANCEL, false}, {p::IDNO, true}, {p::IDYES, true}};
    for (const Answer& a : answers) {
      SCOPED_TRACE(a.button);
      hBigReRight->set_text(u"");
      type(kUnsavedTyped);
      boxes.clear();
      boxes.answers.push_back(a.button);
      const fs::path saved = d.start_dir() / ("saved" + std::to_string(a.button) + ".txt");
      if (a.button == p::IDYES) files.answers.push_back(replacing_u16(saved));
      w.replace(file);
      ASSERT_EQ(questions(), 1);
      const p::MessageBoxCall& q = boxes.calls.front();
      EXPECT_EQ(q.flags & 0xF, p::MB_YESNOCANCEL);
      EXPECT_EQ(q.buttons, (std::vector<std::u16string>{u"Запиши", u"Не записвай", u"Отказ"}));
      EXPECT_EQ(p::get_text(hBigReRight), a.replaced ? u"Text of the file." : kUnsavedTyped);
      EXPECT_EQ(hBigReRight->modified(), !a.replaced) << "a loaded text is as its file holds it";
      if (a.button == p::IDYES) {
        EXPECT_EQ(saved_text_of(saved), kUnsavedTyped);
      }
    }
  }
}

// The save the question offers keeps every character, and a save that
// does not happen (no name chosen) keeps the text and loads nothing.
TEST_F(ReplacingText, SaveWritesTheTextAndASaveNotMadeLoadsNothing) {
  const fs::path file = write("in/plain.txt", "Text of the file.");
  type(u"Ѐ и ѝ, € и ≠ (1251 lacks ≠).");
  boxes.answers.push_back(p::IDYES);
  const fs::path saved = d.start_dir() / "kept.txt";
  files.answers.push_back(replacing_u16(saved));
  replacing_drop(hBigReRight, file);
  EXPECT_EQ(saved_text_of(saved), u"Ѐ и ѝ, € и ≠ (1251 lacks ≠).");
  EXPECT_EQ(p::get_text(hBigReRight), u"Text of the file.");

  type_at_end(u" More.");
  boxes.clear();
  boxes.answers.push_back(p::IDYES);
  files.answers.push_back(std::nullopt);  // the save dialog cancelled
  replacing_drop(hBigReRight, write("in/other.txt", "Other."));
  EXPECT_EQ(questions(), 1);
  EXPECT_EQ(p::get_text(hBigReRight), u"Text of the file. More.");
  EXPECT_TRUE(hBigReRight->modified());
  EXPECT_EQ(gl_droppedW, replacing_u16(file)) << "the loaded file is still the one before";
}

// Nothing is asked when nothing would be lost: an empty pane, a text as
// its file holds it, one saved since it changed; nor when the file cannot
// be loaded anyway.
TEST_F(ReplacingText, NothingIsAskedWhenNothingWouldBeLost) {
  const fs::path file = write("in/a.txt", "First file.");
  const fs::path other = write("in/b.txt", "Second file.");
  hBigReRight->set_text(u"");
  hBigReRight->set_modified(false);
  replacing_drop(hBigReRight, file);
  EXPECT_EQ(p::get_text(hBigReRight), u"First file.");
  replacing_drop(hBigReRight, other);
  EXPECT_EQ(p::get_text(hBigReRight), u"Second file.");
  type_at_end(u" Typed.");
  files.answers.push_back(replacing_u16(d.start_dir() / "saved.txt"));
  windows.send(hBig, p::WM_COMMAND, kItemSaveUtf8, 0);
  EXPECT_FALSE(hBigReRight->modified());
  replacing_drop(hBigReRight, file);
  EXPECT_EQ(p::get_text(hBigReRight), u"First file.");
  type_at_end(u" Typed.");
  replacing_drop(hBigReRight, d.start_dir());  // a folder: refused before anything is asked
  EXPECT_EQ(p::get_text(hBigReRight), u"First file. Typed.");
  EXPECT_EQ(questions(), 0);
}

// The English-interface edition asks in English.
TEST_F(ReplacingText, TheQuestionSpeaksTheInterfacesLanguage) {
  gl_ENGLISH_VERSION = 1;
  type(kUnsavedTyped);
  boxes.answers.push_back(p::IDCANCEL);
  replacing_drop(hBigReRight, write("in/a.txt", "A file."));
  gl_ENGLISH_VERSION = 0;
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"The text in the right pane has not been saved.\r\nSave it before it is replaced?");
  EXPECT_EQ(boxes.calls[0].buttons, (std::vector<std::u16string>{u"Save", u"Don't Save", u"Cancel"}));
  EXPECT_EQ(p::get_text(hBigReRight), kUnsavedTyped);
}

// The Bulgarian text window's folders load their English text into the
// text pane: asked once, before the first text.
TEST_F(ReplacingText, TheBulgarianTextWindowsFoldersAskFirst) {
  open_bulgarian_text_window();
  const fs::path pair = d.start_dir() / "pair";
  write("pair/EN_a.txt", "The cat sat.");
  write("pair/BG_a.txt", "Котката седна.");
  for (const int answer : {p::IDCANCEL, p::IDNO}) {
    SCOPED_TRACE(answer);
    hBigReRight->set_text(u"");
    type(kUnsavedTyped);
    boxes.clear();
    boxes.answers.push_back(answer);
    p::default_folder_chooser().answers.push_back(replacing_u16(pair));
    windows.choose(hBgText, kBgItemOpenFolder);
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(p::get_text(hBigReRight), answer == p::IDCANCEL ? kUnsavedTyped : u"The cat sat.");
  }
}

// The Paste button, the clipboard capture and "clr" replace the text as
// one undo step each: nothing is asked.
TEST_F(ReplacingText, ClearingIsOneUndoStepWithoutAQuestion) {
  type(kUnsavedTyped);
  windows.send(hBig, p::WM_COMMAND, kBigClear, 0);
  EXPECT_EQ(p::get_text(hBigReRight), u"");
  EXPECT_EQ(questions(), 0);
  ASSERT_TRUE(hBigReRight->undo());
  EXPECT_EQ(p::get_text(hBigReRight), kUnsavedTyped);
}

// The dictionary window: a file dropped on its look-up field goes to the
// main window's text pane, and its command 9782 puts the field's text
// there: both ask first.
class ReplacingTextFromTheDictionary : public testing_dictionary::DictionaryWindowFixture {
 protected:
  void TearDown() override {
    if (hBig) windows.destroy_window(hBig);
    hBig = 0;
    DictionaryWindowFixture::TearDown();
  }
};

TEST_F(ReplacingTextFromTheDictionary, ItsDropAndItsCopyAskFirst) {
  spell_checker_edition();
  start();
  windows.send(hMain, p::WM_COMMAND, 9782, 0);  // the main window made
  ASSERT_NE(hBig, 0u);
  ASSERT_NE(hBigReRight, nullptr);
  const fs::path file = d.start_dir() / "dropped.txt";
  std::ofstream(file, std::ios::binary) << "A dropped file.";
  struct Case {
    const char* name;
    std::function<void()> replace;
    std::u16string replaced;
  } cases[] = {
      {"dropped on the look-up field", [&] { replacing_drop(hAddReShort, file); }, u"A dropped file."},
      {"copied to the main window",
       [&] {
         hAddReShort->set_text(u"dog");
         windows.send(hMain, p::WM_COMMAND, 9782, 0);
       },
       u"dog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int answer : {p::IDCANCEL, p::IDNO}) {
      hBigReRight->set_text(u"");
      hBigReRight->replace_selection(kUnsavedTyped, true);
      boxes.clear();
      boxes.answers.push_back(answer);
      c.replace();
      int asked = 0;
      for (const auto& call : boxes.calls) asked += call.text == kReplaceQuestion;
      EXPECT_EQ(asked, 1);
      EXPECT_EQ(p::get_text(hBigReRight), answer == p::IDCANCEL ? kUnsavedTyped : c.replaced);
    }
  }
}

}  // namespace
}  // namespace wb
