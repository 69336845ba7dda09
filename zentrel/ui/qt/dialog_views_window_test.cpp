// SPDX-License-Identifier: BSD-3-Clause
// The Data dialog's views on real widgets: the new controls beside the
// template's, the tree view against zentrel-batch tree-picture, the
// confusion matrix against zentrel-batch confusion, and the comparison
// against zentrel-batch compare; each result table copied and saved, and
// the predictions file against zentrel-batch predictions.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <sstream>

#include "shared/file_calls.h"
#include "shared/tables/csv_reader.h"
#include "shared/test_support/test_files.h"
#include "zentrel/data/record_table.h"
#include "zentrel/tables/table_start.h"
#include "zentrel/tests/iris_table.h"
#include "zentrel/ui/core/dialog_tree_drawing.h"
#include "zentrel/ui/core/load_data.h"
#include "zentrel/ui/core/tree_svg.h"
#include "zentrel/ui/qt/compare_run_bar.h"
#include "zentrel/ui/qt/cross_validate_panel.h"
#include "zentrel/ui/qt/data_dialog_template.h"
#include "zentrel/ui/qt/data_dialog_window.h"
#include "zentrel/ui/qt/dialog_view_controls.h"
#include "zentrel/ui/qt/latin1_text.h"
#include "zentrel/ui/qt/result_table_view.h"
#include "zentrel/ui/qt/save_file_choice.h"
#include "zentrel/ui/qt/table_window.h"
#include "zentrel/ui/qt/tree_picture.h"
#include "zentrel/ui/qt/tree_view_window.h"
#include "zentrel/ui/qt/window_test_support.h"

