// Verb forms that no one of the 505 fixed types makes, on (a copy of) the
// start folder users run: a text run reads them as their verbs' forms, so
// the consecutive-nouns check passes over them, as it does over a verb a
// fixed type makes, and still names two nouns; and an imperative a type
// added for its verb makes is one (no imperative after "да").
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/live_settings.h"
#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "platform/rich_pane.h"
#include "shell/startup/lifecycle.h"
#include "tests/kit/real_folder.h"
#include "tests/kit/temp_dir.h"
#include "tests/shell/edit_runs_fixture.h"
#include "text/cp1251.h"

namespace wb {
namespace {

namespace p = platform;
namespace fs = std::filesystem;

constexpr char kNounsHeading[] = "последователни съществителни (обикновено не е грешка!)";
constexpr char kImperativeHeading[] = "потенциално грешна заповедна форма";

// The report's lines under a heading, up to the first empty line (none
// when there is no heading).
std::vector<std::string> section(const std::u16string& report, const char* heading) {
  std::vector<std::string> lines, out;
  const std::string all = cp1251::utf16_to_utf8(report);
  size_t at = 0;
  while (at <= all.size()) {
    size_t end = all.find_first_of("\r\n", at);
    if (end == std::string::npos) end = all.size();
    lines.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != heading) continue;
    for (size_t k = i + 1; k < lines.size() && !lines[k].empty(); ++k) out.push_back(lines[k]);
  }
  return out;
}

TEST(VerbFormsReal, TheChecksReadThemAsVerbs) {
  const fs::path real = testkit::real_start_folder();
  if (real.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  testkit::TempDir out;
  ASSERT_NO_FATAL_FAILURE(testing_main::start_real_for_edit_runs(real, out));
  gl_FIND_TWO_NOUNS = 1;
  const struct {
    const char* text;
    bool pair;  // the check names a pair
  } cases[] = {
      {"Задръжте бутона.", false},   {"Дръж бутона.", false},    {"Мелех кафе.", false},
      {"Смлях кафе.", false},        {"Надянах пръстена.", false}, {"Наденех пръстена.", false},
      {"Пребидох години.", false},   {"Държах бутона.", false},  {"Видях директор училище.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    p::set_text_ex(hBigReRight, cp1251::utf8_to_utf16(c.text), p::ST_DEFAULT);
    const std::vector<std::string> pairs = section(p::get_text(hBigReLeft), kNounsHeading);
    EXPECT_EQ(!pairs.empty(), c.pair) << ::testing::PrintToString(pairs);
  }
  const struct {
    const char* text;
    const char* named;  // the word the imperative check names, or null
  } imperatives[] = {
      {"Искам да дръжте бутона.", "дръжте"},
      {"Искам да задръж бутона.", "задръж"},
      {"Искам да задържа бутона.", nullptr},
      {"Искам да смеля кафе.", nullptr},
  };
  for (const auto& c : imperatives) {
    SCOPED_TRACE(c.text);
    p::set_text_ex(hBigReRight, cp1251::utf8_to_utf16(c.text), p::ST_DEFAULT);
    const std::vector<std::string> named = section(p::get_text(hBigReLeft), kImperativeHeading);
    if (!c.named) {
      EXPECT_TRUE(named.empty()) << ::testing::PrintToString(named);
      continue;
    }
    ASSERT_EQ(named.size(), 1u) << ::testing::PrintToString(named);
    EXPECT_NE(named[0].find(c.named), std::string::npos) << named[0];
  }
  end_program();
}

}  // namespace
}  // namespace wb
