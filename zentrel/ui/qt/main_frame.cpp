// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>

#include "zentrel/ui/qt/shell_icons.h"
#include "zentrel/ui/qt/zentrel_app.h"
#include "zentrel/ui/qt/zentrel_view.h"

// The commands of menu 128, toolbar 128 and the accelerators.
struct FrameCommands {
  // The struct only borrows these pointers: each action belongs to the owner given to
  // MakeCommands, so the struct itself can be a short-lived local.
  QAction* fileNew;
  QAction* fileOpen;
  QAction* fileSave;
  QAction* fileSaveAs;
  QAction* filePrint;
  QAction* printPreview;
  QAction* printSetup;
  QAction* fileExit;
  QAction* editUndo;
  QAction* editCut;
  QAction* editCopy;
  QAction* editPaste;
  QAction* about;
  QAction* loadData;
  QAction* nextPane;
  QAction* previousPane;
};

namespace {

struct CommandText {
  // An ampersand marks the mnemonic letter, and what follows a tab is shown in the menu's shortcut
  // column. That part is only text; the working keys are the ones passed to MakeAction.
  const char* menuText;
  // The status bar prompt, then the tool tip.
  const char* prompt;
  const char* tip;
};

// The owner becomes the action's parent and deletes it. Without `keys` the action gets no
// shortcut; with several, each of them triggers it.
QAction* MakeAction(QObject* owner, const CommandText& text,
                    const QList<QKeySequence>& keys = {}) {
  auto* action = new QAction(QString::fromLatin1(text.menuText), owner);
  action->setStatusTip(QString::fromLatin1(text.prompt));
  action->setToolTip(QString::fromLatin1(text.tip));
  action->setShortcuts(keys);
  return action;
}

QKeySequence Keys(QKeyCombination combination) { return QKeySequence(combination); }

// Builds every action first, then greys some and gives out icons, since both later steps use the
// pointers set here. The owner must outlive every use of the result.
FrameCommands MakeCommands(QObject* owner) {
  FrameCommands c{};
  c.fileNew = MakeAction(owner, {"&New\tCtrl+N", "Create a new document", "New"},
                         {Keys(Qt::CTRL | Qt::Key_N)});
  c.fileOpen = MakeAction(owner, {"&Open...\tCtrl+O", "Open an existing document", "Open"},
                          {Keys(Qt::CTRL | Qt::Key_O)});
  c.fileSave = MakeAction(owner, {"&Save\tCtrl+S", "Save the active document", "Save"},
                          {Keys(Qt::CTRL | Qt::Key_S)});
  c.fileSaveAs =
      MakeAction(owner, {"Save &As...", "Save the active document with a new name", "Save As"});
  c.filePrint = MakeAction(owner, {"&Print...\tCtrl+P", "Print the active document", "Print"},
                           {Keys(Qt::CTRL | Qt::Key_P)});
  c.printPreview = MakeAction(owner, {"Print Pre&view", "Display full pages", "Print Preview"});
  c.printSetup = MakeAction(
      owner, {"P&rint Setup...", "Change the printer and printing options", "Print Setup"});
  c.fileExit =
      MakeAction(owner, {"E&xit", "Quit the application; prompts to save documents", "Exit"});
  // Two shortcuts trigger this action, Ctrl+Z and Alt+Backspace, while the menu text names just
  // the first. Cut, Copy and Paste are set up in the same way.
  c.editUndo = MakeAction(owner, {"&Undo\tCtrl+Z", "Undo the last action", "Undo"},
                          {Keys(Qt::CTRL | Qt::Key_Z), Keys(Qt::ALT | Qt::Key_Backspace)});
  c.editCut =
      MakeAction(owner, {"Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard", "Cut"},
                 {Keys(Qt::CTRL | Qt::Key_X), Keys(Qt::SHIFT | Qt::Key_Delete)});
  c.editCopy =
      MakeAction(owner, {"&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard", "Copy"},
                 {Keys(Qt::CTRL | Qt::Key_C), Keys(Qt::CTRL | Qt::Key_Insert)});
  c.editPaste = MakeAction(owner, {"&Paste\tCtrl+V", "Insert Clipboard contents", "Paste"},
                           {Keys(Qt::CTRL | Qt::Key_V), Keys(Qt::SHIFT | Qt::Key_Insert)});
  c.about = MakeAction(
      owner,
      {"&About Zentrel...", "Display program information, version number and copyright", "About"});
  c.loadData = MakeAction(owner, {"Load Data", "Load Data", "Load Data"});
  // No key is written into the text of the two pane commands, as they are not put in a menu.
  c.nextPane = MakeAction(owner, {"Next Pane", "Switch to the next window pane", "Next Pane"},
                          {Keys(Qt::Key_F6)});
  c.previousPane =
      MakeAction(owner, {"Previous Pane", "Switch back to the previous window pane", "Previous Pane"},
                 {Keys(Qt::SHIFT | Qt::Key_F6)});

  // Commands nothing handles are greyed, as the framework greys them.
  for (QAction* unhandled : {c.editUndo, c.editCut, c.editCopy, c.editPaste}) {
    // Disabling the action greys its menu entry and its toolbar button together, because both show
    // the same QAction.
    unhandled->setEnabled(false);
  }
  // Toolbar faces: the standard commands' letters, a question mark for
  // About and a green dollar sign for Load Data.
  c.fileNew->setIcon(ToolbarGlyph(QStringLiteral("N"), Qt::black));
  // The actions given an icon are the same nine that CreateToolBar places; one added there needs a
  // glyph here, or its button falls back to text.
  c.fileOpen->setIcon(ToolbarGlyph(QStringLiteral("O"), QColor(160, 120, 0)));
  c.fileSave->setIcon(ToolbarGlyph(QStringLiteral("S"), QColor(0, 0, 128)));
  c.editCut->setIcon(ToolbarGlyph(QStringLiteral("X"), Qt::black));
  c.editCopy->setIcon(ToolbarGlyph(QStringLiteral("C"), Qt::black));
  c.editPaste->setIcon(ToolbarGlyph(QStringLiteral("V"), Qt::black));
  c.filePrint->setIcon(ToolbarGlyph(QStringLiteral("P"), Qt::black));
  c.about->setIcon(ToolbarGlyph(QStringLiteral("?"), QColor(0, 0, 160)));
  c.loadData->setIcon(ToolbarGlyph(QStringLiteral("$"), QColor(0, 150, 0)));
  return c;
}

}  // namespace

