// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/batch/batch_command_line.h"

#include <climits>
#include <cstdint>
#include <map>

#include "shared/c_format.h"
#include "zentrel/classifiers/cross_validation.h"
#include "zentrel/tables/import_arguments.h"

namespace {

// Turns the batch tool's arguments into a BatchCommandLine and prepares what a run needs from it.
// ParseBatchCommandLine reads the leading options and then the commands, with helpers for the
// forms that have a syntax of their own. A failure writes one line to `error` and returns false,
// and whatever was read before it stays in the result. Classifiers are stored as row indexes of
// the table given to the parser, so ClassifiersOfRun must get that same table as `all`.
// CheckQueryAnswers is a separate step because it needs the codebook's answer lists, which parsing
// does without.
const std::map<std::string, BatchCommand::Kind>& PlainCommands() {
  static const std::map<std::string, BatchCommand::Kind> commands = {
      {"classify", BatchCommand::Kind::Classify},
      {"test-error", BatchCommand::Kind::TestError},
      {"training-error", BatchCommand::Kind::TrainingError},
      {"compare", BatchCommand::Kind::Compare},
      {"confusion", BatchCommand::Kind::Confusion},
      {"scores", BatchCommand::Kind::Scores},
  };
  return commands;
}

// The row whose batch word is `word`, -1 for none.
int ClassifierOfWord(const ClassifierTable& classifiers, const std::string& word) {
  for (size_t kind = 0; kind < classifiers.size(); ++kind) {
    if (word == classifiers[kind].batchWord) return static_cast<int>(kind);
  }
  return -1;
}

// "NA", or a code written in decimal digits alone. A code too large for an
// int becomes INT_MAX, which no answer list reaches.
bool ParseQueryAnswer(const std::string& text, int* code) {
  if (text == "NA") {
    *code = NO_ANSWER_CHOSEN;
    return true;
  }
  if (text.empty()) return false;
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    // Digits stop being added once the value has passed INT_MAX, so it never exceeds 21474836479
    // and cannot overflow. The loop still goes on to the end of the text, so that a later
    // character that is no digit is refused.
    if (value <= INT_MAX) value = value * 10 + (c - '0');
  }
  *code = value > INT_MAX ? INT_MAX : static_cast<int>(value);
  return true;
}

// A whole number of decimal digits alone from `least` to `most`.
bool ParseBoundedNumber(const std::string& text, long long least, long long most,
                        long long* value) {
  // Twelve digits always fit a long long, so the loop below needs no overflow check. Leading zeros
  // count towards the twelve, and a sign is refused like any other character that is no digit.
  if (text.empty() || text.size() > 12) return false;
  long long number = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  if (number < least || number > most) return false;
  *value = number;
  return true;
}

bool IsDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// "cv FOLDS [REPEATS]" from args[*i], the word "cv".
bool ParseCrossValidation(const std::vector<std::string>& args, size_t* i, BatchCommand* command,
                          std::string* error) {
  long long folds = 0;
  if (*i + 1 >= args.size()) {
    *error = "missing argument of cv";
    return false;
  }
  if (!ParseBoundedNumber(args[*i + 1], MIN_FOLDS, MAX_FOLDS, &folds)) {
    *error = CFormat("cv needs a number of folds from %d to %d: ", MIN_FOLDS, MAX_FOLDS) +
             PrintableText(args[*i + 1]);
    return false;
  }
  ++*i;
  command->kind = BatchCommand::Kind::CrossValidate;
  command->folds = static_cast<int>(folds);
  command->repeats = 1;
  // The repeats are optional, so the next argument is taken only if it is digits alone: "cv 10 5"
  // means five repeats, while in "cv 10 classify" the index stays on 10 and classify is read as
  // the next command. A number out of bounds is an error here and is not left for the command
  // loop.
  if (*i + 1 < args.size() && IsDigits(args[*i + 1])) {
    long long repeats = 0;
    if (!ParseBoundedNumber(args[*i + 1], MIN_REPEATS, MAX_REPEATS, &repeats)) {
      *error = CFormat("cv needs a number of repeats from %d to %d: ", MIN_REPEATS, MAX_REPEATS) +
               PrintableText(args[*i + 1]);
      return false;
    }
    ++*i;
    command->repeats = static_cast<int>(repeats);
  }
  return true;
}

