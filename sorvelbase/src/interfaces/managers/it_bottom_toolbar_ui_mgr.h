// The room window's bottom toolbar, an in-meeting manager
// ("Sorvel.ITBottomToolbarUIMgr"). Signals of the implementation, reached by
// signature:
//   toggleFullScreenRequest(ITBottomToolbarUIMgr::BottomToolbarType type, bool fullScreen);
//   showSubWindowRequest(ITBottomToolbarUIMgr::BottomToolbarType type,
//                        ITBottomToolbarUIMgr::SubWindowType subWindowType, bool show).
// Main thread.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

class QToolButton;
class QWidget;

class ITBottomToolbarUIMgr {
  public:
    // 0 the video page's toolbar, 1 the sharing page's.
    enum BottomToolbarType : int { kBottomToolbarVideo = 0, kBottomToolbarSharing = 1 };
    // The buttons a host application may show, hide and check.
    enum ButtonType : int {
        kButtonMore = 0,
        kButtonRecord = 1,
        kButtonInvitation = 2,
        kButtonMembers = 3,
        kButtonShare = 4,
        kButtonCamera = 5,
        kButtonCameraArrow = 6,
        kButtonMicrophone = 7,
        kButtonMicrophoneArrow = 8,
        kButtonSpeaker = 9,
        kButtonSpeakerArrow = 10,
    };
    // The sub-window a tool opened or closed.
    enum SubWindowType : int {
        kSubWindowCloudDisk = 2,
        kSubWindowMemberList = 3,
        kSubWindowInvitation = 4,
    };

    virtual ~ITBottomToolbarUIMgr() = default;
    // Made on first request; the window that embeds it owns it.
    virtual QWidget* createToolbar(ITBottomToolbarUIMgr::BottomToolbarType type) = 0;
    // The living toolbar of the type, or null; never builds.
    virtual QWidget* getToolbar(ITBottomToolbarUIMgr::BottomToolbarType type) const = 0;
    // Act on the button's tools of one toolbar; nothing without that toolbar.
    virtual void setButtonChecked(ITBottomToolbarUIMgr::BottomToolbarType type,
                                  ITBottomToolbarUIMgr::ButtonType button,
                                  bool checked) = 0;
    virtual void setButtonVisible(ITBottomToolbarUIMgr::BottomToolbarType type,
                                  ITBottomToolbarUIMgr::ButtonType button,
                                  bool visible) = 0;
    // The central page's button of the tool, or null.
    virtual QToolButton* getBottomButton(ITBottomToolbarUIMgr::BottomToolbarType type,
                                         const QString& toolName) const = 0;
    // The toolbar that carries the chat box.
    virtual void setChatViewInBottomType(ITBottomToolbarUIMgr::BottomToolbarType type) = 0;
    // Acts as the user's pick of the tool on that toolbar: a tool of the
    // share menu only while the share tool itself may open. False when the
    // toolbar, the tool or its use is missing.
    virtual bool triggerTool(ITBottomToolbarUIMgr::BottomToolbarType, const QString&) { return false; }
};

Q_DECLARE_INTERFACE(ITBottomToolbarUIMgr, "Sorvel.ITBottomToolbarUIMgr")
Q_DECLARE_METATYPE(ITBottomToolbarUIMgr::BottomToolbarType)
Q_DECLARE_METATYPE(ITBottomToolbarUIMgr::SubWindowType)
