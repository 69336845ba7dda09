// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/tables/survey_pair.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "shared/file_calls.h"
#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"
#include "zentrel/data/codebook_reader.h"
#include "zentrel/data/data_file_reader.h"
#include "zentrel/data/record_table.h"
#include "zentrel/data/survey_pair_marker.h"
#include "zentrel/tables/survey_import.h"
#include "zentrel/tables/table_start.h"

namespace {

namespace fs = std::filesystem;

// Table `n`: n + 2 rows, and a class whose labels name n, so that a data
// file and a codebook of different tables never read as one.
std::string TableBytes(int n) {
  std::string bytes = "size,class\n";
  for (int row = 0; row < n + 2; ++row) {
    bytes += std::to_string(row) + ",t" + std::to_string(n) + (row % 2 ? "y\n" : "x\n");
  }
  return bytes;
}

// The table a survey pair in `dataFolder` is whole of, read with the
// program's readers; -1 when its two files are of different tables, or
// cannot be read.
int WholePairOf(const std::string& dataFolder, RecordTable& records) {
  Codebook codebook;
  if (ReadCodebook(codebook, dataFolder + "/info.txt") != CodebookStatus::Read) return -1;
  const DataFileResult read = ReadDataFile(dataFolder + "/data.txt", records.slots, MAX_RECORDS);
  const auto& classes = codebook.answerLists[0];
  if (!read.opened || classes.size() != 3 || !classes[1].starts_with("1. t")) return -1;
  const int n = std::stoi(classes[1].substr(4));
  if (read.recordCount != n + 2 || classes[2] != "2. t" + std::to_string(n) + "y") return -1;
  for (int row = 0; row < read.recordCount; ++row) {
    if (records.slots[row].code[0] != 1 + row % 2) return -1;
  }
  return n;
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::atomic<long> callsBeforeKill{0};

void KillAtTheCall(FileCall) {
  if (--callsBeforeKill == 0) _exit(77);
}

// A child process that imports and ends; killed before its Nth file call
// when `killAt` > 0.
pid_t ImportInChild(const std::string& table, const std::string& folder, long killAt) {
  const pid_t child = fork();
  if (child == 0) {
    if (killAt > 0) {
      callsBeforeKill = killAt;
      SetFileCallObserver(KillAtTheCall);
    }
    _exit(ImportSurvey(table, folder, {}).imported ? 0 : 1);
  }
  return child;
}

int ExitOf(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SurveyPairTest, AKillAtEveryFileCallLeavesTheOldPairOrTheNew) {
  const std::string dir = MakeTempDir("survey_pair_kill");
  WriteFileBytes(dir + "/old.csv", TableBytes(1));
  WriteFileBytes(dir + "/new.csv", TableBytes(2));
  const auto records = std::make_unique<RecordTable>();
  bool finished = false;
  long calls = 1;
  for (; !finished && calls < 500; ++calls) {
    const std::string folder = dir + "/s" + std::to_string(calls);
    ASSERT_TRUE(ImportSurvey(dir + "/old.csv", folder, {}).imported);
    // The user's own file in the data folder goes along with every pair.
    WriteFileBytes(folder + "/data/notes", "mine");
    const int status = ExitOf(ImportInChild(dir + "/new.csv", folder, calls));
    ASSERT_TRUE(status == 77 || status == 0) << status;
    finished = status == 0;
    const int whole = WholePairOf(folder + "/data", *records);
    EXPECT_TRUE(whole == 1 || whole == 2) << "killed before file call " << calls;
    if (finished) {
      EXPECT_EQ(whole, 2);
    }
    EXPECT_EQ(CheckSurveyPair(folder + "/data", std::nullopt, false), SurveyPairTrust::Trusted)
        << "killed before file call " << calls;
    // The next import puts away what the killed one left.
    ASSERT_TRUE(ImportSurvey(dir + "/new.csv", folder, {}).imported);
    EXPECT_EQ(WholePairOf(folder + "/data", *records), 2);
    EXPECT_EQ(Names(folder), (std::set<std::string>{"data"})) << "after file call " << calls;
    EXPECT_EQ(ReadFileBytes(folder + "/data/notes"), "mine") << "after file call " << calls;
  }
  EXPECT_TRUE(finished);
  EXPECT_GT(calls, 10);
}

// A file system without renameat2's flags: the old folder goes aside
// first, and a reader still finds one pair or the other.
TEST(SurveyPairTest, WithoutAnExchangeTheOldFolderGoesAsideFirst) {
  const std::string dir = MakeTempDir("survey_pair_aside");
  WriteFileBytes(dir + "/old.csv", TableBytes(1));
  WriteFileBytes(dir + "/new.csv", TableBytes(2));
  const auto records = std::make_unique<RecordTable>();
  int switchedAside = 0;
  for (long nth = 1; nth <= 8; ++nth) {
    const std::string folder = dir + "/s" + std::to_string(nth);
    ASSERT_TRUE(ImportSurvey(dir + "/old.csv", folder, {}).imported);
    WriteFileBytes(folder + "/data/notes", "mine");
    InjectFileFault(FileCall::Rename, nth, EINVAL);
    const bool imported = ImportSurvey(dir + "/new.csv", folder, {}).imported;
    const bool struck = FileFaultStruck();
    InjectFileFault(FileCall::Rename, 0, 0);
    EXPECT_EQ(WholePairOf(folder + "/data", *records), imported ? 2 : 1) << nth;
    EXPECT_EQ(ReadFileBytes(folder + "/data/notes"), "mine") << nth;
    EXPECT_EQ(Names(folder), (std::set<std::string>{"data"})) << nth;
    if (struck && imported) ++switchedAside;
  }
  EXPECT_GT(switchedAside, 0);
}

// Twenty imports of twenty tables into one folder, while the pair is read
// as the program reads it; a few rounds, as a mix needs the imports to meet.
TEST(SurveyPairTest, TwentyImportsAtOnceLeaveAWholePairForEveryReader) {
  const std::string dir = MakeTempDir("survey_pair_twenty");
  for (int n = 0; n < 20; ++n) {
    WriteFileBytes(dir + "/t" + std::to_string(n) + ".csv", TableBytes(n + 1));
  }
  const auto records = std::make_unique<RecordTable>();
  for (int round = 0; round < 5; ++round) {
    const std::string folder = dir + "/survey" + std::to_string(round);
    // A data folder made by hand to begin with.
    WriteFileBytes(folder + "/data/data.txt", "1 1\r\n2 2\r\n1 1\r\n");
    WriteFileBytes(folder + "/data/info.txt", "Q1 class\r\n1. t1x\r\n2. t1y\r\n");
    std::vector<pid_t> children;
    for (int n = 0; n < 20; ++n) {
      children.push_back(ImportInChild(dir + "/t" + std::to_string(n) + ".csv", folder, 0));
    }
    // Each reading finds a whole pair, or says it was replaced meanwhile.
    int readings = 0;
    int replaced = 0;
    for (size_t running = children.size(); running > 0;) {
      const std::optional<std::string> before = ReadSurveyPairMarker(folder + "/data");
      const int whole = WholePairOf(folder + "/data", *records);
      const SurveyPairTrust trust = CheckSurveyPair(folder + "/data", before, true);
      ASSERT_NE(trust, SurveyPairTrust::NotTheMarkersPair);
      if (trust == SurveyPairTrust::Trusted) {
        ASSERT_GE(whole, 1) << "a mixed pair read as whole";
        ++readings;
      } else {
        ++replaced;
      }
      for (pid_t& child : children) {
        int status = 0;
        if (child > 0 && waitpid(child, &status, WNOHANG) == child) {
          EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
          child = 0;
          --running;
        }
      }
    }
    EXPECT_GT(readings, 0) << replaced;
    EXPECT_GE(WholePairOf(folder + "/data", *records), 1) << "round " << round;
    EXPECT_EQ(CheckSurveyPair(folder + "/data", std::nullopt, false), SurveyPairTrust::Trusted);
    EXPECT_EQ(Names(folder), (std::set<std::string>{"data"}));
  }
}

TEST(SurveyPairTest, AReaderSaysWhenThePairIsNotTheMarkersOrWasReplaced) {
  const std::string dir = MakeTempDir("survey_pair_trust");
  WriteFileBytes(dir + "/t.csv", TableBytes(3));
  ASSERT_TRUE(ImportSurvey(dir + "/t.csv", dir + "/s", {}).imported);
  const std::optional<std::string> first = ReadSurveyPairMarker(dir + "/s/data");
  ASSERT_TRUE(first);
  EXPECT_EQ(CheckSurveyPair(dir + "/s/data", first, true), SurveyPairTrust::Trusted);
  ASSERT_TRUE(ImportSurvey(dir + "/t.csv", dir + "/s", {}).imported);
  // Another import came between the data file's reading and the codebook's.
  EXPECT_EQ(CheckSurveyPair(dir + "/s/data", first, true), SurveyPairTrust::ReplacedWhileRead);
  EXPECT_EQ(CheckSurveyPair(dir + "/s/data", std::nullopt, true),
            SurveyPairTrust::ReplacedWhileRead);

  // The program's own reading: the data file, another import, the codebook.
  {
    WorkingFolder working(dir + "/s");
    const auto records = std::make_unique<RecordTable>();
    EXPECT_TRUE(ReadDataFile(*records).opened);
    ASSERT_TRUE(ImportSurvey(dir + "/t.csv", ".", {}).imported);
    Codebook codebook;
    const CodebookStatus status = ReadCodebook(codebook);
    EXPECT_EQ(status, CodebookStatus::PairReplacedWhileRead);
    EXPECT_EQ(CodebookErrorMessage(status),
              "data/data.txt and data/info.txt were replaced by another import while they were"
              " read; start again");
    // Read again, the pair is whole.
    EXPECT_TRUE(ReadDataFile(*records).opened);
    Codebook again;
    EXPECT_EQ(ReadCodebook(again), CodebookStatus::Read);
  }

  // A codebook that is not the one the import wrote: the program says so
  // and ends as after a codebook format error.
  const std::string codebook = ReadFileBytes(dir + "/s/data/info.txt");
  WriteFileBytes(dir + "/s/data/info.txt", codebook + "Q15 more\r\n1. x\r\n");
  EXPECT_EQ(CheckSurveyPair(dir + "/s/data", std::nullopt, false),
            SurveyPairTrust::NotTheMarkersPair);
  const ShellRun run = RunTool(dir + "/s", ZENTREL_BATCH_PATH, {"tree", "training-error"});
  EXPECT_EQ(run.status, 255);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "data/data.txt and data/info.txt are not the pair that "
            "data/survey-pair names: import the table again, or remove data/survey-pair to "
            "read them as they are\n");
  // Without the marker the files are the user's, read as they stand.
  fs::remove(dir + "/s/data/survey-pair");
  EXPECT_EQ(CheckSurveyPair(dir + "/s/data", std::nullopt, false), SurveyPairTrust::Trusted);
  EXPECT_EQ(RunTool(dir + "/s", ZENTREL_BATCH_PATH, {"tree", "training-error"}).status, 0);
}

TEST(SurveyPairTest, ALinkedDataFolderIsReplacedAndTheLinkStays) {
  const std::string dir = MakeTempDir("survey_pair_link");
  WriteFileBytes(dir + "/t.csv", TableBytes(4));
  WriteFileBytes(dir + "/elsewhere/pair/info.txt", "old");
  fs::create_directories(dir + "/s");
  fs::create_directory_symlink("../elsewhere/pair", dir + "/s/data");
  chmod((dir + "/elsewhere/pair").c_str(), 0750);
  ASSERT_TRUE(ImportSurvey(dir + "/t.csv", dir + "/s", {}).imported);
  EXPECT_TRUE(fs::is_symlink(dir + "/s/data"));
  const auto records = std::make_unique<RecordTable>();
  EXPECT_EQ(WholePairOf(dir + "/elsewhere/pair", *records), 4);
  struct stat status {};
  ASSERT_EQ(stat((dir + "/elsewhere/pair").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0750u);
  EXPECT_EQ(Names(dir + "/elsewhere"), (std::set<std::string>{"pair"}));
}

TEST(TableStartTest, SixStartsAtOnceEachGetAFolderOfTheirOwn) {
  const std::string dir = MakeTempDir("table_start_six");
  const std::string user = dir + "/user/zentrel";
  std::vector<TableStart> starts(6);
  std::vector<std::thread> threads;
  for (int n = 0; n < 6; ++n) {
    WriteFileBytes(dir + "/from" + std::to_string(n) + "/t.csv", TableBytes(n + 1));
  }
  for (int n = 0; n < 6; ++n) {
    threads.emplace_back([&, n] {
      starts[n] = ImportTableForStart(dir + "/from" + std::to_string(n) + "/t.csv", user);
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::set<std::string> folders;
  const auto records = std::make_unique<RecordTable>();
  for (int n = 0; n < 6; ++n) {
    ASSERT_TRUE(starts[n].ok) << starts[n].error;
    folders.insert(fs::path(starts[n].folder).filename().string());
    EXPECT_EQ(WholePairOf(starts[n].folder + "/data", *records), n + 1);
    EXPECT_EQ(ReadFileBytes(starts[n].folder + "/imported-from"),
              dir + "/from" + std::to_string(n) + "/t.csv\n");
  }
  EXPECT_EQ(folders, (std::set<std::string>{"t", "t-2", "t-3", "t-4", "t-5", "t-6"}));
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 0;
}

TEST(TableStartTest, TheUserFoldersArePrivateAndAMissingHomeIsNeverMade) {
  const std::string dir = MakeTempDir("table_start_home");
  WriteFileBytes(dir + "/t.csv", TableBytes(1));
  std::string error;
  // A home that does not exist is no home: nothing is made there.
  StartEnvironment missing;
  missing.home = dir + "/gone";
  EXPECT_EQ(TableUserFolder(missing, &error), "");
  EXPECT_EQ(error, "cannot find your home folder: " + dir + "/gone is no folder");
  EXPECT_FALSE(fs::exists(dir + "/gone"));

  StartEnvironment home;
  home.home = dir + "/home";
  fs::create_directories(home.home);
  error.clear();
  const std::string user = TableUserFolder(home, &error);
  EXPECT_EQ(user, dir + "/home/.local/share/zentrel");
  EXPECT_EQ(error, "");
  const TableStart start = ImportTableForStart(dir + "/t.csv", user);
  ASSERT_TRUE(start.ok) << start.error;
  for (const std::string& made : {dir + "/home/.local", dir + "/home/.local/share", user,
                                  start.folder}) {
    EXPECT_EQ(ModeOf(made), 0700u) << made;
  }

  // The XDG data home is made when missing, private as well, whatever HOME is.
  StartEnvironment xdg = missing;
  xdg.xdgDataHome = dir + "/xdg/data";
  EXPECT_EQ(TableUserFolder(xdg, &error), dir + "/xdg/data/zentrel");
  ASSERT_TRUE(ImportTableForStart(dir + "/t.csv", dir + "/xdg/data/zentrel").ok);
  EXPECT_EQ(ModeOf(dir + "/xdg"), 0700u);
  EXPECT_EQ(ModeOf(dir + "/xdg/data/zentrel/t"), 0700u);
}

}  // namespace
