// TRoomVideoEmptyPage: the picture and texts shown when the room has no
// video source, in a seat form (inside the seat page) and a pure-video form.
// Main thread only.
#pragma once

#include "platform/widget_toolkit/kivo_widget.h"

namespace sorvel {
namespace inroom {
namespace ui {

class TRoomVideoEmptyPage : public KivoWidget {
    Q_OBJECT
  public:
    TRoomVideoEmptyPage(bool pureVideo, QWidget* parent);
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
