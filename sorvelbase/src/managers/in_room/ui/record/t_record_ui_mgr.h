// TRecordUIMgr: the recording indicator of the room window, shown and
// counting exactly while the recording manager reports state 1, hidden and
// stopped otherwise. The view is made on first request without parent (the
// window that embeds it owns it); a living view goes with the manager.
// Main thread.
#pragma once

#include <QObject>
#include <QPointer>

#include "interfaces/managers/it_record_mgr.h"
#include "interfaces/managers/it_record_ui_mgr.h"

class TInRoomEvent;
class TInRoomEventCapture;

namespace sorvel {
namespace inroom {
namespace ui {
class TRecordView;
}  // namespace ui

namespace mgr {

class TRecordUIMgr : public QObject, public ITRecordUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITRecordUIMgr)

  public:
    Q_INVOKABLE explicit TRecordUIMgr(QObject* parent = nullptr);
    ~TRecordUIMgr() override;

    QWidget* createView() override;
    QWidget* getView() const override;

  public slots:
    // Nothing before createView.
    void onRecordStateChanged(ITRecordMgr::RecordState state);

  private:
    void onEnterRoom(TInRoomEvent* event);
    void applyCurrentState();

    TInRoomEventCapture* m_capture = nullptr;
    QPointer<ui::TRecordView> m_view;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
