// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/tables/survey_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shared/tables/csv_reader.h"
#include "shared/tables/table_file.h"
#include "shared/test_support/test_files.h"
#include "zentrel/classifiers/query_reader.h"
#include "zentrel/data/code_labels.h"
#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/data_file_reader.h"
#include "zentrel/data/record_table.h"
#include "zentrel/tables/table_start.h"

namespace {

using Lines = std::vector<std::string>;

// A table imported into a fresh folder and read back through the program's
// own readers.
struct Imported {
  SurveyImportOutcome outcome;
  std::string folder;
  Codebook codebook;
  // Held through a unique_ptr, so an Imported can be moved out of Import but not copied. It is
  // never null, so Codes also works after a failed import and gives an empty list, as recordCount
  // is then still 0.
  std::unique_ptr<RecordTable> records = std::make_unique<RecordTable>();
  int recordCount = 0;

  // Question k's codes over the records.
  std::vector<int> Codes(int k) const {
    std::vector<int> codes;
    // One entry per record in row order, NA_CODE included, so a test can compare the list with the
    // rows it wrote.
    for (int r = 0; r < recordCount; ++r) codes.push_back(records->slots[r].code[k]);
    return codes;
  }
};

// Writes `bytes` as a file called `name` and runs the whole import on it. The name matters as well
// as the bytes, since an error message opens with it.
Imported Import(const std::string& name, const std::string& bytes,
                const SurveyImportOptions& options = {}) {
  Imported imported;
  const std::string dir = MakeTempDir("survey_import");
  WriteFileBytes(dir + "/" + name, bytes);
  // The survey folder is not made here, so each import through this helper also checks that
  // ImportSurvey makes a missing one.
  imported.folder = dir + "/survey";
  imported.outcome = ImportSurvey(dir + "/" + name, imported.folder, options);
  // After a failed import the codebook stays empty and recordCount stays 0, so a test has to check
  // outcome.imported before it looks at either.
  if (!imported.outcome.imported) return imported;
  // EXPECT and not ASSERT: GoogleTest's fatal checks return without a value, which a function
  // returning an Imported cannot do.
  EXPECT_EQ(ReadCodebook(imported.codebook, imported.folder + "/data/info.txt"),
            CodebookStatus::Read);
  const DataFileResult read = ReadDataFile(imported.folder + "/data/data.txt",
                                           imported.records->slots, MAX_RECORDS);
  EXPECT_TRUE(read.opened);
  imported.recordCount = read.recordCount;
  return imported;
}

// The error with the temporary folder taken off the file's name.
std::string ErrorOf(const Imported& imported) {
  const std::string& error = imported.outcome.error;
  // Looks for the last slash before the first colon, so slashes in the message itself do not
  // count: "/tmp/d/t.csv:3: too few" becomes "t.csv:3: too few". With no colon, find gives npos
  // and rfind searches the whole text.
  const size_t slash = error.rfind('/', error.find(':'));
  return slash == std::string::npos ? error : error.substr(slash + 1);
}

// No options are given, so the last column, "income", is the class and becomes question 0, while
// the others fill questions 1 to 3 in table order. The rows also bring a quoted comma, "\r\n" line
// ends and three ways to write a missing value: an empty field, "NA" and "?".
TEST(SurveyImportTest, CsvColumnsBecomeQuestionsWithTheClassFirst) {
  const Imported imported = Import("t.csv",
                                   "colour,size,note,income\r\n"
                                   "red,1.5,,high\r\n"
                                   "\"blue, dark\",2,NA,low\r\n"
                                   "red,?,x,\r\n"
                                   "green,2,x,high\r\n");
  ASSERT_TRUE(imported.outcome.imported) << imported.outcome.error;
  EXPECT_TRUE(imported.outcome.messages.empty());
  const Codebook& codebook = imported.codebook;
  EXPECT_EQ(codebook.questionTexts[0], "income");
  // Entry 0 of a list stands for code 0, so an answer's index is its code; "zeroNotUsed" holds
  // that place when the codes start at 1.
  EXPECT_EQ(codebook.answerLists[0], (Lines{"zeroNotUsed", "1. high", "2. low"}));
  EXPECT_EQ(codebook.questionTexts[1], "colour");
  // Texts in sorted order, from code 1.
  EXPECT_EQ(codebook.answerLists[1],
            (Lines{"zeroNotUsed", "1. blue, dark", "2. green", "3. red"}));
  // Few numbers: a bin each.
  EXPECT_EQ(codebook.answerLists[2], (Lines{"zeroNotUsed", "1. 1.5", "2. 2"}));
  // The empty field and "NA" are missing values and not answers, which leaves "x" as the only one.
  EXPECT_EQ(codebook.answerLists[3], (Lines{"zeroNotUsed", "1. x"}));
  // The questions no column fills: unused, and "NA" in every record.
  for (int k = 4; k < ATTRIBUTE_COUNT; ++k) {
    EXPECT_EQ(codebook.questionTexts[k], "(unused)");
    EXPECT_EQ(codebook.answerLists[k], (Lines{"zeroNotUsed", "1. (unused)"}));
    EXPECT_EQ(imported.Codes(k), (std::vector<int>(4, NA_CODE)));
  }
  ASSERT_EQ(imported.recordCount, 4);
  // The third row has no income. It is still imported, with NA_CODE as its class, so the record
  // count stays 4.
  EXPECT_EQ(imported.Codes(0), (std::vector<int>{1, 2, NA_CODE, 1}));
  // Codes follow the sorted texts and not the order of first appearance: red is 3 although it
  // stands in the first row.
  EXPECT_EQ(imported.Codes(1), (std::vector<int>{3, 1, 3, 2}));
  EXPECT_EQ(imported.Codes(2), (std::vector<int>{1, 2, NA_CODE, 2}));
  EXPECT_EQ(imported.Codes(3), (std::vector<int>{NA_CODE, NA_CODE, 1, 1}));
  // The first record as bytes: the class code comes first and missing codes are spelled "NA". "1 3
  // 1 " takes 6 characters and eight times "NA " takes 24, so character 31 is the N of the ninth.
  EXPECT_EQ(ReadFileBytes(imported.folder + "/data/data.txt").substr(0, 31),
            "1 3 1 NA NA NA NA NA NA NA NA N");
}

// "play" is the first column here, so naming it as the class also checks that the columns left,
// outlook and windy, close up to questions 1 and 2.
TEST(SurveyImportTest, ArffNominalsKeepTheirDeclaredOrder) {
  const Imported imported = Import("w.arff",
                                   "@relation weather\n"
                                   "@attribute play {yes, no}\n"
                                   "@attribute outlook {sunny, overcast, rainy}\n"
                                   "@attribute windy {TRUE, FALSE}\n"
                                   "@data\n"
                                   "no, rainy, TRUE\nyes, sunny, ?\nyes, overcast, FALSE\n",
                                   {.className = "play", .columns = {}});
  ASSERT_TRUE(imported.outcome.imported) << imported.outcome.error;
  // Sorted texts would put "no" first; the declaration {yes, no} makes yes code 1.
  EXPECT_EQ(imported.codebook.answerLists[0], (Lines{"zeroNotUsed", "1. yes", "2. no"}));
  EXPECT_EQ(imported.codebook.questionTexts[1], "outlook");
  EXPECT_EQ(imported.codebook.answerLists[1],
            (Lines{"zeroNotUsed", "1. sunny", "2. overcast", "3. rainy"}));
  EXPECT_EQ(imported.codebook.questionTexts[2], "windy");
  EXPECT_EQ(imported.Codes(0), (std::vector<int>{2, 1, 1}));
  EXPECT_EQ(imported.Codes(1), (std::vector<int>{3, 1, 2}));
  // The "?" of the second row becomes NA_CODE and takes no code of its own, so FALSE is still 2.
  EXPECT_EQ(imported.Codes(2), (std::vector<int>{1, NA_CODE, 2}));
}

// Each case is a column of numbers with the labels of its bins and the bin expected for each row.
// Bins are numbered from 1 in rising order of value.
TEST(SurveyImportTest, NumbersFallIntoBinsOfAboutEqualSize) {
  struct Case {
    std::vector<std::string> values;
    Lines answers;
    std::vector<int> codes;
  };
  std::vector<std::string> hundred;
  std::vector<int> hundredCodes;
  for (int i = 1; i <= 100; ++i) {
    // std::to_string writes six decimals, which rounds away the binary error of i * 0.1, and four
    // characters are kept: 0.3 becomes "0.30" and 10 becomes "10.0". The labels expected below
    // show the numbers without those trailing zeros.
    hundred.push_back(std::to_string(i * 0.1).substr(0, 4));
    // A hundred different values in ten bins make ten to a bin: i = 10 gives 9 / 10 + 1 = 1, i =
    // 11 gives 2 and i = 100 gives 10.
    hundredCodes.push_back((i - 1) / 10 + 1);
  }
  const Case cases[] = {
      {hundred,
       {"zeroNotUsed", "1. 0.1 to 1", "2. 1.1 to 2", "3. 2.1 to 3", "4. 3.1 to 4", "5. 4.1 to 5",
        "6. 5.1 to 6", "7. 6.1 to 7", "8. 7.1 to 8", "9. 8.1 to 9", "10. 9.1 to 10"},
       hundredCodes},
      // Equal values never straddle two bins: eleven 1s take the first five
      // cuts' places, and the other values share the other five bins.
      {{"1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "1", "2", "3", "4", "5", "6", "7", "8",
        "9", "10", "11", "12"},
       {"zeroNotUsed", "1. 1", "2. 2 to 3", "3. 4 to 5", "4. 6 to 7", "5. 8 to 9", "6. 10 to 12"},
       {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 6}},
      // The same number written two ways is one value.
      {{"1", "1.0", "1e0", "-2.5", "?"}, {"zeroNotUsed", "1. -2.5", "2. 1"}, {2, 2, 2, 1, NA_CODE}},
  };
  for (const Case& c : cases) {
    std::string csv = "x,class\n";
    for (size_t i = 0; i < c.values.size(); ++i) {
      // The classes alternate because a class column with fewer than two values is refused. The
      // class stands last, so x becomes question 1.
      csv += c.values[i] + (i % 2 == 0 ? ",a\n" : ",b\n");
    }
    const Imported imported = Import("n.csv", csv);
    ASSERT_TRUE(imported.outcome.imported) << imported.outcome.error;
    EXPECT_EQ(imported.codebook.answerLists[1], c.answers) << csv;
    EXPECT_EQ(imported.Codes(1), c.codes) << csv;
  }
}

// A table of 16 attribute columns: column i holds the class in its first i
// rows of 16 and noise after, so the later a column, the more it tells.
std::string SixteenColumns() {
  // 64 rows whose class is the row number's lowest bit. The pattern repeats every 16 rows, so each
  // column keeps the same share of class values and noise over the whole table.
  std::string csv;
  for (int i = 0; i < 16; ++i) csv += "c" + std::to_string(i) + ",";
  csv += "class\n";
  for (int r = 0; r < 64; ++r) {
    const int cls = r % 2;
    for (int i = 0; i < 16; ++i) {
      // The noise depends only on r / 2, so rows 2n and 2n + 1, which are of different classes,
      // get the same noise. Column c0 is all noise and tells nothing about the class, while c15
      // departs from it only where r % 16 is 15.
      csv += (r % 16 < i ? std::to_string(cls) : std::to_string((r / 2) % 2 ^ (r / 4) % 2)) + ",";
    }
    csv += cls == 0 ? "even\n" : "odd\n";
  }
  return csv;
}

TEST(SurveyImportTest, MoreThanThirteenColumnsKeepThoseTellingMost) {
  const Imported imported = Import("wide.csv", SixteenColumns());
  ASSERT_TRUE(imported.outcome.imported) << imported.outcome.error;
  ASSERT_EQ(imported.outcome.messages.size(), 1u);
  // 16 columns for 13 questions leave three out, and those are the three with the fewest rows
  // holding the class.
  EXPECT_EQ(imported.outcome.messages[0],
            "columns left out, as the 13 others tell more about the class: \"c0\", \"c1\", \"c2\"");
  for (int k = 1; k < ATTRIBUTE_COUNT; ++k) {
    // The columns kept stay in table order and are not ranked by what they tell: question 1 is c3
    // and question 13 is c15.
    EXPECT_EQ(imported.codebook.questionTexts[k], "c" + std::to_string(k + 2));
  }

  // Columns named in the options are taken as asked and in the order given, even c0, which the
  // choice above leaves out.
  const Imported named =
      Import("wide.csv", SixteenColumns(), {.className = "", .columns = {"c5", "c0"}});
  ASSERT_TRUE(named.outcome.imported) << named.outcome.error;
  // The 14 columns that were not named bring no message, as leaving them out was the caller's own
  // choice.
  EXPECT_TRUE(named.outcome.messages.empty());
  EXPECT_EQ(named.codebook.questionTexts[1], "c5");
  EXPECT_EQ(named.codebook.questionTexts[2], "c0");
  EXPECT_EQ(named.codebook.questionTexts[3], "(unused)");
}

// When every value of a column has the form "number. text", the numbers are kept as codes and the
// values are not numbered anew.
TEST(SurveyImportTest, ValuesCarryingCodesKeepThem) {
  const Imported imported = Import("c.csv",
                                   "cars,class\n"
                                   "0. None,1. Low\n\"2. Two, or more\",3. High\n0. None,1. Low\n");
  ASSERT_TRUE(imported.outcome.imported) << imported.outcome.error;
  // "0. None" makes 0 a real code, so "zeroNotUsed" does not appear. No row has code 1, and its
  // place is filled so that "2. Two, or more" stays at index 2.
  EXPECT_EQ(imported.codebook.answerLists[1],
            (Lines{"0. None", "1. (not in the table)", "2. Two, or more"}));
  // The class has no value with code 0, so the placeholder is back at index 0, and the gap at 2 is
  // filled in the same way.
  EXPECT_EQ(imported.codebook.answerLists[0],
            (Lines{"zeroNotUsed", "1. Low", "2. (not in the table)", "3. High"}));
  EXPECT_EQ(imported.Codes(1), (std::vector<int>{0, 2, 0}));
  EXPECT_EQ(imported.Codes(0), (std::vector<int>{1, 3, 1}));
}

// Every shape a value can take comes back at the code it was written with,
// its label the one the value asked for, and the query grid reads that code
// back from the label.
TEST(SurveyImportTest, EveryLabelShapeReadsBackAtItsCode) {
  struct Shape {
    std::string why;
    Lines values;  // the rows' values, as the ARFF file quotes them
    Lines labels;  // each row's label as the codebook shows it
  };
  // Where the values do not all carry codes, the column is numbered by sorted text. For ".5" and
  // ". x" the space sorts before the digit, so ". x" is 1 and ".5" is 2; "0", "007" and "12"
  // become 1, 2 and 3. A line end inside a value turns into a space, as the codebook gives each
  // answer one line.
  const Shape shapes[] = {
      {"a leading zero carried first", {"01. a", "5. c"}, {"1. a", "5. c"}},
      {"code 0 with leading zeros", {"00. n", "02. b"}, {"0. n", "2. b"}},
      {"a leading dot", {".5", ". x"}, {"2. .5", "1. . x"}},
      {"digits only", {"0", "12", "007"}, {"1. 0", "3. 12", "2. 007"}},
      {"looks carried, but not all are", {"12. x", "foo"}, {"1. 12. x", "2. foo"}},
      {"begins with Q", {"Q", "Q2 next", "q"}, {"1. Q", "2. Q2 next", "3. q"}},
      {"empty", {"", "x"}, {"1. ", "2. x"}},
      {"spaces", {" ", "  5. x", "5.  y"}, {"1.  ", "2.   5. x", "3. 5.  y"}},
      {"carried with spaces after the dot", {"5.  y", "0.  "}, {"5.  y", "0.  "}},
      {"a line end inside", {"a\rb", "c\nd"}, {"1. a b", "2. c d"}},
  };
  std::string arff = "@relation shapes\n";
  size_t rows = 0;
  for (size_t k = 0; k < std::size(shapes); ++k) {
    // A string attribute needs no list of values and keeps digits as text, so "007" gets a label
    // of its own and not a bin of numbers. Each shape is one column; there must be at most 13 of
    // them, or some would be left out.
    arff += "@attribute 'c" + std::to_string(k) + "' string\n";
    // The longest shape sets the number of rows; shorter ones are filled up with missing values.
    rows = std::max(rows, shapes[k].values.size());
  }
  arff += "@attribute class {p,q}\n@data\n";
  // Quotes a value for ARFF. Line ends are written as escapes so that a row stays on one line, and
  // an empty value becomes '', which is different from the missing value "?".
  const auto quoted = [](const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
      if (c == '\r') {
        out += "\\r";
      } else if (c == '\n') {
        out += "\\n";
      } else {
        // The std::string around the choice is needed: adding a char to a plain string literal
        // would move the pointer and append nothing.
        out += std::string(c == '\'' || c == '\\' ? "\\" : "") + c;
      }
    }
    return out + "'";
  };
  for (size_t r = 0; r < rows; ++r) {
    for (const Shape& shape : shapes) {
      arff += (r < shape.values.size() ? quoted(shape.values[r]) : "?") + ",";
    }
    arff += r % 2 ? "q\n" : "p\n";
  }
  // The class column of values carrying codes, the first with a leading zero.
  const Imported imported = Import("shapes.arff", arff, {.className = "class", .columns = {}});
  ASSERT_TRUE(imported.outcome.imported) << imported.outcome.error;
  ASSERT_EQ(imported.recordCount, static_cast<int>(rows));
  for (size_t k = 0; k < std::size(shapes); ++k) {
    const Shape& shape = shapes[k];
    // Question 0 is the class, so column k of the table is question k + 1.
    const int question = static_cast<int>(k) + 1;
    EXPECT_EQ(imported.codebook.questionTexts[question], "c" + std::to_string(k));
    for (size_t r = 0; r < rows; ++r) {
      const uint8_t code = imported.records->slots[r].code[question];
      if (r >= shape.values.size()) {
        // Rows past the shape's last value were written as "?".
        EXPECT_EQ(code, NA_CODE) << shape.why;
        continue;
      }
      // The label is looked up with the code the record really holds, so data file and codebook
      // have to agree with each other and not just each with the test.
      const std::string label = CodeLabel(imported.codebook.answerLists, question, code);
      EXPECT_EQ(label, shape.labels[r]) << shape.why << ", row " << r;
      // The label "1. 12. x" has to read back as 1, the code in front, and not as the 12 that
      // belongs to the value.
      EXPECT_EQ(QueryCode(label), code) << shape.why << ", row " << r;
    }
  }
}

