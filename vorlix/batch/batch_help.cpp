// SPDX-License-Identifier: BSD-3-Clause
#include "vorlix/batch/batch_help.h"

#include <string>

#include "shared/c_format.h"
#include "vorlix/batch/batch_arguments.h"

namespace {

// One line per parameter of the table's rows.
std::string ParameterLines() {
  std::string lines;
  // The full table is walked, not the rows ClassifiersOfRun picks for one command line, so the
  // help also covers rows outside the standard ones. A row without parameters adds no line.
  for (const PlaneClassifierRow& row : AllPlaneClassifiers()) {
    for (const PlaneParameter& parameter : row.parameters) {
      // Word and key are joined as --param takes them: word w, key k, range 1 to 9 and default 3
      // give "w.k: 1 to 9 (default 3)". The 17 leading spaces match the column where the option
      // descriptions start.
      lines += CFormat("                 %s.%s: %d to %d (default %d)\n", row.batchWord,
                       parameter.key, parameter.least, parameter.most, parameter.value);
    }
  }
  return lines;
}

}  // namespace

// main asks for this text on every start, before it parses the commands, so the string is built
// even when no help is printed.
const char* BatchHelpText() {
  // The usage and the commands are the short usage text's own, so that the
  // two never tell of different commands.
  static const std::string text =
      BatchUsage(AllPlaneClassifiers()) +
      "\n"
      "Runs the commands on vorlix's plane, left to right, in the current folder,\n"
      "and prints the log pane, newest entry first. Each run appends its entry to\n"
      "data/log.txt; boosting also writes data/logVorlix_<time>.txt. Message\n"
      "boxes go to standard error, one line each.\n"
      "\n"
      "options:\n"
      "  --size WxH     start with a plane W x H pixels (default 584x243)\n"
      "  --clock TIME   freeze the clock at TIME (\"YYYY-MM-DD HH:MM:SS.mmm\"),\n"
      "                 so that a run can be repeated exactly\n"
      "  --shade        pictures shade each cell by how sure the classifier of the\n"
      "                 last run is of it\n"
      "  --fast-png     compress the PNG pictures on several threads: the same\n"
      "                 pixels in a file a little larger (at most twice the size)\n"
      "  --param WORD.KEY=VALUE\n"
      "                 a parameter of the classifier WORD, repeatable:\n" +
      ParameterLines() +
      "  --help         print this help and exit\n"
      "  --version      print the version and the package version, and exit\n"
      "\n"
      "exit status: 0; 1 when a file could not be read or written; 2 for a command\n"
      "line that cannot be taken. On a terminal boosting shows its progress.\n";
  // The string is static, so the pointer stays valid after the return.
  return text.c_str();
}
