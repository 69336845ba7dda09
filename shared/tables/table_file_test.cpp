// SPDX-License-Identifier: BSD-3-Clause
#include "shared/tables/table_file.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "shared/tables/csv_reader.h"
#include "shared/test_support/test_files.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Every record of `bytes` as read, or the problem and its line.
std::string ReadAllRecords(const std::string& bytes, Rows* rows) {
  // The path ends in .csv by habit only, since CsvReader is opened directly here and no format is
  // chosen by name.
  const std::string path = MakeTempDir("csv_reader") + "/t.csv";
  WriteFileBytes(path, bytes);
  CsvReader reader;
  // EXPECT and not ASSERT: googletest's fatal assertions return without a value, which a function
  // returning a string cannot do.
  EXPECT_TRUE(reader.Open(path));
  std::vector<std::string> fields;
  for (;;) {
    const CsvReader::Outcome outcome = reader.ReadRecord(&fields);
    // An empty result stands for a clean end of file, so callers compare with "" to assert that
    // nothing was refused.
    if (outcome == CsvReader::Outcome::End) return "";
    // Records read before the fault stay in *rows. The line comes from RecordLine, so a record
    // that spans several lines is named by the one it begins on.
    if (outcome == CsvReader::Outcome::Error) {
      return std::to_string(reader.RecordLine()) + ": " + reader.Problem();
    }
    // Copied, not moved: the same `fields` is handed to the next ReadRecord.
    rows->push_back(fields);
  }
}

