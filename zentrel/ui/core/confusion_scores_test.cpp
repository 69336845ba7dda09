// SPDX-License-Identifier: BSD-3-Clause
// The confusion matrix and the per-class scores, every cell and figure
// checked against counts made here from the predictions file.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "shared/c_format.h"
#include "shared/test_support/test_files.h"
#include "zentrel/classifiers/class_scores.h"
#include "zentrel/tables/predictions_file.h"
#include "zentrel/tests/recording_surface.h"
#include "zentrel/ui/core/data_dialog.h"

namespace {

// Recounts the test rows of the predictions CSV and holds the dialog's matrix and scores texts
// against those counts. A test writes a codebook, lends its records through the fixture's Open,
// sets its own enabled bytes and calculates the test error. ExpectMatrixAndScoresFromCounts then
// cuts the CSV up with Lines and Split, tallies it with CountTestRows and builds the texts it
// expects. The error run has to come first, because the matrix is read from LastConfusion.
std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, separator)) fields.push_back(field);
  // getline gives no field after a final separator, so "a,b," would yield two fields. The empty
  // third one is added here; a CSV row whose prediction is empty needs it to reach four fields.
  if (!line.empty() && line.back() == separator) fields.push_back("");
  return fields;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  // A final "\r\n" adds no empty line: start then equals the size and the loop ends.
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Counts of (true label, predicted label) over the test rows of the CSV; a
// prediction that is no class is an empty label.
struct Counts {
  // Holds only the pairs that occur, so a lookup uses find and takes a missing pair as 0.
  std::map<std::pair<std::string, std::string>, int> pairs;
  // Has an entry only for labels with a test row, so its size is the number of classes with test
  // records.
  std::map<std::string, int> byTrue;
  std::map<std::string, int> byPredicted;
  int total = 0;
};

Counts CountTestRows(const std::string& csv) {
  Counts counts;
  const std::vector<std::string> lines = Lines(csv);
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = Split(lines[i], ',');
    EXPECT_EQ(fields.size(), 4u) << lines[i];
    // EXPECT_EQ only reports a row of the wrong length and carries on, so this check keeps the
    // reads of fields 2 and 3 in range.
    if (fields.size() != 4 || fields[1] != "test") continue;
    ++counts.pairs[{fields[2], fields[3]}];
    ++counts.byTrue[fields[2]];
    ++counts.byPredicted[fields[3]];
    ++counts.total;
  }
  return counts;
}

// A dash means there was nothing to divide by, which differs from 0.000, no hits among some
// records: Score(1, 3) is "0.333", Score(0, 3) is "0.000" and Score(0, 0) is "-".
std::string Score(int hits, int of) { return of == 0 ? "-" : CFormat("%.3f", double(hits) / of); }

