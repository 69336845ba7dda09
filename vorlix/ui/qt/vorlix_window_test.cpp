// SPDX-License-Identifier: BSD-3-Clause
// The window program's widgets driven as a user drives them, on a display
// with OpenGL: what the screen shows is read back and compared, byte for
// byte, with vorlix-batch's picture of the same steps.

#include <QApplication>
#include <QMouseEvent>
#include <QStatusBar>
#include <cmath>
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QTextBrowser>
#include <QPainter>
#include <QTimer>
#include <QScreen>
#include <QSettings>
#include <QSlider>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstdio>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "shared/test_support/own_devices.h"
#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"
#include "vorlix/points/training_set_file.h"
#include "vorlix/ui/qt/about_box.h"
#include "vorlix/ui/qt/curve_pane.h"
#include "vorlix/ui/qt/import_dialog.h"
#include "vorlix/ui/qt/log_view.h"
#include "vorlix/ui/qt/main_frame.h"
#include "vorlix/ui/qt/plane_printing.h"
#include "vorlix/ui/qt/vorlix_app.h"
#include "vorlix/ui/qt/vorlix_view.h"
#include "vorlix/ui/qt/window_dialogs.h"

namespace {

// Each test gets a fresh program in init, working in its own temporary folder with a frozen clock
// and dialogs that answer from a queue. It acts through ClickToolbar, key presses and mouse
// events, while RunBatch runs the same steps in a sibling folder under the same clock. The two
// sides meet in ScreenShows, which compares pictures read from the screen, and in comparisons of
// the log text. The order of steps therefore has to be the same on both sides, and so does the
// plane's size, which tests pass on with --size. The main function gives the settings a private
// folder before qExec runs the slots.
const LocalTime CLOCK_TIME{2005, 3, 14, 9, 5, 7, 42};
// The same instant as CLOCK_TIME, in the form RunBatch hands to --clock: the last field, 42
// milliseconds, is written .042. Change both together, since tests compare the log pane with the
// batch tool's output as whole texts.
const char* const CLOCK_TEXT = "2005-03-14 09:05:07.042";

// Dialogs that answer from a queue (empty: cancelled) and keep the boxes.
class AnsweringDialogs final : public WindowDialogs {
 public:
  // One queue serves the open, table and save questions alike, so a test pushes its answers in the
  // order its steps will ask for them. An answer nobody asked for stays and goes to the next
  // dialog, whichever kind that is.
  std::deque<QString> fileAnswers;
  // The texts of the message boxes in the order they came. Tests check that the list is empty to
  // show that a command reported nothing.
  QStringList boxes;

  // Drives the real import dialog as a user would, then it ends as the
  // user left it; without it the defaults are taken.
  std::function<void(window::ImportDialog&)> driveImport;

  QString AskOpenFileName(QWidget*) override { return Next(); }
  QString AskTableFileName(QWidget*) override {
    // Counted so that a test can tell the table question from the other open question, which takes
    // its answer from the same queue.
    tableDialogs += 1;
    return Next();
  }
  QString AskSaveFileName(QWidget*) override { return Next(); }
  int tableDialogs = 0;
  void ShowMessageBox(QWidget*, const QString& text, MessageIcon) override { boxes << text; }
  bool AskImportOptions(QWidget* parent, const ImportChoices& choices,
                        PlaneImportOptions* options) override {
    // The options are left untouched here, so what the caller put in them holds.
    if (!driveImport) return true;
    window::ImportDialog dialog(parent, choices);
    // Shown without an event loop of its own: driveImport runs straight away and has to accept or
    // reject the dialog before it returns. A dialog left open still has the result Rejected, and
    // so counts as cancelled.
    dialog.show();
    driveImport(dialog);
    // After a cancel nothing is written to the options.
    if (dialog.result() != QDialog::Accepted) return false;
    *options = dialog.Options();
    return true;
  }

 private:
  // Takes the oldest answer. The null string for an empty queue is also what Qt's own file dialogs
  // give when the user cancels.
  QString Next() {
    if (fileAnswers.empty()) return QString();
    // Copied before pop_front, which destroys the element that front() refers to.
    QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
  }
};

// What one run of vorlix-batch left behind: its output with plain line ends, and its pictures in
// the order of their numbers. Both are empty when the run failed, which is why tests check the
// number of pictures before they index them.
struct BatchResult {
  QString log;
  QList<QImage> pictures;
};

// True when both images have the same size and the same bytes. Both must already be Format_RGB888;
// any other format, and so a null image too, counts as different. A picture that could not be read
// therefore never passes for a match.
bool SameRgb(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.format() != QImage::Format_RGB888 ||
      b.format() != QImage::Format_RGB888) {
    return false;
  }
  for (int y = 0; y < a.height(); ++y) {
    // Compared row by row over the pixels' bytes alone, because QImage pads each row to a multiple
    // of four bytes. A row 5 pixels wide has 15 bytes that count and one of padding, whose value
    // means nothing.
    if (std::memcmp(a.constScanLine(y), b.constScanLine(y), static_cast<size_t>(a.width()) * 3) != 0) {
      return false;
    }
  }
  return true;
}

// Where two images first differ, for the failure message.
QString FirstDifference(const QImage& shown, const QImage& expected) {
  // Sizes first: the loops below read both images at the same place, which needs them to be
  // equally large.
  if (shown.size() != expected.size()) {
    return QString("size %1x%2, expected %3x%4")
        .arg(shown.width()).arg(shown.height()).arg(expected.width()).arg(expected.height());
  }
  for (int y = 0; y < shown.height(); ++y) {
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.pixel(x, y) != expected.pixel(x, y)) {
        // The colours are printed in hexadecimal as alpha, red, green and blue, so pure red reads
        // ffff0000.
        return QString("pixel (%1, %2) is %3, expected %4")
            .arg(x).arg(y).arg(shown.pixel(x, y), 8, 16).arg(expected.pixel(x, y), 8, 16);
      }
    }
  }
  // Also reached when only the formats differ, which SameRgb does not accept.
  return "equal";
}

// A training set of forty points of both classes spread over 150 x 90 pixels.
std::string FortyPointsSet() {
  // The line break goes before each point, so the text ends without one. The multipliers 37 and 23
  // share no factor with 150 and 90, so no x and no y comes twice among the forty: i = 1 gives
  // 42,28:2. The class works out as 1, 2, 1 over and over, which makes 27 points of class 1 and 13
  // of class 2.
  std::string text(TRAINING_SET_HEADER);
  for (int i = 0; i < 40; ++i) {
    text += "\r\n" + std::to_string(5 + (i * 37) % 150) + "," + std::to_string(5 + (i * 23) % 90) +
            ":" + std::to_string(1 + (i * 7 + i / 3) % 2);
  }
  return text;
}

}  // namespace

// QTest::qExec runs the private slots in the order they are declared, with init before and cleanup
// after each one. A new test has to be declared among the private slots; as an ordinary private
// method it would compile but never run.
class VorlixWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void StartsAt600x600WithTheLogPane250High();
  void StartsWithTheTrainingSetNamedOnTheCommandLine();
  void ATableNamedOnTheCommandLineFillsThePlaneAsTheBatchImportDoes();
  void TheImportDialogIsDrivenFromTheKeyboardAndThePanelsNameItsChoice();
  void TheMenusHoldEveryCommand();
  void TheScreenShowsTheBatchPictureAfterEveryStep();
  void LoadingFarAwayPointsGrowsTheWindow();
  void AWindowThatCannotGrowStillRunsTheCommand();
  void BoostingAnimatesThePlane();
  void AClickIntoTheLogPaneLeavesTheToolbarOnThePlane();
  void TheAboutBoxShowsTheVersion();
  void ASavedNameWithoutExtensionGetsTheTrainingSetsOwn();
  void PrintingPaintsThePlaneAsShown();
  void SideBySideShowsTheBatchComparisonAfterEveryStep();
  void TheCurvePaneShowsTheBatchCurveOfEachRun();
  void TheCurveAndTheViewsLeaveThePlaneAsTheRunPaintedIt();
  void DraggingAlongTheCurveShowsEachIterationsVote();
  void ShadingShowsTheBatchShadedPictureAfterEveryStep();
  void EscStopsBoostingAndThePlaneKeepsItsLastCompleteRun();
  void ButtonsAndThePlaneSayWhatTheyDo();
  void CtrlZTakesBackTheLastPointsPlaced();
  void RowsTurnedOnGetTheirButtonsPanelsAndSlidersThatRunThemAgain();
  // Run by vorlix.window.scaled, at a scale of 2 on a 1600 x 1000 screen, and
  // by vorlix.window.fractional at 1.5; skipped at other scales.
  void AtScale2EveryDevicePixelOfACellPlacesThePointInIt();
  void AtScale2FarPointsGrowTheWindowNoFurtherThanTheScreen();
  void AtAFractionalScaleEveryCellIsTheSameSize();
  void ARunLogThatCannotBeWrittenIsToldOnceInTheStatusBar();
  void WithoutOpenGLOrWithABadOptionTheProgramSaysSoAndEnds();

 private:
  window::CMainFrame& Frame() { return *app->MainFrame(); }
  // This is the widget. Plane().Plane() goes one step further, to the core's workbench inside it,
  // which holds the points, the grid and the curve.
  window::CVorlixView& Plane() { return *Frame().PlaneView(); }
  void ClickToolbar(const char* name);
  QImage GrabPlane();
  QImage Grab(QWidget* widget);
  // Waits until the screen shows the picture; false if it never does.
  bool ScreenShows(const QImage& expected);
  BatchResult RunBatch(const QStringList& arguments, int pictureCount);
  QString LogPaneText() { return Frame().LogView()->toPlainText(); }

  // The order of these members matters: they are destroyed from the last to the first, so the
  // program goes before the dialogs and the clock it was given by reference, and the working
  // folder is left before the temporary folder goes.
  std::unique_ptr<TempFolder> folder;
  std::unique_ptr<WorkingFolder> inFolder;
  std::unique_ptr<FrozenClock> clock;
  std::unique_ptr<AnsweringDialogs> dialogs;
  std::unique_ptr<CVorlixApp> app;
};

