// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <array>
#include <string>

#include "shared/text_file.h"
#include "zentrel/data/answer_lists.h"
#include "zentrel/data/number_bins.h"
#include "zentrel/data/survey_record.h"

// Where the Data dialog reads its codebook, relative to the working directory.
inline constexpr const char* CODEBOOK_PATH = "data/info.txt";

struct Codebook {
  // Question k's text: its question line after the first space. Empty for a
  // question the file does not have.
  std::array<std::string, ATTRIBUTE_COUNT> questionTexts;
  AnswerLists answerLists;
  // errno when the file could not be opened (NOT_A_REGULAR_FILE for a
  // folder, a pipe, a device); 0 when it was.
  int openError = 0;
  // The number (from 1) of the line that was too long to keep, for
  // CodebookStatus::LineTooLong.
  int longLineNumber = 0;
  // The file begins with UTF8_CODEBOOK_MARK: its texts are UTF-8.
  bool utf8 = false;
  // The program's own codebook only: the import's note of the questions
  // that hold number bins, read with the pair (number_bins.h). Nothing for
  // a folder without one; the problem when a note is there but not taken.
  NumberBinsReading numberBins;
};

// The longest codebook line kept: a question or an answer line longer than
// this is refused (CodebookStatus::LineTooLong), never cut.
inline constexpr size_t MAX_CODEBOOK_LINE_LENGTH = size_t{16} << 20;

enum class CodebookStatus {
  // Read, or the file could not be opened (then everything stays empty).
  Read,
  NoSpaceInQuestion,
  EmptyAnswer,
  // A line longer than MAX_CODEBOOK_LINE_LENGTH; a format error as the two
  // above are.
  LineTooLong,
  // The program's own codebook and data file are not one import's pair: the
  // pair was replaced while it was read, or the files are not those the
  // import's marker names.
  PairReplacedWhileRead,
  PairNotTheMarkers,
};

// The error box text of a format error; empty for CodebookStatus::Read.
// `longLineNumber` names the line of CodebookStatus::LineTooLong.
std::string CodebookErrorMessage(CodebookStatus status, int longLineNumber = 0);

// Reads the codebook into `codebook`, which must be empty. A format error
// leaves what was read so far; the caller shows the message and ends the
// program. Question blocks beyond the fourteenth are not read. `blockSize`
// is the size of the reader's blocks (TextBlockReader), small in tests.
CodebookStatus ReadCodebook(Codebook& codebook, const std::string& path = CODEBOOK_PATH,
                            size_t blockSize = TextBlockReader::DEFAULT_BLOCK_SIZE);
