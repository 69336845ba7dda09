// SPDX-License-Identifier: BSD-3-Clause
#include "zentrel/classifiers/node_dump.h"

#include <cerrno>

#include "shared/c_format.h"
#include "shared/file_problems.h"
#include "shared/file_replacement.h"
#include "shared/text_file.h"

// Turns each of the MAX_DATA_TREE slots of a tree table into one line of text, whatever the slot
// holds, and puts the text into a file, telling failure by its return value.
std::string NodeDumpText(const TreeTable& tree) {
  std::string text;
  for (int t = 0; t < MAX_DATA_TREE; ++t) {
    const TreeNode& node = tree[t];
    text += CFormat("[%3d]=%2d, split var = %2d, split point = %2d error = %g\n", t, node.res,
                    node.splitVar, node.splitPoint, node.error);
  }
  return text;
}

bool WriteNodeDump(const TreeTable& tree, const std::string& path) {
  if (ReplaceFileContents(path, {ToTextModeBytes(NodeDumpText(tree))})) return true;
  // errno must still be that of the failed replacement, so no other call may come between.
  NoteFileProblem(path, FileAccess::Write, errno);
  return false;
}
