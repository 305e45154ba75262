// SPDX-License-Identifier: GPL-3.0-or-later
// The program's two windows on Qt's offscreen platform, with the warning box
// and the error display replaced by recorders so that nothing blocks.
#pragma once

#include <QAbstractButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <memory>

#include "app/Form1.h"
#include "core/working_state.h"
#include "graphic/Form2.h"
#include "picture_folder.h"
#include "platform/Dialogs.h"
#include "platform/FileDialogs.h"
#include "platform/ProgramIcon.h"

// Looks a child up by its object name; a missing one fails the running test
// with its name, so that a renamed control fails the test instead of
// crashing it. For test functions (it returns from them):
//   FIND_CHILD(QAction, morse, f, QStringLiteral("ActionMorse"));
// (A type in a template argument takes no parentheses.)
// NOLINTBEGIN(bugprone-macro-parentheses)
#define FIND_CHILD(Type, var, parent, name)             \
    Type* const var = (parent)->findChild<Type*>(name); \
    QVERIFY2((var) != nullptr, qPrintable(QStringLiteral("no " #Type " named \"%1\"").arg(name)))
// NOLINTEND(bugprone-macro-parentheses)

// Answers the file dialogs with a fixed path.
struct FixedChooser : platform::FileChooser {
    QString path;
    QString openFile(QWidget*, const QString&, const QString&) override { return path; }
    QString saveFile(QWidget*, const QString&, const QString&) override { return path; }
};

struct Recorder : platform::Presenter {
    QStringList messages;
    void present(const QString& text) override { messages << text; }
};

class AppFixture {
public:
    // Where the windows look for their pictures: a temporary folder holding
    // only the placeholder, or the working directory the test has set up.
    enum class Folder { Placeholder, Current };

    explicit AppFixture(Folder folder = Folder::Placeholder) {
        if (folder == Folder::Placeholder) {
            placeholderFolder_ = std::make_unique<PictureFolder>();
            placeholderFolder_->picture(lettrix::kPlaceholderPicture);
        }
        oldWarning_ = platform::SetWarningPresenter(&warnings);
        oldError_ = platform::SetErrorPresenter(&errors);
        // As the program does: one icon for every window.
        QApplication::setWindowIcon(platform::ProgramIcon());
        form1 = std::make_unique<TForm1>(state);
        form2 = std::make_unique<TForm2>(state);
        form1->setForm2(form2.get());
        form1->show();
    }
    ~AppFixture() {
        form2.reset();
        form1.reset();
        platform::SetWarningPresenter(oldWarning_);
        platform::SetErrorPresenter(oldError_);
    }

    // A real mouse click: a disabled or hidden button does nothing.
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    void setInput(lettrix::TextView text) { form1->Memo1->setText(text); }
    // A click on the item's round indicator.
    void selectMode(int mode) {
        QRadioButton* item = form1->RadioGroup1->item(mode);
        QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(6, item->height() / 2));
    }

    lettrix::WorkingState state;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    Recorder warnings;
    Recorder errors;

private:
    std::unique_ptr<PictureFolder> placeholderFolder_;
    platform::Presenter* oldWarning_ = nullptr;
    platform::Presenter* oldError_ = nullptr;
};
