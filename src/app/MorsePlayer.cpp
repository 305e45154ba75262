// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MorsePlayer.h"

#include <QAction>
#include <QMenu>
#include <utility>

#include "app/Form1.h"
#include "app/MorseSoundDialog.h"
#include "core/messages.h"
#include "platform/AudioOutput.h"
#include "platform/Dialogs.h"

using lettrix::Text;
namespace sound = lettrix::sound;

namespace {

const QString kPlay = QStringLiteral("MORSE &abspielen");
const QString kStop = QStringLiteral("MORSE &anhalten");
const QString kNoDevice =
    QStringLiteral("Es ist kein Tonausgabeger\u00E4t verf\u00FCgbar. MORSE kann nicht abgespielt werden.");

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
    if (text.empty()) {
        platform::MessageBoxWarning(lettrix::messages::kEmptyInput);
        return;
    }
    const sound::MorseSoundSize size = sound::MeasureMorseSound(text, sound_);
    if (size.samples == 0) {
        platform::MessageBoxWarning(sound::kNothingToSound);
        return;
    }
    std::unique_ptr<platform::AudioOutput> output = platform::CreateAudioOutput();
    const int rate = output->open();
    if (rate <= 0) {
        platform::MessageBoxWarning(kNoDevice);
        return;
    }
    sound::MorseSoundSettings settings = sound_;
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
        return;
    }
    // Told while it plays, as the decoders tell of tokens they do not know.
    if (size.skipped == 1)
        platform::MessageBoxWarning(QStringLiteral("1 Zeichen hat keinen MORSE-Code und wird \u00FCbersprungen."));
    else if (size.skipped > 1)
        platform::MessageBoxWarning(QStringLiteral("%1 Zeichen haben keinen MORSE-Code und werden \u00FCbersprungen.")
                                        .arg(static_cast<qulonglong>(size.skipped)));
}

void MorsePlayer::stop() {
    if (output_ != nullptr) output_->stop();
}

void MorsePlayer::finished() {
    if (output_ == nullptr || sender() != output_) return;
    // The output may be inside its own handler: it goes once that is over.
    output_->deleteLater();
    output_ = nullptr;
    play_->setText(kPlay);
}

void MorsePlayer::editSettings() {
    MorseSoundDialog dialog(sound_, window_);
    if (dialog.exec() == QDialog::Accepted) sound_ = dialog.settings();
}

MorsePlayer* AddMorseSound(TForm1& window) {
    auto* player = new MorsePlayer(&window, [&window] {
        const Text& work = window.state().WorkText;
        return work.empty() ? window.Memo1->text() : work;
    });
    if (window.MenuCodes != nullptr) {
        window.MenuCodes->addSeparator();
        window.MenuCodes->addAction(player->playAction());
        window.MenuCodes->addAction(player->settingsAction());
    }
    return player;
}
