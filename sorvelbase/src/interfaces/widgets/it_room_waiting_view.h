// The waiting view shown while the host has not let the user in yet. Signal,
// reached by signature on asWidget(): leaveRoomRequest(). Made by the
// entry's neighbours (createRoomWaitingView). Main thread.
#pragma once

#include <QObject>

class QWidget;

namespace sorvel {
namespace inroom {
namespace ui {

class ITRoomWaitingView {
  public:
    virtual ~ITRoomWaitingView() = default;

    virtual QWidget* asWidget() = 0;
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel

Q_DECLARE_INTERFACE(sorvel::inroom::ui::ITRoomWaitingView, "Sorvel.ITRoomWaitingView")
