/*
 * Addresses that name a local file are checked on disk before the platform's opener is tried, so a
 * missing file gets its own reason and never reaches a browser. Both routes fill the same result
 * value, and one test of it decides between returning true and showing the box. The interface
 * language is read only when the box text is built, so a successful opening never needs it.
 */
#include "base/web_pages.h"

#include <filesystem>

#include "base/live_settings.h"
#include "platform/box_title.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;

namespace {

using Failure = p::WebOpenResult::Failure;

// The file of a local page; empty for any other address.
std::u16string local_file(const std::u16string& address) {
  static constexpr std::u16string_view kFile = u"file://";
  if (cp1251::icmp(std::u16string_view(address).substr(0, kFile.size()), kFile) == 0)
    return address.substr(kFile.size());
  if (!address.empty() && address.front() == u'/') return address;
  return {};
}

std::u16string reason_text(const p::WebOpenResult& r, bool english) {
  switch (r.failure) {
    case Failure::none: return {};
    case Failure::no_browser:
      return english ? u"No program to open web pages was found (xdg-open, a browser named in the BROWSER "
                       u"variable, x-www-browser). Install xdg-utils or a web browser."
                     : u"Не е намерена програма за отваряне на уеб страници (xdg-open, браузър от променливата "
                       u"BROWSER, x-www-browser). Инсталирайте xdg-utils или уеб браузър.";
    case Failure::not_started:
      return (english ? u"The program " : u"Програмата ") + r.program +
             (english ? u" could not be started: " : u" не може да се стартира: ") + r.reason;
    case Failure::page_missing: return english ? u"The file does not exist." : u"Файлът не съществува.";
  }
  // Reached only when the value matches none of the cases above.
  return {};
}

}  // namespace

std::u16string web_page_failure_text(const std::u16string& address, const p::WebOpenResult& result) {
  const bool english = gl_ENGLISH_VERSION != 0;
  return (english ? u"Cannot open the page\r\n\r\n" : u"Страницата не може да се отвори\r\n\r\n") + address +
         u"\r\n\r\n" + reason_text(result, english);
}

bool open_web_page(p::Window owner, const std::u16string& address) {
  p::WebOpenResult result;
  const std::u16string file = local_file(address);
  std::error_code ec;
  // With the error code passed in, a failed check does not throw: exists returns false, and the
  // page counts as missing.
  if (!file.empty() && !std::filesystem::exists(std::filesystem::path(cp1251::utf16_to_utf8(file)), ec))
    result.failure = Failure::page_missing;
  else
    result = p::web_opener().open(owner, address);
  if (result.opened()) return true;
  p::message_box(owner, web_page_failure_text(address, result), p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
  return false;
}

}  // namespace wb
