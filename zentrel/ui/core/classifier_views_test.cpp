// SPDX-License-Identifier: BSD-3-Clause
// What the views read of the classifiers: the confusion matrix of the last
// error run, the comparison of all classifiers, and the tree drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/test_support/test_files.h"
#include "zentrel/classifiers/tree_node_counts.h"
#include "zentrel/tests/recording_surface.h"
#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/core/dialog_tree_drawing.h"
#include "zentrel/ui/core/tree_svg.h"

namespace {

const char kCodebook[] =
    "Q1 INCOME\n1. Low\n2. High\n"
    "Q2 SEX\n1. Male\n2. Female\n"
    "Q3 KIDS & <PETS>\n0. None\n1. One\n2. Caf\xE9\n";

// Class 1 or 2 from questions 1 and 2 together, so that a tree needs both,
// with a few exceptions and missing classes.
std::vector<SurveyRecord> Survey(int count) {
  std::vector<SurveyRecord> records;
  for (int i = 0; i < count; ++i) {
    SurveyRecord record{};
    // The braces zeroed every code, and 0 is a real answer of Q3 ("0. None"), so the questions not
    // used here are set to missing.
    for (uint8_t& code : record.code) code = NA_CODE;
    record.code[1] = static_cast<uint8_t>(1 + i % 2);
    record.code[2] = static_cast<uint8_t>(i % 3);
    // Neither question decides alone: with code 2 at Q3 the class equals the Q2 code, otherwise it
    // is the other class. Record 2 has codes 1 and 2, so 1 + (1 + 1) % 2 gives class 1; record 4
    // has codes 1 and 1 and gets class 2.
    const int cls = 1 + (record.code[1] + (record.code[2] == 2 ? 1 : 0)) % 2;
    // 3 - cls swaps 1 and 2. The missing class is set afterwards, so it wins where both apply, as
    // for record 0.
    record.code[0] = static_cast<uint8_t>(i % 7 == 0 ? 3 - cls : cls);
    if (i % 11 == 0) record.code[0] = NA_CODE;
    records.push_back(record);
  }
  return records;
}

class ClassifierViewsTest : public ::testing::Test {
 protected:
  ClassifierViewsTest()
      : dir(MakeTempDir("views")), inFolder(dir), clock(LocalTime{2024, 1, 2, 3, 4, 5, 678}) {
    WriteFileBytes(dir + "/data/info.txt", kCodebook);
  }

  // The dialog works on the caller's own vector, so that vector must outlive it and not be
  // resized; the tests read the split back from there. EXPECT_TRUE is used because ASSERT_TRUE
  // cannot leave a function that returns a value.
  std::unique_ptr<CDataDlg> Open(std::vector<SurveyRecord>& records) {
    auto dialog = std::make_unique<CDataDlg>(surface, clock);
    dialog->LendRecords(records.data(), static_cast<int>(records.size()));
    EXPECT_TRUE(dialog->OnInitDialog());
    return dialog;
  }

