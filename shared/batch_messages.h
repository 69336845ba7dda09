// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <string_view>

// The batch tools' standard error when it is no terminal: one buffer for all
// its lines, so that a load refusing 90,000 points makes a few writes, not
// 90,000. On a terminal every line goes out at once, as the progress line
// needs. Called first in main, before anything is written; the lines go out
// when the buffer fills, on FlushBatchMessages, and at exit.
void BufferBatchMessages();
void FlushBatchMessages();

// Writes each file problem noted and not yet told (TakeFileProblems) to
// standard error as one line, "TOOL: cannot write FILE: REASON". True when
// there was none.
bool TellFileProblems(const char* tool);