// Every cell of the matrix text and every line of the scores text against
// the counts; `labels` maps each class code to its label.
void ExpectMatrixAndScoresFromCounts(CDataDlg& dialog, const std::map<int, std::string>& labels) {
  std::string csv;
  // A failed ASSERT leaves only this function; the test that called it goes on.
  ASSERT_TRUE(PredictionsCsv(dialog, &csv));
  const Counts counts = CountTestRows(csv);
  const ErrorRunConfusion& confusion = dialog.LastConfusion();
  // Holds only if the last error run was over the test records, since CountTestRows skips the
  // training rows.
  ASSERT_EQ(confusion.matrix.Total(), counts.total);

  const std::vector<std::string> matrix = Lines(ConfusionText(confusion, dialog.Answers()));
  const std::vector<std::string> header = Split(matrix[1], '\t');
  ASSERT_EQ(header.back(), "total");
  // The header's codes as the CSV's labels; "other" is no class.
  std::vector<std::string> columns;
  // Skips the first header cell, above the row labels, and the last, "total".
  for (size_t c = 1; c + 1 < header.size(); ++c) {
    // "other" becomes the empty label, which is how the CSV counts hold a prediction that is no
    // class. labels.at throws on an unknown code, so `labels` must cover every code in the header.
    columns.push_back(header[c] == "other" ? "" : labels.at(std::stoi(header[c])));
  }
  int rowsSeen = 0;  // of classes with test records
  int cellsCounted = 0;
  for (size_t r = 2; r < matrix.size(); ++r) {
    const std::vector<std::string> cells = Split(matrix[r], '\t');
    if (cells.size() != header.size()) continue;  // the note
    const std::string& label = cells[0];
    // A class can have a row without any test record; its cells are then expected as "0 (0.0%)".
    const int rowTotal = counts.byTrue.count(label) ? counts.byTrue.at(label) : 0;
    for (size_t c = 0; c < columns.size(); ++c) {
      const auto found = counts.pairs.find({label, columns[c]});
      const int count = found == counts.pairs.end() ? 0 : found->second;
      cellsCounted += count;
      // Cell 0 is the label, so column c is in cell c + 1. The share is of the row: 3 of 4 records
      // read "3 (75.0%)".
      EXPECT_EQ(cells[c + 1],
                CFormat("%d (%.1f%%)", count, rowTotal == 0 ? 0.0 : 100.0 * count / rowTotal))
          << label << " / " << header[c + 1];
    }
    EXPECT_EQ(cells.back(), CFormat("%d", rowTotal)) << label;
    rowsSeen += rowTotal > 0;
  }
  // No count is left out or merged: every test record lies in one cell.
  EXPECT_EQ(cellsCounted, counts.total);
  EXPECT_EQ(rowsSeen, static_cast<int>(counts.byTrue.size()));

  // The scores: every class occurring as true or predicted, in code order.
  std::vector<std::string> expected = {
      CFormat("Scores of %s, %d test records", confusion.classifierName.c_str(), counts.total),
      "class\tprecision\trecall\tF1\trecords"};
  double macro[3] = {};
  double weighted[3] = {};
  int classes = 0;
  int hitsAll = 0;
  for (const auto& [code, label] : labels) {
    const int records = counts.byTrue.count(label) ? counts.byTrue.at(label) : 0;
    const int predicted = counts.byPredicted.count(label) ? counts.byPredicted.at(label) : 0;
    // A class that is skipped here is not counted in `classes` either, so it does not pull the
    // macro average down.
    if (records == 0 && predicted == 0) continue;
    const auto found = counts.pairs.find({label, label});
    const int hits = found == counts.pairs.end() ? 0 : found->second;
    hitsAll += hits;
    // Where the text shows a dash, the figure still enters F1 and the averages as 0.
    const double p = predicted == 0 ? 0.0 : double(hits) / predicted;
    const double r = records == 0 ? 0.0 : double(hits) / records;
    // Precision 0.5 and recall 0.25 give 2 * 0.125 / 0.75 = 0.333; with both 0 the division is
    // avoided.
    const double f1 = p + r == 0 ? 0.0 : 2 * p * r / (p + r);
    expected.push_back(label + "\t" + Score(hits, predicted) + "\t" + Score(hits, records) + "\t" +
                       CFormat("%.3f", f1) + "\t" + CFormat("%d", records));
    ++classes;
    const double figures[3] = {p, r, f1};
    for (int i = 0; i < 3; ++i) {
      macro[i] += figures[i];
      // Weighted by the class's share of the test records. With F1 of 1.0 on 3 records and 0.0 on
      // 1 record the macro average is 0.5 and the weighted one 0.75. A class that is only
      // predicted lowers the macro average but adds nothing here.
      weighted[i] += figures[i] * records / counts.total;
    }
  }
  const std::string total = CFormat("%d", counts.total);
  expected.push_back(CFormat("macro average\t%.3f\t%.3f\t%.3f\t", macro[0] / classes,
                             macro[1] / classes, macro[2] / classes) + total);
  expected.push_back(CFormat("weighted average\t%.3f\t%.3f\t%.3f\t", weighted[0], weighted[1],
                             weighted[2]) + total);
  // The two empty columns put the accuracy under F1.
  expected.push_back(CFormat("accuracy\t\t\t%.3f\t", double(hitsAll) / counts.total) + total);
  EXPECT_EQ(Lines(ScoresText(confusion, dialog.Answers())), expected);
}