  std::string dir;
  WorkingFolder inFolder;
  FrozenClock clock;
  RecordingSurface surface;
};

TEST_F(ClassifierViewsTest, ConfusionMatrixCountsEveryRecordOfTheRunAndKeepsTheReport) {
  std::vector<SurveyRecord> records = Survey(60);
  const auto dialog = Open(records);
  EXPECT_FALSE(dialog->LastConfusion().measured);
  EXPECT_EQ(ConfusionText(dialog->LastConfusion(), dialog->Answers()),
            "Confusion matrix: no error run yet\r\n");
  dialog->OnMakeTestData();
  dialog->OnChooseClassifier(1);
  dialog->OnCalculateTestError();
  const ErrorRunConfusion& confusion = dialog->LastConfusion();
  ASSERT_TRUE(confusion.measured);
  EXPECT_TRUE(confusion.forTest);
  EXPECT_EQ(confusion.classifierName, "Classification Tree");
  int tests = 0;
  // The split is marked in the lent records themselves: enabled 0 is a test record, and each true
  // adds one.
  for (const SurveyRecord& r : records) tests += r.enabled == 0;
  EXPECT_EQ(confusion.matrix.Total(), tests);
  // The correct ones lie on the diagonal: the report's percent comes back.
  const int correct = confusion.matrix.At(1, 1) + confusion.matrix.At(2, 2);
  const std::string report = dialog->OutputText().substr(0, dialog->OutputText().find("^"));
  char expected[64];
  // Records without a class are in tests but not in correct, so they count as errors. With 30 test
  // records and 24 correct the report must say 20.000 percent.
  std::snprintf(expected, sizeof expected, "\t%.3f percent test error",
                100.0 * (tests - correct) / tests);
  EXPECT_NE(report.find(expected), std::string::npos) << report;
  // NA classes have a row of their own; the placeholder class 0 is left out.
  const ConfusionTable table = MakeConfusionTable(confusion, dialog->Answers());
  EXPECT_EQ(table.rowLabels, (std::vector<std::string>{"1. Low", "2. High", "NA"}));
  EXPECT_EQ(table.columnHeaders.back(), "total");
  EXPECT_EQ(ConfusionText(confusion, dialog->Answers()).rfind(table.title + "\r\n", 0), 0u);
}

TEST_F(ClassifierViewsTest, ComparisonMeasuresWhatEachErrorRunReportsAndChangesNothing) {
  std::vector<SurveyRecord> records = Survey(80);
  const auto dialog = Open(records);
  // The field has to be set before the split is made, or the default of 50 percent would apply.
  surface.percentField = "30";
  dialog->OnMakeTestData();
  const std::string output = dialog->OutputText();
  const std::vector<SurveyRecord> split = records;
  dialog->OnCompare();
  EXPECT_EQ(dialog->OutputText(), output);
  // The comparison must leave the dialog's own classifiers untrained, so a later Classify does not
  // find a tree the user never asked for.
  EXPECT_FALSE(dialog->Classifier(1).Ready());
  EXPECT_FALSE(dialog->Classifier(2).Ready());
  const std::vector<ComparisonRow>& rows = dialog->LastComparison();
  ASSERT_EQ(rows.size(), SurveyClassifiers().size());

  // Each classifier's own error runs in a dialog of its own, on the split.
  float bestTest = 100.0f;
  for (size_t kind = 0; kind < rows.size(); ++kind) {
    std::vector<SurveyRecord> copy = split;
    RecordingSurface own;
    CDataDlg alone(own, clock);
    alone.LendRecords(copy.data(), static_cast<int>(copy.size()));
    ASSERT_TRUE(alone.OnInitDialog());
    // The split is put back after OnInitDialog, so that the runs use it whatever opening did to
    // the enabled bytes. The lent pointer stays good because the vector keeps its buffer for an
    // equal length.
    copy = split;
    alone.OnChooseClassifier(static_cast<int>(kind));
    // The argument matches the enabled byte: 1 measures the training records, 0 the held-out ones.
    EXPECT_FLOAT_EQ(rows[kind].trainingError, alone.ErrorPercent(1)) << kind;
    EXPECT_FLOAT_EQ(rows[kind].testError, alone.ErrorPercent(0)) << kind;
    EXPECT_EQ(rows[kind].name, SurveyClassifiers()[kind].name);
    bestTest = std::min(bestTest, rows[kind].testError);
  }
  // Exact comparison works because bestTest is a copy of a row's value. A tie marks each row that
  // shares it: errors of 20, 12.5 and 12.5 mark the last two.
  for (const ComparisonRow& row : rows) EXPECT_EQ(row.best, row.testError == bestTest);
  const auto cells = ComparisonCells(rows);
  EXPECT_EQ(cells[0], (std::vector<std::string>{"Classifier", "Training error", "Test error", "Time"}));
  EXPECT_EQ(ComparisonText(rows).rfind("Classifier\tTraining error\tTest error\tTime\r\n", 0), 0u);
}

TEST_F(ClassifierViewsTest, ComparisonWithoutTestRecordsMarksNoBest) {
  std::vector<SurveyRecord> records = Survey(20);
  const auto dialog = Open(records);
  // No split was made before this, so there are no held-out records to measure, and the test
  // column shows a dash instead of a number.
  dialog->OnCompare();
  for (const ComparisonRow& row : dialog->LastComparison()) {
    EXPECT_FALSE(row.best);
    EXPECT_FALSE(row.hasTest);
  }
  EXPECT_EQ(ComparisonCells(dialog->LastComparison())[1][2], "-");
}

// Boxes are the outlined rectangles; on the query's path they are drawn
// with the path's thicker outline.
int Boxes(const TreeDrawing& drawing, bool onPathOnly) {
  int boxes = 0;
  for (const DrawnRect& rect : drawing.rects) {
    // Width 0 is a fill without outline, up to 2 an ordinary box, above 2 a box on the path.
    // Without onPathOnly the path's boxes are counted along with the others.
    if (rect.strokeWidth > 0 && (!onPathOnly || rect.strokeWidth > 2)) ++boxes;
  }
  return boxes;
}

TEST_F(ClassifierViewsTest, TreeDrawingHasABoxPerNodeInUseAndTheQuerysPath) {
  std::vector<SurveyRecord> records = Survey(200);
  const auto dialog = Open(records);
  EXPECT_EQ(Boxes(DrawDialogModel(*dialog), false), 0);
  surface.queryAnswers[1] = "2. Female";
  surface.queryAnswers[2] = "1. One";
  dialog->OnClassify();
  EXPECT_EQ(DrawDialogModel(*dialog).texts.at(0).text,
            "One-neighbour: no tree to show; the last Classify found record " +
                std::to_string(dialog->Classifier(0).Model().neighbour) + " nearest");
  dialog->OnChooseClassifier(1);
  EXPECT_EQ(DrawDialogModel(*dialog).texts.at(0).text, "Classification Tree: no tree grown yet");
  surface.queryAnswers[1] = "2. Female";
  surface.queryAnswers[2] = "1. One";
  // Classify grows the tree when there is none yet, which is why the drawing just before has no
  // tree and the model just after has one.
  dialog->OnClassify();
  const TrainedModel model = dialog->Classifier(1).Model();
  ASSERT_EQ(model.trees.size(), 1u);
  const TreeTable& tree = *model.trees[0];
  int inUse = 0;
  for (int t = 0; t < MAX_DATA_TREE; ++t) inUse += NodeInUse(tree, t);
  // One split gives three nodes; more show that the tree split again, as a class that depends on
  // two questions needs.
  ASSERT_GT(inUse, 3);
  const TreeDrawing drawing = DrawDialogModel(*dialog);
  EXPECT_EQ(Boxes(drawing, false), inUse);
  EXPECT_EQ(Boxes(drawing, true),
            static_cast<int>(WalkPath(tree, dialog->QueryRecord()).size()));
  // The root counts every training record, and the leaf the report names
  // ends the path.
  const TreeNodeCounts counts = CountRecordsAtNodes(tree, records.data(), 200);
  // The 19 records without a class are counted at the root too.
  EXPECT_EQ(counts[0].records, 200);
  const std::string selected = "Node selected: " + std::to_string(WalkPath(tree, dialog->QueryRecord()).back());
  EXPECT_NE(dialog->OutputText().find(selected), std::string::npos);
  // Every box lies inside the picture; no two boxes of a level overlap.
  for (const DrawnRect& a : drawing.rects) {
    EXPECT_GE(a.x, 0);
    EXPECT_LE(a.x + a.width, drawing.width);
    EXPECT_LE(a.y + a.height, drawing.height);
    for (const DrawnRect& b : drawing.rects) {
      // Boxes with the same y are on one level. Touching edges are allowed: a box at x 10 of width
      // 40 may stand beside one at x 50.
      if (&a == &b || a.strokeWidth == 0 || b.strokeWidth == 0 || a.y != b.y) continue;
      EXPECT_TRUE(a.x + a.width <= b.x || b.x + b.width <= a.x);
    }
  }
}

TEST_F(ClassifierViewsTest, BoostedTreesAreDrawnOneBelowTheOtherWithTheirWeights) {
  std::vector<SurveyRecord> records = Survey(120);
  const auto dialog = Open(records);
  dialog->OnChooseClassifier(2);
  dialog->OnClassify();
  const TrainedModel model = dialog->Classifier(2).Model();
  ASSERT_GE(model.trees.size(), 2u);
  const std::string svg = TreeSvg(DrawDialogModel(*dialog));
  for (size_t t = 0; t < model.trees.size(); ++t) {
    EXPECT_NE(svg.find(TreeTitle("Vorlix", model, static_cast<int>(t))), std::string::npos) << t;
  }
  // The loop takes its titles from TreeTitle, so this line pins the wording itself and shows that
  // index 0 is titled tree 1.
  EXPECT_NE(svg.find("Vorlix: tree 1 of "), std::string::npos);
  const TreeDrawing second = DrawDialogTree(*dialog, 1);
  EXPECT_EQ(second.texts[0].text, TreeTitle("Vorlix", model, 1));
}

TEST(TreeSvgTest, TextsAreEscapedAndLatin1BecomesUtf8) {
  TreeDrawing drawing;
  drawing.width = 10;
  drawing.height = 10;
  drawing.texts.push_back({1, 2, 11, false, 0, "Q3 KIDS & <PETS> \"Caf\xE9\"\x01", ""});
  const std::string svg = TreeSvg(drawing);
  // The Latin-1 byte E9 becomes the two bytes C3 A9. The control byte 1 is dropped: the closing
  // tag follows the escaped quote directly.
  EXPECT_NE(svg.find(">Q3 KIDS &amp; &lt;PETS&gt; &quot;Caf\xC3\xA9&quot;</text>"), std::string::npos)
      << svg;
}

}  // namespace
