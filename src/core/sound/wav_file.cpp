// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sound/wav_file.h"

#include <cerrno>
#include <vector>

#include "core/file_writer.h"
#include "core/sound/wav.h"

namespace lettrix::sound {

bool StreamMorseWav(TextView text, const MorseSoundSettings& settings,
                    const std::function<bool(std::string_view)>& write) {
    const MorseSoundSize size = MeasureMorseSound(text, settings);
    const auto header = WavHeader(static_cast<std::uint32_t>(settings.sampleRate), size.samples);
    if (!header || !write(std::string_view(header->data(), header->size()))) return false;
    MorseSoundGenerator generator(text, settings);
    constexpr std::size_t kPiece = 16384;
    std::vector<std::int16_t> samples(kPiece);
    std::vector<char> bytes(2 * kPiece);
    while (const std::size_t n = generator.Fill(samples.data(), kPiece)) {
        SamplesToWavBytes(samples.data(), n, bytes.data());
        if (!write(std::string_view(bytes.data(), 2 * n))) return false;
    }
    return true;
}

int SaveMorseWav(const std::string& path, TextView text, const MorseSoundSettings& settings) {
    if (!WavHeader(static_cast<std::uint32_t>(settings.sampleRate), MeasureMorseSound(text, settings).samples))
        return EFBIG;
    FileWriter file(path);
    if (!file.Open()) return file.error();
    if (StreamMorseWav(text, settings, [&](std::string_view bytes) { return file.Write(bytes); }) && file.Commit())
        return 0;
    return file.failed() ? file.error() : EIO;
}

}  // namespace lettrix::sound
