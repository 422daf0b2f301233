// A report run over the main pane with the report phases registered:
// word lists with values, the dictionary window's trace pane, the
// interface texts of the report headings, and readers for the text and
// per-character colours of the panes.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/interface_texts.h"
#include "base/live_settings.h"
#include "pipeline/report_phases.h"
#include "tests/pipeline/run_fixture.h"

namespace wb::testkit {

class ReportWorld : public RunWorld {
 protected:
  void SetUp() override {
    RunWorld::SetUp();
    for (auto* pane : {&right_, &left_, &bottom_, &saved_}) pane->set_text_limit(0x7FFFFFF);
    hAddReSaved = &saved_;
    register_report_phases();
    const std::pair<int, const char*> slots[] = {
        {91, "РАЗЛИЧНИ ДУМИ НА ЛАТИНИЦА"}, {92, "срещания"},   {93, "НЕПОЗНАТИ ДУМИ НА ЛАТИНИЦА"},
        {96, "РАЗЛИЧНИ ДУМИ"},             {97, "НЕПОЗНАТИ ДУМИ"}, {98, "НЕПОЗНАТА ДУМА"},
        {99, "РИСКОВИ"},                   {100, "РИСКОВА"},   {121, "ПРЕДЛОЖЕНИЯ ОТ ТЕКСТА"}};
    for (auto [slot, text] : slots) gl_lang[size_t(slot)] = cp1251::utf8_to_utf16(text);
    gl_TEXT_COLORING = 1;
    gl_SPELLING_MODE = 1;  // the main window in front: no trace
  }
  void TearDown() override {
    for (auto& s : gl_lang) s.clear();
    gl_SPELLING_MODE = 0;
    RunWorld::TearDown();
    reset_live_settings();
  }

  // A general list with values (UTF-8; nullopt: no value).
  void set_pairs(int row, std::vector<std::pair<const char*, std::optional<const char*>>> rows) {
    auto& pairs = pairs_[row];
    pairs.clear();
    for (auto& [k, v] : rows)
      pairs.push_back({texts_.emplace_back(cp(k)).c_str(), v ? texts_.emplace_back(cp(*v)).c_str() : nullptr});
    std::sort(pairs.begin(), pairs.end(),
              [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) < 0; });
    b_glob[row].first = pairs.data();
    b_glob[row].count = long(pairs.size());
    stamp_list(b_glob[row]);  // as the store's writers do
  }
  void set_english(int m_row, std::vector<std::pair<const char*, std::optional<const char*>>> rows) {
    auto& pairs = pairs_[10000 + m_row];
    pairs.clear();
    for (auto& [k, v] : rows)
      pairs.push_back({texts_.emplace_back(k).c_str(), v ? texts_.emplace_back(*v).c_str() : nullptr});
    std::sort(pairs.begin(), pairs.end(),
              [](const WordPair& a, const WordPair& b) { return cp1251::icmp(a.key, b.key) < 0; });
    m_glob[m_row].first = pairs.data();
    m_glob[m_row].count = long(pairs.size());
  }

  // Report run over the main pane; the text is UTF-8.
  void run(std::string_view utf8) {
    right_.set_text(cp1251::utf8_to_utf16(utf8));
    buf_.clear();
    translate_text(
        {.text = buf_, .src = &right_, .report = &left_, .label = hBigLabel, .tag = kTagMainReport});
  }
  // The same with the pane's UTF-16 copy (characters outside 1251 counted).
  void run_wide(std::string_view utf8) {
    right_.set_text(cp1251::utf8_to_utf16(utf8));
    buf_.clear();
    wide_.clear();
    translate_text({.text = buf_,
                    .src = &right_,
                    .report = &left_,
                    .label = hBigLabel,
                    .wtext = &wide_,
                    .tag = kTagMainReport});
  }
  void dictionary_in_front() {
    gl_SPELLING_MODE = 0;
    gl_PRINT_FILTERED = 1;
  }

  static platform::COLORREF colour_at(platform::MemoryRichPane& p, long pos) {
    return p.char_format_at(pos).color;
  }
  static bool bold_at(platform::MemoryRichPane& p, long pos) {
    return (p.char_format_at(pos).effects & platform::CFE_BOLD) != 0;
  }
  // The colour of every character of the first occurrence of a word
  // (UTF-8) in a pane; empty when it is absent or not of one colour.
  static std::optional<platform::COLORREF> word_colour(platform::MemoryRichPane& p, std::string_view utf8,
                                                       size_t from = 0) {
    const std::u16string text = p.get_text();
    const size_t at = text.find(cp1251::utf8_to_utf16(utf8), from);
    if (at == std::u16string::npos) return std::nullopt;
    const long n = long(cp1251::utf8_to_utf16(utf8).size());
    const platform::COLORREF c = colour_at(p, long(at));
    for (long i = 1; i < n; ++i)
      if (colour_at(p, long(at) + i) != c) return std::nullopt;
    return c;
  }
  // The pane's lines (UTF-8), paragraph breaks as line ends.
  static std::vector<std::string> lines(platform::MemoryRichPane& p) {
    std::vector<std::string> out;
    std::string all = cp1251::utf16_to_utf8(p.get_text());
    size_t start = 0;
    for (size_t i = 0; i <= all.size(); ++i)
      if (i == all.size() || all[i] == '\r') {
        out.push_back(all.substr(start, i - start));
        start = i + 1;
      }
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }

  platform::MemoryRichPane saved_;
  std::string buf_;
  std::u16string wide_;

 private:
  std::map<int, std::vector<WordPair>> pairs_;
  std::deque<std::string> texts_;
};

}  // namespace wb::testkit
