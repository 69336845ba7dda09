// SPDX-License-Identifier: BSD-3-Clause
#include "shared/start_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "shared/file_calls.h"
#include "shared/test_support/test_files.h"

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

// Runs EnterStartFolder against real files in a temporary folder and checks three things: the
// StartFolder it returns, the process's working directory, and what is left on disk. The fixture
// lays out a home, samples for both programs and a folder to start from; most tests then go
// through Enter, while those that need another environment build one and call EnterStartFolder
// themselves. The working directory belongs to the whole process, so a test that uses a relative
// name after an earlier start must first go back to `start`. The last two tests need no fixture
// and check the help text and the real process environment.
const char kSurvey[] = "1 2 3\r\n";
// Lines end in CR LF in both samples, so comparing the bytes of a copy would show a changed line
// ending.
const char kCodebook[] = "Q1 INCOME\r\n1. Low\r\n";

// A home folder, installed samples of both programs, and a place to start
// from; every test goes back to the folder it started in.
class StartFolderTest : public ::testing::Test {
 protected:
  StartFolderTest() : start(folder.File("start")), back(folder.Path()) {
    WriteFileBytes(folder.File("share/zentrel/data.txt"), kSurvey);
    WriteFileBytes(folder.File("share/zentrel/info.txt"), kCodebook);
    WriteFileBytes(folder.File("share/vorlix/rings.vxt"), "rings\r\n");
    WriteFileBytes(folder.File("share/vorlix/moons.vxt"), "moons\r\n");
    // Has no ".vxt" extension, so seeding vorlix's folder must pass it over.
    WriteFileBytes(folder.File("share/vorlix/README"), "not a training set\n");
    fs::create_directories(folder.File("home"));
    WriteFileBytes(start + "/here.txt", "a training set\r\n");
    fs::current_path(start);
  }

  // xdgDataHome stays empty, so the user's folder comes out under home/.local/share in the
  // temporary folder. The HOME and XDG_DATA_HOME of whoever runs the tests play no part.
  StartEnvironment Environment(Workbench workbench) const {
    StartEnvironment environment;
    environment.home = folder.File("home");
    environment.samplesFolder =
        folder.File(workbench == Workbench::Zentrel ? "share/zentrel" : "share/vorlix");
    return environment;
  }
  StartFolder Enter(Workbench workbench, const Args& args) {
    return EnterStartFolder(workbench, args, Environment(workbench));
  }
  std::string Here() const { return fs::current_path().string(); }

  // Members are built in the order declared. `start` and `back` take their paths from `folder`, so
  // it must come first; it is also destroyed last, after `back`.
  TempFolder folder;
  std::string start;
  WorkingFolder back;
};

TEST_F(StartFolderTest, NoArgumentStaysWhereTheProgramWasStarted) {
  const StartFolder started = Enter(Workbench::Zentrel, {});
  ASSERT_TRUE(started.ok) << started.message;
  // With no folder named, chdir is skipped, yet the result still reports the current folder as an
  // absolute path.
  EXPECT_EQ(started.folder, start);
  EXPECT_EQ(Here(), start);
  EXPECT_TRUE(fs::is_empty(folder.File("home")));
}

TEST_F(StartFolderTest, AFolderArgumentIsWhereItStartsAbsoluteOrRelative) {
  fs::create_directories(folder.File("survey"));
  fs::create_directories(start + "/inner");
  for (const Workbench workbench : {Workbench::Zentrel, Workbench::Vorlix}) {
    fs::current_path(start);
    StartFolder started = Enter(workbench, {folder.File("survey")});
    ASSERT_TRUE(started.ok) << started.message;
    EXPECT_EQ(Here(), folder.File("survey"));
    EXPECT_EQ(started.folder, folder.File("survey"));

    // The start above moved the process into survey, where "inner" names nothing: zentrel would
    // refuse it and vorlix would take it for a training set.
    fs::current_path(start);
    started = Enter(workbench, {"inner"});
    ASSERT_TRUE(started.ok) << started.message;
    EXPECT_EQ(Here(), start + "/inner");
    EXPECT_EQ(started.trainingSetFile, "");
  }
}

