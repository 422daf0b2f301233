/*
 * Checks the in-memory clipboard, event pump, status labels, dialog items and window host, the
 * scripted folder chooser, and the fake and system clocks. Each test builds its own objects, but
 * the clock and status label tests also install a local one for the whole program through
 * set_clock or set_status_labels. They pass nullptr before it goes out of scope, or later callers
 * would reach a dead object. Clipboard contents are read between open and close, and a message is
 * taken with peek before it is dispatched.
 */
#include <gtest/gtest.h>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/dialog_items.h"
#include "platform/event_pump.h"
#include "platform/folder_chooser.h"
#include "platform/rich_pane.h"
#include "platform/status_label.h"
#include "platform/window_host.h"
#include "text/cp1251.h"

using namespace wb::platform;

TEST(MemoryClipboard, HeldByAnotherProgramCannotBeOpened) {
  MemoryClipboard c;
  c.put_text_a("old");
  c.set_held_by_other(true);
  EXPECT_FALSE(c.open(0));
  // empty() is the clipboard's command to clear itself, not a question about its size; false means
  // it was refused, which is why "old" is still there below.
  EXPECT_FALSE(c.empty()) << "not open";
  EXPECT_FALSE(c.set_data(CF_TEXT, make_block_a("new")));
  c.set_held_by_other(false);
  ASSERT_TRUE(c.open(7));
  EXPECT_EQ(c.open_owner(), Window(7));
  EXPECT_FALSE(c.open(0)) << "already open";
  EXPECT_EQ(block_text_a(*c.get_data(CF_TEXT)), "old");
  c.close();
  EXPECT_FALSE(c.get_data(CF_TEXT)) << "closed";
}

TEST(MemoryClipboard, TextFormatsConvertIntoEachOther) {
  MemoryClipboard c;
  c.put_text_w(u"Здравей");
  ASSERT_TRUE(c.open(0));
  EXPECT_TRUE(c.is_format_available(CF_TEXT));
  EXPECT_TRUE(c.is_format_available(CF_OEMTEXT));
  EXPECT_FALSE(c.is_format_available(CF_BITMAP));
  // Only UTF-16 text was put in, so these bytes are converted: one Windows-1251 byte for each of
  // the seven letters.
  EXPECT_EQ(block_text_a(*c.get_data(CF_TEXT)), "\xC7\xE4\xF0\xE0\xE2\xE5\xE9");
  ASSERT_TRUE(c.empty());
  EXPECT_FALSE(c.is_format_available(CF_TEXT));
  // The second argument is the block's size in bytes: five letters in a block of 2048, whose text
  // still reads back as the five letters alone.
  EXPECT_TRUE(c.set_data(CF_TEXT, make_block_a("\xEA\xEE\xF2\xEA\xE0", 2048)));
  EXPECT_EQ(c.stored().at(CF_TEXT).size(), 2048u);
  EXPECT_EQ(block_text_w(*c.get_data(CF_UNICODETEXT)), u"котка");
  c.close();
  // put adds a format beside those already held, unlike empty() followed by set_data, so the text
  // set above survives the bitmap.
  c.put(CF_BITMAP, "img");
  ASSERT_TRUE(c.open(0));
  EXPECT_TRUE(c.is_format_available(CF_TEXT)) << "the text is still there";
  c.close();
}

TEST(Blocks, TextEndsAtTheFirstNul) {
  EXPECT_EQ(block_text_a(std::string("ab\0cd", 5)), "ab");
  EXPECT_EQ(block_text_a("abc"), "abc");
  EXPECT_EQ(block_text_w(make_block_w(u"x\u0416", 4096)), u"x\u0416");
  // Sizes are in bytes and include the terminator: (2 + 1) units of 2 bytes make 6 here, and 2 + 1
  // single bytes make 3 below.
  EXPECT_EQ(make_block_w(u"ab").size(), 6u);
  EXPECT_EQ(make_block_a("ab").size(), 3u);
}

