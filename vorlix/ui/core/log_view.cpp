// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/core/log_view.h"

// Keeps the log pane's text and passes it whole to the surface on each entry; WriteLog finds the
// view through this pointer.
CLogView* theLogView = nullptr;

CLogView::CLogView(PlaneSurface& surface) : surface(surface) { theLogView = this; }

CLogView::~CLogView() {
  // A view built later has taken the pointer over and keeps it.
  if (theLogView == this) theLogView = nullptr;
}

void CLogView::PrependLine(const std::string& text) {
  logText = text + "\r\n" + logText;
  surface.ShowLogText(logText);
}

void WriteLog(const std::string& text) {
  if (theLogView != nullptr) theLogView->PrependLine(text);
}