// The actions are made once and then handed to the connecting, menu and toolbar steps, so each
// command has one state wherever it appears. The view becomes the central widget, which the frame
// then owns and deletes.
CMainFrame::CMainFrame(CZentrelApp& app, CZentrelView* view) : app(app), view(view) {
  setWindowTitle(QStringLiteral("Zentrel"));
  setWindowIcon(ZentrelIcon());
  setCentralWidget(view);
  const FrameCommands commands = MakeCommands(this);
  // The panes' accelerators work without a menu item.
  addAction(commands.nextPane);
  // A shortcut works only while its action is attached to some widget, so the frame itself holds
  // these two.
  addAction(commands.previousPane);
  ConnectCommands(commands);
  // This already reads the application's recent files, so `app` must be able to list them while
  // the frame is being built.
  CreateMenus(commands);
  CreateToolBar(commands);
  CreateStatusBar();
}

// The lambdas capture only `this` and reach the application and the view through the members, so
// nothing here depends on the struct after the constructor ends. With the frame as context, the
// connections end when it is destroyed.
void CMainFrame::ConnectCommands(const FrameCommands& c) {
  connect(c.fileNew, &QAction::triggered, this, [this] { app.OnFileNew(); });
  connect(c.fileOpen, &QAction::triggered, this, [this] { app.OnFileOpen(); });
  connect(c.filePrint, &QAction::triggered, this, [this] { view->OnFilePrint(); });
  connect(c.printPreview, &QAction::triggered, this, [this] { view->OnFilePrintPreview(); });
  connect(c.printSetup, &QAction::triggered, this, [this] {
    QPrinter printer;
    // exec() returns only once the dialog is closed, so the local printer lives as long as the
    // dialog uses it.
    QPageSetupDialog(&printer, this).exec();
  });
  // Exit takes the same path as the window's close button, including any close event handling.
  connect(c.fileExit, &QAction::triggered, this, &QWidget::close);
  connect(c.about, &QAction::triggered, this, [this] { app.OnAppAbout(); });
  connect(c.loadData, &QAction::triggered, this, [this] { view->OnLoadData(); });
}

