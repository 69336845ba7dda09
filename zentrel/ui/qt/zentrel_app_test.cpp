// SPDX-License-Identifier: BSD-3-Clause
// The shell from start to end: which window shows, and the process's
// exit status for each way the program ends.
#include "zentrel/ui/qt/zentrel_app.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "shared/test_support/hang_guard.h"
#include "shared/test_support/input_kinds.h"
#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"
#include "zentrel/ui/qt/about_box.h"
#include "zentrel/ui/qt/data_dialog_template.h"
#include "zentrel/ui/qt/data_dialog_window.h"
#include "zentrel/ui/qt/main_frame.h"
#include "zentrel/ui/qt/records_model.h"
#include "zentrel/ui/qt/window_test_support.h"
#include "zentrel/ui/qt/zentrel_view.h"

namespace {

// Two questions with two answers each, CRLF line ends. Each question line has a space after its
// tag ("Q1 INCOME"); the format error test below leaves that space out.
const char kCodebook[] = "Q1 INCOME\r\n1. Low\r\n2. High\r\nQ2 SEX\r\n1. Male\r\n2. Female\r\n";

// Runs the program in a folder; `onDialog` acts on the Data dialog once it
// is on screen. Keeps every window that was shown.
class ShellTest : public ::testing::Test {
 protected:
  // The skip macro returns from SetUp, so without a display no folder is made or entered and the
  // test body does not run. The program opens "data/data.txt" by relative path, so the working
  // folder has to be in place before Run.
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    dir = MakeTempDir("window_shell");
    working = std::make_unique<WorkingFolder>(dir);
  }

  // RunZentrel returns only when the program has ended, so the test acts from a timer that fires
  // inside the program's own event loop. `onDialog` is called at most once per run and has to end
  // the dialog; an empty one suits only runs in which no Data dialog is expected.
  int Run(const std::function<void(CDataDlgWindow&)>& onDialog) {
    QTimer watcher;
    bool acted = false;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible()) continue;
        // Added at every tick, so a window that stays up for 100 ms is listed about five times.
        // Tests can ask whether a name is in the list, not how often.
        shown.push_back(widget->metaObject()->className());
        auto* dialog = qobject_cast<CDataDlgWindow*>(widget);
        if (dialog != nullptr && !acted) {
          // Set before the call: `onDialog` may handle events itself, and a tick arriving then
          // would otherwise act on the dialog a second time.
          acted = true;
          onDialog(*dialog);
        }
      }
    });
    watcher.start(20);
    FrozenClock clock(LocalTime{2024, 1, 2, 3, 4, 5, 678});
    // A program that does not end (a window left open, a read that waits)
    // fails the test, saying so, instead of holding up the suite.
    const HangGuard bound(std::string("the program's run in ") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                          std::chrono::seconds(120));
    // The application object lives inside this call, so each Run builds a new document, frame and
    // view. The dialog is gone when it returns; callers copy out what they need in `onDialog`.
    return RunZentrel(clock);
  }

  std::string dir;
  std::unique_ptr<WorkingFolder> working;
  // Grows over all runs of one test; a test that calls Run more than once clears it in between.
  std::vector<std::string> shown;
};

// Without a display Qt cannot start: an option that is neither Qt's nor the
// program's is refused before, with the usage, and Qt's own options are
// passed over.
TEST(ShellCommandLineTest, AnUnknownOptionWithoutADisplayGetsTheUsageAndStatus2) {
  const TempFolder run;
  for (const std::string arguments : {" --bogus", " -platform xcb --bogus", " -style=fusion -x"}) {
    // HOME and the current folder are both the empty temporary folder, so a file written to either
    // shows up in the last check.
    const ShellRun refused =
        RunShell("cd " + ShellQuoted(run.Path()) +
                     " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME=" +
                     ShellQuoted(run.Path()) + " " + ShellQuoted(ZENTREL_PATH) + arguments,
                 run.Path());
    EXPECT_EQ(refused.status, 2) << arguments << ": " << refused.err;
    // The refused option is the last word of each case: " -platform xcb --bogus" gives "--bogus",
    // " -style=fusion -x" gives "-x".
    const std::string option = arguments.substr(arguments.rfind(' ') + 1);
    // The whole error output is compared, so a message from Qt about the missing display would
    // fail here too.
    EXPECT_EQ(refused.err,
              "zentrel: unknown option " + option + "; usage: zentrel [DIR | --user-folder]\n")
        << arguments;
  }
  EXPECT_TRUE(std::filesystem::is_empty(run.Path()));
}

