// A token table built from a short text for the stress tests, without the
// text pipeline: words are the runs of ascii_word bytes, separators what
// lies between them; empty guard tokens stand on both sides. The table is
// installed as the main (or dictionary) table while the object lives.
#pragma once

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/char_classes.h"
#include "foundation/token_bounds.h"
#include "text/cp1251.h"

namespace wb::stresstest {

class TestTokenTable {
 public:
  static constexpr int kGuards = 4;

  // text: UTF-8.
  explicit TestTokenTable(std::string_view utf8, TokenTableKind kind = TokenTableKind::main)
      : kind_(kind) {
    const std::string text = cp1251::from_utf8(utf8);
    for (int i = 0; i < kGuards; ++i) tokens_.push_back({"", "", 0});
    // A run of word bytes without a letter or digit (a lone hyphen) is
    // part of the separator.
    auto alnum = [](char c) { return ascii_word.has(c) && !ascii_aposhyp.has(c); };
    size_t p = 0;
    while (p < text.size()) {
      size_t w = p, e = p;
      for (;;) {
        while (w < text.size() && !ascii_word.has(text[w])) ++w;
        e = w;
        bool has_alnum = false;
        while (e < text.size() && ascii_word.has(text[e])) has_alnum |= alnum(text[e++]);
        if (has_alnum || e >= text.size()) break;
        w = e;
      }
      if (e >= text.size() && w < e && !std::any_of(text.begin() + long(w), text.end(), alnum))
        w = e;
      const std::string& sep = keep(text.substr(p, w - p));
      const std::string& word = keep(text.substr(w, e - w));
      tokens_.push_back({word.c_str(), sep.c_str(), int32_t(w)});
      p = e;
    }
    count_ = tokens_.size() - kGuards;
    for (int i = 0; i < kGuards; ++i) tokens_.push_back({"", "", int32_t(text.size())});
    TextToken* first = tokens_.data() + kGuards;
    if (kind_ == TokenTableKind::main) {
      sen_floorR = first;
      sen_ndR = first + count_;
    } else {
      sen_floor = first;
      sen_nd = first + count_;
    }
  }
  ~TestTokenTable() {
    if (kind_ == TokenTableKind::main)
      sen_floorR = sen_ndR = nullptr;
    else
      sen_floor = sen_nd = nullptr;
  }
  TestTokenTable(const TestTokenTable&) = delete;
  TestTokenTable& operator=(const TestTokenTable&) = delete;

  // The n-th token (0-based) whose word is `utf8`; null when none.
  const TextToken* find(std::string_view utf8, int n = 0) const {
    const std::string w = cp1251::from_utf8(utf8);
    for (size_t i = kGuards; i < kGuards + count_; ++i)
      if (w == tokens_[i].word && n-- == 0) return &tokens_[i];
    return nullptr;
  }
  const TextToken* at(size_t i) const { return &tokens_[kGuards + i]; }
  size_t size() const { return count_; }

  // Edits as a pane edit leaves them. In place: the i-th token's word is
  // overwritten where it stands (`utf8` of the same length in 1251), its
  // pointer unchanged. Replaced: the token points at a new text.
  void overwrite_word(size_t i, std::string_view utf8) {
    const std::string w = cp1251::from_utf8(utf8);
    char* at = const_cast<char*>(tokens_[kGuards + i].word);
    ASSERT_EQ(std::string_view(at).size(), w.size());
    std::copy(w.begin(), w.end(), at);
  }
  void replace_separator(size_t i, std::string_view utf8) {
    tokens_[kGuards + i].separator = keep(cp1251::from_utf8(utf8)).c_str();
  }

 private:
  const std::string& keep(std::string s) { return texts_.emplace_back(std::move(s)); }
  TokenTableKind kind_;
  std::deque<std::string> texts_;
  std::vector<TextToken> tokens_;
  size_t count_ = 0;
};

}  // namespace wb::stresstest
