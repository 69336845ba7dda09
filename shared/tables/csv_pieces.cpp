// SPDX-License-Identifier: BSD-3-Clause
#include "shared/tables/csv_pieces.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "shared/thread_shares.h"

namespace {

CsvCutPlanner cutPlanner = nullptr;

// Below this many bytes a piece costs more in threads than it saves.
constexpr uint64_t kPieceBytes = uint64_t{2} << 20;
constexpr unsigned kMaxPieces = 64;

std::vector<uint64_t> PlanCuts(uint64_t dataStart, uint64_t fileSize) {
  std::vector<uint64_t> cuts;
  if (fileSize <= dataStart) return cuts;
  const uint64_t bytes = fileSize - dataStart;
  const uint64_t pieces = std::min<uint64_t>(
      {bytes / kPieceBytes, std::clamp(std::thread::hardware_concurrency(), 1u, kMaxPieces)});
  for (uint64_t k = 1; k < pieces; ++k) cuts.push_back(dataStart + bytes / pieces * k);
  return cuts;
}

// The offset just past the first line feed at or after byte `cut - 1`, or 0
// when there is none before the end.
uint64_t PieceStartAt(int fd, uint64_t cut) {
  char bytes[4096];
  for (uint64_t at = cut - 1;;) {
    const ssize_t got = pread(fd, bytes, sizeof bytes, static_cast<off_t>(at));
    if (got <= 0) return 0;
    const void* feed = memchr(bytes, '\n', static_cast<size_t>(got));
    if (feed != nullptr) return at + (static_cast<const char*>(feed) - bytes) + 1;
    at += static_cast<uint64_t>(got);
  }
}

struct Piece {
  uint64_t begin = 0;
  uint64_t end = UINT64_MAX;
  Table table;
  bool read = false;
};

bool ReadPieceRows(int fd, int maxRows, const CsvLayout& layout, Piece* piece,
                   const std::atomic<bool>& gaveUp) {
  // On the heap: its buffer is more than some threads' whole stack.
  const auto own = std::make_unique<CsvReader>();
  CsvReader& reader = *own;
  reader.SetSeparator(layout.separator);
  if (!reader.OpenPiece(fd, piece->begin, piece->end, true)) return false;
  Table& table = piece->table;
  const uint64_t end = std::min(piece->end, reader.FileSize());
  const uint64_t bytes = end > piece->begin ? end - piece->begin : 0;
  std::vector<std::string> fields;
  std::string problem;
  CsvReader::Outcome outcome;
  while ((outcome = reader.ReadRecord(&fields)) == CsvReader::Outcome::Record) {
    if (table.rowCount == maxRows || fields.size() != table.columns.size() ||
        gaveUp.load(std::memory_order_relaxed)) {
      return false;
    }
    // As TableMemory::ExpectRows guesses for the whole file.
    const uint64_t taken = reader.BytesRead() - piece->begin;
    if (table.rowCount >= 1000 && bytes > taken) {
      table.memory.rowsExpected = static_cast<size_t>(std::min(
          static_cast<double>(table.rowCount) * static_cast<double>(bytes) /
                  static_cast<double>(taken) + 1,
          static_cast<double>(maxRows)));
    }
    for (size_t i = 0; i < fields.size(); ++i) {
      if (layout.decimalComma) fields[i] = WithDecimalPoint(fields[i]);
      if (!AddColumnValue(table.columns[i], fields[i], IsMissingCsvValue(fields[i]),
                          table.memory, &problem)) {
        return false;
      }
    }
    ++table.rowCount;
  }
  piece->read = outcome == CsvReader::Outcome::End && reader.ReadError() == 0;
  return piece->read;
}

// Once one piece has given up the others need not go on.
void ReadPiece(int fd, int maxRows, const CsvLayout& layout, Piece* piece,
               std::atomic<bool>& gaveUp) {
  if (!ReadPieceRows(fd, maxRows, layout, piece, gaveUp)) gaveUp.store(true, std::memory_order_relaxed);
}

// Room for exactly `count` items, counted.
template <typename T>
bool ReserveExactly(std::vector<T>& items, size_t count, TableMemory& memory) {
  if (!memory.Take(TableMemory::Held(count * sizeof(T)))) return false;
  items.reserve(count);
  return true;
}

template <typename T>
void FreeRows(std::vector<T>& items) {
  std::vector<T>().swap(items);
}

// The values of piece column `from` added to `to` as reading its rows after
// those before would add them: each new text in order, until the column
// meets more than it keeps. `map` gets each value's index in `to`. False
// when the result cannot be told from what the piece kept.
bool JoinValues(const TableColumn& from, bool first, TableColumn& to, std::vector<uint8_t>& map,
                TableMemory& memory) {
  if (from.manyValues) {
    // The piece's values up to where it met too many are the column's only
    // when nothing came before it.
    if (!first) return false;
    for (size_t j = 0; j < from.values.size(); ++j) {
      if (to.AddValue(from.values[j], memory) < 0 || !memory.MakeRoom(to.valueCounts) ||
          !memory.MakeRoom(to.valueNumbers)) {
        return false;
      }
      to.valueCounts.push_back(from.valueCounts[j]);
      to.valueNumbers.push_back(from.valueNumbers[j]);
    }
    to.manyValues = true;
    return true;
  }
  map.assign(from.values.size(), MISSING_VALUE);
  for (size_t j = 0; j < from.values.size(); ++j) {
    int index = to.FindValue(from.values[j]);
    if (index < 0 && to.values.size() == static_cast<size_t>(MAX_COLUMN_VALUES)) {
      // Too many from this value's first row on: the counts stop before it.
      size_t row = 0;
      while (from.valueIndex[row] != j) ++row;
      for (size_t r = 0; r < row; ++r) {
        if (from.valueIndex[r] != MISSING_VALUE) ++to.valueCounts[map[from.valueIndex[r]]];
      }
      to.manyValues = true;
      return true;
    }
    if (index < 0) {
      index = to.AddValue(from.values[j], memory);
      if (index < 0 || !memory.MakeRoom(to.valueCounts) || !memory.MakeRoom(to.valueNumbers)) {
        return false;
      }
      to.valueCounts.push_back(0);
      to.valueNumbers.push_back(from.valueNumbers[j]);
    }
    map[j] = static_cast<uint8_t>(index);
  }
  for (size_t j = 0; j < from.values.size(); ++j) to.valueCounts[map[j]] += from.valueCounts[j];
  return true;
}

// The values of column `c` of every piece joined into table->columns[c],
// with room for its rows; `maps` gets each piece's index of each value.
bool JoinColumnValues(const std::vector<Piece>& pieces, size_t c, Table* table,
                      std::vector<std::vector<uint8_t>>& maps) {
  TableMemory& memory = table->memory;
  TableColumn& to = table->columns[c];
  maps.resize(pieces.size());
  for (size_t k = 0; k < pieces.size(); ++k) {
    const TableColumn& from = pieces[k].table.columns[c];
    to.allNumbers = to.allNumbers && from.allNumbers;
    if (!to.manyValues && !JoinValues(from, k == 0, to, maps[k], memory)) return false;
  }
  const auto rows = static_cast<size_t>(table->rowCount);
  if (!to.manyValues) return ReserveExactly(to.valueIndex, rows, memory);
  if (!to.lookupSlots.empty()) {
    memory.Give(TableMemory::Held(to.lookupSlots.capacity()));
    std::vector<uint8_t>().swap(to.lookupSlots);
  }
  return !to.allNumbers || ReserveExactly(to.numbers, rows, memory);
}

// The rows of column `c` of every piece, in order, into table->columns[c],
// each piece's freed once taken. Touches nothing of the other columns.
void JoinColumnRows(std::vector<Piece>& pieces, size_t c, Table* table,
                    const std::vector<std::vector<uint8_t>>& maps) {
  TableColumn& to = table->columns[c];
  for (size_t k = 0; k < pieces.size(); ++k) {
    TableColumn& from = pieces[k].table.columns[c];
    if (!to.manyValues) {
      const std::vector<uint8_t>& map = maps[k];
      for (const uint8_t index : from.valueIndex) {
        to.valueIndex.push_back(index == MISSING_VALUE ? MISSING_VALUE : map[index]);
      }
    } else if (to.allNumbers) {
      for (int r = 0; r < pieces[k].table.rowCount; ++r) to.numbers.push_back(from.NumberAt(r));
    }
    FreeRows(from.valueIndex);
    FreeRows(from.numbers);
  }
}

}  // namespace

