// SPDX-License-Identifier: GPL-3.0-or-later
// Morse by ear in the window. "MORSE aus Tonaufnahme lesen…" reads a WAV
// file in the background and puts the text into a text pane; "MORSE
// mithören" listens to the sound input and writes what it reads into the
// pane as it comes, in a small window with a level meter, the speed and tone
// heard, a tone to hold to, and a button to stop. Both show the waterfall
// and the stations heard; picking one reads it (live from then on, from a
// recording its whole text). The pane is reached only through the two
// functions the window that owns it gives.
#pragma once

#include <QDialog>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "core/text.h"
#include "sound/StationPicker.h"

class QAction;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QThread;
class QTimer;
class QWidget;

namespace lettrix::sound {
class MorseListener;
struct StationText;
}  // namespace lettrix::sound
namespace platform {
class AudioInput;
}

// The window of "MORSE mithören".
class MorseListenDialog : public QDialog {
    Q_OBJECT
public:
    explicit MorseListenDialog(QWidget* parent = nullptr);

    QProgressBar* Level = nullptr;
    QLabel* Speed = nullptr;
    QLabel* ToneHeard = nullptr;
    QCheckBox* HoldTone = nullptr;  // "Ton festhalten"
    QSpinBox* Tone = nullptr;
    QPushButton* StopButton = nullptr;  // "Anhalten"
    // Below them: the waterfall and the stations heard.
    StationPicker* Picker = nullptr;
};

// The window beside the pane after reading a recording: its waterfall
// (the whole recording, its end at the top) and the stations in it.
class MorseRecordingWindow : public QDialog {
    Q_OBJECT
public:
    explicit MorseRecordingWindow(QWidget* parent = nullptr);

    QLabel* Recording = nullptr;  // the file's name
    StationPicker* Picker = nullptr;
    QPushButton* CloseButton = nullptr;  // "Schließen"
};

// The pane the text read goes into: its whole text read and written.
struct MorseEarPane {
    std::function<lettrix::Text()> text;
    std::function<void(const lettrix::Text&)> setText;
};

class MorseEar : public QObject {
    Q_OBJECT
public:
    // `window` is the parent of the dialogs and the listening window.
    MorseEar(QWidget& window, MorseEarPane pane);
    ~MorseEar() override;

    QAction* readAction() const { return read_; }
    QAction* listenAction() const { return listen_; }

    // Asks for a WAV file and reads it in the background.
    void readFile();
    bool reading() const { return thread_ != nullptr; }
    // Opens the listening window, or brings it up; without an input device
    // a warning.
    void listen();
    // Stops listening: the last letter is read, the window closes.
    void stopListening();
    MorseListenDialog* listenDialog() const { return dialog_; }
    // The window of the last recording read, null before one had Morse.
    MorseRecordingWindow* recordingWindow() const { return recording_; }

signals:
    // The reading of a file has ended, its text or its warning shown.
    void fileDone();

private:
    struct FileResult;
    void fileFinished();
    void showRecording(const FileResult& result);
    void pickRecordedStation(int id);
    void heard(const float* samples, std::size_t count);
    void restartListener();
    void showState();
    void append(const lettrix::Text& text);

    QWidget& window_;
    MorseEarPane pane_;
    QAction* read_;
    QAction* listen_;
    // Reading a file.
    QThread* thread_ = nullptr;
    std::shared_ptr<FileResult> result_;
    MorseRecordingWindow* recording_ = nullptr;
    std::vector<lettrix::sound::StationText> texts_;  // of the recording shown
    std::vector<Waterfall::Station> recordedStations_;
    int recordedReading_ = 0;  // the station whose text the pane got
    // Listening.
    std::unique_ptr<platform::AudioInput> input_;
    std::unique_ptr<lettrix::sound::MorseListener> listener_;
    int rate_ = 0;
    MorseListenDialog* dialog_ = nullptr;
    QTimer* display_ = nullptr;
    lettrix::Text pending_;
};
