// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/import_dialog.h"

#include <QComboBox>
#include <algorithm>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "shared/c_format.h"
#include "zentrel/data/survey_record.h"

namespace {

// The separators offered, in the box's order.
constexpr char kSeparators[] = {',', ';', '\t'};
// One attribute is kept back for the class, so this is the most columns that accept() lets
// through. The label in the constructor and the warning in UpdateNote spell their number out and
// do not follow this constant.
constexpr int kMostColumns = ATTRIBUTE_COUNT - 1;

// The length is passed along, so a null byte in the text does not cut it short.
QString Utf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

// The first Reread runs before any signal is connected and lets PreviewImport find the separator.
// The box is then set to the separator found, and only after that do box changes start new
// readings. Connecting earlier would make setCurrentIndex below read the table a second time.
CImportDialog::CImportDialog(const std::string& tablePath, QWidget* parent)
    : QDialog(parent), tablePath(tablePath) {
  setWindowTitle(QStringLiteral("Import ") + Utf8(tablePath));
  separatorBox = new QComboBox(this);
  separatorBox->addItems({QStringLiteral("comma ,"), QStringLiteral("semicolon ;"),
                          QStringLiteral("tab")});
  classBox = new QComboBox(this);
  rows = new QTableWidget(this);
  // The table only shows a sample: it cannot be edited and Tab passes over it.
  rows->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rows->setFocusPolicy(Qt::NoFocus);
  rows->setMaximumHeight(180);
  columnList = new QListWidget(this);
  note = new QLabel(this);
  note->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Import"));
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("&Separator:"), separatorBox);
  form->addRow(QStringLiteral("&Class:"), classBox);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("The first rows:"), this));
  layout->addWidget(rows);
  layout->addLayout(form);
  auto* columnsLabel =
      new QLabel(QStringLiteral("C&olumns to keep (at most 13), with what each tells about the "
                                "class (information gain):"),
                 this);
  // The buddy makes the label's Alt+O shortcut move the focus to the list.
  columnsLabel->setBuddy(columnList);
  layout->addWidget(columnsLabel);
  layout->addWidget(columnList, 1);
  layout->addWidget(note);
  layout->addWidget(buttons);
  resize(640, 560);

  Reread(true);
  // A separator of ';' gives index 1; one that the box does not offer falls back to index 0.
  const auto found =
      std::find(std::begin(kSeparators), std::end(kSeparators), preview.layout.separator);
  separatorBox->setCurrentIndex(found == std::end(kSeparators)
                                    ? 0
                                    : static_cast<int>(found - std::begin(kSeparators)));
  separatorChosen = true;
  // Another separator can split the rows into other columns, so the class in the box is not passed
  // on. A change of class keeps the separator and passes the new name.
  connect(separatorBox, &QComboBox::currentIndexChanged, this, [this] { Reread(true); });
  connect(classBox, &QComboBox::currentIndexChanged, this, [this] { Reread(false); });
  connect(columnList, &QListWidget::itemChanged, this, [this] { UpdateNote(); });
  connect(buttons, &QDialogButtonBox::accepted, this, &CImportDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CImportDialog::reject);
}

void CImportDialog::Reread(bool classChanged) {
  // The first reading finds the separator; later ones take the box's.
  const int chosen = separatorBox->currentIndex();
  // An index of 1 gives ';'. Before the first reading is done, or with nothing selected (-1), 0 is
  // passed instead.
  const char separator = separatorChosen && chosen >= 0 ? kSeparators[chosen] : 0;
  const std::string className = classChanged ? "" : classBox->currentText().toStdString();
  PreviewImport(tablePath, separator, className, &preview);
  ShowPreview();
}