void SetCsvCutPlanner(CsvCutPlanner planner) { cutPlanner = planner; }

bool ReadCsvRowsInPieces(CsvReader& reader, uint64_t dataStart, int maxRows,
                         const CsvLayout& layout, Table* table) {
  const int fd = reader.Descriptor();
  if (fd < 0 || table->rowCount != 0) return false;
  const std::vector<uint64_t> cuts =
      (cutPlanner != nullptr ? cutPlanner : PlanCuts)(dataStart, reader.FileSize());
  std::vector<Piece> pieces(1);
  pieces[0].begin = dataStart;
  for (const uint64_t cut : cuts) {
    if (cut <= dataStart) continue;
    const uint64_t start = PieceStartAt(fd, cut);
    if (start <= pieces.back().begin) continue;
    pieces.back().end = start;
    pieces.emplace_back().begin = start;
  }
  if (pieces.size() < 2) return false;

  // Half of what is left for the pieces, the rest for joining them.
  const size_t share = table->memory.Left() / 2 / pieces.size();
  for (Piece& piece : pieces) {
    piece.table.memory.allowance = share;
    piece.table.columns.resize(table->columns.size());
  }
  std::atomic<bool> gaveUp{false};
  RunShares(static_cast<int>(pieces.size()),
            [&](int k) { ReadPiece(fd, maxRows, layout, &pieces[static_cast<size_t>(k)], gaveUp); });
  uint64_t rows = 0;
  size_t held = 0;
  for (const Piece& piece : pieces) {
    if (!piece.read) return false;
    rows += static_cast<uint64_t>(piece.table.rowCount);
    held += piece.table.memory.used;
  }
  if (rows > static_cast<uint64_t>(maxRows)) return false;

  // The pieces are counted as held until their rows have been taken.
  const Table before = *table;
  table->rowCount = static_cast<int>(rows);
  table->memory.fileBytes = std::max(table->memory.fileBytes, reader.FileSize());
  if (!table->memory.Take(held)) {
    *table = before;
    return false;
  }
  const size_t columnCount = table->columns.size();
  std::vector<std::vector<std::vector<uint8_t>>> maps(columnCount);
  for (size_t c = 0; c < columnCount; ++c) {
    if (!JoinColumnValues(pieces, c, table, maps[c])) {
      *table = before;
      return false;
    }
  }
  // The rows a share of the columns per thread; each share writes only its
  // own columns.
  const int shares = static_cast<int>(std::min<size_t>(pieces.size(), columnCount));
  RunShares(shares, [&](int share) {
    for (size_t c = static_cast<size_t>(share); c < columnCount; c += static_cast<size_t>(shares)) {
      JoinColumnRows(pieces, c, table, maps[c]);
    }
  });
  table->memory.Give(held);
  return true;
}
