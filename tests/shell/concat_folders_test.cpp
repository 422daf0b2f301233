// The example-folder search of the concatenation tool: the keys a phrase
// gives, which file names match them, and the search run after Esc on a
// small examples tree (copies, the folder shown, the second base, errors).
#include "shell/windows/curation/concat_folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "base/pane_handles.h"
#include "base/run_state.h"
#include "base/window_handles.h"
#include "platform/folder_opener.h"
#include "shell/windows/curation/concat_entry.h"
#include "shell/windows/main/main_controls.h"
#include "tests/kit/temp_dir.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace fs = std::filesystem;
namespace p = platform;

std::string cp(std::string_view utf8) { return cp1251::from_utf8(utf8); }
std::vector<std::string> cps(std::initializer_list<const char*> utf8) {
  std::vector<std::string> out;
  for (const char* s : utf8) out.push_back(cp(s));
  return out;
}

TEST(ConcatFolders, PositionCodeAndKeys) {
  struct Case {
    int position;
    std::vector<std::string> words;
    const char* code;
    std::vector<std::string> keys;
  };
  const Case cases[] = {
      {1, cps({"не", "виждам"}), "1", cps({"1не_виждам", "1не,_виждам"})},
      {2, cps({"не", "виждам"}), "_1", cps({"2не_виждам", "2не,_виждам"})},
      {1, cps({"не", "го", "виждам"}), "2", cps({"1не_го_виждам", "1не,_го_виждам", "1не_го,_виждам"})},
      {2, cps({"не", "го", "виждам"}), "3", cps({"2не_го_виждам", "2не,_го_виждам", "2не_го,_виждам"})},
      // The word at place 3: the first two words swapped, as its files are named.
      {3, cps({"не", "го", "виждам"}), "_2", cps({"3го_не_виждам", "3го,_не_виждам", "3го_не,_виждам"})},
      // Only the first three words make keys.
      {1, cps({"а", "б", "в", "г"}), "2", cps({"1а_б_в", "1а,_б_в", "1а_б,_в"})},
      {4, cps({"а", "б", "в", "г"}), "_2", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + " of " + std::to_string(c.words.size()));
    const ExampleKeys k = example_keys(c.position, c.words);
    EXPECT_EQ(k.code, c.code);
    EXPECT_EQ(k.keys, c.keys);
  }
}

TEST(ConcatFolders, FileNamesThatMatchAKey) {
  struct Case {
    const char* name;
    bool match;
  };
  const std::string key = cp("3не_го_виждам");
  const Case cases[] = {
      {"3не_го_виждам.txt", true},
      {"3не_го_виждам", true},
      {"12)3не_го_виждам.rtf", true},
      {"x_3не_го_виждам_2.txt", true},
      {"3НЕ_ГО_ВИЖДАМ.txt", true},       // case not regarded
      {"x3не_го_виждам.txt", false},     // not at a word start
      {"3не_го_виждами.txt", false},     // a Cyrillic letter after it
      {"3не_го_виждам-2.txt", false},    // "-" after it
      {"_3не_го_виждамА_3не_го_виждам.txt", false},  // only the first occurrence counts
      {"3не_го.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(example_name_matches(cp(c.name), key), c.match);
  }
}

class ConcatFolderSearch : public testing_main::MainWindowFixture {
 protected:
  void SetUp() override {
    // Two words of variable stress with their preferred stressed spelling.
    d.list("b_S3_bulk", {{"вижда", "ви`жда"}, {"виждам", "ви`ждам"}}, {.packed = true});
    d.list("b_S3_prefer", {{"вижда", "ви`жда"}, {"виждам", "ви`ждам"}}, {.packed = true});
    MainWindowFixture::SetUp();
    opener.clear();
    gl_cancel = 1;
  }
  void TearDown() override {
    gl_cancel = 0;
    opener.clear();
    MainWindowFixture::TearDown();
  }
  void select(std::u16string_view text) {
    const std::uint32_t mask = hBigReRight->set_event_mask(0);
    hBigReRight->set_text(text);
    hBigReRight->set_event_mask(mask);
    p::ex_set_sel(hBigReRight, 0, -1);
    hReFocus = hBigReRight;
  }
  void change_button() { windows.send(hBig, p::WM_COMMAND, kBigConcatFast, 0); }

  fs::path examples(const char* base) const { return d.alt_dir() / "examples" / base; }
  // A word unknown to the word-form dictionary has the type signature "NO".
  static fs::path word_folder(std::string_view stressed, std::string_view word) {
    return fs::path("NO_" + std::string(stressed) + "_" + std::string(word));
  }
  fs::path put(const fs::path& folder, std::string_view name, std::string_view bytes = "x") {
    const fs::path file = folder / fs::path(std::string(name));
    fs::create_directories(folder);
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
  }
  static std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> out;
    if (!fs::exists(folder)) return out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
  }
  static std::u16string text(const fs::path& folder) { return cp1251::utf8_to_utf16(folder.string()); }

  p::RecordingFolderOpener& opener = p::default_folder_opener();
};

