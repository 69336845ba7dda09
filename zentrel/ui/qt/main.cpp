// SPDX-License-Identifier: BSD-3-Clause
// zentrel: the survey workbench's window program.
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "shared/local_clock.h"
#include "shared/qt/window_start.h"
#include "shared/standard_options.h"
#include "shared/start_folder.h"
#include "zentrel/tables/table_start.h"
#include "zentrel/ui/qt/import_dialog.h"
#include "zentrel/ui/qt/zentrel_app.h"

namespace {

// "zentrel TABLE.arff": the table becomes a survey in a folder of the
// user's own, where the program then starts. Nothing when the arguments
// name no table; the exit status when the import failed.
std::optional<int> EnterImportedTable(bool* entered) {
  std::vector<std::string> arguments;
  const QStringList all = QCoreApplication::arguments();
  for (qsizetype i = 1; i < all.size(); ++i) {
    arguments.push_back(QFile::encodeName(all[i]).toStdString());
  }
  const std::optional<std::string> table = TableToOpen(arguments);
  if (!table) return std::nullopt;
  TableStart start;
  const std::string userFolder =
      TableUserFolder(ProcessStartEnvironment(Workbench::Zentrel), &start.error);
  if (!userFolder.empty()) {
    // The import step: a table the dialog cannot read is imported as it
    // is, so that its error is told as ever.
    CImportDialog step(*table);
    SurveyImportOptions options;
    if (step.Readable()) {
      // The step's window is the only one yet: its close must not end the
      // program before the Data dialog opens.
      QApplication::setQuitOnLastWindowClosed(false);
      const int answer = step.exec();
      QApplication::setQuitOnLastWindowClosed(true);
      if (answer != QDialog::Accepted) return 0;
      options = step.Options();
    }
    start = ImportTableForStart(*table, userFolder, options);
  }
  if (!start.ok || chdir(start.folder.c_str()) != 0) {
    const std::string message = "zentrel: " + (start.ok ? start.folder + ": cannot start there"
                                                        : start.error);
    std::fprintf(stderr, "%s\n", message.c_str());
    QMessageBox::critical(nullptr, "Zentrel", QString::fromLocal8Bit(message.c_str()));
    return 2;
  }
  QString told;
  for (const std::string& line : start.messages) told += QString::fromUtf8(line.c_str()) + "\n";
  if (!told.isEmpty()) QMessageBox::information(nullptr, "Zentrel", told.trimmed());
  *entered = true;
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status =
          AnswerStandardOptions(argc, argv, "zentrel", StartHelpText(Workbench::Zentrel))) {
    return *status;
  }
  if (const auto status = RefuseUnknownOptions(Workbench::Zentrel, argc, argv)) return *status;
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName("io.github.zentrelvorlix.zentrel");
  bool enteredTable = false;
  if (const auto status = EnterImportedTable(&enteredTable)) return *status;
  if (!enteredTable) {
    if (const auto status = EnterWindowStartFolder(Workbench::Zentrel, "Zentrel")) return *status;
  }
  SystemClock clock;
  return RunZentrel(clock);
}
