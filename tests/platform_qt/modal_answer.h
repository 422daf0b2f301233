// Answers the next modal dialog of a kind as the user would: once it shows,
// `act` runs on it and should accept or reject it. A dialog of another kind,
// or none within 5 s, is a failure; a modal dialog left open is rejected,
// so that a test never hangs in its loop.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>

namespace wb::testing {

template <class D>
void when_modal(std::function<void(D*)> act) {
  // The widget dialogs, which a test can answer, also where the desktop
  // offers its own.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, act] {
    QWidget* modal = QApplication::activeModalWidget();
    if (D* d = qobject_cast<D*>(modal); d && d->isVisible()) {
      timer->stop();
      timer->deleteLater();
      act(d);
      return;
    }
    if (++*tries > 500 || (modal && modal->isVisible())) {
      timer->stop();
      timer->deleteLater();
      ADD_FAILURE() << "the expected dialog did not show";
      if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
    }
  });
  timer->start();
}

}  // namespace wb::testing
