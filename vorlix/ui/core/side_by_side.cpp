// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/core/side_by_side.h"

#include <algorithm>
#include <cstring>

#include "shared/thread_shares.h"
#include "vorlix/ui/core/error_figure.h"
#include "vorlix/ui/core/pixel_font.h"

namespace {

// Runs every classifier of a table on the same points and draws the results as panels next to or
// below each other, each with a caption of its errors, over one shared legend. Update compares the
// points, size and shading with a kept copy of the last input and calls Render only on a change.
// Render fills the full-size grids, picks the region to show, measures the legend, places the
// panels in what is left and then draws. PlanePosition reads the region and rectangles from the
// last Render, so it must follow one.
constexpr PictureColour BACKGROUND{64, 64, 64};
constexpr PictureColour TEXT{255, 255, 255};
// A line of the panels' texts, and the room above the first.
constexpr int LINE_HEIGHT = (GLYPH_HEIGHT + 2) * PANEL_TEXT_SCALE;
constexpr int TEXT_PADDING = 2 * PANEL_TEXT_SCALE;
// A panel's caption: its name, its training error and its test error.
constexpr int CAPTION_LINES = 3;
constexpr int CAPTION_HEIGHT = CAPTION_LINES * LINE_HEIGHT + TEXT_PADDING;
// The legend's colour swatches, the shades' bar, and the room after each item.
constexpr int SWATCH_SIDE = GLYPH_HEIGHT * PANEL_TEXT_SCALE;
constexpr int SHADES_BAR_WIDTH = 64;
constexpr int LEGEND_ITEM_GAP = 8 * PANEL_TEXT_SCALE;
// The region round the points: a margin of a tenth of their extent, at
// least this many plane pixels, and sides of at least a quarter of the plane's.
constexpr int REGION_MARGIN_MIN = 12;
// A divisor: 4 makes the shortest side of the region a quarter of the plane's.
constexpr int REGION_SHARE_MIN = 4;

// value * numerator / denominator rounded down, for any value of a point.
int32_t ScaledDown(int64_t value, int64_t numerator, int64_t denominator) {
  const int64_t product = value * numerator;
  int64_t quotient = product / denominator;
  if (product % denominator != 0 && product < 0) --quotient;
  return static_cast<int32_t>(quotient);
}

// Compares slot by slot, so the same points in another order count as different. Both arrays must
// hold count points, which is why the caller compares the counts first.
bool SamePoints(const PlanePoint* a, const PlanePoint* b, int count) {
  for (int i = 0; i < count; ++i) {
    if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].type != b[i].type) return false;
  }
  return true;
}

// The largest picture of a region of regionWidth x regionHeight that fits
// in room x roomHeight, its cells square but for rounding.
void FitRegion(int roomWidth, int roomHeight, int64_t regionWidth, int64_t regionHeight,
               int* pictureWidth, int* pictureHeight) {
  *pictureWidth = *pictureHeight = 0;
  if (roomWidth <= 0 || roomHeight <= 0 || regionWidth <= 0 || regionHeight <= 0) return;
  // Compares roomWidth / regionWidth with roomHeight / regionHeight by cross-multiplying, so no
  // fraction is lost; the smaller ratio sets the scale. A room of 300 x 200 and a region of 100 x
  // 100 give 30000 against 20000, so the height decides and the picture is 200 x 200.
  if (roomWidth * regionHeight <= roomHeight * regionWidth) {
    *pictureWidth = roomWidth;
    *pictureHeight = static_cast<int>(roomWidth * regionHeight / regionWidth);
  } else {
    *pictureHeight = roomHeight;
    *pictureWidth = static_cast<int>(roomHeight * regionWidth / regionHeight);
  }
  // A very narrow region can round to nothing: 1 x 100 in a room of 10 x 10 gives a height of 10
  // and a width of 0. Both are then set to 0, so callers see one kind of misfit.
  if (*pictureWidth <= 0 || *pictureHeight <= 0) *pictureWidth = *pictureHeight = 0;
}

