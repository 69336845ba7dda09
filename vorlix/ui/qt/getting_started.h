// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QDialog>

namespace window {

// Help, Getting Started: a short page on what to do first and how to read
// the plane, beside the window (it does not hold the plane's input).
class GettingStarted : public QDialog {
  Q_OBJECT

 public:
  explicit GettingStarted(QWidget* parent);
};

// The page's text, as HTML.
QString GettingStartedText();

}  // namespace window
