/*
 * Checks the console progress bar and the tray menu without a terminal or a desktop, by reading a
 * string stream and the tray's own fields. ProgressDisplay turns a position and a total length
 * into a percentage, writes a bar when it changes and passes it on to the tray hint. TrayControl
 * shares one RunFlags with its caller, and its menu handlers act by changing those flags.
 */
#include "murcli/progress.h"

#include <gtest/gtest.h>

#include <sstream>

namespace wb::murcli {
namespace {

// The carriage return lets each bar overwrite the one before it. Hashes must stay within 0 to 32,
// or the size_t cast turns a negative count into a huge one.
std::string bar(int hashes, int percent) {
  return "\r[" + std::string(static_cast<size_t>(hashes), '#') + std::string(static_cast<size_t>(32 - hashes), '.') +
         "] " + std::to_string(percent) + "%";
}

TEST(Progress, BarIsWrittenOncePerPercentage) {
  std::ostringstream out;
  ProgressDisplay progress(&out, nullptr);
  progress.ShowProgress(5);
  EXPECT_EQ(out.str(), "") << "no length yet";
  progress.set_length(1000);
  progress.ShowProgress(5);
  EXPECT_EQ(out.str(), "") << "0% is the start value";
  progress.ShowProgress(10);
  EXPECT_EQ(out.str(), bar(0, 1));
  progress.ShowProgress(12);
  EXPECT_EQ(out.str(), bar(0, 1)) << "same percentage";
  // 20 of 1000 is 2%, and 2% of 32 cells is 0.64, shown as one hash; 1% is 0.32 and shows none, so
  // cells round to the nearest.
  progress.ShowProgress(20);
  EXPECT_EQ(out.str(), bar(0, 1) + bar(1, 2));
  progress.ShowProgress(5000);
  EXPECT_EQ(out.str(), bar(0, 1) + bar(1, 2) + bar(32, 100));
  // The percentage rounds down, so 100 does not appear before the end, and a zero length gives 0
  // instead of a division by zero.
  EXPECT_EQ(ProgressPercent(999, 1000), 99);
  EXPECT_EQ(ProgressPercent(1, 0), 0);
}

TEST(Progress, TrayHintFollowsEveryChange) {
  RunFlags flags;
  TrayControl tray(flags, true);
  tray.SetCaptions(1049);
  std::ostringstream out;
  ProgressDisplay progress(&out, &tray);
  progress.set_length(200);
  progress.ShowProgress(100);
  EXPECT_EQ(tray.Hint, u"Мурмекс [50%]");
  EXPECT_EQ(out.str(), bar(16, 50));
}

TEST(Tray, CaptionsByLocale) {
  struct Case {
    int32_t locale;
    std::u16string title, stop, pause, resume, next;
  };
  const Case cases[] = {
      {1026, u"Murmex", u"Спри", u"Пауза", u"Продължи", u"Следващ"},
      {1049, u"Мурмекс", u"Стоп", u"Пауза", u"Продолжить", u"Вперёд"},
      {3082, u"Murmex", u"Parar", u"Pausa", u"Continuar", u"Siguiente"},
      {1060, u"Murmex", u"Stop", u"Prekini", u"Nadaljuj", u"Predvajaj naslednjega"},
      {1090, u"Murmex", u"Duruz", u"Sägindir", u"Gaýd et", u"Indiki"},
      {9999, u"Murmex", u"Stop", u"Pause", u"Resume", u"Next"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.locale);
    RunFlags flags;
    TrayControl tray(flags, true);
    tray.SetCaptions(c.locale);
    EXPECT_EQ(tray.TrayTitle, c.title);
    EXPECT_EQ(tray.StopCaption, c.stop);
    EXPECT_EQ(tray.PauseItemCaption, c.pause);
    EXPECT_EQ(tray.ResumeCaption, c.resume);
    EXPECT_EQ(tray.NextCaption, c.next);
  }
}

TEST(Tray, MenuSetsTheFlagsTheLoopsPoll) {
  RunFlags flags;
  TrayControl tray(flags, true);
  tray.SetCaptions(1026);
  tray.RxTrayIconDblClick();
  EXPECT_FALSE(flags.Paused) << "Pause hidden: the double click does nothing";
  tray.ShowDeviceItems(true);
  tray.RxTrayIconDblClick();
  EXPECT_TRUE(flags.Paused);
  EXPECT_TRUE(flags.PauseChanged);
  EXPECT_EQ(tray.PauseItemCaption, u"Продължи");
  EXPECT_STREQ(tray.Icon, "ICON_3");
  tray.NextPopupItemClick();
  EXPECT_TRUE(flags.SkipRequested);
  // Flag, caption and icon must go back together, or the menu would offer Resume while nothing is
  // paused.
  tray.ResetPauseState();
  EXPECT_FALSE(flags.Paused);
  EXPECT_EQ(tray.PauseItemCaption, u"Пауза");
  EXPECT_STREQ(tray.Icon, "ICON_1");
  EXPECT_FALSE(flags.StopRequested);
  tray.StopPopupItemClick();
  EXPECT_TRUE(flags.StopRequested);
}

}  // namespace
}  // namespace wb::murcli
