// TAuxiliaryCameraUIMgr: the page that shows a shared auxiliary camera in
// the sharing area ("Sorvel.ITAuxiliaryCameraUIMgr"), a zoomable page
// around a video page of the auxiliary-camera manager's source. Built on
// the first createView and placed in the sharing area, which may delete it;
// a page still alive when the manager goes is deleted later. Services and
// managers are looked up at each call. Main thread only.
#pragma once

#include <QObject>

#include "interfaces/managers/it_sharing_screen_ui_mgr.h"
#include "managers/in_room/ui/normal_sharing/t_sharing_page_support.h"

class TInRoomEvent;
class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace mgr {

class TAuxiliaryCameraUIMgr : public QObject, public ITAuxiliaryCameraUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITAuxiliaryCameraUIMgr)

  public:
    Q_INVOKABLE explicit TAuxiliaryCameraUIMgr(QObject* parent);
    Q_INVOKABLE TAuxiliaryCameraUIMgr();
    ~TAuxiliaryCameraUIMgr() override;

  public slots:
    QWidget* createView() override;
    QWidget* getView() const override;
    void setWatermark(const QString& text) override;
    void setScaleFactor(double factor) override;
    double scaleFactor() const override;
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
