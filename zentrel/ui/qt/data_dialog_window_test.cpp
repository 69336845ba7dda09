// SPDX-License-Identifier: BSD-3-Clause
// The Data dialog's window on real widgets: its layout, the query picked
// with the mouse and the drop-down, every button, and the output field
// against what zentrel-batch prints for the same steps.
#include "zentrel/ui/qt/data_dialog_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "shared/file_problems.h"
#include "shared/test_support/own_devices.h"
#include "shared/test_support/test_files.h"
#include "zentrel/classifiers/report_texts.h"
#include "zentrel/data/record_table.h"
#include "zentrel/tables/table_start.h"
#include "zentrel/ui/core/load_data.h"
#include "zentrel/ui/qt/cell_combo.h"
#include "zentrel/ui/qt/data_dialog_template.h"
#include "zentrel/ui/qt/result_table_view.h"
#include "zentrel/ui/qt/grid_list_ctrl.h"
#include "zentrel/ui/qt/latin1_text.h"
#include "zentrel/ui/qt/records_model.h"
#include "zentrel/ui/qt/table_window.h"
#include "zentrel/ui/qt/window_test_support.h"

namespace {

// The same instant is written twice: this text goes to the batch tool and kTime to the window's
// frozen clock. The random picker reads the clock, so the two must stay equal, or the splits, and
// with them the reports compared below, would differ.
const std::string kClock = "2024-01-02 03:04:05.678";
const LocalTime kTime{2024, 1, 2, 3, 4, 5, 678};

// The first `count` lines of a file.
std::string FirstLines(const std::string& path, int count) {
  // Binary mode leaves a "\r" in the line and getline drops just the "\n", which the loop puts
  // back, so CRLF line ends survive the copy. A file shorter than `count` gives all its lines, and
  // one that can't be opened gives an empty text.
  std::ifstream in(path, std::ios::binary);
  std::string line;
  std::string text;
  for (int i = 0; i < count && std::getline(in, line); ++i) text += line + "\n";
  return text;
}

// A codebook whose second question has two answers and whose third has
// eleven, starting at code 0.
std::string SmallCodebook() {
  std::string text = "Q1 INCOME\r\n1. Low\r\n2. High\r\nQ2 SEX\r\n1. Male\r\n2. Female\r\nQ3 PETS\r\n";
  // Codes 0 to 10 inclusive make eleven answers; with "NA" in front, the drop-down of row 2 holds
  // twelve entries.
  for (int c = 0; c <= 10; ++c) text += std::to_string(c) + ". pets\r\n";
  return text;
}

// Each test gets a temporary folder as its working folder. It writes the codebook and the records
// under data/ there, then calls Open, which loads them into a window on a frozen clock, and then
// works the real widgets. The survey must be written before Open, because that is when it is read.
// Reports are checked either against fixed texts or against a batch run of the same steps.
class DialogWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    dir = MakeTempDir("window_dialog");
    working = std::make_unique<WorkingFolder>(dir);
  }

  // The sample survey's codebook and its first `count` records.
  void WriteSampleSurvey(int count) {
    WriteFileBytes(dir + "/data/info.txt", ReadFileBytes(std::string(SAMPLE_SURVEY_DIR) + "/info.txt"));
    // The codebook is copied whole and just the records are cut, so a small survey still has every
    // question and label.
    WriteFileBytes(dir + "/data/data.txt",
                   FirstLines(std::string(SAMPLE_SURVEY_DIR) + "/data.txt", count));
  }

  void Open() {
    // The table is replaced before the window is, and a window keeps using the records it was
    // lent. A test that opens a second window must therefore reset `dialog` first.
    table = std::make_unique<RecordTable>();
    // The window is made before the records are loaded because LoadData takes it as an argument;
    // Initialise follows, as it needs the number of records loaded.
    dialog = std::make_unique<CDataDlgWindow>(clock);
    const LoadedRecords loaded = LoadData(*table, *dialog);
    ASSERT_TRUE(loaded.opened);
    ASSERT_TRUE(dialog->Initialise(table->slots, loaded.recordCount));
    ShowActive(dialog.get());
    grid = dialog->QueryGrid();
  }

  // Goes through a real click rather than a call to the core, so the button's connection is tested
  // too. Settle runs before the caller looks at the outcome.
  void Press(int id) {
    QTest::mouseClick(static_cast<QWidget*>(dialog->Control(id)), Qt::LeftButton);
    Settle();
  }

  // The output field's text with the line ends the dialog keeps.
  std::string Output() const { return OutputFieldText(*dialog); }

  // The code the batch tool's query takes for the answer shown in row j.
  std::string QueryArgument(int row) const {
    // The code is what stands before the first full stop: "10. pets" gives "10". "NA" has no full
    // stop and is passed on as it is.
    const std::string text = FromQt(grid->CellText(row, 1));
    const size_t stop = text.find('.');
    return stop == std::string::npos ? "NA" : text.substr(0, stop);
  }

  std::string dir;
  std::unique_ptr<WorkingFolder> working;
  // Members are destroyed in reverse order, so the window goes first, then the records and the
  // clock it borrows. Keep `dialog` declared after both.
  FrozenClock clock{kTime};
  std::unique_ptr<RecordTable> table;
  std::unique_ptr<CDataDlgWindow> dialog;
  CGridListCtrl* grid = nullptr;
};

