// SPDX-License-Identifier: GPL-3.0-or-later
// "MORSE aus Tonaufnahme lesen…" and "MORSE mithören" in the "Codes" menu,
// with the file dialog answered and the sound input replaced by a stub that
// the test feeds.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>
#include <random>
#include <vector>

#include "app_fixture.h"
#include "core/sound/morse_listener.h"
#include "core/sound/morse_sound.h"
#include "core/sound/wav.h"
#include "core/sound/wav_file.h"
#include "platform/Contrast.h"
#include "platform/FileDialogs.h"
#include "sound/AudioInput.h"
#include "sound/MorseEar.h"
#include "sound/StationPicker.h"
#include "sound/Waterfall.h"

using lettrix::Text;
using lettrix::TextView;
namespace sound = lettrix::sound;

namespace {

const QString kNoInputDevice =
    QStringLiteral("Es ist kein Toneingabeger\u00E4t verf\u00FCgbar. MORSE kann nicht mitgeh\u00F6rt werden.");

// A sound input that hears what the test gives it; rate 0 for no device.
class StubInput : public platform::AudioInput {
public:
    StubInput(int rate, StubInput*& current) : rate_(rate), current_(current) { current_ = this; }
    ~StubInput() override {
        if (current_ == this) current_ = nullptr;
    }
    int open() override { return rate_; }
    void start(platform::SampleSink sink) override { sink_ = std::move(sink); }
    void stop() override { sink_ = nullptr; }
    bool started() const { return static_cast<bool>(sink_); }
    // Hands the samples on in pieces of 20 ms, as a device would.
    void hear(const std::vector<float>& samples) {
        const std::size_t piece = static_cast<std::size_t>(rate_) / 50;
        for (std::size_t at = 0; at < samples.size() && sink_; at += piece)
            sink_(samples.data() + at, std::min(piece, samples.size() - at));
    }

private:
    int rate_;
    StubInput*& current_;
    platform::SampleSink sink_;
};

std::vector<float> Keyed(TextView text, int rate, int wpm = 20, int tone = 700) {
    sound::MorseSoundSettings s;
    s.wpm = wpm;
    s.toneHz = tone;
    s.sampleRate = rate;
    std::vector<float> out = sound::MorseSoundSamples(text, s);
    out.resize(out.size() + static_cast<std::size_t>(rate), 0.0f);  // a second of silence after it
    return out;
}

class EarFixture : public AppFixture {
public:
    explicit EarFixture(int rate = 8000) {
        old_ = platform::SetAudioInputFactory([this, rate] { return std::make_unique<StubInput>(rate, input); });
        oldChooser_ = platform::SetFileChooser(&chooser);
        read = form1->findChild<QAction*>(QStringLiteral("ActionMorseRead"));
        listen = form1->findChild<QAction*>(QStringLiteral("ActionMorseListen"));
        ear = form1->findChild<MorseEar*>(QStringLiteral("MorseEar"));
    }
    ~EarFixture() {
        form2.reset();
        form1.reset();
        platform::SetAudioInputFactory(old_);
        platform::SetFileChooser(oldChooser_);
    }
    // Chooses `path` in the file dialog and waits for the reading to end.
    void readFile(const QString& path) {
        chooser.path = path;
        QSignalSpy done(ear, &MorseEar::fileDone);
        read->trigger();
        QVERIFY(done.wait(10000));
    }

