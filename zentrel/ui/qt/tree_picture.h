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

// The drawing at zoom 1 as an image. Needs a QGuiApplication.
QImage TreePictureImage(const TreeDrawing& drawing);

// Writes the drawing as a PNG at zoom 1, starting an application on the
// offscreen platform when the process has none. False when it could not
// be written.
bool SaveTreePicture(const TreeDrawing& drawing, const std::string& path);
