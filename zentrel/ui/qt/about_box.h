// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QDialog>

// Dialog resource 100, "About Zentrel": the icon, the name and version,
// and an OK button.
class CAboutBox final : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutBox(QWidget* parent = nullptr);
};
