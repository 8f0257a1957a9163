// KivoRoomWaitingSharingView: shown in the sharing area of a large class
// before it begins, with a count-down to a start still ahead. Main thread
// only.
#pragma once

#include <QFrame>

#include "interfaces/widgets/ikivo_room_waiting_sharing_view.h"

class KivoRoomWaitingSharingView : public QFrame, public IKivoRoomWaitingSharingView {
    Q_OBJECT
    Q_INTERFACES(IKivoRoomWaitingSharingView)

  public:
    explicit KivoRoomWaitingSharingView(QWidget* parent);
    QWidget* asWidget() override { return this; }
    // The count-down sentence with the three parts in the large blue font;
    // all three zero hide it, leaving the waiting line alone; nothing
    // without the label "time_info".
    void setWaitTimingText(const QString& hours,
                           const QString& minutes,
                           const QString& seconds) override;
};
