// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>
#include <string>

// The survey's texts are single bytes, as the program was first written
// for: every byte is shown as the Latin-1 character of that number, so a
// label travels from the codebook to the screen and back unchanged. A
// codebook marked as UTF-8 makes them UTF-8 instead, for the whole
// program: the Data dialog says which once it has read the codebook.
inline bool surveyTextIsUtf8 = false;

inline void SetSurveyTextUtf8(bool utf8) { surveyTextIsUtf8 = utf8; }

inline QString ToQt(const std::string& bytes) {
  const auto size = static_cast<qsizetype>(bytes.size());
  return surveyTextIsUtf8 ? QString::fromUtf8(bytes.data(), size)
                          : QString::fromLatin1(bytes.data(), size);
}

inline std::string FromQt(const QString& text) {
  const QByteArray bytes = surveyTextIsUtf8 ? text.toUtf8() : text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
