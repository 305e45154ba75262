// SPDX-License-Identifier: GPL-3.0-or-later
// The "Üben" menu: sending practice and the sign quiz, each a window of its
// own, opened once and brought to the front again.
#include <QAction>
#include <QMenu>

#include "app/Form1.h"
#include "core/practice/data_folder.h"
#include "core/practice/sign_quiz.h"
#include "platform/Dialogs.h"
#include "platform/WindowPlacement.h"
#include "practice/SendingPractice.h"
#include "practice/SignQuiz.h"

namespace {

// Opens the window of type W (made by `make` the first time) in front.
template <typename W, typename Make>
void OpenPracticeWindow(TForm1* owner, Make make) {
    W* window = owner->findChild<W*>(QString(), Qt::FindDirectChildrenOnly);
    if (window == nullptr) window = make();
    platform::ShowBeside(window, owner);
    window->raise();
    window->activateWindow();
}

}  // namespace

void TForm1::addPracticeMenu() {
    QAction* sending = MenuPractice->addAction(QStringLiteral("MORSE &geben \u00FCben\u2026"));
    sending->setObjectName(QStringLiteral("ActionSendingPractice"));
    connect(sending, &QAction::triggered, this, [this] {
        platform::RunGuarded([this] {
            OpenPracticeWindow<practice::SendingPracticeWindow>(
                this, [this] { return new practice::SendingPracticeWindow(this); });
        });
    });
    QAction* quiz = MenuPractice->addAction(QStringLiteral("&Zeichen-Quiz\u2026"));
    quiz->setObjectName(QStringLiteral("ActionSignQuiz"));
    connect(quiz, &QAction::triggered, this, [this] {
        platform::RunGuarded([this] {
            OpenPracticeWindow<practice::SignQuizWindow>(this, [this] {
                std::optional<std::filesystem::path> file;
                if (auto folder = lettrix::UserDataFolder()) file = *folder / lettrix::practice::kQuizFileName;
                return new practice::SignQuizWindow(file, this);
            });
        });
    });
}
