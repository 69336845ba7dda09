// SPDX-License-Identifier: BSD-3-Clause
#include "shared/tables/csv_pieces.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shared/tables/table_file.h"
#include "shared/test_support/test_files.h"

namespace {

// The cuts the next read makes: one at `cutAt`, and one at `secondCut`
// when it is not 0.
uint64_t cutAt = 0;
uint64_t secondCut = 0;
std::vector<uint64_t> TestCuts(uint64_t, uint64_t) {
  std::vector<uint64_t> cuts{cutAt};
  if (secondCut != 0) cuts.push_back(secondCut);
  return cuts;
}
std::vector<uint64_t> NoCuts(uint64_t, uint64_t) { return {}; }

// All that a read keeps, one line per column, to compare two reads by.
std::string Shown(const Table& table) {
  std::string shown = "rows " + std::to_string(table.rowCount) +
                      (table.truncated ? " truncated\n" : "\n");
  for (const TableColumn& column : table.columns) {
    shown += column.name + (column.allNumbers ? " numbers" : "") +
             (column.manyValues ? " many" : "") + ":";
    for (size_t i = 0; i < column.values.size(); ++i) {
      uint64_t bits = 0;
      std::memcpy(&bits, &column.valueNumbers[i], sizeof bits);
      shown += " " + column.values[i] + "=" + std::to_string(column.valueCounts[i]) + "/" +
               std::to_string(bits) + "/" + std::to_string(column.valueHashes[i]);
    }
    shown += " |";
    for (const uint8_t index : column.valueIndex) shown += " " + std::to_string(index);
    shown += " |";
    for (const uint8_t slot : column.lookupSlots) shown += " " + std::to_string(slot);
    shown += " |";
    for (const double number : column.numbers) {
      uint64_t bits = 0;
      std::memcpy(&bits, &number, sizeof bits);
      shown += " " + std::to_string(bits);
    }
    shown += "\n";
  }
  return shown;
}

std::string ReadShown(const std::string& path, int maxRows) {
  Table table;
  std::string error;
  if (!ReadTableFile(path, maxRows, &table, &error)) return error;
  return Shown(table);
}

// The rows read in pieces straight after the header, with the layout the
// table's head shows, or "" when the pieces give up.
std::string PiecesShown(const std::string& path, int maxRows) {
  const CsvLayout layout = DetectCsvLayout(CsvHead(path));
  CsvReader reader;
  EXPECT_TRUE(reader.Open(path));
  reader.SetSeparator(layout.separator);
  std::vector<std::string> fields;
  EXPECT_EQ(reader.ReadRecord(&fields), CsvReader::Outcome::Record);
  Table table;
  for (const std::string& name : fields) table.columns.emplace_back().name = name;
  table.memory.fileSize = reader.FileSize();
  table.memory.fileBytes = reader.BytesRead();
  if (!ReadCsvRowsInPieces(reader, reader.BytesRead(), maxRows, layout, &table)) return "";
  return Shown(table);
}

std::string ManyValues(int first, int count, const char* suffix) {
  std::string rows;
  for (int i = first; i < first + count; ++i) {
    rows += std::to_string(i % 7 == 0 ? i / 2 : i) + suffix + "," + std::to_string(i % 3) +
            ",w" + std::to_string(i % 11) + "\n";
  }
  return rows;
}

struct Case {
  const char* name;
  std::string bytes;
  int maxRows;
  // Which cuts are read in pieces: none (a quote, a bad line, rows beyond
  // those asked for), some (a later piece meeting more values than a
  // column keeps gives up), or every one that leaves two pieces.
  enum { None, Some, Every } piecesRead;
};

class CsvPiecesTest : public ::testing::Test {
 protected:
  void TearDown() override { SetCsvCutPlanner(nullptr); }
};

// At every cut, and at every pair of cuts of a short table, the read in
// pieces gives what the read one record at a time gives, the first bad
// line's message included.
TEST_F(CsvPiecesTest, EveryCutReadsWhatOneThreadReads) {
  const std::string lots = ManyValues(0, 150, ".5");
  const Case cases[] = {
      {"plain", "a,b,c\n1,x,2.5\n2,y,\n,z,NA\n3,x,?\n", 10, Case::Every},
      {"crlf and bom", "\xEF\xBB\xBF" "a,b\r\n1,x\r\n\r\n2,y\r\n3\t, z \r\n", 10, Case::Every},
      {"lone returns", "a,b\r1,2\r\r\n3,4\n\n\n5,6", 10, Case::Every},
      // Read with the separator and decimal mark the one-thread read takes.
      {"semicolons, decimal comma", "a;b;c\n1,5;x, y;2\n-2,25;y ;\n;z;NA\n3;x, y;?\n", 10,
       Case::Every},
      {"tabs, decimal comma", "a\tb\tc\n1,5\t x \t2\n-0,5\ty\t\n\tz\tNA\n", 10, Case::Every},
      {"quotes", "a,b\n1,\"x\ny\"\n2,\"q,\"\"r\"\n3,z\n", 10, Case::None},
      {"bad count", "a,b\n1,2\n3\n4,5\n6,7,8\n", 10, Case::None},
      {"bad quote", "a,b\n1,2\n3,x\"y\n4,5\n", 10, Case::None},
      {"more rows than asked", "a\n1\n2\n3\n4\n", 2, Case::None},
      {"as many rows as asked", "a\n1\n2\n3\n", 3, Case::Every},
      {"many values", "n,k,w\n" + lots, 1000, Case::Some},
      {"many words", "n,k,w\n" + ManyValues(0, 60, "x") + ManyValues(60, 90, ""), 1000, Case::Some},
      {"many after few", "n,k,w\n" + ManyValues(0, 50, "") + ManyValues(0, 50, "") + lots, 1000,
       Case::Some},
  };
  for (const Case& c : cases) {
    const std::string path = MakeTempDir("csv_pieces") + "/t.csv";
    WriteFileBytes(path, c.bytes);
    SetCsvCutPlanner(NoCuts);
    const std::string alone = ReadShown(path, c.maxRows);
    const size_t header = c.bytes.find('\n') + 1;
    const bool small = c.bytes.size() < 100;
    int readInPieces = 0;
    for (uint64_t cut = 0; cut <= c.bytes.size(); ++cut) {
      // In a long table a cut at each line's start stands for those after it.
      if (!small && cut > 0 && c.bytes[cut - 1] != '\n') continue;
      for (uint64_t second = small ? cut : 0; second <= (small ? c.bytes.size() : 0); ++second) {
        if (second > cut && c.bytes[second - 1] != '\n') continue;
        cutAt = cut;
        secondCut = second;
        SetCsvCutPlanner(TestCuts);
        const std::string where =
            std::string(c.name) + " cut at " + std::to_string(cut) + "," + std::to_string(second);
        EXPECT_EQ(ReadShown(path, c.maxRows), alone) << where;
        const std::string pieces = PiecesShown(path, c.maxRows);
        if (!pieces.empty()) {
          EXPECT_EQ(pieces, alone) << where;
          ++readInPieces;
        }
        // A cut inside the header or at the end leaves one piece.
        const bool cuts = cut > header && c.bytes.find('\n', cut - 1) != std::string::npos &&
                          c.bytes.find('\n', cut - 1) + 1 < c.bytes.size();
        if (c.piecesRead == Case::Every && cuts) {
          EXPECT_FALSE(pieces.empty()) << where;
        }
      }
    }
    EXPECT_EQ(readInPieces > 0, c.piecesRead != Case::None) << c.name;
  }
}

}  // namespace
