// zentrel-batch: the survey workbench's commands without a window.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shared/local_clock.h"
#include "shared/standard_options.h"
#include "shared/terminal_line.h"
#include "zentrel/batch/batch_command_line.h"
#include "zentrel/batch/batch_help.h"
#include "zentrel/batch/batch_surface.h"
#include "zentrel/data/record_table.h"
#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/core/load_data.h"
#include "zentrel/tables/predictions_file.h"

namespace {

// Exit status for a command line the tool cannot take.
constexpr int kUsageStatus = 2;
// What the program's -1 after a codebook format error becomes.
constexpr int kCodebookErrorStatus = 255;

int Usage(const std::string& error) {
  std::fprintf(stderr, "zentrel-batch: %s\n%s", error.c_str(), BatchUsageText());
  return kUsageStatus;
}

// Exit status after a file that could not be read or written.
constexpr int kFileStatus = 1;

// Runs the imports at the head of the commands; false after one failed.
bool RunImports(const std::vector<BatchCommand>& commands) {
  for (const BatchCommand& command : commands) {
    if (command.kind != BatchCommand::Kind::Import) break;
    const SurveyImportOutcome outcome =
        ImportSurvey(command.file, command.folder, command.importOptions);
    if (!outcome.imported) {
      std::fprintf(stderr, "zentrel-batch: %s\n", outcome.error.c_str());
      return false;
    }
    for (const std::string& message : outcome.messages) {
      std::fprintf(stderr, "%s\n", message.c_str());
    }
  }
  return true;
}

// Runs one command; false when a file it writes could not be written.
bool RunCommand(const BatchCommand& command, CDataDlg& dialog, BatchSurface& surface) {
  switch (command.kind) {
    case BatchCommand::Kind::OneNeighbour:
      dialog.OnOneNeighbour();
      break;
    case BatchCommand::Kind::ClassificationTree:
      dialog.OnClassificationTree();
      break;
    case BatchCommand::Kind::Boosting:
      dialog.OnBoosting();
      break;
    case BatchCommand::Kind::Split:
      surface.TypePercentField(command.percentText);
      dialog.OnMakeTestData();
      break;
    case BatchCommand::Kind::Query:
      for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
        const int code = command.answerCodes[j - 1];
        surface.ChooseQueryAnswer(j, code == NO_ANSWER_CHOSEN ? "NA" : dialog.answerLists[j][code]);
      }
      break;
    case BatchCommand::Kind::Classify:
      dialog.OnClassify();
      break;
    case BatchCommand::Kind::TestError:
      dialog.OnCalculateTestError();
      break;
    case BatchCommand::Kind::TrainingError:
      dialog.OnCalculateTrainingError();
      break;
    case BatchCommand::Kind::Import:
      break;  // run before the dialog starts
    case BatchCommand::Kind::Predictions: {
      std::string reason;
      if (!WritePredictions(command.file, dialog, &reason)) {
        std::fprintf(stderr, "zentrel-batch: %s: %s\n", command.file.c_str(), reason.c_str());
        return false;
      }
      break;
    }
  }
  return true;
}

int Run(const BatchCommandLine& commandLine) {
  if (!commandLine.directory.empty() && chdir(commandLine.directory.c_str()) != 0) {
    std::fprintf(stderr, "zentrel-batch: cannot change into %s\n", commandLine.directory.c_str());
    return kUsageStatus;
  }
  if (!RunImports(commandLine.commands)) return kFileStatus;
  const bool importsOnly = std::all_of(
      commandLine.commands.begin(), commandLine.commands.end(),
      [](const BatchCommand& command) { return command.kind == BatchCommand::Kind::Import; });
  if (importsOnly && !commandLine.commands.empty()) return 0;
  SystemClock systemClock;
  FrozenClock frozenClock(commandLine.frozenTime);
  const LocalClock& clock =
      commandLine.clockFrozen ? static_cast<const LocalClock&>(frozenClock) : systemClock;

  TerminalLine statusLine(stderr);
  DialogProgressLine progress(statusLine);
  BatchSurface surface(progress);
  const auto recordTable = std::make_unique<RecordTable>();
  const LoadedRecords loaded = LoadData(*recordTable, surface);
  if (!loaded.opened) return 0;

  CDataDlg dialog(surface, clock);
  dialog.recordCount = loaded.recordCount;
  dialog.recordTable = recordTable->slots;
  if (!dialog.OnInitDialog()) return kCodebookErrorStatus;

  std::string error;
  if (!CheckQueryAnswers(commandLine.commands, dialog.answerLists, &error)) return Usage(error);
  bool allWritten = true;
  for (const BatchCommand& command : commandLine.commands) {
    allWritten = RunCommand(command, dialog, surface) && allWritten;
    progress.EndCommand();
  }

  std::fwrite(dialog.outputText.data(), 1, dialog.outputText.size(), stdout);
  return std::fflush(stdout) == 0 && allWritten ? 0 : kFileStatus;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = AnswerStandardOptions(argc, argv, BatchHelpText())) return *status;
  const std::vector<std::string> args(argv + 1, argv + argc);
  BatchCommandLine commandLine;
  std::string error;
  if (!ParseBatchCommandLine(args, &commandLine, &error)) return Usage(error);
  return Run(commandLine);
}
