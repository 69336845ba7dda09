// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/data_dialog_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

#include "shared/c_format.h"
#include "shared/file_problems.h"
#include "zentrel/classifiers/report_texts.h"
#include "zentrel/ui/qt/data_dialog_template.h"
#include "zentrel/ui/qt/grid_list_ctrl.h"
#include "zentrel/ui/qt/latin1_text.h"
#include "zentrel/ui/qt/records_model.h"

namespace {

const QColor LIST_TEXT_BACKGROUND(240, 240, 240);
const QColor NEIGHBOUR_MARK(200, 230, 200);
// Query grid column widths in pixels.
constexpr int QUESTION_COLUMN_WIDTH = 365;
constexpr int ANSWER_COLUMN_WIDTH = 140;
// The records list's columns share its width less this many pixels.
constexpr int RECORD_LIST_SPARE_WIDTH = 20;
// Tab stops of the output field, in dialog units.
constexpr int OUTPUT_TAB_UNITS = 32;
// The group box's caption starts this far in from the frame's left edge.
constexpr int GROUP_CAPTION_INDENT_UNITS = 3;
// Smallest point size the output field is made to fit its lines with.
constexpr double OUTPUT_SMALLEST_POINTS = 6.0;

// The output text as the field shows it: its "\r\n" line ends as lines.
QString DisplayText(const std::string& text) {
  QString shown = ToQt(text);
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shown;
}

QMessageBox::Icon BoxIconOf(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error:
      return QMessageBox::Critical;
    case BoxIcon::Information:
      return QMessageBox::Information;
    case BoxIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// The lines the output field must show unwrapped: the separator and the
// longest first lines of the reports.
bool FitsOnOneLine(const QFont& font, int width) {
  const QFontMetrics metrics(font);
  for (const char* line :
       {SEPARATOR_LINE, "One nearest neigbour classifier training error calculation finished",
        "Classification Tree classifier training error calculation finished"}) {
    if (metrics.horizontalAdvance(QString::fromLatin1(line)) > width) return false;
  }
  return true;
}

// The dialog's font where the lines fit the field's width, else its
// condensed face, else that a little smaller until they do.
QFont OutputFont(const QFont& dialogFont, int width) {
  if (FitsOnOneLine(dialogFont, width)) return dialogFont;
  QFont font = dialogFont;
  font.setStretch(QFont::Condensed);
  while (!FitsOnOneLine(font, width) && font.pointSizeF() > OUTPUT_SMALLEST_POINTS) {
    font.setPointSizeF(font.pointSizeF() - 0.25);
  }
  return font;
}

int ListRowHeight(const QFont& font) { return std::max(16, QFontMetrics(font).height() + 3); }

}  // namespace

CDataDlgWindow::CDataDlgWindow(const LocalClock& clock, QWidget* parent,
                               const ClassifierTable& classifiers)
    : QDialog(parent), clock(clock), dialogFont(DialogFont()), units(dialogFont),
      core(*this, clock, ClassifierVersion::Fast, classifiers) {
  setWindowTitle(QStringLiteral("Data"));
  setFont(dialogFont);
  CreatePage();
  CreateControls();
  SetUpQueryGrid();
  SetUpRecordList();
  ConnectCommands();
  SetTabOrder();
  SetToolTips();
  CreateClassifierChoice();
  CreateViewControls();
  static_cast<QRadioButton*>(Control(IDC_ONE_NEIGHBOUR))->setChecked(true);
}

CDataDlgWindow::~CDataDlgWindow() = default;

void CDataDlgWindow::CreatePage() {
  const QSize templateSize(units.ToPixelsX(DATA_DIALOG_WIDTH), units.ToPixelsY(DATA_DIALOG_HEIGHT));
  page = new QWidget;
  page->setFixedSize(templateSize);
  scrollArea = new QScrollArea(this);
  scrollArea->setFrameShape(QFrame::NoFrame);
  // Not a stop of the tab order: the controls on it are.
  scrollArea->setFocusPolicy(Qt::NoFocus);
  scrollArea->setWidget(page);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scrollArea);
  // The template's size where the screen holds it; on a smaller screen (or
  // at a large scale) the dialog takes what the screen has, less its title
  // bar, and scrolls, so that every control stays in reach.
  QSize room = templateSize;
  if (const QScreen* shown = screen()) {
    const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    room = shown->availableGeometry().size() - QSize(0, titleBar);
  }
  if (room.width() >= templateSize.width() && room.height() >= templateSize.height()) {
    setFixedSize(templateSize);
    return;
  }
  setMaximumSize(templateSize);
  resize(templateSize.boundedTo(room));
  // The control that takes the focus comes into view.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (now != nullptr && page->isAncestorOf(now)) scrollArea->ensureWidgetVisible(now);
  });
}

