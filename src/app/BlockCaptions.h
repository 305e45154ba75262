// SPDX-License-Identifier: GPL-3.0-or-later
// The captions of the four block buttons. A block button's caption is its
// toggle state: its own generate caption while the pane shows the working
// text, the restore caption while a block layout may be shown.
#pragma once

#include <QString>

namespace blockcaptions {

inline const QString kTwo = QStringLiteral("Zweier-Bl\u00F6cke generieren");        // BitBtn7
inline const QString kThree = QStringLiteral("Dreier-Bl\u00F6cke generieren");      // BitBtn8
inline const QString kFour = QStringLiteral("Vierer-Bl\u00F6cke generieren");       // BitBtn6
inline const QString kFive = QStringLiteral("F\u00FCnfer-Bl\u00F6cke generieren");  // BitBtn5
inline const QString kRestore = QStringLiteral("Bl\u00F6cke l\u00F6schen");

}  // namespace blockcaptions
