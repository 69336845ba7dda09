// SPDX-License-Identifier: BSD-3-Clause
// zentrel-batch's command line: a line taken is written out again from what
// was read and read back the same (options, commands and their arguments);
// a line refused gives a one-line reason. The query answers are checked
// against a codebook by the rule written out again.

#include <string>
#include <vector>

#include "fuzz/command_line_support.h"
#include "fuzz/fuzz_support.h"
#include "zentrel/batch/batch_command_line.h"

namespace {

// Checks the batch command-line parser by a round trip, and the query check by a second reading of
// its rule. The fuzzer's bytes are cut into words and parsed; an accepted line is spelled out by
// WrittenOut, parsed again and compared by SameCommands, so what that compares must survive the
// trip. The same commands then go to CheckQueryAnswers with the lists of SmallCodebook, and its
// verdict must match ModelAnswersFit, which works out the allowed codes by arithmetic and never
// looks at the lists.
const char* Word(const BatchCommand& command) {
  switch (command.kind) {
    case BatchCommand::Kind::ChooseClassifier:
      return AllSurveyClassifiers()[command.classifierKind].batchWord;
    case BatchCommand::Kind::Split: return "split";
    case BatchCommand::Kind::Query: return "query";
    case BatchCommand::Kind::Classify: return "classify";
    case BatchCommand::Kind::TestError: return "test-error";
    case BatchCommand::Kind::TrainingError: return "training-error";
    case BatchCommand::Kind::Compare: return "compare";
    case BatchCommand::Kind::Confusion: return "confusion";
    case BatchCommand::Kind::TreePicture: return "tree-picture";
    case BatchCommand::Kind::Import: return "import";
    case BatchCommand::Kind::Predictions: return "predictions";
    case BatchCommand::Kind::CrossValidate: return "cv";
    case BatchCommand::Kind::Scores: return "scores";
  }
  return "";
}

// Options come first, then the commands in their order, each followed by its own arguments. An
// option or argument that SameCommands compares must be written here too, or a line using it reads
// back different.
std::vector<std::string> WrittenOut(const BatchCommandLine& line) {
  std::vector<std::string> args;
  if (!line.directory.empty()) args.insert(args.end(), {"--dir", line.directory});
  if (line.clockFrozen) args.insert(args.end(), {"--clock", ClockText(line.frozenTime)});
  if (line.seedGiven) args.insert(args.end(), {"--seed", std::to_string(line.seed)});
  for (const ParameterSetting& parameter : line.parameters) {
    const std::string word = AllSurveyClassifiers()[parameter.kind].batchWord;
    args.insert(args.end(),
                {"--param", word + "." + parameter.key + "=" + std::to_string(parameter.value)});
  }
  for (const BatchCommand& command : line.commands) {
    args.push_back(Word(command));
    if (command.kind == BatchCommand::Kind::Split) args.push_back(command.percentText);
    if (command.kind == BatchCommand::Kind::TreePicture) args.push_back(command.path);
    if (command.kind == BatchCommand::Kind::Predictions) args.push_back(command.path);
    if (command.kind == BatchCommand::Kind::CrossValidate) {
      args.insert(args.end(), {std::to_string(command.folds), std::to_string(command.repeats)});
    }
    if (command.kind == BatchCommand::Kind::Import) {
      args.insert(args.end(), {command.path, command.folder});
      const SurveyImportOptions& options = command.importOptions;
      if (!options.className.empty()) args.insert(args.end(), {"--class", options.className});
      std::string columns;
      // The comma goes in only before a later name: "a" and "b" grow from "" to "a" to "a,b".
      for (const std::string& name : options.columns) {
        columns += (columns.empty() ? "" : ",") + name;
      }
      if (!columns.empty()) args.insert(args.end(), {"--columns", columns});
    }
    if (command.kind != BatchCommand::Kind::Query) continue;
    for (const int code : command.answerCodes) {
      // An unanswered question goes out as a word, not as the marker's number, so that it reads
      // back as the marker.
      args.push_back(code == NO_ANSWER_CHOSEN ? "NA" : std::to_string(code));
    }
  }
  return args;
}

bool SameCommands(const BatchCommandLine& a, const BatchCommandLine& b) {
  return a.directory == b.directory && SameClock(a, b) && a.seedGiven == b.seedGiven &&
         a.seed == b.seed && a.parameters == b.parameters && a.commands == b.commands;
}

// Question j offers codes 1 to j (code 0 is the placeholder) except that
// even questions also have a code 0.
AnswerLists SmallCodebook() {
  AnswerLists lists;
  for (int j = 0; j < ATTRIBUTE_COUNT; ++j) {
    // Code 0 gets an entry either way, so that an answer's position equals its code: question 2
    // holds "0. none" and codes 1 and 2, question 3 holds ZERO_NOT_USED and codes 1 to 3.
    lists[j].push_back(j % 2 == 0 ? "0. none" : ZERO_NOT_USED);
    for (int c = 1; c <= j; ++c) lists[j].push_back(std::to_string(c) + ". answer");
  }
  return lists;
}

bool ModelAnswersFit(const std::vector<BatchCommand>& commands) {
  for (const BatchCommand& command : commands) {
    if (command.kind != BatchCommand::Kind::Query) continue;
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      // Question 0 is not asked, so question 1's code is at index 0.
      const int code = command.answerCodes[j - 1];
      if (code == NO_ANSWER_CHOSEN) continue;
      // Question 2 takes 0 to 2 and question 3 takes 1 to 3: a 0 fits the first only, a 4 fits
      // neither.
      if (code < (j % 2 == 0 ? 0 : 1) || code > j) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> args =
      WordsOf(std::string_view(reinterpret_cast<const char*>(data), size));
  BatchCommandLine line;
  std::string error;
  if (!ParseBatchCommandLine(args, &line, &error)) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  // A command takes at least one word, so more commands than words would mean that the parser made
  // one up.
  FUZZ_CHECK(line.commands.size() <= args.size());
  const std::vector<std::string> again = WrittenOut(line);
  BatchCommandLine reread;
  FUZZ_CHECK(ParseBatchCommandLine(again, &reread, &error));
  FUZZ_CHECK(SameCommands(line, reread));

  std::string problem;
  const bool fits = CheckQueryAnswers(line.commands, SmallCodebook(), &problem);
  FUZZ_CHECK(fits == ModelAnswersFit(line.commands));
  // A message must come with a refusal and with nothing else.
  FUZZ_CHECK(fits == problem.empty());
  return 0;
}
