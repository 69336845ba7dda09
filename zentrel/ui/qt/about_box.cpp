// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/about_box.h"

#include <QLabel>
#include <QPushButton>

#include "zentrel/ui/qt/dialog_units.h"
#include "zentrel/ui/qt/shell_icons.h"

// Builds a fixed-size dialog whose size and child positions are dialog units, converted to pixels
// through the same font that the dialog then shows its text in.
CAboutBox::CAboutBox(QWidget* parent) : QDialog(parent) {
  const QFont font = DialogFont();
  const DialogUnits units(font);
  setFont(font);
  setWindowTitle(QStringLiteral("About Zentrel"));
  setWindowIcon(ZentrelIcon());
  setFixedSize(units.ToPixelsX(235), units.ToPixelsY(55));

  // The dialog, as parent, deletes its children.
  auto* icon = new QLabel(this);
  icon->setPixmap(ZentrelIcon().pixmap(32, 32));
  icon->setGeometry(units.ToPixels(11, 17, 20, 20));
  auto* version = new QLabel(QStringLiteral("Zentrel Version 2.0"), this);
  version->setGeometry(units.ToPixels(40, 10, 119, 8));
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  // Enter presses the default button, so it closes the box as a click does.
  ok->setDefault(true);
  ok->setGeometry(units.ToPixels(178, 7, 50, 14));
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
