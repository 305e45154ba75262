// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/MorseEar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <utility>
#include <vector>

#include "core/file_writer.h"
#include "core/sound/morse_listener.h"
#include "core/sound/wav_reader.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/FileDialogs.h"
#include "platform/Handbuch.h"
#include "platform/SafeFile.h"
#include "sound/AudioInput.h"

using lettrix::Text;
namespace sound = lettrix::sound;

namespace {

const QString kNoInputDevice =
    QStringLiteral("Es ist kein Toneingabeger\u00E4t verf\u00FCgbar. MORSE kann nicht mitgeh\u00F6rt werden.");
const QString kInputFailed =
    QStringLiteral("Das Toneingabeger\u00E4t hat aufgeh\u00F6rt. Das Mith\u00F6ren ist beendet.");

// The reason a WAV file cannot be read, in German; `name` is its file name.
QString ProblemText(sound::WavProblem problem, const QString& name) {
    const QString file = QStringLiteral("Die Datei \u201E%1\u201C ").arg(name);
    switch (problem) {
        case sound::WavProblem::None: return {};
        case sound::WavProblem::NotRiff: return file + QStringLiteral("ist keine WAV-Datei.");
        case sound::WavProblem::NotPcm:
            return file + QStringLiteral("ist keine PCM-WAV-Datei (komprimiert oder mit Gleitkomma-Werten).");
        case sound::WavProblem::Not16Bit:
            return file + QStringLiteral("hat keine 16-Bit-Abtastwerte; nur solche k\u00F6nnen gelesen werden.");
        case sound::WavProblem::BadFormat: return file + QStringLiteral("hat eine besch\u00E4digte Formatangabe.");
        case sound::WavProblem::RateOutOfRange:
            return file + QStringLiteral("hat eine Abtastrate au\u00DFerhalb von 8000 bis 192000 Hz.");
        case sound::WavProblem::NoData: return file + QStringLiteral("endet, bevor ihre Abtastwerte beginnen.");
        case sound::WavProblem::Cut:
            return file +
                   QStringLiteral("ist abgeschnitten (k\u00FCrzer, als ihr Kopf angibt). Gelesen wurde, was da ist.");
    }
    return {};
}

}  // namespace

// What the reading thread hands back; it alone writes it until it ends.
struct MorseEar::FileResult {
    std::string path;
    QString name;
    std::atomic<bool> cancel{false};
    int error = 0;
    sound::WavProblem problem = sound::WavProblem::None;
    Text text;
    bool heard = false;
    std::size_t unreadable = 0;
    // The waterfall of the whole recording, the stations and their texts.
    WaterfallLines lines{WaterfallLines::Mode::WholeFile};
    std::vector<sound::HeardStation> stations;
    std::vector<sound::StationText> texts;
    int reading = 0;
};

namespace {

std::vector<Waterfall::Station> Stations(const std::vector<sound::HeardStation>& heard) {
    std::vector<Waterfall::Station> stations;
    stations.reserve(heard.size());
    for (const sound::HeardStation& h : heard) stations.push_back({h.id, h.toneHz, h.wpm, h.active});
    return stations;
}

// Rows of the spectrum merged into one line of the live waterfall: about 25
// lines a second, so that its usual height shows some eight seconds.
int LiveRowsPerLine(double rowSeconds) {
    return rowSeconds > 0 ? std::max(1, static_cast<int>(std::lround(0.04 / rowSeconds))) : 1;
}

// A window larger than the screen's room is made to fit it (its waterfall
// gives way).
void FitScreen(QWidget* window) {
    window->adjustSize();
    const QScreen* screen = window->screen();
    if (screen == nullptr) return;
    const QSize room = screen->availableGeometry().size() - QSize(0, 40);  // the title bar
    const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSizeHint());
    if (size != window->size()) window->resize(size);
}

}  // namespace

