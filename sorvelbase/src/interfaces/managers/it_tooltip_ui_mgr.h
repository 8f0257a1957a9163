// Short notices over the room's windows (global context): one at a time per
// window, windows in parallel; requests wait in per-window queues of three
// priorities (level 1 first, then 0, then 2). Text meant for a hidden window
// goes to the screen-share toolbar instead. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "interfaces/managers/room_window_names.h"

class QWidget;

class ITTooltipUIMgr : public TRoomWindowNames {
  public:
    enum TooltipType : int {
        kTooltipNormal = 0,
        kTooltipNormalAlike = 1,  // shown like kTooltipNormal
        kTooltipError = 2,
    };
    struct TooltipParam {
        WindowName windowName = kWindowPrimaryMain;
        TooltipType type = kTooltipNormal;
        int level = 0;     // 1 first, 0 second, 2 last
        int position = 0;  // 0 top centre of the window, 1 its centre
        int offset = 56;   // pixels down from that anchor (negative: up)
        int durationMs = 0;  // how long it stays; 0: the manager's own time
        // Shown at once in place of the window's notice on screen, never
        // behind it: the answer to what the user just did (a refusal).
        bool replacesShown = false;
        QString text;

        // Repeats are recognised by window, text and level only.
        bool isSameRequest(const TooltipParam& other) const {
            return windowName == other.windowName && text == other.text && level == other.level;
        }
    };

    // Registers or replaces the window; queues and state stay.
    virtual void addWindow(QPointer<QWidget> window, ITTooltipUIMgr::WindowName name) = 0;
    // Drops window, queues and state of a registered name; a notice on screen
    // stays until it ends.
    virtual void removeWindow(ITTooltipUIMgr::WindowName name) = 0;
    virtual void showTooltip(const ITTooltipUIMgr::TooltipParam& param) = 0;
    virtual void showNormalTooltip(const QString& text, ITTooltipUIMgr::WindowName name) = 0;
    virtual void showErrorTooltip(const QString& text, ITTooltipUIMgr::WindowName name) = 0;
    // Windows 1 then 2 (2 is registered only in two-screen mode).
    virtual void showToolTipForAllMainWindow(const QString& text, bool isError) = 0;
    // Takes back the notice of a state that has ended ("Starting to
    // share…" once the share is up) on every window: a waiting request of
    // `text` is dropped, a shown one goes at once and the next one shows.
    // A manager that shows nothing has nothing to take back.
    virtual void withdrawTooltip(const QString& text) { Q_UNUSED(text); }
    // As removeWindow, registered or not.
    virtual void clearTooltipParams(ITTooltipUIMgr::WindowName name) = 0;
    // Whether notices show over `window` (it is registered under a name).
    virtual bool showsNoticesOver(const QWidget* window) const {
        Q_UNUSED(window);
        return false;
    }

  protected:
    ~ITTooltipUIMgr() = default;
};

Q_DECLARE_INTERFACE(ITTooltipUIMgr, "Sorvel.ITTooltipUIMgr")
