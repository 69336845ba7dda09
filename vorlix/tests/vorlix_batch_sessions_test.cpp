// SPDX-License-Identifier: BSD-3-Clause
// Whole vorlix-batch sessions against what the literal classifiers make of
// them: the log pane on standard output, "data/log.txt", the boosting report
// and the class grid after every run, byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "shared/c_format.h"
#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"
#include "shared/text_file.h"
#include "vorlix/classifiers/run_log.h"
#include "vorlix/points/point_store_reference.h"
#include "vorlix/points/training_set_file.h"

namespace {

// Plays each session twice and compares the results: LiteralSession computes the expected pane,
// log, report and grids in this process, and vorlix-batch produces the real ones.
// ExpectLiteralSession loads a set, builds the command line while stepping the literal side
// through the same actions, then runs the program once with all of them. CLOCK, STAMP, REPORT and
// the LocalTime in LiteralSession spell the same moment and must be changed together.
const char* const CLOCK = "2005-03-14 09:05:07.042";
const char* const STAMP = "2005/03/14 09:05:07.042";
const char* const REPORT = "data/logVorlix_2005_03_14_09_05_07.txt";

// What the program shows and writes for a session of runs on a plane that
// needs no growing, worked out with the literal classifiers.
class LiteralSession {
 public:
  // Works on its own copy of the points, since splitting off test points changes the store. The
  // load message goes into the pane first and so ends up as its last line.
  LiteralSession(const PointStore& loaded, int width, int height)
      : points(std::make_unique<PointStore>(loaded)), clock(LocalTime{2005, 3, 14, 9, 5, 7, 42}),
        picker(clock) {
    grid.Resize(width, height);
    pane = "training set loaded successfully...\r\n";
  }

  // One picker serves all splits of a session, so its state carries over from one to the next. The
  // calls must therefore match the program's "test" commands in number and order.
  void MakeTestPoints() {
    reference::ReturnTestPoints(*points);
    reference::MakeTestPoints(*points, TEST_PERCENT, picker);
  }

  // Adds one run to the expected results. The pane grows at the top and the run log at the end:
  // after a load and a run with a stop line, the pane reads finished text, stop line, load
  // message.
  void Run(const PlaneClassifierRow& row) {
    const std::string started = RunStartedText(row, STAMP);
    grid.Clear();
    const auto classifier = row.makeLiteral();
    classifier->Fill(*points, grid, [] {});
    const RunReport runReport = classifier->Report();
    const std::string& stopLine = runReport.logMessage;
    // Text bound for a file goes through ToTextModeBytes, while the pane keeps its "\r\n" as it
    // is.
    report += ToTextModeBytes(runReport.reportText);
    if (!stopLine.empty()) pane = stopLine + "\r\n" + pane;
    const std::string finished = RunFinishedText(row, started, STAMP, RegionError(*points, grid),
                                                 TestError(*points, grid));
    pane = finished + "\r\n" + pane;
    runLog += ToTextModeBytes(finished);
    const auto& cells = grid.Cells();
    // A binary PGM: for a 584x243 grid the header is "P5\n584 243\n255\n", and the cells follow as
    // raw bytes.
    grids.push_back(CFormat("P5\n%d %d\n255\n", grid.Width(), grid.Height()) +
                    std::string(cells.begin(), cells.end()));
  }

  std::string pane;
  std::string runLog;
  std::string report;
  std::vector<std::string> grids;

 private:
  std::unique_ptr<PointStore> points;
  // Must stay declared before picker, which is built from it: members are initialized in order of
  // declaration.
  FrozenClock clock;
  CRandomPicker picker;
  ClassGrid grid;
};

class VorlixBatchSessionTest : public ::testing::Test {
 protected:
  VorlixBatchSessionTest() { std::filesystem::create_directory(folder.File("data")); }

