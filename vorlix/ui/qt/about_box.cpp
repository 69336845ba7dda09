// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/qt/about_box.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "vorlix/ui/qt/toolbar_images.h"

// Builds a dialog of fixed size whose child widgets are deleted with it; OK, or Enter as its
// default button, closes it as accepted.
CAboutBox::CAboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle("About Vorlix");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* icon = new QLabel(this);
  icon->setPixmap(ProgramIcon().pixmap(32, 32));
  icon->setObjectName("icon");
  auto* version = new QLabel("Vorlix Version 2.0", this);
  version->setObjectName("version");
  auto* ok = new QPushButton("OK", this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(icon, 0, Qt::AlignTop);
  layout->addWidget(version, 1, Qt::AlignTop);
  layout->addWidget(ok, 0, Qt::AlignTop);
  // Asked for after the layout is filled, so that a larger font can widen the box beyond 352 by
  // 110.
  setFixedSize(sizeHint().expandedTo(QSize(352, 110)));
}
