// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/core/data_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "zentrel/tests/recording_surface.h"
#include "shared/test_support/test_files.h"

namespace {

using Texts = std::vector<std::string>;

// Drives the dialog through a recording surface and checks the exact calls, texts and enabled
// flags that each command leaves. Open writes this codebook to the working directory, lends the
// fixture's records and initialises the dialog, then clears the recorded calls so that a test sees
// only those of its own commands. The dialog works on the fixture's vector itself, so tests read
// and set the flags there directly. The codebook has three questions, and only the third uses
// answer code 0.
const char kCodebook[] =
    "Q1 INCOME\n1. Low\n2. High\n"
    "Q2 SEX\n1. Male\n2. Female\n"
    "Q3 KIDS\n0. None\n1. One\n";

const std::string kSeparator = "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^\r\n";

// A record of class `cls` with the given answers to questions 1.., NA elsewhere.
SurveyRecord Record(int cls, std::initializer_list<int> answers) {
  // Zeroing also clears the enabled byte, so a record counts as held out until OnInitDialog
  // enables it.
  SurveyRecord record{};
  record.code[0] = static_cast<uint8_t>(cls);
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) record.code[j] = NA_CODE;
  int j = 1;
  // Answers fill the codes from 1 up: Record(2, {2, 1}) has class 2, code[1] = 2, code[2] = 1 and
  // NA after that. There must be fewer answers than ATTRIBUTE_COUNT.
  for (int answer : answers) record.code[j++] = static_cast<uint8_t>(answer);
  return record;
}

// A dialog over its own records, working in a directory with the codebook.
class DataDialogTest : public ::testing::Test {
 protected:
  // The directory must be declared before the working folder that is built from it. The clock
  // stands still, so the random picker reads the same time in every run.
  DataDialogTest()
      : dir(MakeTempDir("dialog")), workingDir(dir), clock(LocalTime{2024, 1, 2, 3, 4, 5, 678}) {}

  void Open(std::vector<SurveyRecord> table, const std::string& codebook = kCodebook) {
    WriteFileBytes(dir + "/data/info.txt", codebook);
    records = std::move(table);
    dialog = std::make_unique<CDataDlg>(surface, clock);
    // The dialog keeps this pointer, so the vector must not be resized while the dialog is in use.
    dialog->LendRecords(records.data(), static_cast<int>(records.size()));
    ASSERT_TRUE(dialog->OnInitDialog());
    surface.calls.clear();
  }

  // Grows the tree and trains boosting, then chooses the one-neighbour
  // classifier again.
  void MakeModelsReady() {
    dialog->OnChooseClassifier(1);
    dialog->OnClassify();
    // Classify resets only models that are not ready, so the tree grown just before survives the
    // boosting run.
    dialog->OnChooseClassifier(2);
    dialog->OnClassify();
    dialog->OnChooseClassifier(0);
    ASSERT_TRUE(dialog->Classifier(1).Ready());
    ASSERT_TRUE(dialog->Classifier(2).Ready());
    surface.calls.clear();
  }

  int EnabledCount() const {
    int n = 0;
    // The flag is 0 or 1, so the sum is the number of training records.
    for (const SurveyRecord& r : records) n += r.enabled;
    return n;
  }

  std::string dir;
  WorkingFolder workingDir;
  FrozenClock clock;
  RecordingSurface surface;
  std::vector<SurveyRecord> records;
  // Declared last and so destroyed first, while the surface, the clock and the records it borrows
  // still exist.
  std::unique_ptr<CDataDlg> dialog;
};

TEST_F(DataDialogTest, InitialisationShowsMembersEnablesRecordsThenShowsTheLists) {
  WriteFileBytes(dir + "/data/info.txt", kCodebook);
  records = {Record(1, {1, 0}), Record(2, {2, 1})};
  CDataDlg dlg(surface, clock);
  dlg.LendRecords(records.data(), 2);
  ASSERT_TRUE(dlg.OnInitDialog());
  // The members line gives the default percent and the empty counter; the checks line has one
  // digit per record.
  EXPECT_EQ(surface.calls,
            (Texts{"members 50 ''", "checks 11", "questions", "records 2"}));
  EXPECT_EQ(EnabledCount(), 2);
  EXPECT_EQ(surface.questionTexts[1], "SEX");
  // The codebook stops at the third question, index 2, so this text stays empty.
  EXPECT_EQ(surface.questionTexts[3], "");
  // The answers of this question start at 1, so a placeholder fills slot 0 and each answer's index
  // equals its code.
  EXPECT_EQ(dlg.Answers()[0], (Texts{"zeroNotUsed", "1. Low", "2. High"}));
}

