// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/tree_view_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/core/dialog_tree_drawing.h"
#include "zentrel/ui/qt/latin1_text.h"
#include "zentrel/ui/qt/tree_picture.h"

namespace {

// Draws one decision tree at a time in a canvas that can be panned and zoomed, inside a window
// that steps through the trees, limits the levels and folds subtrees. The window builds each
// picture in Drawing() from the core, the tree shown, the levels box and the folds, then hands it
// to the canvas. The canvas places it by two values, origin and zoom: canvas point c shows drawing
// point origin + c / zoom, which painting, hit tests and zooming share. Refresh has to run first,
// because until it counts the trees ShowTree ignores every request.
constexpr double kMinZoom = 0.02;
constexpr double kMaxZoom = 8.0;
// One notch of the wheel, or one + or -.
constexpr double kZoomStep = 1.25;
// In canvas pixels, so a key press covers less of the drawing the further it is zoomed in: 30
// units at zoom 2.
constexpr double kKeyPan = 60;

}  // namespace

CTreeCanvas::CTreeCanvas(QWidget* parent) : QWidget(parent) {
  // Takes the focus by click as well as by Tab; without it keyPressEvent would get no keys.
  setFocusPolicy(Qt::StrongFocus);
  setMinimumSize(320, 240);
  setCursor(Qt::OpenHandCursor);
}

void CTreeCanvas::SetDrawing(TreeDrawing newDrawing) {
  drawing = std::move(newDrawing);
  update();
}

void CTreeCanvas::ZoomAt(double factor, QPointF anchor) {
  // The clamp keeps zoom above zero, which every division by it relies on. Example: at zoom 1 and
  // origin 0, a factor of 1.25 about x = 100 gives origin 100 - 100 / 1.25 = 20, and 20 + 80 is
  // 100 again.
  const double newZoom = std::clamp(zoom * factor, kMinZoom, kMaxZoom);
  // The drawing's point under the anchor stays under it.
  const QPointF point = origin + anchor / zoom;
  zoom = newZoom;
  origin = point - anchor / zoom;
  update();
}

void CTreeCanvas::PanBy(QPointF pixels) {
  // Subtracted because the drawing follows the pointer: moving it right brings what lies further
  // left into view. Ten pixels at zoom 0.5 are 20 units.
  origin -= pixels / zoom;
  update();
}

void CTreeCanvas::ShowRoot() {
  zoom = 1.0;
  // The outlined box nearest the top is the (first) tree's root.
  double rootX = drawing.width / 2;
  // Starts at the bottom edge, so that a box above it takes over; with no outlined box the middle
  // of the drawing stands in for the root.
  double top = drawing.height;
  for (const DrawnRect& rect : drawing.rects) {
    if (rect.strokeWidth > 0 && rect.y < top) {
      top = rect.y;
      rootX = rect.x + rect.width / 2;
    }
  }
  // A whole pixel, so that the screen shows the picture's pixels as they are.
  origin = QPointF(std::round(rootX - width() / 2.0), 0);
  update();
}

void CTreeCanvas::FitAll() {
  // An empty drawing would divide by zero below; zoom and origin stay as they were.
  if (drawing.width <= 0 || drawing.height <= 0) return;
  const double whole = std::min(width() / drawing.width, height() / drawing.height);
  // Never enlarges past 1. A 2000 by 500 drawing on a 1000 by 640 canvas would need 0.5, gets 0.7,
  // is then 1400 pixels wide and goes to the branch about the root.
  zoom = std::clamp(whole, kLegibleZoom, 1.0);
  if (drawing.width * zoom <= width()) {
    // Centred across and aligned to the top. The origin turns negative for a narrow drawing: 500
    // wide on 1000 pixels at zoom 1 gives -250, a margin on the left.
    origin = QPointF((drawing.width - width() / zoom) / 2, 0);
  } else {
    // Too wide to be read whole: the root in the middle, the rest a drag
    // or the arrows away.
    double rootX = drawing.width / 2;
    double top = drawing.height;
    for (const DrawnRect& rect : drawing.rects) {
      if (rect.node >= 0 && rect.y < top) {
        top = rect.y;
        rootX = rect.x + rect.width / 2;
      }
    }
    origin = QPointF(rootX - width() / (2 * zoom), 0);
  }
  update();
}

int CTreeCanvas::NodeAt(QPointF canvasPoint) const {
  const QPointF point = origin + canvasPoint / zoom;
  for (const DrawnRect& rect : drawing.rects) {
    // Boxes with a negative node stand for no node and are passed over, so a double click on them
    // does nothing.
    if (rect.node >= 0 && QRectF(rect.x, rect.y, rect.width, rect.height).contains(point)) {
      return rect.node;
    }
  }
  return -1;
}