QWidget* CDataDlgWindow::CreateControl(const DialogControl& control) {
  const QString text = QString::fromLatin1(control.text);
  switch (control.kind) {
    case ControlKind::DefaultButton: {
      auto* button = new QPushButton(text, page);
      button->setDefault(true);
      return button;
    }
    case ControlKind::Button:
      return new QPushButton(text, page);
    case ControlKind::HiddenButton: {
      auto* button = new QPushButton(text, page);
      button->hide();
      return button;
    }
    case ControlKind::ListView:
      if (control.id == IDC_QUERY_GRID) return queryGrid = new CGridListCtrl(page);
      return recordList = new QTableView(page);
    case ControlKind::Edit:
      percentField = new QLineEdit(page);
      // Return there makes the test data rather than pressing Exit.
      percentField->installEventFilter(this);
      return percentField;
    case ControlKind::OutputEdit:
      return outputField = new QPlainTextEdit(page);
    case ControlKind::ProgressBar:
      return progressBar = new QProgressBar(page);
    case ControlKind::RadioButton:
      return new QRadioButton(text, page);
    case ControlKind::GroupBox: {
      auto* box = new QGroupBox(text, page);
      // Drawn behind the radio buttons it frames, which come before it.
      box->lower();
      // The frame starts at the middle of the caption, which sits on its
      // top line, as the template places a group: a style's own group box
      // puts its frame below the caption, and twenty units are too few for
      // that and the buttons.
      box->setStyleSheet(QStringLiteral(
          "QGroupBox { border: 1px solid palette(mid); border-radius: 0px; margin-top: %1px; }"
          "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
          " left: %2px; padding: 0px 1px; }")
                             .arg(QFontMetrics(dialogFont).height() / 2)
                             .arg(units.ToPixelsX(GROUP_CAPTION_INDENT_UNITS)));
      return box;
    }
    case ControlKind::Static: {
      auto* label = new QLabel(text, page);
      if (control.id == IDC_COUNTER) counterLabel = label;
      return label;
    }
  }
  return nullptr;
}

void CDataDlgWindow::CreateControls() {
  for (const DialogControl& control : DATA_DIALOG_CONTROLS) {
    QWidget* widget = CreateControl(control);
    widget->setGeometry(units.ToPixels(control.x, control.y, control.width, control.height));
    if (control.id != IDC_STATIC) controls[control.id] = widget;
  }
  progress = std::make_unique<ProgressPainter>(*progressBar);
  // Over Exit, which waits like every other control while a run goes on.
  stopButton = new QPushButton(QStringLiteral("Stop"), page);
  stopButton->setGeometry(Control(IDC_EXIT)->geometry());
  stopButton->setFocusPolicy(Qt::NoFocus);
  stopButton->setToolTip(QStringLiteral("Stop the run (Esc)"));
  runGate = std::make_unique<RunInputGate>(stopButton);
  connect(stopButton, &QPushButton::clicked, this, [this] { runGate->RequestStop(); });
  outputField->setReadOnly(true);
  outputField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  outputField->setTabStopDistance(units.ToPixelsX(OUTPUT_TAB_UNITS));
  outputField->setUndoRedoEnabled(false);
  // The text's width: the field less its frame, scroll bar and margins.
  const int scrollBar = outputField->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int textWidth = outputField->width() - 2 * outputField->frameWidth() - scrollBar -
                        2 * static_cast<int>(outputField->document()->documentMargin()) - 2;
  outputField->setFont(OutputFont(dialogFont, textWidth));
  progressBar->setFocusPolicy(Qt::NoFocus);
}

QWidget* CDataDlgWindow::Control(int id) const {
  const auto found = controls.find(id);
  return found == controls.end() ? nullptr : found->second;
}

