// The pop-up chat window, an in-meeting manager ("Sorvel.ITChatPopupUIMgr").
// Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITChatPopupUIMgr {
  public:
    virtual ~ITChatPopupUIMgr() = default;
    virtual QWidget* getView() = 0;
};

Q_DECLARE_INTERFACE(ITChatPopupUIMgr, "Sorvel.ITChatPopupUIMgr")
