// One visible video cell handed to the stream service: the member shown and
// whether the cell is shown large (not every player shows the member small).
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

struct TViewCellInfo {
    QString userID;
    bool large = false;
};

Q_DECLARE_METATYPE(TViewCellInfo)