// Another program's text may hold a NUL, which would end its block's text
// there: the block holds a blank in its place, in both formats.
TEST(MemoryClipboard, ANulInAnotherProgramsTextIsABlankNotItsEnd) {
  MemoryClipboard c;
  // The count 18 carries the text past its NUL: 4 letters, the NUL, then 13 more units.
  c.put_text_w(std::u16string(u"Нула\0между думите.", 18));
  ASSERT_TRUE(c.open(0));
  EXPECT_EQ(block_text_w(*c.get_data(CF_UNICODETEXT)), u"Нула между думите.");
  EXPECT_EQ(block_text_a(*c.get_data(CF_TEXT)), wb::cp1251::from_utf8("Нула между думите."));
  c.close();
  c.reset();
  c.put_text_a(std::string("a\0b", 3));
  ASSERT_TRUE(c.open(0));
  EXPECT_EQ(block_text_a(*c.get_data(CF_TEXT)), "a b");
  EXPECT_EQ(block_text_w(*c.get_data(CF_UNICODETEXT)), u"a b");
  c.close();
  // Only the NUL inside the given text becomes a blank; the seven bytes that fill the block up to
  // 8 stay zero.
  EXPECT_EQ(make_block_a(std::string("\0", 1), 8), std::string(" \0\0\0\0\0\0\0", 8));
}

TEST(MemoryEventPump, DispatchesInOrderAndEscRaisesTheCancelFlag) {
  MemoryEventPump pump;
  std::vector<int> ran;
  pump.post([&] { ran.push_back(1); });
  pump.post([&] {
    ran.push_back(2);
    // A message posted by a running handler joins the end of the queue, and the same loop picks it
    // up, so 3 runs after 2 has returned.
    pump.post([&] { ran.push_back(3); });  // posted while dispatching
  });
  Msg m;
  while (pump.peek(m, true)) {
    pump.translate(m);
    pump.dispatch(m);
  }
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(pump.dispatched(), 3);

  std::uint8_t cancel = 0;
  pump.post_esc();
  // With false, peek copies the message out and leaves it queued, so the next peek returns the
  // same Esc.
  EXPECT_TRUE(pump.peek(m, false));
  EXPECT_EQ(pump.pending(), 1u) << "peek without removing";
  ASSERT_TRUE(pump.peek(m, true));
  pump.dispatch(m);
  EXPECT_EQ(cancel, 0) << "no job named a flag";
  // The pump is given the flag's address and writes 1 through it when Esc is dispatched, so the
  // flag must outlive its use by the pump.
  pump.set_cancel_flag(&cancel);
  pump.post_esc();
  ASSERT_TRUE(pump.peek(m, true));
  EXPECT_EQ(m.message, unsigned(WM_KEYDOWN));
  pump.dispatch(m);
  EXPECT_EQ(cancel, 1);
}

