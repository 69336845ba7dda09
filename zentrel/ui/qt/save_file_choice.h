// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

// Asks where to save a file, offering `suggestedName` in the working
// folder; empty when the user cancelled.
QString ChooseSavePath(QWidget* parent, const QString& caption, const QString& suggestedName,
                       const QString& filter);
// Window tests answer the question themselves, with no file dialog;
// an empty function brings the dialog back.
void AnswerSavePathsWith(std::function<QString(const QString& suggestedName)> answer);

// Writes `bytes` over `path` whole or not at all; when that fails, says so
// in a box, whose words are the ones zentrel-batch prints, and returns
// false: the file there is left as it was.
bool SaveFileOrTell(QWidget* parent, const std::string& path, const std::string& bytes);
// The box of a write that failed with `error`.
void TellSaveFailed(QWidget* parent, const std::string& path, int error);
