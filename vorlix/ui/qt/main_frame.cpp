// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/qt/main_frame.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <algorithm>
#include <vector>

#include "shared/c_format.h"
#include "shared/file_problems.h"
#include "vorlix/ui/qt/about_box.h"
#include "vorlix/ui/qt/curve_pane.h"
#include "vorlix/ui/qt/getting_started.h"
#include "vorlix/ui/qt/lock_keys.h"
#include "vorlix/ui/qt/log_view.h"
#include "vorlix/ui/qt/toolbar_images.h"
#include "vorlix/ui/qt/vorlix_doc.h"
#include "vorlix/ui/qt/vorlix_view.h"
#include "vorlix/ui/qt/window_dialogs.h"

namespace window {

namespace {

// The lock-key lights are looked at this often, as the framework did when idle.
constexpr int LOCK_POLL_MS = 250;

// Builds the main window and joins its parts. Commands from the tool bar and the menus reach the
// plane mostly through RouteToPlane or RunClassifierOnPlane, which act while the plane is the
// active view and then show file problems in the status bar. In the other direction, the plane's
// repaint signal refreshes the curve and the table labels, and dragging along the curve moves the
// plane to an iteration. The log pane and the plane share one surface, which is attached once both
// exist and must outlast them.
QLabel* NewIndicator(const QString& widest, QWidget* parent) {
  auto* indicator = new QLabel(parent);
  indicator->setAlignment(Qt::AlignCenter);
  // The width fits the lit text and 8 pixels more, so an indicator that goes blank keeps its
  // place: a text 30 pixels wide gives at least 38.
  indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(widest) + 8);
  indicator->setFrameShape(QFrame::Panel);
  indicator->setFrameShadow(QFrame::Sunken);
  return indicator;
}

}  // namespace

CMainFrame::CMainFrame(CVorlixDoc& document, const LocalClock& clock, WindowDialogs& dialogs,
                       std::function<void(const QString&)> fileUsed)
    : document(document), dialogs(dialogs), surface(dialogs) {
  setWindowIcon(ProgramIcon());
  // The tool bar must exist before the menu, which takes the bar's show-or-hide action. Both are
  // wired before the panes are made; this works because their commands look up planeView when
  // triggered, not now.
  CreateToolBar();
  CreateStatusBar();
  CreateMenu();
  splitter = new QSplitter(Qt::Vertical, this);
  setCentralWidget(splitter);
  logView = new CLogView(surface, splitter);
  // The plane fills its pane; it is larger, and the pane scrolls, only when
  // far points asked for more than the screen holds.
  planeScroll = new QScrollArea(splitter);
  planeScroll->setFrameShape(QFrame::NoFrame);
  planeScroll->setWidgetResizable(true);
  planeScroll->setFocusPolicy(Qt::NoFocus);
  // The view starts without a parent; setWidget hands it to the scroll area, which owns it from
  // then on.
  planeView = new CVorlixView(surface, clock, nullptr);
  planeScroll->setWidget(planeView);
  OnCreateClient();
  // The surface is given both panes, so this has to follow their creation. A title set through it
  // goes to the document, whose titleChanged signal then updates the caption.
  surface.Attach(
      this, logView, planeView, [&document](const QString& title) { document.SetTitle(title); },
      std::move(fileUsed));
  CreateAccelerators();
  connect(&document, &CVorlixDoc::titleChanged, this, &CMainFrame::UpdateCaption);
  UpdateCaption();
}

// Members are destroyed before the QWidget base deletes its children, so without an explicit
// delete the panes would still exist when the surface is gone. The splitter takes the log pane,
// the scroll area and the plane with it.
CMainFrame::~CMainFrame() {
  // The panes go first: their core objects speak to the surface.
  delete splitter;
}

