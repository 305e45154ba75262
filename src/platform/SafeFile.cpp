// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SafeFile.h"

#include <QFile>

#include "platform/Encoding.h"

namespace platform {

std::string FileSystemName(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString CannotWriteMessage(const QString& path, int error) {
    return QStringLiteral("Datei \u201E%1\u201C kann nicht geschrieben werden: %2")
        .arg(path, ToQString(lettrix::FileErrorReason(error)));
}

SafeFileDevice::~SafeFileDevice() = default;

bool SafeFileDevice::open(OpenMode mode) {
    if ((mode & ReadOnly) != 0 || !writer_.Open()) return false;
    return QIODevice::open(mode | Unbuffered);
}

qint64 SafeFileDevice::readData(char*, qint64) { return -1; }

qint64 SafeFileDevice::writeData(const char* data, qint64 size) {
    return writer_.Write(data, static_cast<std::size_t>(size)) ? size : -1;
}

}  // namespace platform
