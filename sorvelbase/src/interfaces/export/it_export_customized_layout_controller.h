// The host's layout requests; in this system they take no action. Export
// interface: signals are pure virtual operations after the others.
#pragma once

#include <string>

#include <QObject>

class ITExportCustomizedLayoutController {
  public:
    // Names no modes, but the fixed int type makes every int a valid value, so a mode is handled
    // as a bare number.
    enum LayoutMode : int {};

    // This and the next two requests return an int for which the interface names no codes.
    virtual int setSyncLayoutEnable(bool enable) = 0;
    virtual int setLayoutMode(const ITExportCustomizedLayoutController::LayoutMode& mode) = 0;
    virtual int setSpeaker(const std::string& userId) = 0;
    virtual ITExportCustomizedLayoutController::LayoutMode getLayoutMode() = 0;
    // User ids are std::string throughout this interface, not the 64-bit numbers the meeting
    // service uses.
    virtual std::string getSpeakerId() = 0;
    virtual std::string getLayoutModifyUserId() = 0;
    virtual bool getSyncLayoutEnable() = 0;
    virtual void setLayoutSelectButtonVisible(bool visible) = 0;

    // signals
    virtual void setSyncLayoutEnableFailed() = 0;
    virtual void setLayoutModeFailed() = 0;
    virtual void setSpeakerFailed() = 0;
    virtual void syncLayoutEnableChanged(bool enable) = 0;
    virtual void speakerIdChanged(const std::string& userId) = 0;
    virtual void modifyUserIdChanged(const std::string& userId) = 0;
    virtual void layoutModeChanged(const ITExportCustomizedLayoutController::LayoutMode& mode) = 0;

  protected:
    ~ITExportCustomizedLayoutController() = default;
};

// The std::string declaration below concerns a type from outside this library; a second header
// declaring it in the same translation unit would not compile.
Q_DECLARE_INTERFACE(ITExportCustomizedLayoutController, "Sorvel.ITExportCustomizedLayoutController")
Q_DECLARE_METATYPE(ITExportCustomizedLayoutController::LayoutMode)
Q_DECLARE_METATYPE(std::string)
