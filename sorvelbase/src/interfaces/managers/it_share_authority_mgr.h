// The share and draw rights of room members, an in-meeting manager
// ("Sorvel.ITShareAuthorityMgr"). A member who may share may always draw.
// Signals of the implementation, reached by signature through the context:
//   shareEnabledChanged(const QString& userId, bool enable, bool isSelf),
//   drawEnabledChanged(const QString& userId, bool enable, bool isSelf),
//   setEnabledShareResponse(ITShareAuthorityMgr::ShareAuthorityError error).
// Main thread.
#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

class ITShareAuthorityMgr {
  public:
    enum ShareAuthorityError : int {
        // Drawing cannot be withdrawn from a member who may share.
        kShareAuthorityErrorDrawWhileSharing = 1,
    };

    // False for a member the member list does not hold.
    virtual bool canShare(const QString& userId) const = 0;
    virtual bool canDraw(const QString& userId) const = 0;
    // The local user's rights.
    virtual bool canShare() const = 0;
    virtual bool canDraw() const = 0;
    // Ask the room to grant or withdraw; nothing for an unknown member.
    virtual void setEnabledShare(const QString& userId, bool enable) = 0;
    virtual void setEnabledDraw(const QString& userId, bool enable) = 0;

  protected:
    ~ITShareAuthorityMgr() = default;
};

Q_DECLARE_INTERFACE(ITShareAuthorityMgr, "Sorvel.ITShareAuthorityMgr")
Q_DECLARE_METATYPE(ITShareAuthorityMgr::ShareAuthorityError)
