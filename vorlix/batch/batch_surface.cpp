#include "vorlix/batch/batch_surface.h"

#include <cstdio>
#include <utility>

#include "vorlix/ui/core/plane_view.h"

void BatchSurface::GrowWindowForPlane(int planeWidth, int planeHeight) {
  if (view == nullptr) return;
  view->OnSize(planeWidth, planeHeight);
  view->OnWindowGrown();
}

void BatchSurface::ShowMessageBox(const std::string& text, MessageIcon) {
  progress.Clear();
  const std::string line = text + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

std::string BatchSurface::TakeFileName() { return std::exchange(nextFileName, std::string()); }
