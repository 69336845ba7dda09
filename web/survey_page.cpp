// SPDX-License-Identifier: BSD-3-Clause
// The survey workbench's core for the web page: the functions the page's
// worker (zentrel-worker.js) calls, each the counterpart of a control of the
// window program's Data dialog or of a zentrel-batch command.

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "shared/c_format.h"
#include "shared/file_problems.h"
#include "shared/local_clock.h"
#include "shared/zeroed_block.h"
#include "web/browser_clock.h"
#include "web/survey_page_surface.h"
#include "zentrel/classifiers/class_scores.h"
#include "zentrel/classifiers/classifier_comparison.h"
#include "zentrel/classifiers/confusion_matrix.h"
#include "zentrel/classifiers/cross_validation.h"
#include "zentrel/classifiers/survey_classifiers.h"
#include "zentrel/data/code_labels.h"
#include "zentrel/data/record_table.h"
#include "zentrel/data/stratified_folds.h"
#include "zentrel/tables/predictions_file.h"
#include "zentrel/tables/survey_import.h"
#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/core/dialog_tree_drawing.h"
#include "zentrel/ui/core/load_data.h"
#include "zentrel/ui/core/tree_svg.h"

namespace {

// The dialog's buttons, by the numbers the page gives them.
constexpr int COMMAND_CLASSIFY = 1;
constexpr int COMMAND_MAKE_TEST_DATA = 2;
constexpr int COMMAND_TEST_ERROR = 3;
constexpr int COMMAND_TRAINING_ERROR = 4;
constexpr int COMMAND_COMPARE = 5;

// The page's clock: the worker answers each reading, from the browser's
// Date or, when a stopped run is run again, with the readings it gave
// before, so that the run again picks the same records.
EM_JS(void, ReadPageClock, (int32_t* fields), {
  const values = Module.pageClockReading();
  for (let i = 0; i < 7; ++i) HEAP32[(fields >> 2) + i] = values[i];
});

class PageClock final : public LocalClock {
 public:
  LocalTime Now() const override {
    int32_t fields[7] = {};
    ReadPageClock(fields);
    return LocalTimeOfFields(fields);
  }
};

// One survey opened: its table, its window and its dialog.
struct OpenSurvey {
  SurveyPageSurface surface;
  ZeroedPtr<RecordTable> table = MakeZeroed<RecordTable>();
  std::unique_ptr<CDataDlg> dialog;
};

// The bar of a cross-validation in thousandths, posted when it moves; the
// stop asked from the start, as a stopped run is run again.
EM_JS(void, PostCrossValidationProgress, (int permille), {
  postMessage({kind: 'progress', permille: permille});
});

class PageCrossValidationWatcher final : public CrossValidationWatcher {
 public:
  explicit PageCrossValidationWatcher(bool stopped) : stopped(stopped) {
    PostCrossValidationProgress(0);
  }
  void Progress(int done, int total) override {
    const int permille = static_cast<int>(static_cast<long long>(done) * 1000 / total);
    if (permille != posted) PostCrossValidationProgress(posted = permille);
  }
  bool StopRequested() override { return stopped; }

 private:
  bool stopped;
  int posted = 0;
};

PageClock pageClock;
// The seed of a cross-validation given none: a reading of its own, which
// the commands' readings given again after a stop leave out.
BrowserClock seedClock;
std::unique_ptr<FrozenClock> frozenClock;
const LocalClock* surveyClock = &pageClock;
std::unique_ptr<OpenSurvey> survey;
// Texts handed to the page; each call's result lives until the next call.
std::string handedText;
// Lines for the page after a load or an import: the file problems and the
// import's messages, one a line.
std::string loadMessages;

void TakeProblemLines() {
  for (const std::string& line : TakeFileProblems()) loadMessages += line + "\n";
}

// The memory file system keeps every folder the page made, so the way back
// is always there.
void GoBackTo(const char* folder) {
  if (chdir(folder) != 0) std::perror(folder);
}

const char* Hand(std::string text) {
  handedText = std::move(text);
  return handedText.c_str();
}

}  // namespace