// Builds everything a test needs from nothing, so that no test sees points, logs or answers of an
// earlier one. If a check fails here, Qt Test skips the test's body.
void VorlixWindowTest::init() {
  folder = std::make_unique<TempFolder>();
  // The window and the batch tool get a folder each, both with a data folder for the run log. Run
  // side by side they would write over each other's files, and the logs could not be compared.
  QDir(QString::fromStdString(folder->Path())).mkpath("window/data");
  QDir(QString::fromStdString(folder->Path())).mkpath("batch/data");
  // Entered before the program is made, so that relative paths such as data/log.txt mean this
  // test's folder from the start.
  inFolder = std::make_unique<WorkingFolder>(folder->File("window"));
  clock = std::make_unique<FrozenClock>(CLOCK_TIME);
  dialogs = std::make_unique<AnsweringDialogs>();
  app = std::make_unique<CVorlixApp>();
  QVERIFY(app->InitInstance({}, *clock, *dialogs));
  QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
  Frame().activateWindow();
  // Keyboard shortcuts reach only an active window, so tests that press Ctrl+B or Ctrl+K right
  // away depend on this wait.
  QVERIFY(QTest::qWaitForWindowActive(&Frame()));
}

// Called after failed tests as well. The program ends first, while its folder still exists; then
// the process leaves the folder, and only then is it deleted. The clock and the dialogs stay until
// the next init replaces them, when no program refers to them any more.
void VorlixWindowTest::cleanup() {
  app.reset();
  inFolder.reset();
  folder.reset();
}

// Presses the real button of the action with this object name. The events are delivered directly,
// so a command that does not wait for the window to grow is done when this returns, and tests read
// the log right after it. A failed check marks the test as failed but returns only from this
// helper.
void VorlixWindowTest::ClickToolbar(const char* name) {
  auto* action = Frame().ToolBar()->findChild<QAction*>(name);
  QVERIFY2(action != nullptr, name);
  QWidget* button = Frame().ToolBar()->widgetForAction(action);
  // The tool bar holds a widget only for actions that were added to it, so an action that is
  // merely its child fails here.
  QVERIFY2(button != nullptr, name);
  QTest::mouseClick(button, Qt::LeftButton);
}

QImage VorlixWindowTest::GrabPlane() { return Grab(&Plane()); }

// Reads the pixels back from the screen rather than asking the widget to draw itself again, so the
// result is what was really presented, with whatever lies on top. It is converted to RGB888
// because SameRgb accepts nothing else.
QImage VorlixWindowTest::Grab(QWidget* widget) {
  // The curve has a window of its own.
  QWidget* top = widget->window();
  const QPoint at = widget->mapTo(top, QPoint(0, 0));
  return top->screen()
      ->grabWindow(top->winId(), at.x(), at.y(), widget->width(), widget->height())
      .toImage()
      .convertToFormat(QImage::Format_RGB888);
}

// Polls, since a paint reaches the screen some time after the command that caused it. There are
// 250 tries with 20 ms between them, so a wrong picture fails after five seconds or more, while a
// right one returns at the first match.
bool VorlixWindowTest::ScreenShows(const QImage& expected) {
  QImage shown;
  for (int attempt = 0; attempt < 250; ++attempt) {
    // Lets paints and resizes that are still queued happen before the grab.
    QCoreApplication::processEvents();
    shown = GrabPlane();
    if (SameRgb(shown, expected)) return true;
    QTest::qWait(20);
  }
  // Describes the last grab only; the false returned lets the caller's QVERIFY name the step that
  // failed.
  qWarning("screen and picture differ: %s", qPrintable(FirstDifference(shown, expected)));
  return false;
}

// Runs vorlix-batch on the given steps and collects its output and pictures. The steps have to
// write their pictures as p0.png, p1.png and so on, without gaps, and pictureCount says how many
// of them to read. A later call in the same test may write over these files, but pictures already
// returned are in memory.
BatchResult VorlixWindowTest::RunBatch(const QStringList& arguments, int pictureCount) {
  std::vector<std::string> words = {"--clock", CLOCK_TEXT};
  for (const QString& argument : arguments) words.push_back(argument.toStdString());
  // The tool runs inside the batch folder, so relative names in the steps, such as p0.png or
  // set.txt, end up there. Files made by the test itself are passed with their full path.
  const ShellRun batch = RunTool(folder->File("batch"), VORLIX_BATCH_PATH, words);
  BatchResult result;
  // A failed run gives an empty result instead of ending the test here; the caller's check of the
  // number of pictures does that.
  if (batch.status != 0) {
    qWarning("vorlix-batch failed: %s", batch.err.c_str());
    return result;
  }
  // The tool ends its lines with CR LF, while the log pane's toPlainText gives a bare line feed,
  // so without this no log of a line or more would match.
  result.log = QString::fromStdString(batch.out).replace("\r\n", "\n");
  for (int i = 0; i < pictureCount; ++i) {
    const QString path = QString::fromStdString(folder->File("batch/p%1.png")).arg(i);
    // A missing file still adds a null image, so the count alone does not prove that each picture
    // was written; the comparison with the screen does.
    result.pictures << QImage(path).convertToFormat(QImage::Format_RGB888);
  }
  return result;
}

void VorlixWindowTest::StartsAt600x600WithTheLogPane250High() {
  // The frame geometry includes the title bar and borders, so 600 x 600 is the whole window and
  // not its contents.
  QCOMPARE(Frame().frameGeometry().size(), QSize(600, 600));
  QCOMPARE(Frame().LogView()->height(), window::CMainFrame::LOG_PANE_HEIGHT);
  QCOMPARE(Frame().windowTitle(), QString("Untitled - Vorlix"));
  // One cell for each pixel of the widget. The tests that click at a pixel and expect the point at
  // the same cell build on this.
  QCOMPARE(Plane().Plane().Grid().Width(), Plane().width());
  QCOMPARE(Plane().Plane().Grid().Height(), Plane().height());
}

void VorlixWindowTest::StartsWithTheTrainingSetNamedOnTheCommandLine() {
  // The program from init has to be gone first: assigning the new one directly would construct it
  // while the old one still lived.
  app.reset();
  app = std::make_unique<CVorlixApp>();
  const QString set = VORLIX_SAMPLES_DIR "/half_moons.vxt";
  QVERIFY(app->InitInstance({set}, *clock, *dialogs));
  QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
  Frame().activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&Frame()));
  QCOMPARE(Frame().windowTitle(), QString("half_moons.vxt - Vorlix"));
  QCOMPARE(Plane().Plane().Points().trainingCount, 300);
  QCOMPARE(LogPaneText(), QString("training set loaded successfully...\n"));
  // The list starts with the file used last. value(0) gives an empty string for an empty list, so
  // a missing entry fails the comparison instead of stopping the program.
  QCOMPARE(app->RecentFiles().value(0), set);
  // Ctrl+N: a new document, with the points and the log as they were.
  QTest::keyClick(&Frame(), Qt::Key_N, Qt::ControlModifier);
  QCOMPARE(Frame().windowTitle(), QString("Untitled - Vorlix"));
  QCOMPARE(Plane().Plane().Points().trainingCount, 300);
}

// The window takes a table in one step, while the batch tool turns it into a training set and then
// loads that. The test holds when both ways lead to the same points, seen through the picture of a
// nearest neighbour run.
void VorlixWindowTest::ATableNamedOnTheCommandLineFillsThePlaneAsTheBatchImportDoes() {
  const std::string table = folder->File("table.csv");
  std::string rows = "length,width,kind\n";
  for (int i = 0; i < 24; ++i) {
    // Row i = 8, for example, reads 2.1,2,large. Every third row is small, which makes 8 small and
    // 16 large ones, so both classes are there and all 24 rows become points.
    rows += std::to_string(i % 6) + "." + std::to_string(i % 7) + "," + std::to_string(i / 3) +
            (i % 3 == 0 ? ",small\n" : ",large\n");
  }
  WriteFileBytes(table, rows);
  app.reset();
  app = std::make_unique<CVorlixApp>();
  QVERIFY(app->InitInstance({QString::fromStdString(table)}, *clock, *dialogs));
  QVERIFY(QTest::qWaitForWindowExposed(&Frame()));
  QCOMPARE(Frame().windowTitle(), QString("table.csv - Vorlix"));
  QCOMPARE(Plane().Plane().Points().trainingCount, 24);
  QCOMPARE(LogPaneText(), QString("table imported successfully...\n"));
  const BatchResult batch =
      RunBatch({"--size", QString("%1x%2").arg(Plane().width()).arg(Plane().height()), "import",
                QString::fromStdString(table), "set.txt", "load", "set.txt", "nn", "picture",
                "p0.png"},
               1);
  QCOMPARE(batch.pictures.size(), 1);
  ClickToolbar("runNearestNeighbour");
  QVERIFY(ScreenShows(batch.pictures[0]));
  QVERIFY(dialogs->boxes.isEmpty());
}