// The order of adding puts the log pane at index 0, above the plane at index 1; the stretch
// factors below go by these indexes.
void CMainFrame::OnCreateClient() {
  splitter->addWidget(logView);
  splitter->addWidget(planeScroll);
  // The log pane keeps its height; the plane takes all the rest.
  splitter->setStretchFactor(0, 0);
  splitter->setStretchFactor(1, 1);
  splitter->setChildrenCollapsible(false);
  logView->planeView = planeView;
  connect(logView, &CLogView::activationHandedBack, this,
          [this](CVorlixView* plane) { SetActiveView(plane); });
  connect(planeView, &CVorlixView::activated, this, [this] { SetActiveView(planeView); });
  // One signal feeds both the curve and the labels, so neither needs to be told separately when
  // the plane's data changes.
  connect(planeView, &CVorlixView::repaintAsked, this, &CMainFrame::RefreshCurve);
  connect(planeView, &CVorlixView::repaintAsked, this, &CMainFrame::ShowTableLabels);
  // Makes the plane active from the start; with no active view the routed commands would do
  // nothing.
  SetActiveView(planeView);
}

void CMainFrame::LayOutPanes() {
  // Needs the splitter at its real height. At 800 pixels with a handle of 5 the plane gets 800 -
  // 250 - 5 = 545; at 200 the sum is -55 and is raised to 0.
  const int rest = splitter->height() - LOG_PANE_HEIGHT - splitter->handleWidth();
  splitter->setSizes({LOG_PANE_HEIGHT, std::max(rest, 0)});
}

// Activation is just this pointer, apart from the keyboard focus. The log pane can hold the focus
// while commands still go to the plane.
void CMainFrame::SetActiveView(QWidget* view) { activeView = view; }

// The command is a pointer to a member of the view without arguments, so one method serves all
// such commands. Problems are told even if the command was not run.
void CMainFrame::RouteToPlane(void (CVorlixView::*command)()) {
  if (activeView == planeView && planeView != nullptr) (planeView->*command)();
  TellFileProblems();
}

// Does the same as RouteToPlane for a command that needs an argument, the row.
void CMainFrame::RunClassifierOnPlane(size_t row) {
  if (activeView == planeView && planeView != nullptr) planeView->OnRunClassifier(row);
  TellFileProblems();
}

void CMainFrame::TellFileProblems() {
  for (const std::string& problem : TakeFileProblems()) {
    // Given without a time limit, so the message stays until another message or a status tip takes
    // its place. It covers the ordinary labels on the left, not the permanent widgets.
    statusBar()->showMessage(QString::fromStdString(PrintableText(problem)));
  }
}