TEST_F(DialogWindowTest, LaysOutTemplate130InDialogUnits) {
  WriteSampleSurvey(50);
  Open();
  const DialogUnits& units = dialog->Units();
  // Expected sizes are converted with the window's own units, so the check holds whatever pixel
  // size the dialog font gives a unit.
  EXPECT_EQ(dialog->size(), QSize(units.ToPixelsX(584), units.ToPixelsY(409)));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Data"));
  EXPECT_EQ(dialog->Control(IDC_CLASSIFY)->geometry(), units.ToPixels(7, 141, 50, 14));
  EXPECT_EQ(dialog->Control(IDC_RECORD_LIST)->geometry(), units.ToPixels(7, 183, 570, 219));
  EXPECT_EQ(dialog->Control(IDC_OUTPUT)->geometry(), units.ToPixels(371, 7, 206, 115));
  EXPECT_FALSE(dialog->Control(IDC_CANCEL)->isVisible());
  EXPECT_TRUE(static_cast<QPushButton*>(dialog->Control(IDC_EXIT))->isDefault());
  EXPECT_TRUE(static_cast<QRadioButton*>(dialog->Control(IDC_ONE_NEIGHBOUR))->isChecked());
  EXPECT_EQ(static_cast<QLabel*>(dialog->Control(IDC_COUNTER))->text(), QString());
  EXPECT_EQ(static_cast<QLineEdit*>(dialog->Control(IDC_TEST_PERCENT))->text(), QStringLiteral("50"));
  EXPECT_TRUE(dialog->Control(IDC_EXIT)->hasFocus());

  // The records list: 14 columns headed by the questions, one ticked row
  // per record showing labels, on the light grey background.
  QTableView* list = dialog->RecordList();
  CRecordsModel* model = dialog->RecordsModel();
  ASSERT_EQ(model->columnCount(), 14);
  EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("GENDER"));
  // The division is in whole pixels: 14 columns share the list's width less 20, and up to 13
  // pixels are left over.
  EXPECT_EQ(list->columnWidth(3), (list->width() - 20) / 14);
  ASSERT_EQ(model->rowCount(), 50);
  EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole).toString(),
            QStringLiteral("5. 50,000 to 69,999"));
  EXPECT_EQ(model->data(model->index(0, 4), Qt::DisplayRole).toString(), QStringLiteral("NA"));
  EXPECT_EQ(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(model->data(model->index(7, 3), Qt::BackgroundRole).value<QColor>(), QColor(240, 240, 240));

  // The query grid: a row per question with "NA" to answer.
  ASSERT_EQ(grid->rowCount(), 14);
  EXPECT_EQ(grid->CellText(13, 0), QStringLiteral("PET AT HOME"));
  EXPECT_EQ(grid->CellText(13, 1), QStringLiteral("NA"));
  EXPECT_EQ(grid->columnWidth(0), 365);
  EXPECT_EQ(grid->columnWidth(1), 140);
  // The survey's own questions are all there: none is hidden.
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
    EXPECT_FALSE(grid->isRowHidden(k)) << k;
    EXPECT_FALSE(list->isColumnHidden(k)) << k;
  }
}

