// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vorlix/classifiers/plane_classifier.h"
#include "vorlix/points/class_grid.h"
#include "vorlix/points/plane_rect.h"
#include "vorlix/points/point_store.h"
#include "vorlix/tables/plane_import.h"
#include "vorlix/ui/core/pixel_canvas.h"
#include "vorlix/ui/core/plane_picture.h"

// The plane pane with every classifier of the table side by side: each one
// run on the same points, on a grid of the plane's size as its tool-bar run
// paints it, and shown in a panel of its own. Every panel shows the same
// region of the plane, the one that holds the points with a margin round
// them, scaled to fill the panel with square cells; the point markers are
// scaled with it. Below each panel its name and its training and test error
// in percent ("-" for the test error without test points), and at the
// bottom of the pane a legend of the classes' colours (and of the shades
// when shaded), all in the built-in font at PANEL_TEXT_SCALE.
// The runs write nothing: no log entry, no report file.
//
// The panels stand in a row, or in a column when that makes them larger,
// PANEL_GAP pixels apart and from the pane's edges, centred in the pane.
class SideBySide {
 public:
  struct Panel {
    PlaneRect rect;     // the picture of the plane, in the pane
    PlaneRect caption;  // its name and errors, below it
    ClassGrid grid;     // of the plane's size
    double trainingError = 0;
    double testError = 0;
  };

  // Keeps a copy of the table, with its parameter values.
  explicit SideBySide(const PlaneClassifierTable& classifiers = StandardClassifiers());
  SideBySide(const SideBySide&) = delete;
  SideBySide& operator=(const SideBySide&) = delete;

  // Brings the panels to these points on a plane of width x height, and the
  // picture to a pane of that size. The classifiers run again only when the
  // points or the size changed since the last call. Returns the rows of the
  // picture that changed: all of them, or none.
  // With `shaded` each panel's cells are shaded by how sure its classifier
  // is of them, as the plane's picture shades them.
  PictureRows Update(const PointStore& points, int width, int height, bool shaded = false);
  // Runs and draws everything again, whatever changed.
  void Render(const PointStore& points, int width, int height, bool shaded = false);

  // The plane position shown at pane position (x, y): the middle of the
  // plane pixels that the pane pixel stands for. False outside every panel.
  bool PlanePosition(int x, int y, int* planeX, int* planeY) const;

  // The imported table's names of the axes and the classes, which the
  // legend then shows; nullptr for "CLASS 1" and "CLASS 2" and no axes. A
  // change draws everything anew at the next Update.
  void SetLabels(const PlaneLabels* labels);

  const std::vector<Panel>& Panels() const { return panels; }
  // The part of the plane each panel shows.
  const PlaneRect& Region() const { return region; }
  int Width() const { return width; }
  int Height() const { return height; }
  // PICTURE_BYTES_PER_PIXEL bytes a pixel, rows from the top, no padding.
  const std::vector<uint8_t>& Pixels() const { return canvas.Pixels(); }
  PictureColour At(int x, int y) const { return canvas.At(x, y); }

 private:
  bool SameAsLastRun(const PointStore& points, int planeWidth, int planeHeight, bool shaded) const;
  void RunClassifiers(const PointStore& points);
  void FindRegion(const PointStore& points);
  // The legend's items placed in lines across the pane; its height.
  int LayOutLegend(bool shaded);
  void LayOut(int legendHeight);
  void DrawPanel(const Panel& panel, const PointStore& points, const PlaneClassifierRow& row,
                 const PlaneClassifier* shadedBy);
  void DrawCaption(const PlaneRect& caption, const std::vector<std::string>& lines);
  void DrawLegend();

  // The swatch of class `type` and its text, for type 0 the shades' bar
  // between two texts, for type 3 a text alone.
  struct LegendItem {
    int x = 0;
    int line = 0;
    uint8_t type = 0;
    std::string text;
  };

  const PlaneClassifierTable classifiers;
  std::vector<std::unique_ptr<PlaneClassifier>> runners;
  std::vector<Panel> panels;
  PlaneRect region;
  PlaneLabels labels;
  std::vector<LegendItem> legend;
  int legendRight = 0;  // of its widest line, before the shift
  int legendTop = 0;
  int legendShift = 0;
  int width = 0;
  int height = 0;
  PixelCanvas canvas;
  // The points of the last run, and the scaled-down points of a panel.
  std::unique_ptr<PointStore> lastPoints = std::make_unique<PointStore>();
  std::unique_ptr<PointStore> panelPoints = std::make_unique<PointStore>();
  bool ran = false;
  bool ranShaded = false;
  ClassGrid panelGrid;
  std::vector<uint8_t> shades;
  std::vector<uint8_t> panelShades;
  PlanePicture panelPicture;
};

// Pixels between the panels, and between them and the pane's edges.
constexpr int PANEL_GAP = 4;
// The panels' texts: each pixel of the built-in font this many pixels square.
constexpr int PANEL_TEXT_SCALE = 2;
