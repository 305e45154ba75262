// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ControlTable.h"

#include <QHash>
#include <QWidget>

#include "platform/Controls.h"
#include "platform/Fonts.h"

namespace platform {

void PlaceControls(QWidget& window, std::span<const ControlRow> rows) {
    QHash<QString, QWidget*> made{{window.objectName(), &window}};
    for (const ControlRow& row : rows) {
        QWidget* parent = made.value(QString::fromLatin1(row.parent));
        // A parent named wrongly would make a window of its own: a fault of
        // the table, found at the first start.
        if (parent == nullptr) qFatal("PlaceControls: %s has no parent named %s", row.name, row.parent);
        QWidget* w = row.control.make(parent);
        Place(w, row.name, row.rect.x(), row.rect.y(), row.rect.width(), row.rect.height());
        made.insert(w->objectName(), w);
        if (row.font) w->setFont(*row.font);
        if (row.colour.isValid()) SetTextColour(w, row.colour);
        if (!row.caption.isEmpty()) row.control.setCaption(row.caption.toString());
        if (!row.accessibleName.isEmpty()) w->setAccessibleName(row.accessibleName.toString());
        if (row.state == ControlState::Disabled) w->setEnabled(false);
        if (row.state == ControlState::Hidden) w->hide();
        if (row.then) row.then();
    }
}

}  // namespace platform