// The command line's case: a class of values carrying codes, the first
// with a leading zero; a query of code 1 is the class "1. a".
TEST(SurveyImportTest, ALeadingZeroShiftsNoClassCode) {
  const Imported imported = Import("q.csv", "k,x\n1,01. a\n2,5. c\n");
  ASSERT_TRUE(imported.outcome.imported) << imported.outcome.error;
  EXPECT_EQ(imported.codebook.answerLists[0],
            (Lines{"zeroNotUsed", "1. a", "2. (not in the table)", "3. (not in the table)",
                   "4. (not in the table)", "5. c"}));
  // The classes keep their own numbers 1 and 5; numbered by position they would be 1 and 2.
  EXPECT_EQ(imported.Codes(0), (std::vector<int>{1, 5}));
}

TEST(SurveyImportTest, TablesThatCannotBeASurveyWriteNothing) {
  // 120 different names are too many for the codes 1 to 98, and as they are not numbers they
  // cannot be binned either.
  std::string many = "id,class\n";
  for (int i = 0; i < 120; ++i) many += "name" + std::to_string(i) + (i % 2 ? ",a\n" : ",b\n");
  std::string declared = "@attribute code {";
  // Declares the 99 values 0 to 98, one more than there are codes. The rows use just two of them,
  // so it is the declaration that counts; and although the values look like numbers, a declared
  // list is not binned.
  for (int i = 0; i < 99; ++i) declared += (i ? "," : "") + std::to_string(i);
  declared += "}\n@attribute class {a,b}\n@data\n1,a\n2,b\n";
  struct Case {
    std::string name;
    std::string bytes;
    SurveyImportOptions options;
    std::string error;
  };
  const Case cases[] = {
      {"t.csv", "a,class\n1,x\n2,x\n", {},
       "t.csv: the class column \"class\" holds fewer than two values"},
      {"t.csv", "a,b\n1,x\n", {.className = "c", .columns = {}}, "t.csv: no column is named \"c\""},
      {"t.csv", "a,b\n1,x\n", {.className = "", .columns = {"b"}},
       "t.csv: \"b\" is the class column"},
      {"t.csv", "a,b\n1,x\n", {.className = "", .columns = {"a", "a"}},
       "t.csv: --columns names \"a\" twice"},
      {"t.csv", "class\nx\ny\n", {},
       "t.csv: a table of one column has nothing to tell its class from"},
      {"t.csv", many, {},
       "t.csv: column \"id\" has more than 98 different values: more than the codes 1 to 98,"
       " and not numbers to bin (--columns can leave it out)"},
      {"t.arff", declared, {},
       "t.arff: column \"code\" has more than 98 different values: more than the codes 1 to 98,"
       " and not numbers to bin (--columns can leave it out)"},
      {"t.arff", "@attribute a {x}\n@attribute b {y,z}\n@data\nx,y\nq,z\n", {},
       "t.arff:5: \"q\" is not one of the values of attribute \"a\""},
      {"t.csv", "a,b\n1,x\n2\n", {}, "t.csv:3: too few fields: 1 where the header names 2"},
  };
  for (const Case& c : cases) {
    const Imported imported = Import(c.name, c.bytes, c.options);
    EXPECT_FALSE(imported.outcome.imported) << c.bytes;
    EXPECT_EQ(ErrorOf(imported), c.error);
    // Both files are checked, since a survey is the pair: a refused table must not leave one of
    // them behind.
    EXPECT_FALSE(FileExists(imported.folder + "/data/info.txt"));
    EXPECT_FALSE(FileExists(imported.folder + "/data/data.txt"));
  }
}

