// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QIcon>
#include <QString>

// The tool bar's button images, 16 x 15 pixels, drawn at run time: the
// letters in black and the question mark in yellow, on the button face.
QIcon ToolbarImage(const QString& letters);

// The program's icon: a plane painted in its two class colours, with a point
// of each class.
QIcon ProgramIcon();
