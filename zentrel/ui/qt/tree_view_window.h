// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QPointF>
#include <QWidget>

#include "zentrel/ui/core/tree_drawing.h"

class CDataDlg;
class QLabel;
class QPushButton;
class QSpinBox;

// The drawing of one tree, zoomed with the mouse wheel (or + and -) and
// panned by dragging (or the arrow keys).
class CTreeCanvas final : public QWidget {
  Q_OBJECT

 public:
  explicit CTreeCanvas(QWidget* parent = nullptr);

  // Shows a new drawing; the zoom and the view's place are kept.
  void SetDrawing(TreeDrawing drawing);
  const TreeDrawing& Drawing() const { return drawing; }
  double Zoom() const { return zoom; }
  // The drawing's point at the canvas's top left corner.
  QPointF Origin() const { return origin; }
  // Zooms by `factor` keeping the drawing's point under `anchor` in place.
  void ZoomAt(double factor, QPointF anchor);
  void PanBy(QPointF pixels);
  // Zoom 1 with the top of the drawing's root in view.
  void ShowRoot();
  // As much of the drawing in view as keeps its text legible: the whole
  // of it where it fits at kLegibleZoom or more, else its top at that
  // zoom, about the root, to be scrolled from there.
  void FitAll();
  // The drawing's point in the middle of the view, the zoom kept.
  void CenterOn(QPointF point);
  // The box where the query's path ends, if a path is drawn.
  bool PathLeafCentre(QPointF* centre) const;
  // The node whose box lies under a point of the canvas, or -1.
  int NodeAt(QPointF canvasPoint) const;

  // The least zoom Fit goes down to: 11-pixel text is still read there.
  static constexpr double kLegibleZoom = 0.7;

 Q_SIGNALS:
  // A node's box was double-clicked.
  void NodeActivated(int node);

 protected:
  bool event(QEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TreeDrawing drawing;
  double zoom = 1.0;
  QPointF origin;
  bool dragging = false;
  QPointF dragFrom;
};

// The tree view: the chosen classifier's grown tree, or boosting's trees
// one at a time with their weights, the last Classify's path highlighted.
// Reads the dialog's core, which must outlive it.
class CTreeViewWindow final : public QWidget {
  Q_OBJECT

 public:
  CTreeViewWindow(const CDataDlg& core, QWidget* parent);

  // Draws the chosen classifier's trees again (after a command).
  void Refresh();
  // Steps to tree `tree` of boosting (0-based); ignored when out of range.
  void ShowTree(int tree);
  int ShownTree() const { return shownTree; }
  int TreeCount() const { return treeCount; }
  CTreeCanvas* Canvas() const { return canvas; }
  QPushButton* PreviousButton() const { return previous; }
  QPushButton* NextButton() const { return next; }
  QPushButton* LeafButton() const { return leaf; }
  QLabel* TitleLabel() const { return title; }
  QSpinBox* DepthBox() const { return depth; }
  QPushButton* FitButton() const { return fit; }
  // Folds the subtree below `node` away, or opens it again.
  void ToggleFolded(int node);

 private:
  void UpdateControls();
  // The drawing of the tree shown, at the depth and with the folds chosen.
  TreeDrawing Drawing() const;
  // Sets the levels box to the most levels that fit the canvas legibly.
  void ChooseLevelsThatFit();

  const CDataDlg& core;
  CTreeCanvas* canvas = nullptr;
  QPushButton* previous = nullptr;
  QPushButton* next = nullptr;
  QPushButton* fit = nullptr;
  QPushButton* leaf = nullptr;
  QLabel* title = nullptr;
  QSpinBox* depth = nullptr;
  // The nodes the user folded, of the tree shown.
  std::vector<int> folded;
  int shownTree = 0;
  int treeCount = 0;
};
