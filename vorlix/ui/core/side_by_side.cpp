// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/core/side_by_side.h"

#include <algorithm>
#include <cstring>

#include "shared/c_format.h"
#include "shared/thread_shares.h"
#include "vorlix/ui/core/pixel_font.h"

namespace {

constexpr PictureColour BACKGROUND{64, 64, 64};
constexpr PictureColour LABEL_BACKGROUND{255, 255, 255};
constexpr PictureColour LABEL_TEXT{0, 0, 0};
constexpr int LABEL_PADDING = 2;
constexpr int LINE_HEIGHT = GLYPH_HEIGHT + 2;

// value * numerator / denominator rounded down, for any value of a point.
int32_t ScaledDown(int64_t value, int64_t numerator, int64_t denominator) {
  const int64_t product = value * numerator;
  int64_t quotient = product / denominator;
  if (product % denominator != 0 && product < 0) --quotient;
  return static_cast<int32_t>(quotient);
}

bool SamePoints(const PlanePoint* a, const PlanePoint* b, int count) {
  for (int i = 0; i < count; ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].type != b[i].type) return false;
  }
  return true;
}

// The largest panel size of the plane's shape that `count` panels fit in
// along a side of `along` pixels, with `across` pixels the other way.
void FitPanels(int count, int along, int across, int64_t planeAlong, int64_t planeAcross,
               int* panelAlong, int* panelAcross) {
  const int room = (along - (count + 1) * PANEL_GAP) / count;
  const int crossRoom = across - 2 * PANEL_GAP;
  if (room <= 0 || crossRoom <= 0) {
    *panelAlong = *panelAcross = 0;
  } else if (room * planeAcross <= crossRoom * planeAlong) {
    *panelAlong = room;
    *panelAcross = static_cast<int>(room * planeAcross / planeAlong);
  } else {
    *panelAcross = crossRoom;
    *panelAlong = static_cast<int>(crossRoom * planeAlong / planeAcross);
  }
}

}  // namespace

SideBySide::SideBySide(const PlaneClassifierTable& classifiers)
    : classifiers(classifiers), panels(classifiers.size()) {
  for (const PlaneClassifierRow& row : classifiers) runners.push_back(MakePlaneClassifier(row));
}

bool SideBySide::SameAsLastRun(const PointStore& points, int planeWidth, int planeHeight,
                               bool shaded) const {
  return ran && shaded == ranShaded && planeWidth == width && planeHeight == height &&
         points.trainingCount == lastPoints->trainingCount &&
         points.testCount == lastPoints->testCount &&
         SamePoints(points.trainingPoints, lastPoints->trainingPoints, points.trainingCount) &&
         SamePoints(points.testPoints, lastPoints->testPoints, points.testCount);
}

PictureRows SideBySide::Update(const PointStore& points, int planeWidth, int planeHeight,
                               bool shaded) {
  if (SameAsLastRun(points, planeWidth, planeHeight, shaded)) return {};
  Render(points, planeWidth, planeHeight, shaded);
  return {0, height};
}

void SideBySide::Render(const PointStore& points, int planeWidth, int planeHeight, bool shaded) {
  width = std::max(planeWidth, 0);
  height = std::max(planeHeight, 0);
  lastPoints->trainingCount = points.trainingCount;
  lastPoints->testCount = points.testCount;
  std::copy_n(points.trainingPoints, points.trainingCount, lastPoints->trainingPoints);
  std::copy_n(points.testPoints, points.testCount, lastPoints->testPoints);
  ran = true;
  ranShaded = shaded;
  RunClassifiers(points);
  LayOut();
  canvas.Reset(width, height, BACKGROUND);
  for (size_t i = 0; i < panels.size(); ++i) {
    DrawPanel(panels[i], points, classifiers[i], shaded ? runners[i].get() : nullptr);
  }
}

void SideBySide::RunClassifiers(const PointStore& points) {
  // Each share has a classifier and a grid of its own and only reads the
  // points.
  RunShares(static_cast<int>(panels.size()), [this, &points](int share) {
    Panel& panel = panels[static_cast<size_t>(share)];
    panel.grid.Resize(width, height);
    runners[static_cast<size_t>(share)]->Fill(points, panel.grid, [] {});
    panel.trainingError = RegionError(points, panel.grid);
    panel.testError = TestError(points, panel.grid);
  });
}

void SideBySide::LayOut() {
  const int count = static_cast<int>(panels.size());
  for (Panel& panel : panels) panel.rect = {};
  if (count == 0 || width == 0 || height == 0) return;
  int rowWidth = 0, rowHeight = 0, columnHeight = 0, columnWidth = 0;
  FitPanels(count, width, height, width, height, &rowWidth, &rowHeight);
  FitPanels(count, height, width, height, width, &columnHeight, &columnWidth);
  const bool inRow = rowWidth >= columnWidth;
  const int panelWidth = inRow ? rowWidth : columnWidth;
  const int panelHeight = inRow ? rowHeight : columnHeight;
  if (panelWidth <= 0 || panelHeight <= 0) return;
  const int spanX = inRow ? count * panelWidth + (count - 1) * PANEL_GAP : panelWidth;
  const int spanY = inRow ? panelHeight : count * panelHeight + (count - 1) * PANEL_GAP;
  int left = (width - spanX) / 2;
  int top = (height - spanY) / 2;
  for (Panel& panel : panels) {
    panel.rect = {left, top, left + panelWidth, top + panelHeight};
    (inRow ? left : top) += (inRow ? panelWidth : panelHeight) + PANEL_GAP;
  }
}

