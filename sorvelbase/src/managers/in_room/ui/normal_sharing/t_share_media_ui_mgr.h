// TShareMediaUIMgr: the media-file page of the sharing area
// ("Sorvel.ITShareMediaUIMgr"). Only the share's creator gets the media
// share manager's four player actions; every other member's page follows the
// play state and position that manager reports from the sharer, connected on
// a successful entering of the room. The page closes itself (and is then
// forgotten) or goes with the sharing area. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>

#include "interfaces/managers/it_share_media_mgr.h"
#include "interfaces/managers/it_share_media_ui_mgr.h"

class TInRoomEvent;
class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace ui {
class TSharingMediaPage;
}  // namespace ui

namespace mgr {

class TShareMediaUIMgr : public QObject, public ITShareMediaUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareMediaUIMgr)

  public:
    Q_INVOKABLE explicit TShareMediaUIMgr(QObject* parent);
    Q_INVOKABLE TShareMediaUIMgr();
    ~TShareMediaUIMgr() override;

    QWidget* createView() override;
    QWidget* getView() const override;
    void setWatermark(const QString& text) override;
    void enableOperate(bool enabled) override;
    void update() override;
    void syncVideoPlayState(TShareModel::VideoPlayState state) override;
    void setProgressMaxValue(quint64 seconds) override;
    void setProgressSliderValue(quint64 seconds) override;

  private slots:
    void onUpdatePlayerStateFromRemote(ITShareMediaMgr::VideoPlayState state);
    void onUpdateProgressValue(qint64 seconds);

  private:
    void onEnterRoomEvent(TInRoomEvent* event);

    QPointer<ui::TSharingMediaPage> m_page;
    TInRoomEventCapture* m_capture = nullptr;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
