// SPDX-License-Identifier: GPL-3.0-or-later
// "MORSE abspielen" in the "Codes" menu, with the sound output replaced by a
// stub that records what is played, and without any sound device.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <vector>

#include "app_fixture.h"
#include "core/messages.h"
#include "core/sound/wav.h"
#include "platform/FileDialogs.h"
#include "sound/AudioOutput.h"
#include "sound/MorsePlayer.h"
#include "sound/MorseSoundDialog.h"

using lettrix::Text;
using lettrix::TextView;
namespace sound = lettrix::sound;

namespace {

// Drives the menu entries that play, save and set up the Morse sound and checks the samples,
// warnings and menu texts that come of it. SoundFixture installs a factory that hands out
// StubOutput objects, all writing to one AudioLog. A test triggers an action, pulls samples from
// the log's current output and compares them with Expected, which runs the generator directly. No
// clock runs, so a sound advances only when a test pulls. Steps inside a modal dialog are queued
// with a zero timer before the action is triggered, because the trigger returns only once the
// dialog has closed.
const QString kNoDevice =
    QStringLiteral("Es ist kein Tonausgabeger\u00E4t verf\u00FCgbar. MORSE kann nicht abgespielt werden.");

// What the stub outputs saw, across all of them.
struct AudioLog {
    // Counts attempts, also those that report no device, so 0 proves that the text was turned down
    // before a device was tried.
    int opened = 0;
    // Holds "play", "stop" and "end" in the order they happen. A start that is refused still
    // leaves its "play".
    QStringList events;
    // The output started last, not owned here. Stopping or reaching the end leaves it set; only
    // the output's destructor clears it.
    class StubOutput* current = nullptr;
};

class StubOutput : public platform::AudioOutput {
public:
    // A rate of -1 stands for a device that opens at 44100 Hz but refuses
    // to start.
    StubOutput(AudioLog& log, int rate) : log_(log), rate_(rate) {}
    // The comparison keeps an old output that is deleted late from clearing the pointer to a newer
    // one already started.
    ~StubOutput() override {
        if (log_.current == this) log_.current = nullptr;
    }
    int open() override {
        ++log_.opened;
        return rate_ < 0 ? 44100 : rate_;
    }
    // On a refusal finished() is emitted from inside this call, so its handlers run before play()
    // returns, with playing() still false and no current output in the log.
    void play(platform::SampleSource source) override {
        log_.events << QStringLiteral("play");
        if (rate_ < 0) {
            emit finished();
            return;
        }
        source_ = std::move(source);
        log_.current = this;
    }
    // Without a source this does nothing, so a stop after the end, or a second stop, emits no
    // further finished(). The source is dropped before the signal so that handlers already see
    // playing() as false.
    void stop() override {
        if (!source_) return;
        source_ = nullptr;
        log_.events << QStringLiteral("stop");
        emit finished();
    }
    bool playing() const override { return static_cast<bool>(source_); }

