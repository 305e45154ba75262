// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar of the main window: files, editing of the panes, the
// converters of the "Codes" menu and the help. createMenus() builds it; the
// bar sits above the laid-out area, which moves down by its height.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTextCursor>
#include <QTextDocument>
#include <array>
#include <new>
#include <utility>

#include "app/Form1.h"
#include "charts/CodeTables.h"
#include "ciphers/CipherDialog.h"
#include "ciphers/EnigmaWindow.h"
#include "core/codes/braille.h"
#include "core/codes/code_table.h"
#include "core/codes/decoders.h"
#include "core/codes/morse.h"
#include "core/codes/spelling.h"
#include "core/codes/teleprinter.h"
#include "core/cp1252.h"
#include "core/file_writer.h"
#include "core/messages.h"
#include "core/practice/koch_progress.h"
#include "core/practice/practice_file.h"
#include "core/practice/sign_quiz.h"
#include "core/text_file.h"
#include "platform/Dialogs.h"
#include "platform/Encoding.h"
#include "platform/FileDialogs.h"
#include "platform/Handbuch.h"
#include "platform/PictureSource.h"
#include "platform/SafeFile.h"
#include "platform/WindowPlacement.h"
#include "practice/KochTrainer.h"
#include "practice/SendingPractice.h"
#include "practice/SignQuiz.h"

using lettrix::Text;
using lettrix::TextView;

namespace {

const QString kTextFilter = QStringLiteral("Textdateien (*.txt);;Alle Dateien (*)");

QAction* AddAction(QMenu* menu, const char* name, const QString& caption, std::function<void()> handler,
                   const QKeySequence& shortcut = {}) {
    auto* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    QObject::connect(action, &QAction::triggered, menu,
                     [handler = std::move(handler)] { platform::RunGuarded(handler); });
    return action;
}

QString Quoted(const QString& path) { return QStringLiteral("\u201E%1\u201C").arg(QFileInfo(path).fileName()); }

// An entry that opens a window of the owner's: made by `make` the first time,
// then shown beside the owner, in front, with the keys.
template <typename Window, typename Make>
void AddWindowEntry(QMenu* menu, const char* name, const QString& caption, QWidget* owner, Window*& window, Make make) {
    AddAction(menu, name, caption, [owner, &window, make] {
        if (window == nullptr) window = make();
        platform::ShowBeside(window, owner);
        window->raise();
        window->activateWindow();
    });
}

}  // namespace

int TForm1::MenuHeight() const { return MenuBar != nullptr ? MenuBar->height() : 0; }

