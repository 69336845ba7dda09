// SPDX-License-Identifier: BSD-3-Clause
#include "shared/qt/run_input_gate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace {

// The gate that is open and not paused, or null. LetWindowRepaint goes by it to choose whether
// input is dispatched at all.
RunInputGate* openGate = nullptr;

bool IsUserInput(const QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    case QEvent::MouseMove:
      // A move with a button down drags; one without only hovers.
      return static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
    default:
      return false;
  }
}

}  // namespace

RunInputGate::RunInputGate(QWidget* stopControl) : stopControl(stopControl) {
  if (stopControl != nullptr) stopControl->hide();
}

RunInputGate::~RunInputGate() {
  if (open) Close();
}

void RunInputGate::Open() {
  if (open) return;
  open = true;
  // A stop request outlasts Close, so it can still be read after the run; opening the gate again
  // clears it.
  stopRequested = false;
  openGate = this;
  // A filter on the application object sees an event before its receiver does, whichever widget or
  // window that is.
  qApp->installEventFilter(this);
  if (stopControl != nullptr) {
    stopControl->show();
    stopControl->raise();
  }
}

void RunInputGate::Close() {
  if (!open) return;
  open = false;
  // Pause has already taken the filter off.
  if (!paused) qApp->removeEventFilter(this);
  paused = false;
  if (openGate == this) openGate = nullptr;
  if (stopControl != nullptr) stopControl->hide();
  // The filter is gone and `open` is false by now, so the events posted here reach their receivers
  // instead of being held again.
  for (auto& [receiver, event] : held) {
    // postEvent takes ownership, hence the release. A receiver destroyed during the run has turned
    // its QPointer null; its event is freed by the clear below.
    if (receiver != nullptr) QCoreApplication::postEvent(receiver, event.release());
  }
  held.clear();
}

void RunInputGate::Pause() {
  if (!open || paused) return;
  paused = true;
  qApp->removeEventFilter(this);
  // `open` stays true and `held` is kept, so Close still hands everything on even if Resume never
  // comes.
  openGate = nullptr;
}

void RunInputGate::Resume() {
  if (!paused) return;
  paused = false;
  qApp->installEventFilter(this);
  openGate = this;
}

bool RunInputGate::ForStopControl(QObject* receiver, QEvent* event) const {
  if (stopControl == nullptr || !stopControl->isVisible()) return false;
  if (receiver == stopControl) return true;
  // Qt delivers a pointer event to the native window first and only then to the widget under it.
  // Holding it at the window would keep a click from the stop control, so here the position
  // decides; a key event to the window is not let through.
  if (!receiver->isWindowType() || !event->isPointerEvent()) return false;
  const QPointF global = static_cast<QPointerEvent*>(event)->points().isEmpty()
                             ? QPointF()
                             : static_cast<QPointerEvent*>(event)->points().first().globalPosition();
  QWidget* under = QApplication::widgetAt(global.toPoint());
  return under == stopControl || (under != nullptr && stopControl->isAncestorOf(under));
}

bool RunInputGate::eventFilter(QObject* receiver, QEvent* event) {
  if (!open || !IsUserInput(event)) return false;
  if (event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    stopRequested = true;
    return true;
  }
  // The press was swallowed, so its release is too; otherwise the receiver would get a release
  // without a press.
  if (event->type() == QEvent::KeyRelease &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    return true;
  }
  if (ForStopControl(receiver, event)) return false;
  // The event belongs to its sender and may be gone after this call, so a clone is kept.
  held.emplace_back(receiver, std::unique_ptr<QEvent>(event->clone()));
  return true;
}

void LetWindowRepaint() {
  QCoreApplication::processEvents(openGate != nullptr ? QEventLoop::AllEvents
                                                      : QEventLoop::ExcludeUserInputEvents);
}