namespace {

// Drives the Data dialog with mouse and keyboard and checks its view windows against the batch
// tool, which gets the same input files and matching steps. The fixture loads the sample survey
// into a record table, builds the dialog over it and shows it. The tests then press buttons, call
// Batch where they need expected output, and compare text cell by cell or pictures pixel by pixel.
// Both sides are given the same fixed clock time. The last test draws an oversized picture without
// the dialog.
const std::string kClock = "2024-01-02 03:04:05.678";

// A newline at the very end adds no empty last line, which the row counts below depend on. Empty
// lines in between are kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Empty fields are kept, so positions stay aligned with columns: "a\t\tb" gives three fields, and
// a line without a tab gives one.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
    fields.push_back(line.substr(start, tab - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

// `lines` as the window copies them: tab separated, each ending in "\n".
std::string AsCopied(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// `lines` of tab-separated fields as CSV, each line ending in "\r\n".
std::string AsCsv(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    const std::vector<std::string> fields = Fields(line);
    for (size_t f = 0; f < fields.size(); ++f) text += (f == 0 ? "" : ",") + CsvField(fields[f]);
    text += "\r\n";
  }
  return text;
}

// The lines of `lines` from `first` on, each cut after `columns` fields.
std::vector<std::string> FirstColumns(const std::vector<std::string>& lines, size_t first,
                                      size_t columns) {
  std::vector<std::string> cut;
  for (size_t l = first; l < lines.size(); ++l) {
    const std::vector<std::string> fields = Fields(lines[l]);
    std::string line;
    for (size_t f = 0; f < columns && f < fields.size(); ++f) line += (f == 0 ? "" : "\t") + fields[f];
    cut.push_back(line);
  }
  return cut;
}

// What Ctrl+C on the table puts on the clipboard, nothing selected.
std::string CopiedByKeys(CResultTable* table) {
  QApplication::clipboard()->clear();
  table->clearSelection();
  table->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  return FromQt(QApplication::clipboard()->text());
}

// Clicks `button`, answering the question where to save with `path`.
void SaveThrough(QAbstractButton* button, const std::string& path) {
  AnswerSavePathsWith([path](const QString&) { return QString::fromStdString(path); });
  QTest::mouseClick(button, Qt::LeftButton);
  AnswerSavePathsWith({});
  Settle();
}

// What the table's Save writes into `path`.
std::string SavedByButton(CResultTable* table, const std::string& path) {
  SaveThrough(table->SaveButton(), path);
  return ReadFileBytes(path);
}

// How many pixels of two images of one size differ.
int DifferingPixels(const QImage& a, const QImage& b) {
  // One common format without alpha, so that a picture read from a file and one painted in memory
  // compare by colour alone.
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  int differing = 0;
  // The bounds come from the first image; the second must be at least as large.
  for (int row = 0; row < x.height(); ++row) {
    for (int column = 0; column < x.width(); ++column) {
      differing += x.pixel(column, row) != y.pixel(column, row);
    }
  }
  return differing;
}

class DialogViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    dir = MakeTempDir("window_views");
    working = std::make_unique<WorkingFolder>(dir);
    // The input files must be in place before LoadData, which is given no path.
    WriteFileBytes(dir + "/data/info.txt",
                   ReadFileBytes(std::string(SAMPLE_SURVEY_DIR) + "/info.txt"));
    WriteFileBytes(dir + "/data/data.txt",
                   ReadFileBytes(std::string(SAMPLE_SURVEY_DIR) + "/data.txt"));
    table = std::make_unique<RecordTable>();
    dialog = std::make_unique<CDataDlgWindow>(clock);
    const LoadedRecords loaded = LoadData(*table, *dialog);
    ASSERT_TRUE(loaded.opened);
    // The dialog works on the table's own slots, so the table has to stay alive as long as the
    // dialog does.
    ASSERT_TRUE(dialog->Initialise(table->slots, loaded.recordCount));
    ShowActive(dialog.get());
  }

  void Press(int id) {
    QTest::mouseClick(dialog->Control(id), Qt::LeftButton);
    Settle();
  }

  // The batch tool's output for the same steps, run in a folder of its own.
  std::string Batch(const std::vector<std::string>& steps) {
    // A fresh folder for each call keeps the batch tool's files apart from the dialog's, while the
    // inputs are copied from the dialog's folder so that both read the same bytes.
    const std::string batchDir = MakeTempDir("window_views_batch");
    WriteFileBytes(batchDir + "/data/info.txt", ReadFileBytes(dir + "/data/info.txt"));
    WriteFileBytes(batchDir + "/data/data.txt", ReadFileBytes(dir + "/data/data.txt"));
    // Kept for tests that read files the batch tool wrote; it names the folder of the latest call.
    batchFolder = batchDir;
    return RunBatch(batchDir, kClock, steps);
  }

  std::string dir;
  std::string batchFolder;
  std::unique_ptr<WorkingFolder> working;
  // The same instant as kClock, in the form the dialog takes.
  FrozenClock clock{LocalTime{2024, 1, 2, 3, 4, 5, 678}};
  std::unique_ptr<RecordTable> table;
  // Being the last member it is destroyed first, while the table and the clock it was given still
  // exist.
  std::unique_ptr<CDataDlgWindow> dialog;
};

TEST_F(DialogViewsTest, NewControlsCoverNoTemplateControl) {
  for (const ViewControl& view : DATA_DIALOG_VIEW_CONTROLS) {
    QWidget* button = dialog->Control(view.id);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    const QRect units(view.x, view.y, view.width, view.height);
    // Checked in dialog units first and in pixels further down, because rounding to pixels could
    // make close neighbours touch.
    EXPECT_TRUE(QRect(0, 0, DATA_DIALOG_WIDTH, DATA_DIALOG_HEIGHT).contains(units));
    for (const DialogControl& control : DATA_DIALOG_CONTROLS) {
      const QRect other(control.x, control.y, control.width, control.height);
      EXPECT_FALSE(units.intersects(other)) << view.text << " covers " << control.text;
      QWidget* widget = dialog->Control(control.id);
      // The pixel checks need a widget, so template entries without one are passed over, as is
      // IDC_CANCEL. The check in dialog units above still covers them.
      if (widget != nullptr && control.id != IDC_CANCEL) {
        EXPECT_FALSE(button->geometry().intersects(widget->geometry())) << view.text;
        // The template's controls must also stand exactly where their units put them, so adding
        // the views has moved none of them.
        EXPECT_EQ(widget->geometry(), dialog->Units().ToPixels(control.x, control.y,
                                                               control.width, control.height));
      }
    }
  }
}

TEST_F(DialogViewsTest, TreeViewShowsWhatTreePictureWritesAndZoomsAndPans) {
  Press(IDC_MAKE_TEST_DATA);
  Press(IDC_CLASSIFICATION_TREE);
  Press(IDC_CLASSIFY);
  // The keyboard shortcut opens the view.
  QTest::keyClick(dialog.get(), Qt::Key_T, Qt::ControlModifier);
  Settle();
  CTreeViewWindow* view = dialog->TreeView();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->isVisible());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
  CTreeCanvas* canvas = view->Canvas();
  EXPECT_EQ(view->TreeCount(), 1);
  EXPECT_FALSE(view->PreviousButton()->isVisible());

