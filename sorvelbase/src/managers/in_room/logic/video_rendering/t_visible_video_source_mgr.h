// TVisibleVideoSourceMgr: turns the video area's reports of shown cells into
// play and stop orders on the stream service. Reports within the batching
// interval (50 ms unless set) give one stopVideoStreams and one
// playVideoStreams call, made one interval after the last report. Every
// send repeats the pending state of each member who still has a video
// source; entries of departed members are dropped before sending.
//
// In-meeting context; services are looked up on every call. Main thread.
#pragma once

#include <QMap>
#include <QObject>
#include <QTimer>

#include "interfaces/managers/it_visible_video_source_mgr.h"

namespace sorvel {
namespace inroom {
namespace mgr {

class TVisibleVideoSourceMgr : public QObject, public ITVisibleVideoSourceMgr {
    Q_OBJECT
    Q_INTERFACES(ITVisibleVideoSourceMgr)

  public:
    Q_INVOKABLE explicit TVisibleVideoSourceMgr(QObject* parent = nullptr);
    ~TVisibleVideoSourceMgr() override;

    void setVisibleVideoSourceList(const QList<TViewCellInfo>& cells) override;
    void setVideoSourceVisible(const TViewCellInfo& cell, bool visible) override;

    void setBatchInterval(int ms) { m_timer.setInterval(ms); }
    int batchInterval() const { return m_timer.interval(); }

  public slots:
    void onTimeout();

  private:
    void addCellToPending(const TViewCellInfo& cell, bool visible);
    void dropDepartedMembers();

    QTimer m_timer;
    QMap<QString, TViewCellInfo> m_hidden;
    QMap<QString, TViewCellInfo> m_visible;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
