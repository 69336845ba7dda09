// zentrel-batch: the survey workbench's commands without a window.
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "shared/batch_messages.h"
#include "shared/local_clock.h"
#include "shared/standard_options.h"
#include "shared/terminal_line.h"
#include "shared/zeroed_block.h"
#include "zentrel/batch/batch_command_line.h"
#include "zentrel/batch/batch_help.h"
#include "zentrel/batch/batch_surface.h"
#include "zentrel/data/record_table.h"
#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/core/load_data.h"

namespace {

// Exit status for a command line the tool cannot take.
constexpr int kUsageStatus = 2;
// What the program's -1 after a codebook format error becomes.
constexpr int kCodebookErrorStatus = 255;

int Usage(const std::string& error) {
  std::fprintf(stderr, "zentrel-batch: %s\n%s", error.c_str(), BatchUsageText());
  return kUsageStatus;
}

void RunCommand(const BatchCommand& command, CDataDlg& dialog, BatchSurface& surface) {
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
  }
}

int Run(const BatchCommandLine& commandLine) {
  if (!commandLine.directory.empty() && chdir(commandLine.directory.c_str()) != 0) {
    std::fprintf(stderr, "zentrel-batch: cannot change into %s\n", commandLine.directory.c_str());
    return kUsageStatus;
  }
  SystemClock systemClock;
  FrozenClock frozenClock(commandLine.frozenTime);
  const LocalClock& clock =
      commandLine.clockFrozen ? static_cast<const LocalClock&>(frozenClock) : systemClock;

  TerminalLine statusLine(stderr);
  DialogProgressLine progress(statusLine);
  BatchSurface surface(progress);
  const auto recordTable = MakeZeroed<RecordTable>();
  const LoadedRecords loaded = LoadData(*recordTable, surface);
  // The program ends here with 0 and no window; the tool says why, and fails.
  if (!loaded.opened) return TellFileProblems("zentrel-batch") ? 0 : 1;

  CDataDlg dialog(surface, clock);
  dialog.recordCount = loaded.recordCount;
  dialog.recordTable = recordTable->slots;
  if (!dialog.OnInitDialog()) return kCodebookErrorStatus;

  std::string error;
  if (!CheckQueryAnswers(commandLine.commands, dialog.answerLists, &error)) return Usage(error);
  bool allFilesDone = TellFileProblems("zentrel-batch");
  for (const BatchCommand& command : commandLine.commands) {
    RunCommand(command, dialog, surface);
    progress.EndCommand();
    allFilesDone = TellFileProblems("zentrel-batch") && allFilesDone;
  }

  // Messages first, as they came before the output when they went out at once.
  FlushBatchMessages();
  const bool printed =
      std::fwrite(dialog.outputText.data(), 1, dialog.outputText.size(), stdout) ==
          dialog.outputText.size() &&
      std::fflush(stdout) == 0;
  return allFilesDone && printed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  BufferBatchMessages();
  if (const auto status =
          AnswerLeadingStandardOptions(argc, argv, BatchHelpText(), {"--dir", "--clock"})) {
    return *status;
  }
  const std::vector<std::string> args(argv + 1, argv + argc);
  BatchCommandLine commandLine;
  std::string error;
  if (!ParseBatchCommandLine(args, &commandLine, &error)) return Usage(error);
  return Run(commandLine);
}
