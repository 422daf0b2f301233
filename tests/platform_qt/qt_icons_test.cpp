/*
 * Checks the icons drawn for the program and those put off until needed. The program icon is
 * judged by counting pixels near its colours, the lazy ones by counting how often their maker or
 * decoder runs. The last test puts the lazy style over the application's style, which lasts beyond
 * that test because the QApplication is shared, and compares its icons with those of a fresh base
 * style.
 */
#include "platform/qt/qt_icons.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QPixmap>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <memory>

#include "platform/qt/qt_window_host.h"
#include "tests/platform_qt/qt_app.h"

namespace wb::platform {
namespace {

class QtIconsTest : public ::testing::Test {
 protected:
  void SetUp() override { wb::testing::qt_app(); }
};

// Counts fully opaque pixels whose red, green and blue each differ from the colour by less than
// 24: for a red of 31, 54 still counts and 55 does not. Blended, half-transparent edges are left
// out.
int pixels_near(const QImage& image, QColor colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.alpha() == 255 && std::abs(c.red() - colour.red()) < 24 && std::abs(c.green() - colour.green()) < 24 &&
          std::abs(c.blue() - colour.blue()) < 24)
        ++n;
    }
  return n;
}

TEST_F(QtIconsTest, TheProgramIconIsDrawnAtEachSize) {
  const QIcon& icon = program_icon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {64, 64}}));
  EXPECT_EQ(&program_icon(), &icon);  // drawn once
  for (int side : {16, 32, 64}) {
    SCOPED_TRACE(side);
    const QImage image = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(image.size(), QSize(side, side));
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);  // the rounded corner
    // The bounds grow with the icon: at side 16, more than 85 background pixels and more than 8
    // white ones.
    EXPECT_GT(pixels_near(image, QColor(0x1F, 0x4E, 0x9A)), side * side / 3);
    EXPECT_GT(pixels_near(image, Qt::white), side / 2);
    EXPECT_GT(pixels_near(image, QColor(0xFF, 0x5A, 0x4A)), 0);
  }
}

TEST_F(QtIconsTest, ALazyIconIsMadeWhenFirstDrawnAndOnceForAllItsCopies) {
  int made = 0;
  QPixmap red(20, 20);
  red.fill(Qt::red);
  // The maker holds made and red by reference, so both must live until the icon is drawn.
  QIcon lazy = make_lazy_icon([&] {
    ++made;
    return QIcon(red);
  });
  // Copied before anything is drawn: drawing the copy must also settle the original, which then
  // answers below without a second run of the maker.
  QIcon copy = lazy;
  EXPECT_FALSE(lazy.isNull());
  EXPECT_FALSE(copy.isNull());
  EXPECT_EQ(made, 0);
  const QImage drawn = copy.pixmap(20, 20).toImage();
  EXPECT_EQ(made, 1);
  EXPECT_EQ(drawn.pixelColor(10, 10), QColor(Qt::red));
  EXPECT_EQ(lazy.actualSize(QSize(64, 64)), QSize(20, 20));
  EXPECT_EQ(lazy.availableSizes(), (QList<QSize>{{20, 20}}));
  EXPECT_EQ(made, 1);
  // A lazy icon whose maker gives nothing is null once made.
  QIcon empty = make_lazy_icon([] { return QIcon(); });
  // Drawing comes first, since an icon not yet made reports itself as not null.
  EXPECT_TRUE(empty.pixmap(16, 16).isNull());
  EXPECT_TRUE(empty.isNull());
}

TEST_F(QtIconsTest, MenuBarsMadeUnderTheLazyStyleDecodeNoArrowAndTheArrowsAreTheStylesOwn) {
  install_lazy_standard_icons();
  QStyle* style = QApplication::style();
  install_lazy_standard_icons();
  EXPECT_EQ(QApplication::style(), style);  // one style over the application's, however often installed

  // The counter is compared with its value here, so earlier decoding does not matter.
  const std::size_t before = lazy_standard_icons_decoded();
  {
    QWidget window;
    auto* bar = new QMenuBar(&window);
    bar->addMenu(QStringLiteral("File"));
    (void)bar->sizeHint();
  }
  EXPECT_EQ(lazy_standard_icons_decoded(), before);

  auto* proxy = dynamic_cast<QProxyStyle*>(style);
  ASSERT_NE(proxy, nullptr);
  // A separate style of the same name, with no proxy over it, supplies the icons to compare with.
  // The caller owns what create returns.
  const std::unique_ptr<QStyle> base(QStyleFactory::create(proxy->baseStyle()->name()));
  ASSERT_NE(base, nullptr);
  for (QStyle::StandardPixmap sp : {QStyle::SP_ToolBarHorizontalExtensionButton,
                                    QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_MessageBoxWarning}) {
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
      // The last digit of the trace is the direction (0 left to right, 1 right to left), the rest
      // the pixmap.
      SCOPED_TRACE(int(sp) * 10 + int(direction));
      QStyleOption o;
      o.direction = direction;
      const QIcon ours = style->standardIcon(sp, &o, nullptr);
      const QIcon theirs = base->standardIcon(sp, &o, nullptr);
      ASSERT_FALSE(theirs.isNull());
      EXPECT_EQ(ours.pixmap(16, 16).toImage(), theirs.pixmap(16, 16).toImage());
    }
  }
  // Six icons are drawn, but only two arrows in two directions count; the warning icon adds
  // nothing.
  EXPECT_EQ(lazy_standard_icons_decoded(), before + 4);  // the arrows only, each when drawn
}

}  // namespace
}  // namespace wb::platform
