// SPDX-License-Identifier: BSD-3-Clause
// A CSV table's separator and decimal mark, found from its first lines or
// given, and the table read with them.
#include "shared/tables/csv_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/tables/table_file.h"
#include "shared/test_support/test_files.h"

namespace {

TEST(CsvLayoutTest, TheSeparatorEveryLineShowsAlikeAndADecimalCommaWithIt) {
  const struct {
    const char* head;
    char given;
    CsvLayout layout;
  } cases[] = {
      {"a,b,c\n1,2,3\n", 0, {',', false}},
      {"a;b;c\n1,5;2;3\n", 0, {';', true}},
      {"a\tb\n-12,25\tx\n", 0, {'\t', true}},
      {"a;b\n1;2\n", 0, {';', false}},
      // Commas inside quotes count for nothing; the semicolon is on every line.
      {"\"x, y\";b\n\"1,2,3\";4\n", 0, {';', false}},
      // Both on every line alike: the more fields win, then the comma.
      {"a,b;c,d\n1,2;3,4\n", 0, {',', false}},
      {"a;b,c\n1;2,3\n", 0, {',', false}},
      // Not alike on every line: no separator but the comma's default.
      {"a;b\n1;2;3\n", 0, {',', false}},
      {"one column\nx\n", 0, {',', false}},
      {"", 0, {',', false}},
      {"\xEF\xBB\xBF" "a;b\n1;2\n", 0, {';', false}},
      // The header is no number: its "1,5" says nothing of the rows.
      {"1,5;b\nx;y\n", 0, {';', false}},
      // Given, it is taken; a comma never takes a decimal comma.
      {"a,b\n1,5\n", ';', {';', true}},
      {"a;b\n1,5;2\n", ',', {',', false}},
  };
  for (const auto& c : cases) {
    const CsvLayout layout = DetectCsvLayout(c.head, c.given);
    EXPECT_EQ(layout.separator, c.layout.separator) << c.head;
    EXPECT_EQ(layout.decimalComma, c.layout.decimalComma) << c.head;
  }
  EXPECT_EQ(WithDecimalPoint("-12,25"), "-12.25");
  for (const char* kept : {"12,", ",5", "1,2,3", "1.5", "a,5", "12"}) {
    EXPECT_EQ(WithDecimalPoint(kept), kept);
  }
}

TEST(CsvLayoutTest, TablesOfEachSeparatorReadAsTheCommaTable) {
  const std::string dir = MakeTempDir("csv_layout");
  const struct {
    const char* name;
    const char* bytes;
    char given;
  } cases[] = {
      {"comma.csv", "petal length,kind\n1.4,setosa\n4.7,\"versi, color\"\n", 0},
      {"semicolon.csv", "petal length;kind\n1,4;setosa\n4,7;versi, color\n", 0},
      {"tab.csv", "petal length\tkind\n1,4\t setosa\n4.7\tversi, color\n", 0},
      {"given.csv", "petal length;kind\n1,4;setosa\n4,7;versi, color\n", ';'},
  };
  for (const auto& c : cases) {
    WriteFileBytes(dir + "/" + c.name, c.bytes);
    Table table;
    std::string error;
    ASSERT_TRUE(ReadTableFile(dir + "/" + c.name, 10, &table, &error, c.given)) << error;
    ASSERT_EQ(table.columns.size(), 2u) << c.name;
    EXPECT_EQ(table.columns[0].name, "petal length");
    ASSERT_TRUE(table.columns[0].IsNumeric()) << c.name;
    EXPECT_DOUBLE_EQ(table.columns[0].NumberAt(0), 1.4) << c.name;
    EXPECT_DOUBLE_EQ(table.columns[0].NumberAt(1), 4.7) << c.name;
    EXPECT_EQ(table.columns[1].values, (std::vector<std::string>{"setosa", "versi, color"}))
        << c.name;
  }
  // A separator given that the table does not use reads it as one column.
  WriteFileBytes(dir + "/wrong.csv", "a;b\n1;2\n");
  Table table;
  std::string error;
  ASSERT_TRUE(ReadTableFile(dir + "/wrong.csv", 10, &table, &error, ','));
  EXPECT_EQ(table.columns.size(), 1u);
}

}  // namespace
