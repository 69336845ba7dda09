// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/save_file_choice.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <cerrno>

#include "shared/c_format.h"
#include "shared/file_calls.h"
#include "shared/file_replacement.h"

namespace {

// Asks for a save path and writes files, telling the user when a write fails. The function held
// here, shared by the whole program, stands in for the file dialog as long as it is not empty; it
// is made on first use.
std::function<QString(const QString&)>& SavePathAnswer() {
  static std::function<QString(const QString&)> answer;
  return answer;
}

}  // namespace

QString ChooseSavePath(QWidget* parent, const QString& caption, const QString& suggestedName,
                       const QString& filter) {
  if (SavePathAnswer()) return SavePathAnswer()(suggestedName);
  return QFileDialog::getSaveFileName(parent, caption, QDir::current().filePath(suggestedName),
                                      filter);
}

void AnswerSavePathsWith(std::function<QString(const QString& suggestedName)> answer) {
  SavePathAnswer() = std::move(answer);
}

void TellSaveFailed(QWidget* parent, const std::string& path, int error) {
  const std::string text = CFormat("cannot write %s: %s\nAny file of that name is left as it was.",
                                   path.c_str(), FileErrorText(error).c_str());
  QMessageBox::critical(parent, QStringLiteral("Zentrel"), QString::fromLocal8Bit(text.c_str()));
}

bool SaveFileOrTell(QWidget* parent, const std::string& path, const std::string& bytes) {
  // Cleared first, so that an error left by an earlier call is not told as the reason for this
  // one.
  errno = 0;
  if (ReplaceFileContents(path, {bytes})) return true;
  // errno is read right after the failed write, before the message box can change it.
  TellSaveFailed(parent, path, errno);
  return false;
}