// The same steps are run twice, once through the widgets and once by the batch tool, and the two
// outputs must match byte for byte. The presses and the list of step words further down have to be
// changed together, in the same order.
TEST_F(DialogWindowTest, EveryButtonReportsWhatTheBatchToolPrints) {
  WriteSampleSurvey(300);
  Open();
  MessageBoxCloser boxes;
  // Answers picked with the mouse and with the keyboard in the drop-down.
  const int entries[ATTRIBUTE_COUNT] = {0, 2, 4, 2, 6, 7, 6, 2, 4, 2, 1, 2, 8, 1};
  // Starts at 1 because question 0 is the class, which the query does not ask; entries[0] is a
  // filler that keeps the index equal to the row.
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    if (j % 2 == 1) {
      ChooseWithMouse(grid, j, entries[j]);
    } else {
      ChooseWithKeyboard(grid, j, entries[j]);
    }
    // Guards against a pick that did nothing: the query below is read back from the grid, so both
    // runs would then use "NA" and still agree.
    ASSERT_NE(grid->CellText(j, 1), QStringLiteral("NA")) << j;
  }
  // The codes come from the texts in the grid and not from `entries`, since an entry's place in
  // the drop-down need not be its code.
  std::vector<std::string> query = {"query"};
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) query.push_back(QueryArgument(j));

  Press(IDC_CLASSIFY);
  Press(IDC_CLASSIFICATION_TREE);
  Press(IDC_CLASSIFY);
  Press(IDC_BOOSTING);
  Press(IDC_CLASSIFY);
  // The counter text shows the last iteration that ran, the bar its range.
  EXPECT_FALSE(dialog->Core().CounterText().empty());
  EXPECT_EQ(static_cast<QLabel*>(dialog->Control(IDC_COUNTER))->text(),
            ToQt(dialog->Core().CounterText()));
  EXPECT_EQ(static_cast<QProgressBar*>(dialog->Control(IDC_PROGRESS))->maximum(), 10);
  QLineEdit* percent = static_cast<QLineEdit*>(dialog->Control(IDC_TEST_PERCENT));
  // The field starts with "50"; with all of it selected, the typed "30" replaces it instead of
  // being added to it.
  percent->selectAll();
  QTest::keyClicks(percent, QStringLiteral("30"));
  Press(IDC_MAKE_TEST_DATA);
  Press(IDC_TEST_ERROR);
  Press(IDC_ONE_NEIGHBOUR);
  Press(IDC_TRAINING_ERROR);
  Press(IDC_CLASSIFICATION_TREE);
  Press(IDC_TEST_ERROR);

  // "nn" stands first although no button was pressed for it, because the one-neighbour classifier
  // is already chosen when the window opens. "split" and "30" together stand for the typed
  // percentage and the press of Make test data.
  std::vector<std::string> steps = query;
  for (const char* step : {"nn", "classify", "tree", "classify", "boost", "classify", "split", "30",
                           "test-error", "nn", "training-error", "tree", "test-error"}) {
    steps.push_back(step);
  }
  // The batch run gets a fresh folder with copies of the two input files, so it starts from the
  // same data and apart from whatever the window's run left in its own folder.
  const std::string batchDir = MakeTempDir("window_dialog_batch");
  WriteFileBytes(batchDir + "/data/info.txt", ReadFileBytes(dir + "/data/info.txt"));
  WriteFileBytes(batchDir + "/data/data.txt", ReadFileBytes(dir + "/data/data.txt"));
  const std::string expected = RunBatch(batchDir, kClock, steps);
  // Stops here if the batch run printed nothing, rather than reporting a long mismatch.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Output(), expected);
  EXPECT_EQ(Output(), dialog->Core().OutputText());
  EXPECT_TRUE(dialog->isVisible());
}

