// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "shared/tables/csv_layout.h"
#include "shared/tables/csv_reader.h"
#include "shared/tables/table.h"

// Reading a CSV table's data rows on several threads: the rows from
// `dataStart` cut into pieces at line feeds, each piece read into columns
// of its own, and the columns joined in the file's order into what reading
// the rows one by one gives. A line feed ends a record only outside quotes,
// so a piece that meets a quoted field gives up, as does one that meets
// anything wrong; the caller then reads the rows one by one, which names
// the first bad line. The pieces and the joining stay within what
// table->memory allows, or give up too.

// Where the rows are cut: an offset in the file, the cut falling just past
// the first line feed at or after the byte before it. A planner gives the
// offsets for rows from `dataStart` in a file of `fileSize` bytes.
using CsvCutPlanner = std::vector<uint64_t> (*)(uint64_t dataStart, uint64_t fileSize);
// The planner ReadCsvRecords uses; nullptr for its own (a piece of a few
// megabytes at least for each thread the machine has). Tests set theirs.
void SetCsvCutPlanner(CsvCutPlanner planner);

// Reads every data row of the file `reader` has open, its header read and
// `table` holding its columns, cut where the planner says; each piece with
// the separator and decimal mark of `layout`, as the rows one by one are.
// True with the rows in `table`; false with `table` as it was when the rows
// should be read one by one (no cut, or a piece gave up).
bool ReadCsvRowsInPieces(CsvReader& reader, uint64_t dataStart, int maxRows,
                         const CsvLayout& layout, Table* table);

// A CSV value that stands for a missing one: empty, "?" or "NA".
bool IsMissingCsvValue(std::string_view text);
