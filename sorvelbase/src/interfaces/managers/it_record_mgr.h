// Recording of the room (in-meeting context, interface ID
// "Sorvel.ITRecordMgr"): on the server or through the local recorder,
// chosen per user and room. The recording controls of the room window use
// only this interface. Signals of the implementation, reached by signature:
//   recordStateChanged(ITRecordMgr::RecordState state);
//   recordFinish(int errCode, QString savePath): a local recording ended
//     (0 normal end, 7 disk space below the limit, 9998 the recorder did not
//     start, 9999 it crashed, 1000 + its exit code, any other value a code
//     the recorder reported).
// Main thread.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

class QWidget;

class ITRecordMgr {
  public:
    // Receivers treat 1 as recording and every other value as not recording.
    enum RecordState : int {
        kRecordStateIdle = 0,
        kRecordStateRecording = 1,
        kRecordStateStarting = 2,  // a server start request is on its way
    };

    virtual ~ITRecordMgr() = default;

    // `window` is the window whose screen is recorded.
    virtual void startRecord(QWidget* window) = 0;
    virtual void stopRecord() = 0;
    virtual void updateRecordWindow(QWidget* window) = 0;
    virtual ITRecordMgr::RecordState state() const = 0;
    // The full path of the local file being or last recorded; empty on the
    // server.
    virtual QString currentSavePath() const = 0;
};

Q_DECLARE_INTERFACE(ITRecordMgr, "Sorvel.ITRecordMgr")
Q_DECLARE_METATYPE(ITRecordMgr::RecordState)