bool CTreeCanvas::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  // A text cut to its box shows the whole of it.
  const auto* help = static_cast<QHelpEvent*>(event);
  const QPointF point = origin + QPointF(help->pos()) / zoom;
  for (const DrawnText& text : drawing.texts) {
    // y is the text's baseline, so the area begins one text height above it and reaches a little
    // below for descenders: baseline 100 at 11 pixels covers 89 to 103.3.
    const QRectF area(text.x, text.y - text.pixelSize, text.room, text.pixelSize * 1.3);
    if (!text.full.empty() && area.contains(point)) {
      QToolTip::showText(help->globalPos(), ToQt(text.full), this);
      return true;
    }
  }
  QToolTip::hideText();
  // Ignored, so that the parent widget is offered the tooltip request next.
  event->ignore();
  return true;
}

// The base handler is not called: it would pass the second press to mousePressEvent and start a
// drag.
void CTreeCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
  const int node = NodeAt(event->position());
  if (event->button() == Qt::LeftButton && node >= 0) Q_EMIT NodeActivated(node);
}

void CTreeCanvas::CenterOn(QPointF point) {
  // Rounded to whole units of the drawing, which are whole pixels at zoom 1.
  origin = QPointF(std::round(point.x() - width() / (2 * zoom)),
                   std::round(point.y() - height() / (2 * zoom)));
  update();
}

bool CTreeCanvas::PathLeafCentre(QPointF* centre) const {
  // The path's boxes have the thick outline; its leaf is the lowest.
  bool found = false;
  for (const DrawnRect& rect : drawing.rects) {
    // `centre` holds the best box so far as well as the result, and `found` keeps it from being
    // read before it is set. A box replaces the last one when its top lies below that one's
    // middle: after a box from 40 to 90 (middle 65), one starting at 120 wins. With no path,
    // `centre` is left untouched.
    if (rect.strokeWidth > 2 && (!found || rect.y > centre->y())) {
      *centre = QPointF(rect.x + rect.width / 2, rect.y + rect.height / 2);
      found = true;
    }
  }
  return found;
}

void CTreeCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  // Scale before translate, so that point p lands at (p - origin) * zoom, the inverse of what
  // NodeAt computes; swapped, the origin would count as canvas pixels.
  painter.scale(zoom, zoom);
  painter.translate(-origin);
  const QRectF visible(origin, QSizeF(width() / zoom, height() / zoom));
  PaintTreeDrawing(painter, drawing, visible);
}

void CTreeCanvas::wheelEvent(QWheelEvent* event) {
  // A notch is 120 units. Finer wheels send parts of it, and the power makes them add up: two
  // steps of 60 zoom by 1.25 together.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches != 0) ZoomAt(std::pow(kZoomStep, notches), event->position());
  event->accept();
}

void CTreeCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging = true;
  dragFrom = event->position();
  setCursor(Qt::ClosedHandCursor);
}

void CTreeCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging) return;
  PanBy(event->position() - dragFrom);
  // Moved along each time, so that the next event pans only by what is new since this one.
  dragFrom = event->position();
}

void CTreeCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  dragging = false;
  setCursor(Qt::OpenHandCursor);
}

void CTreeCanvas::keyPressEvent(QKeyEvent* event) {
  const QPointF centre(width() / 2.0, height() / 2.0);
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
      ZoomAt(kZoomStep, centre);
      break;
    case Qt::Key_Minus:
      ZoomAt(1 / kZoomStep, centre);
      break;
    case Qt::Key_Left:
      PanBy(QPointF(kKeyPan, 0));
      break;
    case Qt::Key_Right:
      PanBy(QPointF(-kKeyPan, 0));
      break;
    case Qt::Key_Up:
      PanBy(QPointF(0, kKeyPan));
      break;
    case Qt::Key_Down:
      PanBy(QPointF(0, -kKeyPan));
      break;
    default:
      QWidget::keyPressEvent(event);
  }
}