  // The sample's tree is too large to be read whole in the view: it opens
  // with the levels that fit, and all of them are the batch tool's picture.
  EXPECT_GT(view->DepthBox()->value(), 0);
  view->DepthBox()->setValue(0);
  Batch({"split", "50", "tree", "classify", "tree-picture", "tree.svg", "tree-picture",
         "tree.png"});
  EXPECT_EQ(TreeSvg(canvas->Drawing()), ReadFileBytes(batchFolder + "/tree.svg"));
  const QImage file(QString::fromStdString(batchFolder + "/tree.png"));
  ASSERT_FALSE(file.isNull());
  const QImage picture = TreePictureImage(canvas->Drawing());
  ASSERT_EQ(file.size(), picture.size());
  EXPECT_EQ(DifferingPixels(file, picture), 0);

  // The view opens fitted, as far as its text stays legible, beside the
  // dialog and within the screen.
  EXPECT_LE(canvas->Zoom(), 1.0);
  EXPECT_GE(canvas->Zoom(), CTreeCanvas::kLegibleZoom);
  const QRect screenRoom = view->screen()->availableGeometry();
  EXPECT_TRUE(screenRoom.contains(view->frameGeometry()));
  EXPECT_FALSE(view->frameGeometry().intersects(dialog->frameGeometry()));

  // What the screen shows at zoom 1 is that picture's part in view.
  canvas->ShowRoot();
  QApplication::processEvents();
  const QPoint origin = canvas->Origin().toPoint();
  const QImage screen = canvas->grab().toImage();
  const QRect inView = QRect(origin, screen.size()).intersected(picture.rect());
  ASSERT_FALSE(inView.isEmpty());
  const QImage shown = screen.copy(inView.translated(-origin));
  EXPECT_LE(DifferingPixels(shown, picture.copy(inView)), shown.width() * shown.height() / 200);

  // The wheel zooms about the cursor, a drag pans.
  const QPointF at(100, 80);
  const QPointF before = canvas->Origin() + at / canvas->Zoom();
  QWheelEvent wheel(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(canvas, &wheel);
  EXPECT_LT(canvas->Zoom(), 1.0);
  const QPointF after = canvas->Origin() + at / canvas->Zoom();
  EXPECT_NEAR(before.x(), after.x(), 1e-6);
  EXPECT_NEAR(before.y(), after.y(), 1e-6);
  const QPointF panned = canvas->Origin();
  QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
  QTest::mouseMove(canvas, QPoint(260, 230));
  QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(260, 230));
  EXPECT_NEAR(canvas->Origin().x(), panned.x() - 60 / canvas->Zoom(), 1e-6);
  EXPECT_NEAR(canvas->Origin().y(), panned.y() - 30 / canvas->Zoom(), 1e-6);
  // And the keys: + zooms in, an arrow pans.
  const double zoom = canvas->Zoom();
  QTest::keyClick(canvas, Qt::Key_Plus);
  EXPECT_NEAR(canvas->Zoom(), zoom * 1.25, 1e-9);
  const QPointF keyed = canvas->Origin();
  QTest::keyClick(canvas, Qt::Key_Left);
  EXPECT_LT(canvas->Origin().x(), keyed.x());
  // Query's leaf brings the leaf the report names to the middle.
  ASSERT_TRUE(view->LeafButton()->isEnabled());
  QTest::mouseClick(view->LeafButton(), Qt::LeftButton);
  QPointF leaf;
  ASSERT_TRUE(canvas->PathLeafCentre(&leaf));
  const QPointF middle = canvas->Origin() + QPointF(canvas->width(), canvas->height()) / (2 * canvas->Zoom());
  EXPECT_NEAR(middle.x(), leaf.x(), 1 / canvas->Zoom() + 1e-6);
}

