// Answers the next modal dialog of a kind as the user would: while it shows,
// `act` runs on it and should accept or reject it. A dialog that does not
// show, or stays open, for 5 s is a failure, and every modal dialog still
// open is rejected then, so that a test never hangs in its loop.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace wb::testing {

template <class D>
void when_modal(std::function<void(D*)> act) {
  // The widget dialogs, which a test can answer, also where the desktop
  // offers its own.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
  auto* timer = new QTimer;
  auto tries = std::make_shared<int>(0);
  auto answered = std::make_shared<QPointer<D>>();
  auto seen = std::make_shared<bool>(false);
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, answered, seen, act] {
    D* shown = nullptr;
    if (*seen) {
      if (*answered && (*answered)->isVisible()) shown = *answered;
    } else {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (D* d = qobject_cast<D*>(w); d && d->isVisible()) shown = d;
    }
    // The answer is given again while this dialog stays open (one still
    // busy filling itself may not take it the first time).
    if (shown) {
      *seen = true;
      *answered = shown;
      act(shown);
    }
    const bool done = *seen && !shown;
    if (done || ++*tries > 500) {
      timer->stop();
      timer->deleteLater();
      if (done) return;
      std::string open;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
          open += std::string(" ") + w->metaObject()->className() + " \"" + w->windowTitle().toStdString() + "\"";
      ADD_FAILURE() << "the dialog did not show, or did not close on its answer; open:" << open;
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* other = qobject_cast<QDialog*>(w); other && other->isVisible() && other->isModal()) other->reject();
    }
  });
  timer->start();
}

}  // namespace wb::testing