    // Pulls up to `count` samples as a device would; at the end of the
    // source the device has played everything and says so.
    std::vector<std::int16_t> pull(std::size_t count) {
        std::vector<std::int16_t> out(count);
        std::size_t got = 0;
        // A source may give fewer samples than asked for, so only a return of 0 counts as the end.
        // If the count is reached exactly with the last sample, "end" is logged by the next pull,
        // not by this one.
        while (got < count && source_) {
            const std::size_t n = source_(out.data() + got, count - got);
            got += n;
            if (n == 0) {
                source_ = nullptr;
                log_.events << QStringLiteral("end");
                emit finished();
            }
        }
        // Cut to what really came, so that a pull far larger than the sound compares equal to the
        // sound itself.
        out.resize(got);
        return out;
    }

private:
    // A reference, so the log must outlive each output made with it; the fixture's destructor sees
    // to that.
    AudioLog& log_;
    int rate_;
    platform::SampleSource source_;
};

// The reference for what should be played or saved, made without player or output. Up to `count`
// samples are returned; a count beyond the end of the sound gives the whole sound.
std::vector<std::int16_t> Expected(TextView text, sound::MorseSoundSettings s, std::size_t count) {
    std::vector<std::int16_t> out(count);
    sound::MorseSoundGenerator g(text, s);
    out.resize(g.Fill(out.data(), count));
    return out;
}

class SoundFixture : public AppFixture {
public:
    explicit SoundFixture(int rate = 44100) {
        // The main window exists by now, built by the base class, so the stub serves the outputs
        // asked for from here on. The factory captures this fixture and must be replaced before
        // the fixture goes.
        old_ = platform::SetAudioOutputFactory([this, rate] { return std::make_unique<StubOutput>(log, rate); });
        play = form1->findChild<QAction*>(QStringLiteral("ActionMorsePlay"));
        settings = form1->findChild<QAction*>(QStringLiteral("ActionMorseSettings"));
        save = form1->findChild<QAction*>(QStringLiteral("ActionMorseSave"));
        oldChooser_ = platform::SetFileChooser(&chooser);
        player = form1->findChild<MorsePlayer*>(QStringLiteral("MorsePlayer"));
    }
    // The windows must go first: form1 belongs to the base class and would otherwise outlive
    // `log`, to which a stub output still writes when it is stopped or destroyed. The factory and
    // the chooser are put back next, as both refer to this object.
    ~SoundFixture() {
        form2.reset();
        form1.reset();
        platform::SetAudioOutputFactory(old_);
        platform::SetFileChooser(oldChooser_);
    }
    AudioLog log;
    QAction* play = nullptr;
    QAction* settings = nullptr;
    QAction* save = nullptr;
    MorsePlayer* player = nullptr;
    FixedChooser chooser;

private:
    platform::AudioOutputFactory old_;
    platform::FileChooser* oldChooser_ = nullptr;
};

}  // namespace

// Each slot builds its own fixture, so no settings, text or log carry over from one test to the
// next. A slot ending in _data supplies the rows for the slot named like it.
class TestMorseSoundWindow : public QObject {
    Q_OBJECT
private slots:
    void entriesAtTheEndOfTheCodesMenu();
    void startAndStopWithTheSameEntry();
    void playsToTheEndAndCanStartAgain();
    void workingTextBeforeInputPane();
    void charactersWithoutCodeAreSkippedAndCounted();
    void warningsAndNothingElse_data();
    void warningsAndNothingElse();
    void noSoundDeviceOnThisMachine();
    void settingsChosenInTheDialogAreKept();
    void closingTheWindowWhilePlaying();
    void savedAsWavWhole();
    void sampleInTheDialog_data();
    void sampleInTheDialog();
    void warningInTheDialogGivesTheFocusBack();
};

void TestMorseSoundWindow::entriesAtTheEndOfTheCodesMenu() {
    SoundFixture app;
    QVERIFY(app.play != nullptr && app.settings != nullptr && app.player != nullptr);
    const QList<QAction*> entries = app.form1->MenuCodes->actions();
    // Guards the indexing from the end below. Counting from the end lets entries be added higher
    // up in the menu without touching this test.
    QVERIFY(entries.size() >= 4);
    QVERIFY(entries[entries.size() - 4]->isSeparator());
    QCOMPARE(entries[entries.size() - 3], app.play);
    QCOMPARE(entries[entries.size() - 2], app.save);
    QCOMPARE(entries.last(), app.settings);
    QCOMPARE(app.play->text(), QStringLiteral("MORSE &abspielen"));
    QCOMPARE(app.save->text(), QStringLiteral("MORSE als &WAV speichern\u2026"));
    QCOMPARE(app.settings->text(), QStringLiteral("MORSE-Ton ein&stellen\u2026"));
    // Their mnemonics are free in the menu.
    QSet<QChar> keys;
    for (QAction* a : entries) {
        const qsizetype amp = a->text().indexOf(u'&');
        // Separators and entries without a mnemonic have nothing to compare.
        if (amp < 0) continue;
        // Lower case, because "&W" and "&w" answer to the same key.
        const QChar key = a->text().at(amp + 1).toLower();
        QVERIFY2(!keys.contains(key), qPrintable(a->text()));
        keys.insert(key);
    }
}

