// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QPlainTextEdit>
#include <memory>
#include <string>

#include "vorlix/ui/core/log_view.h"
#include "vorlix/ui/core/plane_surface.h"

namespace window {

class CVorlixView;

// The log pane: the core's log view shown as read-only text, newest entry
// on top. It never keeps the activation: once clicked it asks the frame to
// make the plane the active view again, so the toolbar acts on the plane.
class CLogView : public QPlainTextEdit {
  Q_OBJECT

 public:
  // The surface must outlive the view.
  CLogView(PlaneSurface& surface, QWidget* parent);

  ::CLogView& Log() { return *log; }
  // Shows the core's whole log text from its first line.
  void ShowText(const std::string& wholeText);

  CVorlixView* planeView = nullptr;

 signals:
  // The log pane was activated and hands the activation to planeView.
  void activationHandedBack(CVorlixView* planeView);

 protected:
  void focusInEvent(QFocusEvent* event) override;

 private:
  std::unique_ptr<::CLogView> log;
};

}  // namespace window
