// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/core/plane_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vorlix/points/training_set_file.h"
#include "vorlix/tests/recording_surface.h"
#include "shared/test_support/test_files.h"
#include "vorlix/ui/core/log_view.h"

namespace {

using Calls = std::vector<std::string>;

// Drives the workbench with clicks, commands and size changes, and checks what it asks of its
// surface, the points it keeps, the cells it paints and the log it shows. The recording surface
// notes requests as strings, and Take hands over those gathered since the last call, so an
// expected list checks the calls and their order together. The clock stands still, which makes
// time stamps and report names exact. The fixture's plane is 100 x 80 pixels, so a run with a
// point beyond x = 80 or y = 60 grows the window first.
const std::string HEADER(TRAINING_SET_HEADER);

class PlaneViewTest : public ::testing::Test {
 protected:
  // The surface needs the workbench's address because it answers a request to grow the window by
  // calling back into it. The size has to be set before a test runs anything, since the plane is 0
  // x 0 until the first resize.
  PlaneViewTest() {
    surface.view = view.get();
    view->OnSize(100, 80);
  }

  // Each triple is type, x, y. Take at the end throws away whatever was recorded so far, so the
  // next Take in a test returns only what came after the points were placed.
  void AddPoints(std::initializer_list<std::array<int, 3>> points) {
    for (const auto& p : points) view->AddPoint(static_cast<uint8_t>(p[0]), p[1], p[2], false);
    surface.Take();
  }

  // Points as "x,y:type" in slot order.
  std::string TrainingText() const {
    std::string text;
    const PointStore& points = view->Points();
    for (int i = 0; i < points.trainingCount; ++i) {
      const PlanePoint& p = points.trainingPoints[i];
      text += std::to_string(p.x) + "," + std::to_string(p.y) + ":" + std::to_string(p.type) + " ";
    }
    return text;
  }

  // An empty grid passes for every value, as all_of is true of nothing. A test that could end up
  // with no cells has to check the size as well, as the resize test does with its 600 cells.
  bool GridIsAll(uint8_t value) const {
    const auto& cells = view->Grid().Cells();
    return std::all_of(cells.begin(), cells.end(), [value](uint8_t c) { return c == value; });
  }

  // Queues the file as the dialog's next answer and returns only the calls the load made, because
  // the first Take drops the earlier ones. The file is named set.txt each time, which is the name
  // the title is expected to show.
  Calls Load(const std::string& content) {
    const std::string path = folder.File("set.txt");
    WriteFileBytes(path, content);
    surface.Take();
    surface.fileAnswers.push_back(path);
    view->OnLoadTrainingSet();
    return surface.Take();
  }

