// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QImage>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QTimer>
#include <memory>
#include <vector>

#include "shared/local_clock.h"
#include "vorlix/ui/core/plane_picture.h"
#include "vorlix/ui/core/plane_surface.h"
#include "vorlix/ui/core/plane_view.h"
#include "vorlix/ui/core/side_by_side.h"

namespace window {

// Buffers of a quarter megabyte and more (a frame buffer, a texture, the picture of
// a large plane) come from the system and go back to it when freed, rather
// than staying in the C library's heap, where the buffers of every size a
// drag went through would stay. Called once at the start, before any window.
void ReturnLargeBuffersWhenFreed();

// The plane pane: the core's plane view on an OpenGL widget. Every paint shows
// the core's picture of the plane as one texture, one texel a pixel, so the
// screen holds exactly the picture's bytes.
class CVorlixView : public QOpenGLWidget, protected QOpenGLFunctions {
  Q_OBJECT

 public:
  // The surface and the clock must outlive the view.
  CVorlixView(PlaneSurface& surface, const LocalClock& clock, QWidget* parent);
  ~CVorlixView() override;

  PlaneWorkbench& Plane() { return *plane; }
  const PlaneWorkbench& Plane() const { return *plane; }

  // Shows the plane's present state before returning.
  void RepaintNow();
  // The window was asked to grow so the plane becomes this size; the plane
  // answers the core once it has it, or once it is clear that it will not.
  void ExpectGrowth(QSize planeSize);
  // While held, a new size of the widget waits and reaches the plane when
  // the hold ends: a run works on the plane's cells at one size.
  void HoldSize(bool hold);
  // Device pixels per cell side: the screen's whole scale, at least 1, so
  // that at a fractional scale every cell is as large as every other.
  int CellScale() const;
  // The plane's size in cells for the widget's present size.
  QSize PlaneCells() const;
  // The cells a widget of this size holds.
  QSize PlaneCellsFor(QSize widgetSize) const;
  // The widget size, in its own pixels, that holds this many cells.
  QSize WidgetSizeFor(QSize cells) const;
  // The plane as the screen shows it, for printing.
  QImage PictureImage();

  // Shows every classifier's panel side by side in place of the plane, or
  // the plane again; repaints at once. Clicks on a panel place points where
  // the panel shows that place of the plane.
  void SetSideBySide(bool shown);
  bool SideBySideShown() const { return sideBySide; }
  // Shades each cell of the plane by how sure the last run's classifier is
  // of it, or stops; repaints at once.
  void SetShading(bool on);
  bool Shading() const { return shading; }
  const SideBySide& Panels() const { return *panels; }
  // The rows beyond the standard ones that the user turned on: their
  // panels join the side-by-side ones, after the standard rows.
  void TurnOnRow(size_t row, bool on);
  bool RowOn(size_t row) const { return row < rowsOn.size() && rowsOn[row]; }
  // Sets parameter `index` of `row`, draws the panels anew and, when that
  // row made the last run, runs it again.
  void SetParameter(size_t row, size_t index, int value);
  // Shows the boosted vote after this iteration of the curve's run on the
  // plane in place of the final vote, until EndScrub; false (and the plane
  // as it was) when the plane shows no finished boosting run.
  bool ScrubTo(int iteration);
  void EndScrub();
  bool Scrubbing() const { return scrubbing; }

 public slots:
  void OnMakeTestPoints() { plane->OnMakeTestPoints(); }
  void OnClear() { plane->OnClear(); }
  void OnLoadTrainingSet() { plane->OnLoadTrainingSet(); }
  void OnSaveTrainingSet() { plane->OnSaveTrainingSet(); }
  // The classifier of this row of the core's table.
  void OnRunClassifier(size_t row) { plane->OnRunClassifier(row); }
  void OnUndoPoint() { plane->OnUndoPoint(); }
  void OnFilePrint();
  void OnFilePrintDirect();
  void OnFilePrintPreview();

 signals:
  void activated();
  // The core asked for a repaint: its points, classGrid or curve changed.
  void repaintAsked();

 protected:
  void initializeGL() override;
  void paintGL() override;
  void resizeEvent(QResizeEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  void UploadPicture();
  // The rows that have panels, and the panels made anew from them.
  PlaneClassifierTable PanelRows() const;
  void RenewPanels();
  void UploadPixels(int width, int height, const uint8_t* pixels, PictureRows rows);
  void FinishGrowth();
  void ReleaseGl();

  std::unique_ptr<PlaneWorkbench> plane;
  std::unique_ptr<PlanePicture> picture;
  std::unique_ptr<SideBySide> panels;
  // By row of the plane's table: whether it has a panel.
  std::vector<bool> rowsOn;
  bool sideBySide = false;
  bool shading = false;
  std::vector<uint8_t> shades;
  bool scrubbing = false;
  ClassGrid scrubbedVote;
  bool pictureChanged = true;
  // The texture holds the other mode's picture: all of it goes up again.
  bool uploadWhole = true;
  QOpenGLShaderProgram program;
  GLuint texture = 0;
  int textureWidth = 0;
  int textureHeight = 0;
  // The size of the picture the texture shows.
  int shownWidth = 0;
  int shownHeight = 0;
  bool sizeHeld = false;
  QSize heldSize;
  bool growing = false;
  QSize growthTarget;
  QTimer growthTimeout;
  QTimer resizesSettled;
};

}  // namespace window
