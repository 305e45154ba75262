// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's side of core/file_writer.h: a device Qt's writers (PDF, SVG) paint
// into, and the German message of a file that could not be written.
#pragma once

#include <QIODevice>
#include <QString>
#include <string>

#include "core/file_writer.h"

namespace platform {

// The file name in the file system's encoding.
std::string FileSystemName(const QString& path);

// "Datei „PATH“ kann nicht geschrieben werden: REASON" for an errno.
QString CannotWriteMessage(const QString& path, int error);

// A write-only device on a FileWriter, for Qt's writers: opening it opens
// the writer, every write goes through the writer's checks. Closing it (as
// Qt's writers do when they end) neither commits nor discards: the owner of
// the writer does.
class SafeFileDevice : public QIODevice {
public:
    explicit SafeFileDevice(lettrix::FileWriter& writer) : writer_(writer) {}
    ~SafeFileDevice() override;

    bool isSequential() const override { return true; }
    // Write-only: creates the temporary file.
    bool open(OpenMode mode) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    lettrix::FileWriter& writer_;
};

}  // namespace platform