void CDataDlgWindow::SetUpQueryGrid() {
  queryGrid->setColumnCount(2);
  queryGrid->setHorizontalHeaderLabels({QStringLiteral("Question"), QStringLiteral("Answer")});
  queryGrid->setColumnWidth(0, QUESTION_COLUMN_WIDTH);
  queryGrid->setColumnWidth(1, ANSWER_COLUMN_WIDTH);
  queryGrid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  queryGrid->verticalHeader()->setDefaultSectionSize(ListRowHeight(dialogFont));
  queryGrid->setSelectionMode(QAbstractItemView::SingleSelection);
  queryGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
  queryGrid->setShowGrid(true);
  queryGrid->SetOwner(this);
  queryGrid->SetGridId(IDC_QUERY_GRID);
  queryGrid->SetEditLabels(true);
  queryGrid->SetReadOnlyColumn(0, true);
  queryGrid->SetComboColumn(1, true);
  queryGrid->EnableComboScrollBar(true);
}

void CDataDlgWindow::SetUpRecordList() {
  recordsModel = new CRecordsModel(core, this);
  recordsModel->SetTextBackground(LIST_TEXT_BACKGROUND);
  recordList->setModel(recordsModel);
  recordList->setSelectionBehavior(QAbstractItemView::SelectRows);
  recordList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  recordList->setShowGrid(true);
  recordList->setWordWrap(false);
  // One stop of the tab order; the arrows move inside the list.
  recordList->setTabKeyNavigation(false);
  recordList->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Fixed rows keep a million of them cheap to lay out.
  recordList->verticalHeader()->hide();
  recordList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  recordList->verticalHeader()->setDefaultSectionSize(ListRowHeight(dialogFont));
  recordList->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  recordList->horizontalHeader()->setHighlightSections(false);
  const int columnWidth = (recordList->width() - RECORD_LIST_SPARE_WIDTH) / ATTRIBUTE_COUNT;
  recordList->horizontalHeader()->setDefaultSectionSize(columnWidth);
  recordList->horizontalHeader()->setMinimumSectionSize(0);
}

void CDataDlgWindow::ConnectCommands() {
  const auto button = [this](int id) { return static_cast<QAbstractButton*>(Control(id)); };
  connect(button(IDC_EXIT), &QAbstractButton::clicked, this, [this] { OnOK(); });
  connect(button(IDC_CANCEL), &QAbstractButton::clicked, this, [this] { reject(); });
  // Classify may dump the tree: a dump that could not be written is told in
  // a box, once.
  connect(button(IDC_CLASSIFY), &QAbstractButton::clicked, this, [this] {
    RunCommand(&CDataDlg::OnClassify);
    for (const std::string& problem : TakeFileProblems()) {
      ShowMessageBox(PrintableText(problem), BoxIcon::Error);
    }
  });
  connect(button(IDC_MAKE_TEST_DATA), &QAbstractButton::clicked, this,
          [this] { RunCommand(&CDataDlg::OnMakeTestData); });
  connect(button(IDC_TEST_ERROR), &QAbstractButton::clicked, this,
          [this] { RunCommand(&CDataDlg::OnCalculateTestError); });
  connect(button(IDC_TRAINING_ERROR), &QAbstractButton::clicked, this,
          [this] { RunCommand(&CDataDlg::OnCalculateTrainingError); });
  // Each classifier's radio button, as its row in the classifier table names it.
  const ClassifierTable& classifiers = core.Classifiers();
  for (size_t kind = 0; kind < classifiers.size(); ++kind) {
    QAbstractButton* radio = button(classifiers[kind].radioButtonId);
    if (radio == nullptr) continue;
    connect(radio, &QAbstractButton::clicked, this,
            [this, kind] { core.OnChooseClassifier(static_cast<int>(kind)); });
  }
}

void CDataDlgWindow::SetToolTips() {
  // What each control does, which its label alone does not say.
  const struct {
    int id;
    const char* tip;
  } tips[] = {
      {IDC_EXIT, "End the program (Enter)"},
      {IDC_CLASSIFY, "Predict the annual income of the query above with the chosen classifier"},
      {IDC_MAKE_TEST_DATA, "Hold out the percentage of the records at the left as test records"},
      {IDC_TEST_PERCENT,
       "The percentage of the records Make Test Data holds out (0 to 100); Enter makes them"},
      {IDC_TEST_ERROR, "Classify every test record and report the share misclassified"},
      {IDC_TRAINING_ERROR, "Classify every training record and report the share misclassified"},
      {IDC_ONE_NEIGHBOUR, "The class of the most similar training record"},
      {IDC_CLASSIFICATION_TREE, "A classification tree grown on the training records"},
      {IDC_BOOSTING, "Boosting of ten classification trees"},
      {IDC_QUERY_GRID, "Pick an answer per question: a click, or F4, Enter or Space on a row"},
      {IDC_RECORD_LIST, "Every record; its box is ticked while it is a training record"},
  };
  for (const auto& tip : tips) Control(tip.id)->setToolTip(QString::fromLatin1(tip.tip));
}