void VorlixWindowTest::TheImportDialogIsDrivenFromTheKeyboardAndThePanelsNameItsChoice() {
  const std::string table = folder->File("table.csv");
  std::string rows = "length,width,depth,kind\n";
  // The three kinds take turns, so each has 10 of the 30 rows. Choosing small and medium must
  // therefore leave 20 points.
  for (int i = 0; i < 30; ++i) {
    rows += std::to_string(i % 7) + "," + std::to_string(i / 3) + "," + std::to_string((i * 5) % 11) +
            (i % 3 == 0 ? ",small\n" : i % 3 == 1 ? ",large\n" : ",medium\n");
  }
  WriteFileBytes(table, rows);
  const int width = Plane().width();
  const int height = Plane().height();
  // The options name the very choice that the keys make in the dialog below. The comparison comes
  // before the nearest neighbour run, and the window takes the same order.
  const BatchResult batch = RunBatch(
      {"--size", QString("%1x%2").arg(width).arg(height), "import", QString::fromStdString(table),
       "set.txt", "--x", "length", "--y", "depth", "--classes", "small,medium", "load", "set.txt",
       "compare", "p0.png", "nn", "picture", "p1.png"},
      2);
  QCOMPARE(batch.pictures.size(), 2);
  // Set only at the end of the callback. A check that fails inside the callback returns from the
  // callback alone, so without this flag the rest of the test would go on as if the dialog had
  // been driven.
  bool driven = false;
  dialogs->driveImport = [&](window::ImportDialog& dialog) {
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // The import's defaults are chosen; the first rows are shown.
    QCOMPARE(dialog.focusWidget(), dialog.XColumn());
    QCOMPARE(dialog.YColumn()->currentText(), QString("width"));
    QCOMPARE(dialog.SecondClass()->currentText(), QString("large"));
    // Looks up the focused widget at each press, so a key goes where the Tab before it moved the
    // focus, as it would for a user.
    const auto key = [&dialog](Qt::Key pressed) {
      QTest::keyClick(dialog.focusWidget(), pressed);
    };
    key(Qt::Key_Tab);
    QCOMPARE(dialog.focusWidget(), dialog.YColumn());
    // The table's columns are length, width, depth and kind, so one step down from width is depth.
    key(Qt::Key_Down);  // width to depth
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    QCOMPARE(dialog.focusWidget(), dialog.SecondClass());
    // The classes are listed in the order small, large, medium, in which the rows first name them,
    // so one step down from large is medium.
    key(Qt::Key_Down);  // large to medium
    key(Qt::Key_Return);
    driven = true;
  };
  dialogs->fileAnswers.push_back(QString::fromStdString(table));
  ClickToolbar("loadTrainingSet");
  QVERIFY(driven);
  // The 10 rows of class large are left out.
  QCOMPARE(Plane().Plane().Points().trainingCount, 20);
  QCOMPARE(LogPaneText(), QString("table imported successfully...\n"));
  auto* named = Frame().findChild<QLabel*>("tableLabels");
  QVERIFY(named != nullptr);
  QCOMPARE(named->text(), QString("x: length, y: depth; green: small, blue: medium"));
  // Ctrl+B switches to side by side, and the second press below goes back to the plane, which the
  // nearest neighbour run is then compared on.
  QTest::keyClick(&Frame(), Qt::Key_B, Qt::ControlModifier);
  QVERIFY(ScreenShows(batch.pictures[0]));
  QTest::keyClick(&Frame(), Qt::Key_B, Qt::ControlModifier);
  ClickToolbar("runNearestNeighbour");
  QVERIFY(ScreenShows(batch.pictures[1]));
  // Esc cancels: the points stay.
  dialogs->driveImport = [](window::ImportDialog& dialog) {
    QTest::keyClick(&dialog, Qt::Key_Escape);
  };
  dialogs->fileAnswers.push_back(QString::fromStdString(table));
  ClickToolbar("loadTrainingSet");
  QCOMPARE(Plane().Plane().Points().trainingCount, 20);
  // Cancelling keeps the cells the last run painted as well as the points.
  QVERIFY(ScreenShows(batch.pictures[1]));
}

void VorlixWindowTest::TheMenusHoldEveryCommand() {
  // Menus are found by their place in the menu bar and compared entry by entry, so adding, moving
  // or renaming an entry means changing the lists below. A separator is an action with no text and
  // shows up as an empty string.
  const auto entries = [this](int menu) {
    QStringList texts;
    const QList<QAction*> menus = Frame().menuBar()->actions();
    for (QAction* action : menus.at(menu)->menu()->actions()) texts << action->text();
    return texts;
  };
  QCOMPARE(entries(0), (QStringList{"&Open Training Set...", "&Import Table...",
                                    "&Save Training Set...", "Save &Picture...", "&Print...", "",
                                    "E&xit"}));
  QCOMPARE(entries(1), (QStringList{"&Undo Point", "&Clear"}));
  QCOMPARE(entries(3), (QStringList{"&Getting Started", "&About Vorlix..."}));
  const auto trigger = [this](const char* name) {
    auto* action = Frame().findChild<QAction*>(name);
    QVERIFY2(action != nullptr, name);
    action->trigger();
  };
  // Import Table asks for a table and imports it.
  const std::string table = folder->File("table.csv");
  // Three rows of two kinds, so the import gives three points; the counts below start from there.
  WriteFileBytes(table, "a,b,c\n1,2,x\n3,4,y\n5,1,x\n");
  dialogs->fileAnswers.push_back(QString::fromStdString(table));
  trigger("importTable");
  // Shows that the command went through the table dialog and not the one for training sets.
  QCOMPARE(dialogs->tableDialogs, 1);
  QCOMPARE(Plane().Plane().Points().trainingCount, 3);
  // Save Picture writes what the screen shows.
  ClickToolbar("runNearestNeighbour");
  const QString saved = QString::fromStdString(folder->File("plane.png"));
  dialogs->fileAnswers.push_back(saved);
  trigger("savePicture");
  const QImage picture = QImage(saved).convertToFormat(QImage::Format_RGB888);
  QCOMPARE(picture.size(), Plane().PictureImage().size());
  // The saved file is compared with the screen, after a run has painted the cells, so a picture of
  // the points alone would not pass.
  QVERIFY(ScreenShows(picture));
  // Edit: Undo takes back a click, Clear empties the plane.
  QTest::mouseClick(&Plane(), Qt::LeftButton, {}, QPoint(30, 30));
  // The three imported points and the one just clicked.
  QCOMPARE(Plane().Plane().Points().trainingCount, 4);
  trigger("undoPoint");
  QCOMPARE(Plane().Plane().Points().trainingCount, 3);
  trigger("clearPlane");
  QCOMPARE(Plane().Plane().Points().trainingCount, 0);
  // Help, Getting Started: a page beside the window.
  trigger("gettingStarted");
  auto* page = Frame().findChild<QDialog*>("gettingStarted");
  QVERIFY(page != nullptr && page->isVisible());
  auto* text = page->findChild<QTextBrowser*>("gettingStartedText");
  QVERIFY(text != nullptr && text->toPlainText().startsWith("Getting started"));
  page->close();
}

void VorlixWindowTest::TheScreenShowsTheBatchPictureAfterEveryStep() {
  const int width = Plane().width();
  const int height = Plane().height();
  // The clicks below reach x = 500 and y = 195; on a smaller plane they would miss the widget, and
  // the comparison would fail for a reason that has nothing to do with drawing.
  QVERIFY(width > 500 && height > 200);
  // The button numbers are also the classes: 1 is the left button and class 1, 2 the right button
  // and class 2. The same number can thus serve the batch tool's add step and choose the mouse
  // button.
  struct Click {
    int button, x, y;
  };
  const Click clicks[] = {{1, 40, 50},  {2, 300, 120}, {1, 120, 160}, {2, 420, 40},
                          {1, 200, 90}, {2, 500, 170}, {1, 60, 180},  {2, 350, 195}};
  QStringList steps{"--size", QString("%1x%2").arg(width).arg(height)};
  for (const Click& c : clicks) {
    steps << "add" << QString::number(c.button) << QString::number(c.x) << QString::number(c.y);
  }
  // One picture after each step, in the order the window repeats them below. Numbers and steps
  // have to stay in line, or a picture is compared with the wrong state.
  steps << "picture" << "p0.png" << "nn" << "picture" << "p1.png" << "tree" << "picture"
        << "p2.png" << "boost" << "picture" << "p3.png" << "test" << "picture" << "p4.png"
        << "resize" << QString::number(width + 40) << QString::number(height + 30) << "picture"
        << "p5.png";
  const BatchResult batch = RunBatch(steps, 6);
  QCOMPARE(batch.pictures.size(), 6);

  for (const Click& c : clicks) {
    QTest::mouseClick(&Plane(), c.button == 1 ? Qt::LeftButton : Qt::RightButton, {},
                      QPoint(c.x, c.y));
  }
  QVERIFY(ScreenShows(batch.pictures[0]));
  ClickToolbar("runNearestNeighbour");
  QVERIFY(ScreenShows(batch.pictures[1]));
  ClickToolbar("runTree");
  QVERIFY(ScreenShows(batch.pictures[2]));
  ClickToolbar("runBoosting");
  QVERIFY(ScreenShows(batch.pictures[3]));
  ClickToolbar("makeTestPoints");
  QVERIFY(ScreenShows(batch.pictures[4]));
  Frame().resize(Frame().size() + QSize(40, 30));
  // A resize comes back through the window system, so the new size is waited for. The batch tool
  // is told the plane's new size, which is right only if the plane gets all of the 40 x 30 the
  // frame gains; the next check shows that the log pane took none of it.
  QTRY_COMPARE(Plane().size(), QSize(width + 40, height + 30));
  QCOMPARE(Frame().LogView()->height(), window::CMainFrame::LOG_PANE_HEIGHT);
  QVERIFY(ScreenShows(batch.pictures[5]));
  // Compared once at the end, which covers the entries of every run above, with their times,
  // because both clocks stand still at the same instant.
  QCOMPARE(LogPaneText(), batch.log);
  QVERIFY(dialogs->boxes.isEmpty());
}

