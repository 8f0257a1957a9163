// The meeting room's member list window, an in-meeting manager
// ("Sorvel.ITMeetingMemberListUIMgr"). Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITMeetingMemberListUIMgr {
  public:
    virtual ~ITMeetingMemberListUIMgr() = default;
    virtual void setWindowParent(QWidget* parent) = 0;
    virtual QWidget* window() const = 0;
};

Q_DECLARE_INTERFACE(ITMeetingMemberListUIMgr, "Sorvel.ITMeetingMemberListUIMgr")