    StubInput* input = nullptr;
    FixedChooser chooser;
    QAction* read = nullptr;
    QAction* listen = nullptr;
    MorseEar* ear = nullptr;

private:
    platform::AudioInputFactory old_;
    platform::FileChooser* oldChooser_ = nullptr;
};

QString WriteFile(const QTemporaryDir& dir, const QString& name, const std::string& bytes) {
    QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

std::string Wav(TextView text) {
    sound::MorseSoundSettings s;
    s.wpm = 22;
    s.toneHz = 650;
    std::string wav;
    sound::StreamMorseWav(text, s, [&](std::string_view bytes) {
        wav.append(bytes);
        return true;
    });
    return wav;
}

// Two stations keyed at once: `a` at 600 Hz, 24 WpM, louder, and `b` at
// 900 Hz, 18 WpM, as a receiver hears two stations 300 Hz apart.
std::vector<float> TwoStations(TextView a, TextView b, int rate) {
    std::vector<float> mixed = Keyed(a, rate, 24, 600);
    const std::vector<float> second = Keyed(b, rate, 18, 900);
    mixed.resize(std::max(mixed.size(), second.size()), 0.0f);
    for (std::size_t i = 0; i < mixed.size(); ++i) mixed[i] *= 0.5f;
    for (std::size_t i = 0; i < second.size(); ++i) mixed[i] += 0.35f * second[i];
    return mixed;
}

std::string WavOf(const std::vector<float>& samples, int rate) {
    const auto header = sound::WavHeader(static_cast<std::uint32_t>(rate), samples.size());
    std::string wav(header->begin(), header->end());
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    std::string bytes(pcm.size() * 2, '\0');
    sound::SamplesToWavBytes(pcm.data(), pcm.size(), bytes.data());
    return wav + bytes;
}

// The brightest pixel of the waterfall's column at `hz`, 0 to 1.
double BrightestAt(Waterfall* w, double hz) {
    const QImage shot = w->grab().toImage();
    const QRect plot = w->plotRect();
    double best = 0;
    for (int y = plot.top(); y <= plot.bottom(); ++y)
        best = std::max(best, platform::RelativeLuminance(shot.pixelColor(w->xOf(hz), y)));
    return best;
}

// True when `text` is a tone within 5 Hz of `hz` followed by `rest`, in
// which "N" stands for a speed within 2 WpM of `wpm` ("600 Hz · 24 WpM":
// the tone and speed measured may be off by a little).
bool ToneThen(const QString& text, int hz, const QString& rest, int wpm = 0) {
    QString pattern = QRegularExpression::escape(rest);
    pattern.replace(QStringLiteral("N"), QStringLiteral("(\\d+)"));
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^(\\d+)%1$").arg(pattern)).match(text);
    bool right = m.hasMatch() && std::abs(m.captured(1).toInt() - hz) <= 5;
    if (right && m.lastCapturedIndex() == 2) right = std::abs(m.captured(2).toInt() - wpm) <= 2;
    if (!right) qWarning() << text << "is not" << hz << rest << wpm;
    return right;
}

}  // namespace

class TestMorseEarWindow : public QObject {
    Q_OBJECT
private slots:
    void entriesInTheCodesMenu() {
        EarFixture app;
        QVERIFY(app.read != nullptr && app.listen != nullptr);
        QCOMPARE(app.read->text(), QStringLiteral("MORSE aus Tonaufnahme &lesen\u2026"));
        QCOMPARE(app.listen->text(), QStringLiteral("MORSE mit&h\u00F6ren"));
        QVERIFY(app.form1->MenuCodes->actions().contains(app.read));
        QVERIFY(app.form1->MenuCodes->actions().contains(app.listen));
    }