void TForm1::createMenus() {
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    MenuBar->setAccessibleName(QStringLiteral("Men\u00FCleiste"));
    // Alt+E, Alt+W and Alt+C belong to the buttons.
    MenuFile = MenuBar->addMenu(QStringLiteral("&Datei"));
    MenuFile->setObjectName(QStringLiteral("MenuFile"));
    AddAction(
        MenuFile, "ActionOpen", QStringLiteral("Text \u00F6&ffnen\u2026"), [this] { OpenTextFile(); },
        QKeySequence::Open);
    AddAction(
        MenuFile, "ActionSave", QStringLiteral("Ausgabe &speichern unter\u2026"), [this] { SaveOutput(); },
        QKeySequence::Save);
    MenuFile->addSeparator();
    AddAction(MenuFile, "ActionQuit", QStringLiteral("&Beenden"), [this] { close(); });

    MenuEdit = MenuBar->addMenu(QStringLiteral("&Bearbeiten"));
    MenuEdit->setObjectName(QStringLiteral("MenuEdit"));
    // The output pane with the focus, or the one the user was in before the
    // menu bar took it; null for the input pane, meant when no pane is.
    auto readOnlyPane = [this]() -> platform::ReadOnlyMemo* {
        QWidget* focused = focusWidget();
        if (focused == nullptr || qobject_cast<QMenuBar*>(focused) != nullptr) focused = editFocus_;
        if (focused == Memo2 || focused == Memo3) return static_cast<platform::ReadOnlyMemo*>(focused);
        return nullptr;
    };
    auto editAction = [this](const char* name, const QString& caption, QKeySequence::StandardKey key,
                             std::function<void()> handler) {
        QAction* action = AddAction(MenuEdit, name, caption, std::move(handler), key);
        action->setShortcutContext(Qt::WidgetShortcut);
        return action;
    };
    QAction* cut = editAction("ActionCut", QStringLiteral("&Ausschneiden"), QKeySequence::Cut, [this, readOnlyPane] {
        if (readOnlyPane() == nullptr) Memo1->cut();
    });
    editAction("ActionCopy", QStringLiteral("&Kopieren"), QKeySequence::Copy, [this, readOnlyPane] {
        if (auto* pane = readOnlyPane())
            pane->copy();
        else
            Memo1->copy();
    });
    QAction* paste =
        editAction("ActionPaste", QStringLiteral("E&inf\u00FCgen"), QKeySequence::Paste, [this, readOnlyPane] {
            if (readOnlyPane() == nullptr) Memo1->paste();
        });
    MenuEdit->addSeparator();
    editAction("ActionSelectAll", QStringLiteral("Alles aus&w\u00E4hlen"), QKeySequence::SelectAll,
               [this, readOnlyPane] {
                   if (auto* pane = readOnlyPane())
                       pane->selectAll();
                   else
                       Memo1->selectAll();
               });
    // A read-only output pane with the focus can be copied from, not cut or
    // pasted into.
    auto enableEntries = [cut, paste, readOnlyPane] {
        const bool editable = readOnlyPane() == nullptr;
        cut->setEnabled(editable);
        paste->setEnabled(editable);
    };
    // The menu bar takes the focus when opened by Alt or F10, the menus and
    // other popups when shown: the control before them stays the target.
    editFocus_ = focusWidget();
    connect(qApp, &QApplication::focusChanged, this, [this, enableEntries](QWidget*, QWidget* now) {
        if (now == nullptr || now->window() != this || qobject_cast<QMenuBar*>(now) != nullptr) return;
        editFocus_ = now;
        enableEntries();
    });
    connect(MenuEdit, &QMenu::aboutToShow, this, enableEntries);
    enableEntries();

    MenuCodes = MenuBar->addMenu(QStringLiteral("C&odes"));
    MenuCodes->setObjectName(QStringLiteral("MenuCodes"));
    addCodeMenu();

    MenuCiphers = MenuBar->addMenu(QStringLiteral("Chi&ffren"));
    MenuCiphers->setObjectName(QStringLiteral("MenuCiphers"));
    addCipherMenu();

    MenuPractice = MenuBar->addMenu(QStringLiteral("&\u00DCben"));
    MenuPractice->setObjectName(QStringLiteral("MenuPractice"));
    addPracticeMenu();

    MenuHelp = MenuBar->addMenu(QStringLiteral("&Hilfe"));
    MenuHelp->setObjectName(QStringLiteral("MenuHelp"));
    AddAction(MenuHelp, "ActionTables", QStringLiteral("&Code-Tafeln"), [this] { ShowCodeTables(); });
    AddAction(MenuHelp, "ActionAbout", QStringLiteral("\u00DC&ber Lettrix"), [this] { ShowAbout(); });
    // F1 here and in the other windows opens the page of the window in front.
    MenuHelp->insertAction(MenuHelp->actions().constFirst(),
                           platform::AddHandbuchKey(this, QStringLiteral("erste-schritte.html")));

    for (QMenu* menu : {MenuFile, MenuEdit, MenuCodes, MenuCiphers, MenuPractice, MenuHelp})
        menu->setAccessibleName(menu->title().remove(QLatin1Char('&')));
    // The button that shows the menus a narrow bar has no room for.
    for (auto* button : MenuBar->findChildren<QAbstractButton*>())
        button->setAccessibleName(QStringLiteral("Weitere Men\u00FCs"));

    // The bar above the laid-out area: the window grows by its height.
    const int height = MenuBar->sizeHint().height();
    MenuBar->setGeometry(0, 0, width(), height);
    Panel1->move(Panel1->pos() + QPoint(0, height));
    StatusBar1->move(StatusBar1->pos() + QPoint(0, height));
    resize(width(), this->height() + height);
}

// ---- Datei

