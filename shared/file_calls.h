// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <sys/types.h>

#include <string>

// The one seam through which both programs open, write, flush, rename,
// close, cut and link files. Each call does what the system call of the same
// name does; the seam exists so that a test can make the Nth call of a kind
// fail, the way a full disk, a failing device or a signal would, and check
// that no file the programs keep is lost or torn.
enum class FileCall { Open, Write, Fsync, Rename, Close, Ftruncate, Link };
inline constexpr int FILE_CALL_KINDS = 7;

int OpenFile(const char* path, int flags, mode_t mode = 0);
ssize_t WriteFile(int fd, const void* bytes, size_t size);
int FsyncFile(int fd);
int RenameFile(const char* from, const char* to);
// renameat2's flags (RENAME_NOREPLACE, RENAME_EXCHANGE), a call of kind
// Rename; -1 with EINVAL where the file system has no such rename.
int RenameFileWithFlags(const char* from, const char* to, unsigned flags);
#if defined(__EMSCRIPTEN__) && !defined(RENAME_NOREPLACE)
// The web page's C library names no such flags; Linux's values.
#define RENAME_NOREPLACE (1u << 0)
#define RENAME_EXCHANGE (1u << 1)
#endif
// Closes the descriptor even when the close reports a failure.
int CloseFile(int fd);
int TruncateFile(int fd, off_t length);
int LinkFile(int fromFolder, const char* from, int toFolder, const char* to, int flags);

// Makes the `nth` call (1 for the next one) of `kind` fail with `error`, once;
// 0 disarms. A process may also be armed from its start through the
// environment: WORKBENCH_FILE_FAULT="KIND N ERROR [MARKER]", KIND one of
// open, write, fsync, rename, close, ftruncate, link, ERROR one of ENOSPC,
// EIO, EINTR; when the fault has struck, the file MARKER is created, so
// that a test knows its N was within the session.
void InjectFileFault(FileCall kind, long nth, int error);
// Whether the armed fault has struck.
bool FileFaultStruck();

// Calls `observer` (nullptr: none) before every call of the seam, with its
// kind: a test may end the process there, as a kill would.
void SetFileCallObserver(void (*observer)(FileCall kind));

// The name of a call kind as the environment gives it.
const char* FileCallName(FileCall kind);

// What errno says, as strerror words it, with one value of the programs' own
// for a path that names no regular file (a folder, a pipe, a device).
inline constexpr int NOT_A_REGULAR_FILE = 0x10000;
// And one for an image of no pixels, which no file can hold.
inline constexpr int EMPTY_IMAGE = 0x10001;
std::string FileErrorText(int error);