TEST_F(DialogWindowTest, RealSurveyOpensWithEveryRecordAndReportsAsTheBatchTool) {
  const std::string marketing = MARKETING_DIR;
  // The full survey may not be present on the machine; the test is then skipped, not failed.
  if (!FileExists(marketing + "/marketing.txt")) {
    GTEST_SKIP() << "the real survey is not at " << marketing;
  }
  WriteFileBytes(dir + "/data/info.txt", ReadFileBytes(marketing + "/info.txt"));
  WriteFileBytes(dir + "/data/data.txt", ReadFileBytes(marketing + "/marketing.txt"));
  Open();
  EXPECT_EQ(dialog->RecordsModel()->rowCount(), 8993);
  ChooseWithMouse(grid, 1, 2);
  ChooseWithKeyboard(grid, 4, 3);
  // The percentage is left at the "50" the field opens with, which is why the batch steps say
  // "split", "50". The split comes before the classification in both runs, so that both search the
  // same remaining records.
  Press(IDC_MAKE_TEST_DATA);
  Press(IDC_CLASSIFY);
  std::vector<std::string> steps = {"query"};
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) steps.push_back(QueryArgument(j));
  for (const char* step : {"split", "50", "nn", "classify"}) steps.push_back(step);
  EXPECT_EQ(Output(), RunBatch(dir, kClock, steps));
}

TEST_F(DialogWindowTest, OneNeighbourClassifyPaintsTheNeighbourGreenOnScreen) {
  WriteSampleSurvey(200);
  Open();
  Press(IDC_CLASSIFY);
  const int row = dialog->MarkedRow();
  ASSERT_GE(row, 0);
  // Every query answer is NA: every record scores 0 and the last one wins.
  EXPECT_EQ(row, 199);
  QTableView* list = dialog->RecordList();
  const QRect cell = list->visualRect(list->model()->index(row, 5));
  // The pixel can be read off the screen only if the marked row has been scrolled into view, so
  // this is asserted before the position is worked out.
  ASSERT_TRUE(list->viewport()->rect().intersects(cell));
  // Two pixels in from the cell's top right corner, to read the background and not the label's
  // text.
  const QPoint onScreen = list->viewport()->mapToGlobal(QPoint(cell.right() - 2, cell.top() + 2));
  // Grabs one pixel from the screen itself instead of asking the widget or the model for a colour,
  // so the test sees what was really painted.
  const QImage shot = dialog->screen()->grabWindow(0, onScreen.x(), onScreen.y(), 1, 1).toImage();
  EXPECT_EQ(QColor(shot.pixel(0, 0)), QColor(200, 230, 200));
  // The other rows keep the list's grey, and so does the model.
  const QRect other = list->visualRect(list->model()->index(row - 1, 5));
  const QPoint otherOnScreen = list->viewport()->mapToGlobal(QPoint(other.right() - 2, other.top() + 2));
  const QImage otherShot =
      dialog->screen()->grabWindow(0, otherOnScreen.x(), otherOnScreen.y(), 1, 1).toImage();
  EXPECT_EQ(QColor(otherShot.pixel(0, 0)), QColor(240, 240, 240));
  // The mark exists in the painting alone: the model still answers grey for the very row that
  // shows green.
  EXPECT_EQ(dialog->RecordsModel()->data(list->model()->index(row, 5), Qt::BackgroundRole).value<QColor>(),
            QColor(240, 240, 240));
  auto* bar = static_cast<QProgressBar*>(dialog->Control(IDC_PROGRESS));
  // The bar's range is the 200 records of this survey, and it has to end full.
  EXPECT_EQ(bar->maximum(), 200);
  EXPECT_EQ(bar->value(), 200);
}