  // The order of these members matters: the log view and the workbench are built with references
  // to the surface, and the workbench also with one to the clock. Members are destroyed in reverse
  // order, so the workbench goes before the things it refers to.
  TempFolder folder;
  RecordingSurface surface;
  FrozenClock clock{LocalTime{2005, 3, 14, 9, 5, 7, 42}};
  CLogView logView{surface};
  std::unique_ptr<PlaneWorkbench> view = std::make_unique<PlaneWorkbench>(surface, clock);
};

// With a single training point its class is the nearest everywhere, so the run fills the grid with
// 1. That makes the zeros after the resize proof of emptying and not of a grid that was never
// painted.
TEST_F(PlaneViewTest, EveryResizeEmptiesTheGridAndKeepsThePoints) {
  AddPoints({{1, 10, 10}});
  view->OnRunNearestNeighbour();
  ASSERT_TRUE(GridIsAll(1));
  view->OnSize(30, 20);
  EXPECT_EQ(view->ViewWidth(), 30.0f);
  EXPECT_EQ(view->ViewHeight(), 20.0f);
  EXPECT_EQ(view->Grid().Cells().size(), 600u);
  EXPECT_TRUE(GridIsAll(0));
  EXPECT_EQ(TrainingText(), "10,10:1 ");
}

// The left button places class 1 and the right button class 2, with one repaint for each click.
TEST_F(PlaneViewTest, MouseReleasesAddPointsAndRepaintAtOnce) {
  view->OnLeftButtonUp(5, 6);
  view->OnRightButtonUp(7, 8);
  EXPECT_EQ(TrainingText(), "5,6:1 7,8:2 ");
  EXPECT_EQ(surface.Take(), (Calls{"repaint plane", "repaint plane"}));
}

TEST_F(PlaneViewTest, AClickOnAFullArrayTellsTheUserAndStillRepaints) {
  for (int i = 0; i < POINT_CAPACITY; ++i) view->AddPoint(1, i % 50, i % 40, false);
  surface.Take();
  view->OnLeftButtonUp(1, 1);
  EXPECT_EQ(view->Points().trainingCount, POINT_CAPACITY);
  EXPECT_EQ(surface.Take(),
            (Calls{"error box: no more place for new points in points array", "repaint plane"}));
}

// The wanted side is the coordinate plus 20, capped at MAX_PLANE_SIDE: 81 asks for 101, while 80
// asks for 100, which the plane already has. A side that needs no growth keeps its present size in
// the request, as the 80 does for y = -5.
TEST_F(PlaneViewTest, WindowGrowsOnlyForPointsNearTheRightAndBottomEdges) {
  struct Case {
    int x, y;
    Calls calls;
  };
  const Case cases[] = {
      {80, 60, {}},  // exactly 20 pixels inside counts for nothing
      {81, 10, {"grow to 101x80", "repaint window"}},
      {10, 61, {"grow to 100x81", "repaint window"}},
      {150, 200, {"grow to 170x220", "repaint window"}},
      {8192, 8300, {"grow to 8192x8192", "repaint window"}},
      {2000000000, -5, {"grow to 8192x80", "repaint window"}},
  };
  // The surface grows the window at once, so each case starts by clearing the points and setting
  // the size back to 100 x 80. Otherwise the plane of one case would already have room for the
  // next.
  for (const Case& c : cases) {
    view->OnClear();
    view->OnSize(100, 80);
    AddPoints({{1, c.x, c.y}});
    view->FitWindowToPoints();
    EXPECT_EQ(surface.Take(), c.calls) << c.x << "," << c.y;
  }
}

// The point at x = 95 needs a width of 115, so the first run stops at its request. The click and
// the tree command are then held back: nothing but that one request is recorded and the log stays
// empty until the answer comes.
TEST_F(PlaneViewTest, ACommandWaitsForTheWindowToGrowAndInputWaitsBehindIt) {
  surface.growAtOnce = false;
  AddPoints({{2, 95, 10}});
  view->OnRunNearestNeighbour();
  view->OnLeftButtonUp(3, 4);
  view->OnRunTree();
  EXPECT_TRUE(view->WaitingForWindow());
  EXPECT_EQ(surface.Take(), Calls{"grow to 115x80"});
  EXPECT_EQ(logView.LogText(), "");
  // A window manager that gives less than asked: the run classifies what it
  // got, and the tree behind it asks again.
  view->OnSize(110, 80);
  // One answer lets three things happen in order: the waiting run finishes at 110 pixels, the
  // click places its point, and the tree command starts. As 110 is still less than 115, the tree
  // makes a request of its own and the workbench waits again.
  view->OnWindowGrown();
  EXPECT_TRUE(view->WaitingForWindow());
  EXPECT_EQ(surface.Take(), (Calls{"repaint window", "log shown", "repaint plane",
                                   "repaint plane", "grow to 115x80"}));
  EXPECT_EQ(view->Grid().Width(), 110);
  EXPECT_EQ(TrainingText(), "95,10:2 3,4:1 ");
  // No growth at all this time: the tree runs at the present size.
  view->OnWindowGrown();
  EXPECT_FALSE(view->WaitingForWindow());
  EXPECT_EQ(surface.Take(), (Calls{"repaint window", "log shown", "repaint plane"}));
  EXPECT_NE(logView.LogText().find("Real classification tree"), std::string::npos);
  EXPECT_EQ(view->Grid().Width(), 110);
  // An answer nobody waits for changes nothing.
  view->OnWindowGrown();
  EXPECT_EQ(surface.Take(), Calls{});
}

// The point would need a width beyond the cap, and the plane is at the cap already, so there is
// nothing to ask for. The command must then go straight on, because no answer from the window
// would ever come to release it.
TEST_F(PlaneViewTest, AWindowAtItsLargestStillRepaintsAndGoesOn) {
  view->OnSize(MAX_PLANE_SIDE, 80);
  AddPoints({{1, MAX_PLANE_SIDE + 5, 10}});
  view->OnMakeTestPoints();
  EXPECT_EQ(surface.Take(), (Calls{"repaint window", "repaint plane"}));
  EXPECT_FALSE(view->WaitingForWindow());
}

// Each x is used once, so it identifies its point. Both rounds must split 9 points into 7 and 2
// and together hold 0 to 8, which works only if the points held out in the first round return to
// the training set before the second draw.
TEST_F(PlaneViewTest, MakeTestPointsDrawsAfreshFromAllPoints) {
  for (int i = 0; i < 9; ++i) view->AddPoint(1, i, i, false);
  surface.Take();
  for (int round = 0; round < 2; ++round) {
    view->OnMakeTestPoints();
    EXPECT_EQ(surface.Take(), Calls{"repaint plane"});
    const PointStore& points = view->Points();
    ASSERT_EQ(points.trainingCount, 7);
    ASSERT_EQ(points.testCount, 2);
    std::vector<int> all;
    for (int i = 0; i < 7; ++i) all.push_back(points.trainingPoints[i].x);
    for (int i = 0; i < 2; ++i) all.push_back(points.testPoints[i].x);
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
  }
}

// The file mixes CRLF line ends, spaces round the numbers and a last line without an end, all of
// which load. The split and the run beforehand leave test points and painted cells behind, so the
// checks show that a load clears these too.
TEST_F(PlaneViewTest, LoadReplacesEveryPointAndReportsIt) {
  AddPoints({{1, 1, 1}, {2, 2, 2}, {1, 3, 3}, {2, 4, 4}, {1, 5, 5}});
  view->OnMakeTestPoints();
  view->OnRunNearestNeighbour();
  const Calls calls = Load(HEADER + "\r\n12,34:2\r\n 5, 6: 1");
  EXPECT_EQ(calls,
            (Calls{"open dialog", "title: set.txt", "log shown", "repaint plane"}));
  EXPECT_EQ(TrainingText(), "12,34:2 5,6:1 ");
  EXPECT_EQ(view->Points().testCount, 0);
  EXPECT_TRUE(GridIsAll(0));
  EXPECT_TRUE(logView.LogText().starts_with("training set loaded successfully...\r\n"));
}

// The point after the blank line is not read. A header with or without a line end is a valid set
// of no points, so all three loads report success.
TEST_F(PlaneViewTest, LoadEndsAtABlankLineAndTakesAHeaderAlone) {
  EXPECT_EQ(Load(HEADER + "\n1,2:1\n\n3,4:2\n").back(), "repaint plane");
  EXPECT_EQ(TrainingText(), "1,2:1 ");
  Load(HEADER + "\n");
  EXPECT_EQ(view->Points().trainingCount, 0);
  Load(HEADER);
  EXPECT_EQ(logView.LogText(), "training set loaded successfully...\r\n"
                               "training set loaded successfully...\r\n"
                               "training set loaded successfully...\r\n");
}

// A header that differs by as little as a trailing space is refused before the points are touched,
// so 7,7 and 8,8 survive. Once the header is accepted the old points are gone, and a bad line then
// leaves the set empty: the points read before that line are dropped too.
TEST_F(PlaneViewTest, BadFilesAreRefusedWithTheirMessages) {
  struct Case {
    std::string content;
    std::string box;
    std::string pointsAfter;
  };
  const std::string before = "7,7:1 8,8:2 ";
  const Case cases[] = {
      {HEADER + " \n1,1:1", "wrong training set file format", before},
      {"[ZORET" + HEADER.substr(6) + "\n1,1:1", "wrong training set file format", before},
      {"", "wrong training set file format", before},
      {HEADER + "\n1,1:1\n2,2:2\n33:1\n", "wrong training set file format - no coord", ""},
      {HEADER + "\n1,1:1\n5,5", "wrong training set file format - no type", ""},
  };
  for (const Case& c : cases) {
    view->OnClear();
    AddPoints({{1, 7, 7}, {2, 8, 8}});
    EXPECT_EQ(Load(c.content), (Calls{"open dialog", "error box: " + c.box, "repaint plane"}))
        << c.content;
    EXPECT_EQ(TrainingText(), c.pointsAfter) << c.content;
  }
  EXPECT_EQ(logView.LogText(), "");
}

// The first load and the save find no queued answer, which stands for a cancelled dialog. The file
// that does not exist ends the same way, with neither an error box nor a repaint.
TEST_F(PlaneViewTest, CancelledOrMissingFilesChangeNothing) {
  AddPoints({{1, 7, 7}});
  view->OnLoadTrainingSet();
  surface.fileAnswers.push_back(folder.File("missing.txt"));
  view->OnLoadTrainingSet();
  view->OnSaveTrainingSet();
  EXPECT_EQ(surface.Take(), (Calls{"open dialog", "open dialog", "save dialog"}));
  EXPECT_EQ(TrainingText(), "7,7:1 ");
}

// Each of the two points too many brings its own error box, and the load still ends as a success.
// The x values stay below 70, so no request to grow the window gets into the expected calls.
TEST_F(PlaneViewTest, AFileBeyondTheCapacityKeepsTheFirstPoints) {
  std::string content = HEADER;
  for (int i = 0; i < POINT_CAPACITY + 2; ++i) content += "\n" + std::to_string(i % 70) + ",1:1";
  const Calls calls = Load(content);
  const std::string full = "error box: no more place for new points in points array";
  EXPECT_EQ(calls, (Calls{"open dialog", full, full, "title: set.txt", "log shown",
                          "repaint plane"}));
  EXPECT_EQ(view->Points().trainingCount, POINT_CAPACITY);
}

// The growth comes after the load has reported and repainted, so it is the last thing in the list.
// 700 and 300 plus 20 give 720 x 320; the point at -4,-4 asks for nothing, as growth is only to
// the right and downwards.
TEST_F(PlaneViewTest, LoadedPointsBeyondThePlaneGrowTheWindowAfterwards) {
  const Calls calls = Load(HEADER + "\n700,300:1\n-4,-4:2");
  EXPECT_EQ(calls, (Calls{"open dialog", "title: set.txt", "log shown", "repaint plane",
                          "grow to 720x320", "repaint window"}));
  EXPECT_EQ(view->Grid().Width(), 720);
  EXPECT_EQ(view->Grid().Height(), 320);
}

// The expected text is taken after the split, since only the training points are written: four of
// the five come back, in the slot order they had.
TEST_F(PlaneViewTest, SavedSetsLoadBackInTheSameOrder) {
  AddPoints({{1, 12, 5}, {2, 40, 30}, {1, 3, 3}, {2, 9, 9}, {1, 50, 2}});
  view->OnMakeTestPoints();  // holds out one point, which is not saved
  const std::string kept = TrainingText();
  const std::string path = folder.File("out.txt");
  surface.Take();
  surface.fileAnswers.push_back(path);
  view->OnSaveTrainingSet();
  EXPECT_EQ(surface.Take(), (Calls{"save dialog", "title: out.txt", "log shown"}));
  EXPECT_EQ(logView.LogText(), "training set saved successfully...\r\n");

  view->OnClear();
  surface.fileAnswers.push_back(path);
  view->OnLoadTrainingSet();
  EXPECT_EQ(TrainingText(), kept);
  EXPECT_EQ(view->Points().trainingCount, 4);
}

// With no points the command fails before it opens a dialog. With a point the dialog comes first,
// and the missing folder shows up only when the file is written. Neither failure adds to the log.
TEST_F(PlaneViewTest, SavingNothingOrNowhereIsRefused) {
  view->OnSaveTrainingSet();
  EXPECT_EQ(surface.Take(), Calls{"error box: no points to add"});
  AddPoints({{1, 1, 1}});
  surface.fileAnswers.push_back(folder.File("missing/out.txt"));
  view->OnSaveTrainingSet();
  EXPECT_EQ(surface.Take(),
            (Calls{"save dialog", "error box: training set could not be saved"}));
  EXPECT_EQ(logView.LogText(), "");
}

// Runs write to data/log.txt relative to the working folder, so these tests work inside the
// temporary folder and create data there. The base class's folder is built before inFolder, which
// needs its path.
class PlaneRunTest : public PlaneViewTest {
 protected:
  PlaneRunTest() : inFolder(folder.Path()) { std::filesystem::create_directory("data"); }
  WorkingFolder inFolder;
};

// The stamp is the frozen clock's time with the milliseconds padded to three digits, 42 as 042.
// The entry has no line end of its own; the tests add the one the log view shows.
const char* const NN_ENTRY =
    "2005/03/14 09:05:07.042 1-nearest neighbour algorithm started\r\n"
    "2005/03/14 09:05:07.042 1-nearest neighbour algorithm --> finished --> training error = "
    "0 test error = 0";

// The file and the view differ in their line ends: the file has an extra \r within the entry and
// nothing after it, which is why the bytes of two runs are simply the same entry twice.
TEST_F(PlaneRunTest, ARunAppendsItsEntryAndShowsItOnTop) {
  AddPoints({{1, 10, 10}, {2, 60, 60}});
  view->OnRunNearestNeighbour();
  EXPECT_EQ(surface.Take(), (Calls{"log shown", "repaint plane"}));
  EXPECT_EQ(logView.LogText(), std::string(NN_ENTRY) + "\r\n");
  view->OnRunNearestNeighbour();
  // The second entry starts on the first one's last line.
  const std::string entryBytes =
      "2005/03/14 09:05:07.042 1-nearest neighbour algorithm started\r\r\n"
      "2005/03/14 09:05:07.042 1-nearest neighbour algorithm --> finished --> training error = "
      "0 test error = 0";
  EXPECT_EQ(ReadFileBytes("data/log.txt"), entryBytes + entryBytes);
}

// The folder can be removed because it is still empty. With no points at all the run still
// completes, and both errors are 0.
TEST_F(PlaneRunTest, WithoutTheDataFolderTheEntryIsOnlyShown) {
  std::filesystem::remove("data");
  view->OnRunNearestNeighbour();
  EXPECT_EQ(logView.LogText(), std::string(NN_ENTRY) + "\r\n");
  EXPECT_FALSE(FileExists("data/log.txt"));
}

// One of the five training points ends up in a region of the other class, which gives 1 / 5 = 0.2.
// There are no test points, and their error is reported as 0.
TEST_F(PlaneRunTest, TreeRunReportsBothErrors) {
  AddPoints({{1, 10, 10}, {2, 80, 10}, {2, 90, 10}, {1, 20, 70}, {2, 30, 70}});
  view->OnRunTree();
  EXPECT_EQ(logView.LogText(),
            "2005/03/14 09:05:07.042 Real classification algorithm started...\r\n"
            "\tMIN_RECT=5 TREE_CLASSIFICATION_STEP=75\r\n"
            "2005/03/14 09:05:07.042 Real classification tree algorithm --> finished --> "
            "training error = 0.2 test error = 0\r\n");
}

// Without points the first base classifier has no error, so boosting stops at step 0. The notice
// stands below the entry although newer entries go on top. The report takes its name from the
// clock down to the second, and its list of weights is empty, so the file ends at the heading.
TEST_F(PlaneRunTest, AnEarlyBoostingStopShowsBelowItsEntry) {
  view->OnRunBoosting();
  EXPECT_EQ(logView.LogText(),
            "2005/03/14 09:05:07.042 Vorlix algorithm started...\r\n"
            "\tMAX_ITERATIONS=400 MIN_RECT=5 TREE_CLASSIFICATION_STEP=75\r\n"
            "2005/03/14 09:05:07.042 Vorlix algorithm --> finihed --> training error = 0 test "
            "error = 0\r\n"
            "-=iterations stopped at 0 step, because base classifiers error was 0=-\r\n");
  const std::string report = ReadFileBytes("data/logVorlix_2005_03_14_09_05_07.txt");
  EXPECT_TRUE(report.starts_with("New report start\r\n"));
  EXPECT_TRUE(report.ends_with("error =  0\r\nWeight for every training set point:\r\n"));
}

// 95 + 20 = 115 is the plane's new width. The run has to come after the resize, because a resize
// empties the grid and would wipe out cells painted before it.
TEST_F(PlaneRunTest, ARunThatGrowsTheWindowClassifiesTheNewPlane) {
  AddPoints({{2, 95, 10}});
  view->OnRunNearestNeighbour();
  EXPECT_EQ(view->Grid().Width(), 115);
  EXPECT_TRUE(GridIsAll(2));
}

// The nearest-neighbour run first gives the plane and log.txt something to lose. The points reach
// at most 80,60, so no run resizes the plane, and the cells can be compared as they are. The
// stopped run must put those cells back, leave the log file byte for byte as it was and create no
// report.
TEST_F(PlaneViewTest, AStoppedBoostingRunKeepsTheLastCompleteRunAndWritesNothing) {
  const std::string dir = folder.File("work");
  std::filesystem::create_directories(dir + "/data");
  const WorkingFolder working(dir);
  AddPoints({{1, 10, 10}, {2, 80, 60}, {1, 20, 50}, {2, 70, 15}, {1, 40, 40}, {2, 60, 30}});
  view->OnRunNearestNeighbour();
  const std::vector<uint8_t> nearest = view->Grid().Cells();
  const std::string runLog = ReadFileBytes(dir + "/data/log.txt");
  ASSERT_FALSE(runLog.empty());
  // Stopped at its second tree's repaint.
  surface.stopAfterRepaints = 2;
  view->OnRunBoosting();
  EXPECT_EQ(surface.runsStarted, 2);
  EXPECT_EQ(surface.runsFinished, 2);
  EXPECT_EQ(view->Grid().Cells(), nearest);
  EXPECT_EQ(logView.LogText().rfind("run stopped before it finished", 0), 0u);
  EXPECT_EQ(ReadFileBytes(dir + "/data/log.txt"), runLog);
  for (const auto& entry : std::filesystem::directory_iterator(dir + "/data")) {
    EXPECT_EQ(entry.path().filename().string().rfind("logVorlix_", 0), std::string::npos);
  }
  // Not stopped, the next run is whole.
  surface.stopAfterRepaints = 0;
  view->OnRunBoosting();
  EXPECT_NE(ReadFileBytes(dir + "/data/log.txt"), runLog);
  EXPECT_NE(logView.LogText().find("Vorlix algorithm --> finihed"), std::string::npos);
}

// The classes alternate from point to point and swap their order every five, so boosting needs
// more than one step. Some points lie close to the right edge: i = 11 gives x = 3 + 583 % 295 =
// 291, beyond 280, so the first command widens the plane before anything is painted.
TEST_F(PlaneRunTest, TheVoteAfterEachIterationHoldsTheCurvesErrors) {
  view->OnSize(300, 160);
  ClassGrid vote;
  EXPECT_FALSE(view->VoteAfter(0, vote));
  for (int i = 0; i < 60; ++i) {
    view->AddPoint(static_cast<uint8_t>(1 + (i * 7 + i / 5) % 2), 3 + (i * 53) % 295,
                   2 + (i * 31) % 155, false);
  }
  view->OnMakeTestPoints();
  view->OnRunBoosting();
  const BoostingCurve* curve = view->Curve();
  ASSERT_NE(curve, nullptr);
  const int stop = curve->StopIteration();
  ASSERT_GT(stop, 1);
  // The curve has an entry for iteration 0 and for the stopping iteration too, hence <=. The
  // errors are compared exactly, since both come from counting the same points on the same cells.
  // After the loop, vote holds the last iteration, which the next check relies on.
  for (int t = 0; t <= stop; ++t) {
    ASSERT_TRUE(view->VoteAfter(t, vote)) << t;
    EXPECT_EQ(RegionError(view->Points(), vote), curve->Points()[t].trainingError) << t;
    EXPECT_EQ(TestError(view->Points(), vote), curve->Points()[t].testError) << t;
  }
  // The last iteration's vote is what the run painted.
  EXPECT_EQ(vote.Cells(), view->Grid().Cells());
  EXPECT_FALSE(view->VoteAfter(stop + 1, vote));
  EXPECT_FALSE(view->VoteAfter(-1, vote));
  // Once the plane shows another run, or none, there is nothing to scrub.
  view->OnRunNearestNeighbour();
  EXPECT_FALSE(view->VoteAfter(0, vote));
  view->OnRunBoosting();
  EXPECT_TRUE(view->VoteAfter(0, vote));
  view->OnSize(300, 150);
  EXPECT_FALSE(view->VoteAfter(0, vote));
}

}  // namespace

