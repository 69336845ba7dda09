// SPDX-License-Identifier: BSD-3-Clause
// The plane workbench's core for the web page: the functions the page's
// script calls (page.js), each the counterpart of a window event or a tool
// bar command of the window program.

#include <emscripten.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shared/c_format.h"
#include "shared/local_clock.h"
#include "vorlix/ui/core/curve_picture.h"
#include "vorlix/ui/core/log_view.h"
#include "vorlix/ui/core/plane_picture.h"
#include "vorlix/ui/core/side_by_side.h"
#include "web/browser_clock.h"
#include "web/plane_core.h"
#include "web/page_surface.h"

namespace {

// The tool bar's commands, by the numbers the window program gives them.
// The classifiers run by their rows of the table (vorlix_run_classifier).
constexpr int COMMAND_LOAD = 32773;
constexpr int COMMAND_SAVE = 32774;
constexpr int COMMAND_MAKE_TEST_POINTS = 32779;
constexpr int COMMAND_CLEAR = 32780;

// Everything the page works on, made once by vorlix_start.
struct PlanePage {
  explicit PlanePage(const LocalClock& clock)
      : logView(surface), view(surface, clock, AllPlaneClassifiers()) {
    surface.AttachView(&view);
    RenewPanels();
  }

  // The panels of the standard rows, and of the rows on request while they
  // are turned on, with the parameters the workbench holds.
  void RenewPanels() {
    const PlaneClassifierTable& all = view.Classifiers();
    PlaneClassifierTable shown(all.begin(), all.begin() + StandardClassifiers().size());
    if (rowsOnRequest) shown = all;
    panels = std::make_unique<SideBySide>(shown);
    switched = true;
  }

  PageSurface surface;
  CLogView logView;
  PlaneCore view;
  // The plane as the tool bar's runs paint it, or every classifier's panel.
  PlanePicture picture;
  std::unique_ptr<SideBySide> panels;
  bool sideBySide = false;
  // The rows beyond the standard ones have buttons and panels.
  bool rowsOnRequest = false;
  // Cells shaded by how sure the last run was of them, as the window's
  // View, Shade by Margin does.
  bool shading = false;
  std::vector<uint8_t> shades;
  // The boosting curve as the window's curve pane shows it, and the vote a
  // drag along it shows on the plane.
  CurvePicture curve;
  bool scrubbing = false;
  ClassGrid scrubbedVote;
  // The canvas shows the other picture: all of it is drawn anew.
  bool switched = false;
  PictureRows changedRows;
};

BrowserClock browserClock;
std::unique_ptr<FrozenClock> frozenClock;
std::unique_ptr<PlanePage> page;

}  // namespace

