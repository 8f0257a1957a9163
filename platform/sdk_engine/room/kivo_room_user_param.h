// KivoGateway::Room::UserParam: one member record as the room modules write
// it ("uid", "nick_name", "role", "camera", "mic", "can_share", "can_draw",
// "wait", "login_timestamp", and in a large class "allow_chat",
// "onstage_state", "onstage_timestamp"; the switches as 1 off, 2 on), and the
// user-status numbers that member notifications and changes carry.
//
// Records come from outside: one without a positive user ID (a number or
// decimal text) is refused; a missing or ill-typed field keeps its default,
// and of a name repeated in a record the last member counts. A record reads
// alike from Qt values and from parsed JSON (ReplyJson). Value type; any
// thread.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QVector>

#include <rapidjson/fwd.h>

namespace KivoGateway {
namespace Room {

enum UserStatusType : int {
    kUserStatusAll = -1,
    kUserStatusRole = 1,  // with the share and draw rights
    kUserStatusCamera = 2,
    kUserStatusMicrophone = 3,
    kUserStatusWait = 4,
    kUserStatusShare = 5,  // with the draw right
    kUserStatusDraw = 6,
    kUserStatusStage = 7,
    kUserStatusChat = 9,
};

// The wire form of a switch.
constexpr int kSwitchOff = 1;
constexpr int kSwitchOn = 2;
inline int switchValue(bool on) {
    return on ? kSwitchOn : kSwitchOff;
}

struct UserParam {
    qint64 userId = 0;
    QString nickName;
    int role = 0;
    bool microphoneEnabled = false;
    bool cameraEnabled = false;
    bool shareEnabled = false;
    bool drawEnabled = false;
    bool isWait = false;
    QDateTime joinTime;  // invalid when the record has none
    bool chatEnabled = false;
    bool onStage = false;
    QDateTime onStageTime;  // invalid when the record has none

    // False, leaving `out` alone, for a record without a usable user ID.
    static bool fromVariant(const QVariant& record, UserParam* out);
    // The usable records of a list, in order; false when `list` is no list.
    static bool listFromVariant(const QVariant& list, QVector<UserParam>* out);
    static bool listFromJson(const rapidjson::Value& list, QVector<UserParam>* out);
};

// A positive user ID from a JSON number or decimal text; false otherwise.
bool readUserId(const QVariant& value, qint64* id);

}  // namespace Room
}  // namespace KivoGateway
