// SPDX-License-Identifier: GPL-3.0-or-later
// The screenshots of the Handbuch, taken from the program's own windows on
// the offscreen platform: each window is driven by clicks, typed keys and
// menu entries as a user would, then grabbed at a device pixel ratio of 1.
// tools/handbuch_shots.sh runs it.
//   lettrix_handbuch_shots --pictures FOLDER OUTPUT_FOLDER
//   lettrix_handbuch_shots --scale IN.png OUT.png WIDTH   (a page made by the
//                                                           program, smaller)
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "app/Form1.h"
#include "charts/CodeTables.h"
#include "ciphers/CipherDialog.h"
#include "ciphers/EnigmaWindow.h"
#include "core/sound/morse_sound.h"
#include "core/working_state.h"
#include "graphic/Form2.h"
#include "platform/Dialogs.h"
#include "platform/PictureSource.h"
#include "platform/ProgramIcon.h"
#include "platform/Translations.h"
#include "practice/KochTrainer.h"
#include "practice/SendingPractice.h"
#include "practice/SignQuiz.h"
#include "sheets/SheetDialogs.h"
#include "sheets/SignSheet.h"
#include "sound/AudioInput.h"
#include "sound/AudioOutput.h"
#include "sound/MorseEar.h"
#include "sound/MorseSoundDialog.h"

namespace {

QString gOut;
bool gFailed = false;

void Fail(const QString& what) {
    std::fprintf(stderr, "lettrix_handbuch_shots: %s\n", qPrintable(what));
    gFailed = true;
}

// Lets the windows lay themselves out and paint.
void Settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(20);
    }
}

void Save(const QImage& image, const QString& name) {
    const QString path = QDir(gOut).filePath(name);
    // Opaque RGB, highest compression.
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "PNG", 0)) Fail("cannot write " + path);
    std::printf("%s\n", qPrintable(path));
}

void Grab(QWidget* window, const QString& name) {
    Settle();
    Save(window->grab().toImage(), name);
}

