// SPDX-License-Identifier: BSD-3-Clause
// Prints the MIME type of each file named, as Qt's file-type lookup finds it
// (by name, then by content), one a line: what KDE's kmimetypefinder5 does.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <cstdio>

int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  const QMimeDatabase database;
  for (int i = 1; i < argc; ++i) {
    std::printf("%s\n", qPrintable(database.mimeTypeForFile(QString::fromLocal8Bit(argv[i])).name()));
  }
  return 0;
}
