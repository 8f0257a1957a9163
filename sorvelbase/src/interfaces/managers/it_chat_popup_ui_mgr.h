// The pop-up chat window, an in-meeting manager ("Sorvel.ITChatPopupUIMgr").
// Signal of the implementation, reached by signature: popupChatClosed(),
// whenever the window is closed. Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITChatPopupUIMgr {
  public:
    virtual ~ITChatPopupUIMgr() = default;
    // Made and loaded on the first call; hidden until shown.
    virtual QWidget* getView() = 0;
    // Shows the window and hides the docked send box and message list.
    virtual void showView() = 0;
    // Hides the window; popupChatClosed follows.
    virtual void hideView() = 0;
    // Whether the window is open; false while it is not made.
    virtual bool viewShown() const = 0;
};

Q_DECLARE_INTERFACE(ITChatPopupUIMgr, "Sorvel.ITChatPopupUIMgr")
