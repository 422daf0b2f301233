/*
 * Checks the helpers that write to a rich text pane, look up dialog controls, use the clipboard
 * and pump messages, with in-memory services in place of the real desktop. The fixture registers
 * its own fakes before a test body runs and withdraws them afterwards. A test calls the free
 * functions and then reads what the fakes recorded: pane text, stored clipboard blocks, message
 * boxes, dispatched messages. Time comes from a fake clock, so the pump budgets are checked to the
 * exact message without real waiting.
 */
#include "foundation/pane_output.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "text/cp1251.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialog_items.h"
#include "platform/folder_chooser.h"
#include "platform/message_box.h"

using namespace wb;
using namespace wb::platform;

namespace {

// Fresh in-memory services for every test, restored afterwards.
class PaneOutput : public ::testing::Test {
 protected:
  // Each setter is handed the address of a fixture member, so a fake has to be registered again
  // for every test, because gtest builds a new fixture object each time.
  void SetUp() override {
    set_clipboard(&clip);
    set_event_pump(&pump);
    set_clock(&clock);
    set_dialog_items(&items);
    set_folder_chooser(&chooser);
    set_message_box_host(&boxes);
  }
  // Runs before the fixture's members are destroyed, so no service pointer is left aimed at a dead
  // fake when the next test starts.
  void TearDown() override {
    set_clipboard(nullptr);
    set_event_pump(nullptr);
    set_clock(nullptr);
    set_dialog_items(nullptr);
    set_folder_chooser(nullptr);
    set_message_box_host(nullptr);
  }
  std::string clip_text_a() {
    auto it = clip.stored().find(CF_TEXT);
    return it == clip.stored().end() ? std::string("<none>") : block_text_a(it->second);
  }
  MemoryClipboard clip;
  MemoryEventPump pump;
  FakeClock clock;
  MemoryDialogItems items;
  ScriptedFolderChooser chooser;
  RecordingMessageBoxHost boxes;
  MemoryRichPane pane;
};

}  // namespace

TEST_F(PaneOutput, ShowMessageAppendsBreaksAndScrollsToTheBottom) {
  pane.set_visible_lines(3);
  for (int i = 0; i < 10; ++i) WordbenchShowMessage(&pane, "ред"_cp.data(), 1);
  pane.v_scroll(SB_TOP);
  pane.set_selection({2, 4});
  WordbenchShowMessage(&pane, "край"_cp.data(), 2);
  std::u16string expect;
  for (int i = 0; i < 10; ++i) expect += u"ред\r";
  expect += u"край\r\r";
  EXPECT_EQ(pane.get_text(), expect);
  EXPECT_TRUE(pane.scrolled_to_bottom());
  EXPECT_EQ(pane.get_selection(), (CHARRANGE{pane.text_length(), pane.text_length()}));
  EXPECT_FALSE(pane.can_undo()) << "output is not undoable";
  // No expectation is attached: a null pane only has to be survived by the three forms.
  WordbenchShowMessage(nullptr, "x", 2);
  WordbenchShowMessageW(nullptr, u"x", 2);
  WordbenchShowMessageUTF8(nullptr, "x", 2);
}

// A "\r\n" inside the text counts as one "\r" in the pane. The third call adds one break to its
// own, and the null text still adds its break, so the length is 3 * 7 + 1 + 1 = 23.
TEST_F(PaneOutput, TheThreeTextFormsAppendTheSameText) {
  WordbenchShowMessage(&pane, "Ябълка\r\n"_cp.data(), 0);
  WordbenchShowMessageW(&pane, u"Ябълка\r\n", 0);
  WordbenchShowMessageUTF8(&pane, "Ябълка\r\n", 1);
  WordbenchShowMessage(&pane, nullptr, 1);
  EXPECT_EQ(pane.get_text(), u"Ябълка\rЯбълка\rЯбълка\r\r\r");
  EXPECT_EQ(GetReEndOffset(&pane), 23);
}

