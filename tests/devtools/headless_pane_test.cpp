// wbdev --pane runs the main window's analysis in panes that keep no
// formats. The analysis only writes formats, never reads them back: the
// same real text in the panes that keep every format gives the same report,
// text and bottom pane. Skipped, with the reason, when the start folder
// built from Debian data or fortunes-bg is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/pane_handles.h"
#include "base/window_handles.h"
#include "devtools/app/plain_text_pane.h"
#include "devtools/tool_world.h"
#include "pipeline/report_phases.h"
#include "pipeline/run/text_run.h"
#include "tests/devtools/export_fixture.h"
#include "tests/kit/temp_dir.h"

namespace wb::exporttest {
namespace {

namespace fs = std::filesystem;


struct PaneTexts {
  std::u16string text, report, bottom;
};

class HeadlessPaneTest : public ExportWorld {
 protected:
  // The report run over `text` as wbdev --pane makes it: the text set into
  // the text pane, its change running the analysis.
  PaneTexts analyse(platform::RichPane& text_pane, platform::RichPane& report, platform::RichPane& bottom,
                    const std::u16string& text) {
    for (platform::RichPane* p : {&text_pane, &report, &bottom}) p->set_text_limit(0x7FFFFFFF);
    hBigReRight = &text_pane;
    hBigReLeft = &report;
    hBigReBot = &bottom;
    register_report_phases();
    text_pane.set_text(text);
    std::string none;
    translate_text({.text = none, .src = &text_pane, .report = &report, .label = hBigLabel, .tag = kTagMainReport});
    PaneTexts out{text_pane.get_text(), report.get_text(), bottom.get_text()};
    clear_run_phases();
    return out;
  }
};

TEST_F(HeadlessPaneTest, PanesWithoutFormatsReportAsPanesWithThem) {
  const fs::path start = real_start();
  if (start.empty()) GTEST_SKIP() << testkit::kNoRealFolder;
  if (!fs::is_directory(kFortunes)) GTEST_SKIP() << "fortunes-bg is not installed (" << kFortunes << ")";
  const std::vector<fs::path> files = fortune_files();
  std::string text;
  for (const fs::path& f : files) {
    text += cp1251::from_utf8_nearest(testkit::file_bytes(f));
    if (text.size() > 60000) break;
  }
  ASSERT_FALSE(text.empty());
  load_tool_world(start);
  const std::u16string wide = cp1251::to_utf16(text);

  const PaneTexts kept = analyse(right_, left_, bottom_, wide);
  wbdev::PlainTextPane text_pane, report_pane, bottom;
  const PaneTexts plain = analyse(text_pane, report_pane, bottom, wide);
  // A report that found nothing would prove nothing.
  const std::string report = cp1251::utf16_to_utf8(kept.report);
  ASSERT_NE(report.find("НЕПОЗНАТИ ДУМИ"), std::string::npos) << report.substr(0, 2000);
  ASSERT_NE(report.find("ПУНКТУАЦИОННИ И ДРУГИ ГРЕШКИ:"), std::string::npos) << report.substr(0, 2000);
  EXPECT_TRUE(kept.text == plain.text);
  EXPECT_TRUE(kept.report == plain.report) << cp1251::utf16_to_utf8(plain.report).substr(0, 2000);
  EXPECT_TRUE(kept.bottom == plain.bottom);
  hBigReRight = hBigReLeft = hBigReBot = nullptr;
}

}  // namespace
}  // namespace wb::exporttest
