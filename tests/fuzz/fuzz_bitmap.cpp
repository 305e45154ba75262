// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target for the bitmap check and decoder of the picture cells:
// any bytes must give a picture or "Bitmap ist ungültig", never a crash, a
// hang or a large allocation. Built by tools/fuzz_bitmap.sh, not by the
// normal build.
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

#include "platform/Dialogs.h"
#include "platform/PictureCell.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_bitmap";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
    try {
        const QImage picture =
            platform::DecodeBitmap(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
        if (picture.width() > 4096 || picture.height() > 4096) __builtin_trap();
    } catch (const platform::Error&) {}
    return 0;
}
