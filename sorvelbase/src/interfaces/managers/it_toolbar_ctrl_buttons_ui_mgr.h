// Control buttons of the room bars for a host application, an in-meeting
// manager ("Sorvel.ITToolbarCtrlButtonsUIMgr"). No component of the client
// uses it: every operation answers nothing. Signal of the implementation,
// reached by signature (never emitted):
//   buttonTriggered(QString containerID, ITToolbarCtrlButtonsUIMgr::ToolbarButton button,
//                   bool checked).
// Main thread.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

class QWidget;

class ITToolbarCtrlButtonsUIMgr {
  public:
    enum ToolbarButton : int {
        kToolbarButtonFullScreen = 0,
        kToolbarButtonLayout = 1,
        kToolbarButtonLeave = 2,
    };

    virtual ~ITToolbarCtrlButtonsUIMgr() = default;
    virtual QWidget* createButtonsContainer(const QString& containerID) = 0;
    virtual void setButtonVisible(const QString& containerID,
                                  ITToolbarCtrlButtonsUIMgr::ToolbarButton button,
                                  bool visible) = 0;
    virtual bool getButtonVisible(const QString& containerID,
                                  ITToolbarCtrlButtonsUIMgr::ToolbarButton button) const = 0;
    virtual void setButtonChecked(const QString& containerID,
                                  ITToolbarCtrlButtonsUIMgr::ToolbarButton button,
                                  bool checked) = 0;
};

Q_DECLARE_INTERFACE(ITToolbarCtrlButtonsUIMgr, "Sorvel.ITToolbarCtrlButtonsUIMgr")
Q_DECLARE_METATYPE(ITToolbarCtrlButtonsUIMgr::ToolbarButton)