TEST_F(ConcatFolderSearch, CopiesTheFilesNamingThePhraseAndShowsThem) {
  const fs::path from = examples("8") / word_folder("ви`ждам", "виждам") / "_2";
  const std::string bytes("a\0b\r\n\xFF", 6);
  put(from, "3го_не_виждам.txt", bytes);
  put(from, "7)3ГО,_НЕ_ВИЖДАМ.rtf");
  put(from, "3го_не_виждами.txt");
  put(from, "3го_не_виждам-2.txt");
  put(from, "2не_го_виждам.txt");
  fs::create_directories(from / "3го_не_виждам_folder");  // a folder is not a file to copy
  select(u"не го виждам");
  change_button();
  const fs::path into = examples("8_search") / "ви`ждам_виждам";
  EXPECT_EQ(names_in(into), (std::set<std::string>{"3го_не_виждам.txt", "7)3ГО,_НЕ_ВИЖДАМ.rtf"}));
  EXPECT_EQ(testing_main::MainWindowFixture::read_file(into / "3го_не_виждам.txt"), bytes);
  EXPECT_EQ(opener.opened, std::vector<std::u16string>{text(into)});
  EXPECT_EQ(gl_cancel, 0);
  // No entry is made and nothing is asked.
  for (const auto& b : boxes.calls) ADD_FAILURE() << cp1251::utf16_to_utf8(b.text);

  // Again, the file manager failing: the copies stay, the failure is told.
  opener.fail = true;
  gl_cancel = 1;
  select(u"не го виждам");
  change_button();
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls.back().text, u"Failed to open X:\\8\\XXX");
  EXPECT_EQ(names_in(into).size(), 2u);
}

TEST_F(ConcatFolderSearch, WithoutAMatchTheWordsOwnFolderIsShown) {
  const fs::path from = examples("8") / word_folder("ви`ждам", "виждам") / "_2";
  put(from, "3не_го_виждами.txt");
  select(u"не го виждам");
  change_button();
  EXPECT_FALSE(fs::exists(examples("8_search")));
  EXPECT_EQ(opener.opened, std::vector<std::u16string>{text(from)});
  EXPECT_TRUE(boxes.calls.empty());

  // The file manager failing is told, with the folder.
  opener.clear();
  opener.fail = true;
  gl_cancel = 1;
  change_button();
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls.back().text, u"Failed to open " + text(from));
}

