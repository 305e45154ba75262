// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/MorsePlayer.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <optional>
#include <utility>

#include "core/file_writer.h"
#include "core/messages.h"
#include "core/sound/wav.h"
#include "core/sound/wav_file.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/FileDialogs.h"
#include "platform/SafeFile.h"
#include "sound/AudioOutput.h"
#include "sound/MorseSoundDialog.h"

using lettrix::Text;
namespace sound = lettrix::sound;

namespace {

const QString kPlay = QStringLiteral("MORSE &abspielen");
const QString kStop = QStringLiteral("MORSE &anhalten");
const QString kNoDevice =
    QStringLiteral("Es ist kein Tonausgabeger\u00E4t verf\u00FCgbar. MORSE kann nicht abgespielt werden.");

// Told after the sound has started or the file is written, as the decoders
// tell of tokens they do not know.
void SkippedWarning(std::size_t skipped) {
    if (skipped == 1)
        platform::MessageBoxWarning(QStringLiteral("1 Zeichen hat keinen MORSE-Code und wird \u00FCbersprungen."));
    else if (skipped > 1)
        platform::MessageBoxWarning(QStringLiteral("%1 Zeichen haben keinen MORSE-Code und werden \u00FCbersprungen.")
                                        .arg(static_cast<qulonglong>(skipped)));
}

}  // namespace

MorsePlayer::MorsePlayer(QWidget* window, std::function<Text()> text)
    : QObject(window), window_(window), text_(std::move(text)) {
    setObjectName(QStringLiteral("MorsePlayer"));
    play_ = new QAction(kPlay, this);
    play_->setObjectName(QStringLiteral("ActionMorsePlay"));
    play_->setToolTip(QStringLiteral("Spielt den Text als MORSE-Ton ab"));
    connect(play_, &QAction::triggered, this, [this] { platform::RunGuarded([this] { toggle(); }); });
    settings_ = new QAction(QStringLiteral("MORSE-Ton ein&stellen\u2026"), this);
    settings_->setObjectName(QStringLiteral("ActionMorseSettings"));
    settings_->setToolTip(QStringLiteral("Tempo und Tonh\u00F6he des MORSE-Tons"));
    connect(settings_, &QAction::triggered, this, [this] { editSettings(); });
    save_ = new QAction(QStringLiteral("MORSE als &WAV speichern\u2026"), this);
    save_->setObjectName(QStringLiteral("ActionMorseSave"));
    save_->setToolTip(QStringLiteral("Schreibt den Text als MORSE-Ton in eine WAV-Datei"));
    connect(save_, &QAction::triggered, this, [this] { platform::RunGuarded([this] { saveWav(); }); });
}

MorsePlayer::~MorsePlayer() {
    if (output_ != nullptr) {
        disconnect(output_, nullptr, this, nullptr);
        output_->stop();
    }
}

bool MorsePlayer::playing() const { return output_ != nullptr; }

void MorsePlayer::toggle() {
    if (playing()) {
        stop();
        return;
    }
    Text text = text_();
    const std::optional<sound::MorseSoundSize> size = measure(text);
    if (!size) return;
    if (!startPlaying(std::move(text), sound_)) return;
    SkippedWarning(size->skipped);
}

bool MorsePlayer::startPlaying(Text text, const sound::MorseSoundSettings& chosen) {
    stop();
    std::unique_ptr<platform::AudioOutput> output = platform::CreateAudioOutput();
    const int rate = output->open();
    if (rate <= 0) {
        platform::MessageBoxWarning(kNoDevice);
        return false;
    }
    sound::MorseSoundSettings settings = chosen;
    settings.sampleRate = rate;
    // The text and its generator belong to the source, so they live as long
    // as the output pulls from them.
    struct Playback {
        Playback(Text t, const sound::MorseSoundSettings& s) : text(std::move(t)), generator(text, s) {}
        Text text;
        sound::MorseSoundGenerator generator;
    };
    auto playback = std::make_shared<Playback>(std::move(text), settings);
    output_ = output.release();
    output_->setParent(this);
    connect(output_, &platform::AudioOutput::finished, this, &MorsePlayer::finished);
    play_->setText(kStop);
    output_->play([playback](std::int16_t* out, std::size_t count) { return playback->generator.Fill(out, count); });
    if (output_ == nullptr) {  // the device refused to start
        platform::MessageBoxWarning(kNoDevice);
        return false;
    }
    return true;
}

std::optional<sound::MorseSoundSize> MorsePlayer::measure(const Text& text) const {
    if (text.empty()) {
        platform::MessageBoxWarning(lettrix::messages::kEmptyInput);
        return std::nullopt;
    }
    const sound::MorseSoundSize size = sound::MeasureMorseSound(text, sound_);
    if (size.samples == 0) {
        platform::MessageBoxWarning(sound::kNothingToSound);
        return std::nullopt;
    }
    return size;
}

void MorsePlayer::stop() {
    if (output_ != nullptr) output_->stop();
}

void MorsePlayer::saveWav() {
    const Text text = text_();
    const std::optional<sound::MorseSoundSize> size = measure(text);
    if (!size) return;
    if (!sound::WavHeader(static_cast<std::uint32_t>(sound_.sampleRate), size->samples)) {
        platform::MessageBoxWarning(
            QStringLiteral("Der Text klingt zu lange f\u00FCr eine WAV-Datei (h\u00F6chstens 4 GiB)."));
        return;
    }
    const QString path =
        platform::WithSuffix(platform::ChooseFileToSave(window_, QStringLiteral("MORSE als WAV speichern"),
                                                        QStringLiteral("WAV-Dateien (*.wav);;Alle Dateien (*)")),
                             QStringLiteral(".wav"));
    if (path.isEmpty()) return;
    platform::BusyCursor busy;
    // Whole or not at all, as every file the program writes.
    if (const int error = sound::SaveMorseWav(platform::FileSystemName(path), text, sound_)) {
        platform::MessageBoxWarning(
            QStringLiteral("Die Datei \u201E%1\u201C kann nicht geschrieben werden (%2).")
                .arg(QFileInfo(path).fileName(), platform::ToQString(lettrix::FileErrorReason(error))));
        return;
    }
    SkippedWarning(size->skipped);
}

void MorsePlayer::finished() {
    if (output_ == nullptr || sender() != output_) return;
    // The output may be inside its own handler: it goes once that is over.
    output_->deleteLater();
    output_ = nullptr;
    play_->setText(kPlay);
    emit stopped();
}

void MorsePlayer::editSettings() {
    MorseSoundDialog dialog(sound_, window_);
    dialog.onTry([this](const sound::MorseSoundSettings& settings) { startPlaying(kSample, settings); });
    const bool accepted = dialog.exec() == QDialog::Accepted;
    stop();  // a sample still sounding ends with the dialog
    if (accepted) sound_ = dialog.settings();
}
