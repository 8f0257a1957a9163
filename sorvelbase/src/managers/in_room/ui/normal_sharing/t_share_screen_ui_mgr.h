// TShareScreenUIMgr: the page that shows another member's screen share in
// the sharing area ("Sorvel.ITSharingScreenUIMgr"), a zoomable page around
// a video page of the screen-share manager's source. The page is built on
// the first createView and belongs to the widget tree it is placed in; every
// other operation is a no-op while there is none. Services and managers are
// looked up at each call. Main thread only.
#pragma once

#include <QObject>

#include "interfaces/managers/it_sharing_screen_ui_mgr.h"
#include "managers/in_room/ui/normal_sharing/t_sharing_page_support.h"

class QLabel;
class TInRoomEvent;
class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TShareScreenUIMgr : public QObject, public ITSharingScreenUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITSharingScreenUIMgr)

  public:
    Q_INVOKABLE explicit TShareScreenUIMgr(QObject* parent);
    Q_INVOKABLE TShareScreenUIMgr();
    // Leaves the page to its widget tree.
    ~TShareScreenUIMgr() override;

  public slots:
    QWidget* createView() override;
    QWidget* getView() const override;
    void setWatermark(const QString& text) override;
    void setScaleFactor(double factor) override;
    double scaleFactor() const override;
    void enableVideoRender(bool on) override;
    void update() override;

  signals:
    void viewScaleFactorChanged(double factor);

  private:
    void onEnterRoomEvent(TInRoomEvent* event);

    TSharingZoomPageHolder m_page;
    TInRoomEventCapture* m_capture = nullptr;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
