// SPDX-License-Identifier: BSD-3-Clause
// Another classifier needs one file and one row of the table: this file
// holds both (the majority class of the training records), and the Data
// dialog, the batch tool's command line, the comparison and the confusion
// matrix take it with nothing else changed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/c_format.h"
#include "shared/test_support/test_files.h"
#include "zentrel/batch/batch_command_line.h"
#include "zentrel/classifiers/report_texts.h"
#include "zentrel/tests/recording_surface.h"
#include "zentrel/ui/core/data_dialog.h"

namespace {

// The class most training records have, the smaller code on a tie.
class MajorityClassifier final : public SurveyClassifier {
 public:
  explicit MajorityClassifier(ClassifierWorkspace& workspace) : workspace(workspace) {}

  bool Ready() const override { return majority >= 0; }
  // The next use counts the records again.
  void Forget() override { majority = -1; }
  // A majority once counted stays until Forget, even if records are enabled or held out in
  // between.
  void ResetIfStale() override {}
  ClassifyOutcome Classify(const SurveyRecord&) override {
    return {CFormat("Majority classifier finished\r\n\tPredicted Annual income(res): %d\r\n%s\r\n",
                    Majority(), SEPARATOR_LINE)};
  }
  // The majority is settled before the run starts and copied into it, so Predict gives the same
  // class for each record and never goes back to the workspace.
  std::unique_ptr<ErrorRunPredictor> StartErrorRun(uint8_t) override {
    struct Run final : ErrorRunPredictor {
      int cls;
      explicit Run(int cls) : cls(cls) {}
      int Predict(const SurveyRecord&) override { return cls; }
    };
    return std::make_unique<Run>(Majority());
  }
  TrainedModel Model() const override { return {}; }

 private:
  // Counts on the first call and keeps the answer, so Classify and StartErrorRun can both call it
  // without training first.
  int Majority() {
    if (majority >= 0) return majority;
    // A code is one byte, so 256 counters cover each value it can take and no class code falls
    // outside the array.
    int counts[256] = {};
    for (int r = 0; r < workspace.recordCount; ++r) {
      if (workspace.records[r].enabled == 1) ++counts[workspace.records[r].code[0]];
    }
    // With no enabled record every count stays 0 and class 0 is the answer, which still makes the
    // classifier ready.
    majority = 0;
    for (int c = 1; c < 256; ++c) {
      // The strict comparison keeps the smaller code on a tie: with three records each of classes
      // 1 and 2, class 1 beats the empty class 0, and class 2 does not replace it.
      if (counts[c] > counts[majority]) majority = c;
    }
    return majority;
  }

  // Held by reference, so the workspace must outlive the classifier.
  ClassifierWorkspace& workspace;
  int majority = -1;
};

std::unique_ptr<SurveyClassifier> MakeMajority(ClassifierWorkspace& workspace) {
  return std::make_unique<MajorityClassifier>(workspace);
}

// The table with one more row.
const ClassifierTable& TableWithMajority() {
  // Built once, on the first call; the rows are a copy, so the program's own table does not gain
  // this one.
  static const ClassifierTable table = [] {
    ClassifierTable rows = SurveyClassifiers();
    rows.push_back({0, "Majority", "majority-test",
                    "Majority classifier test error calculation finished\r\n"
                    "\t%.3f percent test error\r\n%s\r\n",
                    "Majority classifier training error calculation finished\r\n"
                    "\t%.3f percent training error\r\n%s\r\n",
                    MakeMajority, MakeMajority});
    return rows;
  }();
  return table;
}

SurveyRecord Record(int cls, int answer) {
  // The enabled byte starts at 0. The majority of 2 expected below therefore depends on the dialog
  // enabling the records it is lent.
  SurveyRecord record{};
  for (uint8_t& code : record.code) code = NA_CODE;
  record.code[0] = static_cast<uint8_t>(cls);
  record.code[1] = static_cast<uint8_t>(answer);
  return record;
}

TEST(FourthClassifierTest, OneFileAndOneRowAddAClassifierEverywhere) {
  const std::string dir = MakeTempDir("fourth");
  WorkingFolder inFolder(dir);
  WriteFileBytes(dir + "/data/info.txt", "Q1 INCOME\n1. Low\n2. High\nQ2 SEX\n1. Male\n2. Female\n");
  // Two records of class 1 and four of class 2: the majority is 2, and it is wrong for two of the
  // six, or 33.333 percent.
  std::vector<SurveyRecord> records = {Record(1, 1), Record(2, 2), Record(2, 1), Record(2, 2),
                                       Record(1, 1), Record(2, 2)};

  BatchCommandLine commandLine;
  std::string error;
  ASSERT_TRUE(ParseBatchCommandLine({"majority-test", "classify"}, &commandLine, &error,
                                    TableWithMajority()))
      << error;
  EXPECT_EQ(commandLine.commands[0].kind, BatchCommand::Kind::ChooseClassifier);
  // The new row comes after every real one, however many there are.
  const int added = static_cast<int>(TableWithMajority().size()) - 1;
  EXPECT_EQ(commandLine.commands[0].classifierKind, added);
  // Without the extended table the same word is unknown, so it is the added row alone that makes
  // it a command.
  EXPECT_FALSE(ParseBatchCommandLine({"majority-test"}, &commandLine, &error));

  RecordingSurface surface;
  const FrozenClock clock(LocalTime{2024, 1, 2, 3, 4, 5, 678});
  CDataDlg dialog(surface, clock, ClassifierVersion::Fast, TableWithMajority());
  dialog.LendRecords(records.data(), static_cast<int>(records.size()));
  ASSERT_TRUE(dialog.OnInitDialog());
  dialog.OnChooseClassifier(commandLine.commands[0].classifierKind);
  dialog.OnClassify();
  dialog.OnCalculateTrainingError();
  // The newest report stands on top, so the error run comes before the earlier Classify.
  EXPECT_EQ(dialog.OutputText(),
            "Majority classifier training error calculation finished\r\n"
            "\t33.333 percent training error\r\n" + std::string(SEPARATOR_LINE) + "\r\n" +
            "Majority classifier finished\r\n\tPredicted Annual income(res): 2\r\n" +
            SEPARATOR_LINE + "\r\n");
  EXPECT_EQ(dialog.LastConfusion().classifierName, "Majority");
  // Both records of class 1 were predicted as class 2.
  EXPECT_EQ(dialog.LastConfusion().matrix.At(1, 2), 2);

  dialog.OnCompare();
  // Rows on request are not held back here, so the comparison has one row for each row of the
  // table, in the same order, and the same index finds the added one.
  ASSERT_EQ(dialog.LastComparison().size(), TableWithMajority().size());
  EXPECT_EQ(dialog.LastComparison()[added].name, "Majority");
  EXPECT_FLOAT_EQ(dialog.LastComparison()[added].trainingError, 100.0f / 3);
}

}  // namespace
