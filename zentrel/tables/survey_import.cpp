// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/tables/survey_import.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

#include "shared/thread_shares.h"
#include "shared/tables/table_file.h"
#include "zentrel/data/answer_lists.h"
#include "zentrel/data/survey_record.h"
#include "zentrel/tables/codebook_charset.h"
#include "zentrel/tables/column_choice.h"
#include "zentrel/tables/column_coding.h"
#include "zentrel/tables/survey_pair.h"

namespace {

// Turns a table into the two files of a survey, the coded data and its codebook. ImportSurvey
// reads the table, MakeSurveyFiles picks and codes the columns and builds both files in memory,
// and WriteSurveyPair runs only once all of that has succeeded. One list of question pointers, the
// class first and null where a question is unused, feeds the codebook, the data and the bin
// counts, which keeps their order the same.
constexpr int kAttributeQuestions = ATTRIBUTE_COUNT - 1;
// The attributes get as many bins as the table allows; the class fewer, as
// the tree and boosting tell apart class codes 0 to 9 only and the bins'
// codes start at 1.
constexpr int kAttributeBins = 10;
constexpr int kClassBins = 9;
// The most threads that code columns at once.
constexpr size_t kMostShares = 8;

std::string Quoted(const std::string& name) { return QuotedText(name); }

// The attribute columns by the options: the class's index, then the others'.
bool PickColumns(const Table& table, const std::string& tablePath,
                 const SurveyImportOptions& options, int* classIndex,
                 std::vector<int>* others, std::string* error) {
  if (table.columns.size() < 2) {
    *error = tablePath + ": a table of one column has nothing to tell its class from";
    return false;
  }
  *classIndex = static_cast<int>(table.columns.size()) - 1;
  if (!options.className.empty()) {
    *classIndex = table.ColumnNamed(options.className);
    if (*classIndex < 0) {
      *error = tablePath + ": no column is named " + Quoted(options.className);
      return false;
    }
  }
  // Without --columns every column but the class is taken, in table order, even beyond the 13 a
  // survey holds; MakeSurveyFiles cuts them down later. A list given by the user is refused
  // instead when it is too long.
  if (options.columns.empty()) {
    for (int i = 0; i < static_cast<int>(table.columns.size()); ++i) {
      if (i != *classIndex) others->push_back(i);
    }
    return true;
  }
  if (options.columns.size() > static_cast<size_t>(kAttributeQuestions)) {
    *error = tablePath + ": --columns names " + std::to_string(options.columns.size()) +
             " columns; a survey has room for 13 besides the class";
    return false;
  }
  for (const std::string& name : options.columns) {
    const int index = table.ColumnNamed(name);
    if (index < 0) {
      *error = tablePath + ": no column is named " + Quoted(name);
      return false;
    }
    if (index == *classIndex) {
      *error = tablePath + ": " + Quoted(name) + " is the class column";
      return false;
    }
    if (std::find(others->begin(), others->end(), index) != others->end()) {
      *error = tablePath + ": --columns names " + Quoted(name) + " twice";
      return false;
    }
    // The indexes follow the order of --columns, which thereby sets the order of the questions.
    others->push_back(index);
  }
  return true;
}

// Missing codes are passed over, so a column that is empty or all missing has no class at all. For
// NA, 3, 3, 5 `first` becomes 3 and the 5 ends the search.
bool HasTwoClasses(const CodedColumn& classColumn) {
  int first = -1;
  for (const uint8_t code : classColumn.codes) {
    if (code == NA_CODE) continue;
    if (first < 0) first = code;
    if (code != first) return true;
  }
  return false;
}

std::string JoinNames(const std::vector<CodedColumn>& columns, const std::vector<size_t>& which) {
  std::string names;
  for (const size_t i : which) names += (names.empty() ? "" : ", ") + Quoted(columns[i].name);
  return names;
}

// The codebook's bytes, in text mode: each question line "Q<n> NAME", then
// its answer lines; questions no column fills are marked unused.
std::string CodebookBytes(const std::vector<const CodedColumn*>& questions) {
  std::string bytes;
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
    // The list must hold ATTRIBUTE_COUNT entries, as it is indexed without a check; a null entry
    // is an unused question.
    const CodedColumn* question = questions[k];
    bytes += 'Q';
    bytes += std::to_string(k + 1);
    bytes += ' ';
    bytes += question ? question->name : UNUSED_QUESTION;
    bytes += "\r\n";
    if (question == nullptr) {
      bytes += std::string(UNUSED_ANSWER) + "\r\n";
      continue;
    }
    for (const std::string& line : question->answerLines) bytes += line + "\r\n";
  }
  return bytes;
}