TEST(SurveyImportTest, AFolderThatCannotTakeTheFilesKeepsWhatItHeld) {
  const std::string dir = MakeTempDir("survey_import_kept");
  WriteFileBytes(dir + "/t.csv", "a,class\n1,x\n2,y\n");
  WriteFileBytes(dir + "/survey/data/info.txt", "old codebook");
  // A folder where the data file should go: it cannot be replaced.
  std::filesystem::create_directories(dir + "/survey/data/data.txt");
  // WriteSurveyFolder looks at what stands in the place of both files before it makes its
  // temporary folder, so the directory named data.txt stops the import before anything is written
  // or switched.
  const SurveyImportOutcome outcome = ImportSurvey(dir + "/t.csv", dir + "/survey", {});
  EXPECT_FALSE(outcome.imported);
  // Only the start and the path are compared, because the rest of the message is the system's text
  // for the error.
  EXPECT_TRUE(outcome.error.starts_with("cannot write ") &&
              outcome.error.find("/survey/data/data.txt: ") != std::string::npos)
      << outcome.error;
  // The old codebook must survive although info.txt itself could have been replaced: the two files
  // change together or not at all.
  EXPECT_EQ(ReadFileBytes(dir + "/survey/data/info.txt"), "old codebook");
}

TEST(SurveyImportTest, RowsBeyondTheTableAreCountedInAMessage) {
  const std::string dir = MakeTempDir("survey_import_rows");
  WriteFileBytes(dir + "/t.csv", "a,class\n1,x\n2,y\n3,x\n");
  Table table;
  std::string error;
  // Reads with a limit of 2 rows, which ImportSurvey does not let a caller set; hence the test
  // calls the two steps, reading the table and making the bytes, itself.
  ASSERT_TRUE(ReadTableFile(dir + "/t.csv", 2, &table, &error));
  std::string data;
  std::string codebook;
  std::vector<std::string> messages;
  ASSERT_TRUE(MakeSurveyFiles(table, "t.csv", {}, &data, &codebook, &messages, &error));
  EXPECT_EQ(messages, (Lines{"table holds more than 2 rows; only the first 2 were imported"}));
  // Class first, then column a, then "NA" for the 12 questions without a column, which makes 14
  // codes a line. Lines end with "\r\n".
  EXPECT_EQ(data,
            "1 1 NA NA NA NA NA NA NA NA NA NA NA NA\r\n"
            "2 2 NA NA NA NA NA NA NA NA NA NA NA NA\r\n");
}