// The span [low, high) grown about its middle to at least `least`, kept
// inside [0, side) as far as it goes.
void Widen(int* low, int* high, int least, int side) {
  // Cutting least down to the side comes first, so that a span of that length can fit at all. The
  // shifts below depend on it: after moving off one edge the span cannot stick out over the other.
  least = std::min(least, side);
  if (*high - *low >= least) return;
  const int grow = least - (*high - *low);
  *low -= grow / 2;
  *high += grow - grow / 2;
  // Shifts the span and keeps its length. With least 20 and side 100, [2, 10) grows by 12 to [-4,
  // 16) and then moves to [0, 20).
  if (*low < 0) {
    *high -= *low;
    *low = 0;
  }
  if (*high > side) {
    *low -= *high - side;
    *high = side;
  }
}

}  // namespace

// Row i of the table, runners[i] and panels[i] belong together, and the other methods rely on this
// shared index.
SideBySide::SideBySide(const PlaneClassifierTable& classifiers)
    : classifiers(classifiers), panels(classifiers.size()) {
  for (const PlaneClassifierRow& row : classifiers) runners.push_back(MakePlaneClassifier(row));
}

// The order of the tests matters: before the first run there is nothing to compare with, and the
// points may be compared slot by slot only once both counts agree.
bool SideBySide::SameAsLastRun(const PointStore& points, int planeWidth, int planeHeight,
                               bool shaded) const {
  return ran && shaded == ranShaded && planeWidth == width && planeHeight == height &&
         points.trainingCount == lastPoints->trainingCount &&
         points.testCount == lastPoints->testCount &&
         SamePoints(points.trainingPoints, lastPoints->trainingPoints, points.trainingCount) &&
         SamePoints(points.testPoints, lastPoints->testPoints, points.testCount);
}

// An empty range of rows tells the caller that the picture is unchanged; otherwise all rows are
// new.
PictureRows SideBySide::Update(const PointStore& points, int planeWidth, int planeHeight,
                               bool shaded) {
  if (SameAsLastRun(points, planeWidth, planeHeight, shaded)) return {};
  Render(points, planeWidth, planeHeight, shaded);
  return {0, height};
}

// The input is copied before anything runs, because the caller's points may change later and the
// next Update must compare with what this picture shows. The steps depend on each other: the runs
// and the region need the size, and LayOut needs both the region and the legend's height.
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
  FindRegion(points);
  const int legendHeight = LayOutLegend(shaded);
  LayOut(legendHeight);
  canvas.Reset(width, height, BACKGROUND);
  for (size_t i = 0; i < panels.size(); ++i) {
    DrawPanel(panels[i], points, classifiers[i], shaded ? runners[i].get() : nullptr);
  }
  // LayOut gives all panels the same size or leaves them all empty, so the first one tells whether
  // there is anything for a legend to explain.
  if (!panels.empty() && panels.front().rect.right > panels.front().rect.left) DrawLegend();
}

// A null pointer means no table, which brings back the plain class names. Labels are not part of
// what SameAsLastRun compares, so ran is cleared to force the next Update to draw; equal labels
// return early and keep the finished picture.
void SideBySide::SetLabels(const PlaneLabels* tableLabels) {
  const PlaneLabels shown = tableLabels != nullptr ? *tableLabels : PlaneLabels{};
  if (shown == labels) return;
  labels = shown;
  ran = false;
}

void SideBySide::FindRegion(const PointStore& points) {
  // The whole plane is the fallback, used when no point lies on it.
  region = {0, 0, width, height};
  if (width == 0 || height == 0) return;
  // The points on the plane; those beyond its edges are not shown.
  int64_t left = width, top = height, right = -1, bottom = -1;
  const auto take = [&](const PlanePoint& p) {
    if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return;
    left = std::min<int64_t>(left, p.x);
    top = std::min<int64_t>(top, p.y);
    right = std::max<int64_t>(right, p.x);
    bottom = std::max<int64_t>(bottom, p.y);
  };
  std::for_each(points.trainingPoints, points.trainingPoints + points.trainingCount, take);
  std::for_each(points.testPoints, points.testPoints + points.testCount, take);
  // right starts at -1 and rises only when a point on the plane is taken, so a negative value
  // means there was none.
  if (right < 0) return;
  // One margin serves both directions, taken from the longer extent. A single point at 50,40 on a
  // 400 x 300 plane gets 12 pixels, giving x from 38 to 63, the end excluded. Widen then stretches
  // that to a quarter of 400, so the region runs from 1 to 101.
  const int64_t margin = std::max<int64_t>(REGION_MARGIN_MIN, std::max(right - left, bottom - top) / 10);
  int x0 = static_cast<int>(std::max<int64_t>(left - margin, 0));
  int y0 = static_cast<int>(std::max<int64_t>(top - margin, 0));
  int x1 = static_cast<int>(std::min<int64_t>(right + 1 + margin, width));
  int y1 = static_cast<int>(std::min<int64_t>(bottom + 1 + margin, height));
  Widen(&x0, &x1, width / REGION_SHARE_MIN, width);
  Widen(&y0, &y1, height / REGION_SHARE_MIN, height);
  region = {x0, y0, x1, y1};
}

