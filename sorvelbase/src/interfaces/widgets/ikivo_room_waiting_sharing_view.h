// The view shown in the sharing window while a large class waits for its
// start, with the time left. Made by the entry's neighbours
// (createRoomWaitingSharingView). Main thread.
#pragma once

#include <QObject>
#include <QString>

class QWidget;

class IKivoRoomWaitingSharingView {
  public:
    virtual ~IKivoRoomWaitingSharingView() = default;

    virtual QWidget* asWidget() = 0;
    // Fills the time label.
    virtual void setWaitTimingText(const QString& hours,
                                   const QString& minutes,
                                   const QString& seconds) = 0;
};

Q_DECLARE_INTERFACE(IKivoRoomWaitingSharingView, "Sorvel.IKivoRoomWaitingSharingView")
