// SPDX-License-Identifier: BSD-3-Clause
// The Data dialog as a desktop user meets it: the keyboard alone, a long
// run that keeps painting and can be stopped, and the output field's lines.
#include <QApplication>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTextBlock>
#include <QThread>
#include <QTextLayout>
#include <QToolTip>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "shared/test_support/test_files.h"
#include "zentrel/classifiers/report_texts.h"
#include "zentrel/data/record_table.h"
#include "zentrel/ui/core/load_data.h"
#include "zentrel/ui/qt/cell_combo.h"
#include "zentrel/ui/qt/data_dialog_template.h"
#include "zentrel/ui/qt/data_dialog_window.h"
#include "zentrel/ui/qt/tree_view_window.h"
#include "zentrel/ui/qt/dialog_view_controls.h"
#include "zentrel/ui/qt/grid_list_ctrl.h"
#include "zentrel/ui/qt/latin1_text.h"
#include "zentrel/ui/qt/window_test_support.h"

namespace {

const std::string kClock = "2024-01-02 03:04:05.678";
// Records of random answers whose one-neighbour test error takes a while.
constexpr int LONG_RUN_RECORDS = 50000;

class DialogDesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    dir = MakeTempDir("window_desktop");
    working = std::make_unique<WorkingFolder>(dir);
  }

  // The sample survey's codebook with its records, the table repeated
  // `copies` times.
  void WriteSurvey(int copies) {
    const std::string sample = SAMPLE_SURVEY_DIR;
    WriteFileBytes(dir + "/data/info.txt", ReadFileBytes(sample + "/info.txt"));
    const std::string records = ReadFileBytes(sample + "/data.txt");
    std::string data;
    for (int i = 0; i < copies; ++i) data += records;
    WriteFileBytes(dir + "/data/data.txt", data);
  }

  // `count` records of random answers over the sample's codebook: records
  // that seldom match one another exactly, so that a one-neighbour error
  // run searches for every one of them and takes a while.
  void WriteRandomSurvey(int count) {
    WriteFileBytes(dir + "/data/info.txt", ReadFileBytes(std::string(SAMPLE_SURVEY_DIR) + "/info.txt"));
    std::mt19937 rng(5);
    std::string data;
    for (int i = 0; i < count; ++i) {
      data += std::to_string(1 + rng() % 9);
      for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
        data += rng() % 10 == 0 ? " NA" : " " + std::to_string(1 + rng() % 5);
      }
      data += "\n";
    }
    WriteFileBytes(dir + "/data/data.txt", data);
  }

  void Open() {
    table = std::make_unique<RecordTable>();
    dialog = std::make_unique<CDataDlgWindow>(clock);
    const LoadedRecords loaded = LoadData(*table, *dialog);
    ASSERT_TRUE(loaded.opened);
    recordCount = loaded.recordCount;
    ASSERT_TRUE(dialog->Initialise(table->slots, loaded.recordCount));
    ShowActive(dialog.get());
    grid = dialog->QueryGrid();
  }

  QWidget* Focused() const { return QApplication::focusWidget(); }

  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = Focused();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
    Settle();
  }

  std::string Output() const { return OutputFieldText(*dialog); }

  std::string dir;
  std::unique_ptr<WorkingFolder> working;
  FrozenClock clock{LocalTime{2024, 1, 2, 3, 4, 5, 678}};
  std::unique_ptr<RecordTable> table;
  std::unique_ptr<CDataDlgWindow> dialog;
  CGridListCtrl* grid = nullptr;
  int recordCount = 0;
};