    // A recording into the input pane; a cut one too, with a warning; no
    // Morse, or no WAV file: a warning and the pane as it was.
    void readsARecording() {
        QTemporaryDir dir;
        const std::string wav = Wav("CQ DE DL1ABC");
        std::string noise = wav.substr(0, 44);
        std::mt19937 rng(3);
        for (std::size_t i = 44; i < wav.size(); ++i) noise += static_cast<char>(rng() & 0x0F);
        struct Case {
            const char* name;
            std::string bytes;
            Text pane;
            QString warning;
        };
        const Case cases[] = {
            {"cq.wav", wav, "CQ DE DL1ABC", {}},
            {"cut.wav", wav.substr(0, wav.size() - 2000), "CQ DE DL1ABC",
             QStringLiteral("Die Datei \u201Ecut.wav\u201C ist abgeschnitten (k\u00FCrzer, als ihr Kopf angibt). "
                            "Gelesen wurde, was da ist.")},
            {"noise.wav", noise, "vorher", QStringLiteral("In der Aufnahme ist kein MORSE-Signal zu h\u00F6ren!")},
            {"text.wav", "Hallo Welt", "vorher", QStringLiteral("Die Datei \u201Etext.wav\u201C ist keine WAV-Datei.")},
        };
        for (const Case& c : cases) {
            EarFixture app;
            app.setInput("vorher");
            app.readFile(WriteFile(dir, QString::fromLatin1(c.name), c.bytes));
            QCOMPARE(app.form1->Memo1->text(), c.pane);
            QCOMPARE(app.warnings.messages, c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
            QVERIFY(app.read->isEnabled());
            // The waterfall's window opens for a recording with Morse only;
            // nothing covers a warning.
            MorseRecordingWindow* window = app.ear->recordingWindow();
            QCOMPARE(window != nullptr && window->isVisible(), c.pane != "vorher");
        }
    }

    // Reading, with a text or with a warning, leaves the keys where they
    // were: in the input pane.
    void readingKeepsTheFocus() {
        QTemporaryDir dir;
        const std::string wav = Wav("CQ DE DL1ABC");
        for (const std::string& bytes : {wav, std::string("Hallo Welt")}) {
            EarFixture app;
            QWidget* pane = app.form1->Memo1;
            app.form1->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(app.form1.get()));
            pane->setFocus();
            QTRY_VERIFY(pane->hasFocus());
            app.readFile(WriteFile(dir, QStringLiteral("aufnahme.wav"), bytes));
            QCOMPARE(app.warnings.messages.size(), bytes == wav ? 0 : 1);
            QTRY_COMPARE(QApplication::focusWidget(), pane);
        }
    }

    // Live: the text comes into the pane on a line after what it holds, the
    // level, speed and tone show; "Anhalten" reads the last letter and
    // closes the window.
    void listensLive() {
        EarFixture app(16000);
        app.setInput("QSO");
        app.listen->trigger();
        MorseListenDialog* dialog = app.ear->listenDialog();
        QVERIFY(dialog != nullptr && dialog->isVisible());
        QVERIFY(app.input != nullptr && app.input->started());
        app.input->hear(Keyed("CQ CQ DE DL1ABC", 16000, 24, 600));
        QTRY_VERIFY(app.form1->Memo1->text().rfind("QSO\r\nCQ CQ DE DL1AB", 0) == 0);
        QTRY_COMPARE(dialog->Speed->text(), QStringLiteral("24 WpM"));
        QCOMPARE(dialog->ToneHeard->text(), QStringLiteral("600 Hz"));
        QTest::mouseClick(dialog->StopButton, Qt::LeftButton);
        QVERIFY(app.ear->listenDialog() == nullptr);
        QCOMPARE(app.form1->Memo1->text(), Text("QSO\r\nCQ CQ DE DL1ABC"));
        QVERIFY(app.warnings.messages.isEmpty());
    }

    // Holding a tone starts the listener afresh and keeps it to that tone:
    // a louder signal elsewhere is not read.
    void holdsATone() {
        EarFixture app(8000);
        app.setInput("");
        app.listen->trigger();
        MorseListenDialog* dialog = app.ear->listenDialog();
        QVERIFY(dialog != nullptr);
        QVERIFY(!dialog->Tone->isEnabled());
        QTest::mouseClick(dialog->HoldTone, Qt::LeftButton);
        QVERIFY(dialog->Tone->isEnabled());
        dialog->Tone->setValue(500);
        std::vector<float> mixed = Keyed("EEEEE TTTTT", 8000, 18, 900);
        const std::vector<float> wanted = Keyed("PARIS", 8000, 18, 500);
        for (std::size_t i = 0; i < std::min(mixed.size(), wanted.size()); ++i) mixed[i] = mixed[i] + wanted[i] / 3;
        app.input->hear(mixed);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(app.ear->listenDialog() == nullptr);
        QCOMPARE(app.form1->Memo1->text(), Text("PARIS"));
    }

