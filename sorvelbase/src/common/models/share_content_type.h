// The kinds of a share; the same numbers the gateway carries.
#pragma once

#include <QMetaType>

enum ShareContentType : int {
    kShareContentNone = 0,
    kShareContentWhiteboard = 1,
    kShareContentFile = 2,
    kShareContentMediaFile = 3,
    kShareContentScreen = 4,
    kShareContentAuxiliaryCamera = 5,
};

Q_DECLARE_METATYPE(ShareContentType)