// A survey as a table: each question a column of its answer lines, the
// class last, as an ARFF or a CSV file.
std::string SurveyAsTable(const std::string& dataPath, const std::string& codebookPath,
                          bool arff) {
  // The reverse of an import: importing the text this returns should give the same survey again.
  // Answers are written whole, with their "number. " in front, and that is what lets the import
  // keep their codes.
  Codebook codebook;
  EXPECT_EQ(ReadCodebook(codebook, codebookPath), CodebookStatus::Read);
  const auto records = std::make_unique<RecordTable>();
  const DataFileResult read = ReadDataFile(dataPath, records->slots, MAX_RECORDS);
  const auto arffQuoted = [](const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
      if (c == '\'' || c == '\\') quoted += '\\';
      quoted += c;
    }
    return quoted + "'";
  };
  // The class goes last, where an import without options looks for it, and the others stay in
  // order, so each question comes back under its own number.
  const int order[ATTRIBUTE_COUNT] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0};
  std::string text = arff ? "@relation sample\n" : "";
  for (const int k : order) {
    if (arff) {
      std::string values;
      for (const std::string& answer : codebook.answerLists[k]) {
        // The placeholder for code 0 is not an answer, so it must not be declared as a value of
        // the attribute.
        if (answer != ZERO_NOT_USED) values += (values.empty() ? "" : ",") + arffQuoted(answer);
      }
      text += "@attribute " + arffQuoted(codebook.questionTexts[k]) + " {" + values + "}\n";
    } else {
      // Question 0 is the last in `order`, so it is the one that ends the line.
      text += CsvField(codebook.questionTexts[k]) + (k == 0 ? "\n" : ",");
    }
  }
  if (arff) text += "@data\n";
  for (int r = 0; r < read.recordCount; ++r) {
    for (const int k : order) {
      const uint8_t code = records->slots[r].code[k];
      // For NA_CODE entry 0 is taken merely to keep the index inside the list; the next line then
      // writes "?" or "NA" and does not use the answer.
      const std::string& answer = codebook.answerLists[k][code == NA_CODE ? 0 : code];
      text += code == NA_CODE ? (arff ? "?" : "NA") : arff ? arffQuoted(answer) : CsvField(answer);
      text += k == 0 ? "\n" : ",";
    }
  }
  return text;
}