// The pane holds "abc\rdef", 7 characters, so its end is 7 and not the 8 of the source text.
// MoveCarret shifts both ends of a selection: {1, 3} moved by 2 becomes {3, 5}. Null panes leave
// the range alone and report offset 0.
TEST_F(PaneOutput, SelectionOperations) {
  pane.set_text(u"abc\r\ndef");
  CHARRANGE r{-5, -5};
  SelectReEnd(&pane, &r);
  EXPECT_EQ(r, (CHARRANGE{7, 7}));
  MoveCarret(&pane, -2);
  EXPECT_EQ(pane.get_selection(), (CHARRANGE{5, 5}));
  pane.set_selection({1, 3});
  MoveCarret(&pane, 2);
  EXPECT_EQ(pane.get_selection(), (CHARRANGE{3, 5}));
  MoveCarret(&pane, -10);
  EXPECT_EQ(pane.get_selection(), (CHARRANGE{0, 0})) << "stops at the start";
  pane.set_selection({2, 6});
  EXPECT_EQ(SelectReStart(&pane, &r), 0);
  EXPECT_EQ(r, (CHARRANGE{0, 0}));
  SelectReEnd(nullptr, &r);
  EXPECT_EQ(r, (CHARRANGE{0, 0}));
  MoveCarret(nullptr, 3);
  EXPECT_EQ(GetReEndOffset(nullptr), 0);
}

// The heading is written by the first line() call, so a section that gets no lines leaves the pane
// empty. line() returns the offset where its text starts: "текст\r" takes 6 characters and the
// heading with its break 8, hence a is 14 and b is 24.
TEST_F(PaneOutput, SectionHeadingOnceInMagentaAndLinesColouredWhereTheyStand) {
  PaneSection quiet(&pane, u"нищо");
  EXPECT_EQ(pane.text_length(), 0) << "no line, no heading";

  WordbenchShowMessage(&pane, "текст"_cp.data(), 1);
  PaneSection s(&pane, u"грешки:");
  long a = s.line("първа -> "_cp, 0x2A00FF, true);
  long b = s.line("втора"_cp, 0x007F00, false);
  std::string text = get_text_a(&pane);
  EXPECT_EQ(text, "текст\rгрешки:\rпърва -> \rвтора\r"_cp);
  // Byte positions in the 1251 text can serve as pane offsets because both use one unit per
  // character and a single "\r" per break.
  long heading = long(text.find("грешки"_cp));
  EXPECT_EQ(a, long(text.find("първа"_cp)));
  EXPECT_EQ(b, long(text.find("втора"_cp)));
  EXPECT_EQ(pane.char_format_at(heading).color, kHeadingMagenta);
  EXPECT_TRUE(pane.char_format_at(heading).effects & CFE_BOLD);
  EXPECT_EQ(pane.char_format_at(a).color, 0x2A00FFu);
  // b + 4 is the last letter of "втора", so the colour is shown to reach the end of the line.
  EXPECT_EQ(pane.char_format_at(b + 4).color, 0x007F00u);
  EXPECT_FALSE(pane.char_format_at(b).effects & CFE_BOLD);
  EXPECT_TRUE(pane.char_format_at(0).effects & CFE_AUTOCOLOR) << "earlier text untouched";
  EXPECT_EQ(text.find("грешки"_cp, size_t(heading) + 1), std::string::npos);
}

// A control is found by dialog and id together: 1171 exists in dialog 42 but not in dialog 7. The
// last argument only names the control in the error box, and 1421 is the Windows code for a
// control id that was not found.
TEST_F(PaneOutput, DialogItemLookupReportsAMissingControl) {
  MemoryRichPane bot;
  Window ctl = items.add(42, 1179);
  items.add(42, 1171, &bot);
  EXPECT_EQ(WB_GetDlgItem(42, 1179, "hBigStatus"), ctl);
  EXPECT_EQ(WB_GetDlgPane(42, 1171, "hBigReBot"), &bot);
  EXPECT_TRUE(boxes.calls.empty());
  EXPECT_EQ(WB_GetDlgItem(42, 1, "hBigReLeft"), 0u);
  ASSERT_EQ(boxes.calls.size(), 1u);
  EXPECT_EQ(boxes.calls[0].text, u"Creating handle of hBigReLeft failed, error code: 1421");
  EXPECT_EQ(boxes.calls[0].caption, u"Oops!");
  EXPECT_EQ(boxes.calls[0].icon(), unsigned(MB_ICONERROR));
  EXPECT_EQ(WB_GetDlgPane(7, 1171, std::string(400, 'n').c_str()), nullptr);
  ASSERT_EQ(boxes.calls.size(), 2u);
  EXPECT_EQ(boxes.calls[1].text.size(), 255u) << "the message is cut to its buffer";
}