// Checks the list's boxes against the records' `enabled` flags after a split, then shows that the
// link runs one way: ticking a box does not change the record.
TEST_F(DialogWindowTest, MakeTestDataClearsTheHeldOutRecordsBoxesOnly) {
  WriteSampleSurvey(100);
  Open();
  Press(IDC_MAKE_TEST_DATA);
  CRecordsModel* model = dialog->RecordsModel();
  int ticked = 0;
  for (int r = 0; r < 100; ++r) {
    EXPECT_EQ(model->IsChecked(r), table->slots[r].enabled != 0) << r;
    ticked += model->IsChecked(r) ? 1 : 0;
  }
  // With the frozen clock the split is repeatable: at 50 percent it leaves 51 of the 100 records
  // enabled and holds out 49. Another kTime may give another count.
  EXPECT_EQ(ticked, 51);
  // A box ticked by hand shows so, and the record stays held out.
  int heldOut = 0;
  while (table->slots[heldOut].enabled != 0) ++heldOut;
  QTableView* list = dialog->RecordList();
  // Must come before visualRect, which gives a position relative to what the viewport shows; a row
  // out of view could not be clicked.
  list->scrollTo(model->index(heldOut, 0));
  const QRect cell = list->visualRect(model->index(heldOut, 0));
  // Aims at the check box at the cell's left edge: half a row height plus two pixels in, and
  // halfway down the row.
  const QPoint box(cell.left() + cell.height() / 2 + 2, cell.center().y());
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
  EXPECT_TRUE(model->IsChecked(heldOut));
  EXPECT_EQ(table->slots[heldOut].enabled, 0);
}

TEST_F(DialogWindowTest, ErrorButtonsShowTheirBoxesAndReports) {
  WriteSampleSurvey(60);
  Open();
  MessageBoxCloser boxes;
  // No test record yet: nothing is classified right.
  Press(IDC_TEST_ERROR);
  // The closer notes each box as its icon, a colon and its text, so "none" here means a box
  // without an icon.
  EXPECT_EQ(boxes.boxes, std::vector<std::string>{"none: 100 percent error"});
  // rfind with position 0 can match just at the very start, so a result of 0 means that the output
  // begins with this report. Newer reports are put in front, so the same check works again after
  // the next press.
  EXPECT_EQ(Output().rfind("One nearest neigbour classifier test error calculation finished\r\n"
                           "\t100.000 percent test error\r\n", 0),
            0u);
  Press(IDC_TRAINING_ERROR);
  EXPECT_EQ(Output().rfind("One nearest neigbour classifier training error calculation finished\r\n",
                           0),
            0u);
  EXPECT_EQ(Output(), dialog->Core().OutputText());
}

TEST_F(DialogWindowTest, ADumpThatCannotBeWrittenIsToldInABoxOnce) {
  WriteSampleSurvey(40);
  // "log.txt" is a device that refuses every write.
  if (!MakeOwnDevice(OwnDevice::Full, dir + "/log.txt")) {
    GTEST_SKIP() << "no device of the test's own here";
  }
  TakeFileProblems();
  Open();
  MessageBoxCloser boxes;
  Press(IDC_CLASSIFICATION_TREE);
  Press(IDC_CLASSIFY);
  EXPECT_EQ(boxes.boxes,
            std::vector<std::string>{"error: cannot write log.txt: No space left on device"});
  // The failed dump does not stop the classifier: its report still arrives on top.
  EXPECT_EQ(Output().rfind("Classification Tree classifier finished", 0), 0u);
  // A new split grows the tree again, and the dump fails again: no new box.
  Press(IDC_MAKE_TEST_DATA);
  Press(IDC_CLASSIFY);
  EXPECT_EQ(boxes.boxes.size(), 1u);
}