// Places the items from left to right and returns the height the legend takes, with a gap below
// it. The type selects what is drawn: 1 and 2 are a class's swatch and name, 0 is the bar of
// shades and 3 is text alone. Positions assume a legend starting at PANEL_GAP; LayOut later works
// out how far to shift it.
int SideBySide::LayOutLegend(bool shaded) {
  legend.clear();
  legendRight = 0;
  const bool named = !labels.xName.empty();
  std::vector<LegendItem> items = {{0, 0, 1, named ? labels.classNames[0] : "CLASS 1"},
                                   {0, 0, 2, named ? labels.classNames[1] : "CLASS 2"}};
  if (shaded) items.push_back({0, 0, 0, ""});
  if (named) {
    items.push_back({0, 0, 3, "X: " + labels.xName});
    items.push_back({0, 0, 3, "Y: " + labels.yName});
  }
  // These widths have to agree with what DrawLegend draws, including the padding on both sides of
  // the bar, or items would overlap or wrap at the wrong place.
  const auto itemWidth = [](const LegendItem& item) {
    if (item.type == 3) return TextWidth(item.text, PANEL_TEXT_SCALE);
    return item.type == 0 ? TextWidth("UNSURE", PANEL_TEXT_SCALE) + SHADES_BAR_WIDTH +
                             TextWidth("SURE", PANEL_TEXT_SCALE) + 2 * TEXT_PADDING
                       : SWATCH_SIDE + TEXT_PADDING + TextWidth(item.text, PANEL_TEXT_SCALE);
  };
  // As many items a line as the pane's width holds, and at least one.
  int x = PANEL_GAP;
  int line = 0;
  for (LegendItem& item : items) {
    const int itemRight = x + itemWidth(item);
    // The first test keeps an item that is wider than the pane from wrapping when it already
    // begins a line, which would leave an empty line above it.
    if (x > PANEL_GAP && itemRight > width - PANEL_GAP) {
      ++line;
      x = PANEL_GAP;
    }
    item.x = x;
    item.line = line;
    legendRight = std::max(legendRight, x + itemWidth(item));
    x += itemWidth(item) + LEGEND_ITEM_GAP;
    legend.push_back(item);
  }
  return (line + 1) * LINE_HEIGHT + PANEL_GAP;
}

void SideBySide::DrawLegend() {
  // Each item is copied, so the shift is applied to the copy and the stored legend keeps its own
  // positions.
  for (LegendItem item : legend) {
    item.x += legendShift;
    const int y = legendTop + item.line * LINE_HEIGHT;
    if (item.type == 0) {
      // The first class's colour from a tie to sure, as a shaded panel shows it.
      canvas.Text(item.x, y, "UNSURE", TEXT, {0, 0, width, height}, PANEL_TEXT_SCALE);
      const int bar = item.x + TextWidth("UNSURE", PANEL_TEXT_SCALE) + TEXT_PADDING;
      for (int i = 0; i < SHADES_BAR_WIDTH; ++i) {
        // Runs from 0 at the first column to exactly 255 at the last, which is why the divisor is
        // the width less one: column 32 gives 255 * 32 / 63 = 129.
        const auto shade = static_cast<uint8_t>(255 * i / (SHADES_BAR_WIDTH - 1));
        canvas.Fill({bar + i, y, bar + i + 1, y + SWATCH_SIDE}, ShadedColour(1, shade));
      }
      canvas.Text(bar + SHADES_BAR_WIDTH + TEXT_PADDING, y, "SURE", TEXT, {0, 0, width, height},
                  PANEL_TEXT_SCALE);
      continue;
    }
    if (item.type == 3) {
      canvas.Text(item.x, y, item.text, TEXT, {0, 0, width, height}, PANEL_TEXT_SCALE);
      continue;
    }
    canvas.Fill({item.x, y, item.x + SWATCH_SIDE, y + SWATCH_SIDE}, CellColour(item.type));
    canvas.Text(item.x + SWATCH_SIDE + TEXT_PADDING, y, item.text, TEXT, {0, 0, width, height},
                PANEL_TEXT_SCALE);
  }
}