// The iris table as the window program imports it, its tree in the view.
TEST_F(DialogViewsTest, TreeViewSaysTheIrisSplitsInTheTablesTermsAndFoldsItsSubtrees) {
  const std::string csv = dir + "/iris.csv";
  WriteFileBytes(csv, IrisTable());
  const TableStart start = ImportTableForStart(csv, dir + "/user");
  ASSERT_TRUE(start.ok) << start.error;
  WorkingFolder there(start.folder);
  dialog.reset();
  dialog = std::make_unique<CDataDlgWindow>(clock);
  const LoadedRecords loaded = LoadData(*table, *dialog);
  ASSERT_TRUE(dialog->Initialise(table->slots, loaded.recordCount));
  ShowActive(dialog.get());
  Press(IDC_CLASSIFICATION_TREE);
  Press(IDC_CLASSIFY);
  Press(IDC_TREE_VIEW);
  CTreeViewWindow* view = dialog->TreeView();
  ASSERT_NE(view, nullptr);
  CTreeCanvas* canvas = view->Canvas();
  // The texts the view paints, node by node as the drawing holds them.
  const auto shown = [&] {
    std::vector<std::string> texts;
    for (const DrawnText& text : canvas->Drawing().texts) texts.push_back(text.text);
    return texts;
  };
  const auto has = [&](const std::string& text) {
    const std::vector<std::string> texts = shown();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  EXPECT_TRUE(has("Q4 petal length"));
  EXPECT_TRUE(has("left: < 4"));
  EXPECT_TRUE(has("right: >= 4 or missing"));
  EXPECT_TRUE(has("2. Iris-versicolor"));
  // The whole small tree, every level, is as wide as the view at a zoom its text is read at.
  const TreeDrawing& drawing = canvas->Drawing();
  EXPECT_EQ(view->DepthBox()->value(), 0);
  EXPECT_GE(canvas->Zoom(), CTreeCanvas::kLegibleZoom);
  EXPECT_LE(drawing.width * canvas->Zoom(), canvas->width() + 1);

  // A text cut to its box shows whole in its tool tip.
  CTreeCanvas& canvasRef = *canvas;
  TreeDrawing withLong = canvas->Drawing();
  DrawnText cut = withLong.texts.back();
  cut.full = cut.text + " and more that the box has no room for";
  withLong.texts.push_back(cut);
  canvasRef.SetDrawing(withLong);
  const QPoint over = ((QPointF(cut.x + 4, cut.y - 3) - canvas->Origin()) * canvas->Zoom()).toPoint();
  QHelpEvent help(QEvent::ToolTip, over, canvas->mapToGlobal(over));
  QApplication::sendEvent(canvas, &help);
  EXPECT_EQ(QToolTip::text(), QString::fromStdString(cut.full));
  view->Refresh();

  // One level: the root alone, with how many nodes lie folded below it.
  int boxes = 0;
  for (const DrawnRect& rect : drawing.rects) boxes += rect.node >= 0;
  ASSERT_GT(boxes, 3);
  view->DepthBox()->setValue(1);
  int left = 0;
  for (const DrawnRect& rect : canvas->Drawing().rects) left += rect.node >= 0;
  EXPECT_EQ(left, 1);
  EXPECT_TRUE(has("node 0   24 records   +" + std::to_string(boxes - 1) + " folded"));
  view->DepthBox()->setValue(0);
  EXPECT_TRUE(has("left: < 4"));
  // A double click on the root's box folds its subtree, a second opens it.
  for (const int expected : {1, boxes}) {
    QPoint at;
    for (const DrawnRect& rect : canvas->Drawing().rects) {
      if (rect.node == 0) {
        at = ((QPointF(rect.x + rect.width / 2, rect.y + 10) - canvas->Origin()) * canvas->Zoom())
                 .toPoint();
      }
    }
    QTest::mouseDClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
    int now = 0;
    for (const DrawnRect& rect : canvas->Drawing().rects) now += rect.node >= 0;
    EXPECT_EQ(now, expected);
  }
  dialog.reset();
}

TEST_F(DialogViewsTest, TreeViewStepsThroughTheBoostedTreesWithTheirWeights) {
  Press(IDC_BOOSTING);
  Press(IDC_CLASSIFY);
  Press(IDC_TREE_VIEW);
  CTreeViewWindow* view = dialog->TreeView();
  ASSERT_NE(view, nullptr);
  const TrainedModel model = dialog->Core().Classifier(2).Model();
  ASSERT_GE(model.trees.size(), 2u);
  view->DepthBox()->setValue(0);
  EXPECT_EQ(view->TreeCount(), static_cast<int>(model.trees.size()));
  EXPECT_EQ(view->TitleLabel()->text(), ToQt(TreeTitle("Vorlix", model, 0)));
  EXPECT_FALSE(view->PreviousButton()->isEnabled());
  QTest::mouseClick(view->NextButton(), Qt::LeftButton);
  EXPECT_EQ(view->ShownTree(), 1);
  EXPECT_TRUE(view->TitleLabel()->text().contains(QStringLiteral("weight")));
  EXPECT_EQ(TreeSvg(view->Canvas()->Drawing()), TreeSvg(DrawDialogTree(dialog->Core(), 1)));
  QTest::mouseClick(view->PreviousButton(), Qt::LeftButton);
  EXPECT_EQ(view->ShownTree(), 0);
  // Another classifier chosen: the view follows it.
  Press(IDC_ONE_NEIGHBOUR);
  EXPECT_EQ(view->TreeCount(), 0);
}

TEST_F(DialogViewsTest, ConfusionMatrixShowsWhatZentrelBatchConfusionPrints) {
  Press(IDC_MAKE_TEST_DATA);
  Press(IDC_CLASSIFICATION_TREE);
  QTest::keyClick(dialog.get(), Qt::Key_M, Qt::ControlModifier);
  Settle();
  CTableWindow* view = dialog->ConfusionView();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Title()->text(), QStringLiteral("Confusion matrix: no error run yet"));
  Press(IDC_TEST_ERROR);

  const std::string printed = Batch({"split", "50", "tree", "test-error", "confusion"});
  const std::vector<std::string> lines = Lines(printed.substr(printed.find("Confusion matrix")));
  EXPECT_EQ(view->Title()->text(), ToQt(lines[0]));
  QTableWidget* matrix = view->Table();
  const std::vector<std::string> header = Fields(lines[1]);
  ASSERT_EQ(matrix->columnCount() + 1, static_cast<int>(header.size()));
  // Both axes name the classes by their answer lines: a predicted class's
  // column is headed as its true class's row is.
  std::vector<std::string> labels = {header[0]};
  for (int c = 0; c < matrix->columnCount(); ++c) {
    const std::string& code = header[c + 1];
    const std::string label = code == "other" || code == "total"
                                  ? code
                                  : ConfusionClassLabel(dialog->Core().Answers(), std::stoi(code));
    EXPECT_EQ(matrix->horizontalHeaderItem(c)->text(), ToQt(label));
    labels.push_back(label);
  }
  EXPECT_EQ(matrix->horizontalHeaderItem(0)->text(), matrix->verticalHeaderItem(0)->text());
  // The window grew to show every labelled column, within the screen.
  EXPECT_TRUE(QTest::qWaitFor([matrix] { return matrix->horizontalScrollBar()->maximum() == 0; }));
  EXPECT_TRUE(view->screen()->availableGeometry().contains(view->frameGeometry()));
  ASSERT_EQ(matrix->rowCount() + 2, static_cast<int>(lines.size()));
  for (int r = 0; r < matrix->rowCount(); ++r) {
    const std::vector<std::string> fields = Fields(lines[r + 2]);
    EXPECT_EQ(matrix->verticalHeaderItem(r)->text(), ToQt(fields[0]));
    for (int c = 0; c < matrix->columnCount(); ++c) {
      EXPECT_EQ(matrix->item(r, c)->text(), ToQt(fields[c + 1])) << r << "," << c;
    }
  }
  // Copied and saved: the batch tool's rows under the labelled header.
  std::string labelLine;
  for (size_t c = 0; c < labels.size(); ++c) labelLine += (c == 0 ? "" : "\t") + labels[c];
  std::vector<std::string> taken = {labelLine};
  taken.insert(taken.end(), lines.begin() + 2, lines.end());
  EXPECT_EQ(CopiedByKeys(view->Table()), AsCopied(taken));
  EXPECT_EQ(SavedByButton(view->Table(), dir + "/confusion.csv"), AsCsv(taken));

  // The output field holds the reports alone, as the batch tool prints
  // them before the matrix.
  EXPECT_EQ(dialog->Core().OutputText(), printed.substr(0, printed.find("Confusion matrix")));

  // Under the matrix, the scores that zentrel-batch scores prints.
  const std::string scored = Batch({"split", "50", "tree", "test-error", "scores"});
  const std::vector<std::string> scoreLines = Lines(scored.substr(scored.find("Scores of")));
  QTableWidget* scores = view->LowerTable();
  ASSERT_NE(scores, nullptr);
  ASSERT_EQ(scores->rowCount() + 2, static_cast<int>(scoreLines.size()));
  const std::vector<std::string> scoreHeader = Fields(scoreLines[1]);
  for (int r = 0; r < scores->rowCount(); ++r) {
    const std::vector<std::string> fields = Fields(scoreLines[r + 2]);
    for (int c = 0; c < scores->columnCount(); ++c) {
      EXPECT_EQ(scores->item(r, c)->text(), ToQt(fields[c])) << r << "," << c;
    }
  }
  EXPECT_EQ(scores->horizontalHeaderItem(0)->text(), ToQt(scoreHeader[0]));
  const std::vector<std::string> scoreTable(scoreLines.begin() + 1, scoreLines.end());
  EXPECT_EQ(CopiedByKeys(view->LowerTable()), AsCopied(scoreTable));
  EXPECT_EQ(SavedByButton(view->LowerTable(), dir + "/scores.csv"), AsCsv(scoreTable));
  // A block of cells selected: those alone.
  view->LowerTable()->setRangeSelected(QTableWidgetSelectionRange(1, 1, 2, 2), true);
  QTest::keyClick(view->LowerTable(), Qt::Key_C, Qt::ControlModifier);
  const std::vector<std::string> second = Fields(scoreLines[3]);
  const std::vector<std::string> third = Fields(scoreLines[4]);
  EXPECT_EQ(FromQt(QApplication::clipboard()->text()),
            second[1] + "\t" + second[2] + "\n" + third[1] + "\t" + third[2] + "\n");
}

