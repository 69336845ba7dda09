// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QObject>
#include <QString>

// The document: it holds no data of its own (the points live in the plane
// view); only its title, which the main frame's caption shows.
class CVorlixDoc : public QObject {
  Q_OBJECT

 public:
  // The framework's name of a document that has none yet.
  static constexpr const char* UNTITLED = "Untitled";

  // A new document: the title becomes the untitled name again.
  bool OnNewDocument();
  void SetTitle(const QString& title);
  const QString& Title() const { return title; }

 signals:
  void titleChanged(const QString& title);

 private:
  QString title = UNTITLED;
};
