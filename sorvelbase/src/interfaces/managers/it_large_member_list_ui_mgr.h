// The large class's member list window, an in-meeting manager
// ("Sorvel.ITLargeMemberListUIMgr"). Signal of the implementation, reached
// by signature: closeButtonClicked() (the title bar's close button, or a
// hide through showWindow(false)). Before the window is built the window
// operations do nothing and the lookups answer null. Main thread.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "common/models/member_model.h"

class QPoint;
class QScreen;
class QWidget;

class ITLargeMemberListUIMgr {
  public:
    virtual ~ITLargeMemberListUIMgr() = default;
    virtual QWidget* window() const = 0;
    // True: a draggable top-level window at the screen's (left + 40,
    // top + 140), the primary screen for null; false: hidden.
    virtual void showWindow(bool show, QScreen* screen) = 0;
    // Shown as that window with its top left at `topLeft`.
    virtual void showWindowAt(const QPoint& topLeft) = 0;
    virtual void hideWindow() = 0;
    virtual void setWindowParent(QWidget* parent) = 0;
    // The member the hover bar shows; null without one.
    virtual QSharedPointer<TMemberModel> getHoverMember() const = 0;
    virtual QWidget* hoverWindow() const = 0;
};

Q_DECLARE_INTERFACE(ITLargeMemberListUIMgr, "Sorvel.ITLargeMemberListUIMgr")
