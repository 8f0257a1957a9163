// TShareCoursewareUIMgr: the sharing area's courseware page
// ("Sorvel.ITShareCoursewareUIMgr"). It keeps the whiteboard view model for
// the room's life and builds the page with its whiteboard view on the first
// createView; the page belongs to the widget tree it is placed in. Main
// thread only.
#pragma once

#include <QObject>
#include <QPointer>

#include "interfaces/managers/it_share_courseware_ui_mgr.h"

class TInRoomEvent;
class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace ui {
class TShareCoursewarePage;
}

namespace mgr {

class TShareWhiteboardViewModel;

class TShareCoursewareUIMgr : public QObject, public ITShareCoursewareUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITShareCoursewareUIMgr)

  public:
    Q_INVOKABLE explicit TShareCoursewareUIMgr(QObject* parent);
    Q_INVOKABLE TShareCoursewareUIMgr();
    ~TShareCoursewareUIMgr() override;

    QWidget* createView() override;
    QWidget* getView() const override;
    TWhiteboardViewModel* getWhiteboardViewModel() override;
    void setWatermark(const QString& text) override;

  private:
    void onEnterRoomEvent(TInRoomEvent* event);

    QPointer<ui::TShareCoursewarePage> m_page;
    QPointer<TShareWhiteboardViewModel> m_viewModel;
    TInRoomEventCapture* m_capture = nullptr;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