extern "C" {

// Makes the plane, with the browser's clock or, for reproducible runs, one
// frozen at `clockText` ("YYYY-MM-DD HH:MM:SS.mmm"; empty for the browser's).
// Returns 0 when the text is no such time, 1 otherwise. Once only.
EMSCRIPTEN_KEEPALIVE int vorlix_start(const char* clockText) {
  if (page) return 1;
  // Emscripten starts with a mask of 0777, which would make every file the
  // core writes (a saved training set) one that nobody may read.
  umask(022);
  const std::string text = clockText == nullptr ? std::string() : std::string(clockText);
  const LocalClock* clock = &browserClock;
  if (!text.empty()) {
    LocalTime time;
    if (!ParseClockText(text, &time)) return 0;
    frozenClock = std::make_unique<FrozenClock>(time);
    clock = frozenClock.get();
  }
  page = std::make_unique<PlanePage>(*clock);
  return 1;
}

// The plane became width x height pixels (the window was resized).
EMSCRIPTEN_KEEPALIVE void vorlix_resize(int width, int height) {
  page->view.OnSize(width, height);
  page->surface.RepaintPlane();
}

// A mouse button released on the plane at (x, y): button 1 the left one,
// 2 the right one.
EMSCRIPTEN_KEEPALIVE void vorlix_button_up(int button, int x, int y) {
  // Side by side, a click off every panel places nothing.
  if (page->sideBySide && !page->panels->PlanePosition(x, y, &x, &y)) return;
  if (button == 1) {
    page->view.OnLeftButtonUp(x, y);
  } else {
    page->view.OnRightButtonUp(x, y);
  }
}

// Ctrl+Z: takes back the last point placed with the mouse or the keyboard.
EMSCRIPTEN_KEEPALIVE void vorlix_undo_point() { page->view.OnUndoPoint(); }

// The name the next load or save command takes as the user's choice.
EMSCRIPTEN_KEEPALIVE void vorlix_set_file_name(const char* path) {
  page->surface.SetNextFileName(path == nullptr ? std::string() : std::string(path));
}

// One tool bar command; 0 when there is no such command.
EMSCRIPTEN_KEEPALIVE int vorlix_command(int command) {
  PlaneCore& view = page->view;
  switch (command) {
    case COMMAND_LOAD:
      view.OnLoadTrainingSet();
      return 1;
    case COMMAND_SAVE:
      view.OnSaveTrainingSet();
      return 1;
    case COMMAND_MAKE_TEST_POINTS:
      view.OnMakeTestPoints();
      return 1;
    case COMMAND_CLEAR:
      view.OnClear();
      return 1;
  }
  return 0;
}

// The classifier table, a row a line: "WORD\tIMAGE\tTITLE\tTIP\tPROMPT\tON_REQUEST",
// ON_REQUEST 1 for the rows beyond the standard ones.
EMSCRIPTEN_KEEPALIVE const char* vorlix_classifier_rows() {
  static std::string text;
  text.clear();
  const PlaneClassifierTable& rows = page->view.Classifiers();
  for (size_t row = 0; row < rows.size(); ++row) {
    const PlaneClassifierRow& each = rows[row];
    text += std::string(each.batchWord) + "\t" + each.buttonImage + "\t" + each.panelTitle +
            "\t" + (each.buttonTip != nullptr ? each.buttonTip : each.panelTitle) + "\t" +
            (each.buttonPrompt != nullptr ? each.buttonPrompt : "") + "\t" +
            (row >= StandardClassifiers().size() ? "1" : "0") + "\n";
  }
  return text.c_str();
}

// The parameters of row `row`, one a line: "KEY\tVALUE\tLEAST\tMOST".
EMSCRIPTEN_KEEPALIVE const char* vorlix_classifier_parameters(int row) {
  static std::string text;
  text.clear();
  const PlaneClassifierTable& rows = page->view.Classifiers();
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) return text.c_str();
  for (const PlaneParameter& parameter : rows[row].parameters) {
    text += CFormat("%s\t%d\t%d\t%d\n", parameter.key, parameter.value, parameter.least,
                    parameter.most);
  }
  return text.c_str();
}

// The tool-bar button of row `row`: runs its classifier. 0 for no such row.
EMSCRIPTEN_KEEPALIVE int vorlix_run_classifier(int row) {
  if (row < 0 || static_cast<size_t>(row) >= page->view.Classifiers().size()) return 0;
  page->view.OnRunClassifier(static_cast<size_t>(row));
  return 1;
}

// Turns the rows on request on (1) or off (0): their buttons are the page's,
// their panels join the side-by-side ones.
EMSCRIPTEN_KEEPALIVE void vorlix_set_rows_on_request(int on) {
  if ((on != 0) == page->rowsOnRequest) return;
  page->rowsOnRequest = on != 0;
  page->RenewPanels();
  page->surface.RepaintPlane();
}

// A slider of parameter `index` of row `row` moved to `value`, held to the
// parameter's bounds: the panels take it, and the row that made the last
// run runs again with it, as the window's pane does. Returns the value held.
EMSCRIPTEN_KEEPALIVE int vorlix_set_parameter(int row, int index, int value) {
  PlaneCore& view = page->view;
  if (!view.SetParameter(static_cast<size_t>(row), static_cast<size_t>(index), value)) return -1;
  if (page->rowsOnRequest) page->RenewPanels();
  if (view.LastRunRow() == row) view.OnRunClassifier(static_cast<size_t>(row));
  page->surface.RepaintPlane();
  return view.Classifiers()[row].parameters[index].value;
}

// Shows every classifier's plane side by side (1), run anew on every change
// and logged nowhere, or the plane alone (0).
EMSCRIPTEN_KEEPALIVE void vorlix_set_side_by_side(int shown) {
  if ((shown != 0) == page->sideBySide) return;
  page->sideBySide = shown != 0;
  page->switched = true;
  page->surface.RepaintPlane();
}

// Shades the cells by the last run's margin (1) or stops (0), as the window
// program's View, Shade by Margin.
EMSCRIPTEN_KEEPALIVE void vorlix_set_shading(int on) {
  if ((on != 0) == page->shading) return;
  page->shading = on != 0;
  // The picture's rows no longer show what its Update last drew.
  page->picture = PlanePicture();
  page->switched = true;
  page->surface.RepaintPlane();
}

