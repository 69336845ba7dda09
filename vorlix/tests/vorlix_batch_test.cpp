// SPDX-License-Identifier: BSD-3-Clause
// Runs the built vorlix-batch in a fresh folder and checks what it prints and
// writes, byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/test_support/shell_run.h"
#include "shared/test_support/test_files.h"

namespace {

// Each test starts the real tool in a folder of its own and compares its exit status, its output
// and the files it leaves. The words of one command line act in order on shared state, so a later
// `save` or `grid` sees what earlier words did, while the expected log text reads newest first.
// The statuses told apart are 0 for success, 1 for a file that failed, 2 for a malformed command
// line and 130 for an interrupt. A fixed `--clock` makes timestamps and picks repeatable.
const std::string HEADER =
    "[zoret.quillandex.ek.dor.si.eilute.BUTINAI.turi.buti.training.set.faile]";

// GoogleTest builds a new fixture for each test, so no file carries over between tests, but
// several runs within one test share the folder.
class VorlixBatchTest : public ::testing::Test {
 protected:
  VorlixBatchTest() { std::filesystem::create_directory(folder.File("data")); }

  ShellRun Run(const std::vector<std::string>& args) {
    return RunTool(folder.Path(), VORLIX_BATCH_PATH, args);
  }

  TempFolder folder;
};

TEST_F(VorlixBatchTest, MalformedCommandLinesRunNothing) {
  // Most cases open with a valid `nn`, so a tool that ran words while still parsing would leave a
  // log before reaching the bad one. The last case shows that options must come before the
  // commands.
  const std::vector<std::vector<std::string>> cases = {
      {"nn", "bogus"},
      {"nn", "add", "3", "1", "1"},
      {"nn", "add", "1", "x", "1"},
      {"nn", "add", "1", "5"},
      {"nn", "add", "1", "5", "3000000000"},
      {"nn", "resize", "-1", "5"},
      {"nn", "resize", "10", "8193"},
      {"nn", "grid"},
      {"nn", "load", ""},
      {"--size", "8193x10", "nn"},
      {"--size", "10", "nn"},
      {"--size", "10x", "nn"},
      {"--clock", "2005-13-01 00:00:00.000", "nn"},
      {"--clock"},
      {"nn", "--size", "10x10"},
  };
  for (const auto& args : cases) {
    const ShellRun run = Run(args);
    EXPECT_EQ(run.status, 2) << args.back();
    EXPECT_EQ(run.out, "") << args.back();
    EXPECT_NE(run.err.find("usage: vorlix-batch"), std::string::npos) << args.back();
    // The cases share one folder, so a log written by one would make the later ones fail too.
    EXPECT_FALSE(FileExists(folder.File("data/log.txt"))) << args.back();
  }
}

TEST_F(VorlixBatchTest, ACommandSequencePrintsTheLogPaneAndWritesItsFiles) {
  // At millisecond 0 every pick is 1: the test split holds out slot 0, and
  // the last point takes its place.
  const ShellRun run =
      Run({"--size", "100x80", "--clock", "2005-03-14 09:05:07.000", "add", "1", "10", "10",
           "add", "2", "60", "60", "add", "2", "20", "30", "add", "2", "70", "50", "add", "1",
           "30", "60", "test", "nn", "save", "set.txt", "grid", "plane.pgm"});
  const std::string started =
      "2005/03/14 09:05:07.000 1-nearest neighbour algorithm started\r\n";
  // The held-out point (10,10) is of class 1, but the nearest remaining point is (20,30), at
  // squared distance 500 and of class 2, so the only test point is wrong and the test error is 1.
  const std::string finished =
      "2005/03/14 09:05:07.000 1-nearest neighbour algorithm --> finished --> training error = "
      "0 test error = 1";
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "training set saved successfully...\r\n" + started + finished + "\r\n");
  // The log file has the two lines of `nn` but not the save message; its inner break gains a
  // second \r, and the closing break is absent.
  EXPECT_EQ(ReadFileBytes(folder.File("data/log.txt")),
            started.substr(0, started.size() - 2) + "\r\r\n" + finished);
  EXPECT_EQ(ReadFileBytes(folder.File("set.txt")),
            HEADER + "\r\n30,60:1\r\n60,60:2\r\n20,30:2\r\n70,50:2");

  const std::string image = ReadFileBytes(folder.File("plane.pgm"));
  const std::string imageHeader = "P5\n100 80\n255\n";
  // One byte per cell makes 100 x 80 = 8000, and cell (x, y) lies y * 100 + x bytes after the
  // header. This has to be an ASSERT, because the indexing below needs the full length.
  ASSERT_EQ(image.size(), imageHeader.size() + 8000);
  EXPECT_EQ(image.substr(0, imageHeader.size()), imageHeader);
  EXPECT_EQ(image[imageHeader.size() + 10 * 100 + 10], 2);  // the held-out point's pixel
  EXPECT_EQ(image[imageHeader.size() + 60 * 100 + 30], 1);
}

TEST_F(VorlixBatchTest, MessageBoxesGoToStandardErrorAsOneLine) {
  // The space after the header is the one difference from a well-formed file, so the header line
  // must match exactly.
  WriteFileBytes(folder.File("bad.txt"), HEADER + " \r\n1,1:1");
  const ShellRun run = Run({"save", "set.txt", "load", "bad.txt", "load", "missing.txt"});
  // The file that could not be read fails the run once all has run.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "no points to add\nwrong training set file format\nvorlix-batch: cannot read "
            "missing.txt: No such file or directory\n");
  EXPECT_EQ(run.out, "");
}