void CDataDlgWindow::RunCommand(void (CDataDlg::*command)()) {
  // A message box of the run takes input of its own: the gate is not open
  // then (ShowMessageBox).
  runGate->Open();
  runSteps = 0;
  (core.*command)();
  runGate->Close();
}

void CDataDlgWindow::ShowSearchProgress(int done, int total) {
  progress->ShowSearchProgress(done, total);
}

bool CDataDlgWindow::StopRequested() { return runGate->StopRequested(); }

void CDataDlgWindow::SetTabOrder() {
  QWidget* previous = nullptr;
  for (const DialogControl& control : DATA_DIALOG_CONTROLS) {
    QWidget* widget = Control(control.id);
    if (widget == nullptr || widget->focusPolicy() == Qt::NoFocus) continue;
    if (previous != nullptr) setTabOrder(previous, widget);
    previous = widget;
  }
}

bool CDataDlgWindow::Initialise(SurveyRecord* recordTable, int recordCount) {
  core.LendRecords(recordTable, recordCount);
  const bool read = core.OnInitDialog();
  SetSurveyTextUtf8(core.LabelsInUtf8());
  if (!read) return false;
  // The first control in tab order.
  Control(IDC_EXIT)->setFocus(Qt::OtherFocusReason);
  return true;
}

int CDataDlgWindow::RunModal(SurveyRecord* recordTable, int recordCount) {
  // What the process ends with after the codebook's format error.
  constexpr int CODEBOOK_ERROR_STATUS = 255;
  if (!Initialise(recordTable, recordCount)) return CODEBOOK_ERROR_STATUS;
  // A codebook that could not be read is passed over, and said on the
  // terminal the program was started from.
  for (const std::string& problem : TakeFileProblems()) {
    std::fprintf(stderr, "zentrel: %s\n", PrintableText(problem).c_str());
  }
  exec();
  return 0;
}

void CDataDlgWindow::OnOK() { done(QDialog::Accepted); }

bool CDataDlgWindow::eventFilter(QObject* watched, QEvent* event) {
  // Return or Enter in the percent field is the field's own action, Make
  // Test Data, and in a parameter's spin box it sets the value typed;
  // everywhere else they stay with Exit, the default button.
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (watched == percentField) {
        static_cast<QAbstractButton*>(Control(IDC_MAKE_TEST_DATA))->click();
        return true;
      }
      if (auto* box = qobject_cast<QSpinBox*>(watched)) {
        box->interpretText();
        return true;
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

void CDataDlgWindow::SetProgressStep(int step) { progress->SetStep(step); }

void CDataDlgWindow::SetProgressRange(int lower, int upper) { progress->SetRange(lower, upper); }

void CDataDlgWindow::SetProgressPos(int pos) { progress->SetPos(pos); }

void CDataDlgWindow::StepProgress() {
  progress->Step();
  if (runStepHook) runStepHook(++runSteps);
}

void CDataDlgWindow::ShowQuestions(
    const std::array<std::string, ATTRIBUTE_COUNT>& questionTexts) {
  SetSurveyTextUtf8(core.LabelsInUtf8());
  recordsModel->ShowQuestions(questionTexts);
  queryGrid->setRowCount(ATTRIBUTE_COUNT);
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
    queryGrid->SetCellText(k, 0, ToQt(questionTexts[k]));
    queryGrid->SetCellText(k, 1, QStringLiteral("NA"));
  }
  ShowOnlyWhatTheTableHas();
}

void CDataDlgWindow::ShowRecords(int rowCount) {
  recordsModel->ShowRecords(rowCount);
  // A reset of the model shows every column again.
  ShowOnlyWhatTheTableHas();
}

void CDataDlgWindow::ShowOnlyWhatTheTableHas() {
  // Only what the table has: questions no column filled are hidden, and
  // the class of an imported table is not asked for; the columns shown
  // share the list's width.
  int shown = 0;
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
    queryGrid->setRowHidden(k, !core.QueryAsks(k));
    recordList->setColumnHidden(k, !core.QuestionShown(k));
    shown += core.QuestionShown(k) ? 1 : 0;
  }
  if (shown > 0 && shown < ATTRIBUTE_COUNT) {
    const int columnWidth = (recordList->width() - RECORD_LIST_SPARE_WIDTH) / shown;
    for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
      if (core.QuestionShown(k)) recordList->setColumnWidth(k, columnWidth);
    }
  }
}

