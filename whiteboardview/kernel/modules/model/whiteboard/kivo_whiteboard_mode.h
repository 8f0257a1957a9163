// What a whiteboard of the library shows: a plain surface or a converted
// document (a spreadsheet is a document too, one engine whiteboard a sheet).
#pragma once

#include <QMetaType>

namespace KIVOWHITEBOARDVIEW {

enum WhiteboardMode : int {
    WhiteboardModeNormal = 0,
    WhiteboardModeFile = 1,
};

}  // namespace KIVOWHITEBOARDVIEW

Q_DECLARE_METATYPE(KIVOWHITEBOARDVIEW::WhiteboardMode)
