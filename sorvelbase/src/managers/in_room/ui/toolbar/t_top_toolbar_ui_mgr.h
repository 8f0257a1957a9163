// TTopToolbarUIMgr: at most one living top toolbar per toolbar type (0 the
// video content, 1 the sharing content), kept informed of multi-screen use,
// full screen and whether the user may synchronise the layout; the
// toolbars' requests become actions (begin a large class, the leave dialog,
// full screen with its one-time tip). It owns the courseware pagination
// model the toolbars' sharing tools are bound to, and drives it for the
// sharing UI.
//
// The toolbars belong to the windows that embed them; the manager gives the
// living ones deleteLater at its end. Lookups of other components may fail
// at any time: the step needing one is skipped. Main thread.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include "common/models/member_model.h"
#include "interfaces/managers/it_top_toolbar_sharing_ui_mgr.h"
#include "interfaces/managers/it_top_toolbar_ui_mgr.h"

class TCoursewarePaginationModel;
class TInRoomEvent;
class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace ui {
class TTopToolbar;
}  // namespace ui

namespace mgr {

class TTopToolbarUIMgr : public QObject, public ITTopToolbarUIMgr, public ITTopToolBarSharingUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITTopToolbarUIMgr ITTopToolBarSharingUIMgr)

  public:
    static constexpr int kToolbarHeight = 32;
    // The full-screen tip: over the window's centre, this far up.
    static constexpr int kFullScreenTipOffset = -40;

    Q_INVOKABLE explicit TTopToolbarUIMgr(QObject* parent = nullptr);
    ~TTopToolbarUIMgr() override;

    QWidget* createToolbar(ITTopToolbarUIMgr::TopToolbarType type) override;
    QWidget* getToolbar(ITTopToolbarUIMgr::TopToolbarType type) const override;
    void setFullScreen(ITTopToolbarUIMgr::TopToolbarType type, bool fullScreen) override;

    void setCanvasToolVisible(bool visible, bool notify) override;
    bool isCanvasToolVisible() const override;
    void setCurrentPageText(const QString& text) override;
    void flipNext() override;
    void flipPrevious() override;
    void flipFirst() override;
    void flipLast() override;
    void skipPage(int page) override;
    void switchExcelSheet(const QString& sheet) override;

    TCoursewarePaginationModel* paginationModel() const { return m_pagination; }

  signals:
    void toggleFullScreenRequest(ITTopToolbarUIMgr::TopToolbarType type, bool fullScreen);
    void canvasToolVisibleRequested(bool visible);

  public slots:
    // Only in a large class (room type 5); ignored elsewhere.
    void onStartRoomRequest();
    void onMultiScreenChanged(bool isMultiScreen);
    void onCurrentUserRoleChanged(TMemberModelSharedPointer user, TMemberRole role);
    void onMemberServiceInitFinished(bool success);
    void onLeaveRoomRequest(ITTopToolbarUIMgr::TopToolbarType type);
    // Not waiting any more: an open leave dialog is closed.
    void onWaitingStateChanged(bool isWait);

  private:
    void onEnterRoomEvent(TInRoomEvent* event);
    void connectToolbar(ui::TTopToolbar* toolbar, ITTopToolbarUIMgr::TopToolbarType type);
    void onToggleFullScreen(ITTopToolbarUIMgr::TopToolbarType type, bool fullScreen);
    void updateUiData();

    TInRoomEventCapture* m_capture = nullptr;
    TCoursewarePaginationModel* m_pagination = nullptr;
    QHash<int, QPointer<ui::TTopToolbar>> m_toolbars;
    bool m_fullScreenTipShown = false;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
