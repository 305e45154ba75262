// The warning texts the program shows (Windows-1252), shared by the windows
// and the command-line tool.
#pragma once

#include "core/text.h"

namespace lettrix::messages {

inline constexpr TextView kEmptyInput = "Die Eingabeseite darf nicht leer sein!";
inline constexpr TextView kNoPolybius = "Die Eingabeseite enth\xE4lt wahrscheinlich keinen Polybius-Code!";
inline constexpr TextView kNoBinary = "Die Eingabeseite enth\xE4lt wahrscheinlich keinen Bin\xE4r-Code!";
inline constexpr TextView kNoDecimal = "Die Eingabeseite enth\xE4lt wahrscheinlich keinen ASCII-Dezimal-Code!";

}  // namespace lettrix::messages
