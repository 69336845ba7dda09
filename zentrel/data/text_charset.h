// SPDX-License-Identifier: BSD-3-Clause
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The survey's texts are single bytes, as the program was first written
// for, unless the codebook's first line begins with this mark: its texts
// are UTF-8 then. The codebook reader drops the mark with the rest of the
// first question line before its first space.
inline constexpr std::string_view UTF8_CODEBOOK_MARK = "\xEF\xBB\xBF";

// The length of the well-formed UTF-8 sequence that starts at text[at]
// (shortest form, no surrogate, at most U+10FFFF), its code point in
// *codePoint; 0 when none starts there.
size_t Utf8SequenceAt(std::string_view text, size_t at, uint32_t* codePoint);

// Texts of either kind as UTF-8: Latin-1 bytes each as their character;
// in UTF-8 text, a byte that starts no well-formed sequence likewise, so
// the result is always well-formed.
std::string TextAsUtf8(std::string_view text, bool utf8);