TEST_F(ConcatFolderSearch, TheSecondTryTakesTheOtherBase) {
  // Nothing under the first base: the folder of the same name under the
  // second one is searched.
  const fs::path from = examples("9") / word_folder("ви`ждам", "виждам") / "_1";
  put(from, "2не_виждам_1.txt");
  select(u"не виждам");
  change_button();
  EXPECT_EQ(names_in(examples("8_search") / "ви`ждам_виждам"), std::set<std::string>{"2не_виждам_1.txt"});
  EXPECT_EQ(opener.opened.size(), 1u);
  EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(ConcatFolderSearch, AMissingFolderIsReportedAndStillOffered) {
  select(u"не виждам");
  change_button();
  const fs::path second = examples("9") / word_folder("ви`ждам", "виждам") / "_1";
  ASSERT_EQ(boxes.calls.size(), 1u);
  const std::u16string box = boxes.calls.back().text;
  EXPECT_EQ(box.rfind(u"\nCannot open folder " + text(second) + u", reason: ", 0), 0u) << cp1251::utf16_to_utf8(box);
  EXPECT_TRUE(box.ends_with(u", (errno = 2)\n")) << cp1251::utf16_to_utf8(box);
  EXPECT_EQ(opener.opened, std::vector<std::u16string>{text(second)});
  EXPECT_FALSE(fs::exists(examples("8_search")));
}

TEST_F(ConcatFolderSearch, TheQuestionPicksTheWordOrCancelsTheSearch) {
  // Two variable-stress words: each is offered in turn.
  const fs::path folder = examples("8") / word_folder("ви`ждам", "виждам") / "_1";
  put(folder, "2вижда_виждам.txt");
  struct Case {
    const char* what;
    std::vector<int> answers;
    bool copied;
  };
  const Case cases[] = {
      {"Cancel on the first word", {p::IDCANCEL}, false},
      {"No on the first, Yes on the second", {p::IDNO, p::IDYES}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(examples("8_search"));
    opener.clear();
    boxes.clear();
    gl_cancel = 1;
    select(u"вижда виждам");
    boxes.answers.assign(c.answers.begin(), c.answers.end());
    change_button();
    ASSERT_GE(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls.front().text, u"(2) вижда_виждам\r\n\r\nвижда");
    EXPECT_EQ(boxes.calls.front().caption, u"?");
    EXPECT_EQ(fs::exists(examples("8_search") / "ви`ждам_виждам" / "2вижда_виждам.txt"), c.copied);
    EXPECT_EQ(opener.opened.size(), c.copied ? 1u : 0u);
    EXPECT_EQ(gl_cancel, 0);
  }
}

TEST_F(ConcatFolderSearch, AWordWithoutCyrillicIsRefused) {
  // "същото": No on the only variable word; the search takes the last word.
  select(u"виждам abc");
  boxes.answers = {p::IDNO};
  windows.send(hBig, p::WM_COMMAND, kBigConcatPref, 0);
  ASSERT_FALSE(boxes.calls.empty());
  EXPECT_EQ(boxes.calls.back().text, u"No cyrillic |abc|\r\n");
  EXPECT_TRUE(opener.opened.empty());
}

class ConcatFolderSettings : public ConcatFolderSearch {
 protected:
  void SetUp() override {
    d.setting("EXAMPLES_FOLDER_8", elsewhere.path().string()).setting("EXAMPLES_SEARCH_FOLDER", "found");
    ConcatFolderSearch::SetUp();
  }
  testkit::TempDir elsewhere;
};

TEST_F(ConcatFolderSettings, TheFoldersComeFromTheSettings) {
  // An absolute path is taken as it is, a relative one under the data
  // folder; a missing key keeps its default.
  const ExampleFolders f = example_folders();
  EXPECT_EQ(f.main, elsewhere.path());
  EXPECT_EQ(f.short_words, d.alt_dir() / "examples/9");
  EXPECT_EQ(f.search, d.alt_dir() / "found");

  put(elsewhere.path() / word_folder("ви`ждам", "виждам") / "_1", "2не_виждам.txt");
  select(u"не виждам");
  change_button();
  EXPECT_EQ(names_in(d.alt_dir() / "found" / "ви`ждам_виждам"), std::set<std::string>{"2не_виждам.txt"});
}

// A long word: its folder name passes 127 bytes and is used whole.
class ConcatFolderLongWord : public ConcatFolderSearch {
 protected:
  void SetUp() override {
    std::string w8;
    for (int i = 0; i < 31; ++i) w8 += "ба";
    long_word = w8;  // 62 letters
    stressed = "ба`" + w8.substr(4);
    d.list("b_S3_bulk", {{long_word, stressed}}, {.packed = true});
    d.list("b_S3_prefer", {{long_word, stressed}}, {.packed = true});
    MainWindowFixture::SetUp();
    opener.clear();
    gl_cancel = 1;
  }
  std::string long_word, stressed;
};

TEST_F(ConcatFolderLongWord, AFolderNameOverTheOldLimitIsUsedWhole) {
  const fs::path name = word_folder(stressed, long_word);
  ASSERT_GT(cp(name.string()).size(), 127u);
  put(examples("8") / name / "_1", "2не_" + long_word + ".txt");
  select(u"не " + cp1251::utf8_to_utf16(long_word));
  change_button();
  EXPECT_EQ(names_in(examples("8_search") / (stressed + "_" + long_word)),
            std::set<std::string>{"2не_" + long_word + ".txt"});
  for (const auto& b : boxes.calls) ADD_FAILURE() << cp1251::utf16_to_utf8(b.text);
}

// A preferred spelling from the lists that would climb out of the folders.
class ConcatFolderUnsafeName : public ConcatFolderSearch {
 protected:
  void SetUp() override {
    d.list("b_S3_bulk", {{"виждам", "ви`ждам"}}, {.packed = true});
    d.list("b_S3_prefer", {{"виждам", "../ви`ждам"}}, {.packed = true});
    MainWindowFixture::SetUp();
    opener.clear();
    gl_cancel = 1;
  }
};

TEST_F(ConcatFolderUnsafeName, IsRefusedAndNothingIsOpened) {
  select(u"не виждам");
  change_button();
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls.back().text,
            u"The folder name |NO_../ви`ждам_виждам| holds a path separator or \"..\": no folder is searched.");
  EXPECT_TRUE(opener.opened.empty());
  EXPECT_FALSE(fs::exists(examples("8_search")));
}

// A short function word has its examples under the second base first.
class ConcatFolderShortWord : public ConcatFolderSearch {
 protected:
  void SetUp() override {
    d.list("b_S3_bulk", {{"виждам", "ви`ждам"}, {"не", "не`"}}, {.packed = true});
    d.list("b_S3_prefer", {{"виждам", "ви`ждам"}}, {.packed = true});
    MainWindowFixture::SetUp();
    opener.clear();
    gl_cancel = 1;
  }
};

TEST_F(ConcatFolderShortWord, IsLookedForUnderTheSecondBase) {
  // "не" is a clitic: type "NO", its own spelling, the extra tag "_CL".
  const fs::path name = "NO_не_не_CL";
  put(examples("9") / name / "1", "1не_виждам.txt");
  put(examples("8") / name / "1", "1не_виждам_8.txt");  // not looked at
  select(u"не виждам");
  windows.send(hBig, p::WM_COMMAND, kBigConcatFast + 1, 0);  // "клитика"
  const fs::path into = examples("8_search") / "не_не_CL";
  EXPECT_EQ(names_in(into), std::set<std::string>{"1не_виждам.txt"});
  EXPECT_EQ(opener.opened, std::vector<std::u16string>{text(into)});
  EXPECT_TRUE(boxes.calls.empty());
}

}  // namespace
}  // namespace wb
