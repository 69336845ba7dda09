// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "vorlix/ui/core/plane_surface.h"
#include "vorlix/ui/core/plane_view.h"

// A window that keeps what the core asked of it, in order, one text per
// request, and answers file dialogs from a queue (empty = cancelled).
class RecordingSurface final : public PlaneSurface {
 public:
  std::vector<std::string> calls;
  std::deque<std::string> fileAnswers;
  PlaneWorkbench* view = nullptr;  // receives the resizes of GrowWindowForPlane
  // False: GrowWindowForPlane returns without an answer, as a window manager
  // that answers later; the test answers through the view itself.
  bool growAtOnce = true;
  std::string logText;
  // The import dialog's answers in turn: a choice, or nullopt to cancel;
  // with none left the defaults are taken. The choices it was shown last.
  std::deque<std::optional<PlaneImportOptions>> importAnswers;
  ImportChoices shownChoices;

  // The user asks the run to stop once the plane was repainted this many
  // times during it (0: never). Runs are counted, not kept among the calls.
  int stopAfterRepaints = 0;
  int runRepaints = 0;
  int runsStarted = 0;
  int runsFinished = 0;

  void RepaintPlane() override {
    calls.push_back("repaint plane");
    ++runRepaints;
  }
  void RunStarting() override {
    ++runsStarted;
    runRepaints = 0;
  }
  void RunFinished() override { ++runsFinished; }
  bool StopRequested() override {
    return stopAfterRepaints > 0 && runsStarted > runsFinished && runRepaints >= stopAfterRepaints;
  }
  void RepaintMainWindow() override { calls.push_back("repaint window"); }
  void GrowWindowForPlane(int width, int height) override {
    calls.push_back("grow to " + std::to_string(width) + "x" + std::to_string(height));
    if (view == nullptr || !growAtOnce) return;
    view->OnSize(width, height);
    view->OnWindowGrown();
  }
  void ShowMessageBox(const std::string& text, MessageIcon icon) override {
    calls.push_back(std::string(icon == MessageIcon::Error ? "error box: " : "box: ") + text);
  }
  std::string AskOpenFileName() override { return Answer("open dialog"); }
  std::string AskSaveFileName() override { return Answer("save dialog"); }
  bool AskImportOptions(const ImportChoices& choices, PlaneImportOptions* options) override {
    calls.push_back("import dialog");
    shownChoices = choices;
    if (importAnswers.empty()) return true;
    const std::optional<PlaneImportOptions> answer = importAnswers.front();
    importAnswers.pop_front();
    if (answer) *options = *answer;
    return answer.has_value();
  }
  void SetDocumentTitle(const std::string& title) override { calls.push_back("title: " + title); }
  void ShowLogText(const std::string& wholeText) override {
    calls.push_back("log shown");
    logText = wholeText;
  }

  // The calls so far, forgotten afterwards.
  std::vector<std::string> Take() {
    std::vector<std::string> taken;
    taken.swap(calls);
    return taken;
  }

 private:
  std::string Answer(const char* dialog) {
    calls.push_back(dialog);
    if (fileAnswers.empty()) return std::string();
    std::string answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
  }
};
