// SPDX-License-Identifier: BSD-3-Clause
// The Data dialog's classifier choice on real widgets: a radio button for
// every row that has one, the template's where it has them, the others in
// free room; a spin box per parameter of the chosen row; and the values
// chosen there in every report, as zentrel-batch's --param gives them.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <sstream>

#include "shared/test_support/test_files.h"
#include "zentrel/data/record_table.h"
#include "zentrel/ui/core/load_data.h"
#include "zentrel/ui/qt/compare_run_bar.h"
#include "zentrel/ui/qt/data_dialog_template.h"
#include "zentrel/ui/qt/data_dialog_window.h"
#include "zentrel/ui/qt/dialog_view_controls.h"
#include "zentrel/ui/qt/latin1_text.h"
#include "zentrel/ui/qt/result_table_view.h"
#include "zentrel/ui/qt/table_window.h"
#include "zentrel/ui/qt/window_test_support.h"

namespace {

const std::string kClock = "2024-01-02 03:04:05.678";

class DialogChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    dir = MakeTempDir("window_choice");
    working = std::make_unique<WorkingFolder>(dir);
    WriteFileBytes(dir + "/data/info.txt",
                   ReadFileBytes(std::string(SAMPLE_SURVEY_DIR) + "/info.txt"));
    WriteFileBytes(dir + "/data/data.txt",
                   ReadFileBytes(std::string(SAMPLE_SURVEY_DIR) + "/data.txt"));
    OpenWith(AllSurveyClassifiers());
  }

  void OpenWith(const ClassifierTable& rows) {
    dialog.reset();
    table = std::make_unique<RecordTable>();
    dialog = std::make_unique<CDataDlgWindow>(clock, nullptr, rows);
    const LoadedRecords loaded = LoadData(*table, *dialog);
    ASSERT_TRUE(loaded.opened);
    ASSERT_TRUE(dialog->Initialise(table->slots, loaded.recordCount));
    ShowActive(dialog.get());
  }

  void Click(QWidget* widget) { ClickAndSettle(widget); }

  // The row of the table that the batch tool calls `word`.
  int KindOf(const char* word) const { return ClassifierKindOf(*dialog, word); }

  std::string Batch(const std::vector<std::string>& steps) {
    const std::string batchDir = MakeTempDir("window_choice_batch");
    WriteFileBytes(batchDir + "/data/info.txt", ReadFileBytes(dir + "/data/info.txt"));
    WriteFileBytes(batchDir + "/data/data.txt", ReadFileBytes(dir + "/data/data.txt"));
    return RunBatch(batchDir, kClock, steps);
  }

  // Every control the template and the view buttons place, in pixels.
  std::vector<std::pair<QString, QRect>> FixedControls() const {
    std::vector<std::pair<QString, QRect>> fixed;
    for (const DialogControl& control : DATA_DIALOG_CONTROLS) {
      fixed.emplace_back(QString::fromLatin1(control.text),
                         dialog->Units().ToPixels(control.x, control.y, control.width,
                                                  control.height));
    }
    for (const ViewControl& view : DATA_DIALOG_VIEW_CONTROLS) {
      fixed.emplace_back(QString::fromLatin1(view.text), dialog->Control(view.id)->geometry());
    }
    return fixed;
  }

  // Each row's radio button, the template's or one placed in free room in
  // the table's order, and its parameters' boxes, shown while it is chosen;
  // none of them covers a fixed control.
  void ExpectEveryRowPlacedInFreeRoom() {
    const ClassifierTable& rows = dialog->Core().Classifiers();
    const QRect page(QPoint(0, 0), dialog->Units().ToPixels(0, 0, DATA_DIALOG_WIDTH,
                                                            DATA_DIALOG_HEIGHT).size());
    std::vector<QRect> placed;
    for (size_t kind = 0; kind < rows.size(); ++kind) {
      const ClassifierRow& row = rows[kind];
      QAbstractButton* button = dialog->ChoiceButton(static_cast<int>(kind));
      if (row.radioButtonId != 0) {
        EXPECT_EQ(button, dialog->Control(row.radioButtonId)) << row.batchWord;
      } else if (row.onRequest) {
        ASSERT_NE(button, nullptr) << row.batchWord;
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->text(), QString::fromLatin1(row.batchWord));
        EXPECT_TRUE(page.contains(button->geometry())) << row.batchWord;
        placed.push_back(button->geometry());
      } else {
        EXPECT_EQ(button, nullptr) << row.batchWord;
      }
      for (QSpinBox* box : dialog->ParameterBoxes(static_cast<int>(kind))) {
        EXPECT_FALSE(box->isVisible()) << row.batchWord;
      }
    }
    // The buttons placed left to right in the table's order.
    for (size_t i = 1; i < placed.size(); ++i) EXPECT_LT(placed[i - 1].right(), placed[i].left());
  
    for (size_t kind = 0; kind < rows.size(); ++kind) {
      QAbstractButton* button = dialog->ChoiceButton(static_cast<int>(kind));
      if (button == nullptr) continue;
      Click(button);
      EXPECT_EQ(dialog->Core().ClassifierKind(), static_cast<int>(kind));
      const std::vector<QSpinBox*>& boxes = dialog->ParameterBoxes(static_cast<int>(kind));
      ASSERT_EQ(boxes.size(), rows[kind].parameters.size());
      QAbstractButton* open = dialog->ParametersButton();
      ASSERT_NE(open, nullptr);
      EXPECT_EQ(open->isVisible(), !boxes.empty()) << rows[kind].batchWord;
      if (boxes.empty()) continue;
      // The button names the values as the reports do, and opens their panel.
      // (cut with an ellipsis where the strip is too narrow, whole in its tool tip).
      const QString named = QString::fromStdString(ParameterText(rows[kind].parameters));
      EXPECT_TRUE(open->text() == named ||
                  (open->text().endsWith(QChar(0x2026)) && named.startsWith(open->text().chopped(1))))
          << open->text().toStdString();
      EXPECT_TRUE(open->toolTip().endsWith(named));
      EXPECT_TRUE(page.contains(open->geometry()));
      placed.push_back(open->geometry());
      Click(open);
      for (size_t index = 0; index < boxes.size(); ++index) {
        const ClassifierParameter& parameter = rows[kind].parameters[index];
        QSpinBox* box = boxes[index];
        EXPECT_TRUE(box->isVisible()) << parameter.key;
        EXPECT_EQ(box->minimum(), parameter.least);
        EXPECT_EQ(box->maximum(), parameter.most);
        EXPECT_EQ(box->value(), parameter.value);
        // A label beside it says which parameter it is.
        const QLabel* label = nullptr;
        for (const QLabel* candidate : box->window()->findChildren<QLabel*>()) {
          if (candidate->buddy() == box) label = candidate;
        }
        ASSERT_NE(label, nullptr) << parameter.key;
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(label->text().startsWith(QString::fromLatin1(parameter.key) + ' '));
        // Its widest value shows whole.
        const QLineEdit* field = box->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        const QSignalBlocker quiet(box);
        for (int value : {parameter.least, parameter.most}) {
          box->setValue(value);
          EXPECT_LE(field->fontMetrics().horizontalAdvance(box->text()), field->width())
              << parameter.key;
        }
        box->setValue(parameter.value);
      }
      // Esc closes the panel; the dialog stays.
      QTest::keyClick(boxes.front(), Qt::Key_Escape);
      Settle();
      EXPECT_FALSE(boxes.front()->isVisible());
      EXPECT_TRUE(dialog->isVisible());
    }
    for (const QRect& mine : placed) {
      for (const auto& [text, fixed] : FixedControls()) {
        EXPECT_FALSE(mine.intersects(fixed)) << "covers " << text.toStdString();
      }
    }
  }

  std::string dir;
  std::unique_ptr<WorkingFolder> working;
  FrozenClock clock{LocalTime{2024, 1, 2, 3, 4, 5, 678}};
  std::unique_ptr<RecordTable> table;
  std::unique_ptr<CDataDlgWindow> dialog;
};