TEST(CsvReaderTest, ReadsFieldsAsRfc4180WritesThem) {
  struct Case {
    const char* bytes;
    Rows rows;
  };
  // The byte order mark of the third case must not end up in the first name. Padding is dropped
  // outside quotes and kept inside them, so `"kept " ` gives "kept " with its space. Empty lines,
  // ended either way, give no record, while a line holding just a pair of quotes gives a record of
  // one empty field; the last two cases hold that difference.
  const Case cases[] = {
      {"a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"\xEF\xBB\xBFname,x\n", {{"name", "x"}}},
      {"\"a, b\",\"say \"\"hi\"\"\"\n", {{"a, b", "say \"hi\""}}},
      {"\"two\r\nlines\",x\n", {{"two\r\nlines", "x"}}},
      {"1,,3,\n", {{"1", "", "3", ""}}},
      {"  padded , \"kept \" \n", {{"padded", "kept "}}},
      {"a\n\n\r\nb\n", {{"a"}, {"b"}}},
      {"\"\"\n", {{""}}},
  };
  for (const Case& c : cases) {
    Rows rows;
    EXPECT_EQ(ReadAllRecords(c.bytes, &rows), "") << c.bytes;
    EXPECT_EQ(rows, c.rows) << c.bytes;
  }
}

TEST(CsvReaderTest, BadQuotingNamesItsLine) {
  struct Case {
    const char* bytes;
    const char* problem;
  };
  const Case cases[] = {
      {"a\n\"open\n", "2: a quoted field has no closing quote"},
      {"a\nx,\"q\"z\n", "2: text follows the closing quote of a field"},
      {"\"x\ny\"\na\"b\n", "3: a quote inside a field that does not begin with one"},
  };
  for (const Case& c : cases) {
    Rows rows;
    EXPECT_EQ(ReadAllRecords(c.bytes, &rows), c.problem) << c.bytes;
  }
}

// The bound counts every byte of a record, not only those inside fields:
// a record of empty fields would otherwise cost a string each, unbounded.
TEST(CsvReaderTest, RecordsLongerThanTheBoundAreRefusedWhateverTheyHold) {
  const std::string tooLong = "the record is longer than 65536 bytes";
  // Each way of growing a record is tried: one long field, empty fields, a record with no line
  // end, padding after a field, line feeds inside quotes, and two fields that are each within the
  // bound but make 70002 bytes together with their comma and line feed.
  const std::string cases[] = {
      std::string(70000, 'x') + "\n",
      std::string(70000, ',') + "\n",
      "a\n" + std::string(10 << 20, ','),
      "x" + std::string(70000, ' ') + "\n",
      "\"" + std::string(70000, '\n') + "\"\n",
      std::string(35000, 'x') + "," + std::string(35000, 'y') + "\n",
  };
  for (const std::string& bytes : cases) {
    Rows rows;
    const std::string problem = ReadAllRecords(bytes, &rows);
    // Searched for rather than compared, as the text begins with the line number, which differs
    // between cases.
    EXPECT_NE(problem.find(tooLong), std::string::npos) << problem;
  }
  // Just within the bound: 65536 bytes, line feed included, of 65536 fields.
  Rows rows;
  EXPECT_EQ(ReadAllRecords(std::string(65535, ',') + "\n", &rows), "");
  // Fatal, because rows[0] is read next and would not exist if no record had come back.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].size(), 65536u);
}

// Lines are counted past what an int holds, without a file of that many.
TEST(CsvReaderTest, LinesAreCountedPastTwoToTheThirtyOne) {
  const std::string path = MakeTempDir("csv_lines") + "/t.csv";
  WriteFileBytes(path, "a,b\n1,2\n\n3\n");
  CsvReader reader;
  ASSERT_TRUE(reader.Open(path));
  reader.StartAtLine(uint64_t{1} << 32);
  Table table;
  std::string error;
  // ReadCsvRecords takes a reader that is already open, which is what lets the test set the
  // starting line first.
  EXPECT_FALSE(ReadCsvRecords(reader, path, 10, &table, &error));
  EXPECT_EQ(error, path + ":4294967299: too few fields: 1 where the header names 2");
}

// Fields of every length written by CsvField and read back, across many
// fills of the reader's buffer.
TEST(CsvReaderTest, ReadsBackWhatCsvFieldWrites) {
  Rows written;
  std::string bytes;
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same fields on every
  // run.
  uint32_t state = 5;
  for (int r = 0; r < 3000; ++r) {
    std::vector<std::string> row;
    for (int f = 0; f < 3; ++f) {
      state = state * 1103515245u + 12345u;
      // Lengths run from 0 to 96, so empty fields occur too; the letter changes with the row, so
      // that a field read into the wrong row shows up.
      std::string field(state % 97, 'a' + r % 26);
      // About one field in five holds a comma, quotes and a line end at once, and comes back whole
      // only if CsvField quotes it and doubles its quotes.
      if (state % 5 == 0) field += ", \"quoted\"\r\nline";
      row.push_back(field);
      // A comma follows the first two fields; the third is followed by a line end, CR LF on odd
      // rows and LF on even ones, so both kinds are mixed in one file.
      bytes += CsvField(field) + (f < 2 ? "," : r % 2 ? "\r\n" : "\n");
    }
    written.push_back(row);
  }
  Rows rows;
  EXPECT_EQ(ReadAllRecords(bytes, &rows), "");
  EXPECT_EQ(rows, written);
}

TEST(CsvFieldTest, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(CsvField("plain"), "plain");
  EXPECT_EQ(CsvField("1. 15,000 to 24,999"), "\"1. 15,000 to 24,999\"");
  EXPECT_EQ(CsvField("say \"x\""), "\"say \"\"x\"\"\"");
  // The reader drops padding outside quotes, so an unquoted leading space would be lost on the way
  // back.
  EXPECT_EQ(CsvField(" lead"), "\" lead\"");
}

// The extension in `name` picks the ARFF or CSV reader. The default of three rows is enough for
// the small tables here; tests with more rows must pass their own limit.
bool ReadTable(const std::string& name, const std::string& bytes, Table* table,
               std::string* error, int maxRows = 3) {
  const std::string path = MakeTempDir("table_file") + "/" + name;
  WriteFileBytes(path, bytes);
  const bool read = ReadTableFile(path, maxRows, table, error);
  // Cuts the temporary folder off the front, leaving "t.csv:3: ..." to compare with. This works
  // only for messages that begin with the path; those beginning "cannot read" are tested through
  // ReadTableFile itself.
  if (!read) error->erase(0, path.size() - name.size());
  return read;
}

TEST(TableFileTest, CsvColumnsAreNumbersOrTexts) {
  Table table;
  std::string error;
  // "NA", "?" and an empty field all count as missing, so column y still holds numbers although
  // its first row has "?".
  ASSERT_TRUE(ReadTable("t.csv", "x,kind,,y\n1.5,b,NA,?\n-2,a,,3e2\n", &table, &error)) << error;
  ASSERT_EQ(table.columns.size(), 4u);
  EXPECT_EQ(table.rowCount, 2);
  // An empty header name is replaced by the column's position, counted from 1.
  EXPECT_EQ(table.columns[2].name, "column 3");
  EXPECT_TRUE(table.columns[0].IsNumeric());
  EXPECT_DOUBLE_EQ(table.columns[0].NumberAt(1), -2.0);
  EXPECT_FALSE(table.columns[1].IsNumeric());
  // Texts are kept in the order first met, not sorted: "b" comes in the first row.
  EXPECT_EQ(table.columns[1].values, (std::vector<std::string>{"b", "a"}));
  // A column of missing values only is no number column.
  EXPECT_FALSE(table.columns[2].IsNumeric());
  EXPECT_TRUE(table.columns[3].IsNumeric());
  EXPECT_TRUE(std::isnan(table.columns[3].NumberAt(0)));
  EXPECT_DOUBLE_EQ(table.columns[3].NumberAt(1), 300.0);
}

TEST(TableFileTest, ManyDifferentValuesKeepNumbersOrNothing) {
  std::string bytes = "n,t\n";
  // 294 rows, each with a new value in both columns. The 99th distinct value, in row 98, is the
  // one that makes AddColumnValue give up texts and call KeepNumbersOnly.
  for (int i = 0; i < 3 * MAX_COLUMN_VALUES; ++i) {
    bytes += std::to_string(i) + ".5,v" + std::to_string(i) + "\n";
  }
  const std::string path = MakeTempDir("table_many") + "/t.csv";
  WriteFileBytes(path, bytes);
  Table table;
  std::string error;
  ASSERT_TRUE(ReadTableFile(path, 1000, &table, &error)) << error;
  EXPECT_TRUE(table.columns[0].manyValues);
  EXPECT_TRUE(table.columns[0].IsNumeric());
  // Row 0 was first stored as an index and converted at the switch, whereas the last row was
  // appended straight to `numbers`; checking both covers the two paths.
  EXPECT_DOUBLE_EQ(table.columns[0].NumberAt(0), 0.5);
  EXPECT_DOUBLE_EQ(table.columns[0].NumberAt(3 * MAX_COLUMN_VALUES - 1),
                   3 * MAX_COLUMN_VALUES - 0.5);
  // "v0" already cleared allNumbers, so at the switch there were no numbers to carry over and
  // nothing is kept.
  EXPECT_TRUE(table.columns[1].Unusable());
}

TEST(TableFileTest, ArffHeaderDeclaresTheColumns) {
  Table table;
  std::string error;
  // Keywords and types appear in upper and lower case, and names, values and the date format in
  // quotes, which the header has to accept alike.
  ASSERT_TRUE(ReadTable("t.arff",
                        "% a comment\n@RELATION weather\n\n"
                        "@attribute 'out look' {sunny, 'over cast', rainy}\n"
                        "@attribute temp REAL\n@attribute note string\n"
                        "@attribute day date 'yyyy-MM-dd'\n@data\n"
                        "sunny, 85, 'it\\'s hot', 2024-01-01\n"
                        "'over cast',?,?,?  % trailing comment\n",
                        &table, &error))
      << error;
  ASSERT_EQ(table.columns.size(), 4u);
  EXPECT_EQ(table.columns[0].name, "out look");
  EXPECT_EQ(table.columns[0].type, ColumnType::Nominal);
  // "rainy" is in no row but stays in `values`: a nominal column lists what was declared, and its
  // indices follow that order.
  EXPECT_EQ(table.columns[0].values, (std::vector<std::string>{"sunny", "over cast", "rainy"}));
  EXPECT_EQ(table.columns[0].IndexAt(1), 1);
  EXPECT_TRUE(table.columns[1].IsNumeric());
  EXPECT_EQ(table.columns[2].values, (std::vector<std::string>{"it's hot"}));
  EXPECT_EQ(table.columns[2].IndexAt(1), MISSING_VALUE);
  // IsNumeric accepts only the types Numeric and Any, so a text column is never numeric, whatever
  // its values look like.
  EXPECT_FALSE(table.columns[3].IsNumeric());
  EXPECT_EQ(table.rowCount, 2);
}

TEST(TableFileTest, BadTablesNameFileLineAndReason) {
  struct Case {
    const char* name;
    const char* bytes;
    const char* error;
  };
  // A fault of the file as a whole, such as a missing @data section or header row, is named
  // without a line. The reasons for refused values are worded by AddColumnValue, which knows
  // neither file nor line; those are put in front of its text.
  const Case cases[] = {
      {"t.arff", "@relation r\n@attribute a blob\n@data\n",
       "t.arff:2: unknown attribute type \"blob\""},
      {"t.arff", "@relation r\n@attribute a {x,y}\n@data\nx\nz\n",
       "t.arff:5: \"z\" is not one of the values of attribute \"a\""},
      {"t.arff", "@attribute a numeric\n@data\nten\n",
       "t.arff:3: \"ten\" of numeric attribute \"a\" is not a number"},
      {"t.arff", "@attribute a numeric\n@attribute b numeric\n@data\n1\n",
       "t.arff:4: too few values: 1 where the header declares 2"},
      {"t.arff", "@attribute a numeric\n@data\n{0 1}\n", "t.arff:3: sparse data rows are not read"},
      {"t.arff", "@attribute a numeric\n", "t.arff: the file has no @data section"},
      {"t.arff", "@attribute a relational\n", "t.arff:1: relational attributes are not read"},
      {"t.csv", "a,b\n1,2\n1,2,3\n", "t.csv:3: too many fields: 3 where the header names 2"},
      {"t.csv", "a,b\n1\n", "t.csv:2: too few fields: 1 where the header names 2"},
      {"t.csv", "", "t.csv: the file holds no header row"},
  };
  for (const Case& c : cases) {
    Table table;
    std::string error;
    EXPECT_FALSE(ReadTable(c.name, c.bytes, &table, &error)) << c.bytes;
    EXPECT_EQ(error, c.error) << c.bytes;
  }
}

TEST(TableFileTest, RowsBeyondTheLimitAreNotRead) {
  for (const char* name : {"t.csv", "t.ARFF"}) {
    // The third character tells the two names apart, 'c' in "t.csv" and 'A' in "t.ARFF"; the
    // upper-case extension must still choose the ARFF reader.
    const std::string header = name[2] == 'c' ? "a\n" : "@attribute a numeric\n@data\n";
    Table table;
    std::string error;
    // The last line is no number and would fail the ARFF table, so success shows that reading
    // stopped before it.
    ASSERT_TRUE(ReadTable(name, header + "1\n2\n3\n4\nnot even read\n", &table, &error)) << error;
    EXPECT_EQ(table.rowCount, 3);
    EXPECT_TRUE(table.truncated);
  }
}

TEST(TableFileTest, OneSignAtMostAsStrtodReadsIt) {
  struct Case {
    const char* text;
    bool number;
  };
  // MayBeNumber drops one plus and then refuses a minus, which settles "+-5". "--5" and "-+5" get
  // past it, and fail in both decimal readers at their second character.
  const Case cases[] = {{"+5", true},  {"-5", true},   {"+.5", true}, {"+-5", false},
                        {"-+5", false}, {"++5", false}, {"--5", false}, {"+", false}};
  for (const Case& c : cases) {
    double value = 0;
    EXPECT_EQ(ReadNumber(c.text, &value), c.number) << c.text;
  }
  Table table;
  std::string error;
  // The same text has two outcomes: an undeclared CSV column turns into texts, while a declared
  // numeric ARFF column refuses the row.
  ASSERT_TRUE(ReadTable("t.csv", "a\n+-5\n1\n", &table, &error)) << error;
  EXPECT_FALSE(table.columns[0].IsNumeric());
  Table arff;
  EXPECT_FALSE(ReadTable("t.arff", "@attribute a numeric\n@data\n1\n+-5\n", &arff, &error));
  EXPECT_EQ(error, "t.arff:4: \"+-5\" of numeric attribute \"a\" is not a number");
}

// Plain decimals are read by the workbench's own reader, everything else by
// the C++ library's: the same numbers to the bit either way.
TEST(TableFileTest, NumbersAreTheLibrarysToTheBit) {
  // Chosen around the edges of ReadPlainDecimal: 15 digits are its limit, so "123456.789012345" is
  // read as 123456789012345 / 1e9 while a 16-digit integer goes to the library. So do "5.", ".5"
  // and exponents. The malformed texts at the end must be refused by both.
  std::vector<std::string> texts = {"0", "-0", "-0.000", "+0.5", "0.1", "5.", ".5", "-.5", "1e5",
                                    "12.345", "999999999999999", "9999999999999999",
                                    "0.000000000000001", "0.0000000000000001", "123456.789012345",
                                    "1.7976931348623157e308", "4.9e-324", "00012.50", "1..2",
                                    "1.2.3", "-", ".", "1-2", "12a", " 1", "1 "};
  // The standard fixes the output of mt19937 for a given seed, so a failing text comes up again on
  // the next run.
  std::mt19937 rng(11);
  for (int i = 0; i < 20000; ++i) {
    std::string text = rng() % 4 == 0 ? "-" : rng() % 8 == 0 ? "+" : "";
    const int whole = static_cast<int>(rng() % 12);
    // From -2 to 9: below zero there is no point, and at zero a point with nothing after it. With
    // up to 11 whole digits a text reaches 20 digits, well past the 15 of the plain reader, and
    // with none of either it may be empty or a bare sign.
    const int fraction = static_cast<int>(rng() % 12) - 2;
    for (int d = 0; d < whole; ++d) text += static_cast<char>('0' + rng() % 10);
    if (fraction >= 0) text += '.';
    for (int d = 0; d < fraction; ++d) text += static_cast<char>('0' + rng() % 10);
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    double ours = 0;
    double library = 0;
    const bool read = ReadNumber(text, &ours);
    ASSERT_EQ(read, ReadNumberReference(text, &library)) << text;
    if (read) {
      // Compared as bytes because == holds between 0.0 and -0.0, and would miss a lost sign in
      // "-0".
      EXPECT_EQ(std::memcmp(&ours, &library, sizeof ours), 0) << text;
    }
  }
}

// Pipes, folders and sockets are refused at once, as the survey's readers
// refuse them, rather than waited on or read as empty.
TEST(TableFileTest, OnlyRegularFilesAreRead) {
  const std::string folder = MakeTempDir("table_special");
  const std::string fifo = folder + "/f.csv";
  const std::string fifoArff = folder + "/f.arff";
  // Nothing ever writes to these pipes, so a reader that opened one in the ordinary blocking way
  // would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);
  ASSERT_EQ(mkfifo(fifoArff.c_str(), 0600), 0) << std::strerror(errno);
  const std::string directory = folder + "/d.csv";
  ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
  const std::string socketPath = folder + "/s.arff";
  const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is a short fixed array. Strictly less leaves room for the terminating zero that
  // strcpy writes.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  // bind is what creates the socket's file in the folder; no listen is needed for the path to
  // exist.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  for (const std::string& path : {fifo, fifoArff, directory}) {
    Table table;
    std::string error;
    EXPECT_FALSE(ReadTableFile(path, 10, &table, &error));
    EXPECT_EQ(error, "cannot read " + path + ": not a regular file");
  }
  // A socket cannot even be opened.
  Table table;
  std::string error;
  EXPECT_FALSE(ReadTableFile(socketPath, 10, &table, &error));
  // On Linux, open fails with ENXIO for a socket, so the reason is the system's own and not the
  // "not a regular file" of the others.
  EXPECT_EQ(error, "cannot read " + socketPath + ": " + std::strerror(ENXIO));
  close(listener);
}