TEST_F(DialogViewsTest, CompareAllShowsWhatZentrelBatchCompareMeasures) {
  Press(IDC_MAKE_TEST_DATA);
  const std::string output = dialog->Core().OutputText();
  Press(IDC_COMPARE);
  CTableWindow* view = dialog->ComparisonView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([this] { return !dialog->CompareRunBar()->Running(); }, 120000));
  EXPECT_EQ(dialog->CompareRunBar()->Progress()->value(),
            dialog->CompareRunBar()->Progress()->maximum());
  EXPECT_EQ(dialog->Core().OutputText(), output);
  const std::string printed = Batch({"split", "50", "compare"});
  const std::vector<std::string> lines = Lines(printed.substr(printed.find("Classifier\t")));
  QTableWidget* rows = view->Table();
  ASSERT_EQ(rows->rowCount() + 1, static_cast<int>(lines.size()));
  for (int r = 0; r < rows->rowCount(); ++r) {
    const std::vector<std::string> fields = Fields(lines[r + 1]);
    // Times differ from run to run; the rest is the same.
    for (int c = 0; c < 3; ++c) EXPECT_EQ(rows->item(r, c)->text(), ToQt(fields[c])) << r;
    EXPECT_EQ(rows->item(r, 0)->font().bold(), fields[0].rfind("* ", 0) == 0);
    // In milliseconds, where a run of the sample takes less than one.
    EXPECT_TRUE(rows->item(r, 3)->text().endsWith(QStringLiteral(" ms"))) << r;
  }
  const std::string copied = CopiedByKeys(view->Table());
  EXPECT_EQ(FirstColumns(Lines(copied), 0, 3), FirstColumns(lines, 0, 3));
  const std::vector<std::string> copiedLines = Lines(copied);
  for (size_t r = 1; r < copiedLines.size(); ++r) {
    EXPECT_EQ(ToQt(Fields(copiedLines[r])[3]), rows->item(static_cast<int>(r) - 1, 3)->text());
  }
  EXPECT_EQ(SavedByButton(view->Table(), dir + "/compare.csv"), AsCsv(copiedLines));
}

