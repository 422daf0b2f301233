// The text pane's saves offer the file its text came from, never a file
// that another pane took; a drop on another pane over text the user
// changed there is one undo step. On the in-memory host.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/folders.h"
#include "base/last_file.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "foundation/list_store.h"
#include "platform/file_chooser.h"
#include "platform/folder_chooser.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "shell/startup/accelerators.h"
#include "shell/windows/bgtext/bgtext_window.h"
#include "shell/files/text_pane_file.h"
#include "shell/windows/dictionary/dictionary_window.h"
#include "shell/windows/main/main_menus.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/main/shared_keys.h"
#include "tests/shell/dictionary_window_fixture.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace text_pane_file_test {

namespace p = platform;
namespace fs = std::filesystem;

std::u16string u16(const fs::path& f) { return cp1251::utf8_to_utf16(f.string()); }
bool drop(Pane pane, const fs::path& f) { return static_cast<p::PaneCore*>(pane)->drop_files({u16(f)}); }
std::string read_bytes(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class TextPaneFile : public testing_main::MainWindowFixture {
 protected:
  p::ScriptedFileChooser& files = p::default_file_chooser();

  void SetUp() override {
    MainWindowFixture::SetUp();
    // The main window with the Modules item offered, and the Bulgarian
    // text window opened from it.
    c_glob[0].count = 1;
    const Window old = hBig;
    hBig = create_main_window();
    windows.destroy_window(old);
    ASSERT_TRUE(windows.choose(hBig, kItemCorpusSearch));
    ASSERT_NE(hBgText, 0u);
    hReFocus = hBigReRight;
  }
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
  // What File > Save offers (the dialog is then cancelled).
  p::FileDialogRequest save_offer() {
    files.clear();
    files.answers.push_back(std::nullopt);
    windows.send(hBig, p::WM_COMMAND, kItemSave, 0);
    EXPECT_EQ(files.requests.size(), 1u);
    return files.requests.empty() ? p::FileDialogRequest{} : files.requests.back();
  }
};

// Each way a file reaches another pane; the text pane's text came from its
// own file, or from none (typed). File > Save (and the question before a
// replacement, which saves through it) offers that file or "FILE.txt" in
// the start folder; Ctrl+S writes its fixed copy beside that file or in the
// start folder; the other file is never written.
TEST_F(TextPaneFile, ItsSavesOfferOnlyTheFileItsTextCameFrom) {
  const fs::path own = write("texts/own.txt", "Own text.");
  struct Way {
    const char* name;
    const char* file;  // under "others/"
    const char* bytes;
    std::function<void(const fs::path&)> load_elsewhere;
  } ways[] = {
      {"dropped on the bottom pane", "bottom.txt", "Bottom.", [](const fs::path& f) { drop(hBigReBot, f); }},
      {"dropped on the result list", "list.rtf", "{\\rtf1 List.}", [](const fs::path& f) { drop(hBigReLeft, f); }},
      {"refused by the result list", "plain.txt", "Not RTF.", [](const fs::path& f) { drop(hBigReLeft, f); }},
      {"dropped on the Bulgarian text", "bg.txt", "Текст.", [](const fs::path& f) { drop(hBgTextRe, f); }},
      {"the Bulgarian text window's Open", "bg_open.txt", "Текст.",
       [this](const fs::path& f) {
         files.answers.push_back(u16(f));
         windows.choose(hBgText, kBgItemOpenFile);
       }},
  };
  for (const Way& w : ways) {
    for (const bool typed : {false, true}) {
      SCOPED_TRACE(std::string(w.name) + (typed ? ", a typed text" : ", a loaded text"));
      const fs::path other = write(std::string("others/") + w.file, w.bytes);
      fs::remove_all(d.start_dir() / "FIXED.txt");
      fs::remove_all(d.start_dir() / "texts" / "FIXED_own.txt");
      hBigReRight->set_text(u"");
      hBigReRight->set_modified(false);
      if (typed) {
        text_pane_from_no_file();  // as in a new window
      } else {
        ASSERT_TRUE(drop(hBigReRight, own));
      }
      hBigReRight->set_selection({-1, -1});
      hBigReRight->replace_selection(u" Edited.", true);
      boxes.clear();
      files.clear();
      w.load_elsewhere(other);
      ASSERT_EQ(gl_droppedW, u16(other)) << "the last loaded file, as ever";

      const p::FileDialogRequest offer = save_offer();
      EXPECT_EQ(offer.name, typed ? u"FILE.txt" : u"own.txt");
      EXPECT_EQ(offer.folder, typed ? u16(start_dir) : u16(own.parent_path()));
      boxes.clear();
      shared_key_command(kAccelSave);
      EXPECT_TRUE(fs::exists(typed ? d.start_dir() / "FIXED.txt" : d.start_dir() / "texts" / "FIXED_own.txt"));
      EXPECT_FALSE(fs::exists(other.parent_path() / (std::string("FIXED_") + w.file)));
      EXPECT_EQ(read_bytes(other), w.bytes);
    }
  }
}

// The Bulgarian text window's folders load the English text into the text
// pane: its saves offer the English text's file, not the Bulgarian text's
// that the folder loaded after it.
TEST_F(TextPaneFile, AFoldersEnglishTextIsTheOneItsSavesOffer) {
  const fs::path english = write("pair/EN_a.txt", "The cat sat.");
  write("pair/BG_a.txt", "Котката седна.");
  p::default_folder_chooser().answers.push_back(u16(d.start_dir() / "pair"));
  windows.choose(hBgText, kBgItemOpenFolder);
  ASSERT_EQ(p::get_text(hBigReRight), u"The cat sat.");
  const p::FileDialogRequest offer = save_offer();
  EXPECT_EQ(offer.name, u"EN_a.txt");
  EXPECT_EQ(offer.folder, u16(english.parent_path()));
}

// A file dropped on another pane over text the user changed there
// replaces it as one undo step: Ctrl+Z brings the text back with its
// formats, and a redo the file's text with its own. A pane that holds a
// file's text as loaded takes the next file as a load does.
TEST_F(TextPaneFile, ADropOverTheUsersTextInAnotherPaneIsOneUndoStep) {
  const p::CharFormat red{p::CFM_COLOR, 0, 0x0000FF};
  struct Case {
    const char* name;
    Pane pane;
    const char* file;
    const char* bytes;
    std::u16string text;  // as the pane shows it
    bool coloured;        // the file's text has a colour of its own
  } cases[] = {
      {"the bottom pane, a text file", hBigReBot, "b.txt", "First line\r\nsecond line", u"First line\rsecond line",
       false},
      {"the bottom pane, an RTF file", hBigReBot, "b.rtf", "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\cf1 Blue.}",
       u"Blue.", true},
      {"the result list", hBigReLeft, "l.rtf", "{\\rtf1{\\colortbl;\\red0\\green0\\blue255;}\\cf1 Blue.}", u"Blue.",
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = write(c.file, c.bytes);
    // A pane that holds nothing of the user's: a load, the history dropped.
    c.pane->set_text(u"Shown.");
    c.pane->set_modified(false);
    ASSERT_TRUE(drop(c.pane, file));
    EXPECT_EQ(c.pane->get_text(), c.text);
    EXPECT_FALSE(c.pane->can_undo());
    // Over the user's text.
    c.pane->set_text(u"");
    c.pane->replace_selection(u"Typed here.", true);
    c.pane->set_selection({0, 5});
    c.pane->set_char_format(p::SCF_SELECTION, red);
    c.pane->empty_undo_buffer();
    ASSERT_TRUE(c.pane->modified());
    ASSERT_TRUE(drop(c.pane, file));
    EXPECT_EQ(c.pane->get_text(), c.text);
    EXPECT_FALSE(c.pane->modified());
    const p::CharFormat loaded = c.pane->char_format_at(0);
    ASSERT_TRUE(c.pane->undo());
    EXPECT_EQ(c.pane->get_text(), u"Typed here.");
    EXPECT_EQ(c.pane->char_format_at(0).color, 0x0000FFu);
    EXPECT_NE(c.pane->char_format_at(6).color, 0x0000FFu);
    EXPECT_FALSE(c.pane->can_undo()) << "one step";
    ASSERT_TRUE(c.pane->redo());
    EXPECT_EQ(c.pane->get_text(), c.text);
    EXPECT_EQ(c.pane->char_format_at(0), loaded);
    if (c.coloured) {
      EXPECT_EQ(c.pane->char_format_at(0).color, 0xFF0000u);
    }
  }
}

// The dictionary window: a file dropped on its look-up field (no main
// window yet) or on its work list is no file of the text pane's; the
// field's text copied to the main window is in none either.
class TextPaneFileFromTheDictionary : public testing_dictionary::DictionaryWindowFixture {
 protected:
  void TearDown() override {
    p::default_file_chooser().clear();
    if (hBig) windows.destroy_window(hBig);
    hBig = 0;
    DictionaryWindowFixture::TearDown();
  }
};

TEST_F(TextPaneFileFromTheDictionary, NeitherFieldsFileIsOffered) {
  start();
  const fs::path letter = d.raw("letter.txt", "dear cat");
  const fs::path words = d.raw("words.txt", "ice\r\ncream\r\n");
  const fs::path own = d.raw("texts/own.txt", "Own text.");
  p::ScriptedFileChooser& files = p::default_file_chooser();
  auto offer = [&] {
    files.clear();
    files.answers.push_back(std::nullopt);
    windows.send(hBig, p::WM_COMMAND, kItemSave, 0);
    return files.requests.empty() ? std::u16string(u"(none)") : files.requests.back().name;
  };
  ASSERT_TRUE(drop(hAddReShort, letter));  // no main window: into the field
  ASSERT_EQ(hAddReShort->get_text(), u"dear cat");
  windows.choose(hMain, kItemCopyToMain);  // the main window, with the field's text
  ASSERT_NE(hBig, 0u);
  ASSERT_EQ(hBigReRight->get_text(), u"dear cat");
  EXPECT_EQ(offer(), u"FILE.txt");
  // The text pane's own file, then the work list's drop.
  boxes.answers.push_back(p::IDNO);
  ASSERT_TRUE(drop(hBigReRight, own));
  ASSERT_EQ(hBigReRight->get_text(), u"Own text.");
  ASSERT_TRUE(drop(hAddReShort2, words));
  EXPECT_EQ(offer(), u"own.txt");
  // The field's text copied over it: in no file.
  p::set_text_ex(hAddReShort, u"kitten", p::ST_DEFAULT);
  boxes.answers.push_back(p::IDNO);
  windows.choose(hMain, kItemCopyToMain);
  ASSERT_EQ(hBigReRight->get_text(), u"kitten");
  EXPECT_EQ(offer(), u"FILE.txt");
}

}  // namespace text_pane_file_test
}  // namespace wb
