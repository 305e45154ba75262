// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1252 <-> Unicode. All 256 bytes round-trip: the five bytes the code
// page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls
// of the same number. A character without a byte becomes '?'.
#pragma once

#include <string>
#include <string_view>

#include "core/text.h"

namespace lettrix {

char32_t Cp1252ToUnicode(unsigned char byte);
// The byte for a code point, or '?' when Windows-1252 has none.
char UnicodeToCp1252(char32_t codePoint);

// UTF-8 text to Windows-1252; malformed UTF-8 sequences become '?'.
Text Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(TextView text);

// Line breaks LF, CR LF and a lone CR all become CR LF, as in the input pane.
Text NormalizeLineBreaks(TextView text);

}  // namespace lettrix