TEST_F(DataDialogTest, CodebookFormatErrorShowsItsBoxAndFails) {
  // The second question has a number but no space and text after it, which makes the codebook
  // unreadable.
  WriteFileBytes(dir + "/data/info.txt", "Q1 INCOME\n1. Low\nQ2\n1. a\n");
  records = {Record(1, {1})};
  CDataDlg dlg(surface, clock);
  dlg.LendRecords(records.data(), 1);
  EXPECT_FALSE(dlg.OnInitDialog());
  EXPECT_EQ(surface.calls.back(), "box error: error info file format (no space found in question)");
  EXPECT_TRUE(surface.CallsStartingWith("questions").empty());
}

TEST_F(DataDialogTest, RecordCellsShowLabelsNaAndBareCodes) {
  // The second record is NA in its class and first answer, then has code 7 where only 0 and 1
  // exist, and code 4 for a question the codebook lacks. Column 14 must lie past the last
  // attribute, since an unanswered one would read "NA".
  Open({Record(1, {2, 0}), Record(NA_CODE, {NA_CODE, 7, 4})});
  const struct {
    int row, column;
    std::string text;
  } cases[] = {
      {0, 0, "1. Low"}, {0, 1, "2. Female"}, {0, 2, "0. None"}, {1, 0, "NA"}, {1, 1, "NA"},
      // No such answer, and no answer list at all.
      {1, 2, "7"},      {1, 3, "4"},         {2, 0, ""},        {0, 14, ""},  {-1, 0, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dialog->RecordCellText(c.row, c.column), c.text) << c.row << "," << c.column;
  }
}

TEST_F(DataDialogTest, ChoicesComeOnlyForTheQueryGridsAnswerColumn) {
  Open({});
  EXPECT_EQ(dialog->OnGetChoices(1, true, 1), (Texts{"NA", "1. Male", "2. Female"}));
  EXPECT_EQ(dialog->OnGetChoices(1, true, 2), (Texts{"NA", "0. None", "1. One"}));
  // Row 5 is a question without answers, while -1 and 14 are no rows at all; all three offer just
  // "NA".
  EXPECT_EQ(dialog->OnGetChoices(1, true, 5), (Texts{"NA"}));
  EXPECT_EQ(dialog->OnGetChoices(1, true, -1), (Texts{"NA"}));
  EXPECT_EQ(dialog->OnGetChoices(1, true, 14), (Texts{"NA"}));
  EXPECT_TRUE(dialog->OnGetChoices(0, true, 1).empty());
  EXPECT_TRUE(dialog->OnGetChoices(1, false, 1).empty());
}

TEST_F(DataDialogTest, MakeTestDataHoldsOutFromAllRecordsEachTime) {
  Open(std::vector<SurveyRecord>(10, Record(1, {1})));
  // Both models must be ready beforehand, or the checks that the split forgets them would prove
  // nothing.
  MakeModelsReady();
  const std::string earlier = dialog->OutputText();
  dialog->OnMakeTestData();
  EXPECT_FALSE(dialog->Classifier(1).Ready());
  EXPECT_FALSE(dialog->Classifier(2).Ready());
  // At 50 percent 4 of the 10 records are held out, not 5.
  EXPECT_EQ(EnabledCount(), 6);
  // Every box ticked, then the held-out ones cleared, each time all at once.
  const Texts checks = surface.CallsStartingWith("checks");
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(checks[0], "checks 1111111111");
  EXPECT_EQ(std::count(checks[1].begin(), checks[1].end(), '0'), 4);
  const std::string report =
      "Data disabled for test:\r\n\t4 records\r\n\t50 percent\r\n"
      "Data enabled for training:\r\n\t6 records\r\n\t50 percent\r\n" + kSeparator;
  EXPECT_EQ(dialog->OutputText(), report + earlier);
  EXPECT_EQ(surface.shownOutput, report + earlier);

  surface.percentField = "100";
  dialog->OnMakeTestData();
  // Even 100 percent leaves one training record. Holding out 9 also shows that the pick began
  // again from all ten, not from the 6 left by the first split.
  EXPECT_EQ(EnabledCount(), 1);
  // A search that may match only at position 0 tests how the text starts. The training percent is
  // 100 minus the field, not the share of records: one record is left, yet it says 0.
  EXPECT_EQ(dialog->OutputText().rfind("Data disabled for test:\r\n\t9 records\r\n\t100 percent\r\n"
                                     "Data enabled for training:\r\n\t1 records\r\n\t0 percent\r\n",
                                     0),
            0u);
  const std::string older = report + earlier;
  EXPECT_EQ(dialog->OutputText().substr(dialog->OutputText().size() - older.size()), older);
}

