// The host's customisation of the room's bottom toolbar. Export interface:
// signals are pure virtual operations after the others.
#pragma once

#include <QObject>

#include "interfaces/export/sv_meeting_bar_hidden_mode.h"

// An implementing QObject class can meet the signal operations with Qt signals of the same
// signature, whose bodies moc generates.
class ITExportCustomizedBottomToolbarController {
  public:
    // Same numbering as the bottom toolbar manager's button types.
    enum BottomToolbarButton : int {
        // A device button and its menu are separate entries, so a call for kButtonCamera (5) does
        // not address kButtonCameraMenu (6). Keep the numbers in step with the manager's types
        // when adding one.
        kButtonMore = 0,
        kButtonRecord = 1,
        kButtonInvite = 2,
        kButtonMembers = 3,
        kButtonShare = 4,
        kButtonCamera = 5,
        kButtonCameraMenu = 6,
        kButtonMicrophone = 7,
        kButtonMicrophoneMenu = 8,
        kButtonSpeaker = 9,
        kButtonSpeakerMenu = 10,
    };

    virtual void setButtonEnable(
        const ITExportCustomizedBottomToolbarController::BottomToolbarButton& button,
        bool enable) = 0;
    virtual void setButtonVisible(
        const ITExportCustomizedBottomToolbarController::BottomToolbarButton& button,
        bool visible) = 0;
    virtual void setMessageBoxVisible(bool visible) = 0;
    virtual void setHiddenMode(sorvel_base::SVMeetingBarHiddenMode mode) = 0;
    // Not const, so even this query needs a non-const pointer to the interface.
    virtual bool getMessageBoxVisible() = 0;

    // signals
    virtual void buttonActivateChanged(
        const ITExportCustomizedBottomToolbarController::BottomToolbarButton& button,
        bool activate) = 0;
    virtual void buttonEnableChanged(
        const ITExportCustomizedBottomToolbarController::BottomToolbarButton& button,
        bool enable) = 0;
    virtual void buttonVisibleChanged(
        const ITExportCustomizedBottomToolbarController::BottomToolbarButton& button,
        bool visible) = 0;
    virtual void chatEditorVisibleChanged(bool visible) = 0;

  protected:
    // Protected and not virtual: code holding this interface cannot delete the object, which has
    // to go through its concrete type.
    ~ITExportCustomizedBottomToolbarController() = default;
};

// The string is the identity qobject_cast looks for, so it must stay unique among interfaces. The
// metatype declaration lets a button be stored in a QVariant.
Q_DECLARE_INTERFACE(ITExportCustomizedBottomToolbarController,
                    "Sorvel.ITExportCustomizedBottomToolbarController")
Q_DECLARE_METATYPE(ITExportCustomizedBottomToolbarController::BottomToolbarButton)