// The chooser's answers are used up in order: a path, no answer, an empty path. Only the first
// returns 1 and replaces the text; the other two return 0 and keep it.
TEST_F(PaneOutput, FolderChoiceReplacesThePaneText) {
  pane.type_text(u"old");
  chooser.answers = {std::u16string(u"/home/потребител/книги"), std::nullopt, std::u16string()};
  EXPECT_EQ(BrowseForFolderWToRE(9, &pane), 1);
  EXPECT_EQ(pane.get_text(), u"/home/потребител/книги");
  EXPECT_FALSE(pane.can_undo());
  EXPECT_EQ(BrowseForFolderWToRE(9, &pane), 0);
  EXPECT_EQ(BrowseForFolderWToRE(9, &pane), 0) << "no file-system path";
  EXPECT_EQ(pane.get_text(), u"/home/потребител/книги");
  EXPECT_EQ(chooser.calls, (std::vector<Window>{9, 9, 9}));
}

// The limits are tested on both sides, 2046 and 2047 units. An empty text is refused here, unlike
// in CopyToClipboardA. The block has a fixed size whatever the length of the text.
TEST_F(PaneOutput, CopyToClipboardTakesTextsUpTo2046Units) {
  struct Case {
    std::u16string text;
    bool copied;
  } cases[] = {
      {u"", false},
      {u"дума", true},
      {std::u16string(2046, u'ж'), true},
      {std::u16string(2047, u'ж'), false},
  };
  for (auto& c : cases) {
    clip.put_text_a("before");
    CopyToClipboard(c.text.c_str());
    auto it = clip.stored().find(CF_UNICODETEXT);
    if (c.copied) {
      ASSERT_NE(it, clip.stored().end());
      EXPECT_EQ(block_text_w(it->second), c.text);
      EXPECT_EQ(it->second.size(), kClipboardBlockW);
      EXPECT_EQ(clip.stored().count(CF_TEXT), 0u) << "emptied first";
      EXPECT_TRUE(clip.holds_own_copy()) << "the capture leaves it alone";
    } else {
      EXPECT_EQ(clip_text_a(), "before");
      EXPECT_FALSE(clip.holds_own_copy());
    }
    EXPECT_FALSE(clip.is_open());
  }
  // The last case was refused, so "before" is still stored, and both the null text and the held
  // clipboard must leave it there.
  CopyToClipboard(nullptr);
  clip.set_held_by_other(true);
  CopyToClipboard(u"x");
  EXPECT_EQ(clip_text_a(), "before") << "a held clipboard is left alone";
  EXPECT_FALSE(clip.holds_own_copy()) << "nothing was written: the user's next copy is still taken";
}

TEST_F(PaneOutput, CopyToClipboardATakesTextsUpTo1023Bytes) {
  struct Case {
    std::string text;
    bool copied;
  } cases[] = {{"", true}, {"котка", true}, {std::string(1023, 'a'), true}, {std::string(1024, 'a'), false}};
  for (auto& c : cases) {
    clip.reset();
    // The old content is Unicode only, so a CF_TEXT block can come from nowhere but
    // CopyToClipboardA.
    clip.put_text_w(u"before");
    CopyToClipboardA(c.text.c_str());
    if (c.copied) {
      EXPECT_EQ(clip.stored().at(CF_TEXT).size(), kClipboardBlockA);
      EXPECT_EQ(clip_text_a(), c.text);
      EXPECT_EQ(clip.stored().count(CF_UNICODETEXT), 0u);
    } else {
      EXPECT_EQ(clip_text_a(), "<none>");
      EXPECT_EQ(block_text_w(clip.stored().at(CF_UNICODETEXT)), u"before");
    }
  }
}

TEST_F(PaneOutput, GetClipboardAReadsShortTextsOnly) {
  char out[kClipboardRead];
  // The buffer is filled with a known text first, which keeps three outcomes apart: text read,
  // buffer emptied, buffer untouched.
  auto read = [&](const std::string& old) {
    std::strcpy(out, old.c_str());
    GetClipboardA(out);
    return std::string(out);
  };
  clip.put_text_a(std::string(1023, 'q'));
  EXPECT_EQ(read("old"), std::string(1023, 'q'));
  clip.put_text_a(std::string(1024, 'q'));
  EXPECT_EQ(read("old"), "") << "too long reads as empty";
  clip.reset();
  clip.put_text_w(u"Здравей");
  EXPECT_EQ(read("old"), "Здравей"_cp) << "the 8-bit form of Unicode text";
  clip.reset();
  clip.put(CF_BITMAP, "pixels");
  EXPECT_EQ(read("old"), "old") << "no text: out keeps its content";
  clip.put_text_a("x");
  clip.set_held_by_other(true);
  EXPECT_EQ(read("old"), "old");
  clip.set_held_by_other(false);
  // A smaller buffer than the rule's is never overrun.
  char small[4] = "abc";
  // "long text" needs 10 bytes and the buffer has 4: the result is an empty string, not a cut one.
  // "ok" needs 3 and fits.
  clip.put_text_a("long text");
  GetClipboardA(small, sizeof small);
  EXPECT_STREQ(small, "");
  clip.put_text_a("ok");
  GetClipboardA(small, sizeof small);
  EXPECT_STREQ(small, "ok");

  GetClipboardAAndEmpty(out);
  EXPECT_STREQ(out, "ok");
  EXPECT_TRUE(clip.stored().empty());
  clip.put(CF_BITMAP, "pixels");
  GetClipboardAAndEmpty(out);
  EXPECT_TRUE(clip.stored().empty()) << "emptied whatever it held";
  EXPECT_FALSE(clip.is_open());
}

