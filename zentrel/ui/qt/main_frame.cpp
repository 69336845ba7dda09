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

namespace {

struct CommandText {
  const char* menuText;
  // The status bar prompt, then the tool tip.
  const char* prompt;
  const char* tip;
};

QAction* MakeAction(QObject* owner, const CommandText& text,
                    const QList<QKeySequence>& keys = {}) {
  auto* action = new QAction(QString::fromLatin1(text.menuText), owner);
  action->setStatusTip(QString::fromLatin1(text.prompt));
  action->setToolTip(QString::fromLatin1(text.tip));
  action->setShortcuts(keys);
  return action;
}

QKeySequence Keys(QKeyCombination combination) { return QKeySequence(combination); }

}  // namespace

CMainFrame::CMainFrame(CZentrelApp& app, CZentrelView* view) : app(app), view(view) {
  setWindowTitle(QStringLiteral("Zentrel"));
  setWindowIcon(ZentrelIcon());
  setCentralWidget(view);
  CreateMenuAndToolBar();
  CreateStatusBar();
}

void CMainFrame::CreateMenuAndToolBar() {
  QAction* fileNew = MakeAction(this, {"&New\tCtrl+N", "Create a new document", "New"},
                                {Keys(Qt::CTRL | Qt::Key_N)});
  QAction* fileOpen = MakeAction(this, {"&Open...\tCtrl+O", "Open an existing document", "Open"},
                                 {Keys(Qt::CTRL | Qt::Key_O)});
  QAction* fileSave = MakeAction(this, {"&Save\tCtrl+S", "Save the active document", "Save"},
                                 {Keys(Qt::CTRL | Qt::Key_S)});
  QAction* fileSaveAs =
      MakeAction(this, {"Save &As...", "Save the active document with a new name", "Save As"});
  QAction* filePrint = MakeAction(this, {"&Print...\tCtrl+P", "Print the active document", "Print"},
                                  {Keys(Qt::CTRL | Qt::Key_P)});
  QAction* printPreview =
      MakeAction(this, {"Print Pre&view", "Display full pages", "Print Preview"});
  QAction* printSetup = MakeAction(
      this, {"P&rint Setup...", "Change the printer and printing options", "Print Setup"});
  QAction* fileExit =
      MakeAction(this, {"E&xit", "Quit the application; prompts to save documents", "Exit"});
  QAction* editUndo = MakeAction(this, {"&Undo\tCtrl+Z", "Undo the last action", "Undo"},
                                 {Keys(Qt::CTRL | Qt::Key_Z), Keys(Qt::ALT | Qt::Key_Backspace)});
  QAction* editCut =
      MakeAction(this, {"Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard", "Cut"},
                 {Keys(Qt::CTRL | Qt::Key_X), Keys(Qt::SHIFT | Qt::Key_Delete)});
  QAction* editCopy =
      MakeAction(this, {"&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard", "Copy"},
                 {Keys(Qt::CTRL | Qt::Key_C), Keys(Qt::CTRL | Qt::Key_Insert)});
  QAction* editPaste = MakeAction(this, {"&Paste\tCtrl+V", "Insert Clipboard contents", "Paste"},
                                  {Keys(Qt::CTRL | Qt::Key_V), Keys(Qt::SHIFT | Qt::Key_Insert)});
  QAction* about = MakeAction(
      this,
      {"&About Zentrel...", "Display program information, version number and copyright", "About"});
  QAction* loadData = MakeAction(this, {"Load Data", "Load Data", "Load Data"});
  QAction* nextPane = MakeAction(this, {"Next Pane", "Switch to the next window pane", "Next Pane"},
                                 {Keys(Qt::Key_F6)});
  QAction* previousPane =
      MakeAction(this, {"Previous Pane", "Switch back to the previous window pane", "Previous Pane"},
                 {Keys(Qt::SHIFT | Qt::Key_F6)});
  addAction(nextPane);
  addAction(previousPane);

  // Commands nothing handles are greyed, as the framework greys them.
  for (QAction* unhandled : {editUndo, editCut, editCopy, editPaste}) unhandled->setEnabled(false);

  // Toolbar faces: the framework's standard glyphs, and a green dollar
  // sign for Load Data.
  fileNew->setIcon(ToolbarGlyph(QStringLiteral("N"), Qt::black));
  fileOpen->setIcon(ToolbarGlyph(QStringLiteral("O"), QColor(160, 120, 0)));
  fileSave->setIcon(ToolbarGlyph(QStringLiteral("S"), QColor(0, 0, 128)));
  editCut->setIcon(ToolbarGlyph(QStringLiteral("X"), Qt::black));
  editCopy->setIcon(ToolbarGlyph(QStringLiteral("C"), Qt::black));
  editPaste->setIcon(ToolbarGlyph(QStringLiteral("V"), Qt::black));
  filePrint->setIcon(ToolbarGlyph(QStringLiteral("P"), Qt::black));
  about->setIcon(ToolbarGlyph(QStringLiteral("?"), QColor(0, 0, 160)));
  loadData->setIcon(ToolbarGlyph(QStringLiteral("$"), QColor(0, 150, 0)));

  connect(fileNew, &QAction::triggered, this, [this] { this->app.OnFileNew(); });
  connect(fileOpen, &QAction::triggered, this, [this] { this->app.OnFileOpen(); });
  connect(filePrint, &QAction::triggered, this, [this] { this->view->OnFilePrint(); });
  connect(printPreview, &QAction::triggered, this, [this] { this->view->OnFilePrintPreview(); });
  connect(printSetup, &QAction::triggered, this, [this] {
    QPrinter printer;
    QPageSetupDialog(&printer, this).exec();
  });
  connect(fileExit, &QAction::triggered, this, &QWidget::close);
  connect(about, &QAction::triggered, this, [this] { this->app.OnAppAbout(); });
  connect(loadData, &QAction::triggered, this, [this] { this->view->OnLoadData(); });

  QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
  file->addActions({fileNew, fileOpen, fileSave, fileSaveAs});
  file->addSeparator();
  file->addActions({filePrint, printPreview, printSetup});
  file->addSeparator();
  recentFileMenu = file->addMenu(QStringLiteral("Recent File"));
  file->addSeparator();
  file->addAction(fileExit);
  QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
  edit->addAction(editUndo);
  edit->addSeparator();
  edit->addActions({editCut, editCopy, editPaste});
  QMenu* viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
  menuBar()->addMenu(QStringLiteral("&Help"))->addAction(about);
  UpdateRecentFileMenu();

  QToolBar* toolBar = addToolBar(QStringLiteral("Standard"));
  toolBar->setObjectName(QStringLiteral("toolBar"));
  toolBar->setIconSize(QSize(16, 15));
  toolBar->setMovable(true);
  toolBar->setFloatable(true);
  toolBar->setAllowedAreas(Qt::AllToolBarAreas);
  toolBar->addActions({fileNew, fileOpen, fileSave});
  toolBar->addSeparator();
  toolBar->addActions({editCut, editCopy, editPaste});
  toolBar->addSeparator();
  toolBar->addAction(filePrint);
  toolBar->addSeparator();
  toolBar->addAction(about);
  toolBar->addSeparator();
  toolBar->addAction(loadData);

  QAction* showToolBar = toolBar->toggleViewAction();
  showToolBar->setText(QStringLiteral("&Toolbar"));
  showToolBar->setStatusTip(QStringLiteral("Show or hide the toolbar"));
  viewMenu->addAction(showToolBar);
  QAction* showStatusBar = MakeAction(
      this, {"&Status Bar", "Show or hide the status bar", "Toggle StatusBar"});
  showStatusBar->setCheckable(true);
  showStatusBar->setChecked(true);
  connect(showStatusBar, &QAction::toggled, this, [this](bool on) { statusBar()->setVisible(on); });
  viewMenu->addAction(showStatusBar);
}

void CMainFrame::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->showMessage(QStringLiteral("Ready"));
  for (const char* indicator : {"CAP", "NUM", "SCRL"}) {
    auto* label = new QLabel(QString::fromLatin1(indicator), bar);
    // The lock states are not known here; the panes show their names
    // greyed, as an indicator that is off.
    label->setEnabled(false);
    bar->addPermanentWidget(label);
  }
}

void CMainFrame::UpdateRecentFileMenu() {
  recentFileMenu->clear();
  const QStringList& files = app.RecentFiles();
  recentFileMenu->setEnabled(!files.isEmpty());
  for (int i = 0; i < files.size(); ++i) {
    recentFileMenu->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(files[i]));
  }
}
