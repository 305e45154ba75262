// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a file opened into the input pane: UTF-8 when the bytes are
// valid UTF-8, else Windows-1252 as they are.
#pragma once

#include <string_view>

#include "core/text.h"

namespace lettrix {

// Whether `bytes` is well-formed UTF-8: no stray continuation byte, no
// truncated or overlong sequence, no surrogate, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// The file's text as the input pane holds it (Windows-1252, line breaks CR
// LF): decoded from UTF-8 (a byte order mark dropped, a character without a
// Windows-1252 byte as '?') when the bytes are valid UTF-8, otherwise the
// bytes themselves as Windows-1252.
Text DecodeTextFile(std::string_view bytes);

}  // namespace lettrix