// "WORD.KEY=VALUE" of a row of the table with that parameter, the value
// within the parameter's bounds.
bool ParseParameterSetting(const ClassifierTable& classifiers, const std::string& text,
                           ParameterSetting* setting, std::string* error) {
  const size_t dot = text.find('.');
  const size_t equals = text.find('=');
  // The first equals sign must follow the first dot. In "nn.k=5" the dot is at 2 and the equals
  // sign at 4, so the key is the 4 - 2 - 1 = 1 character between them and the value is all that
  // follows the sign.
  if (dot == std::string::npos || equals == std::string::npos || equals < dot) {
    *error = "malformed parameter (WORD.KEY=VALUE): " + PrintableText(text);
    return false;
  }
  const std::string word = text.substr(0, dot);
  setting->key = text.substr(dot + 1, equals - dot - 1);
  setting->kind = ClassifierOfWord(classifiers, word);
  if (setting->kind < 0) {
    *error = "no classifier is called " + PrintableText(word);
    return false;
  }
  for (const ClassifierParameter& parameter : classifiers[setting->kind].parameters) {
    if (setting->key != parameter.key) continue;
    long long value = 0;
    if (!ParseBoundedNumber(text.substr(equals + 1), parameter.least, parameter.most, &value)) {
      *error = CFormat("%s.%s needs a number from %d to %d: ", word.c_str(), parameter.key,
                       parameter.least, parameter.most) +
               PrintableText(text.substr(equals + 1));
      return false;
    }
    setting->value = static_cast<int>(value);
    return true;
  }
  *error = PrintableText(word) + " has no parameter " + PrintableText(setting->key);
  return false;
}

}  // namespace

ClassifierTable ClassifiersOfRun(const BatchCommandLine& commandLine,
                                 const ClassifierTable& all) {
  bool onRequest = false;
  for (const BatchCommand& command : commandLine.commands) {
    if (command.kind == BatchCommand::Kind::ChooseClassifier &&
        all[command.classifierKind].onRequest) {
      onRequest = true;
    }
  }
  for (const ParameterSetting& setting : commandLine.parameters) {
    onRequest = onRequest || all[setting.kind].onRequest;
  }
  ClassifierTable table;
  for (const ClassifierRow& row : all) {
    // A single row on request, named by a command or by a setting, brings in every row of that
    // sort, not just the one named.
    if (onRequest || !row.onRequest) table.push_back(row);
  }
  for (const ParameterSetting& setting : commandLine.parameters) {
    // The index was given out for `all`. It means the same row here when the table is complete, or
    // when the rows left out lie after the one named, so rows on request belong at the end of the
    // table. Settings are applied in command line order: the last one for a parameter wins.
    if (static_cast<size_t>(setting.kind) >= table.size()) continue;
    for (ClassifierParameter& parameter : table[setting.kind].parameters) {
      if (setting.key == parameter.key) parameter.value = setting.value;
    }
  }
  return table;
}

const char* BatchUsageText() {
  return "usage: zentrel-batch [--dir DIR] [--clock \"YYYY-MM-DD HH:MM:SS.mmm\"] [--seed N]"
         " COMMAND...\n"
         "commands: nn | tree | boost | majority | split P | query A1 ... A13 | classify |"
         " test-error | training-error | confusion | scores | compare | cv FOLDS [REPEATS] |"
         " tree-picture FILE.svg|FILE.png | predictions FILE.csv |"
         " import TABLE DIR [--class NAME] [--columns A,B,...]\n";
}