void CMainFrame::CreateToolBar() {
  toolBar = addToolBar("Toolbar");
  toolBar->setObjectName("toolBar");
  toolBar->setIconSize(QSize(16, 15));
  toolBar->setFloatable(true);

  QAction* about = toolBar->addAction(ToolbarImage("?"), QString(), this, &CMainFrame::OnAppAbout);
  about->setObjectName("about");
  about->setToolTip("About");
  about->setStatusTip("Display program information, version number and copyright");
  // The letters alone do not say what the plane's commands do: each
  // button says it in its tool tip and in the status bar.
  struct Button {
    const char* image;
    const char* name;
    std::function<void()> command;
    bool separatorAfter;
    const char* tip;
    const char* prompt;
    // The row of the classifier table it runs, -1 for none.
    int row = -1;
  };
  std::vector<Button> buttons = {
      {"L", "loadTrainingSet", [this] { RouteToPlane(&CVorlixView::OnLoadTrainingSet); }, false,
       "Load a training set", "Load a training set from a file, in place of the points on the plane"},
      {"R", "saveTrainingSet", [this] { RouteToPlane(&CVorlixView::OnSaveTrainingSet); }, true,
       "Save the training set", "Save the training points to a file"},
      {"M", "makeTestPoints", [this] { RouteToPlane(&CVorlixView::OnMakeTestPoints); }, true,
       "Make test points", "Hold out a quarter of the training points, at random, as test points"},
  };
  // The classifiers' buttons, in their places, from the plane's table; those
  // of the rows beyond the standard ones stay hidden until turned on.
  const PlaneClassifierTable& classifiers = AllPlaneClassifiers();
  // Sorts row numbers rather than the table, so each button still knows its row. Places 2, 0, 1
  // for rows 0, 1, 2 give the order 1, 2, 0; rows with equal places keep the table's order.
  std::vector<size_t> rows(classifiers.size());
  for (size_t row = 0; row < rows.size(); ++row) rows[row] = row;
  std::stable_sort(rows.begin(), rows.end(), [&classifiers](size_t a, size_t b) {
    return classifiers[a].toolBarPlace < classifiers[b].toolBarPlace;
  });
  for (const size_t row : rows) {
    // The row is captured by value, since the loop is long over when the button is clicked.
    buttons.push_back({classifiers[row].buttonImage, classifiers[row].actionName,
                       [this, row] { RunClassifierOnPlane(row); },
                       classifiers[row].separatorAfter, classifiers[row].buttonTip,
                       classifiers[row].buttonPrompt, static_cast<int>(row)});
  }
  buttons.push_back({"X", "clear", [this] { RouteToPlane(&CVorlixView::OnClear); }, false,
                     "Clear the plane", "Remove every point and the classification from the plane"});
  toolBar->addSeparator();
  for (const Button& button : buttons) {
    QAction* action = toolBar->addAction(ToolbarImage(button.image), QString());
    action->setObjectName(button.name);
    action->setToolTip(button.tip);
    action->setStatusTip(button.prompt);
    // The connection keeps its own copy of the command; the list of buttons ends with this method.
    connect(action, &QAction::triggered, this, button.command);
    // The cast keeps the comparison signed. Compared as unsigned, the -1 of a button without a row
    // would become a huge number and hide it. With three standard classifiers, rows 0 to 2 and -1
    // stay visible and row 3 is hidden, its action kept by row so that it can be found again.
    if (button.row >= static_cast<int>(StandardClassifiers().size())) {
      action->setVisible(false);
      rowActions[static_cast<size_t>(button.row)] = action;
    }
    if (button.separatorAfter) toolBar->addSeparator();
  }
}

void CMainFrame::CreateStatusBar() {
  auto* ready = new QLabel("Ready", statusBar());
  statusBar()->addWidget(ready, 1);
  // What an imported table's points stand for: the axes and the classes.
  // Long names are cut rather than widen the window, whose plane would then
  // lose its classification.
  tableLabels = new QLabel(statusBar());
  tableLabels->setObjectName("tableLabels");
  tableLabels->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusBar()->addWidget(tableLabels, 2);
  capsIndicator = NewIndicator("CAP", statusBar());
  numIndicator = NewIndicator("NUM", statusBar());
  scrollIndicator = NewIndicator("SCRL", statusBar());
  statusBar()->addPermanentWidget(capsIndicator);
  statusBar()->addPermanentWidget(numIndicator);
  statusBar()->addPermanentWidget(scrollIndicator);
  // Shown only while a run goes on; Esc does the same.
  auto* stop = new QPushButton("Stop", statusBar());
  stop->setObjectName("stopRun");
  // Clicking Stop leaves the keyboard focus where it was.
  stop->setFocusPolicy(Qt::NoFocus);
  stop->setToolTip("Stop the run (Esc)");
  statusBar()->addPermanentWidget(stop);
  surface.AttachStopControl(stop);
  // The gate is fetched from the surface at the click, not kept from the time the button was made.
  connect(stop, &QPushButton::clicked, this, [this] { surface.RunGate()->RequestStop(); });
  // Sets the indicators at once; the first tick of the timer comes only after the poll interval.
  UpdateLockIndicators();
  connect(&lockPoll, &QTimer::timeout, this, &CMainFrame::UpdateLockIndicators);
  lockPoll.start(LOCK_POLL_MS);
}

void CMainFrame::UpdateLockIndicators() {
  const LockKeys keys = ReadLockKeys();
  capsIndicator->setText(keys.capsLock ? "CAP" : "");
  numIndicator->setText(keys.numLock ? "NUM" : "");
  scrollIndicator->setText(keys.scrollLock ? "SCRL" : "");
}

