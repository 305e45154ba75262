// SPDX-License-Identifier: GPL-3.0-or-later
// The Morse sound of a text as a WAV file: the header, then the samples made
// and handed on piece by piece, in memory that does not grow with the sound.
// lettrix-cli and the window write it the same way.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/sound/morse_sound.h"
#include "core/text.h"

namespace lettrix::sound {

// Hands the bytes of the WAV file of `text` keyed as Morse to `write` in
// pieces (the header first); `write` returns false to stop. True when every
// piece was taken. `settings` must be valid (CheckSettings) and the sound
// must fit in a WAV file (WavHeader); false without a write otherwise.
bool StreamMorseWav(TextView text, const MorseSoundSettings& settings,
                    const std::function<bool(std::string_view)>& write);

// Saves the WAV file of `text` at `path` (the file system's encoding) whole
// or not at all (core/file_writer.h): on any failure an old file of that
// name stays. Returns 0, or the errno of the failure (EFBIG when the sound
// does not fit in a WAV file); FileErrorReason words it.
int SaveMorseWav(const std::string& path, TextView text, const MorseSoundSettings& settings);

}  // namespace lettrix::sound
