// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/qt/log_view.h"

#include <QScrollBar>

namespace window {

CLogView::CLogView(PlaneSurface& surface, QWidget* parent)
    : QPlainTextEdit(parent), log(std::make_unique<::CLogView>(surface)) {
  setReadOnly(true);
  // Lines are not wrapped; the text scrolls sideways with the caret.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFrameShape(QFrame::Box);
}

void CLogView::ShowText(const std::string& wholeText) {
  // The core keeps the "\r\n" line breaks of the pane's text; a line break
  // is one line here.
  QString text = QString::fromUtf8(wholeText.data(), static_cast<qsizetype>(wholeText.size()));
  text.replace("\r\n", "\n");
  setPlainText(text);
  moveCursor(QTextCursor::Start);
  verticalScrollBar()->setValue(0);
}

void CLogView::focusInEvent(QFocusEvent* event) {
  if (planeView != nullptr) emit activationHandedBack(planeView);
  QPlainTextEdit::focusInEvent(event);
}

}  // namespace window
