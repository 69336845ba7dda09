// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include "vorlix/ui/core/plane_view.h"

// The core's class that owns the plane and handles the tool bar's commands,
// the one name of it that the page's binding uses.
using PlaneCore = PlaneWorkbench;
