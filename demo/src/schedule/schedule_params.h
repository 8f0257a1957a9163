// Records of the scheduling service: a conference, its switches, people and
// repetition, and the parameters of the calls. Plain values.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace kivo_halla {
namespace schedule_params {

struct ConferenceSettings {
    bool enableHostCam = true;
    bool enableHostMic = true;
    bool enableAttendeeCam = false;
    bool enableAttendeeMic = false;
    bool enableAttendeeShare = false;
    bool recordingPolicy = false;
    bool enableWait = false;
    bool enableWaitSetting = false;
    bool enableChat = true;
    bool enableRaiseHand = true;
    bool isAutoStart = false;
    int maxOnstageCount = 2;
    bool enableAttendeeDraw = false;
};

struct Recurrence {
    enum Frequency : int { kNone = 0, kWeekly = 1, kDaily = 3 };
    Frequency frequency = kNone;
    int endTime = 0;
    int count = 0;
    QList<int> weekDays;
};

// 0 is the only value used, and it is never sent.
enum RecurrenceModifyType : int { kModifyNone = 0 };

struct Attendee {
    quint64 uid = 0;
    QString email;
    QString cellphone;
    QString name;
};

struct CloudRoom {
    int roomId = 0;  // 0: no cloud room
    int roomToken = 0;
    QString name;
};

struct CloudRoomResult {
    int roomId = 0;
    int roomToken = 0;
    bool occupied = false;
    QString occupiedBy;
};

struct ConferenceInfo {
    QString roomId;
    QString roomNumber;
    int roomType = 0;
    ConferenceSettings settings;
    QString subject;
    quint64 beginTimestamp = 0;  // ms since the epoch
    qint64 roomBeginTimestamp = 0;
    bool encrypted = false;
    int duration = 0;
    int status = 0;
    bool locked = false;
    Attendee host;
    QList<Attendee> attendees;
    QList<Attendee> assistants;
    Recurrence recurrence;
    bool canModify = false;
    CloudRoomResult cloudRoom;
    int maxAttendeeCount = 0;
    int liveStatus = 0;
};

struct CreateConferenceParam {
    int pid = 0;
    int roomType = 0;
    QString subject;
    quint64 beginTimestamp = 0;
    int duration = 0;
    QString password;
    int maxAttendeeCount = 0;
    ConferenceSettings settings;
    Attendee host;
    QList<Attendee> attendees;
    QList<Attendee> assistants;
    Recurrence recurrence;
    CloudRoom cloudRoom;
};

struct QueryConferenceParam {
    quint64 beginTimestamp = 0;
    quint64 endTimestamp = 0;
    int page = 1;
    int count = 10;
    int status = 1;
    bool isIncludeAll = false;
};

// The wire texts of the frequencies; values without one have none.
QString frequencyText(Recurrence::Frequency frequency);
Recurrence::Frequency frequencyFromText(const QString& text);

}  // namespace schedule_params

// The client's own list command.
struct KivoListRoomCommand {
    quint64 beginTimestamp = 0;
    quint64 endTimestamp = 0;
    int page = 1;
    int count = 10;
    int status = 1;
    int isIncludeAll = 0;  // 1 turns it on
};

}  // namespace kivo_halla
