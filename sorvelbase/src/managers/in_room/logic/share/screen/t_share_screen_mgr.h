// TShareScreenMgr: the in-room logic of screen sharing. It starts the
// user's own share through the local share's state machine (made on
// entering, deleted when the room is left or the user is kicked out), feeds
// the capture service's frames into the auxiliary stream, publishes that
// stream only while the room is in share mode and the user is not waiting,
// and shows another member's screen share by playing their auxiliary
// stream into a video source. One object under both "Sorvel.ITShareScreenMgr"
// and "Sorvel.ITShareScreenUIMgr". No shared-video or zoomable window is
// attached in this system: show and hide do nothing and the scale stays 1.
// Main thread.
#pragma once

#include <memory>

#include <QObject>

#include "interfaces/managers/it_share_screen_mgr.h"
#include "interfaces/managers/it_share_screen_ui_mgr.h"

class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TShareScreenMgrPrivate;

class TShareScreenMgr : public QObject, public ITShareScreenMgr, public ITShareScreenUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareScreenMgr ITShareScreenUIMgr)

  public:
    Q_INVOKABLE explicit TShareScreenMgr(QObject* parent = nullptr);
    ~TShareScreenMgr() override;

    void startScreenShare() override;
    bool closeSharingModel(TShareModelSharedPointer share) override;
    bool isSharingScreen() const override;
    bool isCurrentMemberSharingScreen() const override;
    TShareModelSharedPointer getShareModel() const override;
    bool update(TShareModelSharedPointer share) override;
    QSharedPointer<KivoVideoSourceModel> videoSource() override;
    KIVO::STRATA::KivoVideoConfig getPlayParam() const override;

    void show(int index) override;
    void updateScene(QGraphicsScene* scene) override;
    void updateViewGeometry(QRectF geometry) override;
    void hide() override;
    void setWatermark(const QString& text) override;
    void setScaleFactor(qreal factor) override;
    qreal scaleFactor() const override;

  signals:
    void mainWindowVisibleRequest(bool visible);
    void playParamChanged();
    void stopScreenShare();
    void viewScaleFactorChanged(double factor);

  private:
    friend class TShareScreenMgrPrivate;
    std::unique_ptr<TShareScreenMgrPrivate> d;
    TInRoomEventCapture* m_capture;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
