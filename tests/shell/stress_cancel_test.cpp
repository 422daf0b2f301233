#include "base/last_file.h"
#include "base/run_state.h"
#include "base/window_switches.h"
#include "shell/windows/main/stress_cancel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/pane_helpers.h"
#include "shell/windows/main/main_menus.h"
#include "stress/context_stress.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;
using testing_main::MainWindowFixture;

// ------------------------------------------------------------ names

TEST(StressCancelNames, ResultNamesStayInTheLoadedFilesFolder) {
  gl_droppedW.clear();
  EXPECT_TRUE(loaded_result_path("_X", "txt").empty());
  gl_droppedW = u"/data/книги/том 1.txt";
  EXPECT_EQ(loaded_result_path("_БЕЗ_SFB"_cp, "txt"), fs::path("/data/книги/_БЕЗ_SFB_том 1.txt.txt"));
  EXPECT_EQ(loaded_result_path("_CONC"_cp, "", "tts"), fs::path("/data/книги/tts/_CONC_том 1.txt"));
  // A name cut to 160 bytes is still one component of the folder.
  gl_droppedW = u"/d/" + std::u16string(300, u'я');
  const fs::path cut = loaded_result_path("_P", "", "tts", 160);
  EXPECT_EQ(cut.parent_path(), fs::path("/d/tts"));
  EXPECT_EQ(cp1251::from_utf8(cut.filename().string()).size(), 160u);
  // A path that names no file gives no result file.
  gl_droppedW = u"/d/..";
  EXPECT_TRUE(loaded_result_path("_X", "txt").empty());
  gl_droppedW.clear();
}

// ------------------------------------------------------------ the run

// A stand-in for the stress pass: each pass stresses the first word of the
// list it finds unstressed, and writes a line to the short concordance log.
std::vector<std::string> g_pass1_inputs;  // what each first pass was given
void fake_stress(TextRun& run) {
  if (!run.stress_out) return;
  if (run.tag == kTagStress1) g_pass1_inputs.push_back(run.text);
  static const std::pair<std::string_view, std::string_view> kWords[] = {
      {"вода"_cp, "вод`а"_cp}, {"къща"_cp, "к`ъща"_cp}};
  std::string t = run.text;
  for (const auto& [plain, stressed] : kWords)
    if (size_t at = t.find(plain); at != std::string::npos) {
      t.replace(at, plain.size(), stressed);
      break;
    }
  run.stress_out->append("", t);
  if (gl_conc_logs.short_context) std::fputs("log line\r\n", gl_conc_logs.short_context);
}

class StressCancelRun : public MainWindowFixture {
 protected:
  fs::path folder;
  fs::path book;

  void SetUp() override {
    MainWindowFixture::SetUp();
    add_run_phase({PhaseId::clause_stress, "fake stress", fake_stress});
    g_pass1_inputs.clear();
    folder = d.start_dir() / "книги";
    fs::create_directories(folder);
    book = folder / "том.txt";
    gl_STRESS_MODE = gl_AUTO_STRESS = 1;
    gl_cancel = 1;
    gl_OLD_ILVR = 0;  // no question about the old voice
  }
  void TearDown() override {
    gl_STRESS_MODE = gl_AUTO_STRESS = 0;
    gl_cancel = 0;
    MainWindowFixture::TearDown();
  }
  void load(std::u16string_view text) {
    gl_droppedW = cp1251::utf8_to_utf16(book.string());
    gl_dropped = cp1251::from_utf16(gl_droppedW);
    ACPtoREdefKill(hBigReRight, cp1251::from_utf16(text));
    fg_from_dropped = 1;
    p::default_window_host().command(hBig, kBigRefresh);
  }
  fs::path result(const char* utf8_prefix, const char* sub = nullptr) const {
    fs::path f = sub ? folder / sub : folder;
    return f / (std::string(utf8_prefix) + "_том.txt" + (sub ? "" : ".txt"));
  }
};

TEST_F(StressCancelRun, ALoadedBookLosesItsMarkupAndEachPassIsWrittenBesideIt) {
  gl_SHOW_ONCE = 1;
  p::default_window_host().check_menu_item(hBig, kItemShowOnce, true);
  load(u"|\tвода и къща{sub}2{/sub}");
  // The text without markup, written once with the one-shot option.
  EXPECT_EQ(read_file(result("_БЕЗ_SFB")), "\tвода и къща 2"_cp);
  ASSERT_EQ(g_pass1_inputs.size(), 1u);
  EXPECT_EQ(g_pass1_inputs[0], "\tвода и къща 2"_cp);
  EXPECT_EQ(read_file(result("_УДАРЕНИЯ1")), "\tвод`а и къща 2"_cp);
  EXPECT_EQ(read_file(result("_УДАРЕНИЯ2")), "\tвод`а и к`ъща 2"_cp);
  EXPECT_EQ(p::get_text_a(hBigReRight), "\tвод`а и к`ъща 2"_cp);
  // Pass 1's concordance logs, in "tts"; the unused ones are empty files.
  EXPECT_EQ(read_file(result("_CONC_УДАРЕНИЯ", "tts")), "log line\r\n");
  EXPECT_TRUE(fs::exists(result("_CONC_УДАРЕНИЯ5_CHANGE", "tts")));
  EXPECT_EQ(gl_conc_logs.short_context, nullptr);
  // The one-shot option is used up; cancel mode stays for the stress mode.
  EXPECT_EQ(gl_SHOW_ONCE, 0);
  EXPECT_FALSE(windows.menu_item(hBig, kItemShowOnce).checked);
  EXPECT_EQ(gl_cancel, 1);
  for (const auto& b : boxes.calls) ADD_FAILURE() << cp1251::utf16_to_utf8(b.text);
}