// The CSV pass asks more than the ARFF one: a CSV table declares no values, so an answer that no
// record gives would not come back. Equal codebooks therefore need a sample whose records use each
// answer.
TEST(SurveyImportTest, SampleSurveyComesBackByteForByte) {
  for (const bool arff : {true, false}) {
    const Imported imported =
        Import(arff ? "sample.arff" : "sample.csv",
               SurveyAsTable(SAMPLE_SURVEY_DIR "/data.txt", SAMPLE_SURVEY_DIR "/info.txt", arff));
    ASSERT_TRUE(imported.outcome.imported) << imported.outcome.error;
    EXPECT_TRUE(imported.outcome.messages.empty());
    EXPECT_EQ(ReadFileBytes(imported.folder + "/data/info.txt"),
              ReadFileBytes(SAMPLE_SURVEY_DIR "/info.txt"))
        << (arff ? "arff" : "csv");
    EXPECT_EQ(ReadFileBytes(imported.folder + "/data/data.txt"),
              ReadFileBytes(SAMPLE_SURVEY_DIR "/data.txt"))
        << (arff ? "arff" : "csv");
  }
}

// The real survey, whose files end their lines with "\n" alone: the same
// codebook and the same codes come back through the readers.
TEST(SurveyImportTest, RealSurveyComesBackTheSame) {
  const std::string data = MARKETING_DIR "/marketing.txt";
  const std::string info = MARKETING_DIR "/info.txt";
  // The real survey may be absent on a machine, which skips the test and does not fail it.
  if (!FileExists(data) || !FileExists(info)) GTEST_SKIP() << "no real survey in " MARKETING_DIR;
  Codebook codebook;
  ASSERT_EQ(ReadCodebook(codebook, info), CodebookStatus::Read);
  const auto records = std::make_unique<RecordTable>();
  const DataFileResult read = ReadDataFile(data, records->slots, MAX_RECORDS);
  // ARFF, because its declarations carry over the answers that no record gives.
  const Imported imported = Import("marketing.arff", SurveyAsTable(data, info, true));
  ASSERT_TRUE(imported.outcome.imported) << imported.outcome.error;
  EXPECT_EQ(imported.codebook.questionTexts, codebook.questionTexts);
  EXPECT_EQ(imported.codebook.answerLists, codebook.answerLists);
  // Has to hold before the loop, which uses the original's record count to index the imported
  // records.
  ASSERT_EQ(imported.recordCount, read.recordCount);
  for (int r = 0; r < read.recordCount; ++r) {
    for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
      // ASSERT stops at the first difference, so codes shifted by one do not print a failure for
      // each cell; the row and the question are named.
      ASSERT_EQ(imported.records->slots[r].code[k], records->slots[r].code[k]) << r << " " << k;
    }
  }
}

}  // namespace