// The data file's bytes, in text mode: 14 codes a line, "NA" for missing.
std::string DataBytes(const std::vector<const CodedColumn*>& questions, int rowCount) {
  // Codes are 0 to 98 or NA_CODE: two characters at most, written in place.
  char codeTexts[256][2];
  uint8_t codeLengths[256];
  for (int code = 0; code < 256; ++code) {
    // The remainder keeps the text of every table entry within the two characters reserved for it:
    // entry 137, say, becomes "37". The texts have no terminator, hence the lengths beside them.
    const std::string text = code == NA_CODE ? "NA" : std::to_string(code % 100);
    codeLengths[code] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), codeTexts[code]);
  }
  const uint8_t* codes[ATTRIBUTE_COUNT];
  for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
    codes[k] = questions[k] ? questions[k]->codes.data() : nullptr;
  }
  // An unused question reads as NA_CODE on every row, so each line keeps its full number of
  // fields.
  const auto codeAt = [&](int k, int r) { return codes[k] ? codes[k][r] : NA_CODE; };
  // Each share of the rows counts its lines' bytes, then writes them where
  // those of the shares before it end, so the bytes are made once, in place.
  const int shares = std::clamp(rowCount / 65536, 1, static_cast<int>(kMostShares));
  // The product is taken in 64 bits because rowCount times share could overflow an int. 150,000
  // rows make two shares, the second starting at row 75,000; firstRow(shares) is rowCount, so no
  // row is lost to rounding.
  const auto firstRow = [&](int share) {
    return static_cast<int>(static_cast<int64_t>(rowCount) * share / shares);
  };
  // Every line: 13 spaces and the line end beside the codes.
  constexpr size_t kLineBytes = ATTRIBUTE_COUNT - 1 + 2;
  // Share s stores its length at s + 1, a slot no other share writes. The running sum then turns
  // lengths into offsets: lengths 40 and 42 give {0, 40, 82}, where 82 is the size of the whole
  // file.
  std::vector<size_t> starts(static_cast<size_t>(shares) + 1, 0);
  RunShares(shares, [&](int share) {
    size_t length = 0;
    for (int r = firstRow(share); r < firstRow(share + 1); ++r) {
      // A line of 14 one-digit codes comes to 15 + 14 = 29 bytes.
      length += kLineBytes;
      for (int k = 0; k < ATTRIBUTE_COUNT; ++k) length += codeLengths[codeAt(k, r)];
    }
    starts[static_cast<size_t>(share) + 1] = length;
  });
  for (size_t share = 1; share < starts.size(); ++share) starts[share] += starts[share - 1];
  std::string bytes(starts.back(), '\0');
  // Must cover the same rows and use the same code lengths as the counting pass; any difference
  // would make a share write into its neighbour's bytes or past the end.
  RunShares(shares, [&](int share) {
    char* out = bytes.data() + starts[static_cast<size_t>(share)];
    for (int r = firstRow(share); r < firstRow(share + 1); ++r) {
      for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
        if (k > 0) *out++ = ' ';
        const uint8_t code = codeAt(k, r);
        for (int c = 0; c < codeLengths[code]; ++c) *out++ = codeTexts[code][c];
      }
      *out++ = '\r';
      *out++ = '\n';
    }
  });
  return bytes;
}

}  // namespace

