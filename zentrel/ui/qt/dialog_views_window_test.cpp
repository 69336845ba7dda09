// SPDX-License-Identifier: BSD-3-Clause
// The Data dialog's views on real widgets: the new controls beside the
// template's, the tree view against zentrel-batch tree-picture, the
// confusion matrix against zentrel-batch confusion, and the comparison
// against zentrel-batch compare.
#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QWheelEvent>
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <sstream>

#include "shared/test_support/test_files.h"
#include "zentrel/data/record_table.h"
#include "zentrel/ui/core/dialog_tree_drawing.h"
#include "zentrel/ui/core/load_data.h"
#include "zentrel/ui/core/tree_svg.h"
#include "zentrel/ui/qt/compare_run_bar.h"
#include "zentrel/ui/qt/cross_validate_panel.h"
#include "zentrel/ui/qt/data_dialog_template.h"
#include "zentrel/ui/qt/data_dialog_window.h"
#include "zentrel/ui/qt/dialog_view_controls.h"
#include "zentrel/ui/qt/latin1_text.h"
#include "zentrel/ui/qt/table_window.h"
#include "zentrel/ui/qt/tree_picture.h"
#include "zentrel/ui/qt/tree_view_window.h"
#include "zentrel/ui/qt/window_test_support.h"

namespace {

const std::string kClock = "2024-01-02 03:04:05.678";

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

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
    fields.push_back(line.substr(start, tab - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

// How many pixels of two images of one size differ.
int DifferingPixels(const QImage& a, const QImage& b) {
  const QImage x = a.convertToFormat(QImage::Format_RGB32);
  const QImage y = b.convertToFormat(QImage::Format_RGB32);
  int differing = 0;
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
    WriteFileBytes(dir + "/data/info.txt",
                   ReadFileBytes(std::string(SAMPLE_SURVEY_DIR) + "/info.txt"));
    WriteFileBytes(dir + "/data/data.txt",
                   ReadFileBytes(std::string(SAMPLE_SURVEY_DIR) + "/data.txt"));
    table = std::make_unique<RecordTable>();
    dialog = std::make_unique<CDataDlgWindow>(clock);
    const LoadedRecords loaded = LoadData(*table, *dialog);
    ASSERT_TRUE(loaded.opened);
    ASSERT_TRUE(dialog->Initialise(table->slots, loaded.recordCount));
    ShowActive(dialog.get());
  }

  void Press(int id) {
    QTest::mouseClick(dialog->Control(id), Qt::LeftButton);
    Settle();
  }

  // The batch tool's output for the same steps, run in a folder of its own.
  std::string Batch(const std::vector<std::string>& steps) {
    const std::string batchDir = MakeTempDir("window_views_batch");
    WriteFileBytes(batchDir + "/data/info.txt", ReadFileBytes(dir + "/data/info.txt"));
    WriteFileBytes(batchDir + "/data/data.txt", ReadFileBytes(dir + "/data/data.txt"));
    batchFolder = batchDir;
    return RunBatch(batchDir, kClock, steps);
  }

  std::string dir;
  std::string batchFolder;
  std::unique_ptr<WorkingFolder> working;
  FrozenClock clock{LocalTime{2024, 1, 2, 3, 4, 5, 678}};
  std::unique_ptr<RecordTable> table;
  std::unique_ptr<CDataDlgWindow> dialog;
};

TEST_F(DialogViewsTest, NewControlsCoverNoTemplateControl) {
  for (const ViewControl& view : DATA_DIALOG_VIEW_CONTROLS) {
    QWidget* button = dialog->Control(view.id);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    const QRect units(view.x, view.y, view.width, view.height);
    EXPECT_TRUE(QRect(0, 0, DATA_DIALOG_WIDTH, DATA_DIALOG_HEIGHT).contains(units));
    for (const DialogControl& control : DATA_DIALOG_CONTROLS) {
      const QRect other(control.x, control.y, control.width, control.height);
      EXPECT_FALSE(units.intersects(other)) << view.text << " covers " << control.text;
      QWidget* widget = dialog->Control(control.id);
      if (widget != nullptr && control.id != IDC_CANCEL) {
        EXPECT_FALSE(button->geometry().intersects(widget->geometry())) << view.text;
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

  Batch({"split", "50", "tree", "classify", "tree-picture", "tree.svg", "tree-picture",
         "tree.png"});
  EXPECT_EQ(TreeSvg(canvas->Drawing()), ReadFileBytes(batchFolder + "/tree.svg"));
  const QImage file(QString::fromStdString(batchFolder + "/tree.png"));
  ASSERT_FALSE(file.isNull());
  const QImage picture = TreePictureImage(canvas->Drawing());
  ASSERT_EQ(file.size(), picture.size());
  EXPECT_EQ(DifferingPixels(file, picture), 0);

  // What the screen shows at zoom 1 is that picture's part in view.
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

TEST_F(DialogViewsTest, TreeViewStepsThroughTheBoostedTreesWithTheirWeights) {
  Press(IDC_BOOSTING);
  Press(IDC_CLASSIFY);
  Press(IDC_TREE_VIEW);
  CTreeViewWindow* view = dialog->TreeView();
  ASSERT_NE(view, nullptr);
  const TrainedModel model = dialog->Core().Classifier(2).Model();
  ASSERT_GE(model.trees.size(), 2u);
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
  for (int c = 0; c < matrix->columnCount(); ++c) {
    EXPECT_EQ(matrix->horizontalHeaderItem(c)->text(), ToQt(header[c + 1]));
  }
  ASSERT_EQ(matrix->rowCount() + 2, static_cast<int>(lines.size()));
  for (int r = 0; r < matrix->rowCount(); ++r) {
    const std::vector<std::string> fields = Fields(lines[r + 2]);
    EXPECT_EQ(matrix->verticalHeaderItem(r)->text(), ToQt(fields[0]));
    for (int c = 0; c < matrix->columnCount(); ++c) {
      EXPECT_EQ(matrix->item(r, c)->text(), ToQt(fields[c + 1])) << r << "," << c;
    }
  }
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
}

TEST_F(DialogViewsTest, CompareAllShowsWhatZentrelBatchCompareMeasures) {
  Press(IDC_MAKE_TEST_DATA);
  const std::string output = dialog->Core().OutputText();
  Press(IDC_COMPARE);
  CTableWindow* view = dialog->ComparisonView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(!dialog->CompareRunBar()->Running(), 120000);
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
  }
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
  QTRY_VERIFY_WITH_TIMEOUT(!bar->Running(), 120000);
  QTableWidget* rows = dialog->ComparisonView()->Table();
  const int rowCount = rows->rowCount();
  const QString firstName = rows->item(0, 0)->text();
  HeldRun hold;
  bar->SetStepHook(hold.After(1));
  Press(IDC_COMPARE);
  QTRY_VERIFY_WITH_TIMEOUT(hold.held.load(), 60000);
  EXPECT_TRUE(bar->Running());
  EXPECT_TRUE(bar->StopButton()->isEnabled());
  const std::string before = dialog->Core().OutputText();
  Press(IDC_MAKE_TEST_DATA);
  EXPECT_NE(dialog->Core().OutputText(), before);
  QTest::mouseClick(bar->StopButton(), Qt::LeftButton);
  hold.Release();
  QTRY_VERIFY_WITH_TIMEOUT(!bar->Running(), 60000);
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
  QTRY_VERIFY_WITH_TIMEOUT(!panel->Running(), 120000);
  EXPECT_EQ(panel->Progress()->value(), panel->Progress()->maximum());

  const std::string printed = Batch({"--seed", "5", "cv", "4", "2"});
  const std::vector<std::string> lines = Lines(printed.substr(printed.find("Cross-validation of")));
  EXPECT_EQ(panel->Title()->text(), ToQt(lines[0]));
  QTableWidget* rows = panel->Table();
  ASSERT_EQ(rows->rowCount() + 2, static_cast<int>(lines.size()));
  for (int r = 0; r < rows->rowCount(); ++r) {
    const std::vector<std::string> fields = Fields(lines[r + 2]);
    // Times differ from run to run; the rest is the same.
    for (int c = 0; c < 5; ++c) EXPECT_EQ(rows->item(r, c)->text(), ToQt(fields[c])) << r;
    EXPECT_EQ(rows->item(r, 0)->font().bold(), fields[0].rfind("* ", 0) == 0);
  }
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
  QTRY_VERIFY_WITH_TIMEOUT(hold.held.load(), 60000);
  EXPECT_TRUE(panel->Running());
  EXPECT_TRUE(panel->StopButton()->isEnabled());
  EXPECT_FALSE(panel->StartButton()->isEnabled());
  const std::string before = dialog->Core().OutputText();
  Press(IDC_MAKE_TEST_DATA);
  EXPECT_NE(dialog->Core().OutputText(), before);
  QTest::mouseClick(panel->StopButton(), Qt::LeftButton);
  hold.Release();
  QTRY_VERIFY_WITH_TIMEOUT(!panel->Running(), 60000);
  EXPECT_EQ(panel->Title()->text(),
            QStringLiteral("Cross-validation stopped before it finished; its results were thrown away"));
  EXPECT_EQ(panel->Table()->rowCount(), 0);
  EXPECT_TRUE(panel->StartButton()->isEnabled());
}

TEST(DialogTreePictureTest, PicturesBeyondTheMostPixelsAreScaledDownKeepingTheirShape) {
  SKIP_WITHOUT_DISPLAY();
  TreeDrawing drawing;
  drawing.width = 40000;
  drawing.height = 12000;
  drawing.rects.push_back({0, 0, 20000, 6000, 0xFF0000, 0, 0});
  const QImage image = TreePictureImage(drawing);
  ASSERT_FALSE(image.isNull());
  EXPECT_LE(static_cast<double>(image.width()) * image.height(), TREE_PICTURE_MAX_PIXELS * 1.001);
  EXPECT_NEAR(static_cast<double>(image.width()) / image.height(), 40000.0 / 12000, 0.01);
  EXPECT_EQ(image.pixel(image.width() / 4, image.height() / 4), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(image.width() * 3 / 4, image.height() * 3 / 4), qRgb(255, 255, 255));
  drawing.width = 300;
  drawing.height = 200;
  EXPECT_EQ(TreePictureImage(drawing).size(), QSize(300, 200));
}

}  // namespace
