#include "platform/qt/qt_services.h"
#include "platform/qt/qt_window_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "text/cp1251.h"
#include "tests/platform_qt/qt_app.h"

using namespace wb;
using namespace wb::platform;

TEST(QtMessageBoxes, FlagsGiveButtonsIconsAndAnswers) {
  EXPECT_EQ(buttons_for(MB_OK | MB_ICONERROR), QMessageBox::Ok);
  EXPECT_EQ(buttons_for(MB_YESNO | MB_ICONQUESTION), QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(buttons_for(MB_YESNOCANCEL), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  EXPECT_EQ(buttons_for(MB_OKCANCEL), QMessageBox::Ok | QMessageBox::Cancel);
  EXPECT_EQ(icon_for(MB_ICONERROR), QMessageBox::Critical);
  EXPECT_EQ(icon_for(MB_ICONQUESTION | MB_YESNO), QMessageBox::Question);
  EXPECT_EQ(icon_for(MB_ICONINFORMATION), QMessageBox::Information);
  EXPECT_EQ(icon_for(MB_OK), QMessageBox::NoIcon);
  EXPECT_EQ(answer_of(QMessageBox::Yes), IDYES);
  EXPECT_EQ(answer_of(QMessageBox::No), IDNO);
  EXPECT_EQ(answer_of(QMessageBox::Cancel), IDCANCEL);
  EXPECT_EQ(answer_of(QMessageBox::Ok), IDOK);
}

// A box's buttons take the captions the caller gives, in the Win32 order;
// those without one keep the system's.
TEST(QtMessageBoxes, ButtonsTakeTheGivenCaptionsInOrder) {
  wb::testing::qt_app();
  struct Case {
    unsigned flags;
    std::vector<std::u16string> captions;
    std::vector<std::pair<QMessageBox::StandardButton, QString>> shown;
  };
  const Case cases[] = {
      {MB_YESNOCANCEL,
       {u"Запиши", u"Не записвай", u"Отказ"},
       {{QMessageBox::Yes, QString::fromUtf8("Запиши")},
        {QMessageBox::No, QString::fromUtf8("Не записвай")},
        {QMessageBox::Cancel, QString::fromUtf8("Отказ")}}},
      {MB_OKCANCEL, {u"Go"}, {{QMessageBox::Ok, "Go"}, {QMessageBox::Cancel, "&Cancel"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    QMessageBox box;
    box.setStandardButtons(buttons_for(c.flags));
    const QString cancel = box.button(QMessageBox::Cancel)->text();
    label_buttons(box, buttons_for(c.flags), c.captions);
    for (const auto& [button, text] : c.shown)
      EXPECT_EQ(box.button(button)->text(), text == "&Cancel" ? cancel : text);
  }
}

TEST(QtClipboardTest, TextGoesBothWaysIn1251AndUtf16) {
  wb::testing::qt_app();
  QtClipboard c;
  ASSERT_TRUE(c.open(0));
  ASSERT_TRUE(c.empty());
  std::string cyr(cp1251::from_utf8("Речник"));
  ASSERT_TRUE(c.set_data(CF_TEXT, make_block_a(cyr)));
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Речник"));
  ASSERT_TRUE(c.is_format_available(CF_UNICODETEXT));
  EXPECT_EQ(block_text_w(*c.get_data(CF_UNICODETEXT)), cp1251::utf8_to_utf16("Речник"));
  QGuiApplication::clipboard()->setText(QString::fromUtf8("ә and я"));
  EXPECT_EQ(block_text_a(*c.get_data(CF_TEXT)), cp1251::from_utf8("? and я"));
  c.close();
  EXPECT_FALSE(c.set_data(CF_TEXT, make_block_a("closed")));
}

// Text with a NUL that another program copied reaches the program whole,
// the NUL a blank.
TEST(QtClipboardTest, ANulInTheCopiedTextIsABlankNotItsEnd) {
  wb::testing::qt_app();
  QtClipboard c;
  QGuiApplication::clipboard()->setText(QString::fromUtf8("Нула\0между думите.", 33));
  ASSERT_TRUE(c.open(0));
  EXPECT_EQ(block_text_w(*c.get_data(CF_UNICODETEXT)), cp1251::utf8_to_utf16("Нула между думите."));
  EXPECT_EQ(block_text_a(*c.get_data(CF_TEXT)), cp1251::from_utf8("Нула между думите."));
  c.close();
}

// Emptying and setting in one opening is one change, and what the program
// wrote is its own copy until another program copies.
TEST(QtClipboardTest, TheProgramsCopyIsOneChangeAndItsOwnUntilAnotherCopies) {
  wb::testing::qt_app();
  QtClipboard c;
  int changes = 0;
  QObject watch;
  QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, &watch, [&] { ++changes; });
  ASSERT_TRUE(c.open(0));
  ASSERT_TRUE(c.empty());
  ASSERT_TRUE(c.set_data(CF_UNICODETEXT, make_block_w(u"дума")));
  c.close();
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(c.holds_own_copy());
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("дума"));
  QGuiApplication::clipboard()->setText("another program's");
  EXPECT_FALSE(c.holds_own_copy());
  // Emptied alone: the program holds an empty clipboard from the close on.
  ASSERT_TRUE(c.open(0));
  ASSERT_TRUE(c.empty());
  EXPECT_FALSE(c.is_format_available(CF_TEXT));
  c.close();
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(c.holds_own_copy());
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST(QtStatusLabelsTest, AttachedLabelShowsTheText) {
  wb::testing::qt_app();
  QtStatusLabels labels;
  QLabel label;
  labels.attach(7, 1276, &label);
  labels.set_text(7, 1276, u"(cancel)");
  EXPECT_EQ(label.text(), QString("(cancel)"));
  EXPECT_EQ(labels.text(7, 1276), u"(cancel)");
  labels.set_text(7, 99, u"kept");  // no label: remembered only
  EXPECT_EQ(labels.text(7, 99), u"kept");
}

namespace {

// A folder made for one test, with the search path and BROWSER set to what
// the test says and both given back at its end.
class BrowserWorld {
 public:
  BrowserWorld() {
    char pattern[] = "/tmp/wb-browser-XXXXXX";
    folder_ = mkdtemp(pattern);
    for (const char* name : {"PATH", "BROWSER"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
    setenv("PATH", folder_.c_str(), 1);
    unsetenv("BROWSER");
  }
  ~BrowserWorld() {
    for (const auto& [name, value] : saved_)
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    std::filesystem::remove_all(folder_);
  }
  // A program that writes its arguments, one a line, into "<name>.got".
  std::string program(const std::string& name, const std::string& interpreter = "/bin/sh") const {
    const std::string path = folder_ + "/" + name;
    std::ofstream(path) << "#!" << interpreter << "\nprintf '%s\\n' \"$@\" > \"$0.got.tmp\"\n/bin/mv \"$0.got.tmp\" \"$0.got\"\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
  // What the program was given; waits for the started program to write it.
  std::string given(const std::string& name) const {
    const std::string got = folder_ + "/" + name + ".got";
    for (int i = 0; i < 1000 && !std::filesystem::exists(got); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(got);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  const std::string& folder() const { return folder_; }

 private:
  std::string folder_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

// The address reaches the program as one argument, untouched by any shell;
// without a program the result says so, and a program that cannot start is
// named with the system's reason.
TEST(QtWebOpenerTest, TheAddressIsOneArgumentAndFailuresSayWhy) {
  wb::testing::qt_app();
  BrowserWorld world;
  QtWebOpener opener;
  const std::u16string address = u"https://example.org/?q=\"a b\"&x=$(touch pwned);'дума'";
  {
    const WebOpenResult r = opener.open(0, address);
    EXPECT_EQ(r.failure, WebOpenResult::Failure::no_browser);
  }
  // BROWSER: plain program names are tried in order; a shell command is not.
  world.program("my-browser");
  setenv("BROWSER", ("missing-browser:my-browser %s:" + world.folder() + "/my-browser").c_str(), 1);
  {
    const WebOpenResult r = opener.open(0, address);
    EXPECT_TRUE(r.opened());
    EXPECT_EQ(world.given("my-browser"), cp1251::utf16_to_utf8(address) + "\n");
  }
  // xdg-open comes first.
  world.program("xdg-open");
  {
    const WebOpenResult r = opener.open(0, u"file:///tmp/help page.html");
    EXPECT_TRUE(r.opened());
    EXPECT_EQ(world.given("xdg-open"), "file:///tmp/help page.html\n");
  }
  EXPECT_FALSE(std::filesystem::exists(world.folder() + "/pwned"));
  // A program whose interpreter is missing does not start.
  const std::string broken = world.program("xdg-open", "/nonexistent/interpreter");
  {
    const WebOpenResult r = opener.open(0, address);
    EXPECT_EQ(r.failure, WebOpenResult::Failure::not_started);
    EXPECT_EQ(r.program, cp1251::utf8_to_utf16(broken));
    EXPECT_FALSE(r.reason.empty());
  }
}

namespace {

// A window that counts its paints.
class PaintCount : public QWidget {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent*) override { ++paints; }
};

// A pump whose wake-ups are recorded, not timed: the test brings the held
// paints back itself, as the pump's timer would when they are due.
class RecordingPump : public QtEventPump {
 public:
  std::vector<int> wakes;  // the milliseconds each held paint asked for
  void wake() { post_held_paints(); }

 protected:
  void wake_after(int ms) override { wakes.push_back(ms); }
};

// Lets Qt deliver what is pending (outside any pump) until `done` holds.
// The window system brings a paint request on a timer of its own, so this
// waits for it; the bound only stops a test that would hang.
bool events_until(const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    std::this_thread::yield();
  }
  return true;
}

// Pauses of a job (peeks) until the pump has held a paint request, or the
// window was painted; true when a paint was held.
bool pauses_until_held(RecordingPump& pump, const PaintCount& w) {
  const size_t wakes = pump.wakes.size();
  const int paints = w.paints;
  Msg m;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (pump.wakes.size() == wakes && w.paints == paints) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    pump.peek(m, true);
    std::this_thread::yield();
  }
  return pump.wakes.size() > wakes && w.paints == paints;
}

struct FakeClockInstalled {
  FakeClock clock;
  FakeClockInstalled() { set_clock(&clock); }
  ~FakeClockInstalled() { set_clock(nullptr); }
};

}  // namespace

// While a job holds paints, its pauses serve input but keep a window's
// paint until it is due (a timer brings it then, in whatever loop runs) or
// the hold ends; the window is then painted once. The time due is read on
// the platform clock, here a fake one that moves only when told.
TEST(QtEventPumpTest, HeldPaintsWaitForTheirTimeOrTheHoldsEnd) {
  wb::testing::qt_app();
  PaintCount w;
  w.resize(60, 40);
  w.show();
  ASSERT_TRUE(events_until([&] { return w.paints > 0; })) << "the window was never painted";
  FakeClockInstalled fake;
  RecordingPump pump;
  Msg m;
  int paints = w.paints;
  {
    const PaintsHeld hold(pump, 60'000);
    w.update();
    ASSERT_TRUE(pauses_until_held(pump, w)) << "painted in a pause";
    EXPECT_EQ(pump.wakes.back(), 60'000);
    QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    ASSERT_TRUE(pump.peek(m, true)) << "the key was not served in the pause";
    EXPECT_EQ(m.message, unsigned(WM_KEYDOWN));
    EXPECT_EQ(w.paints, paints);
  }
  ASSERT_TRUE(events_until([&] { return w.paints > paints; })) << "the held paint after the hold";
  EXPECT_EQ(w.paints, paints + 1);
  paints = w.paints;
  {
    const PaintsHeld hold(pump, 50);
    fake.clock.advance_us(20'000);
    w.update();
    ASSERT_TRUE(pauses_until_held(pump, w)) << "painted in a pause before it was due";
    EXPECT_EQ(pump.wakes.back(), 30) << "the wake-up is not when the paint is due";
    fake.clock.advance_us(30'000);
    pump.wake();  // the timer, in another loop than the pump's
    ASSERT_TRUE(events_until([&] { return w.paints > paints; })) << "the held paint when it was due";
    EXPECT_EQ(w.paints, paints + 1);
    paints = w.paints;
    w.update();
    ASSERT_TRUE(pauses_until_held(pump, w)) << "a paint was just made: the next must wait again";
    EXPECT_EQ(pump.wakes.back(), 50);
  }
  ASSERT_TRUE(events_until([&] { return w.paints > paints; })) << "the held paint after the hold";
  for (const int every_ms : {0, 50}) {
    SCOPED_TRACE(every_ms);
    const PaintsHeld hold(pump, every_ms);
    fake.clock.advance_us(uint64_t(every_ms) * 1000);  // due now: nothing waits
    pump.wakes.clear();
    paints = w.paints;
    w.update();
    EXPECT_FALSE(pauses_until_held(pump, w));
    EXPECT_EQ(w.paints, paints + 1);
    EXPECT_TRUE(pump.wakes.empty());
  }
}
