// Store rows filled in memory for one test: lists written in the test
// (UTF-8 pairs, stored as Windows-1251), sorted as the store keeps them (case
// ignored) unless asked not to, and put into their b_glob, m_glob or c_glob
// row; a settings.txt with given keys. The store and the settings are reset
// before and after each test, with whatever a fixture adds to reset().
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/list_store_types.h"
#include "foundation/settings.h"
#include "tests/kit/data_builder.h"
#include "text/cp1251.h"

namespace wb::testkit {

using Rows = std::vector<std::pair<std::string, std::optional<std::string>>>;

class ListRowsTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  virtual void reset() {
    reset_list_store();
    reset_settings();
  }

  std::vector<WordPair>& build(int key, const Rows& rows, bool sort = true) {
    std::vector<WordPair>& pairs = slices_[key];
    pairs.clear();
    for (const auto& [k, v] : rows) {
      const char* kt = texts_.emplace_back(cp1251::from_utf8(k)).c_str();
      const char* vt = v ? texts_.emplace_back(cp1251::from_utf8(*v)).c_str() : nullptr;
      pairs.push_back({kt, vt});
    }
    if (sort)
      std::stable_sort(pairs.begin(), pairs.end(), [](const WordPair& a, const WordPair& b) {
        return cp1251::icmp(a.key, b.key) < 0;
      });
    return pairs;
  }
  void set_b(int row, const Rows& rows, bool sort = true) {
    std::vector<WordPair>& p = build(row, rows, sort);
    b_glob[size_t(row)].first = p.data();
    b_glob[size_t(row)].count = long(p.size());
  }
  void set_m(int row, const Rows& rows) {
    std::vector<WordPair>& p = build(1000 + row, rows);
    m_glob[size_t(row)].first = p.data();
    m_glob[size_t(row)].count = long(p.size());
  }
  void set_c(int row, const Rows& rows) {
    std::vector<WordPair>& p = build(2000 + row, rows);
    c_glob[size_t(row)].first = p.data();
    c_glob[size_t(row)].count = long(p.size());
  }

  // Words without values.
  static Rows words(std::initializer_list<const char*> list) {
    Rows r;
    for (const char* w : list) r.push_back({w, std::nullopt});
    return r;
  }
  // Words ranked 1, 2, 3... in the order given.
  static Rows ranked(std::initializer_list<const char*> list) {
    Rows r;
    int i = 0;
    for (const char* w : list) r.push_back({w, std::to_string(++i)});
    return r;
  }

  // A settings.txt with these keys, read into the option table.
  void settings(std::initializer_list<std::pair<std::string, std::string>> keys) {
    for (const auto& [k, v] : keys) settings_.setting(k, v);
    settings_.write_settings();
    init_settings(settings_.start_dir());
  }

 private:
  std::deque<std::string> texts_;
  std::map<int, std::vector<WordPair>> slices_;
  DataBuilder settings_;
};

}  // namespace wb::testkit