MorseListenDialog::MorseListenDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MorseListenDialog"));
    setWindowTitle(QStringLiteral("MORSE mith\u00F6ren"));
    platform::AddHandbuchKey(this, QStringLiteral("morse.html"));
    auto* whole = new QVBoxLayout(this);
    // The controls keep their size on the left; the waterfall below them
    // takes the width.
    auto* controls = new QWidget(this);
    auto* form = new QFormLayout(controls);
    form->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(controls, 0, Qt::AlignLeft);
    Level = new QProgressBar(this);
    Level->setObjectName(QStringLiteral("Level"));
    Level->setRange(0, 100);
    Level->setTextVisible(false);
    Level->setAccessibleName(QStringLiteral("Pegel"));
    form->addRow(QStringLiteral("Pegel:"), Level);
    Speed = new QLabel(QStringLiteral("\u2013"), this);
    Speed->setObjectName(QStringLiteral("Speed"));
    Speed->setAccessibleName(QStringLiteral("Gemessenes Tempo"));
    form->addRow(QStringLiteral("Tempo:"), Speed);
    ToneHeard = new QLabel(QStringLiteral("\u2013"), this);
    ToneHeard->setObjectName(QStringLiteral("ToneHeard"));
    ToneHeard->setAccessibleName(QStringLiteral("Geh\u00F6rter Ton"));
    form->addRow(QStringLiteral("Ton:"), ToneHeard);
    auto* hold = new QHBoxLayout;
    HoldTone = new QCheckBox(QStringLiteral("Ton &festhalten bei"), this);
    HoldTone->setObjectName(QStringLiteral("HoldTone"));
    HoldTone->setAccessibleName(QStringLiteral("Ton festhalten"));
    Tone = new QSpinBox(this);
    Tone->setObjectName(QStringLiteral("Tone"));
    Tone->setRange(sound::kMinListenToneHz, sound::kMaxListenToneHz);
    Tone->setValue(700);
    Tone->setSuffix(QStringLiteral(" Hz"));
    Tone->setAccessibleName(QStringLiteral("Festgehaltener Ton in Hertz"));
    Tone->setEnabled(false);
    hold->addWidget(HoldTone);
    hold->addWidget(Tone);
    form->addRow(hold);
    StopButton = new QPushButton(QStringLiteral("&Anhalten"), this);
    StopButton->setObjectName(QStringLiteral("StopButton"));
    StopButton->setAccessibleName(QStringLiteral("Mith\u00F6ren anhalten"));
    StopButton->setDefault(true);
    form->addRow(StopButton);
    Picker = new StationPicker(this);
    whole->addWidget(Picker, 1);
    connect(HoldTone, &QCheckBox::toggled, Tone, &QSpinBox::setEnabled);
    connect(StopButton, &QPushButton::clicked, this, &QDialog::accept);
}

MorseRecordingWindow::MorseRecordingWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MorseRecordingWindow"));
    setWindowTitle(QStringLiteral("MORSE aus Tonaufnahme"));
    platform::AddHandbuchKey(this, QStringLiteral("morse.html"));
    auto* whole = new QVBoxLayout(this);
    Recording = new QLabel(this);
    Recording->setObjectName(QStringLiteral("Recording"));
    Recording->setTextFormat(Qt::PlainText);
    whole->addWidget(Recording);
    Picker = new StationPicker(this);
    Picker->Spectrum->setLines(WaterfallLines(WaterfallLines::Mode::WholeFile));
    whole->addWidget(Picker, 1);
    CloseButton = new QPushButton(QStringLiteral("S&chlie\u00DFen"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setAccessibleName(QStringLiteral("Fenster schlie\u00DFen"));
    whole->addWidget(CloseButton, 0, Qt::AlignRight);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::close);
}

MorseEar::MorseEar(QWidget& window, MorseEarPane pane) : QObject(&window), window_(window), pane_(std::move(pane)) {
    setObjectName(QStringLiteral("MorseEar"));
    read_ = new QAction(QStringLiteral("MORSE aus Tonaufnahme &lesen\u2026"), this);
    read_->setObjectName(QStringLiteral("ActionMorseRead"));
    read_->setToolTip(QStringLiteral("Liest MORSE aus einer WAV-Datei in die Eingabeseite"));
    connect(read_, &QAction::triggered, this, [this] { platform::RunGuarded([this] { readFile(); }); });
    listen_ = new QAction(QStringLiteral("MORSE mit&h\u00F6ren"), this);
    listen_->setObjectName(QStringLiteral("ActionMorseListen"));
    listen_->setToolTip(QStringLiteral("Liest MORSE vom Toneingang in die Eingabeseite"));
    connect(listen_, &QAction::triggered, this, [this] { platform::RunGuarded([this] { listen(); }); });
}

MorseEar::~MorseEar() {
    if (thread_ != nullptr) {
        result_->cancel = true;
        thread_->wait();
        delete thread_;
    }
    if (input_) input_->stop();
}

