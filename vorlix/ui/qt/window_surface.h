// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "shared/qt/run_input_gate.h"

#include "vorlix/ui/core/plane_surface.h"

class QWidget;
class WindowDialogs;

namespace window {

class CLogView;
class CVorlixView;

// The core's window: the main frame, its two panes and the document's title.
// Everything is attached by the main frame once its panes exist; requests that
// come before go nowhere.
class WindowSurface final : public PlaneSurface {
 public:
  // The dialogs must outlive the surface.
  explicit WindowSurface(WindowDialogs& dialogs) : dialogs(dialogs) {}

  void Attach(QWidget* mainFrame, CLogView* logPane, CVorlixView* planePane,
              std::function<void(const QString&)> titleSetter,
              std::function<void(const QString&)> fileUsed);
  // The next open dialog answers with this name without showing itself, as
  // when the program is started with a file to open.
  void AnswerNextOpenWith(const QString& path) { preparedOpenName = path; }

  void RepaintPlane() override;
  void RepaintMainWindow() override;
  void GrowWindowForPlane(int planeWidth, int planeHeight) override;
  void ShowMessageBox(const std::string& text, MessageIcon icon) override;
  bool AskImportOptions(const ImportChoices& choices, PlaneImportOptions* options) override;
  std::string AskOpenFileName() override;
  std::string AskSaveFileName() override;
  void SetDocumentTitle(const std::string& title) override;
  void ShowLogText(const std::string& wholeText) override;
  void RunStarting() override;
  void RunFinished() override;
  bool StopRequested() override;

  // The control that stops a run, shown only while one goes on; it must
  // outlive the surface.
  void AttachStopControl(QWidget* stopControl);
  RunInputGate* RunGate() const { return runGate.get(); }
  // For tests: `hook` (empty: none) is called at every check a run makes
  // whether to stop, before the answer is taken, with the run's checks so
  // far (1 for its first), so that a test presses Esc or Stop at the same
  // point of a run however fast the machine is.
  void OnStopCheck(std::function<void(int check)> hook) { stopCheckHook = std::move(hook); }

 private:
  WindowDialogs& dialogs;
  QWidget* frame = nullptr;
  CLogView* log = nullptr;
  CVorlixView* plane = nullptr;
  std::function<void(const QString&)> setTitle;
  std::function<void(const QString&)> noteFileUsed;
  QString preparedOpenName;
  QString lastChosenFile;
  std::unique_ptr<RunInputGate> runGate;
  QElapsedTimer sinceRepaintLetGo;
  std::function<void(int)> stopCheckHook;
  int stopChecks = 0;
};

}  // namespace window