bool TForm1::LoadTextFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isDir()) {
        platform::MessageBoxWarning(QStringLiteral("%1 ist ein Ordner, keine Textdatei.").arg(Quoted(path)));
        return false;
    }
    if (!info.exists()) {
        platform::MessageBoxWarning(QStringLiteral("Die Datei %1 gibt es nicht.").arg(Quoted(path)));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        platform::MessageBoxWarning(QStringLiteral("Die Datei %1 kann nicht gelesen werden (%2).")
                                        .arg(Quoted(path), info.isReadable() ? QStringLiteral("Lesefehler")
                                                                             : QStringLiteral("keine Leserechte")));
        return false;
    }
    try {
        std::string bytes;
        if (file.size() > 0) bytes.reserve(static_cast<std::size_t>(file.size()));
        char buffer[1 << 16];
        for (;;) {
            const qint64 n = file.read(buffer, sizeof buffer);
            if (n < 0) {
                platform::MessageBoxWarning(
                    QStringLiteral("Die Datei %1 kann nicht gelesen werden (Lesefehler).").arg(Quoted(path)));
                return false;
            }
            if (n == 0) break;
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
        const Text text = lettrix::DecodeTextFile(bytes);
        std::string().swap(bytes);
        Memo1->setText(text);
        // A loaded file is the user's text, as if typed.
        fileLoaded_ = true;
    } catch (const std::bad_alloc&) {
        platform::MessageBoxWarning(
            QStringLiteral("Die Datei %1 ist zu gro\u00DF f\u00FCr den freien Speicher.").arg(Quoted(path)));
        return false;
    } catch (const std::length_error&) {
        platform::MessageBoxWarning(
            QStringLiteral("Die Datei %1 ist zu gro\u00DF f\u00FCr den freien Speicher.").arg(Quoted(path)));
        return false;
    }
    return true;
}

void TForm1::OpenTextFile() {
    const QString path = platform::ChooseFileToOpen(this, QStringLiteral("Text \u00F6ffnen"), kTextFilter);
    if (path.isEmpty()) return;
    platform::BusyCursor busy;
    LoadTextFile(path);
}

std::string TForm1::OutputForSaving() const {
    // An output pane counts when it is shown and holds something.
    const bool first = Memo2->isVisibleTo(this) && !Memo2->view().empty();
    const bool second = Memo3->isVisibleTo(this) && !Memo3->view().empty();
    std::string out;
    if (first && second) {
        out = "Ausgabe 1\n\n" + lettrix::Cp1252ToUtf8(Memo2->text()) + "\n\nAusgabe 2\n\n" +
              lettrix::Cp1252ToUtf8(Memo3->text()) + "\n";
    } else if (first || second) {
        out = lettrix::Cp1252ToUtf8((first ? Memo2 : Memo3)->text());
    } else {
        // No output: the window shows the input pane's text (a cleaned text,
        // blocks), and that is what is saved.
        out = lettrix::Cp1252ToUtf8(Memo1->text());
    }
    return out;
}

void TForm1::SaveOutput() {
    const bool output =
        (Memo2->isVisibleTo(this) && !Memo2->view().empty()) || (Memo3->isVisibleTo(this) && !Memo3->view().empty());
    if (!output && Memo1->document()->isEmpty()) {
        platform::MessageBoxWarning(QStringLiteral("Es gibt nichts zu speichern: Eingabe und Ausgabe sind leer."));
        return;
    }
    // A name without a suffix is a text file.
    const QString path =
        platform::WithSuffix(platform::ChooseFileToSave(this, QStringLiteral("Ausgabe speichern unter"), kTextFilter),
                             QStringLiteral(".txt"));
    if (path.isEmpty()) return;
    platform::BusyCursor busy;
    const std::string text = OutputForSaving();
    lettrix::FileWriter file(platform::FileSystemName(path));
    if (!file.Write(text) || !file.Commit())
        platform::MessageBoxWarning(
            QStringLiteral("Die Datei %1 kann nicht geschrieben werden (%2).")
                .arg(Quoted(path), platform::ToQString(lettrix::FileErrorReason(file.error()))));
}

// ---- Hilfe

void TForm1::ShowCodeTables() {
    if (codeTables_ == nullptr) {
        codeTables_ = new TCodeTables(this);
        // A sign typed by picture goes to the end of the input pane, as if
        // typed there (undo takes it back).
        codeTables_->onSign([this](char c) {
            Memo1->moveCursor(QTextCursor::End);
            Memo1->insertPlainText(platform::ToQString(TextView(&c, 1)));
        });
    }
    platform::ShowBeside(codeTables_, this);
}