void CDataDlgWindow::ShowEnabledFlags(const SurveyRecord* records, int recordCount) {
  recordsModel->ShowEnabledFlags(records, recordCount);
}

void CDataDlgWindow::MarkNeighbour(int row) {
  QWidget* viewport = recordList->viewport();
  const auto rowRect = [&] {
    return QRect(0, recordList->rowViewportPosition(row), viewport->width(),
                 recordList->rowHeight(row));
  };
  // A row partly in view is not scrolled to.
  if (!rowRect().intersects(viewport->rect())) {
    recordList->scrollTo(recordsModel->index(row, 0), QAbstractItemView::EnsureVisible);
  }
  viewport->repaint();
  // The row is painted green once; it stays so until it is painted again
  // for another reason.
  recordsModel->SetTextBackground(NEIGHBOUR_MARK);
  viewport->repaint(rowRect());
  recordsModel->SetTextBackground(LIST_TEXT_BACKGROUND);
  markedRow = row;
}

void CDataDlgWindow::ShowOutput(const std::string& outputText) {
  const size_t shownSize = shownOutput.size();
  const bool prepended = shownSize > 0 && outputText.size() >= shownSize &&
                         outputText.compare(outputText.size() - shownSize, shownSize,
                                            shownOutput) == 0;
  if (prepended) {
    const std::string report = outputText.substr(0, outputText.size() - shownSize);
    if (!report.empty()) {
      QTextCursor cursor(outputField->document());
      cursor.movePosition(QTextCursor::Start);
      cursor.insertText(DisplayText(report));
    }
  } else {
    outputField->setPlainText(DisplayText(outputText));
  }
  shownOutput = outputText;
  // Setting the text shows its top, where the newest report is.
  outputField->moveCursor(QTextCursor::Start);
  outputField->verticalScrollBar()->setValue(0);
}

void CDataDlgWindow::ShowMembers(const std::string&, uint8_t testPercent,
                                 const std::string& counterText) {
  // The output field takes the newest text once the command has run (or
  // when a long run lets the window repaint): a run that reports once per
  // record would otherwise lay the whole field out once per record.
  if (!outputRefreshPosted) {
    outputRefreshPosted = true;
    QTimer::singleShot(0, this, [this] {
      outputRefreshPosted = false;
      ShowOutput(core.OutputText());
    });
  }
  percentField->setText(QString::number(testPercent));
  const QString counter = ToQt(counterText);
  if (counterLabel->text() != counter) {
    counterLabel->setText(counter);
    // Boosting sets the counter while it runs: show it now.
    if (counterLabel->isVisible()) counterLabel->repaint();
  }
}

std::string CDataDlgWindow::PercentFieldText() const { return FromQt(percentField->text()); }

std::string CDataDlgWindow::QueryAnswerText(int row) const {
  return FromQt(queryGrid->CellText(row, 1));
}

void CDataDlgWindow::ShowMessageBox(const std::string& text, BoxIcon icon) {
  QMessageBox box(BoxIconOf(icon), QStringLiteral("Zentrel"), ToQt(text), QMessageBox::Ok, this);
  // The box is answered by the user: its input passes the run's gate.
  runGate->Pause();
  box.exec();
  runGate->Resume();
  // The failed field gets the focus, its text selected, as after any
  // failed check of a dialog's fields.
  if (text == PERCENT_FIELD_MESSAGE) {
    percentField->setFocus(Qt::OtherFocusReason);
    percentField->selectAll();
  }
}

bool CDataDlgWindow::FocusInQueryGrid() const {
  QWidget* focus = QApplication::focusWidget();
  if (focus == nullptr) focus = focusWidget();
  if (focus == nullptr) return false;
  const QRect grid(queryGrid->mapToGlobal(QPoint(0, 0)), queryGrid->size());
  return grid.contains(focus->mapToGlobal(QPoint(0, 0)));
}

void CDataDlgWindow::OnGridGetChoices(int column, QStringList& choices) {
  choices.clear();
  const std::vector<std::string> answers =
      core.OnGetChoices(column, FocusInQueryGrid(), queryGrid->currentRow());
  for (const std::string& answer : answers) choices.push_back(ToQt(answer));
}

void CDataDlgWindow::OnGridCellChanged(int, const CellEditRecord&) {}
