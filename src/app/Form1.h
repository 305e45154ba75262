// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: input and output panes, counts, cleaning modes and the
// button column. Handlers set controls, call the core and show results.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

#include "core/codes/teleprinter.h"
#include "core/prep/step_view.h"
#include "core/working_state.h"
#include "platform/Controls.h"
#include "platform/Memo.h"
#include "platform/ReadOnlyMemo.h"

class QAction;
class QMenu;
class QMenuBar;
class TForm2;
class TCodeTables;
class EnigmaWindow;
class KochTrainer;
namespace practice {
class SendingPracticeWindow;
class SignQuizWindow;
}  // namespace practice

class TForm1 : public QWidget {
    Q_OBJECT
public:
    TForm1(lettrix::WorkingState& state, QWidget* parent = nullptr);
    // Lets go of the application's focus changes before the window's parts
    // go (closing the window moves the focus while it is destroyed).
    ~TForm1() override;

    // The graphic code window, created after this one.
    void setForm2(TForm2* form2);

    lettrix::WorkingState& state() { return state_; }
    // The selected item of RadioGroup1 (0-8).
    int CleaningMode() const;

    // Controls, named as in the form.
    QFrame* Panel1 = nullptr;
    platform::StaticText* StaticText3 = nullptr;
    platform::Label* Label1 = nullptr;
    platform::StaticText* StaticText5 = nullptr;
    platform::Edit* Edit1 = nullptr;
    platform::StaticText* StaticText4 = nullptr;
    platform::Edit* Edit2 = nullptr;
    platform::GroupBox* GroupBox2 = nullptr;
    platform::StaticText* StaticText1 = nullptr;
    platform::StaticText* StaticText2 = nullptr;
    platform::Label* Label4 = nullptr;
    platform::Label* Label5 = nullptr;
    platform::Memo* Memo1 = nullptr;
    platform::ReadOnlyMemo* Memo2 = nullptr;
    platform::ReadOnlyMemo* Memo3 = nullptr;
    platform::Label* Label2 = nullptr;
    platform::Label* Label3 = nullptr;
    platform::RadioGroup* RadioGroup1 = nullptr;
    platform::CheckBox* CheckBox1 = nullptr;
    platform::GroupBox* GroupBox1 = nullptr;
    platform::StatusBar* StatusBar1 = nullptr;

    platform::Button* Button1 = nullptr;
    platform::Button* Button2 = nullptr;
    platform::Button* Button3 = nullptr;
    platform::Button* Button4 = nullptr;
    platform::Button* Button5 = nullptr;
    platform::Button* Button6 = nullptr;
    platform::Button* Button7 = nullptr;
    platform::Button* Button8 = nullptr;
    platform::Button* Button9 = nullptr;
    platform::Button* Button10 = nullptr;
    platform::Button* Button11 = nullptr;
    platform::Button* Button12 = nullptr;
    platform::Button* Button13 = nullptr;
    platform::Button* Button14 = nullptr;
    platform::Button* Button15 = nullptr;
    platform::Button* Button16 = nullptr;
    platform::Button* Button17 = nullptr;
    platform::BitBtn* BitBtn1 = nullptr;
    platform::BitBtn* BitBtn2 = nullptr;
    platform::BitBtn* BitBtn3 = nullptr;
    platform::BitBtn* BitBtn4 = nullptr;
    platform::BitBtn* BitBtn5 = nullptr;
    platform::BitBtn* BitBtn6 = nullptr;
    platform::BitBtn* BitBtn7 = nullptr;
    platform::BitBtn* BitBtn8 = nullptr;
    platform::StaticText* StaticText6 = nullptr;
    platform::StaticText* StaticText7 = nullptr;

    // The menu bar above the laid-out area (Form1Menu.cpp): the controls
    // above stand where they stand in a window without it, moved down by its
    // height. MenuHeight() is that height.
    QMenuBar* MenuBar = nullptr;
    QMenu* MenuFile = nullptr;
    QMenu* MenuEdit = nullptr;
    QMenu* MenuCodes = nullptr;
    QMenu* MenuCiphers = nullptr;    // "Chiffren"
    EnigmaWindow* Enigma = nullptr;  // opened from "Chiffren"
    QMenu* MenuPractice = nullptr;   // "Üben"
    KochTrainer* Koch = nullptr;     // opened from "Üben"
    practice::SendingPracticeWindow* Sending = nullptr;
    practice::SignQuizWindow* Quiz = nullptr;
    QMenu* MenuHelp = nullptr;
    int MenuHeight() const;