// A run held from inside it, at its step hook, until released; released in
// any case before the window goes, whose thread waits for it.
struct HeldRun {
  std::promise<void> promise;
  std::shared_future<void> released = promise.get_future().share();
  std::atomic<bool> held{false};
  bool done = false;
  // The hook that holds the run once `step` trainings are done.
  std::function<void(int)> After(int step) {
    return [this, step](int done) {
      if (done != step) return;
      held = true;
      released.wait();
    };
  }
  void Release() {
    if (!done) promise.set_value();
    done = true;
  }
  ~HeldRun() { Release(); }
};

// The comparison is held from inside it, after its first classifier: the
// dialog takes a command meanwhile, and Stop ends the run with the table
// of the one before left as it was.
TEST_F(DialogViewsTest, CompareAllLeavesTheDialogWorkingAndStops) {
  Press(IDC_COMPARE);
  CCompareRunBar* bar = dialog->CompareRunBar();
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([bar] { return !bar->Running(); }, 120000));
  QTableWidget* rows = dialog->ComparisonView()->Table();
  const int rowCount = rows->rowCount();
  const QString firstName = rows->item(0, 0)->text();
  HeldRun hold;
  bar->SetStepHook(hold.After(1));
  Press(IDC_COMPARE);
  ASSERT_TRUE(QTest::qWaitFor([&hold] { return hold.held.load(); }, 60000));
  EXPECT_TRUE(bar->Running());
  EXPECT_TRUE(bar->StopButton()->isEnabled());
  const std::string before = dialog->Core().OutputText();
  Press(IDC_MAKE_TEST_DATA);
  EXPECT_NE(dialog->Core().OutputText(), before);
  QTest::mouseClick(bar->StopButton(), Qt::LeftButton);
  hold.Release();
  ASSERT_TRUE(QTest::qWaitFor([bar] { return !bar->Running(); }, 60000));
  EXPECT_EQ(dialog->ComparisonView()->Title()->text(),
            QStringLiteral("Compare All stopped before it finished; its results were thrown away"));
  EXPECT_FALSE(bar->StopButton()->isEnabled());
  EXPECT_EQ(rows->rowCount(), rowCount);
  EXPECT_EQ(rows->item(0, 0)->text(), firstName);
}

