// The dialog manager of the global context: shows the room's message dialogs
// one at a time over their registered windows, from per-window queues of
// three priorities. A dialog that goes away without a click (its count-down
// ran out, or it was closed or destroyed otherwise) lets the next one show,
// as a click does. Leaving the room or a kick-out removes the windows 0 to 5
// with their queues and closes the dialog on screen. Main thread only.
#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>

#include "interfaces/managers/it_dialog_ui_mgr.h"

class TInRoomEventCapture;
class TMessageDialog;

namespace sorvel {
namespace global {
namespace mgr {

class TDialogUIMgr : public QObject, public ITDialogUIMgr {
    Q_OBJECT
    Q_INTERFACES(ITDialogUIMgr)

  public:
    Q_INVOKABLE explicit TDialogUIMgr(QObject* parent = nullptr);
    ~TDialogUIMgr() override;

    void addWindow(QPointer<QWidget> window, ITDialogUIMgr::WindowName name) override;
    void removeWindow(ITDialogUIMgr::WindowName name) override;
    void showDialog(const ITDialogUIMgr::DialogParam& param,
                    const ITDialogUIMgr::DialogCallback& callback) override;
    void closeDialog(const QString& id) override;
    void showOkDialog(const QString& title,
                      const QString& message,
                      const std::function<void()>& callback,
                      ITDialogUIMgr::WindowName name) override;
    void showSimpleConfirmDialog(const QString& title,
                                 const QString& message,
                                 const std::function<void(bool)>& callback) override;
    void showSimpleConfirmDialog(const QString& title,
                                 const QString& message,
                                 const QString& id,
                                 const std::function<void(bool)>& callback) override;
    void showSimpleConfirmDialog(const ITDialogUIMgr::DialogParam& param,
                                 const std::function<void(bool)>& callback) override;
    void clearDialogParams(ITDialogUIMgr::WindowName name) override;

    // Removes the windows 0 to 5 and closes the dialog on screen.
    void clearDialog();

    // The dialog on screen, or null.
    TMessageDialog* shownDialog() const { return m_shownDialog.data(); }

  signals:
    void tryToShowNextDialog(ITDialogUIMgr::WindowName name);

  private:
    using Request = QPair<ITDialogUIMgr::DialogParam, ITDialogUIMgr::DialogCallback>;
    struct Params {
        QList<Request> normal;
        QList<Request> urgent;
        QList<Request> low;
    };

    void showDialogInner(ITDialogUIMgr::WindowName name);
    // Unless a newer dialog took over, clears the showing flag and offers the
    // next request.
    void advanceFrom(quint64 serial);
    void advance();
    ITDialogUIMgr::WindowName activateWindowName() const;
    ITDialogUIMgr::WindowName currentCursorWindowName() const;
    void logWindows(const char* what, ITDialogUIMgr::WindowName name) const;

    bool m_showing = false;
    QMap<ITDialogUIMgr::WindowName, QPointer<QWidget>> m_windows;
    QMap<ITDialogUIMgr::WindowName, Params> m_params;
    QString m_shownId;
    QPointer<TMessageDialog> m_shownDialog;
    // Tells the dialog on screen from older ones still closing; 0: none.
    quint64 m_shownSerial = 0;
    quint64 m_lastSerial = 0;
    TInRoomEventCapture* m_capture = nullptr;
};

}  // namespace mgr
}  // namespace global
}  // namespace sorvel
