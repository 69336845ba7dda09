// SPDX-License-Identifier: BSD-3-Clause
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
  // Into standard error's one buffer (BufferBatchMessages), a load that
  // refuses 90,000 points copying no line of its own.
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}

std::string BatchSurface::TakeFileName() { return std::exchange(nextFileName, std::string()); }