// An ARFF line is read whole however long, and a refused value is quoted
// short in its message.
TEST(TableFileTest, ArffLinesOfAnyLengthAndShortQuotes) {
  std::string header;
  std::string row;
  // The row becomes a single line of 199999 bytes: 100000 digits and the commas between them.
  // Column i holds i % 10, so column 32768 must read 8.
  for (int i = 0; i < 100000; ++i) {
    header += "@attribute a" + std::to_string(i) + " numeric\n";
    row += (i > 0 ? "," : "") + std::to_string(i % 10);
  }
  Table wide;
  std::string error;
  ASSERT_TRUE(ReadTable("t.arff", header + "@data\n" + row + "\n", &wide, &error)) << error;
  ASSERT_EQ(wide.columns.size(), 100000u);
  EXPECT_EQ(wide.rowCount, 1);
  EXPECT_DOUBLE_EQ(wide.columns[32768].NumberAt(0), 8.0);
  EXPECT_DOUBLE_EQ(wide.columns[99999].NumberAt(0), 9.0);

  const std::string big(1 << 20, 'v');
  Table text;
  ASSERT_TRUE(ReadTable("t.arff", "@attribute s string\n@attribute n numeric\n@data\n'" + big +
                                      "',1\n",
                        &text, &error))
      << error;
  EXPECT_EQ(text.columns[0].values, std::vector<std::string>{big});

  // MAX_QUOTED_TEXT is 80, of which the three dots take 3, leaving 77 bytes of the value.
  const std::string cut = "\"" + std::string(77, 'v') + "...\"";
  Table numeric;
  EXPECT_FALSE(ReadTable("t.arff", "@attribute n numeric\n@data\n" + big + "\n", &numeric, &error));
  EXPECT_EQ(error, "t.arff:3: " + cut + " of numeric attribute \"n\" is not a number");
  Table nominal;
  EXPECT_FALSE(ReadTable("t.arff", "@attribute c {x,y}\n@data\n" + big + "\n", &nominal, &error));
  EXPECT_EQ(error, "t.arff:3: " + cut + " is not one of the values of attribute \"c\"");
  Table type;
  EXPECT_FALSE(ReadTable("t.arff", "@attribute c " + big + "\n@data\n", &type, &error));
  EXPECT_EQ(error, "t.arff:1: unknown attribute type " + cut);
  Table twice;
  EXPECT_FALSE(ReadTable("t.arff", "@attribute c {'a\\nb', 'a\\nb'}\n", &twice, &error));
  EXPECT_EQ(error, "t.arff:1: value \"a\\nb\" is declared twice");
  // Repeats are found among any number of values, the first repeated named
  // before any later fault of the list.
  std::string many = "@attribute c {";
  for (int i = 0; i < 20000; ++i) many += "v" + std::to_string(i) + ",";
  Table repeated;
  // v7 is the first value to come round again, so it is named although v3 is repeated twice after
  // it.
  EXPECT_FALSE(ReadTable("t.arff", many + "v7,v3,v3}\n", &repeated, &error));
  EXPECT_EQ(error, "t.arff:1: value \"v7\" is declared twice");
  Table unclosed;
  // The list also lacks its closing brace, but the repeated "a" stands before that fault and is
  // the one reported.
  EXPECT_FALSE(ReadTable("t.arff", "@attribute c {a,b,a\n", &unclosed, &error));
  EXPECT_EQ(error, "t.arff:1: value \"a\" is declared twice");
  Table unusable;
  // 20001 declared values are far more than MAX_COLUMN_VALUES, yet the table is read; only the
  // column is marked as unusable.
  ASSERT_TRUE(ReadTable("t.arff", many + "w}\n@data\nv5\n", &unusable, &error)) << error;
  EXPECT_TRUE(unusable.columns[0].Unusable());
  // Not inside a UTF-8 sequence.
  EXPECT_EQ(QuotedText(std::string(76, 'a') + "\xC3\xA9" + std::string(10, 'b')),
            "\"" + std::string(76, 'a') + "...\"");
}

