// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>
#include <utility>
#include <vector>

class QEvent;
class QWidget;

// A command runs to its end on the window's thread and lets the event loop
// turn now and then (LetWindowRepaint) so that the window keeps painting.
// While it runs the gate holds the user's input back and hands it on, in
// order, once the run is over, as if the run had blocked it; only Esc and
// a click on the stop control get through, and they ask the run to stop.
// One gate is open at a time; all on the window's thread.
class RunInputGate final : public QObject {
 public:
  // The stop control (may be null) must outlive the gate; it is shown only
  // while a run goes on.
  explicit RunInputGate(QWidget* stopControl);
  ~RunInputGate() override;

  // A run starts: a new stop request may come.
  void Open();
  // The run is over: the input held back is handed on.
  void Close();
  bool IsOpen() const { return open; }
  // A modal box of the run takes the user's input for a while; what was
  // held back before stays held until Close. Nothing when the gate is shut.
  void Pause();
  void Resume();
  bool StopRequested() const { return stopRequested; }
  // As Esc does.
  void RequestStop() { stopRequested = true; }

 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override;

 private:
  bool ForStopControl(QObject* receiver, QEvent* event) const;

  QPointer<QWidget> stopControl;
  bool open = false;
  bool paused = false;
  bool stopRequested = false;
  std::vector<std::pair<QPointer<QObject>, std::unique_ptr<QEvent>>> held;
};

// Lets the window repaint what needs it during a run: with a gate open the
// gate sees the input, otherwise input waits in the queue.
void LetWindowRepaint();