void TestMorseSoundWindow::startAndStopWithTheSameEntry() {
    SoundFixture app;
    app.setInput("Sos 73");
    app.play->trigger();
    QCOMPARE(app.log.events, QStringList{"play"});
    QVERIFY(app.player->playing());
    QCOMPARE(app.play->text(), QStringLiteral("MORSE &anhalten"));
    QVERIFY(app.log.current != nullptr);
    // 5000 samples at 44100 Hz are about 113 ms, not yet two dots of 60 ms at 20 WpM, so the sound
    // is still running when the entry is triggered again. The pane holds "Sos": small letters must
    // sound like capitals.
    QCOMPARE(app.log.current->pull(5000), Expected("SOS 73", sound::MorseSoundSettings{}, 5000));

    app.play->trigger();
    QCOMPARE(app.log.events, (QStringList{"play", "stop"}));
    QVERIFY(!app.player->playing());
    QCOMPARE(app.play->text(), QStringLiteral("MORSE &abspielen"));
    QVERIFY(app.warnings.messages.isEmpty());
    // The stopped output goes once its own handler is over.
    QTRY_VERIFY(app.log.current == nullptr);
}

void TestMorseSoundWindow::playsToTheEndAndCanStartAgain() {
    SoundFixture app(48000);
    app.setInput("E");
    app.play->trigger();
    sound::MorseSoundSettings s;
    // The player has to generate at the rate the device opened with, here 48000 Hz, or the lengths
    // and samples below differ.
    s.sampleRate = 48000;
    // 1 << 20 samples are about 21.8 s at 48000 Hz, far more than one "E" takes, so this pull
    // reaches the end of the source.
    const auto all = app.log.current->pull(1 << 20);
    QCOMPARE(all.size(), static_cast<std::size_t>(sound::MeasureMorseSound("E", s).samples));
    QCOMPARE(all, Expected("E", s, 1 << 20));
    QCOMPARE(app.log.events, (QStringList{"play", "end"}));
    QCOMPARE(app.play->text(), QStringLiteral("MORSE &abspielen"));
    app.play->trigger();
    QCOMPARE(app.log.events, (QStringList{"play", "end", "play"}));
    // The second start opens a device again instead of reusing the first one.
    QCOMPARE(app.log.opened, 2);
}

void TestMorseSoundWindow::workingTextBeforeInputPane() {
    SoundFixture app;
    app.setInput("E");
    app.state.WorkText = "TEST";
    app.play->trigger();
    // Pulling to the end matters here: were the sound still running, the next trigger would stop
    // it instead of starting the input pane's text.
    QCOMPARE(app.log.current->pull(1 << 20), Expected("TEST", sound::MorseSoundSettings{}, 1 << 20));
    app.state.WorkText.clear();
    app.play->trigger();
    QCOMPARE(app.log.current->pull(1 << 20), Expected("E", sound::MorseSoundSettings{}, 1 << 20));
}

void TestMorseSoundWindow::charactersWithoutCodeAreSkippedAndCounted() {
    SoundFixture app;
    // The literal is split because the "e" would otherwise be read as a further digit of the hex
    // escape. The characters without a code are "!", "#" and "~", which makes the 3 in the
    // warning.
    app.setInput("Gr\xFC\xDF"
                 "e!#~");
    app.play->trigger();
    QCOMPARE(app.log.events, QStringList{"play"});
    QCOMPARE(app.warnings.messages,
             QStringList{QStringLiteral("3 Zeichen haben keinen MORSE-Code und werden \u00FCbersprungen.")});
    QCOMPARE(app.log.current->pull(1 << 20), Expected("GR\xDC\xDF"
                                                      "E",
                                                      sound::MorseSoundSettings{}, 1 << 20));
    // The first sound was pulled to its end, so this trigger starts a new one. One skipped
    // character needs the singular wording.
    app.setInput("E#");
    app.play->trigger();
    QCOMPARE(app.warnings.messages.last(),
             QStringLiteral("1 Zeichen hat keinen MORSE-Code und wird \u00FCbersprungen."));
}

