// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QDialog>

// The about box: the program's icon, "Vorlix Version 2.0" and an OK button.
class CAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutBox(QWidget* parent);
};
