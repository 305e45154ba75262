// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Handbuch.h"

#include <QAction>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "platform/Dialogs.h"

namespace platform {
namespace {

class DesktopOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

UrlOpener* gOpener = nullptr;

UrlOpener& CurrentOpener() {
    static DesktopOpener desktop;
    return gOpener != nullptr ? *gOpener : desktop;
}

const QString kStartPage = QStringLiteral("index.html");

}  // namespace

UrlOpener* SetUrlOpener(UrlOpener* opener) {
    UrlOpener* old = gOpener;
    gOpener = opener;
    return old;
}

QStringList HandbuchFolders(const QString& programDir) {
    const QString given = qEnvironmentVariable("LETTRIX_HANDBUCH");
    if (!given.isEmpty()) return {QDir::cleanPath(QDir(given).absolutePath())};
    const QDir dir(programDir);
    return {QDir::cleanPath(dir.filePath(QStringLiteral("../share/lettrix/handbuch/html"))),
            QDir::cleanPath(dir.filePath(QStringLiteral("handbuch/html")))};
}

QString FindHandbuch(const QStringList& folders) {
    for (const QString& folder : folders)
        if (QFileInfo(QDir(folder).filePath(kStartPage)).isFile()) return folder;
    return {};
}

void OpenHandbuch(const QString& page) {
    const QStringList folders = HandbuchFolders(QCoreApplication::applicationDirPath());
    const QString folder = FindHandbuch(folders);
    if (folder.isEmpty()) {
        MessageBoxWarning(QStringLiteral("Das Handbuch ist nicht zu finden. Gesucht wurde in:\n%1")
                              .arg(folders.join(QLatin1Char('\n'))));
        return;
    }
    QString path = QDir(folder).filePath(page);
    if (!QFileInfo(path).isFile()) path = QDir(folder).filePath(kStartPage);
    const QUrl url = QUrl::fromLocalFile(path);
    if (!CurrentOpener().open(url))
        MessageBoxWarning(QStringLiteral("Der Browser l\u00E4sst sich nicht starten. Das Handbuch liegt in:\n%1")
                              .arg(QDir::toNativeSeparators(path)));
}

QAction* AddHandbuchKey(QWidget* window, const QString& page) {
    auto* action = new QAction(QStringLiteral("&Handbuch"), window);
    action->setObjectName(QStringLiteral("ActionHandbuch"));
    action->setShortcut(QKeySequence(Qt::Key_F1));
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, window, [page] { RunGuarded([&page] { OpenHandbuch(page); }); });
    window->addAction(action);
    return action;
}

}  // namespace platform