void CMainFrame::CreateMenu() {
  // Every command has its menu entry too, so that none is lost with the
  // tool bar; the keys are the framework's standard accelerators.
  const auto entry = [this](QMenu* menu, const char* text, const char* name, const char* keys,
                            const char* tip, std::function<void()> command) {
    QAction* action = menu->addAction(text);
    action->setObjectName(name);
    // A null key text means an entry without a shortcut.
    if (keys != nullptr) action->setShortcut(QKeySequence(keys));
    action->setStatusTip(tip);
    connect(action, &QAction::triggered, this, std::move(command));
    return action;
  };
  QMenu* file = menuBar()->addMenu("&File");
  // Opening and saving a document file are the training-set commands: the
  // document has nothing else to read or write.
  entry(file, "&Open Training Set...", "openDocument", "Ctrl+O",
        "Load a training set or a table from a file, in place of the points on the plane (L)",
        [this] { RouteToPlane(&CVorlixView::OnLoadTrainingSet); });
  entry(file, "&Import Table...", "importTable", nullptr,
        "Import two numeric columns and two classes of a CSV or ARFF table as training points",
        [this] { OnImportTable(); });
  entry(file, "&Save Training Set...", "saveDocument", "Ctrl+S",
        "Save the training points to a file (R)",
        [this] { RouteToPlane(&CVorlixView::OnSaveTrainingSet); });
  entry(file, "Save &Picture...", "savePicture", nullptr,
        "Save the plane, or the panels side by side, as a PNG picture, as the screen shows it",
        [this] { OnSavePicture(); });
  entry(file, "&Print...", "print", "Ctrl+P", "Print the plane as the screen shows it",
        [this] { RouteToPlane(&CVorlixView::OnFilePrint); });
  file->addSeparator();
  // Exit goes through close, the same way as the window's own close button, so a close event
  // handler sees both.
  QAction* exit = file->addAction("E&xit", this, &QWidget::close);
  exit->setStatusTip("Quit the application; prompts to save documents");

  QMenu* edit = menuBar()->addMenu("&Edit");
  entry(edit, "&Undo Point", "undoPoint", "Ctrl+Z",
        "Take back the last training point placed with the mouse",
        [this] { RouteToPlane(&CVorlixView::OnUndoPoint); });
  entry(edit, "&Clear", "clearPlane", nullptr,
        "Remove every point and the classification from the plane (X)",
        [this] { RouteToPlane(&CVorlixView::OnClear); });

  QMenu* view = menuBar()->addMenu("&View");
  // Qt's own action for the bar keeps its check mark right when the bar is hidden by other means
  // too.
  QAction* showToolBar = toolBar->toggleViewAction();
  showToolBar->setText("&Toolbar");
  showToolBar->setStatusTip("Show or hide the toolbar");
  view->addAction(showToolBar);
  QAction* showStatusBar = view->addAction("&Status Bar");
  showStatusBar->setCheckable(true);
  showStatusBar->setChecked(true);
  showStatusBar->setStatusTip("Show or hide the status bar");
  // The status bar has no such action of its own, so a checkable one switches it. It is checked
  // before the connection is made, so building the menu does not touch the bar.
  connect(showStatusBar, &QAction::toggled, statusBar(), &QWidget::setVisible);
  view->addSeparator();
  QAction* sideBySide = view->addAction("Side &by Side");
  sideBySide->setObjectName("sideBySide");
  sideBySide->setCheckable(true);
  sideBySide->setShortcut(QKeySequence("Ctrl+B"));
  sideBySide->setStatusTip("Show every classifier's plane side by side, run anew on every change");
  // This calls the view directly, as the shading entry does. A routed command is dropped when the
  // plane is not active, which would leave the check mark out of step with the view.
  connect(sideBySide, &QAction::toggled, this,
          [this](bool shown) { planeView->SetSideBySide(shown); });
  QAction* shade = view->addAction("Shade by &Margin");
  shade->setObjectName("shadeByMargin");
  shade->setCheckable(true);
  shade->setShortcut(QKeySequence("Ctrl+M"));
  shade->setStatusTip("Shade each cell of the plane by how sure the last run's classifier is of it");
  connect(shade, &QAction::toggled, this, [this](bool on) { planeView->SetShading(on); });
  // The curve pane adds its entry to this menu itself, so the place of the call decides the place
  // of the entry.
  CreateCurvePane(view);
  CreateRowsOnRequest(view);

  QMenu* help = menuBar()->addMenu("&Help");
  entry(help, "&Getting Started", "gettingStarted", "F1",
        "How to place points, run the classifiers and read what they show",
        [this] { OnGettingStarted(); });
  QAction* about = help->addAction("&About Vorlix...", this, &CMainFrame::OnAppAbout);
  about->setStatusTip("Display program information, version number and copyright");
}

