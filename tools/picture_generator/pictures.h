// Drawing of the pictures of the four families, 59 x 59 pixels each, from the
// code tables of the core.
#pragma once

#include <QImage>
#include <QString>

namespace pictures {

inline constexpr int kSize = 59;

// The picture of a character (one of lettrix::signal_codes::kSignalCharacters)
// in family 1 (flags), 2 (semaphore), 3 (Braille) or 4 (Morse).
QImage DrawPicture(int family, char c);

// The placeholder: a neutral, empty frame.
QImage DrawPlaceholder();

// The character as the corner label and captions show it (the space as an
// open box).
QString CharacterLabel(char c);

}  // namespace pictures