TEST_F(DialogViewsTest, CrossValidateShowsWhatZentrelBatchCvPrints) {
  Press(IDC_COMPARE);
  CCrossValidatePanel* panel = dialog->CrossValidatePanel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  panel->FoldsField()->setValue(4);
  panel->RepeatsField()->setValue(2);
  panel->SeedField()->setText(QStringLiteral("5"));
  QTest::mouseClick(panel->StartButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([panel] { return !panel->Running(); }, 120000));
  EXPECT_EQ(panel->Progress()->value(), panel->Progress()->maximum());

  const std::string printed = Batch({"--seed", "5", "cv", "4", "2"});
  const std::vector<std::string> lines = Lines(printed.substr(printed.find("Cross-validation of")));
  EXPECT_EQ(panel->Title()->text(), ToQt(lines[0]));
  CResultTable* rows = panel->Table();
  ASSERT_EQ(rows->rowCount() + 2, static_cast<int>(lines.size()));
  for (int r = 0; r < rows->rowCount(); ++r) {
    const std::vector<std::string> fields = Fields(lines[r + 2]);
    // Times differ from run to run; the rest is the same.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(rows->item(r, c)->text(), ToQt(fields[c])) << r;
    EXPECT_EQ(rows->item(r, 0)->font().bold(), fields[0].rfind("* ", 0) == 0);
    EXPECT_TRUE(rows->item(r, 5)->text().endsWith(QStringLiteral(" ms"))) << r;
  }
  const std::string copied = CopiedByKeys(rows);
  EXPECT_EQ(FirstColumns(Lines(copied), 0, 5), FirstColumns(lines, 1, 5));
  EXPECT_EQ(SavedByButton(rows, dir + "/cv.csv"), AsCsv(Lines(copied)));
  EXPECT_EQ(rows->item(rows->rowCount() - 1, 0)->text().remove(QStringLiteral("* ")),
            QStringLiteral("Majority class"));
}

// The run is held from inside it, after its first training: the dialog
// takes a command meanwhile, and Stop ends the run with nothing kept.
TEST_F(DialogViewsTest, CrossValidationLeavesTheDialogWorkingAndStops) {
  Press(IDC_COMPARE);
  CCrossValidatePanel* panel = dialog->CrossValidatePanel();
  ASSERT_NE(panel, nullptr);
  HeldRun hold;
  panel->SetStepHook(hold.After(1));
  panel->SeedField()->setText(QStringLiteral("9"));
  QTest::mouseClick(panel->StartButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&hold] { return hold.held.load(); }, 60000));
  EXPECT_TRUE(panel->Running());
  EXPECT_TRUE(panel->StopButton()->isEnabled());
  EXPECT_FALSE(panel->StartButton()->isEnabled());
  const std::string before = dialog->Core().OutputText();
  Press(IDC_MAKE_TEST_DATA);
  EXPECT_NE(dialog->Core().OutputText(), before);
  QTest::mouseClick(panel->StopButton(), Qt::LeftButton);
  hold.Release();
  ASSERT_TRUE(QTest::qWaitFor([panel] { return !panel->Running(); }, 60000));
  EXPECT_EQ(panel->Title()->text(),
            QStringLiteral("Cross-validation stopped before it finished; its results were thrown away"));
  EXPECT_EQ(panel->Table()->rowCount(), 0);
  EXPECT_TRUE(panel->StartButton()->isEnabled());
}

