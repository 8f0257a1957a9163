// TInviteUIMgr: builds the invitation window once from the room's
// information (a later change of the room does not reach a built window),
// puts the invitation text the window hands out on the clipboard and reports
// the window's visibility. It owns the window. Main thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "interfaces/managers/it_invite_ui_mgr.h"

class KivoRoomInviteWindow;

namespace sorvel {
namespace inroom {
namespace mgr {

class TInviteUIMgr : public QObject, public ITInviteUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITInviteUIMgr)

  public:
    Q_INVOKABLE explicit TInviteUIMgr(QObject* parent = nullptr);
    ~TInviteUIMgr() override;

    QWidget* createView() override;
    QWidget* getView() const override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    // "yyyy-MM-dd hh:mm (GMT±hh:mm)" in local time, from the whole offset.
    static QString startTimeText(qint64 msecsSinceEpoch);

  signals:
    void visibleChanged(bool visible);

  private:
    QPointer<KivoRoomInviteWindow> m_window;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
