// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/qt/import_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

namespace window {

namespace {

// Turns the description of a table into five combo boxes and the boxes back into import options.
// The constructor fills the boxes, selects the defaults and connects the change signals last. From
// then on a new class column goes through FillClasses and CheckChoice, a change in another box
// through CheckChoice alone, which blocks the Import button while the choice cannot work. The
// boxes themselves hold the choice: Options reads their current texts, so columns and classes are
// known by name, not by index.
QString Text(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Selects the entry of this text, if there is one.
void Select(QComboBox* box, const std::string& text) {
  // findText gives -1 for a text that is not in the box. The box then keeps its current entry,
  // which is the first one if it was just filled.
  const int at = box->findText(Text(text));
  if (at >= 0) box->setCurrentIndex(at);
}

}  // namespace

ImportDialog::ImportDialog(QWidget* parent, const ImportChoices& offered)
    : QDialog(parent), choices(offered) {
  setWindowTitle("Import Table");
  setObjectName("importDialog");
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  const auto newBox = [this](const char* name) {
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    return box;
  };
  xColumn = newBox("xColumn");
  yColumn = newBox("yColumn");
  classColumn = newBox("classColumn");
  firstClass = newBox("firstClass");
  secondClass = newBox("secondClass");
  // numeric and classes are read at the column's index, so both must have an entry for each
  // column. A numeric column that also lists classes is offered as an axis and as the class
  // column; CheckChoice catches the clash.
  for (size_t i = 0; i < choices.columns.size(); ++i) {
    if (choices.numeric[i]) {
      xColumn->addItem(Text(choices.columns[i]));
      yColumn->addItem(Text(choices.columns[i]));
    }
    if (!choices.classes[i].empty()) classColumn->addItem(Text(choices.columns[i]));
  }
  form->addRow("&X axis:", xColumn);
  form->addRow("&Y axis:", yColumn);
  form->addRow("&Class column:", classColumn);
  form->addRow("&Green points (class 1):", firstClass);
  form->addRow("&Blue points (class 2):", secondClass);
  xColumn->setToolTip("The numeric column that goes along the plane");
  yColumn->setToolTip("The numeric column that goes up the plane");
  classColumn->setToolTip("The column whose values are the points' classes");
  firstClass->setToolTip("The class whose rows become green points; rows of other classes are left out");
  secondClass->setToolTip("The class whose rows become blue points");

  problem = new QLabel(this);
  problem->setObjectName("importProblem");
  layout->addWidget(problem);

  firstRows = new QTableWidget(static_cast<int>(choices.firstRows.size()),
                               static_cast<int>(choices.columns.size()), this);
  firstRows->setObjectName("firstRows");
  firstRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
  firstRows->setFocusPolicy(Qt::NoFocus);
  firstRows->setToolTip("The table's first rows");
  QStringList headers;
  for (const std::string& column : choices.columns) headers << Text(column);
  firstRows->setHorizontalHeaderLabels(headers);
  for (size_t r = 0; r < choices.firstRows.size(); ++r) {
    // Rows may differ in length from the header. With three columns, a row of five values shows
    // its first three, and a row of two leaves the last cell empty.
    for (size_t c = 0; c < choices.firstRows[r].size() && c < choices.columns.size(); ++c) {
      firstRows->setItem(static_cast<int>(r), static_cast<int>(c),
                         new QTableWidgetItem(Text(choices.firstRows[r][c])));
    }
  }
  firstRows->resizeColumnsToContents();
  layout->addWidget(firstRows);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
  importButton = buttons->addButton("&Import", QDialogButtonBox::AcceptRole);
  importButton->setObjectName("importButton");
  importButton->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);

  // The class column must be selected before FillClasses, which reads it, and the two classes
  // after it, since filling replaces the entries of their boxes.
  Select(xColumn, choices.defaults.xName);
  Select(yColumn, choices.defaults.yName);
  Select(classColumn, choices.defaults.className);
  FillClasses();
  // Without exactly two default classes the boxes stay as FillClasses left them, on the first and
  // second value.
  if (choices.defaults.classes.size() == 2) {
    Select(firstClass, choices.defaults.classes[0]);
    Select(secondClass, choices.defaults.classes[1]);
  }
  // Refilling the class boxes sends their own change signals while the lists are half built, so
  // CheckChoice is called once more on the finished lists.
  connect(classColumn, &QComboBox::currentIndexChanged, this, [this] {
    FillClasses();
    CheckChoice();
  });
  for (QComboBox* box : {xColumn, yColumn, firstClass, secondClass}) {
    connect(box, &QComboBox::currentIndexChanged, this, &ImportDialog::CheckChoice);
  }
  // The signals were not yet connected while the defaults were selected, so the starting choice is
  // judged here.
  CheckChoice();
  xColumn->setFocus(Qt::OtherFocusReason);
}

// Both boxes get the full list of the column's values. Green stays on the first and blue moves to
// the second, so values a, b, c start as a against b. With a single value both stay on it, and
// CheckChoice refuses the column.
void ImportDialog::FillClasses() {
  firstClass->clear();
  secondClass->clear();
  const std::string name = classColumn->currentText().toStdString();
  for (size_t i = 0; i < choices.columns.size(); ++i) {
    if (choices.columns[i] != name) continue;
    for (const std::string& value : choices.classes[i]) {
      firstClass->addItem(Text(value));
      secondClass->addItem(Text(value));
    }
    break;
  }
  // The two most frequent, as the import takes them.
  if (secondClass->count() > 1) secondClass->setCurrentIndex(1);
}

void ImportDialog::CheckChoice() {
  // The import refuses what is said here; the dialog says it first.
  QString said;
  // The first case that applies gives the message, starting with what no choice in the dialog can
  // mend. Both axis boxes hold the same columns, so counting one is enough. If x, y and class all
  // name the same column, the message is about the axes; the class column's turn comes once they
  // differ.
  if (xColumn->count() < 2) {
    said = "The table has fewer than two numeric columns.";
  } else if (firstClass->count() < 2) {
    said = "The class column holds fewer than two values.";
  } else if (xColumn->currentText() == yColumn->currentText()) {
    said = "The x and y axes need two different columns.";
  } else if (classColumn->currentText() == xColumn->currentText() ||
             classColumn->currentText() == yColumn->currentText()) {
    said = "The class column cannot be an axis too.";
  } else if (firstClass->currentText() == secondClass->currentText()) {
    said = "Green and blue need two different classes.";
  }
  // One text drives both widgets: empty means the choice can be imported, which hides the label
  // and enables the button.
  problem->setText(said);
  problem->setVisible(!said.isEmpty());
  importButton->setEnabled(said.isEmpty());
}

// Reads the boxes as they stand, without checking them again; an empty box gives an empty name.
// The order of the two classes matters: the first becomes green, the second blue.
PlaneImportOptions ImportDialog::Options() const {
  PlaneImportOptions options;
  options.xName = xColumn->currentText().toStdString();
  options.yName = yColumn->currentText().toStdString();
  options.className = classColumn->currentText().toStdString();
  options.classes = {firstClass->currentText().toStdString(),
                     secondClass->currentText().toStdString()};
  return options;
}

}  // namespace window
