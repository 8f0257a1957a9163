// A 20-conference "/room/query" answer read into conference records: the
// demo's KivoQueryConferenceResponse (BM_QueryAnswer_Kivo) against a
// RapidJSON DOM filling the same records by hand (BM_QueryAnswer_Ref).
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "schedule/schedule_responses.h"

namespace {

using kivo_halla::schedule_params::Attendee;
using kivo_halla::schedule_params::ConferenceInfo;

QByteArray answer() {
    QJsonArray rooms;
    for (int i = 0; i < 20; ++i) {
        rooms.append(QJsonObject{
            {"room_id", QString::number(100000000 + i)},
            {"room_number", QString::number(100000000 + i)},
            {"room_type", i % 2 ? 5 : 1},
            {"subject", QStringLiteral("第%1节课").arg(i)},
            {"begin_timestamp", 1700000000000.0 + i},
            {"room_begintimestamp", 1700000000},
            {"duration", 30},
            {"status", 1},
            {"locked", 1},
            {"encrypted", 0},
            {"can_modify", 1},
            {"max_attendee_count", 500},
            {"live_status", 0},
            {"settings", QJsonObject{{"enable_host_cam", true}, {"enable_chat", true},
                                     {"enable_attendee_draw", false}}},
            {"host", QJsonObject{{"uid", 4242}, {"name", "Ann"}, {"cellphone", ""}, {"email", ""}}},
            {"attendees", QJsonArray{QJsonObject{{"uid", 4242}, {"email", ""}, {"cellphone", ""}}}},
            {"assistants", QJsonArray{}},
        });
    }
    const QJsonObject body{{"ret", QJsonObject{{"code", 0}, {"message", "ok"}}},
                           {"data", QJsonObject{{"room_list", rooms}, {"total", 20}}}};
    return QJsonDocument(body).toJson(QJsonDocument::Compact);
}

QString text(const rapidjson::Value& object, const char* key) {
    const auto found = object.FindMember(key);
    return found != object.MemberEnd() && found->value.IsString()
               ? QString::fromUtf8(found->value.GetString(), found->value.GetStringLength())
               : QString();
}

int64_t number(const rapidjson::Value& object, const char* key) {
    const auto found = object.FindMember(key);
    return found != object.MemberEnd() && found->value.IsNumber() ? found->value.GetInt64() : 0;
}

bool flag(const rapidjson::Value& object, const char* key) {
    const auto found = object.FindMember(key);
    return found != object.MemberEnd() && found->value.IsBool() && found->value.GetBool();
}

Attendee attendee(const rapidjson::Value& object) {
    Attendee person;
    person.uid = static_cast<quint64>(number(object, "uid"));
    person.email = text(object, "email");
    person.cellphone = text(object, "cellphone");
    person.name = text(object, "name");
    return person;
}

void BM_QueryAnswer_Kivo(benchmark::State& state) {
    const QString body = QString::fromUtf8(answer());
    for (auto _ : state) {
        kivo_halla::schedule::KivoQueryConferenceResponse response;
        response.fromResponse(body);
        benchmark::DoNotOptimize(response.conferenceInfos().size());
    }
}
BENCHMARK(BM_QueryAnswer_Kivo);

void BM_QueryAnswer_Ref(benchmark::State& state) {
    const QByteArray body = answer();
    for (auto _ : state) {
        rapidjson::Document document;
        document.Parse(body.constData(), body.size());
        QList<ConferenceInfo> rooms;
        const rapidjson::Value& list = document["data"]["room_list"];
        for (const auto& element : list.GetArray()) {
            ConferenceInfo info;
            info.roomId = text(element, "room_id");
            info.roomNumber = text(element, "room_number");
            info.subject = text(element, "subject");
            info.beginTimestamp = static_cast<quint64>(number(element, "begin_timestamp"));
            info.roomType = static_cast<int>(number(element, "room_type"));
            info.duration = static_cast<int>(number(element, "duration"));
            info.status = static_cast<int>(number(element, "status"));
            info.maxAttendeeCount = static_cast<int>(number(element, "max_attendee_count"));
            info.liveStatus = static_cast<int>(number(element, "live_status"));
            info.roomBeginTimestamp = number(element, "room_begintimestamp");
            info.locked = number(element, "locked") != 1;
            info.encrypted = number(element, "encrypted") != 0;
            info.canModify = number(element, "can_modify") != 0;
            const auto& settings = element["settings"];
            info.settings.enableHostCam = flag(settings, "enable_host_cam");
            info.settings.enableChat = flag(settings, "enable_chat");
            info.settings.enableAttendeeDraw = flag(settings, "enable_attendee_draw");
            info.host = attendee(element["host"]);
            for (const auto& person : element["attendees"].GetArray())
                info.attendees << attendee(person);
            rooms << info;
        }
        benchmark::DoNotOptimize(rooms.size());
    }
}
BENCHMARK(BM_QueryAnswer_Ref);

}  // namespace

BENCHMARK_MAIN();