TEST_F(ShellTest, MissingDataFileEndsWithZeroAndShowsNoWindow) {
  // The codebook is in order, which leaves the absent data file as the only reason to end early:
  // OnLoadData returns 0 before it reaches RunModal.
  WriteFileBytes(dir + "/data/info.txt", kCodebook);
  EXPECT_EQ(Run([](CDataDlgWindow&) {}), 0);
  EXPECT_TRUE(shown.empty());
}

TEST_F(ShellTest, NoFileInPlaceOfTheSurveysFilesIsWaitedFor) {
  std::filesystem::create_directories(dir + "/data");
  for (const InputKind& kind : InputKinds()) {
    if (kind.isFile) continue;
    // In place of the data file: no window, status 0.
    shown.clear();
    // From the second turn on, the previous kind still stands here and must go before a plain
    // codebook is written. remove_all also takes folders and accepts a path that does not exist.
    std::filesystem::remove_all(dir + "/data/info.txt");
    WriteFileBytes(dir + "/data/info.txt", kCodebook);
    ASSERT_TRUE(MakeInput(kind.name, dir + "/data/data.txt", "")) << kind.name;
    EXPECT_EQ(Run([](CDataDlgWindow&) {}), 0) << kind.name;
    EXPECT_TRUE(shown.empty()) << kind.name;
    // In place of the codebook: the dialog opens with no questions.
    shown.clear();
    std::filesystem::remove_all(dir + "/data/data.txt");
    WriteFileBytes(dir + "/data/data.txt", "1 1\r\n");
    ASSERT_TRUE(MakeInput(kind.name, dir + "/data/info.txt", "")) << kind.name;
    EXPECT_EQ(Run([](CDataDlgWindow& d) { d.reject(); }), 0) << kind.name;
    EXPECT_FALSE(shown.empty()) << kind.name;
  }
}

TEST_F(ShellTest, CodebookFormatErrorShowsItsBoxAndEndsWith255) {
  WriteFileBytes(dir + "/data/data.txt", "1 1\r\n");
  WriteFileBytes(dir + "/data/info.txt", "Q1 INCOME\r\n1. Low\r\nQ2\r\n1. a\r\n");
  // Must exist before Run: the error box waits for an answer, and nothing else here would close
  // it.
  MessageBoxCloser boxes;
  EXPECT_EQ(Run([](CDataDlgWindow&) {}), 255);
  EXPECT_EQ(boxes.boxes,
            std::vector<std::string>{"error: error info file format (no space found in question)"});
  // The list need not be empty, since the message box is a top-level window as well and a tick may
  // have seen it.
  for (const std::string& name : shown) EXPECT_NE(name, "CDataDlgWindow");
}

TEST_F(ShellTest, ExitEscAndTheCloseBoxEachEndWithZero) {
  WriteFileBytes(dir + "/data/data.txt", "1 1\r\n2 2\r\n");
  WriteFileBytes(dir + "/data/info.txt", kCodebook);
  const std::function<void(CDataDlgWindow&)> endings[] = {
      [](CDataDlgWindow& d) { QTest::mouseClick(d.Control(IDC_EXIT), Qt::LeftButton); },
      [](CDataDlgWindow& d) { QTest::keyClick(&d, Qt::Key_Escape); },
      [](CDataDlgWindow& d) { QTest::keyClick(&d, Qt::Key_Return); },
      [](CDataDlgWindow& d) { d.close(); },
  };
  for (const auto& ending : endings) {
    shown.clear();
    EXPECT_EQ(Run(ending), 0);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "CDataDlgWindow"), shown.end());
    // The frame never shows.
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "CMainFrame"), shown.end());
  }
}

TEST_F(ShellTest, EmptyDataFileOpensTheDialogWithNoRecords) {
  WriteFileBytes(dir + "/data/data.txt", "");
  WriteFileBytes(dir + "/data/info.txt", kCodebook);
  // Starts at -1 so that the 0 expected below proves the callback ran and read the model.
  int rows = -1;
  int columns = -1;
  EXPECT_EQ(Run([&](CDataDlgWindow& d) {
              rows = d.RecordsModel()->rowCount();
              columns = d.RecordsModel()->columnCount();
              d.reject();
            }),
            0);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(columns, 14);
}

