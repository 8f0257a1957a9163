// TPiPPageUIMgr: the picture-in-picture window of the sharing area
// ("Sorvel.ITPiPPageUIMgr"). It builds the window on the first createView
// and keeps its crop mode on the camera fill setting; the window belongs to
// the widget tree it is placed in. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>

#include "interfaces/managers/it_pip_page_ui_mgr.h"

class TInRoomEvent;
class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace ui {
class TSharingPiPPage;
}

namespace mgr {

class TPiPPageUIMgr : public QObject, public ITPiPPageUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITPiPPageUIMgr)

  public:
    Q_INVOKABLE explicit TPiPPageUIMgr(QObject* parent);
    Q_INVOKABLE TPiPPageUIMgr();
    ~TPiPPageUIMgr() override;

    QWidget* createView() override;
    QWidget* getView() const override;

  private:
    void onEnterRoomEvent(TInRoomEvent* event);

    QPointer<ui::TSharingPiPPage> m_page;
    TInRoomEventCapture* m_capture = nullptr;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