void CImportDialog::ShowPreview() {
  // Filling the class box would otherwise emit currentIndexChanged and re-enter Reread, and each
  // item set up below would run UpdateNote on a half-built list. UpdateNote is therefore called
  // once at the end.
  const QSignalBlocker quietClass(classBox);
  const QSignalBlocker quietList(columnList);
  rows->clear();
  columnList->clear();
  if (!preview.error.empty()) {
    classBox->clear();
    // clear() drops the cells and headers but keeps the table's dimensions, so they are set to
    // zero separately.
    rows->setRowCount(0);
    rows->setColumnCount(0);
    note->setText(Utf8(preview.error));
    return;
  }
  rows->setColumnCount(static_cast<int>(preview.columns.size()));
  rows->setRowCount(static_cast<int>(preview.firstRows.size()));
  QStringList names;
  for (const ImportColumn& column : preview.columns) names.push_back(Utf8(column.name));
  rows->setHorizontalHeaderLabels(names);
  for (size_t r = 0; r < preview.firstRows.size(); ++r) {
    for (size_t c = 0; c < preview.firstRows[r].size(); ++c) {
      rows->setItem(static_cast<int>(r), static_cast<int>(c),
                    new QTableWidgetItem(Utf8(preview.firstRows[r][c])));
    }
  }
  if (classBox->count() != names.size()) {
    classBox->clear();
    classBox->addItems(names);
  }
  classBox->setCurrentIndex(preview.classIndex);
  for (size_t i = 0; i < preview.columns.size(); ++i) {
    // The class is not offered as a column to keep. List rows therefore differ from column
    // indexes: with the class at 2, column 3 stands in list row 2.
    if (static_cast<int>(i) == preview.classIndex) continue;
    const ImportColumn& column = preview.columns[i];
    // A numeric column "age" with a gain of 0.25 reads "age   0.250   numbers, in bins".
    const std::string text = column.unusable
                                 ? column.name + "   (too many different values)"
                                 : column.name + CFormat("   %.3f", column.gain) +
                                       (column.numeric ? "   numbers, in bins" : "");
    auto* item = new QListWidgetItem(Utf8(text), columnList);
    // The visible text carries the gain and remarks, so the bare name is stored beside it for
    // UpdateNote and Options.
    item->setData(Qt::UserRole, Utf8(column.name));
    // Without the enabled and checkable flags the user cannot tick an unusable column.
    item->setFlags(column.unusable ? Qt::ItemIsSelectable
                                   : Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(column.suggested ? Qt::Checked : Qt::Unchecked);
  }
  if (columnList->count() > 0) columnList->setCurrentRow(0);
  UpdateNote();
}

// Rebuilds the whole note from the preview and the current ticks. After a failed reading it
// returns at once, which leaves the error from ShowPreview standing.
void CImportDialog::UpdateNote() {
  if (!preview.error.empty()) return;
  QStringList lines;
  if (preview.layout.decimalComma) lines.push_back(QStringLiteral("Numbers are written with a decimal comma."));
  if (preview.classNumeric) {
    lines.push_back(QStringLiteral("The class is a number: its values go into at most 9 bins of "
                                   "about equal size, one class each."));
  }
  QStringList leftOut;
  int kept = 0;
  for (int i = 0; i < columnList->count(); ++i) {
    QListWidgetItem* item = columnList->item(i);
    if (item->checkState() == Qt::Checked) {
      ++kept;
    } else {
      leftOut.push_back(item->data(Qt::UserRole).toString());
    }
  }
  // This only warns; accept() is what refuses too many columns.
  if (kept > kMostColumns) {
    lines.push_back(QStringLiteral("%1 columns ticked: a survey has room for 13 besides the class.")
                        .arg(kept));
  }
  if (!leftOut.isEmpty()) {
    lines.push_back(QStringLiteral("Left out (%1): ").arg(leftOut.size()) +
                    leftOut.join(QStringLiteral(", ")));
  }
  note->setText(lines.join(QStringLiteral("\n")));
}

// After a failed reading the result has no columns added, which accept() relies on as it calls
// this before checking anything. Otherwise classIndex must be a valid index into the columns. Kept
// names follow the list's order, which is that of the preview without the class.
SurveyImportOptions CImportDialog::Options() const {
  SurveyImportOptions options;
  if (!preview.error.empty()) return options;
  options.className = preview.columns[static_cast<size_t>(preview.classIndex)].name;
  for (int i = 0; i < columnList->count(); ++i) {
    QListWidgetItem* item = columnList->item(i);
    if (item->checkState() == Qt::Checked) {
      options.columns.push_back(item->data(Qt::UserRole).toString().toStdString());
    }
  }
  const int chosen = separatorBox->currentIndex();
  options.separator = chosen >= 0 ? kSeparators[chosen] : 0;
  return options;
}

// Enter is only noted here and acts on release; passing it to QDialog would press the default
// button at once. A fresh press sets enterDown, while auto-repeat leaves it as it was, so a key
// already held when the dialog opens does not count as a press.
void CImportDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    enterDown = !event->isAutoRepeat() || enterDown;
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void CImportDialog::keyReleaseEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Some platforms send releases during auto-repeat, and these must not accept. A release without
  // a noted press goes on to QDialog.
  if (enter && !event->isAutoRepeat() && enterDown) {
    // Cleared first, so that if accept() refuses, another press is needed to try again.
    enterDown = false;
    accept();
    return;
  }
  QDialog::keyReleaseEvent(event);
}

// Both the Import button and Enter end up here. When nothing is ticked, too much is ticked or the
// table is not readable, it returns without closing, and the user can change the choices.
void CImportDialog::accept() {
  const SurveyImportOptions options = Options();
  if (!Readable() || options.columns.empty() ||
      options.columns.size() > static_cast<size_t>(kMostColumns)) {
    return;
  }
  QDialog::accept();
}