void MorseEar::readFile() {
    if (reading()) return;
    const QString path = platform::ChooseFileToOpen(&window_, QStringLiteral("MORSE aus Tonaufnahme lesen"),
                                                    QStringLiteral("WAV-Dateien (*.wav);;Alle Dateien (*)"));
    if (path.isEmpty()) return;
    // The window of the recording before goes: it would show another one.
    if (recording_ != nullptr) recording_->hide();
    result_ = std::make_shared<FileResult>();
    result_->path = platform::FileSystemName(path);
    result_->name = QFileInfo(path).fileName();
    // The thread reads the file piece by piece; the window stays usable.
    thread_ = QThread::create([r = result_] {
        std::ifstream in(r->path, std::ios::binary);
        if (!in) {
            r->error = errno != 0 ? errno : ENOENT;
            return;
        }
        std::unique_ptr<sound::MorseListener> listener;
        sound::WavReader reader([&](const float* samples, std::size_t count) {
            if (!listener) {
                listener = std::make_unique<sound::MorseListener>(static_cast<int>(reader.sampleRate()));
                listener->setSpectrumSink([r, binHz = listener->spectrumBinHz()](const float* db, std::size_t bins) {
                    r->lines.addRow(db, bins, binHz);
                });
            }
            listener->Feed(samples, count, r->text);
        });
        std::vector<char> buffer(std::size_t{1} << 16);
        while (!r->cancel) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            const auto n = static_cast<std::size_t>(in.gcount());
            if (n == 0 || !reader.Feed(buffer.data(), n)) break;
        }
        if (in.bad()) {
            r->error = EIO;
            return;
        }
        r->problem = reader.Finish();
        if (listener) {
            listener->Finish(r->text);
            r->heard = listener->signs() > listener->unreadable();
            r->unreadable = listener->unreadable();
            r->stations = listener->stations();
            r->texts = listener->texts();
            // The station whose text the pane gets; none where the text
            // read went on from one station to another.
            for (const sound::StationText& t : r->texts)
                if (t.text == r->text) r->reading = t.id;
            r->lines.flush();
        }
    });
    connect(thread_, &QThread::finished, this, &MorseEar::fileFinished);
    read_->setEnabled(false);
    thread_->start();
}

void MorseEar::fileFinished() {
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    read_->setEnabled(true);
    const std::shared_ptr<FileResult> r = std::move(result_);
    if (r->error != 0) {
        platform::MessageBoxWarning(QStringLiteral("Die Datei \u201E%1\u201C kann nicht gelesen werden (%2).")
                                        .arg(r->name, platform::ToQString(lettrix::FileErrorReason(r->error))));
    } else if (r->problem != sound::WavProblem::None && r->problem != sound::WavProblem::Cut) {
        platform::MessageBoxWarning(ProblemText(r->problem, r->name));
    } else if (!r->heard) {
        platform::MessageBoxWarning(sound::kNoMorseHeard);
    } else {
        pane_.setText(r->text);
        showRecording(*r);
        if (r->problem == sound::WavProblem::Cut) platform::MessageBoxWarning(ProblemText(r->problem, r->name));
    }
    emit fileDone();
}

void MorseEar::showRecording(const FileResult& result) {
    if (recording_ == nullptr) {
        recording_ = new MorseRecordingWindow(&window_);
        connect(recording_->Picker, &StationPicker::stationPicked, this, &MorseEar::pickRecordedStation);
    }
    texts_ = result.texts;
    recordedStations_ = Stations(result.stations);
    recording_->setWindowTitle(QStringLiteral("MORSE aus Tonaufnahme \u2013 %1").arg(result.name));
    recording_->Recording->setText(
        QStringLiteral("\u201E%1\u201C: oben das Ende der Aufnahme, unten ihr Anfang").arg(result.name));
    recording_->Picker->Spectrum->setLines(result.lines);
    recordedReading_ = result.reading;
    recording_->Picker->showStations(recordedStations_, recordedReading_);
    // Beside the pane, which keeps the keys: the text read is what one
    // works on next; the window is reached like any other (Alt+Tab).
    if (!recording_->isVisible()) {
        QWidget* keys = QApplication::focusWidget();
        recording_->setAttribute(Qt::WA_ShowWithoutActivating);
        FitScreen(recording_);
        recording_->show();
        // Where a platform activates it all the same (once its events are
        // handled), the keys go back.
        if (keys != nullptr)
            QTimer::singleShot(0, keys, [keys] {
                if (QApplication::focusWidget() == keys) return;
                keys->window()->activateWindow();
                keys->setFocus(Qt::OtherFocusReason);
            });
    }
}

void MorseEar::pickRecordedStation(int id) {
    // A station of nothing readable has no text: the pane stays.
    for (const sound::StationText& t : texts_)
        if (t.id == id) {
            pane_.setText(t.text);
            recordedReading_ = id;
        }
    recording_->Picker->showStations(recordedStations_, recordedReading_);
}