TEST_F(DialogDesktopTest, TabWalksEveryStopOnceFromExitAndBack) {
  WriteSurvey(1);
  Open();
  ASSERT_EQ(Focused(), dialog->Control(IDC_EXIT));
  const std::vector<QWidget*> stops = {
      dialog->Control(IDC_EXIT),          dialog->Control(IDC_RECORD_LIST),
      dialog->Control(IDC_CLASSIFY),      dialog->Control(IDC_TREE_VIEW),
      dialog->Control(IDC_CONFUSION),     dialog->Control(IDC_COMPARE),
      dialog->Control(IDC_QUERY_GRID),
      dialog->Control(IDC_MAKE_TEST_DATA), dialog->Control(IDC_TEST_ERROR),
      dialog->Control(IDC_OUTPUT),        dialog->Control(IDC_TEST_PERCENT),
      dialog->Control(IDC_TRAINING_ERROR), dialog->Control(IDC_ONE_NEIGHBOUR)};
  for (size_t i = 1; i <= stops.size(); ++i) {
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), stops[i % stops.size()]) << "Tab " << i;
  }
  // The same way back; into the radio group on the ticked button.
  QTest::mouseClick(dialog->Control(IDC_BOOSTING), Qt::LeftButton);
  dialog->Control(IDC_EXIT)->setFocus(Qt::OtherFocusReason);
  Key(Qt::Key_Backtab);
  EXPECT_EQ(Focused(), dialog->Control(IDC_BOOSTING));
  for (size_t i = stops.size() - 2; i > 0; --i) {
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Focused(), stops[i]) << "Shift+Tab to stop " << i;
  }
}

TEST_F(DialogDesktopTest, QueryFilledFromTheKeyboardAloneClassifiesAsTheBatchTool) {
  WriteSurvey(1);
  Open();
  while (Focused() != grid && Focused() != dialog->Control(IDC_TEST_PERCENT)) Key(Qt::Key_Tab);
  ASSERT_EQ(Focused(), grid);
  // Row 1 with F4, row 2 with Alt+Down, row 3 with Enter, row 4 with Space;
  // in the drop-down the arrows, a prefix letter, Enter.
  const int openKeys[] = {Qt::Key_F4, Qt::Key_Down, Qt::Key_Return, Qt::Key_Space};
  for (int j = 1; j <= 4; ++j) {
    Key(Qt::Key_Down);
    ASSERT_EQ(grid->currentRow(), j);
    Key(openKeys[j - 1], j == 2 ? Qt::AltModifier : Qt::NoModifier);
    CCellCombo* combo = GetCellCombo();
    ASSERT_TRUE(combo->HasWindow()) << j;
    ASSERT_EQ(Focused(), combo) << j;
    if (j == 3) {
      Key(Qt::Key_2);
    } else {
      Key(Qt::Key_Down);
      Key(Qt::Key_Down);
    }
    Key(Qt::Key_Return);
    EXPECT_EQ(Focused(), grid) << j;
    EXPECT_NE(grid->CellText(j, 1), QStringLiteral("NA")) << j;
    EXPECT_TRUE(dialog->isVisible());
  }
  EXPECT_TRUE(grid->CellText(3, 1).startsWith(QStringLiteral("2.")));
  while (Focused() != dialog->Control(IDC_CLASSIFY) && Focused() != dialog->Control(IDC_EXIT)) {
    Key(Qt::Key_Backtab);
  }
  ASSERT_EQ(Focused(), dialog->Control(IDC_CLASSIFY));
  Key(Qt::Key_Space);
  std::vector<std::string> steps = {"query"};
  for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
    const std::string text = FromQt(grid->CellText(j, 1));
    const size_t stop = text.find('.');
    steps.push_back(stop == std::string::npos ? "NA" : text.substr(0, stop));
  }
  steps.push_back("classify");
  EXPECT_EQ(Output(), RunBatch(dir, kClock, steps));
  ASSERT_FALSE(Output().empty());
}