TEST_F(DialogWindowTest, BadPercentShowsTheStandardMessageAndSelectsTheField) {
  WriteSampleSurvey(20);
  Open();
  MessageBoxCloser boxes;
  QLineEdit* percent = static_cast<QLineEdit*>(dialog->Control(IDC_TEST_PERCENT));
  percent->selectAll();
  // 101 is the first value above the accepted range of 0 to 100.
  QTest::keyClicks(percent, QStringLiteral("101"));
  Press(IDC_MAKE_TEST_DATA);
  EXPECT_EQ(boxes.boxes, std::vector<std::string>{"error: Please enter an integer between 0 and 100."});
  // The refused percentage makes no split, so no report is written.
  EXPECT_EQ(Output(), "");
  EXPECT_TRUE(percent->hasFocus());
  // The whole entry is left selected with the focus in the field, so the next typing replaces it.
  EXPECT_EQ(percent->selectedText(), QStringLiteral("101"));
}

TEST_F(DialogWindowTest, ReturnInThePercentFieldMakesTheTestDataAndTheProgramGoesOn) {
  WriteSampleSurvey(100);
  Open();
  MessageBoxCloser boxes;
  QLineEdit* percent = static_cast<QLineEdit*>(dialog->Control(IDC_TEST_PERCENT));
  percent->setFocus(Qt::TabFocusReason);
  percent->selectAll();
  QTest::keyClicks(percent, QStringLiteral("30"));
  // Qt tells the main Return key from the keypad's Enter, and both have to be handled by the
  // field.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
    QTest::keyClick(percent, key);
    Settle();
    EXPECT_TRUE(dialog->isVisible()) << key;
    // A rejected dialog also has the result 0, so this rules out Exit, while the visibility check
    // above rules out any other closing.
    EXPECT_EQ(dialog->result(), 0) << key;
  }
  EXPECT_TRUE(boxes.boxes.empty());
  // Two splits, one for each key, the newest on top as the batch tool reports it.
  int held = 0;
  for (int r = 0; r < 100; ++r) held += table->slots[r].enabled == 0 ? 1 : 0;
  EXPECT_GT(held, 0);
  const std::string output = Output();
  // `held` was counted after the second key, so it belongs to the newest split, whose report must
  // be the first text in the field.
  EXPECT_EQ(output.rfind(TestSplitReport(held, 30, 100), 0), 0u);
  // The search from position 1 skips the report at the top and finds the second one; if that is
  // also the last, there are exactly two. With a single report the first search would find nothing
  // while the second gave 0, and with three the positions would differ.
  EXPECT_EQ(output.find("Data disabled for test:", 1), output.rfind("Data disabled for test:"));
  EXPECT_NE(output.rfind("Data disabled for test:"), 0u);
  // Elsewhere Return still presses Exit, the default button.
  dialog->Control(IDC_ONE_NEIGHBOUR)->setFocus(Qt::TabFocusReason);
  QTest::keyClick(dialog->Control(IDC_ONE_NEIGHBOUR), Qt::Key_Return);
  EXPECT_EQ(dialog->result(), QDialog::Accepted);
}

