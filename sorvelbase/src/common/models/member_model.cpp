/*
 * Holds a room member's state and reports changes through signals that carry the member's own
 * shared pointer. Most setters return on an equal value, otherwise store and then emit, so a
 * directly connected slot already reads the new value, and a slot that sets the same value again
 * ends the chain there. Changes in the two attribute objects are relayed as member signals through
 * connections made in the constructor.
 */
#include "common/models/member_model.h"

#include <QVector>

namespace {

// Qt looks types up by name, so the shared pointer is registered under both its typedef name and
// the template spelling that the signals use.
void registerMemberMetaTypes() {
    qRegisterMetaType<TMemberModelSharedPointer>("TMemberModelSharedPointer");
    qRegisterMetaType<TMemberModelSharedPointer>("QSharedPointer<TMemberModel>");
    qRegisterMetaType<QVector<TMemberModelSharedPointer>>("QVector<TMemberModelSharedPointer>");
    qRegisterMetaType<TMemberRole>("TMemberRole");
    qRegisterMetaType<TOnStageStatus>("TOnStageStatus");
}
// Runs while the binary is being loaded, so nobody has to call the registration.
Q_CONSTRUCTOR_FUNCTION(registerMemberMetaTypes)

}  // namespace

TMemberModel::TMemberModel() : QObject(nullptr) {
    // sharedFromThis() is called when the signal fires, not here: during construction no
    // QSharedPointer owns the object yet, and the result would be null.
    connect(&m_meetingAttributes, &MeetingAttributes::isWaitChanged, this,
            [this](bool value) { emit isWaitChanged(sharedFromThis(), value); });
    connect(&m_largeAttributes, &LargeAttributes::onStageStatusChanged, this,
            [this](TOnStageStatus status) { emit onStageStatusChanged(sharedFromThis(), status); });
    connect(
        &m_largeAttributes, &LargeAttributes::onStageTimestampChanged, this,
        [this](QDateTime timestamp) { emit onStageTimestampChanged(sharedFromThis(), timestamp); });
}

// This setter and the next three store the value without any signal.
void TMemberModel::setIsVirtual(bool value) {
    m_isVirtual = value;
}

// The sorter places the local user by this flag, and no signal tells a list that it changed, so
// set it before the member is placed.
void TMemberModel::setIsCurrentMember(bool value) {
    m_isCurrentMember = value;
}

// TMemberListPrivate keeps its visible members by ID, so a new ID on a listed member leaves it
// filed under the old key.
void TMemberModel::setId(const QString& id) {
    m_id = id;
}

void TMemberModel::setName(const QString& name) {
    m_name = name;
}

void TMemberModel::setRole(TMemberRole role) {
    if (m_role == role) {
        return;
    }
    m_role = role;
    emit roleChanged(sharedFromThis(), role);
}

void TMemberModel::setShareEnabled(bool value) {
    if (m_shareEnabled == value) {
        return;
    }
    m_shareEnabled = value;
    emit shareEnabledChanged(sharedFromThis(), value);
}

// When the value is unchanged, the extra parameters are dropped together with the signal.
void TMemberModel::setCameraEnabled(bool value, QVariantMap extraParams) {
    if (m_cameraEnabled == value) {
        return;
    }
    m_cameraEnabled = value;
    emit cameraEnabledChanged(sharedFromThis(), value, extraParams);
}

void TMemberModel::setMicrophoneEnabled(bool value, QVariantMap extraParams) {
    if (m_microphoneEnabled == value) {
        return;
    }
    m_microphoneEnabled = value;
    emit microphoneEnabledChanged(sharedFromThis(), value, extraParams);
}

void TMemberModel::setIsSpeakerMute(bool value) {
    if (m_isSpeakerMute == value) {
        return;
    }
    m_isSpeakerMute = value;
    emit isSpeakerMuteChanged(sharedFromThis(), value);
}

void TMemberModel::setSoundLevel(int level) {
    if (m_soundLevel == level) {
        return;
    }
    m_soundLevel = level;
    // Fires on each new level, not only on crossing zero: 3 to 7 sends true again, 7 to 0 sends
    // false. A slot that needs the level itself reads soundLevel().
    emit soundLevelChanged(sharedFromThis(), level != 0);
}

void TMemberModel::setIsBadNetwork(bool value) {
    if (m_isBadNetwork == value) {
        return;
    }
    m_isBadNetwork = value;
    emit isBadNetworkChanged(sharedFromThis(), value);
}

void TMemberModel::setDrawEnabled(bool value) {
    if (m_drawEnabled == value) {
        return;
    }
    m_drawEnabled = value;
    emit drawEnabledChanged(sharedFromThis(), value);
}

void TMemberModel::setChatEnabled(bool value) {
    if (m_chatEnabled == value) {
        return;
    }
    m_chatEnabled = value;
    emit chatEnabledChanged(sharedFromThis(), value);
}

// Own fields are written first, so slots reached through the attribute setters at the end see a
// member with an empty ID and no role.
void TMemberModel::clear() {
    m_isVirtual = false;
    m_isCurrentMember = false;
    m_id.clear();
    m_name.clear();
    m_role = kMemberRoleNone;
    m_shareEnabled = false;
    m_cameraEnabled = false;
    m_microphoneEnabled = false;
    m_drawEnabled = false;
    m_chatEnabled = false;
    m_isSpeakerMute = false;
    m_soundLevel = 1;
    m_isBadNetwork = false;
    m_meetingAttributes.setIsWait(false);
    m_meetingAttributes.setJoinRoomTime(QDateTime());
    m_largeAttributes.setOnStageStatus(kOnStageStatusOff);
    m_largeAttributes.setOnStageTimestamp(QDateTime());
}

QString TMemberModel::toString() const {
    // One-pass arg(): a name holding "%2" must not swallow later fields.
    return QString(
               "id:%1, name:%2, role:%3, share enabled:%4, camera enabled:%5, microphone "
               "anbled:%6, meeting attribute:%7, large attribute:%8, isCurrentMember: %9")
        .arg(m_id, m_name, QString::number(static_cast<int>(m_role)),
             QString::number(m_shareEnabled ? 1 : 0), QString::number(m_cameraEnabled ? 1 : 0),
             QString::number(m_microphoneEnabled ? 1 : 0), m_meetingAttributes.toString(),
             m_largeAttributes.toString(), QString::number(m_isCurrentMember ? 1 : 0));
}

// Compares identity, not state: two members with ID "7" and the same name but roles 1 and 2 are
// equal, so this cannot reveal a changed role or device state.
bool TMemberModel::operator==(const TMemberModel& other) const {
    return m_id == other.m_id && m_name == other.m_name;
}
