// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "zentrel/data/record_table.h"
#include "zentrel/ui/core/dialog_surface.h"

struct LoadedRecords {
  // False when "data/data.txt" could not be opened: no dialog is run then.
  bool opened = false;
  int recordCount = 0;
};

// The Load Data command up to the dialog: reads "data/data.txt" into the
// table and tells the user, through the surface, when the file held more
// records than the table has room for. A file that cannot be opened or read
// is noted as a file problem.
LoadedRecords LoadData(RecordTable& table, DialogSurface& surface);