void SideBySide::RunClassifiers(const PointStore& points) {
  // Each share has a classifier and a grid of its own and only reads the
  // points.
  RunShares(static_cast<int>(panels.size()), [this, &points](int share) {
    Panel& panel = panels[static_cast<size_t>(share)];
    // The grid has the pane's full size and not the panel's, so the classifiers work on the real
    // coordinates of the points and the errors do not depend on how small the panels are drawn.
    panel.grid.Resize(width, height);
    runners[static_cast<size_t>(share)]->Fill(points, panel.grid, [] {});
    panel.trainingError = RegionError(points, panel.grid);
    panel.testError = TestError(points, panel.grid);
  });
}

// Tries the panels in a row and in a column and keeps the arrangement with the larger picture.
void SideBySide::LayOut(int legendHeight) {
  const int count = static_cast<int>(panels.size());
  // Emptied first, so that each early return below leaves no panel to draw or to find under the
  // mouse.
  for (Panel& panel : panels) panel.rect = panel.caption = {};
  const int regionWidth = region.right - region.left;
  const int regionHeight = region.bottom - region.top;
  const int paneHeight = height - legendHeight;
  legendTop = paneHeight;
  legendShift = 0;
  if (count == 0 || regionWidth <= 0 || regionHeight <= 0 || paneHeight <= 0) return;
  // In a row each panel has a share of the width; in a column, of the height.
  int rowWidth = 0, rowHeight = 0, columnWidth = 0, columnHeight = 0;
  // There is a gap before, between and after the panels, hence count + 1 of them. The caption
  // comes off the height once in a row, but once for each panel in a column.
  FitRegion((width - (count + 1) * PANEL_GAP) / count, paneHeight - 2 * PANEL_GAP - CAPTION_HEIGHT,
            regionWidth, regionHeight, &rowWidth, &rowHeight);
  FitRegion(width - 2 * PANEL_GAP,
            (paneHeight - (count + 1) * PANEL_GAP) / count - CAPTION_HEIGHT, regionWidth,
            regionHeight, &columnWidth, &columnHeight);
  // Compares the areas in 64 bits, and a tie goes to the row. A row with pictures of 200 x 150
  // covers 30000 pixels each and beats a column with 160 x 120, which covers 19200.
  const bool inRow = int64_t{rowWidth} * rowHeight >= int64_t{columnWidth} * columnHeight;
  const int panelWidth = inRow ? rowWidth : columnWidth;
  const int panelHeight = inRow ? rowHeight : columnHeight;
  if (panelWidth <= 0 || panelHeight <= 0) return;
  const int slotHeight = panelHeight + CAPTION_HEIGHT;
  const int spanX = inRow ? count * panelWidth + (count - 1) * PANEL_GAP : panelWidth;
  const int spanY = inRow ? slotHeight : count * slotHeight + (count - 1) * PANEL_GAP;
  int left = (width - spanX) / 2;
  // The legend right below the panels, the two centred together.
  int top = (paneHeight - spanY) / 2;
  legendTop = top + spanY + PANEL_GAP;
  // Its left edge at the first panel's as far as the pane's width allows.
  legendShift = std::max(0, std::min(left - PANEL_GAP, width - PANEL_GAP - legendRight));
  // Only one coordinate moves from panel to panel: left by a panel's width in a row, top by a
  // panel and its caption in a column, plus a gap each time.
  for (Panel& panel : panels) {
    panel.rect = {left, top, left + panelWidth, top + panelHeight};
    panel.caption = {left, top + panelHeight, left + panelWidth, top + slotHeight};
    (inRow ? left : top) += (inRow ? panelWidth : slotHeight) + PANEL_GAP;
  }
}

