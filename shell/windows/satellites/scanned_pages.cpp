/*
 * Finds the scanned dictionary page for a word and opens it as a web page. show_nov asks
 * scanned_pages for a table, which lists the folders into g_pages on first use, and
 * scanned_page_for then picks the file name. scanned_page_word prepares a word from the current
 * pane's selection.
 */
#include "shell/windows/satellites/scanned_pages.h"

#include <algorithm>

#include "base/folders.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "base/web_pages.h"
#include "foundation/settings.h"
#include "platform/box_title.h"
#include "platform/message_box.h"
#include "platform/rich_pane.h"
#include "shell/windows/main/main_buttons.h"
#include "text/cp1251.h"

namespace wb {

namespace p = platform;
namespace fs = std::filesystem;

namespace {

constexpr const char* kFolders[kScannedDictionaries] = {"1", "2", "3", "4", "1a", "2a", "3a", "4a"};

std::array<ScannedPages, kScannedDictionaries> g_pages;
bool g_loaded = false;

// The first word of a page file name: without its first five characters,
// cut at its first dot.
std::u16string_view first_word(std::u16string_view name) {
  // "0012 вода.jpg" gives "вода"; a name of five characters or fewer gives an empty text, which
  // compares before any word.
  if (name.size() <= 5) return {};
  name.remove_prefix(5);
  return name.substr(0, name.find(u'.'));
}

int icmp16(std::u16string_view a, std::u16string_view b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const char16_t x = cp1251::to_lower(a[i]), y = cp1251::to_lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

void load_rechnik_BAN_to_arrays() {
  for (int i = 0; i < kScannedDictionaries; ++i) {
    ScannedPages& t = g_pages[size_t(i)];
    t.folder = dir_alt / "DIC" / kFolders[i];
    // An absent table and an empty one stay distinct, because show_nov reports them differently.
    // An error in the middle of a listing keeps the names read so far.
    t.names.reset();
    std::error_code ec;
    fs::directory_iterator it(t.folder, ec);
    if (ec) continue;
    std::vector<std::u16string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
      if (ec) break;
      const std::u16string name = cp1251::utf8_to_utf16(it->path().filename().string());
      if (name.find(u' ') != std::u16string::npos) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    t.names = std::move(names);
  }
  g_loaded = true;
}

const ScannedPages& scanned_pages(int index) {
  if (!g_loaded) load_rechnik_BAN_to_arrays();
  return g_pages[size_t(std::clamp(index, 0, kScannedDictionaries - 1))];
}

// Relies on page-number order also being the alphabetical order of the first words. With pages
// starting at "а", "вода" and "дом", the word "град" stops at "дом" and gets the page of "вода". A
// word before the first page gets the first page, one after the last gets the last.
std::u16string scanned_page_for(std::u16string_view word, const std::vector<std::u16string>& names) {
  if (names.empty()) return {};
  for (size_t i = 0; i < names.size(); ++i) {
    const int c = icmp16(first_word(names[i]), word);
    if (c == 0) return names[i];
    if (c > 0) return names[i == 0 ? 0 : i - 1];
  }
  return names.back();
}

void show_nov(std::u16string_view word, int index) {
  if (word.empty()) return;
  const ScannedPages& t = scanned_pages(index);
  if (!t.names) {
    p::message_box(0, u"Папката на речника липсва!", p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
    return;
  }
  if (t.names->empty()) {
    p::message_box(0, u"Речникът липсва!", p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
    return;
  }
  const std::u16string page = scanned_page_for(word, *t.names);
  const fs::path file = t.folder / cp1251::utf16_to_utf8(page);
  open_web_page(hMain, cp1251::utf8_to_utf16("file://" + file.string()));
}

std::optional<std::u16string> scanned_page_word() {
  if (!hReFocus) {
    if (is_maintainer_mode()) p::message_box(0, u"NULL hReFocus - wrong!", p::kOopsTitleW, p::MB_OK | p::MB_ICONERROR);
    return std::nullopt;
  }
  hReFocus->set_focus();
  const p::CHARRANGE sel = hReFocus->get_selection();
  // Measured before blanks are squeezed: 63 selected characters pass, 64 give none.
  if (sel.cpMax - sel.cpMin > 63) return std::nullopt;
  std::u16string text = squeeze_blanks(hReFocus->get_text_range(sel.cpMin, sel.cpMax));
  std::erase(text, u'`');
  return text;
}

void reset_scanned_pages() {
  g_pages = {};
  g_loaded = false;
}

}  // namespace wb
