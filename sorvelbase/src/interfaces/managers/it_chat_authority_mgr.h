// Who may chat (in-meeting context, "Sorvel.ITChatAuthorityMgr"). Signal of
// the implementation, reached by signature:
//   chatEnabledChanged(const QString& userId, bool enable, bool isSelf).
// Main thread.
#pragma once

#include <QObject>
#include <QString>

class ITChatAuthorityMgr {
  public:
    virtual ~ITChatAuthorityMgr() = default;

    // Outside a large class everybody; in a large class the member's own
    // flag (false for a member the list does not hold).
    virtual bool canChat(const QString& userId) const = 0;
    // Large classes only: asks the server to switch the member's chat.
    virtual void setEnabledChat(const QString& userId, bool enable) = 0;
};

Q_DECLARE_INTERFACE(ITChatAuthorityMgr, "Sorvel.ITChatAuthorityMgr")
