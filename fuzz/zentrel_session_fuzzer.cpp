// SPDX-License-Identifier: BSD-3-Clause
// A whole zentrel session from the fuzzer's bytes: a data file, a codebook
// and a run of the Data dialog's controls. The records and the codebook are
// held against their second readings, every test split against the
// records it disabled, the output field against its growth, and the whole
// session, run twice, must give the same output and the same "log.txt".
//
// Input: data file bytes, NUL, codebook bytes, NUL, control bytes.

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/file_models.h"
#include "fuzz/fuzz_support.h"
#include "shared/c_format.h"
#include "zentrel/data/record_table.h"
#include "zentrel/tests/recording_surface.h"
#include "zentrel/ui/core/data_dialog.h"
#include "zentrel/ui/core/dialog_tree_drawing.h"
#include "zentrel/ui/core/load_data.h"
#include "zentrel/ui/core/tree_svg.h"

namespace {

// A clock the controls can move, so the random picker meets many seeds.
class SteppingClock final : public LocalClock {
 public:
  LocalTime Now() const override { return time; }
  LocalTime time{2024, 1, 2, 3, 4, 5, 0};
};

RecordTable& Table() {
  static const auto table = std::make_unique<RecordTable>();
  return *table;
}

// The chosen classifier's trees drawn with every box inside the picture.
void CheckTreeDrawing(const CDataDlg& dialog) {
  const TreeDrawing drawing = DrawDialogModel(dialog);
  for (const DrawnRect& rect : drawing.rects) {
    FUZZ_CHECK(rect.x >= 0 && rect.x + rect.width <= drawing.width + 1e-9);
    FUZZ_CHECK(rect.y >= 0 && rect.y + rect.height <= drawing.height + 1e-9);
  }
  FUZZ_CHECK(TreeSvg(drawing).ends_with("</svg>\n"));
}

// An error run's matrix counts every record of its side of the split.
void CheckConfusion(const CDataDlg& dialog, uint8_t wanted) {
  const ErrorRunConfusion& confusion = dialog.LastConfusion();
  FUZZ_CHECK(confusion.measured && confusion.forTest == (wanted == 0));
  int side = 0;
  for (int i = 0; i < dialog.RecordCount(); ++i) side += dialog.Records()[i].enabled == wanted;
  FUZZ_CHECK(confusion.matrix.Total() == side);
  FUZZ_CHECK(!ConfusionText(confusion, dialog.Answers()).empty());
}

void PressControls(FuzzBytes controls, CDataDlg& dialog, RecordingSurface& surface,
                   SteppingClock& clock) {
  for (int step = 0; step < 12 && !controls.Empty(); ++step) {
    const std::string before = dialog.OutputText();
    switch (controls.Below(9)) {
      case 0: dialog.OnChooseClassifier(0); break;
      case 1: dialog.OnChooseClassifier(1); break;
      case 2: dialog.OnChooseClassifier(2); break;
      case 3: {
        const int choice = controls.Below(128);
        surface.percentField = choice < 110 ? std::to_string(choice)
                                            : std::string(controls.Part('\n').substr(0, 8));
        dialog.OnMakeTestData();
        // A percent the field refuses makes no report (and holds out nothing).
        if (dialog.OutputText() == before) break;
        FUZZ_CHECK(dialog.OutputText().rfind("Data disabled for test:\r\n\t", 0) == 0);
        // The report's count is the number of records the split disabled.
        int held = -1;
        FUZZ_CHECK(ScanInt(std::string_view(dialog.OutputText()).substr(26), &held));
        int disabled = 0;
        for (int i = 0; i < dialog.RecordCount(); ++i) {
          FUZZ_CHECK(dialog.Records()[i].enabled <= 1);
          disabled += dialog.Records()[i].enabled == 0;
        }
        FUZZ_CHECK(held == disabled);
        break;
      }
      case 4:
        // The grid offers "NA" and the answers that are no placeholder.
        for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
          const auto& answers = dialog.Answers()[j];
          const int choice = controls.Below(static_cast<int>(answers.size()) + 1);
          surface.queryAnswers[j] =
              choice == 0 || answers[choice - 1] == ZERO_NOT_USED ? "NA" : answers[choice - 1];
        }
        break;
      case 5: dialog.OnClassify(); break;
      case 6: dialog.OnCalculateTestError(); CheckConfusion(dialog, 0); break;
      case 7: dialog.OnCalculateTrainingError(); CheckConfusion(dialog, 1); break;
      case 8: clock.time.millisecond = static_cast<uint16_t>(controls.Below(1000)); break;
    }
    // Reports go on top of the output, which is never shortened.
    FUZZ_CHECK(dialog.OutputText().ends_with(before));
    FUZZ_CHECK(surface.shownOutput == dialog.OutputText());
  }
  CheckTreeDrawing(dialog);
}

// The traces: the output field, the node dump and the calls to the window.
SessionTraces RunSession(std::string_view dataFile, std::string_view controls) {
  unlink("log.txt");
  // Slots the file can reach start at zero, as in a fresh table.
  const size_t lines = static_cast<size_t>(std::count(dataFile.begin(), dataFile.end(), '\n'));
  std::memset(Table().slots, 0, sizeof(SurveyRecord) * std::min<size_t>(lines + 1, MAX_RECORDS));

  RecordingSurface surface;
  SteppingClock clock;
  const LoadedRecords loaded = LoadData(Table(), surface);
  FUZZ_CHECK(loaded.opened);
  const ModelDataFile model = ModelReadDataFile(dataFile, SurveyRecord{}, MAX_RECORDS);
  FUZZ_CHECK(loaded.recordCount == static_cast<int>(model.records.size()));
  for (int i = 0; i < loaded.recordCount; ++i) {
    FUZZ_CHECK(std::memcmp(Table().slots[i].code, model.records[i].code, ATTRIBUTE_COUNT) == 0);
  }

  CDataDlg dialog(surface, clock);
  dialog.LendRecords(Table().slots, loaded.recordCount);
  const ModelCodebook codebook = ModelReadCodebook(ReadWholeFile("data/info.txt"));
  const bool initialised = dialog.OnInitDialog();
  FUZZ_CHECK(initialised == (codebook.status == CodebookStatus::Read));
  if (initialised) {
    FUZZ_CHECK(dialog.Answers() == codebook.codebook.answerLists);
    for (int i = 0; i < dialog.RecordCount(); ++i) FUZZ_CHECK(dialog.Records()[i].enabled == 1);
    PressControls(FuzzBytes(controls), dialog, surface, clock);
  }
  return SessionTraces{dialog.OutputText(), ReadWholeFile("log.txt"), surface.calls};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WorkInScratchFolder();
  FuzzBytes bytes(data, size);
  const std::string_view dataFile = bytes.Part('\0');
  const std::string_view codebook = bytes.Part('\0');
  const std::string_view controls = bytes.Rest();
  WriteScratchFile("data/data.txt", dataFile);
  WriteScratchFile("data/info.txt", codebook);

  CheckSessionRepeats([&] { return RunSession(dataFile, controls); });
  return 0;
}
