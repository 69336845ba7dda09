// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/core/load_data.h"

#include "shared/file_problems.h"
#include "zentrel/data/data_file_reader.h"

LoadedRecords LoadData(RecordTable& table, DialogSurface& surface) {
  const DataFileResult result = ReadDataFile(table);
  if (!result.opened) NoteFileProblem(DATA_FILE_PATH, FileAccess::Read, result.openError);
  // No problem ends the function early, so after a failed read the caller still gets the count of
  // records that ReadDataFile reported.
  if (result.readError != 0) NoteFileProblem(DATA_FILE_PATH, FileAccess::Read, result.readError);
  if (result.truncated) surface.ShowMessageBox(TooManyRecordsMessage(), BoxIcon::Information);
  return LoadedRecords{result.opened, result.recordCount};
}
