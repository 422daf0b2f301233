// A report run for one check family of the punctuation block: the
// punctuation checks on, a hand-made word-form table, and readers for the
// lines of a report section.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/morphology/morph_fixture.h"
#include "tests/pipeline/report_fixture.h"
#include "text/cp1251.h"

namespace wb::testkit {

class CheckWorld : public ReportWorld {
 protected:
  void SetUp() override {
    ReportWorld::SetUp();
    gl_CHECK_PUNCTUATION = 1;
  }
  void TearDown() override {
    table_.reset();
    ReportWorld::TearDown();
  }

  // The word forms the run looks up, sorted as the dictionary keeps them.
  void word_forms(std::initializer_list<morphtest::HandTable::Row> rows) {
    table_.reset();  // the old table gives the store back first
    table_ = std::make_unique<morphtest::HandTable>(rows);
  }

  // The lines of the section under `heading` up to the first empty line;
  // nullopt when there is no such section.
  std::optional<std::vector<std::string>> section(std::string_view heading) {
    const std::vector<std::string> all = lines(left_);
    for (size_t i = 0; i < all.size(); ++i) {
      if (all[i] != heading) continue;
      std::vector<std::string> out;
      for (size_t k = i + 1; k < all.size() && !all[k].empty(); ++k) out.push_back(all[k]);
      return out;
    }
    return std::nullopt;
  }

  // The position of a text in the report; -1 when it is not there.
  long line_at(std::string_view utf8) {
    const size_t at = left_.get_text().find(cp1251::utf8_to_utf16(utf8));
    return at == std::u16string::npos ? -1 : long(at);
  }

  // Texts run one by one and the section each leaves under `heading`.
  struct SectionCase {
    const char* text;
    std::vector<std::string> lines;  // empty: no section
  };
  void expect_cases(const char* heading, std::initializer_list<SectionCase> cases) {
    for (const SectionCase& k : cases) {
      SCOPED_TRACE(k.text);
      run(k.text);
      const auto got = section(heading);
      if (k.lines.empty()) {
        EXPECT_FALSE(got) << ::testing::PrintToString(*got);
      } else {
        ASSERT_TRUE(got) << ::testing::PrintToString(lines(left_));
        EXPECT_EQ(*got, k.lines);
      }
    }
  }

  std::unique_ptr<morphtest::HandTable> table_;
};

}  // namespace wb::testkit
