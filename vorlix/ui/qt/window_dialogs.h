// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QFileDialog>
#include <QString>

#include "vorlix/ui/core/plane_surface.h"

class QWidget;

// The extension of the training sets that vorlix saves and ships, which the
// desktop's MIME database knows them by (packaging/vorlix-mime.xml).
constexpr char TRAINING_SET_SUFFIX[] = "vxt";

// The modal dialogs that the plane's commands open. The window tests put in
// their own answers, since a modal dialog waits for a user.
class WindowDialogs {
 public:
  virtual ~WindowDialogs() = default;
  // The file to open, which need not exist; empty when cancelled.
  virtual QString AskOpenFileName(QWidget* parent);
  // The same, the dialog showing the CSV and ARFF tables first.
  virtual QString AskTableFileName(QWidget* parent);
  // The file to save to, after asking before an existing one is replaced;
  // empty when cancelled.
  virtual QString AskSaveFileName(QWidget* parent);
  virtual void ShowMessageBox(QWidget* parent, const QString& text, MessageIcon icon);

  // Sets up a file dialog of the commands: its filters, and for saving the
  // default extension.
  static void Shape(QFileDialog& dialog, QFileDialog::AcceptMode mode);

  // The import dialog: which columns and classes of the table to import;
  // false when cancelled.
  virtual bool AskImportOptions(QWidget* parent, const ImportChoices& choices,
                                PlaneImportOptions* options);
};
