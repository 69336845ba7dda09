// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <string>

// The codebook an import writes, from its bytes as the table gave them:
// unchanged where they are plain ASCII or not UTF-8 (a single-byte table);
// as Latin-1 where the table is UTF-8 and every character fits Latin-1, so
// the survey stays single-byte as the program was written for; otherwise
// UTF-8 behind UTF8_CODEBOOK_MARK.
std::string CodebookInItsCharset(const std::string& bytes);
