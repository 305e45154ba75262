// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>

namespace platform {

// The application object: errors that escape an event handler anywhere are
// caught where events are dispatched and shown by the error display.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
