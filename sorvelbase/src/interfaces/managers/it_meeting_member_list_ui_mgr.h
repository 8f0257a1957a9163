// The meeting room's member list window, an in-meeting manager
// ("Sorvel.ITMeetingMemberListUIMgr"). The implementation's signal, reached
// by signature: closeButtonClicked(), when the window's close button was
// pressed or showWindow(false, ...) hid it. Main thread.
#pragma once

#include <QObject>
#include <QSharedPointer>

class QPoint;
class QScreen;
class QWidget;
class TMemberModel;

class ITMeetingMemberListUIMgr {
  public:
    virtual ~ITMeetingMemberListUIMgr() = default;
    // Null before the room was entered.
    virtual QWidget* window() const = 0;
    // Shown: a free window at the screen's top left plus (40, 140), the
    // primary screen when `screen` is null. Hidden: closeButtonClicked().
    virtual void showWindow(bool show, QScreen* screen) = 0;
    // Shown as a free window with its top left at `topLeft`.
    virtual void showWindowAt(const QPoint& topLeft) = 0;
    virtual void hideWindow() = 0;
    virtual void setWindowParent(QWidget* parent) = 0;
    // The member under the hover bar, or null.
    virtual QSharedPointer<TMemberModel> getHoverMember() const = 0;
    // The hover bar, or null before the room was entered.
    virtual QWidget* hoverWindow() const = 0;
};

Q_DECLARE_INTERFACE(ITMeetingMemberListUIMgr, "Sorvel.ITMeetingMemberListUIMgr")
