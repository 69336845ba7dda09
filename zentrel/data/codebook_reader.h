#pragma once

#include <array>
#include <string>

#include "zentrel/data/answer_lists.h"
#include "zentrel/data/survey_record.h"

// Where the Data dialog reads its codebook, relative to the working directory.
inline constexpr const char* CODEBOOK_PATH = "data/info.txt";

struct Codebook {
  // Question k's text: its question line after the first space. Empty for a
  // question the file does not have.
  std::array<std::string, ATTRIBUTE_COUNT> questionTexts;
  AnswerLists answerLists;
};

enum class CodebookStatus {
  // Read, or the file could not be opened (then everything stays empty).
  Read,
  NoSpaceInQuestion,
  EmptyAnswer,
};

// The error box text of a format error; empty for CodebookStatus::Read.
std::string CodebookErrorMessage(CodebookStatus status);

// Reads the codebook into `codebook`, which must be empty. A format error
// leaves what was read so far; the caller shows the message and ends the
// program. Question blocks beyond the fourteenth are not read; a line longer
// than MAX_LINE_LENGTH is read as its first MAX_LINE_LENGTH bytes.
CodebookStatus ReadCodebook(Codebook& codebook, const std::string& path = CODEBOOK_PATH);
