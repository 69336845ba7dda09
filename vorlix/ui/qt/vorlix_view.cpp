// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/qt/vorlix_view.h"

#include <malloc.h>

#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <QOpenGLContext>
#include <QResizeEvent>

#include "vorlix/ui/qt/plane_printing.h"

namespace window {

namespace {

// A window manager that gives less than asked, or nothing, answers no more
// after this long.
constexpr int GROWTH_TIMEOUT_MS = 500;
// A size kept this long is where a drag of the window's edge or of the
// splitter ended.
constexpr int RESIZES_SETTLED_MS = 300;

const char* const VERTEX_SHADER = R"(
attribute vec2 position;
attribute vec2 texturePosition;
varying vec2 texel;
void main() {
  gl_Position = vec4(position, 0.0, 1.0);
  texel = texturePosition;
}
)";

const char* const FRAGMENT_SHADER = R"(
#ifdef GL_ES
precision mediump float;
#endif
uniform sampler2D picture;
varying vec2 texel;
void main() { gl_FragColor = texture2D(picture, texel); }
)";

// The whole viewport, the picture's first row at the top.
const GLfloat QUAD_POSITIONS[] = {-1, 1, 1, 1, -1, -1, 1, -1};
const GLfloat QUAD_TEXELS[] = {0, 0, 1, 0, 0, 1, 1, 1};

// The C library's own threshold moves up to 32 MB as large blocks are freed:
// a fixed one keeps every buffer of a frame's size out of the heap.
constexpr int LARGE_BUFFER_BYTES = 256 * 1024;

}  // namespace

void ReturnLargeBuffersWhenFreed() { mallopt(M_MMAP_THRESHOLD, LARGE_BUFFER_BYTES); }

CVorlixView::CVorlixView(PlaneSurface& surface, const LocalClock& clock, QWidget* parent)
    : QOpenGLWidget(parent),
      plane(std::make_unique<PlaneWorkbench>(surface, clock, AllPlaneClassifiers())),
      picture(std::make_unique<PlanePicture>()),
      panels(std::make_unique<SideBySide>(StandardClassifiers())),
      rowsOn(plane->Classifiers().size(), false) {
  // The standard rows, first in the table, always have their panels.
  for (size_t row = 0; row < rowsOn.size() && row < StandardClassifiers().size(); ++row) {
    rowsOn[row] = true;
  }
  setFocusPolicy(Qt::ClickFocus);
  setStatusTip("Left button: a point of class 1 (green); right button: class 2 (blue); "
               "Ctrl+Z takes the last one back");
  // Each paint covers the whole widget, so Qt need not clear it before.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  growthTimeout.setSingleShot(true);
  growthTimeout.setInterval(GROWTH_TIMEOUT_MS);
  connect(&growthTimeout, &QTimer::timeout, this, &CVorlixView::FinishGrowth);
  // Every size gets buffers of its own, from Qt (the widget's frame buffer),
  // the driver (the texture, its colour buffers) and the picture; the C
  // library keeps the freed ones of all the sizes a drag went through. Once
  // the size settles they go back to the system, so memory after any number
  // of resizes is what the last size needs.
  resizesSettled.setSingleShot(true);
  resizesSettled.setInterval(RESIZES_SETTLED_MS);
  connect(&resizesSettled, &QTimer::timeout, this, [] { malloc_trim(0); });
}

CVorlixView::~CVorlixView() {
  ReleaseGl();
  // The base class destroys the context after this object is gone.
  if (context() != nullptr) disconnect(context(), nullptr, this, nullptr);
}

void CVorlixView::ReleaseGl() {
  if (texture == 0 || context() == nullptr) return;
  makeCurrent();
  glDeleteTextures(1, &texture);
  texture = 0;
  doneCurrent();
}