TEST_F(DialogChoiceTest, EveryRowHasItsButtonAndItsParametersInFreeRoom) {
  ExpectEveryRowPlacedInFreeRoom();
}

// A row more, on request, as its file and its row add it: its button comes
// after the others' and chooses it; its reports carry its values.
TEST_F(DialogChoiceTest, ARowAddedToTheTableGetsItsButtonAndItsParameters) {
  ClassifierTable rows = AllSurveyClassifiers();
  ClassifierRow added = rows.at(static_cast<size_t>(KindOf("knn")));
  added.name = "Added neighbours";
  added.batchWord = "added";
  added.testErrorFormat =
      "Added neighbours classifier test error calculation finished\r\n"
      "\t%.3f percent test error\r\n%s\r\n";
  added.trainingErrorFormat =
      "Added neighbours classifier training error calculation finished\r\n"
      "\t%.3f percent training error\r\n%s\r\n";
  rows.push_back(added);
  OpenWith(rows);
  ExpectEveryRowPlacedInFreeRoom();
  const int kind = static_cast<int>(rows.size()) - 1;
  Click(dialog->ChoiceButton(kind));
  ASSERT_EQ(dialog->Core().ClassifierKind(), kind);
  dialog->ParameterBoxes(kind).at(0)->setValue(2);
  Click(dialog->Control(IDC_TRAINING_ERROR));
  EXPECT_EQ(dialog->Core().OutputText().rfind(
                "Added neighbours (k=2) classifier training error calculation finished", 0),
            0u)
      << dialog->Core().OutputText();
}

