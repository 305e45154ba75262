// SPDX-License-Identifier: GPL-3.0-or-later
// Where the picture files of the graphic code window are read from: the
// working directory, the picture set installed or built beside the program,
// or a folder given on the command line. Chosen once at start; every picture
// load reads the setting.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

struct PictureSource {
    // The folder the built picture names are relative to; empty for the
    // working directory of the moment.
    QString folder;
    // The folders searched in vain for the placeholder; empty when the
    // pictures were found. A picture that cannot be opened then names them.
    QStringList searched;
};

// The folders beside the program that may hold its pictures, in the order
// they are tried: "<programDir>/../share/lettrix/pictures" (installed) and
// "<programDir>/pictures" (build tree).
QStringList ProgramPictureFolders(const QString& programDir);

// The choice at start. A given folder is taken as it is (relative to the
// working directory when not absolute). Otherwise the working directory when
// it holds the placeholder, else the first folder beside the program that
// holds it; when none does, the working directory, with every folder tried
// recorded as searched.
PictureSource FindPictureSource(const QString& givenFolder, const QString& programDir);

// The setting the picture loads use; by default the working directory.
void SetPictureSource(PictureSource source);
const PictureSource& CurrentPictureSource();

}  // namespace platform
