#include "base/folders.h"
#include "base/interface_texts.h"
#include "base/run_state.h"
#include "shell/windows/main/main_buttons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "base/pane_helpers.h"
#include "dictionary/popup_menus.h"
#include "foundation/common.h"
#include "foundation/list_store_types.h"
#include "foundation/sentence_pairs.h"
#include "platform/audio/sound_device.h"
#include "shell/windows/main/context_menu.h"
#include "shell/windows/main/main_commands.h"
#include "shell/windows/satellites/scanned_pages.h"
#include "speech/pack_writer.h"
#include "speech/packs.h"
#include "speech/player.h"
#include "speech/reading_run.h"
#include "speech/speech_lists.h"
#include "speech/speech_state.h"
#include "speech/word_pronunciation.h"
#include "tests/kit/temp_dir.h"
#include "platform/clipboard.h"
#include "platform/event_pump.h"
#include "platform/status_label.h"
#include "platform/web_opener.h"
#include "shell/windows/main/main_controls.h"
#include "shell/windows/main/main_window.h"
#include "tests/shell/main_window_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
using testing_main::MainWindowFixture;

TEST(LookupAddresses, EachButtonBuildsItsAddressAndTheTextCannotLeaveTheQuery) {
  struct Case {
    int id;
    std::u16string_view text;
    std::u16string_view address;
  } cases[] = {
      {1210, u"big deal", u"https://www.google.com/search?&hl=en&q=%22big%20deal%22"},
      {1209, u"дума", u"https://www.google.com/search?&hl=en&q=%22%D0%B4%D1%83%D0%BC%D0%B0%22&lr=lang_bg"},
      {1216, u"x", u"https://www.google.com/search?&hl=en&safe=off&q=%22x%22+site%3Anytimes.com"},
      {1217, u"x", u"https://www.google.com/search?&hl=en&safe=off&q=%22x%22+site%3Abbc.co.uk"},
      {1218, u"x", u"https://news.google.com/news?&hl=en&lr=&safe=on&sa=N&tab=wn&q=%22x%22"},
      {1287, u"x", u"https://images.google.com/images?hl=en&safe=on&q=%22x%22"},
      {1215, u"Sofia", u"https://en.wikipedia.org/wiki/Sofia"},
      {1220, u"a b", u"https://bg.wikipedia.org/wiki/a%20b"},
      {1219, u"run", u"https://en.wiktionary.org/wiki/run"},
      {1221, u"run", u"https://www.onelook.com/?w=run"},
      // Separators and a scheme in the text stay text.
      {1215, u"../x?y&z#w", u"https://en.wikipedia.org/wiki/..%2Fx%3Fy%26z%23w"},
      {1219, u"к`ъща's", u"https://en.wiktionary.org/wiki/%D0%BA%60%D1%8A%D1%89%D0%B0%27s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(web_address(c.id, c.text), c.address);
  }
}

TEST(LookupAddresses, BlanksAreSqueezedAndTranslationKeepsParagraphs) {
  const std::pair<std::u16string_view, std::u16string_view> squeeze[] = {
      {u"__big___deal_", u"big deal"}, {u"  a  b ", u"a b"}, {u"x", u"x"}, {u"___", u""}};
  for (const auto& [in, out] : squeeze) EXPECT_EQ(squeeze_blanks(in), out) << cp1251::utf16_to_utf8(in);
  EXPECT_EQ(translate_address(u"one, \"two\"\r\rthree\rfour_five"),
            u"https://translate.google.com/?hl=en&tab=TT&sl=en&tl=bg&text="
            u"one%2C%20%27two%27%0A%0Athree%20four%20five");
  // A third break after a pair is a blank again.
  EXPECT_EQ(translate_address(u"a\r\r\rb").substr(60), u"a%0A%0A%20b");
}

class MainButtonsTest : public MainWindowFixture {
 protected:
  p::RecordingWebOpener web;
  void SetUp() override {
    MainWindowFixture::SetUp();
    p::set_web_opener(&web);
  }
  void TearDown() override {
    p::set_web_opener(nullptr);
    MainWindowFixture::TearDown();
  }
  void press(int id) { windows.command(hBig, id); }
  // The buttons show as the creation shows them with a pack of recordings.
  void right_click(int id) {
    windows.show_item(hBig, id, true);
    const p::Rect r = windows.item_client_on_screen(hBig, id);
    windows.send(hBig, p::WM_CONTEXTMENU, 0, p::make_point(r.left + 1, r.top + 1));
  }
  std::u16string last_box() const { return boxes.calls.empty() ? u"" : boxes.calls.back().text; }
};

TEST_F(MainButtonsTest, ProgrammableButtonsFillEveryPlaceOfTheirTemplate) {
  opt[opt_row::LINK1].string_value = "https://dict.example/?q=XXXXX&again=XXXXX";
  EXPECT_EQ(web_address(1311, u"a&b"), u"https://dict.example/?q=a%26b&again=a%26b");
  opt[opt_row::LINK2].string_value = "";
  EXPECT_EQ(web_address(1313, u"a"), u"");
}

TEST_F(MainButtonsTest, ALookUpTakesTheCurrentPaneOrElseTheTextPane) {
  windows.show_window(hBig, p::SW_SHOW);
  type(u"big_deal today");
  hBigReRight->set_selection({0, 8});
  hReFocus = hBigReLeft;  // nothing selected there
  press(1210);
  ASSERT_EQ(web.opened.size(), 1u);
  EXPECT_EQ(web.opened[0].url, u"https://www.google.com/search?&hl=en&q=%22big%20deal%22");
  EXPECT_EQ(web.opened[0].owner, hMain);
  // The context menu's look-ups go the same way.
  hReFocus = hBigReRight;
  windows.send(hBig, p::WM_COMMAND, 8091, 0);
  EXPECT_EQ(web.opened.back().url, u"https://en.wikipedia.org/wiki/big%20deal");
}

TEST_F(MainButtonsTest, WhatCannotBeLookedUpIsSaidAndOpensNothing) {
  maintainer(false);
  windows.show_window(hBig, p::SW_SHOW);
  type(u"ab " + std::u16string(130, u'x'));
  hReFocus = hBigReRight;
  struct Case {
    p::CHARRANGE sel;
    int id;
    std::u16string_view box;
  } cases[] = {
      {{0, 0}, 1215, gl_lang[10]},
      {{3, 131}, 1215, u"Selected text too long (>127)!"},
      {{0, 2}, 1214, gl_lang[10]},  // "Gtr" needs three characters
      {{0, 2}, 1313, u"No link associated with this button, please put some link in settings.txt"},
  };
  opt[opt_row::LINK2].string_value = "";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    boxes.clear();
    hBigReRight->set_selection(c.sel);
    press(c.id);
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, c.box);
    EXPECT_EQ(boxes.calls[0].caption, u"Oops!");
  }
  // A template from the settings that leads elsewhere than the web.
  opt[opt_row::LINK1].string_value = "file:///XXXXX";
  boxes.clear();
  hBigReRight->set_selection({0, 2});
  press(1311);
  EXPECT_NE(last_box().find(u"Only http:// and https://"), std::u16string::npos);
  EXPECT_TRUE(web.opened.empty());
  // No current pane: only the maintainer hears of it.
  hReFocus = nullptr;
  boxes.clear();
  press(1210);
  EXPECT_TRUE(boxes.calls.empty());
  maintainer(true);
  press(1210);
  EXPECT_EQ(last_box(), u"NULL hReFocus - wrong!");
  maintainer(false);
}