    // Live, two stations: the waterfall shows both traces and marks them,
    // the list names them, the strongest is read; a click on the other's
    // trace reads that one from then on (tone and speed shown for it), the
    // list follows; the arrow keys in the list go back.
    void picksAStationLive() {
        EarFixture app(16000);
        app.setInput("");
        app.listen->trigger();
        MorseListenDialog* dialog = app.ear->listenDialog();
        QVERIFY(dialog != nullptr);
        StationPicker* picker = dialog->Picker;
        Waterfall* w = picker->Spectrum;
        QCOMPARE(w->accessibleName(), QStringLiteral("Wasserfall"));
        app.input->hear(TwoStations("CQ CQ DE DL1ABC", "TEST DE OK2XYZ", 16000));
        QTRY_COMPARE(picker->Stations->count(), 2);
        QTRY_VERIFY(ToneThen(picker->Stations->item(0)->text(), 600,
                             QStringLiteral(" Hz \u00B7 N WpM \u2013 wird gelesen"), 24));
        QTRY_VERIFY(ToneThen(picker->Stations->item(1)->text(), 900, QStringLiteral(" Hz \u00B7 N WpM"), 18));
        // The labels and the waterfall's description name the station read.
        QVERIFY(ToneThen(dialog->ToneHeard->text(), 600, QStringLiteral(" Hz")));
        QVERIFY(ToneThen(QStringLiteral("0 Hz ") + dialog->Speed->text(), 0, QStringLiteral(" Hz N WpM"), 24));
        QCOMPARE(w->accessibleDescription(),
                 QStringLiteral("Sender %1, %2").arg(dialog->ToneHeard->text(), dialog->Speed->text()));
        QVERIFY(w->lines().rows() > 0);
        QTRY_VERIFY(BrightestAt(w, 600) > 0.3 && BrightestAt(w, 900) > 0.3);
        QVERIFY(BrightestAt(w, 2400) < 0.05);
        QTRY_VERIFY(app.form1->Memo1->text().find("CQ CQ DE DL1AB") != Text::npos);

        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->xOf(905), w->plotRect().center().y()));
        QTRY_VERIFY(ToneThen(dialog->ToneHeard->text(), 900, QStringLiteral(" Hz")));
        QVERIFY(ToneThen(QStringLiteral("0 Hz ") + dialog->Speed->text(), 0, QStringLiteral(" Hz N WpM"), 18));
        QCOMPARE(picker->Stations->currentRow(), 1);
        QVERIFY(ToneThen(picker->Stations->item(1)->text(), 900, QStringLiteral(" Hz \u00B7 N WpM \u2013 wird gelesen"),
                         18));
        // What the second station keys next comes into the pane.
        app.input->hear(TwoStations("EEEEE", "PSE K", 16000));
        QTRY_VERIFY(app.form1->Memo1->text().find("PSE K") != Text::npos);
        QVERIFY(app.form1->Memo1->text().find("EEEEE") == Text::npos);