void CVorlixView::initializeGL() {
  initializeOpenGLFunctions();
  program.addShaderFromSourceCode(QOpenGLShader::Vertex, VERTEX_SHADER);
  program.addShaderFromSourceCode(QOpenGLShader::Fragment, FRAGMENT_SHADER);
  program.bindAttributeLocation("position", 0);
  program.bindAttributeLocation("texturePosition", 1);
  program.link();
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  textureWidth = textureHeight = 0;
  pictureChanged = true;
  uploadWhole = true;
  // The context goes with the window: a new one needs a new texture.
  connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &CVorlixView::ReleaseGl,
          Qt::UniqueConnection);
}

void CVorlixView::UploadPicture() {
  pictureChanged = false;
  if (sideBySide) {
    panels->SetLabels(plane->Labels());
    const PictureRows rows =
        panels->Update(plane->Points(), plane->Grid().Width(), plane->Grid().Height(), shading);
    UploadPixels(panels->Width(), panels->Height(), panels->Pixels().data(), rows);
  } else if (scrubbing && scrubbedVote.Width() == plane->Grid().Width() &&
             scrubbedVote.Height() == plane->Grid().Height()) {
    const PictureRows rows = picture->Update(scrubbedVote, plane->Points());
    UploadPixels(picture->Width(), picture->Height(), picture->Pixels().data(), rows);
  } else if (shading && plane->Shades(shades)) {
    // Shaded cells are drawn anew each time: they change with every run.
    picture->Render(plane->Grid(), plane->Points(), shades);
    UploadPixels(picture->Width(), picture->Height(), picture->Pixels().data(),
                 {0, picture->Height()});
  } else {
    const PictureRows rows = picture->Update(plane->Grid(), plane->Points());
    UploadPixels(picture->Width(), picture->Height(), picture->Pixels().data(), rows);
  }
}

bool CVorlixView::ScrubTo(int iteration) {
  if (sideBySide || !plane->VoteAfter(iteration, scrubbedVote)) {
    EndScrub();
    return false;
  }
  if (!scrubbing && shading) picture = std::make_unique<PlanePicture>();
  scrubbing = true;
  pictureChanged = true;
  // Only the plane's picture changes: the curve and the rest stay.
  repaint();
  return true;
}

void CVorlixView::EndScrub() {
  if (!scrubbing) return;
  scrubbing = false;
  // The shaded picture is drawn whole; the plain one row by row from the vote.
  if (shading) picture = std::make_unique<PlanePicture>();
  pictureChanged = true;
  repaint();
}

void CVorlixView::SetShading(bool on) {
  if (on == shading) return;
  shading = on;
  // The picture's rows no longer show what Update last drew.
  picture = std::make_unique<PlanePicture>();
  RepaintNow();
}

void CVorlixView::UploadPixels(int width, int height, const uint8_t* pixels, PictureRows rows) {
  shownWidth = width;
  shownHeight = height;
  if (width == 0 || height == 0) return;
  glBindTexture(GL_TEXTURE_2D, texture);
  // Rows of four-byte pixels are never padded.
  glPixelStorei(GL_UNPACK_ALIGNMENT, PICTURE_BYTES_PER_PIXEL);
  if (uploadWhole || width != textureWidth || height != textureHeight) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    textureWidth = width;
    textureHeight = height;
    uploadWhole = false;
  } else if (!rows.Empty()) {
    // The texture keeps the other rows from the last upload.
    const size_t rowBytes = static_cast<size_t>(width) * PICTURE_BYTES_PER_PIXEL;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, width, rows.last - rows.first, GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels + static_cast<size_t>(rows.first) * rowBytes);
  }
}

PlaneClassifierTable CVorlixView::PanelRows() const {
  PlaneClassifierTable rows;
  for (size_t row = 0; row < rowsOn.size(); ++row) {
    if (rowsOn[row]) rows.push_back(plane->Classifiers()[row]);
  }
  return rows;
}

void CVorlixView::RenewPanels() {
  panels = std::make_unique<SideBySide>(PanelRows());
  if (sideBySide) {
    uploadWhole = true;
    RepaintNow();
  }
}

