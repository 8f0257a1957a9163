// The large class's member list window, an in-meeting manager
// ("Sorvel.ITLargeMemberListUIMgr"). Signal of the implementation, reached
// by signature: closeButtonClicked(). Main thread.
#pragma once

#include <QObject>

class QWidget;

class ITLargeMemberListUIMgr {
  public:
    virtual ~ITLargeMemberListUIMgr() = default;
    virtual void setWindowParent(QWidget* parent) = 0;
    virtual QWidget* window() const = 0;
};

Q_DECLARE_INTERFACE(ITLargeMemberListUIMgr, "Sorvel.ITLargeMemberListUIMgr")
