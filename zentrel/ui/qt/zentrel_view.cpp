// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/zentrel_view.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <cstdio>

#include "shared/c_format.h"
#include "shared/file_problems.h"
#include "zentrel/ui/core/load_data.h"
#include "zentrel/ui/qt/data_dialog_window.h"

CZentrelView::CZentrelView(const LocalClock& clock, QWidget* parent)
    : QWidget(parent), clock(clock), recordTable(MakeZeroed<RecordTable>()) {}

CZentrelView::~CZentrelView() = default;

int CZentrelView::OnInitialUpdate() { return OnLoadData(); }

int CZentrelView::OnLoadData() {
  CDataDlgWindow dialog(clock);
  // The dialog's window, not yet shown, tells of a file too long for the
  // table.
  const LoadedRecords loaded = LoadData(*recordTable, dialog);
  if (!loaded.opened) {
    // No window, status 0, as ever; but the terminal is told why.
    for (const std::string& problem : TakeFileProblems()) {
      std::fprintf(stderr, "zentrel: %s\n", PrintableText(problem).c_str());
    }
    return 0;
  }
  return dialog.RunModal(recordTable->slots, loaded.recordCount);
}

void CZentrelView::paintEvent(QPaintEvent*) {}

void CZentrelView::OnFilePrint() {
  QPrinter printer;
  QPrintDialog dialog(&printer, this);
  // The view draws nothing, so the pages stay blank.
  dialog.exec();
}

void CZentrelView::OnFilePrintPreview() {
  QPrinter printer;
  QPrintPreviewDialog preview(&printer, this);
  preview.exec();
}