void CMainFrame::CreateCurvePane(QMenu* view) {
  curveDock = new QDockWidget("Boosting Curve", this);
  curveDock->setObjectName("curveDock");
  curvePane = new CurvePane(curveDock);
  curveDock->setWidget(curvePane);
  // A window of its own beside the main window: docked, it would take its
  // room from the plane, whose every new size empties the classification.
  curveDock->setFeatures(QDockWidget::DockWidgetClosable);
  curveDock->setAllowedAreas(Qt::NoDockWidgetArea);
  // The dock still has to be added to the main window before it can float, although no area
  // accepts it afterwards.
  addDockWidget(Qt::RightDockWidgetArea, curveDock);
  curveDock->setFloating(true);
  // Hidden until asked for, so the window starts as it always has.
  curveDock->hide();
  QAction* showCurve = curveDock->toggleViewAction();
  showCurve->setObjectName("boostingCurve");
  showCurve->setText("Boosting &Curve");
  showCurve->setShortcut(QKeySequence("Ctrl+K"));
  // The key closes the curve from its own window too.
  showCurve->setShortcutContext(Qt::ApplicationShortcut);
  showCurve->setStatusTip("Show the training and test error after each iteration of boosting; "
                          "drag along it to see the vote after each iteration on the plane");
  view->addAction(showCurve);
  // The toggle action places the window, while the visibility signal below starts and ends its
  // work. That signal also comes when the curve is closed from its own window, so a scrub ends
  // either way.
  connect(showCurve, &QAction::toggled, this, [this](bool shown) {
    if (shown) PlaceCurveBesidePlane();
  });
  connect(curveDock, &QDockWidget::visibilityChanged, this, [this](bool visible) {
    if (visible) {
      // RefreshCurve skips a hidden pane, so the curve may be out of date when it is opened and is
      // fetched anew here.
      RefreshCurve();
    } else {
      planeView->EndScrub();
    }
  });
  connect(curvePane, &CurvePane::scrubbedTo, this,
          [this](int iteration) { planeView->ScrubTo(iteration); });
  connect(curvePane, &CurvePane::scrubEnded, this, [this] { planeView->EndScrub(); });
}

void CMainFrame::PlaceCurveBesidePlane() {
  // To the right of the main window, or at the screen's right edge when
  // there is no room left there; never over the plane's top rows.
  curveDock->adjustSize();
  const QRect frame = frameGeometry();
  QPoint at(frame.right() + 1, frame.top());
  if (const QScreen* screen = this->screen()) {
    const QRect room = screen->availableGeometry();
    // QRect's right edge is its last pixel, hence the + 1. On a screen from 0 to 1919 with a curve
    // window 400 wide, the limit is 1920 - 400 = 1520: a frame ending at 1199 puts the curve at
    // 1200, one ending at 1799 at 1520. A curve wider than the screen starts at the left edge. The
    // width is the one adjustSize has just set.
    at.setX(std::max(room.left(), std::min(at.x(), room.right() + 1 - curveDock->frameGeometry().width())));
    at.setY(std::max(room.top(), at.y()));
  }
  curveDock->move(at);
}