// Owns the surface and the clock that a dialog from Open refers to. The tests hold their dialog in
// a local variable, so it is gone before these members are.
class ConfusionScoresTest : public ::testing::Test {
 protected:
  ConfusionScoresTest()
      : dir(MakeTempDir("scores")), inFolder(dir), clock(LocalTime{2024, 1, 2, 3, 4, 5, 678}) {}

  // The dialog on `records`, every record a training record until the
  // test sets the enabled bytes itself.
  std::unique_ptr<CDataDlg> Open(const std::string& codebook, std::vector<SurveyRecord>& records) {
    // Written before OnInitDialog, which reads the codebook.
    WriteFileBytes(dir + "/data/info.txt", codebook);
    auto dialog = std::make_unique<CDataDlg>(surface, clock);
    // The dialog keeps this pointer, so a test may change the records afterwards but must not
    // resize the vector.
    dialog->LendRecords(records.data(), static_cast<int>(records.size()));
    EXPECT_TRUE(dialog->OnInitDialog());
    surface.percentField = "0";
    dialog->OnMakeTestData();
    return dialog;
  }

  // Must stay declared before inFolder, which is initialized from it.
  std::string dir;
  WorkingFolder inFolder;
  FrozenClock clock;
  RecordingSurface surface;
};

// The class goes into code 0 and the two answers into codes 1 and 2; all other questions are left
// at NA_CODE.
SurveyRecord Record(int cls, int a, int b, bool training) {
  SurveyRecord record{};
  for (uint8_t& code : record.code) code = NA_CODE;
  record.code[0] = static_cast<uint8_t>(cls);
  record.code[1] = static_cast<uint8_t>(a);
  record.code[2] = static_cast<uint8_t>(b);
  record.enabled = training ? 1 : 0;
  return record;
}

