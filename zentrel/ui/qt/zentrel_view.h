// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <QWidget>
#include <memory>

#include "shared/local_clock.h"
#include "shared/zeroed_block.h"
#include "zentrel/data/record_table.h"

// The program's one view. It owns the record table for the whole run and
// draws nothing; its first update reads the records and runs the Data
// dialog, and the program ends when that returns.
class CZentrelView final : public QWidget {
  Q_OBJECT

 public:
  // The clock must outlive the view.
  explicit CZentrelView(const LocalClock& clock, QWidget* parent = nullptr);
  ~CZentrelView() override;

  // Returns the process's exit status (see OnLoadData).
  int OnInitialUpdate();
  // Reads "data/data.txt" and runs the Data dialog on its records. Returns
  // 0 (also when the file cannot be opened: no window is shown then), or
  // 255 after a codebook format error.
  int OnLoadData();

  void OnFilePrint();
  void OnFilePrintPreview();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const LocalClock& clock;
  ZeroedPtr<RecordTable> recordTable;
};
