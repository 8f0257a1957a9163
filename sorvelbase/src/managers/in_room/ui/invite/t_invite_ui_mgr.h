// TInviteUIMgr: builds the invitation window from the room's information
// (own name, room ID, subject, host, start time with its UTC offset), puts
// the invitation text the window hands out on the clipboard and reports
// when the window shows or hides. The window is a dialog of the window it is
// opened from (kivo_owned_dialog.h). Main thread.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimeZone>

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
    // Deletes a living window.
    ~TInviteUIMgr() override;

    QWidget* createView() override;
    QWidget* getView() const override;
    void showView(QWidget* owner) override;

    // "yyyy-MM-dd hh:mm (GMT±hh:mm)" of `msecsSinceEpoch` in `zone`, the
    // offset taken whole (half-hour zones keep their minutes).
    static QString startTimeText(qint64 msecsSinceEpoch, const QTimeZone& zone);

  signals:
    void visibleChanged(bool visible);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPointer<KivoRoomInviteWindow> m_window;
};

}  // namespace mgr
}  // namespace inroom
}  // namespace sorvel