void MorseEar::listen() {
    if (dialog_ != nullptr) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    std::unique_ptr<platform::AudioInput> input = platform::CreateAudioInput();
    const int rate = input->open();
    if (rate <= 0) {
        platform::MessageBoxWarning(kNoInputDevice);
        return;
    }
    input_ = std::move(input);
    rate_ = rate;
    dialog_ = new MorseListenDialog(&window_);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog_, &QDialog::finished, this, &MorseEar::stopListening);
    connect(dialog_->Picker, &StationPicker::stationPicked, this, [this](int id) {
        if (!listener_) return;
        listener_->ReadStation(id);
        showState();
    });
    // A tone held or let go is a new signal: the listener starts afresh.
    connect(dialog_->HoldTone, &QCheckBox::toggled, this, &MorseEar::restartListener);
    connect(dialog_->Tone, &QSpinBox::valueChanged, this, [this] {
        if (dialog_->HoldTone->isChecked()) restartListener();
    });
    connect(input_.get(), &platform::AudioInput::failed, this, [this] {
        stopListening();
        platform::MessageBoxWarning(kInputFailed);
    });
    // The text goes on a line of its own after what the pane holds.
    const Text old = pane_.text();
    if (!old.empty() && old.back() != '\n') pending_ = "\r\n";
    restartListener();
    display_ = new QTimer(this);
    display_->setInterval(100);
    connect(display_, &QTimer::timeout, this, &MorseEar::showState);
    display_->start();
    input_->start([this](const float* samples, std::size_t count) { heard(samples, count); });
    FitScreen(dialog_);
    dialog_->show();
}

void MorseEar::restartListener() {
    Text text;
    if (listener_) listener_->Finish(text);
    append(text);
    sound::MorseListenHints hints;
    if (dialog_ != nullptr && dialog_->HoldTone->isChecked()) hints.toneHz = dialog_->Tone->value();
    listener_ = std::make_unique<sound::MorseListener>(rate_, hints);
    if (dialog_ == nullptr) return;
    Waterfall* spectrum = dialog_->Picker->Spectrum;
    if (spectrum->lines().rows() == 0)
        spectrum->setLines(
            WaterfallLines(WaterfallLines::Mode::Live, LiveRowsPerLine(listener_->spectrumRowSeconds())));
    listener_->setSpectrumSink([spectrum, binHz = listener_->spectrumBinHz()](const float* db, std::size_t bins) {
        spectrum->addRow(db, bins, binHz);
    });
}

void MorseEar::heard(const float* samples, std::size_t count) {
    if (!listener_) return;
    Text text;
    listener_->Feed(samples, count, text);
    append(text);
}

void MorseEar::append(const Text& text) {
    if (text.empty()) return;
    Text all = pane_.text();
    all += pending_;
    pending_.clear();
    all += text;
    pane_.setText(all);
}

void MorseEar::showState() {
    if (dialog_ == nullptr || !listener_) return;
    dialog_->Level->setValue(static_cast<int>(std::lround(listener_->level() * 100)));
    // The tone and speed of the station read.
    const std::vector<Waterfall::Station> stations = Stations(listener_->stations());
    const int reading = listener_->readingStation();
    const Waterfall::Station* read = nullptr;
    for (const Waterfall::Station& s : stations)
        if (s.id == reading) read = &s;
    const QString none = QStringLiteral("\u2013");
    const QString speed =
        read != nullptr && read->wpm > 0 ? QStringLiteral("%1 WpM").arg(std::lround(read->wpm)) : none;
    const QString tone = read != nullptr ? QStringLiteral("%1 Hz").arg(std::lround(read->toneHz)) : none;
    if (dialog_->Speed->text() != speed) dialog_->Speed->setText(speed);
    if (dialog_->ToneHeard->text() != tone) dialog_->ToneHeard->setText(tone);
    dialog_->Picker->showStations(stations, reading);
}

void MorseEar::stopListening() {
    if (!input_) return;
    input_->stop();
    Text text;
    if (listener_) listener_->Finish(text);
    append(text);
    pending_.clear();
    listener_.reset();
    // The input may be inside its own handler: it goes once that is over.
    input_.release()->deleteLater();
    if (display_ != nullptr) {
        display_->stop();
        display_->deleteLater();
        display_ = nullptr;
    }
    if (dialog_ != nullptr) {
        MorseListenDialog* dialog = dialog_;
        dialog_ = nullptr;
        dialog->close();
    }
}
