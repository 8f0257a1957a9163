// One room member, shared by the member lists, the stream service, the managers
// and the UI. Always create it into a QSharedPointer (TMemberModelSharedPointer):
// every change signal carries the member's own shared pointer first, which is
// null for a member not held that way. Setters store and signal only on a change.
// Main thread only; no locks.
#pragma once

#include <QEnableSharedFromThis>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

#include "common/models/large_attributes.h"
#include "common/models/meeting_attributes.h"
#include "common/models/member_types.h"

class TMemberModel : public QObject, public QEnableSharedFromThis<TMemberModel> {
    Q_OBJECT
  public:
    TMemberModel();

    // The extra parameters of a camera or microphone change that is no
    // one else's doing (the member's own, at the join, or a stage move):
    // nobody tells the member "the host changed it".
    static QVariantMap unannouncedChange() { return {{QStringLiteral("0"), false}}; }

    const QString& id() const { return m_id; }
    const QString& name() const { return m_name; }
    TMemberRole role() const { return m_role; }
    bool isHost() const { return m_role == kMemberRoleHost; }
    bool isAssistantHost() const { return m_role == kMemberRoleAssistantHost; }
    bool isVirtual() const { return m_isVirtual; }
    bool isCurrentMember() const { return m_isCurrentMember; }
    bool shareEnabled() const { return m_shareEnabled; }
    bool cameraEnabled() const { return m_cameraEnabled; }
    bool microphoneEnabled() const { return m_microphoneEnabled; }
    bool drawEnabled() const { return m_drawEnabled; }
    bool chatEnabled() const { return m_chatEnabled; }
    bool isSpeakerMute() const { return m_isSpeakerMute; }
    int soundLevel() const { return m_soundLevel; }
    bool isBadNetwork() const { return m_isBadNetwork; }

    const MeetingAttributes& meetingAttributes() const { return m_meetingAttributes; }
    const LargeAttributes& largeAttributes() const { return m_largeAttributes; }
    MeetingAttributes& meetingAttributesForWrite() { return m_meetingAttributes; }
    LargeAttributes& largeAttributesForWrite() { return m_largeAttributes; }

    void setIsVirtual(bool value);
    void setIsCurrentMember(bool value);
    void setId(const QString& id);
    void setName(const QString& name);
    void setRole(TMemberRole role);
    void setShareEnabled(bool value);
    // The extra map only travels in the signal; it is not stored.
    void setCameraEnabled(bool value, QVariantMap extraParams = QVariantMap());
    void setMicrophoneEnabled(bool value, QVariantMap extraParams = QVariantMap());
    void setIsSpeakerMute(bool value);
    void setSoundLevel(int level);
    void setIsBadNetwork(bool value);
    void setDrawEnabled(bool value);
    void setChatEnabled(bool value);

    // Back to the constructor's defaults. Own flags change silently; the
    // attribute objects are reset through their setters and so signal.
    void clear();

    QString toString() const;

    // Same ID and same name; other fields are not compared.
    bool operator==(const TMemberModel& other) const;
    bool operator!=(const TMemberModel& other) const { return !(*this == other); }

  signals:
    void roleChanged(QSharedPointer<TMemberModel> member, TMemberRole role);
    void shareEnabledChanged(QSharedPointer<TMemberModel> member, bool value);
    void cameraEnabledChanged(QSharedPointer<TMemberModel> member,
                              bool value,
                              QVariantMap extraParams);
    void microphoneEnabledChanged(QSharedPointer<TMemberModel> member,
                                  bool value,
                                  QVariantMap extraParams);
    void isSpeakerMuteChanged(QSharedPointer<TMemberModel> member, bool value);
    // Carries whether the new level is non-zero, not the level.
    void soundLevelChanged(QSharedPointer<TMemberModel> member, bool value);
    void isBadNetworkChanged(QSharedPointer<TMemberModel> member, bool value);
    void drawEnabledChanged(QSharedPointer<TMemberModel> member, bool value);
    void chatEnabledChanged(QSharedPointer<TMemberModel> member, bool value);
    void isWaitChanged(QSharedPointer<TMemberModel> member, bool value);
    void onStageStatusChanged(QSharedPointer<TMemberModel> member, TOnStageStatus status);
    void onStageTimestampChanged(QSharedPointer<TMemberModel> member, QDateTime timestamp);

  private:
    bool m_isVirtual = false;
    bool m_isCurrentMember = false;
    QString m_id;
    QString m_name;
    TMemberRole m_role = kMemberRoleNone;
    bool m_shareEnabled = false;
    bool m_cameraEnabled = false;
    bool m_microphoneEnabled = false;
    bool m_drawEnabled = false;
    bool m_chatEnabled = false;
    bool m_isSpeakerMute = false;
    int m_soundLevel = 1;
    bool m_isBadNetwork = false;
    MeetingAttributes m_meetingAttributes;
    LargeAttributes m_largeAttributes;
};

Q_DECLARE_METATYPE(TMemberModelSharedPointer)
