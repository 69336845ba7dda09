// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

// The program's icon (resource 128), drawn rather than shipped.
QIcon ZentrelIcon();
// A 16 x 15 toolbar button face: one glyph in one colour.
QIcon ToolbarGlyph(const QString& glyph, const QColor& color);
