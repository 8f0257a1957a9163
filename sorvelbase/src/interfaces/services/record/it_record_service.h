// Recording on the server (services context, interface ID
// "Sorvel.ITRecordService"): asks the room service to start or stop
// recording a list of room streams. Each call answers `callback` once, later,
// on the main thread, with the gateway's error code (0 accepted; -1 when the
// request could not be sent); nothing when `caller` is gone by then or the
// callback is empty. Main thread.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class ITRecordService {
  public:
    virtual ~ITRecordService() = default;

    virtual void startRecord(QVector<QString> streamIds,
                             QPointer<QObject> caller,
                             const std::function<void(int)>& callback) = 0;
    virtual void stopRecord(QVector<QString> streamIds,
                            QPointer<QObject> caller,
                            const std::function<void(int)>& callback) = 0;
};

Q_DECLARE_INTERFACE(ITRecordService, "Sorvel.ITRecordService")