TEST_F(DialogChoiceTest, ChosenParametersGoIntoTheReportsCompareAllAndTheBatchsOutput) {
  const int knn = KindOf("knn");
  ASSERT_GE(knn, 0);
  Click(dialog->Control(IDC_MAKE_TEST_DATA));
  Click(dialog->ChoiceButton(knn));
  Click(dialog->ParametersButton());
  QSpinBox* k = dialog->ParameterBoxes(knn).at(0);
  // Typed and taken with Enter, which stays in the box: the dialog goes on.
  ASSERT_TRUE(QTest::qWaitFor([k] { return k->hasFocus(); }));
  QTest::keyClicks(k, QStringLiteral("3"));
  QTest::keyClick(k, Qt::Key_Return);
  Settle();
  ASSERT_TRUE(dialog->isVisible());
  ASSERT_TRUE(k->isVisible());
  EXPECT_EQ(dialog->Core().Classifiers()[knn].parameters[0].value, 3);
  EXPECT_EQ(dialog->ParametersButton()->text(), QStringLiteral("k=3"));
  QTest::keyClick(k, Qt::Key_Escape);
  Settle();
  Click(dialog->Control(IDC_TEST_ERROR));
  Click(dialog->Control(IDC_CLASSIFY));
  // Out of range: held to the bounds.
  k->setValue(0);
  EXPECT_EQ(dialog->Core().Classifiers()[knn].parameters[0].value, 1);
  k->setValue(3);
  Click(dialog->Control(IDC_TRAINING_ERROR));

  const std::vector<std::string> steps = {"--param", "knn.k=3", "split", "50", "knn",
                                          "test-error", "classify", "training-error"};
  EXPECT_EQ(OutputFieldText(*dialog), Batch(steps));
  EXPECT_NE(OutputFieldText(*dialog).find("k nearest neighbours (k=3)"), std::string::npos);

  std::vector<std::string> compare = steps;
  compare.push_back("compare");
  const std::string printed = Batch(compare);
  const size_t table = printed.find("Classifier\t");
  ASSERT_NE(table, std::string::npos) << printed;
  Click(dialog->Control(IDC_COMPARE));
  CTableWindow* view = dialog->ComparisonView();
  ASSERT_NE(view, nullptr);
  // The comparison runs on a thread of its own.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog->CompareRunBar()->Running(); }, 120000));
  std::istringstream lines(printed.substr(table));
  std::string line;
  std::getline(lines, line);
  QTableWidget* shown = view->Table();
  int r = 0;
  for (; std::getline(lines, line) && r < shown->rowCount(); ++r) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string name = line.substr(0, line.find('\t'));
    EXPECT_EQ(shown->item(r, 0)->text(), ToQt(name)) << r;
  }
  EXPECT_EQ(r, shown->rowCount());
  EXPECT_EQ(shown->rowCount(), static_cast<int>(dialog->Core().Classifiers().size()));
}

}  // namespace
