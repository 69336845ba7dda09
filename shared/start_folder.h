// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

// Where a window program starts working. With no argument it stays in the
// current folder. "zentrel DIR" and "vorlix DIR" start in DIR. The argument
// USER_FOLDER_ARGUMENT, which the desktop entries pass, starts in the user's
// own folder under the XDG data home ($XDG_DATA_HOME/zentrel, or
// ~/.local/share/zentrel when that is not set), created when missing and
// filled with the installed samples when it holds none of its kind yet.
// vorlix may also name a training set to open; a folder argument is a start
// folder, anything else such a file (a name ending in "/" is always meant
// as a folder).

constexpr char USER_FOLDER_ARGUMENT[] = "--user-folder";

enum class Workbench { Zentrel, Vorlix };

// What a start depends on outside the program.
struct StartEnvironment {
  std::string xdgDataHome;    // $XDG_DATA_HOME; ignored unless an absolute path
  std::string home;           // the user's home folder
  std::string samplesFolder;  // the installed samples, <prefix>/share/<program>
};

struct StartFolder {
  bool ok = false;
  // Why the program cannot start, one line beginning with the program's name.
  std::string message;
  // The folder the program now works in, absolute.
  std::string folder;
  // vorlix: the training set named on the command line, as an absolute path,
  // or empty.
  std::string trainingSetFile;
  // The sample files this start put into the user's folder.
  std::vector<std::string> samplesCopied;
};

// The environment of this process: XDG_DATA_HOME, HOME (or the password
// database's home folder) and the samples installed with the executable,
// found from the executable's own place, so that any install prefix works.
StartEnvironment ProcessStartEnvironment(Workbench workbench);

// Reads the program's arguments (without the program's own name, and after
// the window toolkit has taken its own options) and changes the working
// directory to the start folder. Samples are copied only into a user's
// folder that holds none of their kind (for zentrel no *.txt file in its
// data/ folder, for vorlix no *.txt file in the folder itself), and never
// over an existing file. On failure the working directory is as it was, no
// sample is left behind (folders created on the way stay), and `message`
// says why.
StartFolder EnterStartFolder(Workbench workbench, const std::vector<std::string>& arguments,
                             const StartEnvironment& environment);

// The user's own folder of the program under the XDG data home, as
// USER_FOLDER_ARGUMENT starts in; empty when there is no home folder.
std::string UserFolderPath(Workbench workbench, const StartEnvironment& environment);

// The command line the window program takes, for its usage message.
std::string StartUsage(Workbench workbench);

// What "zentrel --help" and "vorlix --help" print: the usage and what each
// argument means.
const char* StartHelpText(Workbench workbench);
