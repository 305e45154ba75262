// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound/wav.h"

#include <cstring>

namespace lettrix::sound {
namespace {

void Put32(char* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(char* at, std::uint16_t v) {
    at[0] = static_cast<char>(v & 0xFF);
    at[1] = static_cast<char>(v >> 8);
}

}  // namespace

std::optional<std::array<char, kWavHeaderSize>> WavHeader(std::uint32_t sampleRate, std::uint64_t samples) {
    if (samples > kMaxWavSamples) return std::nullopt;
    const auto dataBytes = static_cast<std::uint32_t>(samples * 2);
    std::array<char, kWavHeaderSize> h{};
    std::memcpy(h.data(), "RIFF", 4);
    Put32(h.data() + 4, 36 + dataBytes);
    std::memcpy(h.data() + 8, "WAVEfmt ", 8);
    Put32(h.data() + 16, 16);  // size of the format chunk
    Put16(h.data() + 20, 1);   // PCM
    Put16(h.data() + 22, 1);   // mono
    Put32(h.data() + 24, sampleRate);
    Put32(h.data() + 28, sampleRate * 2);  // bytes per second
    Put16(h.data() + 32, 2);               // bytes per sample frame
    Put16(h.data() + 34, 16);              // bits per sample
    std::memcpy(h.data() + 36, "data", 4);
    Put32(h.data() + 40, dataBytes);
    return h;
}

void SamplesToWavBytes(const std::int16_t* samples, std::size_t count, char* out) {
    for (std::size_t i = 0; i < count; ++i) {
        const auto v = static_cast<std::uint16_t>(samples[i]);
        out[2 * i] = static_cast<char>(v & 0xFF);
        out[2 * i + 1] = static_cast<char>(v >> 8);
    }
}

}  // namespace lettrix::sound
