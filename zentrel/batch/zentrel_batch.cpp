// SPDX-License-Identifier: BSD-3-Clause
// zentrel-batch: the survey workbench's commands without a window.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "shared/batch_messages.h"
#include "shared/c_format.h"
#include "shared/file_problems.h"
#include "shared/file_replacement.h"
#include "shared/interrupt_request.h"
#include "shared/local_clock.h"
#include "shared/standard_options.h"
#include "shared/terminal_line.h"
#include "shared/zeroed_block.h"
#include "zentrel/batch/batch_command_line.h"
#include "zentrel/batch/batch_help.h"
#include "zentrel/batch/batch_surface.h"
#include "zentrel/batch/tree_png.h"
#include "zentrel/classifiers/class_scores.h"
#include "zentrel/classifiers/cross_validation.h"
#include "zentrel/data/record_table.h"
#include "zentrel/data/stratified_folds.h"
#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/core/dialog_tree_drawing.h"
#include "zentrel/ui/core/load_data.h"
#include "zentrel/ui/core/tree_svg.h"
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

// What the commands beyond the dialog's own leave for the end: the tables
// printed after the output field, and whether a file could not be written.
struct BatchExtras {
  std::string tables;
  bool fileFailed = false;
  // The cross-validation's seed: the one given, or the clock's.
  uint32_t seed = 0;
};

// A cross-validation shown on the progress line in thousandths, and
// stopped by SIGINT as the dialog's runs are.
class BatchCrossValidationWatcher final : public CrossValidationWatcher {
 public:
  explicit BatchCrossValidationWatcher(DialogProgressLine& line) : line(line) {
    line.SetRange(0, kShares);
    line.SetPos(0);
  }
  void Progress(int done, int total) override {
    const int share = static_cast<int>(static_cast<long long>(done) * kShares / total);
    if (share != shown) line.SetPos(shown = share);
  }
  bool StopRequested() override { return InterruptRequested(); }

 private:
  static constexpr int kShares = 1000;
  DialogProgressLine& line;
  int shown = 0;
};

void CrossValidateAll(const BatchCommand& command, const CDataDlg& dialog,
                      DialogProgressLine& progress, BatchExtras& extras) {
  CrossValidationSettings settings;
  settings.folds = command.folds;
  settings.repeats = command.repeats;
  settings.seed = extras.seed;
  BatchCrossValidationWatcher watcher(progress);
  const CrossValidationResult result = CrossValidate(
      dialog.Classifiers(),
      std::vector<SurveyRecord>(dialog.Records(), dialog.Records() + dialog.RecordCount()),
      dialog.Answers(), settings, watcher);
  if (!result.stopped) extras.tables += CrossValidationText(result);
}

void WriteTreePicture(const std::string& path, const CDataDlg& dialog, BatchExtras& extras) {
  const TreeDrawing drawing = DrawDialogModel(dialog);
  errno = 0;
  const bool written = path.ends_with(".svg") ? ReplaceFileContents(path, {TreeSvg(drawing)})
                                              : WriteTreePng(drawing, path);
  if (!written) {
    // A picture that could not be made (no painter in this build, no
    // memory for the image) leaves errno at 0.
    const char* reason = errno != 0 ? std::strerror(errno) : "no picture could be made";
    std::fprintf(stderr, "zentrel-batch: tree picture could not be written: %s: %s\n",
                 path.c_str(), reason);
    extras.fileFailed = true;
  }
}

// Runs the imports at the head of the commands; false after one failed.
bool RunImports(const std::vector<BatchCommand>& commands) {
  for (const BatchCommand& command : commands) {
    if (command.kind != BatchCommand::Kind::Import) break;
    const SurveyImportOutcome outcome =
        ImportSurvey(command.path, command.folder, command.importOptions);
    if (!outcome.imported) {
      std::fprintf(stderr, "zentrel-batch: %s\n", PrintableText(outcome.error).c_str());
      return false;
    }
    // Names and values of the table may hold any byte; each line stays one.
    for (const std::string& message : outcome.messages) {
      std::fprintf(stderr, "%s\n", PrintableText(message).c_str());
    }
  }
  return true;
}


