// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary working directory holding picture files made by the test.
#pragma once

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdint>
#include <initializer_list>

#include "core/graphic/picture_names.h"
#include "core/text.h"

// A colour of its own for every picture name, so that a cell's pixels tell
// which file it shows.
inline QColor ColourOf(lettrix::TextView name) {
    std::uint32_t h = 2166136261u;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return QColor(static_cast<int>(h & 0xFF), static_cast<int>((h >> 8) & 0xFF), static_cast<int>((h >> 16) & 0xFF));
}

inline QString PathOf(lettrix::TextView name) { return QString::fromStdString(lettrix::PictureFilePath(name)); }

// A temporary working directory for the test's lifetime.
class PictureFolder {
public:
    PictureFolder() : old_(QDir::currentPath()) {
        if (!dir_.isValid() || !QDir::setCurrent(dir_.path())) qFatal("no temporary working directory");
    }
    ~PictureFolder() { QDir::setCurrent(old_); }

    // A 59 x 59 picture in the name's own colour, written as a BMP file.
    void picture(lettrix::TextView name) {
        QImage image(59, 59, QImage::Format_RGB32);
        image.fill(ColourOf(name));
        save(name, image);
    }
    void pictures(std::initializer_list<lettrix::TextView> names) {
        for (lettrix::TextView name : names) picture(name);
    }
    void save(lettrix::TextView name, const QImage& image) {
        makeFolder(name);
        if (!image.save(PathOf(name), "BMP")) qFatal("cannot write %s", name.data());
    }
    void bytes(lettrix::TextView name, const QByteArray& data) {
        makeFolder(name);
        QFile f(PathOf(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) qFatal("cannot write");
    }
    void remove(lettrix::TextView name) { QFile::remove(PathOf(name)); }

private:
    static void makeFolder(lettrix::TextView name) {
        const QString folder = QFileInfo(PathOf(name)).path();
        if (folder != QStringLiteral(".")) QDir().mkpath(folder);
    }
    QString old_;
    QTemporaryDir dir_;
};
