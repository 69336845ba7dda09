#include "zentrel/ui/core/load_data.h"

#include "zentrel/data/data_file_reader.h"

LoadedRecords LoadData(RecordTable& table, DialogSurface& surface) {
  const DataFileResult result = ReadDataFile(table);
  if (result.truncated) surface.ShowMessageBox(TooManyRecordsMessage(), BoxIcon::Information);
  return LoadedRecords{result.opened, result.recordCount};
}
