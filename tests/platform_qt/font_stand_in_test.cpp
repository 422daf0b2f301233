// The panes' font: a Windows face missing here is drawn with a stand-in that
// sets the combining stress accent on its Cyrillic vowel; Qt's font fallback
// warnings for scripts no font here shapes stay off standard error.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <string>
#include <vector>

#include "platform/qt/qt_services.h"
#include "tests/platform_qt/qt_app.h"

namespace wb::platform {
namespace {

// Where the accent of "къ̀ща" lands against its vowel ъ: the accent's ink
// must lie over the vowel's advance and within the line's ascent.
struct AccentPlace {
  bool over_its_vowel = false;
  bool within_the_line = false;
};

AccentPlace accent_place(const QFont& font) {
  AccentPlace place;
  QTextLayout layout(QString::fromUtf16(u"къ\u0300ща"), font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    const QList<quint32> vowel = raw.glyphIndexesForString(QString::fromUtf16(u"ъ"));
    const QList<quint32> accent = raw.glyphIndexesForString(QString::fromUtf16(u"\u0300"));
    if (vowel.size() != 1 || accent.size() != 1) continue;
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> at = run.positions();
    for (qsizetype i = 0; i + 1 < glyphs.size(); ++i) {
      if (glyphs[i] != vowel[0] || glyphs[i + 1] != accent[0]) continue;
      const QRectF v = raw.boundingRect(glyphs[i]).translated(at[i]);
      const QRectF a = raw.boundingRect(glyphs[i + 1]).translated(at[i + 1]);
      const qreal baseline = at[i].y();
      place.over_its_vowel = a.center().x() >= v.left() && a.center().x() <= v.right();
      place.within_the_line = a.top() >= baseline - raw.ascent() - 1 && a.bottom() <= baseline;
    }
  }
  return place;
}

TEST(FontStandIn, WindowsFacesGetTheStandInOthersKeepTheirs) {
  EXPECT_EQ(font_families_of(u"Microsoft Sans Serif"),
            (QStringList{QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Open Sans")}));
  EXPECT_EQ(font_families_of(u"DejaVu Sans Mono"), QStringList{QStringLiteral("DejaVu Sans Mono")});
  // The face the settings name is still the one reported back.
  EXPECT_EQ(font_spec_of(qfont_of({u"Microsoft Sans Serif", 10, 500})).face, u"Microsoft Sans Serif");
}

TEST(FontStandIn, TheStressAccentSitsOnItsCyrillicVowel) {
  wb::testing::qt_app();
  for (int points : {8, 10, 14}) {
    SCOPED_TRACE(points);
    const QFont font = qfont_of({u"Microsoft Sans Serif", points, 500});
    ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("Open Sans")) << "the package fonts-open-sans is not installed";
    const AccentPlace place = accent_place(font);
    EXPECT_TRUE(place.over_its_vowel);
    EXPECT_TRUE(place.within_the_line);
  }
}

std::vector<QString> g_passed_on;
void keep_message(QtMsgType, const QMessageLogContext&, const QString& message) { g_passed_on.push_back(message); }

// A line of the UTF-8 character table's Syriac and Thaana letters, laid out
// as its pane lays it out: Qt tries every font for them and warns per font.
TEST(FontStandIn, FallbackWarningsForUnshapedScriptsAreDroppedOthersPassOn) {
  wb::testing::qt_app();
  g_passed_on.clear();
  const QtMessageHandler before = qInstallMessageHandler(keep_message);
  quiet_font_fallback_warnings();
  const int dropped_before = dropped_font_warnings();
  QString text;
  for (char16_t c = 0x0710; c < 0x0730; ++c) text += QChar(c);   // Syriac
  for (char16_t c = 0x0780; c < 0x07A6; ++c) text += QChar(c);   // Thaana
  QFont font(QStringLiteral("DejaVu Sans"), 13);
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  (void)layout.glyphRuns();
  qWarning("a warning of our own");
  qInstallMessageHandler(before);
  EXPECT_GT(dropped_font_warnings(), dropped_before) << "the layout gave no fallback warning to drop";
  for (const QString& m : g_passed_on) EXPECT_FALSE(m.contains(QLatin1String("OpenType"))) << m.toStdString();
  ASSERT_EQ(g_passed_on.size(), 1u);
  EXPECT_EQ(g_passed_on[0], QStringLiteral("a warning of our own"));
}

}  // namespace
}  // namespace wb::platform
