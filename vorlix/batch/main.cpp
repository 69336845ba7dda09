// SPDX-License-Identifier: BSD-3-Clause
// vorlix-batch: the plane workbench's commands without a window, for scripts
// and tests. It prints what the window program would show.

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "shared/batch_messages.h"
#include "shared/c_format.h"
#include "shared/file_problems.h"
#include "shared/file_replacement.h"
#include "shared/interrupt_request.h"
#include "shared/local_clock.h"
#include "shared/standard_options.h"
#include "shared/terminal_line.h"
#include "shared/text_file.h"
#include "vorlix/batch/batch_arguments.h"
#include "vorlix/batch/batch_help.h"
#include "vorlix/batch/batch_surface.h"
#include "vorlix/batch/grid_image.h"
#include "vorlix/batch/picture_image.h"
#include "vorlix/ui/core/curve_picture.h"
#include "vorlix/ui/core/log_view.h"
#include "vorlix/ui/core/plane_view.h"
#include "vorlix/ui/core/side_by_side.h"
#include "vorlix/tables/plane_import.h"
#include "vorlix/tables/points_export.h"

namespace {

// A table that could not be imported fails the run, as a file not written does.
bool importFailed = false;
// The training set the last import wrote and the names of what its points
// stand for, which a load of that set brings back to the panels' legend.
std::string importedSet;
PlaneLabels importedLabels;

bool WritePicture(const std::string& path, const PlaneWorkbench& view, bool shade,
                  PngCompression compression) {
  const auto picture = std::make_unique<PlanePicture>();
  std::vector<uint8_t> shades;
  if (shade && view.Shades(shades)) {
    picture->Render(view.Grid(), view.Points(), shades);
  } else {
    picture->Render(view.Grid(), view.Points());
  }
  return WritePictureImage(path, *picture, compression);
}

// The panels of every classifier on the present points, written without a
// log entry.
bool WriteComparison(const std::string& path, const PlaneWorkbench& view, bool shade,
                     PngCompression compression) {
  const auto panels = std::make_unique<SideBySide>(view.Classifiers());
  panels->SetLabels(view.Labels());
  panels->Render(view.Points(), static_cast<int>(view.ViewWidth()),
                 static_cast<int>(view.ViewHeight()), shade);
  return WritePixelsImage(path, panels->Width(), panels->Height(), panels->Pixels(), compression);
}

// The latest boosting run's curve: a plot for a ".png" name, CSV otherwise.
bool WriteCurve(const std::string& path, const PlaneWorkbench& view, PngCompression compression) {
  const std::string_view name = path;
  if (name.size() >= 4 && name.substr(name.size() - 4) == ".png") {
    CurvePicture picture;
    picture.Render(view.Curve());
    return WritePixelsImage(path, picture.Width(), picture.Height(), picture.Pixels(),
                            compression);
  }
  BoostingCurve none;
  const std::string text = ToTextModeBytes(CurveCsvText(view.Curve() ? *view.Curve() : none));
  return ReplaceFileContents(path, {std::string_view(text)});
}

// Imports a table as a training set at the plane's present size; a table
// that cannot be read or made into points is told at once, one line.
void ImportTable(const BatchCommand& command, const PlaneWorkbench& view) {
  const PlaneImportOutcome outcome =
      ImportTrainingSet(command.file, command.out, static_cast<int>(view.ViewWidth()),
                        static_cast<int>(view.ViewHeight()), command.importOptions);
  if (!outcome.imported) {
    std::fprintf(stderr, "vorlix-batch: %s\n", PrintableText(outcome.error).c_str());
    importFailed = true;
  } else {
    importedSet = command.out;
    importedLabels = outcome.labels;
  }
  // Names and values of the table may hold any byte; each line stays one.
  for (const std::string& message : outcome.messages) {
    std::fprintf(stderr, "%s\n", PrintableText(message).c_str());
  }
}

// Runs one command; a file it could not write or read is noted as a file
// problem.
void RunCommand(const BatchCommand& command, PlaneWorkbench& view, BatchSurface& surface,
                const BatchArguments& arguments) {
  const bool shade = arguments.shade;
  switch (command.kind) {
    case BatchCommandKind::Add:
      if (command.first == 1) {
        view.OnLeftButtonUp(command.second, command.third);
      } else {
        view.OnRightButtonUp(command.second, command.third);
      }
      break;
    case BatchCommandKind::Load:
      surface.SetNextFileName(command.file);
      view.OnLoadTrainingSet();
      if (!importedSet.empty() && command.file == importedSet && view.Points().trainingCount > 0) {
        view.SetLabels(importedLabels);
      }
      break;
    case BatchCommandKind::Save:
      surface.SetNextFileName(command.file);
      view.OnSaveTrainingSet();
      break;
    case BatchCommandKind::Test:
      view.OnMakeTestPoints();
      break;
    case BatchCommandKind::Clear:
      view.OnClear();
      break;
    case BatchCommandKind::Run:
      view.OnRunClassifier(static_cast<size_t>(command.first));
      break;
    case BatchCommandKind::Resize:
      view.OnSize(command.first, command.second);
      break;
    case BatchCommandKind::Grid:
      if (!WriteGridImage(command.file, view.Grid())) {
        NoteFileProblem(command.file, FileAccess::Write, errno);
      }
      break;
    case BatchCommandKind::Picture:
      if (!WritePicture(command.file, view, shade, arguments.pngCompression)) {
        NoteFileProblem(command.file, FileAccess::Write, errno);
      }
      break;
    case BatchCommandKind::Compare:
      if (!WriteComparison(command.file, view, shade, arguments.pngCompression)) {
        NoteFileProblem(command.file, FileAccess::Write, errno);
      }
      break;
    case BatchCommandKind::Curve:
      if (!WriteCurve(command.file, view, arguments.pngCompression)) NoteFileProblem(command.file, FileAccess::Write, errno);
      break;
    case BatchCommandKind::Import:
      ImportTable(command, view);
      break;
    case BatchCommandKind::Export:
      if (!WritePointsCsv(command.file, view.Points())) {
        NoteFileProblem(command.file, FileAccess::Write, errno);
      }
      break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  BufferBatchMessages();
  if (const auto status =
          AnswerLeadingStandardOptions(argc, argv, "vorlix-batch", BatchHelpText(),
                                       {"--size", "--clock", "--param"})) {
    return *status;
  }
  BatchArguments arguments;
  std::string problem;
  if (!ParseBatchArguments(argc, argv, &arguments, &problem)) {
    std::fprintf(stderr, "vorlix-batch: %s\n%s", problem.c_str(), BatchUsage());
    return 2;
  }
  const SystemClock systemClock;
  const FrozenClock frozenClock(arguments.frozenTime);
  const LocalClock& clock =
      arguments.clockFrozen ? static_cast<const LocalClock&>(frozenClock) : systemClock;

  TerminalLine statusLine(stderr);
  BoostingProgressLine progress(statusLine);
  BatchSurface surface(progress);
  CLogView logView(surface);
  const PlaneClassifierTable classifiers = ClassifiersOfRun(arguments);
  const auto view = std::make_unique<PlaneWorkbench>(surface, clock, classifiers);
  surface.AttachView(view.get());
  view->OnSize(arguments.width, arguments.height);

  CatchInterrupt();
  bool allFilesDone = true;
  for (const BatchCommand& command : arguments.commands) {
    // The progress line counts the iterations of a classifier that has them.
    if (command.kind == BatchCommandKind::Run &&
        view->Classifiers()[static_cast<size_t>(command.first)].maxIterations > 0) {
      progress.RunStarting();
    }
    RunCommand(command, *view, surface, arguments);
    progress.RunEnded();
    allFilesDone = TellFileProblems("vorlix-batch") && allFilesDone;
    if (InterruptRequested()) {
      FlushBatchMessages();
      return INTERRUPTED_STATUS;
    }
  }
  const std::string& log = logView.LogText();
  // Messages first, as they came before the log pane when they went out at once.
  FlushBatchMessages();
  // A log pane that did not reach standard output (a full disk) fails the run.
  const bool printed =
      std::fwrite(log.data(), 1, log.size(), stdout) == log.size() && std::fflush(stdout) == 0;
  return allFilesDone && printed && !importFailed ? 0 : 1;
}
