#include "zentrel/data/codebook_reader.h"

#include "shared/text_file.h"

namespace {

bool BeginsWith(const std::string& line, char c) { return !line.empty() && line[0] == c; }

}  // namespace

std::string CodebookErrorMessage(CodebookStatus status) {
  switch (status) {
    case CodebookStatus::NoSpaceInQuestion:
      return "error info file format (no space found in question)";
    case CodebookStatus::EmptyAnswer:
      return "error info file format (empty string in answer)";
    case CodebookStatus::Read:
      break;
  }
  return "";
}

CodebookStatus ReadCodebook(Codebook& codebook, const std::string& path) {
  TextLineReader reader;
  if (!reader.Open(path)) return CodebookStatus::Read;
  // The end of the file reads as an empty line, and an empty line ends the
  // codebook wherever it stands.
  std::string line = reader.ReadLine();
  for (int k = 0; k < ATTRIBUTE_COUNT && !line.empty(); ++k) {
    // `line` is question k's line, whatever its first character.
    const size_t space = line.find(' ');
    if (space == std::string::npos) return CodebookStatus::NoSpaceInQuestion;
    codebook.questionTexts[k] = line.substr(space + 1);

    line = reader.ReadLine();
    if (line.empty()) return CodebookStatus::EmptyAnswer;
    std::vector<std::string>& answers = codebook.answerLists[k];
    // Keeps a list's position equal to its code when the answers start at 1.
    if (!BeginsWith(line, '0')) answers.push_back(ZERO_NOT_USED);
    // A first answer line beginning with Q is already the next question.
    while (!line.empty() && !BeginsWith(line, 'Q')) {
      answers.push_back(line);
      line = reader.ReadLine();
    }
  }
  return CodebookStatus::Read;
}