// A one-neighbour test error on a large table: its search shows on the bar
// before the run's own steps, and the window is covered and uncovered while
// the run goes on. The run lets the window repaint at most every 100 ms, so
// from its thousandth step the test holds each step a millisecond until it
// has seen the cover painted and then the field painted again: the run
// cannot end first, however fast the machine is.
TEST_F(DialogDesktopTest, LongOneNeighbourErrorRunKeepsPaintingAndShowsItsSearch) {
  WriteRandomSurvey(LONG_RUN_RECORDS);
  Open();
  ASSERT_EQ(recordCount, LONG_RUN_RECORDS);
  QTest::mouseClick(dialog->Control(IDC_MAKE_TEST_DATA), Qt::LeftButton);
  Settle();
  auto* bar = static_cast<QProgressBar*>(dialog->Control(IDC_PROGRESS));

  QWidget cover;
  cover.setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
  cover.setStyleSheet(QStringLiteral("background: rgb(255, 0, 0)"));
  const QRect field(dialog->OutputField()->mapToGlobal(QPoint(0, 0)), dialog->OutputField()->size());
  cover.setGeometry(field);
  const QPoint middle = field.center();
  const auto shownInField = [&] {
    return QColor(dialog->screen()->grabWindow(0, middle.x(), middle.y(), 1, 1).toImage().pixel(0, 0));
  };
  const QColor red(255, 0, 0);

  // The search's progress, as the bar shows it before the first step: the
  // report after the exact matches counts the records no longer to search
  // (the training records at least) out of the whole table.
  bool searchShown = false;
  bool stepped = false;
  const QMetaObject::Connection watch =
      QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        if (!stepped && value > 0 && bar->maximum() == LONG_RUN_RECORDS) searchShown = true;
      });
  enum class Phase { Running, Covered, Uncovered, Repainted } phase = Phase::Running;
  QColor afterUncovering;
  dialog->OnRunStep([&](int step) {
    stepped = true;
    if (step == 1000) {
      cover.show();
      // A click meanwhile waits for the run's end, and then has its effect.
      QTest::mouseClick(dialog->Control(IDC_MAKE_TEST_DATA), Qt::LeftButton);
      phase = Phase::Covered;
    }
    if (phase == Phase::Covered && shownInField() == red) {
      cover.hide();
      phase = Phase::Uncovered;
    } else if (phase == Phase::Uncovered && shownInField() != red) {
      afterUncovering = shownInField();
      phase = Phase::Repainted;
    }
    if (phase == Phase::Covered || phase == Phase::Uncovered) QThread::msleep(1);
  });
  QTest::mouseClick(dialog->Control(IDC_TEST_ERROR), Qt::LeftButton);
  dialog->OnRunStep(nullptr);
  QObject::disconnect(watch);
  Settle();
  ASSERT_EQ(phase, Phase::Repainted) << "the window did not repaint during the run";
  EXPECT_NE(afterUncovering, red);
  EXPECT_TRUE(searchShown);
  const std::string afterRun = Output();
  EXPECT_EQ(afterRun.rfind("Data disabled for test:", 0), 0u);
  EXPECT_NE(afterRun.find("^\r\nOne nearest neigbour classifier test error calculation finished"),
            std::string::npos);
}

TEST_F(DialogDesktopTest, EscStopsALongRunKeepsNothingAndThenClosesTheDialog) {
  WriteRandomSurvey(LONG_RUN_RECORDS);
  Open();
  QTest::mouseClick(dialog->Control(IDC_MAKE_TEST_DATA), Qt::LeftButton);
  Settle();
  const std::string before = Output();
  // Esc comes at the run's thousandth record, after its search.
  bool stopShown = false;
  int lastStep = 0;
  dialog->OnRunStep([&](int step) {
    lastStep = step;
    if (step != 1000) return;
    stopShown = dialog->StopButton()->isVisible();
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
  });
  QTest::mouseClick(dialog->Control(IDC_TEST_ERROR), Qt::LeftButton);
  Settle();
  EXPECT_TRUE(stopShown);
  EXPECT_EQ(lastStep, 1000);
  EXPECT_FALSE(dialog->StopButton()->isVisible());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(Output(), RunStoppedReport() + before);

  // Boosting stopped in its training, at its third tree, stays untrained.
  QTest::mouseClick(dialog->Control(IDC_BOOSTING), Qt::LeftButton);
  dialog->OnRunStep([&](int step) {
    lastStep = step;
    if (step == 3) QTest::mouseClick(dialog->StopButton(), Qt::LeftButton);
  });
  QTest::mouseClick(dialog->Control(IDC_CLASSIFY), Qt::LeftButton);
  dialog->OnRunStep(nullptr);
  Settle();
  EXPECT_EQ(lastStep, 3);
  EXPECT_FALSE(dialog->Core().Classifier(2).Ready());
  EXPECT_EQ(Output().rfind(RunStoppedReport(), 0), 0u);

  // With no run going on, Esc closes the dialog as before.
  Key(Qt::Key_Escape);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(dialog->result(), QDialog::Rejected);
}

