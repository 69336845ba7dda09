// SPDX-License-Identifier: BSD-3-Clause
#pragma once

// The text "zentrel-batch --help" prints: the usage, the options and every
// command, for a reader at a terminal.
const char* BatchHelpText();