TEST_F(StressCancelRun, PassesThatChangeNothingWriteNoFileOfTheirs) {
  load(u"вода");  // pass 2 leaves pass 1's text
  EXPECT_TRUE(fs::exists(result("_УДАРЕНИЯ1")));
  EXPECT_FALSE(fs::exists(result("_УДАРЕНИЯ2")));
  EXPECT_FALSE(fs::exists(result("_БЕЗ_SFB")));  // one-shot option off
  fs::remove(result("_УДАРЕНИЯ1"));
  load(u"мост");  // pass 1 changes nothing
  EXPECT_FALSE(fs::exists(result("_УДАРЕНИЯ1")));
  EXPECT_EQ(p::get_text_a(hBigReRight), "мост"_cp);
}

TEST_F(StressCancelRun, ATypedTextWritesNoFileAnywhere) {
  gl_SHOW_ONCE = 1;
  type(u"\r\nE>\r\nвода и къща");
  EXPECT_EQ(p::get_text_a(hBigReRight), "\r\rвод`а и к`ъща"_cp);
  for (const auto& e : fs::recursive_directory_iterator(d.start_dir()))
    EXPECT_EQ(e.path().filename().string().find("УДАРЕНИЯ"), std::string::npos) << e.path();
  EXPECT_EQ(gl_SHOW_ONCE, 0);
}

TEST_F(StressCancelRun, AFailedWriteKeepsTheOldFileAndSaysSo) {
  fs::create_directories(folder / "tts");
  // A folder where the log should go cannot be replaced by the log.
  fs::create_directories(result("_CONC_УДАРЕНИЯ", "tts") / "inside");
  load(u"вода и къща");
  EXPECT_TRUE(fs::is_directory(result("_CONC_УДАРЕНИЯ", "tts") / "inside"));
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_NE(boxes.calls[0].text.find(u"The old file is kept."), std::u16string::npos);
  // The run went on.
  EXPECT_EQ(p::get_text_a(hBigReRight), "вод`а и к`ъща"_cp);
}

TEST_F(StressCancelRun, OutsideCancelModeTheMarkupStaysAndNothingIsWritten) {
  gl_cancel = 0;
  load(u"|\tвода");
  EXPECT_EQ(p::get_text_a(hBigReRight), "|\tвод`а"_cp);
  EXPECT_FALSE(fs::exists(result("_УДАРЕНИЯ1")));
}

// ------------------------------------------------------------ prepared text

// The speech module's own writer: numbers and abbreviations in words, the
// e-book marker lines announced, and the unchanged copy with the one-shot
// option; no closing box in cancel mode.
TEST_F(StressCancelRun, TheMaintainersPreparedTextSpellsNumbersAndAbbreviations) {
  maintainer(true);
  reset_stress_cancel_state();
  gl_SHOW_ONCE = 1;
  boxes.clear();
  load(u"вода и 10 къщи, т. е. A>\r\nвода");
  EXPECT_EQ(read_file(folder / cp1251::to_utf8("NEW_том.txt"_cp)),
            "вода и десет къщи, тоест \tНачало на анотацията.\rвода"_cp);
  EXPECT_EQ(read_file(folder / cp1251::to_utf8("ORIG_том.txt"_cp)), "вода и 10 къщи, т. е. A>\rвода"_cp);
  // The passes stressed the prepared text.
  ASSERT_EQ(g_pass1_inputs.size(), 1u);
  EXPECT_EQ(g_pass1_inputs[0], "вода и десет къщи, тоест \tНачало на анотацията.\rвода"_cp);
  for (const auto& b : boxes.calls) ADD_FAILURE() << cp1251::utf16_to_utf8(b.text);
  maintainer(false);
}

TEST_F(StressCancelRun, TheMaintainerSeesThePreparedTextAndAMissingOneIsReported) {
  maintainer(true);
  std::vector<std::pair<int, int>> calls;
  set_prepared_text_writer([&](int mode, int unchanged) {
    calls.push_back({mode, unchanged});
    std::FILE* f = std::fopen(prepared_text_path().c_str(), "wb");
    std::fputs("вода и десет къщи"_cp.data(), f);
    std::fclose(f);
  });
  gl_SHOW_ONCE = 1;
  load(u"вода и 10 къщи");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::make_pair(2, 1));
  EXPECT_EQ(prepared_text_path(), folder / "NEW_том.txt");
  // The passes stressed the prepared text.
  ASSERT_EQ(g_pass1_inputs.size(), 1u);
  EXPECT_EQ(g_pass1_inputs[0], "вода и десет къщи"_cp);
  EXPECT_EQ(p::get_text_a(hBigReRight), "вод`а и десет къщи"_cp);

  set_prepared_text_writer([](int, int) { fs::remove(prepared_text_path()); });
  boxes.clear();
  load(u"вода");
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].caption, u"Oops!");
  EXPECT_NE(boxes.calls[0].text.find(u"Cannot open "), std::u16string::npos);
  EXPECT_EQ(p::get_text_a(hBigReRight), "вод`а"_cp);  // the pane kept its own text
  maintainer(false);
}

}  // namespace
}  // namespace wb
