// TSharingGuidePageUIMgr: the sharing area's guide page
// ("Sorvel.ITSharingGuidePageUIMgr"). It builds the page on the first
// createView (the buttons a room offers, the mode by the local member's
// share flag), refreshes the mode by the share right, and turns the page's
// buttons into the share managers' starts, looked up at each call; those
// managers check rights and show tooltips. Without a local member the page
// waits. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSharedPointer>

#include "interfaces/managers/it_sharing_guide_page_ui_mgr.h"

class TInRoomEvent;
class TInRoomEventCapture;
class TMemberModel;

namespace sorvel {
namespace inroom {
namespace ui {
class TSharingGuidePage;
}

namespace mgr {

class TSharingGuidePageUIMgr : public QObject, public ITSharingGuidePageUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITSharingGuidePageUIMgr)

  public:
    Q_INVOKABLE explicit TSharingGuidePageUIMgr(QObject* parent = nullptr);
    ~TSharingGuidePageUIMgr() override;

    QWidget* createView() override;
    QWidget* getView() const override;
    void updateMode() override;
    // Null without the member list service.
    QSharedPointer<TMemberModel> currentMember() const;

  public slots:
    void onGuidePageFileSharingRequested();
    void onGuidePageOpenCanvasRequested();
    void onGuidePageScreenSharingRequested();
    void onGuidePageMediaSharingRequested();

  private:
    void onEnterRoomEvent(TInRoomEvent* event);

    TInRoomEventCapture* m_capture = nullptr;
    QPointer<ui::TSharingGuidePage> m_page;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