void TForm1::ShowAbout() {
    const platform::PictureSource& source = platform::CurrentPictureSource();
    const QString folder = source.folder.isEmpty() ? QStringLiteral("das Arbeitsverzeichnis") : source.folder;
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("\u00DCber Lettrix"),
                                QStringLiteral("Lettrix %1\n\nWandelt Texte in klassische Codes und zur\u00FCck.\n\n"
                                               "Lizenz: GPL-3.0-or-later\n\nBilder werden gelesen aus: %2")
                                    .arg(QStringLiteral(LETTRIX_VERSION), folder),
                                QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("AboutBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

// ---- Codes

void TForm1::showCodeResult(const QString& caption, Text result) {
    Label1->setCaption(caption);
    Memo3->hide();
    Label3->hide();
    Label5->hide();
    Memo2->show();
    Edit2->setText(lettrix::DecimalText(result.size()));
    Memo2->setText(std::move(result));
}

void TForm1::addCodeMenu() {
    using lettrix::DecodedText;
    namespace messages = lettrix::messages;
    struct Decoder {
        const char* name;
        QString entry;
        QString caption;
        const lettrix::TokenDecoder& code;
    };
    // Nothing is left out in silence: the characters without a code are
    // named in a warning after the result.
    auto warnOfSkipped = [](TextView pane, const std::array<bool, 256>& writes) {
        if (const lettrix::SkippedText skipped = lettrix::FindSkipped(pane, writes); skipped.count > 0)
            platform::MessageBoxWarning(messages::SkippedCharacters(skipped.count, skipped.names));
    };
    auto emptyPane = [this] {
        // As the cleaning: nothing to convert, and no stale result.
        Memo2->clear();
        Memo2->hide();
        Edit2->setText("0");
        platform::MessageBoxWarning(messages::kEmptyInput);
    };
    auto encoder = [this, warnOfSkipped, emptyPane](const char* name, const QString& entry, const QString& caption,
                                                    Text (*encode)(TextView), std::array<bool, 256> (*writes)()) {
        AddAction(MenuCodes, name, entry, [this, caption, encode, writes, warnOfSkipped, emptyPane] {
            const Text pane = Memo1->text();
            if (pane.empty()) {
                emptyPane();
                return;
            }
            showCodeResult(caption, encode(pane));
            warnOfSkipped(pane, writes());
        });
    };
    auto decoder = [this](const Decoder& d) {
        AddAction(MenuCodes, d.name, d.entry, [this, caption = d.caption, &code = d.code] {
            const DecodedText decoded = code.decode(Memo1->text());
            Label1->setCaption(caption);
            Memo3->hide();
            Label3->hide();
            Label5->hide();
            if (decoded.known == 0) {
                // Nothing decoded: the pane keeps nothing of an earlier result.
                Memo2->clear();
                Memo2->hide();
                Edit2->setText("0");
                platform::MessageBoxWarning(code.none);
                return;
            }
            showCodeResult(caption, decoded.text);
            if (decoded.unknown > 0)
                platform::MessageBoxWarning(messages::UnknownTokens(decoded.unknown, code.one, code.many));
        });
    };
    encoder("ActionMorse", QStringLiteral("Text zu &MORSE-Code"), QStringLiteral("MORSE-Code"), &lettrix::EncodeMorse,
            &lettrix::MorseWrites);
    decoder({"ActionMorseDecode", QStringLiteral("MORSE-Code zu &Text"), QStringLiteral("MORSE-Code"),
             lettrix::kMorseDecoder});
    encoder("ActionBraille", QStringLiteral("Text zu B&raille-Punkten"), QStringLiteral("Braille-Schrift"),
            &lettrix::EncodeBrailleDots, &lettrix::BrailleWrites);
    decoder({"ActionBrailleDecode", QStringLiteral("Braille-&Punkte zu Text"), QStringLiteral("Braille-Schrift"),
             lettrix::kBrailleDecoder});
    MenuCodes->addSeparator();
    decoder({"ActionCcitt2Decode", QStringLiteral("CCITT-&2 zu Text"), QStringLiteral("Typ CCITT2-Code - Murray-Code"),
             lettrix::kCcitt2Decoder});
    decoder({"ActionCcitt2MirroredDecode", QStringLiteral("CCITT-2 &gespiegelt zu Text"),
             QStringLiteral("Typ CCITT-2 Murray-Code gespiegelt"), lettrix::kCcitt2MirroredDecoder});
    decoder({"ActionCcitt1Decode", QStringLiteral("CCITT-&1 zu Text (Buchstaben)"),
             QStringLiteral("Typ CCITT1-Code - Baudot-Code"), lettrix::kCcitt1Decoder});
    MenuCodes->addSeparator();
    decoder({"ActionSpellDecode", QStringLiteral("B&uchstabier-Alphabete zu Text"),
             QStringLiteral("Buchstabieralphabete"), lettrix::kSpellingDecoder});
    // The standard spelling alphabets: ICAO in the first pane, DIN 5009 in
    // the second. The button keeps the program's own lists.
    QMenu* standards = MenuCodes->addMenu(QStringLiteral("Text &buchstabieren nach Norm"));
    standards->setObjectName(QStringLiteral("MenuSpellStandard"));
    standards->setAccessibleName(QStringLiteral("Text buchstabieren nach Norm"));
    auto spellStandard = [this, standards, warnOfSkipped, emptyPane](const char* name, const QString& entry,
                                                                     lettrix::SpellingList german) {
        AddAction(standards, name, entry, [this, german, warnOfSkipped, emptyPane] {
            const Text pane = Memo1->text();
            if (pane.empty()) {
                emptyPane();
                return;
            }
            Text first = lettrix::SpellInList(pane, lettrix::SpellingList::Icao);
            Label1->setCaption(QStringLiteral("Buchstabieralphabete"));
            Edit2->setText(lettrix::DecimalText(first.size()));
            Memo2->show();
            Memo3->show();
            Memo2->setText(std::move(first));
            Memo3->setText(lettrix::SpellInList(pane, german));
            // Characters that either alphabet cannot spell are named.
            const auto icao = lettrix::SpellingWrites(lettrix::SpellingList::Icao);
            auto both = lettrix::SpellingWrites(german);
            for (std::size_t b = 0; b < both.size(); ++b) both[b] = both[b] && icao[b];
            warnOfSkipped(pane, lettrix::TakingLayout(both));
        });
    };
    spellStandard("ActionSpellDin5009", QStringLiteral("ICAO und DIN 5009 (&1983)"), lettrix::SpellingList::Din5009);
    spellStandard("ActionSpellDin5009of2022", QStringLiteral("ICAO und DIN 5009:&2022"),
                  lettrix::SpellingList::Din5009of2022);
}

// ---- Chiffren

void TForm1::addCipherMenu() {
    // The ciphers take the working text, or the input pane when there is
    // none, as the sound does; their results go to the first output pane.
    auto text = [this] {
        followInputPane();
        const Text& work = state().WorkText;
        return work.empty() ? Memo1->text() : work;
    };
    AddAction(MenuCiphers, "ActionEnigma", QStringLiteral("&Enigma-Maschine\u2026"), [this, text] {
        if (Enigma == nullptr)
            Enigma = new EnigmaWindow(
                text, [this](Text result, const QString& key) { showCodeResult(key, std::move(result)); }, this);
        // The first time centred on the main window, then where it was left.
        platform::ShowBeside(Enigma, this);
    });
    AddAction(MenuCiphers, "ActionCiphers", QStringLiteral("&ADFGX, ADFGVX, Caesar, Vigen\u00E8re\u2026"),
              [this, text] {
                  // Open beside the main window, for a run each way.
                  auto* dialog = new CipherDialog(
                      text, [this](Text result, const QString& caption) { showCodeResult(caption, std::move(result)); },
                      this);
                  dialog->setAttribute(Qt::WA_DeleteOnClose);
                  dialog->show();
                  // Keys go to the dialog, not on to the main window (F1
                  // then opens the dialog's page of the Handbuch).
                  dialog->raise();
                  dialog->activateWindow();
              });
    // A cipher text goes on to the blocks, the signs, the sheets and the
    // sound from the input pane: taken over as if the user had typed it.
    MenuCiphers->addSeparator();
    AddAction(MenuCiphers, "ActionOutputToInput", QStringLiteral("Ausgabe 1 als Ein&gabe \u00FCbernehmen"), [this] {
        if (!Memo2->isVisible() || Memo2->text().empty()) {
            platform::MessageBoxWarning(QStringLiteral("\u201EAusgabe 1\u201C ist leer."));
            return;
        }
        Memo1->setText(Memo2->text());
        fileLoaded_ = true;
        followInputPane();
    });
}

// ---- Üben

void TForm1::addPracticeMenu() {
    // One line per exercise.
    AddWindowEntry(MenuPractice, "ActionKoch", QStringLiteral("MORSE &h\u00F6ren lernen\u2026"), this, Koch, [this] {
        return new KochTrainer(lettrix::practice::PracticeFilePath(lettrix::practice::kKochProgressFile), this);
    });
    AddWindowEntry(MenuPractice, "ActionSendingPractice", QStringLiteral("MORSE &geben \u00FCben\u2026"), this, Sending,
                   [this] { return new practice::SendingPracticeWindow(this); });
    AddWindowEntry(MenuPractice, "ActionSignQuiz", QStringLiteral("&Zeichen-Quiz\u2026"), this, Quiz, [this] {
        return new practice::SignQuizWindow(lettrix::practice::PracticeFilePath(lettrix::practice::kQuizFileName),
                                            this);
    });
}
