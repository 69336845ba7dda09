// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/ui/qt/vorlix_doc.h"

// Sets the document's title and signals each assignment, even of an unchanged text.
bool CVorlixDoc::OnNewDocument() {
  SetTitle(UNTITLED);
  return true;
}

void CVorlixDoc::SetTitle(const QString& newTitle) {
  title = newTitle;
  emit titleChanged(title);
}
