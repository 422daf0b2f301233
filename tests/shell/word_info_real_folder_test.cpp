// The word information's Bulgarian steps on a copy of the real start folder
// (build/data_real) when it is there, else on a small fixture folder: the
// forms searched for every form of a word come from its word-form
// dictionary, and a stressed lemma selected in the main text becomes a
// line of file3.txt with the type code the dictionary gives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "dictionary/info/info_texts.h"
#include "dictionary/info/word_info.h"
#include "morphology/inflection_types.h"
#include "morphology/word_forms.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "platform/window_host.h"
#include "shell/startup/lifecycle.h"
#include "shell/windows/main/main_window.h"
#include "shell/windows/info/word_entry_window.h"
#include "tests/kit/data_builder.h"
#include "tests/kit/temp_dir.h"
#include "tests/shell/quiet_start.h"
#include "text/cp1251.h"
#include "tests/kit/real_folder.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

// Starts the whole program on a folder inside a temporary directory, asks for the search forms of
// one inflected word, then acts out a mouse selection in the main pane and reads back the file it
// changed. Start-up comes first because both steps need the loaded dictionaries, and the word
// entry window must be open before the selection is made. A real start folder is copied before
// use, so the new line of file3.txt goes into the copy. Both folders must give the same forms.
TEST(WordInfoOnTheStartFolder, EveryFormAndTheStressLine) {
  p::MemoryWindowHost& windows = p::default_window_host();
  p::RecordingMessageBoxHost& boxes = p::default_message_box_host();
  testkit::DataBuilder d;
  testkit::TempDir out;
  register_main_window();
  LifecycleOptions o = testkit::quiet_start();
  if (const fs::path real = testkit::real_start_folder(); !real.empty()) {
    o.startup.start_folder = out.path() / "start";
    testkit::copy_start_folder(real, o.startup.start_folder);
  } else {
    d.setting("SPELL_CHECKER", "1").setting("MAX_TOKENS_IN_ALL_DICTIONARIES", "200000").write_settings();
    d.raw("alt/bgtypes2/_a2.txt",
          make_lemma_file_a2(cp1251::from_utf8("къща 41\nкнига 41\nсело 54\nнов 76\nград 1\nстена 41\n"
                                               "маса 41\nстол 1\nтаван 1\nпод 1\nпокрив 1\nчаша 41\n")));
    o.startup.start_folder = d.start_dir();
  }
  std::cout << "on " << o.startup.start_folder << "\n";
  start_wordbench(o);
  ASSERT_NE(hBig, 0u);

  std::vector<std::string> forms;
  for (const ParadigmForm& f : searched_bg_forms(cp1251::from_utf8("къщата").c_str(), false))
    forms.push_back(cp1251::to_utf8(f.form));
  // The searched word къщата is not in its own result: the list holds the other forms, in this
  // order.
  EXPECT_EQ(forms, (std::vector<std::string>{"къща", "къщи", "къщите"}));

  gl_BIG_ACTIVE = 1;
  ASSERT_NE(open_word_entry_window(hBig), 0u);
  windows.item_pane(hInput, kInputEdit1)->set_text(u"");
  // With an empty event mask the new text is not announced as an edit; the old mask returns before
  // the mouse input.
  const uint32_t mask = hBigReRight->set_event_mask(0);
  hBigReRight->set_text(u"к`ъща");
  hBigReRight->set_event_mask(mask);
  boxes.clear();
  static_cast<p::PaneCore*>(hBigReRight)->send_input(p::WM_LBUTTONDOWN);
  hBigReRight->set_selection({0, 5});
  static_cast<p::PaneCore*>(hBigReRight)->send_input(p::WM_LBUTTONUP);
  std::ifstream in(o.startup.start_folder / "alt" / "file3.txt", std::ios::binary);
  const std::string file3((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The new line is expected last with no line break after it; a file ending in a line break would
  // leave this empty and stop the test below.
  const std::string line = cp1251::to_utf8(file3.substr(file3.rfind('\n') == std::string::npos ? 0 : file3.rfind('\n') + 1));
  ASSERT_TRUE(line.starts_with("къща_")) << line;
  ASSERT_TRUE(line.ends_with(" к`ъща")) << line;
  // What remains between the two fixed parts is the code: къща_41 к`ъща gives 41. Both lengths are
  // counted in UTF-8 bytes, as the line is.
  const std::string code = line.substr(std::string("къща_").size(), line.size() - std::string("къща_ к`ъща").size());
  // Only a known code is required, so the test does not tie itself to one type number in the real
  // folder.
  EXPECT_GE(type_id_of_code(code), 0) << code;
  end_program();
}

}  // namespace
}  // namespace wb
