// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>
#include <vector>

// Files the programs were to read or write and could not. The code that
// meets the failure notes it; the front end tells the user, once per file
// and reason however many runs met it: the batch tools on standard error
// with exit status 1, the window programs in a box or the status bar.
// Safe to call from any thread.
// CloseAfterWrite: all was written, but the close then failed.
enum class FileAccess { Read, Write, CloseAfterWrite };
void NoteFileProblem(const std::string& path, FileAccess access, int error);

// The lines noted and not yet taken, each one once in the life of the
// process, oldest first:
// "cannot write data/log.txt: No space left on device",
// "cannot close data/log.txt after writing all of it: Input/output error".
std::vector<std::string> TakeFileProblems();
