// The sharing area's picture-in-picture window of the embed layout
// (in-meeting context, interface ID "Sorvel.ITPiPPageUIMgr"). Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITPiPPageUIMgr {
  public:
    virtual ~ITPiPPageUIMgr() = default;
    // The window, made on the first call; the widget tree it is placed in owns it.
    virtual QWidget* createView() = 0;
    // The window or null.
    virtual QWidget* getView() const = 0;
};

Q_DECLARE_INTERFACE(ITPiPPageUIMgr, "Sorvel.ITPiPPageUIMgr")