    // Row numbers along the left edge of the input pane; entry i is row i + 1.
    std::array<platform::Label*, 26> RowLabels{};

    TForm2* Form2 = nullptr;

    void FormCreate();

    // Cleaning and the other preparations of the input text.
    void BitBtn4Click();
    void Button16Click();
    void BitBtn5Click();
    void BitBtn6Click();
    void BitBtn7Click();
    void BitBtn8Click();

    // Reset and "Eingabe löschen".
    void BitBtn1Click();
    void BitBtn2Click();

    // Code converters.
    void Button1Click();
    void Button11Click();
    void Button5Click();
    void Button15Click();
    void Button4Click();
    void Button7Click();
    void Button12Click();
    void Button13Click();
    void Button6Click();
    void Button9Click();
    void Button10Click();
    void Button14Click();

    // Launchers of the graphic code window.
    void Button2Click();
    void Button3Click();
    void Button8Click();
    void Button17Click();

    // Menu actions (Form1Menu.cpp).
    void OpenTextFile();
    void SaveOutput();
    void ShowCodeTables();
    void ShowAbout();
    // A text read from a file into the input pane: UTF-8, or Windows-1252
    // when the bytes are not UTF-8. False, with the warning shown and the
    // pane untouched, when the file cannot be read.
    bool LoadTextFile(const QString& path);
    // What "Ausgabe speichern unter" saves, as one UTF-8 text: the output
    // panes that are shown and hold something (two under a heading each),
    // else the input pane; empty when all of them are.
    std::string OutputForSaving() const;

    // What the input pane shows is what the converters take: when the user
    // has changed the pane (typed, pasted, cut, loaded a file) since the
    // program last wrote it, its text becomes the working text, whole, and
    // CharCount its length. Every reader of WorkText calls this first.
    void followInputPane();

    // Converters of the "Codes" menu (Form1Menu.cpp): the result goes to
    // Memo2 under the code's name in Label1, its length to Edit2.
    void showCodeResult(const QString& caption, lettrix::Text result);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void createMenus();
    void addCodeMenu();
    void addCipherMenu();
    void addPracticeMenu();
    void wireHandlers();

    // The cleaning and the ENIGMA preparation share their start and their
    // end: the input pane's length goes to CharCount and Edit1, an empty
    // pane is refused with the warning (false); then the pane becomes
    // WorkText, is rewritten by the scan, and the pane, CharCount and Edit2
    // show the result.
    bool takeInputLength(const lettrix::Text& pane);
    void rewriteWorkText(const lettrix::Text& pane,
                         lettrix::Text (*scan)(lettrix::TextView, const lettrix::StepObserver&));

    // The four block buttons share one click: `number` is 5 to 8 for
    // BitBtn5 to BitBtn8.
    platform::BitBtn* blockButton(int number) const;
    void blockButtonClick(int number);
    void setRowLabels(int step);

    // Shared by the code converters: the two Polybius decoders differ only in
    // their square; the three teleprinter buttons in their caption, their
    // table and the buttons they disable and enable; the binary and the
    // decimal decoder in what they decode.
    void polybiusDecoderClick(lettrix::Text (*decode)(lettrix::TextView));
    void teleprinterClick(const QString& caption, platform::Button* own, platform::Button* partner,
                          lettrix::TeleprinterCode code);
    void characterCodeDecoderClick(bool decimal);

    // The four launchers differ only in the family they choose.
    void launchGraphicWindow(int family);

    // Writes the working text (or its block layout) into the input pane: the
    // pane holds what the program gave it until the user changes it.
    void writeInputPane(lettrix::TextView text);

    lettrix::WorkingState& state_;
    TCodeTables* codeTables_ = nullptr;
    // The control of this window that last had the focus, not counting the
    // menu bar and the menus, which take it while they are open: the one
    // the Bearbeiten entries act on.
    QPointer<QWidget> editFocus_;
    // A file was loaded into the input pane since the program last wrote it.
    bool fileLoaded_ = false;
};
