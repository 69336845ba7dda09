// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/tables/import_arguments.h"

#include "shared/c_format.h"

// Reads the words of the import command into a table, a folder and options. ParseImportArguments
// walks the words after args[*i], lets each option take the word after it, and keeps the first two
// other words as the names; --columns goes through SplitNames, which refuses "a,,b" and "a,"
// because each leaves an empty name. Options are stored as they are met, so a failed parse may
// leave some set, whereas the table, the folder and *i change only on success.
bool SplitNames(const std::string& text, std::vector<std::string>* names) {
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    const std::string name = text.substr(start, comma == std::string::npos ? comma : comma - start);
    if (name.empty()) return false;
    names->push_back(name);
    if (comma == std::string::npos) return true;
    start = comma + 1;
  }
}

bool ParseImportArguments(const std::vector<std::string>& args, size_t* i, std::string* table,
                          std::string* folder, SurveyImportOptions* options, std::string* error) {
  std::vector<std::string> names;
  size_t at = *i + 1;
  for (; at < args.size(); ++at) {
    const std::string& word = args[at];
    if (word == "--separator") {
      // A comma, a semicolon, or a tab written as "tab" or as itself.
      const std::string given = at + 1 < args.size() ? args[at + 1] : "";
      // 0 stands for a word that is no separator, such as "::" or a missing one, and so fails the
      // check below.
      const char separator = given == "tab" ? '\t' : given.size() == 1 ? given[0] : 0;
      if (separator != ',' && separator != ';' && separator != '\t') {
        *error = given.empty() ? "missing argument of import --separator"
                               : "malformed import --separator: " + PrintableText(given) +
                                     " (\",\", \";\" or tab)";
        return false;
      }
      options->separator = separator;
      // Steps onto the option's value; the loop's own increment then passes it.
      ++at;
    } else if (word == "--class" || word == "--columns") {
      if (at + 1 >= args.size() || args[at + 1].empty()) {
        *error = "missing argument of import " + word;
        return false;
      }
      if (word == "--class") {
        options->className = args[++at];
      } else if (!SplitNames(args[++at], &options->columns)) {
        *error = "malformed import --columns: " + args[at];
        return false;
      }
    } else if (names.size() < 2) {
      names.push_back(word);
    } else {
      // A third plain word ends the command without an error; *i then rests on the word before it,
      // leaving this one to the caller.
      break;
    }
  }
  if (names.size() < 2 || names[0].empty() || names[1].empty()) {
    *error = "import needs a table and a folder";
    return false;
  }
  *table = names[0];
  *folder = names[1];
  *i = at - 1;
  return true;
}