// What a table keeps is bounded by its file's size: empty fields that a
// column keeps as numbers cost eight bytes each for one byte of the file.
TEST(TableFileTest, MemoryBeyondTwiceTheFilesSizeIsRefused) {
  std::string bytes = "x,y\n";
  // 200 distinct numbers push both columns past MAX_COLUMN_VALUES, so each later row costs a
  // double per column, even when its fields are empty.
  for (int i = 0; i < 200; ++i) bytes += std::to_string(i) + "," + std::to_string(i) + "\n";
  std::string rows;
  for (int i = 0; i < 100000; ++i) rows += ",\n";
  Table table;
  // Set before reading, and far below the usual 48 MB, which would hide the bound for a file this
  // small. The file has 201384 bytes, so 468304 may be held, while 100200 rows of two doubles need
  // 1603200.
  table.memory.allowance = 64 << 10;
  std::string error;
  EXPECT_FALSE(ReadTable("t.csv", bytes + rows, &table, &error, 1000000));
  EXPECT_NE(error.find(": the table would take more memory than twice the file's size and 48 MB"),
            std::string::npos)
      << error;
  // Take refuses before it counts, so `used` stays within the bound even after the failure.
  EXPECT_LE(table.memory.used, 2 * (bytes + rows).size() + (64 << 10));
  // The same values, each given, are read.
  std::string given;
  // A row now has 14 bytes and so allows 28, more than the 16 its two doubles take.
  for (int i = 0; i < 100000; ++i) given += "1.2500,2.5000\n";
  Table read;
  read.memory.allowance = 64 << 10;
  EXPECT_TRUE(ReadTable("t.csv", bytes + given, &read, &error, 1000000)) << error;
  EXPECT_EQ(read.rowCount, 100200);

  // A long ARFF line is counted too: put together, and then its value kept.
  Table line;
  // With no allowance the bound is twice the file, which is two copies of the long value and 58
  // bytes, too little for the column's own storage as well.
  line.memory.allowance = 0;
  EXPECT_FALSE(ReadTable("t.arff", "@attribute s string\n@data\n'" + std::string(1 << 20, 'v') +
                                       "'\n",
                         &line, &error));
  EXPECT_EQ(error, "t.arff:3: the table would take more memory than twice the file's size and 48 MB");
}

TEST(TableFileTest, BaseNameDropsFolderAndExtension) {
  EXPECT_EQ(TableBaseName("data/iris.csv"), "iris");
  EXPECT_EQ(TableBaseName("weather.nominal.arff"), "weather.nominal");
  // A leading dot does not begin an extension; otherwise the name would come out empty.
  EXPECT_EQ(TableBaseName(".hidden"), ".hidden");
}

}  // namespace