// A value set from the window is held to its bounds and used by the row's
// next run; the table the workbench was made from keeps its values.
TEST_F(PlaneRunTest, AParameterSetIsHeldToItsBoundsAndUsedByTheNextRun) {
  // This second workbench shares the fixture's surface, so the surface has to point at it while it
  // is used. The pointer goes back to the fixture's workbench at the end, because this one dies
  // with the test.
  PlaneWorkbench workbench(surface, clock, AllPlaneClassifiers());
  surface.view = &workbench;
  workbench.OnSize(100, 80);
  const PlaneClassifierRow* knn = FindClassifier(AllPlaneClassifiers(), "knn");
  ASSERT_NE(knn, nullptr);
  // Runs and parameters are addressed by row number, so the pointer is turned into an index. The
  // same index fits the workbench's copy of the table, which keeps the order of the rows.
  const size_t row = static_cast<size_t>(knn - AllPlaneClassifiers().data());
  const int original = knn->parameters[0].value;
  // Three of class 1 round one of class 2: k=1 keeps the 2's own cell, k=3 does not.
  for (const auto& p : {std::array<int, 3>{1, 40, 30}, {1, 60, 30}, {1, 50, 50}, {2, 50, 36}}) {
    workbench.AddPoint(static_cast<uint8_t>(p[0]), p[1], p[2], false);
  }
  // From 50,36 the squared distances are 0 to the 2 itself, 136 to 40,30 and to 60,30, and 196 to
  // 50,50. With k = 1 the 2 wins; with k = 3 two points of class 1 outvote it.
  const auto ClassAtTheTwo = [&] { return workbench.Grid().At(50, 36); };
  EXPECT_EQ(workbench.LastRunRow(), -1);
  ASSERT_TRUE(workbench.SetParameter(row, 0, 1));
  workbench.OnRunClassifier(row);
  EXPECT_EQ(workbench.LastRunRow(), static_cast<int>(row));
  EXPECT_EQ(ClassAtTheTwo(), 2);
  ASSERT_TRUE(workbench.SetParameter(row, 0, 3));
  workbench.OnRunClassifier(row);
  EXPECT_EQ(ClassAtTheTwo(), 1);

  // A reference into the workbench's own table, so it shows the value after each SetParameter.
  // Values out of range are accepted and moved to the nearer bound; false is kept for a row or
  // parameter that does not exist.
  const PlaneParameter& k = workbench.Classifiers()[row].parameters[0];
  for (const auto& [set, kept] : {std::pair{0, k.least}, {-5, k.least}, {k.most + 9, k.most}}) {
    ASSERT_TRUE(workbench.SetParameter(row, 0, set));
    EXPECT_EQ(k.value, kept) << set;
  }
  EXPECT_EQ(AllPlaneClassifiers()[row].parameters[0].value, original);
  EXPECT_FALSE(workbench.SetParameter(row, 1, 3));
  EXPECT_FALSE(workbench.SetParameter(0, 0, 3));
  EXPECT_FALSE(workbench.SetParameter(workbench.Classifiers().size(), 0, 3));
  surface.view = view.get();
}