void VorlixWindowTest::LoadingFarAwayPointsGrowsTheWindow() {
  const QSize frameBefore = Frame().size();
  const QSize planeBefore = Plane().size();
  const std::string set = folder->File("far.txt");
  // The farthest point is at 700,500, and the plane asks for 20 more each way: 720 x 520.
  WriteFileBytes(set, std::string(TRAINING_SET_HEADER) + "\r\n700,500:1\r\n30,30:2\r\n200,100:2");
  dialogs->fileAnswers.push_back(QString::fromStdString(set));
  ClickToolbar("loadTrainingSet");
  QTRY_COMPARE(Plane().size(), QSize(720, 520));
  // The frame has to grow by exactly what the plane gained, so the log pane and the bars keep
  // their sizes.
  QCOMPARE(Frame().size(), frameBefore + QSize(720, 520) - planeBefore);
  // The load finishes only once the plane has answered about its new size, so the title is checked
  // after this.
  QTRY_VERIFY(!Plane().Plane().WaitingForWindow());
  QCOMPARE(Frame().windowTitle(), QString("far.txt - Vorlix"));
  // The next run classifies the grown plane.
  ClickToolbar("runNearestNeighbour");
  // The batch run starts from the old size and grows by its own load, as the window did.
  const BatchResult batch =
      RunBatch({"--size", QString("%1x%2").arg(planeBefore.width()).arg(planeBefore.height()),
                "load", QString::fromStdString(set), "nn", "picture", "p0.png"},
               1);
  // value(0) gives a null image when the batch run failed; that matches nothing, so the test fails
  // here and not on a bad index.
  QVERIFY(ScreenShows(batch.pictures.value(0)));
  QCOMPARE(LogPaneText(), batch.log);
  QCOMPARE(app->RecentFiles().value(0), QString::fromStdString(set));
}

void VorlixWindowTest::AWindowThatCannotGrowStillRunsTheCommand() {
  // As a window manager that keeps the window's size.
  Frame().setMaximumSize(Frame().size());
  const QSize plane = Plane().size();
  // With a margin of 20 cells, a point 5 from the right edge asks for 15 more than the plane has,
  // so the run has to ask the window to grow, which the maximum size forbids.
  QTest::mouseClick(&Plane(), Qt::RightButton, {}, QPoint(plane.width() - 5, 10));
  ClickToolbar("runNearestNeighbour");
  QVERIFY(Plane().Plane().WaitingForWindow());
  // The run starts by itself once the plane has answered that the size will not come, so nothing
  // is clicked again.
  QTRY_VERIFY_WITH_TIMEOUT(LogPaneText().contains("1-nearest neighbour algorithm --> finished"),
                           5000);
  QCOMPARE(Plane().size(), plane);
  // The only point is of class 2, so the nearest neighbour of every cell is of class 2, the first
  // cell included.
  QCOMPARE(Plane().Plane().Grid().Cells().front(), uint8_t{2});
}

void VorlixWindowTest::BoostingAnimatesThePlane() {
  dialogs->fileAnswers.push_back(VORLIX_SAMPLES_DIR "/half_moons.vxt");
  ClickToolbar("loadTrainingSet");
  QTRY_VERIFY(!Plane().Plane().WaitingForWindow());
  // A while with no frame, so the run's first repaint is shown at once.
  QTest::qWait(50);
  // Counts the frames that reached the screen; the second counter takes only those shown while the
  // log had no entry of the run yet.
  int frames = 0;
  int framesBeforeTheEntry = 0;
  connect(&Plane(), &QOpenGLWidget::frameSwapped, this, [this, &frames, &framesBeforeTheEntry] {
    ++frames;
    if (!LogPaneText().contains("Vorlix algorithm --> finihed")) ++framesBeforeTheEntry;
  });
  ClickToolbar("runBoosting");
  // The run has ended when the click returns, so its entry is already there to read.
  const QString log = LogPaneText();
  const QString stop = "-=iterations stopped at ";
  const qsizetype at = log.indexOf(stop);
  // The log gives the iteration as a number counted from zero, so "stopped at 25" means 26
  // iterations. A log without that phrase is taken as a run of 400.
  const int iterations = at < 0 ? 400 : log.mid(at + stop.size()).section(' ', 0, 0).toInt() + 1;
  // With only a few iterations, the bound on the number of frames would say little.
  QVERIFY(iterations > 10);
  // The plane is shown while the run holds the event loop, before its entry
  // reaches the log pane: frames come after the trees, at most one per
  // display refresh. How many depends on how long the run takes, since a
  // repaint that changes nothing costs next to nothing.
  QVERIFY2(framesBeforeTheEntry >= 1 && frames <= iterations + 1,
           qPrintable(QString("%1 frames, %2 of them before the run's entry, for %3 iterations")
                          .arg(frames)
                          .arg(framesBeforeTheEntry)
                          .arg(iterations)));
}

