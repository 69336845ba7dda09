// SPDX-License-Identifier: BSD-3-Clause
// The tree view of the rows that grow impurity trees, on real widgets:
// cart's tree painted as zentrel-batch tree-picture draws it, and
// adaboost's trees stepped through with their votes.
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "shared/test_support/test_files.h"
#include "zentrel/data/record_table.h"
#include "zentrel/ui/core/dialog_tree_drawing.h"
#include "zentrel/ui/core/load_data.h"
#include "zentrel/ui/core/tree_svg.h"
#include "zentrel/ui/qt/data_dialog_template.h"
#include "zentrel/ui/qt/data_dialog_window.h"
#include "zentrel/ui/qt/latin1_text.h"
#include "zentrel/ui/qt/tree_picture.h"
#include "zentrel/ui/qt/tree_view_window.h"
#include "zentrel/ui/qt/window_test_support.h"

namespace {

// Runs the real dialog on a copy of the sample survey, classifies its query, opens the tree view
// and compares what the view holds with the trained model and with independently made pictures.
// The fixture loads the data and shows the dialog; ClassifyAndView then does the user's steps and
// returns the view. Drawings are compared as SVG text, which has to match exactly, while painted
// pixels are allowed a small difference.
const std::string kClock = "2024-01-02 03:04:05.678";

class DialogTreeRowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before any widget is made: without a display, main creates no QApplication.
    SKIP_WITHOUT_DISPLAY();
    dir = MakeTempDir("window_tree_rows");
    working = std::make_unique<WorkingFolder>(dir);
    for (const char* file : {"/info.txt", "/data.txt"}) {
      WriteFileBytes(dir + "/data" + file, ReadFileBytes(std::string(SAMPLE_SURVEY_DIR) + file));
    }
    table = std::make_unique<RecordTable>();
    dialog = std::make_unique<CDataDlgWindow>(clock, nullptr, AllSurveyClassifiers());
    const LoadedRecords loaded = LoadData(*table, *dialog);
    ASSERT_TRUE(loaded.opened);
    ASSERT_TRUE(dialog->Initialise(table->slots, loaded.recordCount));
    ShowActive(dialog.get());
  }

  void Click(QWidget* widget) { ClickAndSettle(widget); }

  int KindOf(const char* word) const { return ClassifierKindOf(*dialog, word); }

  // Chooses the row, classifies the query and opens the tree view.
  CTreeViewWindow* ClassifyAndView(const char* word) {
    const int kind = KindOf(word);
    // EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void;
    // hence also the null check on the view below.
    EXPECT_GE(kind, 0) << word;
    Click(dialog->ChoiceButton(kind));
    Click(dialog->Control(IDC_CLASSIFY));
    QTest::keyClick(dialog.get(), Qt::Key_T, Qt::ControlModifier);
    Settle();
    CTreeViewWindow* view = dialog->TreeView();
    EXPECT_NE(view, nullptr);
    if (view != nullptr) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
    }
    return view;
  }

  std::string dir;
  std::unique_ptr<WorkingFolder> working;
  FrozenClock clock{LocalTime{2024, 1, 2, 3, 4, 5, 678}};
  std::unique_ptr<RecordTable> table;
  // Declared last and so destroyed first, while the clock and the table it was set up with still
  // exist.
  std::unique_ptr<CDataDlgWindow> dialog;
};

int PixelsOf(const QImage& image, QRgb colour) {
  // One known format, and a mask below that drops the alpha byte, so that only red, green and blue
  // are compared.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  int count = 0;
  for (int row = 0; row < rgb.height(); ++row) {
    for (int column = 0; column < rgb.width(); ++column) {
      count += (rgb.pixel(column, row) & 0xFFFFFFu) == (colour & 0xFFFFFFu);
    }
  }
  return count;
}

