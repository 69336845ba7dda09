// SPDX-License-Identifier: BSD-3-Clause
// The Data dialog's classifier choice from the classifier table: the
// template's radio buttons for its own rows, buttons of the window's own
// for the rows on request, and for the chosen row's parameters a button
// that names their values as the reports do ("depth=8,leaf=2") and opens a
// small panel with a labelled spin box per parameter. The free strip beside
// Exit holds no more than one button: a box per parameter there would have
// no room to say what it sets.
#include <algorithm>

#include <QDialog>
#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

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
  parameterPanels.assign(rows.size(), nullptr);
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
    if (row.parameters.empty()) continue;
    auto* panel = new QDialog(this, Qt::Popup);
    // A window of its own does not take the dialog's font by itself.
    panel->setFont(page->font());
    panel->setAccessibleName(QString::fromLatin1(row.name) + QStringLiteral(" parameters"));
    // A popup has no window frame: a raised panel shows where it ends.
    auto* outline = new QFrame(panel);
    outline->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto* whole = new QVBoxLayout(panel);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(outline);
    auto* form = new QFormLayout(outline);
    for (size_t index = 0; index < row.parameters.size(); ++index) {
      const ClassifierParameter& parameter = row.parameters[index];
      auto* box = new QSpinBox(outline);
      box->setRange(parameter.least, parameter.most);
      box->setValue(parameter.value);
      // Typing a number sets it once, not at each digit.
      box->setKeyboardTracking(false);
      box->setAccessibleName(QString::fromLatin1(parameter.key));
      box->setToolTip(QString::fromLatin1(parameter.meaning));
      // Enter there sets the value rather than closing the panel.
      box->installEventFilter(this);
      auto* label = new QLabel(QString::fromLatin1(parameter.key) + QStringLiteral(" (") +
                                   QString::fromLatin1(parameter.meaning) + QStringLiteral("):"),
                               outline);
      label->setBuddy(box);
      form->addRow(label, box);
      connect(box, &QSpinBox::valueChanged, this, [this, kind, index](int value) {
        core.OnSetParameter(static_cast<int>(kind), static_cast<int>(index), value);
        NameParametersOf(static_cast<int>(kind));
      });
      parameterBoxes[kind].push_back(box);
    }
    parameterPanels[kind] = panel;
  }
  parametersButton = new QPushButton(page);
  parametersButton->setGeometry(units.ToPixels(PARAMETER_STRIP.x, PARAMETER_STRIP.y,
                                               PARAMETER_STRIP.width, PARAMETER_STRIP.height));
  parametersButton->setAutoDefault(false);
  parametersButton->hide();
  connect(parametersButton, &QAbstractButton::clicked, this, &CDataDlgWindow::OpenParameters);
  if (previous != nullptr) setTabOrder(previous, parametersButton);
}

void CDataDlgWindow::NameParametersOf(int kind) {
  const ClassifierParameters& parameters = core.Classifiers()[kind].parameters;
  const QString named = QString::fromLatin1(ParameterText(parameters));
  parametersButton->setToolTip(QStringLiteral("Parameters: ") + named);
  // What the style leaves of the button's width for its text; what does not
  // fit is cut with an ellipsis, the whole in the tool tip and the panel.
  QStyleOptionButton option;
  option.initFrom(parametersButton);
  const int frame = parametersButton->style()
                        ->sizeFromContents(QStyle::CT_PushButton, &option, QSize(0, 0),
                                           parametersButton)
                        .width();
  const int room = parametersButton->width() - frame;
  parametersButton->setText(
      parametersButton->fontMetrics().elidedText(named, Qt::ElideRight, room));
}

void CDataDlgWindow::OpenParameters() {
  const int kind = core.ClassifierKind();
  if (kind < 0 || static_cast<size_t>(kind) >= parameterPanels.size()) return;
  QDialog* panel = parameterPanels[kind];
  if (panel == nullptr) return;
  panel->adjustSize();
  // Under the button, within the screen.
  QPoint at = parametersButton->mapToGlobal(QPoint(0, parametersButton->height()));
  if (const QScreen* screen = parametersButton->screen()) {
    const QRect room = screen->availableGeometry();
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - panel->width())));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - panel->height())));
  }
  panel->move(at);
  panel->show();
  parameterBoxes[kind].front()->setFocus(Qt::PopupFocusReason);
  parameterBoxes[kind].front()->selectAll();
}

void CDataDlgWindow::ShowParametersOf(int kind) {
  const ClassifierTable& rows = core.Classifiers();
  for (QDialog* panel : parameterPanels) {
    if (panel != nullptr) panel->hide();
  }
  if (kind < 0 || static_cast<size_t>(kind) >= rows.size() || rows[kind].parameters.empty()) {
    parametersButton->hide();
    return;
  }
  for (size_t index = 0; index < parameterBoxes[kind].size(); ++index) {
    const QSignalBlocker quiet(parameterBoxes[kind][index]);
    parameterBoxes[kind][index]->setValue(rows[kind].parameters[index].value);
  }
  NameParametersOf(kind);
  parametersButton->show();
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

QAbstractButton* CDataDlgWindow::ParametersButton() const { return parametersButton; }