void CMainFrame::ShowTableLabels() {
  const PlaneLabels* labels = planeView != nullptr ? planeView->Plane().Labels() : nullptr;
  const auto text = [](const std::string& name) { return QString::fromUtf8(name.c_str()); };
  // Without labels the text is emptied, so names of an earlier table do not linger. The four names
  // go into a single arg call, which fills the places in one pass: a column called "%2" is shown
  // as it is, not replaced in turn.
  tableLabels->setText(labels == nullptr
                           ? QString()
                           : QString("x: %1, y: %2; green: %3, blue: %4")
                                 .arg(text(labels->xName), text(labels->yName),
                                      text(labels->classNames[0]), text(labels->classNames[1])));
  // The label may be cut to its room; the tool tip holds the whole text.
  tableLabels->setToolTip(tableLabels->text());
}

void CMainFrame::RefreshCurve() {
  // Runs on every repaint the plane asks for, so a hidden curve costs nothing.
  if (curveDock->isVisible() && planeView != nullptr) {
    curvePane->ShowCurve(planeView->Plane().Curve());
  }
}

void CMainFrame::CreateAccelerators() {
  const auto accelerator = [this](const QKeySequence& keys, const char* name,
                                  std::function<void()> command) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    action->setShortcut(keys);
    connect(action, &QAction::triggered, this, std::move(command));
    // These actions are in no menu or tool bar; their shortcuts work only because the frame itself
    // holds them.
    addAction(action);
  };
  accelerator(QKeySequence("Ctrl+N"), "newDocument", [this] { document.OnNewDocument(); });
  accelerator(QKeySequence("F6"), "nextPane", [this] { ActivateNextPane(1); });
  accelerator(QKeySequence("Shift+F6"), "previousPane", [this] { ActivateNextPane(-1); });
}

void CMainFrame::ActivateNextPane(int) {
  // With two panes the next and the previous are the same.
  if (logView->hasFocus()) {
    planeView->setFocus(Qt::OtherFocusReason);
  } else {
    logView->setFocus(Qt::OtherFocusReason);
  }
}

void CMainFrame::UpdateCaption() { setWindowTitle(document.Title() + " - Vorlix"); }

void CMainFrame::OnImportTable() {
  // The same test as in RouteToPlane, made before asking. Otherwise the user could pick a table,
  // and its name be left as the answer to the next open, with no load following.
  if (activeView != planeView || planeView == nullptr) return;
  const QString table = dialogs.AskTableFileName(this);
  if (table.isEmpty()) return;
  // Must come before the load command, which is the open that this name answers.
  surface.AnswerNextOpenWith(table);
  RouteToPlane(&CVorlixView::OnLoadTrainingSet);
}

void CMainFrame::OnSavePicture() {
  if (planeView == nullptr) return;
  // The picture is taken before the file dialog opens, so it shows the plane as it was when the
  // command was given.
  const QImage picture = planeView->PictureImage();
  if (picture.isNull()) {
    dialogs.ShowMessageBox(this, "The plane has no pixels to save", MessageIcon::Error);
    return;
  }
  const QString path = dialogs.AskSaveFileName(this);
  if (path.isEmpty()) return;
  // The format is named, so the file is a PNG whatever ending the user typed.
  if (!picture.save(path, "PNG")) {
    dialogs.ShowMessageBox(this, "The picture could not be saved to " + path, MessageIcon::Error);
  }
}

void CMainFrame::OnGettingStarted() {
  // Made on first use and then kept: closing the page only hides it, and the next call shows the
  // same one. It is opened with show, so the plane stays usable beside it.
  if (gettingStarted == nullptr) gettingStarted = new GettingStarted(this);
  gettingStarted->show();
  gettingStarted->raise();
}

void CMainFrame::OnAppAbout() {
  // Unlike the help page, the box lives on the stack and exec blocks until it is closed, so it is
  // gone when this returns.
  CAboutBox about(this);
  about.exec();
}

}  // namespace window