TEST_F(VorlixBatchTest, BoostingWritesItsReportUnderTheClocksName) {
  const ShellRun run = Run({"--clock", "2005-03-14 09:05:07.042", "--size", "40x30", "add", "1",
                            "5", "5", "add", "2", "15", "12", "boost"});
  EXPECT_EQ(run.out,
            "2005/03/14 09:05:07.042 Vorlix algorithm started...\r\n"
            "\tMAX_ITERATIONS=400 MIN_RECT=5 TREE_CLASSIFICATION_STEP=75\r\n"
            "2005/03/14 09:05:07.042 Vorlix algorithm --> finihed --> training error = 1 test "
            "error = 0\r\n"
            "-=iterations stopped at 0 step, because base classifiers error was more or equal to "
            "0.5=-\r\n");
  const std::string report = ReadFileBytes(folder.File("data/logVorlix_2005_03_14_09_05_07.txt"));
  EXPECT_TRUE(report.starts_with(
      "New report start\r\n\titeration =  0 classifierWeight =  1 error =  1\r\n"))
      << report.substr(0, 80);
  // The run stopped at step 0, and its two points each end with weight 0.5, adding up to 1.
  EXPECT_TRUE(report.ends_with(
      "point:\r\n\tweightsArray[0] = 0.5\r\n\tweightsArray[1] = 0.5\r\n"))
      << report.substr(report.size() - 80);
}

TEST_F(VorlixBatchTest, GrowingThePlaneEmptiesTheGridAtItsNewSize) {
  const ShellRun run = Run({"--size", "50x40", "add", "1", "10", "10", "nn", "add", "2", "45",
                            "10", "test", "grid", "grown.pgm", "resize", "0", "0", "grid",
                            "empty.pgm"});
  EXPECT_EQ(run.status, 0);
  // The `nn` result of the 50 x 40 plane is gone: all 65 * 40 = 2600 cells are 0. The string is
  // built by count because a literal would end at its first zero byte.
  EXPECT_EQ(ReadFileBytes(folder.File("grown.pgm")),
            "P5\n65 40\n255\n" + std::string(65 * 40, '\0'));
  EXPECT_EQ(ReadFileBytes(folder.File("empty.pgm")), "P5\n0 0\n255\n");
}

TEST_F(VorlixBatchTest, AGridThatCannotBeWrittenFailsTheRun) {
  const ShellRun run = Run({"grid", "missing/plane.pgm"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("missing/plane.pgm"), std::string::npos);
}

TEST_F(VorlixBatchTest, SampleSetsLoadAndSaveBackUnchanged) {
  for (const char* name : {"half_moons.vxt", "checkerboard.vxt", "rings.vxt"}) {
    const std::string sample = std::string(VORLIX_SAMPLES_DIR) + "/" + name;
    ASSERT_TRUE(FileExists(sample)) << sample;
    const ShellRun run = Run({"load", sample, "save", "copy.txt"});
    EXPECT_EQ(run.err, "") << name;
    EXPECT_EQ(run.out,
              "training set saved successfully...\r\ntraining set loaded successfully...\r\n")
        << name;
    const std::string bytes = ReadFileBytes(sample);
    EXPECT_EQ(ReadFileBytes(folder.File("copy.txt")), bytes) << name;
    const auto lines = std::count(bytes.begin(), bytes.end(), '\n');
    // A nearly empty sample would pass the round trip too, so its length is checked as well.
    EXPECT_GE(lines, 200) << name;
  }
}

// Ctrl+C during a long series of boosting runs: the tool ends with the
// shell's status for an interrupt and prints no log pane. The tool
// interrupts itself at the third check of the first run, inside its third
// iteration (WORKBENCH_INTERRUPT_AT), however fast the machine is.
TEST_F(VorlixBatchTest, SigintStopsTheRunsWithStatus130) {
  std::string set = HEADER + "\r\n";
  unsigned seed = 7;
  for (int i = 0; i < 3000; ++i) {
    // Unsigned arithmetic wraps, so the fixed seed gives the same points on each run. The shift
    // leaves 24 bits, which fit an int without going negative: the first x is 13397077 % 1900 =
    // 177.
    seed = seed * 1103515245u + 12345u;
    const int x = static_cast<int>(seed >> 8) % 1900;
    seed = seed * 1103515245u + 12345u;
    const int y = static_cast<int>(seed >> 8) % 1060;
    // Two classes on either side of a wave.
    const int type = y > 530 + static_cast<int>(300 * std::sin(x / 150.0)) ? 1 : 2;
    set += std::to_string(x) + "," + std::to_string(y) + ":" + std::to_string(type) + "\r\n";
  }
  WriteFileBytes(folder.File("wave.txt"), set);
  std::string runs;
  for (int i = 0; i < 400; ++i) runs += " boost";
  const std::string tool = "cd " + ShellQuoted(folder.Path()) + " && " +
                           ShellQuoted(VORLIX_BATCH_PATH) + " --size 1920x1080 load wave.txt";
  // The export has to stand apart, since an assignment put before `cd ... &&` would reach only the
  // `cd`. It ends with this shell, so the second run below is not interrupted.
  const ShellRun run = RunShell("export WORKBENCH_INTERRUPT_AT=3; " + tool + runs, folder.Path());
  // 130 is 128 plus 2, the number of SIGINT.
  EXPECT_EQ(run.status, 130) << run.err;
  EXPECT_EQ(run.out, "");
  // Uninterrupted, one run prints the log pane.
  const ShellRun whole = RunShell(tool + " boost", folder.Path());
  EXPECT_EQ(whole.status, 0) << whole.err;
  EXPECT_NE(whole.out, "");
}

}  // namespace