void RunCommand(const BatchCommand& command, CDataDlg& dialog, BatchSurface& surface,
                DialogProgressLine& progress, BatchExtras& extras) {
  switch (command.kind) {
    case BatchCommand::Kind::ChooseClassifier:
      dialog.OnChooseClassifier(command.classifierKind);
      break;
    case BatchCommand::Kind::Split:
      surface.TypePercentField(command.percentText);
      dialog.OnMakeTestData();
      break;
    case BatchCommand::Kind::Query:
      for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
        const int code = command.answerCodes[j - 1];
        surface.ChooseQueryAnswer(j, code == NO_ANSWER_CHOSEN ? "NA" : dialog.Answers()[j][code]);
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
    case BatchCommand::Kind::Confusion:
      extras.tables += ConfusionText(dialog.LastConfusion(), dialog.Answers());
      break;
    case BatchCommand::Kind::Scores:
      extras.tables += ScoresText(dialog.LastConfusion(), dialog.Answers());
      break;
    case BatchCommand::Kind::CrossValidate:
      CrossValidateAll(command, dialog, progress, extras);
      break;
    case BatchCommand::Kind::Compare:
      dialog.OnCompare();
      extras.tables += ComparisonText(dialog.LastComparison());
      break;
    case BatchCommand::Kind::TreePicture:
      WriteTreePicture(command.path, dialog, extras);
      break;
    case BatchCommand::Kind::Predictions:
      if (!WritePredictions(command.path, dialog)) {
        NoteFileProblem(command.path, FileAccess::Write, errno);
      }
      break;
    case BatchCommand::Kind::Import:
      break;  // run before the dialog starts
  }
}

int Run(const BatchCommandLine& commandLine) {
  CatchInterrupt();
  if (!commandLine.directory.empty() && chdir(commandLine.directory.c_str()) != 0) {
    std::fprintf(stderr, "zentrel-batch: cannot change into %s\n", commandLine.directory.c_str());
    return kUsageStatus;
  }
  if (!RunImports(commandLine.commands)) return 1;
  // An import runs to its end (a second at most); a stop asked meanwhile
  // stops what follows.
  if (InterruptRequested()) return INTERRUPTED_STATUS;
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
  const auto recordTable = MakeZeroed<RecordTable>();
  const LoadedRecords loaded = LoadData(*recordTable, surface);
  // The program ends here with 0 and no window; the tool says why, and fails.
  if (!loaded.opened) return TellFileProblems("zentrel-batch") ? 0 : 1;

  const ClassifierTable classifiers = ClassifiersOfRun(commandLine);
  CDataDlg dialog(surface, clock, ClassifierVersion::Fast, classifiers);
  dialog.LendRecords(recordTable->slots, loaded.recordCount);
  if (!dialog.OnInitDialog()) return kCodebookErrorStatus;

  std::string error;
  if (!CheckQueryAnswers(commandLine.commands, dialog.Answers(), &error)) return Usage(error);
  BatchExtras extras;
  extras.seed = commandLine.seedGiven ? commandLine.seed : SeedFromClock(clock.Now());
  bool allFilesDone = TellFileProblems("zentrel-batch");
  for (const BatchCommand& command : commandLine.commands) {
    RunCommand(command, dialog, surface, progress, extras);
    progress.EndCommand();
    allFilesDone = TellFileProblems("zentrel-batch") && allFilesDone;
    if (InterruptRequested()) break;
  }

  // Messages first, as they came before the output when they went out at once.
  FlushBatchMessages();
  if (InterruptRequested()) return INTERRUPTED_STATUS;
  const std::string& output = dialog.OutputText();
  const bool printed = std::fwrite(output.data(), 1, output.size(), stdout) == output.size() &&
                       std::fwrite(extras.tables.data(), 1, extras.tables.size(), stdout) ==
                           extras.tables.size() &&
                       std::fflush(stdout) == 0;
  return allFilesDone && printed && !extras.fileFailed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  BufferBatchMessages();
  if (const auto status =
          AnswerLeadingStandardOptions(argc, argv, "zentrel-batch", BatchHelpText(),
                                       {"--dir", "--clock", "--seed", "--param"})) {
    return *status;
  }
  const std::vector<std::string> args(argv + 1, argv + argc);
  BatchCommandLine commandLine;
  std::string error;
  if (!ParseBatchCommandLine(args, &commandLine, &error)) return Usage(error);
  return Run(commandLine);
}
