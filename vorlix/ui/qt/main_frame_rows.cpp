// SPDX-License-Identifier: BSD-3-Clause
// The classifiers beyond the standard ones in the main window: each is
// turned on from the View menu, which shows its tool-bar button, gives it a
// panel side by side and puts its parameters in a pane of sliders, where a
// move runs it again.
#include <QFormLayout>
#include <QGroupBox>
#include <QMenu>
#include <QSlider>
#include <QVBoxLayout>

#include "vorlix/classifiers/plane_classifier.h"
#include "vorlix/ui/qt/main_frame.h"
#include "vorlix/ui/qt/vorlix_view.h"

namespace window {

void CMainFrame::CreateRowsOnRequest(QMenu* view) {
  parametersDock = new QDockWidget("Parameters", this);
  parametersDock->setObjectName("parametersDock");
  auto* sliders = new QWidget(parametersDock);
  auto* column = new QVBoxLayout(sliders);
  parametersDock->setWidget(sliders);
  // A window of its own, as the curve's: docked it would take the plane's room.
  parametersDock->setFeatures(QDockWidget::DockWidgetClosable);
  parametersDock->setAllowedAreas(Qt::NoDockWidgetArea);
  addDockWidget(Qt::RightDockWidgetArea, parametersDock);
  parametersDock->setFloating(true);
  parametersDock->hide();

  QMenu* rows = view->addMenu("Classifiers on &Request");
  const PlaneClassifierTable& classifiers = AllPlaneClassifiers();
  for (size_t row = StandardClassifiers().size(); row < classifiers.size(); ++row) {
    const PlaneClassifierRow& classifier = classifiers[row];
    QAction* entry = rows->addAction(classifier.panelTitle);
    entry->setObjectName(QString("turnOn_") + classifier.batchWord);
    entry->setCheckable(true);
    entry->setStatusTip(QString("Show the %1 button, its panel side by side and its parameters")
                            .arg(classifier.panelTitle));
    connect(entry, &QAction::toggled, this, [this, row](bool on) { TurnOnRow(row, on); });

    auto* group = new QGroupBox(classifier.panelTitle, sliders);
    auto* form = new QFormLayout(group);
    for (size_t index = 0; index < classifier.parameters.size(); ++index) {
      const PlaneParameter& parameter = classifier.parameters[index];
      auto* slider = new QSlider(Qt::Horizontal, group);
      slider->setObjectName(QString("%1.%2").arg(classifier.batchWord, parameter.key));
      slider->setRange(parameter.least, parameter.most);
      slider->setValue(parameter.value);
      slider->setMinimumWidth(160);
      auto* value = new QLabel(QString::number(parameter.value), group);
      auto* line = new QHBoxLayout;
      line->addWidget(slider, 1);
      line->addWidget(value);
      form->addRow(parameter.key, line);
      connect(slider, &QSlider::valueChanged, this, [this, row, index, value](int chosen) {
        value->setText(QString::number(chosen));
        planeView->SetParameter(row, index, chosen);
        TellFileProblems();
      });
    }
    group->hide();
    column->addWidget(group);
    rowParameters[row] = group;
  }
  column->addStretch(1);
  QAction* showParameters = parametersDock->toggleViewAction();
  showParameters->setObjectName("parametersPane");
  showParameters->setText("&Parameters");
  showParameters->setStatusTip("Show the sliders of the parameters of the classifiers turned on");
  rows->addSeparator();
  rows->addAction(showParameters);
}

void CMainFrame::TurnOnRow(size_t row, bool on) {
  if (rowActions.count(row) != 0) rowActions[row]->setVisible(on);
  planeView->TurnOnRow(row, on);
  const PlaneClassifierTable& classifiers = AllPlaneClassifiers();
  if (rowParameters.count(row) != 0) rowParameters[row]->setVisible(on);
  bool anyParameters = false;
  for (const auto& [each, group] : rowParameters) {
    anyParameters = anyParameters ||
                    (planeView->RowOn(each) && !classifiers[each].parameters.empty());
  }
  // The pane comes with the first row turned on and goes with the last.
  if (anyParameters != parametersDock->isVisible()) parametersDock->setVisible(anyParameters);
}

}  // namespace window
