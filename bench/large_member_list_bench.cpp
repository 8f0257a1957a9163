// Large-class member list: a 10,000-user attendee reply parsed and every
// user taken into the four lists at their sorted places (the service's own
// path for a list reply), against raw RapidJSON reading the same records
// into members plus std::sort with the same large-class order.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "common/log/log_channels.h"
#include "common/models/member_list.h"
#include "platform/sdk_engine/meeting_room/kivo_meeting_member_responses.h"
#include "qt_benchmark_main.h"
#include "services/member_list/large/t_large_member_list_service.h"
#include "services/member_list/large/t_large_member_list_service_p.h"

namespace {

// Sets the number of generated records, the reported online_num, the size check and the item
// counts, so changing it here keeps them in step.
constexpr int kUsers = 10000;

const std::string& replyText() {
    static const std::string text = [] {
        // The fixed seed repeats the same number sequence on each run, which keeps timings
        // comparable between runs.
        std::mt19937 random(42);
        std::string list;
        for (int i = 0; i < kUsers; ++i) {
            // The first user alone gets role 1. Of the others about one in ten gets role 4 and the
            // rest role 2.
            const int role = i == 0 ? 1 : (random() % 10 == 0 ? 4 : 2);
            // About one user in 50, some 200 of the 10,000, is on stage. Their mic, camera and
            // onstage_state are all 2, where the others have 1.
            const bool stage = random() % 50 == 0;
            list += std::string(list.empty() ? "" : ",") +
                    "{\"uid\":" + std::to_string(100000 + i) + ",\"nick_name\":\"member " +
                    std::to_string(i) + "\",\"role\":" + std::to_string(role) +
                    ",\"mic\":" + (stage ? "2" : "1") + ",\"camera\":" + (stage ? "2" : "1") +
                    ",\"can_share\":1,\"can_draw\":1,\"wait\":1,\"allow_chat\":2" +
                    ",\"onstage_state\":" + (stage ? "2" : "1") + ",\"onstage_timestamp\":" +
                    std::to_string(1700000000000LL + random() % 3600000) +
                    ",\"login_timestamp\":" + std::to_string(1700000000000LL + random() % 3600000) +
                    "}";
        }
        return "{\"ret\":{\"code\":0,\"message\":\"success\"},\"data\":{\"attendee_list\":[" +
               list + "],\"online_num\":" + std::to_string(kUsers) + "}}";
    }();
    return text;
}

void BM_LargeAttendeeList_Kivo(benchmark::State& state) {
    Log::setChannels(Log::Channels());
    // Converting to QString happens before the loop, so the UTF-8 to UTF-16 step is not part of
    // the measured time.
    const QString text = QString::fromStdString(replyText());
    for (auto _ : state) {
        // A new service for each pass keeps users of the previous pass out of the count checked
        // below. Its construction and destruction are timed too.
        sorvel::services::TLargeMemberListService service;
        KivoGateway::Meeting::GetAttendeeListResponse reply;
        reply.fromResponse(text);
        // The reply has to be filled by fromResponse before users() is read. The call goes through
        // d_func() to the service's private class, which is why the _p.h header is included.
        service.d_func()->membersOnlineFromParams(reply.users());
        if (service.memberlist()->members().size() != kUsers)
            state.SkipWithError("not every user listed");
        benchmark::DoNotOptimize(service.memberlist()->members().constData());
    }
    state.SetItemsProcessed(state.iterations() * kUsers);
}
BENCHMARK(BM_LargeAttendeeList_Kivo)->Unit(benchmark::kMillisecond);

// The reply encodes switches as numbers: 2 is on, and 1 or any other value is off. A missing key
// or a non-integer also counts as off. The record must be a JSON object, since FindMember asserts
// on that.
bool switchOn(const rapidjson::Value& record, const char* key) {
    const auto it = record.FindMember(key);
    return it != record.MemberEnd() && it->value.IsInt() && it->value.GetInt() == 2;
}

void BM_LargeAttendeeList_Ref(benchmark::State& state) {
    Log::setChannels(Log::Channels());
    const std::string& text = replyText();
    const TMemberListSorter sorter(TMemberListSorter::kListTypeLarge, true);
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.c_str(), text.size());
        const rapidjson::Value& list = doc["data"]["attendee_list"];
        std::vector<TMemberModelSharedPointer> members;
        // The array size is known after parsing, so one reservation covers all the push_back calls
        // without regrowth.
        members.reserve(list.Size());
        for (const rapidjson::Value& record : list.GetArray()) {
            TMemberModelSharedPointer member = TMemberModelSharedPointer::create();
            member->setId(QString::number(record["uid"].GetInt64()));
            member->setName(QString::fromUtf8(record["nick_name"].GetString()));
            // The number is cast to the enum without a range check; the generated text holds only
            // 1, 2 and 4.
            member->setRole(static_cast<TMemberRole>(record["role"].GetInt()));
            member->setMicrophoneEnabled(switchOn(record, "mic"));
            member->setCameraEnabled(switchOn(record, "camera"));
            member->setChatEnabled(switchOn(record, "allow_chat"));
            const bool stage = switchOn(record, "onstage_state");
            member->largeAttributesForWrite().setOnStageStatus(stage ? kOnStageStatusOn
                                                                     : kOnStageStatusOff);
            // The text carries onstage_timestamp for each user, but it is stored only for those on
            // stage. Off-stage members keep the model's initial value.
            if (stage)
                member->largeAttributesForWrite().setOnStageTimestamp(
                    QDateTime::fromMSecsSinceEpoch(record["onstage_timestamp"].GetInt64(),
                                                   Qt::UTC));
            member->meetingAttributesForWrite().setJoinRoomTime(
                QDateTime::fromMSecsSinceEpoch(record["login_timestamp"].GetInt64(), Qt::UTC));
            members.push_back(member);
        }
        // Sorting waits until the members are filled in, because changing a field the sorter
        // compares would invalidate the order. The vector holds shared pointers, so the sort moves
        // pointers and not whole models.
        std::sort(members.begin(), members.end(), sorter);
        benchmark::DoNotOptimize(members.data());
    }
    state.SetItemsProcessed(state.iterations() * kUsers);
}
BENCHMARK(BM_LargeAttendeeList_Ref)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunQtBenchmarks(argc, argv);
}
