// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/batch/batch_help.h"

#include <string>

#include "zentrel/classifiers/survey_classifiers.h"

namespace {

// Builds the help text once and hands out a pointer to it. The options and commands are literals
// wrapped by hand, while the classifiers' part between them is generated from the table, so a new
// row or parameter appears without an edit here. ClassifierEntries makes one entry per row and per
// parameter, and HelpEntry lays each out in two columns, the lead on the left and the wrapped text
// on the right.
constexpr int kWidth = 78;
// The hand-wrapped literals in BatchHelpText start their descriptions at this same column, so a
// change here means indenting them anew or the generated entries no longer line up.
constexpr int kTextColumn = 19;

// `text` wrapped to kWidth after `lead`, which is padded to the text
// column (a lead that reaches it gets a line of its own); the lines after
// the first indented to the text column.
std::string HelpEntry(const std::string& lead, const std::string& text) {
  const std::string indent(kTextColumn, ' ');
  // A lead of 4 characters gets 15 spaces; one of 18 still gets a single space. From 19 on nothing
  // would separate it from the text, so the text starts on the next line.
  std::string entry = lead.size() < kTextColumn
                          ? lead + std::string(kTextColumn - lead.size(), ' ')
                          : lead + "\n" + indent;
  size_t column = kTextColumn;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    // A column beyond kTextColumn means the line already holds a word. Without that test a word
    // longer than the 59 characters of room would leave an empty line before it; as it is, such a
    // word runs past the width. At column 70 a word of 7 still fits (70 + 1 + 7 = 78), and one of
    // 8 wraps.
    if (column > kTextColumn && column + 1 + word.size() > kWidth) {
      entry += "\n" + indent;
      column = kTextColumn;
    }
    if (column > kTextColumn) {
      entry += ' ';
      ++column;
    }
    entry += word;
    column += word.size();
    // Skips the space just found. After the last word this lands one past the size, which ends the
    // loop. Two spaces in a row yield an empty word, so both are kept within a line.
    start = end + 1;
  }
  return entry + "\n";
}

// A line or more per row of the table, and one per parameter.
std::string ClassifierEntries() {
  std::string entries;
  for (const ClassifierRow& row : AllSurveyClassifiers()) {
    entries += HelpEntry(std::string("  ") + row.batchWord, row.helpText);
    for (const ClassifierParameter& parameter : row.parameters) {
      // The empty lead puts the parameter in the text column under its classifier. The value
      // printed as the default is the one in the full table; ClassifiersOfRun writes --param
      // values only into its own copy.
      entries += HelpEntry(
          "", std::string("--param ") + row.batchWord + "." + parameter.key + "=N: " +
                  parameter.meaning + ", " + std::to_string(parameter.least) + " to " +
                  std::to_string(parameter.most) + " (default " +
                  std::to_string(parameter.value) + ")");
    }
  }
  return entries;
}

}  // namespace

const char* BatchHelpText() {
  // Static, so that the pointer returned stays valid after the call and later calls reuse the same
  // text. The bounds of cv are typed out in the literals below, unlike those of the parameters, so
  // a change to MIN_FOLDS, MAX_FOLDS, MIN_REPEATS or MAX_REPEATS has to be repeated there.
  static const std::string text =
      std::string(
         "usage: zentrel-batch [--dir DIR] [--clock \"YYYY-MM-DD HH:MM:SS.mmm\"] [--seed N]\n"
         "                     [--param WORD.KEY=VALUE]... COMMAND...\n"
         "\n"
         "Runs the commands of zentrel's Data dialog, left to right, on the survey in\n"
         "data/data.txt and data/info.txt, and prints the dialog's output field,\n"
         "newest report first. Message boxes go to standard error, one line each.\n"
         "\n"
         "options:\n"
         "  --dir DIR        work in DIR instead of the current folder\n"
         "  --clock TIME     freeze the clock at TIME (\"YYYY-MM-DD HH:MM:SS.mmm\"),\n"
         "                   so that a run can be repeated exactly\n"
         "  --seed N         the seed of cv's folds, 0 to 4294967295 (without it, one\n"
         "                   read from the clock, so --clock fixes it too)\n"
         "  --param WORD.KEY=VALUE\n"
         "                   a parameter of the classifier WORD, as listed with it\n"
         "                   below; repeatable\n"
         "  --help           print this help and exit\n"
         "  --version        print the version and the package version, and exit\n"
         "\n"
         "commands:\n")
         + ClassifierEntries() +
         "  split P          hold out P percent of the records as test records\n"
         "  query A1 ... A13 choose the answers of questions 1 to 13: NA, or the\n"
         "                   number of an entry of the question's answer list\n"
         "  classify         predict the income class of the query\n"
         "  test-error       the percentage of test records misclassified\n"
         "  training-error   the percentage of training records misclassified\n"
         "  confusion        after the output: the confusion matrix of the last\n"
         "                   test-error or training-error\n"
         "  scores           after the output: each class's precision, recall, F1 and\n"
         "                   records in the last test-error or training-error, their\n"
         "                   macro and weighted averages, and the accuracy\n"
         "  compare          after the output: every classifier's training error,\n"
         "                   test error and time on the current split\n"
         "  cv FOLDS [REPEATS]\n"
         "                   after the output: stratified FOLDS-fold cross-validation\n"
         "                   of every classifier over all records (2 to 1000 folds),\n"
         "                   REPEATS times (1 to 1000, default 1): each one's mean,\n"
         "                   standard deviation, least and largest test error, and\n"
         "                   time; the seed used is printed\n"
         "  tree-picture FILE.svg|FILE.png\n"
         "                   draw the chosen classifier's trees as the tree view does\n"
         "  predictions FILE.csv\n"
         "                   write each record's number, train or test, its class\n"
         "                   and the one the chosen classifier predicts\n"
         "  import TABLE DIR [--class NAME] [--columns A,B,...] [--separator ,|;|tab]\n"
         "                   make the survey DIR/data/ of an ARFF or CSV table\n"
         "                   (the class: NAME or the last column; questions 1 to 13:\n"
         "                   the columns named, or those telling most about it; a\n"
         "                   CSV's separator, and a decimal comma, as its first\n"
         "                   lines show, or the one given);\n"
         "                   imports come before the other commands, which then\n"
         "                   work on the folder the tool is in\n"
         "\n"
         "exit status: 0; 1 after a file that could not be read or written; 2 for a\n"
         "command line that cannot be taken; 255 after a codebook format error.\n"
         "On a terminal a long command shows its progress.\n";
  return text.c_str();
}
