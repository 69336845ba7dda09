#pragma once

#include <string>

#include "zentrel/classifiers/tree_node.h"

// The dump of all 400 nodes, one "[%3d]=%2d, split var = %2d, split point = %2d
// error = %g\n" line each, as the text to write in text mode.
std::string NodeDumpText(const TreeTable& tree);

// Creates or empties "log.txt" (or `path`) and writes the dump in text mode.
// Returns false, having written nothing, when the file cannot be opened.
bool WriteNodeDump(const TreeTable& tree, const std::string& path = "log.txt");
