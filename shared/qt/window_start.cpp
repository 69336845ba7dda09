// SPDX-License-Identifier: BSD-3-Clause
#include "shared/qt/window_start.h"

#include <QCoreApplication>
#include <QFile>
#include <QMessageBox>
#include <QStringList>
#include <cstdio>
#include <vector>

std::optional<int> EnterWindowStartFolder(Workbench workbench, const char* title,
                                          std::string* trainingSetFile) {
  // Qt has taken its own options; what is left goes back to the file
  // system's encoding, as the user typed it.
  std::vector<std::string> arguments;
  const QStringList all = QCoreApplication::arguments();
  for (qsizetype i = 1; i < all.size(); ++i) {
    arguments.push_back(QFile::encodeName(all[i]).toStdString());
  }
  const StartFolder start =
      EnterStartFolder(workbench, arguments, ProcessStartEnvironment(workbench));
  if (!start.ok) {
    std::fprintf(stderr, "%s\n", start.message.c_str());
    QMessageBox::critical(nullptr, title, QString::fromLocal8Bit(start.message.c_str()));
    return 2;
  }
  if (trainingSetFile != nullptr) *trainingSetFile = start.trainingSetFile;
  return std::nullopt;
}
