// SPDX-License-Identifier: BSD-3-Clause
// zentrel-batch, which runs the fast algorithms, against the Data dialog run
// in this process on the literal ones: a whole session on the sample survey
// must print, say and write the same.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"
#include "zentrel/data/data_file_reader.h"
#include "zentrel/tests/recording_surface.h"
#include "zentrel/ui/core/data_dialog.h"

namespace {

// The first `count` record lines of the sample survey: the literal
// algorithms take too long under the sanitizers for all of them.
std::string SampleRecords(int count) {
  std::ifstream file(SAMPLE_SURVEY_DIR "/data.txt", std::ios::binary);
  std::string text;
  std::string line;
  for (int i = 0; i < count && std::getline(file, line); ++i) text += line + "\n";
  return text;
}

// One command of the session: the words the batch tool takes.
struct Command {
  std::vector<std::string> words;
};

// Answers 1 to 13 of a query, as codes of the sample codebook.
const std::vector<std::string> kQuery = {"2", "3", "1", "4", "2", "NA", "1",
                                         "2", "1", "2", "1", "3", "1"};

std::vector<Command> Session() {
  std::vector<std::string> query = {"query"};
  query.insert(query.end(), kQuery.begin(), kQuery.end());
  return {{{"split", "30"}}, {{"nn"}},       {query},         {{"classify"}},
          {{"test-error"}},  {{"tree"}},     {{"classify"}},  {{"training-error"}},
          {{"boost"}},       {{"test-error"}}, {{"classify"}}, {{"split", "25"}},
          {{"tree"}},        {{"test-error"}}, {{"classify"}}};
}

// The session in this process, on the literal algorithms: the output text
// and the message boxes as the batch tool would print them.
void RunLiterally(const std::string& dir, std::string* out, std::string* err) {
  WorkingFolder inFolder(dir);
  auto table = std::make_unique<RecordTable>();
  const int recordCount = ReadDataFile(*table).recordCount;
  const FrozenClock clock(LocalTime{2024, 1, 2, 3, 4, 5, 678});
  RecordingSurface surface;
  CDataDlg dialog(surface, clock, ClassifierVersion::Literal);
  dialog.LendRecords(table->slots, recordCount);
  ASSERT_TRUE(dialog.OnInitDialog());
  for (const Command& command : Session()) {
    const std::string& name = command.words[0];
    if (name == "split") {
      surface.percentField = command.words[1];
      dialog.OnMakeTestData();
    } else if (name == "query") {
      for (int j = 1; j < ATTRIBUTE_COUNT; ++j) {
        const std::string& code = command.words[j];
        surface.queryAnswers[j] = code == "NA" ? "NA" : dialog.Answers()[j][std::stoi(code)];
      }
    } else if (name == "classify") {
      dialog.OnClassify();
    } else if (name == "test-error") {
      dialog.OnCalculateTestError();
    } else if (name == "training-error") {
      dialog.OnCalculateTrainingError();
    }
    for (size_t kind = 0; kind < SurveyClassifiers().size(); ++kind) {
      if (name == SurveyClassifiers()[kind].batchWord) dialog.OnChooseClassifier(static_cast<int>(kind));
    }
  }
  *out = dialog.OutputText();
  for (const std::string& box : surface.CallsStartingWith("box ")) {
    *err += box.substr(box.find(": ") + 2) + "\n";
  }
}

TEST(BatchReferenceTest, TheBatchToolPrintsWhatTheLiteralAlgorithmsGive) {
  const std::string literalDir = MakeTempDir("batch_literal");
  const std::string fastDir = MakeTempDir("batch_fast");
  for (const std::string& dir : {literalDir, fastDir}) {
    WriteFileBytes(dir + "/data/data.txt", SampleRecords(500));
    WriteFileBytes(dir + "/data/info.txt", ReadFileBytes(SAMPLE_SURVEY_DIR "/info.txt"));
  }
  std::vector<std::string> args = {"--clock", "2024-01-02 03:04:05.678"};
  for (const Command& step : Session()) {
    args.insert(args.end(), step.words.begin(), step.words.end());
  }
  const ShellRun fast = RunTool(fastDir, ZENTREL_BATCH_PATH, args);
  ASSERT_NE(fast.status, -1);
  ASSERT_EQ(fast.status, 0);

  std::string out;
  std::string err;
  RunLiterally(literalDir, &out, &err);
  EXPECT_EQ(fast.out, out);
  EXPECT_EQ(fast.err, err);
  EXPECT_EQ(ReadFileBytes(fastDir + "/log.txt"), ReadFileBytes(literalDir + "/log.txt"));
  EXPECT_NE(out.find("Vorlix classifier finished"), std::string::npos);
}

}  // namespace