// Touches no file. Every failure returns before the first message is added and before the two byte
// strings are set, so these change only on success. `numberBins` may be null when the counts are
// not wanted.
bool MakeSurveyFiles(const Table& table, const std::string& tablePath,
                     const SurveyImportOptions& options, std::string* dataBytes,
                     std::string* codebookBytes, std::vector<std::string>* messages,
                     std::string* error, NumberBinCounts* numberBins) {
  int classIndex = -1;
  std::vector<int> others;
  if (!PickColumns(table, tablePath, options, &classIndex, &others, error)) return false;

  std::string problem;
  CodedColumn classColumn;
  if (!CodeColumn(table.columns[classIndex], table.rowCount, kClassBins, &classColumn,
                  &problem)) {
    *error = tablePath + ": " + problem;
    return false;
  }
  if (!HasTwoClasses(classColumn)) {
    *error = tablePath + ": the class column " + Quoted(classColumn.name) +
             " holds fewer than two values";
    return false;
  }
  // The columns are coded a share of them per thread; each share writes
  // only its own columns' codes and problems.
  std::vector<CodedColumn> coded(others.size());
  std::vector<std::string> problems(others.size());
  // Chars rather than bools, since std::vector<bool> packs its elements into shared bytes and
  // threads setting neighbouring ones would race.
  std::vector<char> codedWell(others.size(), 0);
  // hardware_concurrency may return 0, which the clamp raises to 1. The upper bound is at least 1
  // too, because PickColumns succeeds only with some column besides the class.
  const int shares = static_cast<int>(std::clamp<size_t>(
      std::min<size_t>(std::thread::hardware_concurrency(), kMostShares), 1, others.size()));
  RunShares(shares, [&](int share) {
    // Shares take columns in strides: with 3 shares and 8 columns, share 1 codes columns 1, 4 and
    // 7.
    for (size_t i = share; i < others.size(); i += shares) {
      codedWell[i] = CodeColumn(table.columns[others[i]], table.rowCount, kAttributeBins,
                                &coded[i], &problems[i]);
    }
  });
  // Going through the results in column order reports the same column on every run, whichever
  // thread finished first.
  for (size_t i = 0; i < others.size(); ++i) {
    if (!codedWell[i]) {
      *error = tablePath + ": " + problems[i] + " (--columns can leave it out)";
      return false;
    }
  }
  std::vector<size_t> kept;
  for (size_t i = 0; i < coded.size(); ++i) kept.push_back(i);
  if (coded.size() > static_cast<size_t>(kAttributeQuestions)) {
    kept = ColumnsTellingMost(coded, classColumn, kAttributeQuestions);
    std::vector<size_t> leftOut;
    // Walks both lists together, which relies on `kept` being in ascending order: with kept {0, 2}
    // of three columns, 1 is left out.
    for (size_t i = 0, k = 0; i < coded.size(); ++i) {
      if (k < kept.size() && kept[k] == i) {
        ++k;
      } else {
        leftOut.push_back(i);
      }
    }
    messages->push_back("columns left out, as the 13 others tell more about the class: " +
                        JoinNames(coded, leftOut));
  }
  if (table.truncated) {
    messages->push_back("table holds more than " + std::to_string(table.rowCount) +
                        " rows; only the first " + std::to_string(table.rowCount) +
                        " were imported");
  }
  // Codes are taken to run on from the first answer line's. Ten answers starting at 0 end at 9 and
  // pass; ten starting at 1 end at 10 and bring the message.
  const size_t firstClassCode = classColumn.answerLines[0][0] == '0' ? 0 : 1;
  if (firstClassCode + classColumn.answerLines.size() - 1 > 9) {
    messages->push_back("the class has codes above 9, which the tree and boosting do not tell"
                        " apart");
  }

  // These point into classColumn and `coded`, so neither may be resized or moved from until the
  // bytes are built.
  std::vector<const CodedColumn*> questions(ATTRIBUTE_COUNT, nullptr);
  questions[0] = &classColumn;
  // Question 0 is the class, so attributes start one place later: with kept {0, 2, 5}, coded[5]
  // fills questions[3], written as Q4. At most 13 are kept, so the index stays in range.
  for (size_t k = 0; k < kept.size(); ++k) questions[k + 1] = &coded[kept[k]];
  if (numberBins != nullptr) {
    for (int k = 0; k < ATTRIBUTE_COUNT; ++k) {
      (*numberBins)[k] = questions[k] ? questions[k]->numberBins : 0;
    }
  }
  *codebookBytes = CodebookInItsCharset(CodebookBytes(questions));
  *dataBytes = DataBytes(questions, table.rowCount);
  return true;
}

SurveyImportOutcome ImportSurvey(const std::string& tablePath, const std::string& folder,
                                 const SurveyImportOptions& options) {
  SurveyImportOutcome outcome;
  std::string dataBytes;
  std::string codebookBytes;
  NumberBinCounts numberBins{};
  {
    // The table goes before the files are written, so they never share the heap.
    const auto table = std::make_unique<Table>();
    // The second call runs only if the table was read, and either one leaves its reason in
    // outcome.error.
    if (!ReadTableFile(tablePath, MAX_RECORDS, table.get(), &outcome.error, options.separator) ||
        !MakeSurveyFiles(*table, tablePath, options, &dataBytes, &codebookBytes,
                         &outcome.messages, &outcome.error, &numberBins)) {
      return outcome;
    }
  }
  if (!WriteSurveyPair(folder, dataBytes, codebookBytes, numberBins, 0777, &outcome.error)) {
    // The messages tell of columns left out and rows imported, which would be untrue of an import
    // that wrote no survey.
    outcome.messages.clear();
    return outcome;
  }
  outcome.imported = true;
  return outcome;
}