  // Runs nn, tree and boost on the set, with the test split before each run
  // when asked, writing the grid after each, and compares everything.
  void ExpectLiteralSession(const std::string& setPath, int width, int height, bool split) {
    auto loaded = std::make_unique<PointStore>();
    loaded->ClearPoints();
    TrainingSetReader reader;
    ASSERT_TRUE(reader.Open(setPath) && reader.ReadHeader()) << setPath;
    PlanePoint point;
    // Loading ends at the first result that is not a point, be it the end of the file or a line
    // that does not parse.
    while (reader.ReadPoint(&point) == PointLineResult::Point) {
      loaded->AddPoint(point.type, point.x, point.y);
    }
    LiteralSession literal(*loaded, width, height);

    // Each session starts with an empty run log.
    std::filesystem::remove_all(folder.File("data"));
    // The fixed clock gives every session the same report name, so clearing the folder also keeps
    // an earlier session's report from being taken for this one's.
    std::filesystem::create_directory(folder.File("data"));
    std::vector<std::string> args = {
        "--size", std::to_string(width) + "x" + std::to_string(height), "--clock", CLOCK, "load",
        setPath};
    const PlaneClassifierTable& classifiers = StandardClassifiers();
    // Each command is added to args in the same step that performs its literal counterpart, which
    // keeps both sides in the same order.
    for (size_t i = 0; i < classifiers.size(); ++i) {
      if (split) {
        args.push_back("test");
        literal.MakeTestPoints();
      }
      args.insert(args.end(),
                  {classifiers[i].batchWord, "grid", "grid" + std::to_string(i) + ".pgm"});
      literal.Run(classifiers[i]);
    }
    // RunTool takes the words as separate arguments, so CLOCK needs no quotes despite its space.
    const ShellRun run = RunTool(folder.Path(), VORLIX_BATCH_PATH, args);
    const std::string where = setPath + " on " + std::to_string(width) + "x" +
                              std::to_string(height) + (split ? " with test points" : "");
    ASSERT_EQ(run.status, 0) << where;
    EXPECT_EQ(run.err, "") << where;
    EXPECT_EQ(run.out, literal.pane) << where;
    EXPECT_EQ(ReadFileBytes(folder.File("data/log.txt")), literal.runLog) << where;
    EXPECT_EQ(ReadFileBytes(folder.File(REPORT)), literal.report) << where;
    for (size_t i = 0; i < classifiers.size(); ++i) {
      EXPECT_TRUE(ReadFileBytes(folder.File("grid" + std::to_string(i) + ".pgm")) ==
                  literal.grids[i])
          << "grid after " << classifiers[i].batchWord << ", " << where;
    }
  }

  TempFolder folder;
};

TEST_F(VorlixBatchSessionTest, SampleSessionsPrintWhatTheLiteralClassifiersMake) {
  for (const char* name : {"half_moons.vxt", "checkerboard.vxt", "rings.vxt"}) {
    // Only the checkerboard set, by its first letter, is run with test points.
    ExpectLiteralSession(std::string(VORLIX_SAMPLES_DIR) + "/" + name, 584, 243, name[0] == 'c');
  }
}

TEST_F(VorlixBatchSessionTest, GeneratedSessionsPrintWhatTheLiteralClassifiersMake) {
  // Duplicates, points off the plane and far away, odd types, an empty set.
  std::mt19937 rng(14);
  for (int round = 0; round < 6; ++round) {
    const int width = 120 + static_cast<int>(rng() % 200);
    const int height = 90 + static_cast<int>(rng() % 120);
    std::string text = std::string(TRAINING_SET_HEADER);
    // Round 0 writes a header without points; the others draw 20 to 79.
    const int count = round == 0 ? 0 : 20 + static_cast<int>(rng() % 60);
    for (int i = 0; i < count; ++i) {
      int x = static_cast<int>(rng() % static_cast<unsigned>(width - 20));
      int y = static_cast<int>(rng() % static_cast<unsigned>(height - 20));
      unsigned type = 1 + rng() % 2;
      // The extra - 1 takes even x = 0 off the plane, to -1.
      if (rng() % 8 == 0) x = -x - 1;
      if (rng() % 10 == 0) y = -2000000000;
      if (rng() % 12 == 0) type = rng() % 4;
      // Gives many points one shared column, which is on the plane because the width is at least
      // 120. It comes after the sign change and overrides it.
      if (rng() % 6 == 0) x = 75;
      text += "\r\n" + std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(type);
      // Repeats the spot as class 2, so a class 1 point gets a rival at the same place.
      if (rng() % 7 == 0) text += "\r\n" + std::to_string(x) + "," + std::to_string(y) + ":2";
    }
    // Kept outside the data folder, which ExpectLiteralSession deletes before the program reads
    // the set.
    const std::string path = folder.File("set" + std::to_string(round) + ".txt");
    WriteFileBytes(path, text);
    ExpectLiteralSession(path, width, height, round % 2 == 1);
  }
}

}  // namespace