void CVorlixView::TurnOnRow(size_t row, bool on) {
  if (row >= rowsOn.size() || row < StandardClassifiers().size() || rowsOn[row] == on) return;
  rowsOn[row] = on;
  RenewPanels();
}

void CVorlixView::SetParameter(size_t row, size_t index, int value) {
  if (!plane->SetParameter(row, index, value)) return;
  if (RowOn(row)) RenewPanels();
  if (plane->LastRunRow() == static_cast<int>(row)) plane->OnRunClassifier(row);
}

void CVorlixView::SetSideBySide(bool shown) {
  if (shown == sideBySide) return;
  sideBySide = shown;
  uploadWhole = true;
  RepaintNow();
}

int CVorlixView::CellScale() const {
  return std::max(1, static_cast<int>(std::floor(devicePixelRatioF() + 1e-6)));
}

QSize CVorlixView::PlaneCells() const { return PlaneCellsFor(size()); }

QSize CVorlixView::PlaneCellsFor(QSize widgetSize) const {
  const qreal cellsPerPixel = devicePixelRatioF() / CellScale();
  return QSize(static_cast<int>(std::floor(widgetSize.width() * cellsPerPixel + 1e-6)),
               static_cast<int>(std::floor(widgetSize.height() * cellsPerPixel + 1e-6)));
}

QSize CVorlixView::WidgetSizeFor(QSize cells) const {
  const qreal pixelsPerCell = CellScale() / devicePixelRatioF();
  return QSize(static_cast<int>(std::ceil(cells.width() * pixelsPerCell - 1e-6)),
               static_cast<int>(std::ceil(cells.height() * pixelsPerCell - 1e-6)));
}

