#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Puts the concatenated `pieces` in place of the file at `path`, whole or not
// at all, for every file the programs overwrite:
// - the bytes go to a new file beside the file being replaced, which is
//   flushed to the disk and then renamed over it, and the folder is flushed
//   after the rename, so a crash leaves either the old file or the new one;
// - a file that a plain write would be refused (not writable for the user)
//   is left alone, as is a folder in the way;
// - a symbolic link is followed: the file it names is replaced, the link
//   stays;
// - a replaced file keeps its permissions (and its owner and group where
//   the user may give them);
// - what is no regular file (a device, a pipe) is written to directly, as a
//   plain write would.
// Returns false, with the old file as it was, when any step failed. The
// bytes are written unchanged: text mode is the caller's business.
bool ReplaceFileContents(const std::string& path, std::initializer_list<std::string_view> pieces);