TEST_F(PaneOutput, IsDataInClipboardNeedsAWindowAndText) {
  EXPECT_EQ(IsDataInClipboard(5), 0);
  clip.put_text_w(u"текст");
  EXPECT_EQ(IsDataInClipboard(5), 1);
  EXPECT_EQ(IsDataInClipboard(0), 0);
  clip.set_held_by_other(true);
  EXPECT_EQ(IsDataInClipboard(5), 0);
  clip.set_held_by_other(false);
  EXPECT_FALSE(clip.is_open());
}

// The budget is tested between messages, not within one: the third starts at 16 ms and ends at 24,
// and only then does the loop stop, with 7 messages left.
TEST_F(PaneOutput, Unfreeze2StopsAfter20MsOrAnEmptyQueue) {
  auto start = clock.now_us();
  unfreeze2();
  EXPECT_EQ(clock.now_us(), start) << "an empty queue returns at once";
  for (int i = 0; i < 10; ++i) pump.post([&] { clock.advance_us(8'000); });
  unfreeze2();
  EXPECT_EQ(pump.dispatched(), 3) << "0, 8 and 16 ms are inside the budget";
  EXPECT_EQ(pump.translated(), 3);
  EXPECT_EQ(pump.pending(), 7u);
  EXPECT_EQ(clock.slept_ms(), 0u);
}

// There is no time limit here: fifty messages take 400 ms of fake time. The last one posts another
// while the queue is being drained, and that one must run too, which makes 51.
TEST_F(PaneOutput, Unfreeze3EmptiesTheQueue) {
  int ran = 0;
  for (int i = 0; i < 50; ++i) pump.post([&] {
      ++ran;
      clock.advance_us(8'000);
    });
  pump.post([&] { pump.post([&] { ++ran; }); });
  unfreeze3();
  EXPECT_EQ(ran, 51);
  EXPECT_EQ(pump.pending(), 0u);
}

// An empty queue costs one sleep of 50 ms. With messages waiting there is no sleep, and the fourth
// message, begun at 9 ms, ends at 12 and closes the 10 ms budget.
TEST_F(PaneOutput, UnfreezeSleepsWhenIdleAndStopsAfter10Ms) {
  auto start = clock.now_us();
  unfreeze();
  EXPECT_EQ(clock.slept_ms(), 50u);
  EXPECT_EQ(clock.now_us() - start, 50'000u);
  for (int i = 0; i < 10; ++i) pump.post([&] { clock.advance_us(3'000); });
  unfreeze();
  EXPECT_EQ(pump.dispatched(), 4) << "0, 3, 6 and 9 ms";
  EXPECT_EQ(clock.slept_ms(), 50u);
}

// Esc is posted at i = 25 but noticed only when messages are pumped, next at i = 30. That is step
// 31, and the loop condition then ends the job.
TEST_F(PaneOutput, EscDuringAPumpCancelsTheLongJob) {
  std::uint8_t cancel = 0;
  pump.set_cancel_flag(&cancel);
  int steps = 0;
  for (int i = 0; i < 1000 && !cancel; ++i) {
    ++steps;
    if (i == 25) pump.post_esc();  // pressed while the job computes
    if (i % 10 == 0) unfreeze2();
  }
  EXPECT_EQ(cancel, 1);
  EXPECT_EQ(steps, 31) << "the loop sees the flag right after the next pump";
  // The flag is a local variable while the pump is a fixture member that outlives it, so the
  // pointer is withdrawn here.
  pump.set_cancel_flag(nullptr);
}
