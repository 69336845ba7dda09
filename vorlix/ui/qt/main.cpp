// SPDX-License-Identifier: BSD-3-Clause
// vorlix: the plane workbench's window program.

#include "vorlix/ui/qt/vorlix_app.h"

int main(int argc, char** argv) { return RunVorlix(argc, argv); }
