// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string_view>

// Writes all of `bytes` to the open file `fd`, writing again after a write
// that was interrupted or wrote only part. False when a write failed, with
// errno saying why (EIO for a write that took nothing).
bool WriteAll(int fd, std::string_view bytes);