// Every way to a page says in a box which page did not open and why: help,
// the look-ups (buttons and context menu), the new-version page and the
// scanned dictionary pages.
TEST_F(MainButtonsTest, APageThatCannotBeOpenedIsNamedInABox) {
  windows.show_window(hBig, p::SW_SHOW);
  d.raw("help_spellchecker.html", "<p>help</p>");
  std::filesystem::create_directories(dir_alt / "DIC" / "1");
  std::ofstream(dir_alt / "DIC" / "1" / "0001 apple.jpg") << "x";
  reset_scanned_pages();
  type(u"big_deal today");
  web.answer.failure = p::WebOpenResult::Failure::no_browser;
  struct Case {
    const char* what;
    std::function<void()> action;
  } cases[] = {
      {"help", [&] { press(9799); }},
      {"look-up button",
       [&] {
         hReFocus = hBigReRight;
         hBigReRight->set_selection({0, 8});
         press(1210);
       }},
      {"context menu look-up",
       [&] {
         hReFocus = hBigReRight;
         hBigReRight->set_selection({0, 8});
         windows.send(hBig, p::WM_COMMAND, 8091, 0);
       }},
      {"new version", [&] { press(kItemNewVersionBig); }},
      {"scanned page", [&] { show_nov(u"apple", 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    web.opened.clear();
    boxes.clear();
    c.action();
    ASSERT_EQ(web.opened.size(), 1u);
    ASSERT_EQ(boxes.calls.size(), 1u);
    const std::u16string& text = boxes.calls[0].text;
    EXPECT_EQ(text.rfind(u"Страницата не може да се отвори\r\n\r\n" + web.opened[0].url + u"\r\n\r\n", 0), 0u)
        << cp1251::utf16_to_utf8(text);
    EXPECT_NE(text.find(u"xdg-open"), std::u16string::npos);
    EXPECT_EQ(boxes.calls[0].caption, u"Oops!");
  }
  reset_scanned_pages();
}

TEST_F(MainButtonsTest, PasteReplacesTheTextAndRunsIt) {
  type(u"старо");
  const int runs = gl_main_runs;
  gl_log = "log";
  gl_log_ct = gl_log_ct2 = 3;
  hBigReLeft->set_text(u"report");
  p::default_clipboard().put_text_w(u"ново\r\nвтори ред");
  press(kBigPaste);
  EXPECT_EQ(p::get_text(hBigReRight), u"ново\rвтори ред");
  EXPECT_EQ(gl_main_runs, runs + 1);
  EXPECT_EQ(p::ex_get_sel(hBigReRight).cpMin, 0);  // pasted text starts at the top
  EXPECT_EQ(fg_from_clipboard, 0);
  EXPECT_TRUE(gl_log.empty());
  EXPECT_EQ(gl_log_ct + gl_log_ct2, 0);
  // An empty clipboard leaves the text and its report as they are: the
  // clear could not be undone.
  hBigReLeft->set_text(u"report");
  p::default_clipboard().reset();
  press(kBigPaste);
  EXPECT_EQ(p::get_text(hBigReRight), u"ново\rвтори ред");
  EXPECT_EQ(p::get_text(hBigReLeft), u"report");
  EXPECT_EQ(gl_main_runs, runs + 1);
}

TEST_F(MainButtonsTest, MinMinimisesTheWindowsThatShow) {
  auto satellite = [&](int template_id) {
    p::DialogTemplate t;
    t.id = template_id;
    return windows.create_dialog(t, [](Window, unsigned, std::uintptr_t, std::intptr_t) { return std::intptr_t(0); });
  };
  hMachine = satellite(123);
  hBgText = satellite(124);
  windows.show_window(hBig, p::SW_SHOW);
  windows.show_window(hMachine, p::SW_SHOW);
  press(kBigMin);
  EXPECT_TRUE(windows.is_minimized(hBig));
  EXPECT_TRUE(windows.is_visible(hBig));
  EXPECT_TRUE(windows.is_minimized(hMachine));
  EXPECT_FALSE(windows.is_minimized(hBgText));  // a hidden window stays as it is
}

TEST_F(MainButtonsTest, CreationGivesTheIconAndDisablesWhatWaits) {
  EXPECT_TRUE(windows.has_icon(hBig));
  for (const WaitingButton& b : main_buttons_waiting()) {
    SCOPED_TRACE(b.waits_for);
    EXPECT_FALSE(windows.item_enabled(hBig, b.id));
  }
  // Every curation button has its work now.
  for (int id : main_curation_buttons()) EXPECT_TRUE(windows.item_enabled(hBig, id)) << id;
  for (int id : {1209, 1214, 1311, kBigPaste, kBigMin}) EXPECT_TRUE(windows.item_enabled(hBig, id)) << id;
}

TEST_F(MainButtonsTest, TheCaseButtonTurnsTheFirstSelectedCharacter) {
  type(u"жаба Жаба apple Apple");
  hReFocus = hBigReRight;
  struct Case {
    p::CHARRANGE sel;
    std::u16string_view text;
  } cases[] = {
      {{0, 4}, u"Жаба Жаба apple Apple"},
      {{5, 6}, u"Жаба жаба apple Apple"},
      {{10, 15}, u"Жаба жаба Apple Apple"},
      {{16, 21}, u"Жаба жаба Apple apple"},
      {{3, 3}, u"Жаба жаба Apple apple"},  // nothing selected
  };
  for (const Case& c : cases) {
    hBigReRight->set_selection(c.sel);
    press(kBigCapitalize);
    EXPECT_EQ(p::get_text(hBigReRight), c.text);
    EXPECT_EQ(p::ex_get_sel(hBigReRight).cpMin, c.sel.cpMin);
    EXPECT_EQ(p::ex_get_sel(hBigReRight).cpMax, c.sel.cpMax);
  }
}

}  // namespace
}  // namespace wb

namespace wb {
namespace {

using testing_main::MainWindowFixture;

// The program over one packed sentence set; the buttons (shown in
// maintainer mode) write the sets in the form the program read them: here
// the packed twins of the folder "__c", which the next start reads.
class SentenceButtonsTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    d.list_text("cs_11", "Good_morning. Добро утро.\r\n", {.packed = true, .folder = "__c"});
    MainWindowFixture::SetUp();
  }
  void select(Pane pane, std::u16string_view text) {
    pane->set_text(text);
    pane->set_selection({0, long(text.size())});
  }
};

TEST_F(SentenceButtonsTest, EachButtonStoresTheSelectionInItsFamily) {
  struct Case {
    int button;
    std::u16string_view english, bulgarian;
    const SentenceSetInfo* set;
    const char* key;
  } cases[] = {
      {kBigSent, u"He came.", u"Той дойде.", &cs_glob[0], "He_came"},
      {kBigSentCust, u"He went.", u"Той отиде.", &cs_cust_glob[0], "He_went"},
      {kBigSentComma, u"Why not?", u"Защо не?", &csq_globC[0], "Why_not"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    EXPECT_TRUE(windows.item_enabled(hBig, c.button));
    select(hBigReRight, c.english);
    select(hBigReBot, c.bulgarian);
    boxes.clear();
    windows.command(hBig, c.button);
    ASSERT_EQ(boxes.calls.size(), 1u) << cp1251::utf16_to_utf8(boxes.calls[0].text);
    EXPECT_EQ(boxes.calls[0].caption, u"Done!");
    EXPECT_NE(find_sentence(*c.set, c.key), nullptr);
  }
  EXPECT_EQ(cs_glob[0].count, 2);
  EXPECT_TRUE(std::filesystem::exists(d.alt_dir() / "__c" / "_cs_11_old.d"));
  EXPECT_FALSE(std::filesystem::exists(d.alt_dir() / "c" / "cs_11.txt"));
  // The next start reads the pair from the packed set.
  std::vector<SentencePair> room(10);
  EXPECT_EQ(fl_to_list3(room, d.alt_dir() / "__c", "cs_11.txt", 1, 1, 1), 2);
}

// ------------------------------------------------------------ speech

namespace speech_buttons {

// Keeps what it is given to play.
class KeepingDevice : public audio::SoundDevice {
 public:
  bool Open(const audio::WaveFormat&, std::string&) override { return true; }
  bool Play(std::span<const uint8_t> b, std::string&) override {
    played += b.size();
    return true;
  }
  void Drain() override {}
  void Flush() override {}
  size_t played = 0;
};

// Rows of the store made from a pack writer's lists.
struct Rows {
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<WordPair> pairs;
  void install(int row, std::vector<std::pair<std::string, std::string>> from) {
    texts = std::move(from);
    for (auto& [k, v] : texts) pairs.push_back({k.c_str(), v.c_str()});
    b_glob[size_t(row)].first = pairs.data();
    b_glob[size_t(row)].count = long(pairs.size());
  }
};

// A data folder of its own whose recorded pack 8 says "котка" (3,000 bytes
// of 9), and a device that keeps what it plays; both go with the object.
struct KotkaPack {
  testkit::TempDir out;
  PackWriter pack;
  Rows index, lists;
  KeepingDevice device;
  KotkaPack() {
    dir_alt = out.path() / "alt";
    std::filesystem::create_directories(dir_alt);
    pack.add_part("aa", std::vector<uint8_t>(3000, 9));
    pack.add_word(cp1251::from_utf8("котка"), {"aa"});
    index.install(speech_row::b_english_ao8, pack.part_index());
    lists.install(speech_row::b_english_ao82, pack.part_lists());
    set_audio_pack_bytes(8, pack.pack());
    set_speech_sound_device(&device);
  }
  ~KotkaPack() {
    set_speech_sound_device(nullptr);
    reset_speech_state();
  }
};

}  // namespace speech_buttons

TEST_F(MainButtonsTest, TheAudioButtonsAndThePopupItemSpeak) {
  speech_buttons::KotkaPack kotka;
  const speech_buttons::KeepingDevice& device = kotka.device;
  for (int id : {kBigAudioButton, kBigAudioRead}) EXPECT_TRUE(windows.item_enabled(hBig, id)) << id;
  EXPECT_TRUE(popup_command_available(kPopupAudio));
  type(u"котка и куче");
  hReFocus = hBigReRight;
  // "?" on one selected word: its WAV, played.
  hBigReRight->set_selection({0, 5});
  press(kBigAudioButton);
  EXPECT_TRUE(std::filesystem::exists(dir_alt / "audio_opus" / "котка.wav"));
  EXPECT_EQ(device.played, 3000u);
  EXPECT_EQ(gl_from_audio_button, 0);
  // "R" over a selection that starts inside the first word: the three
  // words from that word on, one part named after them.
  hBigReRight->set_selection({2, 12});
  press(kBigAudioRead);
  EXPECT_TRUE(std::filesystem::exists(dir_alt / "audio_opus" / "котка_и_куче.wav"));
  EXPECT_EQ(fg_audio_running, 0);
  // Without a current pane nothing happens.
  hReFocus = nullptr;
  const size_t before = boxes.calls.size();
  press(kBigAudioRead);
  EXPECT_EQ(boxes.calls.size(), before);
}

// Right clicks: "?" speaks exactly where its left click does not (an
// outside speech engine's folders are there); "R" speaks the selection
// (its left click reads the whole text) and asks for one when there is none.
TEST_F(MainButtonsTest, RightClicksOnTheAudioButtonsSpeakTheSelection) {
  speech_buttons::KotkaPack kotka;
  const speech_buttons::KeepingDevice& device = kotka.device;
  const std::string customdic = gl_dir_customdic, wav77 = gl_dir_wav77;
  windows.show_window(hBig, p::SW_SHOW);
  type(u"котка и куче");
  hReFocus = hBigReRight;
  hBigReRight->set_selection({0, 5});
  gl_dir_customdic = gl_dir_wav77 = dir_altA;
  right_click(kBigAudioButton);
  EXPECT_EQ(device.played, 0u);
  EXPECT_EQ(gl_from_audio_button, 0);
  gl_dir_customdic = "/elsewhere/dic";
  gl_dir_wav77 = "/elsewhere/wav77";
  press(kBigAudioButton);
  EXPECT_EQ(device.played, 0u);
  right_click(kBigAudioButton);
  EXPECT_EQ(device.played, 3000u);
  EXPECT_EQ(gl_from_audio_button, 0);
  gl_dir_customdic = customdic;
  gl_dir_wav77 = wav77;

  right_click(kBigAudioRead);
  EXPECT_EQ(device.played, 6000u);
  hBigReRight->set_selection({3, 3});
  boxes.clear();
  right_click(kBigAudioRead);
  EXPECT_EQ(device.played, 6000u);
  EXPECT_EQ(last_box(), u"Първо изберете дума, като я кликнете два пъти, после натиснете бутона.");
  EXPECT_FALSE(std::filesystem::exists(dir_alt / "audio_opus" / "котка_и_куче.wav"));
}

// Esc while "R" reads stops the reading at the next token and says so,
// whichever pump of the walk takes the key: the walk's own, which hands it
// to the accelerator table as on the Qt form (before the first word), or
// the progress pump after the first word. The WAV written so far is whole:
// its header gives the size of the samples that follow it, and every word
// in it is complete.
TEST_F(MainButtonsTest, EscStopsAReadingAndTheWavStaysWhole) {
  speech_buttons::KotkaPack kotka;
  type(u"котка котка котка котка котка котка котка котка");
  hReFocus = hBigReRight;
  SetFocusWB(hBigReRight);
  // The bytes of the word's sound in the WAV, its header checked.
  auto word_bytes = [](const std::filesystem::path& wav) {
    const std::string bytes = read_file(wav);
    EXPECT_GE(bytes.size(), 46u);
    auto u32 = [&](size_t at) {
      return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
             uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    EXPECT_EQ(u32(42), bytes.size() - 46) << "data size";
    EXPECT_EQ(u32(4), bytes.size() - 46 + 38) << "RIFF size";
    return size_t(std::count(bytes.begin() + 46, bytes.end(), char(9)));
  };
  const std::filesystem::path wav = dir_alt / "audio_opus" / "котка_котка_котка_котка_котка_котка_котка_котка.wav";
  hBigReRight->set_selection({0, 47});
  press(kBigAudioRead);
  ASSERT_TRUE(std::filesystem::exists(wav));
  const size_t all = word_bytes(wav);
  ASSERT_GT(all, 0u);
  ASSERT_EQ(all % 8, 0u) << "eight words alike, read whole without Esc";

  struct Case {
    const char* pump;
    int messages_before;  // taken before the Esc
    size_t words_read;
  };
  const Case cases[] = {{"the walk's own", 0, 0}, {"the progress pump", 3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pump);
    std::filesystem::remove(wav);
    p::status_labels().set_text(hBig, kBigLabel, u"");
    p::MemoryEventPump& pump = p::default_event_pump();
    for (int i = 0; i < c.messages_before; ++i) pump.post([] {});
    pump.post_esc(hBig);
    press(kBigAudioRead);
    ASSERT_TRUE(std::filesystem::exists(wav));
    const size_t read = word_bytes(wav);
    EXPECT_EQ(read % (all / 8), 0u) << "a word cut short";
    EXPECT_EQ(read / (all / 8), c.words_read);
    EXPECT_EQ(p::status_labels().text(hBig, kBigLabel), u"AUDIO CANCELED!");
    EXPECT_EQ(gl_cancel_audio, 0) << "the run took the request";
    EXPECT_EQ(fg_audio_running, 0);
    EXPECT_EQ(pump.pending(), 0u);
  }
}

// A stopped reading asks nothing more: no "play it?" question, and the Esc
// it took is gone with it, so that the next key in the pane is an ordinary
// run (no question about the old voice, no fast run without a report).
// A reading that ends by itself still asks.
TEST_F(MainButtonsTest, AStoppedReadingAsksNothingMoreAndLeavesNoCancelBehind) {
  speech_buttons::KotkaPack kotka;
  const speech_buttons::KeepingDevice& device = kotka.device;
  add_run_phase({PhaseId::report_end, "count", [](TextRun&) {}});
  type(u"котка котка котка котка котка котка котка котка");
  hReFocus = hBigReRight;
  SetFocusWB(hBigReRight);
  gl_OLD_ILVR = 1;
  auto asked_to_play = [&] {
    return std::any_of(boxes.calls.begin(), boxes.calls.end(),
                       [](const p::MessageBoxCall& c) { return c.text.starts_with(u"Готово!"); });
  };
  struct Case {
    const char* what;
    p::CHARRANGE selection;
  } cases[] = {{"a selection", {0, 47}}, {"the whole text", {0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The text counts as stressed already: the fixture has no stress phase.
    const std::string text = p::get_text_a(hBigReRight, p::GT_DEFAULT, p::CP_ACP, '\x7F');
    gl_fg_stress_crc = crc32c(text.data(), text.size());
    hBigReRight->set_selection(c.selection);
    boxes.clear();
    boxes.answers.push_back(p::IDNO);
    press(kBigAudioRead);
    EXPECT_TRUE(asked_to_play()) << "a run that ends by itself asks";

    boxes.clear();
    const size_t played = device.played;
    hBigReRight->set_selection(c.selection);
    p::default_event_pump().post_esc(hBig);
    press(kBigAudioRead);
    EXPECT_EQ(p::status_labels().text(hBig, kBigLabel), u"AUDIO CANCELED!");
    EXPECT_FALSE(asked_to_play());
    EXPECT_EQ(device.played, played);
    EXPECT_EQ(gl_cancel, 0);
    EXPECT_EQ(gl_cancel_audio, 0);
    EXPECT_EQ(windows.item_text(hBig, kBigLabelUp), u"");

    const int runs = gl_main_runs;
    hBigReRight->set_selection({47, 47});
    type(u" ");
    EXPECT_TRUE(boxes.calls.empty()) << cp1251::utf16_to_utf8(last_box());
    EXPECT_EQ(gl_main_runs, runs + 1);
    hBigReRight->set_selection({47, 48});
    type(u"");
  }
  // A cancel mode chosen before the reading is still there after it.
  gl_cancel = 1;
  hBigReRight->set_selection({0, 47});
  p::default_event_pump().post_esc(hBig);
  press(kBigAudioRead);
  EXPECT_EQ(gl_cancel, 1);
  gl_OLD_ILVR = gl_cancel = 0;
}

}  // namespace
}  // namespace wb
