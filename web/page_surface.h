// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "vorlix/ui/core/plane_surface.h"
#include "web/plane_core.h"

// The window as the web page has it. The page's script shows message boxes,
// the title and the log pane; file names are those the page put in its
// memory file system from the file picker or for a download. A repaint only
// notes that the plane changed: the browser shows nothing drawn before the
// script returns, so the page paints the picture once a command is done.
class PageSurface final : public PlaneSurface {
 public:
  // `planeView` must outlive the surface's use.
  void AttachView(PlaneCore* planeView) { view = planeView; }
  // The name the next file dialog answers with.
  void SetNextFileName(const std::string& name) { nextFileName = name; }
  // True when the plane was repainted since the last call.
  bool TakeRepaint();

  void RepaintPlane() override { repaintWanted = true; }
  void RepaintMainWindow() override { repaintWanted = true; }
  // The page makes the plane exactly this size (it scrolls when the window is
  // smaller) and answers at once.
  void GrowWindowForPlane(int planeWidth, int planeHeight) override;
  void ShowMessageBox(const std::string& text, MessageIcon icon) override;
  std::string AskOpenFileName() override { return TakeFileName(); }
  std::string AskSaveFileName() override { return TakeFileName(); }
  void SetDocumentTitle(const std::string& title) override;
  void ShowLogText(const std::string& wholeText) override;

 private:
  std::string TakeFileName();

  PlaneCore* view = nullptr;
  std::string nextFileName;
  bool repaintWanted = false;
};