TEST_F(DialogDesktopTest, EveryReportLineOfTheOutputFieldShowsOnOneLine) {
  WriteSurvey(1);
  Open();
  MessageBoxCloser boxes;
  for (int id : {IDC_MAKE_TEST_DATA, IDC_CLASSIFY, IDC_TEST_ERROR, IDC_TRAINING_ERROR}) {
    QTest::mouseClick(dialog->Control(id), Qt::LeftButton);
    Settle();
  }
  QTest::mouseClick(dialog->Control(IDC_CLASSIFICATION_TREE), Qt::LeftButton);
  QTest::mouseClick(dialog->Control(IDC_TRAINING_ERROR), Qt::LeftButton);
  Settle();
  QTextDocument* document = dialog->OutputField()->document();
  int separators = 0;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (block.text().isEmpty()) continue;
    ASSERT_NE(block.layout(), nullptr);
    EXPECT_EQ(block.layout()->lineCount(), 1) << FromQt(block.text());
    separators += block.text() == QString::fromLatin1(SEPARATOR_LINE) ? 1 : 0;
  }
  EXPECT_EQ(separators, 5);
}

TEST_F(DialogDesktopTest, TheButtonsSayWhatTheyDoInTheirToolTips) {
  WriteSurvey(1);
  Open();
  for (int id : {IDC_CLASSIFY, IDC_MAKE_TEST_DATA, IDC_TEST_ERROR, IDC_TRAINING_ERROR, IDC_EXIT}) {
    QWidget* button = dialog->Control(id);
    // As the pointer resting on the button asks for it.
    const QPoint middle = button->rect().center();
    QHelpEvent help(QEvent::ToolTip, middle, button->mapToGlobal(middle));
    QApplication::sendEvent(button, &help);
    EXPECT_TRUE(QToolTip::isVisible()) << id;
    EXPECT_EQ(QToolTip::text(), button->toolTip()) << id;
    EXPECT_FALSE(button->toolTip().isEmpty()) << id;
    QToolTip::hideText();
  }
  EXPECT_TRUE(dialog->Control(IDC_CLASSIFY)->toolTip().contains(QStringLiteral("annual income")));
}

TEST_F(DialogDesktopTest, ClassifierGroupFramesItsThreeButtonsWithItsCaptionOnTheFrame) {
  WriteSurvey(1);
  Open();
  QGroupBox* group = dialog->findChild<QGroupBox*>();
  ASSERT_NE(group, nullptr);
  // The frame and the caption as the style draws them.
  QStyleOptionGroupBox option;
  option.initFrom(group);
  option.text = group->title();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  const QRect frame = group->style()
                          ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, group)
                          .translated(group->pos());
  const QRect caption = group->style()
                            ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group)
                            .translated(group->pos());
  EXPECT_LE(caption.top(), frame.top());
  EXPECT_GE(caption.bottom(), frame.top());
  for (int id : {IDC_ONE_NEIGHBOUR, IDC_CLASSIFICATION_TREE, IDC_BOOSTING}) {
    const QRect button = dialog->Control(id)->geometry();
    // The radio circle lies inside the frame, clear of its lines.
    EXPECT_GT(button.top(), frame.top()) << id;
    EXPECT_LT(button.bottom(), frame.bottom()) << id;
    EXPECT_GT(button.left(), frame.left()) << id;
    EXPECT_LT(button.right(), frame.right()) << id;
  }
}

}  // namespace

