// TVideoSeatUIMgr: owns the room's video seat page (made by the entry's
// neighbours) without owning its widget, chooses its seat layout for the
// seat layout mode (grid for gallery, strip for speech and side by side,
// none for the sharing modes), keeps the speech cell out of the seats,
// re-lays the seats out when the sources, the camera fill or the screen
// shares change, marks members allowed to share and tells the visible-video
// manager which cells are visible. Main thread.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

#include "common/models/member_types.h"
#include "common/models/share_model.h"
#include "interfaces/managers/it_video_seat_ui_mgr.h"
#include "interfaces/services/member/it_member_list_service.h"

class KivoLayout;
class KivoVideoSourceModel;

namespace sorvel {
namespace inroom {
namespace ui {
class ITRoomVideoSeatPage;
}  // namespace ui

namespace mgr {

class TVideoSeatUIMgr : public QObject, public ITVideoSeatUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITVideoSeatUIMgr)

  public:
    Q_INVOKABLE explicit TVideoSeatUIMgr(QObject* parent = nullptr);
    ~TVideoSeatUIMgr() override;

    void setLayoutMode(const LayoutMode& mode) override;
    LayoutMode layoutMode() const override { return m_mode; }
    QWidget* getVideoSeatPage(const LayoutMode& mode) override;
    void setSpeechCellId(const QString& id) override;

    KivoLayout* createGallerLayout() const;
    KivoLayout* createSpeechLayout() const;
    KivoLayout* createSideBySideLayout() const { return createSpeechLayout(); }

  signals:
    void selfNetworkQualityBad();
    void remoteNetworkQualityBad();
    void showTooltips(QString text, bool isErrorStyle);
    void updateVisibleVideoSources();

  public slots:
    void onVideoSourceChanged();
    void onVisibleVideoSourcesChanged(QList<QSharedPointer<KivoVideoSourceModel>> visibleSource);
    void onCameraCropModeChanged(bool isCrop);
    void onShareModelListItemUpdated(TShareModelSharedPointer shareModel,
                                     bool added,
                                     quint64 operatorID);
    void onMemberAttributeUpdated(ITMemberListService::MemberBaseAttribute attribute,
                                  TMemberModelSharedPointer member);

  private:
    void switchToGalleryMode();
    void switchToSpeechMode();
    void switchToSideBySideMode();
    void switchToSharingMode(int mode);
    void switchToStripMode(int stopMode);
    void relayout();
    QList<QSharedPointer<KivoVideoSourceModel>> seatList() const;
    bool hasPage() const { return !m_pageWidget.isNull(); }

    LayoutMode m_mode = 0;
    QPointer<QWidget> m_pageWidget;
    ui::ITRoomVideoSeatPage* m_page = nullptr;  // valid while m_pageWidget lives
    QString m_speechCellId;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
