// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QImage>
#include <QRectF>
#include <string>

#include "zentrel/ui/core/tree_drawing.h"

class QPainter;

// Paints the drawing at the painter's current transform, its background
// included: the tree view and `zentrel-batch tree-picture FILE.png` both
// paint through here. Shapes wholly outside `visible` (in the drawing's
// coordinates; empty: all of it) are left out, which changes no pixel.
void PaintTreeDrawing(QPainter& painter, const TreeDrawing& drawing,
                      const QRectF& visible = QRectF());

// The most pixels a picture gets (128 MB at 4 bytes a pixel): a larger
// drawing, such as boosting's ten wide trees one below the other, is
// scaled down to fit.
inline constexpr double TREE_PICTURE_MAX_PIXELS = 32e6;

// The drawing at zoom 1 as an image, or scaled down to the most pixels.
// Needs a QGuiApplication.
QImage TreePictureImage(const TreeDrawing& drawing);

// Writes TreePictureImage as a PNG, starting an application on the
// offscreen platform when the process has none. False when it could not
// be written.
bool SaveTreePicture(const TreeDrawing& drawing, const std::string& path);