namespace {

// Run by zentrel.window.Scaled, at a scale of 2 on a 1600 x 1000 screen.
class ScaledDialogTest : public DialogDesktopTest {};

TEST_F(ScaledDialogTest, EveryControlComesIntoReachOnASmallScreenAtScale2) {
  if (qApp->devicePixelRatio() != 2.0) GTEST_SKIP() << "needs QT_SCALE_FACTOR=2 (zentrel.window.Scaled)";
  WriteSurvey(1);
  Open();
  const QRect screen = dialog->screen()->availableGeometry();
  ASSERT_TRUE(screen.contains(dialog->frameGeometry()))
      << dialog->frameGeometry().width() << "x" << dialog->frameGeometry().height() << " on "
      << screen.width() << "x" << screen.height();
  // What of a control the dialog shows on the screen.
  const auto shownPart = [&](QWidget* control) {
    const QRect onScreen(control->mapToGlobal(QPoint(0, 0)), control->size());
    const QRect dialogArea(dialog->mapToGlobal(QPoint(0, 0)), dialog->size());
    return onScreen.intersected(dialogArea).intersected(screen);
  };
  // Tab brings each stop into view, the Calculate buttons and the output
  // field at the right among them.
  std::set<QWidget*> reached;
  for (int i = 0; i < 12; ++i) {
    QWidget* focused = Focused();
    ASSERT_NE(focused, nullptr);
    const QRect shown = shownPart(focused);
    EXPECT_GE(shown.width(), std::min(focused->width(), 40)) << i;
    EXPECT_GE(shown.height(), std::min(focused->height(), 20)) << i;
    reached.insert(focused);
    Key(Qt::Key_Tab);
  }
  for (int id : {IDC_TEST_ERROR, IDC_TRAINING_ERROR, IDC_OUTPUT, IDC_MAKE_TEST_DATA}) {
    EXPECT_TRUE(reached.count(dialog->Control(id)) == 1) << id;
  }
  // A click on a Calculate button, once in view, runs it.
  MessageBoxCloser boxes;
  Key(Qt::Key_Tab);
  while (Focused() != dialog->Control(IDC_TRAINING_ERROR)) Key(Qt::Key_Tab);
  QWidget* button = dialog->Control(IDC_TRAINING_ERROR);
  const QRect shown = shownPart(button);
  QTest::mouseClick(button, Qt::LeftButton, {}, button->mapFromGlobal(shown.center()));
  Settle();
  EXPECT_EQ(Output().rfind("One nearest neigbour classifier training error calculation finished", 0), 0u);
}

TEST_F(ScaledDialogTest, TheTreeViewOpensWithinASmallScreenAtScale2) {
  if (qApp->devicePixelRatio() != 2.0) GTEST_SKIP() << "needs QT_SCALE_FACTOR=2 (zentrel.window.Scaled)";
  WriteSurvey(1);
  Open();
  dialog->OnTreeView();
  Settle();
  CTreeViewWindow* view = dialog->TreeView();
  ASSERT_NE(view, nullptr);
  const QRect screen = view->screen()->availableGeometry();
  EXPECT_TRUE(screen.contains(view->frameGeometry()))
      << view->frameGeometry().width() << "x" << view->frameGeometry().height() << " on "
      << screen.width() << "x" << screen.height();
  // Its buttons are on the screen, in reach.
  for (QWidget* button : {static_cast<QWidget*>(view->FitButton()), static_cast<QWidget*>(view->LeafButton())}) {
    EXPECT_TRUE(screen.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
  }
}

}  // namespace