void VorlixWindowTest::AClickIntoTheLogPaneLeavesTheToolbarOnThePlane() {
  QTest::mouseClick(&Plane(), Qt::LeftButton, {}, QPoint(30, 30));
  // A scrolling text widget gets its mouse events through its viewport, so the click goes there.
  QTest::mouseClick(Frame().LogView()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
  QTRY_VERIFY(Frame().LogView()->hasFocus());
  // The keyboard focus and the active view are separate: the focus moved to the log, but commands
  // still go to the plane, which the run below shows.
  QCOMPARE(Frame().ActiveView(), static_cast<QWidget*>(&Plane()));
  ClickToolbar("runNearestNeighbour");
  QTRY_VERIFY(LogPaneText().contains("1-nearest neighbour algorithm --> finished"));
  // F6 goes to the other pane and back; the plane stays the active view.
  QTest::keyClick(&Frame(), Qt::Key_F6);
  QTRY_VERIFY(Plane().hasFocus());
  QTest::keyClick(&Frame(), Qt::Key_F6);
  QTRY_VERIFY(Frame().LogView()->hasFocus());
  QCOMPARE(Frame().ActiveView(), static_cast<QWidget*>(&Plane()));
  ClickToolbar("clear");
  QTRY_COMPARE(Plane().Plane().Points().trainingCount, 0);
  // A press on the plane released over the log pane places no point.
  QTest::mousePress(&Plane(), Qt::LeftButton, {}, QPoint(30, 30));
  // The position is still in the plane's coordinates, so y = -40 lies above the plane, where the
  // log pane is. The plane gets the release all the same, since it took the press, and has to see
  // that it lies outside.
  QTest::mouseRelease(&Plane(), Qt::LeftButton, {}, QPoint(30, -40));
  QCOMPARE(Plane().Plane().Points().trainingCount, 0);
  // The log is read-only.
  QTest::keyClicks(Frame().LogView(), "typed");
  QVERIFY(!LogPaneText().contains("typed"));
}

void VorlixWindowTest::TheAboutBoxShowsTheVersion() {
  QString title;
  QString version;
  // Armed before the click, because the click does not return until the box is closed. The timer
  // fires inside the box's own event loop, reads the texts and then closes the box with Return.
  QTimer::singleShot(0, [&] {
    QWidget* box = QApplication::activeModalWidget();
    if (box == nullptr) return;
    title = box->windowTitle();
    // If the label is not found the version stays empty, and the comparison after the click fails.
    if (auto* label = box->findChild<QLabel*>("version")) version = label->text();
    QTest::keyClick(box, Qt::Key_Return);
  });
  ClickToolbar("about");
  QCOMPARE(title, QString("About Vorlix"));
  QCOMPARE(version, QString("Vorlix Version 2.0"));
}

void VorlixWindowTest::ASavedNameWithoutExtensionGetsTheTrainingSetsOwn() {
  // A folder of the test's own, which hides the fixture's member of the same name. The dialogs
  // only work out names in it; nothing is saved.
  const QTemporaryDir folder;
  for (const auto& [typed, saved] : {std::pair{"moons", "moons.vxt"}, {"moons.txt", "moons.txt"},
                                     {"moons.vxt", "moons.vxt"}}) {
    QFileDialog dialog;
    // Qt's own dialog works out the chosen name without being shown, which the platform's native
    // dialog would not do.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    WindowDialogs::Shape(dialog, QFileDialog::AcceptSave);
    dialog.setDirectory(folder.path());
    dialog.selectFile(typed);
    // Only a bare name gets the extension: moons becomes moons.vxt, while moons.txt keeps the
    // ending that was typed.
    QCOMPARE(dialog.selectedFiles(), QStringList{folder.filePath(saved)});
  }
  // The open dialog takes the name as it is typed.
  QFileDialog open;
  open.setOption(QFileDialog::DontUseNativeDialog);
  WindowDialogs::Shape(open, QFileDialog::AcceptOpen);
  open.setDirectory(folder.path());
  open.selectFile("moons");
  QCOMPARE(open.selectedFiles(), QStringList{folder.filePath("moons")});
}

void VorlixWindowTest::PrintingPaintsThePlaneAsShown() {
  QTest::mouseClick(&Plane(), Qt::RightButton, {}, QPoint(100, 80));
  ClickToolbar("runNearestNeighbour");
  // The plane's picture is first checked against the screen, so what is printed below is compared
  // with what a user sees.
  const QImage shown = Plane().PictureImage().convertToFormat(QImage::Format_RGB888);
  QVERIFY(ScreenShows(shown));
  // A page twice as wide as the plane and much taller: the plane fills the
  // width, centred, every pixel a sharp 2 x 2 square.
  QImage page(shown.width() * 2, shown.height() * 4, QImage::Format_RGB888);
  // A new QImage has undefined contents, and the last check reads a pixel that the printing must
  // have left alone.
  page.fill(Qt::white);
  QPainter painter(&page);
  PaintPlaneOnPage(painter, page.rect(), shown);
  painter.end();
  // On a page four times the plane's height the doubled plane leaves half the page free, split
  // evenly. A plane 200 high gives a page of 800 and a picture of 400 that starts at 200.
  const int top = (page.height() - shown.height() * 2) / 2;
  // FastTransformation copies the nearest pixel without blending, so any smoothing in the printing
  // shows up as a difference.
  QVERIFY(SameRgb(page.copy(0, top, page.width(), shown.height() * 2),
                  shown.scaled(shown.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
  QCOMPARE(page.pixelColor(0, 0), QColor(Qt::white));
}

void VorlixWindowTest::SideBySideShowsTheBatchComparisonAfterEveryStep() {
  const int width = Plane().width();
  const int height = Plane().height();
  // The View menu's key.
  QTest::keyClick(&Frame(), Qt::Key_B, Qt::ControlModifier);
  QTRY_VERIFY(Plane().SideBySideShown());
  auto* entry = Frame().findChild<QAction*>("sideBySide");
  // The menu entry has to follow the shortcut, as the test later uses this entry to switch back.
  QVERIFY(entry != nullptr && entry->isChecked());
  // Clicks on the panels, the batch tool's points where the panels show them.
  // Each point moves the region the panels show, so each click is mapped
  // through the panels as they are painted just before it.
  const QPoint clicks[] = {{20, 100}, {150, 130}, {300, 95}, {480, 140}, {560, 110}, {5, 5}};
  QStringList steps{"--size", QString("%1x%2").arg(width).arg(height)};
  for (size_t i = 0; i < std::size(clicks); ++i) {
    Plane().repaint();
    int x = 0;
    int y = 0;
    // False when the click hits no place of the plane. The batch tool then gets no point, but the
    // click is sent all the same, so the window must not place one either.
    if (Plane().Panels().PlanePosition(clicks[i].x(), clicks[i].y(), &x, &y)) {
      // The class follows the button used below: even clicks are left and class 1, odd ones right
      // and class 2.
      steps << "add" << QString::number(i % 2 + 1) << QString::number(x) << QString::number(y);
    }
    QTest::mouseClick(&Plane(), i % 2 == 0 ? Qt::LeftButton : Qt::RightButton, {}, clicks[i]);
  }
  const std::string set = folder->File("set.txt");
  WriteFileBytes(set, std::string(TRAINING_SET_HEADER) +
                          "\r\n20,30:1\r\n60,40:1\r\n300,200:2\r\n400,150:2\r\n500,60:1"
                          "\r\n100,190:2\r\n250,20:1\r\n530,220:2");
  steps << "compare" << "p0.png" << "load" << QString::fromStdString(set) << "compare" << "p1.png"
        << "test" << "compare" << "p2.png" << "resize" << QString::number(width + 40)
        << QString::number(height + 30) << "compare" << "p3.png" << "nn" << "compare" << "p4.png"
        << "picture" << "p5.png";
  const BatchResult batch = RunBatch(steps, 6);
  QCOMPARE(batch.pictures.size(), 6);

  QVERIFY(ScreenShows(batch.pictures[0]));
  dialogs->fileAnswers.push_back(QString::fromStdString(set));
  ClickToolbar("loadTrainingSet");
  QTRY_VERIFY(!Plane().Plane().WaitingForWindow());
  QVERIFY(ScreenShows(batch.pictures[1]));
  ClickToolbar("makeTestPoints");
  QVERIFY(ScreenShows(batch.pictures[2]));
  Frame().resize(Frame().size() + QSize(40, 30));
  QTRY_COMPARE(Plane().size(), QSize(width + 40, height + 30));
  QVERIFY(ScreenShows(batch.pictures[3]));
  // The panels' runs leave no entry; a run from the tool bar does.
  QVERIFY(!QFile::exists("data/log.txt"));
  ClickToolbar("runNearestNeighbour");
  QVERIFY(ScreenShows(batch.pictures[4]));
  // Had the panels' runs left entries, this log would hold more than the batch tool's.
  QCOMPARE(LogPaneText(), batch.log);
  QCOMPARE(QString::fromStdString(ReadFileBytes("data/log.txt")),
           QString::fromStdString(ReadFileBytes(folder->File("batch/data/log.txt"))));
  // The plane again, as that run painted it.
  entry->trigger();
  QVERIFY(!Plane().SideBySideShown());
  QVERIFY(ScreenShows(batch.pictures[5]));
  // Shaded, the panels and then the plane.
  const BatchResult shaded = RunBatch(QStringList{"--shade"} + steps, 6);
  // The second batch run wrote over the picture files of the first, which does no harm, since
  // those pictures were read into memory before.
  QCOMPARE(shaded.pictures.size(), 6);
  entry->trigger();
  QTest::keyClick(&Frame(), Qt::Key_M, Qt::ControlModifier);
  QTRY_VERIFY(Plane().Shading());
  QVERIFY(ScreenShows(shaded.pictures[4]));
  entry->trigger();
  QVERIFY(ScreenShows(shaded.pictures[5]));
}

void VorlixWindowTest::RowsTurnedOnGetTheirButtonsPanelsAndSlidersThatRunThemAgain() {
  // The standard rows come first in this table, so the rows the user can turn on are those from
  // index standard to the end. The loops below depend on that order.
  const PlaneClassifierTable& all = AllPlaneClassifiers();
  const size_t standard = StandardClassifiers().size();
  // Off at the start: no button, no panel, no pane.
  for (size_t row = standard; row < all.size(); ++row) {
    auto* button = Frame().ToolBar()->findChild<QAction*>(all[row].actionName);
    QVERIFY2(button != nullptr, all[row].actionName);
    // The button exists from the start and is only hidden, so it is found by name whether or not
    // its row is on.
    QVERIFY(!button->isVisible());
    QVERIFY(!Plane().RowOn(row));
  }
  QVERIFY(!Frame().ParametersDock()->isVisible());
  QCOMPARE(Plane().Panels().Panels().size(), standard);

  const std::string set = folder->File("set.txt");
  WriteFileBytes(set, FortyPointsSet());
  const QString size = QString("%1x%2").arg(Plane().width()).arg(Plane().height());
  const QStringList steps{"load", QString::fromStdString(set), "knn", "picture", "p0.png",
                          "compare", "p1.png"};
  // The same steps with the default value and with knn.k=1. Only the first picture of the default
  // run is needed, because the panels are compared after the slider has moved.
  const BatchResult five = RunBatch(QStringList{"--size", size} + steps, 1);
  const BatchResult one = RunBatch(QStringList{"--param", "knn.k=1", "--size", size} + steps, 2);
  QCOMPARE(one.pictures.size(), 2);
  // If both values painted the same plane, the check after the slider's move would pass without
  // the slider doing anything.
  QVERIFY(!SameRgb(five.pictures[0], one.pictures[0]));
  dialogs->fileAnswers.push_back(QString::fromStdString(set));
  ClickToolbar("loadTrainingSet");
  QTRY_VERIFY(!Plane().Plane().WaitingForWindow());

  const PlaneClassifierRow* knn = FindClassifier(all, "knn");
  QVERIFY(knn != nullptr);
  auto* turnOn = Frame().findChild<QAction*>("turnOn_knn");
  QVERIFY(turnOn != nullptr);
  turnOn->trigger();
  QVERIFY(Frame().ToolBar()->findChild<QAction*>(knn->actionName)->isVisible());
  QVERIFY(Frame().ParametersDock()->isVisible());
  auto* k = Frame().ParametersDock()->findChild<QSlider*>("knn.k");
  QVERIFY(k != nullptr && k->isVisible());
  // The slider's limits and its first value come from the row's entry in the table, so a changed
  // table needs no change here.
  QCOMPARE(k->minimum(), knn->parameters[0].least);
  QCOMPARE(k->maximum(), knn->parameters[0].most);
  QCOMPARE(k->value(), knn->parameters[0].value);
  ClickToolbar(knn->actionName);
  QVERIFY(ScreenShows(five.pictures[0]));
  // A move of the slider runs the classifier again with the new value.
  k->setValue(1);
  QVERIFY(ScreenShows(one.pictures[0]));

  // Every row on, side by side: the batch tool's six panels.
  for (size_t row = standard; row < all.size(); ++row) {
    auto* entry = Frame().findChild<QAction*>(QString("turnOn_") + all[row].batchWord);
    QVERIFY(entry != nullptr);
    // The knn row is already on from above, and triggering its entry again would turn it off.
    if (!entry->isChecked()) entry->trigger();
  }
  QTest::keyClick(&Frame(), Qt::Key_B, Qt::ControlModifier);
  QTRY_VERIFY(Plane().SideBySideShown());
  QCOMPARE(Plane().Panels().Panels().size(), all.size());
  // The slider still stands at 1, so the panels match the run with knn.k=1, not the one with the
  // default.
  QVERIFY(ScreenShows(one.pictures[1]));
  // Turned off again, the row leaves the panels, the tool bar and the pane.
  for (size_t row = standard; row < all.size(); ++row) {
    // All these entries are checked by now, so one trigger turns each of them off.
    Frame().findChild<QAction*>(QString("turnOn_") + all[row].batchWord)->trigger();
  }
  QCOMPARE(Plane().Panels().Panels().size(), standard);
  QVERIFY(!Frame().ToolBar()->findChild<QAction*>(knn->actionName)->isVisible());
  QVERIFY(!Frame().ParametersDock()->isVisible());
}

void VorlixWindowTest::TheCurvePaneShowsTheBatchCurveOfEachRun() {
  // The View menu's key shows the curve in its window beside the plane.
  QTest::keyClick(&Frame(), Qt::Key_K, Qt::ControlModifier);
  QVERIFY(Frame().CurveDock()->isVisible());
  const int width = Plane().width();
  const int height = Plane().height();
  const std::string set = folder->File("set.txt");
  WriteFileBytes(set, FortyPointsSet());
  // The first picture is taken before anything is loaded and so shows the pane without a run. The
  // second boosting run uses a plane 30 lower, to show that the pane changes with a run and not
  // with a resize.
  const BatchResult batch = RunBatch(
      {"--size", QString("%1x%2").arg(width).arg(height), "curve", "p0.png", "load",
       QString::fromStdString(set), "test", "boost", "curve", "p1.png", "picture", "p2.png",
       "resize", QString::number(width), QString::number(height - 30), "boost", "curve", "p3.png"},
      4);
  QCOMPARE(batch.pictures.size(), 4);
  // ScreenShows for the curve's widget, with 100 tries 20 ms apart, so a wrong curve fails after
  // about two seconds. On failure it grabs once more for the message.
  const auto curveShows = [this](const QImage& expected) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      QCoreApplication::processEvents();
      if (SameRgb(Grab(Frame().Curve()), expected)) return true;
      QTest::qWait(20);
    }
    qWarning("curve: %s", qPrintable(FirstDifference(Grab(Frame().Curve()), expected)));
    return false;
  };
  QVERIFY(curveShows(batch.pictures[0]));
  dialogs->fileAnswers.push_back(QString::fromStdString(set));
  ClickToolbar("loadTrainingSet");
  QTRY_VERIFY(!Plane().Plane().WaitingForWindow());
  ClickToolbar("makeTestPoints");
  ClickToolbar("runBoosting");
  QVERIFY(curveShows(batch.pictures[1]));
  QVERIFY(ScreenShows(batch.pictures[2]));
  // The pane keeps the run's curve until the next run, whatever the plane does.
  Frame().resize(Frame().size() - QSize(0, 30));
  QTRY_COMPARE(Plane().size(), QSize(width, height - 30));
  // Still the first run's curve, although the plane has a new size.
  QVERIFY(curveShows(batch.pictures[1]));
  ClickToolbar("runBoosting");
  QVERIFY(curveShows(batch.pictures[3]));
  QCOMPARE(LogPaneText(), batch.log);
}

namespace {

// A training set of 40 points that boosting needs several trees for.
std::string BoostedSetText() {
  // Classes as in FortyPointsSet, but the points are spread over 500 x 200: i = 14 gives 23,127:1.
  // At these distances from each other, the tests that use the set rely on it for runs of more
  // than two iterations.
  std::string text(TRAINING_SET_HEADER);
  for (int i = 0; i < 40; ++i) {
    text += "\r\n" + std::to_string(5 + (i * 37) % 500) + "," +
            std::to_string(5 + (i * 23) % 200) + ":" + std::to_string(1 + (i * 7 + i / 3) % 2);
  }
  return text;
}

// Draws a grid and points with the core's own picture code, for states that are compared without
// the batch tool. The QImage only refers to the buffer of the local picture; converting it to
// RGB888 makes the copy that may outlive this function.
QImage PictureOf(const ClassGrid& grid, const PointStore& points) {
  PlanePicture picture;
  picture.Render(grid, points);
  return QImage(picture.Pixels().data(), picture.Width(), picture.Height(),
                picture.Width() * PICTURE_BYTES_PER_PIXEL, QImage::Format_RGBX8888)
      .convertToFormat(QImage::Format_RGB888);
}

}  // namespace

void VorlixWindowTest::TheCurveAndTheViewsLeaveThePlaneAsTheRunPaintedIt() {
  // Taken before the load, so the checks below also demand that loading this set does not make the
  // window grow.
  const QSize frameSize = Frame().size();
  const QSize planeSize = Plane().size();
  const std::string set = folder->File("set.txt");
  WriteFileBytes(set, BoostedSetText());
  // Boosting runs twice, since the window does the same: once before the views are switched and
  // once after. The second picture shows that the switching left no trace in the next run.
  const BatchResult batch = RunBatch({"--size", QString("%1x%2").arg(planeSize.width())
                                                    .arg(planeSize.height()),
                                      "load", QString::fromStdString(set), "test", "boost",
                                      "picture", "p0.png", "boost", "picture", "p1.png"},
                                     2);
  QCOMPARE(batch.pictures.size(), 2);
  dialogs->fileAnswers.push_back(QString::fromStdString(set));
  ClickToolbar("loadTrainingSet");
  QTRY_VERIFY(!Plane().Plane().WaitingForWindow());
  ClickToolbar("makeTestPoints");
  ClickToolbar("runBoosting");
  QVERIFY(ScreenShows(batch.pictures[0]));
  // A copy and not a reference, so a later change of the grid is seen as a difference.
  const std::vector<uint8_t> cells = Plane().Plane().Grid().Cells();
  // Checks the sizes, the cells and the screen together, because a view could put the right
  // picture back over cells it had altered. A failure marks the test as failed but returns only
  // from this lambda.
  const auto planeAsRunPaintedIt = [&] {
    QCOMPARE(Plane().size(), planeSize);
    QCOMPARE(Frame().size(), frameSize);
    QVERIFY(Plane().Plane().Grid().Cells() == cells);
    QVERIFY(ScreenShows(batch.pictures[0]));
  };
  // The curve opens in a window of its own beside the main window.
  QTest::keyClick(&Frame(), Qt::Key_K, Qt::ControlModifier);
  QVERIFY(Frame().CurveDock()->isVisible());
  QVERIFY(Frame().CurveDock()->isFloating());
  QVERIFY(!Frame().CurveDock()->frameGeometry().intersects(Frame().frameGeometry()));
  planeAsRunPaintedIt();
  // Shading and side by side, on and off again.
  QTest::keyClick(&Frame(), Qt::Key_M, Qt::ControlModifier);
  QVERIFY(Plane().Shading());
  QTest::keyClick(&Frame(), Qt::Key_M, Qt::ControlModifier);
  QVERIFY(!Plane().Shading());
  planeAsRunPaintedIt();
  QTest::keyClick(&Frame(), Qt::Key_B, Qt::ControlModifier);
  QVERIFY(Plane().SideBySideShown());
  QTest::keyClick(&Frame(), Qt::Key_B, Qt::ControlModifier);
  QVERIFY(!Plane().SideBySideShown());
  planeAsRunPaintedIt();
  // The curve has a window of its own that may have become the active one, and the shortcut has to
  // reach the main window.
  Frame().activateWindow();
  QTest::keyClick(&Frame(), Qt::Key_K, Qt::ControlModifier);
  QVERIFY(!Frame().CurveDock()->isVisible());
  planeAsRunPaintedIt();
  // The next run neither grows the window nor finds the plane smaller.
  QTest::keyClick(&Frame(), Qt::Key_K, Qt::ControlModifier);
  // The run starts with the curve open, the state in which a docked pane would have taken room
  // from the plane.
  ClickToolbar("runBoosting");
  QCOMPARE(Frame().size(), frameSize);
  QVERIFY(ScreenShows(batch.pictures[1]));
}

void VorlixWindowTest::DraggingAlongTheCurveShowsEachIterationsVote() {
  const std::string set = folder->File("set.txt");
  WriteFileBytes(set, BoostedSetText());
  dialogs->fileAnswers.push_back(QString::fromStdString(set));
  ClickToolbar("loadTrainingSet");
  QTRY_VERIFY(!Plane().Plane().WaitingForWindow());
  ClickToolbar("makeTestPoints");
  QTest::keyClick(&Frame(), Qt::Key_K, Qt::ControlModifier);
  window::CurvePane* curve = Frame().Curve();
  // Before a run there is nothing to drag along.
  QTest::mousePress(curve, Qt::LeftButton, {}, QPoint(CurvePicture::XOf(0, 10), 100));
  QVERIFY(!Plane().Scrubbing());
  QTest::mouseRelease(curve, Qt::LeftButton, {}, QPoint(CurvePicture::XOf(0, 10), 100));
  ClickToolbar("runBoosting");
  // The plane after the whole run, drawn from the grid itself; the end of the drag has to bring
  // exactly this back.
  const QImage final = PictureOf(Plane().Plane().Grid(), Plane().Plane().Points());
  QVERIFY(ScreenShows(final));
  // The curve has one point for each iteration, so iterations go from 0 to count - 1, and XOf
  // needs the count to find the place of one.
  const int count = static_cast<int>(Plane().Plane().Curve()->Points().size());
  // With three or more iterations, the drag below moves off the first one and ends on a later one.
  QVERIFY(count > 2);
  ClassGrid vote;
  // Checks the three parts that have to agree: the plane is scrubbing, the pane marks this
  // iteration, and the screen shows the vote that the core works out for it.
  const auto showsVoteAfter = [&](int iteration) {
    QVERIFY(Plane().Scrubbing());
    QCOMPARE(curve->Scrubbed(), iteration);
    QVERIFY(Plane().Plane().VoteAfter(iteration, vote));
    QVERIFY(ScreenShows(PictureOf(vote, Plane().Plane().Points())));
  };
  QTest::mousePress(curve, Qt::LeftButton, {}, QPoint(CurvePicture::XOf(0, count), 100));
  showsVoteAfter(0);
  // If the first vote looked like the final one, the test could not tell a working drag from one
  // that does nothing.
  QVERIFY(!SameRgb(GrabPlane(), final));
  // A drag with the button held moves along the iterations.
  for (const int iteration : {1, count / 2, count - 1}) {
    const QPoint at(CurvePicture::XOf(iteration, count), 120);
    // A move has no button of its own, so the button argument is NoButton; that the left one is
    // held is told by the set of buttons after it.
    QMouseEvent move(QEvent::MouseMove, at, curve->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(curve, &move);
    showsVoteAfter(iteration);
  }
  QTest::mouseRelease(curve, Qt::LeftButton, {}, QPoint(CurvePicture::XOf(count - 1, count), 120));
  QVERIFY(!Plane().Scrubbing());
  // The value -1 stands for no iteration, as 0 is the first one.
  QCOMPARE(curve->Scrubbed(), -1);
  QVERIFY(ScreenShows(final));
}

void VorlixWindowTest::ShadingShowsTheBatchShadedPictureAfterEveryStep() {
  const int width = Plane().width();
  const int height = Plane().height();
  const std::string set = folder->File("set.txt");
  WriteFileBytes(set, std::string(TRAINING_SET_HEADER) +
                          "\r\n20,30:1\r\n60,40:1\r\n300,200:2\r\n400,150:2\r\n500,60:1"
                          "\r\n100,190:2\r\n250,20:1\r\n530,220:2\r\n160,120:1");
  // The clicks and the load come in the order used below, one click before the load and one after,
  // so both sides reach the same points whatever a load does to those already there.
  const BatchResult batch = RunBatch(
      {"--size", QString("%1x%2").arg(width).arg(height), "--shade", "add", "2", "200", "100",
       "load", QString::fromStdString(set), "add", "1", "350", "100", "nn", "picture", "p0.png",
       "tree", "picture", "p1.png", "test", "boost", "picture", "p2.png", "add", "2", "90", "90",
       "picture", "p3.png", "resize", QString::number(width + 40), QString::number(height + 30),
       "picture", "p4.png"},
      5);
  QCOMPARE(batch.pictures.size(), 5);
  QTest::keyClick(&Frame(), Qt::Key_M, Qt::ControlModifier);
  // Turned on before the first point, as --shade holds for the batch tool's whole run.
  QTRY_VERIFY(Plane().Shading());
  QTest::mouseClick(&Plane(), Qt::RightButton, {}, QPoint(200, 100));
  dialogs->fileAnswers.push_back(QString::fromStdString(set));
  ClickToolbar("loadTrainingSet");
  QTRY_VERIFY(!Plane().Plane().WaitingForWindow());
  QTest::mouseClick(&Plane(), Qt::LeftButton, {}, QPoint(350, 100));
  ClickToolbar("runNearestNeighbour");
  QVERIFY(ScreenShows(batch.pictures[0]));
  ClickToolbar("runTree");
  QVERIFY(ScreenShows(batch.pictures[1]));
  ClickToolbar("makeTestPoints");
  ClickToolbar("runBoosting");
  QVERIFY(ScreenShows(batch.pictures[2]));
  // A click keeps the run's cells and their shades.
  QTest::mouseClick(&Plane(), Qt::RightButton, {}, QPoint(90, 90));
  QVERIFY(ScreenShows(batch.pictures[3]));
  Frame().resize(Frame().size() + QSize(40, 30));
  QTRY_COMPARE(Plane().size(), QSize(width + 40, height + 30));
  QVERIFY(ScreenShows(batch.pictures[4]));
  QCOMPARE(LogPaneText(), batch.log);
}

void VorlixWindowTest::EscStopsBoostingAndThePlaneKeepsItsLastCompleteRun() {
  dialogs->fileAnswers.push_back(VORLIX_SAMPLES_DIR "/half_moons.vxt");
  ClickToolbar("loadTrainingSet");
  QTRY_VERIFY(!Plane().Plane().WaitingForWindow());
  ClickToolbar("runNearestNeighbour");
  // Kept as the plane that must still be there after the stopped run.
  const QImage nearest = Plane().PictureImage().convertToFormat(QImage::Format_RGB888);
  QVERIFY(ScreenShows(nearest));
  // The log file as it was before boosting, read by its full path; the stopped run must not add a
  // byte to it.
  const std::string runLog = ReadFileBytes(folder->File("window/data/log.txt"));
  auto* stop = Frame().findChild<QWidget*>("stopRun");
  QVERIFY(stop != nullptr);
  QVERIFY(!stop->isVisible());
  // After the run's third tree, with the Stop button shown, the user
  // presses Esc.
  bool pressed = false;
  int lastCheck = 0;
  // The callback is called from inside the run with the number of the check, so Esc arrives while
  // boosting is busy, as it would from a user. It refers to local variables and is therefore taken
  // away as soon as the run returns.
  Frame().Surface().OnStopCheck([&](int check) {
    lastCheck = check;
    // If the Stop button is not shown at the third check, Esc is never pressed, and the check of
    // pressed after the run fails.
    if (check != 3 || !stop->isVisible()) return;
    pressed = true;
    QTest::keyClick(&Frame(), Qt::Key_Escape);
  });
  ClickToolbar("runBoosting");
  Frame().Surface().OnStopCheck(nullptr);
  QVERIFY(pressed);
  // The run ended at that check.
  QCOMPARE(lastCheck, 3);
  QVERIFY(!stop->isVisible());
  // New entries go to the top of the log pane, so the latest message is at the start of the text.
  QVERIFY(LogPaneText().startsWith("run stopped before it finished"));
  QVERIFY(!LogPaneText().contains("Vorlix algorithm"));
  QVERIFY(ScreenShows(nearest));
  QCOMPARE(ReadFileBytes(folder->File("window/data/log.txt")), runLog);
  // No report of the stopped run, and the next run is a whole one.
  QCOMPARE(QDir(QString::fromStdString(folder->File("window/data")))
               .entryList({"logVorlix_*"}, QDir::Files)
               .size(),
           0);
  ClickToolbar("runBoosting");
  // The part before "run stopped" is what was added later, as new entries stand above old ones. An
  // entry of boosting there can only come from the run just made.
  QVERIFY(LogPaneText().section("run stopped", 0, 0).contains("Vorlix algorithm"));
}

void VorlixWindowTest::ButtonsAndThePlaneSayWhatTheyDo() {
  const struct {
    const char* name;
    const char* tip;
  } buttons[] = {{"loadTrainingSet", "Load a training set"}, {"runBoosting", "Run boosting"},
                 {"runNearestNeighbour", "Run one nearest neighbour"}, {"clear", "Clear the plane"}};
  for (const auto& button : buttons) {
    auto* action = Frame().ToolBar()->findChild<QAction*>(button.name);
    QVERIFY(action != nullptr);
    QCOMPARE(action->toolTip(), QString(button.tip));
    QWidget* face = Frame().ToolBar()->widgetForAction(action);
    // Moving the pointer onto the button is what makes Qt show the action's status tip in the
    // status bar.
    QTest::mouseMove(face, face->rect().center());
    QTRY_COMPARE(Frame().statusBar()->currentMessage(), action->statusTip());
    // Without this, an action with no tip would pass, since an empty tip equals an empty status
    // bar.
    QVERIFY(!action->statusTip().isEmpty());
  }
  QTest::mouseMove(&Plane(), QPoint(40, 40));
  QTRY_VERIFY(Frame().statusBar()->currentMessage().contains("class 1 (green)"));
  QVERIFY(Frame().statusBar()->currentMessage().contains("class 2 (blue)"));
}

void VorlixWindowTest::CtrlZTakesBackTheLastPointsPlaced() {
  // The batch steps build the expected states directly: the first point alone is what one undo
  // should leave, and the cleared plane is what two should leave.
  const BatchResult batch = RunBatch({"--size", QString("%1x%2").arg(Plane().width()).arg(Plane().height()),
                                      "add", "1", "30", "40", "picture", "p0.png", "clear",
                                      "picture", "p1.png"},
                                     2);
  QCOMPARE(batch.pictures.size(), 2);
  QTest::mouseClick(&Plane(), Qt::LeftButton, {}, QPoint(30, 40));
  QTest::mouseClick(&Plane(), Qt::RightButton, {}, QPoint(90, 70));
  QTest::keyClick(&Frame(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(Plane().Plane().Points().trainingCount, 1);
  QVERIFY(ScreenShows(batch.pictures[0]));
  QTest::keyClick(&Frame(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(Plane().Plane().Points().trainingCount, 0);
  QVERIFY(ScreenShows(batch.pictures[1]));
  // Nothing left to take back; a test split is not taken back either.
  QTest::keyClick(&Frame(), Qt::Key_Z, Qt::ControlModifier);
  // Eight points 9 pixels apart, from x = 20 to x = 83, enough for the split into training and
  // test points below.
  for (int i = 0; i < 8; ++i) QTest::mouseClick(&Plane(), Qt::LeftButton, {}, QPoint(20 + 9 * i, 30));
  ClickToolbar("makeTestPoints");
  // Read after the split, because making test points may change the number of training points.
  const int training = Plane().Plane().Points().trainingCount;
  QTest::keyClick(&Frame(), Qt::Key_Z, Qt::ControlModifier);
  QCOMPARE(Plane().Plane().Points().trainingCount, training);
}

void VorlixWindowTest::AtScale2EveryDevicePixelOfACellPlacesThePointInIt() {
  // At other scales the halved positions below would not be device pixels.
  if (Plane().devicePixelRatioF() != 2.0) QSKIP("needs QT_SCALE_FACTOR=2 (vorlix.window.scaled)");
  const QPoint cells[] = {{10, 10}, {57, 33}, {200, 101}};
  for (const QPoint& cell : cells) {
    for (int dy = 0; dy < 2; ++dy) {
      for (int dx = 0; dx < 2; ++dx) {
        // The device pixel's top left corner, as the screen reports a
        // pointer on it.
        const QPointF at((2 * cell.x() + dx) / 2.0, (2 * cell.y() + dy) / 2.0);
        // The count before the click is also the index where the new point goes, which is used to
        // look it up below.
        const int before = Plane().Plane().Points().trainingCount;
        // Made by hand, because QTest's clicks take whole positions only. The second device pixel
        // of cell 57 lies at (2 * 57 + 1) / 2 = 57.5, and the point still has to go into cell 57.
        QMouseEvent press(QEvent::MouseButtonPress, at, Plane().mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, Plane().mapToGlobal(at),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&Plane(), &press);
        QApplication::sendEvent(&Plane(), &release);
        QCOMPARE(Plane().Plane().Points().trainingCount, before + 1);
        const PlanePoint& placed = Plane().Plane().Points().trainingPoints[before];
        QCOMPARE(QPoint(placed.x, placed.y), cell);
      }
    }
  }
  QCOMPARE(Plane().Plane().Grid().Width(), Plane().width());
}

void VorlixWindowTest::AtScale2FarPointsGrowTheWindowNoFurtherThanTheScreen() {
  if (Plane().devicePixelRatioF() != 2.0) QSKIP("needs QT_SCALE_FACTOR=2 (vorlix.window.scaled)");
  const std::string set = folder->File("far.txt");
  // With the margin of 20 the plane asks for 6020 cells across, far more than the screen holds.
  WriteFileBytes(set, std::string(TRAINING_SET_HEADER) + "\r\n6000,300:1\r\n30,30:2");
  dialogs->fileAnswers.push_back(QString::fromStdString(set));
  ClickToolbar("loadTrainingSet");
  QTRY_VERIFY(!Plane().Plane().WaitingForWindow());
  const QRect screen = Frame().screen()->availableGeometry();
  QVERIFY2(screen.contains(Frame().frameGeometry()),
           qPrintable(QString("frame %1x%2 on a screen of %3x%4")
                          .arg(Frame().frameGeometry().width())
                          .arg(Frame().frameGeometry().height())
                          .arg(screen.width())
                          .arg(screen.height())));
  const QRect statusBar(Frame().statusBar()->mapToGlobal(QPoint(0, 0)), Frame().statusBar()->size());
  // The frame alone could fit while its contents were pushed out below, so the status bar, at the
  // bottom, is checked as well.
  QVERIFY(screen.contains(statusBar));
  // The plane got all it asked for, and its pane scrolls to the far point.
  QCOMPARE(Plane().Plane().Grid().Width(), 6020);
  // The widget sits in the scroll area's viewport, so the scroll area is its parent's parent. A
  // changed nesting makes the cast fail here.
  auto* pane = qobject_cast<QScrollArea*>(Plane().parentWidget()->parentWidget());
  QVERIFY(pane != nullptr);
  QScrollBar* across = pane->horizontalScrollBar();
  QVERIFY(across->isVisible());
  QTest::mouseClick(across, Qt::LeftButton, {}, QPoint(across->width() - 4, across->height() / 2));
  across->setValue(across->maximum());
  pane->verticalScrollBar()->setValue(pane->verticalScrollBar()->maximum());
  // The far point counts as reachable when its place on the plane lies within the visible part of
  // the pane.
  QTRY_VERIFY(pane->viewport()->rect().contains(Plane().mapTo(pane->viewport(), QPoint(6000, 300))));
  // The run that follows classifies the whole plane.
  ClickToolbar("runNearestNeighbour");
  QTRY_VERIFY(LogPaneText().contains("1-nearest neighbour algorithm --> finished"));
  QCOMPARE(Plane().Plane().Grid().Width(), 6020);
}

void VorlixWindowTest::AtAFractionalScaleEveryCellIsTheSameSize() {
  const qreal scale = Plane().devicePixelRatioF();
  // A whole scale equals its own floor; the test then has nothing to show.
  if (scale == std::floor(scale)) QSKIP("needs a fractional QT_SCALE_FACTOR (vorlix.window.fractional)");
  // One device pixel a cell: the plane has as many cells as device pixels,
  // and the screen shows the batch tool's picture of that plane exactly.
  const QSize cells(Plane().Plane().Grid().Width(), Plane().Plane().Grid().Height());
  // The small amount added keeps a product such as 599.9999999 from being rounded down to 599 when
  // 600 is meant.
  QCOMPARE(cells.width(), static_cast<int>(std::floor(Plane().width() * scale + 1e-6)));
  QTest::mouseClick(&Plane(), Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseClick(&Plane(), Qt::RightButton, {}, QPoint(130, 70));
  ClickToolbar("runNearestNeighbour");
  QStringList steps{"--size", QString("%1x%2").arg(cells.width()).arg(cells.height())};
  // At this scale a click at (20, 20) does not land in cell (20, 20), so the points are read back
  // in cells and handed to the batch tool as the window placed them.
  for (int i = 0; i < Plane().Plane().Points().trainingCount; ++i) {
    const PlanePoint& p = Plane().Plane().Points().trainingPoints[i];
    steps << "add" << QString::number(p.type) << QString::number(p.x) << QString::number(p.y);
  }
  steps << "nn" << "picture" << "p0.png";
  const BatchResult batch = RunBatch(steps, 1);
  QCOMPARE(batch.pictures.size(), 1);
  QImage shown;
  // Polls as ScreenShows does, but with its own grab, because the grab has to be cut to the cells:
  // a widget 401 wide at 1.5 covers 601.5 device pixels and holds 601 cells, so the grab can be
  // larger than the picture.
  for (int attempt = 0; attempt < 100; ++attempt) {
    QCoreApplication::processEvents();
    const QPoint at = Plane().mapTo(&Frame(), QPoint(0, 0));
    shown = Frame()
                .screen()
                ->grabWindow(Frame().winId(), at.x(), at.y(), Plane().width(), Plane().height())
                .toImage()
                .convertToFormat(QImage::Format_RGB888)
                .copy(0, 0, cells.width(), cells.height());
    if (SameRgb(shown, batch.pictures[0])) break;
    QTest::qWait(20);
  }
  QVERIFY2(SameRgb(shown, batch.pictures[0]), qPrintable(FirstDifference(shown, batch.pictures[0])));
}

void VorlixWindowTest::ARunLogThatCannotBeWrittenIsToldOnceInTheStatusBar() {
  // The window works in a folder whose data/ is there: its log is a device
  // that refuses every write.
  if (!MakeOwnDevice(OwnDevice::Full, "data/log.txt")) QSKIP("no device of the test's own here");
  dialogs->fileAnswers.push_back(VORLIX_SAMPLES_DIR "/half_moons.vxt");
  ClickToolbar("loadTrainingSet");
  ClickToolbar("runNearestNeighbour");
  // The reason at the end is the system's text for a full disk, which the device gives for every
  // write.
  QCOMPARE(Frame().statusBar()->currentMessage(),
           QString("cannot write data/log.txt: No space left on device"));
  QVERIFY(dialogs->boxes.isEmpty());
  // Told once: the next run that meets it says nothing more.
  Frame().statusBar()->clearMessage();
  // The message was cleared just before, so anything in the status bar now would be a second
  // report.
  ClickToolbar("runTree");
  QCOMPARE(Frame().statusBar()->currentMessage(), QString());
  // The run itself is finished and shown in the pane, although its entry could not be written to
  // the file.
  QVERIFY(LogPaneText().contains("Real classification tree algorithm --> finished"));
}

void VorlixWindowTest::WithoutOpenGLOrWithABadOptionTheProgramSaysSoAndEnds() {
  // The program itself, in a folder and a home of its own.
  const TempFolder run;
  // Each command enters the folder first and then goes through env, so the settings below hold for
  // that one process and the test's own environment stays as it is.
  const std::string in = "cd " + ShellQuoted(run.Path()) + " && env ";
  const std::string home =
      "HOME=" + ShellQuoted(run.Path()) + " XDG_CONFIG_HOME=" + ShellQuoted(run.Path()) + " ";
  // Qt's offscreen platform, on the test's display (where it can make an
  // OpenGL context) and on none.
  for (const std::string unset : {"", "-u DISPLAY -u WAYLAND_DISPLAY "}) {
    const ShellRun offscreen = RunShell(
        in + unset + home + "QT_QPA_PLATFORM=offscreen " + ShellQuoted(VORLIX_PATH), run.Path());
    // Status 1 stands for a plane that cannot be drawn; the wrong option below ends with 2.
    QCOMPARE(offscreen.status, 1);
    QVERIFY2(offscreen.err.find("vorlix: cannot draw the plane: Qt's platform \"offscreen\" "
                                "shows no OpenGL window\n") != std::string::npos,
             offscreen.err.c_str());
  }
  // Without a display, an option neither Qt's nor the program's gets the usage.
  const ShellRun bogus = RunShell(in + "-u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + home +
                                      ShellQuoted(VORLIX_PATH) + " --bogus",
                                  run.Path());
  // Reaching the usage text without a display shows that options are checked before the program
  // needs a window system.
  QCOMPARE(bogus.status, 2);
  // The whole error output is compared, so a further message from Qt would fail the test too.
  QCOMPARE(bogus.err, std::string("vorlix: unknown option --bogus; usage: vorlix [DIR | --user-folder] "
                                  "[TRAINING-SET-FILE]\n"));
}

int main(int argc, char** argv) {
  // Checked before QApplication is made, because Qt ends the whole process when it finds no
  // display to connect to.
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    std::puts("SKIP: the window tests need a display with OpenGL (run them under xvfb-run)");
    // The exit status 77 is the common sign to a test runner that a test was skipped, neither
    // passed nor failed.
    return 77;
  }
  // Settings go to a folder of the tests' own, not the user's.
  QStandardPaths::setTestModeEnabled(true);
  QApplication application(argc, argv);
  // And of this run's own: the scaled runs go on at the same time on displays
  // of their own, and one's recent files would show up in another's list.
  QTemporaryDir settingsFolder;
  if (!settingsFolder.isValid()) {
    std::puts("FAIL: no folder for the settings");
    return 1;
  }
  // Set before the program is made, as the path holds only for QSettings objects created after
  // this call. The folder lives until main returns, so it outlasts every test.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
  VorlixWindowTest test;
  // The result is not zero when a test failed, and it becomes the exit status of the process.
  const int status = QTest::qExec(&test, argc, argv);
#ifdef __SANITIZE_ADDRESS__
  // Look for leaks now, while the OpenGL driver is still loaded: at exit it
  // unloads its modules and leaves allocations that no stack can name.
  __lsan_do_leak_check();
#endif
  return status;
}

#include "vorlix_window_test.moc"