CTreeViewWindow::CTreeViewWindow(const CDataDlg& core, QWidget* parent)
    : QWidget(parent, Qt::Window), core(core) {
  setWindowTitle(QStringLiteral("Tree View"));
  // No larger than the screen holds, at any scale.
  QSize size(1000, 640);
  if (const QScreen* shown = parent != nullptr ? parent->screen() : screen()) {
    // Nine tenths of the free area at most: 800 by 600 gives 720 by 540.
    size = size.boundedTo(shown->availableGeometry().size() * 9 / 10);
  }
  resize(size);
  previous = new QPushButton(QStringLiteral("< &Previous tree"), this);
  next = new QPushButton(QStringLiteral("&Next tree >"), this);
  fit = new QPushButton(QStringLiteral("&Fit"), this);
  leaf = new QPushButton(QStringLiteral("Query's &leaf"), this);
  title = new QLabel(this);
  depth = new QSpinBox(this);
  depth->setRange(0, 30);
  // Shown in place of the minimum, 0, which stands for no limit on the levels.
  depth->setSpecialValueText(QStringLiteral("all"));
  depth->setPrefix(QStringLiteral("levels: "));
  depth->setToolTip(QStringLiteral("How many levels of the tree are drawn; a double click on a "
                                   "box folds or opens its subtree"));
  canvas = new CTreeCanvas(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(previous);
  bar->addWidget(next);
  bar->addWidget(title, 1);
  bar->addWidget(depth);
  bar->addWidget(leaf);
  bar->addWidget(fit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(canvas, 1);
  connect(previous, &QPushButton::clicked, this, [this] { ShowTree(shownTree - 1); });
  connect(next, &QPushButton::clicked, this, [this] { ShowTree(shownTree + 1); });
  connect(fit, &QPushButton::clicked, canvas, &CTreeCanvas::FitAll);
  connect(depth, &QSpinBox::valueChanged, this, [this] {
    canvas->SetDrawing(Drawing());
    canvas->FitAll();
  });
  connect(canvas, &CTreeCanvas::NodeActivated, this, &CTreeViewWindow::ToggleFolded);
  // The keys zoom and pan from the start.
  setFocusProxy(canvas);
  connect(leaf, &QPushButton::clicked, this, [this] {
    QPointF centre;
    if (canvas->PathLeafCentre(&centre)) canvas->CenterOn(centre);
  });
}

void CTreeViewWindow::Refresh() {
  treeCount = DialogTreeCount(core);
  // The new classifier may have fewer trees: with 5 of them, tree 12 becomes 4; with none, the
  // index is 0.
  shownTree = std::clamp(shownTree, 0, std::max(0, treeCount - 1));
  // Asked before SetDrawing replaces the old drawing. It is true again whenever the last drawing
  // had no boxes.
  const bool first = canvas->Drawing().rects.empty();
  if (first) ChooseLevelsThatFit();
  canvas->SetDrawing(Drawing());
  // Opened fitted to the window, as far as the text stays legible.
  if (first) canvas->FitAll();
  UpdateControls();
}

void CTreeViewWindow::ChooseLevelsThatFit() {
  // All of a tree as wide as the canvas at a legible zoom; of a wider one,
  // the most levels from the root that are, the rest a change of the
  // levels box or a double click away. A deep tree scrolls down.
  const double room = canvas->width() / CTreeCanvas::kLegibleZoom;
  const auto fits = [&](const TreeDrawing& drawing) { return drawing.width <= room; };
  // Each setValue below would otherwise redraw and refit the canvas through the valueChanged
  // handler.
  const QSignalBlocker quiet(depth);
  depth->setValue(0);
  if (fits(Drawing())) return;
  // One level is the fallback and is not measured; it is chosen even if two are too wide.
  int levels = 1;
  for (int tried = 2; tried <= depth->maximum(); ++tried) {
    // Drawing() reads the levels from the box, so each try has to be set there first.
    depth->setValue(tried);
    const TreeDrawing drawing = Drawing();
    if (!fits(drawing)) break;
    levels = tried;
  }
  // Takes the box back from the try that was too wide: if 3 levels fit and 4 do not, it returns to
  // 3.
  depth->setValue(levels);
}

void CTreeViewWindow::ShowTree(int tree) {
  if (tree < 0 || tree >= treeCount) return;
  shownTree = tree;
  // Folds are node numbers of one tree and would fold unrelated boxes in another.
  folded.clear();
  canvas->SetDrawing(Drawing());
  UpdateControls();
}

void CTreeViewWindow::ToggleFolded(int node) {
  const auto found = std::find(folded.begin(), folded.end(), node);
  if (found == folded.end()) {
    folded.push_back(node);
  } else {
    folded.erase(found);
  }
  canvas->SetDrawing(Drawing());
}

TreeDrawing CTreeViewWindow::Drawing() const {
  TreeFolding folding;
  folding.depthShown = depth->value();
  folding.folded = folded;
  return DrawDialogTree(core, shownTree, folding);
}

void CTreeViewWindow::UpdateControls() {
  const TreeDrawing& drawing = canvas->Drawing();
  // The drawing's first text serves as the title, so this has to run after SetDrawing.
  title->setText(drawing.texts.empty() ? QString() : ToQt(drawing.texts.front().text));
  previous->setVisible(treeCount > 1);
  next->setVisible(treeCount > 1);
  previous->setEnabled(shownTree > 0);
  next->setEnabled(shownTree + 1 < treeCount);
  QPointF centre;
  leaf->setEnabled(canvas->PathLeafCentre(&centre));
}
