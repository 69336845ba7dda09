#include "zentrel/ui/qt/data_dialog_window.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextCursor>
#include <QTimer>

#include "shared/c_format.h"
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

int ListRowHeight(const QFont& font) { return std::max(16, QFontMetrics(font).height() + 3); }

}  // namespace

CDataDlgWindow::CDataDlgWindow(const LocalClock& clock, QWidget* parent)
    : QDialog(parent), dialogFont(DialogFont()), units(dialogFont), core(*this, clock) {
  setWindowTitle(QStringLiteral("Data"));
  setFont(dialogFont);
  setFixedSize(units.ToPixelsX(DATA_DIALOG_WIDTH), units.ToPixelsY(DATA_DIALOG_HEIGHT));
  CreateControls();
  SetUpQueryGrid();
  SetUpRecordList();
  ConnectCommands();
  SetTabOrder();
  CreateViewControls();
  static_cast<QRadioButton*>(Control(IDC_ONE_NEIGHBOUR))->setChecked(true);
}

CDataDlgWindow::~CDataDlgWindow() = default;

QWidget* CDataDlgWindow::CreateControl(const DialogControl& control) {
  const QString text = QString::fromLatin1(control.text);
  switch (control.kind) {
    case ControlKind::DefaultButton: {
      auto* button = new QPushButton(text, this);
      button->setDefault(true);
      return button;
    }
    case ControlKind::Button:
      return new QPushButton(text, this);
    case ControlKind::HiddenButton: {
      auto* button = new QPushButton(text, this);
      button->hide();
      return button;
    }
    case ControlKind::ListView:
      if (control.id == IDC_QUERY_GRID) return queryGrid = new CGridListCtrl(this);
      return recordList = new QTableView(this);
    case ControlKind::Edit:
      return percentField = new QLineEdit(this);
    case ControlKind::OutputEdit:
      return outputField = new QPlainTextEdit(this);
    case ControlKind::ProgressBar:
      return progressBar = new QProgressBar(this);
    case ControlKind::RadioButton:
      return new QRadioButton(text, this);
    case ControlKind::GroupBox: {
      auto* box = new QGroupBox(text, this);
      // Drawn behind the radio buttons it frames, which come before it.
      box->lower();
      return box;
    }
    case ControlKind::Static: {
      auto* label = new QLabel(text, this);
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
  outputField->setReadOnly(true);
  outputField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  outputField->setTabStopDistance(units.ToPixelsX(OUTPUT_TAB_UNITS));
  outputField->setUndoRedoEnabled(false);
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
  connect(button(IDC_CLASSIFY), &QAbstractButton::clicked, this, [this] { core.OnClassify(); });
  connect(button(IDC_MAKE_TEST_DATA), &QAbstractButton::clicked, this,
          [this] { core.OnMakeTestData(); });
  connect(button(IDC_TEST_ERROR), &QAbstractButton::clicked, this,
          [this] { core.OnCalculateTestError(); });
  connect(button(IDC_TRAINING_ERROR), &QAbstractButton::clicked, this,
          [this] { core.OnCalculateTrainingError(); });
  // Each classifier's radio button, as its row in the classifier table names it.
  const ClassifierTable& classifiers = core.Classifiers();
  for (size_t kind = 0; kind < classifiers.size(); ++kind) {
    QAbstractButton* radio = button(classifiers[kind].radioButtonId);
    if (radio == nullptr) continue;
    connect(radio, &QAbstractButton::clicked, this,
            [this, kind] { core.OnChooseClassifier(static_cast<int>(kind)); });
  }
}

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
  if (!core.OnInitDialog()) return false;
  // The first control in tab order.
  Control(IDC_EXIT)->setFocus(Qt::OtherFocusReason);
  return true;
}

int CDataDlgWindow::RunModal(SurveyRecord* recordTable, int recordCount) {
  // What the process ends with after the codebook's format error.
  constexpr int CODEBOOK_ERROR_STATUS = 255;
  if (!Initialise(recordTable, recordCount)) return CODEBOOK_ERROR_STATUS;
  exec();
  return 0;
}

void CDataDlgWindow::OnOK() { done(QDialog::Accepted); }

void CDataDlgWindow::SetProgressStep(int step) { progress->SetStep(step); }

void CDataDlgWindow::SetProgressRange(int lower, int upper) { progress->SetRange(lower, upper); }

void CDataDlgWindow::SetProgressPos(int pos) { progress->SetPos(pos); }

void CDataDlgWindow::StepProgress() { progress->Step(); }

void CDataDlgWindow::ShowQuestions(
    const std::array<std::string, ATTRIBUTE_COUNT>& questionTexts) {
  recordsModel->ShowQuestions(questionTexts);
  queryGrid->setRowCount(ATTRIBUTE_COUNT);
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
    queryGrid->SetCellText(k, 0, ToQt(questionTexts[k]));
    queryGrid->SetCellText(k, 1, QStringLiteral("NA"));
  }
}

void CDataDlgWindow::ShowRecords(int rowCount) { recordsModel->ShowRecords(rowCount); }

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
  box.exec();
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
