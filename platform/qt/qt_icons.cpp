/*
 * Draws the program's icon with a painter and delays the decoding of the style's toolbar extension
 * arrows. An icon from make_lazy_icon holds an engine that runs the given function on first use
 * and forwards to the result. The installed style hands out such icons for the two arrows; the
 * function in each calls back into the style, which counts the request and asks its base style for
 * the real icon.
 */
#include "platform/qt/qt_icons.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <memory>
#include <optional>
#include <utility>

namespace wb::platform {

namespace {

// A blue page, a white W and a red stress mark over it.
QPixmap draw_program_icon(int side) {
  QPixmap pm(side, side);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = side;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1F, 0x4E, 0x9A));
  p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.18, s * 0.18);
  p.setBrush(Qt::NoBrush);
  // The stroke grows with the side: 1.76 wide at 16, 7.04 at 64. The floor of 1.5 acts only for
  // sides of 13 or less.
  p.setPen(QPen(Qt::white, std::max(1.5, s * 0.11), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  const QPointF w[] = {{0.18 * s, 0.42 * s}, {0.33 * s, 0.82 * s}, {0.50 * s, 0.54 * s},
                       {0.67 * s, 0.82 * s}, {0.82 * s, 0.42 * s}};
  p.drawPolyline(w, 5);
  p.setPen(QPen(QColor(0xFF, 0x5A, 0x4A), std::max(1.5, s * 0.10), Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(0.44 * s, 0.32 * s), QPointF(0.58 * s, 0.14 * s));
  return pm;
}

class LazyIconEngine : public QIconEngine {
 public:
  explicit LazyIconEngine(std::function<QIcon()> make)
      : made_(std::make_shared<Made>(Made{std::move(make), std::nullopt})) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  QString iconName() override { return icon().name(); }
  // Asking the real icon would force it to be made, so the answer is false until then; afterwards
  // it is the made icon's own.
  bool isNull() override { return made_->icon ? made_->icon->isNull() : false; }
  QString key() const override { return QStringLiteral("wb_lazy"); }
  // A clone copies only the shared pointer, so whichever copy is used first makes the icon for all
  // of them.
  QIconEngine* clone() const override { return new LazyIconEngine(*this); }

 private:
  struct Made {
    std::function<QIcon()> make;
    std::optional<QIcon> icon;
  };

  const QIcon& icon() {
    // A null result is stored too, so make is not tried again.
    if (!made_->icon) made_->icon = made_->make();
    return *made_->icon;
  }

  std::shared_ptr<Made> made_;  // shared by the clones
};

class LazyIconStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  std::size_t decoded() const { return decoded_; }

  QIcon standardIcon(StandardPixmap sp, const QStyleOption* option, const QWidget* widget) const override {
    if (sp != SP_ToolBarHorizontalExtensionButton && sp != SP_ToolBarVerticalExtensionButton)
      return QProxyStyle::standardIcon(sp, option, widget);
    // The arrow's direction is the only thing the base reads of the caller.
    Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    if (option) direction = option->direction;
    else if (widget) direction = widget->layoutDirection();
    // An icon may outlive the style, as when another style replaces it; an arrow not yet made then
    // becomes an empty icon.
    QPointer<const LazyIconStyle> self(this);
    return make_lazy_icon([self, sp, direction] { return self ? self->decode(sp, direction) : QIcon(); });
  }

 private:
  QIcon decode(StandardPixmap sp, Qt::LayoutDirection direction) const {
    ++decoded_;
    QStyleOption o;
    o.direction = direction;
    // No widget is passed, since the one that asked may be gone by now; its direction was saved
    // instead.
    return baseStyle()->standardIcon(sp, &o, nullptr);
  }

  mutable std::size_t decoded_ = 0;
};

}  // namespace

const QIcon& program_icon() {
  // Pixmaps need the application object, so the first call must come after it exists.
  static const QIcon icon = [] {
    QIcon i;
    for (int side : {16, 32, 64}) i.addPixmap(draw_program_icon(side));
    return i;
  }();
  return icon;
}

QIcon make_lazy_icon(std::function<QIcon()> make) { return QIcon(new LazyIconEngine(std::move(make))); }

void install_lazy_standard_icons() {
  if (dynamic_cast<LazyIconStyle*>(QApplication::style())) return;
  // setStyle deletes the style it replaces, so the proxy wraps and owns a fresh instance of the
  // same name.
  QStyle* base = QStyleFactory::create(QApplication::style()->name());
  if (!base) return;  // a style not made by the factory: left as it is
  QApplication::setStyle(new LazyIconStyle(base));
}

std::size_t lazy_standard_icons_decoded() {
  const auto* style = dynamic_cast<const LazyIconStyle*>(QApplication::style());
  return style ? style->decoded() : 0;
}

}  // namespace wb::platform
