// The room's message dialogs, one on screen at a time in the whole program,
// over the window they belong to (global context). Requests wait in
// per-window queues of three priorities: level 1 first, then 0, then 2.
// Main thread only.
#pragma once

#include <functional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "interfaces/managers/room_window_names.h"

class QWidget;

class ITDialogUIMgr : public TRoomWindowNames {
  public:
    struct DialogButton {
        int id = 0;
        int countdown = 0;  // seconds; 1 or more closes the dialog when it runs out
        int weight = 0;     // style weight, the button's "button_weight" property
        QString text;
        // An answer that ends or destroys something: drawn in the room's red
        // (the "button_danger" property), whatever its weight.
        bool danger = false;
    };
    struct DialogSingleSelectOption {
        int id = 0;
        bool selected = false;
        QString text;
    };
    struct DialogParam {
        int modality = 0;  // Qt::WindowModality
        QString id;        // the caller's key for closeDialog
        WindowName windowName = kWindowPrimaryMain;
        int position = 0;  // 0 centred; 1 top (y = 30); 2 bottom (y = bottom edge - 30)
        int topLevel = 1;  // 0: the dialog becomes a child of the window
        int level = 0;     // 1 first, 0 second, 2 last
        QString title;
        // Its name in the window manager's list; empty: the title, else the
        // notice's.
        QString windowTitle;
        QString message;
        QList<DialogButton> buttons;
        QList<DialogSingleSelectOption> options;
    };
    using DialogCallback =
        std::function<void(const DialogButton& button, const DialogSingleSelectOption& option)>;

    // Replaces the name's window and drops what was queued for it.
    virtual void addWindow(QPointer<QWidget> window, ITDialogUIMgr::WindowName name) = 0;
    // Drops the name's window and queue; a dialog on screen stays.
    virtual void removeWindow(ITDialogUIMgr::WindowName name) = 0;
    // Dropped unless the request's window is registered. The callback runs on
    // a click only.
    virtual void showDialog(const ITDialogUIMgr::DialogParam& param,
                            const ITDialogUIMgr::DialogCallback& callback) = 0;
    // Closes the dialog on screen with this ID, else withdraws the first
    // queued request with it.
    virtual void closeDialog(const QString& id) = 0;
    virtual void showOkDialog(const QString& title,
                              const QString& message,
                              const std::function<void()>& callback,
                              ITDialogUIMgr::WindowName name) = 0;
    // The callback gets true for the confirm button.
    virtual void showSimpleConfirmDialog(const QString& title,
                                         const QString& message,
                                         const std::function<void(bool)>& callback) = 0;
    virtual void showSimpleConfirmDialog(const QString& title,
                                         const QString& message,
                                         const QString& id,
                                         const std::function<void(bool)>& callback) = 0;
    // The param's buttons become the cancel and the confirm; the rest of it
    // but the window is the caller's.
    virtual void showSimpleConfirmDialog(const ITDialogUIMgr::DialogParam& param,
                                         const std::function<void(bool)>& callback) = 0;
    // Empties the name's queues; the window stays registered.
    virtual void clearDialogParams(ITDialogUIMgr::WindowName name) = 0;

  protected:
    ~ITDialogUIMgr() = default;
};

Q_DECLARE_INTERFACE(ITDialogUIMgr, "Sorvel.ITDialogUIMgr")
