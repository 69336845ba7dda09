// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>

// The two options every command-line tool answers: "--help" prints
// `helpText` and "--version" the program's name and the version on one line
// ("zentrel 2.0"), then the package version on a line of its own, both to
// standard output. Either
// may stand anywhere on the command line and is answered before anything
// else is read. Returns the exit status when one was answered (0, or 1 when
// standard output could not be written), nothing otherwise.
std::optional<int> AnswerStandardOptions(int argc, const char* const* argv, const char* program,
                                         const char* helpText);

// The same for a tool whose options all come before its first command:
// "--help" and "--version" are answered only there, so that a command's
// argument may be any word ("load --help" loads the file "--help").
// `optionsWithValue` are the tool's options that take the next word as
// their value; any other word beginning with "--" is an option of no value,
// and the first other word is the first command.
std::optional<int> AnswerLeadingStandardOptions(int argc, const char* const* argv,
                                                const char* program, const char* helpText,
                                                std::initializer_list<std::string_view> optionsWithValue);