// Samples the full-size grid down to the panel's size, scales the points to match, renders both as
// a small picture and copies that into the canvas. Without a classifier to shade by, or when its
// shades do not fit the grid, the panel is drawn in plain class colours.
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
  const int64_t regionWidth = region.right - region.left;
  const int64_t regionHeight = region.bottom - region.top;
  for (int y = 0; y < panelHeight; ++y) {
    // Takes the cell under the middle of the panel's pixel. With 10 region rows on 4 panel rows,
    // these are rows 1, 3, 6 and 8. As 2y + 1 is less than twice the panel's height, the result
    // stays inside the region.
    const int gridY = region.top + static_cast<int>((2 * int64_t{y} + 1) * regionHeight /
                                                    (2 * int64_t{panelHeight}));
    for (int x = 0; x < panelWidth; ++x) {
      const int gridX = region.left + static_cast<int>((2 * int64_t{x} + 1) * regionWidth /
                                                       (2 * int64_t{panelWidth}));
      panelGrid.Set(x, y, panel.grid.At(gridX, gridY));
      if (shaded) {
        // The two arrays have different row lengths: the shades follow the pane's width, the
        // panel's copy its own.
        panelShades[static_cast<size_t>(y) * panelWidth + x] =
            shades[static_cast<size_t>(gridY) * width + gridX];
      }
    }
  }
  panelPoints->trainingCount = points.trainingCount;
  panelPoints->testCount = points.testCount;
  // Only the position changes; the type is carried over. Points outside the region get coordinates
  // outside the panel, negative ones included, and are not pulled to its edge.
  const auto scale = [&](const PlanePoint& point) {
    PlanePoint scaled = point;
    scaled.x = ScaledDown(int64_t{point.x} - region.left, panelWidth, regionWidth);
    scaled.y = ScaledDown(int64_t{point.y} - region.top, panelHeight, regionHeight);
    return scaled;
  };
  std::transform(points.trainingPoints, points.trainingPoints + points.trainingCount,
                 panelPoints->trainingPoints, scale);
  std::transform(points.testPoints, points.testPoints + points.testCount,
                 panelPoints->testPoints, scale);
  // Below 1 when the region is shrunk into the panel and above 1 when it is enlarged, so the
  // markers follow the scale of the cells.
  panelPicture.SetMarkerScale(static_cast<double>(panelWidth) / static_cast<double>(regionWidth));
  if (shaded) {
    panelPicture.Render(panelGrid, *panelPoints, panelShades);
  } else {
    panelPicture.Render(panelGrid, *panelPoints);
  }
  const size_t rowBytes = static_cast<size_t>(panelWidth) * PICTURE_BYTES_PER_PIXEL;
  // Copied row by row because a canvas row is wider than a panel row. Nothing is clipped here, so
  // the panel's rectangle has to lie within the pane, as LayOut's gaps ensure.
  for (int y = 0; y < panelHeight; ++y) {
    std::memcpy(canvas.Pixels().data() + ((static_cast<size_t>(panel.rect.top) + y) * width +
                                 panel.rect.left) * PICTURE_BYTES_PER_PIXEL,
                panelPicture.Pixels().data() + static_cast<size_t>(y) * rowBytes, rowBytes);
  }
  DrawCaption(panel.caption, {row.panelTitle, "TRAIN " + ErrorPercentText(panel.trainingError),
                              "TEST " + TestErrorText(panel.testError, points.testCount)});
}

// LayOut reserves height for CAPTION_LINES lines, so a longer list needs that constant raised with
// it.
void SideBySide::DrawCaption(const PlaneRect& caption, const std::vector<std::string>& lines) {
  for (size_t i = 0; i < lines.size(); ++i) {
    canvas.Text(caption.left, caption.top + TEXT_PADDING + static_cast<int>(i) * LINE_HEIGHT,
                lines[i], TEXT, caption, PANEL_TEXT_SCALE);
  }
}

// Uses the same middle-of-the-pixel formula as DrawPanel, so it gives the very cell painted at
// that spot. In a panel 200 wide that shows 100 columns from 50 on, offset 31 gives 63 * 100 / 400
// = 15, so column 65. On captions, gaps and the legend it returns false and leaves the outputs as
// they were.
bool SideBySide::PlanePosition(int x, int y, int* planeX, int* planeY) const {
  for (const Panel& panel : panels) {
    if (!panel.rect.Holds(x, y)) continue;
    const int64_t panelWidth = panel.rect.right - panel.rect.left;
    const int64_t panelHeight = panel.rect.bottom - panel.rect.top;
    const int64_t regionWidth = region.right - region.left;
    const int64_t regionHeight = region.bottom - region.top;
    *planeX = region.left + static_cast<int>((2 * int64_t{x - panel.rect.left} + 1) *
                                             regionWidth / (2 * panelWidth));
    *planeY = region.top + static_cast<int>((2 * int64_t{y - panel.rect.top} + 1) *
                                            regionHeight / (2 * panelHeight));
    return true;
  }
  return false;
}