extern "C" {

// Freezes the clock at `clockText` ("YYYY-MM-DD HH:MM:SS.mmm"), or leaves
// the page's (empty text). Returns 0 when the text is no such time.
EMSCRIPTEN_KEEPALIVE int zentrel_start(const char* clockText) {
  // Emscripten starts with a mask of 0777: files nobody could read.
  umask(022);
  const std::string text = clockText == nullptr ? std::string() : std::string(clockText);
  if (text.empty()) return 1;
  LocalTime time;
  if (!ParseClockText(text, &time)) return 0;
  frozenClock = std::make_unique<FrozenClock>(time);
  surveyClock = frozenClock.get();
  return 1;
}

// Opens the survey in `folder`/data/ as the program starts in it: 1 when it
// is open, 0 when data.txt could not be read, 2 after a codebook format
// error. The survey open before stays open unless the new one opened.
// zentrel_load_messages and zentrel_message_boxes tell what went wrong.
EMSCRIPTEN_KEEPALIVE int zentrel_open(const char* folder) {
  loadMessages.clear();
  // The survey open before goes on in its own folder, where it writes.
  char before[4096] = "/";
  if (getcwd(before, sizeof before) == nullptr) std::strcpy(before, "/");
  if (chdir(folder) != 0) return 0;
  auto opened = std::make_unique<OpenSurvey>();
  const LoadedRecords loaded = LoadData(*opened->table, opened->surface);
  TakeProblemLines();
  if (!loaded.opened) {
    GoBackTo(before);
    return 0;
  }
  // Every row of the table, as the window has them: the rows on request
  // join the comparisons once one of them is chosen or set.
  opened->dialog = std::make_unique<CDataDlg>(opened->surface, *surveyClock,
                                              ClassifierVersion::Fast, AllSurveyClassifiers());
  opened->dialog->HoldBackRowsOnRequest();
  opened->dialog->LendRecords(opened->table->slots, loaded.recordCount);
  const bool initialised = opened->dialog->OnInitDialog();
  TakeProblemLines();
  if (!initialised) {
    // The box goes to the page; the survey open before stays.
    handedText = opened->surface.MessageBoxes();
    GoBackTo(before);
    return 2;
  }
  survey = std::move(opened);
  return 1;
}

// The boxes of a failed open, for the page to show.
EMSCRIPTEN_KEEPALIVE const char* zentrel_failed_open_boxes() { return handedText.c_str(); }

// Makes the survey `folder`/data/ of the table at `tablePath` with the
// class in its last column, as zentrel-batch import does: 1 when made.
// zentrel_load_messages holds the error or the import's messages.
EMSCRIPTEN_KEEPALIVE int zentrel_import(const char* tablePath, const char* folder) {
  loadMessages.clear();
  const SurveyImportOutcome outcome = ImportSurvey(tablePath, folder, SurveyImportOptions{});
  if (!outcome.imported) {
    loadMessages = PrintableText(outcome.error) + "\n";
    return 0;
  }
  for (const std::string& message : outcome.messages) loadMessages += PrintableText(message) + "\n";
  return 1;
}

EMSCRIPTEN_KEEPALIVE const char* zentrel_load_messages() { return loadMessages.c_str(); }

EMSCRIPTEN_KEEPALIVE void zentrel_type_percent(const char* text) {
  survey->surface.TypePercentField(text);
}
EMSCRIPTEN_KEEPALIVE void zentrel_choose_answer(int row, const char* text) {
  survey->surface.ChooseQueryAnswer(row, text);
}
EMSCRIPTEN_KEEPALIVE void zentrel_choose_classifier(int kind) {
  survey->dialog->OnChooseClassifier(kind);
}

// One of the dialog's buttons; with `stopped` the run ends at its first
// step as a stop asked then ends it. 0 when there is no such button.
EMSCRIPTEN_KEEPALIVE int zentrel_command(int command, int stopped) {
  SurveyPageSurface& surface = survey->surface;
  CDataDlg& dialog = *survey->dialog;
  surface.StartCommand();
  surface.AskStop(stopped != 0);
  int done = 1;
  switch (command) {
    case COMMAND_CLASSIFY:
      dialog.OnClassify();
      break;
    case COMMAND_MAKE_TEST_DATA:
      dialog.OnMakeTestData();
      break;
    case COMMAND_TEST_ERROR:
      dialog.OnCalculateTestError();
      break;
    case COMMAND_TRAINING_ERROR:
      dialog.OnCalculateTrainingError();
      break;
    case COMMAND_COMPARE:
      dialog.OnCompare();
      break;
    default:
      done = 0;
  }
  surface.AskStop(false);
  TakeProblemLines();
  return done;
}

// What the page shows.
EMSCRIPTEN_KEEPALIVE const char* zentrel_output_text() {
  return survey->dialog->OutputText().c_str();
}
EMSCRIPTEN_KEEPALIVE const char* zentrel_counter_text() {
  return survey->dialog->CounterText().c_str();
}
EMSCRIPTEN_KEEPALIVE const char* zentrel_percent_text() { return survey->surface.PercentText().c_str(); }
EMSCRIPTEN_KEEPALIVE const char* zentrel_message_boxes() {
  return survey->surface.MessageBoxes().c_str();
}
EMSCRIPTEN_KEEPALIVE int zentrel_neighbour_row() { return survey->surface.NeighbourRow(); }
EMSCRIPTEN_KEEPALIVE int zentrel_record_count() { return survey->dialog->RecordCount(); }
EMSCRIPTEN_KEEPALIVE const uint8_t* zentrel_enabled_flags() {
  return survey->surface.EnabledFlags().data();
}
EMSCRIPTEN_KEEPALIVE int zentrel_classifier_kind() { return survey->dialog->ClassifierKind(); }

// The records' answer codes, ATTRIBUTE_COUNT bytes a record.
EMSCRIPTEN_KEEPALIVE const uint8_t* zentrel_record_codes() {
  return survey->table->slots[0].code;
}
EMSCRIPTEN_KEEPALIVE int zentrel_record_size() { return static_cast<int>(sizeof(SurveyRecord)); }

// The question texts, one a line.
EMSCRIPTEN_KEEPALIVE const char* zentrel_questions() {
  std::string text;
  for (const std::string& question : survey->dialog->QuestionTexts()) text += question + "\n";
  return Hand(std::move(text));
}

// The query grid's drop-down of row `row`, one choice a line.
EMSCRIPTEN_KEEPALIVE const char* zentrel_choices(int row) {
  std::string text;
  for (const std::string& choice : survey->dialog->OnGetChoices(1, true, row)) {
    text += choice + "\n";
  }
  return Hand(std::move(text));
}

// The records list's text of code 0 .. 255 of column `column`, one a line.
EMSCRIPTEN_KEEPALIVE const char* zentrel_code_labels(int column) {
  std::string text;
  for (int code = 0; code < 256; ++code) {
    text += CodeLabel(survey->dialog->Answers(), column, static_cast<uint8_t>(code)) + "\n";
  }
  return Hand(std::move(text));
}

// The classifier table's names, one a line, by their rows.
EMSCRIPTEN_KEEPALIVE const char* zentrel_classifier_names() {
  std::string text;
  for (const ClassifierRow& row : survey->dialog->Classifiers()) text += std::string(row.name) + "\n";
  return Hand(std::move(text));
}

// zentrel-batch's tree-picture FILE.svg, confusion and compare.
EMSCRIPTEN_KEEPALIVE const char* zentrel_tree_svg() {
  return Hand(TreeSvg(DrawDialogModel(*survey->dialog)));
}
EMSCRIPTEN_KEEPALIVE const char* zentrel_confusion_text() {
  return Hand(ConfusionText(survey->dialog->LastConfusion(), survey->dialog->Answers()));
}
EMSCRIPTEN_KEEPALIVE const char* zentrel_comparison_text() {
  return Hand(ComparisonText(survey->dialog->LastComparison()));
}

// zentrel-batch's scores, of the matrix that zentrel_confusion_text shows.
EMSCRIPTEN_KEEPALIVE const char* zentrel_scores_text() {
  return Hand(ScoresText(survey->dialog->LastConfusion(), survey->dialog->Answers()));
}

// The seed zentrel-batch cv takes without --seed: the frozen clock's, or
// the browser's clock now.
EMSCRIPTEN_KEEPALIVE uint32_t zentrel_clock_seed() {
  return SeedFromClock(frozenClock ? frozenClock->Now() : seedClock.Now());
}

// zentrel-batch --seed SEED cv FOLDS REPEATS: the title alone after a
// stop; empty for settings outside the bounds, which the page checks first.
EMSCRIPTEN_KEEPALIVE const char* zentrel_cross_validate(int folds, int repeats, uint32_t seed,
                                                        int stopped) {
  if (folds < MIN_FOLDS || folds > MAX_FOLDS || repeats < MIN_REPEATS || repeats > MAX_REPEATS) {
    return Hand("");
  }
  CrossValidationSettings settings;
  settings.folds = folds;
  settings.repeats = repeats;
  settings.seed = seed;
  PageCrossValidationWatcher watcher(stopped != 0);
  const CDataDlg& dialog = *survey->dialog;
  return Hand(CrossValidationText(CrossValidate(
      dialog.ComparedClassifiers(),
      std::vector<SurveyRecord>(dialog.Records(), dialog.Records() + dialog.RecordCount()),
      dialog.Answers(), settings, watcher)));
}

// Whether row `kind` of the classifier table has a radio button: the
// dialog's own rows but the baseline, and the rows on request.
EMSCRIPTEN_KEEPALIVE int zentrel_classifier_has_radio(int kind) {
  const ClassifierTable& table = survey->dialog->Classifiers();
  return kind >= 0 && static_cast<size_t>(kind) < table.size() &&
         (table[kind].radioButtonId != 0 || table[kind].onRequest);
}

// The parameters of row `kind`, one a line: "KEY\tVALUE\tLEAST\tMOST\tMEANING".
EMSCRIPTEN_KEEPALIVE const char* zentrel_classifier_parameters(int kind) {
  const ClassifierTable& table = survey->dialog->Classifiers();
  std::string text;
  if (kind < 0 || static_cast<size_t>(kind) >= table.size()) return Hand(std::move(text));
  for (const ClassifierParameter& parameter : table[kind].parameters) {
    text += CFormat("%s\t%d\t%d\t%d\t", parameter.key, parameter.value, parameter.least,
                    parameter.most) +
            parameter.meaning + "\n";
  }
  return Hand(std::move(text));
}

// The window's control of parameter `index` of row `kind`: 0 when the row
// has no such parameter; the value is held to its bounds.
EMSCRIPTEN_KEEPALIVE int zentrel_set_parameter(int kind, int index, int value) {
  return survey->dialog->OnSetParameter(kind, index, value) ? 1 : 0;
}

// zentrel-batch's predictions FILE.csv; empty after a stop.
EMSCRIPTEN_KEEPALIVE const char* zentrel_predictions_csv(int stopped) {
  survey->surface.StartCommand();
  survey->surface.AskStop(stopped != 0);
  std::string csv;
  if (!PredictionsCsv(*survey->dialog, &csv)) csv.clear();
  survey->surface.AskStop(false);
  return Hand(std::move(csv));
}

}  // extern "C"