void CMainFrame::CreateMenus(const FrameCommands& c) {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addActions({c.fileNew, c.fileOpen, c.fileSave, c.fileSaveAs});
  file->addSeparator();
  file->addActions({c.filePrint, c.printPreview, c.printSetup});
  file->addSeparator();
  // Kept in a member because UpdateRecentFileMenu refills this submenu; it must be set before the
  // call at the end of this block.
  recentFileMenu = file->addMenu(QStringLiteral("Recent File"));
  file->addSeparator();
  file->addAction(c.fileExit);
  UpdateRecentFileMenu();

  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->addAction(c.editUndo);
  edit->addSeparator();
  edit->addActions({c.editCut, c.editCopy, c.editPaste});

  QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
  QAction* showToolBar = viewMenu->addAction(QStringLiteral("&Toolbar"));
  showToolBar->setStatusTip(QStringLiteral("Show or hide the toolbar"));
  showToolBar->setCheckable(true);
  showToolBar->setChecked(true);
  // Connected after setChecked, so the initial tick does not fire it. The toolbar is looked up at
  // each toggle because CreateToolBar runs after the menus are made, and no pointer to it exists
  // yet.
  connect(showToolBar, &QAction::toggled, this, [this](bool on) {
    if (QToolBar* bar = findChild<QToolBar*>()) bar->setVisible(on);
  });
  QAction* showStatusBar = viewMenu->addAction(QStringLiteral("&Status Bar"));
  showStatusBar->setStatusTip(QStringLiteral("Show or hide the status bar"));
  showStatusBar->setCheckable(true);
  showStatusBar->setChecked(true);
  connect(showStatusBar, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });

  menuBar()->addMenu(QStringLiteral("&Help"))->addAction(c.about);
}

void CMainFrame::CreateToolBar(const FrameCommands& c) {
  QToolBar* toolBar = addToolBar(QStringLiteral("Standard"));
  // QMainWindow's saveState and restoreState recognise a toolbar by its object name.
  toolBar->setObjectName(QStringLiteral("toolBar"));
  toolBar->setIconSize(QSize(16, 15));
  toolBar->setMovable(true);
  toolBar->setFloatable(true);
  toolBar->setAllowedAreas(Qt::AllToolBarAreas);
  // These are the menu's own action objects, so a click here runs the handlers connected in
  // ConnectCommands.
  toolBar->addActions({c.fileNew, c.fileOpen, c.fileSave});
  toolBar->addSeparator();
  toolBar->addActions({c.editCut, c.editCopy, c.editPaste});
  toolBar->addSeparator();
  toolBar->addAction(c.filePrint);
  toolBar->addSeparator();
  toolBar->addAction(c.about);
  toolBar->addSeparator();
  toolBar->addAction(c.loadData);
}

void CMainFrame::CreateStatusBar() {
  // QMainWindow creates the status bar on the first call of statusBar() and returns the same one
  // afterwards.
  QStatusBar* bar = statusBar();
  // Given without a timeout, the text stays until another message or a clear replaces it.
  bar->showMessage(QStringLiteral("Ready"));
  for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
    auto* label = new QLabel(QString::fromLatin1(indicator), bar);
    // The lock states are not known here; the panes show their names
    // greyed, as an indicator that is off.
    label->setEnabled(false);
    // Permanent widgets sit at the right end, where passing messages such as the menu prompts do
    // not cover them.
    bar->addPermanentWidget(label);
  }
}

// Rebuilds the whole submenu from the application's list, so it can be called again after every
// change. clear() also deletes the old entries, which belong to the menu; no pointer to one may be
// kept across this call.
void CMainFrame::UpdateRecentFileMenu() {
  recentFileMenu->clear();
  const QStringList& files = app.RecentFiles();
  recentFileMenu->setEnabled(!files.isEmpty());
  for (int i = 0; i < files.size(); ++i) {
    // The first file "a.dat" becomes "&1 a.dat", with 1 as its mnemonic. The number is filled in
    // before the name, so a "%1" inside a file name is left as it is.
    recentFileMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(files[i]));
  }
}