TEST_F(DataDialogTest, BadPercentStopsWithEveryRecordEnabledAndNoReport) {
  Open(std::vector<SurveyRecord>(4, Record(1, {1})));
  // A valid split runs first, because the bad command must enable every record again whatever an
  // earlier one held out.
  dialog->OnMakeTestData();
  MakeModelsReady();
  const std::string before = dialog->OutputText();
  surface.percentField = "101";
  surface.calls.clear();
  dialog->OnMakeTestData();
  EXPECT_EQ(surface.calls.back(), "box error: Please enter an integer between 0 and 100.");
  EXPECT_EQ(EnabledCount(), 4);
  // The models are forgotten before the field is parsed, so even a refused percent costs them.
  EXPECT_FALSE(dialog->Classifier(1).Ready());
  EXPECT_EQ(dialog->TestPercent(), 50);
  EXPECT_EQ(dialog->OutputText(), before);
}

TEST_F(DataDialogTest, NoRecordsSplitsNothing) {
  Open({});
  dialog->OnMakeTestData();
  EXPECT_EQ(dialog->OutputText(),
            "Data disabled for test:\r\n\t0 records\r\n\t50 percent\r\n"
            "Data enabled for training:\r\n\t0 records\r\n\t50 percent\r\n" + kSeparator);
}

TEST_F(DataDialogTest, OneNeighbourClassifyReadsTheQueryAndMarksTheNeighbour) {
  Open({Record(1, {1, 0}), Record(2, {2, 1}), Record(1, {1, NA_CODE}), Record(2, {1, 5})});
  // The query becomes codes 1 and 0 with NA elsewhere, which is exactly the first record, so row 0
  // is marked and its class 1 predicted.
  surface.queryAnswers[1] = "1. Male";
  surface.queryAnswers[2] = "0. None";
  dialog->OnClassify();
  EXPECT_EQ(dialog->QueryRecord().code[1], 1);
  EXPECT_EQ(dialog->QueryRecord().code[2], 0);
  EXPECT_EQ(dialog->QueryRecord().code[3], NA_CODE);
  // The search steps the bar once for each of the 4 records; the mark comes before the refresh
  // that shows the report.
  EXPECT_EQ(surface.calls, (Texts{"step 1", "range 0 4", "pos 0", "step", "step", "step", "step",
                                  "mark 0", "members 50 ''"}));
  EXPECT_EQ(dialog->OutputText(),
            "One nearest neigbour classifier finished\r\n\tPredicted Annual income: 1. Low\r\n"
            "\tTotal Data: 4\r\n" + kSeparator);
}

TEST_F(DataDialogTest, OneNeighbourClassifyWithoutTrainingRecordsReportsNothing) {
  Open({Record(1, {1}), Record(2, {2})});
  // With no training record there is no neighbour, so the outcome has neither a row to mark nor a
  // report to prepend.
  for (SurveyRecord& r : records) r.enabled = 0;
  dialog->OnClassify();
  EXPECT_TRUE(surface.CallsStartingWith("mark").empty());
  EXPECT_TRUE(surface.CallsStartingWith("members").empty());
  EXPECT_EQ(dialog->OutputText(), "");
}

TEST_F(DataDialogTest, TreeIsGrownAndDumpedOnceAndKeptAcrossClassifierSwitches) {
  Open({Record(1, {1, 0}), Record(2, {2, 1}), Record(1, {1, 1}), Record(2, {2, 0})});
  dialog->OnChooseClassifier(1);
  dialog->OnClassify();
  ASSERT_TRUE(FileExists(dir + "/log.txt"));
  EXPECT_EQ(surface.CallsStartingWith("range"), Texts{"range 0 400"});
  const std::string first = dialog->OutputText();
  EXPECT_EQ(first.rfind("Classification Tree classifier finished\r\n", 0), 0u);

  // The dump is deleted so that a second growth of the tree would show by bringing it back.
  std::filesystem::remove(dir + "/log.txt");
  dialog->OnChooseClassifier(0);
  dialog->OnClassify();
  dialog->OnChooseClassifier(1);
  dialog->OnClassify();
  EXPECT_FALSE(FileExists(dir + "/log.txt"));
  // The second range belongs to the one-neighbour search over 4 records; growing the tree again
  // would add another 0 to 400.
  EXPECT_EQ(surface.CallsStartingWith("range"), (Texts{"range 0 400", "range 0 4"}));
  EXPECT_EQ(dialog->OutputText().substr(0, first.size()), first);
}