void SideBySide::DrawPanel(const Panel& panel, const PointStore& points,
                           const PlaneClassifierRow& row, const PlaneClassifier* shadedBy) {
  const int panelWidth = panel.rect.right - panel.rect.left;
  const int panelHeight = panel.rect.bottom - panel.rect.top;
  if (panelWidth <= 0 || panelHeight <= 0) return;
  // The cells (and their shades) and points scaled down, drawn as the
  // plane's picture draws them.
  const bool shaded = shadedBy != nullptr && shadedBy->Shades(shades) &&
                      shades.size() == panel.grid.Cells().size();
  panelGrid.Resize(panelWidth, panelHeight);
  panelShades.resize(shaded ? static_cast<size_t>(panelWidth) * panelHeight : 0);
  for (int y = 0; y < panelHeight; ++y) {
    const int gridY = static_cast<int>((2 * int64_t{y} + 1) * height / (2 * int64_t{panelHeight}));
    for (int x = 0; x < panelWidth; ++x) {
      const int gridX = static_cast<int>((2 * int64_t{x} + 1) * width / (2 * int64_t{panelWidth}));
      panelGrid.Set(x, y, panel.grid.At(gridX, gridY));
      if (shaded) {
        panelShades[static_cast<size_t>(y) * panelWidth + x] =
            shades[static_cast<size_t>(gridY) * width + gridX];
      }
    }
  }
  panelPoints->trainingCount = points.trainingCount;
  panelPoints->testCount = points.testCount;
  const auto scale = [&](const PlanePoint& point) {
    PlanePoint scaled = point;
    scaled.x = ScaledDown(point.x, panelWidth, width);
    scaled.y = ScaledDown(point.y, panelHeight, height);
    return scaled;
  };
  std::transform(points.trainingPoints, points.trainingPoints + points.trainingCount,
                 panelPoints->trainingPoints, scale);
  std::transform(points.testPoints, points.testPoints + points.testCount,
                 panelPoints->testPoints, scale);
  if (shaded) {
    panelPicture.Render(panelGrid, *panelPoints, panelShades);
  } else {
    panelPicture.Render(panelGrid, *panelPoints);
  }
  const size_t rowBytes = static_cast<size_t>(panelWidth) * PICTURE_BYTES_PER_PIXEL;
  for (int y = 0; y < panelHeight; ++y) {
    std::memcpy(canvas.Pixels().data() + ((static_cast<size_t>(panel.rect.top) + y) * width +
                                 panel.rect.left) * PICTURE_BYTES_PER_PIXEL,
                panelPicture.Pixels().data() + static_cast<size_t>(y) * rowBytes, rowBytes);
  }
  DrawLabel(panel.rect, {row.panelTitle, CFormat("train %.3g%% test %.3g%%",
                                                 100 * panel.trainingError, 100 * panel.testError)});
}

void SideBySide::DrawLabel(const PlaneRect& panel, const std::vector<std::string>& lines) {
  int textWidth = 0;
  for (const std::string& line : lines) textWidth = std::max(textWidth, TextWidth(line));
  // The lower-left corner: the samples, and points placed first, lie
  // towards the upper left.
  const int boxRight = std::min(panel.right, panel.left + textWidth + 2 * LABEL_PADDING);
  const int boxTop = std::max(
      panel.top, panel.bottom - static_cast<int>(lines.size()) * LINE_HEIGHT - LABEL_PADDING);
  const PlaneRect box{panel.left, boxTop, boxRight, panel.bottom};
  canvas.Fill(box, LABEL_BACKGROUND);
  for (size_t i = 0; i < lines.size(); ++i) {
    canvas.Text(panel.left + LABEL_PADDING,
                boxTop + LABEL_PADDING + static_cast<int>(i) * LINE_HEIGHT, lines[i], LABEL_TEXT,
                box);
  }
}

bool SideBySide::PlanePosition(int x, int y, int* planeX, int* planeY) const {
  for (const Panel& panel : panels) {
    if (!panel.rect.Holds(x, y)) continue;
    const int64_t panelWidth = panel.rect.right - panel.rect.left;
    const int64_t panelHeight = panel.rect.bottom - panel.rect.top;
    *planeX = static_cast<int>((2 * int64_t{x - panel.rect.left} + 1) * width / (2 * panelWidth));
    *planeY = static_cast<int>((2 * int64_t{y - panel.rect.top} + 1) * height / (2 * panelHeight));
    return true;
  }
  return false;
}