        picker->Stations->setFocus();
        QTest::keyClick(picker->Stations, Qt::Key_Up);
        QTRY_VERIFY(ToneThen(dialog->ToneHeard->text(), 600, QStringLiteral(" Hz")));
        QCOMPARE(w->selected(), picker->Stations->currentStation());
        QCOMPARE(w->accessibleDescription(),
                 QStringLiteral("Sender %1, %2").arg(dialog->ToneHeard->text(), dialog->Speed->text()));
        QTest::keyClick(dialog, Qt::Key_Escape);
        QTRY_VERIFY(app.ear->listenDialog() == nullptr);
    }

    // The new controls go below the old ones, which keep their place, and
    // have names a screen reader says.
    void listeningWindowKeepsItsControls() {
        EarFixture app(8000);
        app.listen->trigger();
        MorseListenDialog* dialog = app.ear->listenDialog();
        QVERIFY(dialog != nullptr);
        const int below = dialog->StopButton->mapTo(dialog, QPoint(0, dialog->StopButton->height())).y();
        QVERIFY(dialog->Picker->mapTo(dialog, QPoint(0, 0)).y() >= below);
        // A wider or taller window gives the room to the waterfall alone.
        const QList<QWidget*> old = {dialog->Level,    dialog->Speed, dialog->ToneHeard,
                                     dialog->HoldTone, dialog->Tone,  dialog->StopButton};
        QList<QRect> before;
        for (QWidget* c : old) before << QRect(c->mapTo(dialog, QPoint(0, 0)), c->size());
        const QSize waterfall = dialog->Picker->Spectrum->size();
        dialog->resize(dialog->size() + QSize(200, 100));
        QTRY_VERIFY(dialog->Picker->Spectrum->size() == waterfall + QSize(200, 100));
        for (int i = 0; i < old.size(); ++i)
            QCOMPARE(QRect(old[i]->mapTo(dialog, QPoint(0, 0)), old[i]->size()), before[i]);
        for (QWidget* c : dialog->Picker->findChildren<QWidget*>())
            if (c->focusPolicy() != Qt::NoFocus && c->isVisible())
                QVERIFY2(!c->accessibleName().isEmpty(), qPrintable(c->objectName()));
    }

    // A recording of two stations: the stronger one's text into the pane,
    // a window beside it with the waterfall and both stations; picking the
    // other puts its text into the pane instead, and back. Escape closes
    // the window.
    void picksAStationOfARecording() {
        QTemporaryDir dir;
        EarFixture app;
        app.setInput("vorher");
        app.readFile(WriteFile(dir, QStringLiteral("zwei.wav"),
                               WavOf(TwoStations("CQ CQ DE DL1ABC", "TEST DE OK2XYZ", 8000), 8000)));
        QVERIFY(app.warnings.messages.isEmpty());
        QCOMPARE(app.form1->Memo1->text(), Text("CQ CQ DE DL1ABC"));
        MorseRecordingWindow* window = app.ear->recordingWindow();
        QVERIFY(window != nullptr && window->isVisible());
        QVERIFY(window->windowTitle().endsWith(QStringLiteral("zwei.wav")));
        StationList* list = window->Picker->Stations;
        QCOMPARE(list->count(), 2);
        QVERIFY(ToneThen(list->item(0)->text(), 600, QStringLiteral(" Hz \u00B7 N WpM \u2013 wird gelesen"), 24));
        QVERIFY(ToneThen(list->item(1)->text(), 900, QStringLiteral(" Hz \u00B7 N WpM"), 18));
        Waterfall* w = window->Picker->Spectrum;
        QVERIFY(BrightestAt(w, 600) > 0.3 && BrightestAt(w, 900) > 0.3);

        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(app.form1->Memo1->text(), Text("TEST DE OK2XYZ"));
        QCOMPARE(w->selected(), list->currentStation());
        QVERIFY(ToneThen(list->item(1)->text(), 900, QStringLiteral(" Hz \u00B7 N WpM \u2013 wird gelesen"), 18));
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Left);
        QCOMPARE(app.form1->Memo1->text(), Text("CQ CQ DE DL1ABC"));
        QCOMPARE(list->currentRow(), 0);
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    void warnsWithoutAnInputDevice() {
        EarFixture app(0);
        app.listen->trigger();
        QVERIFY(app.ear->listenDialog() == nullptr);
        QCOMPARE(app.warnings.messages, QStringList{kNoInputDevice});
    }
};

QTEST_MAIN(TestMorseEarWindow)
#include "test_morse_ear_window.moc"