namespace {

TEST(TableStartTest, EachTableGetsAFolderOfItsOwnAndKeepsIt) {
  const std::string dir = MakeTempDir("table_start");
  WriteFileBytes(dir + "/a/weather.csv", "x,class\n1,p\n2,q\n");
  WriteFileBytes(dir + "/b/weather.CSV", "y,class\n1,p\n2,q\n");
  // One existing table file among the arguments is the table to open, with its ending in small or
  // capital letters and with other arguments beside it. A folder, a file that is not there, or two
  // tables at once give nullopt.
  EXPECT_EQ(TableToOpen({dir + "/a/weather.csv"}), dir + "/a/weather.csv");
  EXPECT_EQ(TableToOpen({"--user-folder", dir + "/b/weather.CSV"}), dir + "/b/weather.CSV");
  EXPECT_EQ(TableToOpen({dir + "/a"}), std::nullopt);
  EXPECT_EQ(TableToOpen({dir + "/a/none.csv"}), std::nullopt);
  EXPECT_EQ(TableToOpen({dir + "/a/weather.csv", dir + "/b/weather.CSV"}), std::nullopt);

  const std::string user = dir + "/user/zentrel";
  const TableStart first = ImportTableForStart(dir + "/a/weather.csv", user);
  ASSERT_TRUE(first.ok) << first.error;
  EXPECT_EQ(first.folder, user + "/weather");
  const TableStart other = ImportTableForStart(dir + "/b/weather.CSV", user);
  ASSERT_TRUE(other.ok) << other.error;
  // Both tables are called "weather" but come from different folders, so the second gets a number
  // and does not overwrite the survey of the first.
  EXPECT_EQ(other.folder, user + "/weather-2");
  // The 28 characters are four lines of 10, 6, 6 and 6 with their "\r\n". The last one names the
  // attribute column, x or y, which tells whose survey the folder holds.
  EXPECT_EQ(ReadFileBytes(user + "/weather/data/info.txt").substr(0, 28),
            "Q1 class\r\n1. p\r\n2. q\r\nQ2 x\r\n");
  EXPECT_EQ(ReadFileBytes(user + "/weather-2/data/info.txt").substr(0, 28),
            "Q1 class\r\n1. p\r\n2. q\r\nQ2 y\r\n");
  // The same table again: its own folder, imported anew.
  const TableStart again = ImportTableForStart(dir + "/a/weather.csv", user);
  // Neither "weather-2" nor a third folder: the table has to be recognised by more than its base
  // name, or each start would add another folder.
  EXPECT_EQ(again.folder, user + "/weather");

  // A single column leaves nothing to tell a class from, so the import is refused and no data file
  // may appear under the table's name.
  WriteFileBytes(dir + "/bad.csv", "x\n1\n");
  const TableStart bad = ImportTableForStart(dir + "/bad.csv", user);
  EXPECT_FALSE(bad.ok);
  EXPECT_FALSE(FileExists(user + "/bad/data/data.txt"));
}

}  // namespace
