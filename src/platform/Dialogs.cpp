// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <new>

#include "platform/Encoding.h"

namespace platform {
namespace {

Presenter* gWarningPresenter = nullptr;
Presenter* gErrorPresenter = nullptr;

// The window the user is in: an open modal dialog before the window that
// opened it.
QWidget* BoxParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// Runs a modal box over the window the user is in, with the normal arrow
// also inside a busy action; once it is closed, the control that had the
// focus has it again (left alone, the window system may hand it to another
// window of the program).
void ExecWithArrow(QMessageBox& box) {
    QWidget* focused = QApplication::focusWidget();
    const QPointer<QWidget> focus = focused != nullptr ? focused : box.parentWidget();
    box.setWindowModality(Qt::ApplicationModal);
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QGuiApplication::restoreOverrideCursor();
    if (focus != nullptr && focus->isVisible()) {
        focus->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace

Presenter* SetWarningPresenter(Presenter* presenter) {
    Presenter* old = gWarningPresenter;
    gWarningPresenter = presenter;
    return old;
}

Presenter* SetErrorPresenter(Presenter* presenter) {
    Presenter* old = gErrorPresenter;
    gErrorPresenter = presenter;
    return old;
}

void MessageBoxWarning(const QString& message) {
    if (gWarningPresenter != nullptr) {
        gWarningPresenter->present(message);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Achtung"), message, QMessageBox::Ok, BoxParent());
    ExecWithArrow(box);
}

void MessageBoxWarning(lettrix::TextView message) { MessageBoxWarning(ToQString(message)); }

Error::Error(QString message) : message_(std::move(message)), utf8_(message_.toStdString()) {}

QString ErrorDisplayText(const QString& message) {
    if (!message.isEmpty() && message.back() > QChar(u'.')) return message + u'.';
    return message;
}

void ShowError(const QString& message) {
    const QString text = ErrorDisplayText(message);
    if (gErrorPresenter != nullptr) {
        gErrorPresenter->present(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QCoreApplication::applicationName(), text, QMessageBox::Ok, BoxParent());
    ExecWithArrow(box);
}

BusyCursor::BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }

BusyCursor::~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }

void RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Error& e) {
        ShowError(e.message());
    } catch (const std::bad_alloc&) {
        ShowError(QStringLiteral("Nicht genug Speicher"));
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

}  // namespace platform