// Draws the latest boosting run's curve, with a mark at `marked` (-1: none);
// its pixels are then vorlix_curve_pixels, CURVE_WIDTH x CURVE_HEIGHT.
EMSCRIPTEN_KEEPALIVE void vorlix_paint_curve(int marked) {
  page->curve.Render(page->view.Curve(), marked);
}
// A drag along the curve at picture column x: the plane shows the vote after
// the iteration there; returns it, or -1 when there is no finished run's vote
// to show (the plane is left as it is).
EMSCRIPTEN_KEEPALIVE int vorlix_scrub(int x) {
  const BoostingCurve* curve = page->view.Curve();
  if (curve == nullptr || curve->StopIteration() < 0 || page->sideBySide) return -1;
  const int iteration = CurvePicture::IterationAt(x, static_cast<int>(curve->Points().size()));
  if (!page->view.VoteAfter(iteration, page->scrubbedVote)) return -1;
  if (!page->scrubbing && page->shading) page->picture = PlanePicture();
  page->scrubbing = true;
  page->surface.RepaintPlane();
  return iteration;
}

// The drag ended: the plane shows the final vote again.
EMSCRIPTEN_KEEPALIVE void vorlix_end_scrub() {
  if (!page->scrubbing) return;
  page->scrubbing = false;
  if (page->shading) page->picture = PlanePicture();
  page->surface.RepaintPlane();
}

EMSCRIPTEN_KEEPALIVE int vorlix_curve_width() { return CURVE_WIDTH; }
EMSCRIPTEN_KEEPALIVE int vorlix_curve_height() { return CURVE_HEIGHT; }
EMSCRIPTEN_KEEPALIVE const uint8_t* vorlix_curve_pixels() { return page->curve.Pixels().data(); }

// Brings the picture up to date when the plane was repainted since the
// last call; 1 when rows of it changed, which vorlix_changed_first and
// vorlix_changed_last then give, 0 when the canvas may stay as it is.
EMSCRIPTEN_KEEPALIVE int vorlix_paint() {
  if (!page->surface.TakeRepaint()) return 0;
  const ClassGrid& grid = page->view.Grid();
  if (page->sideBySide) {
    page->panels->SetLabels(page->view.Labels());
    page->changedRows =
        page->panels->Update(page->view.Points(), grid.Width(), grid.Height(), page->shading);
  } else if (page->scrubbing && page->scrubbedVote.Width() == grid.Width() &&
             page->scrubbedVote.Height() == grid.Height()) {
    page->changedRows = page->picture.Update(page->scrubbedVote, page->view.Points());
  } else if (page->shading && page->view.Shades(page->shades)) {
    // Shaded cells are drawn anew each time: they change with every run.
    page->picture.Render(grid, page->view.Points(), page->shades);
    page->changedRows = {0, grid.Height()};
  } else {
    page->changedRows = page->picture.Update(grid, page->view.Points());
  }
  if (std::exchange(page->switched, false)) page->changedRows = {0, grid.Height()};
  return page->changedRows.Empty() ? 0 : 1;
}

EMSCRIPTEN_KEEPALIVE int vorlix_changed_first() { return page->changedRows.first; }
EMSCRIPTEN_KEEPALIVE int vorlix_changed_last() { return page->changedRows.last; }

// The picture shown: width x height pixels of red, green, blue and alpha
// bytes, rows from the top.
EMSCRIPTEN_KEEPALIVE int vorlix_picture_width() {
  return page->sideBySide ? page->panels->Width() : page->picture.Width();
}
EMSCRIPTEN_KEEPALIVE int vorlix_picture_height() {
  return page->sideBySide ? page->panels->Height() : page->picture.Height();
}
EMSCRIPTEN_KEEPALIVE const uint8_t* vorlix_picture_pixels() {
  return page->sideBySide ? page->panels->Pixels().data() : page->picture.Pixels().data();
}

// The log pane's whole text, as the window program's log pane holds it.
EMSCRIPTEN_KEEPALIVE const char* vorlix_log_text() { return page->logView.LogText().c_str(); }

// The number of training and test points.
EMSCRIPTEN_KEEPALIVE int vorlix_training_count() { return page->view.Points().trainingCount; }
EMSCRIPTEN_KEEPALIVE int vorlix_test_count() { return page->view.Points().testCount; }

}  // extern "C"
