// SPDX-License-Identifier: BSD-3-Clause
// The Data dialog's classifier choice from the classifier table: the
// template's radio buttons for its own rows, buttons of the window's own
// for the rows on request, and a spin box per parameter of the chosen row.
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "zentrel/ui/qt/classifier_choice_places.h"
#include "zentrel/ui/qt/data_dialog_window.h"

void CDataDlgWindow::CreateClassifierChoice() {
  core.HoldBackRowsOnRequest();
  const ClassifierTable& rows = core.Classifiers();
  int placed = 0;
  for (const ClassifierRow& row : rows) placed += row.radioButtonId == 0 && row.onRequest;
  const std::vector<ChoicePlace> places = PlacesInStrip(ROW_BUTTON_STRIP, placed);
  // In the tab order after the template's buttons, which come first.
  QWidget* previous = nullptr;
  int next = 0;
  rowButtons.assign(rows.size(), nullptr);
  parameterBoxes.assign(rows.size(), {});
  for (size_t kind = 0; kind < rows.size(); ++kind) {
    const ClassifierRow& row = rows[kind];
    if (row.radioButtonId != 0) {
      rowButtons[kind] = static_cast<QAbstractButton*>(Control(row.radioButtonId));
      previous = rowButtons[kind];
    } else if (row.onRequest) {
      // A sibling of the template's buttons, and so one of their exclusive group.
      auto* button = new QRadioButton(QString::fromLatin1(row.batchWord), page);
      const ChoicePlace& place = places[next++];
      button->setGeometry(units.ToPixels(place.x, place.y, place.width, place.height));
      button->setToolTip(QString::fromLatin1(row.name));
      connect(button, &QAbstractButton::clicked, this,
              [this, kind] { core.OnChooseClassifier(static_cast<int>(kind)); });
      if (previous != nullptr) setTabOrder(previous, button);
      previous = button;
      rowButtons[kind] = button;
    }
    if (rowButtons[kind] == nullptr) continue;
    connect(rowButtons[kind], &QAbstractButton::clicked, this,
            [this, kind] { ShowParametersOf(static_cast<int>(kind)); });
    const std::vector<ChoicePlace> boxPlaces =
        PlacesInStrip(PARAMETER_STRIP, static_cast<int>(row.parameters.size()));
    for (size_t index = 0; index < row.parameters.size(); ++index) {
      const ClassifierParameter& parameter = row.parameters[index];
      auto* box = new QSpinBox(page);
      box->setGeometry(units.ToPixels(boxPlaces[index].x, boxPlaces[index].y,
                                      boxPlaces[index].width, boxPlaces[index].height));
      box->setRange(parameter.least, parameter.most);
      box->setValue(parameter.value);
      // Typing a number sets it once, not at each digit.
      box->setKeyboardTracking(false);
      box->setAccessibleName(QString::fromLatin1(parameter.key));
      box->setToolTip(QString::fromLatin1(parameter.key) + QStringLiteral(": ") +
                      QString::fromLatin1(parameter.meaning));
      // Enter there sets the value rather than pressing Exit.
      box->installEventFilter(this);
      box->hide();
      connect(box, &QSpinBox::valueChanged, this, [this, kind, index](int value) {
        core.OnSetParameter(static_cast<int>(kind), static_cast<int>(index), value);
      });
      parameterBoxes[kind].push_back(box);
    }
  }
  for (const std::vector<QSpinBox*>& boxes : parameterBoxes) {
    for (QSpinBox* box : boxes) {
      if (previous != nullptr) setTabOrder(previous, box);
      previous = box;
    }
  }
}

void CDataDlgWindow::ShowParametersOf(int kind) {
  const ClassifierTable& rows = core.Classifiers();
  for (size_t row = 0; row < parameterBoxes.size(); ++row) {
    for (size_t index = 0; index < parameterBoxes[row].size(); ++index) {
      QSpinBox* box = parameterBoxes[row][index];
      if (static_cast<int>(row) == kind) {
        const QSignalBlocker quiet(box);
        box->setValue(rows[row].parameters[index].value);
      }
      box->setVisible(static_cast<int>(row) == kind);
    }
  }
}

QAbstractButton* CDataDlgWindow::ChoiceButton(int kind) const {
  if (kind < 0 || static_cast<size_t>(kind) >= rowButtons.size()) return nullptr;
  return rowButtons[kind];
}

const std::vector<QSpinBox*>& CDataDlgWindow::ParameterBoxes(int kind) const {
  static const std::vector<QSpinBox*> none;
  if (kind < 0 || static_cast<size_t>(kind) >= parameterBoxes.size()) return none;
  return parameterBoxes[kind];
}
