// SPDX-License-Identifier: GPL-3.0-or-later
// The warning box and the error display of the program. Both sit behind a
// small presenter interface that tests replace, so that nothing blocks.
#pragma once

#include <QString>
#include <exception>
#include <functional>

#include "core/text.h"

namespace platform {

class Presenter {
public:
    virtual ~Presenter() = default;
    virtual void present(const QString& text) = 0;
};

// Installs a presenter for the warning box or the error display and returns
// the one it replaces; nullptr restores the real message boxes.
Presenter* SetWarningPresenter(Presenter* presenter);
Presenter* SetErrorPresenter(Presenter* presenter);

// Modal box, caption "Achtung", one OK button, no icon.
void MessageBoxWarning(const QString& message);
void MessageBoxWarning(lettrix::TextView message);  // Windows-1252

// An error raised by the platform (a picture that cannot be opened, say).
class Error : public std::exception {
public:
    explicit Error(QString message);
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.c_str(); }

private:
    QString message_;
    std::string utf8_;
};

// The text the error display shows: a full stop is appended when the last
// character sorts after ".".
QString ErrorDisplayText(const QString& message);

// Shows an error in a box with the application's title as caption, an error
// icon and one OK button.
void ShowError(const QString& message);

// A wait cursor over the whole program for as long as it lives. A message
// box shown meanwhile has the normal arrow.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Runs a handler; an error that escapes it ends the handler and is shown by
// the error display, after which the program goes on.
void RunGuarded(const std::function<void()>& handler);

}  // namespace platform
