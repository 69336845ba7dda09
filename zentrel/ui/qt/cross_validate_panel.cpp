// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/ui/qt/cross_validate_panel.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <vector>

#include "shared/c_format.h"
#include "zentrel/data/stratified_folds.h"
#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/qt/latin1_text.h"
#include "zentrel/ui/qt/result_table_view.h"

// Runs a cross-validation over the dialog's records on a worker and shows the outcome in a table.
// The constructor builds the widgets; Start reads the settings, copies the records, answers and
// classifier rows out of the dialog core and hands them to the run. The worker's part returns a
// closure that calls Finished, which puts the buttons back and fills the table. Start and Stop are
// enabled in turn, so one is off while the other can be pressed.
CCrossValidatePanel::CCrossValidatePanel(const CDataDlg& core, const LocalClock& clock,
                                         QWidget* parent)
    : QWidget(parent), core(core), clock(clock) {
  folds = new QSpinBox(this);
  folds->setRange(MIN_FOLDS, MAX_FOLDS);
  folds->setValue(10);
  folds->setToolTip(QStringLiteral("Each fold is held out once as the test records"));
  repeats = new QSpinBox(this);
  repeats->setRange(MIN_REPEATS, MAX_REPEATS);
  repeats->setValue(1);
  repeats->setToolTip(QStringLiteral("How often the whole cross-validation runs, with fresh folds"));
  seed = new QLineEdit(this);
  seed->setPlaceholderText(QStringLiteral("from the clock"));
  seed->setToolTip(QStringLiteral("The seed of the folds, 0 to 4294967295; empty: from the clock"));
  start = new QPushButton(QStringLiteral("Cross-validate"), this);
  start->setAutoDefault(false);
  stopButton = new QPushButton(QStringLiteral("Stop"), this);
  stopButton->setAutoDefault(false);
  stopButton->setEnabled(false);
  progress = new QProgressBar(this);
  progress->setValue(0);
  // The run is given the bar by reference, so the bar has to exist before this line.
  run = std::make_unique<CWorkerRun>(*this, *progress);
  title = new QLabel(QStringLiteral("Stratified cross-validation over all records"), this);
  title->setWordWrap(true);
  table = new CResultTable(QStringLiteral("cross-validation.csv"), this);
  table->verticalHeader()->setVisible(false);

  // One row of settings and buttons over the bar and the result, in a box
  // of its own under the comparison of the current split.
  auto* box = new QGroupBox(QStringLiteral("Cross-validate"), this);
  auto* settings = new QHBoxLayout;
  settings->addWidget(new QLabel(QStringLiteral("Folds"), box));
  settings->addWidget(folds);
  settings->addWidget(new QLabel(QStringLiteral("Repeats"), box));
  settings->addWidget(repeats);
  settings->addWidget(new QLabel(QStringLiteral("Seed"), box));
  settings->addWidget(seed, 1);
  settings->addWidget(start);
  settings->addWidget(stopButton);
  auto* inside = new QVBoxLayout(box);
  inside->addLayout(settings);
  inside->addWidget(progress);
  inside->addWidget(title);
  inside->addWidget(table, 1);
  inside->addWidget(table->Buttons());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(box);
  // The comparison above takes the room the window has beyond this part's.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

  connect(start, &QPushButton::clicked, this, &CCrossValidatePanel::Start);
  connect(stopButton, &QPushButton::clicked, this, [this] { RequestStop(); });
}

CCrossValidatePanel::~CCrossValidatePanel() = default;

void CCrossValidatePanel::Start() {
  // Leaves a run in progress alone, with its settings and title unchanged.
  if (run->Running()) return;
  CrossValidationSettings settings;
  settings.folds = folds->value();
  settings.repeats = repeats->value();
  bool typed = false;
  // Parsed wider than the seed's 32 bits, so 4294967296 still parses and is turned down by the
  // range test below instead of wrapping to 0.
  const qulonglong typedSeed = seed->text().trimmed().toULongLong(&typed);
  if (!seed->text().trimmed().isEmpty() && (!typed || typedSeed > UINT32_MAX)) {
    // Returns before anything is switched: Start stays enabled and the last result stays in the
    // table.
    title->setText(QStringLiteral("The seed must be a number from 0 to 4294967295"));
    return;
  }
  // Past the check above, a failed parse can only mean an empty field, so the clock gives the
  // seed.
  settings.seed = typed ? static_cast<uint32_t>(typedSeed) : SeedFromClock(clock.Now());
  start->setEnabled(false);
  stopButton->setEnabled(true);
  // Names the seed in use, so one taken from the clock can be typed in to use it again.
  title->setText(ToQt(CFormat("Cross-validating: %d folds, %d %s, seed %u", settings.folds,
                               settings.repeats, settings.repeats == 1 ? "repeat" : "repeats",
                               settings.seed)));
  // The run's own copies: the dialog may change its split meanwhile.
  std::vector<SurveyRecord> records(core.Records(), core.Records() + core.RecordCount());
  AnswerLists answers = core.Answers();
  // A copy of the rows too: the window's parameter boxes change the
  // dialog's table while the run goes on.
  ClassifierTable classifiers = core.ComparedClassifiers();
  // Mutable so that the records can be moved on into CrossValidate rather than copied again; that
  // one call uses up the closure's records.
  run->Start([this, settings, classifiers = std::move(classifiers), records = std::move(records),
              answers = std::move(answers)](CrossValidationWatcher& watcher) mutable {
    CrossValidationResult result =
        CrossValidate(classifiers, std::move(records), answers, settings, watcher);
    // The result travels inside the returned closure, so the worker's part touches no widget
    // itself.
    return std::function<void()>([this, result = std::move(result)] { Finished(result); });
  });
}

void CCrossValidatePanel::Finished(const CrossValidationResult& result) {
  // Reached after a stopped run as well, so both buttons return to their idle state either way.
  start->setEnabled(true);
  stopButton->setEnabled(false);
  title->setText(ToQt(CrossValidationTitle(result)));
  // A stopped run's table is empty.
  table->ShowResult(CrossValidationResultTable(result, TimeUnit::Milliseconds));
}
