// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Puts the concatenated `pieces` in place of the file at `path`, whole or not
// at all, for every file the programs overwrite:
// - the bytes go to a new file beside the file being replaced, which is
//   flushed to the disk and then renamed over it, and the folder is flushed
//   after the rename, so a crash leaves either the old file or the new one;
// - the new file has no name until all of it is on the disk where the file
//   system allows (O_TMPFILE), so a kill leaves nothing behind; elsewhere,
//   and in the moment between naming it and the rename, it is
//   "NAME.tmp-PID-N", which the next replacement of NAME removes once that
//   process is gone;
// - a file that a plain write would be refused (not writable for the user)
//   is left alone, as is a folder in the way;
// - a symbolic link is followed: the file it names is replaced, the link
//   stays;
// - a replaced file keeps its permissions (and its owner and group where
//   the user may give them);
// - what is no regular file (a device, a pipe) is written to directly, as a
//   plain write would; a pipe with no reader is refused.
// Returns false, with the old file as it was and errno saying why, when any
// step failed. The bytes are written unchanged: text mode is the caller's
// business.
bool ReplaceFileContents(const std::string& path, std::initializer_list<std::string_view> pieces);

// What a temporary name holds between the target's name and its process.
inline constexpr const char* TEMPORARY_INFIX = ".tmp-";

// What became of an append.
enum class AppendOutcome {
  Appended,
  // All the bytes are in the file, but closing it then failed (errno says
  // why): they are not lost, yet a file system that reports a failed write
  // only at the close (a network one) may not keep them.
  AppendedButNotClosed,
  // None of the bytes are in the file (errno says why).
  NotAppended,
};

// Appends `bytes` to the file at `path`, creating it when missing, whole or
// not at all: in one write on a descriptor opened for appending, so that the
// entries of processes appending at once never mix, and a write that took
// only part (a full disk) is cut back off the file.
[[nodiscard]] AppendOutcome AppendFileContents(const std::string& path, std::string_view bytes);
