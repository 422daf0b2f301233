// The world of the phrase exporter tests: the text run's world (settings,
// panes, in-memory lists) and readers of the phrase marks the passes
// leave, written as "mark:word" per token (UTF-8), the trailing token last.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "devtools/bulk_state.h"
#include "devtools/export/clause_joining.h"
#include "devtools/export/phrase_exporter.h"
#include "devtools/export/phrase_marks.h"
#include "pipeline/run/text_run.h"
#include "pipeline/tokens/token_tables.h"
#include "tests/kit/real_folder.h"
#include "tests/pipeline/run_fixture.h"

namespace wb::exporttest {

using testkit::cp;
using testkit::u8;

// The real start folder (tests/kit/real_folder.h); empty when there is none.
inline std::filesystem::path real_start() { return testkit::real_start_folder(); }

constexpr const char* kFortunes = "/usr/share/games/fortunes/bg";

// The sayings' files of fortunes-bg (not their indexes), in name order.
inline std::vector<std::filesystem::path> fortune_files() {
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::directory_iterator(kFortunes))
    if (e.is_regular_file() && !e.is_symlink() && e.path().extension() != ".dat") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

class ExportWorld : public testkit::RunWorld {
 protected:
  void SetUp() override {
    RunWorld::SetUp();
    reset_devtools_state();
  }
  void TearDown() override {
    reset_devtools_state();
    RunWorld::TearDown();
  }

  // The main table of a text (UTF-8), as the exporter's pipeline run makes it.
  void tokenise(std::string_view utf8) {
    std::string text = cp(utf8);
    translate_text({.text = text,
                    .src = &right_,
                    .report = &left_,
                    .label = hBigLabel,
                    .text_given = true,
                    .fast = true,
                    .tag = kTagMainOriginal});
    ASSERT_NE(sen_floorR, nullptr);
  }

  static std::string marks() {
    std::string out;
    for (const TextToken* t = sen_floorR; t <= text_end_token(); ++t) {
      if (!out.empty()) out += ' ';
      out += std::to_string(mark_of(t)) + ":" + u8(t->word);
    }
    return out;
  }

  std::string marked(std::string_view utf8, bool may_ask = false) {
    tokenise(utf8);
    mark_phrases(MarkPassOptions{may_ask});
    return marks();
  }

  std::string joined(std::string_view utf8, const JoinLogs& logs = {}) {
    tokenise(utf8);
    mark_phrases({});
    join_clauses(logs);
    return marks();
  }
};

}  // namespace wb::exporttest