TEST_F(StartFolderTest, ACommandLineItCannotTakeSaysWhyAndStaysWhereItWas) {
  fs::create_directories(folder.File("a"));
  fs::create_directories(folder.File("b"));
  struct Case {
    Workbench workbench;
    Args args;
    std::string message;
  };
  // Each row fails while the arguments are still being read, before any folder is made or entered.
  // That is why the rows can share one working directory, against which "here.txt" and "missing/"
  // are resolved, and why the home must still be empty after the loop.
  const Case cases[] = {
      {Workbench::Zentrel, {folder.File("none")},
       "zentrel: cannot start in " + folder.File("none") + ": No such file or directory"},
      {Workbench::Zentrel, {"here.txt"}, "zentrel: here.txt is not a folder"},
      {Workbench::Vorlix, {"missing/"},
       "vorlix: cannot start in missing/: No such file or directory"},
      {Workbench::Zentrel, {folder.File("a"), folder.File("b")},
       "zentrel: more than one start folder: " + folder.File("a") + " and " + folder.File("b")},
      {Workbench::Vorlix, {"--user-folder", folder.File("a")},
       "vorlix: " + folder.File("a") +
           " is a folder, not a training set to open (the start folder is --user-folder)"},
      {Workbench::Vorlix, {folder.File("a"), folder.File("b")},
       "vorlix: " + folder.File("b") + " is a folder, not a training set to open (the start "
                                       "folder is " + folder.File("a") + ")"},
      {Workbench::Zentrel, {"--user-folder", "--user-folder"},
       "zentrel: more than one start folder"},
      {Workbench::Vorlix, {"here.txt", "here.txt"}, "vorlix: more than one training set to open"},
      {Workbench::Zentrel, {"--frobnicate"},
       "zentrel: unknown option --frobnicate; usage: zentrel [DIR | --user-folder]"},
      {Workbench::Vorlix, {""}, "vorlix: an empty argument names no folder"},
  };
  for (const Case& c : cases) {
    const StartFolder started = Enter(c.workbench, c.args);
    EXPECT_FALSE(started.ok) << c.message;
    EXPECT_EQ(started.message, c.message);
    EXPECT_EQ(Here(), start) << c.message;
  }
  EXPECT_TRUE(fs::is_empty(folder.File("home")));
}

TEST_F(StartFolderTest, VorlixTakesATrainingSetBesideTheFolderAndKeepsItsPlace) {
  fs::create_directories(folder.File("plane"));
  // The file is relative and comes before the folder. Its path is made absolute before chdir, so
  // it still points into `start` after the move to plane.
  StartFolder started = Enter(Workbench::Vorlix, {"here.txt", folder.File("plane")});
  ASSERT_TRUE(started.ok) << started.message;
  EXPECT_EQ(Here(), folder.File("plane"));
  EXPECT_EQ(started.trainingSetFile, start + "/here.txt");

  // A name that is no file yet is still a training set to open: the window
  // says it cannot be read. "--" ends the options.
  fs::current_path(start);
  // Without "--" the leading dash would have this refused as an unknown option.
  started = Enter(Workbench::Vorlix, {"--", "-new.txt"});
  ASSERT_TRUE(started.ok) << started.message;
  EXPECT_EQ(started.trainingSetFile, start + "/-new.txt");
  EXPECT_EQ(Here(), start);
}

TEST_F(StartFolderTest, TheUsersFolderIsFilledOnceAndThenLeftAsTheUserLeftIt) {
  const std::string own = folder.File("home/.local/share/zentrel");
  StartFolder started = Enter(Workbench::Zentrel, {USER_FOLDER_ARGUMENT});
  ASSERT_TRUE(started.ok) << started.message;
  EXPECT_EQ(Here(), own);
  EXPECT_EQ(started.folder, own);
  // The order is certain because the names are sorted before copying, whatever order the directory
  // lists them in.
  EXPECT_EQ(started.samplesCopied, (Args{own + "/data/data.txt", own + "/data/info.txt"}));
  EXPECT_EQ(ReadFileBytes(own + "/data/data.txt"), kSurvey);
  EXPECT_EQ(ReadFileBytes(own + "/data/info.txt"), kCodebook);
  // Only the home existed before, so .local is one of the parents MakeFolders had to create, with
  // mode 0700.
  EXPECT_EQ(fs::status(folder.File("home/.local")).permissions() & fs::perms::all,
            fs::perms::owner_all);

  // The user edits the survey and throws the codebook away: the next start
  // puts nothing back over or beside the user's own file.
  WriteFileBytes(own + "/data/data.txt", "9 9 9\r\n");
  fs::remove(own + "/data/info.txt");
  fs::current_path(start);
  started = Enter(Workbench::Zentrel, {USER_FOLDER_ARGUMENT});
  ASSERT_TRUE(started.ok) << started.message;
  // The one remaining .txt file is enough to stop the seeding. Had the user removed both files,
  // the folder would count as unfilled and the samples would be copied again.
  EXPECT_TRUE(started.samplesCopied.empty());
  EXPECT_EQ(ReadFileBytes(own + "/data/data.txt"), "9 9 9\r\n");
  EXPECT_FALSE(FileExists(own + "/data/info.txt"));
}

