// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QString>
#include <string>

// The survey files are single-byte text, as the program was first written
// for: every byte is shown as the Latin-1 character of that number, so a
// label travels from the codebook to the screen and back unchanged.
inline QString ToQt(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string FromQt(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
