// TRoomWaitingView: shown while the user waits to be admitted, with a
// button to leave. The view itself neither leaves nor closes. Main thread.
#pragma once

#include <QFrame>

#include "interfaces/widgets/it_room_waiting_view.h"

namespace sorvel {
namespace inroom {
namespace ui {

class TRoomWaitingView : public QFrame, public ITRoomWaitingView {
    Q_OBJECT
    Q_INTERFACES(sorvel::inroom::ui::ITRoomWaitingView)

  public:
    explicit TRoomWaitingView(QWidget* parent);
    QWidget* asWidget() override { return this; }

  signals:
    void leaveRoomRequest();
};

}  // namespace ui
}  // namespace inroom
}  // namespace sorvel