TEST_F(DataDialogTest, BoostingReportsTrainingThroughCounterBarAndBox) {
  // One class throughout: the first tree makes no error, so no tree votes
  // and the vote falls to the largest class code, 2.
  Open({Record(1, {1}), Record(1, {2}), Record(1, {1})});
  dialog->OnChooseClassifier(2);
  dialog->OnClassify();
  // The first three calls come from TrainingStarted, the next two from iteration 0, then the abort
  // box, and the last refresh from the report.
  EXPECT_EQ(surface.calls,
            (Texts{"step 1", "range 0 10", "pos 0", "members 50 '0'", "step",
                   "box info: iteration aborted because error >= 0.88(or==0), c = 0, "
                   "errorsArray[c] = 0",
                   "members 50 '0'"}));
  const std::string report =
      "Vorlix classifier finished\r\n\tPredicted Annual income(res): 2\r\n"
      "\tMax iterations: 10\r\n\tTotal Data: 3\r\n\tMax nodes: 400\r\n"
      "\tTotal Tree Nodes: 2\r\n" + kSeparator;
  EXPECT_EQ(dialog->OutputText(), report);
  EXPECT_TRUE(dialog->Classifier(2).Ready());

  // The vote is kept; the node counter went with the reset of the single
  // tree, which is not ready.
  surface.calls.clear();
  dialog->OnClassify();
  // No step, range or box call appears, so the second Classify did not train again.
  EXPECT_EQ(surface.calls, Texts{"members 50 '0'"});
  std::string again = report;
  // The capital N makes the search find the tree node line and pass over "Max nodes".
  again.replace(again.find("Nodes: 2"), 8, "Nodes: 0");
  EXPECT_EQ(dialog->OutputText(), again + report);
}

TEST_F(DataDialogTest, OneNeighbourTrainingErrorComesFromLaterTiesOnly) {
  // The first two records have the same answers but different classes. The earlier one wins the
  // tie for both, so only the second is wrong, and the third finds itself: 1 of 3 is 33.333
  // percent.
  Open({Record(1, {1}), Record(2, {1}), Record(1, {2})});
  dialog->OnCalculateTrainingError();
  // The prefix matches the one call that sets the step size as well as the step made for each of
  // the 3 records.
  EXPECT_EQ(surface.CallsStartingWith("step").size(), 1u + 3u);
  EXPECT_EQ(dialog->OutputText(),
            "One nearest neigbour classifier training error calculation finished\r\n"
            "\t33.333 percent training error\r\n" + kSeparator);
}

TEST_F(DataDialogTest, TestErrorWithoutTestRecordsIsAHundredPercent) {
  Open({Record(1, {1}), Record(2, {1})});
  dialog->OnCalculateTestError();
  // The box is last but one, because ErrorPercent shows it before ReportError prepends the report
  // and refreshes.
  EXPECT_EQ(surface.calls.end()[-2], "box none: 100 percent error");
  EXPECT_EQ(dialog->OutputText(),
            "One nearest neigbour classifier test error calculation finished\r\n"
            "\t100.000 percent test error\r\n" + kSeparator);
}

TEST_F(DataDialogTest, TreeLeavesWithMarkersAreReportedPerRecord) {
  // No training record: the root's children carry the no-split marker.
  Open({Record(1, {1}), Record(2, {1})});
  for (SurveyRecord& r : records) r.enabled = 0;
  dialog->OnChooseClassifier(1);
  dialog->OnCalculateTestError();
  EXPECT_TRUE(dialog->Classifier(1).Ready());
  // The two marker texts, one per record, are prepended before the report, so they end up below
  // it.
  EXPECT_EQ(dialog->OutputText(),
            "Classification Tree classifier test error calculation finished\r\n"
            "\t100.000 percent test error\r\n" + kSeparator +
                "error: classificationTree[u].res = 66error: classificationTree[u].res = 66");
  // The markers are on show, together, before the box comes up.
  const Texts tail(surface.calls.end() - 3, surface.calls.end());
  EXPECT_EQ(tail, (Texts{"members 50 ''", "box none: 100 percent error", "members 50 ''"}));
  // One refresh shows both markers and one the report; a refresh per record would make three.
  EXPECT_EQ(surface.CallsStartingWith("members").size(), 2u);
  EXPECT_FALSE(FileExists(dir + "/log.txt"));
}

}  // namespace
