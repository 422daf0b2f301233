// A page that cannot be opened is named in one "Oops!" box with the reason,
// in the interface's language; an opened page shows nothing.
#include "base/web_pages.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "base/live_settings.h"
#include "platform/box_title.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;
using Failure = p::WebOpenResult::Failure;

// Both recorders are held by reference, so a test sets the opener's answer and reads the recorded
// calls through the same objects that open_web_page works with.
class WebPages : public ::testing::Test {
 protected:
  p::RecordingWebOpener& web = p::default_web_opener();
  p::RecordingMessageBoxHost& boxes = p::default_message_box_host();
  // The language switch is a global that outlives a test. Put back to 0 here, also after a failed
  // ASSERT, it lets the local page test expect Bulgarian text without setting it.
  void TearDown() override { gl_ENGLISH_VERSION = 0; }
};

TEST_F(WebPages, AnOpenedPageShowsNoBox) {
  EXPECT_TRUE(open_web_page(7, u"https://example.org/a b"));
  // Must stop the test on a wrong count, since the next lines index opened[0].
  ASSERT_EQ(web.opened.size(), 1u);
  // The space has to arrive as it was given, not escaped to %20.
  EXPECT_EQ(web.opened[0].url, u"https://example.org/a b");
  EXPECT_EQ(web.opened[0].owner, 7u);
  EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(WebPages, EachFailureIsNamedInTheInterfacesLanguage) {
  const std::u16string address = u"https://example.org/?q=дума";
  p::WebOpenResult not_started;
  not_started.failure = Failure::not_started;
  not_started.program = u"/usr/bin/xdg-open";
  not_started.reason = u"Permission denied";
  p::WebOpenResult no_browser;
  no_browser.failure = Failure::no_browser;
  // Each failure appears once per language. The texts are compared whole, so the blank lines
  // around the address and the program and reason put into the not_started text are fixed too.
  struct Case {
    p::WebOpenResult answer;
    bool english;
    std::u16string text;
  } cases[] = {
      {no_browser, false,
       u"Страницата не може да се отвори\r\n\r\nhttps://example.org/?q=дума\r\n\r\n"
       u"Не е намерена програма за отваряне на уеб страници (xdg-open, браузър от променливата BROWSER, "
       u"x-www-browser). Инсталирайте xdg-utils или уеб браузър."},
      {no_browser, true,
       u"Cannot open the page\r\n\r\nhttps://example.org/?q=дума\r\n\r\n"
       u"No program to open web pages was found (xdg-open, a browser named in the BROWSER variable, "
       u"x-www-browser). Install xdg-utils or a web browser."},
      {not_started, false,
       u"Страницата не може да се отвори\r\n\r\nhttps://example.org/?q=дума\r\n\r\n"
       u"Програмата /usr/bin/xdg-open не може да се стартира: Permission denied"},
      {not_started, true,
       u"Cannot open the page\r\n\r\nhttps://example.org/?q=дума\r\n\r\n"
       u"The program /usr/bin/xdg-open could not be started: Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(cp1251::utf16_to_utf8(c.text));
    // Without this the previous case's box would still be counted, and the check for exactly one
    // box would fail from the second case on.
    boxes.clear();
    web.answer = c.answer;
    gl_ENGLISH_VERSION = c.english;
    EXPECT_FALSE(open_web_page(3, address));
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text, c.text);
    EXPECT_EQ(boxes.calls[0].caption, p::kOopsTitleW);
    EXPECT_EQ(boxes.calls[0].icon(), unsigned(p::MB_ICONERROR));
    EXPECT_EQ(boxes.calls[0].owner, 3u);
  }
}

// A local page that is not there never reaches the browser (which would
// show an error page, or nothing); one that is there does.
TEST_F(WebPages, ALocalPageMustExist) {
  // A writable array, because mkdtemp replaces the six X's in place.
  char pattern[] = "/tmp/wb-web-pages-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path folder = pattern;
  // The temporary stream closes at the end of the statement, so the page is on disk before the
  // first case runs.
  std::ofstream(folder / "помощ.html") << "<p>help</p>";
  const std::u16string there = cp1251::utf8_to_utf16((folder / "помощ.html").string());
  const std::u16string missing = cp1251::utf8_to_utf16((folder / "няма.html").string());
  struct Case {
    std::u16string address;
    bool opens;
  } cases[] = {{u"file://" + there, true}, {u"FILE://" + there, true}, {there, true},
               {u"file://" + missing, false}, {missing, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(cp1251::utf16_to_utf8(c.address));
    web.opened.clear();
    boxes.clear();
    EXPECT_EQ(open_web_page(0, c.address), c.opens);
    EXPECT_EQ(web.opened.size(), c.opens ? 1u : 0u);
    if (c.opens) continue;
    ASSERT_EQ(boxes.calls.size(), 1u);
    EXPECT_EQ(boxes.calls[0].text,
              u"Страницата не може да се отвори\r\n\r\n" + c.address + u"\r\n\r\nФайлът не съществува.");
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace wb
