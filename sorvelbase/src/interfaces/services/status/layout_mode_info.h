// LayoutModeInfo: the room's synchronised layout state, as the room layout
// service holds it. Value type.
#pragma once

#include <QMetaType>
#include <QtGlobal>

struct LayoutModeInfo {
    int layoutMode = 0;  // a KivoGateway::Room::LayoutMode number
    qint64 speakerUserId = 0;
    bool syncEnabled = false;  // the layout is imposed on every member
    qint64 changerUserId = 0;  // who last changed it; 0 when not known

    bool operator==(const LayoutModeInfo& other) const {
        return layoutMode == other.layoutMode && speakerUserId == other.speakerUserId &&
               syncEnabled == other.syncEnabled && changerUserId == other.changerUserId;
    }
    bool operator!=(const LayoutModeInfo& other) const { return !(*this == other); }
};

Q_DECLARE_METATYPE(LayoutModeInfo)
