// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/data/codebook_reader.h"

#include <cerrno>

#include "shared/c_format.h"
#include "zentrel/data/survey_pair_marker.h"
#include "zentrel/data/text_charset.h"

namespace {

bool BeginsWith(const std::string& line, char c) { return !line.empty() && line[0] == c; }

// The codebook's lines, each held whole up to MAX_CODEBOOK_LINE_LENGTH; the
// end of the file reads as an empty line.
class CodebookLines {
 public:
  explicit CodebookLines(size_t blockSize) : reader(blockSize) {}
  bool Open(const std::string& path) { return reader.Open(path); }
  // False when the line is longer than the codebook keeps.
  bool Next(std::string* line) {
    ++lineNumber;
    line->clear();
    std::string_view part;
    bool whole = true;
    if (!reader.NextLine(&part, &whole)) return true;
    line->assign(part);
    while (!whole) {
      whole = reader.NextPart(&part);
      if (line->size() + part.size() > MAX_CODEBOOK_LINE_LENGTH) return false;
      line->append(part);
    }
    return line->size() <= MAX_CODEBOOK_LINE_LENGTH;
  }
  int LineNumber() const { return lineNumber; }

 private:
  TextBlockReader reader;
  int lineNumber = 0;
};

}  // namespace

std::string CodebookErrorMessage(CodebookStatus status, int longLineNumber) {
  switch (status) {
    case CodebookStatus::NoSpaceInQuestion:
      return "error info file format (no space found in question)";
    case CodebookStatus::EmptyAnswer:
      return "error info file format (empty string in answer)";
    case CodebookStatus::LineTooLong:
      return CFormat("error info file format (line %d is longer than %zu bytes)", longLineNumber,
                     MAX_CODEBOOK_LINE_LENGTH);
    case CodebookStatus::PairReplacedWhileRead:
      return "data/data.txt and data/info.txt were replaced by another import while they were"
             " read; start again";
    case CodebookStatus::PairNotTheMarkers:
      return "data/data.txt and data/info.txt are not the pair that data/survey-pair names:"
             " import the table again, or remove data/survey-pair to read them as they are";
    case CodebookStatus::Read:
      break;
  }
  return "";
}

namespace {

CodebookStatus ReadCodebookLines(Codebook& codebook, const std::string& path, size_t blockSize) {
  CodebookLines lines(blockSize);
  if (!lines.Open(path)) {
    codebook.openError = errno;
    return CodebookStatus::Read;
  }
  std::string line;
  const auto next = [&]() {
    if (lines.Next(&line)) return true;
    codebook.longLineNumber = lines.LineNumber();
    return false;
  };
  // An empty line ends the codebook wherever it stands.
  if (!next()) return CodebookStatus::LineTooLong;
  codebook.utf8 = line.starts_with(UTF8_CODEBOOK_MARK);
  for (int k = 0; k < ATTRIBUTE_COUNT && !line.empty(); ++k) {
    // `line` is question k's line, whatever its first character.
    const size_t space = line.find(' ');
    if (space == std::string::npos) return CodebookStatus::NoSpaceInQuestion;
    codebook.questionTexts[k] = line.substr(space + 1);

    if (!next()) return CodebookStatus::LineTooLong;
    if (line.empty()) return CodebookStatus::EmptyAnswer;
    std::vector<std::string>& answers = codebook.answerLists[k];
    // Keeps a list's position equal to its code when the answers start at 1.
    if (!BeginsWith(line, '0')) answers.push_back(ZERO_NOT_USED);
    // A first answer line beginning with Q is already the next question.
    while (!line.empty() && !BeginsWith(line, 'Q')) {
      answers.push_back(line);
      if (!next()) return CodebookStatus::LineTooLong;
    }
  }
  return CodebookStatus::Read;
}

}  // namespace

CodebookStatus ReadCodebook(Codebook& codebook, const std::string& path, size_t blockSize) {
  const CodebookStatus status = ReadCodebookLines(codebook, path, blockSize);
  if (status != CodebookStatus::Read || path != CODEBOOK_PATH) return status;
  // Read before the pair is checked, so that the check covers the note too:
  // a marker unchanged since the data file's reading means all three files
  // are of the one import.
  codebook.numberBins = ReadNumberBins("data", codebook.answerLists);
  switch (CheckSurveyPairAfterLoad()) {
    case SurveyPairTrust::ReplacedWhileRead:
      return CodebookStatus::PairReplacedWhileRead;
    case SurveyPairTrust::NotTheMarkersPair:
      return CodebookStatus::PairNotTheMarkers;
    case SurveyPairTrust::Trusted:
      break;
  }
  return status;
}
