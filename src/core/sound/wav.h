// SPDX-License-Identifier: GPL-3.0-or-later
// The header of a WAV file (RIFF, PCM) for 16-bit mono samples, so that the
// samples can follow it as they are made.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace lettrix::sound {

inline constexpr std::size_t kWavHeaderSize = 44;
// The largest number of 16-bit samples a WAV file can hold (its sizes are
// 32-bit).
inline constexpr std::uint64_t kMaxWavSamples = (0xFFFFFFFFull - (kWavHeaderSize - 8)) / 2;

// The 44 header bytes for `samples` samples at `sampleRate`; nullopt when
// that many do not fit in a WAV file.
std::optional<std::array<char, kWavHeaderSize>> WavHeader(std::uint32_t sampleRate, std::uint64_t samples);

// The samples as the little-endian bytes a WAV file holds, written to `out`
// (2 bytes each).
void SamplesToWavBytes(const std::int16_t* samples, std::size_t count, char* out);

}  // namespace lettrix::sound
