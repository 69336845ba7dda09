// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "shared/interrupt_request.h"
#include "vorlix/batch/boosting_progress_line.h"
#include "vorlix/ui/core/plane_surface.h"

class PlaneWorkbench;

// The window as the batch tool has it: no painting, message boxes on standard
// error, file names from the command line, and a window that grows so the
// plane becomes exactly the size asked for. The plane's repaints and the
// log's entries tell the boosting progress line how far a run has come.
class BatchSurface final : public PlaneSurface {
 public:
  // `progress` must outlive the surface.
  explicit BatchSurface(BoostingProgressLine& progress) : progress(progress) {}
  void AttachView(PlaneWorkbench* planeView) { view = planeView; }
  // The name the next file dialog answers with.
  void SetNextFileName(const std::string& name) { nextFileName = name; }

  void RepaintPlane() override { progress.PlaneRepainted(); }
  // Only the grid a command ends with reaches a file.
  bool ShowsPlane() const override { return false; }
  void RepaintMainWindow() override {}
  void GrowWindowForPlane(int planeWidth, int planeHeight) override;
  void ShowMessageBox(const std::string& text, MessageIcon icon) override;
  std::string AskOpenFileName() override { return TakeFileName(); }
  std::string AskSaveFileName() override { return TakeFileName(); }
  void SetDocumentTitle(const std::string& title) override { documentTitle = title; }
  // The log view keeps the text; the tool prints it once at the end.
  void ShowLogText(const std::string&) override { progress.RunLogged(); }
  // Ctrl+C stops a run.
  bool StopRequested() override { return RunAsksToStop(); }

 private:
  std::string TakeFileName();

  BoostingProgressLine& progress;
  PlaneWorkbench* view = nullptr;
  std::string nextFileName;
  std::string documentTitle;
};
