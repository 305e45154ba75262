// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureSource.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

#include "core/graphic/picture_names.h"
#include "platform/Encoding.h"

namespace platform {
namespace {

// Starts with both members empty: until SetPictureSource is called, names resolve against the
// working directory and an error message lists no searched folders.
PictureSource gSource;

bool HoldsPlaceholder(const QString& folder) {
    return QFileInfo(QDir(folder).filePath(ToQString(lettrix::kPlaceholderPicture))).isFile();
}

}  // namespace

QStringList ProgramPictureFolders(const QString& programDir) {
    const QDir dir(programDir);
    return {QDir::cleanPath(dir.filePath(QStringLiteral("../share/lettrix/pictures"))),
            QDir::cleanPath(dir.filePath(QStringLiteral("pictures")))};
}

PictureSource FindPictureSource(const QString& givenFolder, const QString& programDir) {
    if (!givenFolder.isEmpty()) {
        const QString folder = QDir::cleanPath(QDir(givenFolder).absolutePath());
        if (HoldsPlaceholder(folder)) return {folder, {}};
        // Without the placeholder the given folder is still the one used; listing it as searched
        // only makes a later open failure name it.
        return {folder, {folder}};
    }
    // The result keeps an empty folder, not the current path, so a later change of working
    // directory also changes where pictures are read.
    if (HoldsPlaceholder(QDir::currentPath())) return {};
    PictureSource notFound{QString(), {QDir::currentPath()}};
    for (const QString& folder : ProgramPictureFolders(programDir)) {
        if (HoldsPlaceholder(folder)) return {folder, {}};
        notFound.searched << folder;
    }
    return notFound;
}

void SetPictureSource(PictureSource source) { gSource = std::move(source); }

const PictureSource& CurrentPictureSource() { return gSource; }

}  // namespace platform
