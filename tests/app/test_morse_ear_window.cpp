// SPDX-License-Identifier: GPL-3.0-or-later
// "MORSE aus Tonaufnahme lesen…" and "MORSE mithören" in the "Codes" menu,
// with the file dialog answered and the sound input replaced by a stub that
// the test feeds.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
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
#include "platform/FileDialogs.h"
#include "sound/AudioInput.h"
#include "sound/MorseEar.h"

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

struct OpenChooser : platform::FileChooser {
    QString path;
    QString openFile(QWidget*, const QString&, const QString&) override { return path; }
    QString saveFile(QWidget*, const QString&, const QString&) override { return {}; }
};

std::vector<float> Keyed(TextView text, int rate, int wpm = 20, int tone = 700) {
    sound::MorseSoundSettings s;
    s.wpm = wpm;
    s.toneHz = tone;
    s.sampleRate = rate;
    sound::MorseSoundGenerator g(text, s);
    std::vector<std::int16_t> buffer(4096);
    std::vector<float> out;
    while (const std::size_t n = g.Fill(buffer.data(), buffer.size()))
        for (std::size_t i = 0; i < n; ++i) out.push_back(buffer[i] / 32768.0f);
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
    OpenChooser chooser;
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

    void warnsWithoutAnInputDevice() {
        EarFixture app(0);
        app.listen->trigger();
        QVERIFY(app.ear->listenDialog() == nullptr);
        QCOMPARE(app.warnings.messages, QStringList{kNoInputDevice});
    }
};

QTEST_MAIN(TestMorseEarWindow)
#include "test_morse_ear_window.moc"
