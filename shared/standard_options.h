#pragma once

#include <optional>

// The two options every command-line tool answers: "--help" prints
// `helpText` and "--version" the version, then the package version on a line
// of its own, both to standard output. Either
// may stand anywhere on the command line and is answered before anything
// else is read. Returns the exit status when one was answered (0, or 1 when
// standard output could not be written), nothing otherwise.
std::optional<int> AnswerStandardOptions(int argc, const char* const* argv, const char* helpText);
