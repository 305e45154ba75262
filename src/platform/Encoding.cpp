// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Encoding.h"

#include <QList>

#include "core/cp1252.h"

namespace platform {

QString ToQString(lettrix::TextView text) {
    QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* d = out.data();
    for (char c : text) *d++ = QChar(static_cast<char16_t>(lettrix::Cp1252ToUnicode(lettrix::Byte(c))));
    return out;
}

lettrix::Text FromQString(const QString& text) {
    lettrix::Text out;
    out.reserve(static_cast<std::size_t>(text.size()));
    const auto ucs4 = text.toUcs4();
    for (char32_t cp : ucs4) out.push_back(lettrix::UnicodeToCp1252(cp));
    return out;
}

}  // namespace platform
