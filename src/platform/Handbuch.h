// SPDX-License-Identifier: GPL-3.0-or-later
// The Handbuch (the user guide as HTML pages) opened in the user's browser:
// from "Hilfe -> Handbuch" and with F1 in every window, on the page of the
// window in front. The opener sits behind an interface that tests replace,
// like the warning box.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

class QAction;
class QWidget;

namespace platform {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // Shows the address in the user's browser; false when none could be
    // started.
    virtual bool open(const QUrl& url) = 0;
};

// Installs an opener and returns the one it replaces; nullptr restores the
// real one (QDesktopServices).
UrlOpener* SetUrlOpener(UrlOpener* opener);

// The folders that may hold the Handbuch's HTML pages, in the order they are
// tried: "<programDir>/../share/lettrix/handbuch/html" (installed) and
// "<programDir>/handbuch/html" (build tree); only the folder in the
// environment variable LETTRIX_HANDBUCH when that is set.
QStringList HandbuchFolders(const QString& programDir);

// The first of the folders that holds the start page index.html; empty when
// none does.
QString FindHandbuch(const QStringList& folders);

// Opens a page of the Handbuch ("morse.html"), or its start page when that
// page is missing, found beside the running program. When there is no
// Handbuch, a warning names the folders looked in.
void OpenHandbuch(const QString& page);

// Gives a window the key F1, which opens the page of the Handbuch that
// belongs to it. The action is the window's child (object name
// "ActionHandbuch").
QAction* AddHandbuchKey(QWidget* window, const QString& page);

}  // namespace platform