bool ParseBatchCommandLine(const std::vector<std::string>& args, BatchCommandLine* commandLine,
                           std::string* error, const ClassifierTable& classifiers) {
  // Each option has exactly one value, hence the step of two. The first other word ends the
  // options, and an option written after it is looked up as a command. A repeated --dir or --seed
  // replaces the earlier value, while --param settings add up.
  size_t i = 0;
  // Options come before the first command.
  for (; i < args.size() && (args[i] == "--dir" || args[i] == "--clock" || args[i] == "--seed" ||
                              args[i] == "--param");
       i += 2) {
    if (i + 1 >= args.size()) {
      *error = "missing argument of " + PrintableText(args[i]);
      return false;
    }
    if (args[i] == "--param") {
      ParameterSetting setting;
      if (!ParseParameterSetting(classifiers, args[i + 1], &setting, error)) return false;
      commandLine->parameters.push_back(setting);
    } else if (args[i] == "--seed") {
      long long seed = 0;
      if (!ParseBoundedNumber(args[i + 1], 0, UINT32_MAX, &seed)) {
        *error = "malformed seed (a number from 0 to 4294967295): " + PrintableText(args[i + 1]);
        return false;
      }
      commandLine->seedGiven = true;
      commandLine->seed = static_cast<uint32_t>(seed);
    } else if (args[i] == "--dir") {
      commandLine->directory = args[i + 1];
    } else if (ParseClockText(args[i + 1], &commandLine->frozenTime)) {
      commandLine->clockFrozen = true;
    } else {
      *error = "malformed clock time: " + PrintableText(args[i + 1]) + " (" +
               ClockTextProblem(args[i + 1]) + ")";
      return false;
    }
  }
  // Each branch must leave i on the last argument it used, since the loop's own step then moves to
  // the next command word.
  for (; i < args.size(); ++i) {
    BatchCommand command;
    const std::string& word = args[i];
    // Classifier words are looked up first, so a table row whose batch word equals a command's
    // name would hide that command.
    if (const int kind = ClassifierOfWord(classifiers, word); kind >= 0) {
      command.kind = BatchCommand::Kind::ChooseClassifier;
      command.classifierKind = kind;
    } else if (const auto plain = PlainCommands().find(word); plain != PlainCommands().end()) {
      command.kind = plain->second;
    } else if (word == "tree-picture") {
      if (i + 1 >= args.size()) {
        *error = "missing argument of tree-picture";
        return false;
      }
      command.kind = BatchCommand::Kind::TreePicture;
      command.path = args[++i];
      if (!command.path.ends_with(".svg") && !command.path.ends_with(".png")) {
        *error = "tree-picture needs a file name ending in .svg or .png: " + command.path;
        return false;
      }
    } else if (word == "split") {
      if (i + 1 >= args.size()) {
        *error = "missing argument of split";
        return false;
      }
      command.kind = BatchCommand::Kind::Split;
      // The text is kept as typed, with no check of the number here.
      command.percentText = args[++i];
    } else if (word == "query") {
      command.kind = BatchCommand::Kind::Query;
      for (int& code : command.answerCodes) {
        if (i + 1 >= args.size()) {
          *error = "query needs 13 answers";
          return false;
        }
        if (!ParseQueryAnswer(args[++i], &code)) {
          *error = "malformed query answer: " + PrintableText(args[i]);
          return false;
        }
      }
    } else if (word == "import") {
      command.kind = BatchCommand::Kind::Import;
      // Looking at the last command is enough: each import may follow only another import, so by
      // induction all of them stand at the front.
      if (!commandLine->commands.empty() &&
          commandLine->commands.back().kind != BatchCommand::Kind::Import) {
        *error = "import comes before the other commands";
        return false;
      }
      if (!ParseImportArguments(args, &i, &command.path, &command.folder, &command.importOptions,
                                error)) {
        return false;
      }
    } else if (word == "cv") {
      if (!ParseCrossValidation(args, &i, &command, error)) return false;
    } else if (word == "predictions") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        *error = "missing argument of predictions";
        return false;
      }
      command.kind = BatchCommand::Kind::Predictions;
      command.path = args[++i];
    } else {
      *error = "unknown command: " + PrintableText(word);
      return false;
    }
    commandLine->commands.push_back(command);
  }
  // An empty list of commands also succeeds, so a caller that needs at least one must check for
  // that itself.
  return true;
}

bool CheckQueryAnswers(const std::vector<BatchCommand>& commands, const AnswerLists& answerLists,
                       std::string* error) {
  for (const BatchCommand& command : commands) {
    if (command.kind != BatchCommand::Kind::Query) continue;
    // Questions count from 1 in the answer lists but from 0 in answerCodes, hence j - 1. Entry 0
    // of the lists is not asked about.
    for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
      const int code = command.answerCodes[j - 1];
      if (code == NO_ANSWER_CHOSEN) continue;
      const std::vector<std::string>& answers = answerLists[j];
      // The size test must come before the lookup. With five entries the codes 0 to 4 exist and 5
      // is refused, as is the INT_MAX that ParseQueryAnswer gives for a number too large.
      if (static_cast<size_t>(code) >= answers.size() || answers[code] == ZERO_NOT_USED) {
        *error = "question " + std::to_string(j) + " has no answer " + std::to_string(code);
        return false;
      }
    }
  }
  return true;
}