TEST_F(ShellTest, NumbersStayInTheCLocaleAfterStart) {
  // German writes the decimal point as a comma, so the "." found after the run can only come from
  // RunZentrel setting LC_NUMERIC back.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed";
  }
  // No data file is written, so the run ends by itself; the locale is set before the application
  // is even built.
  EXPECT_EQ(Run([](CDataDlgWindow&) {}), 0);
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
}

TEST_F(ShellTest, ProgramFileMissingDataEndsAtOnceWithZero) {
  // The toolkit's own allocations kept until exit are not the program's.
  const std::string command = "cd " + ShellQuoted(dir) +
                              " && LSAN_OPTIONS=\"${LSAN_OPTIONS:-suppressions=" +
                              LSAN_SUPPRESSIONS + "}\" " + ShellQuoted(ZENTREL_PATH);
  // Runs the built program as a separate process, since its error output is checked as well as its
  // status.
  const ShellRun run = RunShell(command, dir);
  ASSERT_NE(run.status, -1);
  EXPECT_EQ(run.status, 0);
  // The status stays 0, and the terminal is told why nothing opened.
  EXPECT_NE(run.err.find("zentrel: cannot read data/data.txt: No such file or directory\n"),
            std::string::npos)
      << run.err;
}

TEST(ShellFrameTest, HoldsTheToolbarMenuAndStatusBarHidden) {
  SKIP_WITHOUT_DISPLAY();
  FrozenClock clock(LocalTime{});
  // InitInstance is not called, so no settings are read and the recent list stays empty, which is
  // why its menu is expected to be disabled.
  CZentrelApp app(clock);
  CMainFrame frame(app, new CZentrelView(clock));
  EXPECT_FALSE(frame.isVisible());
  QStringList menus;
  for (QAction* menu : frame.menuBar()->actions()) menus.push_back(menu->text());
  EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&View", "&Help"}));
  QToolBar* toolBar = frame.findChild<QToolBar*>();
  ASSERT_NE(toolBar, nullptr);
  QStringList buttons;
  for (QAction* action : toolBar->actions()) {
    // Separators become "|", so the grouping of the buttons is checked together with their order.
    buttons.push_back(action->isSeparator() ? QStringLiteral("|") : action->toolTip());
  }
  EXPECT_EQ(buttons, (QStringList{"New", "Open", "Save", "|", "Cut", "Copy", "Paste", "|", "Print",
                                  "|", "About", "|", "Load Data"}));
  EXPECT_EQ(toolBar->iconSize(), QSize(16, 15));
  EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Ready"));
  EXPECT_FALSE(frame.RecentFileMenu()->isEnabled());
}

TEST(ShellFrameTest, AboutBoxNamesTheVersion) {
  SKIP_WITHOUT_DISPLAY();
  CAboutBox about;
  EXPECT_EQ(about.windowTitle(), QStringLiteral("About Zentrel"));
  bool named = false;
  for (const QLabel* label : about.findChildren<QLabel*>()) {
    named = named || label->text() == QStringLiteral("Zentrel Version 2.0");
  }
  EXPECT_TRUE(named);
  // The icon is the one the menu entry shows.
  bool iconShown = false;
  const QImage installed(QStringLiteral(PACKAGING_ICONS_DIR "/zentrel-32.png"));
  ASSERT_FALSE(installed.isNull());
  for (const QLabel* label : about.findChildren<QLabel*>()) {
    const QPixmap shown = label->pixmap();
    // Labels that hold only text have a null pixmap and are passed over. The pixmap is brought to
    // the file's pixel format first, because images in different formats can compare unequal with
    // the same picture.
    iconShown = iconShown || (!shown.isNull() &&
                              shown.toImage().convertToFormat(installed.format()) == installed);
  }
  EXPECT_TRUE(iconShown);
  // The std::string makes this compare characters, not pointers. The key is part of where the
  // recent files are stored, so changing it would lose the lists users already have.
  EXPECT_EQ(SETTINGS_KEY, std::string("Local AppWizard-Generated Applications"));
  EXPECT_EQ(RECENT_FILE_COUNT, 4);
}

}  // namespace