void TestMorseSoundWindow::warningsAndNothingElse_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("rate");
    QTest::addColumn<QString>("warning");
    // 0 where the text is rejected before any device is tried, 1 where the device itself fails.
    QTest::addColumn<int>("opened");
    QTest::newRow("empty pane") << QByteArray() << 44100
                                << QString::fromLatin1(lettrix::messages::kEmptyInput.data(),
                                                       static_cast<qsizetype>(lettrix::messages::kEmptyInput.size()))
                                << 0;
    QTest::newRow("no character with a code")
        << QByteArray("#%* \x80") << 44100
        << QString::fromLatin1(sound::kNothingToSound.data(), static_cast<qsizetype>(sound::kNothingToSound.size()))
        << 0;
    QTest::newRow("no sound device") << QByteArray("SOS") << 0 << kNoDevice << 1;
    QTest::newRow("device refuses to start") << QByteArray("SOS") << -1 << kNoDevice << 1;
}

void TestMorseSoundWindow::warningsAndNothingElse() {
    QFETCH(QByteArray, input);
    QFETCH(int, rate);
    QFETCH(QString, warning);
    QFETCH(int, opened);
    SoundFixture app(rate);
    app.setInput(input.toStdString());
    app.play->trigger();
    QCOMPARE(app.warnings.messages, QStringList{warning});
    QCOMPARE(app.log.opened, opened);
    // Only the device that opens and then refuses gets as far as play(); in the other rows the
    // output is never asked to start.
    QCOMPARE(app.log.events.isEmpty(), rate >= 0);
    QVERIFY(!app.player->playing());
    QCOMPARE(app.play->text(), QStringLiteral("MORSE &abspielen"));
    QCOMPARE(app.form1->Memo1->text(), input.toStdString());
}

// The real output: on a machine without a sound device (as the tests run)
// the same message, and nothing plays.
void TestMorseSoundWindow::noSoundDeviceOnThisMachine() {
    if (platform::HasSoundDevice()) QSKIP("this machine has a sound device");
    // The plain fixture, without the stub factory, so the program's own output is asked.
    AppFixture app;
    auto* play = app.form1->findChild<QAction*>(QStringLiteral("ActionMorsePlay"));
    app.setInput("SOS");
    play->trigger();
    QCOMPARE(app.warnings.messages, QStringList{kNoDevice});
    QCOMPARE(play->text(), QStringLiteral("MORSE &abspielen"));
}

void TestMorseSoundWindow::settingsChosenInTheDialogAreKept() {
    SoundFixture app;
    // A failed QVERIFY inside the lambda leaves only the lambda. This flag shows the outer test
    // that the steps ran through to the end.
    bool answered = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<MorseSoundDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->Speed->value(), 20);
        QCOMPARE(dialog->Tone->value(), 700);
        QVERIFY(!dialog->Farnsworth->isChecked());
        QVERIFY(!dialog->EffectiveSpeed->isEnabled());
        for (QWidget* w :
             std::initializer_list<QWidget*>{dialog->Speed, dialog->Farnsworth, dialog->EffectiveSpeed, dialog->Tone})
            QVERIFY(!w->accessibleName().isEmpty());
        dialog->Speed->setValue(30);
        dialog->Farnsworth->setChecked(true);
        QVERIFY(dialog->EffectiveSpeed->isEnabled());
        // The characters are set to 30 WpM, so 35 is cut to 30.
        dialog->EffectiveSpeed->setValue(35);  // no faster than the characters
        QCOMPARE(dialog->EffectiveSpeed->value(), 30);
        dialog->EffectiveSpeed->setValue(12);
        dialog->Tone->setValue(850);
        answered = true;
        dialog->accept();
    });
    app.settings->trigger();
    QVERIFY(answered);
    const sound::MorseSoundSettings chosen{30, 12, 850, 44100};
    QCOMPARE(app.player->settings().wpm, 30);
    QCOMPARE(app.player->settings().farnsworthWpm, 12);
    QCOMPARE(app.player->settings().toneHz, 850);

    app.setInput("CQ");
    app.play->trigger();
    QCOMPARE(app.log.current->pull(1 << 20), Expected("CQ", chosen, 1 << 20));

    // Cancelled: the settings stay; shown again as chosen.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<MorseSoundDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->Speed->value(), 30);
        QVERIFY(dialog->Farnsworth->isChecked());
        QCOMPARE(dialog->EffectiveSpeed->value(), 12);
        // A changed value that is then rejected: the player must still have 30 afterwards, not 5.
        dialog->Speed->setValue(5);
        dialog->reject();
    });
    app.settings->trigger();
    QCOMPARE(app.player->settings().wpm, 30);
}

