// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "vorlix/ui/core/plane_surface.h"

// The log pane's text: every entry goes on top, followed by a line break,
// so the latest is always the first thing in view. Nothing is ever removed.
class CLogView {
 public:
  // There is one log view; while it lives, theLogView points at it.
  explicit CLogView(PlaneSurface& surface);
  ~CLogView();
  CLogView(const CLogView&) = delete;
  CLogView& operator=(const CLogView&) = delete;

  // The text is taken unchanged, line breaks of its own included.
  void PrependLine(const std::string& text);

  const std::string& LogText() const { return logText; }

 private:
  PlaneSurface& surface;
  std::string logText;
};

extern CLogView* theLogView;

// Puts the text on top of the log pane; does nothing while there is no log view.
void WriteLog(const std::string& text);
