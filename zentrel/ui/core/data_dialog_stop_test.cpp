// SPDX-License-Identifier: BSD-3-Clause
// Commands the user stops: the run ends at its next step, and nothing of it
// is kept or reported but the stop itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/test_support/test_files.h"
#include "zentrel/classifiers/nearest_neighbour.h"
#include "zentrel/classifiers/report_texts.h"
#include "zentrel/data/record_table.h"
#include "zentrel/tests/recording_surface.h"
#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/core/load_data.h"

namespace {

// The sample survey, its 3,000 records `copies` times over, read as the
// program reads them.
class SampleSurvey {
 public:
  SampleSurvey(const std::string& dir, int copies) : working(dir) {
    const std::string sample = SAMPLE_SURVEY_DIR;
    WriteFileBytes(dir + "/data/info.txt", ReadFileBytes(sample + "/info.txt"));
    const std::string lines = ReadFileBytes(sample + "/data.txt");
    std::string data;
    for (int i = 0; i < copies; ++i) data += lines;
    WriteFileBytes(dir + "/data/data.txt", data);
    RecordingSurface surface;
    count = LoadData(*table, surface).recordCount;
  }

  WorkingFolder working;
  std::unique_ptr<RecordTable> table = std::make_unique<RecordTable>();
  int count = 0;
};

class DialogStopTest : public ::testing::Test {
 protected:
  DialogStopTest() : dir(MakeTempDir("dialog_stop")), survey(dir, 1) {}

  void Open() {
    dialog = std::make_unique<CDataDlg>(surface, clock);
    dialog->LendRecords(survey.table->slots, survey.count);
    ASSERT_TRUE(dialog->OnInitDialog());
  }

  std::string dir;
  SampleSurvey survey;
  FrozenClock clock{LocalTime{2024, 1, 2, 3, 4, 5, 678}};
  RecordingSurface surface;
  std::unique_ptr<CDataDlg> dialog;
};

TEST_F(DialogStopTest, AStoppedErrorRunReportsTheStopAndNothingElse) {
  Open();
  for (int kind = 0; kind < 3; ++kind) {
    dialog->OnChooseClassifier(kind);
    const std::string before = dialog->OutputText();
    surface.steps = 0;
    surface.stopAfterSteps = 100;
    dialog->OnCalculateTrainingError();
    EXPECT_EQ(dialog->OutputText(), RunStoppedReport() + before) << kind;
    // The run went no further than the step that asked it to stop.
    EXPECT_EQ(surface.steps, 100) << kind;
    EXPECT_TRUE(surface.CallsStartingWith("box").empty()) << kind;
  }
  // The tree and boosting, each trained whole at the run's first record
  // before the stop, are kept.
  EXPECT_TRUE(dialog->Classifier(1).Ready());
  EXPECT_TRUE(dialog->Classifier(2).Ready());
}

TEST_F(DialogStopTest, BoostingStoppedInItsTrainingTrainsAfreshAtItsNextUse) {
  Open();
  dialog->OnChooseClassifier(2);
  // Training steps the bar once an iteration: the third stops it.
  surface.stopAfterSteps = 3;
  dialog->OnClassify();
  EXPECT_EQ(dialog->OutputText(), RunStoppedReport());
  EXPECT_FALSE(dialog->Classifier(2).Ready());
  surface.stopAfterSteps = 0;
  dialog->OnClassify();
  ASSERT_TRUE(dialog->Classifier(2).Ready());

  // The same as a dialog that was never stopped.
  RecordingSurface freshSurface;
  CDataDlg fresh(freshSurface, clock);
  fresh.LendRecords(survey.table->slots, survey.count);
  ASSERT_TRUE(fresh.OnInitDialog());
  fresh.OnChooseClassifier(2);
  fresh.OnClassify();
  EXPECT_EQ(dialog->OutputText(), fresh.OutputText() + RunStoppedReport());
}

// The search of a one-neighbour error run tells how far it has come and
// stops when asked, from every thread.
TEST(NearestSearchProgressTest, ReportsFromTheCallingThreadAndStops) {
  class Asker final : public ProgressBar {
   public:
    void SetStep(int) override {}
    void SetRange(int, int) override {}
    void SetPos(int) override {}
    void Step() override {}
    void ShowSearchProgress(int done, int total) override {
      ++reports;
      lastDone = done;
      lastTotal = total;
    }
    bool StopRequested() override { return stop; }
    int reports = 0;
    int lastDone = -1;
    int lastTotal = -1;
    bool stop = false;
  };
  const SampleSurvey survey(MakeTempDir("search_progress"), 20);
  SurveyRecord* records = survey.table->slots;
  const int count = survey.count;
  for (int i = 0; i < count; i += 2) records[i].enabled = 0;
  const NearestNeighbourIndex index(records, count);
  Asker asker;
  // Asked to stop from the start, the search gives up at its first report,
  // which comes with its first record (by then the other threads may have
  // searched any number of records, all of them included).
  asker.stop = true;
  FindNearestOfEach(index, records, count, 0, &asker);
  EXPECT_EQ(asker.reports, 1);
  EXPECT_EQ(asker.lastTotal, count);
  EXPECT_LE(asker.lastDone, count);
  // Not asked to stop, it answers as it does without a bar.
  Asker quiet;
  EXPECT_EQ(FindNearestOfEach(index, records, count, 0, &quiet),
            FindNearestOfEach(index, records, count, 0));
}

}  // namespace