TEST(Clock, FakeMovesOnlyWhenTold) {
  FakeClock f;
  auto t0 = f.now_us();
  f.sleep_ms(50);
  EXPECT_EQ(f.now_us() - t0, 50'000u);
  f.advance_us(7);
  EXPECT_EQ(f.now_us() - t0, 50'007u);
  set_clock(&f);
  EXPECT_EQ(&active_clock(), static_cast<Clock*>(&f));
  // nullptr brings back the system clock rather than leaving none active.
  set_clock(nullptr);
  EXPECT_NE(dynamic_cast<SystemClock*>(&active_clock()), nullptr);
}

TEST(Clock, SystemClockMovesWithRealTimeAndWork) {
  SystemClock s;
  auto a = s.now_us();
  s.sleep_ms(20);
  EXPECT_GE(s.now_us() - a, 20'000u);  // a sleep lasts at least as long as asked
  auto cpu = s.cpu_time_us();
  ASSERT_GE(cpu, 0);
  // Work until the processor time moves (it must, long before the bound).
  volatile std::uint64_t sink = 0;
  // The volatile sink keeps the compiler from dropping the loop, and the bound ends it if the
  // processor time never moves.
  for (std::uint64_t i = 0; i < 4'000'000'000ull && s.cpu_time_us() == cpu; ++i) sink = sink + i;
  EXPECT_GT(s.cpu_time_us(), cpu);
}

TEST(StatusLabels, TextPerWindowAndControl) {
  MemoryStatusLabels l;
  l.set_text(1, 1179, u"готово");
  l.set_text(2, 1179, u"other");
  EXPECT_EQ(l.text(1, 1179), u"готово");
  EXPECT_EQ(l.text(2, 1179), u"other");
  EXPECT_EQ(l.text(1, 1), u"");
  EXPECT_EQ(l.history().size(), 2u);
  set_status_labels(&l);
  // The narrow text is read as Windows-1251, where E4 E0 is "да", and goes to whichever labels are
  // installed.
  set_status_text_a(1, 1179, "\xE4\xE0");
  EXPECT_EQ(l.text(1, 1179), u"да");
  set_status_labels(nullptr);
}

TEST(FolderChooser, AnswersFromTheScript) {
  ScriptedFolderChooser f;
  f.answers.push_back(u"/home/а");
  f.answers.push_back(std::nullopt);
  EXPECT_EQ(f.choose_folder(5), std::optional<std::u16string>(u"/home/а"));
  EXPECT_EQ(f.choose_folder(5), std::nullopt);
  // The two scripted answers are used up by now; the third call is still recorded in calls.
  EXPECT_EQ(f.choose_folder(5), std::nullopt) << "an empty script cancels";
  EXPECT_EQ(f.calls.size(), 3u);
}

TEST(DialogItems, ControlsByDialogAndNumber) {
  MemoryDialogItems d;
  MemoryRichPane pane;
  Window edit = d.add(100, 1185);
  Window re = d.add(100, 1171, &pane);
  EXPECT_NE(edit, 0u);
  EXPECT_EQ(d.get_dlg_item(100, 1185), edit);
  EXPECT_EQ(d.last_error(), 0);
  EXPECT_EQ(d.pane_of(re), &pane);
  EXPECT_EQ(d.pane_of(edit), nullptr);
  EXPECT_EQ(d.get_dlg_item(100, 9), 0u);
  EXPECT_EQ(d.last_error(), int(ERROR_CONTROL_ID_NOT_FOUND));
  // An unknown dialog and an unknown control in a known dialog both give 0; only last_error tells
  // them apart.
  EXPECT_EQ(d.get_dlg_item(200, 1185), 0u);
  EXPECT_EQ(d.last_error(), int(ERROR_INVALID_WINDOW_HANDLE));
  d.remove_dialog(100);
  EXPECT_EQ(d.get_dlg_item(100, 1185), 0u);
  EXPECT_EQ(d.pane_of(re), nullptr);
}

// A key of the table sends its command to the table's window; other keys,
// other modifiers, keys under a modal dialog and a gone target send nothing.
TEST(AcceleratorTranslation, ModalDialogAndMissingTargetSendNothing) {
  MemoryWindowHost host;
  int sent = 0;
  const Window w = host.create_dialog(DialogTemplate{1, {}, 0, 0, 8, 0, {}}, [&](Window, unsigned m, std::uintptr_t, std::intptr_t) {
    if (m == WM_COMMAND) ++sent;
    return std::intptr_t(0);
  });
  // The entry has modifiers 0, so Esc matches only when no modifier is held: the same key with
  // kAccelCtrl is refused below.
  host.set_accelerators(w, {{int(VK_ESCAPE), 0, 40065}});
  const Msg esc{w, WM_KEYDOWN, VK_ESCAPE, 0, 0, 0};
  EXPECT_FALSE(host.translate_accelerator({w, WM_CHAR, VK_ESCAPE, 0, 0, 0}));
  EXPECT_FALSE(host.translate_accelerator({w, WM_KEYDOWN, VK_ESCAPE, 0, 0, kAccelCtrl}));
  bool inside = false;
  host.on_modal = [&](Window modal) {
    // inside starts false and turns true only if this hook ran and the key was refused, so a hook
    // that is never called fails the test as well.
    inside = !host.translate_accelerator(esc);
    host.end_dialog(modal, 0);
  };
  host.dialog_box(w, DialogTemplate{2, {}, 0, 0, 8, 0, {}}, [](Window, unsigned, std::uintptr_t, std::intptr_t) { return std::intptr_t(0); });
  EXPECT_TRUE(inside);
  EXPECT_EQ(sent, 0);
  EXPECT_TRUE(host.translate_accelerator(esc));
  EXPECT_EQ(sent, 1);
  host.destroy_window(w);
  EXPECT_FALSE(host.translate_accelerator(esc));
}
