// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/qt/window_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>

#include "vorlix/ui/qt/import_dialog.h"

namespace {

// Whatever a dialog does to the working directory, the run logs stay where
// they were: they are opened by paths relative to it.
class WorkingDirectoryKeeper {
 public:
  WorkingDirectoryKeeper() : kept(QDir::currentPath()) {}
  ~WorkingDirectoryKeeper() { QDir::setCurrent(kept); }
  WorkingDirectoryKeeper(const WorkingDirectoryKeeper&) = delete;
  WorkingDirectoryKeeper& operator=(const WorkingDirectoryKeeper&) = delete;

 private:
  QString kept;
};

QString AskFileName(QWidget* parent, QFileDialog::AcceptMode mode, bool tablesFirst = false) {
  const WorkingDirectoryKeeper keeper;
  QFileDialog dialog(parent);
  WindowDialogs::Shape(dialog, mode);
  if (tablesFirst) dialog.selectNameFilter("CSV and ARFF tables (*.csv *.arff)");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

}  // namespace

void WindowDialogs::Shape(QFileDialog& dialog, QFileDialog::AcceptMode mode) {
  // Every file shown at first: any file name goes. The open dialog also
  // offers to show the training sets or the tables that a load imports.
  dialog.setAcceptMode(mode);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QString trainingSets = "Training sets (*." + QString(TRAINING_SET_SUFFIX) + ")";
  if (mode == QFileDialog::AcceptOpen) {
    dialog.setLabelText(QFileDialog::Accept, "&Open");
    dialog.setNameFilters({"All files (*)", trainingSets, "CSV and ARFF tables (*.csv *.arff)"});
  } else {
    // A name given with no extension gets the training sets' own, which
    // the desktop knows them by; a name with one (".txt") is kept as it is.
    dialog.setNameFilters({"All files (*)", trainingSets});
    dialog.setDefaultSuffix(TRAINING_SET_SUFFIX);
  }
}

QString WindowDialogs::AskOpenFileName(QWidget* parent) {
  return AskFileName(parent, QFileDialog::AcceptOpen);
}

QString WindowDialogs::AskTableFileName(QWidget* parent) {
  return AskFileName(parent, QFileDialog::AcceptOpen, true);
}

QString WindowDialogs::AskSaveFileName(QWidget* parent) {
  // The save dialog asks before it replaces a file.
  return AskFileName(parent, QFileDialog::AcceptSave);
}

void WindowDialogs::ShowMessageBox(QWidget* parent, const QString& text, MessageIcon icon) {
  const QMessageBox::Icon shown = icon == MessageIcon::Error     ? QMessageBox::Critical
                                  : icon == MessageIcon::Warning ? QMessageBox::Warning
                                                                 : QMessageBox::Information;
  QMessageBox box(shown, "Vorlix", text, QMessageBox::Ok, parent);
  box.exec();
}

bool WindowDialogs::AskImportOptions(QWidget* parent, const ImportChoices& choices,
                                     PlaneImportOptions* options) {
  window::ImportDialog dialog(parent, choices);
  if (dialog.exec() != QDialog::Accepted) return false;
  *options = dialog.Options();
  return true;
}