// Each character a key press with its text, umlauts included (a German
// keyboard's keys carry their Latin-1 code).
void TypeKeys(QWidget* widget, const QString& text) {
    widget->setFocus();
    for (const QChar c : text) {
        const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

// Warnings of the program during a shot are written out, not shown.
struct Stderr : platform::Presenter {
    void present(const QString& text) override { Fail("the program warns: " + text); }
};

// The program as it starts: the main window and Pictavo.
struct Program {
    Program() {
        form1 = std::make_unique<TForm1>(state);
        form2 = std::make_unique<TForm2>(state);
        form1->setForm2(form2.get());
        form1->move(0, 0);
        form1->show();
        form1->activateWindow();
        if (!QTest::qWaitForWindowActive(form1.get())) Fail("the main window did not become active");
    }
    ~Program() {
        form2.reset();
        form1.reset();
    }
    // Typed into the input pane, key by key, after "Eingabe löschen" has
    // taken the greeting away.
    void type(const QString& text) {
        click(form1->BitBtn2);
        TypeKeys(form1->Memo1, text);
    }
    static void click(QAbstractButton* button) {
        if (!button->isEnabled()) Fail(button->objectName() + " is not enabled");
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void trigger(const char* action) {
        auto* a = form1->findChild<QAction*>(QString::fromLatin1(action));
        if (a == nullptr)
            Fail(QStringLiteral("no action ") + action);
        else
            a->trigger();
    }
    void mode(int item) {
        QRadioButton* button = form1->RadioGroup1->item(item);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    void clean() { click(form1->BitBtn4); }

    lettrix::WorkingState state;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
};

// The modal dialog that `open` shows, set by `prepare`, grabbed and closed.
void GrabModal(const QString& name, const std::function<void()>& open,
               const std::function<void(QWidget*)>& prepare = {}) {
    bool seen = false;
    QTimer::singleShot(100, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr) return;
        seen = true;
        if (prepare) prepare(dialog);
        Grab(dialog, name);
        static_cast<QDialog*>(dialog)->reject();
    });
    open();
    if (!seen) Fail("no dialog for " + name);
}

// A sound input that hears two stations keyed in Morse, at once: the
// stronger at 650 Hz, another at 900 Hz, in a little noise.
class KeyedInput : public platform::AudioInput {
public:
    int open() override { return kRate; }
    void start(platform::SampleSink sink) override {
        const std::vector<float> first = Keyed("CQ CQ DE DL1ABC", 18, 650);
        const std::vector<float> second = Keyed("TEST DE OK2XYZ", 22, 900);
        std::vector<float> samples(std::max(first.size(), second.size()) + kRate, 0.0f);
        std::mt19937 rng(7);
        std::normal_distribution<float> noise(0.0f, 0.02f);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            if (i < first.size()) samples[i] += 0.5f * first[i];
            if (i < second.size()) samples[i] += 0.3f * second[i];
            samples[i] += noise(rng);
        }
        for (std::size_t at = 0; at < samples.size(); at += kRate / 50)
            sink(samples.data() + at, std::min<std::size_t>(kRate / 50, samples.size() - at));
    }
    void stop() override {}

private:
    static constexpr int kRate = 8000;
    static std::vector<float> Keyed(lettrix::TextView text, int wpm, int tone) {
        lettrix::sound::MorseSoundSettings s;
        s.wpm = wpm;
        s.toneHz = tone;
        s.sampleRate = kRate;
        return lettrix::sound::MorseSoundSamples(text, s);
    }
};

// A sound device that has played the whole sound at once.
class PlayedOutput : public platform::AudioOutput {
public:
    int open() override { return 44100; }
    void play(platform::SampleSource) override {
        QTimer::singleShot(0, this, [this] { emit finished(); });
    }
    void stop() override {}
    bool playing() const override { return false; }
};

void MainWindowShots() {
    {
        Program p;
        p.type(QStringLiteral("Hallo Klasse 7b, wir treffen uns morgen um 8 Uhr am Schultor."));
        p.clean();
        Grab(p.form1.get(), "hauptfenster.png");
    }
    {
        Program p;
        p.type(QStringLiteral("Gr\u00FC\u00DFe aus K\u00F6ln: Am 12. M\u00E4rz, 14.30 Uhr, beginnt die Fahrt!"));
        p.mode(2);  // "Ziffern und Punkt bleiben erhalten"
        p.clean();
        Grab(p.form1.get(), "bereinigen.png");
    }
    {
        Program p;
        p.type(QStringLiteral("Angriff im Morgengrauen. Treffpunkt H\u00F6he 312, 6 Uhr!"));
        Program::click(p.form1->Button16);  // "ENIGMA - Raster 44"
        Program::click(p.form1->BitBtn5);   // "Fünfer-Blöcke generieren"
        Grab(p.form1.get(), "enigma-stil.png");
    }
    {
        Program p;
        p.type(QStringLiteral("Geheime Botschaft"));
        p.clean();
        Program::click(p.form1->Button1);  // "Text zu Polybius-Code 5 X 5"
        Grab(p.form1.get(), "polybius.png");
    }
    {
        Program p;
        p.type(QStringLiteral("Schule"));
        p.trigger("ActionSpellDin5009of2022");  // "ICAO und DIN 5009:2022"
        Grab(p.form1.get(), "buchstabieren.png");
    }
    {
        Program p;
        p.type(QStringLiteral("Hallo Welt"));
        p.clean();
        Program::click(p.form1->Button12);  // "CCITT-2 - Murray Code"
        Grab(p.form1.get(), "fernschreib.png");
    }
    {
        Program p;
        p.type(QStringLiteral("Hallo"));
        p.clean();
        Program::click(p.form1->Button9);  // "Text zu Binär-Code"
        Grab(p.form1.get(), "ascii-binaer.png");
    }
    {
        Program p;
        p.type(QStringLiteral("SOS Hilfe"));
        p.trigger("ActionMorse");  // "Text zu MORSE-Code"
        Grab(p.form1.get(), "morse-text.png");
    }
    {
        // A menu is a window of its own: drawn over the main window where it
        // opened.
        Program p;
        p.type(QStringLiteral("Hallo"));
        p.form1->MenuBar->setActiveAction(p.form1->MenuEdit->menuAction());
        Settle();
        QImage shot = p.form1->grab().toImage();
        QMenu* menu = p.form1->MenuEdit;
        if (!menu->isVisible()) Fail("the menu \"Bearbeiten\" did not open");
        QPainter painter(&shot);
        painter.drawPixmap(p.form1->mapFromGlobal(menu->pos()), menu->grab());
        painter.end();
        menu->hide();
        Save(shot, "tastatur.png");
    }
}

void OtherWindowShots() {
    {
        Program p;
        p.type(QStringLiteral("Flaggen lernen macht Spa\u00DF"));
        p.clean();
        Program::click(p.form1->Button2);  // "Flaggenzeichen"
        Program::click(p.form2->BitBtn2);  // "Code eintragen"
        Grab(p.form2.get(), "pictavo.png");
        // An exercise with its solution, as a teacher sets it.
        GrabModal(
            "arbeitsblatt-dialog.png", [&] { Program::click(p.form2->PrintButton); },
            [](QWidget* dialog) {
                for (auto* box : dialog->findChildren<QCheckBox*>()) {
                    const QString caption = box->text();
                    if (caption.startsWith(QStringLiteral("&Titel")) ||
                        caption.contains(QStringLiteral("bungsblatt")) ||
                        caption.contains(QStringLiteral("sung auf")) || caption.startsWith(QStringLiteral("&Name")))
                        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
                }
                if (auto* title = dialog->findChild<QLineEdit*>()) {
                    title->selectAll();
                    TypeKeys(title, QStringLiteral("Flaggen lesen"));
                }
            });
    }
    {
        Program p;
        p.type(QStringLiteral("Lesen"));
        p.clean();
        Program::click(p.form1->Button8);  // "Braille-Schrift"
        Program::click(p.form2->BitBtn2);
        Grab(p.form2.get(), "braille.png");
    }
    {
        // An exercise page with its title and name line, at 72 dpi.
        platform::SheetSettings settings;
        settings.options.exercise = true;
        settings.options.title = true;
        settings.options.nameLine = true;
        settings.title = QStringLiteral("Flaggen lesen");
        settings.sheetText = true;  // the words apart, as on the command line
        const platform::SignSheet sheet(1, "WIR LERNEN FLAGGEN", settings);
        Save(sheet.pageImage(settings.page(), 0, 96), "arbeitsblatt.png");
    }
    {
        Program p;
        p.form1->ShowCodeTables();
        auto* tables = p.form1->findChild<TCodeTables*>();
        if (tables == nullptr) {
            Fail("no Code-Tafeln window");
        } else {
            tables->resize(1120, 720);
            // The page of the flags, by a click on its tab.
            auto* pages = tables->findChild<QTabWidget*>(QStringLiteral("CodeTablePages"));
            QTabBar* tabs = pages != nullptr ? pages->tabBar() : nullptr;
            for (int i = 0; tabs != nullptr && i < tabs->count(); ++i)
                if (tabs->tabText(i) == QStringLiteral("Flaggenzeichen"))
                    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            if (pages == nullptr || pages->tabText(pages->currentIndex()) != QStringLiteral("Flaggenzeichen"))
                Fail("the page \"Flaggenzeichen\" of the Code-Tafeln did not open");
            Grab(tables, "code-tafeln.png");
        }
    }
    {
        Program p;
        p.trigger("ActionEnigma");
        EnigmaWindow* enigma = p.form1->Enigma;
        if (enigma == nullptr) {
            Fail("no Enigma window");
        } else {
            enigma->activateWindow();
            if (!QTest::qWaitForWindowActive(enigma)) Fail("the Enigma window did not become active");
            TypeKeys(enigma, QStringLiteral("HALLO"));
            Grab(enigma, "enigma-maschine.png");
        }
    }
    {
        Program p;
        p.type(QStringLiteral("Treffen am Brunnen"));
        p.trigger("ActionCiphers");
        auto* dialog = p.form1->findChild<CipherDialog*>();
        if (dialog == nullptr)
            Fail("no cipher dialog");
        else
            Grab(dialog, "chiffren-dialog.png");
    }
    {
        Program p;
        p.type(QStringLiteral("SOS"));
        GrabModal("morse-ton.png", [&] { p.trigger("ActionMorseSettings"); });
    }
    {
        const platform::AudioInputFactory old =
            platform::SetAudioInputFactory([] { return std::make_unique<KeyedInput>(); });
        Program p;
        Program::click(p.form1->BitBtn2);  // "Eingabe löschen"
        p.trigger("ActionMorseListen");    // "MORSE mithören"
        auto* ear = p.form1->findChild<MorseListenDialog*>();
        if (ear == nullptr) {
            Fail("no listening window");
        } else {
            QTest::qWait(300);  // the display follows every 100 ms
            Grab(ear, "morse-mithoeren.png");
            // Beside it, what it wrote into the input pane.
            std::printf("heard: %s\n", p.form1->Memo1->toPlainText().toUtf8().constData());
            ear->close();
        }
        platform::SetAudioInputFactory(old);
    }
    {
        // The Koch trainer after a session of lesson 5 with two slips, its
        // progress kept in a folder of its own.
        QTemporaryDir data;
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        const platform::AudioOutputFactory old =
            platform::SetAudioOutputFactory([] { return std::make_unique<PlayedOutput>(); });
        Program p;
        p.trigger("ActionKoch");
        KochTrainer* koch = p.form1->Koch;
        if (koch == nullptr) {
            Fail("no Koch trainer");
        } else {
            koch->activateWindow();
            if (!QTest::qWaitForWindowActive(koch)) Fail("the Koch trainer did not become active");
            koch->Lesson->setCurrentIndex(4);
            koch->useSeed(5);
            Program::click(koch->StartButton);
            Settle();
            QString typed = QString::fromLatin1(koch->lessonText().c_str()).toLower();
            typed.remove(8, 1);
            typed[20] = typed[20] == u'k' ? u'r' : u'k';
            TypeKeys(koch->Typed, typed);
            Program::click(koch->ScoreButton);
            koch->resize(700, 760);
            Grab(koch, "koch-trainer.png");
        }
        platform::SetAudioOutputFactory(old);
        qunsetenv("XDG_DATA_HOME");
    }
}

// A sound device that plays nothing: the windows look as they do with one.
class QuietOutput : public platform::AudioOutput {
public:
    int open() override { return 44100; }
    void play(platform::SampleSource) override {}
    void stop() override {}
    bool playing() const override { return false; }
};

void PracticeShots() {
    const platform::AudioOutputFactory old =
        platform::SetAudioOutputFactory([] { return std::make_unique<QuietOutput>(); });
    // The quiz keeps its statistics in a folder of its own here, not the user's.
    const QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    {
        Program p;
        p.trigger("ActionSendingPractice");
        auto* window = p.form1->findChild<practice::SendingPracticeWindow*>();
        auto* key = window != nullptr ? window->findChild<QWidget*>(QStringLiteral("KeyArea")) : nullptr;
        if (key == nullptr) {
            Fail("no sending practice window");
        } else {
            // "CQ" at 12 wpm by a hand whose dashes are a little short.
            double now = 0;
            window->setClock([&now] { return now; });
            const double unit = 0.1;
            for (const char* code : {"-.-.", "--.-"}) {
                for (const char* e = code; *e != '\0'; ++e) {
                    QTest::keyPress(key, Qt::Key_Space);
                    now += (*e == '-' ? 2.4 : 1.0) * unit;
                    QTest::keyRelease(key, Qt::Key_Space);
                    now += unit;
                    window->tick();
                }
                now += 2 * unit;
                window->tick();
            }
            now += 3;
            window->tick();
            Grab(window, "ueben-geben.png");
        }
    }
    {
        Program p;
        p.trigger("ActionSignQuiz");
        auto* quiz = p.form1->findChild<practice::SignQuizWindow*>();
        auto* mode = quiz != nullptr ? quiz->findChild<QComboBox*>(QStringLiteral("AnswerMode")) : nullptr;
        if (mode == nullptr) {
            Fail("no sign quiz window");
        } else {
            mode->setCurrentIndex(1);
            quiz->setSeed(11);
            quiz->startRound();
            quiz->answer(quiz->round()->current());
            Grab(quiz, "ueben-quiz.png");
        }
    }
    platform::SetAudioOutputFactory(old);
}

int Scale(const QString& in, const QString& out, int width) {
    QImage page(in);
    if (page.isNull()) {
        Fail("cannot read " + in);
        return 1;
    }
    gOut = QFileInfo(out).absolutePath();
    Save(page.scaledToWidth(width, Qt::SmoothTransformation), QFileInfo(out).fileName());
    return gFailed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() == 5 && args[1] == QStringLiteral("--scale")) return Scale(args[2], args[3], args[4].toInt());
    if (args.size() != 4 || args[1] != QStringLiteral("--pictures")) {
        std::fprintf(stderr, "usage: lettrix_handbuch_shots --pictures FOLDER OUTPUT_FOLDER\n"
                             "       lettrix_handbuch_shots --scale IN.png OUT.png WIDTH\n");
        return 2;
    }
    gOut = args[3];
    QDir().mkpath(gOut);
    platform::InstallGermanTranslations(app);
    QApplication::setWindowIcon(platform::ProgramIcon());
    // No blinking cursor: the same shot every time.
    QApplication::setCursorFlashTime(0);
    platform::SetPictureSource(platform::FindPictureSource(args[2], QString()));
    Stderr warnings;
    platform::SetWarningPresenter(&warnings);
    platform::SetErrorPresenter(&warnings);
    MainWindowShots();
    OtherWindowShots();
    PracticeShots();
    return gFailed ? 1 : 0;
}