void TestMorseSoundWindow::closingTheWindowWhilePlaying() {
    SoundFixture app;
    app.setInput("PARIS");
    app.play->trigger();
    QVERIFY(app.player->playing());
    // Destroys the player in mid-sound. The log belongs to the fixture and can still be read, and
    // the fixture's own reset later finds an empty pointer.
    app.form1.reset();
    QCOMPARE(app.log.events, (QStringList{"play", "stop"}));
}

// The sound that plays, at the settings chosen, into a WAV file; a name
// without a suffix gets ".wav"; a file that cannot be written is named with
// the reason and nothing is left behind.
void TestMorseSoundWindow::savedAsWavWhole() {
    QTemporaryDir dir;
    SoundFixture app;
    const sound::MorseSoundSettings s{25, 0, 600, 44100};
    app.player->setSettings(s);
    app.setInput("Sos 73!");
    app.chooser.path = dir.filePath(QStringLiteral("gruss"));
    app.save->trigger();
    QFile file(dir.filePath(QStringLiteral("gruss.wav")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const sound::MorseSoundSize size = sound::MeasureMorseSound("Sos 73!", s);
    const auto header = sound::WavHeader(44100, size.samples);
    QCOMPARE(bytes.left(44), QByteArray(header->data(), 44));
    // Room for one sample more than measured, so a generator that runs longer than
    // MeasureMorseSound says would show up as a longer expected file.
    const std::vector<std::int16_t> samples = Expected("Sos 73!", s, size.samples + 1);
    std::vector<char> expected(2 * samples.size());
    sound::SamplesToWavBytes(samples.data(), samples.size(), expected.data());
    QCOMPARE(bytes.mid(44), QByteArray(expected.data(), static_cast<qsizetype>(expected.size())));
    QCOMPARE(app.warnings.messages,
             QStringList{QStringLiteral("1 Zeichen hat keinen MORSE-Code und wird \u00FCbersprungen.")});
    QCOMPARE(app.log.opened, 0);  // no sound device needed

    app.chooser.path = dir.filePath(QStringLiteral("fehlt/gruss.wav"));
    app.save->trigger();
    // Only the failed write adds a warning. The text still holds "!", but the skipped character is
    // not reported a second time.
    QCOMPARE(app.warnings.messages.size(), 2);
    QCOMPARE(app.warnings.messages[1], QStringLiteral("Die Datei \u201Egruss.wav\u201C kann nicht geschrieben werden "
                                                      "(die Datei oder den Ordner gibt es nicht)."));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("gruss.wav")});

    // Nothing to save: the warnings of playing, and no file asked for.
    app.chooser.path = dir.filePath(QStringLiteral("leer.wav"));
    app.setInput("");
    app.save->trigger();
    QCOMPARE(app.warnings.messages.size(), 3);
    // The chooser had a usable path ready, so a missing file shows that the empty text was caught
    // before anything was written.
    QVERIFY(!QFile::exists(app.chooser.path));
}