// A table of two columns and its class, as the window program imports it.
TEST_F(DialogWindowTest, ATablesLabelsInAnyScriptShowAsTheTableHasThemAndOnlyItsQuestions) {
  // The two cases differ in what Latin-1 can hold. Every letter of the first case fits in it,
  // while "\xC5\x81" and "\xC5\xBA" in the second do not, so that codebook has to be UTF-8.
  const struct {
    const char* name;
    std::vector<std::string> cities;
    bool utf8;
  } cases[] = {
      {"latin", {"Malm\xC3\xB6", "Paris", "Z\xC3\xBCrich"}, false},
      {"any", {"Krak\xC3\xB3w", "Malm\xC3\xB6", "\xC5\x81\xC3\xB3""d\xC5\xBA"}, true},
  };
  for (const auto& c : cases) {
    std::string csv = "city,size,kind\n";
    for (int r = 0; r < 6; ++r) {
      // Cities repeat every three rows and the classes alternate: in the first case row 4 is
      // "Paris,4,klein". Each city thus occurs with both classes.
      csv += c.cities[r % 3] + "," + std::to_string(r) + (r % 2 ? ",gro\xC3\x9F\n" : ",klein\n");
    }
    // Inside this loop `table` is the path of the CSV file and hides the fixture's records of the
    // same name; Open still fills the fixture's.
    const std::string table = dir + "/" + c.name + ".csv";
    WriteFileBytes(table, csv);
    const TableStart start = ImportTableForStart(table, dir + "/user");
    ASSERT_TRUE(start.ok) << start.error;
    const std::string codebook = ReadFileBytes(start.folder + "/data/info.txt");
    // The byte order mark at the start of the codebook must be there exactly when the labels need
    // UTF-8.
    EXPECT_EQ(codebook.rfind("\xEF\xBB\xBF", 0) == 0, c.utf8) << codebook;
    // The import writes its survey to a folder of its own, which has to be the working folder
    // before Open loads from it.
    WorkingFolder there(start.folder);
    Open();

    // The records list: the class, then the two columns, every label as the table has it.
    CRecordsModel* model = dialog->RecordsModel();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("kind"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("city"));
    for (int r = 0; r < 6; ++r) {
      const QString city = model->data(model->index(r, 1), Qt::DisplayRole).toString();
      // Cuts off the code and its ". ", so "2. Paris" is compared as "Paris".
      EXPECT_EQ(city.mid(city.indexOf(QStringLiteral(". ")) + 2), QString::fromStdString(c.cities[r % 3]))
          << c.name << r;
      EXPECT_EQ(model->data(model->index(r, 0), Qt::DisplayRole).toString(),
                QString::fromUtf8(r % 2 ? "1. gro\xC3\x9F" : "2. klein"));
    }
    for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
      // The table fills questions 0 to 2, the class and its two columns, and the rest are hidden.
      EXPECT_EQ(dialog->RecordList()->isColumnHidden(k), k > 2) << k;
      // The class is shown in the list, not asked in the query.
      EXPECT_EQ(grid->isRowHidden(k), k == 0 || k > 2) << k;
    }
    EXPECT_EQ(grid->CellText(1, 0), QStringLiteral("city"));
    ClickCell(grid, 1, 1);
    QStringList choices;
    for (int i = 0; i < GetCellCombo()->count(); ++i) choices.push_back(GetCellCombo()->itemText(i));
    QStringList expected = {QStringLiteral("NA")};
    std::vector<std::string> sorted = c.cities;
    // Codes follow the labels' byte order, counted from 1. The UTF-8 bytes of "\xC5\x81" sort
    // after every ASCII letter, so the second case gives 1 for "Krak\xC3\xB3w", 2 for
    // "Malm\xC3\xB6" and 3 for the city beginning with "\xC5\x81".
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i) {
      expected.push_back(QString::number(i + 1) + ". " + QString::fromStdString(sorted[i]));
    }
    EXPECT_EQ(choices, expected);
    // The last choice, read back into the query and classified.
    QTest::keyClick(GetCellCombo(), Qt::Key_End);
    QTest::keyClick(GetCellCombo(), Qt::Key_Enter);
    Settle();
    EXPECT_EQ(grid->CellText(1, 1), expected.back());
    Press(IDC_CLASSIFY);
    // Three cities give the codes 1 to 3, so the last entry must reach the query as 3.
    EXPECT_EQ(dialog->Core().QueryRecord().code[1], 3);
    EXPECT_NE(dialog->OutputField()->toPlainText().indexOf(QString::fromUtf8("Predicted Annual income: ")),
              -1);
    const QString report = dialog->OutputField()->toPlainText();
    // Either class will do: the check is that the label reads as in the table, not which class
    // wins.
    EXPECT_TRUE(report.contains(QString::fromUtf8("gro\xC3\x9F")) ||
                report.contains(QStringLiteral("klein")))
        << report.toStdString();
    // The confusion matrix names the classes as the table does.
    Press(IDC_TRAINING_ERROR);
    dialog->OnConfusionMatrix();
    QTableWidget* matrix = dialog->ConfusionView()->Table();
    // The header items of rows 0 and 1 are read through pointers below, so both rows must exist.
    ASSERT_GE(matrix->rowCount(), 2);
    EXPECT_EQ(matrix->verticalHeaderItem(0)->text(), QString::fromUtf8("1. gro\xC3\x9F"));
    EXPECT_EQ(matrix->verticalHeaderItem(1)->text(), QStringLiteral("2. klein"));
    // The window must go before the next round: Open would replace the records while this window
    // still used them, and the working folder set above ends with the round.
    dialog.reset();
  }
}