TEST_F(StartFolderTest, VorlixGetsEveryTrainingSetOnceIntoTheFolderItself) {
  const std::string own = folder.File("home/.local/share/vorlix");
  StartFolder started = Enter(Workbench::Vorlix, {USER_FOLDER_ARGUMENT, "here.txt"});
  ASSERT_TRUE(started.ok) << started.message;
  EXPECT_EQ(Here(), own);
  // vorlix's samples target is empty, so the files land in the folder itself and not in a data
  // folder below it.
  EXPECT_EQ(started.samplesCopied, (Args{own + "/moons.vxt", own + "/rings.vxt"}));
  EXPECT_FALSE(FileExists(own + "/README"));
  EXPECT_EQ(started.trainingSetFile, start + "/here.txt");

  fs::remove(own + "/moons.vxt");
  // This start runs from inside `own`, where the first one ended. No way back is needed, since the
  // user's folder is worked out from an absolute home.
  started = Enter(Workbench::Vorlix, {USER_FOLDER_ARGUMENT});
  ASSERT_TRUE(started.ok) << started.message;
  EXPECT_TRUE(started.samplesCopied.empty());
  EXPECT_FALSE(FileExists(own + "/moons.vxt"));
}

TEST_F(StartFolderTest, AVorlixFolderOfTrainingSetsNamedTxtGetsNoSamples) {
  const std::string own = folder.File("home/.local/share/vorlix");
  // ".txt" counts as the samples' kind beside ".vxt", so this single file stops the seeding
  // although no vorlix sample bears that extension.
  WriteFileBytes(own + "/mine.txt", "mine\r\n");
  const StartFolder started = Enter(Workbench::Vorlix, {USER_FOLDER_ARGUMENT});
  ASSERT_TRUE(started.ok) << started.message;
  EXPECT_TRUE(started.samplesCopied.empty());
  EXPECT_FALSE(FileExists(own + "/moons.vxt"));
}

TEST_F(StartFolderTest, AnAbsoluteXdgDataHomeIsTheBaseARelativeOneIsIgnored) {
  StartEnvironment environment = Environment(Workbench::Zentrel);
  // This folder does not exist yet. With an absolute data home the check on the home folder is
  // skipped, and the data home is created along with the program's folder.
  environment.xdgDataHome = folder.File("xdg");
  StartFolder started = EnterStartFolder(Workbench::Zentrel, {USER_FOLDER_ARGUMENT}, environment);
  ASSERT_TRUE(started.ok) << started.message;
  EXPECT_EQ(Here(), folder.File("xdg/zentrel"));

  environment.xdgDataHome = "relative/xdg";
  started = EnterStartFolder(Workbench::Zentrel, {USER_FOLDER_ARGUMENT}, environment);
  ASSERT_TRUE(started.ok) << started.message;
  EXPECT_EQ(Here(), folder.File("home/.local/share/zentrel"));
  // The second start ran from xdg/zentrel, so a relative data home taken at its word would have
  // been created right there.
  EXPECT_FALSE(fs::exists(folder.File("xdg/zentrel/relative")));
}