void CVorlixView::paintGL() {
  // A cell is CellScale() device pixels each way, from the top left corner;
  // at a fractional scale a strip of less than a cell may be left at the
  // right and bottom edges, and it stays black.
  if (pictureChanged) UploadPicture();
  const int scale = CellScale();
  const int deviceHeight = qRound(height() * devicePixelRatioF());
  const int deviceWidth = qRound(width() * devicePixelRatioF());
  const QSize cells(shownWidth, shownHeight);
  if (cells.width() * scale < deviceWidth || cells.height() * scale < deviceHeight) {
    glViewport(0, 0, deviceWidth, deviceHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  glViewport(0, deviceHeight - cells.height() * scale, cells.width() * scale,
             cells.height() * scale);
  if (shownWidth == 0 || shownHeight == 0 || !program.isLinked()) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  // The opaque picture covers the whole viewport, so nothing is cleared.
  glDisable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  program.bind();
  program.setUniformValue("picture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  program.enableAttributeArray(0);
  program.enableAttributeArray(1);
  program.setAttributeArray(0, GL_FLOAT, QUAD_POSITIONS, 2);
  program.setAttributeArray(1, GL_FLOAT, QUAD_TEXELS, 2);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  program.disableAttributeArray(0);
  program.disableAttributeArray(1);
  program.release();
}

void CVorlixView::RepaintNow() {
  emit repaintAsked();
  pictureChanged = true;
  // Qt composes a window at most once per display refresh: a repaint that
  // comes sooner after the last frame is shown with the next one, which the
  // event loop paints once the command is done.
  repaint();
}

void CVorlixView::resizeEvent(QResizeEvent* event) {
  QOpenGLWidget::resizeEvent(event);
  resizesSettled.start();
  const QSize size = PlaneCells();
  if (sizeHeld) {
    heldSize = size;
    return;
  }
  plane->OnSize(size.width(), size.height());
  pictureChanged = true;
  update();
  if (growing && size.width() >= growthTarget.width() && size.height() >= growthTarget.height()) {
    // Goes on from the event loop, once the window is laid out anew.
    QMetaObject::invokeMethod(this, &CVorlixView::FinishGrowth, Qt::QueuedConnection);
  }
}

void CVorlixView::HoldSize(bool hold) {
  sizeHeld = hold;
  if (hold || !heldSize.isValid()) return;
  const QSize size = std::exchange(heldSize, QSize());
  if (size == QSize(static_cast<int>(plane->ViewWidth()), static_cast<int>(plane->ViewHeight()))) {
    return;
  }
  // The new size empties the cells, as any resize does.
  QResizeEvent resize(this->size(), this->size());
  resizeEvent(&resize);
}

void CVorlixView::ExpectGrowth(QSize planeSize) {
  growing = true;
  growthTarget = planeSize;
  growthTimeout.start();
}

void CVorlixView::FinishGrowth() {
  if (!growing) return;
  growing = false;
  growthTimeout.stop();
  plane->OnWindowGrown();
}

void CVorlixView::mouseReleaseEvent(QMouseEvent* event) {
  // The cell under the pointer: the device pixel it is on, in whole cells.
  // Rounding the position instead would put the right half of a cell of
  // two device pixels into the next cell.
  const qreal cellsPerPixel = devicePixelRatioF() / CellScale();
  const QPoint at(static_cast<int>(std::floor(event->position().x() * cellsPerPixel + 1e-6)),
                  static_cast<int>(std::floor(event->position().y() * cellsPerPixel + 1e-6)));
  // Qt sends the release to the pane that had the press, wherever the mouse
  // is by then; a point is placed only where the button is released on the plane.
  if (!QRect(QPoint(0, 0), PlaneCells()).contains(at)) {
    QOpenGLWidget::mouseReleaseEvent(event);
    return;
  }
  int x = at.x();
  int y = at.y();
  // Side by side, a click off every panel places nothing.
  if (sideBySide && !panels->PlanePosition(at.x(), at.y(), &x, &y)) {
    QOpenGLWidget::mouseReleaseEvent(event);
    return;
  }
  if (event->button() == Qt::LeftButton) {
    plane->OnLeftButtonUp(x, y);
  } else if (event->button() == Qt::RightButton) {
    plane->OnRightButtonUp(x, y);
  }
  QOpenGLWidget::mouseReleaseEvent(event);
}

void CVorlixView::focusInEvent(QFocusEvent* event) {
  QOpenGLWidget::focusInEvent(event);
  emit activated();
}

QImage CVorlixView::PictureImage() {
  // A picture of its own, so the one the screen shows keeps track of what it
  // last uploaded.
  int width = 0;
  int height = 0;
  const uint8_t* pixels = nullptr;
  PlanePicture printed;
  std::unique_ptr<SideBySide> printedPanels;
  if (sideBySide) {
    printedPanels = std::make_unique<SideBySide>(PanelRows());
    printedPanels->SetLabels(plane->Labels());
    printedPanels->Render(plane->Points(), plane->Grid().Width(), plane->Grid().Height(),
                          shading);
    width = printedPanels->Width();
    height = printedPanels->Height();
    pixels = printedPanels->Pixels().data();
  } else {
    std::vector<uint8_t> printedShades;
    if (shading && plane->Shades(printedShades)) {
      printed.Render(plane->Grid(), plane->Points(), printedShades);
    } else {
      printed.Render(plane->Grid(), plane->Points());
    }
    width = printed.Width();
    height = printed.Height();
    pixels = printed.Pixels().data();
  }
  if (width == 0 || height == 0) return QImage();
  return QImage(pixels, width, height, width * PICTURE_BYTES_PER_PIXEL, QImage::Format_RGBX8888)
      .copy();
}

void CVorlixView::OnFilePrint() { PrintPlane(this, PictureImage(), PrintMode::WithDialog); }

void CVorlixView::OnFilePrintDirect() { PrintPlane(this, PictureImage(), PrintMode::Direct); }

void CVorlixView::OnFilePrintPreview() { PrintPlane(this, PictureImage(), PrintMode::Preview); }

}  // namespace window
