#include "services/services_catalogues.h"

namespace sorvel {
namespace services {
namespace services_catalogues {

namespace {

QString className(const char* name) {
    return QStringLiteral("sorvel::services::") + QLatin1String(name);
}

}  // namespace

const QHash<QString, QString>& permanent() {
    static const QHash<QString, QString> table = {
        {QStringLiteral("Sorvel.ITStreamService"), className("TStreamService")},
        {QStringLiteral("Sorvel.ITDeviceService"), className("TDeviceService")},
        {QStringLiteral("Sorvel.ITBaseService"), className("TBaseService")},
        {QStringLiteral("Sorvel.ITStreamSettingsService"), className("TStreamSettingsService")},
        {QStringLiteral("Sorvel.ITRoomEntranceService"), className("TRoomEntranceService")},
        {QStringLiteral("Sorvel.ITAudioCaptureService"), className("TAudioCaptureService")},
    };
    return table;
}

const QHash<QString, QString>& common() {
    static const QHash<QString, QString> table = {
        {QStringLiteral("Sorvel.ITChatService"), className("TChatService")},
        {QStringLiteral("Sorvel.ITShareService"), className("TShareService")},
        {QStringLiteral("Sorvel.ITCloudDiskService"), className("TCloudDiskService")},
        {QStringLiteral("Sorvel.ITLocalRoomStatusService"), className("TLocalRoomStatusService")},
        {QStringLiteral("Sorvel.ITScreenCaptureService"), className("TScreenCaptureService")},
        {QStringLiteral("Sorvel.ITRecordService"), className("TRecordService")},
    };
    return table;
}

const QHash<QString, QString>& largeClass() {
    static const QHash<QString, QString> table = {
        {QStringLiteral("Sorvel.ITRoomStatusService"), className("TLargeRoomStatusService")},
        {QStringLiteral("Sorvel.ITRoomLayoutService"), className("TLargeRoomStatusService")},
        {QStringLiteral("Sorvel.IITLargeRoomStatusService"), className("TLargeRoomStatusService")},
        {QStringLiteral("Sorvel.ITMemberListService"), className("TLargeMemberListService")},
        {QStringLiteral("Sorvel.ITLargeMemberListService"), className("TLargeMemberListService")},
        {QStringLiteral("Sorvel.ITPluginService"), className("TTeachingToolWebPluginService")},
        {QStringLiteral("Sorvel.ITMemberOnStageService"), className("TMemberOnStageService")},
        {QStringLiteral("Sorvel.ITMixStreamService"), className("TMixStreamService")},
    };
    return table;
}

const QHash<QString, QString>& meetingRoom() {
    static const QHash<QString, QString> table = {
        {QStringLiteral("Sorvel.ITRoomStatusService"), className("TZizizuvAzerStatusService")},
        {QStringLiteral("Sorvel.ITRoomLayoutService"), className("TZizizuvAzerStatusService")},
        {QStringLiteral("Sorvel.ITZizizuvAzerStatusService"),
         className("TZizizuvAzerStatusService")},
        {QStringLiteral("Sorvel.ITMemberListService"), className("TMeetingMemberListService")},
        {QStringLiteral("Sorvel.ITMeetingMemberListService"),
         className("TMeetingMemberListService")},
    };
    return table;
}

const QHash<QString, QString>& ofRoomType(int conferenceType) {
    static const QHash<QString, QString> none;
    if (conferenceType == 1 || conferenceType == 3) {
        return meetingRoom();
    }
    if (conferenceType == 5) {
        return largeClass();
    }
    return none;
}

}  // namespace services_catalogues
}  // namespace services
}  // namespace sorvel