TEST_F(StartFolderTest, AUsersFolderOrSamplesThatCannotBeHadSayWhy) {
  StartEnvironment environment = Environment(Workbench::Zentrel);
  // The target folders are made before the samples are looked for, so this failure leaves an empty
  // data folder in the home; only the working directory is unchanged.
  environment.samplesFolder = folder.File("share/nothing");
  StartFolder started = EnterStartFolder(Workbench::Zentrel, {USER_FOLDER_ARGUMENT}, environment);
  EXPECT_FALSE(started.ok);
  EXPECT_EQ(started.message,
            "zentrel: cannot find the installed samples in " + folder.File("share/nothing"));
  EXPECT_EQ(Here(), start);

  environment = Environment(Workbench::Zentrel);
  environment.home.clear();
  started = EnterStartFolder(Workbench::Zentrel, {USER_FOLDER_ARGUMENT}, environment);
  EXPECT_EQ(started.message, "zentrel: cannot find your home folder: HOME is not set");

  // A home that does not exist is never made, for either program.
  for (const Workbench workbench : {Workbench::Zentrel, Workbench::Vorlix}) {
    environment = Environment(workbench);
    environment.home = folder.File("no-such-home");
    // The home is checked before MakeFolders runs. That function creates each missing parent from
    // the root down, so it would otherwise make the mistyped home too.
    started = EnterStartFolder(workbench, {USER_FOLDER_ARGUMENT}, environment);
    EXPECT_FALSE(started.ok);
    EXPECT_EQ(started.message, std::string(workbench == Workbench::Zentrel ? "zentrel" : "vorlix") +
                                   ": cannot find your home folder: " +
                                   folder.File("no-such-home") + " is no folder");
    EXPECT_FALSE(fs::exists(folder.File("no-such-home")));
    EXPECT_EQ(Here(), start);
  }

  // A file where the folder should be is left as it is.
  WriteFileBytes(folder.File("home/.local/share/vorlix"), "mine");
  started = Enter(Workbench::Vorlix, {USER_FOLDER_ARGUMENT});
  // mkdir reports EEXIST here, which is forgiven only when the path turns out to be a folder, as
  // when another process has just made it. A plain file in its place stays an error.
  EXPECT_EQ(started.message,
            "vorlix: cannot create " + folder.File("home/.local/share/vorlix") + ": File exists");
  EXPECT_EQ(ReadFileBytes(folder.File("home/.local/share/vorlix")), "mine");
  EXPECT_EQ(Here(), start);
}

TEST_F(StartFolderTest, ASampleThatFailsHalfWayLeavesNoSampleBehind) {
  // The third sample's copy fails at its write, after data.txt and info.txt.
  WriteFileBytes(folder.File("share/zentrel/z.txt"), "z\r\n");
  // Samples are copied in sorted order and each fits in one buffer, so data.txt, info.txt and
  // z.txt take one write each and the third belongs to z.txt.
  InjectFileFault(FileCall::Write, 3, EIO);
  const StartFolder started = Enter(Workbench::Zentrel, {USER_FOLDER_ARGUMENT});
  // Shows that the failure came from the injected fault and not from some other cause; it is read
  // before the next call sets the fault anew.
  const bool struck = FileFaultStruck();
  InjectFileFault(FileCall::Write, 0, 0);
  EXPECT_TRUE(struck);
  EXPECT_FALSE(started.ok);
  // rfind with position 0 matches only at the beginning, so this is a prefix test; the target path
  // and the system's error text follow and are not compared.
  EXPECT_EQ(started.message.rfind("zentrel: cannot copy the sample " +
                                      folder.File("share/zentrel/z.txt"), 0),
            0u)
      << started.message;
  EXPECT_EQ(Here(), start);
  // Two cleanups meet here: CopyNewFile removes the unfinished z.txt, and SeedUserFolder removes
  // the two finished copies it had recorded. The data folder itself stays, or is_empty would
  // throw.
  EXPECT_TRUE(fs::is_empty(folder.File("home/.local/share/zentrel/data")));
}

TEST(StartHelpTextTest, BeginsWithTheUsageAndNamesEveryArgument) {
  for (const Workbench workbench : {Workbench::Zentrel, Workbench::Vorlix}) {
    const std::string help = StartHelpText(workbench);
    // The help text spells out its usage line separately from StartUsage, so the two must be
    // changed together. The added newline makes the whole first line match, not just its
    // beginning.
    EXPECT_EQ(help.rfind(StartUsage(workbench) + "\n", 0), 0u) << help;
    for (const char* word : {"DIR", USER_FOLDER_ARGUMENT, "--help", "--version"}) {
      EXPECT_NE(help.find(word), std::string::npos) << word;
    }
  }
}

TEST(ProcessStartEnvironmentTest, SamplesAreLookedForBesideTheExecutablesPrefix) {
  const fs::path executable = fs::read_symlink("/proc/self/exe");
  const StartEnvironment environment = ProcessStartEnvironment(Workbench::Vorlix);
  // An executable in /opt/x/bin gives /opt/x/share/vorlix. The ".." is resolved on the text alone,
  // so the folder need not exist. The expected path spells out "../share" and thus holds only for
  // a build whose WORKBENCH_BIN_TO_DATA_DIR leads to the same place.
  EXPECT_EQ(environment.samplesFolder,
            (executable.parent_path() / "../share/vorlix").lexically_normal().string());
}

}  // namespace
