// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

#include "zentrel/tables/survey_import.h"

// The words of "import TABLE DIR [--class NAME] [--columns A,B,...]
// [--separator ,|;|tab]" from
// args[*i], the word after "import"; the options may come before, between
// or after the two names. Leaves *i on the last word taken. False with a
// one-line reason for words that cannot be taken.
bool ParseImportArguments(const std::vector<std::string>& args, size_t* i, std::string* table,
                          std::string* folder, SurveyImportOptions* options, std::string* error);

// "a,b,c" as its names; an empty name is not one.
bool SplitNames(const std::string& text, std::vector<std::string>* names);
