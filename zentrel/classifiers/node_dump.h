// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

#include "zentrel/classifiers/tree_node.h"

// The dump of all 400 nodes, one "[%3d]=%2d, split var = %2d, split point = %2d
// error = %g\n" line each, as the text to write in text mode.
std::string NodeDumpText(const TreeTable& tree);

// Puts the dump in text mode in place of "log.txt" (or `path`), whole or not
// at all (ReplaceFileContents): a dump that cannot be written leaves the old
// one as it was, is noted as a file problem, and gives false.
bool WriteNodeDump(const TreeTable& tree, const std::string& path = "log.txt");
