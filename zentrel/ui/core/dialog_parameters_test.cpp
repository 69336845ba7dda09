// SPDX-License-Identifier: BSD-3-Clause
// The Data dialog's parameters and the rows on request: a value set in the
// dialog is held to its bounds and trains the row's classifier afresh; the
// comparisons leave the rows on request out until one is chosen or set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/test_support/test_files.h"
#include "zentrel/tests/recording_surface.h"
#include "zentrel/ui/core/data_dialog.h"

namespace {

SurveyRecord Record(int cls, int answer) {
  SurveyRecord record{};
  for (uint8_t& code : record.code) code = NA_CODE;
  record.code[0] = static_cast<uint8_t>(cls);
  record.code[1] = static_cast<uint8_t>(answer);
  return record;
}

int KindOf(const ClassifierTable& rows, const std::string& word) {
  for (size_t kind = 0; kind < rows.size(); ++kind) {
    if (rows[kind].batchWord == word) return static_cast<int>(kind);
  }
  return -1;
}

std::vector<std::string> ComparedNames(const CDataDlg& dialog) {
  std::vector<std::string> names;
  for (const ComparisonRow& row : dialog.LastComparison()) names.push_back(row.name);
  return names;
}

class DialogParametersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = MakeTempDir("dialog_parameters");
    inFolder = std::make_unique<WorkingFolder>(dir);
    WriteFileBytes(dir + "/data/info.txt",
                   "Q1 INCOME\n1. Low\n2. High\nQ2 SEX\n1. Male\n2. Female\n");
    dialog.LendRecords(records.data(), static_cast<int>(records.size()));
    ASSERT_TRUE(dialog.OnInitDialog());
    knn = KindOf(dialog.Classifiers(), "knn");
    ASSERT_GE(knn, 0);
  }

  std::string dir;
  std::unique_ptr<WorkingFolder> inFolder;
  std::vector<SurveyRecord> records = {Record(1, 1), Record(2, 2), Record(2, 1),
                                       Record(2, 2), Record(1, 1), Record(2, 2)};
  RecordingSurface surface;
  const FrozenClock clock{LocalTime{2024, 1, 2, 3, 4, 5, 678}};
  CDataDlg dialog{surface, clock, ClassifierVersion::Fast, AllSurveyClassifiers()};
  int knn = -1;
};

TEST_F(DialogParametersTest, RowsOnRequestJoinTheComparisonOnceChosenOrSet) {
  // Not held back, as the batch tool's table has them: every row.
  dialog.OnCompare();
  EXPECT_EQ(dialog.LastComparison().size(), AllSurveyClassifiers().size());

  dialog.HoldBackRowsOnRequest();
  dialog.OnCompare();
  ASSERT_EQ(dialog.LastComparison().size(), SurveyClassifiers().size());
  for (size_t kind = 0; kind < SurveyClassifiers().size(); ++kind) {
    EXPECT_EQ(dialog.LastComparison()[kind].name, SurveyClassifiers()[kind].name);
  }
  // Choosing a row of the workbench's own releases nothing.
  dialog.OnChooseClassifier(1);
  EXPECT_EQ(dialog.ComparedClassifiers().size(), SurveyClassifiers().size());
  dialog.OnChooseClassifier(knn);
  EXPECT_EQ(dialog.ComparedClassifiers().size(), AllSurveyClassifiers().size());

  dialog.HoldBackRowsOnRequest();
  ASSERT_TRUE(dialog.OnSetParameter(knn, 0, 3));
  dialog.OnCompare();
  const std::vector<std::string> names = ComparedNames(dialog);
  ASSERT_EQ(names.size(), AllSurveyClassifiers().size());
  EXPECT_EQ(names[knn], "k nearest neighbours (k=3)");
}

TEST_F(DialogParametersTest, AValueIsHeldToItsBoundsAndTrainsTheClassifierAfresh) {
  const ClassifierParameter& k = dialog.Classifiers()[knn].parameters.at(0);
  dialog.OnChooseClassifier(knn);
  dialog.OnCalculateTrainingError();
  EXPECT_TRUE(dialog.Classifier(knn).Ready());
  EXPECT_EQ(dialog.LastConfusion().classifierName, "k nearest neighbours (k=5)");

  const struct {
    int set;
    int kept;
  } cases[] = {{3, 3}, {0, k.least}, {-7, k.least}, {k.most + 1, k.most}, {1, 1}};
  for (const auto& c : cases) {
    ASSERT_TRUE(dialog.OnSetParameter(knn, 0, c.set));
    EXPECT_EQ(k.value, c.kept) << c.set;
    EXPECT_FALSE(dialog.Classifier(knn).Ready()) << c.set;
    dialog.OnCalculateTrainingError();
    EXPECT_TRUE(dialog.Classifier(knn).Ready());
    EXPECT_EQ(dialog.LastConfusion().classifierName,
              "k nearest neighbours (k=" + std::to_string(c.kept) + ")");
  }
  // The report names the value it was made with.
  EXPECT_EQ(dialog.OutputText().rfind("k nearest neighbours (k=1) classifier training", 0), 0u)
      << dialog.OutputText();
  // The table the dialog was made from keeps its values.
  EXPECT_EQ(AllSurveyClassifiers()[knn].parameters[0].value, 5);

  EXPECT_FALSE(dialog.OnSetParameter(knn, 1, 3));
  EXPECT_FALSE(dialog.OnSetParameter(0, 0, 3));
  EXPECT_FALSE(dialog.OnSetParameter(-1, 0, 3));
  EXPECT_FALSE(dialog.OnSetParameter(static_cast<int>(dialog.Classifiers().size()), 0, 3));
}

}  // namespace