TEST_F(DialogViewsTest, PredictionsFileIsWhatZentrelBatchPredictionsWrites) {
  Press(IDC_MAKE_TEST_DATA);
  Press(IDC_CLASSIFICATION_TREE);
  Press(IDC_CONFUSION);
  auto* button = dialog->ConfusionView()->findChild<QPushButton*>(QStringLiteral("savePredictions"));
  ASSERT_NE(button, nullptr);
  SaveThrough(button, dir + "/window.csv");
  Batch({"split", "50", "tree", "predictions", "batch.csv"});
  const std::string written = ReadFileBytes(dir + "/window.csv");
  EXPECT_EQ(written, ReadFileBytes(batchFolder + "/batch.csv"));
  EXPECT_EQ(Lines(written).size(), static_cast<size_t>(dialog->Core().RecordCount()) + 1);
}

// A save that fails on the disk says so in a box and leaves the file that
// was there: a result table's and the predictions'.
TEST_F(DialogViewsTest, AFailedSaveShowsABoxAndKeepsTheOldFile) {
  Press(IDC_MAKE_TEST_DATA);
  Press(IDC_TEST_ERROR);
  Press(IDC_CONFUSION);
  auto* predictions =
      dialog->ConfusionView()->findChild<QPushButton*>(QStringLiteral("savePredictions"));
  ASSERT_NE(predictions, nullptr);
  const std::string old = "the file before\r\n";
  for (QAbstractButton* button : {static_cast<QAbstractButton*>(dialog->ConfusionView()->Table()->SaveButton()),
                                  static_cast<QAbstractButton*>(predictions)}) {
    const std::string path = dir + "/kept.csv";
    WriteFileBytes(path, old);
    MessageBoxCloser boxes;
    InjectFileFault(FileCall::Write, 1, ENOSPC);
    SaveThrough(button, path);
    const bool struck = FileFaultStruck();
    InjectFileFault(FileCall::Write, 0, 0);
    EXPECT_TRUE(struck) << button->text().toStdString();
    EXPECT_EQ(ReadFileBytes(path), old);
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0], "error: cannot write " + path +
                                  ": No space left on device\nAny file of that name is left as it was.");
  }
}

TEST(DialogTreePictureTest, PicturesBeyondTheMostPixelsAreScaledDownKeepingTheirShape) {
  SKIP_WITHOUT_DISPLAY();
  TreeDrawing drawing;
  drawing.width = 40000;
  drawing.height = 12000;
  // Red fills the upper left quarter of the drawing. Points at a quarter and at three quarters of
  // each side are therefore red and white at whatever scale is chosen.
  drawing.rects.push_back({0, 0, 20000, 6000, 0xFF0000, 0, 0});
  const QImage image = TreePictureImage(drawing);
  ASSERT_FALSE(image.isNull());
  // The slack allows for sides rounded to whole pixels. The product is taken in double, so it
  // cannot overflow an int.
  EXPECT_LE(static_cast<double>(image.width()) * image.height(), TREE_PICTURE_MAX_PIXELS * 1.001);
  EXPECT_NEAR(static_cast<double>(image.width()) / image.height(), 40000.0 / 12000, 0.01);
  EXPECT_EQ(image.pixel(image.width() / 4, image.height() / 4), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(image.width() * 3 / 4, image.height() * 3 / 4), qRgb(255, 255, 255));
  drawing.width = 300;
  drawing.height = 200;
  // A small drawing keeps one pixel per unit. The large rectangle is still in it, so the size
  // comes from width and height and not from the contents.
  EXPECT_EQ(TreePictureImage(drawing).size(), QSize(300, 200));
}

}  // namespace
