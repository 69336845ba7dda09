// SPDX-License-Identifier: BSD-3-Clause
// Whole sessions of the Data dialog run twice, on the fast algorithms and on
// the literal ones: everything the dialog shows, writes and keeps must be
// the same.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/test_support/test_files.h"
#include "zentrel/data/codebook_reader.h"
#include "zentrel/tests/random_survey.h"
#include "zentrel/tests/same_bits.h"
#include "zentrel/tests/recording_surface.h"
#include "zentrel/ui/core/data_dialog.h"

namespace {

// A codebook file of up to 14 questions whose answers start at 0 or 1.
std::string CodebookText(RandomSurvey& random) {
  std::string text;
  // About one file in ten stops short at 1 to 13 questions, so sessions also run with questions
  // the codebook file does not mention.
  const int questions = random.Chance(0.1) ? random.Between(1, 13) : ATTRIBUTE_COUNT;
  for (int k = 0; k < questions; ++k) {
    text += "Q" + std::to_string(k + 1) + " QUESTION " + std::to_string(k) + "\n";
    const int first = random.Between(0, 1);
    // Only the first question, the class, may get 10 to 12 answers. Starting at 1 with 12 of them
    // gives codes 1 .. 12, past the 0 .. 9 that CLASS_SUM_COUNT covers.
    const int count = k == 0 && random.Chance(0.1) ? random.Between(10, 12) : random.Between(1, 4);
    for (int c = first; c < first + count; ++c) {
      text += std::to_string(c) + ". answer " + std::to_string(c) + "\n";
    }
  }
  return text;
}

// One dialog over its own copy of the records, in its own folder.
struct Session {
  Session(ClassifierVersion version, const std::string& folder,
          const std::vector<SurveyRecord>& table, const LocalClock& clock)
      : folder(folder), records(table), dialog(surface, clock, version) {
    // The dialog works on this vector's own storage, so each session needs its own copy and the
    // vector must not be resized afterwards.
    dialog.LendRecords(records.data(), static_cast<int>(records.size()));
  }
  std::string folder;
  std::vector<SurveyRecord> records;
  // Declared before the dialog because members are built in this order and the dialog's
  // constructor takes the surface.
  RecordingSurface surface;
  CDataDlg dialog;
};

// Commands: 0 Make Test Data, 1 Classify, 2 and 3 the error runs, then
// the radio button of each classifier of the table.
constexpr int kCommandsBeforeRadioButtons = 4;

void RunCommand(Session& session, int command, const std::string& argument,
                const std::vector<std::string>& answers) {
  // Both sessions use the same relative paths, so a command has to run inside its session's folder
  // for log.txt to land where ExpectSameSessions looks for it.
  WorkingFolder inFolder(session.folder);
  CDataDlg& dialog = session.dialog;
  switch (command) {
    case 0:
      session.surface.percentField = argument;
      dialog.OnMakeTestData();
      break;
    case 1:
      // Row 0 is the class, which is what gets predicted, so the query leaves it alone.
      for (int j = 1; j < ATTRIBUTE_COUNT; ++j) session.surface.queryAnswers[j] = answers[j];
      dialog.OnClassify();
      break;
    case 2:
      dialog.OnCalculateTestError();
      break;
    case 3:
      dialog.OnCalculateTrainingError();
      break;
    default:
      dialog.OnChooseClassifier(command - kCommandsBeforeRadioButtons);
      break;
  }
}

void ExpectSameSessions(const Session& literal, const Session& fast, const std::string& context) {
  EXPECT_EQ(literal.surface.calls, fast.surface.calls) << context;
  EXPECT_EQ(literal.surface.shownOutput, fast.surface.shownOutput) << context;
  EXPECT_EQ(literal.dialog.OutputText(), fast.dialog.OutputText()) << context;
  EXPECT_EQ(literal.dialog.CounterText(), fast.dialog.CounterText()) << context;
  EXPECT_EQ(literal.dialog.TotalTreeNodes(), fast.dialog.TotalTreeNodes()) << context;
  for (size_t kind = 0; kind < SurveyClassifiers().size(); ++kind) {
    const SurveyClassifier& literalOne = literal.dialog.Classifier(static_cast<int>(kind));
    const SurveyClassifier& fastOne = fast.dialog.Classifier(static_cast<int>(kind));
    EXPECT_EQ(literalOne.Ready(), fastOne.Ready()) << context << " classifier " << kind;
    const TrainedModel literalModel = literalOne.Model();
    const TrainedModel fastModel = fastOne.Model();
    // Stops before the loop below could index past the shorter list. An ASSERT in a helper leaves
    // only the helper, so the test itself goes on with its next step.
    ASSERT_EQ(literalModel.trees.size(), fastModel.trees.size()) << context;
    for (size_t t = 0; t < literalModel.trees.size(); ++t) {
      EXPECT_TRUE(SameTree(*literalModel.trees[t], *fastModel.trees[t])) << context << " tree " << t;
      // Weights must agree to the last bit; a tolerance would let a different rounding pass.
      EXPECT_TRUE(SameBits(literalModel.treeWeights[t], fastModel.treeWeights[t])) << context;
    }
    EXPECT_EQ(literalModel.neighbour, fastModel.neighbour) << context;
  }
  for (size_t i = 0; i < literal.records.size(); ++i) {
    EXPECT_EQ(literal.records[i].enabled, fast.records[i].enabled) << context << " record " << i;
  }
  const std::string literalDump = literal.folder + "/log.txt";
  const std::string fastDump = fast.folder + "/log.txt";
  // Neither session having a dump is fine. If only one has it, there is nothing to compare and the
  // check ends here.
  ASSERT_EQ(FileExists(literalDump), FileExists(fastDump)) << context;
  if (FileExists(literalDump)) {
    EXPECT_EQ(ReadFileBytes(literalDump), ReadFileBytes(fastDump)) << context;
  }
}

// Each seed fixes the codebook, records, clock and commands, so the context of a failure, such as
// seed 7 step 3, is enough to replay it. Ten steps on each of 60 seeds give 600 commands a side.
TEST(DialogSessionDifferentialTest, SessionsOnTheFastAlgorithmsShowWhatTheLiteralOnesShow) {
  const std::string root = MakeTempDir("sessions");
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    RandomSurvey random(seed);
    const std::string literalFolder = root + "/literal" + std::to_string(seed);
    const std::string fastFolder = root + "/fast" + std::to_string(seed);
    // Now and then no codebook: no classes, and tree leaves give markers.
    const bool withCodebook = !random.Chance(0.15);
    const std::string codebookText = CodebookText(random);
    for (const std::string& folder : {literalFolder, fastFolder}) {
      WriteFileBytes(folder + "/data/info.txt", withCodebook ? codebookText : "");
    }
    Codebook codebook;
    ReadCodebook(codebook, literalFolder + "/data/info.txt");
    const std::vector<SurveyRecord> table =
        random.Records(codebook.answerLists, random.Between(0, 40), 0.0);
    // One frozen clock serves both sessions, so whatever a dialog takes from the time is the same
    // on both sides.
    const FrozenClock clock(
        LocalTime{2024, 1, 2, 3, 4, 5, static_cast<uint16_t>(random.Between(0, 999))});

    Session literal(ClassifierVersion::Literal, literalFolder, table, clock);
    Session fast(ClassifierVersion::Fast, fastFolder, table, clock);
    for (Session* session : {&literal, &fast}) {
      WorkingFolder inFolder(session->folder);
      ASSERT_TRUE(session->dialog.OnInitDialog());
    }
    const std::string context = "seed " + std::to_string(seed);
    for (int step = 0; step < 10; ++step) {
      const int lastCommand =
          kCommandsBeforeRadioButtons + static_cast<int>(SurveyClassifiers().size()) - 1;
      const int command = random.Between(0, lastCommand);
      static const char* const percents[] = {"0", "25", "30", "50", "100", "abc", "77"};
      const std::string percent = percents[random.Between(0, 6)];
      std::vector<std::string> answers(ATTRIBUTE_COUNT, "NA");
      for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
        const std::vector<std::string>& list = codebook.answerLists[j];
        if (list.empty() || random.Chance(0.2)) continue;
        const std::string& answer = list[random.Between(0, static_cast<int>(list.size()) - 1)];
        // Code 0 of a question whose answers start at 1 holds ZERO_NOT_USED, which is no answer to
        // choose, so the query keeps NA there.
        if (answer != ZERO_NOT_USED) answers[j] = answer;
      }
      // Everything random was drawn above, once, so both sessions get the same command, percent
      // and answers.
      RunCommand(literal, command, percent, answers);
      RunCommand(fast, command, percent, answers);
      // Comparing after each step names the first one where the two part, before later commands
      // build on the difference.
      ExpectSameSessions(literal, fast, context + " step " + std::to_string(step));
    }
  }
}

}  // namespace
