#include "datacenter/kernel/modules/room/room_attend_success.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "base/crypto/kivo_hex.h"
#include "base/json/kivo_json_parser.h"
#include "datacenter/kernel/core/kivo_halla_dc_impl.h"
#include "datacenter/kernel/core/kivo_halla_dc_log.h"
#include "datacenter/kernel/modules/push/kivo_halla_push.h"
#include "datacenter/kernel/modules/room/kivo_halla_conference.h"
#include "datacenter/kernel/modules/room/room_attend_modules.h"
#include "datacenter/kernel/modules/room/room_attend_reporter.h"
#include "datacenter/kernel/modules/room/room_token.h"
#include "datacenter/kernel/request/kivo_request_builder.h"
#include "datacenter/kernel/result/kivo_result_codes.h"
#include "datacenter/kernel/route/kivo_secret_mask.h"
#include "datacenter/kernel/settings/kivo_halla_settings.h"

namespace KIVO {
namespace {

constexpr char kTag[] = "API_Meeting_attend";

std::string Write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Reads with the library's conversions (numbers also from decimal text).
UTILS::KivoJsonParser Reader(const rapidjson::Value& value) {
    return UTILS::KivoJsonParser(Write(value).c_str());
}

rapidjson::Value* Member(rapidjson::Value& object, const char* name) {
    if (!object.IsObject())
        return nullptr;
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

void Append(rapidjson::Value& object,
            const char* name,
            const std::string& text,
            rapidjson::Document::AllocatorType& allocator) {
    object.AddMember(
        rapidjson::Value(name, allocator),
        rapidjson::Value(text.c_str(), static_cast<rapidjson::SizeType>(text.size()), allocator),
        allocator);
}

std::string ApplicationInformationText(uint64_t app_id, const std::string& signature) {
    rapidjson::Document info;
    info.SetObject();
    info.AddMember("app_id", rapidjson::Value(static_cast<uint64_t>(app_id)), info.GetAllocator());
    Append(info, "app_signature", signature, info.GetAllocator());
    return Write(info);
}

class AttendSuccess {
  public:
    AttendSuccess(uint32_t seq, KivoHallaConference& room, std::string& app_signature)
        : seq_(seq), room_(room), app_signature_(app_signature) {}

    std::string Run(const std::string& reply);

  private:
    // Each returns false after setting the error result.
    bool ApplicationInformation(rapidjson::Value& app_info);
    bool Room(rapidjson::Value& room);
    void User(rapidjson::Value& user);
    void LogModuleIn();
    void RestartReporter();

    uint32_t seq_;
    KivoHallaConference& room_;
    std::string& app_signature_;
    KivoHallaDCImpl& impl_ = KivoHallaDCImpl::Instance();
    std::shared_ptr<KivoHallaSettings> settings_ = impl_.GetSettings();
    rapidjson::Document doc_;
    std::string error_;
    std::string room_token_;
    std::string app_info_text_;
    std::string room_text_;
    std::string user_text_;
    bool live_room_ = false;
};

std::string AttendSuccess::Run(const std::string& reply) {
    if (!ParseWholeJson(reply, doc_) || !doc_.IsObject())
        return BuildRetJsonStr(-103);
    rapidjson::Value* data = Member(doc_, "data");
    if (!data) {
        HALLADC_ERROR("%s, uSeq: %u, respose dont have data", kTag, seq_);
        return BuildRetJsonStr(-2, "respose dont have data");
    }
    if (KivoHallaPush* push = impl_.GetPush())
        push->Login();
    else
        HALLADC_WARN("%s, uSeq: %u, no push client", kTag, seq_);

    if (rapidjson::Value* app_info = Member(*data, "app_info")) {
        if (!ApplicationInformation(*app_info))
            return error_;
    }
    rapidjson::Value* room = Member(*data, "room");
    if (room && !Room(*room))
        return error_;
    rapidjson::Value* user = Member(*data, "user");
    if (user)
        User(*user);
    rapidjson::Value* configs = Member(*data, "configs");
    const std::string configs_text = configs ? Write(*configs) : std::string();
    if (user && room)
        LogModuleIn();
    RestartReporter();

    rapidjson::Value* ret = Member(doc_, "ret");
    const std::string ret_text = ret ? Write(*ret) : std::string();
    const std::string composed = "{\"ret\":" + ret_text +
                                 ",\"data\":{\"app_info\":" + app_info_text_ +
                                 ", \"room\":" + room_text_ + ", \"user\":" + user_text_ +
                                 ", \"configs\":" + configs_text + " }}";
    const kivo::strutf8 result = BuildReqFromVariantMap(composed, false, 0);
    if (result.empty())
        HALLADC_ERROR("%s, uSeq: %u, reply lacks a part, result is empty", kTag, seq_);
    return std::string(result.c_str(), result.size());
}

bool AttendSuccess::ApplicationInformation(rapidjson::Value& app_info) {
    UTILS::KivoJsonParser reader = Reader(app_info);
    const std::string signature = reader["app_signature"];
    const unsigned long long app_id = reader["app_id"];
    app_signature_ = signature;
    settings_->SetAppID(app_id);
    const std::string info_text = ApplicationInformationText(app_id, signature);

    if (room_.GenerateRoomToken2(info_text, room_token_) != 0) {
        error_ = BuildRetJsonStr(-2, "respose generate token failed");
        return false;
    }
    HALLADC_INFO("%s, got room_token", kTag);

    HALLADC_INFO("%s, get kpub done", kTag);
    const std::string document_token = BuildDocumentToken(info_text);
    HALLADC_INFO("API_Meeting_login, get docsToken done");
    const kivo::strutf8 hex = UTILS::KivoBinToHexString(
        document_token.data(), static_cast<unsigned>(document_token.size()));
    HALLADC_INFO("API_Meeting_login, run BinToHex done");

    // Only an object can carry the token; anything else is passed on as it is.
    if (app_info.IsObject())
        Append(app_info, "docs_init_token", std::string(hex.c_str(), hex.size()),
               doc_.GetAllocator());
    app_info_text_ = Write(app_info);
    return true;
}

bool AttendSuccess::Room(rapidjson::Value& room) {
    UTILS::KivoJsonParser reader = Reader(room);
    const std::string room_id = reader["room_id"];
    const int room_type = reader["room_type"];
    if (room_type == 0) {
        HALLADC_ERROR("server return room type invalid ");
        error_ = BuildRetJsonStr(-103, "server return room type invalid");
        return false;
    }
    settings_->SetCurrentConferenceID(room_id);
    int meeting_type = room_type;
    if (room_type == 4) {
        // Stored and passed on as an ordinary meeting room.
        room.EraseMember("room_type");
        room.AddMember("room_type", 1, doc_.GetAllocator());
        meeting_type = 1;
    }
    settings_->SetCurrentMeetingType(meeting_type);
    CleanShareCache();
    HALLADC_INFO("%s, room_type = %d", kTag, meeting_type);
    Append(room, "room_token", room_token_, doc_.GetAllocator());
    room_text_ = Write(room);
    live_room_ = room_type == 2;
    return true;
}

void AttendSuccess::User(rapidjson::Value& user) {
    UTILS::KivoJsonParser reader = Reader(user);
    const unsigned long long uid = reader["uid"];
    const std::string nick_name = reader["nick_name"];
    const int role = reader["role"];
    HALLADC_INFO("API_Meeting_login, uid = %llu", uid);
    settings_->SetUserRole(role);
    settings_->SetUserID(uid);
    settings_->SetUserName(nick_name);
    if (live_room_)
        SetLiveCurrentUser(uid != 0 ? uid : settings_->GetUintUserIDNew(), role, nick_name);
    user_text_ = Write(user);
}

void AttendSuccess::LogModuleIn() {
    const std::string text =
        "{\"data\":{\"room\":" + room_text_ + ", \"user\":" + user_text_ + " }}";
    LoginRoomModule(settings_->GetCurrentMeetingType(), text);
}

void AttendSuccess::RestartReporter() {
    std::shared_ptr<kreporter::Reporter> reporter = impl_.GetReporter();
    if (!reporter)
        return;
    RestartReporterForRoom(*reporter, *settings_, app_signature_, impl_.GetDeviceIdText());
}

}  // namespace

std::string RunAttendSuccess(uint32_t seq,
                             const std::string& reply,
                             KivoHallaConference& room,
                             std::string& app_signature) {
    return AttendSuccess(seq, room, app_signature).Run(reply);
}

}  // namespace KIVO