TEST_F(ConfusionScoresTest, TwelveClassesEachHaveTheirOwnRowAndColumn) {
  std::string codebook = "Q1 CLASS\n";
  std::map<int, std::string> labels;
  for (int c = 1; c <= 12; ++c) {
    // The same text goes into the codebook and the map, so the labels in the dialog's texts can be
    // looked up here.
    labels[c] = CFormat("%d. Class %d", c, c);
    codebook += labels[c] + "\n";
  }
  codebook += "Q2 A\n1. a\n2. b\n3. c\n4. d\nQ3 B\n1. x\n2. y\n3. z\n";
  // The class follows the two answers, with exceptions; a third of the records of each class are test records.
  std::vector<SurveyRecord> records;
  for (int i = 0; i < 240; ++i) {
    // Twelve pairs of answers stand for twelve classes: i = 7 gives a = 3, b = 2 and class (3 - 1)
    // * 3 + 2 = 8.
    const int a = 1 + (i % 12) / 3;
    const int b = 1 + i % 3;
    const int cls = i % 13 == 0 ? 1 + (i / 13) % 12 : (a - 1) * 3 + b;
    records.push_back(Record(cls, a, b, true));
  }
  const auto dialog = Open(codebook, records);
  // Set after Open, which enables every record. Of the 20 blocks of 12 records, every third from
  // the first is for testing: 7 blocks, 84 records.
  for (size_t r = 0; r < records.size(); ++r) records[r].enabled = (r / 12) % 3 != 0;
  for (const int kind : {0, 1, 2, 3}) {
    SCOPED_TRACE(kind);
    dialog->OnChooseClassifier(kind);
    dialog->OnCalculateTestError();
    ExpectMatrixAndScoresFromCounts(*dialog, labels);
  }
  // The tree cannot predict the codes above 9, and says how many test records have them.
  dialog->OnChooseClassifier(1);
  // The loop above ended with kind 3, so the tree has to run again before LastConfusion is its
  // own.
  dialog->OnCalculateTestError();
  int beyond = 0;
  int tests = 0;
  for (const SurveyRecord& record : records) {
    // Each test block has one record of each of the classes 10, 11 and 12, which makes 21 of the
    // 84.
    beyond += record.enabled == 0 && record.code[0] >= 10;
    tests += record.enabled == 0;
  }
  ASSERT_GT(beyond, 0);
  const std::string text = ConfusionText(dialog->LastConfusion(), dialog->Answers());
  EXPECT_NE(text.find(CFormat("\r\nClassification Tree predicts class codes 0 to 9 only: %d of the "
                              "%d test records belong to classes it cannot predict\r\n",
                              beyond, tests)),
            std::string::npos)
      << text;
  // The line break before and the tab after the label show that it starts a row of its own, though
  // the tree cannot predict the class.
  EXPECT_NE(text.find("\r\n10. Class 10\t"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\n12. Class 12\t"), std::string::npos) << text;
  dialog->OnChooseClassifier(0);
  dialog->OnCalculateTestError();
  EXPECT_EQ(ConfusionText(dialog->LastConfusion(), dialog->Answers()).find("cannot predict"),
            std::string::npos);
}

// Class 3 has training records but no test record, so it can enter the matrix only through a wrong
// prediction.
TEST_F(ConfusionScoresTest, AClassThatOccursOnlyAsAPredictionHasAColumnAndARow) {
  const std::string codebook = "Q1 CLASS\n1. Low\n2. Mid\n3. High\nQ2 A\n1. a\n2. b\n3. c\n";
  const std::map<int, std::string> labels = {{1, "1. Low"}, {2, "2. Mid"}, {3, "3. High"}};
  std::vector<SurveyRecord> records;
  for (int i = 0; i < 5; ++i) records.push_back(Record(1, 1, 1, true));
  for (int i = 0; i < 5; ++i) records.push_back(Record(2, 2, 1, true));
  for (int i = 0; i < 3; ++i) records.push_back(Record(3, 3, 1, true));
  // Test records of classes 1 and 2 only; two of them look like class 3.
  records.push_back(Record(1, 3, 1, false));
  records.push_back(Record(1, 3, 1, false));
  records.push_back(Record(1, 1, 1, false));
  records.push_back(Record(2, 2, 1, false));
  records.push_back(Record(2, 1, 1, false));
  const auto dialog = Open(codebook, records);
  // The first 13 records (5 + 5 + 3) train and the last 5 test. This restores the flags given to
  // Record, which Open has overwritten.
  for (size_t r = 0; r < records.size(); ++r) records[r].enabled = r < 13 ? 1 : 0;
  dialog->OnChooseClassifier(0);
  dialog->OnCalculateTestError();
  ExpectMatrixAndScoresFromCounts(*dialog, labels);
  const std::string scores = ScoresText(dialog->LastConfusion(), dialog->Answers());
  // Precision is 0 of the records predicted as class 3, recall has no record to divide by, and the
  // record count is 0.
  EXPECT_NE(scores.find("\r\n3. High\t0.000\t-\t0.000\t0\r\n"), std::string::npos) << scores;
  for (const int kind : {1, 2, 3}) {
    dialog->OnChooseClassifier(kind);
    dialog->OnCalculateTestError();
    ExpectMatrixAndScoresFromCounts(*dialog, labels);
  }
}

// Without records the text ends after the column names: the averages and the accuracy, which would
// divide by 0, are left out.
TEST(ClassScoresTest, NoErrorRunAndNoRecordsGiveNoFigures) {
  ErrorRunConfusion confusion;
  AnswerLists lists;
  EXPECT_EQ(ScoresText(confusion, lists), "Scores: no error run yet\r\n");
  confusion.measured = true;
  confusion.classifierName = "Classification Tree";
  EXPECT_EQ(ScoresText(confusion, lists),
            "Scores of Classification Tree, 0 test records\r\nclass\tprecision\trecall\tF1\trecords\r\n");
}

}  // namespace