// "Probe" in the tone dialog plays a short sample at the settings the dialog
// shows, before they are taken; without a sound device the same warning as
// playing.
void TestMorseSoundWindow::sampleInTheDialog_data() {
    QTest::addColumn<int>("rate");
    QTest::newRow("sound device") << 44100;
    QTest::newRow("no sound device") << 0;
}

void TestMorseSoundWindow::sampleInTheDialog() {
    QFETCH(int, rate);
    SoundFixture app(rate);
    std::vector<std::int16_t> played;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<MorseSoundDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->TryButton->accessibleName(), QStringLiteral("Probe"));
        dialog->Speed->setValue(12);
        dialog->Tone->setValue(500);
        QTest::mouseClick(dialog->TryButton, Qt::LeftButton);
        // Pulled while the dialog is still open, before it is rejected. Without a device no output
        // ever starts, so `current` stays null and `played` empty.
        if (app.log.current != nullptr) played = app.log.current->pull(1 << 22);
        dialog->reject();
    });
    app.settings->trigger();
    sound::MorseSoundSettings tried{12, 0, 500, 44100};
    if (rate > 0) {
        QCOMPARE(played, Expected(MorsePlayer::kSample, tried, 1 << 22));
        QVERIFY(app.warnings.messages.isEmpty());
    } else {
        QVERIFY(played.empty());
        QCOMPARE(app.warnings.messages, QStringList{kNoDevice});
    }
    // Cancelled: the settings stay as they were.
    QCOMPARE(app.player->settings().wpm, sound::MorseSoundSettings{}.wpm);
}

// The real warning box over the tone dialog: closed with Enter, the focus
// is back on "Probe" and Escape closes the dialog, also with another window
// shown and closed before.
void TestMorseSoundWindow::warningInTheDialogGivesTheFocusBack() {
    SoundFixture app(0);
    QWidget other;
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.close();
    // Removes the recorder so that the real message box appears; the recorder is kept to be put
    // back below.
    platform::Presenter* recorder = platform::SetWarningPresenter(nullptr);
    QWidget* boxParent = nullptr;
    QWidget* focusAfter = nullptr;
    QWidget* activeAfter = nullptr;
    QWidget* dialog = nullptr;  // gone when the tone dialog ends
    QWidget* probe = nullptr;
    // Neither Accepted nor Rejected, so a dialog that never reports its end fails the last check.
    int result = -1;
    QTimer::singleShot(0, [&] {
        auto* tone = qobject_cast<MorseSoundDialog*>(QApplication::activeModalWidget());
        if (tone == nullptr) return;
        dialog = tone;
        QVERIFY(QTest::qWaitForWindowActive(tone));
        probe = tone->TryButton;
        QObject::connect(tone, &QDialog::finished, [&result](int r) { result = r; });
        // Queued before the click, because the click does not return while the box is open; the
        // box's own event loop runs this.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            boxParent = box->parentWidget();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::mouseClick(tone->TryButton, Qt::LeftButton);
        // Lets pending focus and activation events arrive before the two are read.
        QCoreApplication::processEvents();
        focusAfter = QApplication::focusWidget();
        activeAfter = QApplication::activeWindow();
        // Escape goes to whichever widget has the focus, not straight to the dialog, so it closes
        // the dialog only if the focus really came back there.
        if (focusAfter != nullptr) QTest::keyClick(focusAfter, Qt::Key_Escape);
        // Should Escape go astray, the dialog still ends.
        QTimer::singleShot(0, tone, &QDialog::reject);
    });
    app.settings->trigger();
    // Put back before the checks, since a failing check leaves the function at once.
    platform::SetWarningPresenter(recorder);
    QVERIFY(dialog != nullptr);
    // Compared as flags: the dialog is gone by now.
    QVERIFY(boxParent == dialog);
    QVERIFY(activeAfter == dialog);
    QVERIFY(focusAfter == probe);
    QCOMPARE(result, int(QDialog::Rejected));
}

QTEST_MAIN(TestMorseSoundWindow)
#include "test_morse_sound_window.moc"