TEST_F(DialogWindowTest, DropDownOffersNaFirstAndNoPlaceholderInItsRowHeights) {
  WriteFileBytes(dir + "/data/info.txt", SmallCodebook());
  WriteFileBytes(dir + "/data/data.txt", "1 1 0\r\n2 2 10\r\n");
  Open();
  const struct {
    int row;
    QStringList choices;
    // The expected height of the open list, in rows of the grid. One and three entries get two
    // rows more than they have entries, 3 and 5, while the list of twelve gets 12.
    int rowHeights;
  } cases[] = {
      {1, {"NA", "1. Male", "2. Female"}, 5},
      {2, {"NA", "0. pets", "1. pets", "2. pets", "3. pets", "4. pets", "5. pets", "6. pets",
           "7. pets", "8. pets", "9. pets", "10. pets"},
       12},
      // A question the codebook does not have.
      {5, {"NA"}, 3},
  };
  for (const auto& c : cases) {
    ClickCell(grid, c.row, 1);
    CCellCombo* combo = GetCellCombo();
    ASSERT_TRUE(combo->HasWindow()) << c.row;
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown.push_back(combo->itemText(i));
    EXPECT_EQ(shown, c.choices) << c.row;
    EXPECT_EQ(combo->currentText(), QStringLiteral("NA"));
    EXPECT_EQ(combo->DroppedRect().height(), c.rowHeights * grid->rowHeight(c.row)) << c.row;
    // Closes the list before the next row is clicked; the check that follows shows that Esc did
    // not reach the dialog, where it would end the program.
    QTest::keyClick(combo, Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(dialog->isVisible());
  }
}

TEST_F(DialogWindowTest, EscAndEnterInTheDropDownStayInTheDialog) {
  WriteSampleSurvey(20);
  Open();
  ClickCell(grid, 1, 1);
  QTest::keyClick(GetCellCombo(), Qt::Key_Down);
  // The list opens on "NA", so two steps down pass "1. Woman" and reach "2. Man".
  QTest::keyClick(GetCellCombo(), Qt::Key_Down);
  EXPECT_EQ(GetCellCombo()->currentText(), QStringLiteral("2. Man"));
  QTest::keyClick(GetCellCombo(), Qt::Key_Escape);
  Settle();
  // Esc drops the choice, so the cell keeps the answer it had before the list was opened.
  EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("NA"));
  ClickCell(grid, 1, 1);
  QTest::keyClick(GetCellCombo(), Qt::Key_Down);
  QTest::keyClick(GetCellCombo(), Qt::Key_Enter);
  Settle();
  EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("1. Woman"));
  EXPECT_TRUE(dialog->isVisible());
  // Enter was taken by the list: had it reached the dialog, Exit as the default button would have
  // set the result to Accepted.
  EXPECT_EQ(dialog->result(), 0);
  // The question column opens nothing.
  ClickCell(grid, 4, 0);
  // A click in the question column still selects the row; it just opens no list.
  EXPECT_EQ(grid->currentRow(), 4);
  EXPECT_FALSE(GetCellCombo()->HasWindow());
}

TEST_F(DialogWindowTest, ClassifyEndsAnOpenEditFirstAndReadsItsChoice) {
  WriteSampleSurvey(40);
  Open();
  ClickCell(grid, 1, 1);
  // Moves to "1. Woman" without confirming it, so the choice is still pending when Classify is
  // clicked. The click has to store it in the grid and in the query before the classifier runs, or
  // the query would still hold "NA".
  QTest::keyClick(GetCellCombo(), Qt::Key_Down);
  Press(IDC_CLASSIFY);
  EXPECT_EQ(grid->CellText(1, 1), QStringLiteral("1. Woman"));
  EXPECT_EQ(dialog->Core().QueryRecord().code[1], 1);
}

}  // namespace
