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
#include "shell/startup/accelerators.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/bgtext/bgtext_window.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/main/shared_keys.h"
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
        {"Ctrl+O",
         [this](const fs::path& f) {
           files.answers.push_front(replacing_u16(f));
           shared_key_command(kAccelOpen);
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

// A save that holds every character of the text makes it count as saved:
// nothing is asked before the next file replaces it. A save in 1251 of
// characters 1251 lacks does not.
TEST_F(ReplacingText, OnlyASaveThatHoldsTheWholeTextCountsAsSaved) {
  const fs::path file = write("in/a.txt", "A file.");
  hReFocus = hBigReRight;
  struct Case {
    const char* name;
    std::u16string text;
    std::function<void()> save;
    bool asked;
  } cases[] = {
      {"File > Save as UTF-8", u"≠ and ѝ",
       [&] {
         files.answers.push_back(replacing_u16(d.start_dir() / "u.txt"));
         windows.send(hBig, p::WM_COMMAND, kItemSaveUtf8, 0);
       },
       false},
      {"File > Save (1251) of text 1251 holds", u"Текст и още",
       [&] {
         files.answers.push_back(replacing_u16(d.start_dir() / "a.txt"));
         windows.send(hBig, p::WM_COMMAND, kItemSave, 0);
       },
       false},
      {"File > Save (1251) of ѝ, saved as и", u"ѝ",
       [&] {
         files.answers.push_back(replacing_u16(d.start_dir() / "c.txt"));
         windows.send(hBig, p::WM_COMMAND, kItemSave, 0);
       },
       true},
      {"File > Save (1251) of text 1251 lacks", u"≠",
       [&] {
         files.answers.push_back(replacing_u16(d.start_dir() / "b.txt"));
         windows.send(hBig, p::WM_COMMAND, kItemSave, 0);
       },
       true},
      {"the fixed copy in UTF-8", u"≠", [&] { windows.send(hBig, p::WM_COMMAND, 8101, 0); }, false},
      {"the fixed copy in 1251 (Ctrl+S)", u"≠", [] { shared_key_command(kAccelSave); }, true},
      {"the fixed copy in 1251 of text 1251 holds", u"Текст", [] { shared_key_command(kAccelSave); }, false},
      {"the pane as RTF", u"≠", [&] { windows.send(hBig, p::WM_COMMAND, 8100, 0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hBigReRight->set_text(u"");
    type(c.text);
    c.save();
    boxes.clear();
    boxes.answers.push_back(p::IDCANCEL);
    replacing_drop(hBigReRight, file);
    EXPECT_EQ(questions(), c.asked ? 1 : 0);
    EXPECT_EQ(p::get_text(hBigReRight), c.asked ? c.text : u"A file.");
  }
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

// "Запиши" saves the text, and the file then loaded is read after the
// answer: when the save went into that very file, the pane shows the text
// as saved and counts as held by it (before, it showed the file as read
// before the question, and the next save wrote that over the edit).
TEST_F(ReplacingText, SavingInTheQuestionLoadsTheFileAsTheSaveLeftIt) {
  const fs::path list = write("in/one.rtf", "{\\rtf1 The list.}");
  struct SameFile {
    const char* name;
    fs::path file;  // what the way loads into the text pane
    std::function<void()> open;
  };
  std::vector<SameFile> ways;
  for (const Way& w : this->ways()) {
    if (std::string(w.name) == "an RTF list's companion") continue;  // below: it makes its companion anew
    const fs::path file = d.start_dir() / "in" / "one_right.rtf";
    ways.push_back({w.name, file, [w, file] { w.replace(file); }});
  }
  ways.push_back({"an RTF list's companion", d.start_dir() / "in" / "one_right.rtf",
                  [list] { replacing_drop(hBigReLeft, list); }});
  for (const SameFile& w : ways) {
    SCOPED_TRACE(w.name);
    write("in/one_right.rtf", "{\\rtf1 One.}");
    hBigReRight->set_text(u"");
    hBigReRight->set_modified(false);
    boxes.clear();
    w.open();
    ASSERT_EQ(p::get_text(hBigReRight), u"One.");
    ASSERT_EQ(questions(), 0);
    type_at_end(u" Edited.");
    boxes.clear();
    files.clear();
    boxes.answers.push_back(p::IDYES);
    files.answers.push_back(replacing_u16(w.file));  // the file the save offers
    w.open();
    ASSERT_EQ(questions(), 1);
    ASSERT_FALSE(files.requests.empty());
    EXPECT_TRUE(files.requests.back().save);
    EXPECT_EQ(files.requests.back().name, u"one_right.rtf");
    EXPECT_EQ(saved_text_of(w.file), u"One. Edited.");
    EXPECT_EQ(p::get_text(hBigReRight), u"One. Edited.");
    EXPECT_FALSE(hBigReRight->modified()) << "the pane holds what its file holds";
    // So the next replacement asks nothing, and the file keeps the edit.
    boxes.clear();
    w.open();
    EXPECT_EQ(questions(), 0);
    EXPECT_EQ(saved_text_of(w.file), u"One. Edited.");
  }
}

// The Bulgarian text window's folders read their texts after the question
// too: the English text saved into its own file comes back as saved.
TEST_F(ReplacingText, AFolderRunsTextSavedInTheQuestionComesBackAsSaved) {
  open_bulgarian_text_window();
  const fs::path pair = d.start_dir() / "pair";
  const fs::path english = write("pair/EN_a.txt", "The cat sat.");
  write("pair/BG_a.txt", "Котката седна.");
  p::default_folder_chooser().answers.push_back(replacing_u16(pair));
  windows.choose(hBgText, kBgItemOpenFolder);
  ASSERT_EQ(p::get_text(hBigReRight), u"The cat sat.");
  type_at_end(u" Typed.");
  boxes.clear();
  boxes.answers.push_back(p::IDYES);
  files.answers.push_back(replacing_u16(english));
  p::default_folder_chooser().answers.push_back(replacing_u16(pair));
  windows.choose(hBgText, kBgItemOpenFolder);
  EXPECT_EQ(questions(), 1);
  ASSERT_FALSE(files.requests.empty());
  EXPECT_EQ(files.requests.back().name, u"EN_a.txt") << "the English text's own file, not the Bulgarian one";
  EXPECT_EQ(saved_text_of(english), u"The cat sat. Typed.");
  EXPECT_EQ(p::get_text(hBigReRight), u"The cat sat. Typed.");
}

// A text changed and changed back to what was loaded or saved is held by
// its file still: nothing is asked. Each way a text comes to be held.
TEST_F(ReplacingText, ATextChangedBackAsksNothing) {
  const fs::path file = write("in/a.txt", "A file.");
  const fs::path other = write("in/b.txt", "Another file.");
  hReFocus = hBigReRight;
  struct Held {
    const char* name;
    std::function<void()> hold;  // leaves the pane's text held by a file
  } cases[] = {
      {"loaded", [&] { replacing_drop(hBigReRight, file); }},
      {"saved as UTF-8",
       [&] {
         type(u"Typed.");
         files.answers.push_back(replacing_u16(d.start_dir() / "u.txt"));
         windows.send(hBig, p::WM_COMMAND, kItemSaveUtf8, 0);
       }},
      {"saved in 1251",
       [&] {
         type(u"Написан.");
         files.answers.push_back(replacing_u16(d.start_dir() / "a1251.txt"));
         windows.send(hBig, p::WM_COMMAND, kItemSave, 0);
       }},
      {"its fixed copy (Ctrl+S)",
       [&] {
         type(u"Поправен.");
         shared_key_command(kAccelSave);
       }},
      {"its RTF copy", [&] {
         type(u"RTF.");
         windows.send(hBig, p::WM_COMMAND, 8100, 0);
       }},
  };
  for (const Held& c : cases) {
    SCOPED_TRACE(c.name);
    hBigReRight->set_text(u"");
    hBigReRight->set_modified(false);
    c.hold();
    const std::u16string held = p::get_text(hBigReRight);
    ASSERT_FALSE(held.empty());
    // A letter typed and deleted, a word selected and put back as it was.
    type_at_end(u"x");
    const long end = hBigReRight->text_length();
    hBigReRight->set_selection({end - 1, end});
    hBigReRight->replace_selection(u"", true);
    hBigReRight->set_selection({0, 1});
    hBigReRight->replace_selection(held.substr(0, 1), true);
    ASSERT_EQ(p::get_text(hBigReRight), held);
    ASSERT_TRUE(hBigReRight->modified());
    boxes.clear();
    replacing_drop(hBigReRight, other);
    EXPECT_EQ(questions(), 0);
    EXPECT_EQ(p::get_text(hBigReRight), u"Another file.");
    // A change that stays is asked about.
    type_at_end(u" Changed.");
    boxes.clear();
    boxes.answers.push_back(p::IDCANCEL);
    replacing_drop(hBigReRight, file);
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(p::get_text(hBigReRight), u"Another file. Changed.");
  }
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


// The look-up field's drop reads the file after the question too.
TEST_F(ReplacingTextFromTheDictionary, ItsDropLoadsTheFileAsTheSaveLeftIt) {
  spell_checker_edition();
  start();
  windows.send(hMain, p::WM_COMMAND, 9782, 0);  // the main window made
  ASSERT_NE(hBigReRight, nullptr);
  const fs::path file = d.start_dir() / "one.txt";
  std::ofstream(file, std::ios::binary) << "One.";
  replacing_drop(hAddReShort, file);
  ASSERT_EQ(p::get_text(hBigReRight), u"One.");
  hBigReRight->set_selection({-1, -1});
  hBigReRight->replace_selection(u" Edited.", true);
  boxes.clear();
  boxes.answers.push_back(p::IDYES);
  p::ScriptedFileChooser& files = p::default_file_chooser();
  files.clear();
  files.answers.push_back(replacing_u16(file));
  replacing_drop(hAddReShort, file);
  files.clear();
  EXPECT_EQ(saved_text_of(file), u"One. Edited.");
  EXPECT_EQ(p::get_text(hBigReRight), u"One. Edited.");
  EXPECT_FALSE(hBigReRight->modified());
}

}  // namespace
}  // namespace wb
