// The client of an off-screen browser: the base handler plus the view
// rectangle it reports, the context-menu commands it carries out itself and
// no editing shortcuts of its own (the view's input handles those). The
// runtime composes the page into the Qt widget tree itself, so frames,
// popups and cursors need no relaying here. Main thread.
#pragma once

#include <QPoint>
#include <QRect>
#include <functional>

#include "modules/handler/kivo_qcef_handler.h"

// The runtime's context-menu command identifiers.
enum KivoQCefMenuId : int {
    MENU_ID_BACK = 100,
    MENU_ID_FORWARD = 101,
    MENU_ID_RELOAD = 102,
    MENU_ID_RELOAD_NOCACHE = 103,
    MENU_ID_STOPLOAD = 104,
    MENU_ID_UNDO = 110,
    MENU_ID_REDO = 111,
    MENU_ID_CUT = 112,
    MENU_ID_COPY = 113,
    MENU_ID_PASTE = 114,
    MENU_ID_DELETE = 115,
    MENU_ID_SELECT_ALL = 116,
    MENU_ID_FIND = 130,
    MENU_ID_PRINT = 131,
    MENU_ID_VIEW_SOURCE = 132,
    MENU_ID_ADD_TO_DICTIONARY = 206,
};

class KIVO_QCEF_API KivoQCefOsrHandler : public KivoQCefHandler {
    Q_OBJECT
  public:
    KivoQCefOsrHandler();

    // A rectangle narrower or lower than 1 becomes (0, 0, 1, 1).
    void setCefViewRect(const QRect& rect);
    QRect viewRect() const { return viewRect_; }
    void registerGetMenuGlobalPosFunc(std::function<QPoint(const QPoint&)> function);

    // Carries out one context-menu command; false for identifiers it does not know.
    bool menuEventProcess(KivoQCefBrowser* browser, int commandId);

    bool OnKeyEvent(KivoQCefBrowser* browser, const KivoQCefKeyEvent& event) override;

  private:
    QRect viewRect_{0, 0, 1280, 720};
    std::function<QPoint(const QPoint&)> menuGlobalPosFunction_;
};