TEST_F(DialogTreeRowsTest, CartsTreeIsPaintedAsTreePictureDrawsIt) {
  CTreeViewWindow* view = ClassifyAndView("cart");
  ASSERT_NE(view, nullptr);
  const TrainedModel model = dialog->Core().Classifier(KindOf("cart")).Model();
  // Stops the test here, as the tree at index 0 is dereferenced below.
  ASSERT_EQ(model.impurityTrees.size(), 1u);
  EXPECT_EQ(view->TreeCount(), 1);
  EXPECT_FALSE(view->NextButton()->isVisible());
  EXPECT_EQ(view->TitleLabel()->text(), QStringLiteral("Impurity tree (depth=8,leaf=2)"));
  // Opened with the levels that fit the view; all of them are every node.
  EXPECT_GT(view->DepthBox()->value(), 0);
  // 0 means all levels. The change redraws the canvas at once, so the boxes can be counted against
  // the model's nodes.
  view->DepthBox()->setValue(0);
  CTreeCanvas* canvas = view->Canvas();
  int boxes = 0;
  for (const DrawnRect& rect : canvas->Drawing().rects) boxes += rect.node >= 0;
  EXPECT_EQ(boxes, static_cast<int>(model.impurityTrees[0]->nodes.size()));

  const std::string batchDir = MakeTempDir("window_tree_rows_batch");
  for (const char* file : {"/info.txt", "/data.txt"}) {
    WriteFileBytes(batchDir + "/data" + file, ReadFileBytes(dir + "/data" + file));
  }
  // Works on its own copy of the same data and classifies too, so that both drawings can hold the
  // same query path.
  RunBatch(batchDir, kClock, {"cart", "classify", "tree-picture", "cart.svg"});
  EXPECT_EQ(TreeSvg(canvas->Drawing()), ReadFileBytes(batchDir + "/cart.svg"));

  // The root's box is on the query's path: painted in the path's fill,
  // and the screen shows the picture's part in view.
  canvas->ShowRoot();
  QApplication::processEvents();
  const QImage screen = canvas->grab().toImage();
  EXPECT_GT(PixelsOf(screen, 0xFFF4C2), 1000);
  EXPECT_GT(PixelsOf(screen, 0xFFFFFF), 1000);
  // The picture is too large to be written at zoom 1: its part in view is
  // painted as the batch tool paints the whole.
  const QPoint origin = canvas->Origin().toPoint();
  QImage expected(screen.size(), QImage::Format_RGB32);
  expected.fill(Qt::white);
  {
    // The inner scope ends the painter before the image is read.
    QPainter painter(&expected);
    painter.translate(-origin);
    // Painted without a visible rectangle, so nothing is left out; the comparison thus also covers
    // the canvas's skipping of shapes out of view.
    PaintTreeDrawing(painter, canvas->Drawing());
  }
  const TreeDrawing& drawing = canvas->Drawing();
  // Beyond the drawing the canvas shows the window's colour and the expected image white, so only
  // the shared part is compared. Translating by -origin turns drawing coordinates into image ones:
  // with the origin at x = 300, drawing column 300 is image column 0.
  const QRect inView =
      QRect(origin, screen.size()).intersected(QRect(0, 0, static_cast<int>(drawing.width),
                                                     static_cast<int>(drawing.height)));
  ASSERT_FALSE(inView.isEmpty());
  const QImage shown = screen.copy(inView.translated(-origin)).convertToFormat(QImage::Format_RGB32);
  const QImage painted = expected.copy(inView.translated(-origin));
  int differing = 0;
  for (int row = 0; row < shown.height(); ++row) {
    for (int column = 0; column < shown.width(); ++column) {
      differing += shown.pixel(column, row) != painted.pixel(column, row);
    }
  }
  // One pixel in 200 may differ: 2250 of a 900 by 500 part.
  EXPECT_LE(differing, shown.width() * shown.height() / 200);

  // A double click on the root folds the whole tree into its box.
  const int before = static_cast<int>(canvas->Drawing().rects.size());
  // Calls the slot that a double click reaches, with node 0, the root; one node box must remain.
  view->ToggleFolded(0);
  int folded = 0;
  for (const DrawnRect& rect : canvas->Drawing().rects) folded += rect.node >= 0;
  EXPECT_EQ(folded, 1);
  view->ToggleFolded(0);
  EXPECT_EQ(static_cast<int>(canvas->Drawing().rects.size()), before);
  dialog.reset();
}

TEST_F(DialogTreeRowsTest, AdaboostsTreesAreSteppedThroughWithTheirVotes) {
  CTreeViewWindow* view = ClassifyAndView("adaboost");
  ASSERT_NE(view, nullptr);
  const TrainedModel model = dialog->Core().Classifier(KindOf("adaboost")).Model();
  const int trees = static_cast<int>(model.impurityTrees.size());
  // The step to the second tree needs one to exist; ShowTree ignores an index out of range.
  ASSERT_GE(trees, 2);
  EXPECT_EQ(view->TreeCount(), trees);
  const std::string name = "Multi-class boosting (rounds=50,depth=2)";
  EXPECT_EQ(view->TitleLabel()->text(), ToQt(TreeTitle(name, model, 0)));
  EXPECT_TRUE(view->NextButton()->isVisible());
  Click(view->NextButton());
  EXPECT_EQ(view->ShownTree(), 1);
  EXPECT_TRUE(view->TitleLabel()->text().contains(QStringLiteral(", vote ")));
  // The view may have opened with fewer levels, while the drawing it is compared with is made
  // without any folding passed in.
  view->DepthBox()->setValue(0);
  EXPECT_EQ(TreeSvg(view->Canvas()->Drawing()), TreeSvg(DrawDialogTree(dialog->Core(), 1)));
  dialog.reset();
}

}  // namespace
